// The natives of the Java host class: each checks what Java handed it (handle, strings, array
// lengths, in 64-bit arithmetic), calls one exported function and writes the status back.
#include <jni.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "base/status.h"
#include "host/handle/viewer_handle.h"
#include "host/jni/host_block.h"
#include "host/platform/android.h"
#include "zqviewer.h"

namespace zq {
namespace {

constexpr const char* kHostClass = "com/zqvirola/zqlib";
constexpr jint kJniVersion = JNI_VERSION_1_4;
/// Sheet names are short; the viewer writes at most this many units before the copy to Java.
constexpr int kSheetNameMax = 512;

JniHandle* Block(jlong handle) { return reinterpret_cast<JniHandle*>(static_cast<intptr_t>(handle)); }

/// An int array's elements for the native's scope, copied back at its end.
class IntArray {
 public:
  IntArray(JNIEnv* env, jintArray array) : env_(env), array_(array) {
    if (!array_) return;
    length_ = env_->GetArrayLength(array_);
    elements_ = env_->GetIntArrayElements(array_, nullptr);
  }
  ~IntArray() {
    if (elements_) env_->ReleaseIntArrayElements(array_, elements_, 0);
  }
  IntArray(const IntArray&) = delete;
  IntArray& operator=(const IntArray&) = delete;

  /// Whether the array holds at least `count` elements.
  bool Holds(int64_t count) const { return elements_ && int64_t{length_} >= count; }
  jint* get() const { return elements_; }
  jint* Detach() {
    jint* elements = elements_;
    elements_ = nullptr;
    return elements;
  }

 private:
  JNIEnv* env_;
  jintArray array_;
  jsize length_ = 0;
  jint* elements_ = nullptr;
};

/// The status array: its first element receives the status; a missing one takes it nowhere.
class StatusOut {
 public:
  StatusOut(JNIEnv* env, jintArray array) : array_(env, array) {}
  int* get() { return array_.Holds(1) ? reinterpret_cast<int*>(array_.get()) : &local_; }
  void Set(int status) { *get() = status; }

 private:
  IntArray array_;
  int local_ = 0;
};

class Utf {
 public:
  Utf(JNIEnv* env, jstring text) : env_(env), text_(text) {
    if (text_) chars_ = env_->GetStringUTFChars(text_, nullptr);
  }
  ~Utf() {
    if (chars_) env_->ReleaseStringUTFChars(text_, chars_);
  }
  Utf(const Utf&) = delete;
  Utf& operator=(const Utf&) = delete;
  char* get() const { return const_cast<char*>(chars_); }

 private:
  JNIEnv* env_;
  jstring text_;
  const char* chars_ = nullptr;
};

ZqViewer* Viewer(jlong handle) {
  JniHandle* block = Block(handle);
  return block ? block->viewer : nullptr;
}

/// The common shape of a native: a handle and a status array.
template <class Body>
void WithViewer(JNIEnv* env, jlong handle, jintArray status, Body body) {
  StatusOut out(env, status);
  ZqViewer* viewer = Viewer(handle);
  if (!viewer) return out.Set(ERR_BAD_ARGUMENT);
  body(viewer, out.get());
}

/// The stride in bytes of `width` ints, or -1 when it does not fit an int.
int IntStride(int width) {
  const int64_t stride = int64_t{width} * 4;
  return width > 0 && stride <= INT32_MAX ? static_cast<int>(stride) : -1;
}

/// Ends the asynchronous request (if any) and gives its pixels back to Java.
void EndImageRequest(JNIEnv* env, JniHandle* block) {
  if (!block->pinned.array) return;
  int status = 0;
  _Cancel_PageImage(block->viewer, &status);
  UnpinPixels(env, block);
}

// ---- The natives.

jlong CreateViewer(JNIEnv* env, jclass host, jintArray status) {
  StatusOut out(env, status);
  // The block lives outside the engine's budget: it must exist when the budget is spent.
  void* raw = std::malloc(sizeof(JniHandle));
  if (!raw) {
    out.Set(ERR_NO_MEMORY);
    return 0;
  }
  auto* block = new (raw) JniHandle();
  // The class is a local reference: the engine keeps it as an opaque application pointer only.
  block->viewer = _CreateViewer(host, out.get());
  if (!block->viewer) {
    block->~JniHandle();
    std::free(raw);
    return 0;
  }
  return static_cast<jlong>(reinterpret_cast<intptr_t>(block));
}

void DeleteViewer(JNIEnv* env, jclass, jlong handle, jintArray status) {
  StatusOut out(env, status);
  JniHandle* block = Block(handle);
  if (!block) return out.Set(ERR_BAD_ARGUMENT);
  EndImageRequest(env, block);
  _DeleteViewer(block->viewer, out.get());
  block->~JniHandle();
  std::free(block);
}

void SetColorType(JNIEnv* env, jclass, jlong handle, jint type, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) { _SetColorType(v, type, err); });
}

void SetDisplayDPI(JNIEnv* env, jclass, jlong handle, jint dpi, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) { _SetDisplayDPI(v, dpi, err); });
}

void SetFontPath(JNIEnv* env, jclass, jlong handle, jstring fonts, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    Utf text(env, fonts);
    if (!text.get()) return Fail(err, ERR_BAD_ARGUMENT);
    _SetFontPath(v, text.get(), err);
  });
}

void SetImageMaxSize(JNIEnv*, jclass, jlong handle, jint bytes) {
  if (ZqViewer* v = Viewer(handle)) _SetImageMaxSize(v, static_cast<unsigned>(bytes));
}

jint GetExcelSheetCount(JNIEnv*, jclass, jlong handle) {
  ZqViewer* v = Viewer(handle);
  return v ? _GetExcelSheetCount(v) : 0;
}

jint GetExcelSheetName(JNIEnv* env, jclass, jlong handle, jint sheet, jcharArray name, jintArray info) {
  ZqViewer* v = Viewer(handle);
  if (!v || !name) return -1;
  IntArray info_out(env, info);
  if (!info_out.Holds(1)) return -1;
  // The viewer writes into a buffer of ours, never more than it holds; only what fits the Java
  // array is copied over.
  uint16_t buffer[kSheetNameMax] = {};
  const int length = SheetNameInto(v, sheet, buffer, kSheetNameMax, reinterpret_cast<int*>(info_out.get()));
  if (length < 0) return length;
  const jsize room = env->GetArrayLength(name);
  const int copy = std::min({length, static_cast<int>(room), kSheetNameMax});
  if (copy > 0) env->SetCharArrayRegion(name, 0, copy, reinterpret_cast<const jchar*>(buffer));
  return length;
}

void ExcelSheetPrint(JNIEnv* env, jclass, jlong handle, jint sheet, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) { _ExcelSheetPrint(v, sheet, err); });
}

void SetLocale(JNIEnv* env, jclass, jlong handle, jstring code, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    Utf text(env, code);
    if (!text.get()) return Fail(err, ERR_BAD_ARGUMENT);
    _SetLocale(v, text.get(), err);
  });
}

void SetPageSize(JNIEnv* env, jclass, jlong handle, jint width, jint height, jboolean landscape,
                 jintArray status) {
  WithViewer(env, handle, status,
             [&](ZqViewer* v, int* err) { _SetPageSize(v, width, height, landscape ? 1 : 0, err); });
}

void SetPageMargin(JNIEnv* env, jclass, jlong handle, jint left, jint top, jint right, jint bottom,
                   jintArray status) {
  WithViewer(env, handle, status,
             [&](ZqViewer* v, int* err) { _SetPageMargin(v, left, top, right, bottom, err); });
}

void SetExcelPageFit(JNIEnv* env, jclass, jlong handle, jboolean fit, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) { _SetExcelPageFit(v, fit ? 1 : 0, err); });
}

void SetExcelPageScale(JNIEnv* env, jclass, jlong handle, jdouble scale, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) { _SetExcelPageScale(v, scale, err); });
}

void SetExcelPageCenter(JNIEnv* env, jclass, jlong handle, jboolean horizontal, jboolean vertical,
                        jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    _SetExcelPageCenter(v, horizontal ? 1 : 0, vertical ? 1 : 0, err);
  });
}

void SetShowBackground(JNIEnv* env, jclass, jlong handle, jint show, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) { _SetShowBackground(v, show, err); });
}

jint GetShowBackground(JNIEnv*, jclass, jlong handle) {
  ZqViewer* v = Viewer(handle);
  return v ? _ShowBackground(v) : 0;
}

void SensorCallbacks(JNIEnv* env, jclass, jlong handle) {
  if (JniHandle* block = Block(handle)) DeliverEvents(env, block);
}

void OpenFileEx(JNIEnv* env, jclass, jlong handle, jstring path, jint encoding, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    Utf text(env, path);
    if (!text.get()) return Fail(err, ERR_BAD_ARGUMENT);
    JniHandle* block = Block(handle);
    EndImageRequest(env, block);
    _CloseFile(v, err);
    ResetEvents(block);
    _OpenFile(v, text.get(), encoding, QueueLoadEvent, QueuePageCountEvent, QueuePasswordEvent,
              QueueUpdatedPage, block, err);
  });
}

void CloseFile(JNIEnv* env, jclass, jlong handle, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    JniHandle* block = Block(handle);
    EndImageRequest(env, block);
    _CloseFile(v, err);
    ResetEvents(block);
  });
}

void CancelLoading(JNIEnv* env, jclass, jlong handle, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) { _CancelLoading(v, err); });
}

void SetPassword(JNIEnv* env, jclass, jlong handle, jcharArray text, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    if (!text) return Fail(err, ERR_BAD_ARGUMENT);
    const jsize length = env->GetArrayLength(text);
    jchar* chars = env->GetCharArrayElements(text, nullptr);
    if (!chars) return Fail(err, ERR_NO_MEMORY);
    _SetPassword(v, reinterpret_cast<const uint16_t*>(chars), length, err);
    env->ReleaseCharArrayElements(text, chars, JNI_ABORT);
  });
}

void BreakLoading(JNIEnv* env, jclass, jlong handle, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    JniHandle* block = Block(handle);
    {
      Lock hold(block->mutex);
      block->events.paused = true;
    }
    _BreakLoading(v, err);
  });
}

void ContinueLoading(JNIEnv* env, jclass, jlong handle, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    _ContinueLoading(v, err);
    JniHandle* block = Block(handle);
    Lock hold(block->mutex);
    block->events.paused = false;
  });
}

void FileThumbnail(JNIEnv* env, jclass, jlong handle, jstring path, jint encoding, jobject bitmap, jint width,
                   jint height, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    Utf text(env, path);
    BitmapInfo info;
    if (!text.get() || !bitmap || BitmapGetInfo(env, bitmap, &info) < 0 ||
        info.format != kBitmapFormatRgba8888 || width < 1 || height < 1 ||
        int64_t{width} > int64_t{info.width} || int64_t{height} > int64_t{info.height} ||
        int64_t{info.stride} < int64_t{width} * 4) {
      return Fail(err, ERR_BAD_ARGUMENT);
    }
    void* pixels = nullptr;
    if (BitmapLockPixels(env, bitmap, &pixels) < 0 || !pixels) return Fail(err, ERR_BAD_ARGUMENT);
    JniHandle* block = Block(handle);
    EndImageRequest(env, block);
    _RendeThumbnail(v, text.get(), encoding, ZQ_COLOR_RGBA32, 1, width, height, pixels,
                    static_cast<int>(info.stride), err);
    BitmapUnlockPixels(env, bitmap);
  });
}

jint GetHasImage(JNIEnv*, jclass, jlong handle) {
  ZqViewer* v = Viewer(handle);
  return v ? _HasImage(v) : 0;
}

jint GetPageCount(JNIEnv*, jclass, jlong handle) {
  ZqViewer* v = Viewer(handle);
  return v ? _PageCount(v) : 0;
}

jint GetFilePageCount(JNIEnv*, jclass, jlong handle) {
  ZqViewer* v = Viewer(handle);
  return v ? _PageTotalCount(v) : -1;
}

jint IsSupportEncrypt(JNIEnv*, jclass, jlong handle) {
  ZqViewer* v = Viewer(handle);
  return v ? _IsSupportEncrypt(v) : 0;
}

jint LoadingPercent(JNIEnv*, jclass, jlong handle, jint monotonic) {
  ZqViewer* v = Viewer(handle);
  return v ? _ReadingPercent(v, monotonic) : 0;
}

jint IsReadingFinished(JNIEnv*, jclass, jlong handle) {
  ZqViewer* v = Viewer(handle);
  return v ? _IsReadingFinished(v) : 0;
}

jint GetImageLoadedState(JNIEnv*, jclass, jlong handle) {
  ZqViewer* v = Viewer(handle);
  return v ? _ImageLoadedState(v) : 0;
}

jint GetFileType(JNIEnv*, jclass, jlong handle) {
  ZqViewer* v = Viewer(handle);
  return v ? _FileType(v) : 0;
}

void SetUseableSpace(JNIEnv*, jclass, jlong bytes) {
  _SetUseableSpace(nullptr, static_cast<unsigned>(static_cast<uint64_t>(bytes) & 0xFFFFFFFFu));
}

void SetPortrait(JNIEnv* env, jclass, jlong handle, jint on, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) { _SetPortrait(v, on, err); });
}

jint IsPortrait(JNIEnv*, jclass, jlong handle, jint page) {
  ZqViewer* v = Viewer(handle);
  return v ? _IsPortrait(v, page) : -1;
}

void GetPageImageSize(JNIEnv* env, jclass, jlong handle, jint page, jint zoom, jintArray width,
                      jintArray height, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    IntArray w(env, width), h(env, height);
    if (!w.Holds(1) || !h.Holds(1)) return Fail(err, ERR_BAD_ARGUMENT);
    _PageImageSize(v, page, zoom, reinterpret_cast<int*>(w.get()), reinterpret_cast<int*>(h.get()), err);
  });
}

void CreatePageImage(JNIEnv* env, jclass, jlong handle, jint page, jint zoom, jint x, jint y, jint width,
                     jint height, jintArray pixels, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    JniHandle* block = Block(handle);
    EndImageRequest(env, block);
    const int stride = IntStride(width);
    if (!pixels || stride < 0 || height < 1 ||
        int64_t{env->GetArrayLength(pixels)} < int64_t{width} * height) {
      return Fail(err, ERR_BAD_ARGUMENT);
    }
    // The page thread draws into these elements after this native returns; they go back to
    // Java in the poll that delivers the image report, or when the request is ended.
    jintArray global = static_cast<jintArray>(env->NewGlobalRef(pixels));
    if (!global) return Fail(err, ERR_NO_MEMORY);
    jint* elements = env->GetIntArrayElements(global, nullptr);
    if (!elements) {
      env->DeleteGlobalRef(global);
      return Fail(err, ERR_NO_MEMORY);
    }
    block->pinned = {global, elements};
    {
      Lock hold(block->mutex);
      block->events.image_pending = false;
      block->events.image_status = 0;
    }
    _Create_PageImage(v, page, zoom, x, y, width, height, stride, elements, QueueImageEvent, block, err);
    if (*err) UnpinPixels(env, block);
  });
}

void CancelPageImage(JNIEnv* env, jclass, jlong handle, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    _Cancel_PageImage(v, err);
    UnpinPixels(env, Block(handle));
  });
}

void CreatePageImageBlocking(JNIEnv* env, jclass, jlong handle, jint page, jint zoom, jint x, jint y,
                             jint width, jint height, jintArray pixels, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    const int stride = IntStride(width);
    IntArray buffer(env, pixels);
    if (stride < 0 || height < 1 || !buffer.Holds(int64_t{width} * height)) {
      return Fail(err, ERR_BAD_ARGUMENT);
    }
    _Create_PageImage2(v, page, zoom, x, y, width, height, stride, buffer.get(), err);
  });
}

void CreatePageImageWidthSize(JNIEnv* env, jclass, jlong handle, jint page, jintArray width, jintArray height,
                              jintArray pixels, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    IntArray w(env, width), h(env, height), buffer(env, pixels);
    if (!w.Holds(1) || !h.Holds(1)) return Fail(err, ERR_BAD_ARGUMENT);
    const int stride = IntStride(w.get()[0]);
    // The fitted page is never larger than the size asked for, which the array must hold.
    if (stride < 0 || h.get()[0] < 1 || !buffer.Holds(int64_t{w.get()[0]} * h.get()[0])) {
      return Fail(err, ERR_BAD_ARGUMENT);
    }
    _Create_PageImage_WidthSize(v, page, reinterpret_cast<int*>(w.get()), reinterpret_cast<int*>(h.get()),
                                stride, buffer.get(), err);
  });
}

void RenderPageWidthZoom(JNIEnv* env, jclass, jlong handle, jint page, jfloat zoom, jint color_type,
                         jboolean anti_alias, jint x, jint y, jint width, jint height, jintArray pixels,
                         jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    const int stride = IntStride(width);
    IntArray buffer(env, pixels);
    if (stride < 0 || height < 1 || !buffer.Holds(int64_t{width} * height)) {
      return Fail(err, ERR_BAD_ARGUMENT);
    }
    _RendePage_withZoom(v, page, zoom, color_type, anti_alias ? 1 : 0, x, y, width, height, buffer.get(),
                        stride, err);
  });
}

void RenderPageWidthSize(JNIEnv* env, jclass, jlong handle, jint page, jint fit_width, jint fit_height,
                         jint color_type, jboolean anti_alias, jint x, jint y, jint image_width,
                         jint image_height, jintArray pixels, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    const int stride = IntStride(image_width);
    IntArray buffer(env, pixels);
    // The device is image_width x image_height as presented, whatever the page's orientation.
    if (stride < 0 || image_height < 1 || !buffer.Holds(int64_t{image_width} * image_height)) {
      return Fail(err, ERR_BAD_ARGUMENT);
    }
    _RendePage_withSize(v, page, fit_width, fit_height, color_type, anti_alias ? 1 : 0, x, y, image_width,
                        image_height, buffer.get(), stride, err);
  });
}

void SetTemporary(JNIEnv* env, jclass, jlong handle, jstring directory, jintArray status) {
  WithViewer(env, handle, status, [&](ZqViewer* v, int* err) {
    Utf text(env, directory);
    if (!text.get()) return Fail(err, ERR_BAD_ARGUMENT);
    _SetTemporary(v, text.get(), err);
  });
}

jint SetExcelPrintOption(JNIEnv*, jclass, jlong handle, jboolean option) {
  ZqViewer* v = Viewer(handle);
  if (!v) return ERR_BAD_ARGUMENT;
  int status = 0;
  _SetExcelPrintOption(v, option ? 1 : 0, &status);
  return status;
}

jlong GetHandle(JNIEnv*, jclass, jlong handle) {
  JniHandle* block = Block(handle);
  return block ? static_cast<jlong>(reinterpret_cast<intptr_t>(block->viewer)) : 0;
}

#define ZQ_NATIVE(name, signature, function) \
  { const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(function) }

const JNINativeMethod kNatives[] = {
    ZQ_NATIVE("JniCreateViewer", "([I)J", CreateViewer),
    ZQ_NATIVE("JniDeleteViewer", "(J[I)V", DeleteViewer),
    ZQ_NATIVE("JniSetColorType", "(JI[I)V", SetColorType),
    ZQ_NATIVE("JniSetDisplayDPI", "(JI[I)V", SetDisplayDPI),
    ZQ_NATIVE("JniSetFontPath", "(JLjava/lang/String;[I)V", SetFontPath),
    ZQ_NATIVE("JniSetImageMaxSize", "(JI)V", SetImageMaxSize),
    ZQ_NATIVE("JniGetExcelSheetCount", "(J)I", GetExcelSheetCount),
    ZQ_NATIVE("JniGetExcelSheetName", "(JI[C[I)I", GetExcelSheetName),
    ZQ_NATIVE("JniExcelSheetPrint", "(JI[I)V", ExcelSheetPrint),
    ZQ_NATIVE("JniSetLocale", "(JLjava/lang/String;[I)V", SetLocale),
    ZQ_NATIVE("JniSetPageSize", "(JIIZ[I)V", SetPageSize),
    ZQ_NATIVE("JniSetPageMargin", "(JIIII[I)V", SetPageMargin),
    ZQ_NATIVE("JniSetExcelPageFit", "(JZ[I)V", SetExcelPageFit),
    ZQ_NATIVE("JniSetExcelPageScale", "(JD[I)V", SetExcelPageScale),
    ZQ_NATIVE("JniSetExcelPageCenter", "(JZZ[I)V", SetExcelPageCenter),
    ZQ_NATIVE("JniSetShowBackground", "(JI[I)V", SetShowBackground),
    ZQ_NATIVE("JniGetShowBackground", "(J)I", GetShowBackground),
    ZQ_NATIVE("JniSensorCallbacks", "(J)V", SensorCallbacks),
    ZQ_NATIVE("JniOpenFileEx", "(JLjava/lang/String;I[I)V", OpenFileEx),
    ZQ_NATIVE("JniCloseFile", "(J[I)V", CloseFile),
    ZQ_NATIVE("JniCancelLoading", "(J[I)V", CancelLoading),
    ZQ_NATIVE("JniSetPassword", "(J[C[I)V", SetPassword),
    ZQ_NATIVE("JniBreakLoading", "(J[I)V", BreakLoading),
    ZQ_NATIVE("JniContinueLoading", "(J[I)V", ContinueLoading),
    ZQ_NATIVE("JniFileThumbnail", "(JLjava/lang/String;ILandroid/graphics/Bitmap;II[I)V", FileThumbnail),
    ZQ_NATIVE("JniGetHasImage", "(J)I", GetHasImage),
    ZQ_NATIVE("JniGetPageCount", "(J)I", GetPageCount),
    ZQ_NATIVE("JniGetFilePageCount", "(J)I", GetFilePageCount),
    ZQ_NATIVE("JniIsSupportEncrypt", "(J)I", IsSupportEncrypt),
    ZQ_NATIVE("JniLoadingPercent", "(JI)I", LoadingPercent),
    ZQ_NATIVE("JniIsReadingFinished", "(J)I", IsReadingFinished),
    ZQ_NATIVE("JniGetImageLoadedState", "(J)I", GetImageLoadedState),
    ZQ_NATIVE("JniGetFileType", "(J)I", GetFileType),
    ZQ_NATIVE("JniSetUseableSpace", "(J)V", SetUseableSpace),
    ZQ_NATIVE("JniSetPortrait", "(JI[I)V", SetPortrait),
    ZQ_NATIVE("JniIsPortrait", "(JI)I", IsPortrait),
    ZQ_NATIVE("JniGetPageImageSize", "(JII[I[I[I)V", GetPageImageSize),
    ZQ_NATIVE("JniCreatePageImage", "(JIIIIII[I[I)V", CreatePageImage),
    ZQ_NATIVE("JniCancelPageImage", "(J[I)V", CancelPageImage),
    ZQ_NATIVE("JniCreatePageImageBlocking", "(JIIIIII[I[I)V", CreatePageImageBlocking),
    ZQ_NATIVE("JniCreatePageImageWidthSize", "(JI[I[I[I[I)V", CreatePageImageWidthSize),
    ZQ_NATIVE("JniRenderPageWidthZoom", "(JIFIZIIII[I[I)V", RenderPageWidthZoom),
    ZQ_NATIVE("JniRenderPageWidthSize", "(JIIIIZIIII[I[I)V", RenderPageWidthSize),
    ZQ_NATIVE("JniSetTemporary", "(JLjava/lang/String;[I)V", SetTemporary),
    ZQ_NATIVE("JniSetExcelPrintOption", "(JZ)I", SetExcelPrintOption),
    ZQ_NATIVE("JniGetHandle", "(J)J", GetHandle),
};

#undef ZQ_NATIVE

static_assert(sizeof(kNatives) / sizeof(kNatives[0]) == 46);

}  // namespace
}  // namespace zq

extern "C" ZQ_API jint JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), zq::kJniVersion) != JNI_OK || !env) return -1;
  jclass host = env->FindClass(zq::kHostClass);
  if (!host) {
    env->ExceptionClear();
    return -1;
  }
  const jint result = env->RegisterNatives(host, zq::kNatives, 46);
  env->DeleteLocalRef(host);
  if (result != JNI_OK) {
    env->ExceptionClear();
    return -1;
  }
  return zq::kJniVersion;
}
