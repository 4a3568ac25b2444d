/*
 * Turns the packed shape records of 2.x and 3.0 bodies into character shapes, paragraph shapes,
 * tab definitions, border fills and drawing fills. The fields carry no tags, so the order of the
 * cursor calls is the record layout, and a skipped or reordered read shifts every field after it.
 * Two functions read their block from the body through the context and add to the document tables;
 * the rest decode bytes or codes they are given.
 */
#include "hwp/read/v3/hwp30_styles.h"

#include <algorithm>

namespace zq {
namespace {

constexpr int kTabStops = 40;
constexpr uint32_t kNoColour = 0x10000000;

// Character-shape attribute bits of these versions.
enum : uint8_t { kItalic = 1, kBold = 2, kUnderline = 4, kOutline = 8, kShadow = 16, kSuper = 32, kSub = 64 };

// The model's character-shape property bits.
enum : uint32_t {
  kPropItalic = 1,
  kPropBold = 2,
  kPropUnderline = 1u << 2,
  // From here on the stored bits and the model's bits differ (outline is 8 in the file, 0x100
  // here), so attributes are mapped one by one.
  kPropOutline = 0x100,
  kPropShadow = 0x800,
  kPropSuper = 1u << 15,
  kPropSub = 1u << 16,
};

// Red is in the low byte: index 1 is 0xFF0000, which is blue.
constexpr uint32_t kIndexColours[8] = {0,        0xFF0000, 0x008000, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

struct BorderKind {
  uint8_t line, width;
};
constexpr BorderKind kBorderKinds[] = {{0, 0}, {1, 1}, {1, 6}, {3, 1}, {8, 7}};

int32_t Length8(ByteCursor& c) { return int32_t{c.I16()} * 8; }

// All 40 slots are read at 4 bytes each; a slot whose position is zero or negative is dropped only
// after its bytes are consumed.
void ReadTabs(ByteCursor c, HwpTabDef* tabs, int* err) {
  for (int i = 0; i < kTabStops && !*err; ++i) {
    HwpTab tab;
    tab.kind = c.U8();
    tab.leader = c.U8() ? 3 : 0;
    tab.position = Length8(c);
    if (tab.position > 0) tabs->tabs.Add(tab, err);
  }
}

}  // namespace

uint32_t Hwp30IndexColor(int index) {
  // Tested before the modulo, which would turn 8 into 0, black. Index 9 wraps to 1, and a negative
  // remainder gives black.
  if (index == 8) return 0x808080;
  const int i = index % 8;
  return i >= 1 && i <= 7 ? kIndexColours[i] : 0;
}

uint32_t Hwp30ShadeColor(int index, int percent) {
  // The level of the channels that fade: 255 at 0 percent, 127 at 50, 0 at 100. The multipliers
  // below copy it into those channels, so index 1 at 50 percent gives 0xFF7F7F.
  const uint32_t v = static_cast<uint32_t>((25500 - 255 * percent) / 100) & 0xFF;
  switch (index % 8) {
    case 1:
      return 0xFF0000 + v * 0x101;
    case 2:
      return 0x00FF00 + v * 0x10001;
    case 3:
      return 0xFFFF00 + v;
    case 4:
      return v * 0x10100 + 0xFF;
    case 5:
      return 0xFF00FF + v * 0x100;
    case 6:
      return 0x00FFFF + v * 0x10000;
    case 7:
      return 0xFFFFFF;
    default:
      return v * 0x10101;
  }
}

HwpLine Hwp30BorderLine(int kind) {
  HwpLine line;
  line.colour = 0;
  if (kind >= 0 && kind < static_cast<int>(std::size(kBorderKinds))) {
    line.kind = kBorderKinds[kind].line;
    line.width = kBorderKinds[kind].width;
  } else {
    line.kind = line.width = 0;
  }
  return line;
}

int Hwp30Alignment(int code) {
  constexpr uint8_t kAlign[8] = {1, 1, 2, 3, 0, 0, 0, 4};
  return code >= 0 && code < 8 ? kAlign[code] : 0;
}

void ReadHwp30CharShape(ByteCursor c, const Hwp30Version& v, HwpCharShape* s) {
  const int32_t size = int32_t{c.U16()} * 4;
  s->base_size = size < 1 ? 100 : size;
  // Scripts the version does not store take a default and consume no byte, here and in the two
  // loops below.
  for (int i = 0; i < kHwpScripts; ++i) s->faces[i] = i < v.scripts ? c.U8() : 0;
  for (int i = 0; i < kHwpScripts; ++i)
    s->ratios[i] = i < v.scripts ? std::clamp<uint8_t>(c.U8(), 50, 200) : 100;
  for (int i = 0; i < kHwpScripts; ++i) s->spacings[i] = i < v.scripts ? std::min<int>(c.U8(), 50) : 0;
  for (uint8_t& sz : s->sizes) sz = 100;
  const int shade = c.U8(), text = c.U8(), percent = c.U8(), attributes = c.U8();
  s->text_colour = Hwp30IndexColor(text);
  if (percent) s->shade_colour = s->underline_colour = Hwp30ShadeColor(shade, percent);
  uint32_t p = 0;
  if (attributes & kItalic) p |= kPropItalic;
  if (attributes & kBold) p |= kPropBold;
  if (attributes & kUnderline) {
    p |= kPropUnderline;
    // Replaces the shaded colour set above: an underline takes the shade index at full strength.
    s->underline_colour = Hwp30IndexColor(shade);
  }
  if (attributes & kOutline) p |= kPropOutline;
  if (attributes & kShadow) {
    p |= kPropShadow;
    s->shadow_colour = 0xC0C0C0;
    s->shadow_x = s->shadow_y = 10;
  }
  if (attributes & kSuper) p |= kPropSuper;
  if (attributes & kSub) p |= kPropSub;
  s->properties = p;
}

int ReadHwp30CharShape(const Hwp30Context& ctx, int* err) {
  // The version's record size must fit these 32 bytes.
  uint8_t bytes[32] = {};
  const int n = ctx.version->char_shape_bytes;
  ctx.in->Read(bytes, n, err);
  if (*err) return -1;
  HwpCharShape shape;
  ReadHwp30CharShape(ByteCursor(bytes, static_cast<size_t>(n)), *ctx.version, &shape);
  return ctx.info->InternCharShape(shape, err);
}

int ReadHwp30ParaShape(const Hwp30Context& ctx, int* err) {
  Hwp30Block<kHwp30ParaShapeBytes> block;
  ByteCursor c = block.Read(*ctx.in, err);
  if (*err) return -1;
  _HWP_DocInfo& info = *ctx.info;
  HwpParaShape s;
  s.left = Length8(c);
  s.right = Length8(c);
  s.indent = Length8(c);
  // A negative indent also pulls the left margin in: stored 100 and -50 become left 400 and indent
  // -400.
  if (s.indent < 0) s.left += s.indent;
  const uint16_t spacing = c.U16();
  if (spacing & 0x8000) {
    // A fixed spacing is only doubled, where the other lengths take 8.
    s.line_spacing = int32_t{spacing & 0x7FFF} * 2;
    s.properties |= 1;
  } else {
    s.line_spacing = spacing;
  }
  s.below = Length8(c);
  c.Skip(1);
  s.properties |= static_cast<uint32_t>(Hwp30Alignment(c.U8())) << 2;

  HwpTabDef tabs;
  tabs.tabs.SetApp(ctx.app);
  ReadTabs(c.Sub(kTabStops * 4), &tabs, err);
  if (*err) return -1;
  // Taken before the add, so it is the new entry's index from 0.
  s.tabs = info.tab_defs.Size();
  info.tab_defs.Add(std::move(tabs), err);
  c.Skip(8);
  const int percent = c.U8(), border = c.U8(), sides = c.U8();
  s.above = Length8(c);
  if (!*err && (percent || border)) {
    HwpBorderFill fill;
    if (percent) {
      fill.fill.kinds = 1;
      fill.fill.background = Hwp30ShadeColor(0, percent);
    }
    // Bits 0x10 to 0x80 choose sides 0 to 3; a value of 0x30 sets sides 0 and 1.
    for (int i = 0; i < 4; ++i)
      if (sides & (0x10 << i)) fill.sides[i] = Hwp30BorderLine(border);
    info.border_fills.Add(fill, err);
    // Taken after the add, so border fill ids count from 1, unlike the tab index.
    s.border_fill = info.border_fills.Size();
  }
  if (*err) return -1;
  info.para_shapes.Add(s, err);
  return *err ? -1 : info.para_shapes.Size() - 1;
}

void ReadHwp30Shade(ByteCursor c, HwpFill* fill) {
  const uint32_t start = c.U32(), end = c.U32();
  // Returns before the gradient bit is set, so the fill keeps whatever kinds it had.
  if (start == kNoColour || end == kNoColour) return;
  fill->kinds |= 4;
  fill->shade_kind = static_cast<uint8_t>(c.I32());
  fill->angle = c.I32();
  fill->centre_x = c.I32();
  fill->centre_y = c.I32();
  fill->blur_step = c.I32();
  fill->colour_count = 2;
  fill->colours[0] = start & 0xFFFFFF;
  fill->colours[1] = end & 0xFFFFFF;
  fill->blur_centre = 50;
}

void ReadHwp30PictureFill(const Hwp30Context& ctx, ByteCursor c, bool extra, HwpFill* fill, int* err) {
  // Offsets are fixed: name at 16, embedded flag at 277. With `extra`, three more bytes follow the
  // flag, so the block must hold 281.
  c.Seek(16);
  const std::span<const uint8_t> name = Hwp30Name(c.Sub(260), 260);
  c.Seek(277);
  const bool embedded = c.U8() != 0;
  if (extra) {
    fill->brightness = c.I8();
    fill->contrast = c.I8();
    fill->effect = c.U8();
  }
  fill->kinds |= 2;
  fill->picture_id = embedded ? ctx.pictures->EmbedId(name, err) : 0;
}

}  // namespace zq
