#include "xlsx/styles/rich_text.h"

#include <algorithm>

#include "xlsx/styles/styles_part.h"

namespace zq {

namespace {

uint64_t FontKey(const _X_FONT& f) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(static_cast<uint32_t>(f.height));
  mix(static_cast<uint32_t>(f.flags));
  mix(static_cast<uint32_t>(f.weight));
  mix(static_cast<uint32_t>(f.underline));
  mix(static_cast<uint32_t>(f.escapement));
  mix(static_cast<uint32_t>(f.colour));
  mix(static_cast<uint32_t>(f.colour_index));
  mix(static_cast<uint32_t>(f.family));
  mix(static_cast<uint32_t>(f.charset));
  for (uint16_t u : f.Name()) mix(u);
  return h;
}

bool SameFont(const _X_FONT& a, const _X_FONT& b) {
  const auto an = a.Name(), bn = b.Name();
  return a.height == b.height && a.flags == b.flags && a.weight == b.weight && a.underline == b.underline &&
         a.escapement == b.escapement && a.colour == b.colour && a.colour_index == b.colour_index &&
         a.family == b.family && a.charset == b.charset &&
         std::equal(an.begin(), an.end(), bn.begin(), bn.end());
}

}  // namespace

void XlsxRichText::Construct(void* app, _X_WORKBOOK* book, _7_VIEWER* viewer) {
  app_ = app;
  book_ = book;
  viewer_ = viewer;
  text_.SetApp(app);
  units_.SetApp(app);
  runs_.SetApp(app);
  fonts_.SetApp(app);
}

void XlsxRichText::Free() {
  run_font_.reset();
  units_.Free();
  runs_.Free();
  fonts_.Free();
}

int XlsxRichText::InternFont(Ref<_X_FONT> font, int* err) {
  const uint64_t key = FontKey(*font);
  if (const int* id = fonts_.Find(key)) {
    const _X_FONT* known = book_->FindFont(*id);
    if (known && SameFont(*known, *font)) return *id;
  }
  const int id = book_->AddHeaderFont(std::move(font), err);
  if (!*err) fonts_.Put(key, id, err);
  return id;
}

void XlsxRichText::Begin(int depth) {
  depth_ = depth;
  phonetic_ = 0;
  in_text_ = false;
  units_.Clear();
  runs_.Clear();
  run_font_.reset();
}

void XlsxRichText::StartTag(_XML_Element_Tag* tag, int* err) {
  if (depth_ < 0) return;
  const std::string_view name = tag->LocalName();
  const int level = tag->Depth() - depth_;
  if (name == "rPh") {
    ++phonetic_;
  } else if (name == "t") {
    in_text_ = phonetic_ == 0;
    text_.Clear();
  } else if (name == "r" && level == 1) {
    run_start_ = units_.Size();
    run_font_.reset();
  } else if (name == "rPr" && level == 2) {
    // A run's properties stand alone: what they leave out is the default.
    run_font_ = _X_FONT::New(app_, err);
    if (!run_font_) return;
    run_font_->height = 220;
    run_font_->SetColor(kAutoColor);
    if (const _X_FONT* base = book_->DefaultFont()) {
      run_font_->height = base->height;
      run_font_->SetFontName(base->Name(), err);
    }
  } else if (run_font_ && level == 3 && tag->IsParentTag("rPr")) {
    ReadXlsxFontProperty(viewer_, run_font_.get(), tag, err);
  }
}

void XlsxRichText::EndTag(_XML_Element_Tag* tag, int* err) {
  if (depth_ < 0) return;
  const std::string_view name = tag->LocalName();
  if (name == "rPh") {
    --phonetic_;
  } else if (name == "t") {
    if (in_text_ && !text_.Empty()) {
      Ref<_X_STRING> part = text_.Make(app_, err);
      if (part) units_.Append(part->Text(), err);
    }
    in_text_ = false;
  } else if (name == "r" && tag->Depth() - depth_ == 1 && run_font_) {
    // A run without text, or one past the end of the text, adds no format.
    if (run_start_ < units_.Size()) {
      const int id = InternFont(std::move(run_font_), err);
      if (!*err) runs_.Add({run_start_, id}, err);
    }
    run_font_.reset();
  }
}

void XlsxRichText::Text(_XML_Element_Value* text, int* err) {
  if (depth_ >= 0 && in_text_) text_.Append(text->View(), err);
}

Ref<_X_STRING> XlsxRichText::Finish(int* err) {
  depth_ = -1;
  in_text_ = false;
  run_font_.reset();
  Ref<_X_STRING> text = _X_STRING::New(app_, units_.Span(), err);
  for (int i = 0; i < runs_.Size() && !*err; ++i) text->AddFormat(runs_[i].pos, runs_[i].font, err);
  return *err ? nullptr : text;
}

}  // namespace zq
