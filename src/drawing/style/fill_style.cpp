/*
 * Turns fill styles into palettes on a device context, and also compares, inherits and copies
 * them. A SetFillPalette call first rules out an empty fill, then finds its picture, gradient or
 * pattern through the viewer and installs the result on the _DC; theme-based fills instead resolve
 * to another fill and pass the call on. A picture that cannot be found is noted on the _DC while a
 * substitute palette is used. For _MS_FILL_STYLE one field table drives comparison, inheritance
 * and copying, and its mask records which properties are set.
 */
#include "drawing/style/fill_style.h"

#include <algorithm>

#include "base/io/byte_cursor.h"
#include "base/numbers/std_lib.h"
#include "drawing/model/shape_type.h"
#include "drawing/style/hatch_patterns.h"
#include "drawing/style/line_style.h"
#include "drawing/style/style_hash.h"
#include "drawing/viewer/ms_viewer.h"
#include "framework/images/image_draw.h"
#include "framework/reader/doc_reader.h"
#include "graphics/colour/shade_palette.h"
#include "graphics/device/dc.h"

namespace zq {
namespace {

// The property fields from fill type to the stretch rectangle, with their mask bits.
// clang-format off
#define ZQ_FILL_FIELDS(F) \
  F(fill_type, FILL_MASK_TYPE) \
  F(colour, FILL_MASK_COLOR) \
  F(opacity, FILL_MASK_OPACITY) \
  F(back_colour, FILL_MASK_BACK_COLOR) \
  F(back_opacity, FILL_MASK_BACK_OPACITY) \
  F(blip, FILL_MASK_BLIP) \
  F(angle, FILL_MASK_ANGLE) \
  F(focus, FILL_MASK_FOCUS) \
  F(to_left, FILL_MASK_TO_LEFT) \
  F(to_top, FILL_MASK_TO_TOP) \
  F(to_right, FILL_MASK_TO_RIGHT) \
  F(to_bottom, FILL_MASK_TO_BOTTOM) F(rect_left, FILL_MASK_RECT_LEFT) F(rect_top, FILL_MASK_RECT_TOP) \
      F(rect_right, FILL_MASK_RECT_RIGHT) F(rect_bottom, FILL_MASK_RECT_BOTTOM) \
          F(size_type, FILL_MASK_SIZE_TYPE) F(shade_preset, FILL_MASK_SHADE_PRESET) \
              F(origin_x, FILL_MASK_ORIGIN) F(origin_y, FILL_MASK_ORIGIN) \
                  F(shade_type, FILL_MASK_SHADE_TYPE) F(booleans, FILL_MASK_BOOLEANS) \
                      F(pattern, FILL_MASK_PATTERN) F(crop[0], FILL_MASK_CROP) F(crop[1], FILL_MASK_CROP) \
                          F(crop[2], FILL_MASK_CROP) F(crop[3], FILL_MASK_CROP) \
                              F(stretch[0], FILL_MASK_STRETCH) F(stretch[1], FILL_MASK_STRETCH) \
                                  F(stretch[2], FILL_MASK_STRETCH) F(stretch[3], FILL_MASK_STRETCH)
// clang-format on

struct FillField {
  // Points into the style itself, so an entry is usable only while that style lives.
  int* value;
  uint32_t bit;
};

// Lists the fields in a fixed order, so the same index in two arrays filled here means the same
// field of two styles. The array needs room for every entry of the macro, because N is not
// checked.
template <size_t N>
void FillFields(_MS_FILL_STYLE& s, FillField (&out)[N]) {
  int i = 0;
#define ZQ_FIELD(f, bit) out[i++] = FillField{&s.f, bit};
  ZQ_FILL_FIELDS(ZQ_FIELD)
#undef ZQ_FIELD
}
// Must match the entries of ZQ_FILL_FIELDS: 23 up to pattern, then four crop and four stretch
// values. Too small a number makes FillFields write past the arrays; too large a one leaves unset
// pointers that the loops would follow.
constexpr int kFillFieldCount = 31;

// The recorded metafile of a picture id, which the viewer's picture registry keeps alive.
_EMF_DRAW* FindMetafile(_VIEWER* viewer, int id) {
  if (id == 0 || id == -1 || !viewer->Images()) return nullptr;
  return static_cast<_EMF_DRAW*>(viewer->Images()->FindRecording(id));
}

// A picture that has not arrived yet makes the page wait for it; 0 and -1 mean no picture at all
// (the Open XML readers use -1), which nothing waits for.
void MissingPicture(_DC* dc, int id, _Image* given, int* err) {
  if (!given && id != 0 && id != -1) dc->AddImageUndrawID(id, err);
}

}  // namespace

int _MS_FILL_STYLE::FillOpacity() const { return OpacityToTransparency(opacity); }

// Hashes only some of the fields that Compare tests. Equal styles therefore share a key, and
// Compare separates the others that collide. A field added here must also be compared there.
int _MS_FILL_STYLE::HashKey() {
  return StyleHash({fill_type, colour, opacity, back_colour, blip, angle, booleans, pattern});
}

int _MS_FILL_STYLE::Compare(_HASH_ITEM* item) {
  auto* other = static_cast<_FILL_STYLE*>(item);
  if (other->Type() != FILL_STYLE_MS) return -1;
  auto* o = static_cast<_MS_FILL_STYLE*>(other);
  // Stops are compared in order, so the same stops in another sequence make a different style. The
  // mask is not compared: styles with equal values are equal even if different properties were set
  // explicitly.
  if (o->embedded_drawing != embedded_drawing || o->shade_colours_.Size() != shade_colours_.Size()) return -1;
  for (int i = 0; i < shade_colours_.Size(); ++i)
    if (shade_colours_[i].colour != o->shade_colours_[i].colour ||
        shade_colours_[i].position != o->shade_colours_[i].position)
      return -1;
  FillField a[kFillFieldCount], b[kFillFieldCount];
  FillFields(*this, a);
  FillFields(*o, b);
  for (int i = 0; i < kFillFieldCount; ++i)
    if (*a[i].value != *b[i].value) return -1;
  return 0;
}

bool _MS_FILL_STYLE::IsNull(_VIEWER* viewer) {
  // The viewer's answer of 0 or 1 is final; any other value, or no viewer, leaves the decision to
  // the style's own fields.
  const int rule = viewer ? static_cast<_MS_VIEWER*>(viewer)->IsNullFill(this) : -1;
  if (rule == 0 || rule == 1) return rule == 1;
  // Either of these bits alone is enough to keep the fill.
  if (!(booleans & 0x10) && !(booleans & 0x02)) return true;
  return fill_type == FILL_PRESET_PATTERN && pattern == kPatternNone;
}

bool _MS_FILL_STYLE::IsEMF(_VIEWER* viewer) {
  return (fill_type == FILL_PICTURE || fill_type == FILL_TEXTURE) && FindMetafile(viewer, blip);
}

// A caller's image is taken only when blip is 1; otherwise blip is looked up in the viewer. The
// returned pointer is the one held by *use, so keep *use alive as long as the picture is needed.
_Image* _MS_FILL_STYLE::Picture(_VIEWER* viewer, _Image* given, ImageUse* use) {
  *use = given && blip == 1 ? viewer->UseImage(given) : viewer->FindImage(blip);
  return use->get();
}

void _MS_FILL_STYLE::SetFillPalette(_DC* dc, _VIEWER* viewer, int shapeType, int* err, _Image* image) {
  *err = ERR_OK;
  if (IsNull(viewer)) return dc->SetNullPalette();
  const int transparency = FillOpacity();
  const int fore = dc->Color(colour, 0);
  switch (fill_type) {
    case FILL_PATTERN: {
      ImageUse use;
      if (Picture(viewer, image, &use)) {
        // The hold on the picture moves into the call, so neither it nor the picture may be used
        // here afterwards.
        Ref<_HatchPalette> hatch =
            viewer->MakeHatchPalette(dc, std::move(use), fore, dc->Color(back_colour, 0), err);
        if (*err) return;
        if (hatch) return dc->SetPalette(hatch.get(), transparency);
      } else {
        MissingPicture(dc, blip, image, err);
      }
      // Reached when the picture is missing or no hatch was made: the foreground colour is drawn
      // instead.
      return dc->SetSolidPalette(fore, transparency);
    }
    case FILL_TEXTURE:
    case FILL_PICTURE: {
      ImageUse use;
      _Image* picture = Picture(viewer, image, &use);
      if (!picture) {
        MissingPicture(dc, blip, image, err);
        return dc->EmptyBlipPalette();
      }
      // Textures use neither the crop nor the stretch values; a stretched picture uses stretch and
      // ignores crop.
      if (fill_type == FILL_TEXTURE) return dc->SetTexturePalette(viewer, picture, transparency);
      if (IsStretch())
        return dc->SetStretchPicturePalette(viewer, picture, transparency, stretch[0], stretch[1], stretch[2],
                                            stretch[3], -1, 0, 0);
      return dc->SetPicturePalette(viewer, picture, transparency, viewer->crop_unit(crop[0]),
                                   viewer->crop_unit(crop[1]), viewer->crop_unit(crop[2]),
                                   viewer->crop_unit(crop[3]), -1, 0, 0);
    }
    case 4:
    case 5:
    case 6:
    case 7: {
      // Must outlive the MakeShadePalette call, because the ShadeFill built from it points into
      // this array.
      Array<int> stops(app());
      Ref<_ShadePalette> shade =
          viewer->MakeShadePalette(dc, GetShadeFill(&stops), IsEllipticShade(shapeType), err);
      if (*err) return;
      // Transparency is 0 here because the fill's opacities already travel inside the ShadeFill.
      return dc->SetPalette(shade.get(), 0);
    }
    case FILL_BACKGROUND:
      // The background's own fill may be of this type: while it is drawn, the solid colour stands in.
      if (!dc->DrawingBackground() && dc->SetBackgroundPalette(viewer, err)) return;
      // A false result from SetBackgroundPalette may be a failure or just no background; only the
      // second goes on to the solid colour.
      if (*err) return;
      return dc->SetSolidPalette(fore, transparency);
    case FILL_PRESET_PATTERN: {
      if (pattern == kPatternBackColour) return dc->SetSolidPalette(dc->Color(back_colour, 0), transparency);
      // IsNull normally catches this pattern earlier, so this is reached only when the viewer's
      // rule of 0 declared the fill present.
      if (pattern == kPatternNone) return dc->SetNullPalette();
      const FillPattern bits = FillPatternOf(pattern);
      // A width of 0 means there are no cells to draw for this pattern, so the foreground colour
      // fills the area.
      if (bits.width == 0) return dc->SetSolidPalette(fore, transparency);
      return dc->SetHatchPalette(bits.cells, bits.width, bits.height, fore, dc->Color(back_colour, 0),
                                 transparency);
    }
    default:
      return dc->SetSolidPalette(fore, transparency);
  }
}

// Ignores the fill type: a picture or gradient also becomes one flat grey, made from the
// foreground colour after the device has resolved it.
void _MS_FILL_STYLE::SetGrayPalette(_DC* dc, _VIEWER* viewer, int level) {
  dc->SetSolidPalette(
      static_cast<int>(_StdLib::GrayColor(static_cast<uint32_t>(dc->Color(colour, 0)), level)),
      FillOpacity());
}

void _MS_FILL_STYLE::AddImageLoaderTo(_DOC_READER* reader, int* err) {
  *err = ERR_OK;
  if (blip != 0 && blip != -1 && reader) reader->AddImageLoader(blip, err);
}

// Returns null with ERR_OK when blip has no recorded metafile. The fill type is not checked here,
// unlike in IsEMF. The caller takes ownership of the returned node.
_DRAW_Hcy* _MS_FILL_STYLE::Create_EMFDrawer(int x, int y, int w, int h, _VIEWER* viewer, int* err) {
  *err = ERR_OK;
  _EMF_DRAW* drawing = FindMetafile(viewer, blip);
  if (!drawing) return nullptr;
  Owned<_EMF_DRAW_Hcy> node = _EMF_DRAW_Hcy::New(app(), viewer, drawing, FillOpacity(), err);
  if (*err) return nullptr;
  node->SetBox(x, y, w, h);
  return node.release();
}

// Appends in call order without checking positions, unlike NewFillShadeColors.
void _MS_FILL_STYLE::AddShadeColor(int c, int position, int* err) {
  *err = ERR_OK;
  shade_colours_.SetApp(app());
  shade_colours_.Add(ShadeStop{c, position}, err);
  // The bit is set only after the stop is stored, so a failed call does not claim colours that are
  // absent.
  if (!*err) mask |= FILL_MASK_SHADE_COLORS;
}

void _MS_FILL_STYLE::NewFillShadeColors(std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  // 14 bytes are the 6 skipped ones plus a single 8-byte stop. Stops that are already present win
  // over a later table.
  if (data.size() < 14 || !shade_colours_.Empty()) return;
  // The count comes from the length, not from the skipped bytes: 30 bytes give (30 - 6) / 8 = 3
  // stops, and an incomplete last stop is dropped.
  const int64_t count = (static_cast<int64_t>(data.size()) - 6) / 8;
  ByteCursor in(data);
  in.Skip(6);
  Array<ShadeStop> stops(app());
  stops.Reserve(static_cast<int>(count), err);
  if (*err) return;
  for (int64_t i = 0; i < count; ++i) {
    const int c = in.I32();
    const int position = in.I32();
    // One bad stop rejects the whole table: positions 0, 500, 500 leave the style without stops
    // and the status at ERR_OK, since everything so far is in the local array.
    if (!stops.Empty() && position <= stops.Last().position) return;  // must rise strictly
    stops.Add(ShadeStop{c, position}, err);
  }
  shade_colours_ = std::move(stops);
  mask |= FILL_MASK_SHADE_COLORS;
}

// Flattens the stops into colour and position pairs in the caller's array, which should arrive
// empty and must outlive the returned value.
ShadeFill _MS_FILL_STYLE::GetShadeFill(Array<int>* stops) const {
  ShadeFill fill;
  fill.type = fill_type;
  fill.angle = angle;
  fill.focus = focus;
  fill.focus_x = to_left;
  fill.focus_y = to_top;
  fill.colour = colour;
  fill.back_colour = back_colour;
  fill.opacity = std::clamp(opacity, 0, 0x10000);
  fill.back_opacity = std::clamp(back_opacity, 0, 0x10000);
  int err = ERR_OK;
  for (const ShadeStop& s : shade_colours_) {
    stops->Add(s.colour, &err);
    stops->Add(s.position, &err);
  }
  // The pointer is taken only after the last Add, as growing the array may move its data. Three
  // stops make six ints and a count of 3. If an Add failed, the fill goes out without stops.
  if (err == ERR_OK && !stops->Empty()) {
    fill.stops = stops->Data();
    fill.stop_count = stops->Size() / 2;
  }
  return fill;
}

// Fills only the gaps: a property already set here keeps its value, and the mask gains the bits
// that were taken over.
void _MS_FILL_STYLE::UpdateMasterStyle(const _MS_FILL_STYLE* master, int* err) {
  *err = ERR_OK;
  if (!master) return;
  // FillFields needs a non-const style; the master is only read through this reference.
  auto& m = const_cast<_MS_FILL_STYLE&>(*master);
  // The stop list is inherited as a whole or not at all; lists are never mixed.
  if (!(mask & FILL_MASK_SHADE_COLORS) && (m.mask & FILL_MASK_SHADE_COLORS)) {
    shade_colours_.Clear();
    shade_colours_.SetApp(app());
    shade_colours_.Append(m.shade_colours_.Span(), err);
    if (*err) return;
    mask |= FILL_MASK_SHADE_COLORS;
  }
  FillField own[kFillFieldCount], theirs[kFillFieldCount];
  FillFields(*this, own);
  FillFields(m, theirs);
  // Testing the live mask would break these groups: origin_x would set the shared bit, and
  // origin_y would then look as if it were already set.
  const uint32_t before = mask;  // grouped bits (origin, crop, stretch) are taken together
  for (int i = 0; i < kFillFieldCount; ++i) {
    const uint32_t bit = own[i].bit;
    if ((m.mask & bit) && !(before & bit)) {
      *own[i].value = *theirs[i].value;
      mask |= bit;
    }
  }
}

// Replaces everything, including the values set here, and takes the master's mask as it is. The
// master must be another object, because the stops here are cleared before the master's are
// copied.
void _MS_FILL_STYLE::MergeMasterStyle(const _MS_FILL_STYLE* master, int* err) {
  *err = ERR_OK;
  if (!master) return;
  auto& m = const_cast<_MS_FILL_STYLE&>(*master);
  shade_colours_.Clear();
  shade_colours_.SetApp(app());
  shade_colours_.Append(m.shade_colours_.Span(), err);
  // Copying the stops is the step that can fail, so it comes before the plain fields and leaves
  // them untouched on an error.
  if (*err) return;
  FillField own[kFillFieldCount], theirs[kFillFieldCount];
  FillFields(*this, own);
  FillFields(m, theirs);
  for (int i = 0; i < kFillFieldCount; ++i) *own[i].value = *theirs[i].value;
  embedded_drawing = m.embedded_drawing;
  mask = m.mask;
}

Ref<_MS_FILL_STYLE> _MS_FILL_STYLE::Clone(int* err) const {
  Ref<_MS_FILL_STYLE> copy = New(app(), err);
  if (copy) copy->MergeMasterStyle(this, err);
  // A copy that failed halfway is released here, so callers get a complete style or null.
  return *err ? Ref<_MS_FILL_STYLE>() : copy;
}

// ---- Picture fills --------------------------------------------------------------------------

int _MS_BLIP_FILL_STYLE::Compare(_HASH_ITEM* item) {
  auto* other = static_cast<_FILL_STYLE*>(item);
  if (other->Type() != FILL_STYLE_BLIP) return -1;
  auto* o = static_cast<_MS_BLIP_FILL_STYLE*>(other);
  // A style with a base equals nothing, itself included, so it is never matched with another.
  if (base_ || o->base_) return -1;
  const int a[] = {blip,     crop_top,   crop_bottom, crop_left,  crop_right, transparent_colour,
                   contrast, brightness, gamma,       picture_id, extra[0],   extra[1]};
  const int b[] = {o->blip,       o->crop_top,           o->crop_bottom, o->crop_left,
                   o->crop_right, o->transparent_colour, o->contrast,    o->brightness,
                   o->gamma,      o->picture_id,         o->extra[0],    o->extra[1]};
  return std::equal(std::begin(a), std::end(a), std::begin(b)) ? 0 : -1;
}

bool _MS_BLIP_FILL_STYLE::IsEMF(_VIEWER* viewer) { return FindMetafile(viewer, blip); }

void _MS_BLIP_FILL_STYLE::SetFillPalette(_DC* dc, _VIEWER* viewer, int shapeType, int* err, _Image* image) {
  *err = ERR_OK;
  if (IsNull(viewer)) return dc->SetNullPalette();
  // Stays in scope until the palette has been set, which keeps hold of the picture during the
  // call.
  ImageUse use = image && blip == 1 ? viewer->UseImage(image) : viewer->FindImage(blip);
  if (!use) {
    MissingPicture(dc, blip, image, err);
    return dc->EmptyBlipPalette();
  }
  // Transparency is fixed at 0; unlike the picture case of _MS_FILL_STYLE, the transparent colour,
  // contrast and brightness come from the style.
  dc->SetPicturePalette(viewer, use.get(), 0, viewer->crop_unit(crop_left), viewer->crop_unit(crop_top),
                        viewer->crop_unit(crop_right), viewer->crop_unit(crop_bottom), transparent_colour,
                        contrast, brightness);
}

void _MS_BLIP_FILL_STYLE::AddImageLoaderTo(_DOC_READER* reader, int* err) {
  *err = ERR_OK;
  if (!IsNull(nullptr) && reader) reader->AddImageLoader(blip, err);
}

_DRAW_Hcy* _MS_BLIP_FILL_STYLE::Create_EMFDrawer(int x, int y, int w, int h, _VIEWER* viewer, int* err) {
  *err = ERR_OK;
  _EMF_DRAW* drawing = FindMetafile(viewer, blip);
  if (!drawing) return nullptr;
  Owned<_EMF_DRAW_Hcy> node = _EMF_DRAW_Hcy::New(app(), viewer, drawing, 0, err);
  if (*err) return nullptr;
  node->SetBox(x, y, w, h);
  return node.release();
}

// ---- Gradients of Office Open XML -------------------------------------------------------------

void _SHADE_FILL_STYLE::AddColor(int position, int c, int opacity, int* err) {
  *err = ERR_OK;
  stops_.SetApp(app());
  // After the last stop of no greater position: equal positions keep their document order.
  int at = stops_.Size();
  while (at > 0 && stops_[at - 1].position > position) --at;
  // With stops at 0, 50 and 100, a new one at 50 goes to index 2, behind the existing 50. Opacity
  // is limited to 0 through 0x10000.
  stops_.Insert(at, GradientStop{c, position, std::clamp(opacity, 0, 0x10000)}, err);
}

// The stops are not copied: the result points into this style and holds only until a colour is
// added or the style goes away.
ShadeFill2 _SHADE_FILL_STYLE::Shading() const {
  ShadeFill2 fill;
  fill.type = kind;
  fill.angle = angle;
  fill.focus = focus_flag;
  fill.focus_x = focus_x;
  fill.focus_y = focus_y;
  std::copy(std::begin(fill_to), std::end(fill_to), fill.rect);
  fill.rotate_with_shape = ellipse_mode;
  fill.stops = stops_.Data();
  fill.stop_count = stops_.Size();
  return fill;
}

void _SHADE_FILL_STYLE::SetFillPalette(_DC* dc, _VIEWER* viewer, int shapeType, int* err, _Image* image) {
  *err = ERR_OK;
  if (IsNull(viewer)) return dc->SetNullPalette();
  // Modes 0 and 1 decide by themselves; 2 leaves it to the shape.
  Ref<_ShadePalette2> palette = viewer->MakeShadePalette2(dc, Shading(), IsEllipticShade(shapeType), err);
  if (*err) return;
  dc->SetPalette(palette.get(), 0);
}

// ---- Theme references -----------------------------------------------------------------------

void _BG_STYLE_FILL::SetFillPalette(_DC* dc, _VIEWER* viewer, int shapeType, int* err, _Image* image) {
  *err = ERR_OK;
  // Resolved at each use: drawing threads share the style and keep nothing in it.
  _FILL_STYLE* theme = theme_index == -1 ? nullptr : viewer->Theme_BackgroundStyle(theme_index);
  // A theme entry that leads back to this same object would call itself without end, so it counts
  // as no fill.
  if (!theme || theme == this) return dc->SetNullPalette();
  theme->SetFillPalette(dc, viewer, shapeType, err, image);
}

void _STYLE_COLOR_FILL::SetFillPalette(_DC* dc, _VIEWER* viewer, int shapeType, int* err, _Image* image) {
  *err = ERR_OK;
  if (!base_) return dc->SetNullPalette();
  // Set before the base builds its palette, and not restored afterwards.
  dc->Set_Style_Color(dc->Color(style_colour, 0));
  base_->SetFillPalette(dc, viewer, shapeType, err, image);
}

int _STYLE_COLOR_FillStyle::Compare(_HASH_ITEM* item) {
  auto* other = static_cast<_FILL_STYLE*>(item);
  if (other->Type() != FILL_STYLE_THEME) return -1;
  auto* o = static_cast<_STYLE_COLOR_FillStyle*>(other);
  return o->style_colour == style_colour && o->theme_index == theme_index && o->bound_ == bound_ ? 0 : -1;
}

// A bound fill takes precedence and the theme is not asked. Null means that nothing was found or
// that the theme led back to this object; the callers below have to handle it.
_FILL_STYLE* _STYLE_COLOR_FillStyle::ThemeFill(_VIEWER* viewer) const {
  if (bound_) return bound_.get();
  _FILL_STYLE* fill = viewer->Theme_FillStyle(theme_index);
  return fill == this ? nullptr : fill;
}

bool _STYLE_COLOR_FillStyle::IsNull(_VIEWER* viewer) {
  return _FILL_STYLE::IsNull(ThemeFill(viewer), viewer);
}

void _STYLE_COLOR_FillStyle::SetFillPalette(_DC* dc, _VIEWER* viewer, int shapeType, int* err,
                                            _Image* image) {
  *err = ERR_OK;
  _FILL_STYLE* fill = ThemeFill(viewer);
  if (!fill) return dc->SetNullPalette();
  // The style colour has to be on the device before the resolved fill runs, because that fill does
  // the rest of the work.
  dc->Set_Style_Color(dc->Color(style_colour, 0));
  fill->SetFillPalette(dc, viewer, shapeType, err, image);
}

// Greys the resolved fill rather than the style colour itself, which is only put on the device
// first, as in SetFillPalette.
void _STYLE_COLOR_FillStyle::SetGrayPalette(_DC* dc, _VIEWER* viewer, int level) {
  _FILL_STYLE* fill = ThemeFill(viewer);
  if (!fill) return dc->SetNullPalette();
  dc->Set_Style_Color(dc->Color(style_colour, 0));
  fill->SetGrayPalette(dc, viewer, level);
}

}  // namespace zq
