#include "hwp/layout/measure.h"

#include <algorithm>

#include "framework/viewer/viewer.h"
#include "graphics/font/font_style.h"
#include "hwp/layout/units.h"

namespace zq {

namespace {

constexpr int32_t kDefaultBaseSize = 1000;  // 10 points
// The ascent of a shape that no font measures.
constexpr int kAscentPercent = 85;

bool IsWide(uint16_t ch) {
  return (ch >= 0x1100 && ch <= 0x11FF) || (ch >= 0x2E80 && ch <= 0xA4CF) || (ch >= 0xAC00 && ch <= 0xD7A3) ||
         (ch >= 0xF900 && ch <= 0xFAFF) || (ch >= 0xFF00 && ch <= 0xFF60);
}

}  // namespace

float HwpSpaceWidth(const HwpCharShape* shape) {
  return static_cast<float>(HwpMeasure::MetricOf(shape).size / 2);
}

HwpFontMetric HwpMeasure::MetricOf(const HwpCharShape* shape) {
  HwpFontMetric m;
  // Rounded, not truncated: a few thousandths of a line add up over a page.
  const int64_t size =
      shape ? (shape->ScriptType() ? shape->HeightForScript() : (int64_t{shape->base_size} + 6) / 12)
            : (kDefaultBaseSize + 6) / 12;
  m.size = static_cast<int32_t>(std::clamp<int64_t>(size, 1, kHwpCharSizeLimit));
  m.ascent = (m.size * kAscentPercent + 50) / 100;
  // Scripts take less room on the line, but the font is given the full size: the font engine
  // draws them smaller itself and moves their baseline by the full size. The font is given the
  // base size in 1/8000 inch, not 1/7200, taken straight from the base size and truncated.
  const int64_t base = shape ? int64_t{shape->base_size} : kDefaultBaseSize;
  m.drawn = static_cast<int32_t>(std::clamp<int64_t>(base * kDrawnUnitsPerInch / kDrawnBasePerInch, 1,
                                                     kHwpCharSizeLimit * kDrawnPercent / 100));
  return m;
}

void HwpMeasure::FillStyle(const HwpCharShape* shape, _FontStyle* style) {
  const HwpFontMetric m = MetricOf(shape);
  style->SetDefault(m.drawn, shape ? static_cast<int>(shape->text_colour & 0xFFFFFF) : 0);
  if (!shape) return;
  style->bold = shape->Bold() ? 1 : 0;
  style->italic = shape->Italic() ? 1 : 0;
  // Scripts are drawn smaller, raised or lowered, by the font engine.
  const int script = shape->ScriptType();
  style->position = script == 1 ? FONT_SUPERSCRIPT : script == 2 ? FONT_SUBSCRIPT : FONT_NORMAL;
  // Outline and shadow combine; emboss and engrave replace them.
  const uint32_t p = shape->properties;
  if (p & (7u << 8)) style->AddExtStyle(FONT_EFFECT_OUTLINE);
  if (p & (3u << 11)) style->AddExtStyle(FONT_EFFECT_SHADOW);
  if (p & (1u << 13)) style->effects = FONT_EFFECT_EMBOSS;
  if (p & (1u << 14)) style->effects = FONT_EFFECT_ENGRAVE;
}

void HwpMeasure::Bind(_VIEWER* viewer, const _HWP_DocInfo* info, int* err) {
  viewer_ = viewer;
  info_ = info;
  style_ = _FontStyle::New(viewer ? viewer->app() : nullptr, err);
}

HwpFontMetric HwpMeasure::Select(int32_t shape, int* err) {
  *err = ERR_OK;
  const HwpCharShape* cs = info_ ? info_->CharShapeAt(shape) : nullptr;
  metric_ = MetricOf(cs);
  const bool vertical = HwpIsVerticalType(type_);
  if (vertical) metric_.ascent = metric_.size;
  engine_ = false;
  policy_ = viewer_ ? viewer_->QueryCharWidthAlgorism(type_, err) : nullptr;
  if (*err == ERR_NO_MEMORY) return metric_;
  *err = ERR_OK;
  _FontLib* engine = viewer_ ? viewer_->FontEngine() : nullptr;
  if (engine && style_) {
    FillStyle(cs, style_.get());
    Lock hold(viewer_->FontMutex());
    engine->SetFontStyle(style_.get(), err, policy_, nullptr);
    if (*err == ERR_NO_MEMORY) return metric_;
    engine_ = !*err;
    *err = ERR_OK;  // a face the engine cannot load measures with the fixed metric
    // Text stands on the baseline its font gives; vertical lines keep the height.
    if (engine_ && !vertical) {
      const int ascent = policy_ ? policy_->BaseLine(engine) : engine->BaseLine();
      if (ascent > 0) metric_.ascent = std::min(ascent, metric_.size);
    }
  }
  return metric_;
}

bool HwpMeasure::Turned(uint16_t ch) const {
  if (policy_) return policy_->RotateMode(ch) == ROTATE_TURNED;
  return type_ == CHAR_WIDTH_HWP_VERT && ch < 0x80;
}

float HwpMeasure::Fallback(uint16_t ch) const {
  // Measured as drawn: scripts at their smaller line size. Upright characters of vertical text
  // advance by a full em.
  const int32_t em = std::max<int32_t>(1, metric_.size * kDrawnPercent / 100);
  if (HwpIsVerticalType(type_) && !Turned(ch)) return static_cast<float>(em);
  return static_cast<float>(IsWide(ch) ? em : em / 2);
}

void HwpMeasure::Advances(const uint16_t* text, int start, int count, float* out) {
  Measured(text, start, count, out);
  // A word space is half the character size whatever the face's own space is, so lines break
  // where the authoring program breaks them.
  const float space = static_cast<float>(metric_.size / 2);
  for (int i = 0; i < count; ++i)
    if (text[start + i] == 0x20) out[i] = space;
}

void HwpMeasure::Measured(const uint16_t* text, int start, int count, float* out) {
  if (!engine_) {
    for (int i = 0; i < count; ++i) out[i] = Fallback(text[start + i]);
    return;
  }
  Lock hold(viewer_->FontMutex());
  _FontLib* engine = viewer_->FontEngine();
  // A drawing may have selected another style on the shared engine since `Select`.
  int status = ERR_OK;
  engine->SetFontStyle(style_.get(), &status, policy_, nullptr);
  if (HwpIsVerticalType(type_) && policy_) {
    for (int i = 0; i < count; ++i) out[i] = policy_->CharWidth(engine, text[start + i]);
    return;
  }
  for (int i = 0; i < count; ++i) out[i] = engine->CharWidth(text[start + i]);
}

float HwpMeasure::Advance(uint16_t ch) {
  float w = 0;
  Advances(&ch, 0, 1, &w);
  return w;
}

}  // namespace zq
