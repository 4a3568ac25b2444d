/*
 * Fills a BitmapInfo and hands out a pixel address through JNI, with one set of bodies for Android
 * and another for elsewhere. The Android bodies pass on the status of the system calls. The others
 * read the object's fields afresh at each call and keep no state; there a lock first runs the info
 * query, then gives the buffer's own memory, not a copy.
 */
#include "host/platform/android.h"

#ifdef __ANDROID__
#include <android/bitmap.h>
#endif

namespace zq {

#ifdef __ANDROID__

int BitmapGetInfo(JNIEnv* env, jobject bitmap, BitmapInfo* info) {
  AndroidBitmapInfo real{};
  const int result = AndroidBitmap_getInfo(env, bitmap, &real);
  // On failure the platform's code goes back unchanged and `info` keeps what it held.
  if (result < 0) return result;
  info->width = real.width;
  info->height = real.height;
  info->stride = real.stride;
  info->format = real.format;
  return 0;
}

int BitmapLockPixels(JNIEnv* env, jobject bitmap, void** pixels) {
  return AndroidBitmap_lockPixels(env, bitmap, pixels);
}

int BitmapUnlockPixels(JNIEnv* env, jobject bitmap) { return AndroidBitmap_unlockPixels(env, bitmap); }

#else

// Off Android a bitmap is any object with int fields "width", "height", "format" and a direct
// ByteBuffer field "pixels" of at least 4 x width x height bytes (the tests' bitmap class).
namespace {

bool IntField(JNIEnv* env, jobject object, const char* name, jint* value) {
  jclass type = env->GetObjectClass(object);
  jfieldID field = type ? env->GetFieldID(type, name, "I") : nullptr;
  if (type) env->DeleteLocalRef(type);
  if (!field) {
    // A failed GetFieldID leaves a Java exception pending, and further lookups must not run until
    // it is cleared.
    env->ExceptionClear();
    return false;
  }
  *value = env->GetIntField(object, field);
  return true;
}

void* DirectPixels(JNIEnv* env, jobject bitmap, jlong* capacity) {
  jclass type = env->GetObjectClass(bitmap);
  jfieldID field = type ? env->GetFieldID(type, "pixels", "Ljava/nio/ByteBuffer;") : nullptr;
  if (type) env->DeleteLocalRef(type);
  if (!field) {
    env->ExceptionClear();
    return nullptr;
  }
  jobject buffer = env->GetObjectField(bitmap, field);
  if (!buffer) return nullptr;
  void* address = env->GetDirectBufferAddress(buffer);
  *capacity = env->GetDirectBufferCapacity(buffer);
  env->DeleteLocalRef(buffer);
  return address;
}

}  // namespace

int BitmapGetInfo(JNIEnv* env, jobject bitmap, BitmapInfo* info) {
  if (!bitmap) return -1;
  jint width, height, format;
  if (!IntField(env, bitmap, "width", &width) || !IntField(env, bitmap, "height", &height) ||
      !IntField(env, bitmap, "format", &format) || width < 0 || height < 0) {
    return -1;
  }
  info->width = static_cast<uint32_t>(width);
  info->height = static_cast<uint32_t>(height);
  info->stride = static_cast<uint32_t>(width) * 4;
  info->format = format;
  return 0;
}

int BitmapLockPixels(JNIEnv* env, jobject bitmap, void** pixels) {
  BitmapInfo info;
  if (BitmapGetInfo(env, bitmap, &info) < 0) return -1;
  jlong capacity = 0;
  void* address = DirectPixels(env, bitmap, &capacity);
  // A buffer that is not direct has no address and fails here. The size is compared in 64 bits: 3
  // x 2 pixels have a stride of 12 and need 24 bytes, so a capacity of 20 is refused.
  if (!address || capacity < int64_t{info.stride} * info.height) return -1;
  *pixels = address;
  return 0;
}

int BitmapUnlockPixels(JNIEnv*, jobject) { return 0; }

#endif

}  // namespace zq
