// The one face the handle sees of an open document: the family's reader and viewer behind it.
//
// The handle owns threads and locks; a document only does the work it is asked for. Loading
// operations run under the handle's slice lock; the queries marked "any thread" read atomics.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"

namespace zq {

class _File;

/// Where a document comes from. A buffer is read in place and must outlive the document.
struct DocumentSource {
  const char* path = nullptr;
  const uint8_t* data = nullptr;
  size_t length = 0;
  int encoding = 0;  // code page assumed for text without a byte-order mark
  // The file on `path` once detection has opened it: every family reads that one, at its start.
  _File* file = nullptr;
};

/// What a document raises during a loading turn; the handle delivers it to the host afterwards.
class DocumentEvents {
 public:
  virtual void PageCountChanged(int count) = 0;
  virtual void PasswordNeeded() = 0;

 protected:
  ~DocumentEvents() = default;
};

/// One page image to draw: where it goes and how it is placed.
struct PageRequest {
  int page = 1;
  double zoom = 100;  // percent
  int dpi = 96;
  int x = 0, y = 0;  // offset of the buffer's top-left pixel in the page image
  int width = 0, height = 0;
  int stride = 0;
  void* pixels = nullptr;
  int color_type = 11;
  int anti_alias = -1;   // -1: the device's default
  bool rotated = false;  // a landscape page presented as portrait
  /// Whether a complete drawing records what the page still misses, for the page-updated
  /// callback: only the asynchronous renderer watches its pages.
  bool note_undrawn = false;
  /// The renderer's own font engine, kept between its drawings; the document fills it once.
  Owned<_BASE_CLASS>* engine = nullptr;
};

/// A drawing of one page: driven by one thread, stopped from any.
class PageJob : public _REF_CLASS {
 public:
  /// Draws one piece; true while more remains. A non-zero status ends the drawing.
  virtual bool Step(int* err) = 0;
  /// Makes the running step return soon. Any thread.
  virtual void Stop() = 0;
  /// After a complete drawing: whether pictures or text boxes were still missing.
  virtual bool HasUndrawn() const { return false; }
  /// Whether the walk drew the whole page; its last status may still be that of recording what
  /// the page missed.
  virtual bool Drawn() const { return false; }
};

/// Spreadsheet and layout settings the handle holds for the next open; -1 means "not set".
struct PageLayout {
  int width = 0, height = 0, landscape = -1;  // 0.1 mm
  int left = 0, top = 0, right = 0, bottom = 0;
  int fit = -1;
  int center_h = -1, center_v = -1;
  double scale = 0;
};

class HostDocument : public _REF_CLASS {
 public:
  // ---- Under the handle's slice lock.
  /// One idle slice of about `slice` x 2/3 ms; the status carries what the turns reported.
  virtual void IdleSlice(int slice, int* err) = 0;
  /// Stops loading work: 2 everything optional, reading and layout; 4 reading and layout.
  virtual void StopLoading(int kind, int* err) = 0;
  /// Memory ran short: stop optional work and layout, keep what was read.
  virtual void LowMemory() = 0;
  /// Makes the family's drawer over a device of the handle's pixel format and DPI.
  virtual void CreateDrawer(int color_type, int dpi, int* err) { *err = 0; }
  /// The drawer device's DPI, changed while the document is open.
  virtual void SetDrawerDpi(int dpi, int* err) { *err = 0; }
  virtual void SetPassword(const uint16_t* text, int length, int* err) { *err = 1; }
  virtual void SetFontPath(const char* fonts, int* err) { *err = 0; }
  virtual void SetTemporary(const char* directory, int* err) { *err = 0; }
  virtual void SetImageMaxSize(unsigned bytes) {}
  virtual void SetLocale(int locale) {}
  virtual void SetDateFormat(const uint16_t* format) {}
  virtual void SetBackground(int show) {}
  virtual void SetPrintOption(int option) {}
  virtual void SetPageLayout(const PageLayout& layout, int* err) { *err = 0; }
  virtual void SheetPrint(int sheet, int* err) { *err = 0; }
  virtual void SetEvents(DocumentEvents* events) {}

  // ---- Any thread.
  /// Asks the running slice to end at its next check.
  virtual void RaiseStop() = 0;
  virtual bool IsReadingFinished() const = 0;
  virtual bool IsLayoutDone() const = 0;
  virtual int LoadingPercent(bool monotonic) = 0;
  /// Pages laid out so far, including one that layout may still change.
  virtual int PageCount() const = 0;
  /// A page's size in 1/600 inch; false when there is no such page.
  virtual bool PageSize(int page, int* width, int* height) const = 0;
  virtual int ViewerType() const { return 0; }
  virtual int HasImage() const { return 0; }
  virtual int TotalPageFigure() const { return -1; }
  virtual int SupportEncrypt() const { return 0; }
  virtual int ImageState() const { return 0; }
  virtual int SheetCount() const { return 0; }
  /// The sheet's name length; at most `capacity` units of it are copied into `name`.
  virtual int SheetName(int sheet, uint16_t* name, int capacity, int* info) const { return -1; }
  virtual int CellString(int sheet, int column, int row, uint16_t* text, int size) const { return -2; }

  /// The allocator ran short (on any thread, perhaps inside a slice): writes pictures not in use
  /// to swap files. Takes no document lock. Non-zero when memory was released.
  virtual int ReleaseMemory(unsigned count, size_t size) { return 0; }

  // ---- Drawing, from the page threads; takes no slice lock.
  virtual Ref<PageJob> CreatePageJob(const PageRequest& request, int* err) = 0;
  /// Watches a page drawn with missing parts (`watch`), or forgets one drawn whole. The
  /// document keeps the watched pages beside its record of what each one misses, under one lock.
  virtual void WatchPage(int page, bool watch) {}
  /// Forgets every watched page (its pages are laid out anew).
  virtual void UnwatchAllPages() {}
  /// Moves the watched pages that can now be drawn whole into `ready`; once loading has ended, a
  /// watched page with nothing recorded as missing is ready too.
  virtual void TakeReadyPages(Array<int>* ready, bool loading_ended) {}
};

}  // namespace zq
