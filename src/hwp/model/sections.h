// The body of an HWP document: sections in reading order, each with its paragraphs, its section
// definition and its column areas (runs of paragraphs under one column definition). Reading
// appends to it; layout walks it.
#pragma once

#include <atomic>
#include <cstdint>

#include "hwp/model/controls.h"

namespace zq {

/// A run of a section's paragraphs under one column definition.
class _HWP_COLUMN_AREA final : public _REF_CLASS {
 public:
  static Ref<_HWP_COLUMN_AREA> New(void* app, int* err) { return Make<_HWP_COLUMN_AREA>(app, err); }
  void destruct() override { HwpReleaseChain(std::move(next_)); }

  _HWP_PARA* FirstPara() const { return first_; }
  _HWP_PARA* LastPara() const { return last_; }
  /// The first paragraph assigned stays the first; every one becomes the last.
  void AssignPara(_HWP_PARA* para) {
    if (!first_) first_ = para;
    last_ = para;
  }
  _HWP_SPCH_COLUMN* ColumnStyle() const { return column_.get(); }
  void Set_ColumnStyle(_HWP_SPCH_COLUMN* column) { column_ = Ref<_HWP_SPCH_COLUMN>(column); }
  /// 1 without a definition, and for a definition that counts 0 columns.
  int ColumnCount() const;
  bool IsSameColumn() const { return !column_ || column_->SameWidths(); }

  _HWP_COLUMN_AREA* Next() const { return next_.get(); }
  _HWP_COLUMN_AREA* Prev() const { return prev_; }
  _HWP_COLUMN_AREA* LinkNext(Ref<_HWP_COLUMN_AREA> next) { return HwpLinkAfter(this, std::move(next)); }

 private:
  template <class T>
  friend T* HwpLinkAfter(T*, Ref<T>);
  template <class T>
  friend void HwpReleaseChain(Ref<T>);
  // The paragraphs are the section's; the area only marks where it begins and ends.
  _HWP_PARA* first_ = nullptr;
  _HWP_PARA* last_ = nullptr;
  Ref<_HWP_SPCH_COLUMN> column_;
  Ref<_HWP_COLUMN_AREA> next_;
  _HWP_COLUMN_AREA* prev_ = nullptr;
};

class _HWP_SEC final : public _REF_CLASS {
 public:
  static Ref<_HWP_SEC> New(void* app, int* err) { return Make<_HWP_SEC>(app, err); }
  void destruct() override;

  /// Set by layout when it reaches the section; -1 until then.
  int32_t start_page = -1;

  _HWP_PARA* FirstPara() const { return first_para_.get(); }
  _HWP_PARA* LastPara() const { return last_para_; }
  _HWP_COLUMN_AREA* FirstArea() const { return first_area_.get(); }
  /// The section definition: the first 'secd' of the section's paragraphs; null until read.
  _HWP_SPCH_SEC* SecStyle() const { return sec_style_.get(); }
  void Set_SecStyle(_HWP_SPCH_SEC* style) { sec_style_ = Ref<_HWP_SPCH_SEC>(style); }
  _HWP_SPCH_NUMBER* PageNumberPos() const { return page_number_pos_.get(); }
  void Set_PageNumberPos(_HWP_SPCH_NUMBER* pos) { page_number_pos_ = Ref<_HWP_SPCH_NUMBER>(pos); }
  bool IsVertical() const { return sec_style_ && sec_style_->direction != 0; }
  /// Whether the section has at least one paragraph: its definition comes with the first.
  bool HasParagraph() const { return first_para_.get() != nullptr; }

  /// Appends a top-level paragraph (with any chained behind it): takes the first section
  /// definition, starts a column area at each column definition, and assigns the paragraphs
  /// to the current area.
  void LinkPara(Ref<_HWP_PARA> para, int* err);

  _HWP_SEC* Next() const { return next_.get(); }
  _HWP_SEC* Prev() const { return prev_; }
  _HWP_SEC* LinkNext(Ref<_HWP_SEC> next) { return HwpLinkAfter(this, std::move(next)); }

 private:
  template <class T>
  friend T* HwpLinkAfter(T*, Ref<T>);
  template <class T>
  friend void HwpReleaseChain(Ref<T>);
  void AssignArea(_HWP_PARA* para, _HWP_SPCH_COLUMN* column, int* err);

  Ref<_HWP_PARA> first_para_;
  _HWP_PARA* last_para_ = nullptr;
  Ref<_HWP_COLUMN_AREA> first_area_;
  _HWP_COLUMN_AREA* area_ = nullptr;
  Ref<_HWP_SPCH_SEC> sec_style_;
  Ref<_HWP_SPCH_NUMBER> page_number_pos_;
  Ref<_HWP_SEC> next_;
  _HWP_SEC* prev_ = nullptr;
};

/// The sections of a document and the state of reading them, which layout consults.
class _HWP_BODY final : public _REF_CLASS {
 public:
  /// Top-level paragraphs linked before layout is started.
  static constexpr int kParasBeforeLayout = 12;

  static Ref<_HWP_BODY> New(void* app, int* err) { return Make<_HWP_BODY>(app, err); }
  void destruct() override { HwpReleaseChain(std::move(first_)); }

  _HWP_SEC* FirstSec() const { return first_.get(); }
  _HWP_SEC* LastSec() const { return last_; }
  int SectionCount() const { return sections_; }
  int64_t ParagraphCount() const { return paragraphs_; }

  void LinkSec(Ref<_HWP_SEC> section);
  /// Links a top-level paragraph into the last section.
  void LinkPara(Ref<_HWP_PARA> para, int* err);

  /// Whether layout should be started now: once enough paragraphs are linked, or reading ended.
  /// Answers true once; the caller starts layout.
  bool TakeLayoutStart();
  /// Marks the end of reading, successful or not: layout's "no more paragraphs".
  void SetReadingEnded() { ended_.store(true, std::memory_order_release); }
  bool ReadingEnded() const { return ended_.load(std::memory_order_acquire); }
  /// Whether layout may take `section` now: it has a paragraph (and so its definition), or
  /// reading has ended. Layout answers "continue" until then.
  bool SectionReady(const _HWP_SEC* section) const { return section->HasParagraph() || ReadingEnded(); }

 private:
  Ref<_HWP_SEC> first_;
  _HWP_SEC* last_ = nullptr;
  int sections_ = 0;
  int64_t paragraphs_ = 0;
  bool layout_started_ = false;
  std::atomic<bool> ended_{false};
};

}  // namespace zq
