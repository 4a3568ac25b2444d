/*
 * Routes each item of a part to the handler in charge and decides who takes the next one. Progress
 * compares the item's depth with that of its own element, Begin_Child moves control down through
 * Enter, and Finish moves it back up through End and the parent's ChildEnded. Errors travel in err
 * and stop any further folding of results.
 */
#include "ooxml/xml/handler.h"

namespace zq {

_XML_Prog_Hcy* _XML_Prog_Hcy::Enter(_XML_Prog_Hcy* parent, _XML_Element_Tag* tag, int* err) {
  parent_ = parent;
  depth_ = tag->Depth();
  child_.reset();  // what a part that failed left below this handler
  if (*err) return this;
  return tag->IsEmptyTag() ? Finish(err) : this;
}

_XML_Prog_Hcy* _XML_Prog_Hcy::Finish(int* err) {
  End(err);
  _XML_Prog_Hcy* parent = parent_;
  // The parent may drop its last reference to this handler: nothing of it is used afterwards.
  if (parent) parent->ChildEnded(this, err);
  return parent;
}

void _XML_Prog_Hcy::ChildEnded(_XML_Prog_Hcy* child, int* err) {
  // Moving the reference out first leaves child_ free during Update_Child, while the local one
  // keeps the ended child alive until that call is over.
  Ref<_XML_Prog_Hcy> ended = std::move(child_);
  if (!*err && child != skip_.get()) Update_Child(child, err);
}

_XML_Prog_Hcy* _XML_Prog_Hcy::Progress(_XML_Element* item, int* err) {
  *err = ERR_OK;
  if (item->Depth() < depth_) return Fail(err, ERR_CORRUPT, this);
  _XML_Element_Tag* tag = AsTag(item);
  if (tag && tag->IsEndTag()) return tag->Depth() == depth_ ? Finish(err) : this;
  if (item->Depth() != depth_ + 1) return this;
  if (tag) return Parse(tag, err);
  if (_XML_Element_Value* text = AsValue(item)) Text(text, err);
  return this;
}

_XML_Prog_Hcy* _XML_Prog_Hcy::Parse(_XML_Element_Tag* tag, int* err) { return Start_NoDefinition(tag, err); }

_XML_Prog_Hcy* _XML_Prog_Hcy::Begin_Child(Ref<_XML_Prog_Hcy> child, _XML_Element_Tag* tag, int* err) {
  // With no child this handler stays in charge, and the element's content, two or more levels
  // below depth_, falls through Progress unread.
  if (*err || !child) return this;
  child_ = std::move(child);
  return child_->Enter(this, tag, err);
}

_XML_Prog_Hcy* _XML_Prog_Hcy::Start_NoDefinition(_XML_Element_Tag* tag, int* err) {
  if (*err || tag->IsClosed()) return this;
  if (!skip_) {
    skip_ = _XML_Tag_Hcy::New(app(), err);
    if (*err) return this;
  }
  return Begin_Child(skip_, tag, err);
}

void _XML_Text_Hcy::Text(_XML_Element_Value* text, int* err) {
  decoding_ = text->Decoding();
  const std::string_view view = text->View();
  bytes_.Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(view.data()), view.size()), err);
}

Ref<_STRING> _XML_Text_Hcy::NewString(int* err) const {
  *err = ERR_OK;
  if (bytes_.Empty()) return nullptr;
  XmlTextCache cache;
  return Ref<_STRING>(cache.Make(app(), bytes_.Span(), decoding_, err));
}

_XML_Prog_Hcy* _XML_Tag_Hcy::Progress(_XML_Element* item, int* err) {
  *err = ERR_OK;
  if (item->Depth() < Depth()) return Fail(err, ERR_CORRUPT, this);
  const _XML_Element_Tag* tag = AsTag(item);
  // Entered at depth 3, it passes over an end tag at depth 5, and the one at depth 3 goes to the
  // base, which runs Finish.
  if (tag && tag->IsEndTag() && tag->Depth() == Depth()) return _XML_Prog_Hcy::Progress(item, err);
  return this;
}

}  // namespace zq
