/*
 * Finds the formatting run that covers a byte offset. ReadBinTable must come first and lists the
 * pages; Locate then searches the loaded page and, failing that, has FindPage choose another,
 * LoadPage read it and Describe decode the matching run. The page buffer, its runs, crun_,
 * current_ and run_cursor_ all belong to the one loaded page. A returned grpprl points into that
 * buffer, so it holds only until another page is loaded.
 */
#include "word/doc/property_sheets.h"

#include <cstring>

#include "base/io/byte_cursor.h"

namespace zq {
namespace {
// Runs a page may hold: the FCs and entries must leave room for the crun byte.
constexpr int kMaxParaRuns = 29;
// 101 runs take 102 * 4 + 101 = 509 of the 511 bytes before the crun byte; 102 would take 514. For
// paragraphs, 29 runs take 120 + 377 = 497.
constexpr int kMaxCharRuns = 101;
constexpr int kParaEntrySize = 13;  // bOffset and the paragraph height
}  // namespace

void _W_FKP_SHEET::ReadBinTable(std::span<const uint8_t> plc, int64_t main_size, int* err) {
  *err = ERR_OK;
  // A 20-byte table gives (20 - 4) / 8 = 2 pages: three FCs, then two page numbers.
  const int64_t n = plc.size() >= 4 ? (static_cast<int64_t>(plc.size()) - 4) / 8 : 0;
  if (n <= 0) return Fail(err, ERR_CORRUPT);
  ByteCursor fcs(plc);
  ByteCursor pns(plc.subspan(static_cast<size_t>(4 * (n + 1))));
  pages_.Reserve(static_cast<int>(n), err);
  if (*err) return;
  uint32_t fc = fcs.U32();
  for (int64_t i = 0; i < n; ++i) {
    Page page;
    page.fc = fc;
    fc = fcs.U32();
    page.fc_end = fc;
    // Only the low 22 bits are the page number; page 3 lies at offset 1536.
    const uint32_t pn = pns.U32() & 0x3FFFFF;
    page.offset = int64_t{pn} * kPageSize;
    if (page.offset + kPageSize > main_size) return Fail(err, ERR_CORRUPT);
    pages_.Add(page, err);
  }
}

uint32_t _W_FKP_SHEET::NextCoveredFc(uint32_t fc, uint32_t limit) const {
  for (const Page& page : pages_)
    if (page.fc > fc && page.fc < limit) limit = page.fc;
  // A gap between the runs of a page ends where the next run begins.
  for (const Run& run : runs_)
    if (run.fc > fc && run.fc < limit) limit = run.fc;
  return limit;
}

int _W_FKP_SHEET::FindPage(uint32_t fc) const {
  // Pages are in FC order; a page's range is only a hint, its runs say what it holds.
  int lo = 0, hi = pages_.Size() - 1, found = -1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (pages_[mid].fc <= fc) {
      found = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  if (found >= 0 && fc < pages_[found].fc_end) return found;
  // Ranges may overlap: with pages 0-500 and 100-200, the search for 300 ends on the second, which
  // stops short, and this scan finds the first.
  for (int i = 0; i < pages_.Size(); ++i)
    if (pages_[i].fc <= fc && fc < pages_[i].fc_end) return i;
  return -1;
}

void _W_FKP_SHEET::LoadPage(StreamWindow& main, int index, int* err) {
  *err = ERR_OK;
  // Dropped before anything is read, so that after an early return below Locate does not search
  // the old runs against a changed buffer.
  current_ = -1;
  runs_.Clear();
  const Page& page = pages_[index];
  if (!main.Holds(page.offset, kPageSize)) return Fail(err, ERR_CORRUPT);
  main.Copy(page.offset, page_, err);
  if (*err) return;
  const int crun = page_[kPageSize - 1];
  const int max = kind_ == kFkpPara ? kMaxParaRuns : kMaxCharRuns;
  if (crun < 1 || crun > max) return Fail(err, ERR_CORRUPT);
  ByteCursor fcs(page_, kPageSize);
  const int entries = (crun + 1) * 4;
  const int entry_size = kind_ == kFkpPara ? kParaEntrySize : 1;
  runs_.Reserve(crun, err);
  if (*err) return;
  uint32_t fc = fcs.U32();
  for (int i = 0; i < crun; ++i) {
    Run run;
    run.fc = fc;
    fc = fcs.U32();
    run.fc_end = fc;
    // The entries follow the crun + 1 FCs: with two paragraph runs they start at bytes 12 and 25.
    // Only the first byte of each is kept.
    run.b_offset = page_[entries + i * entry_size];
    runs_.Add(run, err);
  }
  crun_ = crun;
  current_ = index;
  run_cursor_ = 0;
}

void _W_FKP_SHEET::Describe(int i, WFkpRun* out, int* err) const {
  const Run& run = runs_[i];
  out->fc = run.fc;
  out->fc_end = run.fc_end;
  out->key = run.b_offset;
  out->istd = -1;
  out->grpprl = {};
  out->page = current_;
  // Offset 0 means the run has no modifiers, which is not an error: the style stays -1 and the
  // list empty.
  if (run.b_offset == 0) return;
  // The stored offset counts two-byte units, so 240 means byte 480.
  const int p = run.b_offset * 2;
  if (kind_ == kFkpPara) {
    const int arrays = (crun_ + 1) * 4 + kParaEntrySize * crun_;
    // Modifiers that began before the end of the arrays would overlap the FCs and entries.
    if (p > kPageSize - 3 || p < arrays) return Fail(err, ERR_CORRUPT);
    int cb = page_[p];
    int data = p + 1;
    // A count of 5 means 9 bytes: two for the style and seven of modifiers. When the count is 0
    // the next byte counts instead, without the minus one: 4 there means 8 bytes.
    int size = 2 * cb - 1;
    if (cb == 0) {
      cb = page_[p + 1];
      data = p + 2;
      size = 2 * cb;
    }
    // The style needs two bytes, and the last byte of the page is crun, not data.
    if (size < 2 || data + size > kPageSize - 1) return Fail(err, ERR_CORRUPT);
    out->istd = page_[data] | (page_[data + 1] << 8);
    out->grpprl = std::span<const uint8_t>(page_ + data + 2, static_cast<size_t>(size - 2));
  } else {
    const int arrays = (crun_ + 1) * 4 + crun_;
    if (p < arrays || p > kPageSize - 2) return Fail(err, ERR_CORRUPT);
    const int cb = page_[p];
    if (p + 1 + cb > kPageSize - 1) return Fail(err, ERR_CORRUPT);
    out->grpprl = std::span<const uint8_t>(page_ + p + 1, static_cast<size_t>(cb));
  }
}

bool _W_FKP_SHEET::Locate(StreamWindow& main, uint32_t fc, WFkpRun* run, int* err) {
  *err = ERR_OK;
  // Within the current page first: it usually holds the next run too.
  for (int pass = 0; pass < 2; ++pass) {
    if (current_ >= 0) {
      const int n = runs_.Size();
      // The cursor only helps while offsets rise; a request before its run starts again from the
      // first.
      if (run_cursor_ >= n || runs_[run_cursor_].fc > fc) run_cursor_ = 0;
      for (int i = run_cursor_; i < n; ++i) {
        if (runs_[i].fc <= fc && fc < runs_[i].fc_end) {
          run_cursor_ = i;
          Describe(i, run, err);
          return !*err;
        }
      }
    }
    if (pass == 1) break;
    const int page = FindPage(fc);
    if (page < 0) return false;
    // Loading the same page again would give the same runs, so this is a gap: false with status 0.
    if (page == current_) return false;  // the page's runs do not hold it
    LoadPage(main, page, err);
    if (*err) return false;
  }
  return false;
}

}  // namespace zq
