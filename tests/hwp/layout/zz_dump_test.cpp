/*
 * Prints the layout of the first three pages of the document whose path is in ZQ_DUMP, and is
 * skipped when that variable is unset. The file is opened as a storage, read to the end in steps,
 * and then each page's text area, tables, objects and lines go to standard output. It holds no
 * expectations, so the output is meant to be read.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "base/io/file.h"
#include "base/storage/compound_file.h"
#include "hwp/layout/pages.h"
#include "hwp/model/table.h"
#include "hwp/read/hwp_doc.h"
#include "hwp/view/hwp_viewer.h"
namespace zq {
TEST(ZzDump, File) {
  const char* path = std::getenv("ZQ_DUMP");
  if (!path) GTEST_SKIP();
  int err = 0;
  Ref<_File> f = F_File::Open(nullptr, path, &err);
  Ref<_RootStorage> root = _RootStorage::OpenStorageFile(nullptr, f.get(), &err);
  Ref<_DOC_READER> r = _HWP_DOC::OpenFile(nullptr, root.get(), nullptr, &err);
  auto* doc = static_cast<_HWP_DOC*>(r.get());
  // The step limit ends the loop even if reading never finishes. The turn on the document lock
  // lasts one pass.
  for (int i = 0; i < 100000 && !doc->IsReadingFinished(); ++i) {
    DocumentLock::Turn turn(doc->DocLock());
    doc->IdleProgress(100, &err);
  }
  // Pages are numbered from 1.
  for (int n = 1; n <= doc->Viewer()->PageCount() && n <= 3; ++n) {
    auto* p = static_cast<const _HWP_PAGE*>(doc->Viewer()->GetPage(n));
    printf("page %d %dx%d text %d,%d %dx%d lines %d\n", n, p->width, p->height, p->text_left, p->text_top, p->text_width, p->text_height, p->lines.Size());
    for (auto& t : p->tables) printf(" table at %d,%d [%d,%d) h %d props %x inline %d\n", t.x, t.y, t.from, t.to, t.layout->height, t.table->place.properties, (int)(t.table->place.properties & 1));
    for (auto& o : p->objects) printf(" obj at %d,%d %dx%d props %x\n", o.x, o.y, o.width, o.height, o.object->place.properties);
    int k = 0;
    // Stops printing after 12 lines; the page's heading gives the full number.
    for (auto& l : p->lines) { if (k++ < 12) printf(" line y %d+%d h %d base %d x %d items %d..%d\n", l.y, l.line->y, l.line->height, l.line->baseline, l.x, l.line->start, l.line->end); }
  }
}
}
