// The status word that every fallible operation takes as its last argument.
#pragma once

namespace zq {

/// Status values. The low 28 bits carry one condition, the top four bits flags of search.
enum Status : int {
  ERR_OK = 0,
  ERR_INTERRUPTED = -1,  // a step stopped by its stop flag; reported as 0
  ERR_FAILED = 1,        // cannot be done in this state
  ERR_CONTINUE = 2,      // step done, more to do; never reaches the host
  ERR_NO_MEMORY = 4,
  ERR_NO_IMAGE_MEMORY = 12,  // pixels of a picture could not be had; carries ERR_NO_MEMORY's bit
  ERR_BAD_ARGUMENT = 16,
  ERR_FILE_OPEN = 32,
  ERR_UNKNOWN_FORMAT = 64,
  ERR_OLD_FILE_VERSION = 128,
  ERR_CORRUPT = 256,
  ERR_NOT_SUPPORTED = 512,
  ERR_PASSWORD_REQUIRED = 1024,
  ERR_FONT_ENGINE = 2048,
  ERR_FONT_FILE = 4096,
  ERR_ENCRYPTED = 8192,
  ERR_FILE_CREATE = 0x4000,
  ERR_BUSY = 0x10000,
  ERR_SHEET_MISSING = 0x20000,
  ERR_FORMULA_VALUE = 0x40000,
  ERR_FIND_RUNNING = 0x80000,
  ERR_THREAD_CREATE = 0x200000,
  ERR_PAGE_INCOMPLETE = 0x400000,
  ERR_NO_VIEWER_SLOT = 0x800000,
  ERR_TOO_MANY_RENDERERS = 0x4000000,
  ERR_NOT_FOUND = 0x10000000,
  ERR_FOUND = 0x20000000,
  ERR_FIND_END = 0x40000000,
};

/// The top four bits: result flags of search that pass through job drivers.
constexpr int ERR_FLAG_MASK = static_cast<int>(0xF0000000u);

/// Whether `status` is a shortage of memory (general or for pictures): the one failure that a
/// part of a page may not swallow, since the page would pass for whole.
inline bool ShortOfMemory(int status) { return status == ERR_NO_MEMORY || status == ERR_NO_IMAGE_MEMORY; }

/// Sets the status and returns, for `return Fail(err, ERR_CORRUPT);` in void functions.
inline void Fail(int* err, int status) { *err = status; }

/// Sets the status and returns `value`, for functions with a result.
template <class T>
inline T Fail(int* err, int status, T value) {
  *err = status;
  return value;
}

}  // namespace zq
