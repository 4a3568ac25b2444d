// The block behind a Java handle: the engine handle and the events recorded for the host.
//
// Engine threads only record events here, under the block's mutex; `JniSensorCallbacks` takes
// them out under the mutex and calls Java after unlocking, on the thread that polls.
#pragma once

#include <jni.h>

#include "base/platform/mutex.h"
#include "zqviewer.h"

namespace zq {

struct HostEvents {
  static constexpr int kUpdatedMax = 10;

  int load_percent = 0;
  int counts_delivered = 0;
  int latest_count = 0;
  int load_finished = 0;
  int load_status = 0;
  bool load_pending = false;
  bool count_pending = false;
  bool password_pending = false;
  int updated[kUpdatedMax] = {};
  int updated_count = 0;
  int image_page = -1;
  int image_undrawn = 0;
  int image_status = 0;
  bool image_pending = false;
  bool paused = false;
};

/// The asynchronous page image's pixel array, pinned until its request has ended.
struct PinnedPixels {
  jintArray array = nullptr;  // a global reference
  jint* elements = nullptr;
};

struct JniHandle {
  ZqViewer* viewer = nullptr;
  Mutex mutex;
  HostEvents events;    // under mutex
  PinnedPixels pinned;  // host threads only
};

// The recording callbacks handed to the engine; `user` is the block.
void QueueLoadEvent(void* user, int percent, int finished, int status);
void QueuePageCountEvent(void* user, int count);
void QueuePasswordEvent(void* user);
void QueueUpdatedPage(void* user, int page);
void QueueImageEvent(void* user, int page, int undrawn, int status);

/// Forgets every recorded event (open and close).
void ResetEvents(JniHandle* block);

/// Delivers what is recorded: page counts (one per poll), the load report, the password
/// request, one updated page, and the image report, which also arrives while paused. Events
/// whose method the host class lacks wait for a class that has it (an updated page is lost).
void DeliverEvents(JNIEnv* env, JniHandle* block);

/// Copies the pinned pixel array back to Java and unpins it.
void UnpinPixels(JNIEnv* env, JniHandle* block);

}  // namespace zq
