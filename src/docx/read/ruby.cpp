#include "docx/read/ruby.h"

#include <cstdio>

#include "docx/read/context.h"
#include "docx/read/names.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/word_value.h"

namespace zq {

namespace {

constexpr int kDefaultGuideSize = 10;  // a guide with neither a stated size nor a style

void AppendTo(Array<char>* out, std::string_view text, int* err) {
  for (char c : text) {
    out->Add(c, err);
    if (*err) return;
  }
}

std::string_view View(const Array<char>& text) { return {text.Data(), static_cast<size_t>(text.Size())}; }

}  // namespace

void _W_Ruby_Hcy::Construct(_7_W_CONTEXT* context, int* err) {
  context_ = context;
  ruby_.SetApp(app());
  base_.SetApp(app());
}

void _W_Ruby_Hcy::BeginRuby(_W_Char_Creater* creater, _W_CHAR_STYLE* run_style) {
  creater_ = creater;
  style_ = Ref<_W_CHAR_STYLE>(run_style);
  ruby_style_.reset();
  base_style_.reset();
  part_ = kNone;
  part_depth_ = text_depth_ = in_props_ = -1;
  size_ = align_ = -1;
  ruby_.Clear();
  base_.Clear();
}

// The ruby's own structure is shallow and fixed, so one handler follows it by depth: the ruby
// text and the base text are the "w:t" pieces of the runs under "w:rt" and "w:rubyBase".
_XML_Prog_Hcy* _W_Ruby_Hcy::Progress(_XML_Element* item, int* err) {
  using namespace _W_CStr;
  if (item->Depth() <= Depth()) return _XML_Prog_Hcy::Progress(item, err);
  *err = ERR_OK;
  _XML_Element_Tag* tag = AsTag(item);
  if (tag && tag->IsEndTag()) {
    if (tag->Depth() == text_depth_) text_depth_ = -1;
    if (tag->Depth() == part_depth_) part_ = kNone, part_depth_ = -1;
    if (tag->Depth() == in_props_) in_props_ = -1;
    return this;
  }
  if (tag) {
    if (item->Depth() == Depth() + 1) {
      if (tag->IsClosed()) return this;
      if (tag->IsTag(c_w_rt)) part_ = kRubyText, part_depth_ = tag->Depth();
      if (tag->IsTag(c_w_rubyBase)) part_ = kBaseText, part_depth_ = tag->Depth();
      if (tag->IsTag(c_w_rubyPr)) in_props_ = tag->Depth();
    } else if (in_props_ >= 0 && tag->Depth() == in_props_ + 1) {
      if (tag->IsTag(c_w_hps)) size_ = _XML_Value::ToInt(AttrOf(tag, c_w_val), -1);
      if (tag->IsTag(c_w_rubyAlign)) align_ = _XML_W_Value::RubyAlign(AttrOf(tag, c_w_val));
    } else if (part_ != kNone && tag->IsTag(c_w_t) && !tag->IsClosed()) {
      text_depth_ = tag->Depth();
    } else if (part_ != kNone && tag->IsTag(c_w_rPr) && !tag->IsClosed() && tag->Depth() == part_depth_ + 2) {
      // A run of the guide or of the base states its own look (the guide is usually smaller).
      if (!props_) props_ = _7_W_Char_P_Hcy::New(app(), context_->Props(), err);
      if (!*err) props_->Begin(style_.get(), err);
      if (*err) return this;
      return Begin_Child(props_, tag, err);
    }
    return this;
  }
  if (_XML_Element_Value* text = AsValue(item);
      text && text_depth_ >= 0 && item->Depth() == text_depth_ + 1) {
    // Pieces of one text are joined, not replaced: a guide or base written in several runs is
    // shown whole.
    AppendTo(part_ == kRubyText ? &ruby_ : &base_, text->View(), err);
  }
  return this;
}

void _W_Ruby_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child != props_.get() || !props_->Result()) return;
  Ref<_W_CHAR_STYLE> interned = context_->InternRun(props_->Result());
  (part_ == kRubyText ? ruby_style_ : base_style_) = std::move(interned);
}

void _W_Ruby_Hcy::End(int* err) {
  _W_CHAR_STYLE* props = style_ ? style_.get() : context_->DefaultRunStyle();
  _W_CHAR_STYLE* ruby_props = ruby_style_ ? ruby_style_.get() : props;
  _W_CHAR_STYLE* base_props = base_style_ ? base_style_.get() : props;
  if (base_.Empty() && ruby_.Empty()) return;
  if (ruby_.Empty()) {
    // Base text without a guide is the paragraph's own text: it stays, as plain text.
    creater_->AddText(base_props, View(base_), err);
    return;
  }
  Ref<_W_CHAR_STYLE> special = context_->SpecialStyle(props, err);
  if (*err) return;
  // The guide stands above the base by nine tenths of its size: the stated one, else its font's.
  const int size = size_ >= 0 ? size_ : (ruby_props ? ruby_props->hps : kDefaultGuideSize);
  char head[96];
  int n = std::snprintf(head, sizeof head, "EQ");
  if (align_ >= 0) n += std::snprintf(head + n, sizeof head - n, " \\* jc%d", align_);
  if (size_ >= 0) n += std::snprintf(head + n, sizeof head - n, " \\* hps%d", size_);
  n += std::snprintf(head + n, sizeof head - n, " \\o\\ad(\\s\\up %d(", size * 90 / 100);
  creater_->AddSpecial(special.get(), kSpecFieldBegin, err);
  if (!*err) creater_->AddText(props, std::string_view(head, static_cast<size_t>(n)), err);
  if (!*err) creater_->AddText(ruby_props, View(ruby_), err);
  if (!*err) creater_->AddText(base_props, "),", err);
  if (!*err) creater_->AddText(base_props, View(base_), err);
  if (!*err) creater_->AddText(base_props, ")", err);
  if (!*err) creater_->AddSpecial(special.get(), kSpecFieldEnd, err);
}

}  // namespace zq
