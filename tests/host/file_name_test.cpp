// A document opened from a path knows its file name, which page headers and footers print; one
// opened over bytes has none.
#include <gtest/gtest.h>

#include <string>

#include "framework/reader/doc_reader.h"
#include "framework/viewer/viewer.h"
#include "host/document/reader_document.h"

namespace zq {
namespace {

// Ends its reading on the first call without loading anything, as the test looks only at the
// names.
class NamedReader final : public _DOC_READER {
 public:
  void Reading(int* err) override {
    *err = 0;
    SetReadingEnded();
  }
};

// Lets the test reach the reader behind the HostDocument it gets back; OpenNamed fills it for each
// case.
Ref<NamedReader> g_opened;

// Ignores the source it is given, so the names the test finds are not set here. Each step runs
// only if the one before it succeeded.
Ref<_DOC_READER> OpenNamed(void* app, const DocumentSource&, std::span<const uint8_t>, int* err) {
  g_opened = Make<NamedReader>(app, err);
  if (!*err) g_opened->DocConstruct(err);
  Ref<_VIEWER> viewer = Make<_VIEWER>(app, err);
  if (!*err) viewer->DocConstruct(err);
  if (*err) return nullptr;
  g_opened->SetViewer(viewer.get());
  return g_opened;
}

// Keeps the low byte of each unit, which is exact only for ASCII names like those in the cases.
std::string Narrow(const Array<uint16_t>& text) {
  std::string out;
  for (uint16_t unit : text.Span()) out += static_cast<char>(unit);
  return out;
}

TEST(DocumentFileName, ComesFromThePathItWasOpenedFrom) {
  static const uint8_t kBytes[] = {'x'};
  struct Case {
    DocumentSource source;
    const char* name;
    const char* directory;
  } cases[] = {
      {{"/data/user/Budget 2026.xlsx"}, "Budget 2026.xlsx", "/data/user"},
      {{"report.doc"}, "report.doc", ""},
      {{nullptr, kBytes, sizeof kBytes}, "", ""},
  };
  for (const Case& c : cases) {
    int err = 0;
    Ref<HostDocument> doc = ReaderOpener<&OpenNamed>(nullptr, c.source, {}, &err);
    ASSERT_EQ(err, 0);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Narrow(g_opened->FileName()), c.name);
    EXPECT_EQ(Narrow(g_opened->Directory()), c.directory);
    // Dropped so the next case cannot read names from this reader.
    g_opened = nullptr;
  }
}

}  // namespace
}  // namespace zq
