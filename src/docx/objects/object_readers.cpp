#include "docx/objects/object_readers.h"

#include <algorithm>

#include "base/numbers/saturate.h"
#include "docx/objects/object_base.h"
#include "drawing/style/text_style.h"

namespace zq {

int EmuToTwips(int64_t emu) { return ClampToInt(emu / 635); }

void _7_W_OBJECTS::Construct(WWordViewer<_7_VIEWER>* viewer, _7_W_CONTEXT* context, int* err) {
  viewer_ = viewer;
  context_ = context;
  z_orders_.SetApp(app());
  images_ = _XML_IMAGE_LIST::New(app(), err);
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
  _XML_Rship_Parse* table = context_ ? context_->CurrentRelationship() : nullptr;
  _ZIP_Stream* entry = table && images_ ? table->RelationshipStream(id) : nullptr;
  if (!entry) return 0;
  if (_XML_IMAGE_ITEM* known = images_->Find(entry)) return known->ImageId();
  Ref<_XML_IMAGE_ITEM> item = _XML_IMAGE_ITEM::New(app(), entry, next_image_id_, err);
  _XML_IMAGE_ITEM* listed = *err ? nullptr : images_->Add(std::move(item), err);
  if (!listed) return Fail(err, ERR_NO_MEMORY, 0);
  ++next_image_id_;
  if (package_reader_) {
    int status = ERR_OK;
    package_reader_->CreateImageDecoder(listed, &status);
    // A picture that cannot be decoded is drawn as missing; only a shortage stops the part.
    if (status && viewer_) viewer_->AddImageState(status == ERR_NO_MEMORY ? 2 : 1);
    if (status == ERR_NO_MEMORY) *err = status;
  }
  return listed->ImageId();
}

void _7_W_OBJECTS::AddTextBox(_DRAW_ITEM* shape, _W_BASE_PARA* first, _W_BASE_PARA* last, int width,
                              int* err) {
  *err = ERR_OK;
  if (!shape || !first || !viewer_) return;
  _MS_TEXT_STYLE* text = nullptr;
  if (shape->TextStyle() && shape->TextStyle()->Type() == TEXT_STYLE_MS) {
    text = static_cast<_MS_TEXT_STYLE*>(shape->TextStyle());
  } else {
    Ref<_MS_TEXT_STYLE> made = _MS_TEXT_STYLE::New(app(), viewer_, err);
    if (*err) return;
    shape->SetTextStyle(made.get());
    text = made.get();
  }
  text->text_id = shape->id;
  viewer_->Document()->TextBoxShapes().AddItem(shape, err);
  if (*err) return;
  ++text_boxes_;
  // Twips to document units (1/600 inch), less the insets (1/900000 inch per unit of 1500).
  const int64_t inner = int64_t{width} * 600 / 1440 - (int64_t{text->inset_left} + text->inset_right) / 1500;
  viewer_->LayoutTextBox(shape->id, first, last, ClampToInt(std::max<int64_t>(1, inner)), err);
  // A box whose text cannot be laid out is drawn empty; only a shortage stops reading.
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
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
