#include "base/platform/memory.h"
#include "pdf_support.h"

namespace zq::testing {
namespace {

// Any one allocation may fail, inside the engine or ours: opening, loading and drawing then end
// with a status or draw the page, never crash, and a drawing never reports success over a page
// it could not draw.
TEST(PdfMemory, EveryAllocationMayFail) {
  const std::string bytes =
      BuildPdf({{200, 200, BlackBox(0, 100, 100, 100) + TextAt(10, 20, "Short of memory")}, {100, 100, ""}});
  for (int n = 1; n < 3000; n += (n < 200 ? 1 : 7)) {
    ::zq::testing::FailAllocationAfter(n);
    int err = 0;
    OpenedPdf pdf = OpenPdf(bytes, &err);
    if (err == 0) {
      LoadAll(pdf.doc.get());
      EXPECT_TRUE(pdf.doc->IsReadingFinished()) << n;
      if (pdf.doc->Viewer()->PageCount() >= 1) {
        Picture picture = DrawPage(pdf.doc.get(), 1, 100, 200, 200);
        if (picture.status == 0) {
          EXPECT_TRUE(picture.IsDark(10, 10)) << n;
          EXPECT_TRUE(picture.IsWhite(150, 150)) << n;
        }
      }
    } else {
      EXPECT_TRUE(err == ERR_NO_MEMORY || err == ERR_CORRUPT) << n << " " << err;
    }
    ::zq::testing::FailAllocationAfter(0);
  }
}

}  // namespace
}  // namespace zq::testing
