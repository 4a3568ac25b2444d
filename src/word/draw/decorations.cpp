#include "word/draw/decorations.h"

#include <algorithm>

#include "base/numbers/saturate.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/device/dc.h"
#include "word/model/char_style.h"

namespace zq {
namespace {

/// `hpsPos` in document units.
int RaiseOf(const _W_CHAR_STYLE* style) { return style ? style->hpsPos * 600 / 144 : 0; }

/// Leader kinds of tab stops and the dash kind each is drawn with in horizontal text.
struct LeaderKind {
  int pattern;   // -1 none; else the tab line kind
  bool raised;   // drawn a quarter of the run height above the baseline
  int vertical;  // the pattern in vertical text
  bool inset;    // moved left by the inset in vertical text
};
LeaderKind LeaderOf(int leader) {
  switch (leader) {
    case 1:
      return {2, false, 2, true};  // dots
    case 2:
      return {1, true, 1, false};  // hyphens
    case 3:
    case 4:
      return {0, false, 1, true};  // line (dashed in vertical text)
    case 5:
      return {2, true, 2, false};  // middle dots
    default:
      return {-1, false, -1, false};
  }
}

}  // namespace

int WDecorator::Raise(const WDecoLine& line, const _W_CHAR_STYLE* style, int across) {
  return line.axis == kAxisHorizontal ? across - RaiseOf(style) : across + RaiseOf(style);
}

int WDecorator::Baseline(const WDecoLine& line) {
  if (line.axis == kAxisHorizontal) return line.top + line.ascent;
  return line.centred ? line.top - line.height / 2 : line.top - line.ascent;
}

void WDecorator::Box(const WDecoLine& line, int start, int length, int* x, int* y, int* w, int* h) {
  if (line.axis == kAxisHorizontal) {
    *x = line.reverse ? start - length : start;
    *y = line.top;
    *w = length;
    *h = line.height;
  } else {
    *x = line.top - line.height;
    *y = start;
    *w = line.height;
    *h = length;
  }
}

int WDecorator::StrokeStart(const WDecoLine& line, int start, int length) {
  return line.axis == kAxisHorizontal && line.reverse ? start - length : start;
}

void WDecorator::DrawRunBoxes(_DC* dc, const WDecoLine& line, int start, const WDecoRun* runs, int count,
                              int next_brc, int* err) {
  *err = ERR_OK;
  int along = start;
  for (int i = 0; i < count && !*err; ++i) {
    const _W_CHAR_STYLE* style = runs[i].style;
    const int w = runs[i].width;
    if (!style || w <= 0) continue;
    int x = 0, y = 0, bw = 0, bh = 0;
    Box(line, along, w, &x, &y, &bw, &bh);
    painter_->DrawShd(dc, x, y, bw, bh, style->shd, err);
    if (!*err && style->fHighlight) painter_->DrawHighlight(dc, x, y, bw, bh, style->icoHighlight, err);
    if (*err) return;
    const int brc = style->brc;
    if (brc > 0 && painter_->IsDrawnBrc(brc)) {
      // Neighbours with the same border share one box: the edge between them is left out.
      const int next = i + 1 < count ? (runs[i + 1].style ? runs[i + 1].style->brc : 0) : next_brc;
      const int open = prev_brc_ == brc ? 0 : brc;
      const int close = next == brc ? 0 : brc;
      if (line.axis == kAxisVertical) {
        painter_->DrawBorder(dc, x, y, bw, bh, brc, open, brc, close, err);
      } else if (line.reverse) {
        painter_->DrawBorder(dc, x, y, bw, bh, close, brc, open, brc, err);
      } else {
        painter_->DrawBorder(dc, x, y, bw, bh, open, brc, close, brc, err);
      }
      prev_brc_ = brc;
    } else {
      prev_brc_ = -1;
    }
    along = line.reverse ? along - w : along + w;
  }
}

void WDecorator::DrawUnderlines(_DC* dc, const WDecoLine& line, int start, const WDecoRun* runs, int count,
                                int* err) {
  *err = ERR_OK;
  int along = start;
  for (int i = 0; i < count && !*err; ++i) {
    const _W_CHAR_STYLE* style = runs[i].style;
    const int w = runs[i].width;
    if (!style || w <= 0) continue;
    if (style->kul != 0 && viewer_) {
      // The stretch of underlined runs around this one is underlined at its largest size.
      int size = _W_CHAR_STYLE::FontSize(style);
      for (int j = i - 1; j >= 0 && runs[j].style && runs[j].style->kul; --j)
        size = std::max(size, _W_CHAR_STYLE::FontSize(runs[j].style));
      for (int j = i + 1; j < count && runs[j].style && runs[j].style->kul; ++j)
        size = std::max(size, _W_CHAR_STYLE::FontSize(runs[j].style));
      const int thickness = WPainter::ULineWidth(size);
      const int colour = style->UnderlineColor(dc->IndexColorTable());
      if (line.axis == kAxisHorizontal) {
        const int y = Raise(line, style, line.top + line.ascent + size * 80 / 1000);
        viewer_->DrawUnderLine(dc, StrokeStart(line, along, w), y, w, style->kul, thickness, colour, 0, err);
      } else {
        const int across =
            line.centred ? line.top - line.height / 2 + size / 2 : line.top - line.ascent - size * 80 / 1000;
        viewer_->DrawVertUnderLine(dc, Raise(line, style, across), along, w, style->kul, thickness, colour, 0,
                                   err);
      }
    }
    along = line.reverse ? along - w : along + w;
  }
}

void WDecorator::DrawStrike(_DC* dc, const WDecoLine& line, const _W_CHAR_STYLE* style, int start, int length,
                            int scale, int* err) {
  *err = ERR_OK;
  if (!style || length <= 0 || (!style->fStrike && !style->fDStrike)) return;
  const int f = style->hps * 600 / 144 * scale / 1000;
  const int raise = style->iss == 1 ? f * 450 / 1000 : style->iss == 2 ? -(f * 150 / 1000) : 0;
  const int size = style->FontSize_UseIss() * scale / 1000;
  const int thickness = WPainter::ULineWidth(size);
  const int colour = style->Color(dc->IndexColorTable());
  const int from = StrokeStart(line, start, length);
  const int base = Raise(line, style, Baseline(line));
  int at[2];
  int lines = 0;
  if (line.axis == kAxisHorizontal) {
    const int y = base - raise;
    if (style->fStrike) {
      at[lines++] = y - size / 4;
    } else {
      at[lines++] = y - size / 5;
      at[lines++] = y - size * 300 / 1000;
    }
  } else {
    // Turned text: "up" is to the right.
    const int x = base + raise + (line.centred ? 0 : size * 400 / 1000);
    if (style->fStrike) {
      at[lines++] = x;
    } else {
      at[lines++] = x - size / 20;
      at[lines++] = x + size / 20;
    }
  }
  for (int i = 0; i < lines && !*err; ++i) {
    if (line.axis == kAxisHorizontal) {
      painter_->DrawRule(dc, kAxisHorizontal, from, at[i], length, thickness, colour, err);
    } else {
      painter_->DrawRule(dc, kAxisVertical, at[i], from, length, thickness, colour, err);
    }
  }
}

void WDecorator::DrawTabLeader(_DC* dc, const WDecoLine& line, const _W_CHAR_STYLE* style, int start,
                               int length, int leader, int run_height, int colour, int* err) {
  *err = ERR_OK;
  const LeaderKind kind = LeaderOf(leader);
  const int from = StrokeStart(line, start, length);
  const int thickness = run_height / 20;
  if (kind.pattern >= 0 && length > 0) {
    if (line.axis == kAxisHorizontal) {
      const int y = Raise(line, style, Baseline(line) - (kind.raised ? run_height / 4 : 0));
      painter_->DrawTabLeader(dc, kAxisHorizontal, from, y, length, kind.pattern, thickness, colour, err);
    } else {
      const int centre =
          line.centred ? line.top - line.height / 2 : line.top - line.ascent + run_height * 450 / 1000;
      const int x = Raise(line, style, centre - (kind.inset ? run_height * 420 / 1000 : 0));
      painter_->DrawTabLeader(dc, kAxisVertical, x, from, length, kind.vertical, thickness, colour, err);
    }
    if (*err) return;
  }
  DrawStrike(dc, line, style, start, length, 1000, err);
}

}  // namespace zq
