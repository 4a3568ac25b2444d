// Laid-out Word pages. A page records its section, size and margins, its text columns and
// footnote blocks, its header and footer columns and the floating objects placed on it. A column
// copies no text: it names the paragraph and offset where it begins and where it ends, so
// drawing and search walk the paragraphs' own lines between those marks.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "framework/viewer/pages.h"
#include "word/model/paragraphs.h"
#include "word/model/positioned.h"
#include "word/model/sections.h"
#include "word/pages/hyperlink.h"

namespace zq {

/// Column indexes of the kinds that are no text column.
constexpr int kColumnHeaderFooter = -1;
constexpr int kColumnFootnotes = -5;
/// The separator space at the top of a footnote block, document units.
constexpr int kFootnoteSeparator = 83;
/// The space kept between the body's last line and a footnote block at the column's foot.
constexpr int kFootnoteGap = 104;

/// A text column, header or footer column of a page: from (firstPara, firstY) to
/// (lastPara, lastY), offsets from the paragraphs' tops (-1 none).
class _PAGE_COLUMN : public _REF_CLASS {
 public:
  static Ref<_PAGE_COLUMN> New(void* app, int index, _W_BASE_PARA* para, int y, int* err) {
    return Make<_PAGE_COLUMN>(app, err, index, para, y);
  }
  void Construct(int index, _W_BASE_PARA* para, int y, int* err);

  virtual int Type() const { return 0; }
  bool IsColumn() const { return Type() == 0 && index > 0 && firstPara && lastPara; }
  /// Whether `para` lies in the chain from firstPara to lastPara.
  bool HasPara(const _W_BASE_PARA* para) const;
  /// Moves the end mark to (para, y).
  void SetEnd(_W_BASE_PARA* para, int y) {
    lastPara = Ref<_W_BASE_PARA>(para);
    lastY = y;
  }

  Ref<_W_BASE_PARA> firstPara;
  int firstY = -1;
  Ref<_W_BASE_PARA> lastPara;
  int lastY = -1;
  int usedHeight = 0;
  int index = 0;
  int x = 0, y = 0, width = 0, height = 0;
  /// The column's text follows a note separator in the `kFootnoteSeparator` above it: the
  /// endnotes that follow the body text begin so.
  uint8_t separator = 0;
};

/// One note's text in a footnote block.
class _COLUMN_FTN_ITEM final : public _BASE_CLASS {
 public:
  static Owned<_COLUMN_FTN_ITEM> New(void* app, _W_BASE_PARA* para, int y, int* err) {
    Owned<_COLUMN_FTN_ITEM> item = Make<_COLUMN_FTN_ITEM>(app, err);
    if (item) {
      item->firstPara = item->lastPara = Ref<_W_BASE_PARA>(para);
      item->firstY = item->lastY = y;
    }
    return item;
  }

  Ref<_W_BASE_PARA> firstPara;
  int firstY = -1;
  Ref<_W_BASE_PARA> lastPara;
  int lastY = -1;
  int height = 0;
};

/// The footnote and endnote area of one column (index -5); its first 83 units are the separator.
class _PAGE_COLUMN_FTN final : public _PAGE_COLUMN {
 public:
  static Ref<_PAGE_COLUMN_FTN> New(void* app, bool startsNote, int* err) {
    return Make<_PAGE_COLUMN_FTN>(app, err, startsNote);
  }
  void Construct(bool startsNote, int* err);

  int Type() const override { return 1; }
  /// Appends the item and adds its height to the used height.
  void AddItem(Owned<_COLUMN_FTN_ITEM> item, int* err);
  int ItemCount() const { return items_.Size(); }
  _COLUMN_FTN_ITEM* ItemAt(int i) const { return i >= 0 && i < items_.Size() ? items_[i].get() : nullptr; }
  _COLUMN_FTN_ITEM* LastItem() const { return items_.Empty() ? nullptr : items_.Last().get(); }
  void DeleteItems() {
    items_.Clear();
    usedHeight = 0;
  }

  uint8_t startsNote = 1;

 private:
  Array<Owned<_COLUMN_FTN_ITEM>> items_;
};

/// Columns ordered by index.
class WColumnList {
 public:
  explicit WColumnList(void* app = nullptr) : columns_(app) {}
  void SetApp(void* app) { columns_.SetApp(app); }
  int Count() const { return columns_.Size(); }
  _PAGE_COLUMN* At(int i) const { return i >= 0 && i < columns_.Size() ? columns_[i].get() : nullptr; }
  /// Inserts after the columns whose index is not greater.
  void Add(_PAGE_COLUMN* column, int* err);
  void Remove(const _PAGE_COLUMN* column);
  void Clear() { columns_.Clear(); }

 private:
  Array<Ref<_PAGE_COLUMN>> columns_;
};

/// One laid-out page of a Word document (1/600 inch). The page array of the viewer owns it.
class _W_PAGE final : public _PAGE_STYLE {
 public:
  /// The page size is the section's (twips x 600 / 1440).
  static Owned<_W_PAGE> New(void* app, int pageNumber, _W_SEC_SHEET* sheet, int* err) {
    return Make<_W_PAGE>(app, err, pageNumber, sheet);
  }
  void Construct(int pageNumber, _W_SEC_SHEET* sheet, int* err);

  _W_SEC_SHEET* Section() const { return section_.get(); }
  _W_SEC_STYLE* SecStyle() const { return section_ ? section_->SecStyle() : nullptr; }
  bool IsVertical() const { return SecStyle() && SecStyle()->IsVertical(); }

  /// Text columns and footnote blocks, ordered by index.
  WColumnList& Columns() { return columns_; }
  const WColumnList& Columns() const { return columns_; }
  WColumnList& HeaderFooterColumns() { return header_footer_; }
  const WColumnList& HeaderFooterColumns() const { return header_footer_; }
  /// Floating objects placed on the page; adding one counts it as placed.
  _W_SPEC_DRAW_ARRAY* Drawings() const { return drawings_.get(); }
  void AddDrawing(_W_SPEC_DRAW_ITEM* item, int* err);
  _W_SPEC_DRAW_ARRAY* HeaderFooterDrawings() const { return header_footer_drawings_.get(); }

  /// The text column with the smallest (largest) index; null when none.
  _PAGE_COLUMN* FirstColumn() const;
  _PAGE_COLUMN* LastColumn() const;
  /// The first text column that holds `para`.
  _PAGE_COLUMN* FindColumn(const _W_BASE_PARA* para) const;
  /// Removes every column of `list` from the page's columns, then empties `list`.
  void DeleteColumns(WColumnList* list);
  /// The frame among the page's drawings that holds framed paragraph `para`; null when none.
  _W_KEEP_PARA* FindAbsolutePara(const _W_BASE_PARA* para) const;
  /// The floating table among the page's drawings that holds `row`; null when none.
  _W_TABLE* FindTable(const _W_BASE_PARA* row) const;
  /// The footnote blocks of the page, in order.
  _PAGE_COLUMN_FTN* FootnoteBlock(int n) const;
  int FootnoteBlockCount() const;

  /// The hyperlinks drawn on the page. A link without a target is not kept, and a page drawn
  /// again keeps the link it already has for a field or shape.
  void AddHyperlink(_W_HyperLink* link, int* err) { links_.Add(link, err); }
  bool IsHasHyperlink(const void* source) const { return links_.Has(source); }
  /// The newest link drawn under the box, or none; touching edges count.
  _W_HyperLink* Hyperlink(int left, int top, int right, int bottom) const {
    return links_.At(left, top, right, bottom);
  }
  int HyperlinkCount() const { return links_.Count(); }
  WHyperlinkList& Links() { return links_; }

  /// The shown page number (restarts apply); `page_number` is the page's index in the array.
  int shown_number = 1;
  int nfc = 0;               // page-number format of the section
  int page_start_kind = -1;  // 1 when a page-break character began the page
  int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;

 private:
  Ref<_W_SEC_SHEET> section_;
  WColumnList columns_;
  WColumnList header_footer_;
  Ref<_W_SPEC_DRAW_ARRAY> drawings_;
  Ref<_W_SPEC_DRAW_ARRAY> header_footer_drawings_;
  WHyperlinkList links_;
};

}  // namespace zq
