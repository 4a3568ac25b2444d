/*
 * Implements the state that all devices share: zoom and resolution, the lists of skipped items,
 * the page background and the document colour table. Construct creates the lists and Start empties
 * them for each page; drawers add ids while drawing, and TakeUndrawnLists hands them over
 * afterwards. Zoom and resolution changes reach only the selected transform, and SetPosTrans
 * brings the other up to date when it is chosen. The background and, unless a reference is taken,
 * the colour table stay the caller's property.
 */
#include "graphics/device/dc.h"

#include "graphics/colour/index_color.h"

namespace zq {

_NULL_DC::~_NULL_DC() = default;

_DC::_DC() { double_trans_.Init(zoom_, dpi_); }

void _DC::Construct(int* err) {
  images_ = _UN_DRAW_ID_LIST::New(app(), err);
  // A failure here leaves both lists null, which is why the other methods test them before use.
  if (*err) return;
  boxes_ = _UN_DRAW_ID_LIST::New(app(), err);
}

void _DC::destruct() {
  images_.reset();
  boxes_.reset();
  releaseIndexColor();
  background_ = nullptr;
}

void _DC::Start() {
  if (images_) images_->Close();
  if (boxes_) boxes_->Close();
  drawing_background_ = false;
}

int _DC::TestClip(int x, int y, int w, int h) {
  // The sums are 64-bit, so a large box cannot overflow. A box that ends at pixel 0 still counts
  // as visible; one that starts at width_ does not.
  const int64_t dx = ToDeviceXPixel(x), dy = ToDeviceYPixel(y);
  const int64_t dw = ToDevicePixel(w), dh = ToDevicePixel(h);
  return dx < width_ && dx + dw >= 0 && dy < height_ && dy + dh >= 0 ? 1 : 0;
}

void _DC::SetDevideDPI(int dpi, int* err) {
  if (dpi <= 0) return Fail(err, ERR_BAD_ARGUMENT);
  if (dpi < 50 || dpi > 1440) return Fail(err, ERR_FAILED);
  *err = ERR_OK;
  dpi_ = dpi;
  trans_->Init(zoom_, dpi_);
}

void _DC::SetDeviceZoom(double zoom, int* err) {
  // Written as a negation so that NaN is rejected too.
  if (!(zoom > 0.0)) return Fail(err, ERR_BAD_ARGUMENT);
  *err = ERR_OK;
  zoom_ = zoom;
  trans_->Init(zoom_, dpi_);
  draw_cost_ = 1;
  // Up to 80 percent the cost stays 1; above that it is a fifth of the zoom, so 100 gives 20 and
  // 400 gives 80.
  if (zoom > 80.0) {
    const int cost = Saturate(zoom / 5.0);
    draw_cost_ = cost < 1 ? 1 : cost;
  }
}

void _DC::SetPosTrans(int useFloat) {
  trans_ = useFloat ? static_cast<_POS_TRANS*>(&fixed_trans_) : &double_trans_;
  // The transform now selected may have missed earlier zoom or resolution changes, so it is
  // initialised again.
  trans_->Init(zoom_, dpi_);
}

void _DC::AddImageUndrawID(int id, int* err) {
  *err = ERR_OK;
  if (images_) images_->AddUnDrawID(id, err);
}

void _DC::AddTxtboxUndrawID(int id, int* err) {
  *err = ERR_OK;
  if (boxes_) boxes_->AddUnDrawID(id, err);
}

bool _DC::isUnDrawed() const {
  return images_ && boxes_ && images_->UnDrawedCount() == 0 && boxes_->UnDrawedCount() == 0;
}

bool _DC::isReDrawable() const {
  if (!images_ || !boxes_) return false;
  // An empty pair of lists means there is nothing to redraw, so the answer is false even though no
  // id is blocked.
  if (images_->UnDrawedCount() == 0 && boxes_->UnDrawedCount() == 0) return false;
  return images_->AllDrawable() && boxes_->AllDrawable();
}

void _DC::TakeUndrawnLists(Ref<_UN_DRAW_ID_LIST>* images, Ref<_UN_DRAW_ID_LIST>* boxes, int* err) {
  *err = ERR_OK;
  *images = nullptr;
  *boxes = nullptr;
  if (!images_ || !boxes_) return;
  const bool take_images = images_->UnDrawedCount() > 0;
  const bool take_boxes = boxes_->UnDrawedCount() > 0;
  if (!take_images && !take_boxes) return;
  // Make both replacements first, so that a shortage leaves the device as it was.
  Ref<_UN_DRAW_ID_LIST> fresh_images, fresh_boxes;
  if (take_images && !(fresh_images = _UN_DRAW_ID_LIST::New(app(), err))) return;
  // If this second allocation fails, the first replacement is dropped on return and neither member
  // has been touched.
  if (take_boxes && !(fresh_boxes = _UN_DRAW_ID_LIST::New(app(), err))) return;
  if (take_images) {
    *images = std::move(images_);
    images_ = std::move(fresh_images);
  }
  if (take_boxes) {
    *boxes = std::move(boxes_);
    boxes_ = std::move(fresh_boxes);
  }
}

void _DC::SetBackgroundFillStyle(_BACKGROUND_FILL* style, int x, int y, int w, int h) {
  background_ = style;
  background_x_ = x;
  background_y_ = y;
  background_w_ = w;
  background_h_ = h;
}

int _DC::SetBackgroundPalette(_VIEWER* viewer, int* err) {
  *err = ERR_OK;
  if (!background_) return 0;
  // The three points are the top-left, top-right and bottom-left corners. They are set first
  // because a fill source takes its frame from the hint.
  SetDrawXYHint(background_x_, background_y_, background_x_ + background_w_, background_y_, background_x_,
                background_y_ + background_h_);
  const bool was = drawing_background_;
  drawing_background_ = true;
  background_->SetFillPalette(this, viewer, 0, err);
  // Restores the earlier value instead of clearing the flag, so a nested call does not end the
  // outer one's background state. The result is 1 even when the style reports an error, so callers
  // must check err as well.
  drawing_background_ = was;
  return 1;
}

// Document colour table.

void _DC::setIndexColor(_IndexColor* table, char takeRef) {
  releaseIndexColor();
  colour_table_ = table;
  // Without takeRef the device only borrows the table, and the caller must keep it alive until it
  // is replaced or released.
  if (table && takeRef) {
    table->AddRef();
    owns_colour_table_ = true;
  }
}

// Gives back a reference only if one was taken, and clears both fields so that a repeated call
// does nothing.
void _DC::releaseIndexColor() {
  if (colour_table_ && owns_colour_table_) colour_table_->Release();
  colour_table_ = nullptr;
  owns_colour_table_ = false;
}

// Without a table a colour value passes through unchanged, while the index lookups below answer
// -1.
int _DC::Color(int value, char flag) { return colour_table_ ? colour_table_->Color(value, flag) : value; }
int _DC::IndexColor(int index) { return colour_table_ ? colour_table_->IndexColor(index) : -1; }
int _DC::XlsIndexColor(int index) { return colour_table_ ? colour_table_->XlsIndexColor(index) : -1; }
int _DC::AutoColor(char kind) { return colour_table_ ? colour_table_->AutoColor(kind) : -1; }
int _DC::FaceIndexColor(int index) { return colour_table_ ? colour_table_->FaceIndexColor(index) : -1; }
void _DC::Set_Style_Color(int colour) {
  if (colour_table_) colour_table_->Set_Style_Color(colour);
}
void _DC::SetBackColor(int colour) {
  if (colour_table_) colour_table_->SetBackColor(colour);
}
int _DC::BackColor() { return colour_table_ ? colour_table_->BackColor() : -1; }

}  // namespace zq
