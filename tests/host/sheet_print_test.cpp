// Printed pages of workbooks whose page setup writers left at zero: the footer still shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "samples.h"

namespace zq::test {
namespace {

using zq::testing::BiffBody;
using zq::testing::BiffBuilder;

/// One text cell, a centred footer, and a page setup with this footer margin (inches).
Bytes XlsWithFooter(double footer_margin) {
  BiffBuilder b;
  const int sheet = b.AddSheet(u"Footed");
  b.Record(sheet, 0x0015, BiffBody().Str(u"&CFOOTER FOOTER FOOTER"));
  b.Record(sheet, 0x00A1,
           BiffBody()
               .U16(9)
               .U16(100)
               .U16(1)
               .U16(1)
               .U16(1)
               .U16(0x0002)
               .U16(600)
               .U16(600)
               .F64(0.5)
               .F64(footer_margin)
               .U16(1));
  b.Label(sheet, 0, 0, u"cell");
  return b.Build();
}

/// Dark pixels in the lowest quarter of the page.
int InkNearTheBottom(const Picture& page) {
  int n = 0;
  for (int y = page.height * 3 / 4; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      const uint32_t p = page.pixels[static_cast<size_t>(y) * page.width + x];
      if (std::min({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF}) < 128) ++n;
    }
  return n;
}

TEST(SheetPrint, AFooterShowsWhateverItsMargin) {
  for (double margin : {0.5, 0.0}) {
    SCOPED_TRACE(margin);
    const Picture page = DrawFirstPage(XlsWithFooter(margin));
    ASSERT_EQ(page.status, 0);
    EXPECT_GT(InkNearTheBottom(page), 50);
  }
}

}  // namespace
}  // namespace zq::test
