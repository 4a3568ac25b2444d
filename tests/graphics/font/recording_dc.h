// A device that records the glyph calls it gets, for font tests.
#pragma once

#include <string>
#include <vector>

#include "graphics/device/dc.h"

namespace zq {

class RecordingDC final : public _DC {
 public:
  struct Call {
    char kind;  // 'h' upright, 'r' turned 90, 'l' turned 270
    float x, y;
    int w, rows;
    int colour;  // -1 the glyph fill source's
    int mark;
    float markX, markY;  // the mark's centre, device pixels
  };

  /// 600 dpi at 100%: one document unit is one pixel.
  RecordingDC() {
    width_ = 4000;
    height_ = 4000;
  }
  void Setup(int dpi = 600) {
    int err = 0;
    SetDevideDPI(dpi, &err);
    SetDeviceZoom(100, &err);
  }

  void SetGlyphPalette(int colour) override { glyphColour = colour; }
  void DrawGlyph(float x, float y, const unsigned char* bits, int w, int h, int pitch, int mark, float mx,
                 float my, float mr, int* err) override {
    Add('h', x, y, w, h, -1, mark, mx, my, err);
  }
  void DrawGlyph(float x, float y, const unsigned char* bits, int w, int h, int pitch, int mark, float mx,
                 float my, float mr, int colour, int* err) override {
    Add('h', x, y, w, h, colour, mark, mx, my, err);
  }
  void DrawRotateGlyph(int x, int y, const unsigned char* bits, int w, int h, int pitch, int mark, float mx,
                       float my, float mr, int* err) override {
    Add('r', x, y, w, h, -1, mark, mx, my, err);
  }
  void DrawRotateGlyph(int x, int y, const unsigned char* bits, int w, int h, int pitch, int mark, float mx,
                       float my, float mr, int colour, int* err) override {
    Add('r', x, y, w, h, colour, mark, mx, my, err);
  }
  void DrawRotate270Glyph(int x, int y, const unsigned char* bits, int w, int h, int pitch, int mark,
                          float mx, float my, float mr, int* err) override {
    Add('l', x, y, w, h, -1, mark, mx, my, err);
  }
  void DrawRotate270Glyph(int x, int y, const unsigned char* bits, int w, int h, int pitch, int mark,
                          float mx, float my, float mr, int colour, int* err) override {
    Add('l', x, y, w, h, colour, mark, mx, my, err);
  }

  std::vector<Call> calls;
  int glyphColour = -2;
  int64_t coverage = 0;   // sum of the coverage bytes drawn, so blank glyphs show
  int failing_call = -1;  // the call (0 the first) that reports a shortage

 private:
  void Add(char kind, float x, float y, int w, int h, int colour, int mark, float mx, float my, int* err) {
    calls.push_back({kind, x, y, w, h, colour, mark, mx, my});
    *err = static_cast<int>(calls.size()) - 1 == failing_call ? ERR_NO_MEMORY : 0;
  }
};

}  // namespace zq
