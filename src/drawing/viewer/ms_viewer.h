// The viewer base of every Office family (Word, presentation, spreadsheet, Office Open XML, HWP):
// the registry of top-level drawing objects, one interning registry and one default per kind of
// shape style, the unit conversions of Office files, the family rules for invisible lines and
// fills, WordArt drawing and the underlines that every family's text drawers use.
//
// Registries are filled by reading turns and read by drawing steps; both run under the
// document lock, so they need no lock of their own. Registered styles never change.
#pragma once

#include <cstdint>

#include "base/containers/hash_list.h"
#include "base/objects/object.h"
#include "framework/viewer/viewer.h"

namespace zq {

class _DC;
class _PATH;
class _DRAW_BASE;
class _DRAW_ITEM;
class _MS_LINE_STYLE;
class _MS_FILL_STYLE;
class _MS_Hyperlink;
class _MS_GEOTEXT_STYLE;
class _MS_TRANSFORM_STYLE;
class _STRING;

/// The style registries of an Office viewer, one per kind.
enum MS_STYLE_KIND : int {
  MS_STYLE_DIAGRAM,
  MS_STYLE_SHAPE,
  MS_STYLE_GROUP_SHAPE,
  MS_STYLE_LINE,
  MS_STYLE_FILL,
  MS_STYLE_BLIP_FILL,
  MS_STYLE_GEO_TEXT,
  MS_STYLE_TEXT,
  MS_STYLE_SHADOW,
  MS_STYLE_CALLOUT,
  MS_STYLE_GEOMETRY,
  MS_STYLE_KINDS,
};

class _MS_VIEWER : public _VIEWER {
 public:
  /// The family's construct step calls this after its own: `DocConstruct`, then the object and
  /// style registries and the default styles. Status 4 when memory fails.
  void MSConstruct(int* err);
  void destruct() override;

  // Units of Office files.
  /// EMU to document units.
  int LineWidthtoViewerPixel(int emu) override { return emu / 1524; }
  /// Twips to document units.
  int DocPixeltoViewerPixel(int twips) override { return static_cast<int>(int64_t{twips} * 600 / 1440); }
  /// Picture-crop units to document units.
  int crop_unit(int value) override { return static_cast<int>(int64_t{value} * 600 / 17000); }
  virtual int _1440toDocPixel(int value) { return value; }

  // Family rules.
  /// Whether the line draws nothing, from its boolean word.
  virtual bool IsNullLine(_MS_LINE_STYLE* style);
  /// 1 null, 0 drawn, -1 when the fill style decides.
  virtual int IsNullFill(_MS_FILL_STYLE*) { return -1; }
  /// The shape id of a named text box (.docx); -1 when unknown.
  virtual int NextShapeId(_STRING*) { return -1; }
  /// A location of a hyperlink, told to families that keep bookmarks.
  virtual void AddBookmark(_STRING*, int* err) { *err = ERR_OK; }
  /// The hyperlink whose hit area a drawn object leaves on its page: the object's own (its
  /// group-shape style's, or one a reader gave it). Presentations keep their shapes' click
  /// links in the client data.
  virtual _MS_Hyperlink* ShapeHyperlink(_DRAW_BASE* object);

  // Objects.
  /// Registers a top-level object, replacing one with the same shape id.
  virtual void AddDrawObject(_DRAW_BASE* object, int* err);
  _ID_HASH_LIST* Objects() const { return objects_.get(); }
  Owned<_ID_HASH_Finder> CreateObjEnumerator(int* err);

  // Styles.
  /// The registered style equal to `style`, or `style` itself once registered; null for null.
  /// The caller keeps its own reference either way.
  _HASH_ITEM* InternStyle(MS_STYLE_KIND kind, _HASH_ITEM* style);
  _HASH_LIST* Registry(MS_STYLE_KIND kind) const;
  /// The default style of a kind (none for picture fills and WordArt).
  _HASH_ITEM* DefaultStyle(MS_STYLE_KIND kind) const;
  /// `style`, or a new transform when it is null.
  Ref<_MS_TRANSFORM_STYLE> TransformStyle(_MS_TRANSFORM_STYLE* style, int* err);
  /// Empties the object registry and every style registry; the defaults stay.
  void AllStyleRelease();

  /// The id for the next picture that an OfficeArt reader queues.
  int TakePictureId() { return next_picture_id_++; }

  // Drawing.
  /// Draws WordArt text along `path` (document units, placed at x, y): outline glyphs when
  /// `outline`, else filled ones.
  virtual void DrawGeoText(_DC* dc, _DRAW_ITEM* item, _MS_GEOTEXT_STYLE* style, int x, int y, _PATH* path,
                           char outline, int* err);
  /// The top-left point of the first four points of `path`.
  static void getXY(const _PATH* path, int* x, int* y);

  /// Prepares the device line for an underline of a Word underline kind; 1 when a line is to be
  /// drawn, 0 for none.
  int SetLinePalette(_DC* dc, int kind, int width, int colour, int flag, int* err);
  void DrawUnderLine(_DC* dc, int x, int y, int length, int kind, int width, int colour, int flag, int* err);
  void DrawVertUnderLine(_DC* dc, int x, int y, int length, int kind, int width, int colour, int flag,
                         int* err);
  void DrawUnderLine(_DC* dc, int x1, int y1, int x2, int y2, int kind, int width, int colour, int flag,
                     int* err);

  /// The drawing mutex of shapes: hit areas of pages are added under it.
  Mutex& DrawingMutex() { return drawing_mutex_; }

 private:
  static constexpr int kBuckets = 64;
  Ref<_ID_HASH_LIST> objects_;
  Owned<_HASH_LIST> registries_[MS_STYLE_KINDS];
  Ref<_HASH_ITEM> defaults_[MS_STYLE_KINDS];
  int next_picture_id_ = 0x0F000000;
  Mutex drawing_mutex_;
};

}  // namespace zq
