// Every hostile document of the table opens and draws its first page, or ends in a status of the
// interface; loading then ends and page 1 draws again with what was decoded late: within the
// memory budget, without printing, and giving back every byte it took. Where page 1 has content
// in sight, it is drawn: a case the readers drop before layout stresses nothing. How long each
// takes to its first page is measured by bench_hostile, not asserted here.
#include <gtest/gtest.h>

#include "base/platform/memory.h"
#include "hostile_cases.h"

namespace zq::test {
namespace {

constexpr int kPublicStatus = ZQ_ERR_FAILED | ZQ_ERR_NO_MEMORY | ZQ_ERR_NO_IMAGE_MEMORY |
                              ZQ_ERR_BAD_ARGUMENT | ZQ_ERR_UNKNOWN_FORMAT | ZQ_ERR_OLD_FILE_VERSION |
                              ZQ_ERR_CORRUPT | ZQ_ERR_NOT_SUPPORTED | ZQ_ERR_FONT_ENGINE | ZQ_ERR_FONT_FILE |
                              ZQ_ERR_ENCRYPTED | ZQ_ERR_PAGE_INCOMPLETE;

bool IsPublicStatus(int status) { return status >= 0 && (status & ~kPublicStatus) == 0; }

TEST(Hostile, EachDocumentEndsInAPageOrAStatusAndKeepsNoMemory) {
  // A document of each format first fills the process-wide caches (fonts, code pages).
  for (const Sample& sample : kSamples) hostile::OpenToFirstPage(sample.build(1));
  for (const hostile::Case& c : hostile::kCases) {
    if (!c.asserted) continue;
    SCOPED_TRACE(c.name);
    const Bytes bytes = c.build();
    const uint64_t before = ext_bytes_in_use();
    ::testing::internal::CaptureStderr();
    const hostile::Outcome out = hostile::OpenToFirstPage(bytes, true, c.file_name);
    EXPECT_TRUE(IsPublicStatus(out.open)) << out.open;
    if (out.open == 0) {
      EXPECT_TRUE(out.first_page || out.finished) << "no page and loading never ended";
      EXPECT_TRUE(IsPublicStatus(out.load)) << out.load;
      if (!out.first_page) {
        EXPECT_NE(out.load, 0) << "loading ended with no page and no status";
      }
      EXPECT_TRUE(out.draw == -1 || IsPublicStatus(out.draw)) << out.draw;
      EXPECT_TRUE(out.ended) << "loading never ended";
      EXPECT_TRUE(IsPublicStatus(out.end_load)) << out.end_load;
      EXPECT_TRUE(out.end_draw == -1 || IsPublicStatus(out.end_draw)) << out.end_draw;
    }
    if (c.shows == hostile::Shows::kMarks) {
      EXPECT_EQ(out.open, 0);
      EXPECT_GT(out.end_marks, 0) << "page 1 drew nothing of its content";
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ext_bytes_in_use(), before) << "bytes were kept";
  }
}

// The PDF engine's glyph reader adds glyphs until the budget is spent: the page ends in a
// shortage, and soon, since the growing glyph run is not copied at every step.
TEST(Hostile, AnXpsPageOfEndlessGlyphsEndsInAShortage) {
  const hostile::Outcome out = hostile::OpenToFirstPage(hostile::XpsEndlessIndices(), true, "endless.xps");
  ASSERT_EQ(out.open, 0);
  EXPECT_TRUE(out.ended);
  EXPECT_NE(out.end_draw & ZQ_ERR_NO_MEMORY, 0) << out.end_draw;
}

}  // namespace
}  // namespace zq::test
