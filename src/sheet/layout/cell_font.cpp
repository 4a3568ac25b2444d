#include "sheet/layout/cell_font.h"

#include "framework/viewer/viewer.h"
#include "graphics/font/freetype_lib.h"
#include "sheet/model/facade.h"

namespace zq {

namespace {

constexpr int kFullScale = 10000;
constexpr int kStackedPolicy = CHAR_WIDTH_VERT_XLS2;

/// Font heights are twips under the workbook's divisor (1600 .xls, 1440 .xlsx).
int FontDivisor(_VIEWER* viewer) {
  const _X_WORKBOOK* book = _X_Func::Book(viewer);
  return book ? book->Format().font_divisor : 1440;
}

}  // namespace

void _XLS_CELL_FONT::Construct(_VIEWER* viewer, int* err) {
  viewer_ = viewer;
  style_ = _FontStyle::New(app(), err);
}

void _XLS_CELL_FONT::UseLocalFontLib(int* err) {
  *err = ERR_OK;
  if (!own_lib_) {
    Owned<_FreetypeLib> lib = _FreetypeLib::NewFontLib(app(), err);
    if (*err) return;
    // The viewer's engine is the FreeType engine its font path made; take the same files.
    if (_FontLib* shared = viewer_ ? viewer_->FontEngine() : nullptr)
      lib->SetFont(static_cast<_FreetypeLib*>(shared), err);
    if (*err) return;
    own_lib_ = std::move(lib);
  }
  lib_ = own_lib_.get();
  have_font_ = false;
}

void _XLS_CELL_FONT::SetUserFontLib(_FontLib* lib, int* err) {
  if (!lib) return Fail(err, ERR_BAD_ARGUMENT);
  *err = ERR_OK;
  own_lib_.reset();
  lib_ = lib;
  have_font_ = false;
}

_FontLib* _XLS_CELL_FONT::QueryFontLib(int* err) {
  if (!lib_) UseLocalFontLib(err);
  if (*err) return nullptr;
  if (!lib_) return Fail(err, ERR_FONT_ENGINE, nullptr);
  return lib_;
}

void _XLS_CELL_FONT::SetFont(_X_FONT* font, int colour, int automatic, int scale, bool stacked, int* err) {
  _FontLib* lib = QueryFontLib(err);
  if (*err) return;
  if (!font) font = _X_Func::DefaultFontStyle(viewer_);
  // The engine may have drawn in another style since (a drawing shares it): compare its key.
  if (have_font_ && font == font_ && colour == req_colour_ && automatic == req_auto_ && scale == scale_ &&
      stacked == stacked_ && lib->isEqual(style_.get(), policy_, this))
    return;
  policy_ =
      viewer_ ? viewer_->QueryCharWidthAlgorism(stacked ? kStackedPolicy : CHAR_WIDTH_HORZ, err) : nullptr;
  if (*err) return;
  _IndexColor* table = viewer_ ? viewer_->getIndexColor() : nullptr;
  const int size = font ? font->Size(FontDivisor(viewer_)) : _FontStyle::kDefaultSize;
  const int resolved = colour != -1 ? colour : font ? font->Color(table, automatic) : automatic;
  style_->SetDefault(size, resolved == -1 ? automatic : resolved);
  if (font) {
    style_->SetFontName(font->Name().data(), static_cast<int>(font->Name().size()), err);
    if (*err) return;
    style_->bold = font->Bold();
    style_->italic = font->Italic();
    style_->position = font->escapement == 1   ? FONT_SUPERSCRIPT
                       : font->escapement == 2 ? FONT_SUBSCRIPT
                                               : FONT_NORMAL;
  } else {
    style_->SetFontName(static_cast<const uint16_t*>(nullptr), 0, err);
  }
  font_height_ = style_->size;
  if (scale != kFullScale) style_->size = static_cast<int>(int64_t{style_->size} * scale / kFullScale);
  lib->SetFontStyle(style_.get(), err, policy_, this);
  if (*err) return;
  font_ = font;
  colour_ = style_->colour;
  req_colour_ = colour;
  req_auto_ = automatic;
  scale_ = scale;
  stacked_ = stacked;
  have_font_ = true;
}

float _XLS_CELL_FONT::Width(int ch) const {
  if (!lib_) return 0;
  const auto c = static_cast<uint16_t>(ch);
  return policy_ ? policy_->CharWidth(lib_, c) : lib_->CharWidth(c);
}

int _XLS_CELL_FONT::BaseLine() const {
  if (!lib_) return 0;
  return policy_ ? policy_->BaseLine(lib_) : lib_->BaseLine();
}

int _XLS_CELL_FONT::Height() const {
  if (!lib_) return 0;
  return policy_ ? policy_->Height(lib_) : lib_->CharHeight();
}

_X_FONT* _XLS_CELL_FONT::FontAt(_X_FONT* base, std::span<const TextRun> runs, int pos) const {
  int id = -1;
  for (const TextRun& r : runs) {
    if (r.pos > pos) break;
    id = r.font;
  }
  if (id < 0) return base;
  _X_FONT* f = _X_Func::FindFontStyle(viewer_, id);
  return f ? f : base;
}

int _XLS_CELL_FONT::RunEnd(std::span<const TextRun> runs, int pos, int end) {
  for (const TextRun& r : runs)
    if (r.pos > pos) return r.pos < end ? r.pos : end;
  return end;
}

float _XLS_CELL_FONT::TextWidth(_X_FONT* base, std::span<const uint16_t> text, std::span<const TextRun> runs,
                                int start, int end, int colour, int automatic, int scale, bool stacked,
                                int* err) {
  *err = ERR_OK;
  float sum = 0;
  if (end > static_cast<int>(text.size())) end = static_cast<int>(text.size());
  for (int pos = start; pos < end && !*err;) {
    const int stop = RunEnd(runs, pos, end);
    SetFont(FontAt(base, runs, pos), colour, automatic, scale, stacked, err);
    for (int i = pos; i < stop && !*err; ++i) sum += Width(text[i]);
    pos = stop;
  }
  return *err ? 0 : sum;
}

}  // namespace zq
