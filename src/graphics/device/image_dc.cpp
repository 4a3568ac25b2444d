#include "graphics/device/image_dc.h"

#include <algorithm>

#include "base/numbers/saturate.h"
#include "base/numbers/std_lib.h"
#include "graphics/device/point_maps.h"
#include "graphics/image/image.h"

namespace zq {
namespace {

/// No device buffer may exceed this many bytes (own or host), so offsets stay far from overflow.
constexpr int64_t kBufferBytes = int64_t{1} << 31;

bool ValidType(int type) { return type >= COLOR_GRAY && type <= COLOR_TYPE_COUNT; }

}  // namespace

_IMAGE_DC::~_IMAGE_DC() = default;

Ref<_IMAGE_DC> _IMAGE_DC::NewDC_User(void* app, void* buffer, int stride, int width, int height,
                                     int colourType, int* err) {
  if (!ValidType(colourType)) return Fail(err, ERR_BAD_ARGUMENT, Ref<_IMAGE_DC>());
  Ref<_Color> color = _Color::New(app, colourType, err);
  if (!color) return Ref<_IMAGE_DC>();
  Ref<_IMAGE_DC> dc = Make<_IMAGE_DC>(app, err, color.get());
  if (dc) dc->SetDeviceSize_User(buffer, stride, width, height, err);
  return *err ? Ref<_IMAGE_DC>() : dc;
}

Ref<_IMAGE_DC> _IMAGE_DC::NewDC(void* app, int width, int height, int colourType, int* err) {
  if (!ValidType(colourType)) return Fail(err, ERR_BAD_ARGUMENT, Ref<_IMAGE_DC>());
  Ref<_Color> color = _Color::New(app, colourType, err);
  if (!color) return Ref<_IMAGE_DC>();
  Ref<_IMAGE_DC> dc = Make<_IMAGE_DC>(app, err, color.get());
  if (dc && width >= 1 && height >= 1) dc->SetDeviceSize(width, height, err);
  return *err ? Ref<_IMAGE_DC>() : dc;
}

Ref<_IMAGE_DC> _IMAGE_DC::NewDC(void* app, _Color* color, int* err) {
  if (!color) return Fail(err, ERR_BAD_ARGUMENT, Ref<_IMAGE_DC>());
  return Make<_IMAGE_DC>(app, err, color);
}

Ref<_IMAGE_DC> _IMAGE_DC::NewDumyDC(void* app, _IMAGE_DC* other, int* err) {
  if (!other) return Fail(err, ERR_BAD_ARGUMENT, Ref<_IMAGE_DC>());
  Ref<_IMAGE_DC> dc = Make<_IMAGE_DC>(app, err, other->DeviceColor());
  if (!dc) return dc;
  dc->host_buffer_ = true;  // never freed nor resized here
  dc->shares_buffer_ = true;
  dc->Update_DumyDC(other, err);
  return *err ? Ref<_IMAGE_DC>() : dc;
}

void _IMAGE_DC::Update_DumyDC(_IMAGE_DC* other, int* err) {
  *err = ERR_OK;
  if (!shares_buffer_ || !other) return Fail(err, ERR_FAILED);
  Lock hold(buffer_lock_);
  bits_ = other->bits_;
  width_ = other->width_;
  height_ = other->height_;
  stride_ = other->stride_;
  capacity_ = 0;
  // The anti-aliasing rows follow the width, as for a host's buffer.
  aa_->Create(4 * width_, 4, err);
}

Ref<_Image> _IMAGE_DC::TakeImage(int* err) {
  *err = ERR_OK;
  if (host_buffer_ || !bits_) return Fail(err, ERR_FAILED, Ref<_Image>());
  Lock hold(buffer_lock_);
  Ref<_Image> image = _Image::Adopt(app(), colour_type_, width_, height_, stride_, bits_, err);
  if (!image) return image;
  bits_ = nullptr;
  width_ = height_ = stride_ = 0;
  capacity_ = 0;
  ResetClip(0);
  return image;
}

Ref<_Image> _IMAGE_DC::GetImage(int* err) {
  *err = ERR_OK;
  if (!bits_) return Fail(err, ERR_FAILED, Ref<_Image>());
  return _Image::Wrap(app(), colour_type_, width_, height_, stride_, bits_, err);
}

void _IMAGE_DC::Construct(_Color* color, int* err) {
  SetColor(color);
  _DC::Construct(err);
  if (*err) return;
  void* a = app();
  _Color* c = color_.get();
  spans_.SetApp(a);
  scratch_.SetApp(a);
  if (!(byte_copy_ = _ColorByteCopy::New(a, c, err))) return;
  if (!(trans_copy_ = _ColorTransCopy::New(a, c, c, err))) return;
  if (!(opacity_copy_ = _OpacityCopy::New(a, c, c, 1, err))) return;
  if (!(null_source_ = _NullPalette::New(a, err))) return;
  if (!(invert_source_ = _InvertPalette::New(a, c, err))) return;
  if (!(solid_source_ = _ColorPalette::New(a, c, err))) return;
  if (!(hatch_source_ = _HatchPalette::New(a, c, err))) return;
  if (!(glyph_source_ = _ColorPalette::New(a, c, err))) return;
  if (!(picture_source_ = _PicturePalette::New(a, c, err))) return;
  if (!(texture_source_ = _TexturePalette::New(a, c, err))) return;
  if (!(mask_source_ = _MaskPalette::New(a, c, err))) return;
  if (!(gray_format_ = _Color::New(a, COLOR_GRAY, err))) return;
  if (!(rgba_format_ = _Color::New(a, COLOR_RGBA32, err))) return;
  if (!(fill_path_ = _DC_PATH::New(a, err))) return;
  if (!(line_path_ = _DC_PATH::New(a, err))) return;
  if (!(dash_path_ = _DC_PATH::New(a, err))) return;
  if (!(work_path_ = _DC_PATH::New(a, err))) return;
  if (!(scanner_ = DC_PATH_SCANNER::NewScanner(a, err))) return;
  if (!(line_style_ = _DC_LINE_STYLE::New(a, err))) return;
  line_style_->Close();
  if (!(clip_ = _CLIP::New(a, err))) return;
  if (!(figure_ = _F_PATH::New(a, 20, err))) return;
  if (!(aa_ = _AA_BUFFER::New(a, err))) return;
  solid_source_->SetColorCopy(byte_copy_.get());
  glyph_source_->SetColorCopy(byte_copy_.get());
  hatch_source_->SetColorCopy(byte_copy_.get());
}

void _IMAGE_DC::destruct() {
  palette_ = _Palette::Detach(palette_);
  if (bits_ && !host_buffer_) ext_free(app(), bits_);
  bits_ = nullptr;
  // Pop the clip stack in a loop: a deep stack must not unwind recursively.
  while (clip_ && clip_->previous) clip_ = Ref<_CLIP>(clip_->previous.get());
  clip_.reset();
  _DC::destruct();
}

// Buffer.

void _IMAGE_DC::SetDeviceSize(int width, int height, int* err, char) {
  *err = ERR_OK;
  if (host_buffer_) return Fail(err, ERR_FAILED);
  if (width < 1 || height < 1 || pixel_bytes_ < 1) return Fail(err, ERR_BAD_ARGUMENT);
  const int64_t stride = (int64_t{width} * pixel_bytes_ + 3) / 4 * 4;
  const int64_t bytes = stride * (int64_t{height} + 1);
  if (stride > INT32_MAX || bytes > kBufferBytes || int64_t{width} * 4 > INT32_MAX)
    return Fail(err, ERR_BAD_ARGUMENT);
  Lock hold(buffer_lock_);
  unsigned char* bits = bits_;
  if (capacity_ < static_cast<size_t>(bytes)) {
    bits = static_cast<unsigned char*>(bits_ ? ext_re_alloc(app(), bits_, static_cast<size_t>(bytes))
                                             : ext_alloc(app(), static_cast<size_t>(bytes)));
    if (!bits) return Fail(err, ERR_NO_MEMORY);
    capacity_ = static_cast<size_t>(bytes);
  }
  bits_ = bits;
  width_ = width;
  height_ = height;
  stride_ = static_cast<int>(stride);
  aa_->Create(4 * width, 4, err);
}

void _IMAGE_DC::SetDeviceSize_User(void* buffer, int stride, int width, int height, int* err) {
  *err = ERR_OK;
  if (capacity_ > 0 || !buffer) return Fail(err, ERR_FAILED);
  if (width < 1 || height < 1 || int64_t{width} * 4 > INT32_MAX) return Fail(err, ERR_BAD_ARGUMENT);
  if (int64_t{stride} < int64_t{width} * pixel_bytes_) return Fail(err, ERR_FAILED);
  if (int64_t{stride} * height > kBufferBytes * 2) return Fail(err, ERR_BAD_ARGUMENT);
  Lock hold(buffer_lock_);
  host_buffer_ = true;
  bits_ = static_cast<unsigned char*>(buffer);
  width_ = width;
  height_ = height;
  stride_ = stride;
  capacity_ = 0;
  aa_->Create(4 * width, 4, err);
}

// Pixel format.

void _IMAGE_DC::SetColorType(int type, int* err) {
  if (!ValidType(type)) return Fail(err, ERR_BAD_ARGUMENT);
  *err = ERR_OK;
  if (type == colour_type_) return;
  color_.reset();
  colour_type_ = type;
  color_ = _Color::New(app(), type, err);
  if (color_) pixel_bytes_ = color_->ColorBytes();
}

void _IMAGE_DC::SetColor(_Color* color) {
  if (!color) return;
  color_ = Ref<_Color>(color);
  colour_type_ = color->ColorType();
  pixel_bytes_ = color->ColorBytes();
}

void _IMAGE_DC::Start() {
  stopped_.store(false, std::memory_order_relaxed);
  white_background_ = false;
  glyph_angle_ = 0;
  _DC::Start();
}

// Fill sources.

void _IMAGE_DC::Select(_Palette* source, _ColorCopy* copy) {
  if (copy) source->SetColorCopy(copy);
  // Reselecting the current source must not detach it: that would give back its picture.
  if (source != palette_) _Palette::SetAttach(palette_, source);
}

_ColorCopy* _IMAGE_DC::CopyFor(int transparency, _Color* source) {
  if (transparency > 0) {
    opacity_copy_->SetSrcColor(source);
    opacity_copy_->SetOpacity(transparency);
    return opacity_copy_.get();
  }
  if (source != color_.get() && source->ColorType() != colour_type_) {
    trans_copy_->SetSrcColor(source);
    return trans_copy_.get();
  }
  return byte_copy_.get();
}

void _IMAGE_DC::SetDrawXYHint(int x0, int y0, int x1, int y1, int x2, int y2) {
  hint_[0] = ToDeviceXPixel(x0), hint_[1] = ToDeviceYPixel(y0);
  hint_[2] = ToDeviceXPixel(x1), hint_[3] = ToDeviceYPixel(y1);
  hint_[4] = ToDeviceXPixel(x2), hint_[5] = ToDeviceYPixel(y2);
  no_hint_ = false;
}

void _IMAGE_DC::SetSolidLineStyle(int width) {
  line_style_->Close();
  if (width > 0) line_style_->width = width;
}

void _IMAGE_DC::SetNullPalette() {
  white_background_ = false;
  Select(null_source_.get(), nullptr);
}

void _IMAGE_DC::SetInvertPalette() {
  white_background_ = false;
  Select(invert_source_.get(), nullptr);
}

void _IMAGE_DC::SetGlyphPalette(int colour) {
  solid_source_->SetColor(colour);
  Select(solid_source_.get(), byte_copy_.get());
}

void _IMAGE_DC::SetSolidPalette(int colour, int transparency) {
  white_background_ = false;
  if (colour == -1 || transparency >= 255) return Select(null_source_.get(), nullptr);
  if (transparency < 0) transparency = 0;
  solid_source_->SetColor(colour);
  Select(solid_source_.get(), CopyFor(transparency, color_.get()));
  if ((colour & 0xFFFFFF) == 0xFFFFFF && drawing_background_) white_background_ = true;
}

void _IMAGE_DC::SetHatchPalette(const unsigned char* pattern, int pw, int ph, int fore, int back,
                                int transparency) {
  white_background_ = false;
  if (transparency >= 255 || !pattern || pw < 1 || ph < 1) return Select(null_source_.get(), nullptr);
  // Callers pass bitmaps of their own stack: the palette keeps a copy for the fills that follow.
  int err = ERR_OK;
  hatch_source_->CreateHatch(pattern, pw, ph, fore, back, &err);
  if (err) return Select(null_source_.get(), nullptr);
  hatch_source_->SetDrawXYHint(hint_[0], hint_[1], hint_[2], hint_[3], hint_[4], hint_[5]);
  Select(hatch_source_.get(), CopyFor(std::max(transparency, 0), color_.get()));
}

void _IMAGE_DC::SetPalette(_Palette* palette, int transparency) {
  white_background_ = false;
  if (!palette || transparency >= 255) return Select(null_source_.get(), nullptr);
  palette->SetDestColor(color_.get());
  palette->SetDrawXYHint(hint_[0], hint_[1], hint_[2], hint_[3], hint_[4], hint_[5]);
  Select(palette, CopyFor(std::max(transparency, 0), color_.get()));
}

PicturePixels _IMAGE_DC::PixelsOf(const _Image* image) const {
  PicturePixels p;
  if (!image || !image->HasPixels()) return p;
  p.pixels = image->Pixels();
  p.width = image->Width();
  p.height = image->Height();
  p.stride = image->Stride();
  const int format = image->Format();
  if (format == IMAGE_FORMAT_GRAY) {
    p.format = gray_format_.get();
  } else if (format == IMAGE_FORMAT_RGBA) {
    p.format = rgba_format_.get();
  } else if (format > 0 && format <= IMAGE_FORMAT_LAST) {
    int err = ERR_OK;
    if (!other_formats_[format]) other_formats_[format] = _Color::New(app(), format, &err);
    p.format = other_formats_[format].get();
  }
  return p.Valid() ? p : PicturePixels{};
}

void _IMAGE_DC::SelectPicture(_Image* image, int transparency, int mode, const int* edges,
                              const int* params) {
  white_background_ = false;
  if (transparency >= 255) return Select(null_source_.get(), nullptr);
  const PicturePixels pixels = PixelsOf(image);
  if (!pixels.Valid()) return EmptyBlipPalette();
  _PicturePalette& source = *picture_source_;
  source.Close();
  source.SetColorCopy(CopyFor(std::max(transparency, 0), pixels.format));
  source.SetImage(pixels);
  if (mode == 0)
    source.SetCrop(edges[0], edges[1], edges[2], edges[3]);
  else
    source.SetStretch(edges[0], edges[1], edges[2], edges[3]);
  if (params) source.SetParameters(params[0], params[1], params[2]);
  Select(&source, nullptr);
  source.SetDrawXYHint(hint_[0], hint_[1], hint_[2], hint_[3], hint_[4], hint_[5]);
}

void _IMAGE_DC::SetPicturePalette(_VIEWER*, _Image* image, int transparency, int c0, int c1, int c2, int c3) {
  const int edges[4] = {c0, c1, c2, c3};
  SelectPicture(image, transparency, 0, edges, nullptr);
}

void _IMAGE_DC::SetPicturePalette(_VIEWER*, _Image* image, int transparency, int c0, int c1, int c2, int c3,
                                  int p0, int p1, int p2) {
  const int edges[4] = {c0, c1, c2, c3}, params[3] = {p0, p1, p2};
  SelectPicture(image, transparency, 0, edges, params);
}

void _IMAGE_DC::SetStretchPicturePalette(_VIEWER*, _Image* image, int transparency, int s0, int s1, int s2,
                                         int s3, int p0, int p1, int p2) {
  const int edges[4] = {s0, s1, s2, s3}, params[3] = {p0, p1, p2};
  SelectPicture(image, transparency, 1, edges, params);
}

void _IMAGE_DC::SetTexturePalette(_VIEWER*, _Image* image, int transparency) {
  white_background_ = false;
  if (transparency >= 255) return Select(null_source_.get(), nullptr);
  const PicturePixels pixels = PixelsOf(image);
  if (!pixels.Valid()) return EmptyBlipPalette();
  texture_source_->SetColorCopy(CopyFor(std::max(transparency, 0), pixels.format));
  texture_source_->SetImage(pixels);
  Select(texture_source_.get(), nullptr);
  texture_source_->SetDrawXYHint(hint_[0], hint_[1], hint_[2], hint_[3], hint_[4], hint_[5]);
}

void _IMAGE_DC::SetMaskPalette(_VIEWER*, _Image* image, int colour, int transparency, char invert) {
  white_background_ = false;
  if (colour == -1 || transparency >= 255) return Select(null_source_.get(), nullptr);
  if (!image || !image->HasPixels() || image->Format() != IMAGE_FORMAT_GRAY) return EmptyBlipPalette();
  mask_source_->SetColorCopy(CopyFor(std::max(transparency, 0), color_.get()));
  mask_source_->SetImage(image->Pixels(), image->Width(), image->Height(), image->Stride(), colour, invert);
  Select(mask_source_.get(), nullptr);
  mask_source_->SetDrawXYHint(hint_[0], hint_[1], hint_[2], hint_[3], hint_[4], hint_[5]);
}

void _IMAGE_DC::PaletteInit() {
  if (palette_) palette_->Init(anti_alias_fill ? 1 : 0);
}

void _IMAGE_DC::SetFlatness(double flatness) {
  fill_path_->SetFlatness(flatness);
  line_path_->SetFlatness(flatness);
}

// Clip stack.

int _IMAGE_DC::InsertClip(int x, int y, int w, int h, int* err) {
  *err = ERR_OK;
  if (!clip_) return Fail(err, ERR_FAILED, -1);
  Ref<_CLIP> top = clip_->Clone(err);
  if (!top) return -1;
  top->SetRect(ToDeviceXPixel(x), ToDeviceYPixel(y), ToDeviceXPixel(ClampToInt(int64_t{x} + w)),
               ToDeviceYPixel(ClampToInt(int64_t{y} + h)));
  top->level = clip_->level + 1;
  top->previous = std::move(clip_);
  clip_ = std::move(top);
  return clip_->level;
}

int _IMAGE_DC::InsertClipPath(int x, int y, _PATH* path, char evenOdd, int* err) {
  return InsertClipPath(x, y, nullptr, path, evenOdd, err);
}

int _IMAGE_DC::InsertClipPath(int x, int y, const _XY_TRANSLATE* map, _PATH* path, char evenOdd, int* err) {
  *err = ERR_OK;
  if (!clip_) return Fail(err, ERR_FAILED, -1);
  Ref<_DC_PATH> device = _DC_PATH::New(app(), err);
  if (!device) return -1;
  const DocPointMap points(*this, x, y, map);
  if (path) device->MakeDCPath(*path, 1, &points, err);
  if (*err) return -1;
  device->Sort();
  Ref<_CLIP> top = clip_->Clone(err);
  if (!top) return -1;
  top->SetPath(device.get(), evenOdd, err);
  if (*err) return -1;
  top->level = clip_->level + 1;
  top->previous = std::move(clip_);
  clip_ = std::move(top);
  return clip_->level;
}

int _IMAGE_DC::InsertClipRegion(int x, int y, _REGION* region, int* err) {
  return InsertClipRegion(x, y, nullptr, region, err);
}

int _IMAGE_DC::InsertClipRegion(int x, int y, const _XY_TRANSLATE* map, _REGION* region, int* err) {
  *err = ERR_OK;
  if (!clip_) return Fail(err, ERR_FAILED, -1);
  Ref<_CLIP> top = clip_->Clone(err);
  if (!top) return -1;
  if (region) {
    const DocRegionMap points(*this, x, y, map);
    Ref<_REGION> device = region->Trans(points, err);
    if (!device) return -1;
    top->SetRegion(device.get(), err);
    if (*err) return -1;
  } else {
    top->right = top->left - 1;  // no region: nothing visible
  }
  top->level = clip_->level + 1;
  top->previous = std::move(clip_);
  clip_ = std::move(top);
  return clip_->level;
}

void _IMAGE_DC::ReleaseClip(int level) {
  if (level < 0 || !clip_) return;
  while (clip_->previous && clip_->level >= level) clip_ = Ref<_CLIP>(clip_->previous.get());
}

void _IMAGE_DC::ResetClip(char full) {
  if (!clip_) return;
  while (clip_->previous) clip_ = Ref<_CLIP>(clip_->previous.get());
  if (full)
    clip_->Reset(0, 0, width_, height_);
  else
    clip_->Reset(0, 0, width_ - 1, height_ - 1);
}

void _IMAGE_DC::ResetClip_UsePath(_PATH* path, int* err) {
  if (!clip_) return Fail(err, ERR_FAILED);
  *err = ERR_OK;
  ResetClip(0);
  if (!path) return;
  Ref<_DC_PATH> device = _DC_PATH::New(app(), err);
  if (!device) return;
  device->MakeDCPath(*path, 1, nullptr, err);
  if (*err) return;
  device->Sort();
  clip_->SetPath(device.get(), 0, err);
}

int _IMAGE_DC::DeviceTestClip(int x, int y, int w, int h) const {
  if (stopped_ || !clip_) return 0;
  const int64_t r = int64_t{x} + w, b = int64_t{y} + h;
  if (x >= width_ || r < 0 || y >= height_ || b < 0) return 0;
  return clip_->TestRect(x, y, ClampToInt(r), ClampToInt(b));
}

int _IMAGE_DC::DeviceTestRect(int l, int t, int r, int b) const {
  if (stopped_ || !clip_) return 0;
  return clip_->TestRect(l, t, r, b);
}

int _IMAGE_DC::TestClip(int x, int y, int w, int h) {
  return DeviceTestClip(ToDeviceXPixel(x), ToDeviceYPixel(y), ToDevicePixel(w), ToDevicePixel(h));
}

int _IMAGE_DC::TestGlyph(int x, int y, int w, int h) {
  if (stopped_) return 0;
  if (glyph_angle_ != 0) return 2;
  return TestClip(x, y, w, h);
}

}  // namespace zq
