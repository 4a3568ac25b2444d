// Drawing objects: lines, rectangles, ellipses, arcs, polygons, curves, connectors, text art,
// pictures, OLE objects and groups. Each carries its size, the matrices that place it inside
// its group, and its kind's geometry. Lengths are in 1/7200 inch.
#pragma once

#include <cstdint>

#include "hwp/model/doc_info.h"
#include "hwp/model/paragraph.h"
#include "hwp/model/section_styles.h"

namespace zq {

/// Component ids of the drawing objects.
inline constexpr uint32_t kDrawLine = HwpCtrlId("$lin");
inline constexpr uint32_t kDrawRectangle = HwpCtrlId("$rec");
inline constexpr uint32_t kDrawEllipse = HwpCtrlId("$ell");
inline constexpr uint32_t kDrawArc = HwpCtrlId("$arc");
inline constexpr uint32_t kDrawPolygon = HwpCtrlId("$pol");
inline constexpr uint32_t kDrawCurve = HwpCtrlId("$cur");
inline constexpr uint32_t kDrawConnector = HwpCtrlId("$col");
inline constexpr uint32_t kDrawTextArt = HwpCtrlId("$tat");
inline constexpr uint32_t kDrawPicture = HwpCtrlId("$pic");
inline constexpr uint32_t kDrawOle = HwpCtrlId("$ole");
inline constexpr uint32_t kDrawGroup = HwpCtrlId("$con");

struct HwpPoint {
  int32_t x = 0, y = 0;
  bool operator==(const HwpPoint&) const = default;
};

/// The first two rows of a 3x3 matrix; the third is (0, 0, 1).
struct HwpMatrix {
  double m[6] = {1, 0, 0, 0, 1, 0};
  /// this x other.
  HwpMatrix Mul(const HwpMatrix& other) const;
};

/// A scale and a rotation, applied as rotation x scale.
struct HwpMatrixPair {
  HwpMatrix scale, rotation;
};

/// The part every drawing object has.
class _HWP_DRAWING_ITEM : public _REF_CLASS {
 public:
  enum Family { kBare, kShape, kPicture, kOle, kGroup };
  /// The object for a component id; an unknown id makes a bare item that draws nothing.
  static Ref<_HWP_DRAWING_ITEM> New(void* app, uint32_t id, int* err);
  void destruct() override { HwpReleaseChain(std::move(next_)); }

  /// The component id; 0 for a bare item.
  uint32_t Type() const { return family_ == kBare ? 0 : id_; }
  uint32_t Id() const { return id_; }
  Family family() const { return family_; }
  virtual bool HasText() const { return false; }
  /// A deep copy without links: geometry, matrices, text boxes and, for groups, every child.
  Ref<_HWP_DRAWING_ITEM> Clone(int* err) const;

  uint32_t properties = 0;  // bit 24: a text box follows
  int32_t x = 0, y = 0;     // offset inside the group
  int32_t width = 0, height = 0, initial_width = 0, initial_height = 0;
  int32_t group_level = -1;
  int32_t version = -1;  // 0 selects the older, wider field forms
  int32_t angle = 0, centre_x = 0, centre_y = 0;
  HwpMatrix translation;
  Array<HwpMatrixPair> pairs;

  /// The placement matrix: the translation times each pair's rotation x scale, with the
  /// translation terms in 1/600 inch. Values from the file are finite and bounded.
  HwpMatrix BuildMatrix() const;

  _HWP_DRAWING_ITEM* Next() const { return next_.get(); }
  _HWP_DRAWING_ITEM* Prev() const { return prev_; }
  _HWP_DRAWING_ITEM* LinkNext(Ref<_HWP_DRAWING_ITEM> next) { return HwpLinkAfter(this, std::move(next)); }

 protected:
  template <class T>
  friend T* HwpLinkAfter(T*, Ref<T>);
  template <class T>
  friend void HwpReleaseChain(Ref<T>);
  /// Copies what this kind adds into `copy`, an item of the same id.
  virtual void CopyKind(_HWP_DRAWING_ITEM* copy, int* err) const {}
  void Init(uint32_t id, Family family) {
    id_ = id;
    family_ = family;
    pairs.SetApp(app());
  }

 private:
  uint32_t id_ = 0;
  Family family_ = kBare;
  Ref<_HWP_DRAWING_ITEM> next_;
  _HWP_DRAWING_ITEM* prev_ = nullptr;
};

/// Lines, rectangles, ellipses, arcs, polygons, curves, connectors and text art.
///
/// `points` by kind: line and connector start, end; rectangle and text art four corners;
/// ellipse centre, first axis end, second axis end, start, end, second start, second end; arc
/// centre, first axis end, second axis end; polygon and curve their points.
class _HWP_DRAWING_SHAPE final : public _HWP_DRAWING_ITEM {
 public:
  bool HasText() const override { return text_box.get() != nullptr; }

  HwpLineStyle line;
  uint8_t outline_style = 0;
  HwpFill fill;
  uint8_t fill_alpha = 0, line_alpha = 0;
  Ref<_HWP_PARA_LISTS> text_box;

  Array<HwpPoint> points;
  Array<uint8_t> segments;  // curves: per point, 0 straight, else curved
  bool closed = false;
  uint32_t attribute = 0;  // line, ellipse: the attribute word; arc: its kind; connector: its kind
  uint8_t rounding = 0;    // rectangle corner rounding, percent
  struct ControlPoint {
    uint16_t kind = 0;
    HwpPoint at;
  };
  Array<ControlPoint> control_points;  // connectors
  Ref<_STRING> text, font;             // text art

  /// Ellipses: drawn as an arc (bit 1), and the arc kind (0 arc, 1 sector, 2 chord).
  bool EllipseIsArc() const { return attribute & 2; }
  int ArcKind() const {
    return Id() == kDrawArc ? static_cast<int>(attribute & 3) : static_cast<int>((attribute >> 8) & 3);
  }

 protected:
  void CopyKind(_HWP_DRAWING_ITEM* copy, int* err) const override;

 public:
  void Construct(int* err) {
    points.SetApp(app());
    segments.SetApp(app());
    control_points.SetApp(app());
  }
};

class _HWP_DRAWING_PICTURE final : public _HWP_DRAWING_ITEM {
 public:
  HwpLineStyle border;
  HwpPoint corners[4];
  int32_t crop_left = 0, crop_top = 0, crop_right = 0, crop_bottom = 0;
  int16_t margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
  int8_t brightness = 0, contrast = 0;
  uint8_t effect = 0;
  int32_t picture_id = 0;  // 1-based BinData item, 0 none

 protected:
  void CopyKind(_HWP_DRAWING_ITEM* copy, int* err) const override;
};

class _HWP_DRAWING_OLE final : public _HWP_DRAWING_ITEM {
 public:
  uint32_t attribute = 0;
  int32_t extent_width = 0, extent_height = 0;
  int32_t data_id = -1;
  HwpLineStyle border;

 protected:
  void CopyKind(_HWP_DRAWING_ITEM* copy, int* err) const override;
};

class _HWP_DRAWING_GROUP final : public _HWP_DRAWING_ITEM {
 public:
  bool HasText() const override;
  _HWP_DRAWING_ITEM* First() const { return first_.get(); }
  void AssignDrawings(Ref<_HWP_DRAWING_ITEM> first) {
    HwpReleaseChain(std::move(first_));
    first_ = std::move(first);
  }
  void destruct() override {
    HwpReleaseChain(std::move(first_));
    _HWP_DRAWING_ITEM::destruct();
  }

 protected:
  void CopyKind(_HWP_DRAWING_ITEM* copy, int* err) const override;

 private:
  Ref<_HWP_DRAWING_ITEM> first_;
};

}  // namespace zq
