/*
 * Reads a theme part step by step and builds one theme object from it. The part reader loads the
 * relationships, then gives the root element to a root handler, which makes the theme at
 * a:themeElements and routes the elements below by the level they were entered under. Style lists
 * and colours go to child handlers that are made on first use and reused; each result is stored
 * when its element ends, so list entries follow document order. The finished theme moves from the
 * root handler to the part reader when the root element ends.
 */
#include "ooxml/drawingml/theme_reader.h"

#include "ooxml/drawingml/dml_names.h"
#include "ooxml/values/tag_attr.h"

namespace zq {
namespace {

using namespace _A_CStr;

struct SlotName {
  std::string_view name;
  int slot;
};
// ParseNested scans this table for the children of a:clrScheme; a name that is not in it is
// skipped.
constexpr SlotName kSlots[] = {
    {"a:dk1", SCHEME_DK1},         {"a:lt1", SCHEME_LT1},         {"a:dk2", SCHEME_DK2},
    {"a:lt2", SCHEME_LT2},         {"a:accent1", SCHEME_ACCENT1}, {"a:accent2", SCHEME_ACCENT2},
    {"a:accent3", SCHEME_ACCENT3}, {"a:accent4", SCHEME_ACCENT4}, {"a:accent5", SCHEME_ACCENT5},
    {"a:accent6", SCHEME_ACCENT6}, {"a:hlink", SCHEME_HLINK},     {"a:folHlink", SCHEME_FOL_HLINK},
};

}  // namespace

// ---- style lists

void _FillStyle_Hcy::Append(_FILL_STYLE* fill, int* err) {
  if (!theme_ || !fill) return;
  if (background_) {
    theme_->AddBackgroundStyle(fill, err);
  } else {
    theme_->AddFillStyle(fill, err);
  }
}

_XML_Prog_Hcy* _FillStyle_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // This test has to come before the empty-tag check, since a:noFill is normally written as an
  // empty element. The entry has its switches at 0 but its mask bit set, which marks "not filled"
  // as an explicit choice, and it keeps its place in the list: with a:noFill followed by
  // a:solidFill, the solid fill is still the second entry.
  if (tag->IsTag(c_a_noFill) || tag->IsTag(c_a_grpFill)) {
    Ref<_MS_FILL_STYLE> none = _MS_FILL_STYLE::New(app(), err);
    if (*err) return this;
    none->booleans = 0;
    none->mask |= FILL_MASK_BOOLEANS;
    Append(none.get(), err);
    return Start_NoDefinition(tag, err);
  }
  // An empty fill element adds nothing: the entries after it move up by one.
  if (tag->IsEmptyTag()) return this;
  if (tag->IsTag(c_a_solidFill)) return Begin_Child(PrepareFill(app(), viewer_, &solid_, tag, err), tag, err);
  if (tag->IsTag(c_a_gradFill))
    return Begin_Child(PrepareFill(app(), viewer_, &gradient_, tag, err), tag, err);
  if (tag->IsTag(c_a_blipFill))
    return Begin_Child(PrepareFill(app(), viewer_, &picture_, tag, err), tag, err);
  if (tag->IsTag(c_a_pattFill))
    return Begin_Child(PrepareFill(app(), viewer_, &pattern_, tag, err), tag, err);
  return Start_NoDefinition(tag, err);
}

void _FillStyle_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == solid_.get()) {
    Append(solid_->Fill(), err);
    solid_->Close();
  } else if (child == picture_.get() || child == gradient_.get() || child == pattern_.get()) {
    // The picture, gradient and pattern handlers share this base, so one cast serves all three;
    // the solid handler is used through its own type.
    _7_Fill_Hcy* fill = static_cast<_7_Fill_Hcy*>(child);
    Append(fill->Fill(), err);
    fill->Close();
  }
}

_XML_Prog_Hcy* _LineStyle_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!tag->IsTag(c_a_ln) || !theme_) return Start_NoDefinition(tag, err);
  // One line handler serves every a:ln of the list, so Update_Child has to take its line and close
  // it before the next one begins.
  if (!line_) line_ = _7_OLine_Hcy::New(app(), viewer_, err);
  if (*err) return this;
  line_->Begin(nullptr, tag, err);  // an empty a:ln is a line of its attributes
  if (*err) return this;
  return Begin_Child(line_, tag, err);
}

void _LineStyle_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != line_.get()) return;
  if (line_->Line()) theme_->AddLineStyle(line_->Line(), err);
  line_->Close();
}

// ---- the theme

_XML_Prog_Hcy* _Theme_Hcy::Enter(_7_Nested_Hcy* at, Which which, _XML_Element_Tag* tag, int* err) {
  // With a null `at` the new level starts directly under this handler, otherwise under the nested
  // handler that met the tag. Each level has its own place in nested_, so a:majorFont can be
  // entered while a:fontScheme and a:themeElements are still open above it.
  Ref<_7_Nested_Hcy> nested = PrepareNested(app(), &nested_[which], this, which, err);
  if (*err) return at ? static_cast<_XML_Prog_Hcy*>(at) : this;
  return at ? at->Child(std::move(nested), tag, err) : Begin_Child(std::move(nested), tag, err);
}

_XML_Prog_Hcy* _Theme_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // An empty a:themeElements makes no theme, so TakeTheme later yields null.
  if (!tag->IsTag(c_a_themeElements) || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  theme_ = _Theme::New(app(), err);
  if (*err) return this;
  return Enter(nullptr, kElements, tag, err);
}

_XML_Prog_Hcy* _Theme_Hcy::ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) {
  if (!theme_) return at->Skip(tag, err);
  // Fonts are handled before the empty-tag check because a:latin, a:ea and a:font carry their data
  // in attributes and are normally empty elements; after that check they would be lost.
  if (which == kMajor || which == kMinor) {
    AddFont(which, tag, err);
    return at->Skip(tag, err);
  }
  if (tag->IsEmptyTag()) return at;  // an empty slot, list or group adds nothing
  switch (which) {
    case kElements:
      if (tag->IsTag(c_a_clrScheme)) {
        scheme_ = _ColorScheme::New(app(), err);
        if (*err) return at;
        // The theme gets the scheme before any slot has been read; scheme_ keeps a reference
        // through which NestedChildEnded fills the slots one by one.
        theme_->SetColorScheme(scheme_.get());
        return Enter(at, kColours, tag, err);
      }
      if (tag->IsTag(c_a_fmtScheme)) return Enter(at, kFormats, tag, err);
      if (tag->IsTag(c_a_fontScheme)) return Enter(at, kFonts, tag, err);
      break;
    case kColours:
      for (const SlotName& s : kSlots) {
        if (!tag->IsTag(s.name)) continue;
        if (!colour_) colour_ = _7_Color_Hcy::New(app(), viewer_, err);
        if (*err) return at;
        // The colour handler is shared by all slots, so the slot is remembered here until the
        // colour's element ends.
        slot_ = s.slot;
        colour_->Begin();
        return at->Child(colour_, tag, err);
      }
      break;
    case kFormats: {
      // Both fill lists go through one handler; the flag passed to Begin decides which list of the
      // theme receives the entries.
      const bool fills = tag->IsTag(c_a_fillStyleLst), background = tag->IsTag(c_a_bgFillStyleLst);
      if (fills || background) {
        if (!fills_) fills_ = Make<_FillStyle_Hcy>(app(), err, viewer_);
        if (*err) return at;
        fills_->Begin(theme_.get(), background);
        return at->Child(fills_, tag, err);
      }
      if (tag->IsTag(c_a_lnStyleLst)) {
        if (!lines_) lines_ = Make<_LineStyle_Hcy>(app(), err, viewer_);
        if (*err) return at;
        lines_->Begin(theme_.get());
        return at->Child(lines_, tag, err);
      }
      break;
    }
    case kFonts:
      if (tag->IsTag(c_a_majorFont)) return Enter(at, kMajor, tag, err);
      if (tag->IsTag(c_a_minorFont)) return Enter(at, kMinor, tag, err);
      break;
  }
  return at->Skip(tag, err);
}

// Stores a typeface under a key made of the group and the script. Under a:minorFont, a:latin gives
// "minor", a:ea gives "minorEastAsia" and an a:font with script "Jpan" gives "minorJpan". Elements
// without a typeface, and a:font without a script, add nothing.
void _Theme_Hcy::AddFont(int group, _XML_Element_Tag* tag, int* err) {
  const bool latin = tag->IsTag(c_a_latin), east_asian = tag->IsTag(c_a_ea), script = tag->IsTag(c_a_font);
  if (!(latin || east_asian || script) || !tag->HasAttr("typeface")) return;
  if (script && !tag->HasAttr("script")) return;
  Array<uint8_t> key(app());
  auto add = [&](std::string_view text) {
    key.Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), err);
  };
  add(group == kMajor ? "major" : "minor");
  if (east_asian) add("EastAsia");
  if (script) add(tag->AttrView("script"));
  if (*err) return;
  Ref<_STRING> typeface = Ref<_STRING>(tag->Attr_Value("typeface", err));
  if (*err) return;
  // A view into `key`, so the array has to stay alive and unchanged until the font scheme has been
  // made.
  const std::string_view k(reinterpret_cast<const char*>(key.Data()), static_cast<size_t>(key.Size()));
  Ref<_FontScheme> font = _FontScheme::New(app(), k, typeface.get(), err);
  if (!*err) theme_->AddFontScheme(std::move(font), err);
}

void _Theme_Hcy::NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) {
  if (which == kColours && child == colour_.get() && scheme_) scheme_->SetSlot(slot_, colour_->Colour());
}

// ---- the part

void _THEME_PARSE::Construct(_7_VIEWER* viewer, int* err) {
  viewer_ = viewer;
  rships_ = _XML_Rship_Parse::New(app(), err);
  if (!*err) root_ = Make<_Theme_Hcy>(app(), err, viewer);
}

void _THEME_PARSE::Begin(_ZIP_Stream* part, int* err) {
  // Closing first drops the theme and relationships of an earlier part, so one reader can be used
  // for several parts.
  Close();
  rships_->Begin(part, err);
}

void _THEME_PARSE::Progress(int* err) {
  ScopedRelationship scope(viewer_, rships_.get());
  _XML_Part_Reader::Progress(err);
}

void _THEME_PARSE::Close() {
  ResetLoop();
  // The null checks matter when Construct stopped early: if the relationships reader could not be
  // made, root_ was never created.
  if (rships_) rships_->Close();
  if (root_) root_->Close();
  theme_.reset();
}

void _THEME_PARSE::ClosePart() {
  _XML_Part_Reader::ClosePart();
  if (root_) root_->Close();
  theme_.reset();  // a theme cut short is no theme
}

_XML_Prog_Hcy* _THEME_PARSE::Parse_Root(_XML_Element_Tag* tag, int* err) {
  if (!tag->IsTag(c_a_theme) || tag->IsEmptyTag()) return nullptr;
  root_->Close();
  return root_.get();
}

// Ownership moves here: root_ holds no theme afterwards, so closing it cannot drop the finished
// one.
void _THEME_PARSE::Root_Ended(int* err) { theme_ = root_->TakeTheme(); }

}  // namespace zq
