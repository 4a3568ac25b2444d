// The graphics objects of a metafile (pens, brushes, fonts), the clip of its drawing state, the
// window-and-viewport mapping of EMF, and the table that keeps objects under their metafile index.
// Objects are immutable once made and shared by reference between the table, the state and the
// recorded items.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/numbers/saturate.h"
#include "base/objects/object.h"
#include "graphics/geometry/path.h"
#include "graphics/geometry/region.h"
#include "graphics/image/image.h"

namespace zq {

class _FontStyle;

enum EMF_OBJECT_TYPE : int {
  EMF_OBJECT_EMPTY = 0,
  EMF_OBJECT_BRUSH = 1,
  EMF_OBJECT_PEN = 2,
  EMF_OBJECT_FONT = 3
};

class _EMF_OBJECT : public _REF_CLASS {
 public:
  virtual int Type() const { return EMF_OBJECT_EMPTY; }
};

/// Brush styles of the metafile formats.
enum : int {
  BS_SOLID = 0,
  BS_NULL = 1,
  BS_HATCHED = 2,
  BS_PATTERN = 3,
  BS_DIBPATTERN = 5,
  BS_DIBPATTERNPT = 6
};

class _EMF_BRUSH final : public _EMF_OBJECT {
 public:
  static Ref<_EMF_BRUSH> New(void* app, int style, int colour, int hatch, _Image* pattern, int* err) {
    Ref<_EMF_BRUSH> brush = Make<_EMF_BRUSH>(app, err);
    if (brush) {
      brush->style = style;
      brush->colour = colour;
      brush->hatch = hatch;
      brush->pattern = Ref<_Image>(pattern);
    }
    return brush;
  }
  int Type() const override { return EMF_OBJECT_BRUSH; }
  bool IsNull() const { return style == BS_NULL; }
  /// Styles that paint: solid, hatches (which paint their colour solid) and patterns (their picture
  /// as a two-colour pattern when they have one, else their colour).
  bool Paints() const {
    return style == BS_SOLID || style == BS_HATCHED || style == BS_PATTERN || style == BS_DIBPATTERN ||
           style == BS_DIBPATTERNPT;
  }

  int style = BS_SOLID;
  int colour = 0;  // 0x00BBGGRR
  int hatch = 0;
  Ref<_Image> pattern;  // a DIB pattern brush's picture, may be null
};

enum : int { PS_NULL = 5, PS_GEOMETRIC = 0x10000 };

class _EMF_PEN final : public _EMF_OBJECT {
 public:
  static Ref<_EMF_PEN> New(void* app, int style, int width, int colour, bool extended, int brush_style,
                           int* err) {
    Ref<_EMF_PEN> pen = Make<_EMF_PEN>(app, err);
    if (pen) {
      pen->style = style;
      pen->width = width;
      pen->colour = colour;
      pen->extended = extended;
      pen->brush_style = brush_style;
    }
    return pen;
  }
  int Type() const override { return EMF_OBJECT_PEN; }
  bool IsNull() const { return (style & 0xF) == PS_NULL; }
  /// Line join (0 bevel, 1 miter, 2 round) and cap (0 round, 1 square, 2 flat) of the style.
  int Join() const { return (style & 0x3000) == 0x1000 ? 0 : (style & 0x3000) == 0x2000 ? 1 : 2; }
  int Cap() const { return (style & 0x300) == 0x100 ? 1 : (style & 0x300) == 0x200 ? 2 : 0; }
  /// The dash pattern of the style (on, off, ...) in document units; empty for solid lines.
  std::span<const int> Dashes() const;
  /// A geometric extended pen paints only with a solid or hatched brush.
  bool Paints() const {
    return !(extended && (style & PS_GEOMETRIC)) || brush_style == BS_SOLID || brush_style == BS_HATCHED;
  }

  int style = 0;
  int width = 0;
  int colour = 0;
  bool extended = false;
  int brush_style = BS_SOLID;
};

class _EMF_FONT final : public _EMF_OBJECT {
 public:
  static Ref<_EMF_FONT> New(void* app, int* err) { return Make<_EMF_FONT>(app, err); }
  int Type() const override { return EMF_OBJECT_FONT; }
  bool Bold() const { return weight == 600 || weight == 700 || weight == 800 || weight == 900; }
  /// Fills `style` for drawing: weight, slant and face; `size` when above 0, else the height;
  /// `width` as the width percent, or the font's own width for -1. Status 4 when the face
  /// cannot be copied.
  void ToFontStyle(_FontStyle* style, int size, int width, int* err) const;

  int height = 0;  // mapped into the drawing's space
  int width = 0, escapement = 0, orientation = 0, weight = 0;
  bool italic = false, underline = false, strike_out = false;
  int char_set = 0;
  Array<uint16_t> face;
};

/// Window and viewport of an EMF at the time an item was made; never changed once current.
/// Items are mapped into viewport units times `kSubunits`, so that a window larger than its
/// viewport keeps the precision of its own coordinates instead of rounding to whole units.
class _EMF_TRANSFORM final : public _REF_CLASS {
 public:
  static constexpr int kSubunits = 16;
  /// `v` in the recording's space: through `t`, or only scaled when there is none.
  static int MapX(const _EMF_TRANSFORM* t, int v) { return t ? t->X(v) : Scale(v); }
  static int MapY(const _EMF_TRANSFORM* t, int v) { return t ? t->Y(v) : Scale(v); }
  static int Scale(int v) { return ClampToInt(int64_t{v} * kSubunits); }

  static Ref<_EMF_TRANSFORM> New(void* app, int* err) { return Make<_EMF_TRANSFORM>(app, err); }
  Ref<_EMF_TRANSFORM> Copy(int* err) const {
    Ref<_EMF_TRANSFORM> copy = New(app(), err);
    if (copy) copy->CopyValues(*this);
    return copy;
  }
  void CopyValues(const _EMF_TRANSFORM& o) {
    wx = o.wx, wy = o.wy, wcx = o.wcx, wcy = o.wcy, vx = o.vx, vy = o.vy, vcx = o.vcx, vcy = o.vcy;
  }
  int X(int x) const { return Map(x, wx, wcx, vx, vcx); }
  int Y(int y) const { return Map(y, wy, wcy, vy, vcy); }
  /// Heights and advances scale by the vertical factor.
  int Height(int h) const {
    const int64_t a = h < 0 ? -int64_t{h} : h;
    if (wcy == 0) return ClampToInt(a * kSubunits);
    // A viewport that turns the y axis over (the fixed map modes) still gives a height.
    const __int128 h128 = static_cast<__int128>(a) * vcy * kSubunits / wcy;
    return Clamp(h128 < 0 ? -h128 : h128);
  }
  bool IsIdentity() const { return wx == 0 && wy == 0 && vx == 0 && vy == 0 && wcx == vcx && wcy == vcy; }

  int wx = 0, wy = 0, wcx = 1, wcy = 1;
  int vx = 0, vy = 0, vcx = 1, vcy = 1;

 private:
  static int Map(int v, int origin, int extent, int vorigin, int vextent) {
    if (extent == 0) return Scale(v);
    // Any 32-bit point, origin and extents: the product needs more than 64 bits.
    return Clamp((static_cast<__int128>(v) - origin) * vextent * kSubunits / extent +
                 static_cast<__int128>(vorigin) * kSubunits);
  }
  static int Clamp(__int128 value) {
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int>(value);
  }
};

/// The clip of a drawing state: a region or a path, mapped once into the drawing's space.
class _EMF_CLIP final : public _REF_CLASS {
 public:
  static Ref<_EMF_CLIP> New(void* app, Ref<_REGION> region, Ref<_PATH> path, int* err) {
    Ref<_EMF_CLIP> clip = Make<_EMF_CLIP>(app, err);
    if (clip) {
      clip->region = std::move(region);
      clip->path = std::move(path);
    }
    return clip;
  }
  Ref<_EMF_CLIP> Clone(int* err) const;
  /// Maps the clip through `transform` the first time only.
  void Transform(const _EMF_TRANSFORM* transform);
  /// Whether the clip restricts anything.
  bool Clips() const { return region ? region->IsCliping() : path && path->Length() > 0; }

  Ref<_REGION> region;
  Ref<_PATH> path;
  bool mapped = false;
};

/// Equal pens, brushes and fonts of all the metafiles of a document, shared: a document's
/// pictures repeat the same few objects thousands of times. Used by the loading thread only;
/// the objects themselves never change, so drawings on other threads may read them.
class _EMF_OBJECT_POOL final : public _REF_CLASS {
 public:
  static Ref<_EMF_OBJECT_POOL> New(void* app, int* err) { return Make<_EMF_OBJECT_POOL>(app, err); }
  void Construct(int* err) { buckets_.SetApp(app()); }
  /// The shared object equal to `object`, which is added when there is none. Brushes with a
  /// pattern are never shared.
  Ref<_EMF_OBJECT> Intern(Ref<_EMF_OBJECT> object, int* err);
  int Count() const { return count_; }

 private:
  static uint64_t Key(const _EMF_OBJECT& object);
  static bool Equal(const _EMF_OBJECT& a, const _EMF_OBJECT& b);
  HashMap<uint64_t, Array<Ref<_EMF_OBJECT>>> buckets_;
  int count_ = 0;
};

/// Objects under their metafile index, in index order.
class EmfObjectTable {
 public:
  explicit EmfObjectTable(void* app) : entries_(app) {}
  /// Puts `object` at `index` (-1: the lowest free index); answers the index, -1 on a shortage.
  int Create(Ref<_EMF_OBJECT> object, int index, int* err);
  _EMF_OBJECT* Find(int index) const;
  void Delete(int index);
  int LowestFree() const;

 private:
  struct Entry {
    int index;
    Ref<_EMF_OBJECT> object;
  };
  Array<Entry> entries_;
};

}  // namespace zq
