/*
 * Draws a page by following the nodes that `DoDraw` returns, in steps bounded by processor time. A
 * run goes from `DoStart` through repeated `DoProgress` calls to `DoEnd`; an interrupted one keeps
 * its tree for later. For portrait presentation a turned device takes the real one's place until
 * the last node is done, and its pixels are then turned into the real one if that is an image
 * device. Fonts are selected on the device's own engine if it has one, otherwise through the
 * viewer.
 */
#include "framework/jobs/draw_progress.h"

#include <cstring>
#include <utility>

#include "framework/jobs/slice_clock.h"
#include "framework/reader/doc_reader.h"
#include "framework/viewer/styles.h"
#include "framework/viewer/viewer.h"
#include "graphics/device/image_dc.h"
#include "graphics/font/font_lib.h"
#include "graphics/font/font_style.h"
#include "graphics/metafile/objects.h"

namespace zq {

void _DRAW_Hcy::DeleteHcy(_DRAW_Hcy* node) {
  while (node) {
    // Read before `Release`, which may free the node along with this link.
    _DRAW_Hcy* parent = node->parent_;
    node->Release();
    node = parent;
  }
}

_FontLib* _DRAW_Hcy::FontLib(_VIEWER* viewer, _DC* dc) {
  if (dc && dc->FontLib()) return dc->FontLib();
  return viewer ? viewer->FontEngine() : nullptr;
}

void _DRAW_Hcy::SetFontStyle(_VIEWER* viewer, _DC* dc, _CHAR_STYLE* style, _TEXT_STYLE* text, int direction,
                             char flag, int* err, int extra) {
  if (!viewer || !style) return Fail(err, ERR_FAILED);
  _FontLib* own = dc ? dc->FontLib() : nullptr;
  if (!own) return viewer->SetFontStyle(dc, style, text, direction, flag, err, extra);
  Owned<_FontStyle> font = _FontStyle::New(viewer->app(), err);
  if (*err) return;
  style->ToFontStyle(viewer, dc, font.get(), text, flag, err, extra);
  if (*err) return;
  const _CHAR_WIDTH_ALGORISM* policy = viewer->QueryCharWidthAlgorism(direction, err);
  if (*err) return;
  own->SetFontStyle(font.get(), err, policy, nullptr);
}

void _DRAW_Hcy::SetFontStyle(_VIEWER* viewer, _DC* dc, const _EMF_FONT* font, int* err, int extra,
                             int width) {
  if (!viewer) return Fail(err, ERR_FAILED);
  _FontLib* own = dc ? dc->FontLib() : nullptr;
  if (!own) return viewer->SetFontStyle(font, err, extra, width);
  Owned<_FontStyle> style = _FontStyle::New(viewer->app(), err);
  if (*err) return;
  // A null `font` leaves these defaults as the selected style.
  style->SetDefault(_FontStyle::kDefaultSize, 0);
  if (font) font->ToFontStyle(style.get(), extra, width, err);
  if (*err) return;
  own->SetFontStyle(style.get(), err, nullptr, nullptr);
}

void _DRAW_PROGRESS::Construct(_VIEWER* viewer, _DC* dc, int* err) {
  viewer_ = viewer;
  reader_ = viewer ? viewer->DocReader() : nullptr;
  dc_ = Ref<_DC>(dc);
  *err = ERR_OK;
}

void _DRAW_PROGRESS::destruct() {
  _IDLE_PROGRESS::destruct();  // DoEnd frees the tree
  viewer_ = nullptr;
  reader_ = nullptr;
  ReleasePortraitDc();
  dc_.reset();
  clip_path_.reset();
}

void _DRAW_PROGRESS::SetDC(_DC* dc) { dc_ = Ref<_DC>(dc); }

_Color* _DRAW_PROGRESS::DeviceColor() const { return dc_ ? dc_->DeviceColor() : nullptr; }

void _DRAW_PROGRESS::SetClipPath(_PATH* path) {
  if (path && path->Length() > 0) {
    clip_path_ = Ref<_PATH>(path);
    clip_on_ = true;
  } else {
    clip_path_.reset();
    clip_on_ = false;
  }
}

void _DRAW_PROGRESS::ApplyZoomAndOrigin(_DC* dc, int* err) const {
  if (zoom > 0) {
    dc->SetDeviceZoom(zoom, err);
    if (*err) return;
  }
  dc->origin_x = x_origin;
  dc->origin_y = y_origin;
}

void _DRAW_PROGRESS::ApplyClip(_DC* dc, int* err) const {
  if (_PATH* clip = ClipPath()) {
    dc->ResetClip_UsePath(clip, err);
  } else {
    dc->ResetClip(0);
  }
}

bool _DRAW_PROGRESS::HasImageUndrawed() const { return dc_ && dc_->HasImageUndrawed(); }
bool _DRAW_PROGRESS::HasTxboxUndrawed() const { return dc_ && dc_->HasTxboxUndrawed(); }
bool _DRAW_PROGRESS::IsReDrawable() { return dc_ && dc_->isReDrawable(); }

bool _DRAW_PROGRESS::IsUserKilled() const {
  return watch_stop && viewer_ && viewer_->IsUserKillIdleProgress();
}

void _DRAW_PROGRESS::SetRoot(_DRAW_Hcy* root) {
  // A stopped or interrupted run does not reach `DoEnd`, so a restart can find its old tree still
  // here.
  _DRAW_Hcy::DeleteHcy(current_);
  current_ = root;
}

void _DRAW_PROGRESS::Stop() {
  _IDLE_PROGRESS::Stop();
  // Changing the state alone would not end a step already running; `DoProgress` looks at this flag
  // after each node.
  stopped_.store(true);
  if (dc_ && stop_device) dc_->Stop();
}

void _DRAW_PROGRESS::DoStart(int* err) {
  if (!dc_) return Fail(err, ERR_FAILED);
  *err = ERR_OK;
  dc_->Start();
}

void _DRAW_PROGRESS::DoProgress(int* err) {
  stopped_.store(false);
  *err = ERR_OK;
  if (!current_) return;
  SliceTimer timer;
  timer.Start();
  if (!reader_ && viewer_) reader_ = viewer_->DocReader();
  work_counter_ = 0;
  while (current_) {
    current_ = current_->DoDraw(dc_.get(), &work_counter_, err);
    if (stopped_.load()) {
      *err = ERR_INTERRUPTED;
      return;
    }
    if (*err != ERR_OK) break;
    // Checked after a node has run, so a step draws at least one; the limit of 10 counts as passed
    // at 11 ms.
    if (timer.Over(static_cast<uint32_t>(kStepMillis))) break;
    if (IsUserKilled()) {
      *err = ERR_INTERRUPTED;
      return;
    }
    ++work_counter_;
  }
  if (current_) {
    if (*err == ERR_OK) *err = ERR_CONTINUE;
  } else if (*err == ERR_CONTINUE) {
    *err = ERR_OK;
  }
  // Has to happen within this step: `Progress` calls `DoEnd` next, which drops the turned device
  // without copying it.
  if (!current_ && *err == ERR_OK) EndPortrait(err);
}

// Puts a device with swapped sides in place of the real one: for 800 by 600 the page is drawn on
// 600 by 800. It fails without a device or when a turned one exists already. Afterwards `DeviceDC`
// answers the turned device and `ApplyZoomAndOrigin` uses swapped offsets, so device set-up
// belongs after this call.
void _DRAW_PROGRESS::StartPortrait(int* err) {
  if (portrait_dc_ || !dc_) return Fail(err, ERR_FAILED);
  Ref<_IMAGE_DC> turned = _IMAGE_DC::NewDC(app(), dc_->Height(), dc_->Width(), dc_->ColorType(), err);
  if (*err) return;
  turned->SetDevideDPI(dc_->Dpi(), err);
  if (*err) return;
  // The device's zoom may not be set yet: its kind of transform was chosen from the job's.
  turned->SetPosTrans(dc_->PosTrans());
  turned->SetFontLib(dc_->FontLib());
  turned->anti_alias_fill = dc_->anti_alias_fill;
  turned->anti_alias_text = dc_->anti_alias_text;
  // Stored only once fully set up, so a failure above leaves the job on its real device.
  portrait_dc_ = std::move(turned);
  SetPortraitDc();
  std::swap(x_origin, y_origin);
}

void _DRAW_PROGRESS::SetPortraitDc() {
  // With a device already saved, going on would save the turned one over the real one.
  if (!portrait_dc_ || saved_dc_) return;
  saved_dc_ = dc_;
  dc_ = Ref<_DC>(portrait_dc_.get());
}

void _DRAW_PROGRESS::ReleasePortraitDc() {
  if (saved_dc_) dc_ = std::move(saved_dc_);
  saved_dc_.reset();
  portrait_dc_.reset();
}

void _DRAW_PROGRESS::EndPortrait(int* err) {
  *err = ERR_OK;
  if (!portrait_dc_) return;
  if (saved_dc_ && saved_dc_->getDCType() == DC_TYPE_IMAGE)
    PortraitImage(portrait_dc_.get(), static_cast<_IMAGE_DC*>(saved_dc_.get()));
  ReleasePortraitDc();
}

// Column `h - 1 - y` of the source becomes row `y` of the target. With a target 3 wide and 2 high
// and a source 2 wide and 3 high, target pixel (0, 0) comes from source (1, 0), and (2, 1) from
// (0, 2). Differing pixel sizes or missing bits copy nothing.
void _DRAW_PROGRESS::PortraitImage(_IMAGE_DC* source, _IMAGE_DC* target) {
  const int b = source->PixelBytes();
  if (b <= 0 || b != target->PixelBytes() || !source->Bits() || !target->Bits()) return;
  const int h = target->Height();
  for (int y = 0; y < h; ++y) {
    const int sx = h - 1 - y;
    if (sx < 0 || sx >= source->Width()) continue;
    unsigned char* row = target->Bits() + static_cast<ptrdiff_t>(y) * target->WidthBytes();
    for (int x = 0; x < target->Width() && x < source->Height(); ++x) {
      const unsigned char* from =
          source->Bits() + static_cast<ptrdiff_t>(x) * source->WidthBytes() + static_cast<ptrdiff_t>(sx) * b;
      std::memcpy(row + static_cast<ptrdiff_t>(x) * b, from, static_cast<size_t>(b));
    }
  }
}

void _DRAW_PROGRESS::DoEnd() {
  ReleasePortraitDc();
  _DRAW_Hcy::DeleteHcy(current_);
  current_ = nullptr;
}

void _DRAW_PROGRESS::DoFinishedOK() {
  // `DoEnd` has already freed the tree and put the real device back, so the redraw begins anew
  // with `DoStart`.
  if (IsReDrawable()) Start();
}

Ref<_PAGE_UnDrawedImages> _DRAW_PROGRESS::Create_PageUnDrawed(int* err, char usePage) {
  *err = ERR_OK;
  if (!dc_) return nullptr;
  // A complete page needs no record (the device's isUnDrawed means complete).
  if (dc_->isUnDrawed()) return nullptr;
  Ref<_UN_DRAW_ID_LIST> pictures;
  Ref<_UN_DRAW_ID_LIST> boxes;
  dc_->TakeUndrawnLists(&pictures, &boxes, err);
  // Null with `ERR_OK` makes `NoteDrawnPage` remove the page from the undrawn pages, so a failure
  // is told apart by `err` alone.
  if (*err || (!pictures && !boxes)) return nullptr;
  return _PAGE_UnDrawedImages::New(app(), usePage ? page : alternate_page, pictures.get(), boxes.get(), err);
}

}  // namespace zq
