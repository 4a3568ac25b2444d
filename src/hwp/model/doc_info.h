// The shared tables of an HWP document: every paragraph, run and control refers into them by
// index. Plain data: the readers fill them, layout and drawing read them.
//
// Lengths are in 1/7200 inch, colours 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/objects/object.h"
#include "base/strings/string.h"

namespace zq {

constexpr int kHwpScripts = 7;
constexpr int kHwpCounts = 15;
constexpr int kHwpNumberLevels = 7;

/// The order of the ID-mapping counts.
enum HwpCount {
  kCountBinData = 0,
  kCountFaces = 1,  // seven counts, one per script
  kCountBorderFills = 8,
  kCountCharShapes = 9,
  kCountTabs = 10,
  kCountNumberings = 11,
  kCountBullets = 12,
  kCountParaShapes = 13,
  kCountStyles = 14,
};

/// A BinData item: a linked file, an embedded stream or a storage.
struct HwpBinItem {
  uint16_t properties = 0;
  int32_t id = -1;    // -1 for a link
  Ref<_STRING> name;  // the path of a link, or the extension of an embedded item
  int Kind() const { return properties & 0xF; }
  /// Bits 4-5: 0 as the file says, 1 always compressed, 2 never.
  int Compression() const { return (properties >> 4) & 3; }
};

struct HwpFaceName {
  uint8_t properties = 0;
  uint8_t alt_kind = 0;
  Ref<_STRING> name, alt_name, default_name;
};

struct HwpLine {
  uint8_t kind = 0;
  uint8_t width = 0;
  uint32_t colour = 0xFFFFFFFF;
};

/// The fill of a border fill: a brush, a gradient and a picture, each optional.
struct HwpFill {
  uint32_t kinds = 0;  // bit 0 brush, bit 1 picture, bit 2 gradient
  // brush
  uint32_t background = 0, pattern_colour = 0;
  int32_t pattern = -1;
  // gradient
  uint8_t shade_kind = 0;
  int32_t angle = 0, centre_x = 0, centre_y = 0, blur_step = 0, blur_centre = 50;
  int32_t colour_count = 0;
  int32_t positions[10] = {};
  uint32_t colours[10] = {};
  // picture
  int8_t fill_mode = -1, brightness = 0, contrast = 0;
  uint8_t effect = 0;
  int32_t picture_id = 0;

  bool HasBrush() const { return kinds & 1; }
  bool HasPicture() const { return kinds & 2; }
  bool HasShade() const { return kinds & 4; }
  /// Stored positions for more than two colours; 0 and 10000 for two; -1 outside.
  int32_t PosAt(int i) const;
};

/// The drawn width of a border line kind whose pattern needs more than one stroke.
int HwpLineWeight(int kind);

struct HwpBorderFill {
  uint16_t properties = 0;
  HwpLine sides[4];  // left, right, top, bottom
  HwpLine diagonal;
  HwpFill fill;
  bool IsBorderNull() const;
  bool IsBorderAll() const;
};

struct HwpCharShape {
  uint16_t faces[kHwpScripts] = {};
  uint8_t ratios[kHwpScripts] = {100, 100, 100, 100, 100, 100, 100};
  int8_t spacings[kHwpScripts] = {};
  uint8_t sizes[kHwpScripts] = {100, 100, 100, 100, 100, 100, 100};
  int8_t offsets[kHwpScripts] = {};
  int32_t base_size = 1000;  // 1/100 point
  uint32_t properties = 0;
  int8_t shadow_x = 0, shadow_y = 0;
  uint32_t text_colour = 0, underline_colour = 0, shade_colour = 0xFFFFFFFF, shadow_colour = 0;
  int32_t border_fill = 0;  // 1-based, 0 none

  bool Italic() const { return properties & 1; }
  bool Bold() const { return properties & 2; }
  /// 1 superscript, 2 subscript, 0 neither.
  int ScriptType() const { return (properties & (1u << 15)) ? 1 : (properties & (1u << 16)) ? 2 : 0; }
  /// The height in 1/600 inch; super- and subscripts are drawn smaller.
  int32_t HeightForScript() const {
    return ScriptType() ? static_cast<int32_t>(int64_t{base_size} * 650 / 12000) : base_size / 12;
  }
  bool operator==(const HwpCharShape& other) const;
  /// A hash of the fields `==` compares.
  uint32_t Hash() const;
};

struct HwpTab {
  int32_t position = 0;
  uint8_t kind = 0;
  uint8_t leader = 0;
};

struct HwpTabDef {
  uint32_t properties = 0;
  Array<HwpTab> tabs;
};

struct HwpNumberLevel {
  uint32_t properties = 0;
  int16_t width_adjust = 0, text_offset = 0;
  int32_t char_shape = -1;
  Ref<_STRING> format;
  /// The number shape (bits 5 and up).
  int Shape() const { return static_cast<uint16_t>(properties >> 5); }
};

/// The number-format code of an HWP number shape (numberings and notes); 0 for unknown shapes.
int HwpNumberFormat(int shape);

/// Number shapes that write symbols in place of digits: "*", dagger, double dagger and section
/// sign in turn, or the user's symbol repeated one to five times.
enum HwpSymbolShape { kHwpSymbolCycle = 128, kHwpSymbolRepeat = 129 };
inline bool HwpIsSymbolShape(int shape) { return shape == kHwpSymbolCycle || shape == kHwpSymbolRepeat; }

/// Writes `number` (below 1 counts as 1) in number shape `shape` between `prefix` and `suffix`
/// (0: none) into `out`, which has room for `room` units (at least 8); answers the count. The one
/// writer of page numbers, note numbers and automatic numbers.
int HwpNumberText(int shape, int number, uint16_t user_symbol, uint16_t prefix, uint16_t suffix,
                  uint16_t* out, int room);

struct HwpNumbering {
  HwpNumberLevel levels[kHwpNumberLevels];
  int32_t start = 1;
};

struct HwpBullet {
  uint32_t properties = 0;
  int16_t width_adjust = 0, text_offset = 0;
  int32_t char_shape = -1;
  uint16_t character = 0;
};

struct HwpParaShape {
  uint32_t properties = 0;
  int32_t left = 0, right = 0, indent = 0, above = 0, below = 0, line_spacing = 0;
  int32_t tabs = 0;         // 0-based
  int32_t head_id = 0;      // 1-based numbering or bullet, by head kind
  int32_t border_fill = 0;  // 1-based
  int16_t gap_left = 0, gap_right = 0, gap_top = 0, gap_bottom = 0;
  /// 0 none, 1 outline, 2 numbering, 3 bullet.
  int HeadKind() const { return (properties >> 23) & 3; }
};

struct HwpStyle {
  uint8_t kind = 0;  // bits 0-1: 0 paragraph, 1 character
  uint8_t next = 0;
  uint16_t language = 0;
  int32_t para_shape = 0;
  int32_t char_shape = -1;
  Ref<_STRING> local_name, english_name;
};

/// The document-information tables.
class _HWP_DocInfo final : public _BASE_CLASS {
 public:
  static Owned<_HWP_DocInfo> New(void* app, int* err) { return Make<_HWP_DocInfo>(app, err); }
  void Construct(int* err);

  int32_t section_count = 0;
  int32_t start_numbers[6] = {1, 1, 1, 1, 1, 1};  // page, footnote, endnote, picture, table, equation
  int32_t counts[kHwpCounts] = {};

  Array<HwpBinItem> bin_items;
  Array<HwpFaceName> faces[kHwpScripts];
  Array<HwpBorderFill> border_fills;
  Array<HwpCharShape> char_shapes;
  Array<HwpTabDef> tab_defs;
  Array<HwpNumbering> numberings;
  Array<HwpBullet> bullets;
  Array<HwpParaShape> para_shapes;
  Array<HwpStyle> styles;

  /// The index of a character shape equal to `shape`, appending it when the table has none. The
  /// older formats give every run its own shape; this keeps one entry per distinct shape.
  int InternCharShape(const HwpCharShape& shape, int* err);

  int32_t ContentCount(int i) const { return i >= 0 && i < kHwpCounts ? counts[i] : 0; }
  /// Lookups answer null for an id outside the table; the reader's defaults apply then.
  const HwpBinItem* BinItem(int number) const { return bin_items.At(number - 1); }
  const HwpBorderFill* BorderFillAt(int id) const { return border_fills.At(id - 1); }
  const HwpCharShape* CharShapeAt(int id) const { return char_shapes.At(id); }
  const HwpParaShape* ParaShapeAt(int id) const { return para_shapes.At(id); }
  const HwpTabDef* TabsAt(int id) const { return tab_defs.At(id); }
  const HwpNumbering* NumberingAt(int id) const { return numberings.At(id - 1); }
  const HwpBullet* BulletAt(int id) const { return bullets.At(id - 1); }
  const HwpStyle* StyleAt(int id) const { return styles.At(id); }
  /// The character shape of the first style whose English or local name is `name`, else that of
  /// the default style (the first); -1 without styles.
  int32_t StyleCharShape(std::u16string_view name) const;

 private:
  // Shape hash (probed linearly past collisions) to table index, for interning.
  HashMap<uint32_t, int32_t> char_shape_index_;
  bool char_shapes_indexed_ = false;
};

}  // namespace zq
