// The other styles of a shape: its transform (owned by the shape, never shared), the shape and
// group-shape properties, shadow, callout and the diagram properties of a group.
#pragma once

#include <cstdint>

#include "drawing/style/hyperlink.h"
#include "framework/viewer/styles.h"

namespace zq {

/// Position, size, rotation and flips of one object, linked to its parent group's transform.
/// Placement writes into it, so each object has its own.
class _MS_TRANSFORM_STYLE final : public _TRANSFORM_STYLE {
 public:
  static Ref<_MS_TRANSFORM_STYLE> New(void* app, int* err) { return Make<_MS_TRANSFORM_STYLE>(app, err); }

  int HashKey() override { return rotation >> 4; }
  int Compare(_HASH_ITEM* other) override;
  void TransformPath(_PATH* path) override;

  static constexpr int kFlipH = 0x40;
  static constexpr int kFlipV = 0x80;
  void SetFlipH(bool on) { flags = on ? flags | kFlipH : flags & ~kFlipH; }
  void SetFlipV(bool on) { flags = on ? flags | kFlipV : flags & ~kFlipV; }
  bool FlipH() const { return flags & kFlipH; }
  bool FlipV() const { return flags & kFlipV; }
  /// Rotation in whole degrees, reduced to 0-359.
  void SetRotation(int degrees);
  /// A copy of the values (not the parent link or the placed corners).
  Ref<_MS_TRANSFORM_STYLE> Clone(int* err) const;

  int values[4] = {0, 0, 1, 1};  // OfficeArt 0x0000-0x0003
  int rotation = 0;              // whole degrees 0-359, clockwise
  uint8_t bytes[3] = {0, 0, 0};  // OfficeArt 0x003D-0x003F
  /// DrawingML mirrors before it turns; OfficeArt turns first. Set by the Open XML readers.
  bool mirror_first = false;
};

class _MS_SHAPE_STYLE final : public _SHAPE_STYLE {
 public:
  static Ref<_MS_SHAPE_STYLE> New(void* app, int* err) { return Make<_MS_SHAPE_STYLE>(app, err); }
  int HashKey() override { return connector; }
  int Compare(_HASH_ITEM* other) override;
  bool IsBackground() override;

  int master = 0;  // master shape id
  int connector = 3;
  int bw_mode = 1;
  int extra[3] = {0, 0, 0};  // OfficeArt 0x0307, 0x0309, 0x030A
  int booleans = 0;
};

class _MS_GROUPSHAPE_STYLE final : public _GROUP_SHAPE_STYLE {
 public:
  /// Wrap distances default to 1/8 inch on the left and right, in the viewer's units.
  static Ref<_MS_GROUPSHAPE_STYLE> New(void* app, _VIEWER* viewer, int* err) {
    return Make<_MS_GROUPSHAPE_STYLE>(app, err, viewer);
  }
  void Construct(_VIEWER* viewer, int* err);
  int HashKey() override { return pos_h; }
  int Compare(_HASH_ITEM* other) override;

  /// The hidden bit of the boolean word.
  static constexpr int kHidden = 0x2;
  bool IsHidden() const { return booleans & kHidden; }
  /// Reads the hyperlink property (status 256 when it is empty or runs past the data).
  void NewHLShape(_MS_VIEWER* viewer, std::span<const uint8_t> data, int* err);
  void SetHyperlink(_MS_Hyperlink* link) { hyperlink_ = Ref<_MS_Hyperlink>(link); }
  _MS_Hyperlink* Hyperlink() const { return hyperlink_.get(); }

  int wrap_left = 0, wrap_top = 0, wrap_right = 0, wrap_bottom = 0;
  int pos_h = 0, pos_rel_h = -1, pos_v = 0, pos_rel_v = -1;
  int host_values[2] = {-1, -1};        // not compared
  int extra[4] = {0, 0, 20000, 20000};  // OfficeArt 0x0389-0x038C
  int hr_align = 0, hr_height = 0, hr_width = 0;
  int border_colours[4] = {-1, -1, -1, -1};  // top, left, bottom, right
  int extra2[5] = {0, 0, 0, 0, 1};           // OfficeArt 0x03AA, 0x03B1, 0x03B4, 0x03B5, 0x03B6
  int booleans = 0;

 private:
  Ref<_MS_Hyperlink> hyperlink_;
};

class _MS_SHADOW_STYLE final : public _SHADOW_STYLE {
 public:
  static Ref<_MS_SHADOW_STYLE> New(void* app, int* err) { return Make<_MS_SHADOW_STYLE>(app, err); }
  int HashKey() override { return type; }
  int Compare(_HASH_ITEM* other) override;

  int type = 0;
  int colour = 0xA0A0A0, highlight = 0xD0D0D0;
  int opacity = 0x10000;
  int offset_x = 25400, offset_y = 25400, second_x = 0, second_y = 0;  // EMU
  int extra = 0;
};

class _MS_CALLOUT_STYLE final : public _STYLE_ITEM {
 public:
  static Ref<_MS_CALLOUT_STYLE> New(void* app, _VIEWER* viewer, int* err) {
    return Make<_MS_CALLOUT_STYLE>(app, err, viewer);
  }
  void Construct(_VIEWER* viewer, int* err);
  int HashKey() override { return type; }
  int Compare(_HASH_ITEM* other) override;

  int type = 3, gap = 0, angle = 0, drop = 3;
  int extra[5] = {0, 0, 1, 0, 0};  // OfficeArt 0x0379-0x037D
};

class _MS_DIAGRAM_STYLE final : public _STYLE_ITEM {
 public:
  static Ref<_MS_DIAGRAM_STYLE> New(void* app, int* err) { return Make<_MS_DIAGRAM_STYLE>(app, err); }
  int HashKey() override { return values[0]; }
  int Compare(_HASH_ITEM* other) override;

  static constexpr int kIds[7] = {0x0500, 0x0501, 0x0505, 0x0506, 0x0507, 0x053A, 0x053B};
  int values[7] = {0xFFF, -1, 0x10000, 0x10000, -1, 0, 0};
};

}  // namespace zq
