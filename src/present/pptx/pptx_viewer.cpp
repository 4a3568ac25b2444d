/*
 * Answers the questions the part readers and the drawing code ask about a page by climbing from it
 * to its layout and master. Reading-time lookups start at `reading_->master_id`, so they see the
 * parents of the page being read and never the page itself. Drawing-time lookups take the page as
 * an argument, because scheme colours stay tokens until `InstallScheme` turns them into values.
 * Where the chain has no answer, the viewer's own theme, default style or built-in style stands
 * in.
 */
#include "present/pptx/pptx_viewer.h"

#include "graphics/colour/index_color.h"
#include "graphics/image/draw_item.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/viewer/theme.h"
#include "present/pptx/text_body.h"
#include "present/text/numbering.h"

namespace zq {

namespace {

/// The colour map of a page without one of its own: bg1 lt1, tx1 dk1, bg2 lt2, tx2 dk2, the
/// accents, hlink, folHlink (as colour-map tokens).
constexpr int kDefaultMap[_P7IndexColor::kSchemeSize] = {
    kColorMapToken + 1, kColorMapToken + 0, kColorMapToken + 3,  kColorMapToken + 2,
    kColorMapToken + 4, kColorMapToken + 5, kColorMapToken + 6,  kColorMapToken + 7,
    kColorMapToken + 8, kColorMapToken + 9, kColorMapToken + 11, kColorMapToken + 10};

}  // namespace

// The built-in style gets all its levels here, so `CurDefaultStyle` has something to return once
// construction has succeeded.
void _7_P_VIEWER::Construct(int* err) {
  Construct_2007(err);
  if (!*err) DeckConstruct(app(), err);
  if (*err) return;
  // Text that no style sizes is 18 points, as in a presentation's usual default text style.
  constexpr int kDefaultTextSize = 1800;
  built_in_style_ = _PPT_STYLE::New(app(), -1, err);
  for (int l = 0; l < _PPT_STYLE::kMaxLevels && !*err; ++l) {
    Ref<_PPT_STYLE_LEVEL> level = _PPT_STYLE_LEVEL::New(app(), l, true, err);
    if (*err) return;
    level->chars->size = kDefaultTextSize;
    level->chars->presence |= PPT_CF_SIZE;
    built_in_style_->SetLevel(level.get());
  }
}

void _7_P_VIEWER::destruct() {
  reading_ = nullptr;
  default_style_.reset();
  built_in_style_.reset();
  PptViewer<_7_VIEWER>::destruct();
}

// An `index` of -1 means the field names no format: index -1 with `format_id` 7 uses 7, index 3
// with 7 uses 3.
Ref<_STRING> _7_P_VIEWER::CurrentDate(int language, int index, int format_id, int* err) {
  const PptDate today = PptToday(app(), err);
  if (*err) return nullptr;
  return PptDateString(app(), today, PptOpenXmlDateFormat(language, index == -1 ? format_id : index), err);
}

bool _7_P_VIEWER::DrawBulletPicture(_DC* dc, int id, int x, int y, int w, int h, int* err) {
  *err = ERR_OK;
  // False with status 0 means there is no image for the id now; after that the result is true even
  // when drawing fails, and the failure is in `err`.
  ImageUse image = FindImage(id);
  if (!image) return false;
  Ref<_IMG_IMAGE_ITEM> picture = _IMG_IMAGE_ITEM::New(app(), image.get(), err);
  if (*err) return true;
  DrawPicture(dc, picture.get(), x, y, w, h, err);
  return true;
}

int _7_P_VIEWER::CreateFont(_XML_Element_Tag* tag, int* err) {
  *err = ERR_OK;
  const AttrText face = AttrOf(tag, "typeface");
  // "+mn-lt" ends here with -1 and status 0, while "+mj-lt" goes on to the base.
  if (face && face->starts_with("+mn-")) return -1;
  return _7_VIEWER::CreateFont(tag, err);
}

Ref<_7_TextBody_Hcy> _7_P_VIEWER::NewTextBodyHandler(int* err) {
  Ref<_P_TextBody_Hcy> handler = _P_TextBody_Hcy::New(app(), this, err);
  return *err ? nullptr : Ref<_7_TextBody_Hcy>(handler.get());
}

Ref<_IndexColor> _7_P_VIEWER::NewColourTable(int* err) {
  Ref<_P7IndexColor> table = _P7IndexColor::New(app(), this, err);
  return *err ? nullptr : Ref<_IndexColor>(table.get());
}

_Theme* _7_P_VIEWER::PageTheme(const _PPT_SLIDE* page) const {
  if (!page) return Theme();
  if (page->theme) return page->theme.get();
  _PPT_SLIDE* found = WalkMasters(page->master_id, [](_PPT_SLIDE* m) { return m->theme != nullptr; });
  return found ? found->theme.get() : Theme();
}

void _7_P_VIEWER::InstallScheme(_IndexColor* table, const _PPT_SLIDE* scheme) {
  const _Theme* theme = PageTheme(scheme);
  const _ColorScheme* colours = theme ? theme->ColorScheme() : nullptr;
  int values[_P7IndexColor::kSchemeSize];
  // A map with fewer entries than the scheme is ignored whole, which keeps `scheme[i]` within its
  // bounds.
  const bool mapped = scheme && scheme->SchemeCount() >= _P7IndexColor::kSchemeSize;
  for (int i = 0; i < _P7IndexColor::kSchemeSize; ++i) {
    int token = kDefaultMap[i];
    // Each slot is judged by its top byte, so one entry that is no colour-map token falls back to
    // the default for that slot alone.
    if (mapped && (scheme->scheme[i] >> 24) == (kColorMapToken >> 24))
      token = static_cast<int>(scheme->scheme[i]);
    const int colour = colours ? colours->Color(token) : -1;
    // A page without a theme, or a token the theme cannot resolve, comes out white.
    values[i] = colour == -1 ? _IndexColor::kWhite : colour;
  }
  table->SetColorScheme(values, _P7IndexColor::kSchemeSize);
}

template <class Visit>
_PPT_SLIDE* _7_P_VIEWER::WalkFromReading(Visit visit) const {
  if (!reading_) return nullptr;
  return WalkMasters(reading_->master_id, visit);
}

_PPT_STYLE* _7_P_VIEWER::CurMasterStyle(int type) const {
  _PPT_SLIDE* found =
      WalkFromReading([type](_PPT_SLIDE* m) { return m->Styles() && m->Styles()->Find(type); });
  return found ? found->Styles()->Find(type) : nullptr;
}

_PPT_STYLE* _7_P_VIEWER::CurDefaultStyle() const {
  _PPT_STYLE* other = CurMasterStyle(0);
  if (other) return other;
  return default_style_ ? default_style_.get() : built_in_style_.get();
}

_PPT_DRAW_STYLE* _7_P_VIEWER::CurMasterDrawStyle(const PPT_OeplaceAtom* atom) const {
  if (!atom) return nullptr;
  _PPT_DRAW_STYLE* style = nullptr;
  _PPT_SLIDE* top = nullptr;
  if (!reading_) return nullptr;
  // The lambda leaves its find in `style` and ends the walk there; `top` stays null when the chain
  // has no master.
  WalkMasters(
      reading_->master_id, [&](_PPT_SLIDE* m) { return (style = m->FindMasterDrawStyle(atom)) != nullptr; },
      &top);
  if (style || !top) return style;
  // Centred titles and subtitles of slides take the top master's title and body.
  PPT_OeplaceAtom fallback = *atom;
  if (atom->position == kPlaceholderCentredTitle)
    fallback.position = kPlaceholderTitle;
  else if (atom->position == kPlaceholderSubtitle)
    fallback.position = kPlaceholderBody;
  else
    return nullptr;
  return top->FindMasterDrawStyle(&fallback);
}

}  // namespace zq
