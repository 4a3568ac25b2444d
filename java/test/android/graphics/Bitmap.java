package android.graphics;

import java.nio.ByteBuffer;

/**
 * Stands in for Android's bitmap off Android: the library reads width, height and format and
 * draws into the direct buffer, 4 bytes a pixel.
 */
public final class Bitmap {
  public static final int RGBA_8888 = 1;
  public static final int RGB_565 = 4;

  public final int width;
  public final int height;
  public final int format;
  public final ByteBuffer pixels;

  public Bitmap(int width, int height, int format) {
    this.width = width;
    this.height = height;
    this.format = format;
    this.pixels = ByteBuffer.allocateDirect(width * height * 4);
  }
}
