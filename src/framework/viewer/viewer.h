// The base of every document family's viewer: pages, view geometry, host events, the view
// drawing and search jobs, undrawn-page tracking and the host's family settings.
//
// Threads: the loading thread lays out under the document lock (`_DOC_READER::DocumentLock`);
// page renderers draw under the same lock, one drawing step at a time. What the host polls
// (page count, document flags) is atomic and read without the lock. The page array has its own
// mutex, the undrawn-page manager its own (shared with the watched pages).
#pragma once

#include <atomic>
#include <cstdint>

#include "base/objects/object.h"
#include "base/platform/mutex.h"
#include "framework/jobs/draw_progress.h"
#include "framework/search/find_progress.h"
#include "framework/viewer/pages.h"
#include "graphics/colour/palette.h"
#include "graphics/colour/shade_palette.h"
#include "graphics/font/char_width.h"
#include "graphics/font/font_lib.h"
#include "graphics/font/font_style.h"
#include "graphics/font/freetype_lib.h"
#include "graphics/image/image_loader.h"
#include "graphics/image/image_registry.h"

namespace zq {

class _DC;
class _MS_VIEWER;
class _PATH;
class _Color;
class _DOC_READER;
class _DRAW_ITEM;
class _TEXT_STYLE;
class _CHAR_STYLE;
class _EMF_FONT;
class _FILL_STYLE;
class _LINE_STYLE;
class _IndexColor;
class _W_DOCUMENT;  // the Word family's shared document (.doc and .docx)
class WWordView;    // the Word side of the Word family's viewers
class _X_WORKBOOK;  // the spreadsheet family's shared workbook (.xls and .xlsx)
class PptTextHost;  // what presentation text asks of the viewer that shows it

enum ViewerType : int {
  VIEWER_TYPE_NONE = 0,
  VIEWER_TYPE_DOC = 3,
  VIEWER_TYPE_PPT = 5,
  VIEWER_TYPE_XLS = 7,
  VIEWER_TYPE_PDF = 16,
  VIEWER_TYPE_TEXT = 32,
  VIEWER_TYPE_DOCX = 259,
  VIEWER_TYPE_PPTX = 261,
  VIEWER_TYPE_XLSX = 263,
  VIEWER_TYPE_HWP = 4096,
};
/// Marks the Office Open XML viewers.
constexpr int VIEWER_TYPE_OOXML_BIT = 0x100;

enum DocFlag : int {
  DOC_FLAG_READ_DONE = 1,
  DOC_FLAG_DRAWABLE = 2,
  DOC_FLAG_ALIGN_DONE = 4,
};

/// A gradient fill of the binary drawing records, as the drawing layer reads it from a fill style.
struct ShadeFill {
  int type = 7;   // 4-7; anything else is taken as 7
  int angle = 0;  // 16.16 degrees
  int focus = 0;  // passed through: focus, focus x and focus y of the gradient
  int focus_x = 0;
  int focus_y = 0;
  int colour = 0;  // colour words, resolved through the device's colour table
  int back_colour = 0;
  const int* stops = nullptr;  // (colour word, 16.16 position) pairs
  int stop_count = 0;
  int opacity = 0x10000;  // 16.16
  int back_opacity = 0x10000;
};

/// A gradient fill built from colour stops (Office Open XML), as the drawing layer reads it.
struct ShadeFill2 {
  struct Stop {
    int colour = -1;        // a colour word, resolved through the device
    int position = -1;      // 16.16
    int opacity = 0x10000;  // 16.16, 0x10000 opaque
  };
  int type = 7;   // 4-7; anything else is taken as 7
  int angle = 0;  // tenths of a degree
  int focus = 0;  // passed through with the focus and the fill rectangle
  int focus_x = 0;
  int focus_y = 0;
  int rect[4] = {};
  int rotate_with_shape = -1;  // 0 or 1; anything else takes the caller's choice
  const Stop* stops = nullptr;
  int stop_count = 0;
};

/// Process-wide viewer slots; a slot numbers the swap files of a viewer's images.
constexpr int VIEWER_SLOT_MAX = 10;

using PageCountCallback = void (*)(void* user, int count);

class _VIEWER : public _REF_CLASS, public ImageRegistryOwner {
 public:
  /// The second construction step of every family's `New`: takes a slot and makes what the
  /// viewer owns. `ERR_NO_VIEWER_SLOT` when ten viewers are alive.
  void DocConstruct(int* err);
  void destruct() override;

  // ---- The family's model -------------------------------------------------------------------

  virtual int ViewerType() { return VIEWER_TYPE_NONE; }
  /// One step of the viewer's own jobs (layout, then search, then view drawing, as the family
  /// defines).
  virtual void DoProgress(int* err) { *err = ERR_FAILED; }
  virtual void AlignStart(int* err) { *err = ERR_FAILED; }
  virtual void StopAligning(int* err) { *err = ERR_FAILED; }
  /// Whether a layout job exists and has not ended. While reading has ended and this is false,
  /// the idle slice marks layout done, so that loading always finishes.
  virtual bool IsAligning() { return false; }
  /// Whether `DoProgress` has nothing under way (no layout job, search or view drawing), so that
  /// its loading turn spends no time worth a look at the slice clock. A family that does not say
  /// so always counts as having work.
  virtual bool IsTurnIdle() { return false; }
  virtual void CreatDrawer(_DC*, int* err) { *err = ERR_FAILED; }
  /// Whether `CreatDrawer` has a use while view drawing is off: most families measure by the
  /// view job's device even then; one whose job only draws the view says no.
  virtual bool NeedsDrawerWhenViewOff() const { return true; }
  virtual int LineWidthtoViewerPixel(int) { return 0; }
  virtual int DocPixeltoViewerPixel(int v) { return v; }
  virtual int crop_unit(int v) { return v; }
  virtual void DrawTxtbox(_DRAW_Hcy*, _DC*, _TEXT_STYLE*, _DRAW_ITEM*, int, int, int, int, int* err) {
    *err = ERR_FAILED;
  }
  virtual bool HasString(_TEXT_STYLE*, _DRAW_ITEM*) { return false; }
  virtual int DefaultFontSize() { return 91; }
  virtual bool IsDrawablePage();
  virtual _FILL_STYLE* Theme_BackgroundStyle(int) { return nullptr; }
  virtual _FILL_STYLE* Theme_FillStyle(int) { return nullptr; }
  virtual _LINE_STYLE* Theme_LineStyle(int) { return nullptr; }
  virtual bool isRotateTxbx() { return false; }
  virtual int Scroll_HSpace(int, int, int v, int) { return v; }
  virtual int Scroll_VSpace(int, int, int v, int) { return v; }
  /// Right edge of the row of pages that holds `page`.
  virtual int Page_Width(int page);
  /// Height of the row of pages that holds `page`.
  virtual int Page_Height(int page, char any);
  virtual int CapturePageFirstLine(int, uint16_t*, int, int* err) {
    *err = ERR_OK;
    return 0;
  }
  virtual void Draw_FindBlock(_DC* dc, int left, int top, int right, int bottom, int* err);
  virtual void CreateFindProgress(int* err) { *err = ERR_FAILED; }
  virtual bool SupportFindFlag(int) { return false; }
  virtual void CleanFindBlock() {}
  virtual bool RotatedShapeToggle() { return false; }
  /// Memory ran short: stop layout; what is laid out stays viewable.
  virtual void LowMem_Process();
  virtual void DeleteAllImage();
  virtual bool IsFindActived();
  virtual bool IsdoFinding();
  virtual int Theme_Color(int, int) { return -1; }
  virtual _IndexColor* getIndexColor() { return nullptr; }
  /// Marks the ids of `record` that are ready now (the image registry knows).
  virtual void updateUnDrawed(_PAGE_UnDrawedImages* record);
  virtual void SetFontPath(const char* paths, int* err);
  /// Whether drawings of the family measure and draw text with a font engine of the host's
  /// fonts; one that draws through an engine of its own is given none.
  virtual bool DrawsWithFontEngine() const { return true; }
  virtual int PageCount();
  virtual int EventScrollPos(int x, int y);
  /// Scrolls so that a found text at [left, right) x [top, bottom) (document units) shows: its
  /// left edge with a margin of `margin` pixels, and its top.
  void ScrollToShow(int left, int top, int right, int bottom, int margin);
  virtual void EventZoom(double zoom, int* err);
  virtual void EventSetFontSize(int, int* err) { *err = ERR_OK; }
  virtual bool IsThumbnailable(int) { return true; }
  /// A new drawing job of the family, not yet started; the caller holds the reference.
  virtual Ref<_DRAW_PROGRESS> Create_DrawProgress(int* err) {
    *err = ERR_FAILED;
    return nullptr;
  }
  virtual _CHAR_WIDTH_ALGORISM* QueryCharWidthAlgorism(int type, int* err);
  virtual void SetTemporary(const char* dir, int* err);
  /// The allocator is short: swaps one picture that is not in use out; 1 when it did.
  virtual int LowMemory(unsigned int, int);
  virtual void SetCurPageIndex(int page);
  /// Whether drawings of finished pages may run at once, beside each other and the loading of
  /// pictures: true once every piece of state such drawings write (caches, hand-overs) has a
  /// lock of its own or lives in the job.
  virtual bool DrawsFinishedPagesAtOnce() const { return false; }
  /// Whether a drawing of a page that layout can no longer change may also run beside layout's
  /// turns: true where such a drawing reads nothing that a turn writes but under a lock of its
  /// own. Page 1 is then drawn without waiting for the turn that lays out page 2.
  virtual bool DrawsFinalPagesDuringLayout() const { return false; }
  /// Whether layout can no longer change `page`: drawings of other pages are drawn in one hold
  /// of the document lock. The base: layout has finished, or a later page exists and the page
  /// is not one of the provisional first pages.
  virtual bool IsPageFinal(int page) {
    if (IsAlignDone()) return true;
    return page < PageCount() && (page < 1 || page > provisional_pages_.load(std::memory_order_acquire));
  }

  // ---- The host's family settings and queries; neutral for families they do not concern -----

  /// Spreadsheet view mode (0 sheet view).
  virtual void SetSheetViewMode(int) {}
  virtual int SheetViewMode() { return 0; }
  /// Plain-text view mode, with the reflow width in device pixels.
  virtual void SetTextViewMode(int /*mode*/, int /*reflow_width*/) {}
  virtual void UpdateLocale(int /*locale*/) {}
  /// Replaces built-in number format `index` (the host's default date format is 14).
  virtual void UpdateNumFormat(int /*index*/, const uint16_t* /*format*/, int* err) { *err = ERR_OK; }
  /// Page background of word-processing documents.
  virtual void SetBackgroundShow(char) {}
  virtual void SetPrintOption(char) {}
  virtual int GetSheetCount() { return 0; }
  /// The sheet's name into `name` (room for 32 units); its length, -1 when there is no sheet.
  virtual int GetSheetName(int /*sheet*/, uint16_t* /*name*/, int* /*info*/) { return -1; }
  /// The text of a cell; -2 for documents without cells.
  virtual int GetCellString(int /*sheet*/, int /*column*/, int /*row*/, uint16_t* /*text*/, int /*size*/) {
    return -2;
  }
  /// Paginates one sheet for printing.
  virtual void SheetPrint(int /*sheet*/, int* err) { *err = ERR_OK; }
  /// Page size and margins in document units (families with their own page, such as text).
  virtual void SetTextPageSize(int /*width*/, int /*height*/) {}
  virtual void SetTextMargins(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) {}
  /// The shared document of the Word family, the workbook of the spreadsheet family.
  virtual _W_DOCUMENT* WordDocument() { return nullptr; }
  /// The Word side of both Word viewers (layout, text boxes, drawing, search, settings).
  virtual WWordView* WordView() { return nullptr; }
  /// Whether the printed pages are shown, embedded drawings with them; only a Word viewer has
  /// another view.
  virtual bool IsPrintView() { return true; }
  virtual _X_WORKBOOK* Workbook() { return nullptr; }
  /// The Office viewer base (the line and underline services) of the viewers whose text and
  /// charts the spreadsheet code serves: both spreadsheet viewers and the Open XML ones.
  virtual _MS_VIEWER* MSViewer() { return nullptr; }
  /// How tall a line of cell or chart text is, in percent of its font's height and base line.
  /// The Office Open XML word-processing and presentation viewers open such lines out by 20 %.
  virtual int CellTextLineScale() { return 100; }
  /// What presentation text (slides, sheet text boxes) asks of this viewer; none elsewhere.
  virtual PptTextHost* PresentationText() { return nullptr; }
  /// Layout has finished: flag it and let the reader count reading complete.
  virtual void SetAlignDone();

  // ---- Reader -------------------------------------------------------------------------------

  void SetDocReader(_DOC_READER* reader) { reader_ = reader; }
  _DOC_READER* DocReader() const { return reader_; }
  /// The reader's stop flag; long steps inside the viewer watch it.
  bool IsUserKillIdleProgress() const;
  void AddReadBoost(int turns);

  // ---- Pages (under the page mutex) ----------------------------------------------------------

  /// The page, -1 meaning the current one; null when absent.
  _PAGE_STYLE* GetPage(int page);
  int PageNumber(int page);
  int TotalPageNumber();
  /// Takes the page. The first drawable page starts the view drawing.
  void AddPage(Owned<_PAGE_STYLE> page, int* err);
  void DeleteAllPages();
  /// Puts `page` in the place of the page with its number (added when there is none).
  void ReplacePage(Owned<_PAGE_STYLE> page, int* err);
  /// Deletes pages `first` and above.
  void DeletePagesFrom(int first);
  /// Pages 1..n were laid out before their input was complete: layout replaces them later, so
  /// they are drawn like the last page (see `IsPageFinal`). `DeleteAllPages` resets it to 0.
  void SetProvisionalPages(int n) { provisional_pages_.store(n, std::memory_order_release); }
  int ProvisionalPages() const { return provisional_pages_.load(std::memory_order_acquire); }
  /// Hides every page until `DeleteAllPages` (pagination restarts).
  void HideAllPages();
  /// A page's size in document units; false when there is no such page.
  bool PageSize(int page, int* width, int* height);
  /// The page count as the host polls it, without any lock.
  int PolledPageCount() const { return polled_pages_.load(std::memory_order_acquire); }
  Mutex& PageMutex() { return page_mutex_; }
  _PAGE_ARRAY* Pages() { return pages_.get(); }

  // ---- View geometry ------------------------------------------------------------------------

  int DeviceWidth();
  int DeviceHeight();
  int DeviceDPI();
  _Color* DeviceColor();
  double View_Size(double v);
  double Real_Size(double v);
  double ToDocXPixel(double x, double zoom);
  double ToDocYPixel(double y, double zoom);
  void CalcCurPageSize();
  int CurrentPage() const { return current_page_; }
  double Zoom() const { return zoom_; }
  int ScrollX() const { return scroll_x_; }
  int ScrollY() const { return scroll_y_; }
  int CurPageWidth() const { return cur_page_width_; }
  int CurPageHeight() const { return cur_page_height_; }
  void SetPageArrangement(int arrangement) { page_arrangement_ = arrangement; }
  int TotalPageFigure() const { return total_page_figure_.load(); }
  void SetTotalPageFigure(int n) { total_page_figure_.store(n); }
  bool ViewChanged() const { return view_changed_; }
  void ClearViewChanged() { view_changed_ = false; }

  // ---- Host events --------------------------------------------------------------------------

  void EventSetPage(int page, int* err);
  void EventPaint(_PATH* clip, int* err);
  void EventFindBegin(const uint16_t* text, int length, int flags, int* err, int extra);
  void EventFindNext(int* err);
  void EventFindClose(int* err);
  bool ISEnableEventID(int event);

  // ---- View drawing job (runs inside the reader's slice) -------------------------------------

  /// The family stores its view drawing job here (the viewer holds a reference).
  void SetViewDrawJob(_DRAW_PROGRESS* job);
  _DRAW_PROGRESS* ViewDrawJob() const { return view_job_.get(); }
  void SetViewDrawingEnabled(bool on) { view_drawing_enabled_ = on; }
  bool ViewDrawingEnabled() const { return view_drawing_enabled_; }
  /// Drawing of the view has been started at least once.
  bool ViewDrawingStarted() const { return view_drawing_started_; }
  void SetDrawingSuspended(bool on) { drawing_suspended_ = on; }
  void DrawProgressStart(_PATH* clip);
  void DrawProgress(int* err);
  void Drawing(int* err);
  bool DrawFinished();
  bool HasDrawProgressBusy();
  bool HasFindProgressBusy() const { return find_job_ && find_job_->IsDoing(); }
  bool IsDrawerFlashable();
  void DrawProgressBreak();

  // ---- Search -------------------------------------------------------------------------------

  /// The family stores its find job here from `CreateFindProgress`.
  void SetFindJob(_FIND_PROGRESS* job);
  _FIND_PROGRESS* FindJob() const { return find_job_.get(); }
  void FindProgress(int* err);
  int FindedCount();
  void FindProgressBreak();
  void SetFindResultColor(int colour, int opacity);
  int FindColour() const { return find_colour_; }
  int FindOpacity() const { return find_opacity_; }
  void Draw_FindBlock(_DC* dc, _PATH* path, int x, int y, int* err);
  void SetSelectionPalette(_DC* dc);

  // ---- Document flags and counts ------------------------------------------------------------

  void SetDocFlag(int flag);
  void CleanDocFlag(int flag) { doc_flags_.fetch_and(~flag); }
  int DocFlags() const { return doc_flags_.load(); }
  bool IsAlignDone() const { return (DocFlags() & DOC_FLAG_ALIGN_DONE) != 0; }
  void SetCbPagecount(PageCountCallback callback, void* user) {
    page_count_cb_ = callback;
    page_count_user_ = user;
  }
  /// Reports a new page count to the host's callback (the host records it for its own thread).
  void cbPagecount(int count);
  /// The page count last reported to the host; 0 before the first.
  int ReportedPageCount() const { return last_page_count_; }
  int ImageState() const { return image_state_.load(); }
  void AddImageState(int bits) { image_state_.fetch_or(bits); }
  bool IsLowMemory() const { return low_memory_.load(); }
  int Slot() const { return slot_; }
  void SetImageSizeLimit(int bytes) {
    if (images_) images_->SetSizeLimit(static_cast<uint32_t>(bytes));
  }

  // ---- Undrawn pages ------------------------------------------------------------------------

  void AddUndrawedPage(_PAGE_UnDrawedImages* record, int* err);
  void AddUndrawedThumbnail(_PAGE_UnDrawedImages* record, int* err);
  void SetTxtboxDrawable(int id);
  void SetImageDrawable(int id) override;
  bool HasTxboxUndrawed();
  bool HasImageUndrawed();
  _PAGE_UnDrawed_Manager* UndrawnPages() const { return undrawn_.get(); }
  _PAGE_UnDrawed_Manager* UndrawnThumbnails() const { return undrawn_thumbnails_.get(); }

  // ---- Page settings from the host (0.1 mm) -------------------------------------------------

  void setPageSize(int width, int height, int landscape, int* err);
  void setPageMargin(int left, int top, int right, int bottom, int* err);
  void setPageFit(int fit, int* err);
  void setPageScale(double scale, int* err);
  void setPageCenter(int horizontal, int vertical, int* err);
  _USER_PAGE_INFO* UserPageInfo() const { return page_info_.get(); }

  // ---- Pictures -----------------------------------------------------------------------------

  _Image_Registry* Images() const { return images_.get(); }
  ImageUse FindImage(int id) { return images_ ? images_->FindImage(id) : ImageUse(); }
  ImageUse UseImage(_Image* image) { return images_ ? images_->UseImage(image) : ImageUse(); }
  bool HasImage() { return images_ && images_->ImageCount() > 0; }

  // ---- Fonts (the font mutex is held around each) ----------------------------------------------

  /// Installs the font engine that measures and draws for the viewer's own drawing. Without one,
  /// `SetFontPath` makes a FreeType engine over the host's font files.
  void SetFontEngine(Owned<_FontLib> engine);
  _FontLib* FontEngine() const { return font_lib_.get(); }
  _FontStyle* CurrentFontStyle() const { return font_style_.get(); }
  /// Lets the character style fill the font style and sets the engine with it and the width
  /// policy of `type`.
  void SetFontStyle(_DC* dc, _CHAR_STYLE* style, _TEXT_STYLE* text, int type, char flag, int* err, int extra);
  /// Sets the engine with the defaults, then a metafile font over them when there is one: at size
  /// `extra` when above 0, and width percent `width` (-1: the font's own). No width policy.
  void SetFontStyle(const _EMF_FONT* font, int* err, int extra, int width = -1);
  /// The engine's descent for a character style, in document units; 0 on failure.
  int DescenderHeight(_CHAR_STYLE* style, int* err);
  int CharWidthAlgorismType();
  void SetCharWidthAlgorism(int type, int* err);
  _CHAR_WIDTH_ALGORISM* CurrentWidthPolicy() const { return current_policy_.load(); }

  /// A hatch fill source in the device's pixel format made from a pattern picture and two
  /// colours; the use of the picture ends with the call. Null with the status on failure.
  Ref<_HatchPalette> MakeHatchPalette(_DC* dc, ImageUse pattern, int foreground, int background, int* err);
  /// The same for the picture with `id`; null (status 0) when there is none.
  Ref<_HatchPalette> MakeHatchPalette(_DC* dc, int id, int foreground, int background, int* err);
  /// A gradient fill source in the device's pixel format; null with the status on failure.
  Ref<_ShadePalette> MakeShadePalette(_DC* dc, const ShadeFill& fill, char rotate, int* err);
  Ref<_ShadePalette2> MakeShadePalette2(_DC* dc, const ShadeFill2& fill, char rotate, int* err);
  /// The direction, in tenths of a degree, that a fill angle (16.16 degrees) draws in.
  static int ShadeDirection(int angle_16_16);

  /// The character to draw for a bullet of a symbol font; others unchanged.
  static int TransBulletChar(const uint16_t* font_name, int name_length, int ch);

  // ---- Flags that families share with their drawers and the host ---------------------------

  std::atomic<bool> right_to_left{false};        // the document's main direction is right to left
  std::atomic<bool> page_incomplete{false};      // the last page drawn was cut short
  std::atomic<bool> scroll_size_changed{false};  // the scrollable extent changed (reflow)

  // ---- Shared locks of the families' drawers -------------------------------------------------

  Mutex& LayoutMutex() { return layout_mutex_; }
  Mutex& BackgroundMutex() { return background_mutex_; }
  Mutex& FontMutex() { return font_mutex_; }

 private:
  _USER_PAGE_INFO* use_user_pageinfo(int* err);
  void ReleaseSlot();

  std::atomic<int> doc_flags_{0};
  _DOC_READER* reader_ = nullptr;  // borrowed: the reader owns this viewer
  Ref<_DRAW_PROGRESS> view_job_;
  Owned<_PAGE_ARRAY> pages_;
  std::atomic<int> polled_pages_{0};
  std::atomic<int> provisional_pages_{0};
  bool drawing_finished_ = false;
  bool view_drawing_enabled_ = true;
  bool first_page_shown_ = false;
  bool view_drawing_started_ = false;
  int current_page_ = 1;
  int cur_page_width_ = 0;
  int cur_page_height_ = 0;
  int scroll_x_ = 0;
  int scroll_y_ = 0;
  double zoom_ = 75.0;
  int page_arrangement_ = 1;
  std::atomic<int> total_page_figure_{-1};
  std::atomic<int> image_state_{0};
  Owned<_CHAR_WIDTH_ALGORISM> width_policies_[6];
  std::atomic<_CHAR_WIDTH_ALGORISM*> current_policy_{nullptr};
  Owned<_Image_Registry> images_;
  Owned<_FontLib> font_lib_;
  _FreetypeLib* freetype_ = nullptr;  // font_lib_ when the viewer made it over the host's fonts
  Owned<_FontStyle> font_style_;
  Ref<_FIND_PROGRESS> find_job_;
  int find_colour_ = 0xFFFFFF;
  int find_opacity_ = -1;  // -1 inverts; 0-100 percent of transparency, 100 draws nothing
  Ref<_PAGE_UnDrawed_Manager> undrawn_;
  Ref<_PAGE_UnDrawed_Manager> undrawn_thumbnails_;
  bool view_changed_ = false;
  std::atomic<bool> drawing_suspended_{false};
  std::atomic<bool> low_memory_{false};
  int last_page_count_ = 0;
  PageCountCallback page_count_cb_ = nullptr;
  void* page_count_user_ = nullptr;
  int slot_ = -1;
  Mutex font_mutex_;  // the font engine and the font style
  Mutex layout_mutex_;
  Mutex background_mutex_;
  Mutex page_mutex_;
  Mutex policy_mutex_;  // lazy creation of the width policies, asked by several drawers
  Ref<_USER_PAGE_INFO> page_info_;
};

}  // namespace zq
