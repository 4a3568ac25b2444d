// The styles part: the document defaults become the Word document's base properties, and every
// "w:style" a `_7_W_STYLE` in the style list.
//
// A style may be based on one written later, so each style's elements are kept as read and
// replayed at the end of the part, bases first (a loop of bases is cut where it closes). Every
// style then holds complete properties: its base's (or the defaults), changed by its own. A
// character style keeps in its mask only what it and its bases state, so that a run given it
// takes nothing else from it.
#pragma once

#include "docx/props/para_props.h"
#include "docx/props/table_props.h"
#include "ooxml/xml/part_reader.h"

namespace zq {

/// The kind a "w:type" of a style names; a style without one is a paragraph style, one of
/// another kind `k7StyleNone`.
int WordStyleType(AttrText value);

class _W_STYLE_PARSE final : public _XML_Part_Reader {
 public:
  static Ref<_W_STYLE_PARSE> New(void* app, _7_W_PROPS* props, int* err) {
    return Make<_W_STYLE_PARSE>(app, err, props);
  }
  void Construct(_7_W_PROPS* props, int* err);

  /// Starts on the part's text.
  void Begin(_XML_Reader* part, int* err);
  /// One step; `ERR_CONTINUE` while the part goes on. At its end (also of a part cut short)
  /// the styles are resolved and filed.
  void Progress(int* err);
  void ReadToEnd(int* err);
  /// Whether the styles have been filed.
  bool IsDone() const { return done_; }

  /// Resolves and files at once the styles read so far.
  void Resolve(int* err);
  /// Styles resolved in one step after the part's text.
  static constexpr int kStylesPerStep = 256;

 protected:
  _XML_Parse* Parser() override { return parser_.get(); }
  _XML_Prog_Hcy* Parse_Root(_XML_Element_Tag* tag, int* err) override;

 private:
  void Prepare(int* err);
  /// Resolves up to `limit` more styles; true when all are (or a shortage stops them).
  bool ResolveSome(int limit, int* err);
  /// Files what was resolved and drops the kept elements.
  void Finish(int* err);
  std::string_view IdOf(int i) const;

  _7_W_PROPS* props_ = nullptr;
  Ref<_XML_Parse> parser_;
  Ref<_XML_Prog_Hcy> root_;  // "w:styles", which keeps each style's elements
  // The styles in resolving: kind and base of each, the order bases first, and those made.
  Array<int32_t> types_;
  Array<int32_t> bases_;
  Array<int32_t> order_;
  Array<Ref<_7_W_STYLE>> made_;
  Ref<_W_CHAR_STYLE> clean_;  // the defaults with nothing stated: where character styles start
  Ref<_XML_Prog_Hcy> reader_;
  int next_ = 0;
  bool resolving_ = false;
  bool done_ = false;
};

}  // namespace zq
