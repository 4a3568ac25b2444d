// Page positions of floating shapes from their anchors: a reference frame and an alignment,
// a per-mille percentage or an offset on each axis.
#include <algorithm>

#include "word/lines/line_builder.h"

namespace zq {

namespace {

enum Align : int {
  kAlignNone = 0,
  kAlignStart = 1,
  kAlignCentre = 2,
  kAlignEnd = 3,
  kAlignInside = 4,
  kAlignOutside = 5
};

/// Page-relative inside and outside positions keep off the page's edge by these amounts.
constexpr int kPageInsideY = 208, kPageOutsideGap = 104;

/// Position within frame [b, b + e) of an object of `size`; `alt` takes the other side's.
int AlignIn(int b, int e, int size, int align, int pct, int off, int* alt) {
  // Inside and outside also put the opposite edge in `alt`; the other cases leave it alone, so the
  // caller presets it.
  switch (align) {
    case kAlignStart:
      return b;
    case kAlignCentre:
      return b + (e - size) / 2;
    case kAlignEnd:
      return b + e - size;
    case kAlignInside:
      *alt = b + e - size;
      return b;
    case kAlignOutside:
      *alt = b;
      return b + e - size;
    default:
      // A percentage within 0..1000 wins over the offset: b 100, e 800 and pct 250 give 300, while
      // pct -1 gives b + off. The product is taken in 64 bits so that it cannot overflow.
      return pct >= 0 && pct <= 1000 ? b + static_cast<int>(static_cast<int64_t>(e) * pct / 1000) : b + off;
  }
}

}  // namespace

// Objects of another type, or without a set anchor, keep the position they have.
// `chkDrawingLayout` comes second because the new x and y are stored by then.
void _W_LInfo_Align::CalcObjectPosition(_W_SPEC_DRAW_ITEM* object) {
  if (object->Type() != kObjDraw || !object->anchor.set) return;
  CalcObjPosition_v(object);
  chkDrawingLayout(object);
}

void _W_LInfo_Align::CalcObjPosition_v(_W_SPEC_DRAW_ITEM* object) {
  WShapeAnchor& a = object->anchor;
  const WPageFrame& f = frame_;
  const int w = vertical_ ? object->height : object->width;
  const int h = object->height;
  const int pen = static_cast<int>(pen_x_);
  // Cleared on every call, since only inside and outside alignment sets them again; -1 stands for
  // no alternate.
  a.alt_x = a.alt_y = -1;
  // In horizontal text, left counts as an offset for the text area, page and column frames.
  int h_align = a.h_align;
  // Only the local copy changes. A valid percentage still comes first; without one, margin_left
  // 100 and off_x 30 give 130, not 100.
  if (!vertical_ && h_align == kAlignStart && a.h_rel >= 0 && a.h_rel <= 2) h_align = kAlignNone;
  int x = object->x;
  switch (a.h_rel) {
    case 0:
      x = AlignIn(f.margin_left, f.margin_width, w, h_align, a.h_pct, a.off_x, &a.alt_x);
      break;
    case 1:
      x = AlignIn(f.page_x, f.page_width, w, h_align, a.h_pct, a.off_x, &a.alt_x);
      break;
    case 2:
      x = AlignIn(vertical_ ? f.margin_left : f.column_left, column_width_, w, h_align, a.h_pct, a.off_x,
                  &a.alt_x);
      break;
    case 3:
      // Alignment and percentage play no part here. In vertical text x falls as `cur_y_` grows.
      x = vertical_ ? a.off_x + CurColumnX() - cur_y_ : a.off_x + f.column_left + pen;
      break;
    case 11:
      x = f.margin_left + column_width_ - a.off_x;
      break;
    case 12:
      x = f.margin_left + a.off_x;
      break;
    case 13:
      // Frame codes 13 and 14 imply the alignment, and the anchor's own value is overwritten with
      // it.
      a.h_align = kAlignInside;
      x = AlignIn(f.margin_left, column_width_, w, kAlignInside, -1, 0, &a.alt_x);
      break;
    case 14:
      a.h_align = kAlignOutside;
      x = AlignIn(f.margin_left, column_width_, w, kAlignOutside, -1, 0, &a.alt_x);
      break;
    case 101: {
      const int b = f.margin_left + f.margin_width;
      x = AlignIn(b, f.page_width - b, w, h_align, a.h_pct, a.off_x, &a.alt_x);
      break;
    }
    case 102:
      x = AlignIn(f.page_x, f.margin_left - f.page_x, w, h_align, a.h_pct, a.off_x, &a.alt_x);
      break;
    default:
      break;
  }
  int y = object->y;
  if (vertical_) {
    switch (a.v_rel) {
      case 0:
        y = f.margin_top + a.off_y;
        break;
      case 1:
        y = a.v_align == kAlignStart ? CurColumnY() - w : a.off_y;
        break;
      case 2:
        y = a.off_y + CurColumnY();
        break;
      case 3:
        y = a.off_y + CurColumnY() + pen;
        break;
      case 11:
        y = f.margin_top + column_height_ - a.off_y;
        break;
      case 12:
        y = f.margin_top + a.off_y;
        break;
      default:
        break;
    }
  } else {
    switch (a.v_rel) {
      case 0:
        y = AlignIn(f.margin_top, f.margin_height, h, a.v_align, a.v_pct, a.off_y, &a.alt_y);
        break;
      case 1:
        // Handled apart from `AlignIn`, which would put the object flush with the page edge.
        // Inside, with page_y 0, page height 1000 and h 200, gives y 208 and alternate 696.
        if (a.v_align == kAlignInside) {
          y = f.page_y + kPageInsideY;
          a.alt_y = f.page_y + f.page_height - h - kPageOutsideGap;
        } else if (a.v_align == kAlignOutside) {
          y = f.page_y + f.page_height - h;
          a.alt_y = f.page_y + kPageInsideY;
        } else {
          y = AlignIn(f.page_y, f.page_height, h, a.v_align, a.v_pct, a.off_y, &a.alt_y);
        }
        break;
      case 2:
        // Only centre and end use the text area's height; start, inside and outside fall to the
        // offset from the paragraph's top, without an alternate.
        if (a.v_align == kAlignCentre || a.v_align == kAlignEnd)
          y = AlignIn(f.margin_top, f.margin_height, h, a.v_align, -1, 0, &a.alt_y);
        else
          y = a.off_y + walk_.para_top;  // the paragraph's top already counts the column's place
        break;
      case 3:
        y = a.off_y + walk_.para_top + para_height_;
        break;
      case 11:
        y = f.margin_top + column_height_ - a.off_y;
        break;
      case 12:
        y = f.margin_top + a.off_y;
        break;
      case 101: {
        // The strip below the text area: margin_top 100 and margin_height 800 on a page from 0 to
        // 1000 give b 900 and extent 100, so a centred object of height 40 starts at 930.
        const int b = f.margin_top + f.margin_height;
        y = AlignIn(b, f.page_y + f.page_height - b, h, a.v_align, a.v_pct, a.off_y, &a.alt_y);
        break;
      }
      case 102:
        y = AlignIn(f.page_y, f.margin_top - f.page_y, h, a.v_align, a.v_pct, a.off_y, &a.alt_y);
        break;
      default:
        break;
    }
  }
  // A frame code that no case knows leaves that axis at its earlier value.
  object->x = x;
  object->y = y;
}

}  // namespace zq
