// Opens built or real workbooks through the storage filter and reads them to the end.
#pragma once

#include <string>
#include <vector>

#include "base/io/file.h"
#include "base/storage/compound_file.h"
#include "sheet/xls/xls_doc.h"

namespace zq::testing_support {

struct OpenedBook {
  Ref<_XLS_DOC> doc;
  int open_status = ERR_OK;
  int read_status = ERR_OK;  // the first status a reading step gave
  int steps = 0;             // the reading steps taken
  _X_WORKBOOK* book() const { return doc ? doc->Book() : nullptr; }
  _Xls_Sheet* sheet(int i) const { return book() ? book()->SheetAt(i) : nullptr; }

  /// A cell's text as the host reads it; "<none>" for an unknown sheet, empty for a cell
  /// without text.
  std::u16string Cell(int sheet, int col, int row) const {
    uint16_t text[256] = {};
    const int n = book()->GetCellString(sheet, col, row, text, 256);
    if (n == _X_WORKBOOK::kNoSheet) return u"<none>";
    if (n < 0) return u"";
    std::u16string out;
    for (int i = 0; i < 256 && text[i]; ++i) out += static_cast<char16_t>(text[i]);
    return out;
  }
  std::u16string SheetName(int sheet, int* kind = nullptr) const {
    int info = 0;
    const int n = book()->GetSheetName(sheet, nullptr, &info);
    if (n < 0) return u"<none>";
    std::vector<uint16_t> name(static_cast<size_t>(n) + 1);
    book()->GetSheetName(sheet, name.data(), &info);
    if (kind) *kind = info;
    return std::u16string(name.begin(), name.begin() + n);
  }
};

/// Runs reading steps until reading ends.
inline int ReadAll(_XLS_DOC* doc, int limit = 10000000, int* steps = nullptr) {
  int first = ERR_OK;
  for (int n = 0; !doc->IsReadingEnded() && n < limit; ++n) {
    if (steps) ++*steps;
    int err = ERR_OK;
    doc->Reading(&err);
    if (err && !first) first = err;
  }
  return first;
}

/// Opens a compound file's bytes (which must outlive the result) on its workbook stream, as
/// the storage filter does, and runs up to `steps` reading steps.
inline OpenedBook OpenBook(const std::vector<uint8_t>& bytes, int steps = 10000000) {
  OpenedBook o;
  int err = ERR_OK;
  Ref<_File> file = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, &err);
  Ref<_RootStorage> root = err ? nullptr : _RootStorage::OpenStorageFile(nullptr, file.get(), &err);
  Owned<_StgPrtyFinder> finder = err ? nullptr : root->CreatePrtyFinder(&err);
  bool more = false;
  if (finder) finder->EnumFirst(&more);
  while (more && !err && !o.doc) {
    Ref<_StgPrty> entry = finder->EnumNext(&more, &err);
    if (err || !entry) break;
    if (SameStorageName(entry->GetName(), _XLS_DOC::c_Excel_Workbook) ||
        SameStorageName(entry->GetName(), _XLS_DOC::c_Excel_Book))
      o.doc = _XLS_DOC::New(nullptr, root.get(), *entry, &err);
  }
  o.open_status = err;
  if (o.doc) o.read_status = ReadAll(o.doc.get(), steps, &o.steps);
  return o;
}

}  // namespace zq::testing_support
