// Ruby ("w:ruby"): phonetic guide text over its base text, written as the EQ field with the
// overstrike layout that Word documents use for it.
#pragma once

#include "base/containers/array.h"
#include "docx/props/run_props.h"
#include "docx/read/creater.h"
#include "ooxml/xml/handler.h"

namespace zq {

class _7_W_CONTEXT;

class _W_Ruby_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_W_Ruby_Hcy> New(void* app, _7_W_CONTEXT* context, int* err) {
    return Make<_W_Ruby_Hcy>(app, err, context);
  }
  void Construct(_7_W_CONTEXT* context, int* err);
  void BeginRuby(_W_Char_Creater* creater, _W_CHAR_STYLE* run_style);
  _XML_Prog_Hcy* Progress(_XML_Element* item, int* err) override;

 protected:
  void End(int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  enum Part : int { kNone = 0, kRubyText = 1, kBaseText = 2 };

  _7_W_CONTEXT* context_ = nullptr;
  _W_Char_Creater* creater_ = nullptr;
  Ref<_W_CHAR_STYLE> style_;  // the run's; each text starts from it
  Ref<_W_CHAR_STYLE> ruby_style_;
  Ref<_W_CHAR_STYLE> base_style_;
  Ref<_7_W_Char_P_Hcy> props_;
  int part_ = kNone;
  int part_depth_ = -1;
  int text_depth_ = -1;  // depth of the open "w:t"
  int in_props_ = -1;    // depth of the open "w:rubyPr"
  int size_ = -1;        // ruby text size, half-points
  int align_ = -1;
  Array<char> ruby_;
  Array<char> base_;
};

}  // namespace zq
