// Line items of fields: the marks where a field begins and ends, and the values fields make in
// place of their stored results: generated text (page number, page count, dates, automatic
// numbers), equations and form check boxes.
#pragma once

#include "word/fields/equation.h"
#include "word/fields/field.h"
#include "word/lines/line_items.h"

namespace zq {

/// A field's begin or end mark, in the line where layout met it; no width. It keeps the field,
/// so drawing can tell which field's result lies between the marks (a hyperlink's hit area).
class WFieldMarkItem : public _W_P_L_Item {
 public:
  void Construct(_W_BASE_CHAR* run, int offset, float x_value, _W_FIELD* f, int* err) {
    _W_P_L_Item::Construct(run, offset, x_value, err);
    field = Ref<_W_FIELD>(f);
  }
  int Level() const { return field ? field->Level() : -1; }
  // A mark is no character: distributed lines give it no share.
  int CharLength() const override { return 0; }
  void AddDistributed(float) override {}

  Ref<_W_FIELD> field;
};

class _W_LInfo_Field final : public WFieldMarkItem {
 public:
  static Owned<_W_LInfo_Field> New(void* app, _W_BASE_CHAR* run, int offset, float x, _W_FIELD* field,
                                   int* err) {
    return Make<_W_LInfo_Field>(app, err, run, offset, x, field);
  }
  int Type() const override { return kItemField; }
  /// The field's kind, known once layout has met the end of its instruction; 0 before.
  int FieldType() const { return field ? field->Kind() : 0; }
};

class _W_LInfo_FieldEnd final : public WFieldMarkItem {
 public:
  static Owned<_W_LInfo_FieldEnd> New(void* app, _W_BASE_CHAR* run, int offset, float x, _W_FIELD* field,
                                      int* err) {
    return Make<_W_LInfo_FieldEnd>(app, err, run, offset, x, field);
  }
  int Type() const override { return kItemFieldEnd; }
};

/// Generated text in a run of its own; page numbers and page counts are made again by the
/// drawing for the page drawn.
class _W_LInfo_FieldStr final : public _W_LInfo_Str {
 public:
  static Owned<_W_LInfo_FieldStr> New(void* app, Ref<_W_TEXT_CHAR> run, float x, int type, int* err) {
    return Make<_W_LInfo_FieldStr>(app, err, std::move(run), x, type);
  }
  void Construct(Ref<_W_TEXT_CHAR> run, float x_value, int type, int* err) {
    _W_LInfo_Str::Construct(run.get(), 0, x_value, kClassWord, err);
    UpdateEnd(run.get(), run ? run->Length() : 0);
    width = run ? run->Widths() : 0;
    type_ = type;
    text_ = std::move(run);
  }
  int Type() const override { return type_; }
  /// Generated text is never cut by a floating object.
  bool IsSplitable(int) const override { return false; }
  _W_TEXT_CHAR* TextRun() const { return text_.get(); }

  /// A page number's or count's format when drawn: the section's in headers and footers, -1
  /// (Arabic) elsewhere.
  int number_format = -1;

 private:
  int type_ = kItemFieldStr;
  Ref<_W_TEXT_CHAR> text_;
};

/// An equation field, placed and measured.
class _W_LINEINFO_EQ final : public _W_P_L_Item {
 public:
  static Owned<_W_LINEINFO_EQ> New(void* app, _W_BASE_CHAR* run, int idx, float x,
                                   Owned<_W_EQ_FORMULA> formula, int* err) {
    return Make<_W_LINEINFO_EQ>(app, err, run, idx, x, std::move(formula));
  }
  void Construct(_W_BASE_CHAR* run, int idx, float x_value, Owned<_W_EQ_FORMULA> f, int* err) {
    _W_P_L_Item::Construct(run, idx, x_value, err);
    formula = std::move(f);
    width = formula ? static_cast<float>(formula->width) : 0;
  }
  int Type() const override { return kItemEquation; }
  Owned<_W_EQ_FORMULA> formula;
};

/// A form check box: a square of `side` units, checked or not.
class _W_LInfo_FormCheck final : public _W_P_L_Item {
 public:
  static Owned<_W_LInfo_FormCheck> New(void* app, _W_BASE_CHAR* run, int idx, float x, int side, bool checked,
                                       int* err) {
    return Make<_W_LInfo_FormCheck>(app, err, run, idx, x, side, checked);
  }
  void Construct(_W_BASE_CHAR* run, int idx, float x_value, int side_value, bool on, int* err) {
    _W_P_L_Item::Construct(run, idx, x_value, err);
    side = side_value;
    checked = on;
    width = static_cast<float>(side_value);
  }
  int Type() const override { return kItemFormCheck; }
  bool IsTextLike() const override { return true; }
  int32_t side = 0;
  bool checked = false;
};

}  // namespace zq
