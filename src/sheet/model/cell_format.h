// Cell formats: the XF that every cell, row and column names by index, with its font, border
// set and fill. Both workbook readers build these; the workbook interns border lines, border
// sets, fills and colour extensions, so equal formats share one object, and objects shared by
// several formats are never changed in place (a change clones, changes and interns the clone).
//
// Colours are 0x00BBGGRR words; -1 means not resolved yet and 0xFF000000 automatic (none). A
// word whose top byte is 8 is a palette index in its low 24 bits.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "drawing/style/fill_style.h"
#include "sheet/model/x_string.h"

namespace zq {

class _IndexColor;
class _VIEWER;
class _X_WORKBOOK;

constexpr int kAutoColor = static_cast<int>(0xFF000000u);
constexpr int kNoFillColor = static_cast<int>(0x80000000u);

/// An extended colour of an XF extension: 0 automatic, 1 indexed, 2 RGB, 3 theme.
struct ColorExt {
  enum Type : int { kNone = -1, kAuto = 0, kIndexed = 1, kRgb = 2, kTheme = 3 };
  int type = kNone;
  int tint = -1;  // kept; nothing applies it
  int value = -1;

  bool Present() const { return type != kNone; }
  bool operator==(const ColorExt&) const = default;
  /// The colour for palette index `index` (the caller's plain index, used for theme colours).
  int Color(_IndexColor* table, int index, bool background) const;
};

/// BIFF border line styles.
enum BorderLine : int {
  BORDER_NONE = 0,
  BORDER_THIN = 1,
  BORDER_MEDIUM = 2,
  BORDER_DASHED = 3,
  BORDER_DOTTED = 4,
  BORDER_THICK = 5,
  BORDER_DOUBLE = 6,
  BORDER_HAIR = 7,
  BORDER_MEDIUM_DASHED = 8,
  BORDER_DASH_DOT = 9,
  BORDER_MEDIUM_DASH_DOT = 10,
  BORDER_DASH_DOT_DOT = 11,
  BORDER_MEDIUM_DASH_DOT_DOT = 12,
  BORDER_SLANTED_DASH_DOT = 13,
};
/// 0 thinnest, 1 medium, 2 thick.
int BorderWidthClass(int style);

/// One border line; interned, so equal lines are one object.
class _X_BORDER_STYLE final : public _REF_CLASS {
 public:
  static Ref<_X_BORDER_STYLE> New(void* app, int style, int colour_index, int* err) {
    return Make<_X_BORDER_STYLE>(app, err, style, colour_index);
  }
  void Construct(int style, int colour_index, int*) {
    this->style = style;
    this->colour_index = colour_index;
  }
  Ref<_X_BORDER_STYLE> Clone(int* err) const;
  bool Same(const _X_BORDER_STYLE& o) const {
    return style == o.style && colour_index == o.colour_index && colour == o.colour && ext == o.ext;
  }
  uint64_t Key() const;
  /// A palette index (top byte 8) or a direct colour; 0xFF000000 is stored as 0.
  void SetColor(int colour);
  /// The line colour; `automatic` stands for an automatic colour. -1 without a table.
  int Color(_IndexColor* table, int automatic);

  int style = BORDER_NONE;
  int colour_index = -1;
  int colour = -1;  // resolved, cached
  ColorExt ext;
};

/// The border set of an XF.
class _X_BORDERS_7 final : public _REF_CLASS {
 public:
  enum Edge : int { kLeft, kTop, kRight, kBottom, kDiagonal, kInnerH, kInnerV, kEdges };
  static Ref<_X_BORDERS_7> New(void* app, int* err) { return Make<_X_BORDERS_7>(app, err); }
  Ref<_X_BORDERS_7> Clone(int* err) const;

  _X_BORDER_STYLE* Line(Edge e) const { return lines[e].get(); }
  void SetLine(Edge e, Ref<_X_BORDER_STYLE> line) { lines[e] = std::move(line); }
  /// The inner line in place of the outer one, where the set has one and `inner` asks for it.
  _X_BORDER_STYLE* Left(bool inner) const { return Pick(kLeft, kInnerV, inner); }
  _X_BORDER_STYLE* Right(bool inner) const { return Pick(kRight, kInnerV, inner); }
  _X_BORDER_STYLE* Top(bool inner) const { return Pick(kTop, kInnerH, inner); }
  _X_BORDER_STYLE* Bottom(bool inner) const { return Pick(kBottom, kInnerH, inner); }
  /// No line on the four sides (diagonals and inner lines do not count).
  bool IsNull() const;
  bool SameLines(const _X_BORDERS_7& o) const;

  int id = -1;
  uint8_t diagonal = 0;  // bit 0 down, bit 1 up
  uint8_t outline = 0;
  Ref<_X_BORDER_STYLE> lines[kEdges];

 private:
  _X_BORDER_STYLE* Pick(Edge outer, Edge in, bool inner) const {
    return inner && !outline && lines[in] ? lines[in].get() : lines[outer].get();
  }
};

/// The fill of an XF: a BIFF pattern with two colours, or a drawing fill (gradients, and the
/// pattern and gradient fills of Office Open XML).
class _X_FILL_97 final : public _REF_CLASS {
 public:
  static Ref<_X_FILL_97> New(void* app, int* err) { return Make<_X_FILL_97>(app, err); }
  Ref<_X_FILL_97> Clone(int* err) const;
  bool Same(const _X_FILL_97& o) const;
  uint64_t Key() const;

  /// Whether the fill paints nothing.
  bool IsNull(_VIEWER* viewer) const;
  int ForeColor(_IndexColor* table);
  /// Also makes the colour the table's background, so that automatic colours contrast with it.
  int BackColor(_IndexColor* table);

  int id = -1;
  int pattern = 0;  // 0 none, 1 solid, 2-18 hatches
  int fore_index = -1;
  int fore = -1;  // resolved
  int back_index = -1;
  int back = -1;  // resolved
  ColorExt fore_ext;
  ColorExt back_ext;
  Ref<_FILL_STYLE> style;  // a drawing fill, which wins over the pattern
};

/// A font of the workbook; the id is its index.
class _X_FONT final : public _REF_CLASS {
 public:
  enum Flags : int { kBold = 1, kItalic = 2, kStrike = 8, kOutline = 0x10, kShadow = 0x20 };
  static Ref<_X_FONT> New(void* app, int* err) { return Make<_X_FONT>(app, err); }
  Ref<_X_FONT> Clone(int* err) const;

  /// An empty text clears the name.
  void SetFontName(std::span<const uint16_t> name, int* err);
  std::span<const uint16_t> Name() const { return name_.Span(); }
  bool Bold() const { return (flags & kBold) || weight >= 700; }
  bool Italic() const { return flags & kItalic; }
  void SetColor(int colour);
  /// The text colour; `automatic` stands for an automatic colour. -1 without a table.
  int Color(_IndexColor* table, int automatic);
  /// The colour `Color` resolved, -1 before; drawings may be resolving it meanwhile.
  int ResolvedColour() const {
    return std::atomic_ref<int>(const_cast<int&>(colour)).load(std::memory_order_relaxed);
  }
  /// Size in document units (1/600 inch) under the workbook's divisor (1600 for .xls, 1440
  /// for .xlsx).
  int Size(int divisor) const { return divisor > 0 ? static_cast<int>(int64_t{height} * 600 / divisor) : 0; }

  int id = -1;
  int height = 0;  // twips
  int flags = 0;
  int weight = 400;
  int escapement = 0;  // 1 superscript, 2 subscript
  int underline = 0;
  int family = 0;
  int charset = 0;
  int colour_index = -1;
  int colour = -1;  // resolved
  ColorExt ext;

 private:
  Array<uint16_t> name_;
};

/// Horizontal alignments of an XF.
enum XfHAlign : uint8_t {
  XF_H_GENERAL = 0,
  XF_H_LEFT = 1,
  XF_H_CENTER = 2,
  XF_H_RIGHT = 3,
  XF_H_FILL = 4,
  XF_H_JUSTIFY = 5,
  XF_H_CENTER_ACROSS = 6,
  XF_H_DISTRIBUTED = 7,
};
enum XfVAlign : uint8_t {
  XF_V_TOP = 0,
  XF_V_CENTER = 1,
  XF_V_BOTTOM = 2,
  XF_V_JUSTIFY = 3,
  XF_V_DISTRIBUTED = 4
};

class _XLS_NUM_FORMAT;

/// A cell format; the id is the XF index.
class _X_XF_STYLE final : public _REF_CLASS {
 public:
  /// Flags in the high half of `rotation`.
  static constexpr int kClockwise = 8 << 16;
  static constexpr int kStacked = 1 << 16;

  static Ref<_X_XF_STYLE> New(void* app, int* err) { return Make<_X_XF_STYLE>(app, err); }

  /// 0-90 as is, 91-180 as (angle - 90) clockwise, 255 stacked, anything else 0.
  void SetRotate(int angle);
  /// The angle, negative for clockwise text; 0 for stacked text.
  int Rotate() const {
    return rotation & kClockwise ? -(rotation & 0xFFFF) : (rotation & kStacked ? 0 : rotation);
  }
  bool Stacked() const { return rotation & kStacked; }
  /// The character-width policy: 7 for stacked vertical text, 1 otherwise.
  int CharWidthAlgorism() const { return Stacked() ? 7 : 1; }
  /// Whether text may overflow into empty neighbours.
  bool IsAutoMergeable() const;
  /// Whether a blank cell of this format still shows something (a fill or a side border).
  bool Visible(_VIEWER* viewer) const;
  /// The text colour of the XF extension, kept once resolved; black (0) without an extension,
  /// -1 without a colour table.
  int TextColor(_IndexColor* table);

  int id = -1;
  uint8_t locked = 0, hidden = 0, style_xf = 0, quote_prefix = 0;
  uint8_t h_align = XF_H_GENERAL;
  uint8_t v_align = XF_V_CENTER;
  uint8_t wrap = 0, justify_last = 0, shrink = 0, merge = 0, reading_order = 0;
  uint8_t used_attributes = 0;  // six bits: format, font, alignment, border, pattern, protection
  uint8_t has_extension = 0, pivot_button = 0;
  int rotation = 0;
  int indent = 0;
  int parent = -1;
  int font_index = -1;
  int format_id = -1;
  int text_colour = -1;  // resolved from `text_ext`
  ColorExt text_ext;
  Ref<_X_BORDERS_7> borders;
  Ref<_X_FILL_97> fill;
};

}  // namespace zq
