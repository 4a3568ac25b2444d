// External hyperlinks of a .ppt document, which shapes and text ranges name by id. A target of
// the form "256,n,title" jumps to slide n and "-1,-1,NEXT" or "PREV" to the next or previous
// slide; these become presentation actions.
#pragma once

#include <span>

#include "base/containers/hash_map.h"
#include "drawing/style/hyperlink.h"

namespace zq {

enum PptLinkRecord : int {
  PPT_RECORD_EXTERNAL_OBJECTS = 1033,
  PPT_RECORD_EXTERNAL_HYPERLINK_ATOM = 4051,
  PPT_RECORD_EXTERNAL_HYPERLINK = 4055,
  PPT_RECORD_INTERACTIVE = 4082,
  PPT_RECORD_INTERACTIVE_ATOM = 4083,
};

class PptHyperlinks {
 public:
  void SetApp(void* app) {
    app_ = app;
    links_.SetApp(app);
  }
  /// The external object list: each hyperlink with a friendly name and a target joins the list.
  void Parse(std::span<const uint8_t> body, int* err);
  _MS_Hyperlink* Find(int id) const {
    const Ref<_MS_Hyperlink>* link = links_.Find(id);
    return link ? link->get() : nullptr;
  }
  /// The target as the viewer uses it (slide jumps rewritten); `text` itself otherwise.
  static Ref<_STRING> MakingTarget(void* app, _STRING* text, int* err);

 private:
  void ParseHyperlink(std::span<const uint8_t> body, int* err);
  void* app_ = nullptr;
  HashMap<int, Ref<_MS_Hyperlink>> links_;
};

}  // namespace zq
