#include "base/platform/platform.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "base/platform/memory.h"
#include "base/status.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace zq {

Mutex* vorn_create_mutex(void* app, int* err) {
  *err = ERR_OK;
  void* block = ext_alloc(app, sizeof(Mutex));
  if (!block) return Fail(err, ERR_NO_MEMORY, nullptr);
  return ::new (block) Mutex();
}

void vorn_delete_mutex(void* app, Mutex* mutex) {
  if (!mutex) return;
  mutex->~Mutex();
  ext_free(app, mutex);
}

int vorn_lock_mutex(Mutex* mutex) { return mutex ? pthread_mutex_lock(mutex->native()) : 0; }
int vorn_unlock_mutex(Mutex* mutex) { return mutex ? pthread_mutex_unlock(mutex->native()) : 0; }

uint32_t ext_gettickcount() {
  timespec now;
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0) return 0;
  const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
  return static_cast<uint32_t>(ms);
}

uint64_t ext_wall_micros() {
  timespec now;
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return 0;
  return static_cast<uint64_t>(now.tv_sec) * 1000000 + static_cast<uint64_t>(now.tv_nsec) / 1000;
}

int ext_processor_count() {
  // Processors configured, not merely online: one brought online later cannot raise the bound.
  static const int count = [] {
    const long configured = sysconf(_SC_NPROCESSORS_CONF);
    return configured > 0 && configured < 4096 ? static_cast<int>(configured) : 4096;
  }();
  return count;
}

int ext_rand() { return static_cast<int>(lrand48()); }

namespace {
constexpr const char* kLogTag = "zqViewer";
}  // namespace

void zqlog(const char* format, ...) {
  va_list args;
  va_start(args, format);
#ifdef __ANDROID__
  __android_log_vprint(ANDROID_LOG_DEBUG, kLogTag, format, args);
#else
  static const bool enabled = std::getenv("ZQ_LOG") != nullptr;
  if (enabled) {
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    std::fprintf(stderr, "%s: %s\n", kLogTag, line);
  }
#endif
  va_end(args);
}

int ext_is_exists(const char* path) {
  if (!path) return 0;
  FILE* file = std::fopen(path, "rb");
  if (!file) return 0;
  struct stat info;
  const bool regular = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
  std::fclose(file);
  return regular ? 1 : 0;
}

int ext_delete_file(const char* path) { return path && unlink(path) == 0 ? 0 : -1; }

namespace {
constexpr int kAssetNameSize = 120;
char g_asset_name[kAssetNameSize] = "/data/app/com.zqvirola.viewer/base.apk";
Mutex g_asset_mutex;
}  // namespace

void ext_asset_name(const char* name) {
  if (!name) return;
  Lock hold(g_asset_mutex);
  int i = 0;
  for (; i < kAssetNameSize - 1 && name[i]; ++i) g_asset_name[i] = name[i];
  g_asset_name[i] = 0;
}

const char* ext_asset_path() { return g_asset_name; }

}  // namespace zq
