// The element handlers that turn part text into model objects, and the skip handler.
//
// A handler is in charge of one element. The part loop gives it every item inside that element;
// it answers the handler for the next item: itself, a child handler it has just begun, or its
// parent once its own element has ended. A handler only says what it does with its children and
// its text: the base does the rest, so that an empty element, an unknown child or blank text is
// never an error.
//
//   _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
//     if (tag->IsTag(_XML_CStr::c_dc_title)) {
//       title_->Begin(info_, tag, err);        // the child's own set-up, attributes included
//       return Begin_Child(title_, tag, err);  // an empty element ends there and then
//     }
//     return Start_NoDefinition(tag, err);     // unknown: skipped with its content
//   }
#pragma once

#include "base/objects/object.h"
#include "ooxml/xml/element.h"

namespace zq {

class _XML_Tag_Hcy;

class _XML_Prog_Hcy : public _REF_CLASS {
 public:
  /// Takes `item`, which lies inside this handler's element or is its end tag; answers the
  /// handler for the next item (null when this was the part's root handler and it has ended).
  virtual _XML_Prog_Hcy* Progress(_XML_Element* item, int* err);
  /// Drops what the handler refers to, so that it can be begun again.
  virtual void Close() {}

  /// Puts the handler in charge of `tag`'s element under `parent` (null for a part's root
  /// handler). An empty element ends at once; answers the handler for the next item.
  _XML_Prog_Hcy* Enter(_XML_Prog_Hcy* parent, _XML_Element_Tag* tag, int* err);

  _XML_Prog_Hcy* Parent() const { return parent_; }
  /// The depth of the element in charge; -1 before the handler was entered.
  int Depth() const { return depth_; }

 protected:
  /// A child element, start or empty tag. The base skips it.
  virtual _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err);
  /// Character data directly inside the element (blank text included, which most ignore).
  virtual void Text(_XML_Element_Value* text, int* err) {}
  /// The element has ended: complete the model object.
  virtual void End(int* err) {}
  /// A child handler begun here has ended: fold its result in (skipped elements are not told).
  virtual void Update_Child(_XML_Prog_Hcy* child, int* err) {}

  /// Hands the child element `tag` to `child`, which this handler keeps until it has ended.
  _XML_Prog_Hcy* Begin_Child(Ref<_XML_Prog_Hcy> child, _XML_Element_Tag* tag, int* err);
  /// Skips an element nobody reads, with everything inside it.
  _XML_Prog_Hcy* Start_NoDefinition(_XML_Element_Tag* tag, int* err);

 private:
  _XML_Prog_Hcy* Finish(int* err);
  void ChildEnded(_XML_Prog_Hcy* child, int* err);

  _XML_Prog_Hcy* parent_ = nullptr;  // parents outlive their children
  int depth_ = -1;
  Ref<_XML_Prog_Hcy> child_;  // the child in charge below this handler
  Ref<_XML_Tag_Hcy> skip_;
};

/// Collects the text of one element (children are skipped, their text with them).
class _XML_Text_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_XML_Text_Hcy> New(void* app, int* err) { return Make<_XML_Text_Hcy>(app, err); }
  void Construct(int* err) { bytes_.SetApp(app()); }
  void Begin() { bytes_.Clear(); }
  void Close() override { bytes_.Clear(); }

  /// The raw text (UTF-8 of the part).
  std::string_view View() const {
    return {reinterpret_cast<const char*>(bytes_.Data()), static_cast<size_t>(bytes_.Size())};
  }
  /// The text as a new string of its own; null for an empty text or a shortage.
  Ref<_STRING> NewString(int* err) const;

 protected:
  void Text(_XML_Element_Value* text, int* err) override;

 private:
  Array<uint8_t> bytes_;
  int decoding_ = XML_DECODING_UTF8;
};

/// Passes over one element and all it holds: one handler for a subtree of any depth.
class _XML_Tag_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_XML_Tag_Hcy> New(void* app, int* err) { return Make<_XML_Tag_Hcy>(app, err); }
  _XML_Prog_Hcy* Progress(_XML_Element* item, int* err) override;
};

}  // namespace zq
