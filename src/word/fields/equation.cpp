#include "word/fields/equation.h"

#include <algorithm>

#include "word/fields/field.h"

namespace zq {
namespace {

// A raise in points becomes document units as points * 600 / 72, rounded toward zero once.
int PointsToUnits(int points) { return points * 600 / 72; }

bool IsLetter(int ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// The instruction text with a read position; every step moves on or fails.
class Reader {
 public:
  explicit Reader(std::span<const uint16_t> s) : s_(s), n_(static_cast<int>(s.size())) {}

  int Size() const { return n_; }
  int At(int i) const { return i >= 0 && i < n_ ? s_[i] : 0; }
  int Find(int ch, int from) const {
    for (int i = from; i < n_; ++i)
      if (s_[i] == ch) return i;
    return -1;
  }
  /// `name` at `at`, not followed by a letter.
  bool Name(int at, const char* name) const {
    int k = 0;
    for (; name[k]; ++k)
      if (At(at + k) != static_cast<unsigned char>(name[k])) return false;
    return !IsLetter(At(at + k));
  }
  int SkipSpaces(int at) const {
    while (At(at) == ' ') ++at;
    return at;
  }
  /// The position after the next backslash followed by `name`; -1 when there is none.
  int FindSwitch(int from, const char* name) const {
    for (int i = Find('\\', from); i >= 0; i = Find('\\', i + 1))
      if (Name(i + 1, name)) return i + 1 + static_cast<int>(std::char_traits<char>::length(name));
    return -1;
  }
  /// Decimal digits at `*at` as a number (0 without digits), capped at a few thousand points.
  int Number(int* at) const {
    int v = 0;
    while (At(*at) >= '0' && At(*at) <= '9') {
      v = std::min(v * 10 + (At(*at) - '0'), 9999);
      ++*at;
    }
    return v;
  }
  /// The end of a bracketed piece from `from`: the next ")" or the end of the text.
  int PieceEnd(int from) const {
    const int close = Find(')', from);
    return close < 0 ? n_ : close;
  }

 private:
  std::span<const uint16_t> s_;
  int n_;
};

class Builder {
 public:
  Builder(const _W_FIELD& field, const WFieldContext& context, _W_EQ_FORMULA* formula)
      : field_(field), context_(context), formula_(formula), r_(field.Instruction()) {}

  /// Parses the formula into pieces; false when the instruction holds no complete shape.
  bool Parse(int* err);
  void Place();

 private:
  bool Enclosed(int at, int* err);
  bool Phonetic(int at, int* err);
  bool Combined(int at, int* err);
  bool AddPiece(int from, int to, int raise, int* err);
  bool RaisedPiece(int at, int sign, int* close, int* err);

  const _W_FIELD& field_;
  const WFieldContext& context_;
  _W_EQ_FORMULA* formula_;
  Reader r_;
};

bool Builder::Parse(int* err) {
  // Switches before \o: "\* jc n" sets the alignment; others are passed over.
  int i = r_.Find('\\', 0);
  for (; i >= 0; i = r_.Find('\\', i + 1)) {
    int j = i + 1;
    if (r_.At(j) == '*') {
      j = r_.SkipSpaces(j + 1);
      if (r_.Name(j, "jc")) {  // the digit follows the name directly
        const int digit = r_.At(j + 2);
        formula_->alignment = digit >= '0' && digit <= '9' ? digit - '0' : 0;
      }
      continue;
    }
    if (r_.At(j) == 'o') break;
  }
  if (i < 0) return false;
  // The shape switch after \o.
  for (int k = r_.Find('\\', i + 2); k >= 0; k = r_.Find('\\', k + 1)) {
    if (r_.Name(k + 1, "ac")) return Enclosed(k + 3, err);
    if (r_.Name(k + 1, "ad")) return Phonetic(k + 3, err);
    if (r_.Name(k + 1, "up")) return Combined(k + 3, err);
  }
  return false;
}

// \ac(S,T): exactly one enclosing character before the comma.
bool Builder::Enclosed(int at, int* err) {
  formula_->shape = WEqShape::kEnclosed;
  const int open = r_.Find('(', at);
  if (open < 0 || r_.At(open + 2) != ',') return false;
  return AddPiece(open + 1, open + 2, 0, err) && AddPiece(open + 3, r_.PieceEnd(open + 3), 0, err);
}

// "n(text)" from `at` (spaces first): the text as a piece raised (`sign` -1) or lowered (+1) by n
// points; `*close` is where the piece ends.
bool Builder::RaisedPiece(int at, int sign, int* close, int* err) {
  int k = r_.SkipSpaces(at);
  const int points = r_.Number(&k);
  const int open = r_.Find('(', k);
  if (open < 0) return false;
  *close = r_.PieceEnd(open + 1);
  return AddPiece(open + 1, *close, sign * PointsToUnits(points), err);
}

// \ad(\s\up n(ruby),base)
bool Builder::Phonetic(int at, int* err) {
  formula_->shape = WEqShape::kPhonetic;
  const int k = r_.FindSwitch(at, "up");
  int close = 0;
  if (k < 0 || !RaisedPiece(k, -1, &close, err)) return false;
  const int comma = r_.Find(',', close);
  if (comma < 0) return false;
  return AddPiece(comma + 1, r_.PieceEnd(comma + 1), 0, err);
}

// \o(\s\up n(top),\s\do m(bottom)); without the second switch the text after the comma is the
// base of a phonetic guide whose ruby is the top piece.
bool Builder::Combined(int at, int* err) {
  formula_->shape = WEqShape::kCombined;
  int close = 0;
  if (!RaisedPiece(at, -1, &close, err)) return false;
  const int comma = r_.Find(',', close);
  if (comma < 0) return false;
  int next = comma + 1;
  while (next < r_.Size() && (r_.At(next) == ' ' || r_.At(next) < 32)) ++next;
  if (r_.At(next) != '\\') {
    formula_->shape = WEqShape::kPhonetic;
    return AddPiece(next, r_.PieceEnd(next), 0, err);
  }
  const int d = r_.FindSwitch(next, "do");
  return d >= 0 && RaisedPiece(d, 1, &close, err);
}

// A piece is characters of one run: text past the run of its first character is left out. A
// piece may be empty, as the text of "\o\ac(S,)": the other piece is shown alone.
bool Builder::AddPiece(int from, int to, int y, int* err) {
  _W_BASE_CHAR* run = nullptr;
  int offset = 0;
  if (from > to || !field_.Locate(from, &run, &offset)) return false;
  for (const WCodeSpan& span : field_.Spans())
    if (from >= span.text_from && from < span.text_from + span.count)
      to = std::min(to, span.text_from + span.count);
  WEqPiece piece;
  piece.run = run;
  piece.from = offset;
  piece.to = offset + (to - from);
  piece.y = y;
  const WFieldContext::Metrics m = context_.Measure(run, piece.from, piece.to);
  piece.width = static_cast<int>(m.width);
  piece.height = m.height;
  piece.ascent = m.ascent;
  formula_->pieces.Add(piece, err);
  return !*err;
}

void Builder::Place() {
  Array<WEqPiece>& p = formula_->pieces;
  WEqPiece& a = p[0];
  WEqPiece& b = p[1];
  formula_->run = a.run;
  formula_->offset = a.from;
  switch (formula_->shape) {
    case WEqShape::kEnclosed: {  // a: symbol, b: text centred on it
      a.x = 0;
      b.x = (a.width - b.width) / 2;
      formula_->width = a.width;
      formula_->height = formula_->raw_height = a.height;
      const _W_CHAR_STYLE* props = a.run->CharStyle();
      if (props && props->hpsPos != 0) {
        b.y = 0;
        a.y = (a.ascent - b.ascent) / 2;
        formula_->ascent = b.ascent - a.y;
        b.baseline = true;
      } else {
        a.y = 0;
        b.y = -(a.ascent - b.ascent) / 2;
        formula_->ascent = a.ascent;
        a.baseline = true;
      }
      break;
    }
    case WEqShape::kPhonetic: {  // a: ruby, b: base
      a.x = b.x = 0;
      formula_->width = std::max(a.width, b.width);
      formula_->ascent = a.height - a.y;
      formula_->height = formula_->ascent + b.height - b.ascent;
      formula_->raw_height = b.height;
      const int free = formula_->width - a.width;
      const int n = a.to - a.from;
      switch (formula_->alignment) {
        case 1:
          if (n > 1)
            a.letter_spacing = static_cast<float>(free) / (n - 1);
          else
            a.x = free / 2;
          break;
        case 2:
          if (n > 1) {
            a.letter_spacing = static_cast<float>(free) / n;
            a.x = static_cast<int>(a.letter_spacing / 2);
          } else {
            a.x = free / 2;
          }
          break;
        case 3:
          a.x = 0;
          break;
        case 4:
          a.x = free;
          break;
        default:
          a.x = free / 2;
      }
      b.baseline = true;
      formula_->run = b.run;
      formula_->offset = b.from;
      break;
    }
    case WEqShape::kCombined: {  // a: top, b: bottom
      a.x = b.x = 0;
      formula_->width = std::max(a.width, b.width);
      formula_->ascent = a.height - a.y;
      formula_->height = formula_->raw_height = formula_->ascent + b.y + b.height - b.ascent;
      a.baseline = b.baseline = true;
      break;
    }
  }
}

}  // namespace

Owned<_W_EQ_FORMULA> _W_EQ_FORMULA::Make(void* app, const _W_FIELD& field, const WFieldContext& context,
                                         int* err) {
  Owned<_W_EQ_FORMULA> formula = zq::Make<_W_EQ_FORMULA>(app, err);
  if (*err) return nullptr;
  formula->pieces.SetApp(app);
  Builder builder(field, context, formula.get());
  if (!builder.Parse(err) || formula->pieces.Size() != 2) return nullptr;
  builder.Place();
  return formula;
}

}  // namespace zq
