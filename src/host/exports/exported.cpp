// The exported C functions: each checks its handle, forwards to one method of the handle and,
// for most, passes the status through the handle's error handling.
#include <cstring>

#include "base/platform/platform.h"
#include "host/handle/viewer_handle.h"
#include "zqviewer.h"

namespace zq {
namespace {

// The C type is only an opaque name for S_VIEWER. The cast undoes the one in _CreateViewer, so
// only pointers that came from there may be passed in.
S_VIEWER* H(ZqViewer* viewer) { return reinterpret_cast<S_VIEWER*>(viewer); }

/// A status word for callers that passed none.
struct StatusWord {
  // Without a caller's status word, `at` points into this object itself, so a StatusWord must not
  // be copied or outlive its function.
  explicit StatusWord(int* given) : at(given ? given : &local) {}
  int* at;
  int local = 0;
};

/// Runs `body` with the handle, or reports ERR_BAD_ARGUMENT without one.
template <class Body>
void Checked(ZqViewer* viewer, int* status, Body body) {
  // The status is cleared before the handle is tested, so a body starts from 0 and may write
  // through `err` without a null test, even when the caller passed no status.
  StatusWord err(status);
  *err.at = 0;
  S_VIEWER* handle = H(viewer);
  if (!handle) return Fail(err.at, ERR_BAD_ARGUMENT);
  body(handle, err.at);
}

/// As Checked, and passes the status through the handle's error handling.
template <class Body>
void Handled(ZqViewer* viewer, int* status, Body body) {
  // Error handling sits inside the checked body, so it is skipped when there is no handle to run
  // it on. A `return` in a caller's lambda leaves only that lambda, so a bad argument reported
  // there still reaches ErrorHandling.
  Checked(viewer, status, [&](S_VIEWER* handle, int* err) {
    body(handle, err);
    handle->ErrorHandling(err);
  });
}

// Runs `body` on the open document, or returns `none` when the handle or the document is missing;
// the caller cannot tell those two apart, and no status is set.
template <class Result, class Body>
Result Query(ZqViewer* viewer, Result none, Body body) {
  S_VIEWER* handle = H(viewer);
  if (!handle) return none;
  // The reference keeps the document alive until `body` returns, even if another thread closes the
  // file meanwhile.
  Ref<HostDocument> doc = handle->Document();
  if (!doc) return none;
  return body(handle, doc.get());
}

// Tests for null itself, because the functions that use it have no handle to check and do not go
// through Checked.
void Unsupported(int* status) {
  if (status) *status = ERR_NOT_SUPPORTED;
}

}  // namespace

// Stands outside the unnamed namespace, so other sources can call it with the real size of their
// buffer. The result is the name's full length, even when fewer units were copied; -1 can mean no
// document, a document without sheet names, or a failed allocation.
int SheetNameInto(ZqViewer* viewer, int sheet, uint16_t* name, int capacity, int* info) {
  return Query(viewer, -1,
               [&](S_VIEWER*, HostDocument* doc) { return doc->SheetName(sheet, name, capacity, info); });
}

}  // namespace zq

using zq::ERR_BAD_ARGUMENT;
using zq::ERR_FAILED;
using zq::HostDocument;
using zq::S_VIEWER;

extern "C" {

// ---- The handle.

ZqViewer* _CreateViewer(void* app, int* status) {
  // The handle does not exist yet, so Checked cannot be used; the StatusWord alone supplies a
  // place for the status.
  zq::StatusWord err(status);
  auto handle = zq::Make<S_VIEWER>(app, err.at);
  // Ownership passes to the caller here, who gives it back through _DeleteViewer.
  return reinterpret_cast<ZqViewer*>(handle.release());
}

void _DeleteViewer(ZqViewer* viewer, int* status) {
  if (status) *status = 0;
  // Takes back the pointer released by _CreateViewer and destroys the handle at the closing brace.
  // The status was already set to 0 and does not change, and the pointer must not be used again.
  zq::Owned<S_VIEWER> handle(zq::H(viewer));
}

// ---- Settings.

void _SetColorType(ZqViewer* viewer, int type, int* status) {
  // Goes through Checked, so the status returns just as the method left it, without the handle's
  // error handling.
  zq::Checked(viewer, status, [&](S_VIEWER* h, int* err) { h->SetColorType(type, err); });
}

void _SetDisplayDPI(ZqViewer* viewer, int dpi, int* status) {
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) { h->SetDisplayDPI(dpi, err); });
}

void _SetFontPath(ZqViewer* viewer, const char* fonts, int* status) {
  // Passes length 0, exactly as _SetFontPathWithLen does when its caller gives 0.
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) { h->SetFontPath(fonts, 0, err); });
}

void _SetFontPathWithLen(ZqViewer* viewer, const char* fonts, int length, int* status) {
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) { h->SetFontPath(fonts, length, err); });
}

void _SetImageMaxSize(ZqViewer* viewer, unsigned int bytes) {
  // There is no status to report through, so a null handle is ignored silently.
  if (viewer) zq::H(viewer)->SetImageMaxSize(bytes);
}

void _SetLocale(ZqViewer* viewer, const char* code, int* status) {
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) { h->SetLocale(code, err); });
}

void _SetExcelDefaultDateformat(ZqViewer* viewer, const uint16_t* format, int* status) {
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) { h->SetDateFormat(format, err); });
}

void _SetExcelPrintOption(ZqViewer* viewer, int option, int* status) {
  zq::Checked(viewer, status, [&](S_VIEWER* h, int* err) { h->SetPrintOption(option, err); });
}

void _SetPageSize(ZqViewer* viewer, int width, int height, int landscape, int* status) {
  zq::Checked(viewer, status, [&](S_VIEWER* h, int* err) {
    // The lambda edits only its own fields of the handle's layout. Sizes are in 0.1 mm, so a sheet
    // of 210 x 297 mm is 2100 x 2970. ReaderDocument::SetPageLayout applies them only when both
    // are positive and `landscape` is not -1.
    h->ChangeLayout(
        [&](zq::PageLayout& layout) {
          layout.width = width;
          layout.height = height;
          layout.landscape = landscape;
        },
        err);
  });
}

void _SetPageMargin(ZqViewer* viewer, int left, int top, int right, int bottom, int* status) {
  zq::Checked(viewer, status, [&](S_VIEWER* h, int* err) {
    // The four sides are written together, so a caller who wants to change one has to repeat the
    // other three. Four zeros read as "not set" when a ReaderDocument applies the layout.
    h->ChangeLayout(
        [&](zq::PageLayout& layout) {
          layout.left = left;
          layout.top = top;
          layout.right = right;
          layout.bottom = bottom;
        },
        err);
  });
}

void _SetExcelPageFit(ZqViewer* viewer, int fit, int* status) {
  zq::Checked(viewer, status, [&](S_VIEWER* h, int* err) {
    // A value of -1 puts the setting back to "not set", and a ReaderDocument then leaves the
    // viewer's fit alone.
    h->ChangeLayout([&](zq::PageLayout& layout) { layout.fit = fit; }, err);
  });
}

void _SetExcelPageScale(ZqViewer* viewer, double scale, int* status) {
  zq::Checked(viewer, status, [&](S_VIEWER* h, int* err) {
    // ReaderDocument applies only a scale above 0, so 0 or a negative value amounts to no scale at
    // all.
    h->ChangeLayout([&](zq::PageLayout& layout) { layout.scale = scale; }, err);
  });
}

void _SetExcelPageCenter(ZqViewer* viewer, int horizontal, int vertical, int* status) {
  zq::Checked(viewer, status, [&](S_VIEWER* h, int* err) {
    // Each direction may be -1 for "not set", but as soon as one of them has a value,
    // ReaderDocument passes both to the viewer.
    h->ChangeLayout(
        [&](zq::PageLayout& layout) {
          layout.center_h = horizontal;
          layout.center_v = vertical;
        },
        err);
  });
}

void _SetShowBackground(ZqViewer* viewer, int show, int* status) {
  zq::Checked(viewer, status, [&](S_VIEWER* h, int* err) { h->SetBackground(show, err); });
}

void _SetPortrait(ZqViewer* viewer, int on, int* status) {
  zq::Checked(viewer, status, [&](S_VIEWER* h, int* err) {
    h->SetPortrait(on);
    *err = 0;
  });
}

void _SetTemporary(ZqViewer* viewer, char* directory, int* status) {
  zq::Checked(viewer, status, [&](S_VIEWER* h, int* err) { h->SetTemporary(directory, err); });
}

// The handle is ignored: the value goes to a free function and not to one viewer, so a null handle
// works as well.
void _SetUseableSpace(ZqViewer*, unsigned int bytes) { zq::ext_set_useable_space(bytes); }

void _SetApkFileName(void*, char* name) {
  // The first parameter is unused, and a null name leaves the earlier setting untouched.
  if (name) zq::ext_asset_name(name);
}

// ---- Documents.

void _OpenFile(ZqViewer* viewer, char* path, int encoding, ZqLoadCallback load,
               ZqPageCountCallback page_count, ZqPasswordCallback password, ZqPageUpdatedCallback updated,
               void* user, int* status) {
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) {
    // Opening always lets the open document go first, even when there is nothing to open.
    if (!path) {
      // Fail comes after the close because it has to have the last word: whatever status closing
      // left, the caller gets ERR_BAD_ARGUMENT.
      h->CloseFile(err);
      return zq::Fail(err, ERR_BAD_ARGUMENT);
    }
    zq::DocumentSource source;
    source.path = path;
    source.encoding = encoding;
    // The callbacks are matched by position, so their order here has to follow the fields of the
    // structure that OpenFile takes, with `user` last.
    h->OpenFile(source, {load, page_count, password, updated, user}, err);
  });
}

void _OpenFileFromBuffer(ZqViewer* viewer, unsigned char* data, unsigned int length, int encoding,
                         ZqLoadCallback load, ZqPageCountCallback page_count, ZqPasswordCallback password,
                         ZqPageUpdatedCallback updated, void* user, int* status) {
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) {
    // Opening always lets the open document go first, even when there is nothing to open.
    if (!data) {
      // Only a null pointer is refused here. A buffer with length 0 goes on to OpenFile, which
      // reports on it.
      h->CloseFile(err);
      return zq::Fail(err, ERR_BAD_ARGUMENT);
    }
    zq::DocumentSource source;
    // Only the pointer is stored, and the document reads the bytes in place, so the caller must
    // keep the buffer until the document is closed.
    source.data = data;
    source.length = length;
    source.encoding = encoding;
    h->OpenFile(source, {load, page_count, password, updated, user}, err);
  });
}

void _CloseFile(ZqViewer* viewer, int* status) {
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) { h->CloseFile(err); });
}

void _CancelLoading(ZqViewer* viewer, int* status) {
  // Kind 2 in the terms of HostDocument::StopLoading, which covers optional work too;
  // _StopPageLoading passes 4, for reading and layout alone.
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) { h->StopLoading(2, err); });
}

void _StopPageLoading(ZqViewer* viewer, int* status) {
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) { h->StopLoading(4, err); });
}

void _BreakLoading(ZqViewer* viewer, int* status) {
  zq::Checked(viewer, status, [&](S_VIEWER* h, int* err) {
    // The counterpart of _ContinueLoading, which calls the same method with false. The method
    // gives no status, so with a handle the result is 0.
    h->BreakLoading(true);
    *err = 0;
  });
}

void _ContinueLoading(ZqViewer* viewer, int* status) {
  zq::Checked(viewer, status, [&](S_VIEWER* h, int* err) {
    h->BreakLoading(false);
    *err = 0;
  });
}

// Written without Checked, which would clear the status first. The caller's value therefore stays
// unless the handle is null or SetPassword writes to it, and error handling runs only while a
// document is open.
void _SetPassword(ZqViewer* viewer, const uint16_t* text, int length, int* status) {
  // Without a document the status is left as the caller had it.
  zq::StatusWord err(status);
  if (!viewer) return zq::Fail(err.at, ERR_BAD_ARGUMENT);
  zq::H(viewer)->SetPassword(text, length, err.at);
  if (zq::H(viewer)->Document()) zq::H(viewer)->ErrorHandling(err.at);
}

// ---- Queries.

int _HasImage(ZqViewer* viewer) {
  return zq::Query(viewer, 0, [](S_VIEWER*, HostDocument* doc) { return doc->HasImage(); });
}

int _PageCount(ZqViewer* viewer) {
  // Query makes sure a document is open, but the answer comes from the handle and not from the
  // document, as in _ReadingPercent and _FileType.
  return zq::Query(viewer, 0, [](S_VIEWER* h, HostDocument*) { return h->PageCount(); });
}

int _PageTotalCount(ZqViewer* viewer) {
  // The result -1 is ambiguous: it stands for a missing handle or document, and is also what
  // HostDocument answers by default for a family without this figure.
  return zq::Query(viewer, -1, [](S_VIEWER*, HostDocument* doc) { return doc->TotalPageFigure(); });
}

int _IsSupportEncrypt(ZqViewer* viewer) {
  return zq::Query(viewer, 0, [](S_VIEWER*, HostDocument* doc) { return doc->SupportEncrypt(); });
}

int _ReadingPercent(ZqViewer* viewer, int monotonic) {
  return zq::Query(viewer, 0, [&](S_VIEWER* h, HostDocument*) { return h->ReadingPercent(monotonic); });
}

int _IsReadingFinished(ZqViewer* viewer) {
  return zq::Query(viewer, 0, [](S_VIEWER*, HostDocument* doc) { return doc->IsReadingFinished() ? 1 : 0; });
}

int _ImageLoadedState(ZqViewer* viewer) {
  return zq::Query(viewer, 0, [](S_VIEWER*, HostDocument* doc) { return doc->ImageState(); });
}

int _FileType(ZqViewer* viewer) {
  return zq::Query(viewer, 0, [](S_VIEWER* h, HostDocument*) { return h->FileType(); });
}

// Answered from the handle alone, so this works before a document is opened. _IsPortrait does the
// same, with -1 for a missing handle.
int _ShowBackground(ZqViewer* viewer) { return viewer ? zq::H(viewer)->Background() : 0; }

int _IsPortrait(ZqViewer* viewer, int page) { return viewer ? zq::H(viewer)->IsPortrait(page) : -1; }

void _PageImageSize(ZqViewer* viewer, int page, int zoom, int* width, int* height, int* status) {
  zq::Handled(viewer, status,
              [&](S_VIEWER* h, int* err) { h->PageImageSize(page, zoom, width, height, err); });
}

int _GetExcelSheetCount(ZqViewer* viewer) {
  // Zero covers both no open document and a family without sheets, since HostDocument answers 0 by
  // default.
  return zq::Query(viewer, 0, [](S_VIEWER*, HostDocument* doc) { return doc->SheetCount(); });
}

int _GetExcelSheetName(ZqViewer* viewer, int sheet, uint16_t* name, int* info) {
  // With this capacity no name is ever cut, so `name` must have room for all of it. A first call
  // with a null `name` returns the length to allocate.
  return zq::SheetNameInto(viewer, sheet, name, INT32_MAX, info);
}

int _GetCellString(ZqViewer* viewer, int sheet, int column, int row, uint16_t* text, int size) {
  // Here -1 means that there is no handle or document, while a document without cells answers -2
  // through HostDocument's default.
  return zq::Query(viewer, -1, [&](S_VIEWER*, HostDocument* doc) {
    return doc->CellString(sheet, column, row, text, size);
  });
}

// ---- Page images.

void _Create_PageImage(ZqViewer* viewer, int page, int zoom, int x, int y, int width, int height, int stride,
                       void* pixels, ZqImageCallback callback, void* user, int* status) {
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) {
    // Takes a callback, unlike the variants below, which draw through RenderSync and hand back a
    // status only.
    h->CreatePageImage(page, zoom, x, y, width, height, stride, pixels, callback, user, err);
  });
}

void _Create_PageImage2(ZqViewer* viewer, int page, int zoom, int x, int y, int width, int height, int stride,
                        void* pixels, int* status) {
  // The zoom is checked once the document is known to be there.
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) {
    // Fields that are not named keep the defaults of the request type. The cast is required,
    // because an int variable may not be converted to double implicitly inside braces.
    h->RenderSync({.page = page,
                   .zoom = static_cast<double>(zoom),
                   .x = x,
                   .y = y,
                   .width = width,
                   .height = height,
                   .stride = stride,
                   .pixels = pixels},
                  err);
  });
}

void _Create_PageImage3(ZqViewer* viewer, int page, int fit_width, int fit_height, int x, int y,
                        int image_width, int image_height, int stride, void* pixels, int* status) {
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) {
    // Checked before the request is built, so a missing box is reported as a bad argument. The fit
    // size sets the box for the whole page, while the image size and offset describe the buffer.
    if (fit_width <= 0 || fit_height <= 0) return zq::Fail(err, ERR_BAD_ARGUMENT);
    h->RenderSync({.page = page,
                   .fit_width = fit_width,
                   .fit_height = fit_height,
                   .x = x,
                   .y = y,
                   .width = image_width,
                   .height = image_height,
                   .stride = stride,
                   .pixels = pixels,
                   .log = S_VIEWER::SyncRequest::Log::kWidthSize2},
                  err);
  });
}

void _Create_PageImage_WidthSize(ZqViewer* viewer, int page, int* width, int* height, int stride,
                                 void* pixels, int* status) {
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) {
    // Both sizes go in and out: on entry they give the box to fit, on return the size of the page
    // image. A missing or non-positive one ends the call before any drawing.
    if (!width || !height || *width <= 0 || *height <= 0) return zq::Fail(err, ERR_BAD_ARGUMENT);
    S_VIEWER::SyncRequest request;
    request.page = page;
    request.fit_width = *width;
    request.fit_height = *height;
    request.stride = stride;
    request.pixels = pixels;
    // The size is written back only once it is known to fit the caller's buffer.
    int fitted_width = 0, fitted_height = 0;
    // The request points at local variables, which stay 0 when drawing fails before a size is
    // known.
    request.out_width = &fitted_width;
    request.out_height = &fitted_height;
    const int given_width = *width, given_height = *height;
    h->RenderSync(request, err);
    // For a box of 400 x 300, a fitted 225 x 300 is written back, whereas 400 x 301 is not and the
    // caller's values stay as given. A width of 0 means that no size was found.
    if (fitted_width > 0 && fitted_width <= given_width && fitted_height <= given_height) {
      *width = fitted_width;
      *height = fitted_height;
    }
  });
}

void _RendePage_withZoom(ZqViewer* viewer, int page, float zoom, int color_type, int anti_alias, int x, int y,
                         int width, int height, void* pixels, int stride, int* status) {
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) {
    // Written as a negated comparison so that NaN is refused too; `zoom <= 0` would let it pass.
    if (!(zoom > 0)) return zq::Fail(err, ERR_BAD_ARGUMENT);
    h->RenderSync({.page = page,
                   .zoom = zoom,
                   .x = x,
                   .y = y,
                   .width = width,
                   .height = height,
                   .stride = stride,
                   .pixels = pixels,
                   .color_type = color_type,
                   .anti_alias = anti_alias},
                  err);
  });
}

void _RendePage_withSize(ZqViewer* viewer, int page, int fit_width, int fit_height, int color_type,
                         int anti_alias, int x, int y, int image_width, int image_height, void* pixels,
                         int stride, int* status) {
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) {
    // As in _Create_PageImage3, the box is checked first. This variant also lets the caller choose
    // the color type and anti-aliasing, which would otherwise keep the request's defaults.
    if (fit_width <= 0 || fit_height <= 0) return zq::Fail(err, ERR_BAD_ARGUMENT);
    h->RenderSync({.page = page,
                   .fit_width = fit_width,
                   .fit_height = fit_height,
                   .x = x,
                   .y = y,
                   .width = image_width,
                   .height = image_height,
                   .stride = stride,
                   .pixels = pixels,
                   .color_type = color_type,
                   .anti_alias = anti_alias,
                   .log = S_VIEWER::SyncRequest::Log::kWithSize},
                  err);
  });
}

void _Cancel_PageImage(ZqViewer* viewer, int* status) {
  // Uses Checked, so a status from the cancellation does not go through the handle's error
  // handling.
  zq::Checked(viewer, status, [&](S_VIEWER* h, int* err) { h->CancelPageImage(err); });
}

void _RendeThumbnail(ZqViewer* viewer, char* path, int encoding, int color_type, int anti_alias, int width,
                     int height, void* pixels, int stride, int* status) {
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) {
    // Takes a path and an encoding of its own where the other drawing calls take a page number,
    // and has no zoom or offset: only the size of the image is given.
    h->RendeThumbnail(path, encoding, color_type, anti_alias, width, height, pixels, stride, err);
  });
}

void _ExcelSheetPrint(ZqViewer* viewer, int sheet, int* status) {
  zq::Handled(viewer, status, [&](S_VIEWER* h, int* err) { h->SheetPrint(sheet, err); });
}

// ---- The interface of older hosts.

void _DoLoading(void*, int* status) { zq::Unsupported(status); }
void _DoMakeImage(void*, int* status) { zq::Unsupported(status); }
void _InitGlobalFonts(void*, int* status) { zq::Unsupported(status); }
void _ReleaseGlobalFonts(int* status) { zq::Unsupported(status); }
int _GetFamilyName(int, uint16_t*, int, int, int* status) {
  zq::Unsupported(status);
  return 0;
}
int _GetFamilyNameA(int, char*, int, int, int* status) {
  zq::Unsupported(status);
  return 0;
}
int _SetDefaultFamily(const uint16_t*, int* status) {
  zq::Unsupported(status);
  return 0;
}
int _SetDefaultFamilyA(const char*, int* status) {
  zq::Unsupported(status);
  return 0;
}
int _SetFontFamily(int, const uint16_t*, int* status) {
  zq::Unsupported(status);
  return 0;
}
int _SetFontFamilyA(int, const char*, int* status) {
  zq::Unsupported(status);
  return 0;
}
// Has no status parameter, so 0 is the whole answer.
int _IsBuiltinFamily(void) { return 0; }
int _IsBuiltinFamilyA(void) { return 0; }
void _SetLogFile(void*, int* status) {
  // Reports its own fixed value instead of going through Unsupported, so a host that compares the
  // status with ERR_NOT_SUPPORTED should not assume the two are equal.
  if (status) *status = -3;
}

}  // extern "C"
