/*
 * Copies, compares and hashes the parts of a cell format and turns their stored colours into
 * drawable ones. Border lines and fills carry a `Key` that mixes the fields their `Same` compares,
 * so equal objects hash alike, while border sets are compared by the identity of their lines. A
 * colour starts as a palette index or an extended colour. The first call with a colour table
 * resolves it and keeps the result in the object, and -1 marks one still to be resolved. An
 * extended colour wins over the plain index.
 */
#include "sheet/model/cell_format.h"

#include <algorithm>
#include <atomic>

#include "graphics/colour/index_color.h"

namespace zq {

namespace {

// One FNV-1a step taken over a whole value instead of a byte. The product wraps at 64 bits, and
// the order of the calls matters: mixing 1 then 2 gives another hash than 2 then 1.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull; }

uint64_t ExtKey(uint64_t h, const ColorExt& e) {
  return Mix(Mix(Mix(h, static_cast<uint32_t>(e.type)), static_cast<uint32_t>(e.tint)),
             static_cast<uint32_t>(e.value));
}

/// Palette index or direct colour of a `SetColor` word.
bool IsPaletteWord(int colour) { return ColorTagOf(colour) == COLOR_TAG_INDEX; }

/// The colour of a border or font: resolved once through the table and kept in `*colour` (-1
/// until then); `automatic` stands for the automatic colour.
/// Drawings on several threads may resolve one colour at once: they store the same value.
int ResolveColour(_IndexColor* table, int index, const ColorExt& ext, int automatic, int* colour) {
  // Relaxed order is enough, because this one int is all that passes between the threads.
  std::atomic_ref<int> kept(*colour);
  int c = kept.load(std::memory_order_relaxed);
  if (c == -1) {
    // Nothing is stored here, so a later call that has a table can still resolve the colour.
    if (!table) return -1;
    c = ext.Present() ? ext.Color(table, index, false)
        : index == -1 ? kAutoColor
                      : table->XlsIndexColor(index);
    kept.store(c, std::memory_order_relaxed);
  }
  // The cache holds the automatic marker itself and the caller's colour is put in only on return,
  // so one shared line or font can serve callers with different automatic colours.
  return c == kAutoColor ? automatic : c;
}

}  // namespace

// Only a theme colour looks at `index`; an indexed colour takes its palette entry from `value`. An
// RGB value loses its top byte, so 0xFF0000FF becomes 0x000000FF. The tint plays no part.
int ColorExt::Color(_IndexColor* table, int index, bool background) const {
  if (!table) return -1;
  switch (type) {
    case kAuto:
      return table->AutoColor(background ? 1 : 0);
    case kIndexed:
      return table->XlsIndexColor(value);
    case kRgb:
      return value & 0x00FFFFFF;
    case kTheme:
      // Theme colours fall back to the palette entry of the plain index.
      return index == -1 ? kAutoColor : table->XlsIndexColor(index);
    default:
      return value;
  }
}

// No line and a hair line both give class 0, so the class alone does not tell whether a border is
// drawn.
int BorderWidthClass(int style) {
  switch (style) {
    case BORDER_MEDIUM:
    case BORDER_MEDIUM_DASHED:
    case BORDER_MEDIUM_DASH_DOT:
    case BORDER_MEDIUM_DASH_DOT_DOT:
    case BORDER_SLANTED_DASH_DOT:
      return 1;
    case BORDER_THICK:
    case BORDER_DOUBLE:
      return 2;
    default:
      return 0;
  }
}

// ---- Border lines and sets

Ref<_X_BORDER_STYLE> _X_BORDER_STYLE::Clone(int* err) const {
  Ref<_X_BORDER_STYLE> c = New(app(), style, colour_index, err);
  // `New` takes only the style and the index; the colour and the extension must follow for the
  // copy to be `Same` as its source and have its key.
  if (c) {
    c->colour = colour;
    c->ext = ext;
  }
  return c;
}

uint64_t _X_BORDER_STYLE::Key() const {
  return ExtKey(
      Mix(Mix(Mix(0xCBF29CE484222325ull, static_cast<uint32_t>(style)), static_cast<uint32_t>(colour_index)),
          static_cast<uint32_t>(colour)),
      ext);
}

void _X_BORDER_STYLE::SetColor(int c) {
  if (IsPaletteWord(c)) {
    colour_index = ColorTagValue(c);
    // Forgetting the kept colour makes the next `Color` call resolve the new index. The word
    // 0x0800000A, for example, leaves index 10 and colour -1.
    colour = -1;
  } else {
    colour = c == kAutoColor ? 0 : c;
  }
}

int _X_BORDER_STYLE::Color(_IndexColor* table, int automatic) {
  return ResolveColour(table, colour_index, ext, automatic, &colour);
}

Ref<_X_BORDERS_7> _X_BORDERS_7::Clone(int* err) const {
  Ref<_X_BORDERS_7> c = New(app(), err);
  if (!c) return c;
  c->diagonal = diagonal;
  c->outline = outline;
  // The lines are shared with the source, not copied, so a line has to be cloned itself before it
  // is changed. The `id` stays -1 in the copy.
  for (int i = 0; i < kEdges; ++i) c->lines[i] = lines[i];
  return c;
}

bool _X_BORDERS_7::IsNull() const {
  for (Edge e : {kLeft, kTop, kRight, kBottom})
    if (lines[e] && lines[e]->style != BORDER_NONE) return false;
  return true;
}

// Lines are compared by address, which works because equal lines are interned as one object. Two
// equal lines that were not interned count as different.
bool _X_BORDERS_7::SameLines(const _X_BORDERS_7& o) const {
  if (diagonal != o.diagonal || outline != o.outline) return false;
  for (int i = 0; i < kEdges; ++i)
    if (lines[i].get() != o.lines[i].get()) return false;
  return true;
}

// ---- Fills

Ref<_X_FILL_97> _X_FILL_97::Clone(int* err) const {
  Ref<_X_FILL_97> c = New(app(), err);
  if (!c) return c;
  c->pattern = pattern;
  c->fore_index = fore_index;
  c->fore = fore;
  c->back_index = back_index;
  c->back = back;
  c->fore_ext = fore_ext;
  c->back_ext = back_ext;
  c->style = style;
  return c;
}

bool _X_FILL_97::Same(const _X_FILL_97& o) const {
  return style.get() == o.style.get() && fore_ext == o.fore_ext && back_ext == o.back_ext &&
         pattern == o.pattern && fore_index == o.fore_index && back_index == o.back_index && fore == o.fore &&
         back == o.back;
}

uint64_t _X_FILL_97::Key() const {
  uint64_t h = Mix(0xCBF29CE484222325ull, static_cast<uint32_t>(pattern));
  h = Mix(Mix(h, static_cast<uint32_t>(fore_index)), static_cast<uint32_t>(back_index));
  h = Mix(Mix(h, static_cast<uint32_t>(fore)), static_cast<uint32_t>(back));
  // The drawing fill enters by address, matching the pointer comparison in `Same`.
  h = Mix(h, reinterpret_cast<uintptr_t>(style.get()));
  return ExtKey(ExtKey(h, fore_ext), back_ext);
}

bool _X_FILL_97::IsNull(_VIEWER* viewer) const {
  // With a drawing fill present, the pattern has no say in the answer.
  if (style) return style->IsNull(viewer);
  return pattern == 0;
}

// Resolved once and kept; drawings on several threads may resolve one fill at once, storing
// the same value.
int _X_FILL_97::ForeColor(_IndexColor* table) {
  std::atomic_ref<int> kept(fore);
  int c = kept.load(std::memory_order_relaxed);
  if (c == -1) {
    if (!table) return -1;
    // Unlike a border or font, a missing index gives the no-fill marker, and an automatic result
    // is returned as it is.
    c = fore_ext.Present() ? fore_ext.Color(table, fore_index, false)
        : fore_index == -1 ? kNoFillColor
                           : table->XlsIndexColor(fore_index);
    kept.store(c, std::memory_order_relaxed);
  }
  return c;
}

int _X_FILL_97::BackColor(_IndexColor* table) {
  std::atomic_ref<int> kept(back);
  int c = kept.load(std::memory_order_relaxed);
  if (c == -1) {
    if (!table) return -1;
    c = back_ext.Present() ? back_ext.Color(table, back_index, true)
        : back_index == -1 ? kNoFillColor
                           : table->XlsIndexColor(back_index);
    kept.store(c, std::memory_order_relaxed);
  }
  // This stands outside the cache test, so a fill whose colour was kept earlier still sets the
  // table's background, which another fill may have changed since.
  table->SetBackColor(c);
  return c;
}

// ---- Fonts

Ref<_X_FONT> _X_FONT::Clone(int* err) const {
  Ref<_X_FONT> c = New(app(), err);
  if (!c) return c;
  c->SetFontName(name_.Span(), err);
  c->height = height;
  c->flags = flags;
  c->weight = weight;
  c->escapement = escapement;
  c->underline = underline;
  c->family = family;
  c->charset = charset;
  c->colour_index = colour_index;
  // A failed name copy gives a null reference, never a font with part of its name.
  return *err ? Ref<_X_FONT>() : c;
}

// `name` must not be a view of this font's own name, which is cleared before `name` is read.
void _X_FONT::SetFontName(std::span<const uint16_t> name, int* err) {
  name_.SetApp(app());
  name_.Clear();
  // A name ends at its first zero unit.
  auto end = std::find(name.begin(), name.end(), uint16_t{0});
  name_.Append(name.first(static_cast<size_t>(end - name.begin())), err);
}

void _X_FONT::SetColor(int c) {
  if (IsPaletteWord(c)) {
    colour_index = ColorTagValue(c);
    colour = -1;
  } else {
    // The automatic word is kept as it is, so `Color` answers it with the caller's automatic
    // colour; a border line stores 0 for it instead.
    colour = c;
  }
}

int _X_FONT::Color(_IndexColor* table, int automatic) {
  return ResolveColour(table, colour_index, ext, automatic, &colour);
}

// ---- Cell formats

void _X_XF_STYLE::SetRotate(int angle) {
  // 135 is stored as 45 with the clockwise flag, and `Rotate` gives it back as -45; 180 becomes
  // -90. Angles from 181 to 254 and negative ones fall through to 0.
  if (angle >= 0 && angle <= 90)
    rotation = angle;
  else if (angle > 90 && angle <= 180)
    rotation = (angle - 90) | kClockwise;
  else if (angle == 255)
    rotation = kStacked;
  else
    rotation = 0;
}

bool _X_XF_STYLE::IsAutoMergeable() const {
  // `rotation` is tested with its flags, so stacked text is excluded although `Rotate` reports 0
  // for it.
  if (wrap || shrink || rotation) return false;
  if (h_align == XF_H_FILL || h_align == XF_H_JUSTIFY || h_align == XF_H_DISTRIBUTED) return false;
  return v_align != XF_V_JUSTIFY && v_align != XF_V_DISTRIBUTED;
}

bool _X_XF_STYLE::Visible(_VIEWER* viewer) const {
  if (fill && !fill->IsNull(viewer)) return true;
  return borders && !borders->IsNull();
}

int _X_XF_STYLE::TextColor(_IndexColor* table) {
  if (text_colour != -1) return text_colour;
  if (!table) return -1;
  // Black is returned without being kept, so an extension set after this call still takes effect.
  if (!text_ext.Present()) return 0;  // automatic text is black
  // The index 81 matters only for a theme colour; the other types ignore it.
  text_colour = text_ext.Color(table, 81, false);
  return text_colour;
}

}  // namespace zq
