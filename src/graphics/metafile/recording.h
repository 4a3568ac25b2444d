// A played metafile: its bounds and the ordered draw, text and image items the player made, all
// in one coordinate space. A drawing step replays it scaled from the bounds into a page box;
// nothing here is rasterised while a metafile is read.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "graphics/geometry/path.h"
#include "graphics/image/draw_item.h"
#include "graphics/metafile/objects.h"

namespace zq {

enum EMF_ITEM_TYPE : int { EMF_ITEM_DRAW = 1, EMF_ITEM_TEXT = 2, EMF_ITEM_IMAGE = 3 };

class _EMF_ITEM_BASE : public _BASE_CLASS {
 public:
  virtual int Type() const = 0;
  /// Sets the bounds from the item's own geometry; false when it has none.
  virtual bool CalcBoundRect() { return true; }
  /// Maps the item through its window and viewport (EMF), then computes its bounds.
  virtual bool TransformBoundRect();

  int left = -1, top = -1, right = -2, bottom = -2;
  Ref<_EMF_CLIP> clip;
  Ref<_EMF_TRANSFORM> transform;  // dropped once the item is mapped
};

class _EMF_ITEM_DRAW final : public _EMF_ITEM_BASE {
 public:
  static Owned<_EMF_ITEM_DRAW> New(void* app, int* err) { return Make<_EMF_ITEM_DRAW>(app, err); }
  void Construct(int* err) { path = _PATH::New(app(), err); }
  int Type() const override { return EMF_ITEM_DRAW; }
  bool CalcBoundRect() override;
  bool TransformBoundRect() override;
  bool HasBrush() const { return brush && !brush->IsNull(); }
  bool HasPen() const { return pen && !pen->IsNull(); }

  int fill_mode = 1;  // 1 alternate, 2 winding
  Ref<_EMF_BRUSH> brush;
  Ref<_EMF_PEN> pen;
  Ref<_PATH> path;
};

/// Horizontal text alignment bits of the metafile state; the text is shifted by its measured
/// width when it is drawn.
enum TextAlign : int {
  TEXT_ALIGN_LEFT = 0,
  TEXT_ALIGN_RIGHT = 2,
  TEXT_ALIGN_CENTRE = 6,
  TEXT_ALIGN_MASK = 6
};
/// The alignment bit that starts text at the current position.
constexpr int TEXT_UPDATE_POSITION = 1;

class _EMF_ITEM_TEXT final : public _EMF_ITEM_BASE {
 public:
  static Owned<_EMF_ITEM_TEXT> New(void* app, int* err) { return Make<_EMF_ITEM_TEXT>(app, err); }
  void Construct(int* err) {
    text.SetApp(app());
    dx.SetApp(app());
  }
  int Type() const override { return EMF_ITEM_TEXT; }
  /// Text placed at a point takes the room of its characters: their advances, or half its
  /// height each, on the side its alignment puts them.
  bool CalcBoundRect() override;
  bool TransformBoundRect() override;

  Array<uint16_t> text;  // UTF-16
  Ref<_EMF_FONT> font;
  int options = 0;
  int colour = 0;
  int x = 0, y = 0;   // start of the baseline
  int height = 0;     // the font's height in the drawing's space; 0 without a font
  int align = 0;      // horizontal text alignment: TEXT_ALIGN_LEFT, _RIGHT or _CENTRE
  Array<int32_t> dx;  // advance after each character; empty for none
};

class _EMF_ITEM_IMAGE final : public _EMF_ITEM_BASE {
 public:
  static Owned<_EMF_ITEM_IMAGE> New(void* app, int* err) { return Make<_EMF_ITEM_IMAGE>(app, err); }
  int Type() const override { return EMF_ITEM_IMAGE; }
  bool TransformBoundRect() override;
  void SetMatrix(double m11, double m12, double m21, double m22, double dx, double dy);
  /// The transparency to paint a brush block with: a raster operation ending in 0x29 paints at 100.
  int Opacity(int transparency) const { return (rop & 0xFF) == 0x29 ? 100 : transparency; }
  int MapX(int x, int y) const;
  int MapY(int x, int y) const;

  double m[6] = {1, 0, 0, 1, 0, 0};
  bool has_matrix = false;
  Ref<_Image> image;
  Ref<_EMF_BRUSH> brush;
  int src_x = 0, src_y = 0, src_w = -1, src_h = -1;
  int rop = 0;
  int blend = 255;  // the constant opacity the bitmap is copied with, 0 to 255
};

class _EMF_DRAW final : public _REF_CLASS {
 public:
  static Ref<_EMF_DRAW> New(void* app, bool wmf, int* err) { return Make<_EMF_DRAW>(app, err, wmf); }
  void Construct(bool wmf, int* err) {
    this->wmf = wmf;
    items.SetApp(app());
  }
  /// The bounds become the union of the items' bounds (mapped first with `transform`).
  void CalcBoundRect(bool transform);

  int image_id = 0;
  bool wmf = false;
  /// The bounds are the picture's own window and some items reach past it: they are cut there.
  bool cut = false;
  int left = -1, top = -1, right = -1, bottom = -1;
  int source_kind = -1;
  Array<Owned<_EMF_ITEM_BASE>> items;
};

/// The draw item of a played metafile.
class _IMG_EMF_ITEM final : public _IMG_DRAW_ITEM {
 public:
  static Ref<_IMG_EMF_ITEM> New(void* app, _EMF_DRAW* drawing, int* err) {
    Ref<_IMG_EMF_ITEM> item = Make<_IMG_EMF_ITEM>(app, err);
    if (item) item->drawing_ = Ref<_EMF_DRAW>(drawing);
    return item;
  }
  int Type() const override { return IMG_DRAW_ITEM_EMF; }
  int ImageId() const override { return drawing_->image_id; }
  _EMF_DRAW* Drawing() const { return drawing_.get(); }

 private:
  Ref<_EMF_DRAW> drawing_;
};

/// The recording of a metafile draw item; null for other items.
inline _EMF_DRAW* DrawItemRecording(_IMG_DRAW_ITEM* item) {
  return item && item->Type() == IMG_DRAW_ITEM_EMF ? static_cast<_IMG_EMF_ITEM*>(item)->Drawing() : nullptr;
}

}  // namespace zq
