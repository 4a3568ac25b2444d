#include "docx/objects/object_readers.h"

#include <algorithm>

#include "base/numbers/saturate.h"
#include "docx/objects/object_base.h"
#include "docx/props/styles.h"
#include "drawing/style/text_style.h"

namespace zq {

int EmuToTwips(int64_t emu) { return ClampToInt(emu / 635); }

void _7_W_OBJECTS::Construct(WWordViewer<_7_VIEWER>* viewer, _7_W_CONTEXT* context, int* err) {
  viewer_ = viewer;
  context_ = context;
  placements_.SetApp(app());
  named_.SetApp(app());
  chains_.SetApp(app());
}

Ref<_7_W_Object_Hcy> _7_W_OBJECTS::NewObjectHandler(int kind, _7_W_CONTEXT* context, int* err) {
  *err = ERR_OK;
  switch (kind) {
    case kObjectDrawing:
      return NewDrawingHandler(app(), this, err);
    case kObjectVml:
    case kObjectEmbedded:
      return NewVmlHandler(app(), this, err);
    case kObjectAlternate:
      return NewAlternateHandler(app(), this, err);
    default:
      return nullptr;
  }
}

int _7_W_OBJECTS::PictureId(std::string_view id, int* err) {
  *err = ERR_OK;
  if (!viewer_) return 0;
  const int picture = viewer_->RelationBlipID(id, err);
  // A picture that cannot be decoded is drawn as missing; only a shortage stops the part. One
  // whose part is not in the package is missing too, and the viewer says so.
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
  if (!picture && !*err && !id.empty()) viewer_->AddImageState(IMAGE_STATE_PICTURE_FAILED);
  return picture;
}

int _7_W_OBJECTS::AddTextBox(_DRAW_ITEM* shape, _W_BASE_PARA* first, _W_BASE_PARA* last, int width,
                             int height, int* err) {
  *err = ERR_OK;
  if (!shape || !first || !viewer_) return 0;
  _MS_TEXT_STYLE* text = nullptr;
  if (shape->TextStyle() && shape->TextStyle()->Type() == TEXT_STYLE_MS) {
    text = static_cast<_MS_TEXT_STYLE*>(shape->TextStyle());
  } else {
    Ref<_MS_TEXT_STYLE> made = _MS_TEXT_STYLE::New(app(), viewer_, err);
    if (*err) return 0;
    shape->SetTextStyle(made.get());
    text = made.get();
  }
  text->text_id = shape->id;
  viewer_->Document()->TextBoxShapes().AddItem(shape, err);
  if (*err) return 0;
  ++text_boxes_;
  // A box may name itself as its continuation: it is then a box of its own.
  if (text->next_shape ? text->next_shape != shape->id : text->NextTxbox() != nullptr) {
    // The story runs on into other boxes, which may come later: it is laid out when the
    // drawings are all read. Until then the box is drawn once it is.
    chains_.Add(Chain{Ref<_DRAW_ITEM>(shape), first, last, width, height}, err);
    return 0;
  }
  const int laid_out = viewer_->LayoutTextBox(shape->id, first, last, InnerWidth(*text, width),
                                              InnerHeight(*text, height), text, err);
  // A box whose text cannot be laid out is drawn empty; only a shortage stops reading.
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
  if (*err) return 0;
  // Document units (1/600 inch) to twips.
  return ClampToInt(int64_t{std::max(laid_out, 0)} * 1440 / 600);
}

int _7_W_OBJECTS::HeightToFit(const _DRAW_ITEM* shape, int text) {
  _TEXT_STYLE* style = shape ? shape->TextStyle() : nullptr;
  if (text <= 0 || !style || style->Type() != TEXT_STYLE_MS) return 0;
  auto* ms = static_cast<_MS_TEXT_STYLE*>(style);
  if (!ms->IsFitShapeToText()) return 0;
  return ClampToInt(int64_t{text} + (int64_t{ms->inset_top} + ms->inset_bottom) / 635);  // EMU insets
}

int _7_W_OBJECTS::InnerWidth(const _MS_TEXT_STYLE& text, int width) {
  // Twips to document units (1/600 inch), less the insets (1/900000 inch per unit of 1500).
  const int64_t inner = int64_t{width} * 600 / 1440 - (int64_t{text.inset_left} + text.inset_right) / 1500;
  return ClampToInt(std::max<int64_t>(1, inner));
}

int _7_W_OBJECTS::InnerHeight(const _MS_TEXT_STYLE& text, int height) {
  const int64_t inner = int64_t{height} * 600 / 1440 - (int64_t{text.inset_top} + text.inset_bottom) / 1500;
  return ClampToInt(std::max<int64_t>(1, inner));
}

void _7_W_OBJECTS::NameShape(std::string_view name, _DRAW_ITEM* shape, int width, int height, int* err) {
  *err = ERR_OK;
  if (name.empty() || !shape) return;
  named_.Put(NameKey(name), Named{Ref<_DRAW_ITEM>(shape), width, height}, err);
}

int _7_W_OBJECTS::ShapeIdOf(std::string_view name) const {
  const Named* named = named_.Find(NameKey(name));
  return named ? named->shape->id : 0;
}

const _7_W_OBJECTS::Named* _7_W_OBJECTS::NextBox(const _MS_TEXT_STYLE& text) const {
  if (text.next_shape) {
    const Named* found = nullptr;
    named_.ForEach([&](uint64_t, const Named& n) {
      if (n.shape->id == text.next_shape) found = &n;
    });
    return found;
  }
  const _STRING* name = text.NextTxbox();
  if (!name) return nullptr;
  // Shape names are ASCII ("_x0000_s1026"); a longer one is no name read here.
  char bytes[128];
  const int length = name->Length();
  if (length <= 0 || length > static_cast<int>(sizeof bytes)) return nullptr;
  for (int i = 0; i < length; ++i) bytes[i] = static_cast<char>(name->GetAt(i));
  return named_.Find(NameKey(std::string_view(bytes, static_cast<size_t>(length))));
}

void _7_W_OBJECTS::LayoutChains(int* err) {
  *err = ERR_OK;
  if (!viewer_) return chains_.Clear();
  using LinkedBox = WWordViewer<_7_VIEWER>::LinkedBox;
  // A chain is followed while its boxes are new and have no story of their own.
  constexpr int kMaxBoxes = 64;
  for (const Chain& chain : chains_) {
    LinkedBox boxes[kMaxBoxes];
    const auto* text = static_cast<const _MS_TEXT_STYLE*>(chain.head->TextStyle());
    int count = 0;
    boxes[count++] = {chain.head->id, InnerWidth(*text, chain.width), InnerHeight(*text, chain.height),
                      chain.head->TextStyle()};
    while (count < kMaxBoxes) {
      const Named* next = NextBox(*text);
      if (!next) break;
      const int id = next->shape->id;
      bool seen = false;
      for (int i = 0; i < count; ++i) seen = seen || boxes[i].id == id;
      _TEXT_STYLE* style = next->shape->TextStyle();
      if (seen || !style || style->Type() != TEXT_STYLE_MS || viewer_->Document()->TextBoxAt(id)) break;
      auto* following = static_cast<_MS_TEXT_STYLE*>(style);
      if (following->text_id && following->text_id != id) break;
      if (!following->text_id) {
        following->text_id = id;
        viewer_->Document()->TextBoxShapes().AddItem(next->shape.get(), err);
        if (*err) return chains_.Clear();
      }
      boxes[count++] = {id, InnerWidth(*following, next->width), InnerHeight(*following, next->height),
                        style};
      text = following;
    }
    viewer_->LayoutLinkedTextBoxes(boxes, count, chain.first, chain.last, err);
    if (*err == ERR_NO_MEMORY) return chains_.Clear();
    *err = ERR_OK;
  }
  chains_.Clear();
  named_.Clear();  // every drawing is read
}

Ref<_W_SPEC_DRAW_ITEM> _7_W_OBJECTS::CreateDraw(_W_SPEC_CHAR* run, int cp, int* err) {
  *err = ERR_OK;
  _W_FSPA* fspa = context_ ? context_->AnchorAt(cp) : nullptr;
  if (!fspa || !viewer_ || !viewer_->Objects()) return nullptr;
  auto* shape = static_cast<_DRAW_BASE*>(viewer_->Objects()->FindItem(fspa->spid));
  if (!shape) return nullptr;
  Ref<_W_SPEC_DRAW_ITEM> placed;
  if (fspa->wr == 0) {
    // In the line, at the size of its frame.
    Ref<_W_PICTURE_STYLE> size = _W_PICTURE_STYLE::New(app(), err);
    if (*err) return nullptr;
    size->dxaGoal = std::max(fspa->xaRight - fspa->xaLeft, 0);
    size->dyaGoal = std::max(fspa->yaBottom - fspa->yaTop, 0);
    size->mx = size->my = 1000;
    Ref<_W_EMBED_DRAW> inline_draw = _W_EMBED_DRAW::New(app(), shape, size.get(), nullptr, err);
    if (*err) return nullptr;
    placed = Ref<_W_SPEC_DRAW_ITEM>(inline_draw.get());
  } else {
    Ref<_W_DRAW> floating = _W_DRAW::New(app(), shape, fspa, err);
    if (*err) return nullptr;
    const Placement placement = PlacementOf(shape->id);
    floating->z_order = ClampToInt(placement.z_order);
    WShapeAnchor& a = floating->anchor;
    if (placement.h_rel >= 0) a.h_rel = placement.h_rel;
    if (placement.v_rel >= 0) a.v_rel = placement.v_rel;
    a.h_align = placement.h_align;
    a.v_align = placement.v_align;
    placed = Ref<_W_SPEC_DRAW_ITEM>(floating.get());
  }
  // The shape takes its place in document units, and its pictures are asked for.
  shape->MapRectBound(viewer_, nullptr, 0, 0, std::max(placed->width, 1), std::max(placed->height, 1), err,
                      0);
  if (!*err && viewer_->DocReader()) shape->AddImageLoaderTo(viewer_->DocReader(), err);
  if (*err == ERR_NO_MEMORY) return nullptr;
  *err = ERR_OK;
  return placed;
}

// ---- text-box content

_W_Paras_Hcy* WTextBoxContent::Prepare(_7_W_OBJECTS* objects, int* err) {
  first_ = last_ = nullptr;
  reading_ = false;
  objects_ = objects;
  _7_W_CONTEXT* context = objects ? objects->Context() : nullptr;
  _W_Char_Creater* creater = context ? context->Creater(kRangeTextBoxes) : nullptr;
  if (!creater || objects->ReadingTextBox()) return nullptr;
  if (!paras_) paras_ = _W_Paras_Hcy::New(objects->app(), context, err);
  if (*err) return nullptr;
  paras_->Begin(creater, this, 0);
  objects->SetReadingTextBox(true);
  reading_ = true;
  return paras_.get();
}

void WTextBoxContent::TakePara(_W_BASE_PARA* para, int* err) {
  _W_Char_Creater* creater = objects_->Context()->Creater(kRangeTextBoxes);
  creater->Story()->AppendPara(para);
  if (!first_) first_ = para;
  last_ = para;
}

bool WTextBoxContent::Finish() {
  if (reading_ && objects_) objects_->SetReadingTextBox(false);
  reading_ = false;
  if (paras_) paras_->Close();
  return first_ != nullptr;
}

}  // namespace zq
