// `_W_Func`: what code shared by the .doc and .docx engines asks of "the Word viewer" without
// knowing which one it has. Both Word viewers hold a Word side (`WWordView`), which the
// framework's `WordView()` answers; any other viewer gets a neutral answer (0 or null) and
// nothing changes.
#pragma once

#include "framework/viewer/viewer.h"
#include "word/viewer/word_view.h"

namespace zq {

class _W_Func final {
 public:
  /// The Word side of `v`, null for other families.
  static WWordView* Word(_VIEWER* v) { return v ? v->WordView() : nullptr; }

  static int Sec_Count(_VIEWER* v);
  static _W_SEC_SHEET* Sec_At(_VIEWER* v, int i);
  static _W_SEC_STYLE* Sec_Style(_VIEWER* v, int i);
  /// The viewer's default tab = the document's (twips x 600 / 1440).
  static void Set_DefaultTab(_VIEWER* v);
  static int Display_Mode(_VIEWER* v);
  static void Set_Display_Mode(_VIEWER* v, int mode);
  static void Set_Display_Width(_VIEWER* v, int width);
  /// The display width in mode 1 when set, else the first section's body width.
  static int Display_Width(_VIEWER* v);
  static _W_SHD* ShdAt(_VIEWER* v, int i);
  static _W_BRC* BrcAt(_VIEWER* v, int i);
  /// The drawn width of border `i` in document units by its line style.
  static int BrcLineWidth(_VIEWER* v, int i);
  static _W_PARA_STYLE* BasePStyle(_VIEWER* v);
  static _W_CHAR_STYLE* BaseCStyle(_VIEWER* v);
  static bool IsPrintView(_VIEWER* v);
};

}  // namespace zq
