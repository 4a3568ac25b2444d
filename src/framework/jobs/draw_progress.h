// The job that draws one page into a device, and the nodes of its drawing tree.
#pragma once

#include <atomic>

#include "base/objects/object.h"
#include "framework/jobs/idle_progress.h"
#include "graphics/device/dc.h"
#include "graphics/device/image_dc.h"
#include "graphics/geometry/path.h"

namespace zq {

class _VIEWER;
class _DOC_READER;
class _PAGE_UnDrawedImages;
class _CHAR_STYLE;
class _TEXT_STYLE;
class _EMF_FONT;

/// One node of a drawing tree. `DoDraw` draws one piece and returns the node to go on with, as
/// layout nodes do: itself, a child, its parent when finished (freeing itself first through
/// `Release`), or null when the page is finished.
///
/// Everything a drawing needs besides the model (page, cursors, shifted positions, font engine)
/// lives in its nodes and its job, never in the model, so that pages can be drawn by several
/// threads at once.
class _DRAW_Hcy : public _BASE_CLASS {
 public:
  void destruct() override { parent_ = nullptr; }

  /// The family's node type; -1 for the base.
  virtual int ClassType() { return -1; }
  virtual _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) = 0;
  /// Frees the node; returns null. Nodes that another object owns override it to do nothing.
  virtual _DRAW_Hcy* Release() {
    delete_this(app());
    return nullptr;
  }
  /// A link area of the page (a hyperlink's box, in document units); the base keeps none.
  virtual void AddLinkArea(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/, int* err) {
    *err = ERR_OK;
  }

  _DRAW_Hcy* Parent() const { return parent_; }
  void SetParent(_DRAW_Hcy* parent) { parent_ = parent; }

  /// Releases `node` and each ancestor, in a loop.
  static void DeleteHcy(_DRAW_Hcy* node);
  static bool IsEvenPage(int page) { return page % 2 == 0; }
  /// The device's own font engine when it has one (page renderers give each device one), else
  /// the viewer's.
  static _FontLib* FontLib(_VIEWER* viewer, _DC* dc);
  /// Selects the font of a character style on `dc`: on the device's own engine with a style of
  /// the drawing's own, else on the viewer's engine under its font mutex.
  static void SetFontStyle(_VIEWER* viewer, _DC* dc, _CHAR_STYLE* style, _TEXT_STYLE* text, int direction,
                           char flag, int* err, int extra);
  /// Selects a metafile font (or the defaults without one) on `dc`: on the device's own engine
  /// with a style of the drawing's own, else on the viewer's engine under its font mutex.
  static void SetFontStyle(_VIEWER* viewer, _DC* dc, const _EMF_FONT* font, int* err, int extra,
                           int width = -1);
  /// The page-layout frame drawn around a page; the base draws nothing.
  virtual void Draw_PageLayout(void*, _DC*, int, int, int, int, int* err) { *err = ERR_OK; }

 private:
  _DRAW_Hcy* parent_ = nullptr;
};

/// Draws one page into a device in steps of about `kStepMillis` of processor time. A family
/// derives its own job whose `DoStart` calls this `DoStart`, sets up the device (colour table,
/// zoom, origin, clip) and installs the root node with `SetRoot`.
///
/// The job holds its device; the viewer and reader are borrowed (the job never outlives them).
class _DRAW_PROGRESS : public _IDLE_PROGRESS {
 public:
  static constexpr int kStepMillis = 10;

  void Construct(_VIEWER* viewer, _DC* dc, int* err);
  void destruct() override;

  void Stop() override;
  void DoStart(int* err) override;
  void DoProgress(int* err) override;
  void DoEnd() override;
  void DoFinishedOK() override;
  /// Whether something the device had to skip is ready now.
  virtual bool IsReDrawable();

  void SetDC(_DC* dc);
  _DC* DeviceDC() const { return dc_.get(); }
  _Color* DeviceColor() const;
  /// Takes a reference to `path` as the clip (callers make a new path per request and leave it
  /// unchanged); null or an empty path clears it.
  void SetClipPath(_PATH* path);
  bool UseClipPath() const { return clip_on_; }
  _PATH* ClipPath() const { return clip_on_ ? clip_path_.get() : nullptr; }
  /// Sets `dc` to the job's zoom (when one is given) and origin.
  void ApplyZoomAndOrigin(_DC* dc, int* err) const;
  /// Clips `dc` to the job's clip path, or lifts its clip when there is none.
  void ApplyClip(_DC* dc, int* err) const;

  bool HasImageUndrawed() const;
  bool HasTxboxUndrawed() const;
  /// The record of what this page skipped, for the undrawn-page manager; null when nothing was
  /// skipped, or when the page is the last one of a finished layout and complete.
  Ref<_PAGE_UnDrawedImages> Create_PageUnDrawed(int* err, char usePage);

  /// The reader's stop flag, when this job watches it (page renderers do not).
  bool IsUserKilled() const;

  /// Portrait presentation of a landscape page: a family's `DoStart` calls `StartPortrait` when
  /// the rotated flag is set; the page is drawn on a turned device of the same kind, and its
  /// pixels are turned into the real device when the drawing ends.
  void StartPortrait(int* err);
  void EndPortrait(int* err);
  void SetPortraitDc();
  void ReleasePortraitDc();
  /// Copies `source` into `target` turned 90 degrees counter-clockwise.
  static void PortraitImage(_IMAGE_DC* source, _IMAGE_DC* target);

  void SetRoot(_DRAW_Hcy* root);
  _DRAW_Hcy* CurrentNode() const { return current_; }
  int* WorkCounter() { return &work_counter_; }
  _VIEWER* Viewer() const { return viewer_; }
  _DOC_READER* Reader() const { return reader_; }

  // What the renderer sets before starting the job.
  int page = -1;
  int x_origin = -1;  // negated offsets
  int y_origin = -1;
  double zoom = -1.0;
  bool watch_stop = true;
  char sheet_view_edge = 0;  // edge headings of the sheet drawer
  char sheet_view_headings = 1;
  bool stop_device = true;
  int alternate_page = -1;
  bool rotated = false;
  int request_number = 0;
  /// Whether the steps run in the document lock's whole hold (a loading turn, or a page layout
  /// may change); a step may let it go for work that touches nothing of the model. False while
  /// the lock is shared.
  bool holds_document_lock = true;

 private:
  std::atomic<bool> stopped_{false};
  Ref<_DC> dc_;
  _VIEWER* viewer_ = nullptr;
  _DOC_READER* reader_ = nullptr;
  _DRAW_Hcy* current_ = nullptr;
  int work_counter_ = 0;
  bool clip_on_ = false;
  Ref<_PATH> clip_path_;
  Ref<_IMAGE_DC> portrait_dc_;  // the turned device while a landscape page is drawn upright
  Ref<_DC> saved_dc_;           // the real device meanwhile
};

}  // namespace zq
