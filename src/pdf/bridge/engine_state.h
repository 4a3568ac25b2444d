// What the files of the PDF bridge share: one opening of the document with its heap and its
// stream over the file, a page of the cache, the two ways of taking the document mutex, and how
// the engine's failures map to statuses. Nothing outside this folder includes it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" {
#include <mupdf/fitz.h>
}

#include "base/platform/mutex.h"
#include "pdf/bridge/engine_lock.h"
#include "pdf/bridge/pdf_engine.h"

// The engine's try blocks are setjmp/longjmp: nothing with a destructor is created inside them,
// nothing returns out of them, and locals they change are marked with fz_var.

namespace zq {

constexpr int kStreamBuffer = 8192;
constexpr float kPointScale = _pdfInternal::kPageUnit / 72.0f;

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

// Requests that the allocator refused on this thread, to tell a shortage from other errors that
// the engine swallowed while replaying.
inline thread_local unsigned tl_refused = 0;
// Errors the engine raised on this thread, caught by itself or not.
inline thread_local unsigned tl_raised = 0;
// The band replayed on this thread asks for its pictures whole (see ListKinds).
inline thread_local bool tl_whole_pictures = false;

/// Sees whether the engine ran short of memory during a call, even where it caught the error
/// itself and answered around it (no pages for a page tree it could not load): such an answer
/// is not to be trusted.
class ShortageWatch {
 public:
  bool Seen() const { return tl_refused != refused_ && tl_raised != raised_; }

 private:
  unsigned refused_ = tl_refused, raised_ = tl_raised;
};

inline int ReadFailure(int code) { return code == FZ_ERROR_MEMORY ? ERR_NO_MEMORY : ERR_CORRUPT; }
inline int RenderFailure(int code) {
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

inline fz_irect PageBox(fz_rect bounds) {
  return fz_round_rect(fz_transform_rect(bounds, fz_scale(kPointScale, kPointScale)));
}

struct _pdfInternal::Slot {
  PdfEngineState* engine = nullptr;  // the opening whose page and lists these are
  int index = -1;
  fz_page* page = nullptr;
  fz_rect bounds{};
  fz_display_list* contents = nullptr;  // attached only when recorded whole
  fz_display_list* annotations = nullptr;
  // What the lists hold, once looked at (ProbeLists).
  bool probed = false;
  bool whole_pictures = false;
};

/// A page as one hold of its opening's document mutex works on it: a copy of its slot, and what
/// of it the cache does not keep, which the hold drops at its end.
struct _pdfInternal::PageInUse {
  Slot page;
  bool own_page = false;
  bool own_lists = false;
};

/// A page and lists that the cache gave up while their opening was in use elsewhere.
struct Retired {
  fz_page* page = nullptr;
  fz_display_list* contents = nullptr;
  fz_display_list* annotations = nullptr;
};

/// Room for every slot twice over: an opening's retired objects are dropped at the start and end
/// of every hold of its document mutex, when it has at most as many slots as the cache.
constexpr int kRetiredRoom = 2 * _pdfInternal::kSlotCount;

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
  EngineLock engine_locks[4];     // the engine's own, by its lock id; this opening's clones share them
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

}  // namespace zq
