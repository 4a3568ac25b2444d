// Draws a laid-out presentation text box: lines, bullets, pictures, fields, underline and
// strike-through, and the hit areas of its hyperlinks. A drawer works on its own copies of the
// styles, so that one text box can be drawn on several pages at once.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "framework/jobs/draw_progress.h"
#include "graphics/font/arabic_shaping.h"
#include "graphics/font/char_width.h"
#include "present/text/text_box.h"
#include "present/text/text_host.h"
#include "present/text/text_lines.h"

namespace zq {

class _DRAW_ITEM;
class _FontLib;
class _MS_TEXT_STYLE;
class _MS_VIEWER;

/// The width of the first `n` characters a bullet or field item shows.
class PptMarkWidth {
 public:
  virtual ~PptMarkWidth() = default;
  virtual int64_t Prefix(const _PPT_L_Item* item, int n) = 0;
};

/// What the drawers of both directions share: the host, the styles of this drawing and the
/// walk over runs and link ranges.
class _P_Drawer : public _DRAW_Hcy {
 public:
  void Construct(PptTextHost* host, _PPT_TxBx* box, _TEXT_STYLE* style, int* err);
  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override;
  /// Draws the whole box; the node stays.
  virtual void Draw(_DC* dc, int* err) = 0;

 protected:
  /// One stretch of a string item: characters [first, end) in one style and one link state.
  struct Stretch {
    int end = 0;
    _PPT_CHAR_STYLE* style = nullptr;
    _MS_Hyperlink* link = nullptr;
    bool linked = false;
    int64_t length = 0;  // stored widths plus the extra space
  };
  /// The stretch that starts at `first` and ends by `end`; it covers at least one character.
  Stretch NextStretch(int first, int end, int extra, int* err);
  /// Where a stretch from `first` ends within [first, end): at a run's end or a link boundary.
  int LinkedUntil(int first, int end, _MS_Hyperlink** link);
  _PPT_CHAR_STYLE* RunStyle(int i, int* stop, int* err);
  /// The characters [first, first + count) of `text` into the drawing's own buffer.
  /// The characters [first, first + count) as drawn, capitalised by `caps`.
  const uint16_t* Units(const _STRING* text, int first, int count, int* err, uint8_t caps = 0);
  /// A field's text; a slide number left open at layout becomes the page's number.
  Ref<_STRING> FieldText(_DC* dc, const _PPT_LInfo_MCAtom* field, int* err);
  void ForEachPara(_DC* dc, int* err);
  /// The extent along `line` of the found characters on it; false when none are on it.
  bool FoundExtent(_DC* dc, const _PPT_LInfo* line, int* from, int* to);
  /// The writing direction the device font is set up for.
  virtual int WidthType() const = 0;
  /// Measures bullet and field text with the drawing's font, as it is drawn.
  class FontMarks final : public PptMarkWidth {
   public:
    FontMarks(_P_Drawer* drawer, _DC* dc) : drawer_(drawer), dc_(dc) {}
    int64_t Prefix(const _PPT_L_Item* item, int n) override;

   private:
    _P_Drawer* drawer_;
    _DC* dc_;
  };
  virtual void DrawLine(_DC* dc, const _PPT_LInfo* line, int* err) = 0;
  /// Draws a bullet, picture bullet or field item that starts `along` the line (a position on
  /// the page in the line's direction); other items draw nothing.
  void DrawMark(_DC* dc, const _PPT_LInfo* line, const _PPT_L_Item* item, int along, int* err);
  /// Draws `text` in `style` from `along` on the line.
  virtual void DrawString(_DC* dc, const _PPT_LInfo* line, int along, const _STRING* text,
                          _PPT_CHAR_STYLE* style, int* err) = 0;
  /// The page box of the stretch [along, along + length) of the line, across its whole height.
  virtual HitRect LineBox(const _PPT_LInfo* line, int along, int64_t length) const = 0;
  /// Gives the link a hit area of `box` on the page.
  void AddLinkBox(_MS_Hyperlink* link, const HitRect& box, int* err);
  /// Where a `w` x `h` picture bullet that starts `along` the line stands: on its baseline.
  virtual void PicturePlace(const _PPT_LInfo* line, int along, int w, int h, int* x, int* y) const = 0;

  PptTextHost* host_ = nullptr;
  _MS_VIEWER* viewer_ = nullptr;
  _TEXT_STYLE* text_style_ = nullptr;
  _PPT_TxBx* box_ = nullptr;
  _PPT_StyleTxProp* runs_ = nullptr;
  _PPT_STYLE_LEVEL* level_ = nullptr;
  const _PPT_ParaLines* para_lines_ = nullptr;  // of the paragraph being drawn
  Ref<_PPT_CHAR_STYLE> work_;
  _FontLib* font_ = nullptr;
  Array<uint16_t> units_;
  PptFindBlock found_;
  bool has_found_ = false;
  int run_cursor_ = 0;
  Array<Ref<_PPT_CHAR_STYLE>> resolved_;  // per character run, for `resolved_level_`
  const _PPT_STYLE_LEVEL* resolved_level_ = nullptr;
  int link_cursor_ = 0;
  int link_first_ = 0;
};

/// Horizontal text drawn line by line down from `top`.
///
/// Right-to-left lines (a right-to-left document or paragraph, or a text box that holds Arabic;
/// in each case only a box with Hebrew or Arabic letters) keep the span that layout gave them, so their
/// alignment stays, but their items run from its right end leftwards: the first item, a bullet included,
/// stands at the right. Their text is shaped and drawn leftwards from each item's right edge.
class _PPT_Txbx_Draw_Horz final : public _P_Drawer {
 public:
  static Owned<_PPT_Txbx_Draw_Horz> New(void* app, PptTextHost* host, _PPT_TxBx* box, _TEXT_STYLE* style,
                                        int* err) {
    return Make<_PPT_Txbx_Draw_Horz>(app, err, host, box, style);
  }
  /// The text area on the page; `top` includes the box's vertical offset.
  void SetArea(int left, int top, int width) {
    left_ = left;
    top_ = top;
    width_ = width;
  }
  void Draw(_DC* dc, int* err) override;

 private:
  int WidthType() const override { return CHAR_WIDTH_HORZ; }
  void DrawLine(_DC* dc, const _PPT_LInfo* line, int* err) override;
  void DrawItem(_DC* dc, const _PPT_LInfo* line, const _PPT_L_Item* item, int* err);
  void DrawText(_DC* dc, const _PPT_LInfo* line, const _PPT_LInfo_Str* item, int* err);
  void DrawString(_DC* dc, const _PPT_LInfo* line, int x, const _STRING* text, _PPT_CHAR_STYLE* style,
                  int* err) override;
  HitRect LineBox(const _PPT_LInfo* line, int x, int64_t length) const override;
  void PicturePlace(const _PPT_LInfo* line, int x, int w, int h, int* px, int* py) const override;
  void DrawLines(_DC* dc, _PPT_CHAR_STYLE* style, int x, int baseline, int width, bool link,
                 const _PPT_LInfo* line, int* err);
  /// Where an item's box starts on the page, mirrored in right-to-left lines.
  int ItemLeft(const _PPT_L_Item* item) const;
  /// The text of characters [first, first + count) as drawn right to left: shaped when the box
  /// holds Arabic (digits kept in reading order), then reversed for drawing leftwards.
  const uint16_t* RightToLeftUnits(const _STRING* text, int first, int count, int* err);

  bool document_rtl_ = false;
  bool arabic_ = false;
  bool rtl_letters_ = false;  // the box holds Hebrew or Arabic letters
  bool rtl_line_ = false;
  int mirror_ = 0;  // the line's first item's start plus its last item's end
  Owned<_ArabicShaping> shaper_;
  Array<uint16_t> shaped_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int line_top_ = 0;
  int visible_left_ = 0;
  int visible_width_ = 0;
};

/// Vertical text: lines are columns from right to left and run downwards. Glyphs stand upright
/// centred on the column, or (`centred` false, for the plain vertical writing) go down its
/// left edge; in .ppt vertical text pairs of digits share one cell side by side.
class _PPT_Txbx_Draw_Vert final : public _P_Drawer {
 public:
  static Owned<_PPT_Txbx_Draw_Vert> New(void* app, PptTextHost* host, _PPT_TxBx* box, _TEXT_STYLE* style,
                                        int type, int* err) {
    return Make<_PPT_Txbx_Draw_Vert>(app, err, host, box, style, type);
  }
  void Construct(PptTextHost* host, _PPT_TxBx* box, _TEXT_STYLE* style, int type, int* err);
  /// The text area: its right edge, top and height.
  void SetArea(int right, int top, int height) {
    right_ = right;
    top_ = top;
    height_ = height;
  }
  void Draw(_DC* dc, int* err) override;

 private:
  int WidthType() const override { return type_; }
  void DrawLine(_DC* dc, const _PPT_LInfo* line, int* err) override;
  void DrawText(_DC* dc, const _PPT_LInfo* line, const _PPT_LInfo_Str* item, int* err);
  void DrawDigits(_DC* dc, const _PPT_LInfo* line, int y, const uint16_t* units, int count, int extra,
                  int* err);
  void DrawString(_DC* dc, const _PPT_LInfo* line, int y, const _STRING* text, _PPT_CHAR_STYLE* style,
                  int* err) override;
  HitRect LineBox(const _PPT_LInfo* line, int y, int64_t length) const override;
  void PicturePlace(const _PPT_LInfo* line, int y, int w, int h, int* px, int* py) const override;
  void DrawLines(_DC* dc, _PPT_CHAR_STYLE* style, int y, int length, bool link, const _PPT_LInfo* line,
                 int* err);

  int type_ = 3;
  bool centred_ = true;
  int right_ = 0;
  int top_ = 0;
  int height_ = 0;
  int line_x_ = 0;
  int visible_top_ = 0;
  int visible_height_ = 0;
};

/// Where characters of a laid-out box lie, from the start of its text area: along the lines
/// (across the page for horizontal text) and across them (down from the first line's top).
struct PptTextSpan {
  int along0 = 0, across0 = 0;  // the start of the first character, at its line's top
  int along1 = 0, across1 = 0;  // the end of the last character, at its line's bottom
};

/// The extent along `line` of the found text of `box` that it holds: its stored characters, the
/// fields among them and the bullets it takes in, from the character where it begins to the one
/// where it ends; false when it holds none of them. `marks` measures bullet and field text; without
/// it their characters share the item's width evenly.
bool PptLineExtent(const _PPT_TxBx* box, const _PPT_LInfo* line, const PptFindBlock& found, int* from,
                   int* to, PptMarkWidth* marks = nullptr);
/// The span of the found text of `box`; false when none of it is laid out. A span that ends on a
/// later line left of where it starts reaches to `line_length` instead.
bool PptTextSpanOf(const _PPT_TxBx* box, const PptFindBlock& found, int line_length, PptTextSpan* span);

/// Lays out nothing: draws `box` with the drawer of its writing direction in the text area at
/// (x, y) of size w x h, its vertical offset included. The drawer hangs below `caller`, through
/// which the links it draws reach their page.
void DrawTxtbox(PptTextHost* host, _DC* dc, _PPT_TxBx* box, _TEXT_STYLE* style, int x, int y, int w, int h,
                int* err, _DRAW_Hcy* caller = nullptr);

/// Where a shape's text is drawn, from the box (x, y, w, h) the shape drawer gives it: the frame as
/// the shape is turned, less the insets.
struct ShapeTextArea {
  int left = 0, top = 0, width = 1, height = 1;
  int cx = 0, cy = 0;     // the centre the text turns about
  int angle = 0;          // the turn of the text, in tenths of a degree
  bool vertical = false;  // as the box is laid out
};
ShapeTextArea ShapeTextAreaOf(_DRAW_ITEM* item, const _PPT_TxBx* box, _MS_TEXT_STYLE* style, int x, int y,
                              int w, int h);

/// Draws the laid-out text of a shape in its frame as the shape is turned, to the end, inside
/// this call; (x, y, w, h) is the shape's box. Nothing for a shape without text.
void DrawShapeTxbox(PptTextHost* host, _DRAW_Hcy* caller, _DC* dc, _TEXT_STYLE* style, _DRAW_ITEM* item,
                    int x, int y, int w, int h, int* err);

}  // namespace zq
