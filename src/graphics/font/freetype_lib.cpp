// Font list, glyph lookup with fallback, measuring and sizing.
#include "graphics/font/freetype_lib.h"

#include <unistd.h>

#include <cmath>
#include <cstring>

#include "base/numbers/saturate.h"
#include "graphics/device/dc.h"
#include "graphics/font/font_files.h"

namespace zq {
namespace {

/// Where a fallback font that answered a lookup moves to: the first eleven keep their order.
constexpr int kFallbackSlot = 10;
/// A full em at the measuring size, 26.6 units.
constexpr int kFullEm = 6400;
// 0x10000 is 1.0 in FreeType's 16.16 fixed point.
constexpr FT_Matrix kIdentity = {0x10000, 0, 0, 0x10000};
/// The italic shear: 0.3 in 16.16.
constexpr FT_Fixed kItalicShear = 19660;

bool SameMatrix(const FT_Matrix& a, const FT_Matrix& b) {
  return a.xx == b.xx && a.xy == b.xy && a.yx == b.yx && a.yy == b.yy;
}

/// Fixed widths of the space-like characters as fractions of the em; -1 for the others.
float SpaceFraction(uint16_t ch) {
  switch (ch) {
    case 0x0020:
    case 0x00A0:
    case 0x1680:
    case 0x180E:
    case 0x2002:
    case 0x2007:
    case 0x2008:
    case 0x202F:
    case 0x205F:
      return 0.25f;
    // The ideographic space and the em space are one em wide, as the programs that write the
    // documents lay them out: a quarter em would pull the columns of CJK text together.
    case 0x2003:
    case 0x3000:
      return 1.0f;
    case 0x2000:
    case 0x2001:
    case 0xF020:
      return 0.95f;
    case 0x2004:
      return 0.35f;
    case 0x2005:
      return 0.45f;
    case 0x2006:
      return 0.65f;
    case 0x2009:
    case 0x200A:
      return 0.15f;
    default:
      break;
  }
  // Devanagari signs that attach to a letter, and the dotted circle, have a fraction of 0. That
  // differs from -1, which sends the character to the font for measuring.
  if ((ch >= 0x0901 && ch <= 0x0903) || ch == 0x093C || (ch >= 0x093E && ch <= 0x094D) ||
      (ch >= 0x0951 && ch <= 0x0954) || (ch >= 0x0962 && ch <= 0x0963) || ch == 0x25CC)
    return 0.0f;
  return -1.0f;
}

// Thai vowel signs and tone marks that stand above or below a consonant; `getWidth` gives them no
// advance.
bool IsThaiMark(uint16_t ch) {
  return ch == 0x0E31 || (ch >= 0x0E34 && ch <= 0x0E3A) || (ch >= 0x0E47 && ch <= 0x0E4E);
}

/// The typographic characters that the single-byte codes 133 and 145-150 stand for.
uint16_t ByteSubstitute(uint16_t ch) {
  // Zero means that there is no substitute, as for 149.
  switch (ch) {
    case 133:
      return 0x2026;
    case 145:
      return 0x2018;
    case 146:
      return 0x2019;
    case 147:
      return 0x201C;
    case 148:
      return 0x201D;
    case 150:
      return 0x2013;
    default:
      return 0;
  }
}

}  // namespace

void _FreetypeLib::Construct(int* err) {
  _FontLib::Construct(err);
  if (*err) return;
  list_.SetApp(app());
  fonts_.SetApp(app());
  widths_.SetApp(app());
  // The table must have its full size before `ClearWidthCache` writes to every entry.
  widths_.Resize(kCacheSize, err);
  if (*err) return;
  ClearWidthCache();
  glyphs_.Init(app(), err);
  if (*err) return;
  tiny_.bits.SetApp(app());
  // `FontLibrary` may create the shared library here, so it is called under the lock.
  Lock lock(FontMutex());
  if (!FontLibrary()) return Fail(err, ERR_FONT_ENGINE);
}

void _FreetypeLib::destruct() {
  CloseFont();
  _FontLib::destruct();
}

// A negative entry means not yet measured, and control codes start at width 0, so they never reach
// the font. The transform is noted because the entries hold only for the one they were measured
// with.
void _FreetypeLib::ClearWidthCache() {
  for (int i = 0; i < kCacheSize; ++i) widths_[i] = i < 32 ? 0.0f : -1.0f;
  cachedTransform_ = CurrentTransform();
  cacheHasTransform_ = matrixTransform_;
}

void _FreetypeLib::SetFontPath(const char* list, int* err) {
  *err = ERR_OK;
  // Open faces belong to the old list. The new files are opened by `OpenFont` at the next change
  // of style.
  CloseFont();
  list_.Clear();
  if (!list) return;
  size_t length = std::strlen(list);
  if (length > static_cast<size_t>(kMaxListLength)) length = kMaxListLength;
  list_.Append(std::span<const char>(list, length), err);
  if (!*err) list_.Add('\0', err);
  // `ParseFontList` reads up to the terminator, so a list that could not be completed is dropped
  // whole.
  if (*err) list_.Clear();
}

void _FreetypeLib::SetFont(const _FreetypeLib* other, int* err) {
  *err = ERR_OK;
  CloseFont();
  list_.Clear();
  // Before `other` has opened its fonts only its list text exists, and that is copied. Afterwards
  // the list is rebuilt from its records, which keeps their present order and leaves out the files
  // that were dropped.
  if (other->fonts_.Empty()) {
    if (other->list_.Empty()) return Fail(err, ERR_FONT_FILE);
    return SetFontPath(other->list_.Data(), err);
  }
  for (const FontInfo& f : other->fonts_) {
    // The stored path counts its terminator, which must not end up inside the joined list.
    list_.Append(std::span<const char>(f.path.Data(), static_cast<size_t>(f.path.Size() - 1)), err);
    if (!*err) list_.Add(';', err);
    if (*err) return list_.Clear();
  }
  list_.Add('\0', err);
}

// Works on a half-opened record too, since `CloseFontFace` ignores null. The size of -1 makes
// `SetActiveFont` size a reopened face again.
void _FreetypeLib::CloseRecord(FontInfo& f) {
  CloseFontFace(f.drawFace);
  CloseFontFace(f.measureFace);
  f.drawFace = f.measureFace = nullptr;
  f.pixelW = f.pixelH = -1;
  f.measureHasTransform = false;
}

void _FreetypeLib::CloseFont() {
  for (FontInfo& f : fonts_) CloseRecord(f);
  fonts_.Clear();
  current_ = -1;
  lastSize_ = -1;
  ++generation_;
  glyphs_.Clear();
  // The table has another size when `Construct` stopped early; there is nothing to reset then.
  if (widths_.Size() == kCacheSize) ClearWidthCache();
}

// Splits the list at semicolons and skips anything in square brackets: "/a.ttf[x];/b.ttf" yields
// /a.ttf and /b.ttf. Empty entries and files that do not exist are passed over. `*err` must be
// ERR_OK on entry, as the loop stops at any other status.
void _FreetypeLib::ParseFontList(int* err) {
  fonts_.Clear();
  if (list_.Empty()) return Fail(err, ERR_FONT_FILE);
  const char* p = list_.Data();
  char path[kMaxPath + 1];
  int length = 0;
  bool tooLong = false;
  auto finish = [&]() {
    if (length == 0) return;
    path[length] = '\0';
    length = 0;
    if (access(path, F_OK) != 0) return;
    FontInfo info;
    info.path.SetApp(app());
    info.path.Append(std::span<const char>(path, std::strlen(path) + 1), err);
    if (!*err) fonts_.Add(std::move(info), err);
  };
  for (; *p && !*err; ++p) {
    if (*p == '[') {
      while (*p && *p != ']') ++p;
      // An unclosed bracket ends the list, but the path read before it is still added below.
      if (!*p) break;
      continue;
    }
    if (*p == ';') {
      finish();
      continue;
    }
    // The buffer has one more place for the terminator, so a path of exactly `kMaxPath` characters
    // fits. A longer one rejects the whole list.
    if (length == kMaxPath) {
      tooLong = true;
      break;
    }
    path[length++] = *p;
  }
  if (!*err && !tooLong) finish();
  if (tooLong) fonts_.Clear();
  if (!*err && fonts_.Empty()) *err = ERR_FONT_FILE;
}

// Opens two faces on the same file: one is resized for each device, the other stays at the
// measuring size, so that measuring never disturbs drawing. A failure is told only by the result;
// `*err` is left alone, so that `OpenFont` can go on to the next file.
bool _FreetypeLib::OpenRecord(FontInfo& f, int* err) {
  int status = ERR_OK;
  f.drawFace = OpenFontFace(f.path.Data(), &status);
  if (!f.drawFace) return false;
  f.measureFace = OpenFontFace(f.path.Data(), &status);
  if (!f.measureFace || FT_Set_Pixel_Sizes(f.measureFace, 0, kMeasureSize) != 0) {
    CloseRecord(f);
    return false;
  }
  f.measureHasTransform = false;
  return true;
}

void _FreetypeLib::OpenFont(int* err) {
  *err = ERR_OK;
  if (!fonts_.Empty()) return;
  ParseFontList(err);
  if (*err) return;
  int opened = 0;
  // Only the first `kEagerFonts` usable files are opened now; `FindFont` opens the others when a
  // lookup reaches them.
  for (int i = 0; i < fonts_.Size() && opened < kEagerFonts;) {
    if (OpenRecord(fonts_[i], err)) {
      ++opened;
      ++i;
    } else {
      // A file FreeType cannot open takes no place in the list.
      fonts_.RemoveAt(i);
    }
  }
  if (opened == 0) {
    fonts_.Clear();
    return Fail(err, ERR_FONT_FILE);
  }
  // Record 0 is open here, because every file that failed before the first success was removed.
  FT_Face first = fonts_[0].measureFace;
  kerningFont_ = FT_HAS_KERNING(first);
  const int ascent = static_cast<int>(first->size->metrics.ascender);
  // The ascent is held to nine tenths of the em: 7000 becomes 5760, and zero or less takes the
  // default 5120. `BaseLine` scales it by the style's size.
  ascent_ = ascent > 5760 ? 5760 : ascent > 0 ? ascent : kDefaultAscent;
  ++generation_;
  ClearWidthCache();
}

// A style's matrix takes the place of the italic shear; the two are not combined. The shear moves
// a point 100 units above the baseline 30 units to the right.
FT_Matrix _FreetypeLib::CurrentTransform() const {
  if (matrixTransform_) return transform_;
  if (style_ && style_->italic) return FT_Matrix{0x10000, kItalicShear, 0, 0x10000};
  return kIdentity;
}

// Asks the fonts in list order, glyph 0 meaning that a font lacks the character. The answer is an
// index into `fonts_`, which holds only until the order changes again.
int _FreetypeLib::FindFont(uint16_t ch, uint32_t* index) {
  for (int i = 0; i < fonts_.Size(); ++i) {
    FontInfo& f = fonts_[i];
    int err = ERR_OK;
    if (!f.Open() && !OpenRecord(f, &err)) continue;  // tried again at the next lookup
    const FT_UInt glyph = FT_Get_Char_Index(f.drawFace, ch);
    if (glyph == 0) continue;
    *index = glyph;
    // A font found at 15 moves to 10, and those at 10 to 14 move back by one. Frequent fallbacks
    // are thus found sooner, while the fonts before slot 10 keep their priority.
    if (i > kFallbackSlot) {
      FontInfo moved = std::move(fonts_[i]);
      for (int j = i; j > kFallbackSlot; --j) fonts_[j] = std::move(fonts_[j - 1]);
      fonts_[kFallbackSlot] = std::move(moved);
      ++generation_;
      i = kFallbackSlot;
    }
    return i;
  }
  *index = 0;
  return -1;
}

// Sizing a face is skipped when it already has the wanted pixel size, so switching between fonts
// within a run stays cheap.
void _FreetypeLib::SetActiveFont(FontInfo& f) {
  const int w = Saturate(pixelW_), h = Saturate(pixelH_);
  if (f.pixelW != w || f.pixelH != h) {
    FT_Set_Pixel_Sizes(f.drawFace, w, h);
    f.pixelW = w;
    f.pixelH = h;
  }
  // The transform is set whenever it differs, not only with a new size.
  FT_Matrix m = CurrentTransform();
  if (!SameMatrix(m, f.transform)) {
    FT_Set_Transform(f.drawFace, &m, nullptr);
    f.transform = m;
  }
}

// The glyph index belongs to the font that `current_` names on return, which is left sized and
// transformed for drawing. When no font has the character, the first one is used: code 146 then
// tries U+2019 there, and 0 remains if that is missing as well.
uint32_t _FreetypeLib::Get_Char_Index(uint16_t ch) {
  if (fonts_.Empty()) return 0;
  uint32_t index = 0;
  int found = FindFont(ch, &index);
  if (found < 0) {
    found = 0;
    if (const uint16_t sub = ByteSubstitute(ch); sub && fonts_[0].Open())
      index = FT_Get_Char_Index(fonts_[0].drawFace, sub);
  }
  current_ = found;
  if (fonts_[found].Open()) SetActiveFont(fonts_[found]);
  return index;
}

// Answers the advance in 26.6 units at the measuring size, where 6400 is one em. Without a usable
// font or a loadable glyph the answer is a full em.
int _FreetypeLib::getWidth(uint16_t ch) {
  if (fonts_.Empty()) return kFullEm;
  if (IsThaiMark(ch)) return 0;
  ++measured_;
  uint32_t index = 0;
  int found = FindFont(ch, &index);
  if (found < 0) found = 0;
  // Taken only after `FindFont`, which may have moved the records.
  FontInfo& f = fonts_[found];
  if (!f.Open()) return kFullEm;
  // `MeasuredAdvance` files the result under this transform, so it must be the one set on the
  // face.
  if (!f.measureHasTransform) {
    f.measureTransform = CurrentTransform();
    FT_Set_Transform(f.measureFace, &f.measureTransform, nullptr);
    f.measureHasTransform = true;
  }
  int advance = 0;
  if (!MeasuredAdvance(f.measureFace, index, f.measureTransform, &advance)) return kFullEm;
  // Only a missing glyph takes a full em; combining marks keep their zero advance.
  return advance == 0 && index == 0 ? kFullEm : advance;
}

uint16_t _FreetypeLib::MapCapitals(uint16_t ch) {
  // Reset for each character, so that the reduced size of a small capital does not carry over to
  // the next one.
  charSize_ = size_;
  if (style_->capitals && ch >= 'a' && ch <= 'z') {
    ch = static_cast<uint16_t>(ch - 32);
    // Small capitals take 84 percent of the size: 91 gives 76. Letters that are already capitals
    // keep the full size.
    if (style_->capitals == FONT_SMALL_CAPS) charSize_ = static_cast<int>(int64_t{size_} * 840 / 1000);
  }
  return ch;
}

float _FreetypeLib::chWidth(uint16_t ch) {
  ch = MapCapitals(ch);
  const float s = static_cast<float>(charSize_);
  float width;
  const float space = SpaceFraction(ch);
  // Space-like characters use neither the font nor the cache, and they alone take the extra space
  // width.
  if (space >= 0) {
    width = space * s + static_cast<float>(spaceSpacing_);
  } else {
    float& entry = widths_[ch];
    // The factor is 1/6400, which turns an advance into a fraction of the em. An advance of 3200
    // is stored as 0.5 and gives 45.5 at size 91.
    if (entry < 0) entry = static_cast<float>(getWidth(ch)) * 0.00015625f;
    width = s * entry;
  }
  // Marks and control codes of no width return before the letter spacing is added, so they do not
  // push the following text away.
  if (width == 0) return 0;
  return width * static_cast<float>(widthPercent_) / 100.0f + static_cast<float>(spacing_);
}

float _FreetypeLib::CharWidth(uint16_t ch) { return chWidth(ch); }

int _FreetypeLib::SetFontStyle(const _FontStyle* style, int* err, const _CHAR_WIDTH_ALGORISM* policy,
                               const void* key) {
  const int changed = _FontLib::SetFontStyle(style, err, policy, key);
  if (!changed || *err) return changed;
  // The device sizes also depend on the width percentage and spacing, which may have changed with
  // the style.
  lastSize_ = -1;
  charSize_ = size_;
  OpenFont(err);
  if (*err) return 0;
  matrixTransform_ = style_->hasMatrix != 0;
  if (matrixTransform_) {
    const double* a = style_->matrix;
    // Dividing by the length of the second row takes the scale out, since the size is applied
    // separately: 3, 0, 0, 2 becomes 1.5, 0, 0, 1. The off-diagonal entries change places below
    // because FreeType multiplies column vectors.
    const double z = std::sqrt(a[2] * a[2] + a[3] * a[3]);
    if (z == 0) {
      transform_ = FT_Matrix{0, 0, 0, 0};
    } else {
      transform_.xx = Saturate<FT_Fixed>(a[0] / z * 65536);
      transform_.xy = Saturate<FT_Fixed>(a[2] / z * 65536);
      transform_.yx = Saturate<FT_Fixed>(a[1] / z * 65536);
      transform_.yy = Saturate<FT_Fixed>(a[3] / z * 65536);
    }
  }
  // Widths are em fractions: they stay valid until the transform that measured them changes.
  const FT_Matrix now = CurrentTransform();
  // This comparison has to follow the update of the matrix, since `OpenFont` may have cleared the
  // cache under the previous setting. The measuring faces still carry the old transform, so each
  // is marked to receive the new one in `getWidth`.
  if (!SameMatrix(now, cachedTransform_)) {
    for (FontInfo& f : fonts_) f.measureHasTransform = false;
    ClearWidthCache();
  }
  return 1;
}

// Converts the size and the measures derived from it to pixels. At width 80 percent a size of 91
// is 72 units wide before conversion.
void _FreetypeLib::SetFontSize(_DC* dc, int size) {
  lastSize_ = size;
  pixelH_ = dc->Trans().ToDevicePixelF(static_cast<float>(size));
  pixelW_ = dc->Trans().ToDevicePixelF(static_cast<float>(int64_t{size} * widthPercent_ / 100));
  markRadius_ = dc->Trans().ToDevicePixelF(static_cast<float>(int64_t{size} * 9 / 100));
  spacingDevice_ = dc->Trans().ToDevicePixelF(static_cast<float>(spacing_));
  if (fonts_.Empty() || !fonts_[0].Open()) return;
  // Only the first font is prepared; a fallback is sized by `Get_Char_Index` when it supplies a
  // glyph.
  SetActiveFont(fonts_[0]);
}

}  // namespace zq
