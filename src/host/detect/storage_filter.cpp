#include "host/detect/storage_filter.h"

#include "base/storage/compound_file.h"
#include "framework/reader/doc_reader.h"
#include "hwp/read/hwp_open.h"
#include "present/ppt/ppt_doc.h"
#include "sheet/xls/xls_doc.h"
#include "word/doc/doc_reader.h"

namespace zq {
namespace {

// One line per stream name.
constexpr StorageOpener kStorageOpeners[] = {
    {u"WordDocument", StreamRole::kMain, &_W_DOC::Open},
    {u"Workbook", StreamRole::kMain, &_XLS_DOC::Open},
    {u"PowerPoint Document", StreamRole::kMain, &_PPT_DOC::Open},
    {u"Book", StreamRole::kMainOrLater, &_XLS_DOC::Open},
    {u"EncryptionInfo", StreamRole::kEncrypted, nullptr},
    {u"FileHeader", StreamRole::kChecked, &HwpOpenStorage, &HwpIsDocumentStream},
};

const StorageOpener* Find(std::span<const StorageOpener> openers, std::u16string_view name) {
  for (const StorageOpener& opener : openers) {
    if (SameStorageName(opener.name, name)) return &opener;
  }
  return nullptr;
}

}  // namespace

Ref<_DOC_READER> OpenStorageReader(void* app, _Storage* storage, int* err) {
  return OpenStorageReader(app, storage, kStorageOpeners, err);
}

Ref<_DOC_READER> OpenStorageReader(void* app, _Storage* storage, std::span<const StorageOpener> openers,
                                   int* err) {
  Owned<_StgPrtyFinder> finder = storage->CreatePrtyFinder(err);
  if (*err) return nullptr;
  bool more = false;
  finder->EnumFirst(&more);
  if (!more) return Fail(err, ERR_FAILED, nullptr);  // an empty storage
  Ref<_DOC_READER> reader;
  int status = ERR_UNKNOWN_FORMAT;
  while (more) {
    int step = 0;
    Ref<_StgPrty> entry = finder->EnumNext(&more, &step);
    if (step) {
      status = step;
      break;
    }
    if (entry->Type() != STGTY_STREAM) continue;
    const StorageOpener* opener = Find(openers, entry->GetName());
    if (!opener) continue;
    if (opener->role == StreamRole::kEncrypted) {
      reader.reset();
      status = ERR_PASSWORD_REQUIRED;
      break;
    }
    if (opener->role == StreamRole::kChecked) {
      const bool accepted = opener->accepts(app, storage, entry.get(), &step);
      if (step) {
        status = step;
        break;
      }
      if (!accepted) continue;
    }
    reader = opener->open(app, storage, entry.get(), &step);
    // A reader that could not be built and said nothing has failed all the same.
    status = reader || step ? step : ERR_FAILED;
    if (status) reader.reset();
    // A main stream that a later one may replace does not end the walk, even when its reader
    // fails: its status stands only if nothing after it opens.
    if (opener->role != StreamRole::kMainOrLater) break;
  }
  // A walk that ends without a reader never reports success.
  if (!reader && status == 0) status = ERR_UNKNOWN_FORMAT;
  if (status) return Fail(err, status, nullptr);
  *err = 0;
  return reader;
}

}  // namespace zq
