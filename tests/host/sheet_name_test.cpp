// Sheet names reach the host through buffers of a known size: a longer name is cut to the
// room while its whole length is returned.
#include <gtest/gtest.h>

#include "framework/reader/doc_reader.h"
#include "framework/viewer/viewer.h"
#include "host/document/reader_document.h"

namespace zq {
namespace {

constexpr int kNameLength = 700;  // workbook parts put no bound on a sheet's name

class LongSheetViewer final : public _VIEWER {
 public:
  int ViewerType() override { return VIEWER_TYPE_XLS; }
  int GetSheetName(int sheet, uint16_t* name, int* info) override {
    if (sheet != 0) return -1;
    if (info) *info = 0x0102;
    for (int i = 0; name && i < kNameLength; ++i) name[i] = static_cast<uint16_t>('a' + i % 26);
    return kNameLength;
  }
};

class SheetReader final : public _DOC_READER {
 public:
  void Reading(int* err) override {
    *err = 0;
    SetReadingEnded();
  }
};

TEST(SheetName, IsCutToTheRoomAndKeepsItsLength) {
  int err = 0;
  Ref<SheetReader> reader = Make<SheetReader>(nullptr, &err);
  reader->DocConstruct(&err);
  Ref<LongSheetViewer> viewer = Make<LongSheetViewer>(nullptr, &err);
  viewer->DocConstruct(&err);
  reader->SetViewer(viewer.get());
  ASSERT_EQ(err, 0);
  Ref<HostDocument> doc = HostDocumentOf(nullptr, reader, nullptr, &err);
  ASSERT_EQ(err, 0);

  struct Case {
    int capacity, copied;
  } cases[] = {{8, 8}, {kNameLength, kNameLength}, {kNameLength + 5, kNameLength}};
  for (const Case& c : cases) {
    std::vector<uint16_t> buffer(kNameLength + 10, 0xFFFF);
    int info = 0;
    EXPECT_EQ(doc->SheetName(0, buffer.data(), c.capacity, &info), kNameLength) << c.capacity;
    EXPECT_EQ(info, 0x0102);
    for (int i = 0; i < c.copied; ++i) ASSERT_EQ(buffer[i], 'a' + i % 26) << c.capacity << " at " << i;
    EXPECT_EQ(buffer[c.copied], 0xFFFF) << "written past the room of " << c.capacity;
  }
  EXPECT_EQ(doc->SheetName(1, nullptr, 0, nullptr), -1);
}

}  // namespace
}  // namespace zq
