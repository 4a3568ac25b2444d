// `WPainter`: the painting operations of Word pages. It turns the document's border and shading
// records into device line styles and fills and paints borders, shading, highlight, bar tabs, tab
// leaders and the thin rules of a page, all in document units (1/600 inch) on a `_DC`. The .doc and
// the .docx viewer share it: their records live in the same `_W_DOCUMENT` tables.
//
// Colours of the records are 0x00BBGGRR words; `kWordColorNotSet` takes the record's palette index
// (`ico`, in the order of the .doc palette whatever the file format: the readers store it so), a
// tagged colour is resolved by the device's colour table, and -1 means none.
#pragma once

#include <cstdint>

#include "base/objects/object.h"
#include "graphics/geometry/path.h"
#include "word/model/document.h"

namespace zq {

class _DC;
class _MS_VIEWER;

/// The two axes of Word text: lines run along x in horizontal text, along y in vertical text.
enum WAxis : int { kAxisHorizontal = 0, kAxisVertical = 1 };

/// Colour word of the automatic colour of a record.
constexpr int32_t kWordColorAuto = static_cast<int32_t>(0xFF000000u);

class WPainter {
 public:
  WPainter() = default;
  WPainter(const WPainter&) = delete;
  WPainter& operator=(const WPainter&) = delete;

  /// Binds the painter to the document's tables and makes its scratch path.
  void Init(void* app, const _W_DOCUMENT* doc, int* err);
  const _W_DOCUMENT* Document() const { return doc_; }

  /// Selects a fill for the shading; 1 when something is to be painted, 0 for nothing.
  int SetShdPalette(_DC* dc, const _W_SHD* shd, int* err);
  /// Selects the line style and colour of the border; 1 when a line is to be drawn, 0 for none.
  int SetBrcPalette(_DC* dc, const _W_BRC* brc, int* err);

  /// Fills the rectangle with shading `index` (0: nothing).
  void DrawShd(_DC* dc, int x, int y, int w, int h, int index, int* err);
  /// Fills the rectangle with Word highlight colour `index` (1-16; others: nothing).
  void DrawHighlight(_DC* dc, int x, int y, int w, int h, int index, int* err);
  /// Frames the rectangle with four border indices (0 or less: no edge). Equal neighbours are
  /// stroked as one corner path, so dashes run on around the corner.
  void DrawBorder(_DC* dc, int x, int y, int w, int h, int left, int top, int right, int bottom, int* err);
  /// The diagonals of a cell: `down` from top left to bottom right, `up` from top right to bottom left.
  void DrawCellInsideBorder(_DC* dc, int x, int y, int w, int h, int down, int up, int* err);
  /// The bar tabs of a paragraph across a stretch of `length` from (x, y): vertical lines at
  /// x + stop in horizontal text, horizontal lines at y + stop in vertical text.
  void DrawBars(const _W_TEXT_PARA* para, _DC* dc, WAxis axis, int x, int y, int length, int* err,
                bool mirrored = false);
  /// The line of a tab leader: kind 0 solid, 1 dashes, other dots; `width` at least 1.
  int SetTabLinePalette(_DC* dc, int kind, int width, int colour, int* err);
  /// A tab leader of `length` (> 0) from (x, y) along the axis.
  void DrawTabLeader(_DC* dc, WAxis axis, int x, int y, int length, int kind, int width, int colour,
                     int* err);
  /// A thin solid rule (the footnote separator) from (x, y) along the axis; width 0 is one pixel.
  void DrawRule(_DC* dc, WAxis axis, int x, int y, int length, int width, int colour, int* err);

  /// A form check box of `side` at (x, y): a light grey square, the frame of its inner square in
  /// `colour`, and its two diagonals when checked.
  void DrawCheckBox(_DC* dc, int x, int y, int side, int colour, bool checked, int* err);

  /// Two border indices draw alike: both none, or records equal in everything drawn, the
  /// mirrored thin-thick kinds counting as one.
  bool IsEqualBrc(int a, int b) const;
  /// A border that draws a line: present, of a drawing type and not nil.
  bool IsDrawnBrc(int index) const;
  /// How far a border's line reaches out from its edge, in document units.
  int BrcLineWidth(int index) const;
  /// The space a page border keeps from the text, in document units.
  int BrcSpace(int index) const;

  /// The colour of a Word highlight index (1-16), -1 for others.
  static int HighlightColor(int index);
  /// The repeating mask of a shading pattern, rows top to bottom, one byte a pixel (1 foreground);
  /// false for the patterns that paint no mask.
  static bool PatternMask(int ipat, uint8_t* mask, int* w, int* h);
  /// Line thickness of underlines and strike-throughs for a font size in document units.
  static int ULineWidth(int size) { return size / 50 < 4 ? 4 : size / 50; }

 private:
  /// A colour of a record: `cv` unless it is not set, else palette index `ico`; the automatic
  /// colour is black in front and none behind.
  static int ResolveColor(_DC* dc, int32_t cv, int ico, bool background);
  void StrokeSegments(_DC* dc, const int* xy, int points, int* err);
  void FillRect(_DC* dc, int x, int y, int w, int h, int* err);

  const _W_DOCUMENT* doc_ = nullptr;
  Ref<_PATH> path_;
  uint8_t mask_[64] = {};  // the shading mask the device borrows
};

}  // namespace zq
