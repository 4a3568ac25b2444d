// The control items of an HWP paragraph: every inline or extended control character of the text
// (8 code units each) is one item of the paragraph's chain. Plain data; the readers fill it,
// layout and drawing read it. Lengths are in 1/7200 inch.
#pragma once

#include <algorithm>
#include <cstdint>

#include "hwp/model/doc_info.h"
#include "hwp/model/paragraph.h"
#include "hwp/model/section_styles.h"

namespace zq {

/// Code units an inline or extended control takes in the text.
constexpr int kHwpControlUnits = 8;

/// Control ids of the format.
inline constexpr uint32_t kCtrlSection = HwpCtrlId("secd");
inline constexpr uint32_t kCtrlColumn = HwpCtrlId("cold");
inline constexpr uint32_t kCtrlHeader = HwpCtrlId("head");
inline constexpr uint32_t kCtrlFooter = HwpCtrlId("foot");
inline constexpr uint32_t kCtrlFootnote = HwpCtrlId("fn  ");
inline constexpr uint32_t kCtrlEndnote = HwpCtrlId("en  ");
inline constexpr uint32_t kCtrlAutoNumber = HwpCtrlId("atno");
inline constexpr uint32_t kCtrlNewNumber = HwpCtrlId("nwno");
inline constexpr uint32_t kCtrlPageNumber = HwpCtrlId("pgct");
inline constexpr uint32_t kCtrlPageHiding = HwpCtrlId("pghd");
inline constexpr uint32_t kCtrlPageNumberPos = HwpCtrlId("pgnp");
inline constexpr uint32_t kCtrlRuby = HwpCtrlId("tdut");
inline constexpr uint32_t kCtrlCompose = HwpCtrlId("tcps");
inline constexpr uint32_t kCtrlDrawing = HwpCtrlId("gso ");
inline constexpr uint32_t kCtrlTable = HwpCtrlId("tbl ");
inline constexpr uint32_t kCtrlEquation = HwpCtrlId("eqed");
inline constexpr uint32_t kCtrlUnknownField = HwpCtrlId("%unk");

/// An inline control kept by its code (codes of 8 units that carry no records).
class _HWP_SPCH_SPECIAL final : public _HWP_CHAR {
 public:
  int Type() const override { return kItemSpecial; }
  uint16_t code = 0;
  ZQ_HWP_ITEM_COPY(_HWP_SPCH_SPECIAL, _HWP_CHAR)
 private:
  void CopyOwn(_HWP_SPCH_SPECIAL* copy, int*) const { copy->code = code; }
};

/// A tab: its width from the text and two attribute bytes.
class _HWP_SPCH_TAB final : public _HWP_CHAR {
 public:
  int Type() const override { return kItemTab; }
  uint32_t width = 0;
  uint8_t attribute_high = 0, attribute_low = 0;
  ZQ_HWP_ITEM_COPY(_HWP_SPCH_TAB, _HWP_CHAR)
 private:
  void CopyOwn(_HWP_SPCH_TAB* copy, int*) const {
    copy->width = width;
    copy->attribute_high = attribute_high;
    copy->attribute_low = attribute_low;
  }
};

/// A field end: the field's id with its top byte '%', and the top byte found in the text.
class _HWP_SPCH_FIELD_END final : public _HWP_CHAR {
 public:
  int Type() const override { return kItemFieldEnd; }
  uint32_t id = 0;
  uint8_t text_byte = 0;
  ZQ_HWP_ITEM_COPY(_HWP_SPCH_FIELD_END, _HWP_CHAR)
 private:
  void CopyOwn(_HWP_SPCH_FIELD_END* copy, int*) const {
    copy->id = id;
    copy->text_byte = text_byte;
  }
};

/// An extended control. Of an id without a class of its own it is kept as an inert item.
class _HWP_SPCH_COMPLEX : public _HWP_CHAR {
 public:
  int Type() const override { return kItemComplex; }
  uint32_t Id() const { return id_; }
  void SetId(uint32_t id) { id_ = id; }
  ZQ_HWP_ITEM_COPY(_HWP_SPCH_COMPLEX, _HWP_CHAR)
 private:
  void CopyOwn(_HWP_SPCH_COMPLEX* copy, int*) const { copy->id_ = id_; }
  uint32_t id_ = 0;
};

/// The item class for an extended control id, with the id kept; start and end as given.
Ref<_HWP_SPCH_COMPLEX> NewHwpControl(void* app, uint32_t id, int32_t shape, int32_t start, int32_t end,
                                     int* err);

/// Section definition.
class _HWP_SPCH_SEC final : public _HWP_SPCH_COMPLEX {
 public:
  enum { kBoth = 0, kEven = 1, kOdd = 2 };
  int Type() const override { return static_cast<int>(kCtrlSection); }

  uint32_t properties = 0;
  int16_t column_gap = 0, vertical_grid = 0, horizontal_grid = 0;
  int32_t tab_interval = 0;
  uint16_t outline_numbering = 0;  // 1-based, 0 none
  uint16_t start_page = 0, start_picture = 0, start_table = 0, start_equation = 0;
  /// Text direction: bits 16-17 of the properties, unless the extended header gave it.
  int direction = 0;
  HwpPageDef page;
  HwpNoteShape footnote, endnote;
  HwpPageBorder borders[3];  // both sides, even pages, odd pages
  Ref<_HWP_PARA_LISTS> masters[3];

  int32_t PageWidth() const { return page.PageWidth(); }
  int32_t PageHeight() const { return page.PageHeight(); }
  int GutterType() const { return static_cast<int>((page.properties >> 1) & 3); }
  /// The border of a page (1-based): its parity's, else the both-sides one.
  const HwpPageBorder& Border(int page_number) const;
  bool HideBorder(int page_number) const;
  bool HideBackground(int page_number) const;
  /// Which masters the properties announce, in reading order.
  bool HasMaster(int which) const { return properties & (1u << (28 + which)); }

  ZQ_HWP_ITEM_COPY(_HWP_SPCH_SEC, _HWP_SPCH_COMPLEX)
 private:
  void CopyOwn(_HWP_SPCH_SEC* copy, int* err) const;
};

/// Column definition.
class _HWP_SPCH_COLUMN final : public _HWP_SPCH_COMPLEX {
 public:
  int Type() const override { return static_cast<int>(kCtrlColumn); }
  /// Low half as stored first, high half the second properties.
  uint32_t properties = 0;
  int16_t gap = 0;
  uint8_t line_kind = 0, line_width = 0;
  uint32_t line_colour = 0;
  Array<uint16_t> widths, gaps;  // only when the columns differ

  int ColumnCount() const { return static_cast<int>((properties >> 2) & 0xFF); }
  bool SameWidths() const { return properties & (1u << 12); }
  int32_t ColumnWidth(int i) const { return widths.At(i) ? *widths.At(i) : 0; }
  int32_t ColumnSpace(int i) const { return gaps.At(i) ? *gaps.At(i) : 0; }
  ZQ_HWP_ITEM_COPY(_HWP_SPCH_COLUMN, _HWP_SPCH_COMPLEX)
 private:
  void CopyOwn(_HWP_SPCH_COLUMN* copy, int* err) const;
};

/// Controls that own one nested text: headers, footers and notes.
class _HWP_SPCH_LISTED : public _HWP_SPCH_COMPLEX {
 public:
  int Type() const override { return static_cast<int>(Id()); }
  uint32_t properties = 0;
  Ref<_HWP_PARA_LISTS> list;
  ZQ_HWP_ITEM_COPY(_HWP_SPCH_LISTED, _HWP_SPCH_COMPLEX)
 protected:
  void CopyOwn(_HWP_SPCH_LISTED* copy, int* err) const;
};

/// Header ('head') or footer ('foot'); the properties say on which pages.
class _HWP_SPCH_HEADER final : public _HWP_SPCH_LISTED {
  ZQ_HWP_ITEM_COPY(_HWP_SPCH_HEADER, _HWP_SPCH_LISTED)
 private:
  void CopyOwn(_HWP_SPCH_HEADER*, int*) const {}
};

/// Footnote ('fn  ') or endnote ('en  ').
class _HWP_SPCH_FOOTNOTE final : public _HWP_SPCH_LISTED {
 public:
  int Type() const override { return kItemFootnote; }
  bool IsEndnote() const { return Id() == kCtrlEndnote; }
  /// `number` is the one stored in the file; `shown` is the one layout gave the note.
  uint16_t number = 0, user_symbol = 0, prefix = 0, suffix = 0;
  uint16_t shown = 0;
  _HWP_PARA* Para() const { return list ? list->First() : nullptr; }
  ZQ_HWP_ITEM_COPY(_HWP_SPCH_FOOTNOTE, _HWP_SPCH_LISTED)
 private:
  void CopyOwn(_HWP_SPCH_FOOTNOTE* copy, int*) const;
};

/// Automatic number ('atno'), new number ('nwno'), page-number control ('pgct'), page hiding
/// ('pghd') and page-number position ('pgnp'): properties and the characters they show.
class _HWP_SPCH_NUMBER final : public _HWP_SPCH_COMPLEX {
 public:
  int Type() const override { return static_cast<int>(Id()); }
  uint32_t properties = 0;
  uint16_t number = 0, user_symbol = 0, prefix = 0, suffix = 0, dash = 0;
  /// Automatic and new numbers: page, footnote, endnote, picture, table, equation.
  int NumberKind() const { return static_cast<int>(properties & 0xF); }
  /// Page-number position: the number shape, and where it stands (0: no page number).
  int NumberShape() const { return static_cast<int>(properties & 0xFF); }
  int Position() const { return static_cast<int>((properties >> 8) & 0xF); }
  /// Automatic numbers: `number` in the control's number shape (properties bits 4-11) between its
  /// prefix and suffix, into `out` of `room` units; answers the count.
  int AutoNumberText(int number, uint16_t* out, int room) const {
    return HwpNumberText(static_cast<int>((properties >> 4) & 0xFF), number, user_symbol, prefix, suffix, out,
                         room);
  }
  /// The text a page-number position shows on `page` (pages below 1 count as 1): prefix, the
  /// number or its symbols, suffix; prefix and suffix default to the dash character.
  Ref<_STRING> PageNumberText(int page, int* err) const;
  ZQ_HWP_ITEM_COPY(_HWP_SPCH_NUMBER, _HWP_SPCH_COMPLEX)
 private:
  void CopyOwn(_HWP_SPCH_NUMBER* copy, int*) const;
};

/// Field start.
class _HWP_SPCH_FIELD final : public _HWP_SPCH_COMPLEX {
 public:
  int Type() const override { return kItemField; }
  uint32_t properties = 0;
  uint8_t more_properties = 0;
  uint32_t field_id = 0;
  Ref<_STRING> command;
  ZQ_HWP_ITEM_COPY(_HWP_SPCH_FIELD, _HWP_SPCH_COMPLEX)
 private:
  void CopyOwn(_HWP_SPCH_FIELD* copy, int* err) const;
};

/// Ruby text ('tdut') and composed characters ('tcps', only `text`).
class _HWP_SPCH_DUTMAL final : public _HWP_SPCH_COMPLEX {
 public:
  int Type() const override { return static_cast<int>(Id()); }
  Ref<_STRING> text, ruby;
  uint32_t position = 0, option = 0, alignment = 0;
  /// Percent of the main text's size as the file gives it; 0 means 50. Use `RubyPercent`.
  uint32_t ratio = 50;
  int32_t style = -1;
  /// The largest ruby, in percent of its main text: a few times the text's size, so that the
  /// file's 32-bit value cannot overflow the measures taken from it.
  static constexpr int kMaxRubyPercent = 500;
  /// The ruby text's size in percent of the main text's: 50 for 0, at most `kMaxRubyPercent`.
  int RubyPercent() const {
    return ratio == 0 ? 50 : static_cast<int>(std::min<uint32_t>(ratio, kMaxRubyPercent));
  }
  /// The character shape of the ruby text: the control's, scaled by the ratio and interned in
  /// the table; the control's own for a ratio of 100 or without a shape.
  int32_t RubyShape(_HWP_DocInfo* info, int* err) const;
  ZQ_HWP_ITEM_COPY(_HWP_SPCH_DUTMAL, _HWP_SPCH_COMPLEX)
 private:
  void CopyOwn(_HWP_SPCH_DUTMAL* copy, int* err) const;
};

/// What placed objects (tables, drawing objects, equations) have in common.
struct HwpObjectPlacement {
  uint32_t properties = 0;
  int32_t x = 0, y = 0, width = 0, height = 0, z_order = 0;
  uint32_t instance_id = 0;
  int16_t margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
  int WrapKind() const { return static_cast<int>((properties >> 21) & 7); }
  bool HasCaption() const { return properties & (1u << 29); }
  /// Kinds 0, 1 and 4 push text aside.
  bool IsWrap() const { return WrapKind() == 0 || WrapKind() == 1 || WrapKind() == 4; }
  int WrapMargin() const { return WrapKind() == 0 ? 8 : 0; }
};

/// A placed object: a table (its own class), a drawing control or an equation.
class _HWP_SPCH_OBJECT : public _HWP_SPCH_COMPLEX {
 public:
  /// 'gso ', 'tbl ' or 'eqed'.
  int Type() const override { return static_cast<int>(Id()); }
  HwpObjectPlacement place;
  Ref<_HWP_PARA_LISTS> caption;
  /// The object's body: the drawing object of 'gso ' (copied with the control); null without.
  Ref<_REF_CLASS> body;
  ZQ_HWP_ITEM_COPY(_HWP_SPCH_OBJECT, _HWP_SPCH_COMPLEX)
 protected:
  void CopyOwn(_HWP_SPCH_OBJECT* copy, int* err) const;
};

}  // namespace zq
