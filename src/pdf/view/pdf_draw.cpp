#include "framework/reader/doc_reader.h"
#include "pdf/view/pdf_viewer.h"

namespace zq {
namespace {

/// Lets the document lock's whole hold go for the replay of display lists, which touches nothing
/// of the model: other drawings and the loading thread go on meanwhile. It is taken again before
/// the step goes on. A step in a shared hold keeps it.
class [[nodiscard]] OutsideDocumentLock {
 public:
  explicit OutsideDocumentLock(const _DRAW_PROGRESS* job)
      : lock_(job->Reader() && job->holds_document_lock ? &job->Reader()->DocLock() : nullptr) {
    if (lock_) lock_->Release();
  }
  ~OutsideDocumentLock() {
    if (lock_) lock_->Acquire();
  }
  OutsideDocumentLock(const OutsideDocumentLock&) = delete;
  OutsideDocumentLock& operator=(const OutsideDocumentLock&) = delete;

 private:
  DocumentLock* lock_;
};

}  // namespace

// ---- The drawing job ---------------------------------------------------------------------------

void _PDF_DRAW_PROGRESS::Construct(_PDF_VIEWER* viewer, _DC* dc, int* err) {
  pdf_viewer_ = viewer;
  _DRAW_PROGRESS::Construct(viewer, dc, err);
  if (*err) return;
  drawer_ = Make<_Divide_Drawer>(app(), err);
}

void _PDF_DRAW_PROGRESS::destruct() {
  _DRAW_PROGRESS::destruct();
  drawer_ = nullptr;
}

void _PDF_DRAW_PROGRESS::DoStart(int* err) {
  DoEnd();
  _DRAW_PROGRESS::DoStart(err);
  if (*err) return;
  _DC* dc = DeviceDC();
  ApplyZoomAndOrigin(dc, err);
  if (*err) return;
  // The bands write the device's buffer directly; the search highlight is clipped like any fill.
  ApplyClip(dc, err);
  if (*err) return;
  drawer_->Reset(this);
  SetRoot(drawer_.get());
}

void _PDF_DRAW_PROGRESS::Start() {
  cancel_.Clear();
  if (drawer_) drawer_->Reset(this);
  _DRAW_PROGRESS::Start();
}

void _PDF_DRAW_PROGRESS::Stop() {
  _DRAW_PROGRESS::Stop();
  if (drawer_) drawer_->End();
  cancel_.Raise();
}

// ---- Bands -------------------------------------------------------------------------------------

void _Divide_Drawer::BandLayout(int width, int height, int* count, int* rows) {
  const uint64_t bytes = uint64_t{static_cast<uint32_t>(width)} * 4 * static_cast<uint32_t>(height);
  *count = bytes == 0 ? 1 : static_cast<int>((bytes - 1) / kMaxBandBytes + 1);
  *rows = height / *count;
  if (int64_t{*rows} * *count < height) ++*rows;
}

void _Divide_Drawer::Initialize(_DC* dc, int* err) {
  if (!dc || dc->Width() < 1 || dc->Height() < 1) return Fail(err, ERR_FAILED);
  device_width_ = dc->Width();
  device_height_ = dc->Height();
  raster_ = dc->getDCType() == DC_TYPE_IMAGE;
  if (raster_) {
    BandLayout(device_width_, device_height_, &band_count_, &band_rows_);
  } else {
    band_count_ = 1;
    band_rows_ = device_height_;
  }
  band_ = 0;
  y_origin_ = job_->y_origin;
  _PDF_VIEWER* viewer = job_->PdfViewer();
  const auto* page = static_cast<const _PDF_VIEW_PAGE*>(viewer->GetPage(job_->page));
  if (!page || !viewer->Engine()) return Fail(err, ERR_FAILED);
  engine_index_ = page->engine_index;
  page_x_ = page->left;
  page_y_ = page->top;
  page_width_ = dc->ToDevicePixel(page->width);
  page_height_ = dc->ToDevicePixel(page->height);
  if (page_width_ < 1 || page_height_ < 1) return Fail(err, ERR_FAILED);
  int expected = kNotStarted;  // a stop that came meanwhile wins
  state_.compare_exchange_strong(expected, kDrawing);
}

void _Divide_Drawer::DrawNextBand(_DC* dc, int* err) {
  band_dc_.reset();
  if (!raster_) {  // only raster devices take engine pixels
    ++band_;
    return;
  }
  auto* device = static_cast<_IMAGE_DC*>(dc);
  const int first_row = band_ * band_rows_;
  const int rows = std::min(band_rows_, device_height_ - first_row);
  uint8_t* band_bits = device->Bits() + static_cast<ptrdiff_t>(first_row) * device->WidthBytes();
  const int origin_x = job_->x_origin, origin_y = y_origin_;
  // The engine writes a band drawn in place itself; any other band is copied in through a
  // device of its own over the band's rows.
  const bool in_place = InPlace(dc);
  Ref<_IMAGE_DC> band;
  if (!in_place) {
    band = _IMAGE_DC::NewDC_User(app(), band_bits, device->WidthBytes(), device_width_, rows,
                                 device->ColorType(), err);
    if (*err) return;
    band->SetFontLib(device->FontLib());
    band->SetDevideDPI(device->Dpi(), err);
    if (*err) return;
    band->SetDeviceZoom(device->Zoom(), err);
    if (*err) return;
    band->origin_x = origin_x;
    band->origin_y = origin_y;
  }
  y_origin_ -= band_rows_;
  ++band_;

  // The band's box on the drawn page. In portrait mode the page is drawn turned: the device's
  // rows are the page's columns, and the turned copy puts the page's right edge at the top, so
  // the band's last row shows the lowest page column of the band.
  int x = -origin_x, y = -origin_y, w = device_width_, h = rows;
  const bool portrait = job_->rotated;
  if (portrait) {
    x = page_width_ + job_->y_origin - first_row - rows;
    y = -job_->x_origin;
    w = rows;
    h = device_width_;
  }
  const int type = device->ColorType();
  PdfTarget target{band_bits, device->WidthBytes(), type == COLOR_BGRA32 || type == COLOR_BGR24,
                   type == COLOR_RGBA32 || type == COLOR_BGRA32};
  Owned<PdfBand> pixels;
  {
    OutsideDocumentLock outside(job_);
    pixels = job_->PdfViewer()->Engine()->DrawBand(engine_index_, page_width_, page_height_, x, y, w, h,
                                                   device->anti_alias_fill, job_->Cancel(),
                                                   in_place ? &target : nullptr, err);
  }
  if (*err || in_place) return;
  if (portrait)
    band->Set_PortraitPixmapFromRGB(pixels->Samples(), pixels->Width(), pixels->Height(), pixels->Stride(),
                                    nullptr);
  else
    band->Set_PixmapFromRGB(pixels->Samples(), pixels->Width(), pixels->Height(), pixels->Stride(), nullptr);
  band_dc_ = Ref<_DC>(band.get());
}

bool _Divide_Drawer::InPlace(_DC* dc) const {
  // Upright bands of the formats that the engine writes itself are drawn in place.
  if (!raster_ || job_->rotated) return false;
  const int type = static_cast<_IMAGE_DC*>(dc)->ColorType();
  return type == COLOR_RGBA32 || type == COLOR_BGRA32 || type == COLOR_RGB24 || type == COLOR_BGR24;
}

void _Divide_Drawer::DrawFindBlock(_DC* dc, int* err) {
  job_->PdfViewer()->DrawFindBlockOf(job_->page, dc, page_x_, page_y_, job_->rotated, err);
}

void _PDF_VIEWER::DrawFindBlockOf(int page_number, _DC* dc, int page_x, int page_y, bool turned, int* err) {
  *err = ERR_OK;
  Lock hold(find_mutex_);
  const _PDF_FINDER_BLOCK* block = find_block_.get();
  if (!block || block->page != page_number || !block->Path()) return;
  if (!turned) return Draw_FindBlock(dc, block->Path(), page_x, page_y, err);
  // Turned as the bands are: the page's columns are the device's rows, its right edge at the top.
  const auto* page = static_cast<const _PDF_VIEW_PAGE*>(GetPage(page_number));
  if (!page) return;
  Ref<_PATH> path = _PATH::New(app(), err);
  if (!*err) path->CopyFrom(*block->Path(), err);
  if (*err) return;
  path->ForEachPoint([&](int& x, int& y, uint8_t) {
    const int column = x + page_x;
    x = y + page_y;
    y = page->width - column;
  });
  Draw_FindBlock(dc, path.get(), 0, 0, err);
}

_DRAW_Hcy* _Divide_Drawer::DoDraw(_DC* dc, int*, int* err) {
  *err = ERR_OK;
  if (state_ == kEnded) return nullptr;
  if (state_ == kNotStarted) {
    Initialize(dc, err);
    if (*err) {
      state_ = kEnded;
      return nullptr;
    }
  }
  if (state_ == kEnded) return nullptr;
  if (band_ >= band_count_) {
    DrawFindBlock(dc, err);
    band_dc_.reset();
    state_ = kEnded;
    return nullptr;
  }
  DrawNextBand(dc, err);
  if (*err) {
    // Bands drawn before stay on the device.
    band_dc_.reset();
    state_ = kEnded;
    return nullptr;
  }
  return this;
}

}  // namespace zq
