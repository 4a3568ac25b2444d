// Table styles of presentations: thirteen parts (bands, first and last rows and columns,
// corners, the whole table), each with a cell fill, cell borders and a text style, and a table
// background. They come from the package's table-style part, inline from a table, or from the
// built-in styles that a table may name by id without the package defining them.
#pragma once

#include <string_view>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/strings/string.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/line_style.h"
#include "ooxml/xml/handler.h"
#include "present/text/styles.h"

namespace zq {

class _7_P_VIEWER;

/// The lines of a cell: the four sides, the inner lines of a table part, the two diagonals.
class _P_CellBorder final : public _REF_CLASS {
 public:
  enum Line { kLeft, kTop, kRight, kBottom, kInsideH, kInsideV, kTl2Br, kTr2Bl, kLines };
  static Ref<_P_CellBorder> New(void* app, int* err) { return Make<_P_CellBorder>(app, err); }
  _LINE_STYLE* Get(int line) const { return line >= 0 && line < kLines ? lines_[line].get() : nullptr; }
  void Set(int line, _LINE_STYLE* style) {
    if (line >= 0 && line < kLines) lines_[line] = Ref<_LINE_STYLE>(style);
  }
  void CopyFrom(const _P_CellBorder* other) {
    for (int i = 0; i < kLines; ++i) lines_[i] = other ? other->lines_[i] : nullptr;
  }
  /// The line kind of a border element ("a:left", "a:lnL", ...); -1 for another element.
  static int LineOf(std::string_view name);

 private:
  void destruct() override {
    for (auto& line : lines_) line.reset();
  }
  Ref<_LINE_STYLE> lines_[kLines];
};

/// One part of a table style.
class _P_TblStyleItem final : public _REF_CLASS {
 public:
  static Ref<_P_TblStyleItem> New(void* app, int* err) { return Make<_P_TblStyleItem>(app, err); }
  Ref<_FILL_STYLE> fill;
  Ref<_P_CellBorder> border;
  Ref<_PPT_CHAR_STYLE> text;

 private:
  void destruct() override {
    fill.reset();
    border.reset();
    text.reset();
  }
};

class _P_TableStyle final : public _REF_CLASS {
 public:
  enum Part {
    kBand1H,
    kBand1V,
    kBand2H,
    kBand2V,
    kFirstCol,
    kFirstRow,
    kLastCol,
    kLastRow,
    kNeCell,
    kNwCell,
    kSeCell,
    kSwCell,
    kWholeTbl,
    kParts
  };
  static Ref<_P_TableStyle> New(void* app, int* err) { return Make<_P_TableStyle>(app, err); }
  void Construct(int*) { id_.SetApp(app()); }
  /// The part of a part element ("a:band1H", ...); -1 for another element.
  static int PartOf(std::string_view name);
  _P_TblStyleItem* Get(int part) const { return part >= 0 && part < kParts ? parts_[part].get() : nullptr; }
  void Set(int part, _P_TblStyleItem* item) {
    if (part >= 0 && part < kParts) parts_[part] = Ref<_P_TblStyleItem>(item);
  }
  void SetId(std::string_view id, int* err) {
    id_.Clear();
    id_.Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(id.data()), id.size()), err);
  }
  std::string_view Id() const {
    return {reinterpret_cast<const char*>(id_.Data()), static_cast<size_t>(id_.Size())};
  }
  Ref<_FILL_STYLE> background;

 private:
  void destruct() override {
    for (auto& part : parts_) part.reset();
    background.reset();
  }
  Array<uint8_t> id_;
  Ref<_P_TblStyleItem> parts_[kParts];
};

/// The table styles of one document, by id.
class _P_TableStyle_List final : public _REF_CLASS {
 public:
  static Ref<_P_TableStyle_List> New(void* app, int* err) { return Make<_P_TableStyle_List>(app, err); }
  void Construct(int*) { styles_.SetApp(app()); }
  /// Adds a style with an id; one without is dropped. A later style of a known id is ignored.
  void AddStyle(_P_TableStyle* style, int* err);
  _P_TableStyle* Style(std::string_view id) const;

 private:
  Array<Ref<_P_TableStyle>> styles_;
};

/// A table style element (`a:tblStyle`, `a:tableStyle`).
class _P_TableStyle_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_TableStyle_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_TableStyle_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void Begin(_XML_Element_Tag* tag, int* err);
  void Close() override;
  Ref<_P_TableStyle> TakeStyle() { return std::move(style_); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  _7_P_VIEWER* viewer_ = nullptr;
  Ref<_P_TableStyle> style_;
  int part_ = -1;
  Ref<_XML_Prog_Hcy> item_;  // the part being read
  Ref<_XML_Prog_Hcy> background_;
};

/// The root of a table-style part (`a:tblStyleLst`): each style joins `list`.
class _P_TableStyleList_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_TableStyleList_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_TableStyleList_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void Begin(_P_TableStyle_List* list) { list_ = list; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  _7_P_VIEWER* viewer_ = nullptr;
  _P_TableStyle_List* list_ = nullptr;
  Ref<_P_TableStyle_Hcy> style_;
};

/// The text of a built-in table style with that id (one `a:tblStyleLst` document), or empty.
/// The buffer receives the text.
bool BuiltInTableStyle(std::string_view id, Array<uint8_t>* text, int* err);

}  // namespace zq
