/*
 * Turns header and footer code text into display text with font runs and a picture position, in
 * two stages. `_XLS_HEADER::Parse` cuts the text into sections, and `Parser` rewrites each one
 * once as plain characters, field codes and ids of workbook fonts. `MakeHeaderString` then expands
 * that form for one page, so it can run again for another page number without reading the codes
 * anew. Both stages and `UsesPicture` rely on `HF_FONT` taking up exactly two units.
 */
#include "sheet/draw/header_footer.h"

#include "base/numbers/date_time.h"
#include "sheet/model/cell_format.h"
#include "sheet/model/facade.h"
#include "sheet/model/workbook.h"

namespace zq {

namespace {

constexpr uint16_t kAmp = '&';
constexpr uint16_t kQuote = '"';
constexpr int kDefaultHeight = 220;  // twips: 11 points
constexpr int kColourCodeLength = 6;
constexpr uint16_t kBoldSyllable = 0xAD75;    // the Hangul style word for bold
constexpr uint16_t kItalicSyllable = 0xAE30;  // ... and for italic

bool IsSectionCode(uint16_t ch) {
  return ch == 'L' || ch == 'C' || ch == 'R' || ch == 'l' || ch == 'c' || ch == 'r';
}
int SectionOf(uint16_t ch) {
  switch (ch) {
    case 'L':
    case 'l':
      return _XLS_HEADER::kLeft;
    case 'C':
    case 'c':
      return _XLS_HEADER::kCenter;
    default:
      return _XLS_HEADER::kRight;
  }
}
bool IsDigit(uint16_t ch) { return ch >= '0' && ch <= '9'; }

/// Characters of the file's own text that would read as codes of the internal form.
bool IsReserved(uint16_t ch) { return (ch >= 1 && ch <= 9) || ch == HF_FONT; }

/// The field codes, by the letter after "&".
constexpr struct {
  uint16_t letter;
  HeaderCode code;
} kFields[] = {
    {'A', HF_SHEET_NAME}, {'D', HF_DATE},        {'F', HF_FILE_NAME}, {'G', HF_PICTURE},
    {'N', HF_PAGE_COUNT}, {'P', HF_PAGE_NUMBER}, {'T', HF_TIME},      {'Z', HF_FILE_PATH},
};

uint16_t Upper(uint16_t ch) { return ch >= 'a' && ch <= 'z' ? static_cast<uint16_t>(ch - 32) : ch; }

/// The end of the section that starts at `pos`: the next section code or the end. Other codes
/// are stepped over whole, so "&&L" is no section code.
size_t SectionEnd(std::span<const uint16_t> text, size_t pos) {
  while (pos < text.size()) {
    if (text[pos] != kAmp) {
      ++pos;
      continue;
    }
    if (pos + 1 < text.size() && IsSectionCode(text[pos + 1])) return pos;
    // In "&&L" this lands on the L, which then counts as plain text. An "&" as the last character
    // takes `pos` one past the end, which ends the loop as well.
    pos += 2;
  }
  return text.size();
}

// Decides whether two fonts can share one id. Names are compared unit by unit, so "Arial" and
// "ARIAL" count as two fonts.
bool SameFont(const _X_FONT& a, const _X_FONT& b) {
  if (a.height != b.height || a.flags != b.flags || a.weight != b.weight || a.underline != b.underline ||
      a.escapement != b.escapement || a.colour_index != b.colour_index ||
      a.ResolvedColour() != b.ResolvedColour())
    return false;
  const std::span<const uint16_t> x = a.Name(), y = b.Name();
  return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin());
}

}  // namespace

// ---- Fonts

int InternFont(_X_WORKBOOK* book, const _X_FONT& font, int* err) {
  return book ? _X_Func::Add_Header_FontStyle(book->Viewer(), font, SameFont, err) : -1;
}

// Has to build the same font that `Parser::Run` starts from: text before the first font code
// carries no `HF_FONT` and is shown in this one.
int HeaderBaseFont(_X_WORKBOOK* book, int* err) {
  if (!book) return -1;
  Ref<_X_FONT> font = _X_FONT::New(book->app(), err);
  if (*err) return -1;
  font->height = kDefaultHeight;
  if (_X_FONT* base = book->DefaultFont()) font->SetFontName(base->Name(), err);
  return *err ? -1 : InternFont(book, *font, err);
}

// ---- Section text

/// Turns the codes of one section into the internal form.
class _XLS_HEADER_ITEM::Parser {
 public:
  Parser(void* app, _X_WORKBOOK* book, Array<uint16_t>* out) : app_(app), book_(book), out_(out) {}

  void Run(std::span<const uint16_t> text, int* err) {
    font_ = _X_FONT::New(app_, err);
    if (*err) return;
    font_->height = kDefaultHeight;
    if (_X_FONT* base = book_ ? book_->DefaultFont() : nullptr) font_->SetFontName(base->Name(), err);
    for (size_t i = 0; i < text.size() && !*err;) {
      const uint16_t ch = text[i];
      if (ch != kAmp) {
        // A tab (9) is dropped here, while a line feed (10) passes. Left in, such a character
        // would be taken for a code by `MakeHeaderString`: a raw 7 would print the page number.
        if (!IsReserved(ch)) AddChar(ch, err);
        ++i;
        continue;
      }
      if (i + 1 >= text.size()) break;  // a lone "&" at the end
      i = Code(text, i + 1, err);
    }
  }

 private:
  /// Reads the code whose letter is at `pos`; answers the position after it.
  size_t Code(std::span<const uint16_t> text, size_t pos, int* err) {
    const uint16_t ch = text[pos];
    if (IsDigit(ch)) return FontSize(text, pos);
    if (ch == kQuote) return FontSpec(text, pos + 1, err);
    if (ch == kAmp) {
      AddChar(kAmp, err);
      return pos + 1;
    }
    const uint16_t letter = Upper(ch);
    for (const auto& field : kFields) {
      if (field.letter == letter) {
        AddChar(field.code, err);
        return pos + 1;
      }
    }
    switch (letter) {
      case 'B':
        Toggle(_X_FONT::kBold);
        // A style such as "Arial,Bold" sets both the flag and a weight of 700, so switching bold
        // off has to lower the weight too.
        if (font_->weight >= 700) font_->weight = 400;
        break;
      case 'S':
        Toggle(_X_FONT::kStrike);
        break;
      case 'U':
        SetUnderline(1);
        break;
      case 'E':
        SetUnderline(2);
        break;
      case 'X':
        SetEscapement(1);
        break;
      case 'Y':
        SetEscapement(2);
        break;
      case 'K':  // a colour of six hex digits, which headers do not show
        return std::min(text.size(), pos + 1 + kColourCodeLength);
      default:  // other letters are dropped
        break;
    }
    return pos + 1;
  }

  // Takes every digit that follows: "&12" gives 12 points, a height of 240 twips. The cap of 4096
  // keeps a long run of digits from overflowing `int`, and a size of zero falls back to 220 / 20 =
  // 11 points.
  size_t FontSize(std::span<const uint16_t> text, size_t pos) {
    int points = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos)
      points = std::min(points * 10 + (text[pos] - '0'), 4096);
    if (points == 0) points = kDefaultHeight / 20;
    font_->height = points * 20;
    changed_ = true;
    return pos;
  }

  /// "name,style" up to the closing quote; a missing one is ERR_CORRUPT.
  size_t FontSpec(std::span<const uint16_t> text, size_t pos, int* err) {
    size_t end = pos;
    while (end < text.size() && text[end] != kQuote) ++end;
    if (end >= text.size()) return Fail(err, ERR_CORRUPT, text.size());
    size_t comma = pos;
    while (comma < end && text[comma] != ',') ++comma;
    const std::span<const uint16_t> name = text.subspan(pos, comma - pos);
    // "-" keeps the current face.
    if (!name.empty() && !(name.size() == 1 && name[0] == '-')) font_->SetFontName(name, err);
    bool bold = false, italic = false;
    // Styles are told by capital letters alone: "Bold Italic" sets both, while "Regular", or no
    // comma at all, sets neither and so clears both. Starting at the comma keeps the letters of
    // the face name out of it.
    for (size_t i = comma; i < end; ++i) {
      bold |= text[i] == 'B' || text[i] == kBoldSyllable;
      italic |= text[i] == 'I' || text[i] == kItalicSyllable;
    }
    font_->flags = (font_->flags & ~(_X_FONT::kBold | _X_FONT::kItalic)) | (bold ? _X_FONT::kBold : 0) |
                   (italic ? _X_FONT::kItalic : 0);
    font_->weight = bold ? 700 : 400;
    changed_ = true;
    return end + 1;
  }

  void Toggle(int flag) {
    font_->flags ^= flag;
    changed_ = true;
  }
  void SetUnderline(int kind) {
    font_->underline = font_->underline ? 0 : kind;
    changed_ = true;
  }
  void SetEscapement(int kind) {
    font_->escapement = font_->escapement == kind ? 0 : kind;
    changed_ = true;
  }

  // Font codes only mark the working font as changed; the change is written here, ahead of the
  // next character. So "&B&14x" yields one font id, not two, and font codes with no character
  // after them leave nothing.
  void AddChar(uint16_t ch, int* err) {
    if (changed_) AddFontChange(err);
    if (!*err) out_->Add(ch, err);
  }

  /// Writes the font-change code with the id of a font equal to the working one.
  void AddFontChange(int* err) {
    changed_ = false;
    if (!book_) return;
    const int id = InternFont(book_, *font_, err);
    // The id has to fit the single 16-bit unit after `HF_FONT`. If it does not, no change is
    // written and the text that follows stays in the font before it.
    if (*err || id < 0 || id > 0xFFFF) return;
    out_->Add(HF_FONT, err);
    if (!*err) out_->Add(static_cast<uint16_t>(id), err);
  }

  void* app_;
  _X_WORKBOOK* book_;
  Array<uint16_t>* out_;
  Ref<_X_FONT> font_;
  bool changed_ = false;
};

void _XLS_HEADER_ITEM::Construct(_X_WORKBOOK* book, std::span<const uint16_t> text, int* err) {
  text_.SetApp(app());
  Parser(app(), book, &text_).Run(text, err);
}

bool _XLS_HEADER_ITEM::UsesPicture() const {
  const std::span<const uint16_t> t = text_.Span();
  for (size_t i = 0; i < t.size(); ++i) {
    // A font id can have the same value as a code: id 5 would pass for `HF_PICTURE` if it were not
    // skipped.
    if (t[i] == HF_FONT) {
      ++i;  // the font id
    } else if (t[i] == HF_PICTURE) {
      return true;
    }
  }
  return false;
}

// ---- Sections

void _XLS_HEADER::Parse(_X_WORKBOOK* book, std::span<const uint16_t> text, int* err) {
  for (Owned<_XLS_HEADER_ITEM>& s : sections_) s.reset();
  if (text.empty()) return;
  size_t pos = 0;
  if (!(text.size() >= 2 && text[0] == kAmp && IsSectionCode(text[1]))) {
    // Text before the first section code is the centre section.
    const size_t end = SectionEnd(text, 0);
    sections_[kCenter] = _XLS_HEADER_ITEM::New(app(), book, text.subspan(0, end), err);
    pos = end;
  }
  // Here `pos` is at a section code or at the end. For "Page &P&RDone" the centre takes the first
  // 7 characters, the loop finds "R" at 8, and the right section starts at 9.
  while (pos + 1 < text.size() && !*err) {
    const int section = SectionOf(text[pos + 1]);
    if (sections_[section]) {
      Fail(err, ERR_CORRUPT);
      break;
    }
    const size_t start = pos + 2;
    const size_t end = SectionEnd(text, start);
    sections_[section] = _XLS_HEADER_ITEM::New(app(), book, text.subspan(start, end - start), err);
    pos = end;
  }
  if (*err)
    for (Owned<_XLS_HEADER_ITEM>& s : sections_) s.reset();
}

// ---- Display text

void MakeHeaderString(const _XLS_HEADER_ITEM& item, const HeaderFields& fields, _XLS_FMT_STR* out,
                      HeaderText* runs, int* err) {
  // `DrawHeaderFooter` passes the same `out` and `runs` for each section, so what the last one
  // left has to go first.
  out->Close();
  runs->runs.Clear();
  runs->picture_pos = -1;
  bool picture_seen = false;
  const std::span<const uint16_t> t = item.Text();
  for (size_t i = 0; i < t.size() && !*err; ++i) {
    switch (t[i]) {
      case HF_SHEET_NAME:
        out->AddUnits(fields.sheet_name, err);
        break;
      case HF_FILE_NAME:
        out->AddUnits(fields.file_name, err);
        break;
      case HF_FILE_PATH:
        out->AddUnits(fields.file_path, err);
        break;
      case HF_PAGE_COUNT:
        out->AddInt(fields.page_count, 1, err);
        break;
      case HF_PAGE_NUMBER:
        out->AddInt(fields.page_number, 1, err);
        break;
      case HF_DATE:
        if (fields.now) out->AddDate(*fields.now, err);
        break;
      case HF_TIME:
        if (fields.now) out->AddTime(*fields.now, err);
        break;
      case HF_PICTURE:
        if (!picture_seen) {
          picture_seen = true;
          // The placeholder takes up one unit, and the runs after it count that unit. A caller
          // with no picture to show has to cut it out and move those runs back by one.
          runs->picture_pos = out->Length();
          out->Add(1, err);
        }
        break;
      case HF_FONT:
        if (i + 1 < t.size()) {
          ++i;
          const TextRun run{out->Length(), t[i]};
          // A field that expands to nothing can leave two font changes at one position, where the
          // later must win. Without `now`, "&B&D&Ux" gives a bold run at 0, no date, then a bold
          // underlined run at 0 that replaces the first.
          if (!runs->runs.Empty() && runs->runs.Last().pos == run.pos) {
            runs->runs.Last() = run;
          } else {
            runs->runs.Add(run, err);
          }
        }
        break;
      default:
        out->Add(t[i], err);
    }
  }
}

}  // namespace zq
