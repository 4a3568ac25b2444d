/*
 * Connects the viewer, the document and the creaters, and supplies runs with interned style
 * records; each creater's range ends where the next one starts.
 */
#include "docx/read/context.h"

namespace zq {

void _7_W_CONTEXT::Construct(_7_VIEWER* viewer, _W_DOCUMENT* doc, int* err) {
  viewer_ = viewer;
  doc_ = doc;
  anchors_.SetApp(app());
  props_ = _7_W_PROPS::New(app(), doc, viewer, err);
  static constexpr int kStoryOf[kRangeCount] = {kStoryMain, kStoryHeaders, kStoryFootnotes, kStoryTextBoxes};
  for (int i = 0; i < kRangeCount && !*err; ++i) {
    creaters_[i] =
        _W_Char_Creater::New(app(), doc, doc->Story(kStoryOf[i]), kRangeStart[i], kRangeStart[i + 1], err);
  }
}

Ref<_W_CHAR_STYLE> _7_W_CONTEXT::InternRun(_W_CHAR_STYLE* props) {
  return doc_->InternChar(props ? props : doc_->BaseCStyle());
}

Ref<_W_CHAR_STYLE> _7_W_CONTEXT::SpecialStyle(_W_CHAR_STYLE* props, int* err) {
  _W_CHAR_STYLE* base = props ? props : DefaultRunStyle();
  if (base && base->fSpec) return Ref<_W_CHAR_STYLE>(base);
  Ref<_W_CHAR_STYLE> special = base ? base->CloneRecord(err) : _W_CHAR_STYLE::New(app(), err);
  if (*err) return nullptr;
  // The flag is set on a clone because `base` may serve other runs too; interning then lets runs
  // with the same marked properties share one record.
  special->fSpec = 1;
  return doc_->InternChar(special.get());
}

}  // namespace zq
