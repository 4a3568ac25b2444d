#include "xlsx/drawing/header_pictures.h"

#include <string_view>

#include "drawing/model/draw_object.h"
#include "drawing/model/shape_type.h"
#include "drawing/style/client_anchor.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "ooxml/values/sheet_value.h"
#include "ooxml/vml/vml_style.h"
#include "sheet/draw/drawing_items.h"

namespace zq {

namespace {

/// The places in the order their pictures are taken, with the page kind of each group of six
/// (0 default pages, 2 even pages, 1 first pages); in each group three headers, three footers.
constexpr std::string_view kPlaces[XlsxHeaderPictures::kPlaces] = {
    "LH",     "CH",     "RH",     "LF",      "CF",      "RF",      "LHEVEN",  "CHEVEN",  "RHEVEN",
    "LFEVEN", "CFEVEN", "RFEVEN", "LHFIRST", "CHFIRST", "RHFIRST", "LFFIRST", "CFFIRST", "RFFIRST"};
constexpr int kPageKinds[3] = {0, 2, 1};
/// The sizes of header pictures are CSS lengths, kept in pixels at 96 per inch.
constexpr int kPixelDpi = 96;

int PlaceOf(std::string_view id) {
  for (int i = 0; i < XlsxHeaderPictures::kPlaces; ++i)
    if (kPlaces[i] == id) return i;
  return -1;
}

std::string_view View(const Array<char>& text) { return {text.Data(), static_cast<size_t>(text.Size())}; }

}  // namespace

void XlsxHeaderPictures::Construct(_7_X_VIEWER* viewer, _Xls_Sheet* sheet, int* err) {
  XlsxPart::Construct(err);
  viewer_ = viewer;
  sheet_ = sheet;
  for (Place& place : places_) place.style.SetApp(app());
  shape_style_.SetApp(app());
}

void XlsxHeaderPictures::destruct() {
  for (Place& place : places_) {
    place.style.Free();
    place.picture.reset();
  }
  shape_style_.Free();
  XlsxPart::destruct();
}

void XlsxHeaderPictures::StartTag(_XML_Element_Tag* tag, int* err) {
  // Shapes are found at any depth: the root of a VML part is not looked for.
  if (tag->IsTag("v:shape")) {
    shape_ = tag->IsEmptyTag() ? -1 : PlaceOf(tag->AttrView("id"));
    shape_style_.Clear();
    if (shape_ >= 0 && !places_[shape_].picture) {
      const std::string_view style = tag->AttrView("style");
      shape_style_.Append(std::span<const char>(style.data(), style.size()), err);
    } else {
      shape_ = -1;  // a place keeps its first picture
    }
    return;
  }
  if (!tag->IsTag("v:imagedata") || shape_ < 0) return;
  // Only the first picture of a shape counts.
  const int place = shape_;
  shape_ = -1;
  _ZIP_Stream* picture = Rels()->RelationshipStream(tag->AttrView("o:relid"));
  if (!picture) return;
  places_[place].picture = Ref<_ZIP_Stream>(picture);
  places_[place].style.Append(shape_style_.Span(), err);
}

void XlsxHeaderPictures::EndTag(_XML_Element_Tag* tag, int*) {
  if (tag->IsTag("v:shape")) shape_ = -1;
}

void XlsxHeaderPictures::AddPictures(int* err) {
  *err = ERR_OK;
  for (int i = 0; i < kPlaces && !*err; ++i) AddPicture(i, err);
}

void XlsxHeaderPictures::AddPicture(int place, int* err) {
  const Place& p = places_[place];
  if (!p.picture) return;
  const std::string_view style = View(p.style);
  const int width = _XML_X_Value::DpiUnit(VmlStyleValue(style, "width"), kPixelDpi, 0);
  const int height = _XML_X_Value::DpiUnit(VmlStyleValue(style, "height"), kPixelDpi, 0);
  if (width < 1 || height < 1) return;
  const int id = viewer_->RelationBlipID(p.picture.get(), err);
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;  // a picture that cannot be queued is marked, not fatal
  if (*err || id <= 0) return;
  void* a = app();
  Ref<_DRAW_ITEM> shape = _DRAW_ITEM::New(a, err);
  Ref<_GEOMETRY_STYLE> geometry = *err ? nullptr : _GEOMETRY_STYLE::New(a, err);
  Ref<_MS_TRANSFORM_STYLE> transform = *err ? nullptr : _MS_TRANSFORM_STYLE::New(a, err);
  Ref<_MS_FILL_STYLE> fill = *err ? nullptr : _MS_FILL_STYLE::New(a, err);
  Ref<_XLS_CLIENT_ANCHOR2> anchor = *err ? nullptr : _XLS_CLIENT_ANCHOR2::New(a, err);
  if (*err) return;
  // A picture fill as the drawing parts make it.
  fill->fill_type = FILL_PICTURE;
  fill->blip = id;
  fill->mask |= FILL_MASK_TYPE | FILL_MASK_BLIP;
  anchor->flags = 8;  // the extent is set
  anchor->width = width;
  anchor->height = height;
  shape->SetGeometryStyle(geometry.get());
  shape->SetTransformStyle(transform.get());
  shape->SetFillStyle(fill.get());
  shape->SetClientAnchor(anchor.get());
  shape->shape_type = SHAPE_TYPE_PICTURE_FRAME;
  _XLS_SHEET_DRAWINGS* drawings = viewer_->Drawings()->Get(sheet_, err);
  if (!drawings) return;
  const bool footer = place % 6 >= 3;
  drawings->AddHFDrawItem(viewer_, shape.get(), kPageKinds[place / 6], footer, err);
}

}  // namespace zq
