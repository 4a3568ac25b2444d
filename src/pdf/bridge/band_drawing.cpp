#include "pdf/bridge/pdf_engine.h"

#include <algorithm>
#include <atomic>

extern "C" {
#include <mupdf/fitz.h>
}

#include "pdf/bridge/band_glyphs.h"
#include "pdf/bridge/engine_state.h"

// Drawing a band of a page: its lists replayed on a clone of its opening's context.

namespace zq {

struct PdfBandPixels {
  fz_context* ctx = nullptr;  // the drawing's clone
  fz_pixmap* pixmap = nullptr;
};

namespace {

/// Replays the lists into a new pixmap of `box` on the drawing's clone, with only the glyphs
/// that reach it (counted in `glyphs`); the failure mapped as rendering. The pixmap stays with
/// `pixels` either way.
int Replay(PdfBandPixels* pixels, fz_display_list* contents, fz_display_list* annotations, fz_irect box,
           fz_matrix ctm, bool anti_alias, bool whole_pictures, const PdfTarget* target, fz_cookie* cookie,
           BandGlyphs* glyphs) {
  fz_context* clone = pixels->ctx;
  const fz_rect scissor = fz_rect_from_irect(box);
  glyphs->band = scissor;
  fz_device* volatile device = nullptr;
  int failure = ERR_OK;
  fz_var(failure);
  fz_try(clone) {
    fz_set_aa_level(clone, anti_alias ? 8 : 0);
    if (target) {
      fz_colorspace* space = target->bgr ? fz_device_bgr(clone) : fz_device_rgb(clone);
      pixels->pixmap = fz_new_pixmap_with_data(clone, space, box.x1 - box.x0, box.y1 - box.y0, nullptr,
                                               target->alpha ? 1 : 0, target->stride, target->pixels);
      pixels->pixmap->x = box.x0;
      pixels->pixmap->y = box.y0;
    } else {
      pixels->pixmap = fz_new_pixmap_with_bbox(clone, fz_device_rgb(clone), box, nullptr, 1);
    }
    fz_clear_pixmap_with_value(clone, pixels->pixmap, 255);
    device = fz_new_draw_device(clone, fz_identity, pixels->pixmap);
    CullTextToBand(device, glyphs);
    tl_band_glyphs = glyphs;
    tl_whole_pictures = whole_pictures;
    if (contents) fz_run_display_list(clone, contents, device, ctm, scissor, cookie);
    if (annotations && !std::atomic_ref<int>(cookie->abort).load())
      fz_run_display_list(clone, annotations, device, ctm, scissor, cookie);
    fz_close_device(clone, device);
  }
  fz_always(clone) {
    tl_whole_pictures = false;
    tl_band_glyphs = nullptr;
    fz_drop_device(clone, device);
    fz_drop_display_list(clone, contents);
    fz_drop_display_list(clone, annotations);
  }
  fz_catch(clone) { failure = RenderFailure(fz_caught(clone)); }
  return failure;
}

}  // namespace

void PdfBand::destruct() {
  if (!pixels_) return;
  fz_drop_pixmap(pixels_->ctx, pixels_->pixmap);
  fz_drop_context(pixels_->ctx);
  ext_free(app(), pixels_);
  pixels_ = nullptr;
}

Owned<PdfBand> _pdfInternal::DrawBand(int index, int page_width, int page_height, int x, int y, int width,
                                      int height, bool anti_alias, PdfCancel* cancel, const PdfTarget* target,
                                      int* err) {
  *err = ERR_OK;
  if (width < 1 || height < 1 || page_width < 1 || page_height < 1) return Fail(err, ERR_FAILED, nullptr);
  Owned<PdfBand> band = Make<PdfBand>(app(), err);
  if (*err) return nullptr;
  auto* pixels = static_cast<PdfBandPixels*>(ext_alloc(app(), sizeof(PdfBandPixels)));
  if (!pixels) return Fail(err, ERR_NO_MEMORY, nullptr);
  band->pixels_ = ::new (pixels) PdfBandPixels();

  // An opening that no other drawing uses, where one can be had: then its locks, which every
  // glyph drawn takes, are this drawing's alone.
  const Borrowed borrowed = TakeEngine(index);
  struct GiveBack {
    _pdfInternal* self;
    Borrowed borrowed;
    ~GiveBack() { self->GiveEngine(borrowed); }
  } give_back{this, borrowed};
  PdfEngineState* const engine = borrowed.engine;

  // Under the document mutex: the page, its lists (with a reference of this drawing) and a clone
  // of the opening's context for the replay.
  fz_display_list* contents = nullptr;
  fz_display_list* annotations = nullptr;
  fz_rect bounds{};
  bool whole_pictures = false;
  {
    DrawingHold hold(engine);
    PageInUse use;
    FindOrLoad(engine, index, true, &use, err);
    fz_context* ctx = engine->ctx;
    if (!*err) {
      // Pictures whose decoder reads them whole anyway are asked for whole, so that the store
      // keeps one decoding for every band rather than one for each band's part.
      Probe(engine, &use);
      whole_pictures = use.page.whole_pictures;
      bounds = use.page.bounds;
      pixels->ctx = fz_clone_context(ctx);
      if (pixels->ctx) {
        contents = fz_keep_display_list(ctx, use.page.contents);
        annotations = fz_keep_display_list(ctx, use.page.annotations);
      }
    }
    Finish(engine, &use);
  }
  DropRetiredElsewhere();
  if (*err) return nullptr;
  if (!pixels->ctx) return Fail(err, ERR_NO_MEMORY, nullptr);

  fz_context* clone = pixels->ctx;
  const fz_irect page_box = PageBox(bounds);
  const float sx =
      static_cast<float>(page_width) / static_cast<float>(std::max(1, page_box.x1 - page_box.x0));
  const float sy =
      static_cast<float>(page_height) / static_cast<float>(std::max(1, page_box.y1 - page_box.y0));
  fz_matrix ctm = fz_translate(-bounds.x0, -bounds.y0);
  ctm = fz_concat(ctm, fz_scale(kPointScale * sx, kPointScale * sy));
  const fz_irect box = {x, y, x + width, y + height};

  fz_cookie cookie{};
  const unsigned refused_before = tl_refused;
  // A stop raised meanwhile sets the cookie's abort field, which the engine reads as it goes.
  if (cancel) cancel->Attach(&cookie.abort);
  BandGlyphs glyphs;
  int failure =
      Replay(pixels, contents, annotations, box, ctm, anti_alias, whole_pictures, target, &cookie, &glyphs);
  glyphs_drawn_.fetch_add(glyphs.handed, std::memory_order_relaxed);
  if (cancel) cancel->Attach(nullptr);
  if (!failure && cancel && cancel->Raised()) failure = ERR_INTERRUPTED;
  // The replay swallows errors such as a picture that could not be decoded for want of memory.
  if (!failure && cookie.errors > 0 && tl_refused != refused_before) failure = ERR_NO_MEMORY;
  if (failure) return Fail(err, failure, nullptr);
  band->samples_ = fz_pixmap_samples(clone, pixels->pixmap);
  band->width_ = fz_pixmap_width(clone, pixels->pixmap);
  band->height_ = fz_pixmap_height(clone, pixels->pixmap);
  band->stride_ = static_cast<int>(fz_pixmap_stride(clone, pixels->pixmap));
  return band;
}

}  // namespace zq
