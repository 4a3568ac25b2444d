#include "docx/read/container.h"

#include "docx/read/names.h"

namespace zq {

bool _W_Container_Hcy::IsTransparent(const _XML_Element_Tag* tag) {
  using namespace _W_CStr;
  static constexpr std::string_view kWrappers[] = {c_w_sdt, c_w_sdtContent, c_w_customXml, c_w_smartTag,
                                                   c_w_ins, c_w_moveTo,     c_w_dir,       c_w_bdo};
  for (std::string_view name : kWrappers) {
    if (tag->IsTag(name)) return true;
  }
  return false;
}

_XML_Prog_Hcy* _W_Container_Hcy::Progress(_XML_Element* item, int* err) {
  const int own = Depth();
  if (wrappers_ == 0 || item->Depth() <= own) {
    if (item->Depth() <= own) wrappers_ = 0;
    return _XML_Prog_Hcy::Progress(item, err);
  }
  *err = ERR_OK;
  _XML_Element_Tag* tag = AsTag(item);
  // Inside wrappers: a wrapper's end tag closes one level, a child at the innermost level is
  // the container's own.
  if (tag && tag->IsEndTag()) {
    if (tag->Depth() == own + wrappers_) --wrappers_;
    return this;
  }
  if (item->Depth() != own + wrappers_ + 1 || !tag) return this;
  return Parse(tag, err);
}

bool _W_Container_Hcy::InControl() const {
  return wrappers_ > 0 && wrappers_ <= kMarkedLevels && ((controls_ >> (wrappers_ - 1)) & 1) != 0;
}

_XML_Prog_Hcy* _W_Container_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // The control's properties and anything else beside its content go with what they hold: the
  // items under them are deeper than the container looks.
  if (InControl() && !tag->IsTag(_W_CStr::c_w_sdtContent)) return this;
  if (!IsTransparent(tag)) return ParseChild(tag, err);
  if (tag->IsClosed()) return this;
  ++wrappers_;
  if (wrappers_ <= kMarkedLevels) {
    const uint64_t level = uint64_t{1} << (wrappers_ - 1);
    controls_ = tag->IsTag(_W_CStr::c_w_sdt) ? controls_ | level : controls_ & ~level;
  }
  return this;
}

}  // namespace zq
