// The loop every part reader runs: items from the parser to the handler in charge, in steps of
// about 8 KB of part text, so that even a large part never holds the loading thread for long.
#pragma once

#include <cstdint>

#include "ooxml/xml/handler.h"
#include "ooxml/xml/parser.h"

namespace zq {

class _XML_Part_Reader : public _REF_CLASS {
 public:
  /// A step ends after the first item that takes it beyond this many bytes of part text.
  static constexpr int64_t XML_SLICE_BYTES = 8192;

  /// One step: `ERR_CONTINUE` while the part goes on, 0 at its end. Any other status ends the
  /// part (it is closed); what the handlers completed before stays.
  void Progress(int* err);
  /// Reads the rest of the part in one call.
  void ReadToEnd(int* err);

 protected:
  /// The parser begun on the part.
  virtual _XML_Parse* Parser() = 0;
  /// A top-level element: begin its handler and answer it, or answer null to skip the element.
  virtual _XML_Prog_Hcy* Parse_Root(_XML_Element_Tag* tag, int* err) = 0;
  /// The root handler has handed back control.
  virtual void Root_Ended(int* err) {}
  /// The part failed: the base closes the parser.
  virtual void ClosePart();
  /// A handler has started reading another part, which the owner reads in the next steps: the
  /// step ends after the item at hand, and the part resumes there.
  virtual bool Paused() const { return false; }

  /// Forgets the handler in charge, so that the next part starts at its root.
  void ResetLoop() { current_ = nullptr; }
  bool InRoot() const { return current_ != nullptr; }

 private:
  _XML_Prog_Hcy* current_ = nullptr;  // owned by the reader's fields or their handlers
  Ref<_XML_Tag_Hcy> skip_;
  bool skipping_ = false;  // the element in charge is skipped, not read
};

}  // namespace zq
