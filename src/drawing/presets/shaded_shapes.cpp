// Shapes that look three-dimensional or folded: besides the outline with its detail lines they
// give a fill region (mode 2) and facets (modes 3-5) that are painted with shaded fills.
#include <algorithm>

#include "base/numbers/saturate.h"
#include "drawing/presets/builder.h"

namespace zq::presets {
namespace {

// True for modes 0 and 1, the stroked ones, which draw the detail lines as well.
bool Outline(const Build& b) { return !b.Is(PATH_MODE_FILL) && b.mode < PATH_MODE_LIGHT_GRAY; }

/// Most action buttons draw their symbols in a frame of the box's proportions whose shorter side
/// is 21600, so the symbol keeps its shape; the four arrow buttons draw theirs in the 21600 square,
/// so the symbol stretches with the box.
struct ButtonFrame {
  // `n` is in frame units on both axes. `s` and `sy` differ just in the stretched square, so
  // symbols drawn with `s` alone on both axes rely on a proportional frame.
  V w, h, n;        // frame and inset
  V x0, y0, s, sy;  // the symbol square (a rectangle in the stretched square)
  V Cx() const { return x0 + s / 2; }
  V Cy() const { return y0 + sy / 2; }
  // Maps a fraction of the symbol's side to a coordinate: 0 is its left edge, 1 its right edge.
  V X(double f) const { return x0 + static_cast<V>(s * f); }
  V Y(double f) const { return y0 + static_cast<V>(sy * f); }
};

bool InSquare(int type) { return type >= 193 && type <= 196; }

constexpr V kFrameLimit = S * 4096;  // bounds the frame of very flat boxes

// Gives the shorter side 21600 and scales the other: a 2000 x 1000 box has a frame of 43200 x
// 21600. The caller must scale the finished path back to the 21600 square. The clamp keeps the
// longer side at 1 or more and small enough for an int.
ButtonFrame FrameOf(const Build& b, V inset) {
  ButtonFrame f;
  if (b.W() >= b.H()) {
    f.h = S, f.w = Clamp(S * b.W() / b.H(), 1, kFrameLimit);
  } else {
    f.w = S, f.h = Clamp(S * b.H() / b.W(), 1, kFrameLimit);
  }
  f.n = inset;
  // The symbol shrinks by the inset on both sides and stays centred: the default inset 1350 gives
  // s = 13500, and x0 + s / 2 comes out at f.w / 2 for every inset.
  f.s = f.sy = 16200 - 2 * inset;
  f.x0 = inset + f.w / 2 - 8100, f.y0 = inset + f.h / 2 - 8100;
  return f;
}

/// The 21600 square with the inset taken by the short-side rule on each axis.
ButtonFrame SquareOf(V dx, V dy) {
  ButtonFrame f;
  f.w = f.h = S;
  f.n = dx;
  // Each axis loses its own inset, so 1350 and 2700 give a symbol 13500 wide and 10800 high, still
  // centred on C.
  f.s = 16200 - 2 * dx, f.sy = 16200 - 2 * dy;
  f.x0 = dx + C - 8100, f.y0 = dy + C - 8100;
  return f;
}

// Adds the symbol to a path that already holds the bevel face of the same mode. The line modes
// draw every part; a facet mode draws just the parts painted in its tone. Unknown types add
// nothing.
void ButtonSymbol(Build& b, Pen& p, const ButtonFrame& f) {
  const int mode = b.mode;
  const bool all = mode == PATH_MODE_OUTLINE || mode == PATH_MODE_ARROW_LINE;
  const bool dark = all || mode == PATH_MODE_DARK_GRAY;
  const bool gray = all || mode == PATH_MODE_GRAY;
  const bool light = all || mode == PATH_MODE_LIGHT_GRAY;
  const V x0 = f.x0, y0 = f.y0, s = f.s, sy = f.sy, cx = f.Cx(), cy = f.Cy();
  switch (b.shape.type) {
    case 190: {  // home
      const V hx = x0, g = y0, H2 = f.h / 2;
      if (gray)
        p.Poly({{hx + s / 8, H2}, {hx + s / 8, g + s}, {hx + 7 * s / 8, g + s}, {hx + 7 * s / 8, H2}});
      // The open side of the chimney lies on the roof slope: the roof passes 3/16 down at 11/16
      // across and 5/16 down at 13/16. The line modes leave it open so that this piece is not
      // stroked twice, while the facet closes it to be fillable.
      if (gray)
        p.Poly({{hx + 13 * s / 16, g + 5 * s / 16},
                {hx + 13 * s / 16, g + s / 16},
                {hx + 11 * s / 16, g + s / 16},
                {hx + 11 * s / 16, g + 3 * s / 16}},
               !all);
      // The right eave reduces to f.w / 2 + 8100 - f.n, which is hx + s, so the roof spans the
      // whole symbol.
      if (dark) p.Poly({{f.w / 2, g}, {hx, H2}, {f.w - f.n - f.w / 2 + 8100, H2}});
      if (dark)
        p.Poly({{hx + 7 * s / 16, g + s},
                {hx + 7 * s / 16, g + 3 * s / 4},
                {hx + 9 * s / 16, g + 3 * s / 4},
                {hx + 9 * s / 16, g + s}});
      return;
    }
    case 191: {  // help: a hook of two arcs with its stem, and the dot
      if (!dark) return;
      // `t` is the thickness of the stroke. With s = 13500, R is 2970 and both r and t are 1485.
      const V R = s * 22 / 100, r = s * 11 / 100, t = R - r, hy = f.Y(0.3), bottom = f.Y(0.7);
      // The outer arc goes clockwise from the left over the top to the bottom, the lines go down
      // and up the stem, and the inner arc runs back to the left, so that `Z` closes the hook's
      // end.
      p.Arc(cx, hy, R, R, 2700, 1800, false);
      p.Lines({{cx, bottom}, {cx - t, bottom}, {cx - t, hy + r}});
      p.RArc(cx, hy, r, r, 2700, 1800, true);
      p.Z();
      p.Ellipse(cx - t, f.Y(0.78), t, t);
      return;
    }
    case 192: {  // information: a disc with an i, the i on the dark facet and its dot also on the light
      const V d = s * 14 / 100;
      if (dark) p.Ellipse(x0, y0, s, s);
      if (dark || light) p.Ellipse(cx - d / 2, f.Y(0.18), d, d);
      if (dark) {
        p.Poly({{f.X(0.40), f.Y(0.40)},
                {f.X(0.56), f.Y(0.40)},
                {f.X(0.56), f.Y(0.75)},
                {f.X(0.62), f.Y(0.75)},
                {f.X(0.62), f.Y(0.82)},
                {f.X(0.38), f.Y(0.82)},
                {f.X(0.38), f.Y(0.75)},
                {f.X(0.44), f.Y(0.75)},
                {f.X(0.44), f.Y(0.47)},
                {f.X(0.40), f.Y(0.47)}});
      }
      return;
    }
    case 193:  // forward or next
      if (dark) p.Poly({{x0 + s, cy}, {x0, y0}, {x0, y0 + sy}});
      return;
    case 194:  // back or previous
      if (dark) p.Poly({{x0, cy}, {x0 + s, y0}, {x0 + s, y0 + sy}});
      return;
    case 195:  // end
      if (!dark) return;
      p.Poly({{x0, y0}, {x0 + 3 * s / 4, cy}, {x0, y0 + sy}});
      p.Poly({{x0 + 7 * s / 8, y0}, {x0 + s, y0}, {x0 + s, y0 + sy}, {x0 + 7 * s / 8, y0 + sy}});
      return;
    case 196:  // beginning
      if (!dark) return;
      // The mirror image of the end button: the bar takes the first eighth and the triangle's tip
      // stops at a quarter, leaving a gap of an eighth.
      p.Poly({{x0, y0}, {x0 + s / 8, y0}, {x0 + s / 8, y0 + sy}, {x0, y0 + sy}});
      p.Poly({{x0 + s, y0}, {x0 + s / 4, cy}, {x0 + s, y0 + sy}});
      return;
    case 197: {  // return: a U-turn arrow pointing up
      if (!dark) return;
      // With s = 13500 the band is 2250 thick, its outer edges are at x0 and x0 + 11250 and its
      // inner ones at x0 + 2250 and x0 + 9000. The arrow head reaches s / 4 to either side of
      // `xr`, so its right corner is at x0 + s.
      const V t = s / 6, xr = f.X(0.75), top = f.Y(0.35), ya = f.Y(0.6);
      const V outerRight = xr + t / 2, innerLeft = x0 + t, innerRight = xr - t / 2;
      p.M(x0, top);
      p.L(x0, ya);
      p.RArc((x0 + outerRight) / 2, ya, (outerRight - x0) / 2, y0 + s - ya, 900, 2700, true);
      p.Lines({{outerRight, top},
               {xr + s / 4, top},
               {xr, y0},
               {xr - s / 4, top},
               {innerRight, top},
               {innerRight, ya}});
      // The inner bend runs from right to left, against the outer one, so both edges form a single
      // closed figure. Its lowest point is `t` above the outer bend, which keeps the band's
      // thickness there.
      p.Arc((innerLeft + innerRight) / 2, ya, (innerRight - innerLeft) / 2, y0 + s - t - ya, 900, 2700, true);
      p.L(innerLeft, top);
      p.Z();
      return;
    }
    case 198:  // document: a page with a folded corner
      if (gray)
        p.Poly({{x0 + s / 8, y0},
                {x0 + 5 * s / 8, y0},
                {x0 + 7 * s / 8, y0 + s / 4},
                {x0 + 7 * s / 8, y0 + s},
                {x0 + s / 8, y0 + s}});
      if (dark) p.Poly({{x0 + 5 * s / 8, y0}, {x0 + 5 * s / 8, y0 + s / 4}, {x0 + 7 * s / 8, y0 + s / 4}});
      return;
    case 199:  // sound: a loudspeaker and three sound lines
      if (dark)
        p.Poly({{x0, f.Y(0.35)},
                {f.X(0.25), f.Y(0.35)},
                {f.X(0.55), f.Y(0.1)},
                {f.X(0.55), f.Y(0.9)},
                {f.X(0.25), f.Y(0.65)},
                {x0, f.Y(0.65)}});
      // Open lines enclose nothing to fill, so the dark facet leaves them out.
      if (all) {
        p.Poly({{f.X(0.7), f.Y(0.3)}, {x0 + s, f.Y(0.15)}}, false);
        p.Poly({{f.X(0.7), cy}, {x0 + s, cy}}, false);
        p.Poly({{f.X(0.7), f.Y(0.7)}, {x0 + s, f.Y(0.85)}}, false);
      }
      return;
    case 200:  // movie: a film camera with two reels
      if (!dark) return;
      p.Poly({{x0, f.Y(0.42)}, {f.X(0.65), f.Y(0.42)}, {f.X(0.65), f.Y(0.85)}, {x0, f.Y(0.85)}});
      p.Poly({{f.X(0.65), f.Y(0.55)}, {x0 + s, f.Y(0.4)}, {x0 + s, f.Y(0.9)}, {f.X(0.65), f.Y(0.72)}});
      p.Ellipse(f.X(0.02), f.Y(0.08), s * 30 / 100, s * 30 / 100);
      p.Ellipse(f.X(0.34), f.Y(0.08), s * 30 / 100, s * 30 / 100);
      return;
    default:
      return;
  }
}

}  // namespace

Ref<_PATH> Cube(Build& b) {
  const V a = b.Adj(1, 5400);
  V ax, ay;
  // The depth is the same document length on both axes: the default in a 2000 x 1000 box gives ax
  // = 2700 and ay = 5400.
  b.Short(a, ax, ay);
  const V g = S - ax;
  Pen p(b, 12);
  if (b.Is(PATH_MODE_FILL)) {
    // Front and top face as one region; the right face is the dark facet. The outline takes the
    // silhouette and then adds the three inner edges, left open so that no outer edge is repeated.
    p.Poly({{0, ay}, {0, S}, {g, S}, {g, ay}, {S, 0}, {ax, 0}});
  } else if (b.Is(PATH_MODE_DARK_GRAY)) {
    p.Poly({{g, ay}, {g, S}, {S, S - ay}, {S, 0}});
  } else {
    p.Poly({{0, ay}, {0, S}, {g, S}, {S, S - ay}, {S, 0}, {ax, 0}});
    p.Poly({{0, ay}, {g, ay}, {g, S}}, false);
    p.Poly({{g, ay}, {S, 0}}, false);
  }
  b.TextDirect(0, a * c_TextRectScale / S, (S - a) * c_TextRectScale / S, (S - a) * c_TextRectScale / S);
  return p.Done();
}

Ref<_PATH> Can(Build& b) {
  // `a` is the full height of the lid ellipse and `k` its half, used as vertical radius at both
  // ends. The text starts below the lid and stops where the bottom curve begins.
  const V a = b.Adj(1, 5400), k = a / 2;
  Pen p(b, 16);
  p.Arc(C, k, C, k, 2700, 900, false);
  p.L(S, S - k);
  p.Arc(C, S - k, C, k, 900, 2700, true);
  p.Z();
  // The near edge of the lid is a line inside the body, so the fill region does without it.
  if (!b.Is(PATH_MODE_FILL)) p.Arc(C, k, C, k, 900, 2700, false);
  b.Text(0, a, S, (S - k) - a);
  return p.Done();
}

Ref<_PATH> Bevel(Build& b) {
  V dx, dy;
  b.Short(b.Adj(1, 2700), dx, dy);
  Pen p(b, 16);
  p.Bevel(dx, dy, b.mode, S, S);
  b.Text(dx, dy, S - 2 * dx, S - 2 * dy);
  return p.Done();
}

Ref<_PATH> ActionButton(Build& b) {
  const V inset = b.Adj(1, 1350);
  V dx, dy;
  b.Short(inset, dx, dy);
  // The text area uses insets in the 21600 square, whichever way the path is built. It is set
  // here, before the branches, because each of them returns separately.
  b.Text(dx, dy, S - 2 * dx, S - 2 * dy);
  Pen p(b, 48);
  if (b.shape.type == 189) {
    p.Bevel(dx, dy, b.mode, S, S);
    return p.Done();
  }
  if (InSquare(b.shape.type)) {
    p.Bevel(dx, dy, b.mode, S, S);
    if (b.mode != PATH_MODE_FILL) ButtonSymbol(b, p, SquareOf(dx, dy));
    return p.Done();
  }
  const ButtonFrame f = FrameOf(b, inset);
  // One inset serves both axes, as the frame has the box's proportions. `Sizing` brings it back in
  // line with the text: in a 2000 x 1000 box 1350 of 43200 becomes 675, the same as `dx`.
  p.Bevel(f.n, f.n, b.mode, f.w, f.h);
  // The fill region remains the inner face alone; the symbol comes with the facets and the lines.
  if (b.mode != PATH_MODE_FILL) ButtonSymbol(b, p, f);
  if (p) p.path()->Sizing(ClampToInt(f.w), ClampToInt(f.h), S, S);
  return p.Done();
}

Ref<_PATH> FoldedCorner(Build& b) {
  V a, f;
  // The adjust value is where the fold starts, so its distance from the far edge is the fold size:
  // 21600 - 18900 = 2700, which is a = 1350 and f = 2700 in a 2000 x 1000 box.
  b.Short(S - b.Adj(1, 18900), a, f);
  const V g = S - a, t = S - f, h = g + a / 4;
  Pen p(b, 16);
  // The curled edge from the fold's tip to the right side. The dark facet starts a figure with it;
  // the outline joins it to the fold's lower end with a line.
  const auto flap = [&](bool lineTo) {
    p.To(h, t + 6 * f / 100, lineTo);
    p.C(g + 37 * a / 100, t + 15 * f / 100, g + a / 2, t + f / 5, S, t);
  };
  if (b.Is(PATH_MODE_DARK_GRAY)) {
    flap(false);
    p.L(g, S);
    p.Z();
    return p.Done();
  }
  p.Poly({{0, 0}, {0, S}, {g, S}, {S, t}, {S, 0}});
  if (!b.Is(PATH_MODE_FILL)) {
    p.M(g, S);
    flap(true);
  }
  b.TextDirect(0, 0, 10000, t * c_TextRectScale / S);
  return p.Done();
}

Ref<_PATH> SmileyFace(Build& b) {
  const V a = b.Adj(1, 17520);
  Pen p(b, 32);
  if (!b.Is(PATH_MODE_DARK_GRAY)) p.Ellipse(0, 0, S, S);
  if (!b.Is(PATH_MODE_FILL)) {
    // The eyes are centred at x = 7340 and 14260, equally far from the middle of the face. In the
    // dark facet they are the whole path.
    p.Ellipse(6215, 6445, 2250, 2250);
    p.Ellipse(13135, 6445, 2250, 2250);
  }
  if (Outline(b)) {
    p.M(4960, 16395);
    // The mouth's ends stay fixed and the control points move twice as far as the adjust value:
    // 17520 gives 18645, a smile; 16395 gives a straight line and smaller values a frown.
    p.C(8853, 2 * a - 16395, 12747, 2 * a - 16395, 16640, 16395);
  }
  // The largest square inside the ellipse: 7071 is 10000 divided by the square root of 2, with the
  // rest split between both sides.
  if (!b.Is(PATH_MODE_DARK_GRAY)) b.TextDirect(1464, 1464, 7071, 7071);
  return p.Done();
}

Ref<_PATH> Scroll(Build& b) {
  const V shortSide = Min(b.W(), b.H()), longSide = Max(b.W(), b.H());
  // Depends on the shorter and longer side, not on which is the width, so it holds for the
  // transposed type 98 too.
  const V r = b.Adj(1, 2700) * shortSide / longSide;
  // In a square box r = 2700, so u = 1350, t = 4050, v = 20250, w = 18900 and q = 2025. Rolls have
  // radius `u`, their inner curls r / 4.
  const V u = r / 2, t = 3 * r / 2, v = S - u, w = S - r, q = 3 * r / 4;
  const bool dark = b.Is(PATH_MODE_DARK_GRAY), fill = b.Is(PATH_MODE_FILL);
  Pen p(b, 64);
  if (!dark) {
    p.M(t, 0);
    // The arcs here are raw, so each must begin where the previous step ended: this one starts at
    // (t, 0) and ends at (r, u), where the line down the left side begins. Changing one measure
    // without the others breaks the joins.
    p.RawArc(t, u, u, u, 2700, 3600, true);
    p.Lines({{r, u}, {r, w}, {u, w}});
    p.RawArc(u, v, u, u, 1800, 3600, true);
    p.Lines({{u, S}, {S - t, S}});
    p.RawArc(S - t, v, u, u, 900, 1800, true);
    p.Lines({{w, v}, {w, r}, {v, r}});
    p.RawArc(v, u, u, u, 0, 1800, true);
    p.L(v, 0);
    p.Z();
  }
  if (!fill) {
    if (dark) {
      p.M(t, u);
    } else {
      p.M(t, 0);
      p.RawArc(t, u, u, u, 0, 900);
    }
    p.RawArc(t, u, u, u, 900, 1800);
    p.RawArc(t, q, r / 4, r / 4, 1800, 3600);
    p.L(t, u);
    if (dark)
      p.Z();
    else
      p.L(2 * r, u);
    p.M(u, S);
    p.RawArc(u, v, u, u, 900, 1800, true);
    p.L(u, v);
    p.RawArc(u, S - q, r / 4, r / 4, 0, 1800, true);
    if (dark) {
      p.RawArc(u, v, u, u, 1800, 3600, true);
      p.L(u, w);
      p.Z();
    } else {
      p.Poly({{r, v}, {r, w}}, false);
      p.Poly({{t, r}, {w, r}}, false);
    }
  }
  b.Text(r, r, S - 2 * r, v - r);
  if (b.shape.type == 98 && p) {
    // The path and its text area must be transposed together, and after `Text` has set the latter.
    Reshape(p.path(), true, false, false);
    ReshapeText(b.shape, true, false, false);
  }
  return p.Done();
}

Ref<_PATH> Ribbon(Build& b) {
  const bool below = b.shape.type == 54;  // the band's ends hang above instead of below
  // Type 54 measures its second adjust value from the other edge: 21600 - 18900 gives the same
  // 2700 as type 53. Both are drawn alike, and type 54 is mirrored at the end.
  const V k = b.Adj(1, 5400), bb = below ? S - b.Adj(2, 18900) : b.Adj(2, 2700);
  // Names ending up on the right mirror the left ones: h is S - (k + 2700), l is S - f and o is S
  // - k. The defaults give d = 675, e = 7425, f = 6075 and h = 13500.
  const V d = bb / 4, e = k + 2025, f = k + 675, g = 2 * d, h = 18900 - k, l = 20925 - k, m = S - bb,
          o = S - k, n = S - d;
  const bool dark = b.Is(PATH_MODE_DARK_GRAY), fill = b.Is(PATH_MODE_FILL);
  Pen p(b, 80);
  if (!dark) {
    // Left open, because the arcs and lines after it continue the same figure up to `Z`.
    p.Poly({{0, 0}, {e, 0}}, false);
    p.Arc(e, d, 675, d, 0, 900, true);
    p.Lines({{k + 2700, bb}, {h, bb}, {h, d}});
    p.Arc(19575 - k, d, 675, d, 2700, 3600, true);
    p.Lines({{S, 0}, {18900, C - g}, {S, m}, {o, m}, {o, n}});
    p.Arc(l, n, 675, d, 900, 1800, true);
    p.L(f, S);
    p.Arc(f, n, 675, d, 1800, 2700, true);
    p.Lines({{k, m}, {0, m}, {2700, C - g}});
    p.Z();
  }
  if (!fill) {
    // The two folds. The dark facet closes each into a region; the outline leaves them open and
    // adds the vertical edges down to the band's end.
    p.M(k + 2700, d);
    p.Arc(e, d, 675, d, 900, 1800, true);
    p.L(f, g);
    p.RArc(f, 3 * d, 675, d, 1800, 3600, true);
    p.L(k + 2700, bb);
    if (dark) p.Z();
    p.M(h, d);
    p.RArc(19575 - k, d, 675, d, 1800, 2700, true);
    p.L(l, g);
    p.Arc(l, 3 * d, 675, d, 0, 1800, true);
    p.L(h, bb);
    if (dark) {
      p.Z();
    } else {
      p.Poly({{k, 3 * d}, {k, m}}, false);
      p.Poly({{o, 3 * d}, {o, m}}, false);
    }
  }
  b.Text(k, bb, S - 2 * k, S - bb);
  if (below && p) {
    Reshape(p.path(), false, false, true);
    ReshapeText(b.shape, false, false, true);
  }
  return p.Done();
}

Ref<_PATH> EllipseRibbon(Build& b) {
  const bool below = b.shape.type == 108;
  const V e = b.Adj(1, 5400);
  // Type 108 measures its adjust values from the opposite edge, so both types share one set of
  // formulas: the defaults give k = 5400 and d = 18900 either way.
  const V k = below ? S - b.Adj(2, 16200) : b.Adj(2, 5400);
  const V d = below ? S - b.Adj(3, 2700) : b.Adj(3, 18900);
  const V f = S - d, g = f * 30573 / 4096, h = S - e;
  const auto ell = [](V x, V y, V z) {
    return V{_PATH_Maker::Calc_Ellipse(ClampToInt(x), ClampToInt(y), ClampToInt(z))};
  };
  const V l = ell(C - e, S, g), m0 = ell(8100 - e, S, g);
  const V o = l + S - g, r = l + 43200 - d - g - k, t = -2 * g, u = k + t, v = e + 2700, w = k + m0 - g,
          m = m0 + S - d - g, A = 18900 - e;
  const bool dark = b.Is(PATH_MODE_DARK_GRAY), fill = b.Is(PATH_MODE_FILL);
  Pen p(b, 48);
  if (!dark) {
    const V B = 43200 - d - k, K = S - k, y9 = S - d - g * 2391 / 32768 + K / 2;
    // The boxes reach beyond the shape on both sides, so the ribbon shows just the shallow middle
    // of each ellipse. This first piece starts the figure; those after it join on with `lineTo`.
    p.BoxCurve(-C, t + B, 32400, B, 0, K, e, r, false, true);
    p.BoxCurve(-C, t + S, 32400, S, e, o, h, o, true, true);
    p.BoxCurve(-C, t + B, 32400, B, h, r, S, K, true, true);
    p.L(18900, y9);
    p.BoxCurve(-C, S - d - 2 * g, 32400, f, S, 0, A, m, true, false);
    p.BoxCurve(-C, u, 32400, k, A, w, v, w, true, false);
    p.BoxCurve(-C, S - d - 2 * g, 32400, f, v, m, 0, 0, true, false);
    p.L(2700, y9);
    p.Z();
  }
  if (!fill) {
    const V l2 = l + k - g;
    p.BoxCurve(-C, u, 32400, k, v, w, e, l2, false, false);
    p.L(v, m);
    if (dark) p.Z();
    p.BoxCurve(-C, u, 32400, k, A, w, h, l2, false, true);
    p.L(A, m);
    if (dark) {
      p.Z();
    } else {
      p.Poly({{e, r}, {e, l2}}, false);
      p.Poly({{h, r}, {h, l2}}, false);
    }
  }
  b.Text(e, k, S - 2 * e, o - k);
  if (below && p) {
    // Mirroring comes last, when the path is complete and the text area set, and is skipped if the
    // pen has failed.
    Reshape(p.path(), false, false, true);
    ReshapeText(b.shape, false, false, true);
  }
  return p.Done();
}

}  // namespace zq::presets
