/*
 * Builds draw objects from the containers and atoms that the reader reports. CreateObject opens an
 * object, the atom handlers fill it through `current_`, and OPTParse sorts property values into
 * the pending `styles_`. When the depth changes, SetRecordDepth gives the object its styles, and
 * once the outermost object closes, AddObject registers it with the viewer and then tells the
 * host. `current_` and `groups_` are plain pointers to objects kept alive through `top_`, so they
 * are cleared whenever it is given up.
 */
#include "drawing/records/shape_maker.h"

#include <algorithm>

#include "base/io/byte_cursor.h"
#include "drawing/model/draw_object.h"
#include "drawing/style/client_anchor.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/line_style.h"
#include "drawing/style/shape_styles.h"
#include "drawing/style/text_style.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/image/image_loader.h"

namespace zq {

CollectedStyles::~CollectedStyles() = default;
// An empty slot has a meaning later: the shape gave no such property, and SetStyles mostly falls
// back on the viewer's default.
void CollectedStyles::Clear() {
  transform.reset(), line.reset(), fill.reset(), geometry.reset(), text.reset(), geo_text.reset();
  blip_fill.reset(), shadow.reset(), shape.reset(), callout.reset(), group_shape.reset(), diagram.reset();
}

Owned<_DRAWOBJ_Maker> _DRAWOBJ_Maker::New(void* app, _DRAWOBJ_READER* reader, int* err) {
  return Make<_DRAWOBJ_Maker>(app, err, reader);
}

_DRAWOBJ_Maker::~_DRAWOBJ_Maker() = default;

// The policy learns the present depth at once, so it can be set while containers are open. With a
// null policy no container is refused.
void _DRAWOBJ_Maker::SetDrawObjNewAlgorithm(Owned<_DRAWOBJ_NEW_ALGORITHM> policy) {
  policy_ = std::move(policy);
  if (policy_) policy_->depth = depth_;
}

void _DRAWOBJ_Maker::AddRefViewer(_MS_VIEWER* viewer) { viewer_ = Ref<_MS_VIEWER>(viewer); }
void _DRAWOBJ_Maker::ReleaseViewer() { viewer_.reset(); }

// Drops an unfinished object without handing it to the viewer or the host.
void _DRAWOBJ_Maker::Close() {
  styles_.Clear();
  top_.reset();
  groups_.Clear();
  current_ = nullptr;
}

// Leaves the viewer, the policy and `object_counter_` as they are: BeginWalk has lent the viewer
// just before, and the order numbers run on from one record stream to the next.
void _DRAWOBJ_Maker::BeforeMaker() {
  Close();
  group_pending_ = false;
  mark_ = -1;
  shape_type_ = -1;
  depth_ = 0;
  groups_.SetApp(app());
}

// ---- Object lifecycle -----------------------------------------------------------------------

int _DRAWOBJ_Maker::CreateObject(bool isGroup, int* err) {
  *err = ERR_OK;
  if (!viewer_) return 0;
  const int kind = isGroup ? 2 : 1;
  // The policy may change its state when asked, so this is its one question per container. A
  // refused container returns before the current object or its styles are touched.
  if (policy_ && policy_->DrawObjectType(kind) == 0) return 0;
  current_ = nullptr;
  // Properties left over from a refused container must not reach the new object.
  ReleaseStyles();
  _DRAW_BASE* object = nullptr;
  // The innermost open group takes the new object as its child. The exception is a lone open group
  // at this same depth: the container then lies beside it, not inside it, and starts a new
  // top-level object.
  if (!groups_.Empty() && (groups_.Size() > 1 || groups_.Last().depth != depth_)) {
    object = groups_.Last().group->CreateObject(isGroup, 1, err);
    if (*err) return 0;
  } else {
    groups_.Clear();
    // A top-level object still waiting is handed over before `top_` is overwritten.
    AddObject(err);
    if (*err) return 0;
    if (isGroup)
      top_ = _DRAW_GROUP::New(app(), err);
    else
      top_ = _DRAW_ITEM::New(app(), err);
    if (*err) return 0;
    object = top_.get();
  }
  current_ = object;
  if (isGroup) {
    // The depth stored here tells SetRecordDepth when the group closes: a group opened at depth 2
    // stays open until the depth falls to 1.
    groups_.Add(OpenGroup{static_cast<_DRAW_GROUP*>(object), depth_}, err);
    if (*err) return 0;
  }
  // `mark_` is the depth at which the current object's atoms are read. It is set last because
  // AddObject above resets it to -1.
  mark_ = depth_;
  return 1;
}

// The flag is raised only if the group was really made. After a refusal, the first shape inside
// goes through CreateObject and the policy like any other.
void _DRAWOBJ_Maker::CreateGrpItem(int* err) {
  if (CreateObject(true, err) == 1) group_pending_ = true;
}

void _DRAWOBJ_Maker::CreateItem(int* err) {
  *err = ERR_OK;
  if (group_pending_) {
    // The first shape container of a group container describes the group itself.
    group_pending_ = false;
    // The group's own atoms lie one container further in, so the mark moves there. For a group at
    // depth 2 it becomes 3, and the return to depth 2 then styles the group.
    mark_ = depth_;
    return;
  }
  CreateObject(false, err);
}

// Finishes whatever the new depth has closed, in a fixed order: styles first, while `current_` is
// still set, then the groups that ended, then the hand-over of the top object. For a group at
// depth 2 with a shape at depth 3, the fall to 2 styles the shape, and the fall to 1 closes the
// group and registers the whole tree.
void _DRAWOBJ_Maker::SetRecordDepth(int depth, int* err) {
  *err = ERR_OK;
  depth_ = depth;
  if (policy_) policy_->depth = depth;
  const int mark = mark_;
  // While a group waits for its describing shape the depth rises from 2 to 3, say, with nothing
  // collected yet; styling it then would be too early.
  if (mark != -1 && current_ && !group_pending_ && depth != mark) {
    SetStyles(err);
    if (*err) return;
  }
  if (mark != -1 && depth < mark) current_ = nullptr;
  const bool had_groups = !groups_.Empty();
  while (!groups_.Empty() && groups_.Last().depth > depth) {
    groups_.RemoveAt(groups_.Size() - 1);
    group_pending_ = false;  // a group that closed without describing itself
  }
  // Two cases complete a top-level object: the last open group has closed, or a shape outside any
  // group has ended. A shape that ends inside a group waits for that group.
  if ((had_groups && groups_.Empty()) || (!had_groups && mark != -1 && depth < mark)) AddObject(err);
}

// Needs the viewer whenever there is a top object, which holds during a walk because CreateObject
// makes nothing without one.
void _DRAWOBJ_Maker::AddObject(int* err) {
  *err = ERR_OK;
  mark_ = -1;
  current_ = nullptr;
  groups_.Clear();
  if (!top_) return;
  // Moving the reference to a local empties `top_` before the calls below, so a failure in them
  // cannot leave the object to be added twice, and it stays alive until they return.
  Ref<_DRAW_BASE> top = std::move(top_);
  // Child anchors are applied only now, when the group has its bounds and children read.
  if (top->IsGroup()) static_cast<_DRAW_GROUP*>(top.get())->ApplyChildAnchor(viewer_.get());
  // Only top-level objects are numbered; children get no number here.
  top->order = object_counter_++;
  viewer_->AddDrawObject(top.get(), err);
  if (*err) return;
  reader_->ClientAddDrawObject(top.get(), err);
}

namespace {

// Gives the viewer's own instance of a style: the interned one for a collected style, the default
// of that kind for an empty slot. Callers must use the result, not the pointer they passed in.
template <class T>
T* Interned(_MS_VIEWER* viewer, MS_STYLE_KIND kind, T* style) {
  return style ? static_cast<T*>(viewer->InternStyle(kind, style))
               : static_cast<T*>(viewer->DefaultStyle(kind));
}

}  // namespace

// Moves the collected styles onto the current object through the viewer and empties the slots for
// the next one. The caller must make sure that `current_` is set.
void _DRAWOBJ_Maker::SetStyles(int* err) {
  *err = ERR_OK;
  _DRAW_BASE* object = current_;
  _MS_VIEWER* v = viewer_.get();
  Ref<_MS_TRANSFORM_STYLE> transform = v->TransformStyle(styles_.transform.get(), err);
  if (*err) return;
  object->SetTransformStyle(transform.get());
  // A group takes only its transform, group shape and diagram styles; other properties collected
  // for it are dropped.
  if (object->IsGroup()) {
    auto* group = static_cast<_DRAW_GROUP*>(object);
    group->SetGroupShapeStyle(Interned(v, MS_STYLE_GROUP_SHAPE, styles_.group_shape.get()));
    group->SetDiagramStyle(Interned(v, MS_STYLE_DIAGRAM, styles_.diagram.get()));
    return ReleaseStyles();
  }
  auto* item = static_cast<_DRAW_ITEM*>(object);
  // This needs the shape type from SetShapePrty, and it must come before the line is interned
  // below. A line slot that exists, even one created by merging a master, is left alone.
  if (!styles_.line && shape_type_ == SHAPE_TYPE_PICTURE_FRAME) {
    styles_.line = _MS_LINE_STYLE::New(app(), v, err);
    if (*err) return;
    styles_.line->booleans = 0;  // picture frames have no outline unless a line is given
  }
  item->SetShapeStyle(Interned(v, MS_STYLE_SHAPE, styles_.shape.get()));
  item->SetLineStyle(Interned(v, MS_STYLE_LINE, styles_.line.get()));
  // A picture fill wins over an ordinary one, but only if it is not null for this viewer; a slot
  // holding nothing but, say, a crop value need not hide the fill.
  if (styles_.blip_fill && !styles_.blip_fill->IsNull(v)) {
    // Under the picture lies the fill that was read, or nothing: never the default white.
    if (styles_.fill) styles_.blip_fill->SetFillStyle(Interned(v, MS_STYLE_FILL, styles_.fill.get()));
    item->SetFillStyle(Interned(v, MS_STYLE_BLIP_FILL, styles_.blip_fill.get()));
  } else {
    item->SetFillStyle(Interned(v, MS_STYLE_FILL, styles_.fill.get()));
  }
  // An item has one text style, and geo text takes precedence over ordinary text.
  if (styles_.geo_text)
    item->SetTextStyle(Interned(v, MS_STYLE_GEO_TEXT, styles_.geo_text.get()));
  else
    item->SetTextStyle(Interned(v, MS_STYLE_TEXT, styles_.text.get()));
  item->SetShadowStyle(Interned(v, MS_STYLE_SHADOW, styles_.shadow.get()));
  item->SetCalloutStyle(Interned(v, MS_STYLE_CALLOUT, styles_.callout.get()));
  item->SetGeometryStyle(Interned(v, MS_STYLE_GEOMETRY, styles_.geometry.get()));
  // No default is set here, unlike for the styles above: an item without group shape properties
  // keeps what it has.
  if (styles_.group_shape)
    item->SetGroupShapeStyle(Interned(v, MS_STYLE_GROUP_SHAPE, styles_.group_shape.get()));
  ReleaseStyles();
}

void _DRAWOBJ_Maker::ReleaseStyles() {
  styles_.Clear();
  shape_type_ = -1;
}

void _DRAWOBJ_Maker::SettHostControlID(int id) {
  if (current_) current_->SettHostControlID(id);
}

// ---- Records --------------------------------------------------------------------------------

void _DRAWOBJ_Maker::SetShapePrty(int instance, std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  // The size is tested before the object, so a short record counts as damage even inside a shape
  // that was refused.
  if (data.size() < 8) return Fail(err, ERR_CORRUPT);
  if (!current_) return;
  ByteCursor in(data);
  const int id = in.I32();
  const int flags = in.I32();
  current_->SetShapePrty(id, flags);
  // The type is kept here even when it is 0, for the picture frame test in SetStyles; the object
  // itself is told only of a non-zero type.
  shape_type_ = instance;
  if (instance != 0) current_->SetShapeType(instance);
}

void _DRAWOBJ_Maker::SetRectBounds(std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  if (data.size() < 16) return Fail(err, ERR_CORRUPT);
  if (!current_) return;
  ByteCursor in(data);
  // Separate declarators are evaluated from left to right, so the four reads follow the stored
  // order. As arguments of a single call their order would not be fixed.
  const int l = in.I32(), t = in.I32(), r = in.I32(), b = in.I32();
  current_->SetRectBound(l, t, r, b);
}

// Checks that four 32-bit values are there but stores nothing, so this anchor has no effect on the
// object.
void _DRAWOBJ_Maker::SetAnchor(std::span<const uint8_t> data, int* err) {
  *err = data.size() < 16 ? ERR_CORRUPT : ERR_OK;
}

// Stores the child's box as left, top, right and bottom. AddObject has the top group apply these
// boxes once its tree is complete.
void _DRAWOBJ_Maker::SetChildAnchor(std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  if (data.size() < 16) return Fail(err, ERR_CORRUPT);
  if (!current_) return;
  ByteCursor in(data);
  const int l = in.I32(), t = in.I32(), r = in.I32(), b = in.I32();
  Owned<_ChildAnchor> anchor = _ChildAnchor::New(app(), l, t, r, b, err);
  if (*err) return;
  current_->SetChildAnchor(std::move(anchor));
}

void _DRAWOBJ_Maker::SetClientAnchor(std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  if (!current_) return;
  // The layout belongs to the host, so there is no size test here; null means the host found no
  // anchor, and the object is left unchanged.
  Ref<_CLIENT_ANCHOR> anchor = reader_->ReadClientAnchor(data, err);
  if (*err || !anchor) return;
  current_->SetClientAnchor(anchor.get());
  // Older presentation writers anchor the shapes inside a group by their slide rectangle alone,
  // in the same units as the group's child space: that rectangle is the child's box there.
  if (current_->is_child && !current_->ChildAnchor() && anchor->Type() == CLIENT_ANCHOR_PPT) {
    // The type test above makes this cast valid. A child anchor already read takes precedence over
    // the slide rectangle.
    const auto* slide = static_cast<const _PPT_CLIENT_ANCHOR*>(anchor.get());
    Owned<_ChildAnchor> box =
        _ChildAnchor::New(app(), slide->left, slide->top, slide->right, slide->bottom, err);
    if (*err) return;
    current_->SetChildAnchor(std::move(box));
  }
}

// The master is looked up only here, and from the shape styles collected so far. The property
// table naming the master must therefore come before the client data for its styles to be merged.
void _DRAWOBJ_Maker::SetClientData(std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  if (!current_) return;
  Ref<_CLIENT_DATA> client = reader_->ReadClientData(data, err);
  if (*err || !client) return;
  current_->SetClientData(client.get());
  if (HasMasterStyle()) MergeMasterDrawStyle(reader_->FindMasterDrawItem(client.get()), err);
}

void _DRAWOBJ_Maker::SetClientTextbox(std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  if (!current_) return;
  Ref<_CLIENT_TEXTBOX> box = reader_->ReadClientTextbox(data, err);
  if (!*err && box) current_->SetClientTextbox(box.get());
}

bool _DRAWOBJ_Maker::HasMasterStyle() const { return styles_.shape && styles_.shape->master != 0; }

// Merges into the pending slots, not into the object, so the result is interned with everything
// else in SetStyles. A null master or one that is not an item changes nothing.
void _DRAWOBJ_Maker::MergeMasterDrawStyle(_DRAW_BASE* master, int* err) {
  *err = ERR_OK;
  if (!master || master->Drawtype() != DRAW_TYPE_ITEM) return;
  auto* item = static_cast<_DRAW_ITEM*>(master);
  _MS_VIEWER* v = viewer_.get();
  if (item->LineStyle() && item->LineStyle()->Type() == LINE_STYLE_MS) {
    // The slot is created if the shape gave no line of its own, so the master's line has somewhere
    // to go. The fill and text below work the same way.
    if (!styles_.line) styles_.line = _MS_LINE_STYLE::New(app(), v, err);
    if (*err) return;
    styles_.line->UpdateMasterStyle(static_cast<_MS_LINE_STYLE*>(item->LineStyle()));
  }
  if (item->FillStyle() && item->FillStyle()->Type() == FILL_STYLE_MS) {
    if (!styles_.fill) styles_.fill = _MS_FILL_STYLE::New(app(), err);
    if (*err) return;
    styles_.fill->UpdateMasterStyle(static_cast<_MS_FILL_STYLE*>(item->FillStyle()), err);
    if (*err) return;
  }
  if (item->TextStyle() && item->TextStyle()->Type() == TEXT_STYLE_MS) {
    if (!styles_.text) styles_.text = _MS_TEXT_STYLE::New(app(), v, err);
    if (*err) return;
    styles_.text->UpdateMasterStyle(static_cast<_MS_TEXT_STYLE*>(item->TextStyle()));
  }
}

// ---- Property tables ------------------------------------------------------------------------

namespace {

// A 16-bit word with the id and flags, then a 32-bit value.
constexpr int kEntrySize = 6;
constexpr int kVertices = 0x0145;
constexpr int kSegments = 0x0146;

// The bytes an OfficeArt array property whose value is `value` takes in the complex data: -1
// when they do not fit, 0 for an array that counts more elements than it holds room for.
struct ArrayExtent {
  int64_t size = -1;
  bool usable = false;
};

// Reads the array's 6-byte header (element count, allocated count, element size) to find out how
// many bytes the array really takes.
ArrayExtent ArraySize(std::span<const uint8_t> rest, uint32_t value) {
  if (rest.size() < 6 || value > rest.size()) return {};
  ByteCursor in(rest);
  const int count = in.U16();
  const int allocated = in.U16();
  int element = in.I16();
  // A negative size is stored as minus four times the bytes: 0xFFF0 reads as -16 and gives 4.
  if (element < 0) element = -element / 4;
  int64_t size = value;
  // Writers differ on whether the value includes the header. With 5 elements of 4 bytes, a value
  // of 20 becomes 26, while a value of 26 is taken as it stands.
  if (value == static_cast<int64_t>(count) * element) size += 6;  // the value counted the elements only
  if (size > static_cast<int64_t>(rest.size())) return {};
  // Such an array gives no elements, but its bytes are still its own: the values after it keep
  // theirs.
  return {size, allocated >= count};
}

// Creates a style on the first property that needs it and reuses it for later properties and
// tables of the same shape. The slot keeps ownership; callers must test `err` before using the
// result.
template <class T, class... Args>
T* Collect(Ref<T>& slot, void* app, int* err, Args... args) {
  if (!slot) slot = T::New(app, args..., err);
  return slot.get();
}

}  // namespace

// The table is `count` fixed entries followed by the complex data, laid end to end in entry order.
// With 3 entries the complex data starts at byte 18. Each complex entry must take its exact share,
// or all the values after it would be read from the wrong place.
void _DRAWOBJ_Maker::OPTParse(int count, std::span<const uint8_t> data, int tableKind, int* err) {
  *err = ERR_OK;
  if (count == 0) return;
  if (count < 0 || static_cast<int64_t>(count) * kEntrySize > static_cast<int64_t>(data.size()))
    return Fail(err, ERR_CORRUPT);
  vertices_ = segments_ = {};
  have_vertices_ = false;
  ByteCursor entries(data.first(static_cast<size_t>(count) * kEntrySize));
  std::span<const uint8_t> complex = data.subspan(static_cast<size_t>(count) * kEntrySize);
  for (int i = 0; i < count && !*err; ++i) {
    // The low 14 bits are the id and the top bit marks complex data; bit 14 is ignored. A word of
    // 0xC145 gives id 0x145 and complex.
    const int word = entries.U16();
    Property p{word & 0x3FFF, (word & 0x8000) != 0, entries.I32(), {}};
    if (p.complex) {
      // For a complex property the value is a length in bytes, not the property itself.
      const uint32_t value = static_cast<uint32_t>(p.value);
      ArrayExtent extent{value, true};
      if (p.id == kVertices || p.id == kSegments) extent = ArraySize(complex, value);
      if (extent.size < 0 || extent.size > static_cast<int64_t>(complex.size())) {
        complex = {};  // the value does not fit: nothing is left for later complex values
      } else {
        // An unusable array leaves `p.data` empty, yet its bytes are still skipped on the next
        // line.
        if (extent.usable) p.data = complex.first(static_cast<size_t>(extent.size));
        complex = complex.subspan(static_cast<size_t>(extent.size));
      }
    }
    // Decoding also runs for a complex value that did not fit; the decoder then sees the complex
    // flag with empty data.
    DecodeProperty(p, tableKind, err);
  }
  if (*err) return;
  // The path needs vertices and segments, which are separate properties, so it is built only after
  // the whole table has been read.
  if (have_vertices_ && current_) {
    _GEOMETRY_STYLE* geometry = Collect(styles_.geometry, app(), err);
    if (*err) return;
    geometry->NewClientPath(vertices_, segments_, err);
    if (*err) return;
  }
  // These refer to the record's bytes and must not outlive this call.
  vertices_ = segments_ = {};
  have_vertices_ = false;
  HandOverPicture(err);
}

// Turns a picture embedded in the fill properties into an image id. It runs after the table
// because the record and its name come as two properties.
void _DRAWOBJ_Maker::HandOverPicture(int* err) {
  *err = ERR_OK;
  _MS_FILL_STYLE* fill = styles_.fill.get();
  if (!fill || !fill->inline_blip.present) return;
  const InlineBlip blip = fill->inline_blip;
  // Taken out of the fill before anything can fail, so a later table of the same shape does not
  // queue the picture again.
  fill->inline_blip = InlineBlip();
  int id = 0;
  if (!blip.name.empty() && viewer_->Images()) {
    Array<uint16_t> name(app());
    ByteCursor in(blip.name);
    // The name is 16-bit units, ending at a zero unit or at the end of its data.
    while (in.Has(2) && !*err) {
      const uint16_t unit = in.U16();
      if (unit == 0) break;
      name.Add(unit, err);
    }
    if (!*err) id = viewer_->Images()->FindImageId(name.Span());
  }
  // An id of 0 means that no image of that name was found, or that there was no name to look for;
  // only then is the picture queued.
  if (!*err && id == 0) id = reader_->AddBlipParse(viewer_.get(), blip.record, blip.name, err);
  if (*err) {
    // The state is noted on the viewer, but `err` stays set as well, so the failure also ends the
    // reader's walk.
    viewer_->AddImageState(*err == ERR_NO_MEMORY ? IMAGE_STATE_NO_MEMORY : IMAGE_STATE_PICTURE_FAILED);
    return;
  }
  fill->blip = id;
}

// Sends a property to its decoder by id range, mostly blocks of 64. For example, 0x1BF is 447 and
// goes to the fill, while 0x1C0 is 448 and goes to the line. The tests rely on their ascending
// order; ids from 1344 up, apart from 0x0700, are ignored.
void _DRAWOBJ_Maker::DecodeProperty(const Property& p, int tableKind, int* err) {
  const int id = p.id;
  if (id == 0x0700) {
    // Works only on a line slot that already exists, so the order of the properties matters; it
    // never creates one.
    if (styles_.line) styles_.line->booleans = 0x00100010;
    return;
  }
  if (id < 64) return DecodeTransform(p, err);
  if (id < 128) return;  // protection
  if (id < 192) return DecodeText(p, err);
  if (id < 256) return DecodeGeoText(p, err);
  if (id < 320) return DecodeBlipFill(p, err);
  if (id < 384) return DecodeGeometry(p, err);
  if (id < 448) return DecodeFill(p, tableKind, err);
  if (id < 512) return DecodeLine(p, tableKind, err);
  if (id < 576) return DecodeShadow(p, err);
  if (id < 768) return;  // perspective and 3D
  if (id < 832) return DecodeShape(p, err);
  if (id < 896) return DecodeCallout(p, err);
  if (id < 960) return DecodeGroupShape(p, err);
  if (id < 1087) return;
  if (id < 1344) return DecodeDiagram(p, err);
}

void _DRAWOBJ_Maker::DecodeTransform(const Property& p, int* err) {
  _MS_TRANSFORM_STYLE* t = Collect(styles_.transform, app(), err);
  if (*err) return;
  if (p.id <= 3) {
    t->values[p.id] = p.value;
  } else if (p.id == 4) {
    // The angle is 16.16 fixed point and the shift keeps the whole part: 0x005A0000 gives 90.
    t->SetRotation(p.value >> 16);
  } else if (p.id >= 0x3D && p.id <= 0x3F) {
    t->bytes[p.id - 0x3D] = static_cast<uint8_t>(p.value);
  }
}

// Besides storing a value, each known property sets its bit in `mask`, which tells a given value
// from an untouched field. Unknown ids in the range change no field.
void _DRAWOBJ_Maker::DecodeText(const Property& p, int* err) {
  _MS_TEXT_STYLE* s = Collect(styles_.text, app(), err, viewer_.get());
  if (*err) return;
  struct Field {
    int id;
    int _MS_TEXT_STYLE::*field;
    uint32_t bit;
  };
  static constexpr Field kFields[] = {
      {0x81, &_MS_TEXT_STYLE::inset_left, TEXT_MASK_LEFT},
      {0x82, &_MS_TEXT_STYLE::inset_top, TEXT_MASK_TOP},
      {0x83, &_MS_TEXT_STYLE::inset_right, TEXT_MASK_RIGHT},
      {0x84, &_MS_TEXT_STYLE::inset_bottom, TEXT_MASK_BOTTOM},
      {0x85, &_MS_TEXT_STYLE::wrap, TEXT_MASK_WRAP},
      {0x87, &_MS_TEXT_STYLE::anchor, TEXT_MASK_ANCHOR},
      {0x88, &_MS_TEXT_STYLE::flow, TEXT_MASK_FLOW},
      {0x89, &_MS_TEXT_STYLE::font_direction, TEXT_MASK_FONT_DIRECTION},
      {0x8A, &_MS_TEXT_STYLE::next_shape, TEXT_MASK_NEXT_SHAPE},
      {0x8B, &_MS_TEXT_STYLE::direction, TEXT_MASK_DIRECTION},
      {0xBE, &_MS_TEXT_STYLE::fit_shape, TEXT_MASK_FIT_SHAPE},
      {0xBF, &_MS_TEXT_STYLE::booleans, TEXT_MASK_BOOLEANS},
  };
  if (p.id == 0x80) {
    // The host may number its texts differently, so the id passes through its hook before it is
    // stored.
    s->text_id = reader_->TextID(p.value);
    s->mask |= TEXT_MASK_ID;
    return;
  }
  for (const Field& f : kFields)
    if (f.id == p.id) {
      s->*f.field = p.value;
      s->mask |= f.bit;
    }
}

// Any id from 0xC0 to 0xFF creates the slot, even one not handled below, and an existing slot is
// enough for SetStyles to choose geo text over ordinary text.
void _DRAWOBJ_Maker::DecodeGeoText(const Property& p, int* err) {
  _MS_GEOTEXT_STYLE* s = Collect(styles_.geo_text, app(), err);
  if (*err) return;
  switch (p.id) {
    case 0xC0:
      s->byte_length = p.value;
      if (p.complex) s->NewUnicodeText(p.data, err);
      break;
    case 0xC2:
      s->align = p.value;
      break;
    case 0xC3:
      // Size and spacing are 16.16 fixed point, and the fraction is dropped: 0x00240000 gives 36.
      s->size = p.value >> 16;
      break;
    case 0xC4:
      s->spacing = p.value >> 16;
      break;
    case 0xFF:
      s->booleans = p.value;
      break;
    default:
      if (p.id >= 0xFA && p.id <= 0xFE) s->extra[p.id - 0xFA] = p.value;
  }
}

// Values are stored as read, except the picture number, which the host's BlipID hook may
// translate. Whether the result counts as a picture is decided in SetStyles.
void _DRAWOBJ_Maker::DecodeBlipFill(const Property& p, int* err) {
  _MS_BLIP_FILL_STYLE* s = Collect(styles_.blip_fill, app(), err);
  if (*err) return;
  switch (p.id) {
    case 0x100:
      s->crop_top = p.value;
      break;
    case 0x101:
      s->crop_bottom = p.value;
      break;
    case 0x102:
      s->crop_left = p.value;
      break;
    case 0x103:
      s->crop_right = p.value;
      break;
    case 0x104:
      s->blip = reader_->BlipID(p.value);
      break;
    case 0x107:
      s->transparent_colour = p.value;
      break;
    case 0x108:
      s->contrast = p.value;
      break;
    case 0x109:
      s->brightness = p.value;
      break;
    case 0x10A:
      s->gamma = p.value;
      break;
    case 0x10B:
      s->picture_id = p.value;
      break;
    case 0x13D:
      s->extra[0] = p.value;
      break;
    case 0x13E:
      s->extra[1] = p.value;
      break;
    default:
      break;
  }
}

// Vertices and segments are only noted here, for OPTParse to join; without data they are ignored
// and no geometry style is created for them.
void _DRAWOBJ_Maker::DecodeGeometry(const Property& p, int* err) {
  if (p.id == kVertices || p.id == kSegments) {
    if (!p.complex || p.data.empty()) return;
    if (p.id == kVertices) {
      vertices_ = p.data;
      have_vertices_ = true;
    } else {
      segments_ = p.data;
    }
    return;
  }
  _GEOMETRY_STYLE* g = Collect(styles_.geometry, app(), err);
  if (*err) return;
  const int v = p.value;
  switch (p.id) {
    case 0x140:
      // The box is set as a whole, so each edge is written together with the present values of the
      // other three, and the edges may come in any order.
      g->SetGeometryBox(v, g->Top(), g->Right(), g->Bottom());
      break;
    case 0x141:
      g->SetGeometryBox(g->Left(), v, g->Right(), g->Bottom());
      break;
    case 0x142:
      g->SetGeometryBox(g->Left(), g->Top(), v, g->Bottom());
      break;
    case 0x143:
      g->SetGeometryBox(g->Left(), g->Top(), g->Right(), v);
      break;
    case 0x151:
      g->SetExtra(0, v);
      break;
    case 0x152:
      g->SetExtra(1, v);
      break;
    default:
      // Adjust values are numbered from 1: 0x147 gives 1 and 0x150 gives 10. Flags on the next
      // line are numbered from 0, so 0x179 gives 0 and 0x17F gives 6.
      if (p.id >= 0x147 && p.id <= 0x150) g->SetAdjust(p.id - 0x146, v);
      if (p.id >= 0x179 && p.id <= 0x17F) g->SetFlag(p.id - 0x179, v);
  }
}

void _DRAWOBJ_Maker::DecodeFill(const Property& p, int tableKind, int* err) {
  _MS_FILL_STYLE* s = Collect(styles_.fill, app(), err);
  if (*err) return;
  struct Field {
    int id;
    int _MS_FILL_STYLE::*field;
    uint32_t bit;
  };
  // Plain values that need only a copy and a mask bit. The two origin fields share one bit, so it
  // says that at least one of them was given.
  static constexpr Field kFields[] = {
      {0x180, &_MS_FILL_STYLE::fill_type, FILL_MASK_TYPE},
      {0x181, &_MS_FILL_STYLE::colour, FILL_MASK_COLOR},
      {0x182, &_MS_FILL_STYLE::opacity, FILL_MASK_OPACITY},
      {0x183, &_MS_FILL_STYLE::back_colour, FILL_MASK_BACK_COLOR},
      {0x184, &_MS_FILL_STYLE::back_opacity, FILL_MASK_BACK_OPACITY},
      {0x18B, &_MS_FILL_STYLE::angle, FILL_MASK_ANGLE},
      {0x18C, &_MS_FILL_STYLE::focus, FILL_MASK_FOCUS},
      {0x18D, &_MS_FILL_STYLE::to_left, FILL_MASK_TO_LEFT},
      {0x18E, &_MS_FILL_STYLE::to_top, FILL_MASK_TO_TOP},
      {0x18F, &_MS_FILL_STYLE::to_right, FILL_MASK_TO_RIGHT},
      {0x190, &_MS_FILL_STYLE::to_bottom, FILL_MASK_TO_BOTTOM},
      {0x191, &_MS_FILL_STYLE::rect_left, FILL_MASK_RECT_LEFT},
      {0x192, &_MS_FILL_STYLE::rect_top, FILL_MASK_RECT_TOP},
      {0x193, &_MS_FILL_STYLE::rect_right, FILL_MASK_RECT_RIGHT},
      {0x194, &_MS_FILL_STYLE::rect_bottom, FILL_MASK_RECT_BOTTOM},
      {0x195, &_MS_FILL_STYLE::size_type, FILL_MASK_SIZE_TYPE},
      {0x196, &_MS_FILL_STYLE::shade_preset, FILL_MASK_SHADE_PRESET},
      {0x198, &_MS_FILL_STYLE::origin_x, FILL_MASK_ORIGIN},
      {0x199, &_MS_FILL_STYLE::origin_y, FILL_MASK_ORIGIN},
      {0x19C, &_MS_FILL_STYLE::shade_type, FILL_MASK_SHADE_TYPE},
  };
  switch (p.id) {
    case 0x186:
      if (p.complex) {
        // An embedded picture has no number yet: `blip` stays 0 until HandOverPicture has an id
        // for it.
        s->inline_blip.record = p.data;
        s->inline_blip.present = !p.data.empty();
        s->blip = 0;
      } else {
        s->blip = reader_->BlipID(p.value);
      }
      s->mask |= FILL_MASK_BLIP;
      return;
    case 0x187:
      if (p.complex) s->inline_blip.name = p.data;
      return;
    case 0x197:
      if (p.complex) s->NewFillShadeColors(p.data, err);
      s->mask |= FILL_MASK_SHADE_COLORS_PROPERTY;
      return;
    case 0x1BF:
      // The fill booleans count only from the primary table; the secondary and tertiary tables
      // leave both the value and its mask bit alone.
      if (tableKind != OPT_PRIMARY) return;
      s->booleans = p.value;
      s->mask |= FILL_MASK_BOOLEANS;
      return;
    default:
      break;
  }
  for (const Field& f : kFields)
    if (f.id == p.id) {
      s->*f.field = p.value;
      s->mask |= f.bit;
    }
}

// Works like DecodeFill: simple fields go through the table with a mask bit each, the picture
// number passes through the host's hook, and the booleans are taken from the primary table only.
void _DRAWOBJ_Maker::DecodeLine(const Property& p, int tableKind, int* err) {
  _MS_LINE_STYLE* s = Collect(styles_.line, app(), err, static_cast<_VIEWER*>(viewer_.get()));
  if (*err) return;
  struct Field {
    int id;
    int _MS_LINE_STYLE::*field;
    uint32_t bit;
  };
  static constexpr Field kFields[] = {
      {0x1C0, &_MS_LINE_STYLE::colour, LINE_MASK_COLOR},
      {0x1C1, &_MS_LINE_STYLE::opacity, LINE_MASK_OPACITY},
      {0x1C2, &_MS_LINE_STYLE::back_colour, LINE_MASK_BACK_COLOR},
      {0x1C4, &_MS_LINE_STYLE::line_type, LINE_MASK_TYPE},
      {0x1CB, &_MS_LINE_STYLE::width, LINE_MASK_WIDTH},
      {0x1CD, &_MS_LINE_STYLE::compound, LINE_MASK_COMPOUND},
      {0x1CE, &_MS_LINE_STYLE::dashing, LINE_MASK_DASHING},
      {0x1D0, &_MS_LINE_STYLE::start_arrow, LINE_MASK_START_ARROW},
      {0x1D1, &_MS_LINE_STYLE::end_arrow, LINE_MASK_END_ARROW},
      {0x1D2, &_MS_LINE_STYLE::start_arrow_width, LINE_MASK_START_ARROW_WIDTH},
      {0x1D3, &_MS_LINE_STYLE::start_arrow_length, LINE_MASK_START_ARROW_LENGTH},
      {0x1D4, &_MS_LINE_STYLE::end_arrow_width, LINE_MASK_END_ARROW_WIDTH},
      {0x1D5, &_MS_LINE_STYLE::end_arrow_length, LINE_MASK_END_ARROW_LENGTH},
      {0x1D6, &_MS_LINE_STYLE::join, LINE_MASK_JOIN},
      {0x1D7, &_MS_LINE_STYLE::end_cap, LINE_MASK_END_CAP},
  };
  if (p.id == 0x1C5) {
    s->fill_blip = reader_->BlipID(p.value);
    s->mask |= LINE_MASK_FILL_BLIP;
    return;
  }
  if (p.id == 0x1FF) {
    if (tableKind != OPT_PRIMARY) return;
    s->booleans = p.value;
    s->mask |= LINE_MASK_BOOLEANS;
    return;
  }
  for (const Field& f : kFields)
    if (f.id == p.id) {
      s->*f.field = p.value;
      s->mask |= f.bit;
    }
}

void _DRAWOBJ_Maker::DecodeShadow(const Property& p, int* err) {
  _MS_SHADOW_STYLE* s = Collect(styles_.shadow, app(), err);
  if (*err) return;
  // Indexed by id minus 0x200, so 0x204 sets the opacity. The null entry keeps 0x203 in its place
  // while ignoring it.
  int* fields[] = {&s->type,     &s->colour,   &s->highlight, nullptr,     &s->opacity,
                   &s->offset_x, &s->offset_y, &s->second_x,  &s->second_y};
  if (p.id >= 0x200 && p.id <= 0x208 && fields[p.id - 0x200]) *fields[p.id - 0x200] = p.value;
  if (p.id == 0x23E) s->extra = p.value;
}

void _DRAWOBJ_Maker::DecodeShape(const Property& p, int* err) {
  _MS_SHAPE_STYLE* s = Collect(styles_.shape, app(), err);
  if (*err) return;
  switch (p.id) {
    case 0x301:
      // A non-zero value here is what makes SetClientData look for a master shape.
      s->master = p.value;
      break;
    case 0x303:
      s->connector = p.value;
      break;
    case 0x304:
      s->bw_mode = p.value;
      break;
    case 0x307:
      s->extra[0] = p.value;
      break;
    case 0x309:
      s->extra[1] = p.value;
      break;
    case 0x30A:
      s->extra[2] = p.value;
      break;
    case 0x33F:
      s->booleans = p.value;
      break;
    default:
      break;
  }
}

void _DRAWOBJ_Maker::DecodeCallout(const Property& p, int* err) {
  _MS_CALLOUT_STYLE* s = Collect(styles_.callout, app(), err, static_cast<_VIEWER*>(viewer_.get()));
  if (*err) return;
  int* fields[] = {&s->type, &s->gap, &s->angle, &s->drop};
  // The array order follows the ids: 0x340 is the type and 0x343 the drop.
  if (p.id >= 0x340 && p.id <= 0x343) *fields[p.id - 0x340] = p.value;
  if (p.id >= 0x379 && p.id <= 0x37D) s->extra[p.id - 0x379] = p.value;
}

// Used for groups and single shapes alike. The arrays map runs of consecutive ids to fields by
// offset, so their order must match the ids; ids in the gaps between the runs change nothing.
void _DRAWOBJ_Maker::DecodeGroupShape(const Property& p, int* err) {
  _MS_GROUPSHAPE_STYLE* s = Collect(styles_.group_shape, app(), err, static_cast<_VIEWER*>(viewer_.get()));
  if (*err) return;
  const int id = p.id, v = p.value;
  if (id == 0x382) {
    // The data is used only if the value, its length, is not 0 and the entry is marked complex.
    if (v != 0 && p.complex) s->NewHLShape(viewer_.get(), p.data, err);
    return;
  }
  int* wraps[] = {&s->wrap_left, &s->wrap_top, &s->wrap_right, &s->wrap_bottom};
  int* positions[] = {&s->pos_h, &s->pos_rel_h, &s->pos_v, &s->pos_rel_v};
  int* rules[] = {&s->hr_align, &s->hr_height, &s->hr_width};
  // These ids are not consecutive, so the loop below searches for the position instead of
  // computing it.
  static constexpr int kExtra2[] = {0x3AA, 0x3B1, 0x3B4, 0x3B5, 0x3B6};
  if (id >= 0x384 && id <= 0x387) *wraps[id - 0x384] = v;
  if (id >= 0x389 && id <= 0x38C) s->extra[id - 0x389] = v;
  if (id >= 0x38F && id <= 0x392) *positions[id - 0x38F] = v;
  if (id >= 0x394 && id <= 0x396) *rules[id - 0x394] = v;
  if (id >= 0x39B && id <= 0x39E) s->border_colours[id - 0x39B] = v;
  for (int i = 0; i < 5; ++i)
    if (kExtra2[i] == id) s->extra2[i] = v;
  if (id == 0x3BF) s->booleans = v;
}

// The id range is wide, so the style is created only on a match with `kIds`; an unknown id leaves
// the slot empty. The position in `kIds` is also the index into `values`.
void _DRAWOBJ_Maker::DecodeDiagram(const Property& p, int* err) {
  for (int i = 0; i < 7; ++i)
    if (_MS_DIAGRAM_STYLE::kIds[i] == p.id) {
      _MS_DIAGRAM_STYLE* s = Collect(styles_.diagram, app(), err);
      if (!*err) s->values[i] = p.value;
    }
}

}  // namespace zq
