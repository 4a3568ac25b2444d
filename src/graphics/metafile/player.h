// The metafile player: a picture job that turns EMF or WMF records into a recorded drawing. Each
// `DoProgress` reads a bounded amount of records; shapes become draw items grouped while pen,
// brush, clip, fill mode and mapping stay the same, text and bitmap records become their own
// items. Records are read only through a bounds-checked cursor, and every record moves the
// position forward by its declared size.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/io/byte_cursor.h"
#include "base/io/zlib.h"
#include "base/objects/object.h"
#include "graphics/image/decoder.h"
#include "graphics/metafile/objects.h"
#include "graphics/metafile/recording.h"

namespace zq {

/// The drawing state of a metafile, saved and restored by its records.
struct EmfDcState {
  Ref<_EMF_CLIP> clip;
  bool clip_used = false;                // an item holds the clip: a change works on a copy
  bool clip_shared = false;              // a saved state holds it too: a change works on a copy
  int wx = 0, wy = 0, wcx = 1, wcy = 1;  // window origin and extent (WMF mapping)
  int vx = 0, vy = 0, vcx = 1, vcy = 1;  // viewport origin and extent
  int bk_colour = 0xFFFFFF, bk_mode = 2, layout = 0, map_mode = 1, fill_mode = 1, rop2 = 13;
  int stretch_mode = 0, text_align = 0, text_colour = 0;
  int cur_x = 0, cur_y = 0;
  Ref<_EMF_BRUSH> brush;
  Ref<_EMF_PEN> pen;
  Ref<_EMF_FONT> font;
  int code_page = -1;
  // EMF only: the world transform and the window and viewport, saved and restored with the rest.
  double world[6] = {1, 0, 0, 1, 0, 0};
  bool has_world = false;
  Ref<_EMF_TRANSFORM> transform;
};

class _EMF_BASE_DECODER : public _IMG_DECODER {
 public:
  /// Record units (bytes of EMF, words of WMF) read per step.
  static constexpr int kUnitsPerStep = 16384;
  /// Bytes a compressed metafile may inflate to.
  static constexpr int kMaxInflated = 64 << 20;

  void Construct(bool wmf, bool file, int* err);
  void DoProgress(int* err) override;
  _EMF_DRAW* Drawing() const { return drawing_.get(); }

  // Mapping of record coordinates into the drawing's space.
  virtual int X(int x, int y) const;
  virtual int Y(int x, int y) const;
  virtual int W(int w) const;
  virtual int H(int h) const;
  virtual int FontHeight(int h) const;
  virtual int PenWidth(int w) const;

  // Window and viewport.
  virtual void SetWindowOrg(int x, int y, int* err);
  virtual void SetWindowExt(int x, int y, int* err);
  virtual void SetViewportOrg(int x, int y, int* err);
  virtual void SetViewportExt(int x, int y, int* err);
  virtual void OffsetWindowOrg(int dx, int dy, int* err);
  virtual void OffsetViewportOrg(int dx, int dy, int* err);
  virtual void ScaleWindowExt(int xn, int xd, int yn, int yd, int* err);
  virtual void ScaleViewportExt(int xn, int xd, int yn, int yd, int* err);
  virtual void SetMapMode(int mode) { dc_.map_mode = mode; }

  // Figures, in mapped coordinates.
  void MoveTo(int x, int y);
  void LineTo(int x, int y, int* err);
  void Rectangle(int l, int t, int r, int b, int* err);
  void Ellipse(int l, int t, int r, int b, int* err);
  void RoundRectangle(int l, int t, int r, int b, int rx, int ry, int* err);
  enum ArcKind { kArc, kChord, kPie, kArcTo };
  void Arc(ArcKind kind, int l, int t, int r, int b, int x1, int y1, int x2, int y2, int* err);
  /// A polyline or polygon of `count` mapped points from `next(i, &x, &y)`.
  template <class Next>
  void Poly(bool filled, bool closed, bool from_current, int count, Next next, int* err);
  template <class Next>
  void PolyBezier(bool from_current, int count, Next next, int* err);

  // Path bracket.
  void BeginPath(int* err);
  void EndPath() { in_bracket_ = false; }
  void CloseFigure(int* err);
  void AbortPath();
  void FillPath(bool fill, bool stroke, int* err);
  void SelectClipPath(int* err);

  // State and objects.
  void SaveDC(int* err);
  void RestoreDC(int* err);
  void SelectObject(int index);
  void DeleteObject(int index) { objects_.Delete(index); }
  /// Puts `object` (shared with an equal one of the document when there is one) at `index`.
  int AddObject(Ref<_EMF_OBJECT> object, int index, int* err);
  EmfDcState& State() { return dc_; }

  // Clip, in mapped coordinates.
  void IntersectClipRect(int l, int t, int r, int b, int* err);
  void OffsetClipRegion(int dx, int dy, int* err);
  void SelectClipRegion(int mode, Ref<_REGION> region, int* err);

  /// A text item at the mapped point with UTF-16 `text`; `box` when the record gives its bounds.
  _EMF_ITEM_TEXT* CreateTextItem(std::span<const uint16_t> text, int x, int y, const int* box, int* err);
  /// An image item over the mapped destination; with `dib` (a packed DIB with its pixel bits at
  /// `bits_offset`, -1 after its palette) the record loop waits for the bitmap to decode.
  _EMF_ITEM_IMAGE* CreateImageItem(int dl, int dt, int dr, int db, int sx, int sy, int sw, int sh, int rop,
                                   std::span<const uint8_t> dib, int bits_offset, int* err);
  /// The picture of a pattern brush's packed DIB, decoded at once; null when it does not decode
  /// (only a shortage of memory leaves a status).
  Ref<_Image> DecodePattern(std::span<const uint8_t> dib, int* err);

 protected:
  enum ParseState { kHeader = 0, kRecords = 1, kWaitBitmap = 2, kEnded = -1 };

  virtual int ParseHeader(int* err) = 0;
  /// One record at the current position; answers its size in the format's unit.
  virtual int ParseItem(int* err) = 0;
  /// Where the records of a metafile file start; false when it is not one.
  virtual bool Checker(int* err) = 0;
  virtual Ref<_EMF_TRANSFORM> CurrentTransform() const { return nullptr; }
  virtual void FinishBounds() { drawing_->CalcBoundRect(false); }
  /// Called before an item is added: the first one keeps the window it was drawn in.
  void NoteItem();

  /// The draw item the next figure goes into (`filled` for fills, else a line).
  _PATH* UseDrawItem(bool filled, int* err);
  /// Starts a figure at the current position unless `path` continues from it: after a move, on an
  /// empty path, or after a closed figure.
  void StartAtCurrent(_PATH* path, int* err);
  void EndDrawItem() { current_ = nullptr; }
  void Prepare(int* err);
  void DoParse(int* err);
  void CreateEItem(int* err);
  _EMF_CLIP* ClipObject();
  void CheckUsedClip(int* err);
  /// A clip over a region or path of record coordinates, put into the drawing's space at once.
  Ref<_EMF_CLIP> NewClip(Ref<_REGION> region, Ref<_PATH> path, int* err);
  /// A clip over a region of a region record, put into the drawing's space.
  virtual Ref<_EMF_CLIP> NewRegionClip(Ref<_REGION> region, int* err) {
    return NewClip(std::move(region), nullptr, err);
  }
  /// Maps a new clip into the drawing's space (EMF; WMF coordinates are mapped when read).
  virtual void MapClip(_EMF_CLIP*) {}

  ByteCursor in_;
  Array<uint8_t> stream_;  // an inflated document metafile; files are read from the job's bytes
  Owned<_ZLib> zlib_;      // the inflation under way
  size_t next_record_ = 0;
  size_t record_start_ = 0;
  bool end_ = false;
  bool wmf_ = false;
  bool file_ = false;
  bool pending_move_ = false;
  bool next_alpha_ = false;   // the next image item's bitmap keeps its alpha
  bool window_set_ = false;   // a window extent record was read
  bool framed_ = false;       // `frame_window_` holds the window of the first item
  int frame_window_[4] = {};  // mapped left, top, right, bottom
  int parse_state_ = kHeader;
  Ref<_EMF_DRAW> drawing_;
  EmfDcState dc_;
  Array<EmfDcState> saved_;
  int unsaved_ = 0;  // saves beyond the depth limit, counted only
  EmfObjectTable objects_{nullptr};
  Ref<_EMF_OBJECT_POOL> pool_;
  Ref<_EMF_BRUSH> stock_brushes_[6];
  Ref<_EMF_PEN> stock_pens_[3];
  Ref<_EMF_FONT> default_font_;
  _EMF_ITEM_DRAW* current_ = nullptr;  // owned by the drawing
  // Filled figures share an item only within one record (the polygons of a poly-polygon): merged
  // across records, overlaps of opposite direction would leave holes and cover outlines.
  int64_t record_ = 0;           // the number of the record being read
  int64_t current_record_ = -1;  // the record that made `current_`
  Ref<_PATH> bracket_;
  bool in_bracket_ = false;
  Ref<_IMG_DECODER> embedded_;
  _EMF_ITEM_IMAGE* waiting_ = nullptr;  // owned by the drawing
};

class _EMF_DECODER final : public _EMF_BASE_DECODER {
 public:
  int Type() const override { return file_ ? IMAGE_FILE_EMF_FILE : IMAGE_FILE_EMF; }
  void Construct(bool file, int* err);

  int X(int x, int y) const override;
  int Y(int x, int y) const override;
  int W(int w) const override;
  int H(int h) const override;
  int FontHeight(int h) const override;
  int PenWidth(int w) const override;
  void SetWindowOrg(int x, int y, int* err) override;
  void SetWindowExt(int x, int y, int* err) override;
  void SetViewportOrg(int x, int y, int* err) override;
  void SetViewportExt(int x, int y, int* err) override;
  void OffsetWindowOrg(int dx, int dy, int* err) override;
  void OffsetViewportOrg(int dx, int dy, int* err) override;
  void ScaleWindowExt(int xn, int xd, int yn, int yd, int* err) override;
  void ScaleViewportExt(int xn, int xd, int yn, int yd, int* err) override;
  /// Fixed modes set the extents from the reference device; only the two scalable modes let
  /// the extent records change them (the plain text mode keeps one unit a device pixel).
  void SetMapMode(int mode) override;
  /// World transform: 1 identity, 2 left-multiply, 3 right-multiply, 4 set.
  void SetTransform(double m11, double m12, double m21, double m22, double dx, double dy, int mode);
  const double* World() const { return dc_.world; }

 protected:
  int ParseHeader(int* err) override;
  int ParseItem(int* err) override;
  bool Checker(int* err) override;
  Ref<_EMF_TRANSFORM> CurrentTransform() const override { return dc_.transform; }
  void FinishBounds() override;
  void MapClip(_EMF_CLIP* clip) override { clip->Transform(dc_.transform.get()); }
  Ref<_EMF_CLIP> NewRegionClip(Ref<_REGION> region, int* err) override;

 private:
  enum MapMode : int { kMapText = 1, kMapTwips = 6, kMapIsotropic = 7, kMapAnisotropic = 8 };
  template <class Change>
  void ChangeTransform(Change change, int* err);
  /// Extents change only in the scalable modes; the isotropic one then keeps both axes alike.
  template <class Change>
  void ChangeExtents(Change change, int* err);
  /// The header's frame (hundredths of a millimetre) in the reference device's pixels.
  int FrameToDevice(int v, int axis) const;

  int frame_[4] = {0, 0, 0, 0};
  int device_[2] = {0, 0};       // the reference device's size in pixels
  int micrometres_[2] = {0, 0};  // and in micrometres
};

class _WMF_DECODER final : public _EMF_BASE_DECODER {
 public:
  int Type() const override { return file_ ? IMAGE_FILE_WMF_FILE : IMAGE_FILE_WMF; }
  void Construct(bool file, int* err) { _EMF_BASE_DECODER::Construct(true, file, err); }

 protected:
  int ParseHeader(int* err) override;
  int ParseItem(int* err) override;
  bool Checker(int* err) override;
  /// The union of the items; when they reach past the window the picture was drawn in, that
  /// window, and what lies past it is cut.
  void FinishBounds() override;
};

/// Installs the metafile jobs into `_IMG_DECODER::New`; each viewer calls it when it is made, and a
/// second call changes nothing.
void InstallMetafileJobs();

// Template members.
template <class Next>
void _EMF_BASE_DECODER::Poly(bool filled, bool closed, bool from_current, int count, Next next, int* err) {
  _PATH* path = UseDrawItem(filled, err);
  if (*err) return;
  int x = 0, y = 0;
  if (from_current) StartAtCurrent(path, err);
  for (int i = 0; i < count && !*err; ++i) {
    next(i, &x, &y);
    if (i == 0 && !from_current) {
      path->MoveTo(x, y, err);
    } else {
      path->LineTo(x, y, err);
    }
  }
  if (*err) return;
  if (closed) path->Close(err);
  if (from_current && count > 0) dc_.cur_x = x, dc_.cur_y = y, pending_move_ = false;
}

template <class Next>
void _EMF_BASE_DECODER::PolyBezier(bool from_current, int count, Next next, int* err) {
  // Beziers are only stroked.
  _PATH* path = UseDrawItem(false, err);
  if (*err) return;
  int i = 0, x = 0, y = 0;
  if (from_current) {
    StartAtCurrent(path, err);
  } else if (count > 0) {
    next(i++, &x, &y);
    path->MoveTo(x, y, err);
  }
  while (i + 3 <= count && !*err) {
    int x1, y1, x2, y2;
    next(i, &x1, &y1);
    next(i + 1, &x2, &y2);
    next(i + 2, &x, &y);
    path->CurveTo(x1, y1, x2, y2, x, y, err);
    i += 3;
  }
  if (from_current && count >= 3) dc_.cur_x = x, dc_.cur_y = y, pending_move_ = false;
}

}  // namespace zq
