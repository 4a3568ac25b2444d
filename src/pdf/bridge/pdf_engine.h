// The one door to the PDF engine. It gives the engine the engine's allocator, its locks and a
// stream over the document file; opens the document; answers the password questions; keeps a
// small cache of loaded pages with their display lists; draws a band of a page into RGBA pixels;
// and copies a page's text into plain arrays. Nothing outside this folder sees an engine type.
//
// Threads: an engine context and its document are single-threaded, so every call that touches
// them holds that document's mutex. Only the replay of display lists runs outside it, in a clone
// of the context made for that one drawing (clones share the store and glyph cache, whose locks
// every glyph drawn takes). So that drawings at once do not queue on one context's locks, a
// drawing that finds every opening busy opens the file once more in a context of its own, up to
// `kMaxEngines` while memory allows; the document questions, text and layout use the first.
//
// The page cache is the document's: its slots are shared by the openings, each slot's page and
// lists belonging to the opening that loaded them (an engine object lives in one context only).
// A page in the cache is drawn on its opening while that is free, so that its lists are recorded
// once for every band, zoom and thread; one that another drawing has is not shared, for its locks
// would hold both drawings up far longer than a second recording takes.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/containers/array.h"
#include "base/io/file.h"
#include "base/objects/object.h"
#include "base/platform/mutex.h"
#include "pdf/bridge/pdf_text.h"

namespace zq {

struct PdfEngineState;  // one opening of the document: context, document and locks
struct PdfBandPixels;

/// The pixels of one drawn band: RGBA, top row first. Frees the engine's pixmap and the drawing's
/// context when it goes.
class PdfBand final : public _BASE_CLASS {
 public:
  void destruct() override;
  const unsigned char* Samples() const { return samples_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }

 private:
  friend class _pdfInternal;
  PdfBandPixels* pixels_ = nullptr;
  const unsigned char* samples_ = nullptr;
  int width_ = 0, height_ = 0, stride_ = 0;
};

/// Asks a drawing to stop, from any thread: the replay running at the time ends early and a
/// band not yet replayed is not drawn. The drawing's owner keeps it.
class PdfCancel {
 public:
  void Raise() {
    Lock hold(mutex_);
    raised_.store(1);
    if (abort_) std::atomic_ref<int>(*abort_).store(1);
  }
  void Clear() { raised_.store(0); }
  bool Raised() const { return raised_.load() != 0; }
  /// The engine's abort field of the replay that runs now; null when it has ended.
  void Attach(int* abort) {
    Lock hold(mutex_);
    abort_ = abort;
    if (abort_ && raised_.load()) std::atomic_ref<int>(*abort_).store(1);
  }

 private:
  Mutex mutex_;
  std::atomic<int> raised_{0};
  int* abort_ = nullptr;
};

/// A caller's buffer that the engine may draw into straight away: red, green, blue (or blue,
/// green, red), followed by an opaque alpha in 4-byte pixels, rows `stride` bytes apart.
struct PdfTarget {
  unsigned char* pixels = nullptr;
  int stride = 0;
  bool bgr = false;
  bool alpha = true;  // 4 bytes a pixel, else 3
};

class _pdfInternal final : public _BASE_CLASS {
 public:
  /// Pages kept loaded with their display lists, for the document and all its openings.
  static constexpr int kSlotCount = 10;
  /// Openings of the document that drawings may use at once.
  static constexpr int kMaxEngines = 8;
  /// A further opening is made only while the allocator has this much left.
  static constexpr uint32_t kRoomForEngine = 16u << 20;
  /// Document units per inch; a page point is 600 / 72 units.
  static constexpr float kPageUnit = 600.0f;

  /// Opens `file` in the engine; `type_name` ("pdf", "xps", "jpeg") picks the engine's handler.
  /// A document the engine cannot open: `ERR_CORRUPT`.
  static Owned<_pdfInternal> Open(void* app, _File* file, const char* type_name, int* err) {
    return Make<_pdfInternal>(app, err, file, type_name);
  }
  void Construct(_File* file, const char* type_name, int* err);
  void destruct() override;

  /// The file's length in bytes, as measured when it opened.
  int32_t FileLength() const { return file_length_; }

  // ---- Document ---------------------------------------------------------------------------

  bool NeedsPassword(int* err);
  /// Whether the engine accepts `utf8` (zero-terminated) as the user or owner password.
  bool Authenticate(const char* utf8, int* err);
  /// The number of pages; an engine failure is mapped as a failed read (never a count of 0).
  int PageCount(int* err);
  /// A page's size in document units (bounds scaled by 600 / 72, rounded outwards). A PDF page
  /// is measured from its page object without being loaded; other types load the page into a
  /// free slot of the cache.
  void MeasurePage(int index, int* width, int* height, int* err);

  // ---- Drawing ----------------------------------------------------------------------------

  /// Draws the box (x, y, width, height) of page `index`, which is drawn `page_width` by
  /// `page_height` device pixels in all. Null with a status on failure: `ERR_NO_MEMORY` when the
  /// engine ran out, `ERR_FAILED` for other engine failures, `ERR_INTERRUPTED` when cancelled.
  /// With a `target` the band is drawn into it, and the result's samples are the target's.
  Owned<PdfBand> DrawBand(int index, int page_width, int page_height, int x, int y, int width, int height,
                          bool anti_alias, PdfCancel* cancel, const PdfTarget* target, int* err);

  // ---- Text -------------------------------------------------------------------------------

  /// The text of page `index` in document units relative to the page's top-left corner.
  Owned<PdfTextPage> LoadPageText(int index, int* err);
  /// Up to `capacity` UTF-16 units of the page's first line with text into `buffer` (null only
  /// counts); the number of units of that line written or counted.
  int CaptureFirstLine(int index, uint16_t* buffer, int capacity, int* err);

  // ---- Memory -----------------------------------------------------------------------------

  /// The allocator is short of `bytes`: frees engine store memory or a cached page. False when
  /// nothing could be freed, and always inside the engine's own allocation (the engine then
  /// scavenges by itself) or while another thread uses the document.
  bool LowMemory(uint32_t bytes);
  /// Memory ran out for good: frees the store and every cached page, and keeps one slot.
  void LowMem_Process();

  int SlotCountForTesting();
  /// Whether page `index` is in the cache, with its lists when `with_lists`.
  bool IsCachedForTesting(int index, bool with_lists);
  /// Pages given up by the cache and not yet dropped.
  int RetiredForTesting();
  /// How many times a page's display lists were recorded.
  int ListsRecordedForTesting() const { return lists_recorded_.load(); }
  /// How many glyphs the drawings so far gave the engine's draw device to fill.
  int64_t GlyphsDrawnForTesting() const { return glyphs_drawn_.load(); }
  /// The openings made so far, the first among them.
  int EngineCountForTesting();
  /// Keeps an opening as a drawing does, until given back; the opening's number.
  int TakeEngineForTesting();
  void GiveEngineForTesting(int number);

 private:
  friend struct PdfEngineState;
  struct Slot;
  struct PageInUse;
  /// An opening for one drawing; `owned` when no other drawing uses it meanwhile.
  struct Borrowed {
    PdfEngineState* engine;
    bool owned;
  };
  PdfEngineState* OpenEngine(size_t store, int* err);
  void CloseEngine(PdfEngineState* engine);
  /// For a drawing of page `index`.
  Borrowed TakeEngine(int index);
  void GiveEngine(Borrowed borrowed);
  PdfEngineState* Main() const { return engines_[0]; }

  // The page cache. Under the cache mutex, which is taken last and never held while the engine
  // works: finding a slot, choosing a victim, giving a slot up.
  Slot* FindSlot(const PdfEngineState* engine, int index);
  Slot* ChooseVictim(int index);
  /// Empties the slot into its opening's retired objects; false when they have no room left.
  bool RetireSlot(Slot* slot);
  // Under the opening's document mutex.
  /// Drops what the cache gave up of this opening's.
  void DropRetired(PdfEngineState* engine);
  /// With no mutex held: drops the retired objects of every opening whose document mutex is free.
  void DropRetiredElsewhere();
  /// The page on `engine`, from the cache or loaded into it. What it gives stays valid until
  /// `Finish`, called in the same hold of the document mutex, failed or not.
  void FindOrLoad(PdfEngineState* engine, int index, bool with_lists, PageInUse* use, int* err);
  void Finish(PdfEngineState* engine, PageInUse* use);
  void LoadPage(PdfEngineState* engine, int index, Slot* slot, int* err);
  void RecordLists(PdfEngineState* engine, Slot* slot, int* err);
  /// Notes what the page's recorded lists hold, once.
  void Probe(PdfEngineState* engine, PageInUse* use);
  bool FreeSome(PdfEngineState* engine, uint32_t bytes);
  bool EmptyFirstSlot();

  Ref<_File> file_;
  int32_t file_length_ = 0;
  Mutex file_mutex_;      // the file's position, shared by the openings' streams
  int64_t file_at_ = -1;  // that position, -1 unknown; under the file mutex
  char type_name_[8] = {};
  // The first opening is made with the handler and lives as long as this; the others are added
  // by drawings under the pool mutex and go with it.
  Mutex pool_mutex_;
  PdfEngineState* engines_[kMaxEngines] = {};
  int engine_count_ = 0;
  bool no_more_engines_ = false;  // memory ran out once
  uint64_t give_backs_ = 0;       // openings given back so far
  Array<char> password_;          // the accepted one, for later openings; under the pool mutex
  Mutex cache_mutex_;
  Slot* slots_ = nullptr;                       // kSlotCount of them, the first `slot_count_` in use
  PdfEngineState* retiring_[kMaxEngines] = {};  // the openings with retired objects
  int retiring_count_ = 0;
  int slot_count_ = kSlotCount;
  std::atomic<int> lists_recorded_{0};
  std::atomic<int64_t> glyphs_drawn_{0};
};

}  // namespace zq
