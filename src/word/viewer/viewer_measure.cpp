#include "word/viewer/viewer_measure.h"

#include "framework/viewer/viewer.h"
#include "graphics/font/char_width.h"
#include "graphics/font/font_lib.h"

namespace zq {

namespace {

// Proportions of the fixed metric, in percent of the size.
constexpr int kFallbackAscent = 80;
constexpr int kFallbackHeight = 115;
constexpr int kFallbackAdvance = 50;

}  // namespace

void WViewerMeasure::Bind(_VIEWER* viewer, _W_DOCUMENT* document, int* err) {
  viewer_ = viewer;
  document_ = document;
  style_ = _FontStyle::New(viewer ? viewer->app() : nullptr, err);
}

void WViewerMeasure::Unbind() {
  viewer_ = nullptr;
  document_ = nullptr;
  style_.reset();
}

void WViewerMeasure::SelectFont(const _W_CHAR_STYLE* props, int script, int* ascent, int* height, int* err) {
  *err = ERR_OK;
  size_ = _W_CHAR_STYLE::FontSize(props);
  if (size_ <= 0) size_ = _FontStyle::kDefaultSize;
  engine_ = false;
  _FontLib* engine = viewer_ ? viewer_->FontEngine() : nullptr;
  if (engine && style_) {
    style_->SetDefault(size_, 0);
    if (props) {
      style_->bold = props->fBold ? 1 : 0;
      style_->italic = props->fItalic ? 1 : 0;
      // Capitals, character scale and spacing change the advances: measured as they are drawn.
      style_->capitals = props->fSmallCaps ? FONT_SMALL_CAPS : (props->fCaps ? FONT_ALL_CAPS : FONT_NO_CAPS);
      style_->widthPercent = props->wCharScale;
      style_->spacing = props->dxaSpace ? props->dxaSpace * 600 / 1440 : 0;
      if (const _STRING* face = document_ ? document_->FaceName(*props, script) : nullptr)
        style_->SetFontName(face, err);
    }
    if (!*err) {
      Lock hold(viewer_->FontMutex());
      engine->SetFontStyle(style_.get(), err, viewer_->CurrentWidthPolicy(), nullptr);
      if (!*err) {
        *ascent = engine->BaseLine();
        *height = engine->CharHeight();
        engine_ = *height > 0;
      }
    }
    if (*err == ERR_NO_MEMORY) return;
    *err = ERR_OK;  // a face the engine cannot load measures with the fixed metric
  }
  if (!engine_) {
    *ascent = size_ * kFallbackAscent / 100;
    *height = size_ * kFallbackHeight / 100;
  }
}

float WViewerMeasure::CharAdvance(int ch) {
  if (engine_) {
    Lock hold(viewer_->FontMutex());
    _FontLib* engine = viewer_->FontEngine();
    // Advances are the ones the text is drawn with: in vertical text an upright character takes
    // the font's size, whatever its glyph's width.
    if (const _CHAR_WIDTH_ALGORISM* policy = viewer_->CurrentWidthPolicy())
      return policy->CharWidth(engine, static_cast<uint16_t>(ch));
    return engine->CharWidth(static_cast<uint16_t>(ch));
  }
  return static_cast<float>(size_ * kFallbackAdvance) / 100.0f;
}

int WViewerMeasure::DescenderHeight(_W_CHAR_STYLE* props, int* err) {
  *err = ERR_OK;
  return viewer_ && props ? viewer_->DescenderHeight(props, err) : 0;
}

int WViewerMeasure::TransSymbolChar(const _W_CHAR_STYLE* props, int ch) {
  if (!props || !document_) return ch;
  // A .docx run names its symbol font; a .doc run points into the font table.
  const _W_SOURCE* source = document_->Source();
  const _STRING* face = source && source->NamesFonts() ? props->SymFontName()
                        : props->ftcSym >= 0           ? document_->FontAt(props->ftcSym)
                                                       : nullptr;
  if (!face || face->Length() == 0) return ch;
  uint16_t name[64];
  const int n = face->Length() < 64 ? face->Length() : 64;
  for (int i = 0; i < n; ++i) name[i] = static_cast<uint16_t>(face->GetAt(i));
  return _VIEWER::TransBulletChar(name, n, ch);
}

}  // namespace zq
