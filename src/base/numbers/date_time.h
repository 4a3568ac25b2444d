// `_DateTime`: one calendar date and time of day in the device's time zone, split into fields.
// Made from the clock, from a 64-bit file time of a property set, or from calendar fields.
#pragma once

#include <cstdint>

#include "base/objects/object.h"

namespace zq {

class _DateTime final : public _BASE_CLASS {
 public:
  /// The current local time.
  static Owned<_DateTime> GetDate(void* app, int* err);
  /// A file time (100 ns units since 1601-01-01 UTC), high half first; null (status 0) when the
  /// platform cannot convert it.
  static Owned<_DateTime> FileTime(void* app, uint32_t high, uint32_t low, int* err);
  /// Calendar fields, normalised (month 13 is January of the next year); null as above.
  static Owned<_DateTime> FileTime(void* app, int year, int month, int day, int hour, int minute, int second,
                                   int* err);

  void getTime();
  /// 1 when converted; else the fields hold 1900-01-01 00:00:00 and the result is 0.
  int fromFileTime(uint32_t high, uint32_t low);
  int fromFileTime(int year, int month, int day, int hour, int minute, int second);

  int year = 0;
  int month = 0;    // 1-12
  int day = 0;      // 1-31
  int weekday = 0;  // 1-7, 1 Sunday
  int hour = 0, minute = 0, second = 0;

 private:
  void SetDefault();
  int FromSeconds(int64_t seconds);
};

}  // namespace zq
