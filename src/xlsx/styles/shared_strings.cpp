#include "xlsx/styles/shared_strings.h"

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

int XlsxSharedStrings::InternFont(Ref<_X_FONT> font, int* err) {
  const uint64_t key = FontKey(*font);
  if (const int* id = fonts_.Find(key)) {
    const _X_FONT* known = book_->FindFont(*id);
    if (known && SameFont(*known, *font)) return *id;
  }
  const int id = book_->AddHeaderFont(std::move(font), err);
  if (!*err) fonts_.Put(key, id, err);
  return id;
}

void XlsxSharedStrings::StartTag(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  if (tag->Depth() == 0 && name == "sst") {
    int32_t count = 0;
    // The announced count is a hint only; a false one reserves no more than a bounded amount.
    if (tag->AttrInt("uniqueCount", &count) && count > 0) {
      int ignored = ERR_OK;
      book_->ReserveStrings(count < 1 << 20 ? count : 1 << 20, &ignored);
    }
  } else if (tag->Depth() == 1 && name == "si") {
    in_item_ = true;
    phonetic_ = 0;
    units_.Clear();
    runs_.Clear();
  } else if (!in_item_) {
    return;
  } else if (name == "rPh") {
    ++phonetic_;
  } else if (name == "t") {
    in_text_ = phonetic_ == 0;
    text_.Clear();
  } else if (name == "r" && tag->Depth() == 2) {
    run_start_ = units_.Size();
    run_font_.reset();
  } else if (name == "rPr" && tag->Depth() == 3) {
    // A run's properties stand alone: what they leave out is the default.
    run_font_ = _X_FONT::New(app(), err);
    if (!run_font_) return;
    run_font_->height = 220;
    run_font_->SetColor(kAutoColor);
    if (const _X_FONT* base = book_->DefaultFont()) {
      run_font_->height = base->height;
      run_font_->SetFontName(base->Name(), err);
    }
  } else if (run_font_ && tag->Depth() == 4 && tag->IsParentTag("rPr")) {
    ReadXlsxFontProperty(viewer_, run_font_.get(), tag, err);
  }
}

void XlsxSharedStrings::EndTag(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = tag->LocalName();
  if (!in_item_) return;
  if (tag->Depth() == 1 && name == "si") {
    in_item_ = false;
    in_text_ = false;
    Ref<_X_STRING> text = _X_STRING::New(app(), units_.Span(), err);
    for (int i = 0; i < runs_.Size() && !*err; ++i) text->AddFormat(runs_[i].pos, runs_[i].font, err);
    if (!*err) book_->AddString(std::move(text), err);
  } else if (name == "rPh") {
    --phonetic_;
  } else if (name == "t") {
    if (in_text_ && !text_.Empty()) {
      Ref<_X_STRING> part = text_.Make(app(), err);
      if (part) units_.Append(part->Text(), err);
    }
    in_text_ = false;
  } else if (name == "r" && tag->Depth() == 2 && run_font_) {
    // A run without text, or one past the end of the text, adds no format.
    if (run_start_ < units_.Size()) {
      const int id = InternFont(std::move(run_font_), err);
      if (!*err) runs_.Add({run_start_, id}, err);
    }
    run_font_.reset();
  }
}

void XlsxSharedStrings::Text(_XML_Element_Value* text, int* err) {
  if (in_text_) text_.Append(text->View(), err);
}

}  // namespace zq
