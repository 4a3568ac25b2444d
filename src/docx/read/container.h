// The base of the handlers of containers whose wrappers are read through: content controls
// ("w:sdt" with its "w:sdtContent"), custom XML, smart tags, insertions and moves. Their
// children are handed to the container as its own; their properties are passed over. Of a content
// control only "w:sdtContent" is content: anything else inside the control is passed over.
#pragma once

#include <cstdint>

#include "ooxml/xml/handler.h"

namespace zq {

class _W_Container_Hcy : public _XML_Prog_Hcy {
 public:
  _XML_Prog_Hcy* Progress(_XML_Element* item, int* err) override;

 protected:
  /// A child element of the container, wrappers taken away.
  virtual _XML_Prog_Hcy* ParseChild(_XML_Element_Tag* tag, int* err) = 0;
  /// Whether `tag` is a wrapper whose content belongs to the container.
  static bool IsTransparent(const _XML_Element_Tag* tag);
  /// Resets the wrapper count when the handler is begun again.
  void ResetWrappers() { wrappers_ = 0; }

 private:
  static constexpr int kMarkedLevels = 64;  // wrappers deeper than this are all read through

  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) final;
  /// Whether the innermost open wrapper is a content control, whose own children other than its
  /// content are passed over.
  bool InControl() const;

  int wrappers_ = 0;       // open wrappers between the container's element and its children
  uint64_t controls_ = 0;  // bit n: the wrapper at level n + 1 is a content control
};

}  // namespace zq
