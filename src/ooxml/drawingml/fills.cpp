#include "ooxml/drawingml/fills.h"

#include "base/numbers/saturate.h"
#include "ooxml/drawingml/dml_names.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/xml_value.h"

namespace zq {
namespace {

using namespace _A_CStr;

constexpr int kFullOpacity = 100000;  // "amt" of a bare a:alphaModFix

// Reads those of "l", "t", "r", "b" that are present into out[0..3] (left, top, right, bottom).
bool ReadSides(const _XML_Element_Tag* tag, int out[4]) {
  static constexpr std::string_view kSides[4] = {"l", "t", "r", "b"};
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    if (const AttrText v = AttrOf(tag, kSides[i])) {
      out[i] = _XML_Value::ToInt(v, 0);
      any = true;
    }
  }
  return any;
}

}  // namespace

void _7_Fill_Hcy::Begin(_XML_Element_Tag* tag, int* err) {
  Close();
  fill_ = CreateFillStyle(err);
  if (*err) return Close();
  Parse_Attr(tag, err);
  if (*err) Close();
}

// ---- pictures

Ref<_FILL_STYLE> _7_PicFill_Hcy::CreateFillStyle(int* err) {
  has_duotone_ = false;
  Ref<_MS_FILL_STYLE> fill = _MS_FILL_STYLE::New(app(), err);
  if (*err) return nullptr;
  fill->fill_type = FILL_PICTURE;
  fill->mask |= FILL_MASK_TYPE;
  return fill;
}

_XML_Prog_Hcy* _7_PicFill_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  _MS_FILL_STYLE* fill = PicFill();
  if (!fill) return Start_NoDefinition(tag, err);
  if (tag->IsTag(c_a_blip)) {
    if (const AttrText embed = AttrOf(tag, "r:embed"); embed && Viewer()) {
      fill->blip = Viewer()->RelationBlipID(*embed, err);
      fill->mask |= FILL_MASK_BLIP;
      // A picture that cannot be set up is marked in the viewer's image state; the part reads on.
      if (*err != ERR_NO_MEMORY) *err = ERR_OK;
      if (*err) return this;
    }
    if (tag->IsEmptyTag()) return this;
    return Begin_Child(PrepareNested(app(), &nested_, this, kBlip, err), tag, err);
  }
  if (tag->IsTag(c_a_srcRect)) {
    if (ReadSides(tag, fill->crop)) fill->mask |= FILL_MASK_CROP;
    return Start_NoDefinition(tag, err);
  }
  if (tag->IsTag(c_a_stretch)) {
    if (tag->IsEmptyTag()) return this;
    return Begin_Child(PrepareNested(app(), &nested_, this, kStretch, err), tag, err);
  }
  if (tag->IsTag(c_a_tile)) {
    fill->fill_type = FILL_TEXTURE;
    fill->mask |= FILL_MASK_TYPE;
  }
  return Start_NoDefinition(tag, err);
}

_XML_Prog_Hcy* _7_PicFill_Hcy::ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) {
  _MS_FILL_STYLE* fill = PicFill();
  if (which == kBlip && tag->IsTag(c_a_duotone) && !tag->IsEmptyTag()) {
    if (!duotone_) duotone_ = _7_Duotone_Hcy::New(app(), Viewer(), err);
    if (*err) return at;
    duotone_->Begin();
    return at->Child(duotone_, tag, err);
  }
  if (which == kBlip && tag->IsTag(c_a_alphaModFix)) {
    fill->opacity = Saturate(_XML_Value::ToInt(AttrOf(tag, "amt"), kFullOpacity) * 0.65536f);
    fill->mask |= FILL_MASK_OPACITY;
  } else if (which == kStretch && tag->IsTag(c_a_fillRect)) {
    if (ReadSides(tag, fill->stretch)) fill->mask |= FILL_MASK_STRETCH;
  }
  return at->Skip(tag, err);
}

void _7_PicFill_Hcy::NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) {
  if (child != duotone_.get() || !PicFill()) return;
  _MS_FILL_STYLE* fill = PicFill();
  has_duotone_ = true;
  fill->colour = duotone_->colours[1];
  fill->opacity = duotone_->alphas[1];
  fill->back_colour = duotone_->colours[0];
  fill->back_opacity = duotone_->alphas[0];
  fill->mask |= FILL_MASK_COLOR | FILL_MASK_OPACITY | FILL_MASK_BACK_COLOR | FILL_MASK_BACK_OPACITY;
}

void _7_PicFill_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {}

void _7_PicFill_Hcy::End(int* err) {
  _MS_FILL_STYLE* fill = PicFill();
  if (fill && fill->fill_type == FILL_TEXTURE && has_duotone_) fill->fill_type = FILL_PATTERN;
}

// ---- gradients

int _7_GradFill_Hcy::LinearAngle(int ang) {
  int a = ang / 6000;
  if (a < 0) a = 3600 - (-a % 3600);
  a %= 3600;
  if (a <= 225 || a >= 3376) return 900;
  if (a <= 675) return 450;
  if (a <= 1125) return 1800;
  if (a <= 1575) return 3150;
  if (a <= 2025) return 2700;
  if (a <= 2475) return 2250;
  if (a <= 2925) return 0;
  return 1350;
}

Ref<_FILL_STYLE> _7_GradFill_Hcy::CreateFillStyle(int* err) {
  Ref<_SHADE_FILL_STYLE> fill = _SHADE_FILL_STYLE::New(app(), err);
  if (*err) return nullptr;
  fill->kind = 4;
  return fill;
}

_XML_Prog_Hcy* _7_GradFill_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  _SHADE_FILL_STYLE* shade = Shade();
  if (!shade) return Start_NoDefinition(tag, err);
  if (tag->IsTag(c_a_gsLst)) {
    if (tag->IsEmptyTag()) return this;
    return Begin_Child(PrepareNested(app(), &nested_, this, kStops, err), tag, err);
  }
  if (tag->IsTag(c_a_lin)) {
    shade->kind = 4;
    shade->angle = LinearAngle(_XML_Value::ToInt(AttrOf(tag, "ang"), 0));
    return Start_NoDefinition(tag, err);
  }
  if (tag->IsTag(c_a_path)) {
    shade->kind = 5;
    const AttrText path = AttrOf(tag, "path");
    if (path == "circle") shade->ellipse_mode = 1;
    if (path == "shape") shade->ellipse_mode = 2;
    if (tag->IsEmptyTag()) return this;
    return Begin_Child(PrepareNested(app(), &nested_, this, kPath, err), tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _7_GradFill_Hcy::FillToRect(_XML_Element_Tag* tag) {
  _SHADE_FILL_STYLE* shade = Shade();
  int sides[4] = {0, 0, 0, 0};  // l, t, r, b
  ReadSides(tag, sides);
  if (sides[0] == 50000 && sides[1] == 50000 && sides[2] == 50000 && sides[3] == 50000) {
    shade->kind = 6;
    shade->focus_flag = 100;
    shade->focus_x = shade->focus_y = 32768;
  } else {
    shade->focus_x = Saturate(sides[0] * 65536.0 / 100000);
    shade->focus_y = Saturate(sides[1] * 65536.0 / 100000);
  }
  for (int i = 0; i < 4; ++i) shade->fill_to[i] = sides[i];
}

_XML_Prog_Hcy* _7_GradFill_Hcy::ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) {
  if (which == kPath && tag->IsTag(c_a_fillToRect)) {
    FillToRect(tag);
  } else if (which == kStops && tag->IsTag(c_a_gs) && !tag->IsEmptyTag()) {
    // A stop without a colour element inside it has nothing to draw: it is passed over.
    if (!stop_colour_) stop_colour_ = _7_Color_Hcy::New(app(), Viewer(), err);
    if (*err) return at;
    stop_position_ = Saturate(_XML_Value::ToInt(AttrOf(tag, "pos"), 0) * 0.65536);
    stop_colour_->Begin();
    return at->Child(stop_colour_, tag, err);
  }
  return at->Skip(tag, err);
}

void _7_GradFill_Hcy::NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) {
  if (child == stop_colour_.get() && Shade())
    Shade()->AddColor(stop_position_, stop_colour_->Colour(), stop_colour_->Alpha(), err);
}

// ---- patterns

Ref<_FILL_STYLE> _7_PatFill_Hcy::CreateFillStyle(int* err) {
  Ref<_MS_FILL_STYLE> fill = _MS_FILL_STYLE::New(app(), err);
  if (*err) return nullptr;
  fill->fill_type = FILL_PRESET_PATTERN;
  fill->mask |= FILL_MASK_TYPE;
  return fill;
}

void _7_PatFill_Hcy::Parse_Attr(_XML_Element_Tag* tag, int* err) {
  _MS_FILL_STYLE* fill = PatFill();
  if (const AttrText prst = AttrOf(tag, "prst")) {
    fill->pattern = _XML_Value::ToPresetPattern(prst, 0);
    fill->mask |= FILL_MASK_PATTERN;
  } else if (const AttrText type = AttrOf(tag, "patternType")) {
    fill->pattern = _XML_Value::ToPatternType(type, 0);
    fill->mask |= FILL_MASK_PATTERN;
  }
}

_XML_Prog_Hcy* _7_PatFill_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  const bool fg = tag->IsTag(c_a_fgClr);
  if ((fg || tag->IsTag(c_a_bgClr)) && !tag->IsEmptyTag() && PatFill()) {
    if (!colour_) colour_ = _7_Color_Hcy::New(app(), Viewer(), err);
    if (*err) return this;
    foreground_ = fg;
    colour_->Begin();
    return Begin_Child(colour_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _7_PatFill_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  _MS_FILL_STYLE* fill = PatFill();
  if (child != colour_.get() || !fill) return;
  if (foreground_) {
    fill->colour = colour_->Colour();
    fill->opacity = colour_->Alpha();
    fill->mask |= FILL_MASK_COLOR | FILL_MASK_OPACITY;
  } else {
    fill->back_colour = colour_->Colour();
    fill->back_opacity = colour_->Alpha();
    fill->mask |= FILL_MASK_BACK_COLOR | FILL_MASK_BACK_OPACITY;
  }
}

}  // namespace zq
