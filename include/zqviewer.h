/*
 * zqviewer.h: the C interface of libzqViewerJni.
 *
 * A host creates a handle, configures it, opens one document at a time and asks for page images
 * drawn into pixel buffers that it owns. Loading runs on a thread of the library; the host learns
 * about progress through the callbacks it gives at open. Callbacks run on library threads (the one
 * exception: _ExcelSheetPrint after loading has ended lays the sheet out on the caller's thread and
 * calls the page-count callback there, before it returns), never while the library holds a lock of
 * the document, so a callback may call back into the library (except _DeleteViewer on its own
 * handle).
 *
 * Every function that takes `int* status` writes 0 or one of the ZQ_ERR_ values below into it.
 * Strings are UTF-8 paths or UTF-16 text (uint16_t code units). Page numbers start at 1; zoom is
 * in percent; page sizes and margins given to the library are in 0.1 mm.
 */
#ifndef ZQVIEWER_H
#define ZQVIEWER_H

#include <stdint.h>

#if defined(_WIN32)
#define ZQ_API __declspec(dllexport)
#else
#define ZQ_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** The handle of one viewer instance; opaque. */
typedef struct ZqViewer ZqViewer;

/** Status values. Several may be combined in a report (for example ZQ_ERR_PAGE_INCOMPLETE). */
enum {
  ZQ_OK = 0,
  ZQ_ERR_FAILED = 1,                    /* cannot be done: no document or page in this state, or a
                                           part of the document cannot be decoded */
  ZQ_ERR_NO_MEMORY = 4,                 /* the memory budget is spent */
  ZQ_ERR_NO_IMAGE_MEMORY = 12,          /* a picture could not be decoded for lack of memory */
  ZQ_ERR_BAD_ARGUMENT = 16,             /* an argument is out of range or missing */
  ZQ_ERR_FILE_OPEN = 32,                /* the file cannot be opened */
  ZQ_ERR_UNKNOWN_FORMAT = 64,           /* not a document this library reads */
  ZQ_ERR_OLD_FILE_VERSION = 128,        /* a format version that is not supported */
  ZQ_ERR_CORRUPT = 256,                 /* the document is damaged */
  ZQ_ERR_NOT_SUPPORTED = 512,           /* the function or feature is not offered */
  ZQ_ERR_PASSWORD_REQUIRED = 1024,      /* the document is encrypted */
  ZQ_ERR_FONT_ENGINE = 2048,            /* the font engine failed */
  ZQ_ERR_FONT_FILE = 4096,              /* a font file cannot be used */
  ZQ_ERR_ENCRYPTED = 8192,              /* encrypted content that cannot be read */
  ZQ_ERR_FILE_CREATE = 0x4000,          /* a swap file cannot be written */
  ZQ_ERR_BUSY = 0x10000,                /* the document is busy */
  ZQ_ERR_THREAD_CREATE = 0x200000,      /* a worker thread cannot be started */
  ZQ_ERR_PAGE_INCOMPLETE = 0x400000,    /* drawing was stopped before the page was finished */
  ZQ_ERR_NO_VIEWER_SLOT = 0x800000,     /* more than ten documents are open in the process */
  ZQ_ERR_TOO_MANY_RENDERERS = 0x4000000 /* eleven page images of this handle are being drawn */
};

/** Pixel formats of page images (`colour type`); 11 (32-bit RGBA, bytes R G B A) is the default. */
enum { ZQ_COLOR_MIN = 1, ZQ_COLOR_RGBA32 = 11, ZQ_COLOR_MAX = 16 };

/** Called after loading made progress: percentage 0-100, finished 1 once, statuses of the turn. */
typedef void (*ZqLoadCallback)(void* user, int percent, int finished, int status);
/** Called when the number of laid-out pages grew. */
typedef void (*ZqPageCountCallback)(void* user, int count);
/** Called when the document needs a password; answer with _SetPassword. */
typedef void (*ZqPasswordCallback)(void* user);
/** Called when the missing parts (pictures, text boxes) of a page drawn earlier are ready. */
typedef void (*ZqPageUpdatedCallback)(void* user, int page);
/** Ends an asynchronous page image: page (-1 when it failed), undrawn flag and status. */
typedef void (*ZqImageCallback)(void* user, int page, int undrawn, int status);

/* ---- The handle ---- */

/** Creates a handle; `app` is handed through to the platform layer. Null and ZQ_ERR_NO_MEMORY on failure. */
ZQ_API ZqViewer* _CreateViewer(void* app, int* status);
/** Closes the document, stops every thread of the handle and frees it. */
ZQ_API void _DeleteViewer(ZqViewer* viewer, int* status);

/* ---- Settings; "at open" ones apply to the next document ---- */

/** Pixel format 1-16 of page images that take none; other values give ZQ_ERR_BAD_ARGUMENT. */
ZQ_API void _SetColorType(ZqViewer* viewer, int type, int* status);
/** Device pixels per inch, clamped to 50-1440 (default 96). */
ZQ_API void _SetDisplayDPI(ZqViewer* viewer, int dpi, int* status);
/** Font files as a ";"-separated list of paths; a part in square brackets is skipped. At open. */
ZQ_API void _SetFontPath(ZqViewer* viewer, const char* fonts, int* status);
/** As _SetFontPath with `length` bytes (the whole string when length < 1). */
ZQ_API void _SetFontPathWithLen(ZqViewer* viewer, const char* fonts, int length, int* status);
/** Largest decoded picture in bytes (0 or 1: no limit; default 0x500000). At open. */
ZQ_API void _SetImageMaxSize(ZqViewer* viewer, unsigned int bytes);
/** Locale from the first two letters of a code: ko, ja, zh, en; any other gives "other". */
ZQ_API void _SetLocale(ZqViewer* viewer, const char* code, int* status);
/** Spreadsheet date format (UTF-16, at most 512 units) that replaces built-in format 14. */
ZQ_API void _SetExcelDefaultDateformat(ZqViewer* viewer, const uint16_t* format, int* status);
/** Spreadsheet print areas: 1 (the default) lays out only the print areas of sheets, 0 whole sheets. */
ZQ_API void _SetExcelPrintOption(ZqViewer* viewer, int option, int* status);
/** Page size for documents that flow (0.1 mm); landscape 0 puts the long side vertical. At open. */
ZQ_API void _SetPageSize(ZqViewer* viewer, int width, int height, int landscape, int* status);
/** Page margins (0.1 mm). At open. */
ZQ_API void _SetPageMargin(ZqViewer* viewer, int left, int top, int right, int bottom, int* status);
/** Spreadsheet fit-to-page switch. At open. */
ZQ_API void _SetExcelPageFit(ZqViewer* viewer, int fit, int* status);
/** Spreadsheet print scale, 1.0 for 100 % (applied when above 0). At open. */
ZQ_API void _SetExcelPageScale(ZqViewer* viewer, double scale, int* status);
/** Spreadsheet centring on the page. At open. */
ZQ_API void _SetExcelPageCenter(ZqViewer* viewer, int horizontal, int vertical, int* status);
/** Page background of word-processing documents. */
ZQ_API void _SetShowBackground(ZqViewer* viewer, int show, int* status);
/** 1: landscape pages are turned to portrait in page images. */
ZQ_API void _SetPortrait(ZqViewer* viewer, int on, int* status);
/** Directory for picture swap files (at most 2048 characters). At open. */
ZQ_API void _SetTemporary(ZqViewer* viewer, char* directory, int* status);
/** The process-wide memory budget in bytes on top of what the library holds; `viewer` is unused. */
ZQ_API void _SetUseableSpace(ZqViewer* viewer, unsigned int bytes);
/** Records the name of the application package; `unused` is ignored. */
ZQ_API void _SetApkFileName(void* unused, char* name);

/* ---- Documents ---- */

/**
 * Opens a document (closing any open one) and starts loading it. `encoding` is the code page to
 * assume for plain text without a byte-order mark. The callbacks may be null. Statuses:
 * ZQ_ERR_BAD_ARGUMENT (no path), ZQ_ERR_FILE_OPEN, ZQ_ERR_UNKNOWN_FORMAT, ZQ_ERR_OLD_FILE_VERSION,
 * ZQ_ERR_CORRUPT, ZQ_ERR_PASSWORD_REQUIRED or ZQ_ERR_ENCRYPTED (refused encrypted documents),
 * ZQ_ERR_NO_MEMORY, ZQ_ERR_NO_VIEWER_SLOT, ZQ_ERR_THREAD_CREATE. Later failures of loading reach
 * the load callback; what was read stays viewable.
 */
ZQ_API void _OpenFile(ZqViewer* viewer, char* path, int encoding, ZqLoadCallback load,
                      ZqPageCountCallback page_count, ZqPasswordCallback password,
                      ZqPageUpdatedCallback updated, void* user, int* status);
/** As _OpenFile over `length` bytes that the caller keeps unchanged until the document is closed. */
ZQ_API void _OpenFileFromBuffer(ZqViewer* viewer, unsigned char* data, unsigned int length, int encoding,
                                ZqLoadCallback load, ZqPageCountCallback page_count,
                                ZqPasswordCallback password, ZqPageUpdatedCallback updated, void* user,
                                int* status);
/** Stops loading and drawing and releases the document. */
ZQ_API void _CloseFile(ZqViewer* viewer, int* status);
/** Stops reading, layout, pictures and text boxes; what was read stays viewable. */
ZQ_API void _CancelLoading(ZqViewer* viewer, int* status);
/** Stops reading and layout. */
ZQ_API void _StopPageLoading(ZqViewer* viewer, int* status);
/** Pauses loading; a paused document uses no processor time. */
ZQ_API void _BreakLoading(ZqViewer* viewer, int* status);
/** Resumes loading after _BreakLoading. */
ZQ_API void _ContinueLoading(ZqViewer* viewer, int* status);
/** Hands the password (UTF-16, `length` units) to a document that asked for one. */
ZQ_API void _SetPassword(ZqViewer* viewer, const uint16_t* text, int length, int* status);

/* ---- Queries ---- */

/** 1 when the document holds pictures. */
ZQ_API int _HasImage(ZqViewer* viewer);
/** Pages laid out; one less while layout runs. */
ZQ_API int _PageCount(ZqViewer* viewer);
/** A total page count known before layout ends, or -1. */
ZQ_API int _PageTotalCount(ZqViewer* viewer);
/** 1 when the document family accepts a password. */
ZQ_API int _IsSupportEncrypt(ZqViewer* viewer);
/** Loading percentage (99 at most until layout ends); never decreasing when `monotonic` is 1. */
ZQ_API int _ReadingPercent(ZqViewer* viewer, int monotonic);
/** 1 once reading and layout have finished. */
ZQ_API int _IsReadingFinished(ZqViewer* viewer);
/** Bits of pictures that failed: 2 for lack of memory, 4 for other reasons. */
ZQ_API int _ImageLoadedState(ZqViewer* viewer);
/** 1 .doc, 2 .docx, 3 .xls, 4 .xlsx, 5 .ppt, 6 .pptx, 7 PDF or picture, 8 text, 9 HWP; 0 none. */
ZQ_API int _FileType(ZqViewer* viewer);
/** The stored page-background setting. */
ZQ_API int _ShowBackground(ZqViewer* viewer);
/** 1 when the page is at least as high as wide, 0 when wider, -1 without that page. */
ZQ_API int _IsPortrait(ZqViewer* viewer, int page);
/** Size in pixels of a page at `zoom` (1-1000), turned when portrait presentation applies. */
ZQ_API void _PageImageSize(ZqViewer* viewer, int page, int zoom, int* width, int* height, int* status);
/** Sheets of a workbook; 0 for other documents. */
ZQ_API int _GetExcelSheetCount(ZqViewer* viewer);
/**
 * Returns the length of a sheet's name (sheet -1: the current one) and copies the name (UTF-16,
 * no terminator) into `name` when it is not null: call with a null `name` first to learn the room
 * it needs. `info`, when not null, receives the sheet's kind (high byte) and visibility (low byte).
 * -1 without such a sheet, without a document, or for documents other than workbooks.
 */
ZQ_API int _GetExcelSheetName(ZqViewer* viewer, int sheet, uint16_t* name, int* info);
/** Copies a cell's text (at most `size` units); -2 for other documents, -1 without one. */
ZQ_API int _GetCellString(ZqViewer* viewer, int sheet, int column, int row, uint16_t* text, int size);

/*
 * ---- Page images; rows top first, `stride` bytes apart ----
 *
 * Statuses: ZQ_ERR_FAILED without a document; ZQ_ERR_BAD_ARGUMENT for a page that is not laid out,
 * a zoom outside 1-1000, an empty size, a null buffer or a stride below width x pixel size;
 * ZQ_ERR_TOO_MANY_RENDERERS while eleven images of the handle are drawing; ZQ_ERR_PAGE_INCOMPLETE
 * when closing (or cancelling, for the asynchronous request) stopped the drawing; and what the
 * document's drawing reports (ZQ_ERR_NO_MEMORY, ZQ_ERR_FONT_ENGINE, ...).
 */

/**
 * Draws a page asynchronously at `zoom`, the part at (x, y) of size width x height; `callback`
 * ends the request. The buffer stays in use until then, or until _Cancel_PageImage. The callback
 * may ask for the next image; it gets ZQ_ERR_BUSY when a host call is ending requests just then.
 */
ZQ_API void _Create_PageImage(ZqViewer* viewer, int page, int zoom, int x, int y, int width, int height,
                              int stride, void* pixels, ZqImageCallback callback, void* user, int* status);
/** Draws a page at `zoom` on the caller's thread, in the handle's pixel format. */
ZQ_API void _Create_PageImage2(ZqViewer* viewer, int page, int zoom, int x, int y, int width, int height,
                               int stride, void* pixels, int* status);
/** Draws a page scaled to fit fit_width x fit_height, into an image_width x image_height buffer. */
ZQ_API void _Create_PageImage3(ZqViewer* viewer, int page, int fit_width, int fit_height, int x, int y,
                               int image_width, int image_height, int stride, void* pixels, int* status);
/** Draws a page scaled to fit *width x *height and writes back the size drawn. */
ZQ_API void _Create_PageImage_WidthSize(ZqViewer* viewer, int page, int* width, int* height, int stride,
                                        void* pixels, int* status);
/** Draws a page at a fractional zoom in the given pixel format, optionally anti-aliased. */
ZQ_API void _RendePage_withZoom(ZqViewer* viewer, int page, float zoom, int color_type, int anti_alias, int x,
                                int y, int width, int height, void* pixels, int stride, int* status);
/** Draws a page scaled to fit fit_width x fit_height in the given pixel format. */
ZQ_API void _RendePage_withSize(ZqViewer* viewer, int page, int fit_width, int fit_height, int color_type,
                                int anti_alias, int x, int y, int image_width, int image_height, void* pixels,
                                int stride, int* status);
/** Ends the asynchronous request; its callback reports ZQ_ERR_PAGE_INCOMPLETE if it was drawing. */
ZQ_API void _Cancel_PageImage(ZqViewer* viewer, int* status);
/**
 * Opens a file (closing any open document), reads it far enough for page 1 and draws that page
 * centred and scaled to fit width x height. The document stays open.
 */
ZQ_API void _RendeThumbnail(ZqViewer* viewer, char* path, int encoding, int color_type, int anti_alias,
                            int width, int height, void* pixels, int stride, int* status);
/** Prints one sheet of a workbook into pages and reads it to the end: on the loading thread while
 * that still runs, else on the caller's thread, which then hears the new page count itself. */
ZQ_API void _ExcelSheetPrint(ZqViewer* viewer, int sheet, int* status);

/* ---- Kept for hosts of an older interface: they report ZQ_ERR_NOT_SUPPORTED ---- */

ZQ_API void _DoLoading(void* unused, int* status);
ZQ_API void _DoMakeImage(void* unused, int* status);
ZQ_API void _InitGlobalFonts(void* unused, int* status);
ZQ_API void _ReleaseGlobalFonts(int* status);
ZQ_API int _GetFamilyName(int index, uint16_t* name, int size, int flags, int* status);
ZQ_API int _GetFamilyNameA(int index, char* name, int size, int flags, int* status);
ZQ_API int _SetDefaultFamily(const uint16_t* name, int* status);
ZQ_API int _SetDefaultFamilyA(const char* name, int* status);
ZQ_API int _SetFontFamily(int index, const uint16_t* name, int* status);
ZQ_API int _SetFontFamilyA(int index, const char* name, int* status);
/** Always 0. */
ZQ_API int _IsBuiltinFamily(void);
ZQ_API int _IsBuiltinFamilyA(void);
/** Sets the status to -3: there is no log file. */
ZQ_API void _SetLogFile(void* unused, int* status);

#ifdef __cplusplus
}
#endif

#endif /* ZQVIEWER_H */
