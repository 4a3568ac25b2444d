// Text runs on a device: glyph placement, effects, emphasis marks and the pen.
//
// The four run kinds share one driver, and the three glyph orientations one effects routine. A
// glyph is rendered through FreeType only the first time it is met at a size, transform and mode;
// after that it comes from the engine's cache.
#include <algorithm>
#include <cstring>

#include "base/numbers/saturate.h"
#include "graphics/device/dc.h"
#include "graphics/font/font_files.h"
#include "graphics/font/freetype_lib.h"

namespace zq {
namespace {

// All three channels are equal, so the channel order of the device does not matter for this gray
// or for the white below.
constexpr int kGhostGray = 0xA0A0A0;
constexpr int kWhite = 0xFFFFFF;
constexpr int kOwnColour = -1;  // draw with the glyph fill source's colour

/// The bitmap of glyphs too small to render: a constant pattern of two coverage values.
constexpr unsigned char kTinyBits[32] = {95, 15, 95, 15, 95, 15, 95, 15, 95, 15, 95, 15, 95, 15, 95, 15,
                                         95, 15, 95, 15, 95, 15, 95, 15, 95, 15, 95, 15, 95, 15, 95, 15};

// Selects which _DC glyph call DrawEffects uses. Run kinds do not map to it one to one: characters
// of a vertical run can be Upright or Turned90 within the same run.
enum class Orientation { Upright, Turned90, Turned270 };

/// Offsets of the effects by the bitmap's height.
struct EffectSteps {
  int ghost;  // emboss and engrave
  int shadow;
  int bold;
};

// The argument is the pixel height of one glyph's bitmap, not the font size, so a comma and a
// capital of the same run may get different steps. For example, 30 rows give a shadow offset of 2,
// 31 rows give 3, and 61 rows give 4 with a bold shift of 2.
EffectSteps StepsFor(int rows) {
  if (rows <= 30) return {1, 2, 1};
  if (rows <= 60) return {2, 3, 1};
  return {3, 4, 2};
}

}  // namespace

// The whole effects value is compared, not single bits, so a mark is reported only when nothing
// else is set in it.
int _FreetypeLib::MarkKind() const {
  if (style_->effects == FONT_EFFECT_DOT_MARK) return 1;
  if (style_->effects == FONT_EFFECT_CIRCLE_MARK) return 2;
  return 0;
}

// DrawRun calls this once before its first glyph. The DrawChar methods do not call it: they draw
// with the render mode, load flags and kerning state that it left behind.
void _FreetypeLib::DrawTextBefore(_DC* dc, int spacing, char setColour) {
  SetFontSize(dc, size_);
  extraSpacing_ = spacing;
  // Kerning is used only for runs without extra spacing. Clearing previous_ keeps the first glyph
  // from being paired with the last one of an earlier run.
  kerningActive_ = kerning_ && kerningFont_ && spacing == 0;
  previous_ = 0;
  // The mode and the load flags become part of the cache key, so a switch of the device's
  // anti-aliasing never picks up bitmaps made for the other mode.
  renderMode_ = dc->anti_alias_text ? 0 : 1;
  loadFlags_ = 0;
  // Only the first font is asked, but the flag then holds for whichever font supplies a glyph in
  // this run.
  if (!fonts_.Empty() && fonts_[0].Open() && FT_HAS_FIXED_SIZES(fonts_[0].drawFace)) loadFlags_ = 1;
  if (setColour) dc->SetGlyphPalette(style_->colour);
  baseline_ = BaseLine();
}

// Null only without fonts or for want of memory: a glyph that cannot be kept is no answer for
// the cache, so the next drawing tries it again.
const GlyphEntry* _FreetypeLib::LoadGlyph(uint16_t ch) {
  if (fonts_.Empty()) return nullptr;
  if (pixelH_ <= 2.0f) {
    // Too small to render: a small block, without FreeType.
    const int s = Saturate(pixelH_);
    // At a pixel height of 2, the block is 2 wide and 2 * 80 / 100 = 1 row high, with an advance
    // of 2 * 64 = 128 in 26.6 units. The lower limit of 1 keeps a size that converts to 0 from
    // giving an empty bitmap.
    tiny_.drawable = true;
    tiny_.width = tiny_.pitch = std::max(s, 1);
    tiny_.rows = std::max(s * 80 / 100, 1);
    tiny_.left = tiny_.top = tiny_.bearingX = tiny_.bearingY = tiny_.vertBearingX = 0;
    tiny_.advance = s * 64;
    // Index 0 makes KerningBefore skip its lookup, so the block needs no valid font record.
    tiny_.index = 0;
    int err = ERR_OK;
    tiny_.bits.Clear();
    tiny_.bits.Append(std::span<const unsigned char>(kTinyBits, sizeof kTinyBits), &err);
    return err ? nullptr : &tiny_;
  }
  if (pixelH_ > kMaxGlyphPixels || pixelW_ > kMaxGlyphPixels) {
    // Beyond any page: FreeType would render it at up to 65,535 pixels a side (gigabytes of
    // coverage and seconds of work for one character). It is left blank, the pen still moves.
    tiny_.drawable = false;
    tiny_.index = 0;
    return &tiny_;
  }
  const FT_Matrix m = CurrentTransform();
  GlyphKey key;
  key.generation = generation_;
  key.ch = ch;
  key.mode = renderMode_;
  key.flags = loadFlags_;
  // Sizes enter the key as integers, so fractional sizes that convert to the same integer share
  // one bitmap.
  key.pixelW = Saturate(pixelW_);
  key.pixelH = Saturate(pixelH_);
  key.xx = static_cast<int32_t>(m.xx), key.xy = static_cast<int32_t>(m.xy);
  key.yx = static_cast<int32_t>(m.yx), key.yy = static_cast<int32_t>(m.yy);
  // A hit may also be a glyph that failed to load earlier: it is kept with drawable false, so the
  // failure is not repeated for each occurrence. current_ is set to the font that supplied the
  // glyph, because no lookup runs on this path.
  if (GlyphEntry* hit = glyphs_.Find(key)) {
    current_ = hit->font;
    return hit;
  }
  // This must run before the slot is claimed and before current_ is read, since the lookup selects
  // the drawing face and can change both the font order and the generation.
  const uint32_t index = Get_Char_Index(ch);
  // The lookup may have moved a fallback font: the key then names the new order.
  key.generation = generation_;
  // Claim leaves the slot marked unused, so the early returns below never leave a half-filled
  // entry that Find could return.
  GlyphEntry* e = glyphs_.Claim(key);
  // Without a cache (it could not be allocated) the one glyph goes to the private slot.
  if (!e) e = &tiny_;
  e->bits.SetApp(app());
  e->font = current_;
  e->index = index;
  e->drawable = false;
  FT_Face face = fonts_[current_].drawFace;
  // The flag makes FreeType ignore embedded bitmaps and render the outline instead.
  const FT_Int32 flags = loadFlags_ ? FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT;
  ++rendered_;
  // With index 0, FT_Load_Char repeats the lookup in the face's own character map and, if the
  // character is missing there too, loads glyph 0, the font's missing-glyph shape.
  FT_Error result = index ? FT_Load_Glyph(face, index, flags) : FT_Load_Char(face, ch, flags);
  if (!result)
    result = FT_Render_Glyph(face->glyph, renderMode_ ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL);
  // Only a lack of memory is reported as null. Other errors fall through and are stored as a glyph
  // that cannot be drawn.
  if (result == FT_Err_Out_Of_Memory) return nullptr;
  if (!result) {
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& b = slot->bitmap;
    // The stored copy has a positive pitch whatever the sign in FreeType. With 3 rows and a pitch
    // of -8, the loop below copies from byte offsets 16, 8 and 0, which reverses the row order.
    const int pitch = b.pitch < 0 ? -b.pitch : b.pitch;
    // The metrics are in 26.6 units, while bitmap_left and bitmap_top are whole pixels. Callers
    // must divide the former by 64 before mixing the two.
    e->bearingX = static_cast<int>(slot->metrics.horiBearingX);
    e->bearingY = static_cast<int>(slot->metrics.horiBearingY);
    e->vertBearingX = static_cast<int>(slot->metrics.vertBearingX);
    e->advance = static_cast<int>(slot->metrics.width);
    e->left = slot->bitmap_left;
    e->top = slot->bitmap_top;
    e->width = static_cast<int>(b.width);
    e->rows = static_cast<int>(b.rows);
    e->pitch = pitch;
    e->bits.Clear();
    int err = ERR_OK;
    for (int r = 0; r < e->rows && !err; ++r) {
      const unsigned char* row =
          b.pitch < 0 ? b.buffer + int64_t{e->rows - 1 - r} * pitch : b.buffer + int64_t{r} * pitch;
      e->bits.Append(std::span<const unsigned char>(row, static_cast<size_t>(pitch)), &err);
    }
    if (err) {
      // These bytes have not been passed to Account yet, so they are released rather than left
      // uncounted in an unused slot.
      e->bits.Free();
      return nullptr;
    }
    e->drawable = true;
  }
  // The private slot is outside the cache's table and byte count. The returned pointer is good
  // only until the next LoadGlyph, which may overwrite that slot or reuse a cached one.
  if (e != &tiny_) {
    e->used = true;
    glyphs_.Account(*e);
  }
  return e;
}

// Takes the bitmap's position and the mark's position in device pixels. The copies overlap, so
// their order matters: a later copy covers an earlier one.
void _FreetypeLib::DrawEffects(Run kind, _DC* dc, float x, float y, const GlyphEntry& g, float mx, float my,
                               int* err) {
  if (g.rows <= 0 || g.width <= 0) return;
  // Turned characters of vertical runs lie on their side; upright ones of vertical runs do not.
  Orientation o = Orientation::Upright;
  // turnedNow_ must be set for the current character before this call. It is ignored for
  // horizontal runs.
  if (kind == Run::Turned270)
    o = Orientation::Turned270;
  else if (kind != Run::Horizontal && turnedNow_)
    o = Orientation::Turned90;
  const int mark = MarkKind();
  const unsigned char* bits = g.bits.Data();
  // Once a copy fails, the remaining ones do nothing, so the caller sees the first error. Upright
  // glyphs keep their fractional position, while the turned ones are converted to integers.
  auto draw = [&](float dx, float dy, int colour) {
    if (*err) return;
    const float px = x + dx, py = y + dy;
    switch (o) {
      case Orientation::Upright:
        if (colour == kOwnColour)
          dc->DrawGlyph(px, py, bits, g.width, g.rows, g.pitch, mark, mx, my, markRadius_, err);
        else
          dc->DrawGlyph(px, py, bits, g.width, g.rows, g.pitch, mark, mx, my, markRadius_, colour, err);
        break;
      case Orientation::Turned90:
        if (colour == kOwnColour)
          dc->DrawRotateGlyph(Saturate(px), Saturate(py), bits, g.width, g.rows, g.pitch, mark, mx, my,
                              markRadius_, err);
        else
          dc->DrawRotateGlyph(Saturate(px), Saturate(py), bits, g.width, g.rows, g.pitch, mark, mx, my,
                              markRadius_, colour, err);
        break;
      case Orientation::Turned270:
        if (colour == kOwnColour)
          dc->DrawRotate270Glyph(Saturate(px), Saturate(py), bits, g.width, g.rows, g.pitch, mark, mx, my,
                                 markRadius_, err);
        else
          dc->DrawRotate270Glyph(Saturate(px), Saturate(py), bits, g.width, g.rows, g.pitch, mark, mx, my,
                                 markRadius_, colour, err);
        break;
    }
  };
  const EffectSteps steps = StepsFor(g.rows);
  const bool bold = style_->bold != 0;
  // Bold draws everything twice, the second shifted along the line.
  const float bx = o == Orientation::Upright ? static_cast<float>(steps.bold) : 0.0f;
  // A glyph on its side is shifted in y, which is its own horizontal direction. An upright glyph
  // is shifted in x even when its run is vertical.
  const float by = o == Orientation::Upright ? 0.0f : static_cast<float>(steps.bold);
  auto twice = [&](float dx, float dy, int colour) {
    draw(dx, dy, colour);
    if (bold) draw(dx + bx, dy + by, colour);
  };
  // Bits outside the mask do not affect the choice. Emboss and engrave must match the masked value
  // exactly, while shadow and outline are tested as separate bits. If both of these are found on
  // bold text, 2 + 8 + 2 = 12 copies are drawn.
  const int effects = style_->effects & 0x33;
  const float d = static_cast<float>(steps.ghost), s = static_cast<float>(steps.shadow);
  // The gray copy goes down first so that the text covers it. For a bitmap of 50 rows it lies 2
  // pixels to the right and below; engrave puts it 2 pixels to the left and above.
  if (effects == FONT_EFFECT_EMBOSS) {
    twice(d, d, kGhostGray);
    twice(0, 0, kOwnColour);
  } else if (effects == FONT_EFFECT_ENGRAVE) {
    twice(-d, -d, kGhostGray);
    twice(0, 0, kOwnColour);
  } else {
    if (effects & FONT_EFFECT_SHADOW) twice(s, s, kGhostGray);
    if (effects & FONT_EFFECT_OUTLINE) {
      // Four copies, each one pixel off diagonally, thicken the shape; the white copy drawn last
      // covers the middle and leaves a rim. The middle is white whatever the background is.
      twice(-1, -1, kOwnColour);
      twice(1, -1, kOwnColour);
      twice(1, 1, kOwnColour);
      twice(-1, 1, kOwnColour);
      twice(0, 0, kWhite);
    } else {
      twice(0, 0, kOwnColour);
    }
  }
}

// The result is the start of the pen minus its end, in document units. A run that advances by 300
// returns -300, while right-to-left and Turned270 runs, whose pen moves towards smaller
// coordinates, return a positive value.
template <class Char>
float _FreetypeLib::DrawRun(Run kind, _DC* dc, float x, float y, const Char* text, int start, int count,
                            int spacing, int* err, char setColour) {
  *err = ERR_OK;
  if (!text || count <= 0 || fonts_.Empty()) return 0;
  DrawTextBefore(dc, spacing, setColour);
  const int size = size_;
  const int full = style_->size;
  const bool sup = style_->position == FONT_SUPERSCRIPT, sub = style_->position == FONT_SUBSCRIPT;
  float line = kind == Run::Horizontal ? y : x;  // the fixed coordinate of the run
  float pen = kind == Run::Horizontal ? x : y;   // the moving one
  const float startPen = pen;
  int base = baseline_;
  switch (kind) {
    case Run::Horizontal:
      // Offsets come from the style's full size: at 1000, a superscript rises by 450 and a
      // subscript drops by 150. The 64-bit product keeps large sizes from overflowing.
      if (sup) line -= static_cast<float>(int64_t{full} * 450 / 1000);
      if (sub) line += static_cast<float>(int64_t{full} * 150 / 1000);
      break;
    case Run::Vertical:
      if (sup) line += static_cast<float>(int64_t{full} * 450 / 1000);
      if (sub) line -= static_cast<float>(int64_t{full} * 150 / 1000);
      break;
    case Run::VerticalCentre:
      // The column line stays in place here; only the baseline distance shrinks, for example from
      // 800 to 520. That moves upright glyphs up and changes the centring of turned ones.
      if (sup || sub) base = static_cast<int>(int64_t{base} * 650 / 1000);
      break;
    case Run::Turned270:
      // With a size of 1000 and a baseline of 800, a superscript moves 400 to the left and a
      // subscript 200 to the right, because the top of the turned text points left.
      if (sup) line -= static_cast<float>(base / 2);
      if (sub) line += static_cast<float>(full - base);
      break;
  }
  // The fixed coordinate does not change within the run, so it is converted once here.
  const float lineDev = kind == Run::Horizontal ? dc->ToDeviceYPixelF(line) : dc->ToDeviceXPixelF(line);
  float markLine = 0;
  switch (kind) {
    case Run::Horizontal:
      // Marks share one line for the whole run, so they do not follow the height of each glyph. At
      // size 1000 the line is 820 above the text line.
      markLine = dc->ToDeviceYPixel2(line - static_cast<float>(int64_t{lastSize_} * 820 / 1000));
      break;
    case Run::Vertical:
    case Run::VerticalCentre:
      markLine = dc->ToDeviceXPixel2(line + static_cast<float>(size) * 0.45f);
      break;
    case Run::Turned270:
      markLine = dc->ToDeviceXPixel2(line - static_cast<float>(size) * 0.82f);
      break;
  }
  const int ilineDoc = Saturate(line);
  for (int i = start; i < start + count && !*err; ++i) {
    const uint16_t c = static_cast<uint16_t>(text[i]);
    // Control codes are dropped without moving the pen, except in symbol mode, where they are
    // handled like other characters.
    if (c < 32 && !symbol_) continue;
    const float w = chWidth(c);
    turnedNow_ = kind == Run::Turned270 || (kind != Run::Horizontal && RotateMode(c));
    const bool upright = kind == Run::Vertical || kind == Run::VerticalCentre ? !turnedNow_ : false;
    // An upright character in a column takes a full cell of the font size, whatever its width;
    // others take their measured width.
    const float advance = upright ? static_cast<float>(lastSize_) : w;
    const float step = advance + static_cast<float>(extraSpacing_);
    const bool backwards = kind == Run::Turned270 || (kind == Run::Horizontal && rtl_);
    // Right-to-left text moves first, so that the glyph's left side lands on the new pen. With the
    // pen at 500 and a step of 120, the glyph is placed at 380 and the pen is not moved again
    // after drawing.
    if (backwards && kind == Run::Horizontal) pen -= step;
    const int ipen = Saturate(pen);
    const int testX = kind == Run::Horizontal ? ipen : ilineDoc;
    const int testY = kind == Run::Horizontal ? ilineDoc : ipen;
    // Tests a square reaching one size to each side of the pen: for size 100 at (300, 500), it
    // starts at (200, 400) and is 200 by 200. A rejected character is neither loaded nor drawn,
    // but the pen still passes it, so later characters keep their places.
    if (!dc->TestGlyph(testX - size, testY - size, 2 * size, 2 * size)) {
      if (!(backwards && kind == Run::Horizontal)) pen += kind == Run::Turned270 ? -step : step;
      continue;
    }
    const uint16_t mapped = MapCapitals(c);
    // The size is reapplied only when this character's size differs from the last one used, and
    // before LoadGlyph, whose cache key depends on it.
    if (charSize_ != lastSize_) SetFontSize(dc, charSize_);
    const GlyphEntry* g = LoadGlyph(mapped);
    if (!g) {
      *err = ERR_NO_MEMORY;
      return startPen - pen;
    }
    // A glyph that cannot be drawn takes no room. Right-to-left text has already moved, so its
    // step is given back.
    if (!g->drawable) {
      if (backwards && kind == Run::Horizontal) pen += step;  // the pen stays
      continue;
    }
    // A value of 96 becomes 1.5 pixels. It shifts this glyph only and is not carried into the pen.
    const float kern = kind == Run::Horizontal ? static_cast<float>(KerningBefore(*g)) / 64.0f : 0.0f;
    // Bearings, offsets and kerning are pixel amounts of the rendered glyph: they are added to
    // the pen once it is converted to pixels, never to the pen in document units.
    float gx = 0, gy = 0, mx = 0, my = 0;
    switch (kind) {
      case Run::Horizontal:
        gx = static_cast<float>(Saturate(dc->ToDeviceXPixelF(pen) + kern)) + static_cast<float>(g->left);
        gy = static_cast<float>(Saturate(lineDev - static_cast<float>(g->top)));
        // The mark is centred on half the advance width, not on the bitmap, so uneven bearings do
        // not push it aside.
        mx = dc->ToDeviceXPixel2(pen + w / 2);
        my = markLine;
        break;
      case Run::Vertical:
      case Run::VerticalCentre:
        mx = markLine;
        // On its side, the glyph's height above the baseline runs to the right and its left
        // bearing runs down. In a centred run the baseline is first moved left by half of base,
        // for example 400 for 800.
        if (turnedNow_) {
          const float colX =
              kind == Run::Vertical ? lineDev : dc->ToDeviceXPixelF(line - static_cast<float>(base / 2));
          gx = static_cast<float>(Saturate(colX + static_cast<float>(g->top)));
          gy = static_cast<float>(Saturate(dc->ToDeviceYPixelF(pen) + static_cast<float>(g->left)));
          my = dc->ToDeviceYPixel2(pen + w / 2);
        } else {
          // A plain column places the bitmap's left edge on the line. A centred one adds
          // FreeType's vertical-layout bearing, so -640 moves the glyph 10 pixels to the left.
          gx = kind == Run::Vertical
                   ? static_cast<float>(Saturate(lineDev))
                   : static_cast<float>(Saturate(lineDev + static_cast<float>(g->vertBearingX) / 64.0f));
          // The baseline distance is in document units and is added before the conversion; top is
          // in pixels and is subtracted after it.
          gy = static_cast<float>(
              Saturate(dc->ToDeviceYPixelF(pen + static_cast<float>(base)) - static_cast<float>(g->top)));
          my = dc->ToDeviceYPixel2(pen + static_cast<float>(lastSize_) / 2);
        }
        break;
      case Run::Turned270:
        gx = static_cast<float>(Saturate(lineDev - static_cast<float>(g->top)));
        // The turned glyph extends upwards from the pen, but the position names its upper edge.
        // With the pen at pixel 500, a left bearing of 2 and a width of 20, it starts at 478.
        gy = static_cast<float>(
            Saturate(dc->ToDeviceYPixelF(pen) - static_cast<float>(g->left) - static_cast<float>(g->width)));
        mx = markLine;
        my = dc->ToDeviceYPixel2(pen - w / 2);
        break;
    }
    DrawEffects(kind, dc, gx, gy, *g, mx, my, err);
    if (!(backwards && kind == Run::Horizontal)) pen += kind == Run::Turned270 ? -step : step;
  }
  return startPen - pen;
}

float _FreetypeLib::DrawText_Unicode(_DC* dc, float x, int y, const uint16_t* text, int start, int count,
                                     int spacing, int* err, char setColour) {
  // The fixed coordinate arrives as an int and is widened to float, which is exact up to
  // 16,777,216.
  return DrawRun(Run::Horizontal, dc, x, static_cast<float>(y), text, start, count, spacing, err, setColour);
}
float _FreetypeLib::DrawText_Ascii(_DC* dc, float x, int y, const unsigned char* text, int start, int count,
                                   int spacing, int* err, char setColour) {
  // Each byte is used directly as a character code from 0 to 255; no code page is applied.
  return DrawRun(Run::Horizontal, dc, x, static_cast<float>(y), text, start, count, spacing, err, setColour);
}
float _FreetypeLib::VertDrawText_Unicode(_DC* dc, int x, float y, const uint16_t* text, int start, int count,
                                         int spacing, int* err, char setColour) {
  return DrawRun(Run::Vertical, dc, static_cast<float>(x), y, text, start, count, spacing, err, setColour);
}
float _FreetypeLib::VertDrawText_Ascii(_DC* dc, int x, float y, const unsigned char* text, int start,
                                       int count, int spacing, int* err, char setColour) {
  return DrawRun(Run::Vertical, dc, static_cast<float>(x), y, text, start, count, spacing, err, setColour);
}
float _FreetypeLib::Vert_Center_DrawText_Unicode(_DC* dc, int x, float y, const uint16_t* text, int start,
                                                 int count, int spacing, int* err, char setColour) {
  return DrawRun(Run::VerticalCentre, dc, static_cast<float>(x), y, text, start, count, spacing, err,
                 setColour);
}
float _FreetypeLib::Vert_Center_DrawText_Ascii(_DC* dc, int x, float y, const unsigned char* text, int start,
                                               int count, int spacing, int* err, char setColour) {
  return DrawRun(Run::VerticalCentre, dc, static_cast<float>(x), y, text, start, count, spacing, err,
                 setColour);
}
float _FreetypeLib::Rotate270_DrawText_Unicode(_DC* dc, int x, float y, const uint16_t* text, int start,
                                               int count, int spacing, int* err, char setColour) {
  return DrawRun(Run::Turned270, dc, static_cast<float>(x), y, text, start, count, spacing, err, setColour);
}
float _FreetypeLib::Rotate270_DrawText_Ascii(_DC* dc, int x, float y, const unsigned char* text, int start,
                                             int count, int spacing, int* err, char setColour) {
  return DrawRun(Run::Turned270, dc, static_cast<float>(x), y, text, start, count, spacing, err, setColour);
}

// Must be called once for each glyph drawn, in order, because it also records the glyph as the
// left half of the next pair.
int _FreetypeLib::KerningBefore(const GlyphEntry& g) {
  if (!kerningActive_) return 0;
  FT_Pos kern = 0;
  if (previous_ && g.index) {
    FT_Vector k;
    // If FreeType reports an error, the kerning stays 0 and the glyph is drawn unshifted.
    if (!FT_Get_Kerning(fonts_[g.font].drawFace, previous_, g.index, FT_KERNING_DEFAULT, &k)) kern = k.x;
  }
  previous_ = g.index;
  return Saturate(static_cast<double>(kern));
}

void _FreetypeLib::DrawChar(_DC* dc, int x, int y, int boxW, int boxH, uint16_t ch, int* err) {
  *err = ERR_OK;
  if (fonts_.Empty() || (ch < 32 && !symbol_)) return;
  const float w = chWidth(ch);
  const uint16_t mapped = MapCapitals(ch);
  if (charSize_ != lastSize_) SetFontSize(dc, charSize_);
  const GlyphEntry* g = LoadGlyph(mapped);
  if (!g) return Fail(err, ERR_NO_MEMORY);
  if (!g->drawable) return;
  // A box dimension of 0 turns off centring on that axis. A 40-pixel box around a 30-pixel bitmap
  // adds 5; a bitmap larger than the box gives a negative offset and extends past both sides.
  const int ox = boxW ? (dc->ToDevicePixel(boxW) - g->width) / 2 : 0;
  const int oy = boxH ? (dc->ToDevicePixel(boxH) - g->rows) / 2 : 0;
  // Kerning in whole pixels.
  const int kern = KerningBefore(*g) >> 6;
  // The sum is formed in 64 bits so that a device coordinate near the int limit does not overflow.
  const float gx = static_cast<float>(int64_t{dc->ToDeviceXPixel(x)} + g->left + ox + kern);
  const float gy = static_cast<float>(dc->ToDeviceYPixel(y) - g->top + oy);
  turnedNow_ = false;
  DrawEffects(Run::Horizontal, dc, gx, gy, *g, dc->ToDeviceXPixel2(static_cast<float>(x) + w / 2),
              dc->ToDeviceYPixel2(static_cast<float>(y) - static_cast<float>(size_) * 0.82f), err);
}

void _FreetypeLib::DrawChar(_DC* dc, float x, float y, uint16_t ch, int* err) {
  *err = ERR_OK;
  if (fonts_.Empty() || (ch < 32 && !symbol_)) return;
  const float w = chWidth(ch);
  const uint16_t mapped = MapCapitals(ch);
  if (charSize_ != lastSize_) SetFontSize(dc, charSize_);
  const GlyphEntry* g = LoadGlyph(mapped);
  if (!g) return Fail(err, ERR_NO_MEMORY);
  if (!g->drawable) return;
  // The shift rounds down: a kerning of 96 becomes 1 pixel and -96 becomes -2. Unlike in DrawRun,
  // the converted position keeps its fraction.
  const float gx = dc->ToDeviceXPixelF(x) + static_cast<float>(g->left + (KerningBefore(*g) >> 6));
  const float gy = dc->ToDeviceYPixelF(y) - static_cast<float>(g->top);
  turnedNow_ = false;
  // The measured width is used only to centre the mark; the caller moves its own pen.
  DrawEffects(Run::Horizontal, dc, gx, gy, *g, dc->ToDeviceXPixel2(x + w / 2),
              dc->ToDeviceYPixel2(y - static_cast<float>(size_) * 0.82f), err);
}

}  // namespace zq
