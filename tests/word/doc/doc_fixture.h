// Opens built or real .doc files with the reader and reads them to the end.
#pragma once

#include <string>
#include <vector>

#include "base/io/file.h"
#include "base/storage/compound_file.h"
#include "word/doc/doc_reader.h"
#include "word/model/table_nodes.h"

namespace zq::testing_support {

/// A reader over a compound file's bytes (which must outlive it); null when it cannot open.
inline Ref<_W_DOC> OpenDoc(const std::vector<uint8_t>& bytes, int* err) {
  *err = ERR_OK;
  Ref<_File> file = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, err);
  if (*err) return nullptr;
  Ref<_RootStorage> root = _RootStorage::OpenStorageFile(nullptr, file.get(), err);
  if (*err) return nullptr;
  Owned<_StgPrtyFinder> finder = root->CreatePrtyFinder(err);
  if (*err) return nullptr;
  bool more = false;
  finder->EnumFirst(&more);
  while (more) {
    Ref<_StgPrty> entry = finder->EnumNext(&more, err);
    if (*err) return nullptr;
    if (entry->GetName() == u"WordDocument") return _W_DOC::New(nullptr, root.get(), *entry, err);
  }
  return Fail(err, ERR_UNKNOWN_FORMAT, Ref<_W_DOC>());
}

/// Runs reading steps until reading ends; answers the first status other than 0 (the steps go on
/// only while none came). `steps` counts the calls.
inline int ReadAll(_W_DOC* doc, int* steps = nullptr, int limit = 1000000) {
  int first = ERR_OK;
  int n = 0;
  while (!doc->IsReadingEnded() && n < limit) {
    int err = ERR_OK;
    doc->Reading(&err);
    ++n;
    if (err && !first) first = err;
    if (err && err != ERR_PASSWORD_REQUIRED) break;
  }
  if (steps) *steps = n;
  return first;
}

/// The text of a paragraph slice in UTF-16, marks included.
inline std::u16string TextOf(const _W_BASE_PARA* node) {
  if (!node || !node->IsTextPara()) return u"";
  const _W_TEXT_PARA* para = static_cast<const _W_TEXT_PARA*>(node);
  std::u16string out;
  for (int i = 0; i < para->Length(); ++i) out += static_cast<char16_t>(para->CharAt(i));
  return out;
}

/// The texts of a chain of nodes: text paragraphs as they stand, rows as "[cell|cell]" of their
/// cells' texts, nested rows alike.
inline std::u16string Outline(const _W_BASE_PARA* first) {
  std::u16string out;
  for (const _W_BASE_PARA* p = first; p; p = p->Next()) {
    if (p->IsTable()) {
      out += u"[";
      const _W_TABLE_PARA* row = static_cast<const _W_TABLE_PARA*>(p);
      for (const _W_CELL_PARA* cell = row->BeginCell(); cell; cell = cell->NextCell()) {
        if (cell != row->BeginCell()) out += u"|";
        out += Outline(cell->FirstPara());
      }
      out += u"]";
    } else {
      out += TextOf(p);
    }
  }
  return out;
}

/// The run holding character `i` of a text paragraph.
inline const _W_BASE_CHAR* RunAt(const _W_BASE_PARA* node, int i) {
  const _W_TEXT_PARA* para = static_cast<const _W_TEXT_PARA*>(node);
  int at = 0;
  for (const _W_BASE_CHAR* run = para->FirstRun(); run; run = run->Next()) {
    const int from = run == para->FirstRun() ? para->FirstOffset() : 0;
    const int to = run == para->LastRun() ? para->EndOffset() : run->Length();
    if (i < at + (to - from)) return run;
    at += to - from;
    if (run == para->LastRun()) break;
  }
  return nullptr;
}

inline std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c == u'\r' ? '/' : (c == 7 ? '#' : (c < 128 ? static_cast<char>(c) : '?'));
  return out;
}

}  // namespace zq::testing_support
