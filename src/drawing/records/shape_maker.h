// Turns the OfficeArt records that the walker hands it into drawing objects: one group or shape
// per accepted container, linked into the tree, with the shape and group records, anchors and
// the decoded property tables; styles are interned when the object's container closes and each
// finished top-level object goes to the viewer and to the host's reader.
//
// Records that describe an object when none is current (after a refused container, or an atom
// outside any shape container) change nothing.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "drawing/records/drawobj_reader.h"

namespace zq {

class _MS_VIEWER;
class _DRAW_BASE;
class _DRAW_GROUP;
class _GEOMETRY_STYLE;
class _MS_TRANSFORM_STYLE;
class _MS_LINE_STYLE;
class _MS_FILL_STYLE;
class _MS_BLIP_FILL_STYLE;
class _MS_TEXT_STYLE;
class _MS_GEOTEXT_STYLE;
class _MS_SHADOW_STYLE;
class _MS_SHAPE_STYLE;
class _MS_CALLOUT_STYLE;
class _MS_GROUPSHAPE_STYLE;
class _MS_DIAGRAM_STYLE;

/// Property tables: primary, secondary, tertiary.
enum OPT_TABLE_KIND : int { OPT_PRIMARY = 1, OPT_SECONDARY = 2, OPT_TERTIARY = 3 };

/// The styles that the property tables of one object collect before they are interned.
struct CollectedStyles {
  CollectedStyles() = default;
  CollectedStyles(const CollectedStyles&) = delete;
  CollectedStyles& operator=(const CollectedStyles&) = delete;
  ~CollectedStyles();
  Ref<_MS_TRANSFORM_STYLE> transform;
  Ref<_MS_LINE_STYLE> line;
  Ref<_MS_FILL_STYLE> fill;
  Ref<_GEOMETRY_STYLE> geometry;
  Ref<_MS_TEXT_STYLE> text;
  Ref<_MS_GEOTEXT_STYLE> geo_text;
  Ref<_MS_BLIP_FILL_STYLE> blip_fill;
  Ref<_MS_SHADOW_STYLE> shadow;
  Ref<_MS_SHAPE_STYLE> shape;
  Ref<_MS_CALLOUT_STYLE> callout;
  Ref<_MS_GROUPSHAPE_STYLE> group_shape;
  Ref<_MS_DIAGRAM_STYLE> diagram;
  void Clear();
};

class _DRAWOBJ_Maker final : public _BASE_CLASS {
 public:
  static Owned<_DRAWOBJ_Maker> New(void* app, _DRAWOBJ_READER* reader, int* err);
  void Construct(_DRAWOBJ_READER* reader, int* err) { reader_ = reader; }
  ~_DRAWOBJ_Maker() override;

  void SetDrawObjNewAlgorithm(Owned<_DRAWOBJ_NEW_ALGORITHM> policy);
  void AddRefViewer(_MS_VIEWER* viewer);
  void ReleaseViewer();
  _MS_VIEWER* Viewer() const { return viewer_.get(); }

  /// Forgets everything of the last drawing.
  void BeforeMaker();
  void Close();

  // Object lifecycle, driven by the walker.
  void CreateGrpItem(int* err);
  void CreateItem(int* err);
  void SetRecordDepth(int depth, int* err);

  // Record readers; each acts on the current object and ignores records when there is none.
  void SetShapePrty(int instance, std::span<const uint8_t> data, int* err);
  void SetRectBounds(std::span<const uint8_t> data, int* err);
  void SetAnchor(std::span<const uint8_t> data, int* err);
  void SetChildAnchor(std::span<const uint8_t> data, int* err);
  void SetClientAnchor(std::span<const uint8_t> data, int* err);
  void SetClientData(std::span<const uint8_t> data, int* err);
  void SetClientTextbox(std::span<const uint8_t> data, int* err);
  /// Decodes a property table of `count` entries.
  void OPTParse(int count, std::span<const uint8_t> data, int tableKind, int* err);

  void SettHostControlID(int id);
  bool HasMasterStyle() const;
  /// Takes over what the master's line, fill and text set and the collected styles do not.
  void MergeMasterDrawStyle(_DRAW_BASE* master, int* err);
  /// What the tables collected so far (hosts that read styles of their own records).
  CollectedStyles& Collected() { return styles_; }
  /// The object the following records describe; null between objects.
  _DRAW_BASE* Current() const { return current_; }

 private:
  struct OpenGroup {
    _DRAW_GROUP* group;  // borrowed: the tree holds it
    int depth;
  };
  struct Property {
    int id;
    bool complex;
    int32_t value;
    std::span<const uint8_t> data;  // complex data, empty when it did not fit
  };

  int CreateObject(bool isGroup, int* err);
  void AddObject(int* err);
  void SetStyles(int* err);
  void ReleaseStyles();
  void DecodeProperty(const Property& p, int tableKind, int* err);
  void DecodeTransform(const Property& p, int* err);
  void DecodeText(const Property& p, int* err);
  void DecodeGeoText(const Property& p, int* err);
  void DecodeBlipFill(const Property& p, int* err);
  void DecodeGeometry(const Property& p, int* err);
  void DecodeFill(const Property& p, int tableKind, int* err);
  void DecodeLine(const Property& p, int tableKind, int* err);
  void DecodeShadow(const Property& p, int* err);
  void DecodeShape(const Property& p, int* err);
  void DecodeCallout(const Property& p, int* err);
  void DecodeGroupShape(const Property& p, int* err);
  void DecodeDiagram(const Property& p, int* err);
  void HandOverPicture(int* err);

  _DRAWOBJ_READER* reader_ = nullptr;  // the owning walker
  Ref<_MS_VIEWER> viewer_;
  Owned<_DRAWOBJ_NEW_ALGORITHM> policy_;
  int object_counter_ = 0;
  int depth_ = 0;
  bool group_pending_ = false;
  Array<OpenGroup> groups_;  // innermost last
  Ref<_DRAW_BASE> top_;
  _DRAW_BASE* current_ = nullptr;
  int mark_ = -1;
  int shape_type_ = -1;
  std::span<const uint8_t> vertices_, segments_;
  bool have_vertices_ = false;
  CollectedStyles styles_;
};

}  // namespace zq
