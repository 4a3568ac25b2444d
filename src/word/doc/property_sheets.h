// The formatted disk pages of a Word 97-2003 file: 512-byte pages in the main stream that give
// the paragraph (PAPX) and character (CHPX) modifiers of ranges of text bytes, found through a
// bin table. One sheet reads both kinds; it keeps one page at a time.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/storage/stream_window.h"

namespace zq {

enum WFkpKind : int { kFkpPara = 0, kFkpChar = 1 };

/// One run of a page: its byte range and its modifiers.
struct WFkpRun {
  uint32_t fc = 0, fc_end = 0;
  int32_t key = 0;    // the run's place in the page: runs that share it share their modifiers
  int32_t istd = -1;  // paragraph runs: the paragraph style
  std::span<const uint8_t> grpprl;
  int32_t page = -1;  // the page index, for callers that cache per page
};

class _W_FKP_SHEET final : public _BASE_CLASS {
 public:
  static Owned<_W_FKP_SHEET> New(void* app, int kind, int* err) { return Make<_W_FKP_SHEET>(app, err, kind); }
  void Construct(int kind, int* err) {
    kind_ = kind;
    pages_.SetApp(app());
    runs_.SetApp(app());
  }

  static constexpr int kPageSize = 512;

  /// Reads the bin table (n + 1 FCs, n page numbers); `ERR_CORRUPT` when it holds no page or
  /// names a page outside the main stream of `main_size` bytes.
  void ReadBinTable(std::span<const uint8_t> plc, int64_t main_size, int* err);

  /// The run holding `fc`, loading its page from `main` when needed. False with status 0 when no
  /// page covers `fc`; `ERR_CORRUPT` for a damaged page.
  bool Locate(StreamWindow& main, uint32_t fc, WFkpRun* run, int* err);

  int PageCount() const { return pages_.Size(); }
  /// The first FC above `fc` at which a page or a run of the loaded page begins, or `limit`
  /// when none begins before it.
  uint32_t NextCoveredFc(uint32_t fc, uint32_t limit) const;

 private:
  struct Page {
    uint32_t fc = 0, fc_end = 0;
    int64_t offset = 0;
  };
  struct Run {
    uint32_t fc = 0, fc_end = 0;
    uint8_t b_offset = 0;
  };
  int FindPage(uint32_t fc) const;
  void LoadPage(StreamWindow& main, int index, int* err);
  void Describe(int i, WFkpRun* run, int* err) const;

  int kind_ = kFkpPara;
  Array<Page> pages_;
  int current_ = -1;
  uint8_t page_[kPageSize] = {};
  Array<Run> runs_;
  int crun_ = 0;
  mutable int run_cursor_ = 0;
};

}  // namespace zq
