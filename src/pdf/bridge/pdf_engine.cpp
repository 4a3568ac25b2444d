#include "pdf/bridge/pdf_engine.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <span>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include "pdf/bridge/engine_fonts.h"
#include "pdf/bridge/engine_state.h"

namespace zq {
namespace {

static_assert(FZ_LOCK_MAX <= 4, "one mutex for each of the engine's locks");

constexpr uint32_t kMinStore = 3u << 20;  // the store never gets less than 3 MB
constexpr double kStoreShare = 0.4;       // of the memory that may still be allocated
constexpr uint32_t kFinalScavenge = 819200;
constexpr char kPdfTypeName[] = "pdf";

// The engine prints to the process's standard error when it cannot make its context, before any
// callback of ours can be installed. So the context is made from one block taken beforehand: a
// shortage then fails the open quietly, and the making itself cannot run short. This version of
// the engine takes about 300 KB there; more comes from the allocator as usual.
constexpr size_t kContextBlock = 384u << 10;

// Inside the engine's allocator hooks: a shortage seen from there must not come back into the
// engine (it holds its allocation lock and scavenges by itself).
thread_local int tl_in_engine_alloc = 0;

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
    // The type name "pdf" picks the engine's PDF handler whatever else is registered: its open is
    // called at once, without the name being matched against every handler's names.
    engine->doc = std::strcmp(type_name, kPdfTypeName) == 0
                      ? &pdf_open_document_with_stream(ctx, stream)->super
                      : fz_open_document_with_stream(ctx, type_name, stream);
  }
  fz_always(ctx) { fz_drop_stream(ctx, stream); }
  fz_catch(ctx) { failure = ReadFailure(fz_caught(ctx)); }
  return watch.Seen() ? ERR_NO_MEMORY : failure;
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
  // Where the file stands already, so that a first read from there needs no seek.
  const int32_t at = file->GetCurPosition(&file_err);
  file_at_ = file_err || at < 0 ? -1 : at;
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
