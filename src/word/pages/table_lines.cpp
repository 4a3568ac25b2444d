#include "word/pages/table_lines.h"

#include <algorithm>

namespace zq {

_W_CellLInfo_Item* _W_Tbl_LInfo::SeekItem(int at) const {
  for (const Owned<_W_CellLInfo_Item>& item : cells_) {
    if (item->XPos() >= at) return item.get();
  }
  return nullptr;
}

int _W_Tbl_LInfo::MarginTop(bool force) const {
  int m = 0;
  for (const Owned<_W_CellLInfo_Item>& item : cells_) m = std::max(m, item->MarginTop(force));
  return m;
}

int _W_Tbl_LInfo::MarginBottom(bool force) const {
  int m = 0;
  for (const Owned<_W_CellLInfo_Item>& item : cells_) m = std::max(m, item->MarginBottom(force));
  return m;
}

int _W_Tbl_LInfo::Width() const {
  int right = 0;
  for (const Owned<_W_CellLInfo_Item>& item : cells_) right = std::max(right, item->X2());
  return right;
}

bool _W_Cell_LInfo::HasPara(const _W_BASE_PARA* para) const {
  for (const _W_BASE_PARA* p = firstPara; p; p = p->Next()) {
    if (p == para) return true;
    if (p == lastPara) break;
  }
  return false;
}

}  // namespace zq
