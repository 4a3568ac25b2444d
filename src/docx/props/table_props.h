// Table, row and cell properties: "w:tblPr" and "w:trPr" into the row properties
// `_W_TABLE_STYLE`, "w:tblGrid" into its cell boundaries, "w:tcPr" into a cell descriptor `_W_TC`.
//
// Every row carries its own properties: the table's "w:tblPr" and "w:tblGrid" give the start,
// which the rows share until a row's own "w:tblPrEx" or "w:trPr" makes a changed copy.
#pragma once

#include "docx/props/borders.h"

namespace zq {

/// The conditional-format code of a "w:cnfStyle" (the last column first, then the first column,
/// the last row, the first row and the bands); 0 for none.
int WordCnfStyle(const _XML_Element_Tag* tag);

/// "w:tblCellMar" and "w:tcMar": the four margins in twips, -1 for each not given.
class _W_Margins_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_W_Margins_Hcy> New(void* app, int* err) { return Make<_W_Margins_Hcy>(app, err); }
  void Begin() { left = top = right = bottom = -1; }
  /// Writes each margin the element gave; the others keep their values.
  void ApplyTo(int16_t* left_out, int16_t* top_out, int16_t* right_out, int16_t* bottom_out) const;

  int left = -1, top = -1, right = -1, bottom = -1;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
};

/// "w:tblPr" (and "w:tblPrEx") of tables and table styles.
class _7_W_Table_P_Hcy : public _XML_Prog_Hcy {
 public:
  static Ref<_7_W_Table_P_Hcy> New(void* app, _7_W_PROPS* props, int* err) {
    return Make<_7_W_Table_P_Hcy>(app, err, props);
  }
  void Construct(_7_W_PROPS* props, int* err) { props_ = props; }

  /// Starts a result copied from `inherited` (cells included), or new defaults when it is null.
  void Begin(const _W_TABLE_STYLE* inherited, int* err);
  void Close() override { result_.reset(); }
  _W_TABLE_STYLE* Result() const { return result_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

  _7_W_PROPS* props_ = nullptr;
  Ref<_W_TABLE_STYLE> result_;

 private:
  void ParsePosition(const _XML_Element_Tag* tag);
  void SetTableStyle(const _XML_Element_Tag* tag, int* err);

  Ref<_7_W_Border_P_Hcy> borders_;
  Ref<_W_Margins_Hcy> margins_;
};

/// "w:trPr": row properties, and table properties met inside it.
class _W_Table_Row_Style_Hcy final : public _7_W_Table_P_Hcy {
 public:
  static Ref<_W_Table_Row_Style_Hcy> New(void* app, _7_W_PROPS* props, int* err) {
    return Make<_W_Table_Row_Style_Hcy>(app, err, props);
  }
  void BeginRow(const _W_TABLE_STYLE* inherited, int* err);

  /// Grid cells the row leaves empty before and after its own; the row's cells drop them from
  /// the table's grid when the element ends.
  int GridBefore() const { return grid_before_; }
  int GridAfter() const { return grid_after_; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void End(int* err) override;

 private:
  int grid_before_ = 0;
  int grid_after_ = 0;
};

/// "w:tblGrid": the columns' boundaries into a table's properties at its end. A grid with no
/// column leaves the target as it was.
class _W_Table_Grid_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_W_Table_Grid_Hcy> New(void* app, int* err) { return Make<_W_Table_Grid_Hcy>(app, err); }
  void Construct(int* err) { positions_.SetApp(app()); }
  void Begin(_W_TABLE_STYLE* target);
  void Close() override { target_ = nullptr; }
  /// The boundaries read, from 0.
  const Array<int32_t>& Positions() const { return positions_; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void End(int* err) override;

 private:
  _W_TABLE_STYLE* target_ = nullptr;  // the parent's
  Array<int32_t> positions_;
};

/// "w:tcPr": a cell's descriptor, its shading and its grid span. The descriptor exists from
/// `Begin` on, so that a cell without properties has one too.
class _W_Cell_Tc_P_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_W_Cell_Tc_P_Hcy> New(void* app, _7_W_PROPS* props, int* err) {
    return Make<_W_Cell_Tc_P_Hcy>(app, err, props);
  }
  void Construct(_7_W_PROPS* props, int* err) { props_ = props; }

  /// Starts from the cell format that the row's table style gives the row's conditional
  /// format (`row` may be null), else from defaults.
  void Begin(const _W_TABLE_STYLE* row, int* err);
  /// Starts from `tc` (table styles: the cell properties of a conditional format).
  void BeginFrom(const _W_TC* tc, int* err);
  void Close() override;

  _W_TC* Result() const { return result_.get(); }
  /// The first "w:shd" of the cell, not interned; null when none.
  _W_SHD* Shading() const { return shading_.get(); }
  /// "w:gridSpan" as written; -1 when absent. The caller holds it to the columns left.
  int GridSpan() const { return grid_span_; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  _7_W_STYLE* RowTableStyle() const;

  _7_W_PROPS* props_ = nullptr;
  const _W_TABLE_STYLE* row_ = nullptr;  // the caller's, while the cell is read
  Ref<_W_TC> result_;
  Ref<_W_SHD> shading_;
  int grid_span_ = -1;
  Ref<_7_W_Border_P_Hcy> borders_;
  Ref<_W_Margins_Hcy> margins_;
};

}  // namespace zq
