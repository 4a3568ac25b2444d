#include "host/handle/viewer_handle.h"

#include <algorithm>
#include <cstring>

#include "base/numbers/saturate.h"
#include "base/platform/platform.h"
#include "graphics/image/image_loader.h"

namespace zq {
namespace {

/// A shortage, whatever flags ride in the top five bits.
bool IsOutOfMemory(int status) { return (status & 0x07FFFFFF) == ERR_NO_MEMORY; }

/// What a slice reports to the host: no result flags, no continue, and layout's word for a
/// workbook left without a sheet made what it is to the host, a damaged file.
int SliceStatus(int status) {
  status &= ~ERR_FLAG_MASK;
  if (status == ERR_CONTINUE) return 0;
  if (status & ERR_SHEET_MISSING) status = (status & ~ERR_SHEET_MISSING) | ERR_CORRUPT;
  return status;
}

/// Copies `length` bytes (the whole string when length < 1) into `out` with a terminator.
void CopyText(const char* text, int length, int limit, Array<char>* out, int* err) {
  out->Clear();
  if (!text) return;
  size_t count = length > 0 ? static_cast<size_t>(length) : strnlen(text, static_cast<size_t>(limit));
  if (count > static_cast<size_t>(limit)) count = static_cast<size_t>(limit);
  out->Append(std::span<const char>(text, count), err);
  if (!*err) out->Add('\0', err);
  if (*err) out->Free();
}

}  // namespace

void S_VIEWER::Construct(int* err) {
  fonts_.SetApp(app());
  temporary_.SetApp(app());
  date_format_.SetApp(app());
  makers_.SetApp(app());
  page_thread_ = Make<Page_Creater>(app(), err);
  if (*err) return;
  ext_tickcount_init();
  ext_init_useable_space();
  set_cb_lowmemory(&LowMemoryCallback, this);
  zqlog("Creating Viewer success - handle[%p]", static_cast<void*>(this));
}

void S_VIEWER::destruct() {
  if (!page_thread_) return;  // construction failed before the handle was set up
  clean_cb_lowmemory(this);
  zqlog("Deleting Viewer - handle[%p]", static_cast<void*>(this));
  int err = 0;
  CloseFile(&err);
  page_thread_ = nullptr;
  ReleaseReserve();
}

// ---- Settings.

void S_VIEWER::SetColorType(int type, int* err) {
  if (type < ZQ_COLOR_MIN || type > ZQ_COLOR_MAX) return Fail(err, ERR_BAD_ARGUMENT);
  color_type_ = type;
  *err = 0;
}

void S_VIEWER::SetDisplayDPI(int dpi, int* err) {
  dpi_ = std::clamp(dpi, kMinDpi, kMaxDpi);
  *err = 0;
  // The open document's drawer device follows at once, between slices.
  if (Ref<HostDocument> doc = Document()) {
    BeginHostSlice();
    doc->SetDrawerDpi(dpi_, err);
    gate_.Release();
  }
}

void S_VIEWER::SetFontPath(const char* fonts, int length, int* err) {
  *err = 0;
  CopyText(fonts, length, INT32_MAX / 2, &fonts_, err);
}

void S_VIEWER::SetTemporary(const char* directory, int* err) {
  *err = 0;
  has_temporary_ = false;
  CopyText(directory, 0, kTemporaryMax, &temporary_, err);
  has_temporary_ = !temporary_.Empty();
}

void S_VIEWER::SetLocale(const char* code, int* err) {
  *err = 0;
  int locale = kLocaleOther;
  if (code && strnlen(code, 20) > 1) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const char a = lower(code[0]), b = lower(code[1]);
    constexpr struct {
      char first, second;
      int locale;
    } kLocales[] = {{'k', 'o', 1}, {'j', 'a', 2}, {'z', 'h', 3}, {'e', 'n', 4}};
    for (const auto& entry : kLocales) {
      if (entry.first == a && entry.second == b) locale = entry.locale;
    }
  }
  locale_ = locale;
  zqlog("'[%p]S_VIEWER::SetLocale(%s)' => (%d)", static_cast<void*>(this), code ? code : "", locale);
  // Number formats in use by a slice are replaced between slices only.
  if (Ref<HostDocument> doc = Document()) {
    BeginHostSlice();
    doc->SetLocale(locale);
    gate_.Release();
  }
}

void S_VIEWER::SetDateFormat(const uint16_t* format, int* err) {
  *err = 0;
  date_format_.Clear();
  if (format) {
    int count = 0;
    while (count < kDateFormatMax && format[count]) ++count;
    date_format_.Append(std::span<const uint16_t>(format, count), err);
    if (!*err) date_format_.Add(0, err);
    if (*err) return date_format_.Free();
  }
  if (Ref<HostDocument> doc = Document(); doc && !date_format_.Empty()) {
    BeginHostSlice();
    doc->SetDateFormat(date_format_.Data());
    gate_.Release();
  }
}

void S_VIEWER::SetPrintOption(int option, int* err) {
  *err = 0;
  print_option_ = option;
  if (Ref<HostDocument> doc = Document()) {
    BeginHostSlice();
    doc->SetPrintOption(option);
    gate_.Release();
  }
}

void S_VIEWER::SetBackground(int show, int* err) {
  *err = 0;
  background_ = show;
  if (Ref<HostDocument> doc = Document()) {
    BeginHostSlice();
    doc->SetBackground(show & 0xFF);
    gate_.Release();
  }
}

// ---- Opening and closing.

void S_VIEWER::OpenFile(const DocumentSource& source, const HostCallbacks& callbacks, int* err) {
  CloseFile(err);
  Ref<HostDocument> doc = InstallDocument(source, &loader_, err);
  // A page layout the family refuses keeps the document open, without a loading thread.
  if (!doc || *err) return;
  callbacks_ = callbacks;
  last_percent_ = 0;
  finished_reported_ = false;
  image_memory_reported_ = false;
  pending_page_count_ = 0;
  pending_password_ = false;
  page_thread_->SetPageUpdated(callbacks.updated, callbacks.user);
  page_thread_->SetLoadingEnded(false);
  doc->SetEvents(this);
  {
    Lock hold(state_mutex_);
    stop_ = false;
    paused_ = false;
    password_wait_ = false;
  }
  loading_active_ = true;
  if (!loader_.Start(&LoadingBody, this)) {
    loading_active_ = false;
    ReleaseDocument();
    *err = ERR_THREAD_CREATE;
  }
  if (source.path) {
    zqlog("[%p][%p]open - %s result[%08x]", static_cast<void*>(this), static_cast<void*>(doc.get()),
          source.path, static_cast<unsigned>(*err));
  }
}

Ref<HostDocument> S_VIEWER::InstallDocument(const DocumentSource& source, Thread* waking, int* err) {
  *err = 0;
  // The idle loading thread is woken as the opening begins, and again once the document is made.
  // Each time it finds nothing to run and waits again; but a processor that ran a moment ago
  // wakes at once, where one idle for long takes tens of microseconds, so the wake that brings
  // the thread its body finds it quick to answer however long the opening took.
  if (waking) waking->Rouse();
  {
    Lock hold(reserve_mutex_);
    if (!reserve_) reserve_ = ext_alloc(app(), kReserveBytes);
    if (!reserve_) return Fail(err, ERR_NO_MEMORY, Ref<HostDocument>());
  }
  Ref<HostDocument> doc = OpenDocument(app(), source, err);
  if (*err) return nullptr;
  if (waking) waking->Rouse();
  if (!ApplySettings(doc.get(), err)) return nullptr;
  Lock hold(doc_mutex_);
  doc_ = doc;
  return doc;
}

bool S_VIEWER::ApplySettings(HostDocument* doc, int* err) {
  *err = 0;
  if (!fonts_.Empty()) {
    doc->SetFontPath(fonts_.Data(), err);
    if (*err) return false;
  }
  doc->CreateDrawer(color_type_, dpi_, err);
  if (*err) return false;
  if (!temporary_.Empty()) doc->SetTemporary(temporary_.Data(), err);
  *err = 0;
  if (!date_format_.Empty()) doc->SetDateFormat(date_format_.Data());
  if (locale_ != kLocaleNeverSet) doc->SetLocale(locale_);
  doc->SetBackground(background_ & 0xFF);
  doc->SetPrintOption(print_option_);
  doc->SetImageMaxSize(image_max_);
  doc->SetPageLayout(layout_, err);
  return true;
}

void S_VIEWER::CloseFile(int* err) {
  ReleaseIdleThread();
  // No render may start while the document goes: requests are refused until it is gone.
  page_thread_->BeginClose();
  makers_.BeginClose();
  ReleaseDocument();
  makers_.EndClose();
  page_thread_->EndClose();
  *err = 0;
}

void S_VIEWER::ReleaseDocument() {
  Ref<HostDocument> doc;
  {
    Lock hold(doc_mutex_);
    doc = std::move(doc_);
  }
  if (doc) doc->SetEvents(nullptr);
  oom_reports_ = 0;
  oom_withheld_ = false;
  image_memory_reported_ = false;
  callbacks_ = HostCallbacks();
  page_thread_->SetPageUpdated(nullptr, nullptr);
  last_percent_ = 0;
}

Ref<HostDocument> S_VIEWER::Document() const {
  Lock hold(doc_mutex_);
  return doc_;
}

// ---- The loading thread.

void S_VIEWER::LoadingBody(void* self) { static_cast<S_VIEWER*>(self)->RunLoading(); }

void S_VIEWER::RunLoading() {
  const int generation = loading_generation_.load();
  Ref<HostDocument> doc = Document();
  if (!doc) return;
  for (;;) {
    {
      Lock hold(state_mutex_);
      while (!stop_ && (paused_ || password_wait_)) state_changed_.Wait(state_mutex_);
      if (stop_) break;
    }
    gate_.AcquireForLoading();
    if (stop_) {
      gate_.Release();
      break;
    }
    int status = 0;
    doc->IdleSlice(kSlice, &status);
    status = SliceStatus(status);
    gate_.Release();
    Report(status, generation);
    // A callback that closed or reopened the document has ended this thread's document.
    if (loading_generation_.load() != generation) break;
    if (doc->IsReadingFinished()) {
      // Reading may have ended inside the last report (a callback that cancelled loading).
      if (!finished_reported_) Report(0, generation);
      if (LoadingMayEnd(doc.get(), generation)) break;
    }
  }
  // After a callback that reopened the document the flag is the new thread's.
  if (loading_generation_.load() == generation) {
    loading_active_ = false;
    page_thread_->SetLoadingEnded(true);
    page_thread_->AnnounceReadyPages(doc.get());
  }
}

// The thread says that it stops before it looks at the document a last time under the slice
// lock, so a host call that lays the document out anew either sees it stopped (and runs the
// slices itself) or is seen by it. A callback of the last report that reopened the document
// has started another thread, whose flag this one leaves alone.
bool S_VIEWER::LoadingMayEnd(HostDocument* doc, int generation) {
  if (loading_generation_.load() != generation) return true;
  loading_active_ = false;
  gate_.AcquireForLoading();
  const bool more = loading_generation_.load() == generation && !doc->IsReadingFinished();
  if (more) loading_active_ = true;
  gate_.Release();
  return !more;
}

void S_VIEWER::ReleaseIdleThread() {
  {
    Lock hold(state_mutex_);
    stop_ = true;
    ++loading_generation_;
    state_changed_.NotifyAll();
  }
  if (Ref<HostDocument> doc = Document()) doc->RaiseStop();
  loader_.Join();
  loading_active_ = false;
  Lock hold(state_mutex_);
  stop_ = false;
  paused_ = false;
  password_wait_ = false;
}

void S_VIEWER::BeginHostSlice() {
  if (Ref<HostDocument> doc = Document()) doc->RaiseStop();
  gate_.Acquire();
}

void S_VIEWER::BreakLoading(bool pause) {
  Lock hold(state_mutex_);
  paused_ = pause;
  state_changed_.NotifyAll();
}

void S_VIEWER::PageCountChanged(int count) {
  int previous = pending_page_count_.load();
  while (count > previous && !pending_page_count_.compare_exchange_weak(previous, count)) {
  }
}

void S_VIEWER::PasswordNeeded() {
  if (!callbacks_.password) return;
  {
    Lock hold(state_mutex_);
    password_wait_ = true;
  }
  pending_password_ = true;
}

void S_VIEWER::DeliverDocumentEvents() {
  if (const int count = pending_page_count_.exchange(0); count > 0 && callbacks_.page_count) {
    callbacks_.page_count(callbacks_.user, count);
  }
  if (pending_password_.exchange(false) && callbacks_.password) callbacks_.password(callbacks_.user);
}

void S_VIEWER::Report(int status, int generation) {
  Ref<HostDocument> doc = Document();
  if (!doc) return;
  if (status == ERR_PASSWORD_REQUIRED && doc->SupportEncrypt() && callbacks_.password) status = 0;
  ErrorHandling(&status);
  DeliverDocumentEvents();
  // A callback that closed or reopened the document has handed the loading state to another
  // thread: this one touches none of it again.
  if (loading_generation_.load() != generation) return;
  if (callbacks_.load) {
    const int percent = ReadingPercent(1);
    const bool finished = doc->IsReadingFinished();
    if (WithholdShortage(status, finished)) status = 0;
    if (finished && oom_withheld_) status |= ERR_NO_MEMORY;
    if (finished && !image_memory_reported_ && (doc->ImageState() & IMAGE_STATE_NO_MEMORY)) {
      image_memory_reported_ = true;
      status |= ERR_NO_MEMORY;
    }
    if (finished || percent != last_percent_ || status) {
      last_percent_ = percent;
      finished_reported_ = finished;
      callbacks_.load(callbacks_.user, percent, finished, status);
      // The host may have closed or reopened the document from the callback.
      if (loading_generation_.load() != generation) return;
    }
  }
  page_thread_->AnnounceReadyPages(doc.get());
}

void S_VIEWER::StopLoading(int kind, int* err) {
  Ref<HostDocument> doc = Document();
  if (!doc) return Fail(err, ERR_FAILED);
  ReleaseReserve();
  BeginHostSlice();
  doc->StopLoading(kind, err);
  gate_.Release();
}

void S_VIEWER::SetPassword(const uint16_t* text, int length, int* err) {
  Ref<HostDocument> doc = Document();
  if (!doc) {
    Lock hold(state_mutex_);
    password_wait_ = false;
    return;
  }
  BeginHostSlice();
  doc->SetPassword(text, length, err);
  gate_.Release();
  if (*err) return;
  Lock hold(state_mutex_);
  password_wait_ = false;
  state_changed_.NotifyAll();
}

void S_VIEWER::SheetPrint(int sheet, int* err) {
  const int generation = loading_generation_.load();
  Ref<HostDocument> doc = Document();
  if (!doc) return Fail(err, ERR_FAILED);
  // The renderers are stopped before the slice lock is taken: an image callback may call a
  // function that takes it, and the page thread is joined here.
  page_thread_->Cancel();
  doc->UnwatchAllPages();  // the sheet's pages are laid out anew
  makers_.BeginClose();
  makers_.EndClose();
  BeginHostSlice();
  doc->SheetPrint(sheet, err);
  // Without a loading thread the caller's thread lays the document out to the end, whether or
  // not the sheet could be printed, unless another thread closes the document meanwhile. A
  // failed slice ends it; the print's own failure stays the status.
  const bool here = !loading_active_;
  if (here) {
    while (!doc->IsReadingFinished() && loading_generation_.load() == generation) {
      int slice = 0;
      doc->IdleSlice(kSlice, &slice);
      slice = SliceStatus(slice);
      if (!slice) continue;
      if (!*err) *err = slice;
      break;
    }
  }
  gate_.Release();
  // The page counts of slices run here reach the host from here, outside the slice lock, as the
  // loading thread delivers those of its own.
  if (here && loading_generation_.load() == generation) DeliverDocumentEvents();
}

// ---- Memory.

void S_VIEWER::ReleaseReserve() {
  Lock hold(reserve_mutex_);
  if (reserve_) ext_free(app(), reserve_);
  reserve_ = nullptr;
}

int S_VIEWER::LowMemoryCallback(void* self, int counter, size_t size) {
  auto* handle = static_cast<S_VIEWER*>(self);
  // Pictures not in use go to swap files when the host gave a directory for them.
  if (!handle->has_temporary_) return 0;
  Ref<HostDocument> doc = handle->Document();
  return doc ? doc->ReleaseMemory(static_cast<unsigned>(counter), size) : 0;
}

void S_VIEWER::ErrorHandling(int* err) {
  if (IsOutOfMemory(*err)) {
    ReleaseReserve();
    if (Ref<HostDocument> doc = Document()) {
      BeginHostSlice();
      doc->LowMemory();
      gate_.Release();
    }
  }
  if (*err == ERR_CONTINUE) *err = 0;
}

bool S_VIEWER::WithholdShortage(int status, bool finished) {
  if (!IsOutOfMemory(status) || ++oom_reports_ <= kReportedOutOfMemory) return false;
  oom_withheld_ = true;
  return !finished;
}

// ---- Queries.

int S_VIEWER::PageCount() const {
  Ref<HostDocument> doc = Document();
  if (!doc) return 0;
  const int count = doc->PageCount();
  return count > 0 && !doc->IsLayoutDone() ? count - 1 : count;
}

int S_VIEWER::ReadingPercent(int monotonic) const {
  Ref<HostDocument> doc = Document();
  if (!doc) return 0;
  const int percent = doc->LoadingPercent((monotonic & 0xFF) != 0);
  return percent >= 100 && !doc->IsLayoutDone() ? 99 : percent;
}

int S_VIEWER::FileType() const {
  Ref<HostDocument> doc = Document();
  if (!doc) return 0;
  constexpr struct {
    int viewer, file;
  } kTypes[] = {{3, 1}, {259, 2}, {7, 3}, {263, 4}, {5, 5}, {261, 6}, {16, 7}, {32, 8}, {4096, 9}};
  for (const auto& entry : kTypes) {
    if (entry.viewer == doc->ViewerType()) return entry.file;
  }
  return 0;
}

int S_VIEWER::IsPortrait(int page) const {
  Ref<HostDocument> doc = Document();
  int width, height;
  if (!doc || !doc->PageSize(page, &width, &height)) return -1;
  return height >= width ? 1 : 0;
}

bool S_VIEWER::IsRotated(HostDocument* doc, int page) const {
  int width, height;
  return portrait_ && doc->PageSize(page, &width, &height) && width > height;
}

namespace {
/// Document units (1/600 inch) to pixels at `zoom` percent, truncated.
int ToViewPixel(int dpi, double zoom, int size) { return Saturate<int>(size * (dpi * zoom / 100.0 / 600.0)); }
}  // namespace

void S_VIEWER::PageImageSize(int page, int zoom, int* width, int* height, int* err) const {
  Ref<HostDocument> doc = Document();
  if (!doc) return Fail(err, ERR_FAILED);
  int page_width, page_height;
  if (!doc->PageSize(page, &page_width, &page_height) || zoom < 1 || zoom > 1000 || !width || !height) {
    return Fail(err, ERR_BAD_ARGUMENT);
  }
  *err = 0;
  *width = ToViewPixel(dpi_, zoom, page_width);
  *height = ToViewPixel(dpi_, zoom, page_height);
  if (portrait_ && page_width > page_height) std::swap(*width, *height);
}

// ---- Page images.

int S_VIEWER::BytesPerPixel(int color_type) const {
  if (color_type == 1) return 1;
  if ((color_type >= 2 && color_type <= 8) || color_type == 16) return 2;
  if (color_type == 9 || color_type == 10) return 3;
  return 4;
}

double S_VIEWER::FitZoom(int page_width, int page_height, int fit_width, int fit_height, bool rotated) const {
  // Pixels of the page at 100 %, whole; a document's page may be wider than an int of them.
  const double dpi = dpi_;
  const double w100 = std::max(1.0, std::floor(std::max(page_width, 1) * dpi * 100 / 600));
  const double h100 = std::max(1.0, std::floor(std::max(page_height, 1) * dpi * 100 / 600));
  if (rotated) std::swap(fit_width, fit_height);
  const double zx = fit_width * 10000.0 / w100, zy = fit_height * 10000.0 / h100;
  return std::min(zx, zy);
}

void S_VIEWER::CreatePageImage(int page, int zoom, int x, int y, int width, int height, int stride,
                               void* pixels, ZqImageCallback callback, void* user, int* err) {
  if (!pixels) return Fail(err, ERR_BAD_ARGUMENT);
  Ref<HostDocument> doc = Document();
  if (!doc) return Fail(err, ERR_FAILED);
  int page_width, page_height;
  if (zoom < 1 || zoom > 1000 || page < 1 || page > doc->PageCount() || width < 1 || height < 1 ||
      stride < width * BytesPerPixel(color_type_) || !doc->PageSize(page, &page_width, &page_height)) {
    return Fail(err, ERR_BAD_ARGUMENT);
  }
  PageRequest request;
  request.page = page;
  request.zoom = zoom;
  request.dpi = dpi_;
  request.width = width;
  request.height = height;
  request.stride = stride;
  request.pixels = pixels;
  request.color_type = color_type_;
  request.rotated = IsRotated(doc.get(), page);
  request.x = x;
  request.y = request.rotated ? ToViewPixel(dpi_, zoom, page_width) - (height + y) : y;
  page_thread_->Create(doc, request, callback, user, err);
}

void S_VIEWER::CancelPageImage(int* err) {
  if (!Document()) return Fail(err, ERR_FAILED);
  page_thread_->Cancel();
  *err = 0;
}

void S_VIEWER::RenderSync(SyncRequest sync, int* err) {
  if (!sync.pixels) return Fail(err, ERR_BAD_ARGUMENT);
  // The maker comes first: closing waits for it, so the document is let go before closing ends.
  Ref<pageImageMaker> maker = makers_.Take(err);
  if (!maker) {
    if (*err == ERR_FAILED || Document()) return;
    return Fail(err, ERR_FAILED);
  }
  RenderWith(maker.get(), sync, err);
  makers_.Give(std::move(maker));
}

void S_VIEWER::RenderWith(pageImageMaker* maker, SyncRequest sync, int* err) {
  Ref<HostDocument> doc = Document();
  if (!doc) return Fail(err, ERR_FAILED);
  int page_width, page_height;
  if (sync.page < 1 || sync.page > doc->PageCount() || !doc->PageSize(sync.page, &page_width, &page_height)) {
    return Fail(err, ERR_BAD_ARGUMENT);
  }
  PageRequest request;
  request.page = sync.page;
  request.dpi = dpi_;
  request.color_type = sync.color_type.value_or(color_type_.load());
  if (request.color_type < ZQ_COLOR_MIN || request.color_type > ZQ_COLOR_MAX)
    return Fail(err, ERR_BAD_ARGUMENT);
  request.anti_alias = sync.anti_alias;
  request.rotated = IsRotated(doc.get(), sync.page);
  request.pixels = sync.pixels;
  request.stride = sync.stride;
  if (sync.fit_width > 0) {
    request.zoom = FitZoom(page_width, page_height, sync.fit_width, sync.fit_height, request.rotated);
    request.x = sync.x;
    request.y = sync.y;
    request.width = sync.width;
    request.height = sync.height;
    if (sync.out_width) {
      // The size drawn is the fitted page, turned once when it is presented as portrait.
      const double scale = dpi_ * request.zoom / 100.0;
      int width = static_cast<int>(std::max(page_width, 1) * scale / 600);
      int height = static_cast<int>(std::max(page_height, 1) * scale / 600);
      if (request.rotated) std::swap(width, height);
      // The zoom is rounded up a little by the truncated page size; never outgrow the room asked.
      width = std::min(width, sync.fit_width);
      height = std::min(height, sync.fit_height);
      request.width = *sync.out_width = width;
      request.height = *sync.out_height = height;
      request.x = request.y = 0;
    }
  } else {
    if (!(sync.zoom >= 1.0 && sync.zoom <= 1000.0)) return Fail(err, ERR_BAD_ARGUMENT);
    request.zoom = sync.zoom;
    request.x = sync.x;
    request.width = sync.width;
    request.height = sync.height;
    request.y = request.rotated ? ToViewPixel(dpi_, sync.zoom, page_width) - (sync.height + sync.y) : sync.y;
  }
  if (request.width < 1 || request.height < 1 ||
      int64_t{request.stride} < int64_t{request.width} * BytesPerPixel(request.color_type)) {
    return Fail(err, ERR_BAD_ARGUMENT);
  }
  if (sync.log == SyncRequest::Log::kWithSize) {
    zqlog("RendePage_withSize -- image size(%d, %d) zoom(%f)", request.width, request.height, request.zoom);
  } else if (sync.log == SyncRequest::Log::kWidthSize2) {
    zqlog("CreateImageWidthSize2 -- image size(%d, %d)", request.width, request.height);
  }
  maker->Render(doc.get(), request, err);
}

void S_VIEWER::RendeThumbnail(const char* path, int encoding, int color_type, int anti_alias, int width,
                              int height, void* pixels, int stride, int* err) {
  // The whole buffer is checked here: the page goes to an offset inside it.
  if (!path || !pixels || width < 1 || height < 1 || color_type < ZQ_COLOR_MIN || color_type > ZQ_COLOR_MAX ||
      int64_t{stride} < int64_t{width} * BytesPerPixel(color_type)) {
    return Fail(err, ERR_BAD_ARGUMENT);
  }
  CloseFile(err);
  DocumentSource source;
  source.path = path;
  source.encoding = encoding;
  Ref<HostDocument> doc = InstallDocument(source, nullptr, err);
  if (doc) {
    zqlog("[%p][%p]open - %s result[%08x]", static_cast<void*>(this), static_cast<void*>(doc.get()), path,
          static_cast<unsigned>(*err));
  }
  if (!doc || *err) return;
  // Read on the caller's thread until page 1 is final or reading ends.
  while (!doc->IsReadingFinished() && PageCount() <= 1) {
    {
      DocumentLock::Hold hold(gate_);
      doc->IdleSlice(kSlice, err);
    }
    *err &= ~ERR_FLAG_MASK;
    if (*err == ERR_CONTINUE) *err = 0;
    if (*err) return;
  }
  if (PageCount() < 1) return Fail(err, ERR_FAILED);
  int w100, h100;
  PageImageSize(1, 100, &w100, &h100, err);
  if (*err) return;
  const double dpi = dpi_;
  const int a = static_cast<int>(w100 * dpi * 100 / 600), b = static_cast<int>(h100 * dpi * 100 / 600);
  const double zoom = std::min(width * 10000.0 / std::max(a, 1), height * 10000.0 / std::max(b, 1));
  const double d = dpi * zoom / 100;
  // The page, already turned by PageImageSize, is centred and clamped to the buffer.
  const int w = std::min(width, static_cast<int>(w100 * d / 600));
  const int h = std::min(height, static_cast<int>(h100 * d / 600));
  if (w < 1 || h < 1) return Fail(err, ERR_FAILED);
  const int x = (width - w) / 2, y = (height - h) / 2;
  zqlog("## width(%d) height(%d) => x(%d) y(%d) w(%d) h(%d) zoom(%f)", width, height, x, y, w, h, zoom);
  SyncRequest sync;
  sync.log = SyncRequest::Log::kWithSize;
  sync.page = 1;
  sync.fit_width = w;
  sync.fit_height = h;
  sync.width = w;
  sync.height = h;
  sync.color_type = color_type;
  sync.anti_alias = anti_alias;
  sync.stride = stride;
  sync.pixels = static_cast<uint8_t*>(pixels) + int64_t{x} * BytesPerPixel(color_type) + int64_t{y} * stride;
  RenderSync(sync, err);
}

}  // namespace zq
