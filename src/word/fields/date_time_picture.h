// Date-time pictures of DATE and TIME fields ("d MMMM yyyy", "h:mm AM/PM"): parsed into date
// and time segments of tokens and written for one calendar time. Letters that are no tokens
// ("D", "Y", "S") and text in single quotes are written as they stand; "h" counts 0-23 unless the
// segment has an AM/PM token, "H" always does.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/numbers/date_names.h"
#include "base/objects/object.h"
#include "base/strings/text_str.h"

namespace zq {

class _W_FORMAT_DATETIME final : public _BASE_CLASS {
 public:
  static Owned<_W_FORMAT_DATETIME> New(void* app, std::span<const uint16_t> picture, int* err) {
    return Make<_W_FORMAT_DATETIME>(app, err, picture);
  }
  void Construct(std::span<const uint16_t> picture, int* err);

  /// Appends the picture written for `time` to `out`.
  void Format(const CalendarTime& time, _TEXT_STR* out, int* err) const;

  /// A run of date or of time tokens, with the literal characters between them.
  struct Segment {
    bool time = false;
    bool twelve_hour = false;  // a time segment with an AM/PM token
    int first = 0;             // its codes in `codes_`
    int count = 0;
  };

 private:
  int ParseSegment(std::span<const uint16_t> p, int at, int* err);
  void AddCode(int code, int* err) { codes_.Add(code, err); }
  void WriteCode(const Segment& segment, int code, const CalendarTime& t, _TEXT_STR* out, int* err) const;

  Array<Segment> segments_;
  Array<int32_t> codes_;  // UTF-16 units are literal characters, kToken + n are tokens
};

/// `picture` written for `time` as a new UTF-16 text; null with ERR_NO_MEMORY when memory runs
/// out. An empty picture gives an empty text.
Owned<_TEXT_STR> MakeDateTimeString(void* app, std::span<const uint16_t> picture, const CalendarTime& time,
                                    int* err);

}  // namespace zq
