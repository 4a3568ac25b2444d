import android.graphics.Bitmap;
import com.zqvirola.zqlib;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * Drives the host class on a real JVM: every native once at least, and every callback, over the
 * library built with the tests' fake family. Arguments: the library and a scratch directory.
 */
public final class HostTest implements zqlib.Listener {
  private final List<Integer> counts = new ArrayList<>();
  private final List<Integer> updated = new ArrayList<>();
  private int loadFinished = -1;
  private int loadStatus = 0;
  private boolean countsBeforeFinish = true;
  private boolean password = false;
  private int imagePage = -2, imageStatus = -1;
  private long handle;
  private int[] st = new int[1];
  private int failures = 0;

  public void onPageCount(int count) {
    if (loadFinished == 1) countsBeforeFinish = false;
    counts.add(count);
    // A callback may call the library: here one that takes the document's lock.
    zqlib.JniGetPageCount(handle);
    zqlib.JniSetPageSize(handle, 2100, 2970, false, new int[1]);
    // Pausing and resuming take the event block's own lock: a poll must not hold it here.
    zqlib.JniBreakLoading(handle, new int[1]);
    zqlib.JniContinueLoading(handle, new int[1]);
  }

  public void onLoad(int percent, int finished, int status) {
    loadFinished = finished;
    loadStatus |= status;
  }

  public void onPassword() {
    password = true;
  }

  public void onUpdated(int page) {
    updated.add(page);
  }

  public void onImage(int page, int undrawn, int status) {
    imagePage = page;
    imageStatus = status;
  }

  private void check(boolean ok, String what) {
    if (!ok) {
      System.out.println("failed: " + what);
      failures++;
    }
  }

  private void expectStatus(int want, String what) {
    check(st[0] == want, what + " gave status " + st[0] + ", not " + want);
  }

  static int pixelAt(int page, int x, int y, double zoom) {
    int h = page * 0x9E3779B1 ^ x * 0x85EBCA77 ^ y * 0xC2B2AE3D ^ (int) (zoom * 16);
    h ^= h >>> 15;
    return h | 0xFF000000;
  }

  private interface Condition {
    boolean holds();
  }

  private void pollUntil(Condition condition, String what) throws InterruptedException {
    long end = System.nanoTime() + 20_000_000_000L;
    while (!condition.holds() && System.nanoTime() < end) {
      zqlib.JniSensorCallbacks(handle);
      Thread.sleep(1);
    }
    check(condition.holds(), "waiting for " + what);
  }

  private String write(Path dir, String name, String text) throws Exception {
    Path file = dir.resolve(name);
    Files.write(file, text.getBytes(StandardCharsets.US_ASCII));
    return file.toString();
  }

  private void open(String path) {
    counts.clear();
    loadFinished = -1;
    loadStatus = 0;
    countsBeforeFinish = true;
    zqlib.JniOpenFileEx(handle, path, 0, st);
    expectStatus(0, "open " + path);
  }

  void run(Path dir) throws Exception {
    handle = zqlib.JniCreateViewer(st);
    expectStatus(0, "create");
    check(handle != 0 && zqlib.JniGetHandle(handle) != 0, "handle");

    zqlib.JniSetUseableSpace(57671680L);
    zqlib.JniSetColorType(handle, 11, st);
    expectStatus(0, "colour type");
    zqlib.JniSetColorType(handle, 17, st);
    expectStatus(16, "colour type 17");
    zqlib.JniSetDisplayDPI(handle, 96, st);
    zqlib.JniSetFontPath(handle, "", st);
    expectStatus(0, "font path");
    zqlib.JniSetFontPath(handle, null, st);
    expectStatus(16, "null font path");
    zqlib.JniSetImageMaxSize(handle, 0x500000);
    zqlib.JniSetLocale(handle, "ko", st);
    expectStatus(0, "locale");
    zqlib.JniSetPageSize(handle, 2100, 2970, false, st);
    zqlib.JniSetPageMargin(handle, 100, 100, 100, 100, st);
    zqlib.JniSetExcelPageFit(handle, true, st);
    zqlib.JniSetExcelPageScale(handle, 1.5, st);
    zqlib.JniSetExcelPageCenter(handle, true, false, st);
    expectStatus(0, "page settings");
    zqlib.JniSetShowBackground(handle, 1, st);
    check(zqlib.JniGetShowBackground(handle) == 1, "background");
    zqlib.JniSetPortrait(handle, 0, st);
    zqlib.JniSetTemporary(handle, dir.toString(), st);
    expectStatus(0, "temporary");
    check(zqlib.JniSetExcelPrintOption(handle, true) == 0, "print option");
    check(zqlib.JniGetPageCount(handle) == 0, "no document, no pages");

    // A document read in slices: page counts one per poll, finished after the last.
    String plain = write(dir, "plain.txt", "FAKE pages=3 slices=6 burn=300");
    open(plain);
    pollUntil(() -> loadFinished == 1, "loading to finish");
    check(counts.equals(List.of(1, 2, 3)), "page counts " + counts);
    check(countsBeforeFinish && loadStatus == 0, "finished report after the page counts");
    check(zqlib.JniGetPageCount(handle) == 3, "page count");
    check(zqlib.JniGetFilePageCount(handle) == -1, "total page figure");
    check(zqlib.JniGetHasImage(handle) == 0, "has image");
    check(zqlib.JniIsSupportEncrypt(handle) == 0, "encryption");
    check(zqlib.JniLoadingPercent(handle, 1) == 100, "percent");
    check(zqlib.JniIsReadingFinished(handle) == 1, "finished");
    check(zqlib.JniGetImageLoadedState(handle) == 0, "image state");
    check(zqlib.JniGetFileType(handle) == 8, "file type");
    check(zqlib.JniIsPortrait(handle, 1) == 1 && zqlib.JniIsPortrait(handle, 2) == 0, "portrait");
    check(zqlib.JniGetExcelSheetCount(handle) == 0, "sheets");
    check(zqlib.JniGetExcelSheetName(handle, 0, new char[8], new int[1]) == -1, "sheet name");
    int[] w = new int[1], h = new int[1];
    zqlib.JniGetPageImageSize(handle, 1, 100, w, h, st);
    check(st[0] == 0 && w[0] == 816 && h[0] == 1056, "page image size " + w[0] + "x" + h[0]);
    zqlib.JniGetPageImageSize(handle, 1, 100, new int[0], h, st);
    expectStatus(16, "empty size array");

    int[] pixels = new int[100 * 80];
    zqlib.JniCreatePageImageBlocking(handle, 1, 50, 10, 20, 100, 80, pixels, st);
    expectStatus(0, "blocking image");
    check(pixels[5 * 100 + 7] == pixelAt(1, 17, 25, 50), "blocking image pixels");
    zqlib.JniCreatePageImageBlocking(handle, 1, 50, 0, 0, 100, 81, pixels, st);
    expectStatus(16, "pixel array too short");

    int[] fw = {200}, fh = {200};
    int[] fitted = new int[200 * 200];
    zqlib.JniCreatePageImageWidthSize(handle, 1, fw, fh, fitted, st);
    expectStatus(0, "fitted image");
    check(fh[0] >= 198 && fh[0] <= 200 && fw[0] > 100 && fw[0] < 200, "fitted size " + fw[0] + "x" + fh[0]);
    zqlib.JniRenderPageWidthZoom(handle, 1, 25f, 11, true, 0, 0, 50, 50, new int[2500], st);
    expectStatus(0, "zoomed image");
    zqlib.JniRenderPageWidthSize(handle, 2, 100, 100, 11, true, 0, 0, 100, 100, new int[10000], st);
    expectStatus(0, "sized image");
    zqlib.JniRenderPageWidthSize(handle, 2, 100, 100, 11, true, 0, 0, 100, 100, new int[9999], st);
    expectStatus(16, "sized image, short array");

    int[] async = new int[64 * 64];
    zqlib.JniCreatePageImage(handle, 3, 100, 0, 0, 64, 64, async, st);
    expectStatus(0, "asynchronous image");
    pollUntil(() -> imagePage != -2, "the image report");
    check(imagePage == 3 && imageStatus == 0, "image report " + imagePage + " " + imageStatus);
    check(async[64 * 10 + 3] == pixelAt(3, 3, 10, 100), "asynchronous pixels copied back");
    zqlib.JniCancelPageImage(handle, st);
    expectStatus(0, "cancel image");

    zqlib.JniBreakLoading(handle, st);
    zqlib.JniContinueLoading(handle, st);
    expectStatus(0, "pause and resume");
    zqlib.JniCancelLoading(handle, st);
    expectStatus(0, "cancel loading");
    zqlib.JniExcelSheetPrint(handle, 0, st);
    expectStatus(0, "sheet print of a document without sheets");

    // A page drawn while its parts are missing is announced once loading has them.
    String slow = write(dir, "slow.txt", "FAKE pages=4 slices=80 undrawn=1 burn=2000");
    open(slow);
    pollUntil(() -> zqlib.JniGetPageCount(handle) >= 1, "a first page");
    imagePage = -2;
    zqlib.JniCreatePageImage(handle, 1, 100, 0, 0, 32, 32, new int[32 * 32], st);
    expectStatus(0, "image during loading");
    pollUntil(() -> imagePage != -2 && loadFinished == 1 && !updated.isEmpty(), "page 1 updated");
    check(updated.equals(List.of(1)), "updated pages " + updated);

    // A password is asked for once and loading goes on after it.
    String locked = write(dir, "locked.txt", "FAKE pages=2 slices=3 password=1");
    open(locked);
    pollUntil(() -> password, "the password request");
    zqlib.JniSetPassword(handle, "no".toCharArray(), st);
    check(st[0] != 0, "a wrong password is refused");
    zqlib.JniSetPassword(handle, "pw".toCharArray(), st);
    expectStatus(0, "password");
    pollUntil(() -> loadFinished == 1, "loading after the password");
    check(loadStatus == 0, "no error for a requested password");

    Bitmap bitmap = new Bitmap(64, 64, Bitmap.RGBA_8888);
    zqlib.JniFileThumbnail(handle, plain, 0, bitmap, 64, 64, st);
    expectStatus(0, "thumbnail");
    check(bitmap.pixels.getInt((32 * 64 + 32) * 4) != 0, "thumbnail drawn");
    // A thumbnail smaller than its bitmap keeps the bitmap's rows: it fills the top-left corner.
    Bitmap corner = new Bitmap(64, 64, Bitmap.RGBA_8888);
    zqlib.JniFileThumbnail(handle, plain, 0, corner, 32, 32, st);
    expectStatus(0, "thumbnail in a corner");
    check(corner.pixels.getInt((16 * 64 + 16) * 4) != 0, "thumbnail corner drawn");
    check(corner.pixels.getInt((5 * 64 + 40) * 4) == 0, "thumbnail kept to its corner");
    zqlib.JniFileThumbnail(handle, plain, 0, new Bitmap(64, 64, Bitmap.RGB_565), 64, 64, st);
    expectStatus(16, "thumbnail into RGB_565");
    // A size beyond the bitmap would write past its pixels.
    zqlib.JniFileThumbnail(handle, plain, 0, new Bitmap(32, 64, Bitmap.RGBA_8888), 64, 64, st);
    expectStatus(16, "thumbnail wider than its bitmap");
    zqlib.JniFileThumbnail(handle, plain, 0, new Bitmap(64, 32, Bitmap.RGBA_8888), 64, 64, st);
    expectStatus(16, "thumbnail taller than its bitmap");

    // A callback that throws ends that poll: the exception reaches the caller, and the events
    // not yet delivered come with the next polls.
    zqlib.setListener(new Thrower(this));
    open(write(dir, "thrown.txt", "FAKE pages=2 slices=2"));
    int thrown = 0;
    long end = System.nanoTime() + 20_000_000_000L;
    while (loadFinished != 1 && System.nanoTime() < end) {
      try {
        zqlib.JniSensorCallbacks(handle);
      } catch (IllegalStateException expected) {
        thrown++;
      }
      Thread.sleep(1);
    }
    check(thrown > 0 && loadFinished == 1, "delivery after a throwing callback");
    zqlib.setListener(this);

    zqlib.JniCloseFile(handle, st);
    expectStatus(0, "close");
    check(zqlib.JniGetPageCount(handle) == 0, "closed");
    zqlib.JniOpenFileEx(handle, write(dir, "other.txt", "not ours"), 0, st);
    expectStatus(64, "unknown format");
    zqlib.JniDeleteViewer(handle, st);
    expectStatus(0, "delete");
  }

  /** Throws on every page count, passes the rest on. */
  private static final class Thrower implements zqlib.Listener {
    private final HostTest inner;

    Thrower(HostTest inner) {
      this.inner = inner;
    }

    public void onPageCount(int count) {
      throw new IllegalStateException("page " + count);
    }

    public void onLoad(int percent, int finished, int status) {
      inner.onLoad(percent, finished, status);
    }

    public void onPassword() {}

    public void onUpdated(int page) {}

    public void onImage(int page, int undrawn, int status) {}
  }

  public static void main(String[] args) throws Exception {
    System.load(args[0]);
    HostTest test = new HostTest();
    zqlib.setListener(test);
    test.run(Path.of(args[1]));
    if (test.failures > 0) {
      System.out.println(test.failures + " checks failed");
      System.exit(1);
    }
    System.out.println("all natives and callbacks passed");
  }
}
