// Opens the input as a document through the public interface, the way a host does: reads it to
// the end, draws every laid-out page into a small bitmap, asks for the sheets and a few cells,
// and closes. The family is found by content, as for any buffer a host hands over.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "zqviewer.h"

namespace {

// Small pages and a small budget, so that one input takes milliseconds, not seconds.
constexpr int kSide = 40;
constexpr int kMaxPages = 12;
constexpr unsigned kBudget = 96u << 20;
constexpr unsigned kPictureLimit = 1u << 18;

struct Loading {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  ZqViewer* viewer = nullptr;

  // Loading ends with its finished report, or with a failure, after which nothing more comes.
  static void Load(void* self, int, int finished, int status) {
    if (!finished && status == 0) return;
    auto* l = static_cast<Loading*>(self);
    std::lock_guard<std::mutex> hold(l->mutex);
    l->finished = true;
    l->done.notify_all();
  }
  // A wrong password, so that encrypted documents end their loading instead of waiting.
  static void Password(void* self) {
    static const uint16_t kWrong[] = {'x'};
    int status = 0;
    _SetPassword(static_cast<Loading*>(self)->viewer, kWrong, 1, &status);
  }
  void Wait() {
    std::unique_lock<std::mutex> hold(mutex);
    done.wait(hold, [this] { return finished; });
  }
};

void ReadSheets(ZqViewer* viewer) {
  const int sheets = _GetExcelSheetCount(viewer);
  for (int sheet = 0; sheet < sheets && sheet < 4; ++sheet) {
    uint16_t name[64];
    int info = 0;
    if (_GetExcelSheetName(viewer, sheet, nullptr, &info) <= 64)
      _GetExcelSheetName(viewer, sheet, name, &info);
    uint16_t text[64];
    for (int cell = 0; cell < 9; ++cell) _GetCellString(viewer, sheet, cell % 3, cell / 3, text, 64);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  _SetUseableSpace(nullptr, kBudget);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  int status = 0;
  ZqViewer* viewer = _CreateViewer(nullptr, &status);
  if (!viewer) return 0;
  _SetImageMaxSize(viewer, kPictureLimit);
  _SetDisplayDPI(viewer, 50, &status);

  // The library reads the buffer until the document is closed; it gets a copy of its own.
  std::vector<unsigned char> bytes(data, data + size);
  Loading loading;
  loading.viewer = viewer;
  _OpenFileFromBuffer(viewer, bytes.data(), static_cast<unsigned>(bytes.size()), 0, &Loading::Load, nullptr,
                      &Loading::Password, nullptr, &loading, &status);
  if (status == 0) {
    loading.Wait();
    std::vector<uint8_t> pixels(kSide * kSide * 4);
    const int pages = _PageCount(viewer);
    for (int page = 1; page <= pages && page <= kMaxPages; ++page) {
      int width = 0, height = 0;
      _PageImageSize(viewer, page, 10, &width, &height, &status);
      _RendePage_withSize(viewer, page, kSide, kSide, ZQ_COLOR_RGBA32, page & 1, 0, 0, kSide, kSide,
                          pixels.data(), kSide * 4, &status);
    }
    ReadSheets(viewer);
  }
  _CloseFile(viewer, &status);
  _DeleteViewer(viewer, &status);
  return 0;
}
