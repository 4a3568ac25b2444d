// The thin layer between the engine and the operating system: mutex handles, the tick count
// that every time budget is measured in, random numbers, the debug log, file existence and
// deletion, the host's package name, and the maths library. Nothing else calls the system.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/platform/mutex.h"

namespace zq {

// ---- mutexes (not recursive); a null mutex is ignored

/// A mutex from the engine's allocator; null with ERR_NO_MEMORY on a shortage.
Mutex* vorn_create_mutex(void* app, int* err);
void vorn_delete_mutex(void* app, Mutex* mutex);
int vorn_lock_mutex(Mutex* mutex);
int vorn_unlock_mutex(Mutex* mutex);

// ---- time

/// Processor time of the whole process in milliseconds, wrapping at 32 bits. Not wall-clock
/// time: waiting does not advance it, busy threads advance it together. Compare differences only.
uint32_t ext_gettickcount();
inline void ext_tickcount_init() {}
/// Wall-clock microseconds from an arbitrary start, never going back; read without a system call.
uint64_t ext_wall_micros();
/// The most processors the process's threads can run on at once (at least 1): over a stretch of
/// wall-clock time the process clock advances by at most this many times as much.
int ext_processor_count();

// ---- random numbers, log

/// 0 to 2^31 - 1 from the system generator, never seeded by the engine.
int ext_rand();

/// One printf-style debug message under the engine's tag: the Android log on the phone; elsewhere
/// quiet unless the environment variable ZQ_LOG is set, then standard error.
void zqlog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- files

/// 1 when `path` names a regular file that can be opened for reading (never a directory).
int ext_is_exists(const char* path);
/// 0 when the file was removed, -1 otherwise.
int ext_delete_file(const char* path);
/// Temporary names are made by their users; these make none.
inline int ext_get_tempfilename() { return 0; }
inline int ext_get_tempfilename_w() { return 0; }

// ---- the host's package file

/// Keeps at most 119 bytes of `name` in the process-wide package path.
void ext_asset_name(const char* name);
const char* ext_asset_path();

// ---- maths

inline double ext_sqrt(double x) { return std::sqrt(x); }
inline double ext_pow(double x, double y) { return std::pow(x, y); }
inline double ext_sin(double x) { return std::sin(x); }
inline double ext_cos(double x) { return std::cos(x); }
inline double ext_tan(double x) { return std::tan(x); }
inline double ext_asin(double x) { return std::asin(x); }
inline double ext_acos(double x) { return std::acos(x); }
inline double ext_atan(double x) { return std::atan(x); }
inline double ext_atan2(double y, double x) { return std::atan2(y, x); }
inline double ext_sinh(double x) { return std::sinh(x); }
inline double ext_cosh(double x) { return std::cosh(x); }
inline double ext_tanh(double x) { return std::tanh(x); }
inline double ext_exp(double x) { return std::exp(x); }
inline double ext_log(double x) { return std::log(x); }
inline double ext_log10(double x) { return std::log10(x); }
inline double ext_ceil(double x) { return std::ceil(x); }
inline double ext_floor(double x) { return std::floor(x); }
inline double ext_fmod(double x, double y) { return std::fmod(x, y); }
inline double ext_modf(double x, double* whole) { return std::modf(x, whole); }
/// Clears the sign bit, also of NaN and -0.0.
inline double ext_fabs(double x) { return std::fabs(x); }
inline int ext_isfinite(double x) { return std::isfinite(x) ? 1 : 0; }

}  // namespace zq
