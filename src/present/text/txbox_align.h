// Lays out the text of a presentation text box: measures each character once, breaks the
// paragraphs into lines of items, makes bullets, numbers and fields, places tabs, aligns the
// lines and sums their heights. The result stays in the text box for drawing and search. Text
// that runs on far past what any slide can show is left unplaced and unmeasured.
#pragma once

#include <cstdint>
#include <span>

#include "base/objects/object.h"
#include "framework/jobs/align_progress.h"
#include "present/text/numbering.h"
#include "present/text/text_box.h"
#include "present/text/text_host.h"
#include "present/text/text_lines.h"

namespace zq {

class _CHAR_WIDTH_ALGORISM;
class _DC;
class _DRAW_ITEM;
class _FontLib;
class _MS_TEXT_STYLE;
class _MS_VIEWER;

/// What a layout needs besides the text box.
struct PptAlignRequest {
  PptTextHost* host = nullptr;
  _TEXT_STYLE* text_style = nullptr;
  int width_type = 1;   // the character-width type of the text
  bool centre = false;  // every line centred, whatever its paragraph says
  bool wrap = true;
  int width = 1;  // the text area, insets removed
  int height = 1;
  const PptFieldTexts* fields = nullptr;
  int slide_number = -1;  // -1: slide numbers are made when the page is drawn
  /// A drawing's device: placeholders laid out again while a page is drawn measure with the
  /// device's own font engine and leave the viewer's engine and width policy alone.
  _DC* dc = nullptr;
  /// The bytes of the shape's extra .ppt text properties (bullet pictures and numbering).
  std::span<const uint8_t> extra_props;
};

class _P_Txbx_Align final : public _ALIGN_Hcy {
 public:
  static Owned<_P_Txbx_Align> New(void* app, _PPT_TxBx* box, const PptAlignRequest& request, int* err) {
    return Make<_P_Txbx_Align>(app, err, box, request);
  }
  void Construct(_PPT_TxBx* box, const PptAlignRequest& request, int* err);

  /// Lays the whole box out, then frees itself and answers its parent.
  _ALIGN_Hcy* DoAlign(int* counter, int* err) override;
  /// The same without the node protocol: the object stays.
  void Run(int* err);

 private:
  struct Spacing {
    int kind = 0;  // 0 percent, 1 absolute, 2 exact line height
    int value = 0;
  };

  void BeginBox(int* err);
  void BeginParagraph(_PPT_ParaItem* para, _PPT_STYLE_LEVEL* level, int* err);
  void LayRuns(_PPT_STYLE_LEVEL* level, int first, int end, int* err);
  void PlaceChars(int first, int end, int* err);
  /// Applies record `index` of the extra .ppt properties to the paragraph's bullet.
  void ReadExtraProps(int index);
  void NewLine(int* err);
  void EndLine(bool final, int* err);
  void NewItem(int i, int cls, int* err);
  int CharClass(uint16_t ch) const;
  int Measure(uint16_t ch) const;
  /// The width of character `i` of the current run, measuring the run up to it first.
  int WidthAt(const _STRING* text, int i, int* err);
  /// The lines laid out so far reach past what any slide can show.
  bool TooTall() const;
  static int FromMaster(int v);
  void SetFont(_CHAR_STYLE* style, bool ascii, int* err);

  // Bullets and fields.
  int CreateBullet(int x, int* err);
  Ref<_STRING> BulletString(int* err);
  void CheckBullet(bool final);
  bool IsParagraphMarkEnd() const { return last_class_ == PPT_CLASS_PARAGRAPH; }
  Ref<_STRING> FieldString(int field, uint8_t* deferred, int* err);

  // Tabs and alignment.
  void BuildTabs(int* err);
  void SeekTab(int x, int* stop, int* kind) const;
  void SettleTabs();
  void AlignLine(bool final);
  void LineHeight(bool final);
  void WidestLine();

  _MS_VIEWER* viewer_ = nullptr;
  PptAlignRequest request_;
  _PPT_TxBx* box_ = nullptr;
  _PPT_StyleTxProp* runs_ = nullptr;
  _CHAR_WIDTH_ALGORISM* policy_ = nullptr;
  _FontLib* font_ = nullptr;
  Ref<_PPT_PARA_STYLE> para_style_;
  // The current run's style, resolved into the run list's scratch style; null until the
  // paragraph's first run.
  _PPT_CHAR_STYLE* char_style_ = nullptr;
  Ref<_PPT_CHAR_STYLE> char_copy_;

  bool vertical_ = false;
  bool ppt_vertical_ = false;
  _PPT_ParaItem* para_ = nullptr;
  _PPT_ParaLines* lines_ = nullptr;
  _PPT_LInfo* line_ = nullptr;
  _PPT_L_Item* item_ = nullptr;
  int char_run_ = 0;
  int last_class_ = -1;
  int x_ = 0;
  int limit_ = 0;
  int para_end_ = 0;
  int measure_to_ = 0;  // the current run's characters are measured up to here
  bool line_has_char_ = false;
  bool first_line_of_box_ = true;
  bool first_line_of_para_ = true;
  bool last_para_ = false;
  int digit_pair_ = 0;

  // Metrics of the current run.
  int run_baseline_ = 0;
  int run_height_ = 0;
  int run_spaced_ = 0;
  int run_size_ = 1000;
  bool run_ascii_ = true;
  int para_font_height_ = 0;
  Spacing line_spacing_, space_before_, space_after_;

  // Bullet of the paragraph.
  int picture_ = -1;
  uint32_t numbered_ = 0;
  int scheme_ = 3;
  int start_ = 1;
  uint32_t bullet_char_ = 0;
  int bullet_font_ = -1;
  int bullet_size_ = 100;
  bool bullet_absolute_ = false;
  uint32_t bullet_colour_ = 0x80000000u;
  bool has_bullet_ = false;
  int text_margin_ = 0;
  int level_ = 0;
  PptNumbering numbering_;

  // Extra .ppt properties.

  // Tabs, in document units.
  Array<int> tab_stops_;
  Array<int> tab_kinds_;
  int tab_distance_ = 600;
  _PPT_TABS merged_;
};

/// Lays out a text box in an area of `width` x `height` and places it by its anchoring: the
/// vertical offset and the text size are left in the box.
void TxboxAlign(_PPT_TxBx* box, _MS_TEXT_STYLE* style, const PptAlignRequest& request, int* err);

/// Lays the text of `item`'s text box out into a `width` x `height` rectangle (document units,
/// before the insets of `style`), then anchors it vertically; nothing for an item without text.
/// `fields` and `page` give date, footer and number fields their texts (none and -1 elsewhere),
/// `extra_props` the shape's extra .ppt text properties; `dc`, when given, measures (see
/// `PptAlignRequest::dc`).
void TxboxAlignShape(PptTextHost* host, _DRAW_ITEM* item, _TEXT_STYLE* style, int width, int height,
                     const PptFieldTexts* fields, int page, std::span<const uint8_t> extra_props, int* err,
                     _DC* dc = nullptr);

}  // namespace zq
