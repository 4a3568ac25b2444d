// Elements inside a handler's element that carry no model object of their own (`a:blip` inside
// `a:blipFill`, `a:path` inside `a:pathLst`) are read by the handler itself: a nested handler
// stands in charge of such an element and hands each of its children back to its owner.
#pragma once

#include "ooxml/xml/handler.h"

namespace zq {

class _7_Nested_Hcy;

/// The handler that reads the elements nested handlers stand for.
class NestedOwner {
 public:
  /// A child of the nested element `which`; answers the handler for the next item (`at` itself,
  /// or a child begun through `at->Child`).
  virtual _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) = 0;
  /// A child begun through `at->Child` has ended.
  virtual void NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) {}
  /// The nested element has ended.
  virtual void NestedEnded(int which, int* err) {}

 protected:
  ~NestedOwner() = default;
};

class _7_Nested_Hcy final : public _XML_Prog_Hcy {
 public:
  void Begin(NestedOwner* owner, int which) {
    owner_ = owner;
    which_ = which;
  }
  _XML_Prog_Hcy* Child(Ref<_XML_Prog_Hcy> child, _XML_Element_Tag* tag, int* err) {
    return Begin_Child(std::move(child), tag, err);
  }
  _XML_Prog_Hcy* Skip(_XML_Element_Tag* tag, int* err) { return Start_NoDefinition(tag, err); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    return owner_ ? owner_->ParseNested(this, which_, tag, err) : Start_NoDefinition(tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    if (owner_) owner_->NestedChildEnded(which_, child, err);
  }
  void End(int* err) override {
    if (owner_) owner_->NestedEnded(which_, err);
  }

 private:
  NestedOwner* owner_ = nullptr;
  int which_ = 0;
};

/// Begins the nested handler kept in `slot` (made on first use) on `tag` for `owner`.
inline Ref<_7_Nested_Hcy> PrepareNested(void* app, Ref<_7_Nested_Hcy>* slot, NestedOwner* owner, int which,
                                        int* err) {
  if (!*slot) *slot = Make<_7_Nested_Hcy>(app, err);
  if (*err) return nullptr;
  (*slot)->Begin(owner, which);
  return *slot;
}

}  // namespace zq
