// A raster device of one pixel per document unit over a white RGB buffer, and a document with
// border and shading records, for the drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model_fixture.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/colour/index_color.h"
#include "graphics/device/image_dc.h"
#include "word/model/document.h"

namespace zq::testing_support {

struct Canvas {
  Canvas(int w, int h) : width(w), height(h) {
    int err = 0;
    dc = _IMAGE_DC::NewDC(nullptr, w, h, COLOR_RGB24, &err);
    EXPECT_EQ(err, 0);
    dc->SetDevideDPI(600, &err);
    dc->Start();
    dc->ResetClip(0);
    table = _WIndexColor::New(nullptr, &err);
    dc->setIndexColor(table.get(), 1);
    Clear();
  }
  void Clear() {
    for (int y = 0; y < height; ++y) std::fill_n(dc->Bits() + y * dc->WidthBytes(), width * 3, 0xFF);
  }
  /// The pixel as a colour word 0x00BBGGRR.
  int At(int x, int y) const {
    const unsigned char* p = dc->Bits() + y * dc->WidthBytes() + x * 3;
    return p[0] | p[1] << 8 | p[2] << 16;
  }
  bool Ink(int x, int y) const { return At(x, y) != 0xFFFFFF; }
  /// Row y from x0 to x1 as '#' (not white) and '.'.
  std::string Row(int y, int x0, int x1) const {
    std::string s;
    for (int x = x0; x <= x1; ++x) s += Ink(x, y) ? '#' : '.';
    return s;
  }
  std::string Column(int x, int y0, int y1) const {
    std::string s;
    for (int y = y0; y <= y1; ++y) s += Ink(x, y) ? '#' : '.';
    return s;
  }
  int InkCount(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += Ink(x, y);
    return n;
  }

  int width, height;
  Ref<_IMAGE_DC> dc;
  Ref<_WIndexColor> table;
};

/// An Office viewer of the Word family, for the underline strokes.
class WordTestViewer final : public _MS_VIEWER {
 public:
  static Ref<WordTestViewer> New(int* err) {
    Ref<WordTestViewer> viewer = Make<WordTestViewer>(nullptr, err);
    if (*err) return nullptr;
    viewer->MSConstruct(err);
    return *err ? nullptr : viewer;
  }
  int ViewerType() override { return 3; }
};

/// A document whose source answers like a finished .doc reader.
struct DrawDoc {
  DrawDoc() {
    int err = 0;
    doc = _W_DOCUMENT::New(nullptr, &source, &err);
    EXPECT_EQ(err, 0);
  }
  int Brc(int type, int width8, int cv = 0, int space = 0) {
    int err = 0;
    Ref<_W_BRC> brc = _W_BRC::New(nullptr, &err);
    brc->brcType = static_cast<uint8_t>(type);
    brc->dptLineWidth = static_cast<uint8_t>(width8);
    brc->cv = cv;
    brc->dptSpace = static_cast<uint8_t>(space);
    return doc->AddBrc(brc.get(), &err);
  }
  int Shd(int ipat, int32_t fore, int32_t back, int icoFore = 0, int icoBack = 0) {
    int err = 0;
    Ref<_W_SHD> shd = _W_SHD::New(nullptr, &err);
    shd->ipat = static_cast<uint16_t>(ipat);
    shd->cvFore = fore;
    shd->cvBack = back;
    shd->icoFore = static_cast<uint8_t>(icoFore);
    shd->icoBack = static_cast<uint8_t>(icoBack);
    return doc->AddShd(shd.get(), &err);
  }

  /// An interned copy of the base character properties changed by `edit`.
  template <class F>
  _W_CHAR_STYLE* Char(F edit) {
    int err = 0;
    Ref<_W_CHAR_STYLE> props = doc->BaseCStyle()->CloneRecord(&err);
    edit(*props);
    Ref<_W_CHAR_STYLE> interned = doc->InternChar(props.get());
    return interned.get();
  }

  DocSource source;
  Owned<_W_DOCUMENT> doc;
};

}  // namespace zq::testing_support
