// A viewer with a font and a recording device, on which tests draw charts through the drawing
// node that a page would make for them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "chart/draw/chart_drawer.h"
#include "sheet/viewer/xls_viewer.h"
#include "support/chart_dc.h"

namespace zq::testing {

struct ChartCanvas {
  static constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr int kWidth = 3000, kHeight = 2000;

  ChartCanvas() {
    viewer = _XLS_VIEWER::New(nullptr, &err);
    viewer->SetFontPath(kFont, &err);
    dc = ChartRecordingDC::New(&err);
    dc->SetDevideDPI(600, &err);
    dc->setIndexColor(viewer->Workbook()->ColorTable(), 0);
  }
  /// Draws `chart` in the box until its node ends.
  void Draw(_XLS_CHART* chart, _DC* device = nullptr, int x = 0, int y = 0, int w = kWidth, int h = kHeight) {
    if (!device) device = dc.get();
    Owned<_DRAW_Hcy> node = chart->NewDrawNode(viewer.get(), x, y, w, h, &err);
    ASSERT_EQ(err, 0);
    _DRAW_Hcy* n = node.release();
    int step = 0;
    for (int calls = 0; n && calls < 100; ++calls) {
      n = n->DoDraw(device, &step, &err);
      ASSERT_EQ(err, 0);
    }
    EXPECT_EQ(n, nullptr);
  }
  /// Fills in the automatic colour of series (or point) n.
  std::vector<ChartRecordingDC::Call> Fills(int n) const {
    std::vector<ChartRecordingDC::Call> out;
    const int colour = dc->XlsIndexColor(kAutoFillBase + n);
    for (const auto& c : dc->Of('f'))
      if (c.colour == colour) out.push_back(c);
    return out;
  }
  /// Strokes in `colour` of paths with `points` points (any number for 0).
  std::vector<ChartRecordingDC::Call> Strokes(int colour, int points = 0, char kind = 'l') const {
    std::vector<ChartRecordingDC::Call> out;
    for (const auto& c : dc->Of(kind))
      if (c.colour == colour && (!points || c.points == points)) out.push_back(c);
    return out;
  }

  int err = 0;
  Ref<_XLS_VIEWER> viewer;
  Ref<ChartRecordingDC> dc;
};

}  // namespace zq::testing
