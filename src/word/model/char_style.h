// `_W_CHAR_STYLE`: the character properties of Word runs, shared by every run with equal
// formatting. Fields keep the units of the file formats (half-points, twips) and the names of the
// Word properties; layout converts them to document units (1/600 inch) where it needs them.
#pragma once

#include <cstdint>

#include "base/strings/string.h"
#include "framework/viewer/styles.h"
#include "word/model/records.h"

namespace zq {

class _IndexColor;

/// The compared scalar fields, laid out without padding so that equality and hashing can take
/// the bytes as they stand.
struct WCharFields {
  int32_t fcPic = 0;      // picture location in the data stream (.doc)
  int32_t fcObj = 0;      // embedded object location (.doc)
  int32_t dttmRMark = 0;  // revision date: index in the document's date table, 0 none
  int32_t brc = 0;        // border index, 0 none
  int32_t shd = 0;        // shading index, 0 none
  int32_t cv = kWordColorNotSet;
  int32_t cvUl = kWordColorNotSet;  // underline colour; not set = the text colour
  int32_t lCA84 = -1;
  int32_t pbiIBullet = -1;  // picture-bullet id
  int32_t pbiGrf = 0;       // bit 0: the bullet is a picture
  int32_t ufel = 0;         // East Asian layout code
  int32_t rsidProp = 0;
  int32_t rsidText = 0;
  int16_t ibstRMark = 0;
  int16_t istd = 0;  // character style index
  int16_t dxaSpace = 0;
  int16_t hps = 20;  // font size, half-points
  int16_t hpsPos = 0;
  int16_t hpsKern = 0;
  int16_t wCharScale = 0;  // percent; 0 = not set
  int16_t ftcAscii = 0;
  int16_t ftcFE = 0;
  int16_t ftcOther = 0;
  int16_t ftcSym = -1;
  uint16_t xchSym = 0;
  int8_t fRMarkDel = 0;
  int8_t fRMarkIns = 0;
  int8_t fSpec = 0;  // the run holds special characters
  int8_t fObj = 0;
  int8_t fHighlight = 0;
  int8_t fData = 0;
  int8_t fBold = 0;
  int8_t fItalic = 0;
  int8_t fStrike = 0;
  int8_t fDStrike = 0;
  int8_t fOutline = 0;
  int8_t fShadow = 0;
  int8_t fSmallCaps = 0;
  int8_t fCaps = 0;
  int8_t fVanish = 0;
  int8_t fEmboss = 0;
  int8_t fImprint = 0;
  int8_t sfxtText = 0;
  int8_t kcd = 0;  // emphasis mark
  int8_t kul = 0;  // underline kind
  int8_t ico = 0;  // palette index, used while `cv` is not set
  int8_t iss = 0;  // 0 normal, 1 superscript, 2 subscript
  int8_t icoHighlight = 0;
  int8_t pad_ = 0;
};

/// Bits of `grfSet`: the fields a .docx run states itself, copied over its base record.
enum WCharSet : uint32_t {
  kSetBold = 1,
  kSetBrc = 4,
  kSetCaps = 8,
  kSetCv = 0x10,
  kSetRMarkDel = 0x40,
  kSetDStrike = 0x80,
  kSetUfel = 0x100,
  kSetKcd = 0x200,
  kSetEmboss = 0x400,
  kSetCharScale = 0x800,
  kSetHighlight = 0x1000,
  kSetItalic = 0x2000,
  kSetImprint = 0x8000,
  kSetIss = 0x10000,
  kSetKern = 0x20000,
  kSetUnderline = 0x40000,
  kSetVanish = 0x80000,
  kSetOutline = 0x100000,
  kSetPos = 0x200000,
  kSetFontNames = 0x400000,
  kSetShadow = 0x1000000,
  kSetShd = 0x2000000,
  kSetSmallCaps = 0x4000000,
  kSetSpace = 0x8000000,
  kSetStrike = 0x20000000,
  kSetHps = 0x40000000,
};

class _W_CHAR_STYLE final : public _CHAR_STYLE, public WCharFields {
 public:
  static Ref<_W_CHAR_STYLE> New(void* app, int* err) { return Make<_W_CHAR_STYLE>(app, err); }

  int HashKey() override;
  /// 0 when every field but `grfSet` and all five names are equal.
  int Compare(_HASH_ITEM* other) override;
  Ref<_CHAR_STYLE> Clone(int* err) override;
  /// A copy of every field, `grfSet` and the names (shared by reference).
  Ref<_W_CHAR_STYLE> CloneRecord(int* err) const;

  void SetStyle(Ref<_STRING> name) { style_ = std::move(name); }
  void SetAsciiFontName(Ref<_STRING> name) { ascii_ = std::move(name); }
  void SetEastAsiaFontName(Ref<_STRING> name) { east_asia_ = std::move(name); }
  void SetHAnsiFontName(Ref<_STRING> name) { h_ansi_ = std::move(name); }
  void SetSymFontName(Ref<_STRING> name) { symbol_ = std::move(name); }
  _STRING* Style() const { return style_.get(); }
  _STRING* AsciiFontName() const { return ascii_.get(); }
  _STRING* EastAsiaFontName() const { return east_asia_.get(); }
  _STRING* HAnsiFontName() const { return h_ansi_.get(); }
  _STRING* SymFontName() const { return symbol_.get(); }

  void Clean() { grfSet = 0; }

  /// The text colour through the document's colour table; without one `cv`, or -1 when unset.
  int Color(_IndexColor* table) const;
  /// The underline colour, the text colour when it is not set.
  int UnderlineColor(_IndexColor* table) const;

  /// `hps` in document units; 0 for no record.
  static int FontSize(const _W_CHAR_STYLE* props);
  /// As `FontSize`, a raised or lowered size first scaled to 65%.
  int FontSize_UseIss() const;
  static int ULineKind(const _W_CHAR_STYLE* props) { return props ? props->kul : 0; }
  bool IsPictureBullet() const { return (pbiGrf & 1) != 0; }
  bool IsReference() const { return fVanish && fSpec && rsidProp; }

  /// Fills `font` for measuring or drawing: style bits, colour, size, capitals, spacing and the
  /// face. `script` is 0 East Asian, 1 other text, 2 a symbol; `size` -1 takes the record's.
  void ToFontStyle(_VIEWER* viewer, _DC* dc, _FontStyle* font, _TEXT_STYLE* text, char script, int* err,
                   int size) override;

  const WCharFields& Fields() const { return *this; }

  uint32_t grfSet = 0;

 private:
  Ref<_STRING> style_, ascii_, east_asia_, h_ansi_, symbol_;
};

/// Equal texts, or both absent.
bool SameName(const _STRING* a, const _STRING* b);

}  // namespace zq
