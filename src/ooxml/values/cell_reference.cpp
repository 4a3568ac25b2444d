#include "ooxml/values/cell_reference.h"

#include <algorithm>

namespace zq {
namespace {

constexpr int64_t kGridColumns = 16384;
constexpr int64_t kGridRows = 1048576;
constexpr int kOutsideGrid = -2;

// Column letters ("$AB") then row digits ("$12") from `at`, either of them left out; answers the
// position after them. A part left out is -1, one beyond the grid `kOutsideGrid`.
size_t ReadCorner(std::span<const uint16_t> text, size_t at, int* col, int* row) {
  *col = *row = -1;
  if (at < text.size() && text[at] == '$') ++at;
  int64_t c = 0, r = 0;
  size_t letters = 0, digits = 0;
  // The counts stop the sums long before they could overflow; the grid test below does the rest.
  while (at < text.size() && text[at] >= 'A' && text[at] <= 'Z' && letters < 4) {
    c = c * 26 + (text[at++] - 'A' + 1);
    ++letters;
  }
  if (letters && at < text.size() && text[at] == '$') ++at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 8) {
    r = r * 10 + (text[at++] - '0');
    ++digits;
  }
  if (letters) *col = c <= kGridColumns ? static_cast<int>(c - 1) : kOutsideGrid;
  if (digits) *row = r >= 1 && r <= kGridRows ? static_cast<int>(r - 1) : kOutsideGrid;
  return at;
}

// The end of a sheet name in quotes that starts the text: the apostrophe that is not doubled.
size_t QuoteEnd(std::span<const uint16_t> text) {
  size_t at = 1;
  while (at < text.size()) {
    if (text[at] != '\'') {
      ++at;
    } else if (at + 1 < text.size() && text[at + 1] == '\'') {
      at += 2;
    } else {
      break;
    }
  }
  return at;
}

}  // namespace

bool ReadCellArea(std::span<const uint16_t> text, CellReferenceText* out) {
  text = text.first(std::find(text.begin(), text.end(), ',') - text.begin());
  int c1, r1, c2, r2;
  size_t at = ReadCorner(text, 0, &c1, &r1);
  if (at < text.size() && text[at] == ':') {
    at = ReadCorner(text, at + 1, &c2, &r2);
  } else {
    // Whole columns and rows are written as runs ("$C:$C"): a lone "ABC" or "$12" is a name or
    // a number, not a place.
    if (c1 < 0 || r1 < 0) return false;
    c2 = c1;
    r2 = r1;
  }
  if (at != text.size() || std::min({c1, c2, r1, r2}) == kOutsideGrid) return false;
  // Both ends name the same kind of place: cells, whole columns or whole rows.
  if ((c1 < 0) != (c2 < 0) || (r1 < 0) != (r2 < 0) || (c1 < 0 && r1 < 0)) return false;
  out->first_col = std::min(c1, c2);
  out->last_col = std::max(c1, c2);
  out->first_row = std::min(r1, r2);
  out->last_row = std::max(r1, r2);
  return true;
}

bool ReadCellReference(std::span<const uint16_t> text, CellReferenceText* out) {
  *out = {};
  if (!text.empty() && text[0] == '\'') {
    // A quoted name may hold "!" and "," of its own.
    const size_t end = QuoteEnd(text);
    if (end + 1 >= text.size() || text[end + 1] != '!') return false;
    out->sheet = text.subspan(1, end - 1);
    out->quoted = true;
    return ReadCellArea(text.subspan(end + 2), out);
  }
  // An unquoted name holds no ",": a "!" after the first item of a list is not this item's.
  text = text.first(std::find(text.begin(), text.end(), ',') - text.begin());
  const auto bang = std::find(text.begin(), text.end(), '!');
  if (bang == text.end()) return ReadCellArea(text, out);
  const size_t at = static_cast<size_t>(bang - text.begin());
  out->sheet = text.first(at);
  return ReadCellArea(text.subspan(at + 1), out);
}

}  // namespace zq
