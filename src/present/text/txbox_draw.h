// Draws a laid-out presentation text box: lines, bullets, pictures, fields, underline and
// strike-through, and the hit areas of its hyperlinks. A drawer works on its own copies of the
// styles, so that one text box can be drawn on several pages at once.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "framework/jobs/draw_progress.h"
#include "present/text/text_box.h"
#include "present/text/text_host.h"
#include "present/text/text_lines.h"

namespace zq {

class _FontLib;
class _MS_VIEWER;

/// Horizontal text drawn line by line down from `top`.
class _PPT_Txbx_Draw_Horz : public _DRAW_Hcy {
 public:
  static Owned<_PPT_Txbx_Draw_Horz> New(void* app, PptTextHost* host, _PPT_TxBx* box, _TEXT_STYLE* style,
                                        int* err) {
    return Make<_PPT_Txbx_Draw_Horz>(app, err, host, box, style);
  }
  void Construct(PptTextHost* host, _PPT_TxBx* box, _TEXT_STYLE* style, int* err);

  /// The text area on the page; `top` includes the box's vertical offset.
  void SetArea(int left, int top, int width) {
    left_ = left;
    top_ = top;
    width_ = width;
  }
  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override;
  /// Draws the whole box; the node stays.
  void Draw(_DC* dc, int* err);

 private:
  void DrawLine(_DC* dc, const _PPT_LInfo* line, int* err);
  void DrawItem(_DC* dc, const _PPT_LInfo* line, const _PPT_L_Item* item, int* err);
  void DrawText(_DC* dc, const _PPT_LInfo* line, const _PPT_LInfo_Str* item, int* err);
  void DrawString(_DC* dc, const _PPT_LInfo* line, int x, const _STRING* text, _PPT_CHAR_STYLE* style,
                  int* err);
  void DrawLines(_DC* dc, _PPT_CHAR_STYLE* style, int x, int baseline, int width, bool link,
                 const _PPT_LInfo* line, int* err);
  /// Where a stretch from `first` ends within [first, end): at a run's end or a link boundary.
  int LinkedUntil(int first, int end, _MS_Hyperlink** link) const;
  _PPT_CHAR_STYLE* RunStyle(int i, int* err);

  PptTextHost* host_ = nullptr;
  _MS_VIEWER* viewer_ = nullptr;
  _TEXT_STYLE* text_style_ = nullptr;
  _PPT_TxBx* box_ = nullptr;
  _PPT_StyleTxProp* runs_ = nullptr;
  _PPT_STYLE_LEVEL* level_ = nullptr;
  Ref<_PPT_CHAR_STYLE> work_;
  _FontLib* font_ = nullptr;
  Array<uint16_t> units_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int line_top_ = 0;
  int visible_left_ = 0;
  int visible_width_ = 0;
};

/// Lays out nothing: draws `box` with the drawer of its writing direction in the text area at
/// (x, y) of size w x h, its vertical offset included. Vertical text is not drawn yet.
void DrawTxtbox(PptTextHost* host, _DC* dc, _PPT_TxBx* box, _TEXT_STYLE* style, int x, int y, int w, int h,
                int* err);

}  // namespace zq
