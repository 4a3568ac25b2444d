/*
 * Reads a text body into its shape: `a:bodyPr` becomes the shape's text style, `a:lstStyle` the
 * paragraph levels of its text box, and each `a:p` is read into that box. What the body leaves out
 * is inherited through the shape's placeholder, from the matching master shape or else from a
 * master or default style. The levels handler reads the levels that are stated and copies the
 * others from that base at its end. Begin must come first, since without a shape all elements are
 * skipped.
 */
#include "present/pptx/text_body.h"

#include <algorithm>
#include <string_view>

#include "base/numbers/saturate.h"
#include "drawing/style/text_style.h"
#include "ooxml/drawingml/fills.h"
#include "ooxml/values/presentation_value.h"
#include "ooxml/values/tag_attr.h"
#include "present/pptx/pptx_viewer.h"

namespace zq {

namespace {

constexpr int kNoColour = _A_ShapeStyle_Hcy::kNoFontColour;
// Text that no style colours is in the scheme's first text colour, which the page's colour map
// resolves (black on the usual light background).
constexpr int kText1 = 1;

}  // namespace

// ---- Text styles

void _P_Styles_Hcy::Begin(_PPT_STYLE* base, int mode, int* err) {
  Close();
  base_ = Ref<_PPT_STYLE>(base);
  mode_ = mode;
  style_ = _PPT_STYLE::New(app(), -1, err);
}

void _P_Styles_Hcy::Close() {
  style_.reset();
  base_.reset();
  mode_ = -1;
  pending_level_ = -2;
  if (level_) static_cast<_P_Level_Hcy*>(level_.get())->Close();
}

_XML_Prog_Hcy* _P_Styles_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!style_) return Start_NoDefinition(tag, err);
  int number = -2;
  if (tag->IsTag("a:defPPr") && !tag->IsEmptyTag()) {
    number = -1;
  } else {
    const std::string_view name = tag->NameView();
    // The number is -2 for an element that is no level, -1 for the default paragraph and 0 to 8
    // for the levels: `a:lvl1pPr` has its digit at index 5 and gives 0, `a:lvl9pPr` gives 8.
    if (name.size() == 9 && name.starts_with("a:lvl") && name.ends_with("pPr") && name[5] >= '1' &&
        name[5] <= '9')
      number = name[5] - '1';
  }
  if (number == -2) return Start_NoDefinition(tag, err);
  if (!level_) level_ = _P_Level_Hcy::New(app(), viewer_, err);
  if (*err) return this;
  const _PPT_STYLE_LEVEL* base = base_ ? (number < 0 ? base_->Default() : base_->Level(number)) : nullptr;
  static_cast<_P_Level_Hcy*>(level_.get())->BeginLevel(base, number, mode_, tag, err);
  pending_level_ = number;
  return Begin_Child(level_, tag, err);
}

void _P_Styles_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != level_.get()) return;
  auto* handler = static_cast<_P_Level_Hcy*>(level_.get());
  Ref<_PPT_STYLE_LEVEL> level = handler->TakeLevel();
  handler->Close();
  if (!level) return;
  // SetLevel needs no index, because the level received its number in BeginLevel; the default is
  // stored apart from the numbered levels.
  if (pending_level_ == -1)
    style_->SetDefault(level.get());
  else
    style_->SetLevel(level.get());
}

// Completes the style so that it no longer depends on the base. If only `a:lvl2pPr` was read,
// level 1 is kept, and the default, level 0 and those from 2 up are copied where the base has
// them. Without a base, only the stated levels exist.
void _P_Styles_Hcy::End(int* err) {
  if (!style_ || !base_) return;
  auto copy = [&](const _PPT_STYLE_LEVEL* from, int number) -> Ref<_PPT_STYLE_LEVEL> {
    Ref<_PPT_STYLE_LEVEL> level = _PPT_STYLE_LEVEL::New(app(), number, true, err);
    if (!*err) level->CopyFrom(from, err, mode_);
    return *err ? nullptr : level;
  };
  if (!style_->Default() && base_->Default()) {
    Ref<_PPT_STYLE_LEVEL> level = copy(base_->Default(), -1);
    if (*err) return;
    style_->SetDefault(level.get());
  }
  for (int i = 0; i < _PPT_STYLE::kMaxLevels; ++i) {
    if (style_->Level(i) || !base_->Level(i)) continue;
    Ref<_PPT_STYLE_LEVEL> level = copy(base_->Level(i), i);
    if (*err) return;
    style_->SetLevel(level.get());
  }
}

// ---- Text bodies

void _P_TextBody_Hcy::Begin(_DRAW_ITEM* shape, bool master, const _PPT_CHAR_STYLE* base, int fontColour,
                            int* err) {
  // Clearing first means that a refused null shape leaves no item, so later elements are skipped
  // and do not land in the previous shape.
  Close();
  *err = ERR_OK;
  if (!shape) return Fail(err, ERR_BAD_ARGUMENT);
  item_ = Ref<_DRAW_ITEM>(shape);
  master_ = master;
  base_ = Ref<_PPT_CHAR_STYLE>(const_cast<_PPT_CHAR_STYLE*>(base));
  font_colour_ = fontColour;
}

void _P_TextBody_Hcy::Close() {
  item_.reset();
  base_.reset();
  master_ = false;
  font_colour_ = kNoColour;
  has_list_style_ = false;
  if (body_) body_->Close();
  if (styles_) styles_->Close();
  if (paragraph_) paragraph_->Close();
}

// The cast requires the shape's client data to be presentation data. Null means an ordinary shape,
// or none at all.
const PPT_OeplaceAtom* _P_TextBody_Hcy::Placeholder() const {
  const auto* data = item_ ? static_cast<const _PPT_CLIENT_DATA*>(item_->ClientData()) : nullptr;
  return data ? data->Placeholder() : nullptr;
}

_PPT_STYLE* _P_TextBody_Hcy::Master_Style() const {
  const PPT_OeplaceAtom* atom = Placeholder();
  if (!atom) return viewer_->CurDefaultStyle();
  if (_PPT_DRAW_STYLE* placeholder = viewer_->CurMasterDrawStyle(atom); placeholder && placeholder->Style())
    return placeholder->Style();
  // Reached only when no master shape supplies a style. Position 0 is treated like body text;
  // other positions give null, and the caller decides what to do then.
  switch (atom->position) {
    case 0:
    case kPlaceholderBody:
    case kPlaceholderSubtitle:
      return viewer_->CurMasterStyle(2);
    case kPlaceholderTitle:
    case kPlaceholderCentredTitle:
      return viewer_->CurMasterStyle(1);
    default:
      return nullptr;
  }
}

// Makes the box on first need and reuses it afterwards. Callers must have checked the shape; the
// result is borrowed from it, and null means that creation failed with the error set.
_PPT_TxBx* _P_TextBody_Hcy::Box(int* err) {
  auto* box = static_cast<_PPT_TxBx*>(item_->ClientTextbox());
  if (box) return box;
  Ref<_PPT_TxBx> made = _PPT_TxBx::New7(app(), err);
  if (*err) return nullptr;
  item_->SetClientTextbox(made.get());
  return made.get();
}

_XML_Prog_Hcy* _P_TextBody_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!item_) return Start_NoDefinition(tag, err);
  if (tag->IsTag("a:bodyPr")) {
    if (!body_) body_ = _7_TextPrty_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    _MS_TEXT_STYLE* base = nullptr;
    // Body properties start from those of the matching master shape, but only if its text style
    // has the type that the cast needs.
    if (const PPT_OeplaceAtom* atom = Placeholder()) {
      _PPT_DRAW_STYLE* placeholder = viewer_->CurMasterDrawStyle(atom);
      _DRAW_BASE* object = placeholder ? placeholder->Object() : nullptr;
      _TEXT_STYLE* text = _DRAW_ITEM::QueryTxStyle(object);
      if (text && text->Type() == TEXT_STYLE_MS) base = static_cast<_MS_TEXT_STYLE*>(text);
    }
    body_->Begin(tag, err, base);
    return Begin_Child(body_, tag, err);
  }
  if (tag->IsTag("a:lstStyle")) {
    // Keeps the first paragraph from setting the inherited style over the one chosen here.
    has_list_style_ = true;
    _PPT_STYLE* base = Master_Style();
    const PPT_OeplaceAtom* atom = Placeholder();
    int mode = -1;
    // Placeholders in this range can end up without a style from the master, so they start from
    // the default style, with a mode taken from their size. Example: a date placeholder of size 1
    // is read with mode 1, one of size 0 with mode -1.
    if (!base && atom && atom->position >= kPlaceholderDate && atom->position <= kPlaceholderHeader) {
      base = viewer_->CurDefaultStyle();
      mode = atom->size == 1 || atom->size == 2 ? atom->size : -1;
    }
    if (tag->IsEmptyTag()) {
      _PPT_TxBx* box = Box(err);
      // With no levels to override, the base is set on the box as it is and no new style is built.
      if (box && base) box->SetStyle(base);
      return Start_NoDefinition(tag, err);
    }
    if (!styles_) styles_ = _P_Styles_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    styles_->Begin(base, mode, err);
    return Begin_Child(styles_, tag, err);
  }
  if (tag->IsTag("a:p")) {
    _PPT_TxBx* box = Box(err);
    if (!box) return this;
    // Happens at the first paragraph only, and only if no list style came before it. A null base
    // leaves the box's style alone.
    if (!has_list_style_) {
      has_list_style_ = true;
      if (_PPT_STYLE* base = Master_Style()) box->SetStyle(base);
    }
    // The prompt text of layout and master placeholders is not shown on slides. An empty
    // paragraph, `<a:p/>` too, is still a line.
    const PPT_OeplaceAtom* atom = Placeholder();
    // The box and its style are set before this test, so a placeholder whose prompt is skipped
    // still has both. The range test relies on the numeric order of the placeholder constants.
    if (master_ && atom && atom->position >= kPlaceholderTitle && atom->position <= kPlaceholderSubtitle)
      return Start_NoDefinition(tag, err);
    if (!paragraph_) paragraph_ = _P_Paras_Hcy::New(app(), viewer_, err);
    if (*err) return this;
    auto* paragraph = static_cast<_P_Paras_Hcy*>(paragraph_.get());
    // The handler is closed after each paragraph, so the box, base and colour are passed anew each
    // time.
    paragraph->Begin(box, base_.get(), font_colour_);
    paragraph->SetFallbackColour(viewer_->ThemeColor(kText1));
    return Begin_Child(paragraph_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _P_TextBody_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == body_.get()) {
    if (_MS_TEXT_STYLE* style = body_->TextStyle()) item_->SetTextStyle(style);
    body_->Close();
  } else if (child == styles_.get()) {
    // Relies on the levels handler's End having filled in the inherited levels, and must come
    // before Close, which releases the style.
    Ref<_PPT_STYLE> style = styles_->TakeStyle();
    styles_->Close();
    _PPT_TxBx* box = Box(err);
    if (box && style) box->SetStyle(style.get());
  } else if (child == paragraph_.get()) {
    paragraph_->Close();
  }
}

void _P_TextBody_Hcy::End(int* err) {
  if (!item_) return;
  // A body without paragraphs or list style still gets a text box.
  if (!Box(err)) return;
  // Covers a body without `a:bodyPr` and a shape whose text style is of another type; either way
  // the cast below is then valid.
  if (!item_->TextStyle() || item_->TextStyle()->Type() != TEXT_STYLE_MS) {
    Ref<_MS_TEXT_STYLE> style = _MS_TEXT_STYLE::New(app(), viewer_, err);
    if (*err) return;
    item_->SetTextStyle(style.get());
  }
  auto* style = static_cast<_MS_TEXT_STYLE*>(item_->TextStyle());
  style->text_id = 1;
}

}  // namespace zq
