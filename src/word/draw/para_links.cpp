// Hyperlink hit areas: a HYPERLINK field's result gathers the rectangles of what is drawn of it.
#include "word/draw/drawers.h"
#include "word/fields/field_kinds.h"
#include "word/lines/field_items.h"

namespace zq {

void _W_Para_Drawer::StartLink(const _W_LInfo_Field* item, int* err) {
  *err = ERR_OK;
  const _W_FIELD* field = item->field.get();
  // A field nested in the link's result leaves the link open.
  if (link_ && field && link_field_ && field->Level() > link_field_->Level()) return;
  EndLink(nullptr);
  if (!field || item->FieldType() != kFieldHyperlink) return;
  WHyperlinkList* links = QueryLinks();
  if (!links || links->Has(field)) return;
  _W_BASE_CHAR* stop = field->HasSeparator() ? field->SeparatorRun() : field->EndRun();
  const int stop_offset = field->HasSeparator() ? field->SeparatorOffset() : field->EndOffset();
  if (!stop) return;
  Ref<_STRING> target =
      _W_HyperLink::QueryTarget(app(), field->BeginRun(), field->BeginOffset(), stop, stop_offset, err);
  if (*err) return;
  link_ = _W_HyperLink::New(app(), doc_, field, std::move(target), err);
  if (*err) return;
  link_field_ = field;
}

void _W_Para_Drawer::AddLinkRect(int along, float width) {
  const int length = static_cast<int>(width + 0.5f);
  const int height = line_ ? line_->Height() : 0;
  int e = ERR_OK;
  if (kind_ == kTextHorizontal) {
    link_->AddRect(along, cross_, along + length, cross_ + height, &e);
  } else {
    link_->AddRect(cross_ - height, along, cross_, along + length, &e);
  }
  // A rectangle that finds no memory only narrows the hit area.
}

void _W_Para_Drawer::EndLink(const _W_FIELD* field) {
  if (!link_ || (field && field != link_field_)) return;
  if (WHyperlinkList* links = QueryLinks()) {
    int e = ERR_OK;
    links->Add(link_.get(), &e);
  }
  link_ = nullptr;
  link_field_ = nullptr;
}

}  // namespace zq
