/*
 * Turns a built-in table style name into an index and works out, cell by cell, which theme colours
 * and border formats the style gives. GroupOf splits the index into a group of seven and a place k
 * within it, and these two select colour token and shade. Fill and TextColor then ask RegionOf
 * which part of the table the cell lies in, while the two border queries compare the cell with the
 * range itself. Rows and columns are sheet coordinates, not offsets into the range.
 */
#include "sheet/model/table.h"

namespace zq {

namespace {

/// The decimal number that fills `rest` (first digit 1-9), or -1.
int WholeNumber(std::span<const uint16_t> rest) {
  // Three digits at most keep n far inside int. A leading zero is refused, so "7" gives 7 while
  // "07" gives -1.
  if (rest.empty() || rest.size() > 3 || rest[0] < '1' || rest[0] > '9') return -1;
  int n = 0;
  for (uint16_t c : rest) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool StartsWith(std::span<const uint16_t> s, const char* prefix, size_t n) {
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (s[i] != static_cast<unsigned char>(prefix[i])) return false;
  return true;
}

}  // namespace

int _X_TABLE::StyleIndex(std::span<const uint16_t> name) {
  struct Family {
    const char* prefix;
    size_t length;
    int count;
    int base;
  };
  static constexpr Family kFamilies[] = {
      {"TableStyleLight", 15, 21, -1},
      {"TableStyleMedium", 16, 28, 20},
      {"TableStyleDark", 14, 11, 48},
  };
  // The prefixes exclude each other, so the first match decides: "TableStyleMedium2" leaves 2, and
  // 2 + 20 gives index 22, while "TableStyleDark12" exceeds the count of 11 and gives -1.
  for (const Family& f : kFamilies) {
    if (!StartsWith(name, f.prefix, f.length)) continue;
    const int n = WholeNumber(name.subspan(f.length));
    return n >= 1 && n <= f.count ? n + f.base : -1;
  }
  return -1;
}

}  // namespace zq

namespace zq {

namespace {

// The order matters: GroupOf casts style / 7 straight to this enum, so an entry moved or inserted
// would shift the groups after it.
enum Group : int {
  kLight1,
  kLight8,
  kLight15,
  kMedium1,
  kMedium8,
  kMedium15,
  kMedium22,
  kDark1,
  kDark8,
  kNoGroup
};

/// The group of seven a style belongs to, and its place in it (Dark8-11 are places 0-3).
Group GroupOf(int style, int* k) {
  *k = 0;
  if (style < 0 || style >= _X_TABLE::kStyles) return kNoGroup;
  // The last group has only four styles, so k stays within the four rows of kRows in Fill. For the
  // rest, style 30 gives group 30 / 7 = 4, kMedium8, and place 30 % 7 = 2.
  if (style >= 56) {
    *k = style - 56;
    return kDark8;
  }
  *k = style % 7;
  return static_cast<Group>(style / 7);
}

/// dk1 for the first style of a group, accent k for the others; `B` the same with lt1.
int A(int k) { return k == 0 ? ThemeRef::kDk1 : ThemeRef::Accent(k); }
int B(int k) { return k == 0 ? ThemeRef::kLt1 : ThemeRef::Accent(k); }

bool HasTotals(Group g) { return g == kMedium8 || g == kDark1; }
bool HasEdgeColumns(Group g) { return g == kMedium8 || g == kMedium15 || g == kDark1; }

}  // namespace

// The tests run from strongest to weakest and the first that holds decides, so a header cell in
// the first column is still kHeader. Totals and edge columns are reported only for the groups that
// set them apart; in other groups such cells fall through to the stripes.
int _X_TABLE::RegionOf(int row, int col) const {
  int k;
  const Group g = GroupOf(style, &k);
  const int offset = row - range.first_row;
  if (offset >= 0 && offset < header_rows) return kHeader;
  if (HasTotals(g) && totals_shown && row > range.last_row - totals_rows) return kTotals;
  if (HasEdgeColumns(g) &&
      ((first_column && col == range.first_col) || (last_column && col == range.last_col)))
    return kEdgeColumn;
  const int d = offset - header_rows;
  // d counts body rows from 0. With both kinds of stripes on, even rows are banded whole and odd
  // rows are banded only in even columns.
  if (d % 2 == 0 && row_stripes) return kBanded;
  if ((col - range.first_col) % 2) return kPlain;
  return column_stripes ? kBanded : kPlain;
}

ThemeRef _X_TABLE::Fill(int row, int col) const {
  int k;
  const Group g = GroupOf(style, &k);
  if (!IsOk() || g == kNoGroup) return {};
  const int region = RegionOf(row, col);
  const ThemeRef banded_light = {k == 0 ? ThemeRef::kLt1 : ThemeRef::Accent(k), k == 0 ? 2 : 1};
  const ThemeRef banded_medium = {k == 0 ? ThemeRef::kLt1 : ThemeRef::Accent(k), k == 0 ? 4 : 2};
  switch (g) {
    case kLight1:
    case kLight15:
      return region == kBanded ? banded_light : ThemeRef{};
    case kLight8:
      return region == kHeader ? ThemeRef{A(k), 0} : ThemeRef{};
    case kMedium1:
      return region == kHeader ? ThemeRef{A(k), 0} : region == kBanded ? banded_light : ThemeRef{};
    case kMedium8:
    case kMedium15:
    case kMedium22:
      switch (region) {
        case kHeader:
          return g == kMedium22 ? ThemeRef{B(k), 1} : ThemeRef{A(k), 0};
        case kBanded:
          return banded_medium;
        case kPlain:
          return {B(k), 1};
        default:
          return {A(k), 0};  // totals and edge columns
      }
    case kDark1: {
      if (region == kHeader) return {ThemeRef::kDk1, 0};
      // Both arrays are indexed by the Region value and so depend on that enum's order. Slot 0 is
      // not read, because the header has already returned.
      static constexpr int kFirst[] = {0, 3, 1, 4, 3};   // Dark1 by region
      static constexpr int kOthers[] = {0, 4, 0, 5, 4};  // Dark2-7
      return {A(k), k == 0 ? kFirst[region] : kOthers[region]};
    }
    case kDark8: {
      struct Row {
        int header, body;
        int banded_variant, plain_variant;
      };
      static constexpr Row kRows[] = {{ThemeRef::kDk1, ThemeRef::kLt1, 4, 1},
                                      {ThemeRef::Accent(2), ThemeRef::Accent(1), 2, 1},
                                      {ThemeRef::Accent(4), ThemeRef::Accent(3), 2, 1},
                                      {ThemeRef::Accent(6), ThemeRef::Accent(5), 2, 1}};
      const Row& r = kRows[k];
      if (region == kHeader) return {r.header, 0};
      return {r.body, region == kBanded ? r.banded_variant : r.plain_variant};
    }
    default:
      return {};
  }
}

ThemeRef _X_TABLE::TextColor(int row, int col) const {
  int k;
  const Group g = GroupOf(style, &k);
  if (!IsOk() || g == kNoGroup) return {ThemeRef::kDk1, 0};
  const int region = RegionOf(row, col);
  switch (g) {
    case kLight1:
      return {k == 0 ? ThemeRef::kDk1 : ThemeRef::Accent(k), 0};
    case kLight8:
    case kMedium1:
    case kMedium8:
    case kMedium15:
      return {
          region == kHeader || region == kTotals || region == kEdgeColumn ? ThemeRef::kLt1 : ThemeRef::kDk1,
          0};
    case kDark1:
      return {ThemeRef::kLt1, 0};
    default:
      return {ThemeRef::kDk1, 0};
  }
}

ThemeRef _X_TABLE::BorderColor(int row, int col, int side) const {
  int k;
  const Group g = GroupOf(style, &k);
  // A side is on the outline only where it faces out: the left side of the first column is, its
  // right side is not.
  const bool outline = (side == 0 && col == range.first_col) || (side == 1 && row == range.first_row) ||
                       (side == 2 && col == range.last_col) || (side == 3 && row == range.last_row);
  if (outline || side < 0 || side > 3 || g == kNoGroup) return {ThemeRef::kDk1, 0};
  switch (g) {
    case kLight1:
    case kLight8:
    case kLight15:
    case kMedium1:
    case kMedium22:
      return {A(k), 0};
    case kMedium15:
      return {ThemeRef::kDk1, 0};
    case kMedium8:
    case kDark1:
      return {ThemeRef::kLt1, 0};
    default:  // Dark8-11
      // Places 1, 2 and 3 give accents 1, 3 and 5, matching the body colours of these styles in
      // Fill.
      return {k == 0 ? ThemeRef::kDk1 : ThemeRef::Accent(2 * k - 1), 0};
  }
}

// An invalid range leaves both outputs untouched. The format chosen may itself be -1, so *edge
// counts only when the result is true.
bool _X_TABLE::BorderSource(int row, int col, int side, int* dxf, int* edge) const {
  if (!IsOk()) return false;
  int k;
  const Group g = GroupOf(style, &k);
  *dxf = -1;
  switch (side) {
    case 0:
      if (col == range.first_col) *dxf = table_border_dxf, *edge = 0;
      break;
    case 1:
      if (row == range.first_row)
        *dxf = table_border_dxf, *edge = 1;
      else if (HasTotals(g) && totals_shown && row > range.last_row - totals_rows)
        *dxf = totals_border_dxf, *edge = 1;
      break;
    case 2:
      if (col == range.last_col) *dxf = table_border_dxf, *edge = 2;
      break;
    case 3:
      // The table's own edge goes before the header line. With first_row 4 and two header rows,
      // the header line lies under row 5, since 5 + 1 == 4 + 2.
      if (row == range.last_row)
        *dxf = table_border_dxf, *edge = 3;
      else if (header_rows > 0 && row + 1 == range.first_row + header_rows)
        *dxf = header_border_dxf, *edge = 3;
      break;
    default:
      break;
  }
  return *dxf >= 0;
}

}  // namespace zq
