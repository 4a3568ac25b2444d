#include "pdf/bridge/pdf_engine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" {
#include <mupdf/fitz.h>
}

#include "pdf/bridge/engine_state.h"

// The page cache: slots shared by the openings, each holding a page loaded on one of them and
// its display lists once recorded, with what those lists hold.

namespace zq {
namespace {

constexpr uint64_t kMostWholePictureBytes = 8u << 20;  // decoded, for one decoding kept for all bands

/// Sees what a list holds without drawing it: a list replayed into it raises `partial_pictures`
/// at a picture whose decoder can stop short of the whole, or at a glyph of a font drawn by
/// procedures, which may hold pictures it cannot see.
struct PictureProbe {
  fz_device base;
  bool partial_pictures;

  static PictureProbe* Of(fz_device* dev) { return reinterpret_cast<PictureProbe*>(dev); }
  static void Text(fz_context* ctx, fz_device* dev, const fz_text* text) {
    for (const fz_text_span* span = text->head; span; span = span->next) {
      if (!fz_font_t3_procs(ctx, span->font)) continue;
      Of(dev)->partial_pictures = true;
      return;
    }
  }
  /// A picture asked for whole is decoded once for all bands, where each band's part costs a
  /// decoding that starts from the top (JPEG, fax and the stream filters: deflate, LZW, run
  /// length, none) or decodes the whole anyway (JBIG2, JPEG 2000). Only pictures of at most three
  /// colours each, converted after scaling and thus per band's part, and of a size the store can
  /// keep. A filtered picture also only in plain grey or RGB (or a palette of them, or a mask): one
  /// in a space converted through a function is converted at the drawn size when whole.
  static void Picture(fz_context* ctx, fz_device* dev, fz_image* image) {
    const fz_compressed_buffer* bytes = fz_compressed_image_buffer(ctx, image);
    const int type = bytes ? bytes->params.type : FZ_IMAGE_UNKNOWN;
    const uint64_t decoded = uint64_t{static_cast<uint32_t>(std::max(image->w, 0))} *
                             static_cast<uint32_t>(std::max(image->h, 0)) * static_cast<uint32_t>(image->n);
    const bool filtered = type != FZ_IMAGE_JBIG2 && type != FZ_IMAGE_JPX && type != FZ_IMAGE_JPEG;
    if (!FromTheTop(type) || image->n > 3 || decoded > kMostWholePictureBytes ||
        (filtered && !PlainSpace(ctx, image->colorspace)))
      Of(dev)->partial_pictures = true;
  }
  static bool PlainSpace(fz_context* ctx, fz_colorspace* space) {
    if (space && fz_colorspace_is_indexed(ctx, space)) space = space->u.indexed.base;
    return !space || fz_colorspace_is_gray(ctx, space) || fz_colorspace_is_rgb(ctx, space);
  }
  static bool FromTheTop(int type) {
    switch (type) {
      case FZ_IMAGE_JBIG2:
      case FZ_IMAGE_JPX:
      case FZ_IMAGE_JPEG:
      case FZ_IMAGE_FLATE:
      case FZ_IMAGE_LZW:
      case FZ_IMAGE_RLD:
      case FZ_IMAGE_RAW:
      case FZ_IMAGE_FAX:
        return true;
      default:
        return false;
    }
  }
};

fz_device* NewPictureProbe(fz_context* ctx) {
  auto* probe = fz_new_derived_device(ctx, PictureProbe);
  probe->partial_pictures = false;
  fz_device* dev = &probe->base;
  dev->fill_text = [](fz_context* c, fz_device* d, const fz_text* t, fz_matrix, fz_colorspace*, const float*,
                      float, fz_color_params) { PictureProbe::Text(c, d, t); };
  dev->stroke_text = [](fz_context* c, fz_device* d, const fz_text* t, const fz_stroke_state*, fz_matrix,
                        fz_colorspace*, const float*, float,
                        fz_color_params) { PictureProbe::Text(c, d, t); };
  dev->clip_text = [](fz_context* c, fz_device* d, const fz_text* t, fz_matrix, fz_rect) {
    PictureProbe::Text(c, d, t);
  };
  dev->clip_stroke_text = [](fz_context* c, fz_device* d, const fz_text* t, const fz_stroke_state*, fz_matrix,
                             fz_rect) { PictureProbe::Text(c, d, t); };
  dev->fill_image = [](fz_context* c, fz_device* d, fz_image* i, fz_matrix, float, fz_color_params) {
    PictureProbe::Picture(c, d, i);
  };
  dev->fill_image_mask = [](fz_context* c, fz_device* d, fz_image* i, fz_matrix, fz_colorspace*, const float*,
                            float, fz_color_params) { PictureProbe::Picture(c, d, i); };
  dev->clip_image_mask = [](fz_context* c, fz_device* d, fz_image* i, fz_matrix, fz_rect) {
    PictureProbe::Picture(c, d, i);
  };
  dev->begin_tile = [](fz_context*, fz_device*, fz_rect, fz_rect, float, float, fz_matrix, int) {
    return 0;  // the tile's contents are looked at too
  };
  return dev;
}

/// What a page's lists hold.
struct ListKinds {
  bool whole_pictures = false;  // every picture is one its decoder reads whole anyway
};

/// Looks at both lists; a failure to look counts as everything.
ListKinds ProbeLists(fz_context* ctx, fz_display_list* contents, fz_display_list* annotations) {
  fz_device* volatile dev = nullptr;
  ListKinds kinds;
  fz_var(kinds);
  fz_try(ctx) {
    dev = NewPictureProbe(ctx);
    if (contents) fz_run_display_list(ctx, contents, dev, fz_identity, fz_infinite_rect, nullptr);
    if (annotations) fz_run_display_list(ctx, annotations, dev, fz_identity, fz_infinite_rect, nullptr);
    fz_close_device(ctx, dev);
    kinds.whole_pictures = !PictureProbe::Of(dev)->partial_pictures;
  }
  fz_always(ctx) { fz_drop_device(ctx, dev); }
  fz_catch(ctx) { kinds = ListKinds(); }
  return kinds;
}

void DropObjects(fz_context* ctx, const Retired& objects) {
  // Drawings that replay a list hold their own reference to it.
  fz_drop_display_list(ctx, objects.contents);
  fz_drop_display_list(ctx, objects.annotations);
  fz_drop_page(ctx, objects.page);
}

}  // namespace

_pdfInternal::Slot* _pdfInternal::FindSlot(const PdfEngineState* engine, int index) {
  for (int i = 0; i < slot_count_; ++i)
    if (slots_[i].engine == engine && slots_[i].index == index && slots_[i].page) return slots_ + i;
  return nullptr;
}

_pdfInternal::Slot* _pdfInternal::ChooseVictim(int index) {
  // Each empty slot met replaces the choice; while none is empty, the page farthest from the one
  // asked for (the first of equals). No slot is held beyond a document mutex, so any may go: a
  // drawing keeps its own reference to the lists it replays, and a slot of an opening in use
  // elsewhere waits among that opening's retired objects.
  Slot* victim = nullptr;
  bool empty = false;
  for (int i = 0; i < slot_count_; ++i) {
    Slot* slot = slots_ + i;
    const bool free = !slot->engine;
    if (!free && slot->engine->retired_count >= kRetiredRoom) continue;
    if (free) {
      victim = slot;
      empty = true;
    } else if (!empty && (!victim || std::abs(slot->index - index) > std::abs(victim->index - index))) {
      victim = slot;
    }
  }
  return victim;
}

bool _pdfInternal::RetireSlot(Slot* slot) {
  PdfEngineState* const engine = slot->engine;
  if (engine) {
    if (engine->retired_count >= kRetiredRoom) return false;
    if (engine->retired_count == 0) retiring_[retiring_count_++] = engine;
    engine->retired[engine->retired_count++] = {slot->page, slot->contents, slot->annotations};
  }
  *slot = Slot();
  return true;
}

void _pdfInternal::DropRetired(PdfEngineState* engine) {
  Retired dropped[kRetiredRoom];
  int count = 0;
  {
    Lock cache(cache_mutex_);
    count = engine->retired_count;
    std::copy_n(engine->retired, count, dropped);
    engine->retired_count = 0;
    PdfEngineState** const end = retiring_ + retiring_count_;
    retiring_count_ = static_cast<int>(std::remove(retiring_, end, engine) - retiring_);
  }
  for (int i = 0; i < count; ++i) DropObjects(engine->ctx, dropped[i]);
}

void _pdfInternal::DropRetiredElsewhere() {
  // So that a page given up stays loaded no longer than the drawing that has its opening.
  PdfEngineState* waiting[kMaxEngines];
  int count = 0;
  {
    Lock cache(cache_mutex_);
    count = retiring_count_;
    std::copy_n(retiring_, count, waiting);
  }
  for (int i = 0; i < count; ++i) {
    PdfEngineState* engine = waiting[i];
    if (!engine->document_mutex.try_lock()) continue;  // its holder drops them at the end
    DropRetired(engine);
    engine->document_mutex.unlock();
  }
}

void _pdfInternal::LoadPage(PdfEngineState* engine, int index, Slot* slot, int* err) {
  fz_context* ctx = engine->ctx;
  fz_page* volatile page = nullptr;
  fz_rect bounds{};
  fz_var(bounds);
  const ShortageWatch watch;
  fz_try(ctx) {
    page = fz_load_page(ctx, engine->doc, index);
    bounds = fz_bound_page(ctx, page);
  }
  fz_catch(ctx) {
    fz_drop_page(ctx, page);
    page = nullptr;
    *err = ReadFailure(fz_caught(ctx));
  }
  if (watch.Seen()) {
    fz_drop_page(ctx, page);
    page = nullptr;
    *err = ERR_NO_MEMORY;
  }
  if (*err) return;
  *slot = Slot();
  slot->engine = engine;
  slot->index = index;
  slot->page = page;
  slot->bounds = bounds;
}

void _pdfInternal::FindOrLoad(PdfEngineState* engine, int index, bool with_lists, PageInUse* use, int* err) {
  *err = ERR_OK;
  *use = PageInUse();
  DropRetired(engine);
  {
    Lock cache(cache_mutex_);
    if (const Slot* slot = FindSlot(engine, index)) use->page = *slot;
  }
  // Only a holder of this document mutex adds a slot of this opening, so a page missing now is
  // still missing when it is put in; a slot found may go meanwhile, into the retired objects.
  const bool loaded = !use->page.page;
  if (loaded) {
    LoadPage(engine, index, &use->page, err);
    if (*err) return;
    use->own_page = true;
  }
  const bool recorded = with_lists && !use->page.contents;
  if (recorded) {
    use->own_lists = true;  // until the cache takes them
    RecordLists(engine, &use->page, err);
    if (*err) return;
  }
  if (!loaded && !recorded) return;
  Lock cache(cache_mutex_);
  if (Slot* slot = loaded ? nullptr : FindSlot(engine, index)) {
    if (slot->contents) return;  // recorded by none but holders of this mutex
    slot->contents = use->page.contents;
    slot->annotations = use->page.annotations;
    slot->probed = false;
    use->own_lists = false;
    return;
  }
  if (!loaded) return;  // gone meanwhile: the lists serve this hold alone
  Slot* victim = ChooseVictim(index);
  if (!victim || !RetireSlot(victim)) return;
  *victim = use->page;
  use->own_page = use->own_lists = false;
}

void _pdfInternal::Finish(PdfEngineState* engine, PageInUse* use) {
  DropObjects(engine->ctx,
              {use->own_page ? use->page.page : nullptr, use->own_lists ? use->page.contents : nullptr,
               use->own_lists ? use->page.annotations : nullptr});
  *use = PageInUse();
  DropRetired(engine);
}

void _pdfInternal::RecordLists(PdfEngineState* engine, Slot* slot, int* err) {
  fz_context* ctx = engine->ctx;
  fz_display_list* volatile contents = nullptr;
  fz_display_list* volatile annotations = nullptr;
  fz_device* volatile device = nullptr;
  fz_try(ctx) {
    contents = fz_new_display_list(ctx, slot->bounds);
    device = fz_new_list_device(ctx, contents);
    fz_run_page_contents(ctx, slot->page, device, fz_identity, nullptr);
    fz_close_device(ctx, device);
    fz_drop_device(ctx, device);
    device = nullptr;
    annotations = fz_new_display_list(ctx, slot->bounds);
    device = fz_new_list_device(ctx, annotations);
    // Widgets too, or form fields vanish.
    fz_run_page_annots(ctx, slot->page, device, fz_identity, nullptr);
    fz_run_page_widgets(ctx, slot->page, device, fz_identity, nullptr);
    fz_close_device(ctx, device);
  }
  fz_always(ctx) { fz_drop_device(ctx, device); }
  fz_catch(ctx) {
    // A list that failed half-way is never attached: a later drawing records it again.
    fz_drop_display_list(ctx, contents);
    fz_drop_display_list(ctx, annotations);
    contents = nullptr;
    annotations = nullptr;
    *err = RenderFailure(fz_caught(ctx));
  }
  if (*err) return;
  slot->contents = contents;
  slot->annotations = annotations;
  slot->probed = false;
  lists_recorded_.fetch_add(1, std::memory_order_relaxed);
}

void _pdfInternal::Probe(PdfEngineState* engine, PageInUse* use) {
  Slot& page = use->page;
  if (page.probed) return;
  const ListKinds kinds = ProbeLists(engine->ctx, page.contents, page.annotations);
  page.probed = true;
  page.whole_pictures = kinds.whole_pictures;
  Lock cache(cache_mutex_);
  Slot* slot = FindSlot(engine, page.index);
  if (!slot || slot->contents != page.contents) return;
  slot->probed = true;
  slot->whole_pictures = kinds.whole_pictures;
}

int _pdfInternal::SlotCountForTesting() {
  Lock cache(cache_mutex_);
  return slot_count_;
}

int _pdfInternal::RetiredForTesting() {
  Lock cache(cache_mutex_);
  int count = 0;
  for (int i = 0; i < retiring_count_; ++i) count += retiring_[i]->retired_count;
  return count;
}

bool _pdfInternal::IsCachedForTesting(int index, bool with_lists) {
  Lock cache(cache_mutex_);
  for (int i = 0; i < slot_count_; ++i)
    if (slots_[i].index == index && slots_[i].page && (!with_lists || slots_[i].contents)) return true;
  return false;
}

}  // namespace zq
