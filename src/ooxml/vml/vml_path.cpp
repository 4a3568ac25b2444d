/*
 * Turns VML path text and plain point lists into the segments of a `_PATH`. A `Reader` walks the
 * text once, holding the current point, the start of the sub-path and a running count; with a null
 * path it only counts. `Build` parses twice, first to learn the size the path is made with and
 * then to fill it, so counting must not depend on whether a path is present. A path command that
 * cannot be read makes the whole result 0.
 */
#include "ooxml/vml/vml_path.h"

#include <cstdint>

#include "base/numbers/saturate.h"
#include "base/strings/string.h"
#include "graphics/geometry/path.h"
#include "ooxml/values/number_text.h"

namespace zq {
namespace {

// The characters of either text form; outside the text every character is -1.
struct ViewChars {
  std::string_view text;
  size_t size() const { return text.size(); }
  // The cast keeps bytes from 0x80 up positive, so none is mistaken for the -1 outside the text.
  int operator[](size_t i) const { return i < text.size() ? static_cast<unsigned char>(text[i]) : -1; }
};

struct StringChars {
  const _STRING* text;
  size_t size() const { return static_cast<size_t>(text->Length()); }
  int operator[](size_t i) const { return i < size() ? text->GetAt(static_cast<int>(i)) : -1; }
};

constexpr int64_t kCoordinateLimit = INT32_MAX;
// Point lists are in twips. They know points, inches, centimetres and millimetres; any other
// unit leaves the list unread.
constexpr xml_number::LengthScale kTwips = {1440, 0};

constexpr bool IsPointListUnit(xml_number::LengthUnit unit) {
  using enum xml_number::LengthUnit;
  return unit == kPt || unit == kIn || unit == kCm || unit == kMm;
}

// The reader of one text. `x_end_` and `y_end_` say that the last x or y value was not followed
// by a comma: a y value without one ends its command, an x value without one ends the text.
template <class Chars>
class Reader {
 public:
  Reader(const Chars& text, _PATH* path, int* err) : text_(text), path_(path), err_(err) { *err_ = ERR_OK; }

  // A move, a line and a close count one each and a curve three: "m0,0l10,0,10,10x" gives 1 + 2 +
  // 1 = 4. An unknown character, a space included, gives 0, though segments read before it are
  // already in the path.
  int Path() {
    while (pos_ < text_.size()) {
      // `Separator` only ever sets the flag, so it has to be cleared before each command.
      y_end_ = false;
      if (!Command(text_[pos_++]) || *err_) return 0;
    }
    return count_;
  }

  // The first pair moves and the later ones draw lines, so "0,0,10,10" counts 2. A lone x or a
  // comma after the last y gives 0.
  int Points() {
    bool first = true;
    do {
      const int32_t x = Measure(&x_end_);
      if (x_end_) return 0;
      const int32_t y = Measure(&y_end_);
      first ? Move(x, y) : Line(x, y);
      if (*err_) return 0;
      first = false;
    } while (!y_end_);
    return count_;
  }

 private:
  bool Command(int command) {
    switch (command) {
      case 'm': {
        int32_t x, y;
        if (!Pair(&x, &y)) return false;
        Move(x, y);
        return true;
      }
      case 'l':
      case 'r':
        do {
          int32_t x, y;
          if (!Pair(&x, &y)) return false;
          // Each relative point starts from the one before, since `Line` moves the current point:
          // from 5,5 the text "r10,0,0,10" draws to 15,5 and then 15,15.
          command == 'r' ? Line(ClampToInt(int64_t{cx_} + x), ClampToInt(int64_t{cy_} + y)) : Line(x, y);
        } while (!y_end_ && !*err_);
        return true;
      case 'c':
      case 'v':
        do {
          int32_t p[6];
          for (int i = 0; i < 6; i += 2) {
            if (!Pair(&p[i], &p[i + 1])) return false;
            if (y_end_ && i < 4) return false;  // a curve needs all three points
          }
          // All three points are offsets from the point where the curve starts; the current point
          // moves only in `Curve`.
          if (command == 'v')
            for (int i = 0; i < 6; i += 2) {
              p[i] = ClampToInt(int64_t{cx_} + p[i]);
              p[i + 1] = ClampToInt(int64_t{cy_} + p[i + 1]);
            }
          Curve(p);
        } while (!y_end_ && !*err_);
        return true;
      case 't': {
        // The offsets are summed into a single move, because each `Move` would add to the count:
        // "t10,20,5,5" from 0,0 moves once, to 15,25.
        int64_t x = cx_, y = cy_;
        do {
          int32_t dx, dy;
          if (!Pair(&dx, &dy)) return false;
          x = ClampToInt(x + dx);
          y = ClampToInt(y + dy);
        } while (!y_end_);
        Move(static_cast<int32_t>(x), static_cast<int32_t>(y));
        return true;
      }
      case 'x':
        CloseSubpath();
        return true;
      case 'e':
        return true;
      case 'n':
        return Flag("fs");
      case 'h':
        return Flag("adf");
      default:
        return false;
    }
  }

  // The second letter of a two-letter flag command.
  bool Flag(std::string_view seconds) {
    const int ch = text_[pos_];
    if (ch < 0 || seconds.find(static_cast<char>(ch)) == std::string_view::npos) return false;
    ++pos_;
    return true;
  }

  bool Pair(int32_t* x, int32_t* y) {
    *x = Value(&x_end_);
    // "m5" is refused for want of a y, while a missing number reads as 0, so "m,5" moves to 0,5.
    if (x_end_) return false;
    *y = Value(&y_end_);
    return true;
  }

  int32_t Value(bool* end) {
    bool negative = false;
    if (text_[pos_] == '+' || text_[pos_] == '-') negative = text_[pos_++] == '-';
    int64_t value = 0;
    for (; text_[pos_] >= '0' && text_[pos_] <= '9'; ++pos_) {
      const int64_t next = value * 10 + (text_[pos_] - '0');
      // Holding the value at the limit after every digit keeps a long number from overflowing 64
      // bits, and its negative still fits 32 bits.
      value = next > kCoordinateLimit ? kCoordinateLimit : next;
    }
    Separator(end);
    return static_cast<int32_t>(negative ? -value : value);
  }

  int32_t Measure(bool* end) {
    char number[64];
    size_t n = 0;
    if (text_[pos_] == '+' || text_[pos_] == '-') number[n++] = static_cast<char>(text_[pos_++]);
    while ((text_[pos_] >= '0' && text_[pos_] <= '9') || text_[pos_] == '.') {
      if (n < sizeof number) number[n++] = static_cast<char>(text_[pos_]);
      ++pos_;
    }
    double value = xml_number::LeadingNumber({number, n});
    // A unit is two letters right after the number; anything else is left to the separator.
    const int first = text_[pos_], second = text_[pos_ + 1];
    const char letters[2] = {static_cast<char>(first), static_cast<char>(second)};
    // The test is on the integers, because the casts to char could turn a wide character into a
    // letter.
    const bool ascii = first > 0 && first < 128 && second > 0 && second < 128;
    const xml_number::LengthUnit unit =
        ascii ? xml_number::UnitOf({letters, 2}) : xml_number::LengthUnit::kOther;
    if (IsPointListUnit(unit)) {
      // With a unit, 2pt become 40 twips; a number without one is taken as twips already.
      value = *xml_number::ScaleLength(value, unit, kTwips);
      pos_ += 2;
    }
    Separator(end);
    return xml_number::TruncateLength(value);
  }

  void Separator(bool* end) {
    if (text_[pos_] == ',')
      ++pos_;
    else
      *end = true;
  }

  // The segments below begin a sub-path at the current point when none is open.
  void Move(int32_t x, int32_t y) {
    ++count_;
    if (path_) path_->MoveTo(x, y, err_);
    cx_ = sx_ = x;
    cy_ = sy_ = y;
    open_ = true;
  }
  void Open() {
    // Text may draw without a move, at its beginning or after a close: "l10,0" alone becomes a
    // move to 0,0 and a line, and counts 2.
    if (!open_) Move(cx_, cy_);
  }
  void Line(int32_t x, int32_t y) {
    Open();
    ++count_;
    // `Open` may just have failed to add its move; the check keeps that status from being
    // overwritten.
    if (path_ && !*err_) path_->LineTo(x, y, err_);
    cx_ = x;
    cy_ = y;
  }
  void Curve(const int32_t* p) {
    Open();
    count_ += 3;
    if (path_ && !*err_) path_->CurveTo(p[0], p[1], p[2], p[3], p[4], p[5], err_);
    cx_ = p[4];
    cy_ = p[5];
  }
  void CloseSubpath() {
    if (!open_) return;
    ++count_;
    if (path_) path_->Close(err_);
    // Relative commands after a close are measured from the start of the closed sub-path.
    cx_ = sx_;
    cy_ = sy_;
    open_ = false;
  }

  // Held by reference: the wrapper must outlive the reader, and the temporaries made in `Parse`
  // and `ParsePoints` last until the call returns.
  const Chars& text_;
  _PATH* path_;
  int* err_;
  size_t pos_ = 0;
  bool x_end_ = false, y_end_ = false;
  bool open_ = false;
  int32_t cx_ = 0, cy_ = 0;  // the current point
  int32_t sx_ = 0, sy_ = 0;  // the start of the sub-path
  int count_ = 0;
};

template <class Chars>
int ParsePath(const Chars& chars, _PATH* path, int* err) {
  return Reader<Chars>(chars, path, err).Path();
}

template <class Chars>
int ParsePointList(const Chars& chars, _PATH* path, int* err) {
  return Reader<Chars>(chars, path, err).Points();
}

// Counts, then fills a path made for that many points.
template <class Parse>
Ref<_PATH> Build(void* app, int* err, Parse parse) {
  const int count = parse(nullptr);
  *err = ERR_OK;
  // Empty or unreadable text is no error here: the answer is null with status 0, so callers must
  // test the pointer as well.
  if (count < 1) return nullptr;
  Ref<_PATH> path = _PATH::New(app, count, err);
  if (*err) return nullptr;
  // A fill that fails drops the partly filled path; if it set no status of its own, `ERR_FAILED`
  // is reported.
  if (parse(path.get()) < 1) {
    if (*err == ERR_OK) *err = ERR_FAILED;
    return nullptr;
  }
  return path;
}

}  // namespace

int _V_PATH_Parse::Parse(std::string_view text, _PATH* path, int* err) {
  return ParsePath(ViewChars{text}, path, err);
}

int _V_PATH_Parse::Parse(const _STRING* text, _PATH* path, int* err) {
  *err = ERR_OK;
  if (!text) return 0;
  return ParsePath(StringChars{text}, path, err);
}

int _V_PATH_Parse::ParsePoints(std::string_view text, _PATH* path, int* err) {
  return ParsePointList(ViewChars{text}, path, err);
}

int _V_PATH_Parse::ParsePoints(const _STRING* text, _PATH* path, int* err) {
  *err = ERR_OK;
  if (!text) return 0;
  return ParsePointList(StringChars{text}, path, err);
}

Ref<_PATH> _V_PATH_Parse::Create_Path(void* app, _STRING* path_text, int* err, _STRING* coord_size) {
  // Absent text fails with a status, unlike empty text.
  if (!path_text) return Fail(err, ERR_FAILED, Ref<_PATH>());
  Ref<_PATH> path = Build(app, err, [&](_PATH* into) { return Parse(path_text, into, err); });
  if (path) {
    // Coordinates are stored as written, not scaled to `coord_size`; the path gets both source
    // texts along with its segments.
    path->SetPathStr(path_text);
    path->SetSizeStr(coord_size);
  }
  return path;
}

Ref<_PATH> _V_PATH_Parse::Create_Points(void* app, const _STRING* points, int* err) {
  if (!points) return Fail(err, ERR_FAILED, Ref<_PATH>());
  return Build(app, err, [&](_PATH* into) { return ParsePoints(points, into, err); });
}

}  // namespace zq
