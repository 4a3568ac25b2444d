#include "pdf/bridge/band_glyphs.h"

// Why dropping a glyph is safe: the draw device clips everything to its pixmap, which is the
// band, so a glyph whose pixels all lie outside the band changes nothing there. Its pixels lie
// within the engine's bound of its outline, widened by what drawing can move; that bound is the
// one the list device builds a text node's bounds from, which the replay already culls whole
// nodes by. Where a bound is not to be trusted the glyph is kept, and keeping is always right.
// A pattern cell is the exception to "where it is drawn is where it shows": the draw device
// draws one cell where the pattern's origin puts it, perhaps outside the band, and repeats it
// over the filled area (keeping it for later drawings too), so text inside a cell goes whole.

namespace zq {
namespace {

// How far a glyph's pixels may reach past the engine's bound of its outline, in device pixels:
// drawing moves the origin onto a sub-pixel grid, covers every pixel the outline touches, and
// without anti-aliasing hints the outline. Over the pages of many real files the pixels stayed
// within 1.5 pixels of the bound with anti-aliasing and 3.3 without; this leaves ample room.
constexpr float kSlackPixels = 4.0f;
constexpr float kSlackPerEm = 0.25f;
// A glyph without an outline is taken to reach this many ems around its origin.
constexpr float kOutlinelessReach = 1.0f;
// A glyph whose origin lies this many ems inside the band is kept without bounding it: it is
// far from the edges, and keeping a glyph is never wrong.
constexpr float kSureReach = 2.0f;

/// Whether the engine's bound of a span's glyphs holds all that drawing them covers.
bool BoundsHold(fz_context* ctx, const fz_text_span* span) {
  // A Type 3 glyph is a content stream of its own, synthetic bold and italic thicken and slant
  // the outline only as it is drawn, and vertical text is rare enough to be left whole.
  if (span->wmode || fz_font_t3_procs(ctx, span->font)) return false;
  const fz_font_flags_t* flags = fz_font_flags(span->font);
  return flags && !flags->fake_bold && !flags->fake_italic;
}

/// Written so that a bound that is not a number meets everything.
bool Meets(fz_rect a, fz_rect b) { return !(a.x1 <= b.x0 || a.x0 >= b.x1 || a.y1 <= b.y0 || a.y0 >= b.y1); }

bool Within(fz_point at, fz_rect box) {
  return at.x > box.x0 && at.x < box.x1 && at.y > box.y0 && at.y < box.y1;
}

/// What the glyphs of one span are tested against.
struct SpanTest {
  fz_matrix shape;  // the span's glyph matrix in device space; each glyph adds its origin
  float em;         // the size of its glyphs in device pixels
  fz_rect reach;    // the band widened by the slack
  fz_rect sure;     // the band narrowed by `kSureReach` ems
  bool bounded;     // the bounds hold

  SpanTest(fz_context* ctx, const fz_text_span* span, fz_matrix ctm, fz_rect band)
      : shape(fz_concat(span->trm, ctm)),
        em(fz_matrix_max_expansion(shape)),
        reach(fz_expand_rect(band, kSlackPixels + kSlackPerEm * em)),
        sure(fz_expand_rect(band, -kSureReach * em)),
        bounded(BoundsHold(ctx, span)) {}

  bool Keeps(fz_context* ctx, const fz_text_span* span, const fz_text_item& item, fz_matrix ctm) const {
    if (item.gid < 0 || !bounded) return true;
    const fz_point at = {item.x * ctm.a + item.y * ctm.c + ctm.e, item.x * ctm.b + item.y * ctm.d + ctm.f};
    if (Within(at, sure)) return true;
    fz_matrix trm = shape;
    trm.e = at.x;
    trm.f = at.y;
    fz_rect box = fz_bound_glyph(ctx, span->font, item.gid, trm);
    if (fz_is_empty_rect(box)) box = fz_expand_rect(fz_rect{at.x, at.y, at.x, at.y}, kOutlinelessReach * em);
    return Meets(box, reach);
  }
};

/// Adds items [from, to) of `span` to `text`.
void Show(fz_context* ctx, fz_text* text, const fz_text_span* span, int from, int to) {
  fz_matrix trm = span->trm;
  for (int i = from; i < to; ++i) {
    const fz_text_item& item = span->items[i];
    trm.e = item.x;
    trm.f = item.y;
    fz_show_glyph(ctx, text, span->font, trm, item.gid, item.ucs, span->wmode, span->bidi_level,
                  static_cast<fz_bidi_direction>(span->markup_dir),
                  static_cast<fz_text_language>(span->language));
  }
}

/// The glyphs of `text` that reach the band, in their order; null when that is all of them. The
/// copy is made from the first glyph dropped on, so a text inside the band costs no allocation.
fz_text* KeptGlyphs(fz_context* ctx, const fz_text* text, fz_matrix ctm, BandGlyphs* glyphs) {
  fz_text* volatile kept = nullptr;
  fz_try(ctx) {
    for (const fz_text_span* span = text->head; span; span = span->next) {
      const SpanTest test(ctx, span, ctm, glyphs->band);
      for (int i = 0; i < span->len; ++i) {
        if (test.Keeps(ctx, span, span->items[i], ctm)) {
          ++glyphs->handed;
          if (kept) Show(ctx, kept, span, i, i + 1);
          continue;
        }
        if (kept) continue;
        kept = fz_new_text(ctx);
        for (const fz_text_span* before = text->head; before != span; before = before->next)
          Show(ctx, kept, before, 0, before->len);
        Show(ctx, kept, span, 0, i);
      }
    }
  }
  fz_catch(ctx) {
    fz_drop_text(ctx, kept);
    fz_rethrow(ctx);
  }
  return kept;
}

/// Every glyph of `text`, for a text that goes whole.
int64_t GlyphCount(const fz_text* text) {
  int64_t count = 0;
  for (const fz_text_span* span = text->head; span; span = span->next) count += span->len;
  return count;
}

void FillBandText(fz_context* ctx, fz_device* device, const fz_text* text, fz_matrix ctm,
                  fz_colorspace* space, const float* color, float alpha, fz_color_params params) {
  BandGlyphs* glyphs = tl_band_glyphs;
  if (glyphs->tiles > 0) {
    glyphs->handed += GlyphCount(text);
    return glyphs->fill_text(ctx, device, text, ctm, space, color, alpha, params);
  }
  fz_text* kept = KeptGlyphs(ctx, text, ctm, glyphs);
  if (!kept) return glyphs->fill_text(ctx, device, text, ctm, space, color, alpha, params);
  // Even with no glyph left it goes, so that the draw device does all else it does for a text
  // (a knockout group's steps) as before.
  fz_try(ctx) { glyphs->fill_text(ctx, device, kept, ctm, space, color, alpha, params); }
  fz_always(ctx) { fz_drop_text(ctx, kept); }
  fz_catch(ctx) { fz_rethrow(ctx); }
}

// Cells open nest (a pattern in a cell). A cell counts from before its begin, which may fail, so
// that an end that follows a failed begin still closes its own; an end left out would keep
// culling off, which is never wrong.
int BeginBandTile(fz_context* ctx, fz_device* device, fz_rect area, fz_rect view, float xstep, float ystep,
                  fz_matrix ctm, int id) {
  BandGlyphs* glyphs = tl_band_glyphs;
  ++glyphs->tiles;
  return glyphs->begin_tile(ctx, device, area, view, xstep, ystep, ctm, id);
}

void EndBandTile(fz_context* ctx, fz_device* device) {
  BandGlyphs* glyphs = tl_band_glyphs;
  if (glyphs->tiles > 0) --glyphs->tiles;
  glyphs->end_tile(ctx, device);
}

}  // namespace

void CullTextToBand(fz_device* device, BandGlyphs* glyphs) {
  // Only filled text: it is nearly all of a page's glyphs, and stroked or clipping text is drawn
  // as it is. Pattern cells are counted to leave their text whole. Every other call goes to the
  // draw device as before, without a second hop.
  if (!device->fill_text || !device->begin_tile || !device->end_tile) return;
  glyphs->fill_text = device->fill_text;
  device->fill_text = FillBandText;
  glyphs->begin_tile = device->begin_tile;
  device->begin_tile = BeginBandTile;
  glyphs->end_tile = device->end_tile;
  device->end_tile = EndBandTile;
}

}  // namespace zq
