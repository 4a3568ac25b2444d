/*
 * Puts a family's reader and viewer behind the HostDocument interface, and draws single pages into
 * pixel buffers supplied by the host. HostDocumentOf names the reader and wraps it; settings and
 * idle slices then reach it under the document lock, while stop requests and polled counters go
 * straight through so that they need not wait for a slice. CreatePageJob builds a separate drawing
 * job that shares the reader but has its own device, and the caller steps it until it reports no
 * more. Pages with missing pictures are recorded by the reader when a drawing ends, and are
 * watched through the viewer's undrawn-page manager.
 */
#include "host/document/reader_document.h"

#include <algorithm>

#include "framework/jobs/draw_progress.h"
#include "framework/reader/doc_reader.h"
#include "framework/viewer/pages.h"
#include "framework/viewer/viewer.h"
#include "graphics/device/image_dc.h"
#include "graphics/font/freetype_lib.h"

namespace zq {
namespace {

/// Zoom x DPI up to this is drawn with the single-precision transform.
constexpr double kFloatTransformLimit = 30000;

/// One page drawing: a device over the host's buffer with a font engine of its own (for the
/// families that draw text with one), and the family's drawing job, stepped under the document lock.
class ReaderPageJob final : public PageJob {
 public:
  // Builds the device, then the font engine if the family needs one, then the family's job, and
  // returns at the first non-zero status. A failure can therefore leave later members empty, which
  // is why Stop tests `job_`.
  void Construct(_DOC_READER* reader, const PageRequest& request, const char* fonts, int* err) {
    // The job keeps its own reference, because each Step goes through the reader and the job may
    // outlast the document that created it.
    reader_ = Ref<_DOC_READER>(reader);
    _VIEWER* viewer = reader->Viewer();
    if (!viewer) return Fail(err, ERR_FAILED);
    dc_ = _IMAGE_DC::NewDC_User(app(), request.pixels, request.stride, request.width, request.height,
                                request.color_type, err);
    if (*err) return;
    // When Engine fails it returns null and that null is what the device gets; the status check
    // that follows ends construction before anything can draw with it.
    if (viewer->DrawsWithFontEngine()) dc_->SetFontLib(Engine(request, fonts, err));
    if (*err) return;
    // The product decides: 96 DPI at 100 percent gives 9600 and passes 1, 300 DPI at 100 percent
    // gives exactly 30000 and still passes 1, and 300 DPI at 101 percent gives 30300 and passes 0.
    dc_->SetPosTrans(request.dpi * request.zoom <= kFloatTransformLimit ? 1 : 0);
    dc_->SetDevideDPI(request.dpi, err);
    if (*err) return;
    if (request.anti_alias >= 0) {
      dc_->anti_alias_fill = request.anti_alias != 0;
      dc_->anti_alias_text = request.anti_alias != 0;
    }
    {
      // A final page of a family that draws it beside layout does not wait for layout's turn.
      const bool beside_turns = viewer->DrawsFinalPagesDuringLayout() && viewer->IsPageFinal(request.page);
      // The hold ends with this block, since the settings further down touch only the new job,
      // which no other thread can reach yet.
      DocumentLock::ReadHold hold(reader->DocLock(), beside_turns);
      job_ = viewer->Create_DrawProgress(err);
    }
    // A null job without a status becomes a failure here, so the lines below can use `job_`
    // without testing it.
    if (!*err && !job_) *err = ERR_FAILED;
    if (*err) return;
    job_->SetDC(dc_.get());
    job_->page = request.page;
    // The request gives the buffer's corner within the page image, while the job wants the page's
    // origin relative to the buffer, hence the sign change. With x = 200 the page starts 200
    // pixels left of the buffer.
    job_->x_origin = -request.x;
    job_->y_origin = -request.y;
    job_->zoom = request.zoom;
    job_->SetClipPath(nullptr);
    job_->watch_stop = false;  // host calls that stop loading do not stop page images
    job_->sheet_view_edge = 1;
    job_->rotated = request.rotated;
    note_undrawn_ = request.note_undrawn;
    dc_->Start();
    job_->Start();
  }

  void destruct() override {
    job_.reset();  // holds the device
    // The device goes before the font engine it was given through SetFontLib, and the reader goes
    // last.
    dc_.reset();
    font_ = nullptr;
    reader_.reset();
  }

  /// The renderer's engine, made over the host's fonts on its first drawing.
  _FreetypeLib* Engine(const PageRequest& request, const char* fonts, int* err) {
    // Only this class fills the renderer's slot, always with a _FreetypeLib.
    if (request.engine && *request.engine) return static_cast<_FreetypeLib*>(request.engine->get());
    // The slot is filled only after the font path was accepted. On failure the half-made engine is
    // dropped with `made`, and the renderer's next drawing tries again.
    Owned<_FreetypeLib> made = _FreetypeLib::NewFontLib(app(), err);
    if (*err) return nullptr;
    if (fonts) made->SetFontPath(fonts, err);
    if (*err) return nullptr;
    // Taken before the move, which leaves `made` without the engine.
    _FreetypeLib* engine = made.get();
    if (request.engine) {
      *request.engine = std::move(made);
    } else {
      font_ = std::move(made);
    }
    return engine;
  }

  // Ends in one of three ways: a status from the reader, a failed job turned into ERR_FAILED, or a
  // complete drawing. Only the last sets `drawn_` and, when asked to, records what the page
  // missed.
  bool Step(int* err) override {
    const bool more = reader_->DrawStep(job_.get(), err);
    if (more || *err) return more;
    if (job_->IsFail()) return Fail(err, ERR_FAILED, false);
    // Set ahead of NoteDrawnPage, so Drawn() is true even when the recording fails and leaves a
    // status.
    drawn_ = true;
    if (!note_undrawn_) return false;
    // A page whose missing pictures cannot be recorded is not complete: it would never be
    // announced again.
    undrawn_ = reader_->NoteDrawnPage(job_.get(), err);
    return false;
  }
  // Takes no lock: the step to be stopped runs under the document lock, and waiting for it would
  // defeat the purpose.
  void Stop() override {
    if (job_) job_->Stop();
  }
  bool HasUndrawn() const override { return undrawn_; }
  bool Drawn() const override { return drawn_; }

 private:
  Ref<_DOC_READER> reader_;
  Ref<_IMAGE_DC> dc_;
  // Filled only when the request brought no engine slot; otherwise the renderer owns the engine,
  // which must then outlive this job's device.
  Owned<_FreetypeLib> font_;
  Ref<_DRAW_PROGRESS> job_;
  bool undrawn_ = false;
  bool drawn_ = false;
  bool note_undrawn_ = false;
};

class ReaderDocument final : public HostDocument {
 public:
  void Construct(Ref<_DOC_READER> reader, int* err) {
    reader_ = std::move(reader);
    fonts_.SetApp(app());
    viewer_ = reader_->Viewer();
    // The other methods use `viewer_` without a test, so a reader without a viewer has to be
    // turned away here.
    if (!viewer_) return Fail(err, ERR_FAILED);
    // The handle draws pages itself; the viewer's own view drawing stays off.
    viewer_->SetViewDrawingEnabled(false);
    viewer_->SetSheetViewMode(1);
    viewer_->SetTextViewMode(0, -8);
    *err = 0;
  }
  void destruct() override {
    if (reader_) {
      // The hooks carry a bare pointer to this object, and page jobs may keep the reader alive
      // after it is gone, so they are removed before the reference is given up.
      reader_->SetPasswordHook(nullptr, nullptr);
      reader_->SetCbPagecount(nullptr, nullptr);
    }
    viewer_ = nullptr;
    drawer_dc_.reset();
    reader_.reset();
  }

  void CreateDrawer(int color_type, int dpi, int* err) override {
    // View drawing is off here, so a family whose view job only draws the view gets none.
    *err = 0;
    // Returning here leaves `drawer_dc_` empty with status 0, and SetDrawerDpi then does nothing
    // and reports success.
    if (!viewer_->ViewDrawingEnabled() && !viewer_->NeedsDrawerWhenViewOff()) return;
    drawer_dc_ = _IMAGE_DC::NewDC(app(), 0, 0, color_type, err);
    if (*err) return;
    drawer_dc_->SetDevideDPI(dpi, err);
    if (*err) return;
    DocumentLock::Hold hold(reader_->DocLock());
    reader_->CreatDrawer(drawer_dc_.get(), err);
  }
  void SetDrawerDpi(int dpi, int* err) override {
    *err = 0;
    if (!drawer_dc_) return;
    DocumentLock::Hold hold(reader_->DocLock());
    drawer_dc_->SetDevideDPI(dpi, err);
  }
  void IdleSlice(int slice, int* err) override {
    // A Turn and not a Hold: this is the loading work that a page job created with `beside_turns`
    // does not wait for.
    DocumentLock::Turn turn(reader_->DocLock());
    reader_->IdleProgress(slice, err);
  }
  void StopLoading(int kind, int* err) override {
    DocumentLock::Hold hold(reader_->DocLock());
    reader_->StopLoading(kind, err);
  }
  void LowMemory() override {
    DocumentLock::Hold hold(reader_->DocLock());
    reader_->LowMem_Process();
  }
  void SetPassword(const uint16_t* text, int length, int* err) override {
    DocumentLock::Hold hold(reader_->DocLock());
    reader_->SetPasswordString(text, length, err);
  }
  void SetFontPath(const char* fonts, int* err) override {
    // Keeps a zero-terminated copy for the font engines of later page jobs, so "ab" is stored as
    // three characters. A null `fonts` stores just the terminator, after which CreatePageJob
    // passes an empty string instead of null.
    fonts_.Clear();
    for (const char* at = fonts; at && *at && !*err; ++at) fonts_.Add(*at, err);
    if (!*err) fonts_.Add('\0', err);
    if (*err) return;
    DocumentLock::Hold hold(reader_->DocLock());
    reader_->SetFontPath(fonts, err);
  }
  void SetTemporary(const char* directory, int* err) override {
    DocumentLock::Hold hold(reader_->DocLock());
    viewer_->SetTemporary(directory, err);
  }
  void SetImageMaxSize(unsigned bytes) override {
    DocumentLock::Hold hold(reader_->DocLock());
    // The viewer takes a signed limit, so larger values are capped: 3000000000 becomes 2147483647
    // instead of turning negative.
    viewer_->SetImageSizeLimit(static_cast<int>(bytes > 0x7FFFFFFF ? 0x7FFFFFFF : bytes));
  }
  void SetLocale(int locale) override {
    DocumentLock::Hold hold(reader_->DocLock());
    viewer_->UpdateLocale(locale);
  }
  void SetDateFormat(const uint16_t* format) override {
    constexpr int kBuiltInDateFormat = 14;
    DocumentLock::Hold hold(reader_->DocLock());
    // The interface has no status for this setting, so a failure goes no further than this
    // variable.
    int err = 0;
    viewer_->UpdateNumFormat(kBuiltInDateFormat, format, &err);
  }
  void SetBackground(int show) override {
    DocumentLock::Hold hold(reader_->DocLock());
    viewer_->SetBackgroundShow(static_cast<char>(show));
  }
  void SetPrintOption(int option) override {
    DocumentLock::Hold hold(reader_->DocLock());
    viewer_->SetPrintOption(static_cast<char>(option));
  }
  void SetPageLayout(const PageLayout& layout, int* err) override {
    DocumentLock::Hold hold(reader_->DocLock());
    int step = 0;
    *err = 0;
    // Keeps a failure without stopping the later settings. If the page size leaves 5 and the
    // margins leave 0, the caller still gets 5; if two settings fail, the later status wins.
    auto note = [&] {
      if (step) *err = step;
    };
    if (layout.width > 0 && layout.height > 0 && layout.landscape != -1) {
      viewer_->setPageSize(layout.width, layout.height, layout.landscape, &step);
      note();
    }
    // One non-zero side is enough to apply all four, zeros included; four zeros count as "not set"
    // and leave the viewer's margins alone.
    if (layout.left || layout.top || layout.right || layout.bottom) {
      viewer_->setPageMargin(layout.left, layout.top, layout.right, layout.bottom, &step);
      note();
    }
    if (layout.fit != -1) {
      viewer_->setPageFit(layout.fit, &step);
      note();
    }
    if (layout.scale > 0) {
      viewer_->setPageScale(layout.scale, &step);
      note();
    }
    // Either direction being set passes both on, so the viewer can receive -1 for the other one.
    if (layout.center_h != -1 || layout.center_v != -1) {
      viewer_->setPageCenter(layout.center_h, layout.center_v, &step);
      note();
    }
  }
  void SheetPrint(int sheet, int* err) override {
    DocumentLock::Hold hold(reader_->DocLock());
    viewer_->SheetPrint(sheet, err);
  }
  void SetEvents(DocumentEvents* events) override {
    // The pointer is not owned. The target must stay alive until SetEvents is called with null or
    // the document is destroyed.
    events_ = events;
    reader_->SetPasswordHook(events ? &PasswordHook : nullptr, this);
    reader_->SetCbPagecount(events ? &PageCountHook : nullptr, this);
  }

  // Sets the flag without the document lock, which the running slice holds until it ends.
  void RaiseStop() override { reader_->SetStopFlag(); }
  bool IsReadingFinished() const override { return reader_->IsReadingFinished(); }
  bool IsLayoutDone() const override { return reader_->IsAlignDone(); }
  int LoadingPercent(bool monotonic) override { return reader_->LoadingPercent(monotonic ? 1 : 0); }
  int PageCount() const override { return viewer_->PolledPageCount(); }
  // Page sizes come from the page array, under the page mutex alone.
  bool PageSize(int page, int* width, int* height) const override {
    // Pages count from 1. Zero and negative numbers are refused here, and the upper bound is left
    // to the viewer.
    return page >= 1 && viewer_->PageSize(page, width, height);
  }
  int ViewerType() const override { return viewer_->ViewerType(); }
  // The image registry has its own lock, and the loader's count is atomic.
  int HasImage() const override { return reader_->HasImage() ? 1 : 0; }
  int TotalPageFigure() const override { return viewer_->TotalPageFigure(); }
  int SupportEncrypt() const override { return reader_->SupportEncrypt() ? 1 : 0; }
  int ImageState() const override { return viewer_->ImageState(); }
  int SheetCount() const override {
    // Sheet data is read under the document lock, unlike the polled counters above, so these
    // queries can wait for other work on the document.
    DocumentLock::ReadHold hold(reader_->DocLock());
    return viewer_->GetSheetCount();
  }
  int SheetName(int sheet, uint16_t* name, int capacity, int* info) const override {
    DocumentLock::ReadHold hold(reader_->DocLock());
    // The first call, without a buffer, finds the length and fills `info`; the later calls pass
    // null for `info` because it is already filled.
    const int length = viewer_->GetSheetName(sheet, nullptr, info);
    if (length <= 0 || !name || capacity < 1) return length;
    if (length <= capacity) return viewer_->GetSheetName(sheet, name, nullptr);
    // Names from a workbook can be longer than the caller's room: copy through a whole one.
    Array<uint16_t> whole(app());
    int err = 0;
    whole.Resize(length, &err);
    if (err) return -1;
    viewer_->GetSheetName(sheet, whole.Data(), nullptr);
    // Copies exactly `capacity` units and adds no terminator. A 40-unit name with room for 31
    // gives 31 units and returns 40, which tells the caller it was cut.
    std::copy_n(whole.Data(), capacity, name);
    return length;
  }
  int CellString(int sheet, int column, int row, uint16_t* text, int size) const override {
    DocumentLock::ReadHold hold(reader_->DocLock());
    return viewer_->GetCellString(sheet, column, row, text, size);
  }

  int ReleaseMemory(unsigned count, size_t size) override {
    // The size is capped because a plain cast of a larger value to int could turn negative.
    return viewer_->LowMemory(count, static_cast<int>(size > INT32_MAX ? INT32_MAX : size));
  }

  Ref<PageJob> CreatePageJob(const PageRequest& request, int* err) override {
    // The font pointer refers to this document's own array; the job uses it only while being
    // constructed and does not keep it.
    return Make<ReaderPageJob>(app(), err, reader_.get(), request, fonts_.Empty() ? nullptr : fonts_.Data());
  }
  // The undrawn-page manager has its own lock; none of these takes the document's.
  void WatchPage(int page, bool watch) override {
    // The manager can be null, and then watching, unwatching and taking ready pages all do
    // nothing.
    _PAGE_UnDrawed_Manager* undrawn = viewer_->UndrawnPages();
    if (!undrawn) return;
    int err = 0;
    if (watch) {
      undrawn->WatchPage(page, &err);  // a page that cannot be watched is simply not announced
    } else {
      undrawn->UnwatchPage(page);
    }
  }
  void UnwatchAllPages() override {
    if (_PAGE_UnDrawed_Manager* undrawn = viewer_->UndrawnPages()) undrawn->UnwatchAll();
  }
  void TakeReadyPages(Array<int>* ready, bool loading_ended) override {
    int err = 0;
    if (_PAGE_UnDrawed_Manager* undrawn = viewer_->UndrawnPages())
      undrawn->TakeReadyPages(ready, loading_ended, &err);
  }

 private:
  static void PasswordHook(void* self) {
    auto* doc = static_cast<ReaderDocument*>(self);
    if (doc->events_) doc->events_->PasswordNeeded();
  }
  static void PageCountHook(void* self, int count) {
    auto* doc = static_cast<ReaderDocument*>(self);
    if (doc->events_) doc->events_->PageCountChanged(count);
  }

  Ref<_DOC_READER> reader_;
  _VIEWER* viewer_ = nullptr;  // the reader's
  Ref<_IMAGE_DC> drawer_dc_;
  Array<char> fonts_;
  DocumentEvents* events_ = nullptr;
};

}  // namespace

Ref<HostDocument> HostDocumentOf(void* app, Ref<_DOC_READER> reader, const char* path, int* err) {
  if (!reader) return nullptr;
  // The name is set before wrapping. If that fails, null is returned and the reference passed in
  // is released with the parameter.
  reader->SetFileName(path, err);
  if (*err) return nullptr;
  return Make<ReaderDocument>(app, err, std::move(reader));
}

}  // namespace zq
