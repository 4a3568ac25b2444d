// `_W_PARA_STYLE`: the paragraph properties of Word paragraphs, shared by every paragraph with
// equal formatting, with its tab stops and, for a row end, the row's table properties.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/strings/string.h"
#include "framework/viewer/styles.h"
#include "word/model/table_style.h"

namespace zq {

class _W_BASE_PARA;

/// The compared scalar fields, laid out without padding.
struct WParaFields {
  int32_t itap = -1;  // table nesting depth
  int32_t istd = 0;   // paragraph style index
  int32_t dyaBefore = 0;
  int32_t dyaAfter = 0;
  int32_t dylBefore = 0;
  int32_t dylAfter = 0;
  int32_t dxaWidth = 0;
  int32_t dyaHeight = 0;
  int32_t brcLeft = 0;  // border indices, 0 none
  int32_t brcTop = 0;
  int32_t brcRight = 0;
  int32_t brcBottom = 0;
  int32_t brcBetween = 0;
  int32_t brcBar = 0;
  int32_t dxaFromText = 0;
  int32_t dyaFromText = 0;
  int32_t wHeightAbs = 0;
  int32_t shd = 0;
  int32_t anld = 0;
  int32_t dxaAbs = -1;
  int32_t dyaAbs = -1;
  uint32_t grfPap = 0x2400;  // WParaFlag bits
  int16_t ilfo = 0;          // list override index, 0 = no list
  int16_t dxaLeft = 0;
  int16_t dxaLeft1 = 0;
  int16_t dxaRight = 0;
  int16_t dxcLeft = 0;
  int16_t dxcLeft1 = 0;
  int16_t dxcRight = 0;
  int16_t dyaLine = 240;
  int8_t jc = 0;
  int8_t brcl = 0;
  int8_t brcp = 0;
  uint8_t ilvl = 255;  // list level, 255 none
  int8_t wr = 0;
  uint8_t pcVert = 255;  // frame anchors, 255 not set
  uint8_t pcHorz = 255;
  uint8_t grfPos = 0;  // WParaPos bits
  int8_t fContextualSpacing = 0;
  int8_t hRule = 0;
  uint8_t outlineLvl = 255;
  uint8_t grfIndSet = 0;  // 1 dxaLeft set, 2 dxaLeft1 set
  int8_t fFrame = 0;      // the .docx frame switch, read when grfPos has kPosBySwitch
  uint8_t pad_[3] = {};
};

enum WParaFlag : uint32_t {
  kPapNoLnn = 1,
  kPapInTable = 2,
  kPapTtp = 4,  // row end
  kPapNoAutoHyph = 8,
  kPapInnerTableCell = 0x10,
  kPapInnerTtp = 0x20,       // row end of a nested table
  kPapFrameTextFlow = 0x40,  // the frame states its text direction in the next three bits
  kPapFrameVertical = 0x80,
  kPapFrameBackward = 0x100,
  kPapFrameRotateFont = 0x200,
  kPapUsePgsuSettings = 0x400,
  kPapKeepFollow = 0x800,
  kPapPageBreakBefore = 0x1000,
  kPapMultLinespace = 0x2000,
  kPapDyaAfterAuto = 0x4000,
  kPapDyaBeforeAuto = 0x8000,
};

enum WParaPos : uint8_t {
  kPosDxaAbs = 1,
  kPosDyaAbs = 2,
  kPosBySwitch = 0x10,  // .docx frames: `fFrame` decides; the .doc reader never sets it
};

class _W_PARA_STYLE final : public _PARA_STYLE, public WParaFields {
 public:
  static Ref<_W_PARA_STYLE> New(void* app, int* err) { return Make<_W_PARA_STYLE>(app, err); }

  int HashKey() override;
  /// 0 when every compared field, the tabs, the table properties and the name are equal.
  int Compare(_HASH_ITEM* other) override;
  Ref<_PARA_STYLE> Clone(int* err) override;
  /// A copy of the fields, tabs and name, as `CopyPStyle` takes them; not the table properties.
  Ref<_W_PARA_STYLE> CloneRecord(int* err) const;
  /// Copies fields and tabs of `source`, except `grfIndSet`, `fcHugePapx` and the clean word.
  void CopyPStyle(const _W_PARA_STYLE& source, int* err);

  void SetStyle(Ref<_STRING> name) { style_ = std::move(name); }
  _STRING* Style() const { return style_.get(); }
  void SetTableStyle(Ref<_W_TABLE_STYLE> table);
  _W_TABLE_STYLE* TableStyle() const { return table_.get(); }
  void Clean() { clean = 0; }

  // Tab stops, ascending by position (twips), each with its kind byte.
  void AddTab(int pos, uint8_t kind, int* err);
  /// Removes the stops from the one at `from` to the one at `to`, both inclusive. -1 when `from`
  /// is no stop; ERR_FAILED when `to` is none or lies before `from`.
  int DeleteTabs(int from, int to, int* err);
  void DelAllTabs();
  void CopyTabs(const _W_PARA_STYLE& source, int* err);
  bool IsEqualTabs(const _W_PARA_STYLE& other) const;
  int TabCount() const { return tab_pos_.Size(); }
  int TabPosAt(int i) const { return i >= 0 && i < tab_pos_.Size() ? tab_pos_[i] : 0; }
  int TabTypeAt(int i) const { return i >= 0 && i < tab_kind_.Size() ? tab_kind_[i] : 0; }
  /// Position of the first stop at index `from` or later with this kind byte; 0 when none.
  int seekTabwithType(int kind, int from) const;

  /// Anchors for layout: 0 page, 1 margin, 2 column or paragraph.
  int Bx() const;
  int By() const;
  /// A framed paragraph that leaves the flow.
  bool IsAbsolute() const;
  bool IsTableRow() const { return (grfPap & (kPapTtp | kPapInnerTtp)) != 0; }
  bool Has(uint32_t flag) const { return (grfPap & flag) != 0; }
  /// Present, not in a table and not framed.
  static bool IsTextPStyle(const _W_PARA_STYLE* props);
  /// Space before and after in document units; auto spacing is 0 at the ends of a chain.
  static int dyaBeforeOf(const _W_BASE_PARA* para, const _W_PARA_STYLE* props);
  static int dyaAfterOf(const _W_BASE_PARA* para, const _W_PARA_STYLE* props);

  const WParaFields& Fields() const { return *this; }

  int32_t fcHugePapx = -1;  // location of a large property block (.doc); not compared
  int32_t clean = 0;        // not compared and not copied

 private:
  static constexpr int kKeptTabCapacity = 512;
  Ref<_W_TABLE_STYLE> table_;
  Ref<_STRING> style_;
  Array<int32_t> tab_pos_;
  Array<uint8_t> tab_kind_;
};

}  // namespace zq
