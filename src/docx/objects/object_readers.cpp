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
  nested_ = _W_TEXT_AREA::New(app(), kStoryTextBoxes, err);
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

Ref<_7_TextBody_Hcy> _7_W_OBJECTS::NewTextBody(int* err) {
  *err = ERR_OK;
  return NewTextBodyHandler(app(), this, err);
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
    // The story runs on into other boxes, which may come later: it is queued now and waits for
    // each as layout reaches it. Until it is laid out the box is drawn once it is.
    using LinkedBox = WWordViewer<_7_VIEWER>::LinkedBox;
    const LinkedBox head{shape->id, InnerWidth(*text, width), InnerHeight(*text, height), text};
    viewer_->LayoutLinkedTextBoxes(&head, 1, first, last, err, /*more=*/true);
    if (*err) return 0;
    Chain chain;
    chain.tail = Ref<_DRAW_ITEM>(shape);
    chain.ids[chain.count++] = shape->id;
    chains_.Add(chain, err);
    if (!*err) ExtendChain(&chains_.Last(), err);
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

namespace {

/// The text style of a shape that fits itself to its text, else null.
_MS_TEXT_STYLE* FittingText(const _DRAW_ITEM* shape) {
  _TEXT_STYLE* style = shape ? shape->TextStyle() : nullptr;
  if (!style || style->Type() != TEXT_STYLE_MS) return nullptr;
  auto* ms = static_cast<_MS_TEXT_STYLE*>(style);
  return ms->IsFitShapeToText() ? ms : nullptr;
}

/// Whether the lines of `text` run down the box, so that they stack across its width: the
/// flows that text-box layout lays out down the box.
bool RunsDown(_MS_TEXT_STYLE* text) {
  const int kind = text->CharWidthAlgorismType();
  return kind == 2 || kind == 4 || kind == 5;
}

}  // namespace

int _7_W_OBJECTS::HeightToFit(const _DRAW_ITEM* shape, int text) {
  _MS_TEXT_STYLE* ms = text > 0 ? FittingText(shape) : nullptr;
  if (!ms || RunsDown(ms)) return 0;
  return ClampToInt(int64_t{text} + (int64_t{ms->inset_top} + ms->inset_bottom) / 635);  // EMU insets
}

int _7_W_OBJECTS::WidthToFit(const _DRAW_ITEM* shape, int text) {
  _MS_TEXT_STYLE* ms = text > 0 ? FittingText(shape) : nullptr;
  if (!ms || !RunsDown(ms)) return 0;
  return ClampToInt(int64_t{text} + (int64_t{ms->inset_left} + ms->inset_right) / 635);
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
  // The shape may be the next box of a queued chain.
  for (int i = 0; i < chains_.Size() && !*err; ++i) ExtendChain(&chains_[i], err);
}

int _7_W_OBJECTS::ShapeIdOf(std::string_view name) const {
  const Named* named = named_.Find(NameKey(name));
  return named ? named->shape->id : 0;
}

int _7_W_OBJECTS::ShapeIdOf(const _STRING* name) const {
  // Shape names are ASCII ("_x0000_s1026"); a longer one is no name read here.
  char bytes[128];
  const int length = name ? name->Length() : 0;
  if (length <= 0 || length > static_cast<int>(sizeof bytes)) return 0;
  for (int i = 0; i < length; ++i) bytes[i] = static_cast<char>(name->GetAt(i));
  return ShapeIdOf(std::string_view(bytes, static_cast<size_t>(length)));
}

const _7_W_OBJECTS::Named* _7_W_OBJECTS::NextBox(const _MS_TEXT_STYLE& text) const {
  // The stored id, else the one the viewer knows by the next box's name.
  const int id = text.NextShapeId(viewer_);
  if (id <= 0) return nullptr;
  const Named* found = nullptr;
  named_.ForEach([&](uint64_t, const Named& n) {
    if (n.shape->id == id) found = &n;
  });
  return found;
}

void _7_W_OBJECTS::ExtendChain(Chain* chain, int* err) {
  *err = ERR_OK;
  if (!viewer_ || !chain->tail) return;
  using LinkedBox = WWordViewer<_7_VIEWER>::LinkedBox;
  // A chain is followed while its boxes are new and have no story of their own.
  const int head_id = chain->ids[0];
  while (chain->count < Chain::kMaxBoxes) {
    const auto* text = static_cast<const _MS_TEXT_STYLE*>(chain->tail->TextStyle());
    const Named* next = text ? NextBox(*text) : nullptr;
    if (!next) return;
    const int id = next->shape->id;
    bool seen = false;
    for (int i = 0; i < chain->count; ++i) seen = seen || chain->ids[i] == id;
    _TEXT_STYLE* style = next->shape->TextStyle();
    auto* following = style && style->Type() == TEXT_STYLE_MS ? static_cast<_MS_TEXT_STYLE*>(style) : nullptr;
    if (seen || !following || viewer_->Document()->TextBoxAt(id) ||
        (following->text_id && following->text_id != id)) {
      chain->tail.reset();  // the chain ends here
      return viewer_->CloseLinkedTextBoxes(head_id);
    }
    if (!following->text_id) {
      following->text_id = id;
      viewer_->Document()->TextBoxShapes().AddItem(next->shape.get(), err);
      if (*err) return;
    }
    const LinkedBox box{id, InnerWidth(*following, next->width), InnerHeight(*following, next->height),
                        style};
    viewer_->AddLinkedTextBox(head_id, box, err);
    if (*err) return;
    chain->ids[chain->count++] = id;
    chain->tail = next->shape;
  }
  chain->tail.reset();
  viewer_->CloseLinkedTextBoxes(head_id);
}

void _7_W_OBJECTS::LayoutChains(int* err) {
  *err = ERR_OK;
  // Every drawing is read: the chains take the boxes found last and end. Each is closed even
  // when memory runs short, so that none waits for a box that cannot come.
  int shortage = ERR_OK;
  for (int i = 0; i < chains_.Size(); ++i) {
    if (!shortage) ExtendChain(&chains_[i], err);
    if (*err == ERR_NO_MEMORY) shortage = *err;
    if (viewer_) viewer_->CloseLinkedTextBoxes(chains_[i].ids[0]);
  }
  *err = shortage;
  chains_.Clear();
  named_.Clear();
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
    Ref<_W_EMBED_DRAW> inline_draw = _W_EMBED_DRAW::New2(app(), shape, fspa, err);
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
    a.h_pct = placement.h_pct;
    a.v_pct = placement.v_pct;
    placed = Ref<_W_SPEC_DRAW_ITEM>(floating.get());
  }
  // The shape takes its place in document units, and its pictures are asked for. Placing a
  // shape turned by a quarter turns the box it is given about its centre: it is given its own
  // box, centred on the turned one the anchor holds, so that it lands on that.
  const int w = std::max(placed->width, 1), h = std::max(placed->height, 1);
  if (PlacementOf(shape->id).turned)
    shape->MapRectBound(viewer_, nullptr, w / 2 - h / 2, h / 2 - w / 2, h, w, err, 0);
  else
    shape->MapRectBound(viewer_, nullptr, 0, 0, w, h, err, 0);
  // A floating shape that fits itself to its text is placed again, and pushes text aside, at
  // the size it grows to.
  if (!*err && fspa->wr != 0 && _W_DRAW::SizeShapeToText(shape)) {
    shape->MapRectBound(viewer_, nullptr, 0, 0, shape->width, shape->height, err, 0);
    placed->width = shape->width;
    placed->height = shape->height;
  }
  if (!*err && viewer_->DocReader()) {
    shape->AddImageLoaderTo(viewer_->DocReader(), err);
    // The host learns that a picture of the shape will not come.
    if (*err)
      viewer_->AddImageState((*err & ERR_NO_MEMORY) ? IMAGE_STATE_NO_MEMORY : IMAGE_STATE_PICTURE_FAILED);
  }
  if (*err == ERR_NO_MEMORY) return nullptr;
  *err = ERR_OK;
  return placed;
}

// ---- text-box content

WTextBoxContent::~WTextBoxContent() {
  // Handlers are freed outer first: the parent creater may be gone already.
  if (child_) child_->Detach();
  // Only a part cut short frees a box while it reads, and the boxes around it go with it (the
  // reader frees its parts before the viewer).
  if (reading_ && objects_) objects_->SetOpenBox(nullptr);
}

_XML_Prog_Hcy* WTextBoxContent::Start(_7_W_OBJECTS* objects, _7_Nested_Hcy* at, _XML_Element_Tag* tag,
                                      int* err) {
  if (!tag->IsTag("w:txbxContent") || tag->IsEmptyTag() || has_text_) return at->Skip(tag, err);
  _W_Paras_Hcy* paras = Prepare(objects, err);
  if (*err || !paras) return *err ? at : at->Skip(tag, err);
  return at->Child(Ref<_XML_Prog_Hcy>(paras), tag, err);
}

_W_Paras_Hcy* WTextBoxContent::Prepare(_7_W_OBJECTS* objects, int* err) {
  Finish();
  first_ = last_ = nullptr;
  objects_ = objects;
  _7_W_CONTEXT* context = objects ? objects->Context() : nullptr;
  _W_Char_Creater* root = context ? context->Creater(kRangeTextBoxes) : nullptr;
  if (!root) return nullptr;
  outer_ = objects->OpenBox();
  creater_ = root;
  if (outer_) {
    story_ = _W_TEXT_AREA::New(objects->app(), kStoryTextBoxes, err);
    if (!*err) child_ = outer_->creater_->CreateChild(story_.get(), err);
    if (*err) {
      outer_ = nullptr;
      return nullptr;
    }
    creater_ = child_.get();
  }
  if (!paras_) paras_ = _W_Paras_Hcy::New(objects->app(), context, err);
  if (*err) {
    End();
    return nullptr;
  }
  paras_->Begin(creater_, this, 0);
  objects->SetOpenBox(this);
  reading_ = true;
  return paras_.get();
}

void WTextBoxContent::TakePara(_W_BASE_PARA* para, int* err) {
  creater_->Story()->AppendPara(para);
  if (!first_) first_ = para;
  last_ = para;
}

bool WTextBoxContent::Finish() {
  if (!reading_) return false;
  // A box whose content was cut short inside an inner one ends that one first.
  while (objects_->OpenBox() && objects_->OpenBox() != this) objects_->OpenBox()->Finish();
  objects_->SetOpenBox(outer_);
  reading_ = false;
  if (paras_) paras_->Close();
  End();
  return first_ != nullptr;
}

void WTextBoxContent::End() {
  if (child_) {
    child_.reset();  // the position goes back to the box around
    objects_->HoldNestedBox(story_.get());
    story_.reset();
  } else if (creater_) {
    // The outermost box has ended, so no paragraph of the story is open.
    objects_->JoinNestedBoxes(creater_->Story());
  }
  creater_ = nullptr;
  outer_ = nullptr;
}

}  // namespace zq
