#include "pdf/bridge/pdf_engine.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include "pdf/bridge/engine_fonts.h"

// The engine's try blocks are setjmp/longjmp: nothing with a destructor is created inside them,
// nothing returns out of them, and locals they change are marked with fz_var.

namespace zq {
namespace {

static_assert(FZ_LOCK_MAX <= 4, "one mutex for each of the engine's locks");

constexpr int kStreamBuffer = 8192;
constexpr uint32_t kMinStore = 3u << 20;  // the store never gets less than 3 MB
constexpr double kStoreShare = 0.4;       // of the memory that may still be allocated
constexpr uint32_t kFinalScavenge = 819200;
constexpr float kPointScale = _pdfInternal::kPageUnit / 72.0f;
constexpr uint64_t kMostWholePictureBytes = 8u << 20;  // decoded, for one decoding kept for all bands

// The engine prints to the process's standard error when it cannot make its context, before any
// callback of ours can be installed. So the context is made from one block taken beforehand: a
// shortage then fails the open quietly, and the making itself cannot run short. This version of
// the engine takes about 300 KB there; more comes from the allocator as usual.
constexpr size_t kContextBlock = 384u << 10;

/// The block the engine's context is made from. Its pieces are never freed one by one: the block
/// goes when the context has gone.
struct ContextBlock {
  static constexpr size_t kHeader = alignof(std::max_align_t);  // holds the piece's size

  unsigned char* base = nullptr;
  size_t size = 0, used = 0;
  bool open = false;  // serves pieces only while the context is made

  bool Holds(const void* piece) const {
    const auto* at = static_cast<const unsigned char*>(piece);
    return base && at >= base && at < base + size;
  }
  /// Null when closed or full.
  void* Take(size_t bytes) {
    if (!open || bytes > size) return nullptr;
    const size_t need = kHeader + (bytes + kHeader - 1) / kHeader * kHeader;
    if (need > size - used) return nullptr;
    unsigned char* at = base + used;
    used += need;
    std::memcpy(at, &bytes, sizeof bytes);
    return at + kHeader;
  }
  size_t SizeOf(const void* piece) const {
    size_t bytes;
    std::memcpy(&bytes, static_cast<const unsigned char*>(piece) - kHeader, sizeof bytes);
    return bytes;
  }
};

/// What the engine's allocator hooks are given.
struct EngineHeap {
  void* app = nullptr;
  ContextBlock block;
};

// Inside the engine's allocator hooks: a shortage seen from there must not come back into the
// engine (it holds its allocation lock and scavenges by itself).
thread_local int tl_in_engine_alloc = 0;
// Requests that the allocator refused on this thread, to tell a shortage from other errors that
// the engine swallowed while replaying.
thread_local unsigned tl_refused = 0;
// Errors the engine raised on this thread, caught by itself or not.
thread_local unsigned tl_raised = 0;
// The band replayed on this thread asks for its pictures whole (see ListKinds).
thread_local bool tl_whole_pictures = false;

/// The engine's question, for every picture drawn, of the part of it to decode.
void DecodeWholeWhenAsked(void*, int w, int h, int, fz_irect* subarea) {
  if (tl_whole_pictures) *subarea = fz_irect{0, 0, w, h};
}

void* EngineMalloc(void* user, size_t size) {
  auto* heap = static_cast<EngineHeap*>(user);
  if (size > std::numeric_limits<uint32_t>::max()) {
    ++tl_refused;
    return nullptr;
  }
  if (void* piece = heap->block.Take(size)) return piece;
  ++tl_in_engine_alloc;
  void* block = ext_alloc(heap->app, size);
  --tl_in_engine_alloc;
  if (!block) ++tl_refused;
  return block;
}

void* EngineRealloc(void* user, void* old, size_t size) {
  auto* heap = static_cast<EngineHeap*>(user);
  if (old && heap->block.Holds(old)) {
    if (!size) return nullptr;
    void* moved = EngineMalloc(user, size);
    if (moved) std::memcpy(moved, old, std::min(size, heap->block.SizeOf(old)));
    return moved;
  }
  if (size > std::numeric_limits<uint32_t>::max()) {
    ++tl_refused;
    return nullptr;
  }
  ++tl_in_engine_alloc;
  // The engine lengthens a text span by a few dozen glyphs at a time, however long the span.
  void* block = ext_grow_ahead(heap->app, old, size);
  --tl_in_engine_alloc;
  if (!block && size) ++tl_refused;
  return block;
}

void EngineFree(void* user, void* block) {
  auto* heap = static_cast<EngineHeap*>(user);
  if (!heap->block.Holds(block)) ext_free(heap->app, block);
}

void Quiet(void*, const char*) {}
void CountRaised(void*, const char*) { ++tl_raised; }

/// Sees whether the engine ran short of memory during a call, even where it caught the error
/// itself and answered around it (no pages for a page tree it could not load): such an answer
/// is not to be trusted.
class ShortageWatch {
 public:
  bool Seen() const { return tl_refused != refused_ && tl_raised != raised_; }

 private:
  unsigned refused_ = tl_refused, raised_ = tl_raised;
};

int ReadFailure(int code) { return code == FZ_ERROR_MEMORY ? ERR_NO_MEMORY : ERR_CORRUPT; }
int RenderFailure(int code) {
  if (code == FZ_ERROR_MEMORY) return ERR_NO_MEMORY;
  if (code == FZ_ERROR_ABORT) return ERR_INTERRUPTED;
  return ERR_FAILED;
}

/// The engine reads the document file through this. Each opening keeps its own position; the
/// file's is shared, so a read seeks and reads in one hold of the file mutex. The engine seeks
/// from object to object, mostly near where it was: a position within the bytes last read is
/// served from them.
struct FileStream {
  _File* file = nullptr;
  Mutex* file_mutex = nullptr;
  int64_t* file_at = nullptr;  // where the file stands, -1 unknown; under the file mutex
  int64_t length = 0;
  int64_t position = 0;   // of the next read
  int64_t buffer_at = 0;  // where the buffer's bytes stand in the file
  int32_t buffered = 0;   // how many it holds
  unsigned char buffer[kStreamBuffer];
};

int StreamNext(fz_context* ctx, fz_stream* stm, size_t) {
  auto* state = static_cast<FileStream*>(stm->state);
  if (state->position < state->buffer_at || state->position >= state->buffer_at + state->buffered) {
    if (state->position >= state->length) return EOF;
    int err = ERR_OK;
    int32_t got = 0;
    {
      // Released before the engine's error jumps out of this frame.
      Lock hold(*state->file_mutex);
      // Reads that follow each other need no seek.
      if (*state->file_at != state->position &&
          (state->file->Seek(static_cast<int32_t>(state->position), SEEK_FROM_START, &err) < 0 || err)) {
        err = err ? err : ERR_FAILED;
      }
      if (!err) got = state->file->Read(state->buffer, kStreamBuffer, &err);
      *state->file_at = err ? -1 : state->position + std::max<int32_t>(got, 0);
    }
    state->buffer_at = state->position;
    state->buffered = 0;
    if (err) fz_throw(ctx, FZ_ERROR_GENERIC, "cannot read document file");
    if (got <= 0) return EOF;
    state->buffered = got;
  }
  stm->rp = state->buffer + (state->position - state->buffer_at);
  stm->wp = state->buffer + state->buffered;
  state->position = state->buffer_at + state->buffered;
  stm->pos = state->position;
  return *stm->rp++;
}

void StreamSeek(fz_context*, fz_stream* stm, int64_t offset, int whence) {
  auto* state = static_cast<FileStream*>(stm->state);
  int64_t target = offset;
  if (whence == SEEK_CUR) target = stm->pos - (stm->wp - stm->rp) + offset;
  if (whence == SEEK_END) target = state->length + offset;
  // The memory file refuses a position past its end; the engine only needs to read nothing there.
  // A repair skips each stream by its stated length, so a file cut short inside a stream still
  // repairs, where a failed seek would refuse the whole file.
  target = std::clamp<int64_t>(target, 0, state->length);
  state->position = target;
  stm->pos = target;
  stm->rp = stm->wp = state->buffer;
}

void StreamDrop(fz_context*, void*) {}  // the bridge owns the state

fz_irect PageBox(fz_rect bounds) {
  return fz_round_rect(fz_transform_rect(bounds, fz_scale(kPointScale, kPointScale)));
}

}  // namespace

struct _pdfInternal::Slot {
  PdfEngineState* engine = nullptr;  // the opening whose page and lists these are
  int index = -1;
  fz_page* page = nullptr;
  fz_rect bounds{};
  fz_display_list* contents = nullptr;  // attached only when recorded whole
  fz_display_list* annotations = nullptr;
  // What the lists hold, once looked at (ProbeLists).
  bool probed = false;
  bool plain = false;
  bool whole_pictures = false;
};

/// A page as one hold of its opening's document mutex works on it: a copy of its slot, and what
/// of it the cache does not keep, which the hold drops at its end.
struct _pdfInternal::PageInUse {
  Slot page;
  bool own_page = false;
  bool own_lists = false;
};

namespace {

/// A page and lists that the cache gave up while their opening was in use elsewhere.
struct Retired {
  fz_page* page = nullptr;
  fz_display_list* contents = nullptr;
  fz_display_list* annotations = nullptr;
};

/// Room for every slot twice over: an opening's retired objects are dropped at the start and end
/// of every hold of its document mutex, when it has at most as many slots as the cache.
constexpr int kRetiredRoom = 2 * _pdfInternal::kSlotCount;

}  // namespace

struct PdfEngineState {
  EngineHeap heap;
  fz_alloc_context alloc;
  fz_locks_context locks;
  fz_context* ctx = nullptr;
  fz_document* doc = nullptr;
  // The engine's page-tree map would spare each page load a walk of the tree, but in this
  // version it loses memory even when released as documented; the walk is cheap for real files.
  FileStream stream;
  Mutex document_mutex;           // the context and the document, one thread at a time
  Mutex engine_locks[4];          // the engine's own, by its lock id; this opening's clones share them
  Retired retired[kRetiredRoom];  // under the cache mutex
  int retired_count = 0;
  bool busy = false;        // a drawing has it to itself; under the pool mutex
  uint64_t given_back = 0;  // when the last drawing let it go, in the pool's count; under the pool mutex
  // Layout measures page after page, and a mutex let go and taken again at once would keep a
  // drawing out for the whole layout: each page lets in first the drawings that asked before it.
  std::atomic<uint64_t> drawings_asked{0};
  uint64_t drawings_in = 0;  // those that have had the mutex; under the document mutex
  int layouts_waiting = 0;   // under the document mutex
  CondVar drawing_in;        // with the document mutex
};

/// The document mutex as a drawing takes it: ahead of layout.
class [[nodiscard]] DrawingHold {
 public:
  explicit DrawingHold(PdfEngineState* engine) : engine_(engine) {
    engine_->drawings_asked.fetch_add(1);
    engine_->document_mutex.lock();
    ++engine_->drawings_in;
    if (engine_->layouts_waiting > 0) engine_->drawing_in.NotifyAll();
  }
  ~DrawingHold() { engine_->document_mutex.unlock(); }
  DrawingHold(const DrawingHold&) = delete;
  DrawingHold& operator=(const DrawingHold&) = delete;

 private:
  PdfEngineState* engine_;
};

/// The document mutex as layout takes it: after the drawings that asked for it before. Those
/// that ask later wait for this hold, so that drawing does not hold up loading.
class [[nodiscard]] LayoutHold {
 public:
  explicit LayoutHold(PdfEngineState* engine) : engine_(engine) {
    engine_->document_mutex.lock();
    const uint64_t asked = engine_->drawings_asked.load();
    if (engine_->drawings_in >= asked) return;
    ++engine_->layouts_waiting;
    while (engine_->drawings_in < asked) engine_->drawing_in.Wait(engine_->document_mutex);
    --engine_->layouts_waiting;
  }
  ~LayoutHold() { engine_->document_mutex.unlock(); }
  LayoutHold(const LayoutHold&) = delete;
  LayoutHold& operator=(const LayoutHold&) = delete;

 private:
  PdfEngineState* engine_;
};

struct PdfBandPixels {
  fz_context* ctx = nullptr;  // the drawing's clone
  fz_pixmap* pixmap = nullptr;
};

namespace {

/// Opens the document over the file stream; the failure mapped as a read.
int OpenDocument(PdfEngineState* engine, const char* type_name) {
  fz_context* ctx = engine->ctx;
  fz_stream* volatile stream = nullptr;
  int failure = ERR_OK;
  fz_var(failure);
  const ShortageWatch watch;
  fz_try(ctx) {
    fz_register_document_handlers(ctx);
    stream = fz_new_stream(ctx, &engine->stream, &StreamNext, &StreamDrop);
    stream->seek = &StreamSeek;
    engine->doc = fz_open_document_with_stream(ctx, type_name, stream);
  }
  fz_always(ctx) { fz_drop_stream(ctx, stream); }
  fz_catch(ctx) { failure = ReadFailure(fz_caught(ctx)); }
  return watch.Seen() ? ERR_NO_MEMORY : failure;
}

/// Replays the lists into a new pixmap of `box` on the drawing's clone; the failure mapped as
/// rendering. The pixmap stays with `pixels` either way.
int Replay(PdfBandPixels* pixels, fz_display_list* contents, fz_display_list* annotations, fz_irect box,
           fz_matrix ctm, bool anti_alias, bool whole_pictures, const PdfTarget* target, fz_cookie* cookie) {
  fz_context* clone = pixels->ctx;
  const fz_rect scissor = fz_rect_from_irect(box);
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
    tl_whole_pictures = whole_pictures;
    if (contents) fz_run_display_list(clone, contents, device, ctm, scissor, cookie);
    if (annotations && !std::atomic_ref<int>(cookie->abort).load())
      fz_run_display_list(clone, annotations, device, ctm, scissor, cookie);
    fz_close_device(clone, device);
  }
  fz_always(clone) {
    tl_whole_pictures = false;
    fz_drop_device(clone, device);
    fz_drop_display_list(clone, contents);
    fz_drop_display_list(clone, annotations);
  }
  fz_catch(clone) { failure = RenderFailure(fz_caught(clone)); }
  return failure;
}

/// Sees what a list holds without drawing it: a list replayed into it raises `fancy` at the
/// first picture, shading, group, mask, tile or glyph of a font drawn by procedures, and
/// `partial_pictures` at a picture whose decoder can stop short of the whole (or one it cannot
/// see, inside such a glyph).
struct PlainProbe {
  fz_device base;
  bool fancy;
  bool partial_pictures;

  static PlainProbe* Of(fz_device* dev) { return reinterpret_cast<PlainProbe*>(dev); }
  static void Text(fz_context* ctx, fz_device* dev, const fz_text* text) {
    for (const fz_text_span* span = text->head; span; span = span->next) {
      if (!fz_font_t3_procs(ctx, span->font)) continue;
      Of(dev)->fancy = Of(dev)->partial_pictures = true;
      return;
    }
  }
  static void Raise(fz_device* dev) { Of(dev)->fancy = true; }
  /// A picture asked for whole is decoded once for all bands, where each band's part costs a
  /// decoding that starts from the top (JPEG) or decodes the whole anyway (JBIG2, JPEG 2000).
  /// Only pictures of at most three colours each, converted after scaling and thus per band's
  /// part, and of a size the store can keep.
  static void Picture(fz_context* ctx, fz_device* dev, fz_image* image) {
    Of(dev)->fancy = true;
    const fz_compressed_buffer* bytes = fz_compressed_image_buffer(ctx, image);
    const int type = bytes ? bytes->params.type : FZ_IMAGE_UNKNOWN;
    const bool from_the_top = type == FZ_IMAGE_JBIG2 || type == FZ_IMAGE_JPX || type == FZ_IMAGE_JPEG;
    const uint64_t decoded = uint64_t{static_cast<uint32_t>(std::max(image->w, 0))} *
                             static_cast<uint32_t>(std::max(image->h, 0)) * static_cast<uint32_t>(image->n);
    if (!from_the_top || image->n > 3 || decoded > kMostWholePictureBytes) Of(dev)->partial_pictures = true;
  }
};

fz_device* NewPlainProbe(fz_context* ctx) {
  auto* probe = fz_new_derived_device(ctx, PlainProbe);
  probe->fancy = false;
  probe->partial_pictures = false;
  fz_device* dev = &probe->base;
  dev->fill_text = [](fz_context* c, fz_device* d, const fz_text* t, fz_matrix, fz_colorspace*, const float*,
                      float, fz_color_params) { PlainProbe::Text(c, d, t); };
  dev->stroke_text = [](fz_context* c, fz_device* d, const fz_text* t, const fz_stroke_state*, fz_matrix,
                        fz_colorspace*, const float*, float, fz_color_params) { PlainProbe::Text(c, d, t); };
  dev->clip_text = [](fz_context* c, fz_device* d, const fz_text* t, fz_matrix, fz_rect) {
    PlainProbe::Text(c, d, t);
  };
  dev->clip_stroke_text = [](fz_context* c, fz_device* d, const fz_text* t, const fz_stroke_state*, fz_matrix,
                             fz_rect) { PlainProbe::Text(c, d, t); };
  dev->fill_shade = [](fz_context*, fz_device* d, fz_shade*, fz_matrix, float, fz_color_params) {
    PlainProbe::Raise(d);
  };
  dev->fill_image = [](fz_context* c, fz_device* d, fz_image* i, fz_matrix, float, fz_color_params) {
    PlainProbe::Picture(c, d, i);
  };
  dev->fill_image_mask = [](fz_context* c, fz_device* d, fz_image* i, fz_matrix, fz_colorspace*, const float*,
                            float, fz_color_params) { PlainProbe::Picture(c, d, i); };
  dev->clip_image_mask = [](fz_context* c, fz_device* d, fz_image* i, fz_matrix, fz_rect) {
    PlainProbe::Picture(c, d, i);
  };
  dev->begin_mask = [](fz_context*, fz_device* d, fz_rect, int, fz_colorspace*, const float*,
                       fz_color_params) { PlainProbe::Raise(d); };
  dev->begin_group = [](fz_context*, fz_device* d, fz_rect, fz_colorspace*, int, int, int, float) {
    PlainProbe::Raise(d);
  };
  dev->begin_tile = [](fz_context*, fz_device* d, fz_rect, fz_rect, float, float, fz_matrix, int) {
    PlainProbe::Raise(d);
    return 0;  // the tile's contents are looked at too
  };
  return dev;
}

/// What a page's lists hold.
struct ListKinds {
  bool plain = false;           // paths and text in outline fonts only (IsPlainPage)
  bool whole_pictures = false;  // every picture is one its decoder reads whole anyway
};

/// Looks at both lists; a failure to look counts as everything.
ListKinds ProbeLists(fz_context* ctx, fz_display_list* contents, fz_display_list* annotations) {
  fz_device* volatile dev = nullptr;
  ListKinds kinds;
  fz_var(kinds);
  fz_try(ctx) {
    dev = NewPlainProbe(ctx);
    if (contents) fz_run_display_list(ctx, contents, dev, fz_identity, fz_infinite_rect, nullptr);
    if (annotations) fz_run_display_list(ctx, annotations, dev, fz_identity, fz_infinite_rect, nullptr);
    fz_close_device(ctx, dev);
    kinds.plain = !PlainProbe::Of(dev)->fancy;
    kinds.whole_pictures = !PlainProbe::Of(dev)->partial_pictures;
  }
  fz_always(ctx) { fz_drop_device(ctx, dev); }
  fz_catch(ctx) { kinds = ListKinds(); }
  return kinds;
}

/// The page's text through the engine's text device; null with the failure mapped as rendering.
fz_stext_page* ExtractText(fz_context* ctx, fz_page* page, fz_rect bounds, fz_matrix ctm, int* failure) {
  fz_stext_page* volatile text = nullptr;
  fz_device* volatile device = nullptr;
  fz_try(ctx) {
    text = fz_new_stext_page(ctx, fz_transform_rect(bounds, ctm));
    device = fz_new_stext_device(ctx, text, nullptr);
    fz_run_page(ctx, page, device, ctm, nullptr);
    fz_close_device(ctx, device);
  }
  fz_always(ctx) { fz_drop_device(ctx, device); }
  fz_catch(ctx) {
    fz_drop_stext_page(ctx, text);
    text = nullptr;
    *failure = RenderFailure(fz_caught(ctx));
  }
  return text;
}

}  // namespace

// ---- Opening and closing ---------------------------------------------------------------------

void _pdfInternal::Construct(_File* file, const char* type_name, int* err) {
  file_ = Ref<_File>(file);
  password_.SetApp(app());
  if (!file || !type_name || std::strlen(type_name) >= sizeof type_name_) return Fail(err, ERR_FAILED);
  std::memcpy(type_name_, type_name, std::strlen(type_name) + 1);
  int file_err = ERR_OK;
  file_length_ = file->GetFileLength(&file_err);
  if (file_err) return Fail(err, file_err);
  slots_ = static_cast<Slot*>(ext_alloc(app(), sizeof(Slot) * kSlotCount));
  if (!slots_) return Fail(err, ERR_NO_MEMORY);
  for (int i = 0; i < kSlotCount; ++i) ::new (slots_ + i) Slot();
  const uint32_t usable = get_useable_space();
  const size_t store = usable > kMinStore ? static_cast<size_t>(usable * kStoreShare) : kMinStore;
  PdfEngineState* engine = OpenEngine(store, err);
  if (*err) return;
  engines_[0] = engine;
  engine_count_ = 1;
}

PdfEngineState* _pdfInternal::OpenEngine(size_t store, int* err) {
  auto* engine = static_cast<PdfEngineState*>(ext_alloc(app(), sizeof(PdfEngineState)));
  if (!engine) return Fail(err, ERR_NO_MEMORY, nullptr);
  ::new (engine) PdfEngineState();
  engine->heap.app = app();
  engine->alloc = {&engine->heap, &EngineMalloc, &EngineRealloc, &EngineFree};
  engine->locks = {engine,
                   [](void* self, int id) { static_cast<PdfEngineState*>(self)->engine_locks[id].lock(); },
                   [](void* self, int id) { static_cast<PdfEngineState*>(self)->engine_locks[id].unlock(); }};
  engine->stream.file = file_.get();
  engine->stream.file_mutex = &file_mutex_;
  engine->stream.file_at = &file_at_;
  engine->stream.length = file_length_;
  ContextBlock& block = engine->heap.block;
  block.base = static_cast<unsigned char*>(ext_alloc(app(), kContextBlock));
  if (!block.base) {
    CloseEngine(engine);
    return Fail(err, ERR_NO_MEMORY, nullptr);
  }
  block.size = kContextBlock;
  block.open = true;
  engine->ctx = fz_new_context(&engine->alloc, &engine->locks, store);
  block.open = false;
  if (!engine->ctx) {
    CloseEngine(engine);
    return Fail(err, ERR_NO_MEMORY, nullptr);
  }
  fz_set_error_callback(engine->ctx, &CountRaised, nullptr);
  fz_set_warning_callback(engine->ctx, &Quiet, nullptr);
  fz_tune_image_decode(engine->ctx, &DecodeWholeWhenAsked, nullptr);
  InstallHostFonts(engine->ctx);
  int failure = ERR_OK;
  {
    Lock hold(engine->document_mutex);
    failure = OpenDocument(engine, type_name_);
  }
  if (failure) {
    CloseEngine(engine);
    return Fail(err, failure, nullptr);
  }
  *err = ERR_OK;
  return engine;
}

void _pdfInternal::CloseEngine(PdfEngineState* engine) {
  if (!engine) return;
  if (fz_context* ctx = engine->ctx) {
    Lock hold(engine->document_mutex);
    DropRetired(engine);
    if (slots_) {
      Lock cache(cache_mutex_);
      for (int i = 0; i < kSlotCount; ++i)
        if (slots_[i].engine == engine) RetireSlot(slots_ + i);
    }
    DropRetired(engine);
    fz_drop_document(ctx, engine->doc);
    fz_drop_context(ctx);
  }
  ext_free(app(), engine->heap.block.base);
  engine->~PdfEngineState();
  ext_free(app(), engine);
}

void _pdfInternal::destruct() {
  // No drawing runs any more: the viewer's jobs went before the reader.
  for (int i = engine_count_ - 1; i >= 0; --i) CloseEngine(engines_[i]);
  engine_count_ = 0;
  engines_[0] = nullptr;
  ext_free(app(), slots_);  // every slot was emptied with its opening
  slots_ = nullptr;
  password_.Clear();
  file_.reset();
}

_pdfInternal::Borrowed _pdfInternal::TakeEngine(int index) {
  Lock hold(pool_mutex_);
  // An idle opening that has the page in the cache, its lists rather than the page alone: a page
  // drawn again is not recorded again. One that another drawing has is not shared: every
  // allocation and glyph of the engine takes its context's locks, and two drawings on one
  // context wait on them far longer than a second recording takes.
  PdfEngineState* cached = nullptr;
  {
    Lock cache(cache_mutex_);
    for (int i = 0; i < slot_count_; ++i) {
      const Slot& slot = slots_[i];
      if (slot.index != index || !slot.page || slot.engine->busy) continue;
      if (!cached || slot.contents) cached = slot.engine;
      if (slot.contents) break;
    }
  }
  if (cached) {
    cached->busy = true;
    return {cached, true};
  }
  // Else the opening idle the longest: one just given back may be wanted again at once by the
  // drawing that let it go, for the next band of a page cached there.
  PdfEngineState* idle = nullptr;
  for (int i = 0; i < engine_count_; ++i) {
    PdfEngineState* engine = engines_[i];
    if (!engine->busy && (!idle || engine->given_back < idle->given_back)) idle = engine;
  }
  if (idle) {
    idle->busy = true;
    return {idle, true};
  }
  // Every opening draws: one more, made here so that the drawings that come meanwhile wait for
  // it rather than all share the first. Without room they share the first.
  if (engine_count_ < kMaxEngines && !no_more_engines_ && get_useable_space() >= kRoomForEngine) {
    const uint32_t usable = get_useable_space();
    const size_t store = std::max<size_t>(kMinStore, static_cast<size_t>(usable * kStoreShare) / kMaxEngines);
    int err = ERR_OK;
    PdfEngineState* engine = OpenEngine(store, &err);
    if (!err && !password_.Empty()) {
      Lock document(engine->document_mutex);
      fz_context* ctx = engine->ctx;
      int accepted = 0;
      fz_var(accepted);
      fz_try(ctx) { accepted = fz_authenticate_password(ctx, engine->doc, password_.Data()); }
      fz_catch(ctx) { accepted = 0; }
      if (!accepted) err = ERR_FAILED;
    }
    if (!err) {
      engine->busy = true;
      engines_[engine_count_++] = engine;
      return {engine, true};
    }
    CloseEngine(engine);
    no_more_engines_ = true;
  }
  return {engines_[0], false};
}

void _pdfInternal::GiveEngine(Borrowed borrowed) {
  if (!borrowed.owned) return;
  Lock hold(pool_mutex_);
  borrowed.engine->busy = false;
  borrowed.engine->given_back = ++give_backs_;
}

int _pdfInternal::EngineCountForTesting() {
  Lock hold(pool_mutex_);
  return engine_count_;
}

int _pdfInternal::TakeEngineForTesting() {
  const Borrowed borrowed = TakeEngine(-1);
  Lock hold(pool_mutex_);
  for (int i = 0; i < engine_count_; ++i)
    if (engines_[i] == borrowed.engine && borrowed.owned) return i;
  return -1;
}

void _pdfInternal::GiveEngineForTesting(int number) {
  if (number < 0) return;
  PdfEngineState* engine;
  {
    Lock hold(pool_mutex_);
    if (number >= engine_count_) return;
    engine = engines_[number];
  }
  GiveEngine({engine, true});
}

// ---- Document --------------------------------------------------------------------------------

bool _pdfInternal::NeedsPassword(int* err) {
  *err = ERR_OK;
  PdfEngineState* const engine = Main();
  Lock hold(engine->document_mutex);
  fz_context* ctx = engine->ctx;
  int needs = 0;
  fz_var(needs);
  fz_try(ctx) { needs = fz_needs_password(ctx, engine->doc); }
  fz_catch(ctx) { *err = ReadFailure(fz_caught(ctx)); }
  return needs != 0;
}

bool _pdfInternal::Authenticate(const char* utf8, int* err) {
  *err = ERR_OK;
  PdfEngineState* const engine = Main();
  Lock hold(engine->document_mutex);
  fz_context* ctx = engine->ctx;
  int result = 0;
  fz_var(result);
  // Any non-zero answer is an acceptance (1 none needed; 2, 4 and 6 say which password matched).
  fz_try(ctx) { result = fz_authenticate_password(ctx, engine->doc, utf8); }
  fz_catch(ctx) { *err = ReadFailure(fz_caught(ctx)); }
  hold.Unlock();  // the pool mutex is never awaited with a document mutex held
  if (*err || !result) return false;
  // Later openings are let in with the same password.
  Lock pool(pool_mutex_);
  password_.Clear();
  password_.Append(std::span<const char>(utf8, std::strlen(utf8) + 1), err);
  return !*err;
}

int _pdfInternal::PageCount(int* err) {
  *err = ERR_OK;
  PdfEngineState* const engine = Main();
  Lock hold(engine->document_mutex);
  fz_context* ctx = engine->ctx;
  int count = 0;
  fz_var(count);
  const ShortageWatch watch;
  fz_try(ctx) { count = fz_count_pages(ctx, engine->doc); }
  fz_catch(ctx) { *err = ReadFailure(fz_caught(ctx)); }
  if (watch.Seen()) *err = ERR_NO_MEMORY;
  return *err ? 0 : std::max(count, 0);
}

void _pdfInternal::MeasurePage(int index, int* width, int* height, int* err) {
  *err = ERR_OK;
  *width = *height = 0;
  PdfEngineState* const engine = Main();
  LayoutHold hold(engine);
  fz_context* ctx = engine->ctx;
  // A page already in the cache answers at once.
  bool room = false;
  {
    Lock cache(cache_mutex_);
    for (int i = 0; i < slot_count_; ++i) {
      room = room || !slots_[i].page;
      if (slots_[i].index != index || !slots_[i].page) continue;
      const fz_irect box = PageBox(slots_[i].bounds);
      *width = box.x1 - box.x0;
      *height = box.y1 - box.y0;
      return;
    }
  }
  pdf_document* const pdf = pdf_specifics(ctx, engine->doc);  // raises nothing
  // The other types keep the page loaded for its first drawing while the cache has room.
  if (!pdf && room) {
    PageInUse use;
    FindOrLoad(engine, index, false, &use, err);
    const fz_irect box = PageBox(use.page.bounds);
    Finish(engine, &use);
    if (*err) return;
    *width = box.x1 - box.x0;
    *height = box.y1 - box.y0;
    return;
  }
  fz_page* volatile page = nullptr;
  fz_irect box{};
  fz_var(box);
  const ShortageWatch watch;
  fz_try(ctx) {
    if (pdf) {
      // A PDF page's bounds come from its page object (boxes, rotation, unit), as loading the page
      // gives them; the page itself, with its annotations and links, is loaded by its first drawing.
      fz_rect mediabox;
      fz_matrix transform;
      pdf_page_obj_transform(ctx, pdf_lookup_page_obj(ctx, pdf, index), &mediabox, &transform);
      box = PageBox(fz_transform_rect(mediabox, transform));
    } else {
      page = fz_load_page(ctx, engine->doc, index);
      box = PageBox(fz_bound_page(ctx, page));
    }
  }
  fz_always(ctx) { fz_drop_page(ctx, page); }
  fz_catch(ctx) { *err = ReadFailure(fz_caught(ctx)); }
  if (watch.Seen()) *err = ERR_NO_MEMORY;
  if (*err) return;
  *width = box.x1 - box.x0;
  *height = box.y1 - box.y0;
}

// ---- The page cache --------------------------------------------------------------------------------

namespace {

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
  page.plain = kinds.plain;
  page.whole_pictures = kinds.whole_pictures;
  Lock cache(cache_mutex_);
  Slot* slot = FindSlot(engine, page.index);
  if (!slot || slot->contents != page.contents) return;
  slot->probed = true;
  slot->plain = kinds.plain;
  slot->whole_pictures = kinds.whole_pictures;
}

bool _pdfInternal::IsPlainPage(int index, int* err) {
  *err = ERR_OK;
  const Borrowed borrowed = TakeEngine(index);
  PdfEngineState* const engine = borrowed.engine;
  bool plain = false;
  {
    DrawingHold hold(engine);
    PageInUse use;
    FindOrLoad(engine, index, true, &use, err);
    if (!*err) Probe(engine, &use);
    plain = !*err && use.page.plain;
    Finish(engine, &use);
  }
  DropRetiredElsewhere();
  GiveEngine(borrowed);
  return plain;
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

// ---- Drawing ---------------------------------------------------------------------------------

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
  int failure = Replay(pixels, contents, annotations, box, ctm, anti_alias, whole_pictures, target, &cookie);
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

// ---- Text ------------------------------------------------------------------------------------

namespace {

PdfBox BoxOf(fz_rect r) { return {r.x0, r.y0, r.x1, r.y1}; }

/// Copies the engine's text page into plain arrays; false on a shortage.
bool CopyText(fz_stext_page* text, PdfTextPage* out, int* err) {
  for (fz_stext_block* block = text->first_block; block; block = block->next) {
    if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
    PdfTextBlock entry{out->lines.Size(), 0};
    for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
      PdfTextLine row{out->units.Size(), 0, out->blocks.Size(), BoxOf(line->bbox)};
      for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
        const PdfBox box = BoxOf(fz_rect_from_quad(ch->quad));
        const uint32_t c = ch->c < 0 ? 0xFFFD : static_cast<uint32_t>(ch->c);
        if (c > 0xFFFF && c <= 0x10FFFF) {
          out->units.Add({static_cast<uint16_t>(0xD800 + ((c - 0x10000) >> 10)), box}, err);
          if (!*err) out->units.Add({static_cast<uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)), box}, err);
        } else {
          out->units.Add({static_cast<uint16_t>(c > 0xFFFF ? 0xFFFD : c), box}, err);
        }
        if (*err) return false;
      }
      row.unit_count = out->units.Size() - row.first_unit;
      out->lines.Add(row, err);
      if (*err) return false;
      ++entry.line_count;
    }
    out->blocks.Add(entry, err);
    if (*err) return false;
  }
  return true;
}

}  // namespace

Owned<PdfTextPage> _pdfInternal::LoadPageText(int index, int* err) {
  Owned<PdfTextPage> out = Make<PdfTextPage>(app(), err);
  if (*err) return nullptr;
  PdfEngineState* const engine = Main();
  Lock hold(engine->document_mutex);
  PageInUse use;
  FindOrLoad(engine, index, false, &use, err);
  if (*err) {
    Finish(engine, &use);
    return nullptr;
  }
  fz_context* ctx = engine->ctx;
  int failure = ERR_OK;
  const Slot& page = use.page;
  const fz_matrix ctm =
      fz_concat(fz_translate(-page.bounds.x0, -page.bounds.y0), fz_scale(kPointScale, kPointScale));
  fz_stext_page* text = ExtractText(ctx, page.page, page.bounds, ctm, &failure);
  if (!failure && !CopyText(text, out.get(), err)) failure = *err;
  if (text) fz_drop_stext_page(ctx, text);
  Finish(engine, &use);
  if (failure) return Fail(err, failure, nullptr);
  *err = ERR_OK;
  return out;
}

int _pdfInternal::CaptureFirstLine(int index, uint16_t* buffer, int capacity, int* err) {
  Owned<PdfTextPage> text = LoadPageText(index, err);
  if (*err) return 0;
  for (const PdfTextLine& line : text->lines) {
    if (line.unit_count == 0) continue;
    int written = 0;
    for (int i = 0; i < line.unit_count; ++i) {
      if (buffer && written >= capacity) break;
      if (buffer) buffer[written] = text->units[line.first_unit + i].unit;
      ++written;
    }
    return written;
  }
  return 0;
}

// ---- Memory ----------------------------------------------------------------------------------

bool _pdfInternal::FreeSome(PdfEngineState* engine, uint32_t bytes) {
  if (!engine->document_mutex.try_lock()) return false;
  bool freed = false;
  {
    Lock cache(cache_mutex_);
    freed = engine->retired_count > 0;
  }
  DropRetired(engine);
  int phase = 0;
  if (!freed) freed = fz_store_scavenge_external(engine->ctx, bytes, &phase) != 0;
  engine->document_mutex.unlock();
  return freed;
}

bool _pdfInternal::EmptyFirstSlot() {
  for (int i = 0;; ++i) {
    PdfEngineState* engine = nullptr;
    {
      Lock cache(cache_mutex_);
      if (i >= slot_count_) return false;
      engine = slots_[i].engine;
    }
    if (!engine || !engine->document_mutex.try_lock()) continue;
    bool emptied = false;
    {
      // Looked at again: the slot may have changed while the cache mutex was let go.
      Lock cache(cache_mutex_);
      emptied = i < slot_count_ && slots_[i].engine == engine && RetireSlot(slots_ + i);
    }
    DropRetired(engine);
    engine->document_mutex.unlock();
    if (emptied) return true;
  }
}

bool _pdfInternal::LowMemory(uint32_t bytes) {
  // Inside the engine's allocation the engine holds its allocation lock: it scavenges by itself.
  // So does an opening being made, under the pool mutex.
  if (tl_in_engine_alloc || !Main()) return false;
  if (!pool_mutex_.try_lock()) return false;
  bool freed = false;
  // The store first, the later openings before the first, which serves layout and the document's
  // questions; then the first cached page in slot order.
  for (int i = engine_count_ - 1; i >= 0 && !freed; --i) freed = FreeSome(engines_[i], bytes);
  if (!freed) freed = EmptyFirstSlot();
  pool_mutex_.unlock();
  return freed;
}

void _pdfInternal::LowMem_Process() {
  if (!Main()) return;
  Lock pool(pool_mutex_);
  no_more_engines_ = true;
  {
    // One slot from now on, so that none filled meanwhile is left outside the cache.
    Lock cache(cache_mutex_);
    slot_count_ = 1;
  }
  // The openings stay, for a drawing's clone may still use one; their caches go.
  for (int e = 0; e < engine_count_; ++e) {
    PdfEngineState* engine = engines_[e];
    Lock hold(engine->document_mutex);
    int phase = 0;
    fz_store_scavenge_external(engine->ctx, kFinalScavenge, &phase);
    DropRetired(engine);
    {
      Lock cache(cache_mutex_);
      for (int i = 0; i < kSlotCount; ++i)
        if (slots_[i].engine == engine) RetireSlot(slots_ + i);
    }
    DropRetired(engine);
  }
}

}  // namespace zq
