/*
 * Builds one string from the tags and text inside an item: its characters, the font runs over them
 * and an optional phonetic guide. The caller gives `Begin` the depth of the item's element,
 * forwards the tags and text within it, and then takes the result from `Finish`; while `depth_` is
 * negative the callbacks ignore their input. Elements are recognised by name together with their
 * level below the item, so a like-named element nested elsewhere is not mistaken for the item's.
 * Base text gathers in `units_` and phonetic text in `sound_`, each with runs that hold offsets
 * into it.
 */
#include "xlsx/styles/rich_text.h"

#include <algorithm>

#include "ooxml/values/sheet_value.h"
#include "ooxml/values/tag_attr.h"
#include "xlsx/styles/styles_part.h"

namespace zq {

namespace {

// Mixes in the same fields that `SameFont` compares, so equal fonts always get equal keys. A field
// added to one function belongs in the other too.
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
  sound_text_.SetApp(app);
  sound_.SetApp(app);
  sound_runs_.SetApp(app);
  units_.SetApp(app);
  runs_.SetApp(app);
  fonts_.SetApp(app);
}

void XlsxRichText::Free() {
  run_font_.reset();
  units_.Free();
  runs_.Free();
  fonts_.Free();
  sound_.Free();
  sound_runs_.Free();
}

int XlsxRichText::InternFont(Ref<_X_FONT> font, int* err) {
  const uint64_t key = FontKey(*font);
  // Two different fonts can share a key, so a hit counts only after the workbook's font has been
  // compared field by field.
  if (const int* id = fonts_.Find(key)) {
    const _X_FONT* known = book_->FindFont(*id);
    if (known && SameFont(*known, *font)) return *id;
  }
  const int id = book_->AddHeaderFont(std::move(font), err);
  if (!*err) fonts_.Put(key, id, err);
  return id;
}

// Resets the state of the previous item but keeps `fonts_`, so equal run fonts in later items
// reuse the ids already given out.
void XlsxRichText::Begin(int depth) {
  depth_ = depth;
  phonetic_ = 0;
  in_text_ = false;
  units_.Clear();
  runs_.Clear();
  run_font_.reset();
  sound_.Clear();
  sound_runs_.Clear();
  in_sound_text_ = false;
  has_sound_ = false;
  sound_font_ = -1;
  sound_align_ = PhoneticGuide::kGeneral;
  sound_type_ = PhoneticGuide::kNoConversion;
}

void XlsxRichText::StartTag(_XML_Element_Tag* tag, int* err) {
  if (depth_ < 0) return;
  const std::string_view name = tag->LocalName();
  // For an item at depth 3, its own "t" at depth 4 has level 1, and a "t" within an "r" at depth 5
  // has level 2.
  const int level = tag->Depth() - depth_;
  if (name == "rPh") {
    // The counter tracks nesting, so just an outermost "rPh" directly under the item opens a run.
    if (++phonetic_ == 1 && level == 1) StartPhoneticRun(tag);
  } else if (name == "phoneticPr" && level == 1) {
    ReadPhoneticProperties(tag);
  } else if (name == "t" && phonetic_ > 0) {
    // With no usable "sb", `sound_from_` is -1 and the text of the run is not collected.
    in_sound_text_ = sound_from_ >= 0 && level == 2 && tag->IsParentTag("rPh");
    sound_text_.Clear();
  } else if (name == "t") {
    // The item's own text and its runs' texts; one inside an element of another vocabulary is
    // not the item's.
    in_text_ = level == 1 || (level == 2 && tag->IsParentTag("r"));
    text_.Clear();
  } else if (name == "r" && level == 1) {
    // A run is stored by its start alone; comparing this offset with the size at the end tag shows
    // whether the run had text.
    run_start_ = units_.Size();
    run_font_.reset();
  } else if (name == "rPr" && level == 2) {
    // A run's properties stand alone: what they leave out is the default.
    run_font_ = _X_FONT::New(app_, err);
    if (!run_font_) return;
    // Stands only when the workbook has no default font; otherwise the base height replaces it
    // below.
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
    // Mirrors `StartTag`: the count must fall back to zero at level 1 before the run is closed.
    if (--phonetic_ == 0 && tag->Depth() - depth_ == 1) EndPhoneticRun(err);
  } else if (name == "t" && phonetic_ > 0) {
    in_sound_text_ = false;
  } else if (name == "t") {
    // Decoded once the element ends, not piece by piece, so an escape split over two `Text` calls
    // is still recognised.
    if (in_text_ && !text_.Empty()) text_.AppendTo(app_, &units_, err);
    in_text_ = false;
  } else if (name == "r" && tag->Depth() - depth_ == 1) {
    // A run without text adds no format; one without properties goes back to the cell's font,
    // so that the format of the run before it ends where it ends.
    if (run_start_ < units_.Size()) {
      // A run "ab" with properties followed by "cd" without any gives {0, id} and {2, -1}.
      const int id = run_font_ ? InternFont(std::move(run_font_), err) : -1;
      if (!*err) runs_.Add({run_start_, id}, err);
    }
    run_font_.reset();
  }
}

void XlsxRichText::Text(_XML_Element_Value* text, int* err) {
  if (depth_ < 0) return;
  if (in_text_) text_.Append(text->View(), err);
  if (in_sound_text_) sound_text_.Append(text->View(), err);
}

void XlsxRichText::ReadPhoneticProperties(_XML_Element_Tag* tag) {
  sound_align_ = _XML_X_Value::ToPhoneticAlign(AttrOf(tag, "alignment"), PhoneticGuide::kGeneral);
  sound_type_ = _XML_X_Value::ToPhoneticType(AttrOf(tag, "type"), PhoneticGuide::kNoConversion);
  int32_t font = -1;
  sound_font_ = tag->AttrInt("fontId", &font) && font >= 0 ? font : -1;
}

void XlsxRichText::StartPhoneticRun(_XML_Element_Tag* tag) {
  int32_t from = -1, to = -1;
  sound_from_ = tag->AttrInt("sb", &from) && from >= 0 ? from : -1;
  sound_to_ = tag->AttrInt("eb", &to) && to >= 0 ? to : -1;
  sound_text_.Clear();
  // Set when a run opens, even one that `EndPhoneticRun` later drops, so the properties are still
  // attached to the string.
  has_sound_ = true;
}

void XlsxRichText::EndPhoneticRun(int* err) {
  in_sound_text_ = false;
  // A run over no base characters, or without text, shows nothing: it is passed over and the
  // string keeps its other runs.
  if (sound_from_ >= 0 && sound_from_ < sound_to_ && !sound_text_.Empty()) {
    Ref<_X_STRING> part = sound_text_.Make(app_, err);
    if (part && part->Length() > 0) {
      // Added before the text is appended, because the current size of `sound_` is where this part
      // starts. With 4 units gathered, sb = 2 and eb = 5 give {4, 2, 3}: offset, first base
      // character, count.
      sound_runs_.Add({sound_.Size(), sound_from_, sound_to_ - sound_from_}, err);
      sound_.Append(part->Text(), err);
    }
  }
  // Keeps a later "rPh" that opens no run of its own from collecting text under this one's range.
  sound_from_ = sound_to_ = -1;
}

void XlsxRichText::FinishPhonetic(_X_STRING* text, int* err) {
  // Properties alone make no guide.
  if (!has_sound_) return;
  PhoneticGuide guide;
  // The guide only views `sound_` and `sound_runs_`, so neither may change before `SetPhonetic`
  // has returned.
  guide.text = sound_.Span();
  guide.runs = sound_runs_.Span();
  guide.font = sound_font_;  // fonts of the styles part keep their index as id
  guide.align = sound_align_;
  guide.type = sound_type_;
  text->SetPhonetic(guide, err);
}

Ref<_X_STRING> XlsxRichText::Finish(int* err) {
  // Switches the callbacks off until the next `Begin`.
  depth_ = -1;
  in_text_ = false;
  run_font_.reset();
  Ref<_X_STRING> text = _X_STRING::New(app_, units_.Span(), err);
  for (int i = 0; i < runs_.Size() && !*err; ++i) text->AddFormat(runs_[i].pos, runs_[i].font, err);
  if (text && !*err) FinishPhonetic(text.get(), err);
  in_sound_text_ = false;
  phonetic_ = 0;
  // A failure in any step gives null, never a string that lacks part of its formats.
  return *err ? nullptr : text;
}

}  // namespace zq
