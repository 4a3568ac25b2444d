/*
 * Starts a page as the single cell at its first column and row, holding a reference to its sheet.
 */
#include "sheet/layout/sheet_page.h"

namespace zq {

void _XLS_PAGE::Construct(_Xls_Sheet* sheet, int first_col, int first_row, int* err) {
  sheet_ = Ref<_Xls_Sheet>(sheet);
  this->first_col = last_col = first_col;
  this->first_row = last_row = first_row;
  links_ = _MS_HLINK_LIST::New(app(), err);
}

}  // namespace zq
