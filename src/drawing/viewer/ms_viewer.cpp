/*
 * Builds, serves and tears down what an Office viewer shares: the list of drawing objects, the
 * style registries and the default styles. MSConstruct has to succeed before the rest is of use;
 * until then lookups give null and registering an object does nothing. Readers pass styles through
 * InternStyle so that equal ones become one object, and AllStyleRelease empties the lists while
 * keeping them usable. WordArt is measured at a fixed size, scaled to the path and drawn one
 * character at a time. The underline methods all end in the two-point DrawUnderLine, which sets up
 * the device line through SetLinePalette first.
 */
#include "drawing/viewer/ms_viewer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "drawing/model/draw_object.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "drawing/style/line_style.h"
#include "drawing/style/shape_styles.h"
#include "drawing/style/text_style.h"
#include "graphics/device/dc.h"
#include "graphics/device/line_style.h"
#include "graphics/font/font_lib.h"
#include "graphics/font/font_style.h"
#include "graphics/geometry/path.h"

namespace zq {

void _MS_VIEWER::MSConstruct(int* err) {
  DocConstruct(err);
  if (*err) return;
  objects_ = _ID_HASH_LIST::New(app(), kBuckets, err);
  for (int kind = 0; kind < MS_STYLE_KINDS && !*err; ++kind)
    registries_[kind] = _HASH_LIST::New(app(), kBuckets, err);
  if (*err) return;
  // A slot is filled only while the status is clear, so after a failure the remaining defaults
  // stay null.
  auto keep = [&](MS_STYLE_KIND kind, Ref<_HASH_ITEM> style) {
    if (!*err) defaults_[kind] = std::move(style);
  };
  keep(MS_STYLE_GROUP_SHAPE, _MS_GROUPSHAPE_STYLE::New(app(), this, err));
  if (!*err) keep(MS_STYLE_SHAPE, _MS_SHAPE_STYLE::New(app(), err));
  if (!*err) keep(MS_STYLE_DIAGRAM, _MS_DIAGRAM_STYLE::New(app(), err));
  if (!*err) keep(MS_STYLE_LINE, _MS_LINE_STYLE::New(app(), this, err));
  if (!*err) keep(MS_STYLE_FILL, _MS_FILL_STYLE::New(app(), err));
  if (!*err) keep(MS_STYLE_TEXT, _MS_TEXT_STYLE::New(app(), this, err));
  if (!*err) keep(MS_STYLE_SHADOW, _MS_SHADOW_STYLE::New(app(), err));
  if (!*err) keep(MS_STYLE_CALLOUT, _MS_CALLOUT_STYLE::New(app(), this, err));
  if (!*err) keep(MS_STYLE_GEOMETRY, _GEOMETRY_STYLE::New(app(), err));
}

// Also runs after a failed construct, hence the null check. The object list is emptied before its
// reference is dropped, so the objects go even if something else still holds the list.
void _MS_VIEWER::destruct() {
  if (objects_) objects_->RemoveAllItem();
  objects_.reset();
  for (Owned<_HASH_LIST>& registry : registries_) registry.reset();
  for (Ref<_HASH_ITEM>& style : defaults_) style.reset();
  _VIEWER::destruct();
}

// The low half of the word holds values, the high half the matching use bits. With neither value
// bit on, the line is null; with values equal to use bits it is drawn; otherwise bit 0x08 decides.
// 0x00180008 is drawn, since 0x08 is in both halves, while 0x00180010 is null, since 0x08 is used
// but off.
bool _MS_VIEWER::IsNullLine(_MS_LINE_STYLE* style) {
  constexpr int kBits = 0x08 | 0x10;
  const int on = style->booleans & kBits;
  const int use = (style->booleans >> 16) & kBits;
  if (on == 0) return true;
  if (on == use) return false;
  return (on & 0x08) != (use & 0x08);
}

_MS_Hyperlink* _MS_VIEWER::ShapeHyperlink(_DRAW_BASE* object) {
  return object ? object->Hyperlink() : nullptr;
}

void _MS_VIEWER::AddDrawObject(_DRAW_BASE* object, int* err) {
  *err = ERR_OK;
  if (object && objects_) objects_->AddItem(object);
}

Owned<_ID_HASH_Finder> _MS_VIEWER::CreateObjEnumerator(int* err) {
  // There is no list before MSConstruct or after destruct, and that is reported as a failure, not
  // as an empty enumeration.
  if (!objects_) return Fail(err, ERR_FAILED, Owned<_ID_HASH_Finder>());
  return _ID_HASH_Finder::New(app(), objects_.get(), err);
}

_HASH_LIST* _MS_VIEWER::Registry(MS_STYLE_KIND kind) const {
  return kind >= 0 && kind < MS_STYLE_KINDS ? registries_[kind].get() : nullptr;
}

_HASH_ITEM* _MS_VIEWER::DefaultStyle(MS_STYLE_KIND kind) const {
  return kind >= 0 && kind < MS_STYLE_KINDS ? defaults_[kind].get() : nullptr;
}

// With a kind out of range or no registry, the style comes back unregistered, so callers go on
// with an unshared style.
_HASH_ITEM* _MS_VIEWER::InternStyle(MS_STYLE_KIND kind, _HASH_ITEM* style) {
  _HASH_LIST* registry = Registry(kind);
  if (!style || !registry) return style;
  return registry->AddItem(style);
}

Ref<_MS_TRANSFORM_STYLE> _MS_VIEWER::TransformStyle(_MS_TRANSFORM_STYLE* style, int* err) {
  *err = ERR_OK;
  // A null style gets a new transform on each call, not a shared default.
  if (style) return Ref<_MS_TRANSFORM_STYLE>(style);
  return _MS_TRANSFORM_STYLE::New(app(), err);
}

// Unlike destruct, this keeps the lists themselves, so objects and styles can be added again
// afterwards.
void _MS_VIEWER::AllStyleRelease() {
  if (objects_) objects_->RemoveAllItem();
  for (Owned<_HASH_LIST>& registry : registries_)
    if (registry) registry->RemoveAllItem();
}

// ---- WordArt --------------------------------------------------------------------------------

void _MS_VIEWER::getXY(const _PATH* path, int* x, int* y) {
  *x = *y = 0;
  if (!path || path->Length() < 1) return;
  const int n = std::min(path->Length(), 4);
  int bx = path->XAt(0), by = path->YAt(0);
  // A point wins only if neither coordinate is larger, so the result is one of the path's own
  // points, not a corner of its bounds: (10,0), (20,10), (10,20), (0,10) gives (10,0).
  for (int i = 1; i < n; ++i)
    if (path->XAt(i) <= bx && path->YAt(i) <= by) bx = path->XAt(i), by = path->YAt(i);
  *x = bx, *y = by;
}

void _MS_VIEWER::DrawGeoText(_DC* dc, _DRAW_ITEM* item, _MS_GEOTEXT_STYLE* style, int x, int y, _PATH* path,
                             char outline, int* err) {
  *err = ERR_OK;
  if (!style || !path || path->Length() < 4) return;  // lines and short outlines span no cell
  const std::span<const uint16_t> text = style->Text();
  if (text.empty()) return;
  // Points 1 and 3, seen from point 0, span the cell: A is its length along the text, B its length
  // across.
  const double p0x = path->XAt(0), p0y = path->YAt(0);
  const double ax = path->XAt(1) - p0x, ay = path->YAt(1) - p0y;  // along
  const double cx = path->XAt(3) - p0x, cy = path->YAt(3) - p0y;  // across
  const double A = std::hypot(ax, ay), B = std::hypot(cx, cy);
  if (A == 0 || B == 0) return;

  _FontLib* own = dc ? dc->FontLib() : nullptr;
  _FontLib* font = own ? own : FontEngine();
  if (!font) return;
  // The viewer's engine is shared by every drawing thread.
  std::optional<Lock> guard;
  // Held until return, because the font style set here must still be in force while measuring and
  // drawing.
  if (!own) guard.emplace(FontMutex());
  Owned<_FontStyle> fs = _FontStyle::New(app(), err);
  if (*err) return;
  // Advances are measured at size 500, so multiplying by S / 500 later gives them at the final
  // size.
  fs->SetDefault(500, 0);
  if (outline) fs->AddExtStyle(2);
  Array<float> advances(app());
  advances.Reserve(static_cast<int>(text.size()), err);
  if (!*err) font->SetFontStyle(fs.get(), err, nullptr, nullptr);
  double total = 0;
  for (size_t i = 0; i < text.size() && !*err; ++i) {
    const float w = font->CharWidth(text[i]);
    advances.Add(w, err);
    total += w;
  }
  const int count = static_cast<int>(text.size());
  // A cell more than twice as high as wide puts the characters one under another.
  const bool stacked = B > 2 * A;
  double S, L, W;
  if (stacked) {
    const double column = count * 500.0 > 1 ? count * 500.0 : 1;
    // Five characters in a cell of A = 100, B = 400 need a column of 2500, so S = 500 * min(0.2,
    // 0.16) = 80 and W = 400.
    S = 500 * std::min(A / 500, B / column);
    L = A;
    W = S * count;
  } else {
    // Text without any advance counts as A wide, which avoids dividing by zero. For A = 1000, B =
    // 200 and a total of 1000, S is 200 and L is 400.
    const double T = total == 0 ? A : total;
    S = 500 * std::min(A / T, B / 500);
    L = T * S / 500;
    W = B;
  }
  // Both are divisors in the corner calculation below.
  L = std::max(L, 1.0);
  W = std::max(W, 1.0);
  if (!*err) {
    fs->SetDefault(Saturate(S), 0);
    if (outline) fs->AddExtStyle(2);
    font->SetFontStyle(fs.get(), err, nullptr, nullptr);
  }
  if (!*err) {
    font->DrawTextBefore(dc, 0, 1);
    const int ascent = Saturate(S * 820 / 1000);
    int ox = 0, oy = 0;
    getXY(path, &ox, &oy);
    ox += x, oy += y;
    dc->PaletteInit();
    double along = stacked ? (A - S) / 2 : 0, across = stacked ? 0 : (B - S) / 2;
    auto corner = [&](double u, double v, int* px, int* py) {
      *px = ClampToInt(int64_t{ox} + Saturate(u * ax + v * cx));
      *py = ClampToInt(int64_t{oy} + Saturate(u * ay + v * cy));
    };
    for (int i = 0; i < count && !*err; ++i) {
      // Positions run in units of L and are mapped onto A, so the row fills the whole length: with
      // L = 400 and A = 1000, a step of 100 covers 250.
      const double step = stacked ? S : advances[i] * S / 500;
      int x1, y1, x2, y2;
      corner(along / L, across / W, &x1, &y1);
      corner((along + (stacked ? S : step)) / L, (across + (stacked ? S : 0)) / W, &x2, &y2);
      // The path's edges may run left or up, so the smaller coordinates give the character's
      // origin.
      const int left = std::min(x1, x2), top = std::min(y1, y2);
      font->DrawChar(dc, left, ClampToInt(int64_t{top} + ascent), std::abs(x2 - x1), std::abs(y2 - y1),
                     text[i], err);
      if (stacked)
        across += S;
      else
        along += step;
    }
  }
}

// ---- Underlines -----------------------------------------------------------------------------

int _MS_VIEWER::SetLinePalette(_DC* dc, int kind, int width, int colour, int flag, int* err) {
  *err = ERR_OK;
  _DC_LINE_STYLE* line = dc ? dc->DCLineStyle() : nullptr;
  if (!line) return 0;
  width = std::max(width, 1);
  line->Close();
  line->cap = 1;
  struct Dash {
    int count;
    int lengths[6];
    int id;
  };
  Dash dash{0, {}, 0};
  int stroke = width;
  switch (kind) {
    case 0:
    // These kinds draw nothing, though the device line has already been closed and its cap set.
    case 5:
      return 0;
    case 3:
    case 43:
      // The double line takes three times the width in all: width 2 gives a stroke of 6.
      stroke = ClampToInt(int64_t{width} * 3);
      line->compound = LINE_DOUBLE;
      break;
    case 4:
    case 8:
    case 20:
      dash = {2, {1, 2}, 2};
      break;
    case 6:
    case 27:
      stroke = ClampToInt(int64_t{width} * 2);
      break;
    case 7:
    case 23:
    case 39:
    case 55:
      dash = {2, {4, 4}, 1};
      break;
    case 9:
    case 25:
      dash = {4, {1, 4, 4, 4}, 3};
      break;
    case 10:
    case 26:
      dash = {6, {1, 4, 1, 4, 4, 4}, 4};
      break;
    // Kinds not listed draw a plain line of the given width.
    default:
      break;
  }
  line->width = stroke;
  if (dash.count) {
    line->SetDashingSize(dash.count, err);
    // Dash lengths are multiples of the line width, so kind 9 at width 3 gives 3, 12, 12, 12.
    for (int i = 0; i < dash.count && !*err; ++i)
      line->AddDashing(ClampToInt(int64_t{dash.lengths[i]} * width), err);
    if (*err) return 0;
    line->dash_kind = dash.id;
  }
  dc->SetSolidPalette(colour, 0);
  return 1;
}

void _MS_VIEWER::DrawUnderLine(_DC* dc, int x1, int y1, int x2, int y2, int kind, int width, int colour,
                               int flag, int* err) {
  // A result of 0 with a clear status means there is no line to draw, which is not an error.
  if (!SetLinePalette(dc, kind, width, colour, flag, err) || *err) return;
  Ref<_PATH> path = _PATH::New(app(), 2, err);
  if (*err) return;
  path->MoveTo(x1, y1, err);
  if (!*err) path->LineTo(x2, y2, err);
  if (!*err) dc->DrawLine(path.get(), 0, 0, err, 1);
}

void _MS_VIEWER::DrawUnderLine(_DC* dc, int x, int y, int length, int kind, int width, int colour, int flag,
                               int* err) {
  // The end is computed in 64 bits and clamped, so a long line near the integer limit stops there
  // instead of wrapping round.
  DrawUnderLine(dc, x, y, ClampToInt(int64_t{x} + length), y, kind, width, colour, flag, err);
}

void _MS_VIEWER::DrawVertUnderLine(_DC* dc, int x, int y, int length, int kind, int width, int colour,
                                   int flag, int* err) {
  DrawUnderLine(dc, x, y, x, ClampToInt(int64_t{y} + length), kind, width, colour, flag, err);
}

}  // namespace zq
