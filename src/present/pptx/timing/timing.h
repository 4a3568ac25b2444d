// The reader of a slide's animation timing (`p:timing`) into its tree. Slides are read without
// it (their handler skips the element); the reader is complete all the same, for hosts that
// want the tree.
#pragma once

#include "ooxml/viewer/ooxml_viewer.h"
#include "ooxml/xml/handler.h"
#include "present/model/slide.h"

namespace zq {

class _P_Timing_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_Timing_Hcy> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_P_Timing_Hcy>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  /// Status 16 without a slide, 256 for an empty element; the slide gets the tree at its end.
  void Begin(_PPT_SLIDE* slide, _XML_Element_Tag* tag, int* err);
  void Close() override;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void End(int* err) override;

 private:
  _7_VIEWER* viewer_ = nullptr;
  _PPT_SLIDE* slide_ = nullptr;
  Ref<_A_Timing> timing_;
  Ref<_XML_Prog_Hcy> list_;
};

}  // namespace zq
