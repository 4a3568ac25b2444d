/*
 * Answers layout and drawing questions by fetching the viewer's Word side afresh on each call and
 * forwarding to its document or its settings. Nothing is cached here, so an answer follows the
 * current state. Pointers handed out are plain ones, not owning references. Lengths read from the
 * document in twips are converted to document units, 600 to the inch.
 */
#include "word/viewer/word_func.h"

#include <algorithm>

namespace zq {

int _W_Func::Sec_Count(_VIEWER* v) {
  WWordView* w = Word(v);
  return w ? w->Document()->SectionCount() : 0;
}

_W_SEC_SHEET* _W_Func::Sec_At(_VIEWER* v, int i) {
  WWordView* w = Word(v);
  return w ? w->Document()->SectionAt(i) : nullptr;
}

_W_SEC_STYLE* _W_Func::Sec_Style(_VIEWER* v, int i) {
  _W_SEC_SHEET* sheet = Sec_At(v, i);
  return sheet ? sheet->SecStyle() : nullptr;
}

void _W_Func::Set_DefaultTab(_VIEWER* v) {
  WWordView* w = Word(v);
  if (!w) return;
  const _W_DOP* dop = w->Document()->Dop();
  // 720 twips give 300. The product is 64-bit so a large tab cannot overflow before the division;
  // SetDefaultTab then raises results below 41. Without document properties the earlier tab stays.
  if (dop) w->SetDefaultTab(static_cast<int>(int64_t{dop->dxaTab} * 600 / 1440));
}

int _W_Func::Display_Mode(_VIEWER* v) {
  WWordView* w = Word(v);
  return w ? w->DisplayMode() : 0;
}

void _W_Func::Set_Display_Mode(_VIEWER* v, int mode) {
  if (WWordView* w = Word(v)) w->SetDisplayMode(mode);
}

void _W_Func::Set_Display_Width(_VIEWER* v, int width) {
  if (WWordView* w = Word(v)) w->SetDisplayWidth(width);
}

int _W_Func::Display_Width(_VIEWER* v) {
  WWordView* w = Word(v);
  if (!w) return 0;
  // Mode 1 with no positive width set falls through to the page.
  if (w->DisplayMode() == 1 && w->DisplayWidth() > 0) return w->DisplayWidth();
  const _W_SEC_STYLE* style = Sec_Style(v, 0);
  if (!style) return 0;
  const bool gutter = w->Document()->Dop() && w->Document()->Dop()->fGutterAtTop;
  // A 12240 page with 1800 taken on each side leaves 8640 twips, so 3600 units.
  const int64_t body = int64_t{style->PageWidth()} - style->DxaLeft(gutter) - style->DxaRight(gutter);
  return static_cast<int>(body * 600 / 1440);
}

_W_SHD* _W_Func::ShdAt(_VIEWER* v, int i) {
  WWordView* w = Word(v);
  return w ? w->Document()->ShdAt(i) : nullptr;
}

_W_BRC* _W_Func::BrcAt(_VIEWER* v, int i) {
  WWordView* w = Word(v);
  return w ? w->Document()->BrcAt(i) : nullptr;
}

int _W_Func::BrcLineWidth(_VIEWER* v, int i) {
  const _W_BRC* brc = BrcAt(v, i);
  return brc ? brc->DrawnWidth() : 0;
}

_W_PARA_STYLE* _W_Func::BasePStyle(_VIEWER* v) {
  WWordView* w = Word(v);
  return w ? w->Document()->BasePStyle() : nullptr;
}

_W_CHAR_STYLE* _W_Func::BaseCStyle(_VIEWER* v) {
  WWordView* w = Word(v);
  return w ? w->Document()->BaseCStyle() : nullptr;
}

// False also when there is no Word side, so false alone doesn't prove that a continuous page is
// shown.
bool _W_Func::IsPrintView(_VIEWER* v) { return Word(v) && Word(v)->IsPrintView(); }

}  // namespace zq
