#include "hwp/layout/lines.h"

#include "hwp/model/table.h"

namespace zq {

void _HWP_P_L_ITEM_STR::AddSpaceWidth(int32_t more) {
  if (char_class != kClassSpace || more <= 0) return;
  width += more;
  const int count = CharLength() > 0 ? CharLength() : 1;
  extra = static_cast<float>(more) / static_cast<float>(count);
}

void _HWP_P_L_ITEM_STR::AddDistributed(float step) {
  width += static_cast<int32_t>(step * static_cast<float>(CharLength()));
  extra = step;
}

const _HWP_TABLE* _HWP_P_L_ITEM_TBL::Table() const { return static_cast<const _HWP_TABLE*>(object); }

void _HWP_PARA_LINE::AddItem(Ref<_HWP_P_L_ITEM> item) {
  if (!item) return;
  _HWP_P_L_ITEM* added = item.get();
  if (last_item_)
    last_item_->LinkNext(std::move(item));
  else
    items_ = std::move(item);
  last_item_ = added;
}

void _HWP_PARA_LAYOUT::AddLine(Ref<_HWP_PARA_LINE> line) {
  if (!line) return;
  _HWP_PARA_LINE* added = line.get();
  if (last_)
    last_->LinkNext(std::move(line));
  else
    first_ = std::move(line);
  last_ = added;
  ++line_count;
}

}  // namespace zq
