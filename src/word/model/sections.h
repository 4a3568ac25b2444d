// Sections of a Word document: `_W_SEC_STYLE` holds a section's page, margins, columns,
// numbering and grid; `_W_SEC_SHEET` is one section with its range of main-text paragraphs and
// its six header and footer sets.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/strings/string.h"
#include "framework/viewer/styles.h"
#include "word/model/paragraphs.h"
#include "word/model/positioned.h"

namespace zq {

/// The compared scalar fields, laid out without padding.
struct WSecFields {
  int32_t nfcPgn = 0;  // page number format (low 16 bits)
  int32_t olstAnm = 0;
  int32_t dxaPgn = 720;
  int32_t dyaPgn = 720;
  int32_t brcLeft = 0;  // page borders, border indices
  int32_t brcTop = 0;
  int32_t brcRight = 0;
  int32_t brcBottom = 0;
  int32_t dxtCharSpace = 0;
  int32_t dxaColumns = 720;  // space between columns
  int32_t chapStyle = 0;
  int32_t reserved1 = -1;
  int32_t reserved2 = -1;
  int16_t dmBinFirst = 0;
  int16_t dmBinOther = 0;
  int16_t ccolM1 = 0;  // columns minus one; read through `Columns()`, which clamps it
  int16_t nLnnMod = 0;
  int16_t dxaLnn = 0;
  int16_t lnnMin = 0;
  int16_t pgnStart = 1;
  int16_t xaPage = 12240;
  int16_t yaPage = 15840;
  int16_t dxaLeft = 1800;
  int16_t dxaRight = 1800;
  int16_t dyaTop = 1440;
  int16_t dyaBottom = 1440;
  int16_t dzaGutter = 0;
  int16_t dyaHdrTop = 720;
  int16_t dyaHdrBottom = 720;
  int16_t textFlow = 0;  // 1-3 vertical
  int16_t dyaLinePitch = 0;
  int16_t clm = 0;
  int16_t nfcFtnRef = -1;
  int16_t nfcEdnRef = -1;
  int16_t nFtn = -1;  // first note numbers where numbering restarts with the section; -1 as the document
  int16_t nEdn = -1;
  int8_t cnsPgn = 0;
  int8_t iHeadingPgn = 0;
  int8_t fEvenlySpaced = 1;
  int8_t bkc = 2;  // section break kind; 2 new page
  int8_t fTitlePage = 0;
  int8_t fAutoPgn = 0;
  int8_t fPgnRestart = 0;
  int8_t fEndnote = 0;
  int8_t lnc = 0;
  int8_t lBetween = 0;
  int8_t fBiDi = 0;
  int8_t vjc = 0;
  uint8_t fpc = 255;
  uint8_t epc = 255;
  uint8_t rncEdn = 255;
  uint8_t rncFtn = 255;
  int8_t chapSep = 0;
  int8_t dmOrientPage = 0;  // 2 landscape
};

class _W_SEC_STYLE final : public _STYLE_ITEM, public WSecFields {
 public:
  static Ref<_W_SEC_STYLE> New(void* app, int* err) { return Make<_W_SEC_STYLE>(app, err); }
  Ref<_W_SEC_STYLE> Clone(int* err) const;

  static constexpr int kMaxColumns = 44;
  static constexpr int kCompareIgnoreBkc = 1;

  int HashKey() override { return lnc; }
  int Compare(_HASH_ITEM* other) override {
    return CompareStyle(*static_cast<const _W_SEC_STYLE*>(other), 0) ? 0 : -1;
  }
  /// Equal fields and column arrays; with kCompareIgnoreBkc the break kind does not count.
  bool CompareStyle(const _W_SEC_STYLE& other, int flags) const;

  /// Columns, 1..44 whatever the file says.
  int Columns() const;
  void SetColumn(int i, int width, int* err);
  void SetColumnSpace(int i, int space, int* err);
  int ColumnWidthAt(int i) const;
  int ColumnSpaceAt(int i) const;
  /// The width of evenly spaced columns, computed once.
  int CalcColumnWidth(bool gutter_top);

  /// Character-width policy by text direction: 1 horizontal, 5 vertical.
  int GetCharWidthAlgorism() const;
  bool IsVertical() const { return textFlow >= 1 && textFlow <= 3; }
  /// Margins with the gutter where it lies.
  int DxaLeft(bool gutter_top) const;
  int DxaRight(bool gutter_top) const;
  /// A negative top or bottom margin is exact: its size is the value's magnitude, and the
  /// header or footer never moves the body.
  int DyaTop(bool gutter_top) const;
  int DyaBottom() const { return dyaBottom < 0 ? -dyaBottom : dyaBottom; }
  bool IsExactTop() const { return dyaTop < 0; }
  bool IsExactBottom() const { return dyaBottom < 0; }
  /// The stored page size; the format's defaults where a stored value is not positive.
  int PageWidth() const;
  int PageHeight() const;
  static bool IsEqualPage(const _W_SEC_STYLE* a, const _W_SEC_STYLE* b);

  int32_t paper_code = -1;  // printer hint of the file; the stored size rules

 private:
  bool GrowColumns(int i, int* err);
  Array<int32_t> widths_;
  Array<int32_t> spaces_;
  int32_t common_width_ = 0;
};

/// One header or footer of a section: a range of paragraphs in the headers story.
class _W_SEC_HdFooter final : public _BASE_CLASS {
 public:
  /// The range ends at `para`; it starts at the earliest paragraph back from it whose first CP is
  /// not below `start`.
  static Owned<_W_SEC_HdFooter> New(void* app, _W_BASE_PARA* para, int start, int end, int* err) {
    return Make<_W_SEC_HdFooter>(app, err, para, start, end);
  }
  void Construct(_W_BASE_PARA* para, int start, int end, int* err);

  _W_BASE_PARA* First() const { return first_.get(); }
  _W_BASE_PARA* Last() const { return last_.get(); }
  int StartCp() const { return start_; }
  int EndCp() const { return end_; }
  int32_t layout[5] = {-1, -1, -1, -1, -1};  // owned by header and footer layout
  /// The floating objects its layout met; every page that shows the set shows them.
  Ref<_W_SPEC_DRAW_ARRAY> objects;

 private:
  Ref<_W_BASE_PARA> first_;
  Ref<_W_BASE_PARA> last_;
  int start_ = -1;
  int end_ = -1;
};

enum WHdFtKind : int {
  kEvenHeader = 0,
  kEvenFooter,
  kOddHeader,
  kOddFooter,
  kFirstHeader,
  kFirstFooter,
  kHdFtKinds,
};

class _W_SEC_SHEET final : public _REF_CLASS {
 public:
  static Ref<_W_SEC_SHEET> New(void* app, int* err) { return Make<_W_SEC_SHEET>(app, err); }

  void SetSecStyle(Ref<_W_SEC_STYLE> props) { props_ = std::move(props); }
  _W_SEC_STYLE* SecStyle() const { return props_.get(); }

  /// .doc: adds a paragraph the main-text reader completed; sets the complete flag once the
  /// section's end CP lies within what was read.
  void AssignPara(_W_BASE_PARA* para);
  /// .docx: the first call sets the first paragraph and start CP, each call the last and end CP.
  void AssignPara2(_W_BASE_PARA* para);
  void AssignParas2(_W_BASE_PARA* first, _W_BASE_PARA* last);
  _W_BASE_PARA* FirstPara() const { return first_; }
  _W_BASE_PARA* LastPara() const { return last_; }

  /// Makes the header or footer set `kind` for the range ending at `para`.
  void AssignHdFooter(int kind, _W_BASE_PARA* para, int start, int end, int* err);
  _W_SEC_HdFooter* OwnHdFooter(int kind) const;
  bool IsUseHeaderFooter() const;
  /// Takes each of the six sets it lacks from `previous` (already inherited in turn), one by one.
  void InheritHdFooters(const _W_SEC_SHEET* previous);
  /// The set a page shows: the first-page set on the section's first page with a title page, the
  /// even set on even pages with facing pages, else the odd set (all as inherited).
  _W_SEC_HdFooter* HdFooterFor(bool footer, bool first_page, bool even_page, bool facing) const;

  /// `pgnStart` when numbering restarts here, else -1.
  int PageStartNO() const { return props_ && props_->fPgnRestart ? props_->pgnStart : -1; }

  void SetRelationId(int kind, Ref<_STRING> id);
  _STRING* RelationId(int kind) const;

  int32_t start_cp = -1;
  int32_t end_cp = -1;
  int32_t sepx = 0;  // location of the .doc property block, below 1 none
  int8_t headers_read = 0;
  int8_t complete = 0;

 private:
  Ref<_W_SEC_STYLE> props_;
  Owned<_W_SEC_HdFooter> own_[kHdFtKinds];
  _W_SEC_HdFooter* inherited_[kHdFtKinds] = {};
  Ref<_STRING> ids_[kHdFtKinds];
  _W_BASE_PARA* first_ = nullptr;
  _W_BASE_PARA* last_ = nullptr;
};

}  // namespace zq
