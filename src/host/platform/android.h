// The Android bitmap calls the library makes, behind a layer of its own: the real ones under
// __ANDROID__, elsewhere calls over the tests' bitmap class. (The log is the platform layer's
// `zqlog`.)
#pragma once

#include <jni.h>

#include <cstdint>

namespace zq {

/// The bitmap formats the library knows.
constexpr int32_t kBitmapFormatRgba8888 = 1;
constexpr int32_t kBitmapFormatRgb565 = 4;

struct BitmapInfo {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t stride = 0;
  int32_t format = 0;
};

/// As AndroidBitmap_getInfo, _lockPixels and _unlockPixels: 0 on success, negative on failure.
int BitmapGetInfo(JNIEnv* env, jobject bitmap, BitmapInfo* info);
int BitmapLockPixels(JNIEnv* env, jobject bitmap, void** pixels);
int BitmapUnlockPixels(JNIEnv* env, jobject bitmap);

}  // namespace zq
