// Opens built presentations on their "PowerPoint Document" stream, as the storage filter does,
// and reads them to the end.
#pragma once

#include <vector>

#include "base/io/file.h"
#include "base/storage/compound_file.h"
#include "present/ppt/ppt_doc.h"
#include "support/officeart_builder.h"

namespace zq::testing_support {

constexpr const char* kDeckFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct OpenedDeck {
  Ref<_PPT_DOC> doc;
  Ref<_RootStorage> root;
  int open_status = ERR_OK;
  int read_status = ERR_OK;  // the first status a reading step gave
  int steps = 0;
  _PPT_VIEWER* viewer() const { return doc ? doc->PptViewer() : nullptr; }
};

/// Starts a slide drawing (its first shape describes the group) and opens one text shape
/// anchored at left 48, top 48, right 528, bottom 288 master units. The caller adds the shape's
/// client records and closes its container, the group and the drawing: `End()` three times.
inline OfficeArtBuilder& BeginTextShape(OfficeArtBuilder& b) {
  b.Begin(0xF002).Atom(0xF008, 0, OfficeArtBuilder::Ints({2, 1026}));
  b.Begin(0xF003).Begin(0xF004).GroupBox(0, 0, 0, 0).Shape(0, 1024, 0x5).End();
  b.Begin(0xF004).Shape(202, 1025, 0xA00);
  return b.Atom(0xF010, 0, {48, 0, 48, 0, 0x10, 0x02, 0x20, 0x01});
}

/// Opens a compound file's bytes, which must outlive the result.
inline OpenedDeck OpenDeck(const std::vector<uint8_t>& bytes, int limit = 100000) {
  OpenedDeck o;
  int err = ERR_OK;
  Ref<_File> file = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, &err);
  o.root = err ? nullptr : _RootStorage::OpenStorageFile(nullptr, file.get(), &err);
  Owned<_StgPrtyFinder> finder = err ? nullptr : o.root->CreatePrtyFinder(&err);
  bool more = false;
  if (finder) finder->EnumFirst(&more);
  while (more && !err && !o.doc) {
    Ref<_StgPrty> entry = finder->EnumNext(&more, &err);
    if (err || !entry) break;
    if (entry->GetName() == _PPT_DOC::c_Main) {
      Ref<_DOC_READER> reader = _PPT_DOC::Open(nullptr, o.root.get(), entry.get(), &err);
      o.doc = Ref<_PPT_DOC>(static_cast<_PPT_DOC*>(reader.get()));
    }
  }
  o.open_status = err;
  if (!o.doc) return o;
  // Text is laid out as it is read, so the font comes first.
  o.viewer()->SetFontPath(kDeckFont, &err);
  for (; !o.doc->IsReadingEnded() && o.steps < limit; ++o.steps) {
    int step = ERR_OK;
    o.doc->Reading(&step);
    if (step && !o.read_status) o.read_status = step;
  }
  return o;
}

}  // namespace zq::testing_support
