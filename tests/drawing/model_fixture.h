// Shared pieces of the drawing tests: an Office viewer, a walker that keeps what it is handed,
// and a device that records what is drawn.
#pragma once

#include <vector>

#include "drawing/model/draw_object.h"
#include "drawing/records/drawobj_reader.h"
#include "drawing/records/shape_maker.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/colour/palette.h"
#include "graphics/device/dc.h"
#include "graphics/device/line_style.h"
#include "graphics/geometry/path.h"

namespace zq::testing_support {

class TestViewer final : public _MS_VIEWER {
 public:
  static Ref<TestViewer> New(int* err) {
    Ref<TestViewer> viewer = Make<TestViewer>(nullptr, err);
    if (*err) return nullptr;
    viewer->MSConstruct(err);
    return *err ? nullptr : viewer;
  }
  int ViewerType() override { return VIEWER_TYPE_PPT; }
  bool RotatedShapeToggle() override { return rotate_toggle; }
  bool HasString(_TEXT_STYLE*, _DRAW_ITEM*) override { return has_text; }
  void AddBookmark(_STRING*, int* err) override {
    *err = ERR_OK;
    ++bookmarks;
  }
  int NextShapeId(_STRING*) override { return named_shape; }
  bool rotate_toggle = false;
  bool has_text = false;
  int named_shape = -1;
  int bookmarks = 0;
};

class KeepingReader final : public _DRAWOBJ_READER {
 public:
  void ClientAddDrawObject(_DRAW_BASE* object, int* err) override {
    *err = ERR_OK;
    objects.push_back(Ref<_DRAW_BASE>(object));
  }
  std::vector<Ref<_DRAW_BASE>> objects;
};

/// Walks a whole record stream as the readers do, with the viewer the reader was given; the
/// last status.
inline int WalkAll(_DRAWOBJ_READER* reader, const std::vector<uint8_t>& bytes) {
  int err = ERR_OK;
  reader->WalkAll(reader->Viewer(), std::span<const uint8_t>(bytes), &err);
  return err;
}

/// A device that counts what is drawn and remembers the last solid colour.
class RecordingDC final : public _DC {
 public:
  static Ref<RecordingDC> New(int* err) { return Make<RecordingDC>(nullptr, err); }
  void Construct(int* err) {
    _DC::Construct(err);
    if (!*err) line_ = _DC_LINE_STYLE::New(nullptr, err);
  }
  void SetSolidPalette(int colour, int transparency) override {
    last_colour = colour;
    last_transparency = transparency;
    ++solid;
  }
  void SetNullPalette() override { ++null_palette; }
  void SetPalette(_Palette* p, int transparency) override {
    palette = Ref<_Palette>(p);
    last_transparency = transparency;
  }
  void EmptyBlipPalette() override { ++empty_blip; }
  void SetHatchPalette(const unsigned char*, int w, int h, int, int, int) override { hatch = w * 100 + h; }
  void DrawFill(_PATH* path, int, int, int* err, char) override {
    *err = ERR_OK;
    ++fills;
  }
  void DrawLine(_PATH* path, int, int, int* err, char) override {
    *err = ERR_OK;
    ++lines;
  }
  int InsertClipPath(int, int, _PATH*, char, int* err) override {
    *err = ERR_OK;
    return ++clips;
  }
  void ReleaseClip(int) override { ++released; }
  int TestClip(int x, int y, int w, int h) override { return visible; }
  _DC_LINE_STYLE* DCLineStyle() override { return line_.get(); }

  int last_colour = -1, last_transparency = -1;
  int solid = 0, null_palette = 0, empty_blip = 0, hatch = 0;
  int fills = 0, lines = 0, clips = 0, released = 0;
  int visible = 1;
  Ref<_Palette> palette;  // the last fill source installed

 private:
  Owned<_DC_LINE_STYLE> line_;
};

}  // namespace zq::testing_support
