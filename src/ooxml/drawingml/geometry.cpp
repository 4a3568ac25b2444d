#include "ooxml/drawingml/geometry.h"

#include <algorithm>

#include "base/numbers/saturate.h"
#include "ooxml/drawingml/dml_names.h"
#include "ooxml/values/number_text.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/xml_value.h"

namespace zq {
namespace {

using namespace _A_CStr;

constexpr int kNotSet = c_AdjNotSet;

// Guide values to 21600ths of the reference length, and to half of it.
int T(int x) { return Saturate(x * 0.216); }
int H(int x) { return Saturate(x * 0.108); }

// The guide value conversions of one shape.
class Adjust {
 public:
  Adjust(_GEOMETRY_STYLE* g, int cx, int cy) : g_(g), cx_(std::max(cx, 1)), cy_(std::max(cy, 1)) {
    for (int i = 0; i < 10; ++i) in_[i] = g->Adjust(i + 1);
  }
  bool Set(int n) const { return in_[n - 1] != kNotSet; }
  int In(int n) const { return in_[n - 1]; }
  /// Gives a missing input its default.
  void Default(int n, int value) {
    if (!Set(n)) in_[n - 1] = value;
  }
  void Out(int n, int value) { g_->SetAdjust(n, value); }
  /// The output computed from input `from`, not set when that is not set.
  template <class F>
  void OutFrom(int n, int from, F f) {
    Out(n, Set(from) ? f(In(from)) : kNotSet);
  }
  // Lengths along the shorter side scaled to the longer one.
  int W(int k) const { return cx_ <= cy_ ? k : ClampToInt(int64_t{cy_} * k / cx_); }
  int Hs(int k) const { return cy_ <= cx_ ? k : ClampToInt(int64_t{cx_} * k / cy_); }

 private:
  _GEOMETRY_STYLE* g_;
  int cx_, cy_;
  int in_[10];
};

void Reverse(Adjust& a, int count) {
  int values[8];
  for (int i = 1; i <= count; ++i) values[i - 1] = a.Set(count + 1 - i) ? T(a.In(count + 1 - i)) : kNotSet;
  for (int i = 1; i <= count; ++i) a.Out(i, values[i - 1]);
}

void ArrowCallout(Adjust& a, int shape) {
  a.Default(1, 25000), a.Default(2, 25000), a.Default(3, 25000);
  a.Default(4, shape == 81 ? 50000 : 64977);
  const int t3 = T(a.In(3));
  int out1, out3;
  switch (shape) {
    case 77:
    case 79:
      out3 = std::min(shape == 77 ? a.W(t3) : a.Hs(t3), 21600);
      out1 = std::max(out3, 21600 - T(a.In(4)));
      break;
    case 78:
    case 80:
      out3 = 21600 - std::min(shape == 78 ? a.W(t3) : a.Hs(t3), 21600);
      out1 = std::min(out3, T(a.In(4)));
      break;
    default:  // 81
      out3 = std::min(a.W(t3), 21600);
      out1 = std::max(out3, 10800 - std::min(T(a.In(4)) >> 1, 10800));
      break;
  }
  a.Out(1, out1);
  a.Out(2, 10800 - std::min(T(a.In(2)), 10800));
  a.Out(3, out3);
  a.Out(4, 10800 - (std::min(T(a.In(1)), 10800) >> 1));
}

void CurvedArrow(Adjust& a, int shape) {
  if (!a.Set(2)) return;
  const bool tall = shape == 102 || shape == 103;
  auto s = [&](int k) { return std::clamp(tall ? a.Hs(k) : a.W(k), 0, 21600); };
  const int t2 = s(T(a.In(2)));
  const int t1 = a.Set(1) ? s(T(a.In(1))) : 0;
  const bool from_end = shape == 102 || shape == 105;
  a.Out(1, 21600 - 2 * (t2 >> 1));
  a.Out(2, 21600 - (t2 >> 1) + (t1 >> 1));
  a.OutFrom(3, 3, [&](int v) { return from_end ? 21600 - T(v) : T(v); });
}

}  // namespace

void _7_Geo_Hcy::Update_AdjustValue(_GEOMETRY_STYLE* geometry, int shape, int cx, int cy) {
  if (!geometry) return;
  Adjust a(geometry, cx, cy);
  auto half_minus_h1 = [](int v) { return 10800 - H(v); };
  switch (shape) {
    // Presets whose builders read DrawingML values as they are.
    case 206:
    case 223:
    case 224:
    case 225:
    case 226:
    case 227:
    case 228:
    case 230:
    case 233:
    case 247:
    case 248:
    case 250:
    case 251:
    case 252:
    case 253:
    case 254:
    case 255:
      return;
    case 7:
      return a.OutFrom(1, 1, [&](int v) { return std::clamp(a.W(T(v)), 0, 21600); });
    case 9:
    case 249:
      return a.OutFrom(1, 1, [&](int v) { return std::min(a.W(T(v)), 10800); });
    case 15:
    case 55:
      return a.OutFrom(1, 1, [&](int v) { return 21600 - std::clamp(a.W(T(v)), 0, 21600); });
    case 187:
    case 18:
    case 244:
    case 245:
    case 58:
    case 242:
    case 243:
    case 59:
    case 92:
    case 60:
      return a.OutFrom(1, 1, [](int v) { return 10800 - T(v); });
    case 13: {
      const int in1 = a.In(1);
      const bool set1 = a.Set(1);
      a.OutFrom(1, 2, [&](int v) { return 21600 - a.W(T(v)); });
      return a.Out(2, set1 ? half_minus_h1(in1) : kNotSet);
    }
    case 66:
    case 69:
    case 68:
    case 67: {
      const int in1 = a.In(1);
      const bool set1 = a.Set(1);
      a.OutFrom(1, 2, [&](int v) {
        return shape == 68 ? a.Hs(T(v)) : shape == 67 ? 21600 - std::clamp(a.Hs(T(v)), 0, 21600) : a.W(T(v));
      });
      return a.Out(2, set1 ? half_minus_h1(in1) : kNotSet);
    }
    case 70: {
      const int in2 = a.In(2);
      const bool set2 = a.Set(2);
      a.OutFrom(1, 1, half_minus_h1);
      return a.Out(2, set2 ? a.Hs(T(in2)) : kNotSet);
    }
    case 93:
    case 94:
      a.Default(1, 50000), a.Default(2, 50000);
      a.Out(1, 21600 - std::min(a.W(T(a.In(2))), 21600));
      return a.Out(2, half_minus_h1(a.In(1)));
    case 89:
    case 90:
      a.Default(1, 25000), a.Default(2, 25000), a.Default(3, 25000);
      a.Out(1, 21600 - 2 * T(a.In(2)));
      a.Out(2, 21600 - T(a.In(2)) + (T(a.In(1)) >> 1));
      return a.Out(3, T(a.In(3)));
    case 77:
    case 78:
    case 79:
    case 80:
    case 81:
      return ArrowCallout(a, shape);
    case 102:
    case 103:
    case 104:
    case 105:
      return CurvedArrow(a, shape);
    case 53:
    case 54:
      a.Default(1, 16667), a.Default(2, 50000);
      a.Out(1, 10800 - std::min(H(a.In(2)), 10800));
      return a.Out(2, shape == 53 ? T(a.In(1)) : 21600 - T(a.In(1)));
    case 107:
    case 108:
      a.Default(1, 25000), a.Default(2, 50000), a.Default(3, 15000);
      a.Out(1, 10800 - std::min(H(a.In(2)), 10800));
      a.Out(2, shape == 107 ? T(a.In(1)) : 21600 - T(a.In(1)));
      return a.Out(3, shape == 107 ? 21600 - T(a.In(3)) : T(a.In(3)));
    case 64:
    case 188:
      a.Default(1, shape == 64 ? 12500 : 6250), a.Default(2, 0);
      a.Out(1, T(a.In(1)));
      return a.Out(2, 10800 + T(a.In(2)));
    case 61:
    case 62:
    case 63:
    case 106:
      a.OutFrom(1, 1, [](int v) { return 10800 + T(v); });
      return a.OutFrom(2, 2, [](int v) { return 10800 + T(v); });
    case 65:
      return a.OutFrom(1, 1, [](int v) { return 21600 - std::min(T(v), 10800); });
    case 96:
      return a.Out(1, a.Set(1) && a.In(1) > 0 ? 17520 : 15270);
    case 41:
    case 44:
    case 47:
    case 50:
      return Reverse(a, 4);
    case 42:
    case 45:
    case 48:
    case 51:
      return Reverse(a, 6);
    case 43:
    case 46:
    case 49:
    case 52:
      return Reverse(a, 8);
    default:
      if (shape >= 189 && shape <= 200) return a.Out(1, 0);
      for (int n = 1; n <= 8; ++n) a.OutFrom(n, n, T);
      return;
  }
}

void _7_Geo_Hcy::Begin(_GEOMETRY_STYLE* geometry, _XML_Element_Tag* tag, int* err) {
  Close();
  if (!geometry) return Fail(err, ERR_BAD_ARGUMENT);
  geometry_ = Ref<_GEOMETRY_STYLE>(geometry);
}

void _7_Geo_Hcy::Close() {
  geometry_.reset();
  paths_.Clear();
  current_.reset();
  segment_ = points_ = 0;
}

_XML_Prog_Hcy* _7_Geo_Hcy::Enter(_7_Nested_Hcy* at, Level level, _XML_Element_Tag* tag, int* err) {
  Ref<_7_Nested_Hcy> nested = PrepareNested(app(), &nested_[level], this, level, err);
  if (*err) return at ? static_cast<_XML_Prog_Hcy*>(at) : this;
  return at ? at->Child(std::move(nested), tag, err) : Begin_Child(std::move(nested), tag, err);
}

_XML_Prog_Hcy* _7_Geo_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!geometry_ || tag->IsEmptyTag()) return this;
  if (tag->IsTag(c_a_avLst)) return Enter(nullptr, kAvLst, tag, err);
  if (tag->IsTag(c_a_pathLst)) {
    paths_.Clear();
    return Enter(nullptr, kPathLst, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _7_Geo_Hcy::Parse_ShapeGuide(_XML_Element_Tag* tag) {
  const AttrText name = AttrOf(tag, "name"), fmla = AttrOf(tag, "fmla");
  if (!name || !fmla || fmla->substr(0, 3) != "val") return;
  int slot = 0;
  if (*name == "adj" || *name == "adj1") {
    slot = 1;
  } else if (name->size() == 4 && name->substr(0, 3) == "adj" && (*name)[3] >= '2' && (*name)[3] <= '9') {
    slot = (*name)[3] - '0';
  }
  // The number starts after "val" and its blank; a formula that stops before it gives 0.
  const double value = fmla->size() > 4 ? xml_number::LeadingNumber(fmla->substr(4)) : 0;
  if (slot) geometry_->SetAdjust(slot, Saturate(value));
}

_XML_Prog_Hcy* _7_Geo_Hcy::ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) {
  switch (which) {
    case kAvLst:
      if (tag->IsTag(c_a_gd)) Parse_ShapeGuide(tag);
      break;
    case kPathLst:
      // An empty path draws nothing: it is passed over.
      if (!tag->IsTag(c_a_path) || tag->IsEmptyTag()) break;
      current_ = _PATH::New(app(), err);
      if (*err) return at;
      current_w_ = current_h_ = -1;
      if (AttrOf(tag, "w") && AttrOf(tag, "h")) {
        current_w_ = _XML_Value::ToInt(AttrOf(tag, "w"), -1);
        current_h_ = _XML_Value::ToInt(AttrOf(tag, "h"), -1);
      }
      return Enter(at, kPath, tag, err);
    case kPath: {
      if (tag->IsTag(c_a_close)) {
        current_->Close(err);
        break;
      }
      const int kind = tag->IsTag(c_a_moveTo)       ? kMove
                       : tag->IsTag(c_a_lnTo)       ? kLine
                       : tag->IsTag(c_a_cubicBezTo) ? kCubic
                       : tag->IsTag(c_a_quadBezTo)  ? kQuad
                                                    : 0;
      if (!kind || tag->IsEmptyTag())
        break;  // arcs add nothing: the next segment starts where this one began
      segment_ = kind;
      points_ = 0;
      return Enter(at, kSegment, tag, err);
    }
    case kSegment:
      if (tag->IsTag(c_a_pt) && points_ < 3) {
        px_[points_] = _XML_Value::ToInt(AttrOf(tag, "x"), 0);
        py_[points_] = _XML_Value::ToInt(AttrOf(tag, "y"), 0);
        ++points_;
      }
      break;
  }
  return at->Skip(tag, err);
}

void _7_Geo_Hcy::AddSegment(int* err) {
  _PATH* path = current_.get();
  const int needed = segment_ == kCubic ? 3 : segment_ == kQuad ? 2 : 1;
  if (!path || points_ < needed) return;  // a segment short of points adds nothing
  if (segment_ == kMove) return path->MoveTo(px_[0], py_[0], err);
  if (path->Length() == 0) {
    path->MoveTo(0, 0, err);
    if (*err) return;
  }
  switch (segment_) {
    case kLine:
      return path->LineTo(px_[0], py_[0], err);
    case kCubic:
      return path->CurveTo(px_[0], py_[0], px_[1], py_[1], px_[2], py_[2], err);
    case kQuad: {
      // The cubic of a quadratic: controls two thirds of the way towards its control point.
      const int64_t x0 = path->LastX(), y0 = path->LastY();
      auto third = [](int64_t from, int64_t to) { return ClampToInt(from + (to - from) * 2 / 3); };
      return path->CurveTo(third(x0, px_[0]), third(y0, py_[0]), third(px_[1], px_[0]), third(py_[1], py_[0]),
                           px_[1], py_[1], err);
    }
  }
}

void _7_Geo_Hcy::EndPathList(int* err) {
  int width = -1, height = -1;
  for (const ListedPath& p : paths_) width = std::max(width, p.width), height = std::max(height, p.height);
  Ref<_PATH> list = _PATH::New(app(), err);
  if (*err) return;
  for (ListedPath& p : paths_) {
    if (p.path->Length() == 0) continue;
    p.path->Sizing(p.width, p.height, width, height);
    list->Append(*p.path, err);
    if (*err) return;
  }
  paths_.Clear();
  if (list->Length() == 0 || width <= 0 || height <= 0) return;
  geometry_->SetClientPath(list.get());
  geometry_->SetGeometryBox(geometry_->Left(), geometry_->Top(), width, height);
}

void _7_Geo_Hcy::NestedEnded(int which, int* err) {
  if (!geometry_) return;
  if (which == kSegment) return AddSegment(err);
  if (which == kPathLst) return EndPathList(err);
  if (which != kPath || !current_) return;
  int w = current_w_, h = current_h_;
  if (w <= 0 || h <= 0) current_->GetSize(w, h);
  paths_.Add({std::move(current_), std::max(w, 1), std::max(h, 1)}, err);
  current_.reset();
}

}  // namespace zq
