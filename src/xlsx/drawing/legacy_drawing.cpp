/*
 * Turns the tags of a sheet's VML drawing part into drawing objects and adds them to the sheet.
 * Shapes and groups being read form the stack `open_`: a start tag builds an object from its
 * attributes, links it to the group on top and pushes it, the tags inside refine the top entry,
 * and the matching end tag pops it. A popped child is placed in the coordinate space of its
 * parent, while a top-level object joins its cell comment or goes to the sheet at its own
 * position. Comment fields arrive as text, gathered between their start and end tags. Lengths stay
 * in twips until a top-level object is placed.
 */
#include "xlsx/drawing/legacy_drawing.h"

#include <algorithm>
#include <string_view>

#include "base/limits.h"
#include "base/numbers/saturate.h"
#include "drawing/model/shape_type.h"
#include "drawing/style/client_anchor.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/line_style.h"
#include "drawing/style/shape_styles.h"
#include "drawing/style/text_style.h"
#include "ooxml/values/word_value.h"
#include "ooxml/values/xml_value.h"
#include "ooxml/vml/vml_shape.h"
#include "ooxml/vml/vml_style.h"
#include "sheet/draw/drawing_items.h"

namespace zq {

namespace {

constexpr int kTwipsPerInch = 1440, kUnitsPerInch = 600;
/// Legacy shapes lie above the shapes of the drawing part, stacked among themselves by their
/// "z-index" (negative ones too); equal indices keep the order of the part.
constexpr int kLegacyOrder = 1 << 29, kZIndexSpan = 1 << 28;

int TwipsToUnits(int twips) { return ClampToInt(int64_t{twips} * kUnitsPerInch / kTwipsPerInch); }

// Start and end tags are judged by the same test, which keeps the pushes and pops of `open_` in
// step.
bool IsObjectTag(const _XML_Element_Tag* tag) { return tag->IsTag("v:shape") || tag->IsTag("v:group"); }

}  // namespace

// The tests go from the outside in: a skipped subtree, then the top level, then the inside of a
// shape, then the inside of a group, where only further shapes and groups count.
void XlsxLegacyDrawing::StartTag(_XML_Element_Tag* tag, int* err) {
  if (skip_depth_ >= 0) return;
  if (open_.Empty()) {
    // A top-level object written as one empty tag has nothing to show.
    if (IsObjectTag(tag) && !tag->IsEmptyTag()) BeginObject(tag, tag->IsTag("v:group"), err);
    return;
  }
  Open& current = open_[open_.Size() - 1];
  // Everything inside a shape describes that shape, so an object tag found there opens no object
  // of its own. This is also why the parent of a new object is known to be a group.
  if (current.item) return ShapeChild(&current, tag, err);
  if (!IsObjectTag(tag)) return;
  // With the stack at its limit the object is left out together with all it holds, and
  // `skip_depth_` remembers the depth at which its end tag will come. An empty tag has no content
  // to skip.
  if (open_.Size() >= limits::kGroupDepth) {
    if (!tag->IsEmptyTag()) skip_depth_ = tag->Depth();
    return;
  }
  // An empty shape inside a group is made from its attributes alone (`EndTag` ends it).
  BeginObject(tag, tag->IsTag("v:group"), err);
}

// Text counts only while a comment field is open; its pieces are joined until the end tag hands
// them to `EndNoteField`.
void XlsxLegacyDrawing::Text(_XML_Element_Value* text, int* err) {
  if (note_field_ != NoteField::kNone) note_text_.Append(text->View(), err);
}

void XlsxLegacyDrawing::EndTag(_XML_Element_Tag* tag, int* err) {
  // Only the end of a direct child of "x:ClientData" closes the field; the end of an element
  // nested deeper leaves it open.
  if (note_field_ != NoteField::kNone && !open_.Empty() && tag->IsParentTag("x:ClientData")) {
    EndNoteField(&open_[open_.Size() - 1]);
    return;
  }
  if (skip_depth_ >= 0) {
    // Objects nested in the skipped one end at greater depths, so only the end tag of the object
    // that started the skipping stops it.
    if (tag->Depth() == skip_depth_ && IsObjectTag(tag)) skip_depth_ = -1;
    return;
  }
  // The depth must match as well as the name: an object tag inside a shape, or an empty one left
  // out for its depth, was never pushed, and its end must not pop the entry on top.
  if (!open_.Empty() && IsObjectTag(tag) && tag->Depth() == open_[open_.Size() - 1].depth) EndObject(err);
}

// Makes the object, reads its attributes, links it to its parent and pushes it last. On an error
// it returns before the push. `open.item` and `open.group` are plain pointers to the object that
// `open.object` holds, and just one of them is set here.
void XlsxLegacyDrawing::BeginObject(_XML_Element_Tag* tag, bool group, int* err) {
  void* a = app();
  Open open;
  open.depth = tag->Depth();
  Ref<_MS_TRANSFORM_STYLE> transform = _MS_TRANSFORM_STYLE::New(a, err);
  if (*err) return;
  if (group) {
    Ref<_DRAW_GROUP> made = _DRAW_GROUP::New(a, err);
    if (*err) return;
    open.group = made.get();
    open.object = Ref<_DRAW_BASE>(made.get());
    ReadVmlPair(tag->AttrView("coordorigin"), &open.origin_x, &open.origin_y);
    int w = 0, h = 0;
    // Only two positive numbers count as a coordinate space. Where a coordinate size is 0,
    // `EndObject` and `Place` use the size of the group's box instead.
    if (ReadVmlPair(tag->AttrView("coordsize"), &w, &h) && w > 0 && h > 0) {
      open.coord_width = w;
      open.coord_height = h;
    }
  } else {
    Ref<_DRAW_ITEM> made = _DRAW_ITEM::New(a, err);
    if (*err) return;
    open.item = made.get();
    open.object = Ref<_DRAW_BASE>(made.get());
  }
  // The transform has to be in place before the style is read, since rotation and flips are
  // written straight into it.
  open.object->SetTransformStyle(transform.get());
  // Must run before the push: `ReadStyle` takes a stack that is not empty as the sign that this
  // object has a parent.
  ReadStyle(&open, tag->AttrView("style"), err);
  if (*err) return;
  if (open.item && !ReadShape(&open, tag, err)) return;
  if (!open_.Empty()) {
    open_[open_.Size() - 1].group->LinkObject(open.object.get(), 1, err);
    if (*err == ERR_CORRUPT) *err = ERR_OK;  // deeper than groups nest: left out
    // An object left out of its group is still pushed below, so that its content has an entry to
    // go to and its end tag pops that entry and not the parent's.
    if (*err) return;
  }
  open_.Add(std::move(open), err);
}

void XlsxLegacyDrawing::ReadStyle(Open* open, std::string_view style, int* err) {
  // At the top level lengths carry units; inside a group they are the group's own numbers.
  const bool nested = !open_.Empty();
  ForEachVmlStyleItem(style, [&](std::string_view name, std::string_view value) {
    const int length = _XML_Value::ToTwips(value, 0);
    // "left" and "margin-left" share one member, as "top" and "margin-top" do, so the item visited
    // last wins.
    if (name == "left" || name == "margin-left") open->left = length;
    if (name == "top" || name == "margin-top") open->top = length;
    if (name == "width") open->width = length;
    if (name == "height") open->height = length;
    if (name == "visibility") open->hidden = value == "hidden";
    if (name == "z-index") open->z_index = _XML_Value::ToInt(value, 0);
    if (name.starts_with("mso-position-")) {
      Position(open->object.get(), name, value, err);
      if (*err) return false;
    }
    if (name == "rotation") {
      // Degrees, or 1/65536 degrees with the "fd" suffix.
      int degrees = _XML_Value::ToInt(value, 0);
      // The shift drops the fraction and leaves whole degrees: "5898240fd" is 5898240 / 65536 =
      // 90.
      if (value.find("fd") != std::string_view::npos) degrees >>= 16;
      open->object->TransformStyle()->SetRotation(degrees);
    }
    if (name == "v-text-anchor" && open->item) {
      _MS_TEXT_STYLE* text = TextStyle(open->item, err);
      if (!text) return false;
      text->anchor = _XML_Value::ToTextAnchor(value, 0);
      text->mask |= TEXT_MASK_ANCHOR;
    }
    if (name == "flip" && open->item) {
      // The letters are looked for one by one, so "x", "y" and "xy" all work; a value without a
      // letter turns that flip off.
      open->object->TransformStyle()->SetFlipH(value.find('x') != std::string_view::npos);
      open->object->TransformStyle()->SetFlipV(value.find('y') != std::string_view::npos);
    }
    return true;
  });
  // At the top level the decision is left to `Place`, because the hidden shape of a comment must
  // still join its comment.
  if (nested && open->hidden) open->object->hidden = 1;
}

// Gives the item's own text style, making one when it has none or one of another kind, which is
// then replaced. The item owns the result; null means that `err` is set.
_MS_TEXT_STYLE* XlsxLegacyDrawing::TextStyle(_DRAW_ITEM* item, int* err) {
  _TEXT_STYLE* current = item->TextStyle();
  if (current && current->Type() == TEXT_STYLE_MS) return static_cast<_MS_TEXT_STYLE*>(current);
  Ref<_MS_TEXT_STYLE> made = _MS_TEXT_STYLE::New(app(), viewer_, err);
  if (*err) return nullptr;
  item->SetTextStyle(made.get());
  return made.get();
}

void XlsxLegacyDrawing::Position(_DRAW_BASE* object, std::string_view name, std::string_view value,
                                 int* err) {
  // The first position property makes the style and later ones add to it, so the properties can
  // come in any order.
  if (!object->GroupShapeStyle()) {
    Ref<_MS_GROUPSHAPE_STYLE> made = _MS_GROUPSHAPE_STYLE::New(app(), viewer_, err);
    if (*err) return;
    object->SetGroupShapeStyle(made.get());
  }
  _MS_GROUPSHAPE_STYLE* style = object->GroupShapeStyle();
  if (name == "mso-position-horizontal") style->pos_h = _XML_W_Value::ToPosHorizontal(value, 0);
  if (name == "mso-position-horizontal-relative")
    style->pos_rel_h = _XML_W_Value::ToPosHorizontalRel(value, 0);
  if (name == "mso-position-vertical") style->pos_v = _XML_W_Value::ToPosVertical(value, 0);
  if (name == "mso-position-vertical-relative") style->pos_rel_v = _XML_W_Value::ToPosVerticalRel(value, 0);
}

// Sets up the styles that the shape's type calls for, then lays the attributes of the tag over
// them. False means an error, and `BeginObject` then neither links nor pushes the shape.
bool XlsxLegacyDrawing::ReadShape(Open* open, _XML_Element_Tag* tag, int* err) {
  void* a = app();
  _DRAW_ITEM* item = open->item;
  const int type = VmlTypeOfReference(tag->AttrView("type"));
  Ref<_GEOMETRY_STYLE> geometry = _GEOMETRY_STYLE::New(a, err);
  if (*err) return false;
  item->SetGeometryStyle(geometry.get());
  if (type == SHAPE_TYPE_PICTURE_FRAME) {
    Ref<_MS_BLIP_FILL_STYLE> picture = _MS_BLIP_FILL_STYLE::New(a, err);
    if (*err) return false;
    // No picture yet: `Picture` or `FillPicture` puts the id here once a child tag names one that
    // can be found.
    picture->blip = -1;
    item->SetFillStyle(picture.get());
  } else {
    Ref<_MS_LINE_STYLE> line = _MS_LINE_STYLE::New(a, viewer_, err);
    Ref<_MS_FILL_STYLE> fill = *err ? nullptr : _MS_FILL_STYLE::New(a, err);
    if (*err) return false;
    fill->booleans = 0x120012;
    item->SetLineStyle(line.get());
    item->SetFillStyle(fill.get());
  }
  item->shape_type = type;
  // A text box holds its text settings from the start.
  if (type == SHAPE_TYPE_TEXT_BOX && !TextStyle(item, err)) return false;
  // Has to come before `ReadVmlStroke`, so that a picture whose tag gives stroke attributes has a
  // line style to take them.
  if (type == SHAPE_TYPE_PICTURE_FRAME && !PictureLine(item, tag, false, err)) return false;
  ReadVmlStroke(item, tag, false);
  ReadVmlFill(item, tag, false, err);
  if (!*err) ReadVmlAdjust(item, tag->AttrView("adj"));
  // A path of its own keeps a shape of no type from being turned into a rectangle in `EndObject`.
  if (!*err && tag->HasAttr("path")) {
    ReadVmlPath(item, tag, "path", err);
    open->outline = true;
  }
  return !*err;
}

// Handles one tag inside an open shape. For a comment's shape the fields in "x:ClientData" are
// only opened here; their values are read when they end.
void XlsxLegacyDrawing::ShapeChild(Open* open, _XML_Element_Tag* tag, int* err) {
  _DRAW_ITEM* item = open->item;
  if (tag->IsTag("x:ClientData")) {
    // The fields inside count only once this flag is set, so those of other object types are
    // passed over. `Place` uses the same flag to look for the comment.
    if (tag->AttrView("ObjectType") == "Note") open->note = true;
  } else if (open->note && tag->IsParentTag("x:ClientData")) {
    struct Field {
      std::string_view name;
      NoteField field;
    };
    static constexpr Field kFields[] = {{"x:Anchor", NoteField::kAnchor},
                                        {"x:Row", NoteField::kRow},
                                        {"x:Column", NoteField::kColumn},
                                        {"x:AutoFill", NoteField::kAutoFill},
                                        {"x:Visible", NoteField::kVisible}};
    // A field that is not in the table leaves this at `kNone`, and its text is then not gathered.
    // The text is cleared so that nothing of the field before runs into this one.
    note_field_ = NoteField::kNone;
    for (const Field& f : kFields) {
      if (tag->IsTag(f.name)) note_field_ = f.field;
    }
    note_text_.Clear();
  } else if (tag->IsTag("v:imagedata")) {
    // Either attribute can name the picture; "o:relid" goes first, and "r:id" is used when it is
    // missing or empty.
    const std::string_view id = tag->AttrView("o:relid");
    Picture(item, id.empty() ? tag->AttrView("r:id") : id, err);
  } else if (tag->IsTag("v:stroke")) {
    if (PictureLine(item, tag, true, err)) ReadVmlStroke(item, tag, true);
  } else if (tag->IsTag("v:fill")) {
    ReadVmlFill(item, tag, true, err);
    if (!*err && tag->HasAttr("r:id")) FillPicture(item, tag->AttrView("r:id"), err);
  } else if (tag->IsTag("v:path")) {
    if (tag->HasAttr("v")) {
      ReadVmlPath(item, tag, "v", err);
      open->outline = true;
    }
  } else if (tag->IsTag("v:textpath")) {
    ReadVmlTextPath(item, tag, err);
  }
}

// Gives a shape without a line style one if the file asks for a line. True also covers the cases
// where none is needed or one exists already, as with shapes that `ReadShape` gave a line; false
// is an error.
bool XlsxLegacyDrawing::PictureLine(_DRAW_ITEM* item, const _XML_Element_Tag* tag, bool element, int* err) {
  if (item->LineStyle()) return true;
  static constexpr std::string_view kShapeAttrs[] = {"strokecolor", "strokeweight", "stroked"};
  // For "v:stroke" any attribute will do, so an empty `v:stroke` leaves a picture without a line;
  // on the shape's own tag only the three stroke attributes count.
  bool given = element && tag->AttrCount() > 0;
  for (std::string_view name : kShapeAttrs) given = given || (!element && tag->HasAttr(name));
  if (!given) return true;
  Ref<_MS_LINE_STYLE> line = _MS_LINE_STYLE::New(app(), viewer_, err);
  if (*err) return false;
  // A picture's frame is drawn only where the file turns it on: pictures have none of their own.
  line->booleans = 0;
  item->SetLineStyle(line.get());
  return true;
}

// Returns 0 when the relationship leads to no part or the picture gets no usable id, and callers
// then leave the fill as it is.
int XlsxLegacyDrawing::PictureId(std::string_view relation, int* err) {
  _ZIP_Stream* entry = Rels()->RelationshipStream(relation);
  if (!entry) return 0;
  const int id = viewer_->RelationBlipID(entry, err);
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;  // a picture that cannot be queued is marked, not fatal
  return *err || id <= 0 ? 0 : id;
}

void XlsxLegacyDrawing::FillPicture(_DRAW_ITEM* item, std::string_view relation, int* err) {
  // The picture of a fill fills the shape as its fill type says; the shape keeps its kind.
  const int id = PictureId(relation, err);
  if (id <= 0) return;
  _FILL_STYLE* current = item->FillStyle();
  if (current && current->Type() == FILL_STYLE_BLIP) {
    static_cast<_MS_BLIP_FILL_STYLE*>(current)->blip = id;
  } else if (current && current->Type() == FILL_STYLE_MS) {
    // Only the picture and its mask bit are set; the fill type stays as read, unlike in `Picture`,
    // which makes it a picture fill.
    auto* fill = static_cast<_MS_FILL_STYLE*>(current);
    fill->blip = id;
    fill->mask |= FILL_MASK_BLIP;
  }
}

// The picture is the shape's content here, not just its fill. A picture frame has a fill waiting
// for the id; any other shape gets a new picture fill in place of what it had, even one read from
// an earlier "v:fill", and becomes a picture frame.
void XlsxLegacyDrawing::Picture(_DRAW_ITEM* item, std::string_view relation, int* err) {
  const int id = PictureId(relation, err);
  if (id <= 0) return;
  _FILL_STYLE* current = item->FillStyle();
  if (current && current->Type() == FILL_STYLE_BLIP) {
    static_cast<_MS_BLIP_FILL_STYLE*>(current)->blip = id;
    return;
  }
  Ref<_MS_FILL_STYLE> fill = _MS_FILL_STYLE::New(app(), err);
  if (*err) return;
  fill->fill_type = FILL_PICTURE;
  fill->blip = id;
  fill->mask |= FILL_MASK_TYPE | FILL_MASK_BLIP;
  item->SetFillStyle(fill.get());
  item->shape_type = SHAPE_TYPE_PICTURE_FRAME;
}

void XlsxLegacyDrawing::EndObject(int* err) {
  // The entry leaves the stack first, so that the top is then the parent, or the stack is empty
  // for a top-level object.
  Open open = std::move(open_[open_.Size() - 1]);
  open_.RemoveAt(open_.Size() - 1);
  if (open.item) {
    // Controls, and shapes of no type without an outline of their own, are plain boxes.
    const int type = open.item->shape_type;
    if ((type == SHAPE_TYPE_NOT_PRIMITIVE && !open.outline) || type == SHAPE_TYPE_HOST_CONTROL)
      open.item->shape_type = SHAPE_TYPE_RECTANGLE;
  }
  if (open_.Empty()) return Place(&open, err);
  const Open& parent = open_[open_.Size() - 1];
  // A child's place counts from the "coordorigin" of its parent: left 1200 in a group with origin
  // 1000 gives x = 200.
  const int x = open.left - parent.origin_x, y = open.top - parent.origin_y;
  const int w = open.width < 0 ? 0 : open.width, h = open.height < 0 ? 0 : open.height;
  if (!open.group) {
    open.object->SetFrame(x, y, w, h);
    open.object->SetRectBound(x, y, x + w, y + h);
    return;
  }
  // A nested group's children lie in its coordinate space, which scales into its box.
  open.object->SetRectBound(x, y, x + w, y + h);
  open.object->SetFrame(x, y, open.coord_width ? open.coord_width : w,
                        open.coord_height ? open.coord_height : h);
  // The children ended before their group and already have their frames, so the group is sized
  // only now. With a coordinate size of 2000 by 1000 and a box of 400 by 200, the frame is 2000 by
  // 1000 and `Sizing` gets 400 and 200.
  if (open.coord_width && open.coord_height && (open.coord_width != w || open.coord_height != h))
    open.group->Sizing(w, h);
}

// Turns the gathered text of the field that just ended into values of the shape. `text` is a view
// into `note_text_`, so that must not change while it is in use.
void XlsxLegacyDrawing::EndNoteField(Open* open) {
  const NoteField field = note_field_;
  note_field_ = NoteField::kNone;
  std::span<const uint8_t> bytes = note_text_.Bytes();
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The digits at the start of a text.
  auto number = [](std::string_view t, size_t* at) {
    while (*at < t.size() && t[*at] == ' ') ++*at;
    // -1 tells a text without digits from the number 0: "12ab" gives 12 and leaves `at` on the
    // "a", "ab" gives -1. Capping at each digit keeps the next step well inside 64 bits, however
    // long the number is.
    int64_t n = -1;
    for (; *at < t.size() && t[*at] >= '0' && t[*at] <= '9'; ++*at)
      n = std::min<int64_t>((n < 0 ? 0 : n * 10) + (t[*at] - '0'), INT32_MAX);
    return static_cast<int>(n);
  };
  size_t at = 0;
  switch (field) {
    case NoteField::kRow:
      // An empty element leaves the row as it was, while a text without leading digits sets it to
      // -1.
      if (!text.empty()) open->note_row = number(text, &at);
      return;
    case NoteField::kColumn:
      if (!text.empty()) open->note_col = number(text, &at);
      return;
    case NoteField::kAutoFill:
    case NoteField::kVisible: {
      // An empty element says yes.
      char lower[8] = {};
      // At most seven characters are copied, so the last byte stays 0 and ends the string; "True"
      // is compared as "true".
      for (size_t i = 0; i < text.size() && i < sizeof(lower) - 1; ++i)
        lower[i] = static_cast<char>(text[i] >= 'A' && text[i] <= 'Z' ? text[i] + 32 : text[i]);
      const int on = text.empty() ? 1 : _XML_Value::ToBool(std::string_view(lower), 0);
      (field == NoteField::kVisible ? open->note_visible : open->note_fill) = on;
      return;
    }
    case NoteField::kAnchor: {
      // Column, offset, row, offset of the top left corner, then of the bottom right; offsets in
      // pixels. A number that is missing or not written in digits counts as 0.
      if (text.empty()) return;
      int values[8];
      for (int& value : values) {
        // `at` carries on from number to number and moves past digits, spaces and commas only. At
        // any other character it stays, and the rest are 0: "1, 15, x, 4" gives 1, 15 and six
        // zeros.
        value = std::max(number(text, &at), 0);
        while (at < text.size() && (text[at] == ' ' || text[at] == ',')) ++at;
      }
      std::copy(std::begin(values), std::end(values), open->anchor);
      open->has_anchor = true;
      return;
    }
    case NoteField::kNone:
      return;
  }
}

// Makes a two-corner cell anchor from the eight numbers of "x:Anchor"; callers check `has_anchor`
// first. Columns and rows are taken as they are and only the offsets are scaled, 100 pixels to
// about 1565.
Ref<_XLS_CLIENT_ANCHOR> XlsxLegacyDrawing::NoteAnchor(const Open* open, int* err) {
  Ref<_XLS_CLIENT_ANCHOR> anchor = _XLS_CLIENT_ANCHOR::New(app(), err);
  if (*err) return nullptr;
  constexpr double kUnitsPerPixel = 15.65;
  const int* v = open->anchor;
  anchor->flags = 6;  // both corners given
  anchor->first_column = v[0], anchor->first_column_offset = Saturate<int>(v[1] * kUnitsPerPixel);
  anchor->first_row = v[2], anchor->first_row_offset = Saturate<int>(v[3] * kUnitsPerPixel);
  anchor->last_column = v[4], anchor->last_column_offset = Saturate<int>(v[5] * kUnitsPerPixel);
  anchor->last_row = v[6], anchor->last_row_offset = Saturate<int>(v[7] * kUnitsPerPixel);
  return anchor;
}

// False means only that the cell has no comment, and `Place` then treats the shape like any other
// object. True means the shape is dealt with, also when an error stopped the work, so callers must
// look at `err`.
bool XlsxLegacyDrawing::PlaceNote(Open* open, int* err) {
  // A note too far down for a key is looked for in the note list.
  const int key = _X_NoteSh::KeyOf(open->note_row, open->note_col);
  _X_NoteSh* note = key >= 0 ? sheet_->FindNote(key) : sheet_->FindNoteOfCell(open->note_row, open->note_col);
  if (!note) return false;
  void* a = app();
  Ref<_XLS_NOTE_INFO> info = Make<_XLS_NOTE_INFO>(a, err);
  if (*err) return true;
  const int values[4] = {open->note_row, open->note_col, open->note_visible, open->note_fill};
  std::copy(std::begin(values), std::end(values), info->values);
  _DRAW_BASE* object = open->object.get();
  if (open->has_anchor) {
    Ref<_XLS_CLIENT_ANCHOR> anchor = NoteAnchor(open, err);
    if (*err) return true;
    anchor->SetNote(info.get());
    object->SetClientAnchor(anchor.get());
  } else {
    Ref<_XLS_CLIENT_ANCHOR2> position = _XLS_CLIENT_ANCHOR2::New(a, err);
    if (*err) return true;
    position->x = TwipsToUnits(open->left);
    position->y = TwipsToUnits(open->top);
    // Unlike in `Place`, a missing size does not drop the shape: a negative one counts as 0 and
    // the comment still gets its shape.
    position->width = TwipsToUnits(std::max(open->width, 0));
    position->height = TwipsToUnits(std::max(open->height, 0));
    object->SetClientAnchor(position.get());
  }
  // The sheet joins a shape to the note of the same key.
  object->id = key;
  _XLS_SHEET_DRAWINGS* drawings = viewer_->Drawings()->Get(sheet_, err);
  if (!drawings) return true;
  drawings->AddDrawItem(viewer_, sheet_, object, err, note);
  // A shape the sheet does not take is dropped without ending the reading; only a memory shortage
  // is passed on.
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
  return true;
}

void XlsxLegacyDrawing::Place(Open* open, int* err) {
  // A comment's shape joins its comment; one without shows like any other object. Hidden objects
  // are not drawn, and one without a place or size is passed over.
  if (open->note && PlaceNote(open, err)) return;
  // Tested after the comment has had its chance, since a hidden comment shape has to reach its
  // comment all the same.
  if (*err || open->hidden) return;
  _DRAW_BASE* object = open->object.get();
  // The clamp keeps the sum between 2^28 and 2^29 + 2^28, positive and within an int whatever the
  // file says; a "z-index" of -5 gives 2^29 - 5.
  object->order = kLegacyOrder + std::clamp(open->z_index, -kZIndexSpan, kZIndexSpan);
  if (open->has_anchor) {
    // A note's shape without its comment stands where its cell anchor puts it.
    Ref<_XLS_CLIENT_ANCHOR> anchor = NoteAnchor(open, err);
    if (*err) return;
    object->SetClientAnchor(anchor.get());
    return AddObject(object, err);
  }
  // Zero is a valid left or top edge, but an object needs a width and height above zero to be
  // shown.
  if (open->left < 0 || open->top < 0 || open->width <= 0 || open->height <= 0) return;
  Ref<_XLS_CLIENT_ANCHOR2> position = _XLS_CLIENT_ANCHOR2::New(app(), err);
  if (*err) return;
  position->x = TwipsToUnits(open->left);
  position->y = TwipsToUnits(open->top);
  position->width = TwipsToUnits(open->width);
  position->height = TwipsToUnits(open->height);
  object->SetClientAnchor(position.get());
  if (open->group) {
    // The group's box is its coordinate space (its children are placed from its origin), which
    // the sheet scales into the anchor.
    const int w = open->coord_width ? open->coord_width : position->width;
    const int h = open->coord_height ? open->coord_height : position->height;
    // The box starts at 0, 0 because `EndObject` has already taken the group's origin off the
    // places of its children.
    object->SetRectBound(0, 0, w, h);
  } else {
    // The anchor carries the place on the sheet, so the frame gives only the size.
    object->SetFrame(0, 0, position->width, position->height);
  }
  AddObject(object, err);
}

// Expects the object's order and client anchor to be set, as both ways through `Place` do before
// calling it.
void XlsxLegacyDrawing::AddObject(_DRAW_BASE* object, int* err) {
  _XLS_SHEET_DRAWINGS* drawings = viewer_->Drawings()->Get(sheet_, err);
  if (!drawings) return;
  drawings->AddDrawItem(viewer_, sheet_, object, err);
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;  // an object without a place is dropped
}

}  // namespace zq
