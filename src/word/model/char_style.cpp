#include "word/model/char_style.h"

#include <cstring>
#include <type_traits>

#include "framework/viewer/viewer.h"
#include "graphics/colour/index_color.h"
#include "graphics/device/dc.h"
#include "graphics/font/font_style.h"
#include "word/model/document.h"
#include "word/model/field_hash.h"

namespace zq {

static_assert(std::has_unique_object_representations_v<WCharFields>);

bool SameName(const _STRING* a, const _STRING* b) {
  if (!a || !b) return a == b;
  if (a == b) return true;
  const int n = a->Length();
  if (n != b->Length()) return false;
  for (int i = 0; i < n; ++i)
    if (a->GetAt(i) != b->GetAt(i)) return false;
  return true;
}

int _W_CHAR_STYLE::HashKey() {
  uint32_t h = HashFields(Fields());
  for (const _STRING* name : {style_.get(), ascii_.get(), east_asia_.get(), h_ansi_.get(), symbol_.get()})
    h = HashMix(h, name ? name->MakeHashKey() : 0);
  return static_cast<int>(h & 0x7FFFFFFF);
}

int _W_CHAR_STYLE::Compare(_HASH_ITEM* other) {
  const _W_CHAR_STYLE* o = static_cast<const _W_CHAR_STYLE*>(other);
  if (std::memcmp(&Fields(), &o->Fields(), sizeof(WCharFields)) != 0) return -1;
  const bool names = SameName(style_.get(), o->style_.get()) && SameName(ascii_.get(), o->ascii_.get()) &&
                     SameName(east_asia_.get(), o->east_asia_.get()) &&
                     SameName(h_ansi_.get(), o->h_ansi_.get()) && SameName(symbol_.get(), o->symbol_.get());
  return names ? 0 : -1;
}

Ref<_W_CHAR_STYLE> _W_CHAR_STYLE::CloneRecord(int* err) const {
  Ref<_W_CHAR_STYLE> copy = New(app(), err);
  if (!copy) return copy;
  static_cast<WCharFields&>(*copy) = Fields();
  copy->grfSet = grfSet;
  copy->style_ = style_;
  copy->ascii_ = ascii_;
  copy->east_asia_ = east_asia_;
  copy->h_ansi_ = h_ansi_;
  copy->symbol_ = symbol_;
  return copy;
}

Ref<_CHAR_STYLE> _W_CHAR_STYLE::Clone(int* err) { return CloneRecord(err); }

int _W_CHAR_STYLE::Color(_IndexColor* table) const {
  if (table) return cv != kWordColorNotSet ? table->Color(cv, 0) : table->IndexColor(ico);
  return cv != kWordColorNotSet ? cv : -1;
}

int _W_CHAR_STYLE::UnderlineColor(_IndexColor* table) const {
  if (cvUl == kWordColorNotSet) return Color(table);
  return table ? table->Color(cvUl, 0) : cvUl;
}

int _W_CHAR_STYLE::FontSize(const _W_CHAR_STYLE* props) { return props ? props->hps * 600 / 144 : 0; }

int _W_CHAR_STYLE::FontSize_UseIss() const {
  int half_points = hps;
  if (iss == 1 || iss == 2) half_points = half_points * 650 / 1000;
  return half_points * 600 / 144;
}

namespace {
constexpr char16_t kDefaultFace[] = u"Times New Roman";
}

void _W_CHAR_STYLE::ToFontStyle(_VIEWER* viewer, _DC* dc, _FontStyle* font, _TEXT_STYLE* text, char script,
                                int* err, int size) {
  *err = ERR_OK;
  if (!font) return;
  font->position = iss == 1 ? FONT_SUPERSCRIPT : (iss == 2 ? FONT_SUBSCRIPT : FONT_NORMAL);
  font->bold = fBold & 1;
  font->italic = fItalic & 1;
  int effects = fOutline ? 2 : 0;
  if (fShadow) effects += 1;
  if (fEmboss)
    effects = 19;
  else if (fImprint)
    effects = 35;
  if (fVanish) effects += 0x40;
  if (kcd) effects += kcd == 1 ? 256 : 512;
  font->effects = effects;
  font->colour = Color(dc ? dc->IndexColorTable() : nullptr);
  if (size == -1) {
    size = hps * 600 / 144;
    if (text) size = text->FontScale(size);
  }
  font->size = size;
  font->capitals = fSmallCaps ? FONT_SMALL_CAPS : (fCaps ? FONT_ALL_CAPS : FONT_NO_CAPS);
  font->widthPercent = wCharScale;
  font->spacing = dxaSpace ? dxaSpace * 600 / 1440 : 0;

  const _W_DOCUMENT* doc = viewer ? viewer->WordDocument() : nullptr;
  if (!doc) return;  // not a Word viewer: the face stays as it is
  const _STRING* face = doc->FaceName(*this, script);
  if (face && face->Text() && face->Length() > 0) {
    uint16_t units[_FontStyle::kMaxNameLength];
    const int n = face->Text()->CopyToWStr(
        units, 0, face->Length() < _FontStyle::kMaxNameLength ? face->Length() : _FontStyle::kMaxNameLength);
    font->SetFontName(units, n, err);
  } else {
    font->SetFontName(reinterpret_cast<const uint16_t*>(kDefaultFace), sizeof(kDefaultFace) / 2 - 1, err);
  }
}

}  // namespace zq
