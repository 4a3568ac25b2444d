package com.zqvirola;

/**
 * The Java face of libzqViewerJni. Every method takes the handle from {@link #JniCreateViewer}
 * first (except {@link #JniSetUseableSpace}); where a signature ends in an int array, its first
 * element receives the status (0 or one of the library's status values).
 *
 * <p>The library never calls Java from its own threads. It records what happens and
 * {@link #JniSensorCallbacks} delivers it, on the calling thread, through the static callbacks
 * below, which pass it to the {@link Listener} set by the host.
 */
public final class zqlib {
  private zqlib() {}

  /** What a host hears of a document while it polls. */
  public interface Listener {
    /** Page counts arrive one step per poll: 1, 2, 3, ... */
    void onPageCount(int count);

    /** Loading progress; finished is 1 once, after the last page count. */
    void onLoad(int percent, int finished, int status);

    /** The document needs a password: answer with {@link #JniSetPassword}. */
    void onPassword();

    /** A page drawn with missing parts can now be drawn whole. */
    void onUpdated(int page);

    /** An asynchronous page image ended: page (-1 when it failed), undrawn flag, status. */
    void onImage(int page, int undrawn, int status);
  }

  private static volatile Listener listener;

  public static void setListener(Listener value) {
    listener = value;
  }

  /** Loads the library by its name, for hosts that ship it on the library path. */
  public static void load() {
    System.loadLibrary("zqViewerJni");
  }

  // ---- Called by the library from JniSensorCallbacks.

  static void cbpgcount(int count) {
    Listener l = listener;
    if (l != null) l.onPageCount(count);
  }

  static void cbload(int percent, int finished, int status) {
    Listener l = listener;
    if (l != null) l.onLoad(percent, finished, status);
  }

  static void cbpassword() {
    Listener l = listener;
    if (l != null) l.onPassword();
  }

  static void cbupdated(int page) {
    Listener l = listener;
    if (l != null) l.onUpdated(page);
  }

  static void cbimage(int page, int undrawn, int status) {
    Listener l = listener;
    if (l != null) l.onImage(page, undrawn, status);
  }

  // ---- The natives.

  public static native long JniCreateViewer(int[] status);
  public static native void JniDeleteViewer(long handle, int[] status);
  public static native void JniSetColorType(long handle, int type, int[] status);
  public static native void JniSetDisplayDPI(long handle, int dpi, int[] status);
  public static native void JniSetFontPath(long handle, String fonts, int[] status);
  public static native void JniSetImageMaxSize(long handle, int bytes);
  public static native int JniGetExcelSheetCount(long handle);
  /** Copies the sheet's name into name and returns its length; info receives the sheet's info. */
  public static native int JniGetExcelSheetName(long handle, int sheet, char[] name, int[] info);
  public static native void JniExcelSheetPrint(long handle, int sheet, int[] status);
  public static native void JniSetLocale(long handle, String code, int[] status);
  public static native void JniSetPageSize(long handle, int width, int height, boolean landscape, int[] status);
  public static native void JniSetPageMargin(long handle, int left, int top, int right, int bottom, int[] status);
  public static native void JniSetExcelPageFit(long handle, boolean fit, int[] status);
  public static native void JniSetExcelPageScale(long handle, double scale, int[] status);
  public static native void JniSetExcelPageCenter(long handle, boolean horizontal, boolean vertical, int[] status);
  public static native void JniSetShowBackground(long handle, int show, int[] status);
  public static native int JniGetShowBackground(long handle);
  public static native void JniSensorCallbacks(long handle);
  public static native void JniOpenFileEx(long handle, String path, int encoding, int[] status);
  public static native void JniCloseFile(long handle, int[] status);
  public static native void JniCancelLoading(long handle, int[] status);
  public static native void JniSetPassword(long handle, char[] password, int[] status);
  public static native void JniBreakLoading(long handle, int[] status);
  public static native void JniContinueLoading(long handle, int[] status);
  public static native void JniFileThumbnail(long handle, String path, int encoding, android.graphics.Bitmap bitmap, int width, int height, int[] status);
  public static native int JniGetHasImage(long handle);
  public static native int JniGetPageCount(long handle);
  public static native int JniGetFilePageCount(long handle);
  public static native int JniIsSupportEncrypt(long handle);
  public static native int JniLoadingPercent(long handle, int monotonic);
  public static native int JniIsReadingFinished(long handle);
  public static native int JniGetImageLoadedState(long handle);
  public static native int JniGetFileType(long handle);
  /** The memory budget in bytes (the low 32 bits); takes no handle. */
  public static native void JniSetUseableSpace(long bytes);
  public static native void JniSetPortrait(long handle, int on, int[] status);
  public static native int JniIsPortrait(long handle, int page);
  public static native void JniGetPageImageSize(long handle, int page, int zoom, int[] width, int[] height, int[] status);
  /** Draws asynchronously; the pixels belong to the library until onImage or a cancel. */
  public static native void JniCreatePageImage(long handle, int page, int zoom, int x, int y, int width, int height, int[] pixels, int[] status);
  public static native void JniCancelPageImage(long handle, int[] status);
  public static native void JniCreatePageImageBlocking(long handle, int page, int zoom, int x, int y, int width, int height, int[] pixels, int[] status);
  public static native void JniCreatePageImageWidthSize(long handle, int page, int[] width, int[] height, int[] pixels, int[] status);
  public static native void JniRenderPageWidthZoom(long handle, int page, float zoom, int colorType, boolean antiAlias, int x, int y, int width, int height, int[] pixels, int[] status);
  public static native void JniRenderPageWidthSize(long handle, int page, int fitWidth, int fitHeight, int colorType, boolean antiAlias, int x, int y, int imageWidth, int imageHeight, int[] pixels, int[] status);
  public static native void JniSetTemporary(long handle, String directory, int[] status);
  public static native int JniSetExcelPrintOption(long handle, boolean option);
  /** The engine handle behind a Java handle, for native code of the host. */
  public static native long JniGetHandle(long handle);
}
