#include "host/jni/host_block.h"

namespace zq {
namespace {

constexpr const char* kHostClass = "com/zqvirola/zqlib";

JniHandle* Block(void* user) { return static_cast<JniHandle*>(user); }

/// What one poll delivers, taken out of the block under its mutex.
struct Delivery {
  bool count = false;
  int count_value = 0;
  bool load = false;
  int percent = 0, finished = 0, load_status = 0;
  bool password = false;
  bool updated = false;
  int updated_page = 0;
  bool image = false;
  int image_page = -1, image_undrawn = 0, image_status = 0;
};

/// The host class's callbacks; a missing one is null.
struct Methods {
  jmethodID count = nullptr, load = nullptr, password = nullptr, updated = nullptr, image = nullptr;
};

bool AnyPending(const HostEvents& events) {
  return events.count_pending || events.load_pending || events.password_pending || events.updated_count > 0 ||
         events.image_pending;
}

/// Takes out what the host's methods can receive. An event whose method is missing stays
/// pending, except an updated page, which is popped and lost.
Delivery TakeEvents(HostEvents& events, const Methods& methods) {
  Delivery out;
  if (!events.paused) {
    if (events.count_pending && methods.count) {
      out.count = true;
      out.count_value = ++events.counts_delivered;
      events.count_pending = events.counts_delivered < events.latest_count;
    }
    // A finished report waits until every page count is delivered.
    if (events.load_pending && methods.load && (!events.count_pending || !events.load_finished)) {
      out.load = true;
      out.percent = events.load_percent;
      out.finished = events.load_finished;
      out.load_status = events.load_status;
      events.load_status = 0;
      events.load_pending = false;
    }
    if (events.password_pending && methods.password) {
      out.password = true;
      events.password_pending = false;
    }
    if (events.updated_count > 0) {
      out.updated = methods.updated != nullptr;
      out.updated_page = events.updated[--events.updated_count];
    }
  }
  if (events.image_pending && methods.image) {
    out.image = true;
    out.image_page = events.image_page;
    out.image_undrawn = events.image_undrawn;
    out.image_status = events.image_status;
    events.image_status = 0;
    events.image_pending = false;
  }
  return out;
}

/// Puts back what a poll took out but could not deliver (a callback threw), keeping anything
/// recorded since.
void PutBack(HostEvents& events, const Delivery& d) {
  if (d.load && !events.load_pending) {
    events.load_percent = d.percent;
    events.load_finished = d.finished;
    events.load_pending = true;
  }
  events.load_status |= d.load ? d.load_status : 0;
  events.password_pending |= d.password;
  if (d.updated && events.updated_count < HostEvents::kUpdatedMax) {
    events.updated[events.updated_count++] = d.updated_page;
  }
  if (d.image) {
    if (!events.image_pending) {
      events.image_page = d.image_page;
      events.image_undrawn = d.image_undrawn;
    }
    events.image_status |= d.image_status;
    events.image_pending = true;
  }
}

/// A static method of the host class, or null (and no pending exception) when it is missing.
jmethodID Method(JNIEnv* env, jclass host, const char* name, const char* signature) {
  jmethodID method = env->GetStaticMethodID(host, name, signature);
  if (!method) env->ExceptionClear();
  return method;
}

}  // namespace

void QueueLoadEvent(void* user, int percent, int finished, int status) {
  JniHandle* block = Block(user);
  Lock hold(block->mutex);
  block->events.load_percent = percent;
  block->events.load_finished = finished;
  block->events.load_status |= status;
  block->events.load_pending = true;
}

void QueuePageCountEvent(void* user, int count) {
  JniHandle* block = Block(user);
  Lock hold(block->mutex);
  if (count > 0 && count > block->events.latest_count) {
    block->events.latest_count = count;
    block->events.count_pending = true;
  }
}

void QueuePasswordEvent(void* user) {
  JniHandle* block = Block(user);
  Lock hold(block->mutex);
  block->events.password_pending = true;
}

void QueueUpdatedPage(void* user, int page) {
  if (page == -1) return;
  JniHandle* block = Block(user);
  Lock hold(block->mutex);
  if (block->events.updated_count < HostEvents::kUpdatedMax) {
    block->events.updated[block->events.updated_count++] = page;
  }
}

void QueueImageEvent(void* user, int page, int undrawn, int status) {
  JniHandle* block = Block(user);
  Lock hold(block->mutex);
  if (page != -1) {
    block->events.image_page = page;
    block->events.image_undrawn = undrawn;
  }
  block->events.image_status |= status;
  block->events.image_pending = true;
}

void ResetEvents(JniHandle* block) {
  Lock hold(block->mutex);
  block->events = HostEvents();
}

void UnpinPixels(JNIEnv* env, JniHandle* block) {
  if (!block->pinned.array) return;
  env->ReleaseIntArrayElements(block->pinned.array, block->pinned.elements, 0);
  env->DeleteGlobalRef(block->pinned.array);
  block->pinned = PinnedPixels();
}

void DeliverEvents(JNIEnv* env, JniHandle* block) {
  {
    Lock hold(block->mutex);
    if (!AnyPending(block->events)) return;
  }
  // Java is looked up and called with no lock of ours held.
  jclass host = env->FindClass(kHostClass);
  if (!host) {
    env->ExceptionClear();
    return;
  }
  Methods methods;
  methods.count = Method(env, host, "cbpgcount", "(I)V");
  methods.load = Method(env, host, "cbload", "(III)V");
  methods.password = Method(env, host, "cbpassword", "()V");
  methods.updated = Method(env, host, "cbupdated", "(I)V");
  methods.image = Method(env, host, "cbimage", "(III)V");
  Delivery d;
  {
    Lock hold(block->mutex);
    d = TakeEvents(block->events, methods);
  }
  // The request has ended: its pixels go back to Java before the host hears of them.
  if (d.image) UnpinPixels(env, block);
  // A method that throws ends the poll: the exception stays for the caller, and what was not
  // delivered yet waits for the next poll.
  auto call = [&](bool* pending, jmethodID method, auto... args) {
    if (!*pending || env->ExceptionCheck()) return;
    *pending = false;
    env->CallStaticVoidMethod(host, method, static_cast<jint>(args)...);
  };
  call(&d.count, methods.count, d.count_value);
  call(&d.load, methods.load, d.percent, d.finished, d.load_status);
  call(&d.password, methods.password);
  call(&d.updated, methods.updated, d.updated_page);
  call(&d.image, methods.image, d.image_page, d.image_undrawn, d.image_status);
  env->DeleteLocalRef(host);
  if (d.load || d.password || d.updated || d.image) {
    Lock hold(block->mutex);
    PutBack(block->events, d);
  }
}

}  // namespace zq
