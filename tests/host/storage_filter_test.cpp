// The storage filter: which stream of a compound file chooses the family.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/io/file.h"
#include "base/storage/compound_file.h"
#include "framework/reader/doc_reader.h"
#include "framework/viewer/viewer.h"
#include "host/detect/openers.h"
#include "host/detect/storage_filter.h"
#include "support/compound_file_builder.h"
#include "zqviewer.h"

namespace zq {
namespace {

std::u16string g_picked;

// The name is a template argument, so each family gets a distinct function with the same signature
// and no state to pass in.
template <const char16_t* kName>
Ref<_DOC_READER> Pick(void* app, _Storage*, _StgPrty*, int* err) {
  g_picked = kName;
  return Make<_DOC_READER>(app, err);
}
Ref<_DOC_READER> Broken(void*, _Storage*, _StgPrty*, int* err) {
  *err = ERR_CORRUPT;
  return nullptr;
}
// Fails with no reader and a status of 0, which the caller has to turn into an error: the case
// using it expects ZQ_ERR_FAILED.
Ref<_DOC_READER> Silent(void*, _Storage*, _StgPrty*, int* err) {
  *err = 0;
  return nullptr;
}
// A refusal with status 0 means "not this format" rather than a failure, so the FileHeader case
// ends as ZQ_ERR_UNKNOWN_FORMAT.
bool Refuse(void*, _Storage*, _StgPrty*, int* err) {
  *err = 0;
  return false;
}

// Named arrays, because a string literal cannot be the argument of a pointer template parameter.
constexpr char16_t kWord[] = u"word", kSheet[] = u"sheet", kHwp[] = u"hwp";
// Book is the fallback row: with Book and WordDocument both present the word opener wins, even
// when Book was added first.
const StorageOpener kTable[] = {
    {u"WordDocument", StreamRole::kMain, &Pick<kWord>},
    {u"Workbook", StreamRole::kMain, &Pick<kSheet>},
    {u"Book", StreamRole::kMainOrLater, &Pick<kSheet>},
    {u"EncryptionInfo", StreamRole::kEncrypted, nullptr},
    {u"FileHeader", StreamRole::kChecked, &Pick<kHwp>, &Refuse},
};
// Readers that cannot be built: over "Book" with a status, over "Workbook" without one.
const StorageOpener kBrokenBook[] = {
    {u"WordDocument", StreamRole::kMain, &Pick<kWord>},
    {u"Book", StreamRole::kMainOrLater, &Broken},
    {u"Workbook", StreamRole::kMain, &Silent},
};

struct Case {
  const char* name;
  std::vector<std::u16string> streams;
  int status;
  std::u16string picked;
  std::span<const StorageOpener> table = kTable;
};

TEST(StorageFilter, StreamNamesChooseTheFamily) {
  const Case cases[] = {
      {"book, then word", {u"Book", u"WordDocument"}, 0, u"word"},
      {"book alone", {u"Book", u"SummaryInformation"}, 0, u"sheet"},
      {"encrypted package", {u"EncryptionInfo", u"EncryptedPackage"}, ZQ_ERR_PASSWORD_REQUIRED, u""},
      {"file header that is not hwp", {u"FileHeader", u"BodyText"}, ZQ_ERR_UNKNOWN_FORMAT, u""},
      {"nothing known", {u"Contents", u"Other"}, ZQ_ERR_UNKNOWN_FORMAT, u""},
      {"broken book, then word", {u"Book", u"WordDocument"}, 0, u"word", kBrokenBook},
      {"broken book alone", {u"Book", u"Other"}, ZQ_ERR_CORRUPT, u"", kBrokenBook},
      {"a reader that fails silently", {u"Workbook"}, ZQ_ERR_FAILED, u"", kBrokenBook},
      // Some writers store the names in another case; the programs that made them still open them.
      {"lower-case word stream", {u"worddocument"}, 0, u"word"},
      {"upper-case book, then workbook", {u"BOOK", u"workBook"}, 0, u"sheet"},
  };
  for (const Case& c : cases) {
    testing::CompoundFileBuilder builder;
    for (const auto& stream : c.streams) builder.AddStream(stream, std::string("data"));
    const std::vector<uint8_t> bytes = builder.Build();
    int err = 0;
    Ref<_File> file = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, &err);
    ASSERT_EQ(err, 0);
    Ref<_RootStorage> storage = _RootStorage::OpenStorageFile(nullptr, file.get(), &err);
    ASSERT_EQ(err, 0) << c.name;
    // Cleared so that a name left by the previous case cannot pass for this one's pick.
    g_picked.clear();
    Ref<_DOC_READER> reader = OpenStorageReader(nullptr, storage.get(), c.table, &err);
    EXPECT_EQ(err, c.status) << c.name;
    EXPECT_EQ(reader.get() != nullptr, c.status == 0) << c.name;
    if (c.status == 0) {
      EXPECT_TRUE(g_picked == c.picked) << c.name;
    }
  }
}

TEST(StorageFilter, EncryptedOfficeFilesAreRefusedThroughTheInterface) {
  SetOpenersForTesting({});
  testing::CompoundFileBuilder builder;
  builder.AddStream(u"EncryptionInfo", std::string("info")).AddStream(u"EncryptedPackage", std::string("x"));
  std::vector<uint8_t> bytes = builder.Build();
  int status = -1;
  ZqViewer* viewer = _CreateViewer(nullptr, &status);
  // No callbacks are passed, so the need for a password must come back in the status of the open
  // call itself.
  _OpenFileFromBuffer(viewer, bytes.data(), static_cast<unsigned>(bytes.size()), 0, nullptr, nullptr, nullptr,
                      nullptr, nullptr, &status);
  EXPECT_EQ(status, ZQ_ERR_PASSWORD_REQUIRED);
  _DeleteViewer(viewer, &status);
}

}  // namespace
}  // namespace zq
