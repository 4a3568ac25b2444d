// The pull parser of package parts: each `Parsing` call delivers one item (a start, empty or end
// tag, or a run of character data) as the current element.
//
// It keeps the chain of open tags and one buffer of part text, so a part of any size is read in
// constant memory, and it reuses its items, so the steady state allocates nothing. Names keep
// their prefixes; no namespace is resolved. Comments, processing instructions and document type
// declarations are passed over wherever they stand. Only the five predefined entities and numeric
// references are decoded: a reference to any other entity stays in the text as written, and
// nothing outside the part is ever read. CDATA sections are character data.
//
// White space: a run of blanks between tags is dropped, but an element's own text is delivered
// whole, blanks included ("<a:t>\t</a:t>" gives a tab). Nesting deeper than `limits::kXmlDepth`
// is `ERR_CORRUPT`.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "ooxml/xml/element.h"
#include "ooxml/xml/xml_reader.h"

namespace zq {

class _XML_Parse final : public _REF_CLASS {
 public:
  static Ref<_XML_Parse> New(void* app, int* err) { return Make<_XML_Parse>(app, err); }
  void Construct(int* err);
  void destruct() override;

  /// Closes what was open and starts a document on `reader`, which it references: passes a
  /// byte-order mark and the XML declaration. A `preset` decoding other than 0 stands instead of
  /// the declared one. Fails with `ERR_FAILED` when the part does not start with markup.
  void Begin(_XML_Reader* reader, int* err, int preset = XML_DECODING_NONE);
  /// Starts again on the attached reader where parsing stands: the open chain is dropped.
  void Begin(int* err);
  /// Reads one item. After it, `CurElement()` is the item, or null with `IsEnd()` at the end.
  /// The end of the part with elements still open is no error.
  void Parsing(int* err);
  void Close();

  _XML_Element* CurElement() const { return current_; }
  /// Set by the call that found no further item, never while an item is undelivered.
  bool IsEnd() const { return end_; }
  /// Bytes of part text consumed, exactly; -1 without reader.
  int64_t CurPosition() const;
  /// How many tags are open.
  int OpenDepth() const { return open_; }
  int Decoding() const { return decoding_; }
  /// The declared encoding, lower-cased; empty when the part declares none.
  std::string_view Encoding() const {
    return {reinterpret_cast<const char*>(encoding_.Data()), static_cast<size_t>(encoding_.Size())};
  }
  _XML_Reader* Reader() const { return reader_.get(); }

 private:
  enum Outcome { kItem, kSkipped, kFailed };

  bool Fill(int* err);
  bool Ensure(int64_t count, int* err);
  void Prolog(int* err);
  Outcome Markup(int* err);
  Outcome Tag(bool end_tag, int* err);
  Outcome Declaration(int* err);
  Outcome Text(int* err);
  Outcome CData(int* err);
  bool SkipPast(const char* terminator, int length, int* err);
  bool SkipDoctype(int* err);
  int64_t Name(int64_t at, _XML_Element_Tag* tag, int* err);
  int64_t AttrValue(int64_t at, _XML_Element_Tag* tag, int* err);
  int64_t Entity(int64_t at, XmlBytes* out, int* err);
  /// The ';' of the reference whose '&' is at `at`; `kNeedMore` or `kBroken` (no status set).
  int64_t ReferenceEnd(int64_t at) const;
  /// Appends the name between `at` and `end` with its references decoded.
  bool DecodeName(int64_t at, int64_t end, XmlBytes* out, int* err);
  _XML_Element_Tag* Slot(int depth, int* err);
  void Deliver(_XML_Element* item, int depth);

  Ref<_XML_Reader> reader_;
  uint8_t* buffer_ = nullptr;
  int64_t capacity_ = 0;
  int64_t pos_ = 0;
  int64_t end_of_data_ = 0;
  bool eof_ = false;

  Array<Ref<_XML_Element_Tag>> slots_;  // one tag per depth; [0, open_) is the open chain
  int open_ = 0;
  bool root_seen_ = false;
  Ref<_XML_Element_Value> value_;
  _XML_Element* current_ = nullptr;
  bool after_start_tag_ = false;  // the last item was a start tag: blank text may be its content
  bool end_ = false;
  bool failed_ = false;
  int decoding_ = XML_DECODING_UTF8;
  Array<uint8_t> encoding_;
  Ref<_XML_Element_Tag> scratch_;  // the declaration's attributes
};

}  // namespace zq
