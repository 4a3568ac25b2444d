// `S_VIEWER`, the handle a host holds: its settings, the open document, and every thread that
// works on it (the loading thread, the page thread, the synchronous page makers).
//
// The handle creates, owns and joins its threads. The slice lock (`gate_`) is held by every
// loading turn and every host call that changes the document; callbacks to the host never run
// under it, and what the host polls is read from atomics.
#pragma once

#include <atomic>
#include <optional>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/platform/mutex.h"
#include "framework/reader/document_lock.h"
#include "host/detect/detect.h"
#include "host/document/document.h"
#include "host/threads/page_makers.h"
#include "host/threads/page_thread.h"
#include "host/threads/thread.h"
#include "zqviewer.h"

namespace zq {

/// The callbacks and user pointer given at open.
struct HostCallbacks {
  ZqLoadCallback load = nullptr;
  ZqPageCountCallback page_count = nullptr;
  ZqPasswordCallback password = nullptr;
  ZqPageUpdatedCallback updated = nullptr;
  void* user = nullptr;
};

class S_VIEWER final : public _BASE_CLASS, private DocumentEvents {
 public:
  static constexpr int kDefaultColorType = 11;
  static constexpr int kDefaultDpi = 96;
  static constexpr int kMinDpi = 50, kMaxDpi = 1440;
  static constexpr unsigned kDefaultImageMax = 0x500000;
  static constexpr int kReserveBytes = 512000;
  static constexpr int kReportedOutOfMemory = 4;
  static constexpr int kSlice = 100;
  static constexpr int kDateFormatMax = 512;
  static constexpr int kTemporaryMax = 2048;
  static constexpr int kLocaleNeverSet = -2, kLocaleOther = -1;

  void Construct(int* err);
  void destruct() override;

  // ---- Settings.
  void SetColorType(int type, int* err);
  void SetDisplayDPI(int dpi, int* err);
  void SetFontPath(const char* fonts, int length, int* err);
  void SetImageMaxSize(unsigned bytes) { image_max_ = bytes; }
  void SetLocale(const char* code, int* err);
  void SetDateFormat(const uint16_t* format, int* err);
  void SetPrintOption(int option, int* err);
  void SetBackground(int show, int* err);
  int Background() const { return background_; }
  void SetPortrait(int on) { portrait_ = on == 1; }
  void SetTemporary(const char* directory, int* err);
  /// Page size, margins and spreadsheet page settings: stored under the slice lock for the next
  /// open.
  template <class Change>
  void ChangeLayout(Change change, int* err) {
    BeginHostSlice();
    change(layout_);
    gate_.Release();
    *err = 0;
  }

  // ---- Documents.
  void OpenFile(const DocumentSource& source, const HostCallbacks& callbacks, int* err);
  void CloseFile(int* err);
  void StopLoading(int kind, int* err);
  void BreakLoading(bool pause);
  void SetPassword(const uint16_t* text, int length, int* err);
  void SheetPrint(int sheet, int* err);

  // ---- Queries (any thread).
  Ref<HostDocument> Document() const;
  int PageCount() const;
  int ReadingPercent(int monotonic) const;
  int FileType() const;
  int IsPortrait(int page) const;
  void PageImageSize(int page, int zoom, int* width, int* height, int* err) const;

  // ---- Page images.
  void CreatePageImage(int page, int zoom, int x, int y, int width, int height, int stride, void* pixels,
                       ZqImageCallback callback, void* user, int* err);
  void CancelPageImage(int* err);
  /// The synchronous renders. `fit_*` > 0 chooses the zoom that fits; `write_size` writes back
  /// the fitted size (`_Create_PageImage_WidthSize`).
  struct SyncRequest {
    int page = 1;
    double zoom = 0;
    int fit_width = 0, fit_height = 0;
    int x = 0, y = 0, width = 0, height = 0, stride = 0;
    void* pixels = nullptr;
    std::optional<int> color_type = std::nullopt;  // none: the handle's
    int anti_alias = -1;
    int* out_width = nullptr;
    int* out_height = nullptr;
    /// The fitting render whose log line the drawing gets.
    enum class Log : uint8_t { kNone, kWithSize, kWidthSize2 } log = Log::kNone;
  };
  void RenderSync(SyncRequest request, int* err);
  void RendeThumbnail(const char* path, int encoding, int color_type, int anti_alias, int width, int height,
                      void* pixels, int stride, int* err);

  /// Out-of-memory and continue statuses on their way to the host: a shortage gives back the
  /// reserve and lets the document free what it can, and is still reported.
  void ErrorHandling(int* err);

 private:
  // DocumentEvents, raised inside a loading turn and delivered after it.
  void PageCountChanged(int count) override;
  void PasswordNeeded() override;

  static void LoadingBody(void* self);
  static int LowMemoryCallback(void* self, int counter, size_t size);
  void RunLoading();
  /// Whether the loading thread of `generation`, done with the document, may end: false when a
  /// host call laid it out anew meanwhile, and the thread goes on.
  bool LoadingMayEnd(HostDocument* doc, int generation);
  void ReleaseIdleThread();
  void BeginHostSlice();
  /// Hands what a slice did to the host, for the loading thread of `generation`.
  void Report(int status, int generation);
  void DeliverDocumentEvents();
  /// Past the first few shortages the loading thread reports, further ones are kept out of its
  /// progress reports; once one was, the report that loading has finished says so again.
  bool WithholdShortage(int status, bool finished);
  /// Takes the reserve block, opens `source` and makes it the handle's document; null when it
  /// cannot be opened. A page layout the family refuses keeps the document and sets the status.
  /// `waking`, the thread about to load the document, is roused once it has opened.
  Ref<HostDocument> InstallDocument(const DocumentSource& source, Thread* waking, int* err);
  /// False when the document cannot be used; a refused page layout only sets the status.
  bool ApplySettings(HostDocument* doc, int* err);
  void ReleaseReserve();
  void ReleaseDocument();
  int BytesPerPixel(int color_type) const;
  double FitZoom(int page_width, int page_height, int fit_width, int fit_height, bool rotated) const;
  bool IsRotated(HostDocument* doc, int page) const;
  void RenderWith(pageImageMaker* maker, SyncRequest sync, int* err);

  // Settings.
  std::atomic<int> color_type_{kDefaultColorType};
  std::atomic<int> dpi_{kDefaultDpi};
  std::atomic<bool> portrait_{false};
  std::atomic<int> locale_{kLocaleNeverSet};
  std::atomic<int> background_{0};
  // Print areas are kept unless the host says otherwise: ignored, a fit-to-page sheet shrinks
  // its whole used range onto the page.
  int print_option_ = 1;
  unsigned image_max_ = kDefaultImageMax;
  Array<char> fonts_;
  Array<char> temporary_;
  std::atomic<bool> has_temporary_{false};  // read by the allocator's callback on any thread
  Array<uint16_t> date_format_;
  PageLayout layout_;

  // The document, swapped only by open and close; readers take their own reference.
  mutable Mutex doc_mutex_;
  Ref<HostDocument> doc_;
  HostCallbacks callbacks_;

  // Loading.
  DocumentLock gate_;  // the slice lock: host calls go before the loading thread's next slice
  Thread loader_;
  // Whether the loading thread still runs slices; a host call that needs slices once it has
  // stopped runs them itself (the thread ends by itself and is joined only at close).
  std::atomic<bool> loading_active_{false};
  Mutex state_mutex_;
  CondVar state_changed_;
  std::atomic<bool> stop_{false};
  bool paused_ = false;         // under state_mutex_
  bool password_wait_ = false;  // under state_mutex_
  std::atomic<int> pending_page_count_{0};
  std::atomic<bool> pending_password_{false};
  int last_percent_ = 0;                // the loading thread's
  bool finished_reported_ = false;      // the loading thread's
  int oom_reports_ = 0;                 // the loading thread's
  bool oom_withheld_ = false;           // the loading thread's
  bool image_memory_reported_ = false;  // the loading thread's

  Mutex reserve_mutex_;
  void* reserve_ = nullptr;

  // Drawing.
  Owned<Page_Creater> page_thread_;
  PageMakerPool makers_;
  std::atomic<int> loading_generation_{0};
};

/// `_GetExcelSheetName` for callers whose buffer has a known size (the JNI layer): at most
/// `capacity` units are written; the result is the whole name's length.
int SheetNameInto(ZqViewer* viewer, int sheet, uint16_t* name, int capacity, int* info);

}  // namespace zq
