import com.zqvirola.zqlib;

/**
 * A PDF that needs a password, through the host class on a real JVM: the request arrives as a
 * callback, a wrong password is refused and can be retried, the right one opens the document.
 * Arguments: the library and the encrypted test file.
 */
public final class PdfPasswordTest implements zqlib.Listener {
  private static final int ENCRYPTED = 8192;
  private volatile boolean asked = false;
  private volatile int finished = 0;
  private volatile int loadStatus = 0;
  private int failures = 0;

  public void onPageCount(int count) {}

  public void onLoad(int percent, int done, int status) {
    finished = done;
    loadStatus |= status;
  }

  public void onPassword() {
    asked = true;
  }

  public void onUpdated(int page) {}

  public void onImage(int page, int undrawn, int status) {}

  private void check(boolean ok, String what) {
    if (!ok) {
      System.out.println("failed: " + what);
      failures++;
    }
  }

  private interface Condition {
    boolean holds();
  }

  private void pollUntil(long handle, Condition condition, String what) throws InterruptedException {
    long end = System.nanoTime() + 20_000_000_000L;
    while (!condition.holds() && System.nanoTime() < end) {
      zqlib.JniSensorCallbacks(handle);
      Thread.sleep(1);
    }
    check(condition.holds(), "waiting for " + what);
  }

  private void run(String path) throws InterruptedException {
    int[] st = new int[1];
    long handle = zqlib.JniCreateViewer(st);
    check(st[0] == 0, "handle");
    zqlib.JniOpenFileEx(handle, path, 0, st);
    check(st[0] == 0, "open gave " + st[0]);
    pollUntil(handle, () -> asked, "the password request");
    check(zqlib.JniIsSupportEncrypt(handle) == 1, "encryption supported");

    zqlib.JniSetPassword(handle, "wrong".toCharArray(), st);
    check(st[0] == ENCRYPTED, "wrong password gave " + st[0]);
    zqlib.JniSetPassword(handle, "gr\u00fc\u00dfe".toCharArray(), st);
    check(st[0] == 0, "right password gave " + st[0]);
    pollUntil(handle, () -> finished == 1, "loading to finish");
    check(loadStatus == 0, "load status " + loadStatus);
    check(zqlib.JniGetPageCount(handle) == 2, "page count " + zqlib.JniGetPageCount(handle));
    check(zqlib.JniGetFileType(handle) == 7, "file type");

    int[] pixels = new int[100 * 100];
    zqlib.JniCreatePageImageBlocking(handle, 1, 50, 0, 0, 100, 100, pixels, st);
    check(st[0] == 0, "page image gave " + st[0]);
    zqlib.JniCloseFile(handle, st);
    zqlib.JniDeleteViewer(handle, st);
  }

  public static void main(String[] args) throws Exception {
    System.load(args[0]);
    PdfPasswordTest test = new PdfPasswordTest();
    zqlib.setListener(test);
    test.run(args[1]);
    if (test.failures > 0) {
      System.out.println(test.failures + " checks failed");
      System.exit(1);
    }
    System.out.println("ok");
  }
}
