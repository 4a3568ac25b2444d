// EMF: the header, the world transform, the window and viewport kept per item, and the records.
#include <cmath>

#include "base/numbers/saturate.h"
#include "graphics/metafile/player.h"

namespace zq {
namespace {

constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kEpsSignature = 0x46535045;
// Upper limit on the characters of one text record; ParseItem tests it before it reserves memory
// for them.
constexpr int kMaxStringChars = 102400;
constexpr int kRopSourceCopy = 0x00CC0020;
// A header this long ends with the reference device's size in micrometres.
constexpr uint32_t kHeaderWithMicrometres = 108;

// Record type numbers of the EMF format. The 16-bit poly records 85 to 89 stand in the same order
// as their 32-bit twins 2 to 6, and ParseItem counts on that to turn one into the other.
enum EmfRecord : uint32_t {
  EMR_HEADER = 1,
  EMR_POLYBEZIER = 2,
  EMR_POLYGON = 3,
  EMR_POLYLINE = 4,
  EMR_POLYBEZIERTO = 5,
  EMR_POLYLINETO = 6,
  EMR_POLYPOLYLINE = 7,
  EMR_POLYPOLYGON = 8,
  EMR_SETWINDOWEXTEX = 9,
  EMR_SETWINDOWORGEX = 10,
  EMR_SETVIEWPORTEXTEX = 11,
  EMR_SETVIEWPORTORGEX = 12,
  EMR_EOF = 14,
  EMR_SETMAPMODE = 17,
  EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SETROP2 = 20,
  EMR_SETSTRETCHBLTMODE = 21,
  EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24,
  EMR_SETBKCOLOR = 25,
  EMR_OFFSETCLIPRGN = 26,
  EMR_MOVETOEX = 27,
  EMR_EXCLUDECLIPRECT = 29,
  EMR_INTERSECTCLIPRECT = 30,
  EMR_SCALEVIEWPORTEXTEX = 31,
  EMR_SCALEWINDOWEXTEX = 32,
  EMR_SAVEDC = 33,
  EMR_RESTOREDC = 34,
  EMR_SETWORLDTRANSFORM = 35,
  EMR_MODIFYWORLDTRANSFORM = 36,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43,
  EMR_ROUNDRECT = 44,
  EMR_ARC = 45,
  EMR_CHORD = 46,
  EMR_PIE = 47,
  EMR_LINETO = 54,
  EMR_ARCTO = 55,
  EMR_POLYDRAW = 56,
  EMR_SETARCDIRECTION = 57,
  EMR_BEGINPATH = 59,
  EMR_ENDPATH = 60,
  EMR_CLOSEFIGURE = 61,
  EMR_FILLPATH = 62,
  EMR_STROKEANDFILLPATH = 63,
  EMR_STROKEPATH = 64,
  EMR_SELECTCLIPPATH = 67,
  EMR_ABORTPATH = 68,
  EMR_EXTSELECTCLIPRGN = 75,
  EMR_BITBLT = 76,
  EMR_STRETCHBLT = 77,
  EMR_STRETCHDIBITS = 81,
  EMR_ALPHABLEND = 114,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTA = 83,
  EMR_EXTTEXTOUTW = 84,
  EMR_POLYBEZIER16 = 85,
  EMR_POLYGON16 = 86,
  EMR_POLYLINE16 = 87,
  EMR_POLYBEZIERTO16 = 88,
  EMR_POLYLINETO16 = 89,
  EMR_POLYPOLYLINE16 = 90,
  EMR_POLYPOLYGON16 = 91,
  EMR_POLYDRAW16 = 92,
  EMR_EXTCREATEPEN = 95,
  EMR_SETLAYOUT = 115,
};

// The double of a matrix product, trunc-free: the world transform is kept in doubles.
void Multiply(const double* a, const double* b, double* out) {
  // The product is built in a local array because SetTransform passes the world matrix as an
  // operand and as the output; writing straight to `out` would spoil elements still to be read.
  // Points are row vectors, so the result applies `a` first and then `b`.
  double r[6];
  r[0] = a[0] * b[0] + a[1] * b[2];
  r[1] = a[0] * b[1] + a[1] * b[3];
  r[2] = a[2] * b[0] + a[3] * b[2];
  r[3] = a[2] * b[1] + a[3] * b[3];
  r[4] = a[4] * b[0] + a[5] * b[2] + b[4];
  r[5] = a[4] * b[1] + a[5] * b[3] + b[5];
  for (int i = 0; i < 6; ++i) out[i] = r[i];
}

}  // namespace

// The base comes first, and the transform is made only when it succeeded. ChangeTransform copies
// dc_.transform without a test, so one has to exist before the first record is played.
void _EMF_DECODER::Construct(bool file, int* err) {
  _EMF_BASE_DECODER::Construct(false, file, err);
  if (!*err) dc_.transform = _EMF_TRANSFORM::New(app(), err);
}

// Points go through the whole world transform; sizes through its scale.
int _EMF_DECODER::X(int x, int y) const {
  // Both source coordinates go into each result because the matrix may rotate or shear. Without a
  // world transform the integer is returned as it is, with no trip through doubles.
  return dc_.has_world ? Saturate(x * dc_.world[0] + y * dc_.world[2] + dc_.world[4]) : x;
}
int _EMF_DECODER::Y(int x, int y) const {
  return dc_.has_world ? Saturate(x * dc_.world[1] + y * dc_.world[3] + dc_.world[5]) : y;
}
int _EMF_DECODER::W(int w) const { return dc_.has_world ? Saturate(w * dc_.world[0]) : w; }
int _EMF_DECODER::H(int h) const { return dc_.has_world ? Saturate(h * dc_.world[3]) : h; }
// The sign of the height is dropped. The absolute value is taken on a double because the smallest
// int has no positive counterpart.
int _EMF_DECODER::FontHeight(int h) const {
  const double a = std::fabs(static_cast<double>(h));
  return dc_.has_world ? Saturate(a * std::fabs(dc_.world[3])) : Saturate(a);
}
// A pen has one width, so the vertical scale alone decides it. The scale's sign is removed so that
// a flipped picture keeps a positive width: with world[3] at -2, width 3 becomes 6.
int _EMF_DECODER::PenWidth(int w) const { return dc_.has_world ? Saturate(w * std::fabs(dc_.world[3])) : w; }

// Modes: 1 resets to the identity, 2 applies the new matrix before the current one, 3 after it, 4
// replaces it; another mode changes nothing. With a current shift of 10 and a new scale of 2, x =
// 5 becomes 5 * 2 + 10 = 20 in mode 2 and (5 + 10) * 2 = 30 in mode 3.
void _EMF_DECODER::SetTransform(double m11, double m12, double m21, double m22, double dx, double dy,
                                int mode) {
  const double n[6] = {m11, m12, m21, m22, dx, dy};
  switch (mode) {
    case 1: {
      const double identity[6] = {1, 0, 0, 1, 0, 0};
      for (int i = 0; i < 6; ++i) dc_.world[i] = identity[i];
      break;
    }
    case 2:
      Multiply(n, dc_.world, dc_.world);
      break;
    case 3:
      Multiply(dc_.world, n, dc_.world);
      break;
    case 4:
      for (int i = 0; i < 6; ++i) dc_.world[i] = n[i];
      break;
    default:
      return;
  }
  // Has to be worked out again after each change, since X, Y, W, H, FontHeight and PenWidth skip
  // the matrix when it is false. The comparison is exact, so a matrix that is only nearly the
  // identity still counts as a transform.
  dc_.has_world = !(dc_.world[0] == 1 && dc_.world[1] == 0 && dc_.world[2] == 0 && dc_.world[3] == 1 &&
                    dc_.world[4] == 0 && dc_.world[5] == 0);
}

// Changes the window or viewport on a copy and puts the copy in place afterwards. Whatever still
// holds the old transform keeps the values it was drawn with, so the shared object must not be
// edited in place. When `change` returns false the copy is dropped and the current transform
// stays.
template <class Change>
void _EMF_DECODER::ChangeTransform(Change change, int* err) {
  Ref<_EMF_TRANSFORM> copy = dc_.transform->Copy(err);
  if (*err) return;
  if (!change(copy.get())) return Fail(err, ERR_FAILED);
  dc_.transform = std::move(copy);
  // Drawing that follows must not join an item begun under the previous transform.
  EndDrawItem();
}

// Extents count only in the isotropic and anisotropic modes; in the others the call succeeds and
// does nothing, so the extents SetMapMode chose stay. The zero test on the window extents guards
// the two divisions.
template <class Change>
void _EMF_DECODER::ChangeExtents(Change change, int* err) {
  *err = ERR_OK;
  const int mode = dc_.map_mode;
  if (mode != kMapIsotropic && mode != kMapAnisotropic) return;
  ChangeTransform(
      [&](_EMF_TRANSFORM* t) {
        if (!change(t)) return false;
        if (mode == kMapIsotropic && t->wcx != 0 && t->wcy != 0) {
          // Both axes take the smaller scale; the other viewport extent shrinks, keeping its sign.
          const double sx = std::fabs(static_cast<double>(t->vcx) / t->wcx);
          const double sy = std::fabs(static_cast<double>(t->vcy) / t->wcy);
          // Example: window 100 by 100 and viewport 200 by -300 give sx = 2 and sy = 3, so the
          // viewport height becomes -2 * 100 = -200 and y still points the same way.
          if (sx < sy) t->vcy = Saturate((t->vcy < 0 ? -sx : sx) * std::fabs(static_cast<double>(t->wcy)));
          if (sy < sx) t->vcx = Saturate((t->vcx < 0 ? -sy : sy) * std::fabs(static_cast<double>(t->wcx)));
        }
        return true;
      },
      err);
}

// Modes other than isotropic and anisotropic overwrite extents set earlier. The mode is stored
// before ChangeTransform is called, and the error of that call stays local because this method has
// none to report.
void _EMF_DECODER::SetMapMode(int mode) {
  if (mode < kMapText || mode > kMapAnisotropic) return;  // no mode: refused, the current one stays
  dc_.map_mode = mode;
  if (mode == kMapIsotropic || mode == kMapAnisotropic) return;  // the extents stay as they are
  // Units per millimetre of the fixed modes 2 to 6 (tenths and hundredths of a millimetre,
  // hundredths and thousandths of an inch, twips), y growing upwards.
  static constexpr double kPerMillimetre[] = {10, 100, 100 / 25.4, 1000 / 25.4, 1440 / 25.4};
  int err = 0;
  ChangeTransform(
      [&](_EMF_TRANSFORM* t) {
        // One to one is the starting point, and it stays for text mode and for a header that gives
        // no usable reference device.
        t->wcx = t->wcy = t->vcx = t->vcy = 1;
        if (mode >= 2 && mode <= kMapTwips && device_[0] > 0 && device_[1] > 0 && micrometres_[0] > 0 &&
            micrometres_[1] > 0) {
          const double per = kPerMillimetre[mode - 2];
          // The window takes the device's size in logical units, the viewport its size in pixels.
          // In mode 2, a device 320000 micrometres wide with 1280 pixels gives 10 * 320000 / 1000
          // = 3200 units across 1280 pixels. The negative viewport height turns the y axis
          // upwards.
          t->wcx = Saturate(per * micrometres_[0] / 1000), t->wcy = Saturate(per * micrometres_[1] / 1000);
          t->vcx = device_[0], t->vcy = -device_[1];
        }
        return true;
      },
      &err);
}

void _EMF_DECODER::SetWindowOrg(int x, int y, int* err) {
  // The comma expression does both assignments and then yields true, which tells ChangeTransform
  // to keep the copy.
  ChangeTransform([&](_EMF_TRANSFORM* t) { return t->wx = x, t->wy = y, true; }, err);
}
void _EMF_DECODER::SetWindowExt(int x, int y, int* err) {
  ChangeExtents([&](_EMF_TRANSFORM* t) { return t->wcx = x, t->wcy = y, true; }, err);
}
void _EMF_DECODER::SetViewportOrg(int x, int y, int* err) {
  ChangeTransform([&](_EMF_TRANSFORM* t) { return t->vx = x, t->vy = y, true; }, err);
}
void _EMF_DECODER::SetViewportExt(int x, int y, int* err) {
  ChangeExtents([&](_EMF_TRANSFORM* t) { return t->vcx = x, t->vcy = y, true; }, err);
}
void _EMF_DECODER::OffsetWindowOrg(int dx, int dy, int* err) {
  ChangeTransform(
      [&](_EMF_TRANSFORM* t) {
        // Added in 64 bits and then clamped, so an offset near the int limits stops at the limit
        // and does not overflow.
        return t->wx = ClampToInt(int64_t{t->wx} + dx), t->wy = ClampToInt(int64_t{t->wy} + dy), true;
      },
      err);
}
void _EMF_DECODER::OffsetViewportOrg(int dx, int dy, int* err) {
  ChangeTransform(
      [&](_EMF_TRANSFORM* t) {
        return t->vx = ClampToInt(int64_t{t->vx} + dx), t->vy = ClampToInt(int64_t{t->vy} + dy), true;
      },
      err);
}
void _EMF_DECODER::ScaleWindowExt(int xn, int xd, int yn, int yd, int* err) {
  ChangeExtents(
      [&](_EMF_TRANSFORM* t) {
        // A zero divisor fails the whole call through ChangeTransform, with neither axis changed.
        // In the modes that ignore extents this test is not reached.
        if (xd == 0 || yd == 0) return false;
        // Two 32-bit factors fit a 64-bit product, so only the quotient needs clamping. The
        // product comes before the division to keep precision: 100 * 2 / 3 gives 66, while
        // dividing first would give 0 for 2 / 3.
        t->wcx = ClampToInt(int64_t{t->wcx} * xn / xd), t->wcy = ClampToInt(int64_t{t->wcy} * yn / yd);
        return true;
      },
      err);
}
void _EMF_DECODER::ScaleViewportExt(int xn, int xd, int yn, int yd, int* err) {
  ChangeExtents(
      [&](_EMF_TRANSFORM* t) {
        if (xd == 0 || yd == 0) return false;
        t->vcx = ClampToInt(int64_t{t->vcx} * xn / xd), t->vcy = ClampToInt(int64_t{t->vcy} * yn / yd);
        return true;
      },
      err);
}

bool _EMF_DECODER::Checker(int* err) {
  *err = ERR_OK;
  // ParseHeader seeks to this offset, so the header is read from the first byte.
  next_record_ = 0;
  return true;
}

// Reads the header, keeps its frame and reference device for FrameToDevice and SetMapMode, and
// moves next_record_ to the first record after it. Returns the header's size, or 0 with an error.
// The fixed part ends at byte 88: 8 for type and size, 32 for bounds and frame, 4 for the
// signature, 28 skipped, 16 for the device.
int _EMF_DECODER::ParseHeader(int* err) {
  *err = ERR_OK;
  in_.Seek(next_record_);
  in_.U32();  // type
  const uint32_t size = in_.U32();
  in_.Skip(16);  // bounds
  for (int& f : frame_) f = in_.I32();
  const uint32_t signature = in_.U32();
  if (!in_.Ok() || (signature != kEmfSignature && signature != kEpsSignature) || size < 88 ||
      size > in_.Size())
    return Fail(err, ERR_CORRUPT, 0);
  // The reference device, in pixels and in millimetres (micrometres when the header has them).
  in_.Skip(28);
  for (int& d : device_) d = in_.I32();
  // Millimetres become micrometres, 320 giving 320000. The product is made in 64 bits because the
  // header may hold any 32-bit number.
  for (int& m : micrometres_) m = ClampToInt(int64_t{in_.I32()} * 1000);
  if (size >= kHeaderWithMicrometres) {
    in_.Skip(12);
    const int ux = in_.I32(), uy = in_.I32();
    // Taken only as a pair: if one of them is not positive, both axes keep the values made from
    // millimetres.
    if (ux > 0 && uy > 0) micrometres_[0] = ux, micrometres_[1] = uy;
  }
  if (!in_.Ok()) return Fail(err, ERR_CORRUPT, 0);
  next_record_ += size;
  return static_cast<int>(size);
}

// Turns a frame coordinate in hundredths of a millimetre into reference pixels; axis 0 is x and 1
// is y. With 1280 pixels over 320000 micrometres, 16000 becomes 16000 * 10 * 1280 / 320000 = 640.
// Results beyond 32 bits are clamped.
int _EMF_DECODER::FrameToDevice(int v, int axis) const {
  // A header without a reference device leaves the frame as it is.
  if (device_[axis] <= 0 || micrometres_[axis] <= 0) return v;
  // Any 32-bit frame and device: the product needs more than 64 bits.
  const __int128 pixels = static_cast<__int128>(v) * 10 * device_[axis] / micrometres_[axis];
  return pixels > INT32_MAX ? INT32_MAX : pixels < INT32_MIN ? INT32_MIN : static_cast<int>(pixels);
}

Ref<_EMF_CLIP> _EMF_DECODER::NewRegionClip(Ref<_REGION> region, int* err) {
  // Region records hold device pixels: neither the world transform nor the window moves them.
  Ref<_EMF_CLIP> clip = _EMF_CLIP::New(app(), std::move(region), nullptr, err);
  if (clip) clip->Transform(nullptr);
  return clip;
}

void _EMF_DECODER::FinishBounds() {
  // The content's bounds must be known first, since the frame is compared with them and then
  // merged into them.
  drawing_->CalcBoundRect(true);
  // A drawing whose content is about the size of the header's frame (within 40 % in width or in
  // height) keeps the frame's margins; otherwise it is fitted to its content.
  // The frame is in hundredths of a millimetre; the items in the reference device's pixels.
  int frame[4];
  // The frame is stored left, top, right, bottom, so an even index belongs to the x axis and an
  // odd one to y.
  for (int i = 0; i < 4; ++i) frame[i] = _EMF_TRANSFORM::Scale(FrameToDevice(frame_[i], i % 2));
  const int64_t fw = int64_t{frame[2]} - frame[0], fh = int64_t{frame[3]} - frame[1];
  const int64_t dw = int64_t{drawing_->right} - drawing_->left,
                dh = int64_t{drawing_->bottom} - drawing_->top;
  // Tells whether `d` differs from the frame length `f` by less than 40 % of `f`. For a frame of
  // 1000 a drawing of 700 is near (300 < 400) and one of 500 is not. A frame of zero or negative
  // length is near nothing.
  auto near = [](int64_t f, int64_t d) {
    const int64_t gap = f > d ? f - d : d - f;
    return gap < static_cast<int64_t>(0.4 * static_cast<double>(f));
  };
  if (near(fw, dw) || near(fh, dh)) {
    // The bounds only grow here: an edge of the frame that lies inside the content leaves the
    // content's edge alone.
    if (frame[0] < drawing_->left) drawing_->left = frame[0];
    if (frame[1] < drawing_->top) drawing_->top = frame[1];
    if (frame[2] > drawing_->right) drawing_->right = frame[2];
    if (frame[3] > drawing_->bottom) drawing_->bottom = frame[3];
  }
}

// Plays the record at record_start_, with in_ standing at its type. Returns the record's size, or
// 0 for a record refused as corrupt. Sizes and offsets in a record count from its start, including
// the 8 bytes of type and size.
int _EMF_DECODER::ParseItem(int* err) {
  *err = ERR_OK;
  const uint32_t type = in_.U32();
  const uint32_t size = in_.U32();
  // A size below 8 could not cover its own two fields: `size - 8` below would wrap around, and a
  // size of 0 would leave next_record_ on the same record.
  if (!in_.Ok() || size < 8 || size % 4 != 0 || size > in_.Size() - record_start_)
    return Fail(err, ERR_CORRUPT, 0);
  next_record_ = record_start_ + size;
  // The cursor covers this record's payload alone, so a wrong count inside it cannot run into the
  // next record.
  ByteCursor r = ByteCursor(in_.Rest().first(size - 8));
  auto bad = [&]() { return Fail(err, ERR_CORRUPT, 0); };
  auto point = [&](bool small, int* x, int* y) {
    // Both coordinates are read before either is mapped, because X and Y each need the pair.
    const int px = small ? r.I16() : r.I32();
    const int py = small ? r.I16() : r.I32();
    *x = X(px, py), *y = Y(px, py);
  };
  switch (type) {
    case EMR_EOF:
      end_ = true;
      break;
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16: {
      const bool small = type >= EMR_POLYBEZIER16;
      // Brings a 16-bit record to its 32-bit number, so that the calls below are written once: 87
      // - 85 + 2 = 4, a polyline.
      const uint32_t kind = small ? type - EMR_POLYBEZIER16 + EMR_POLYBEZIER : type;
      r.Skip(16);
      const int64_t count = r.U32();
      // The 28 bytes are type and size, the 16 of bounds and the count. Five 16-bit points need 28
      // + 4 * 5 = 48 bytes. The count is held in 64 bits so that a large one cannot wrap and pass
      // the test.
      if (count <= 0 || 28 + (small ? 4 : 8) * count > size) return bad();
      // Points come off the cursor one after another, so the index is ignored and the receiver
      // must ask for them in order, once each.
      auto next = [&](int, int* x, int* y) { point(small, x, y); };
      const int n = static_cast<int>(count);
      if (kind == EMR_POLYBEZIER) PolyBezier(false, n, next, err);
      if (kind == EMR_POLYBEZIERTO) PolyBezier(true, n, next, err);
      if (kind == EMR_POLYGON) Poly(true, true, false, n, next, err);
      if (kind == EMR_POLYLINE) Poly(false, false, false, n, next, err);
      if (kind == EMR_POLYLINETO) Poly(false, false, true, n, next, err);
      break;
    }
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16: {
      const bool small = type >= EMR_POLYPOLYLINE16;
      const bool polygon = type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16;
      r.Skip(16);
      const int64_t polys = r.U32();
      // The record's own total of points is skipped; the sum of the counts is used in its place,
      // as those are what the loop below draws from.
      r.U32();
      if (polys <= 0 || 32 + 4 * polys > size) return bad();
      ByteCursor counts = r.Sub(4 * polys);
      int64_t total = 0;
      for (int64_t i = 0; i < polys; ++i) total += counts.U32();
      // Two figures of 3 and 4 points in 16 bits need 32 + 4 * 2 + 4 * 7 = 68 bytes. Checked for
      // all figures before the first is drawn.
      if (32 + 4 * polys + (small ? 4 : 8) * total > size) return bad();
      // The counts are read twice, once for the sum and once for drawing.
      counts.Seek(0);
      for (int64_t i = 0; i < polys && !*err; ++i) {
        const int n = static_cast<int>(counts.U32());
        // An empty figure has no points to read, so the cursor is already at the next one.
        if (n == 0) continue;
        if (!polygon && i > 0) EndDrawItem();  // each polyline is its own open figure
        Poly(
            polygon, polygon, false, n, [&](int, int* x, int* y) { point(small, x, y); }, err);
      }
      break;
    }
    case EMR_POLYDRAW:
    case EMR_POLYDRAW16: {
      const bool small = type == EMR_POLYDRAW16;
      r.Skip(16);
      const int64_t count = r.U32();
      if (count <= 0 || 28 + (small ? 5 : 9) * count > size) return bad();
      // The points lie together, followed by one type byte for each. Two cursors walk them side by
      // side and have to advance by the same number of entries.
      ByteCursor points = r.Sub((small ? 4 : 8) * count);
      ByteCursor types = r.Sub(count);
      _PATH* path = UseDrawItem(false, err);  // only stroked
      if (*err) return 0;
      int x = 0, y = 0;
      for (int64_t i = 0; i < count && !*err;) {
        const int px = small ? points.I16() : points.I32(), py = small ? points.I16() : points.I32();
        x = X(px, py), y = Y(px, py);
        const int t = types.U8();
        if (i == 0 || (t & 7) == 6) {
          path->MoveTo(x, y, err);
          ++i;
        } else if ((t & 7) == 2) {
          path->LineTo(x, y, err);
          if (t & 1) path->SetClose(err);
          ++i;
        } else if ((t & 7) == 4 && i + 2 < count) {
          // A curve uses three points: the first, read above, and this one are the controls, the
          // third is the end.
          const int qx = small ? points.I16() : points.I32(), qy = small ? points.I16() : points.I32();
          const int ex = small ? points.I16() : points.I32(), ey = small ? points.I16() : points.I32();
          // The second point's type is read only to keep the types in step with the points; the
          // low bit of the third closes the figure.
          types.U8();
          const int t3 = types.U8();
          path->CurveTo(x, y, X(qx, qy), Y(qx, qy), X(ex, ey), Y(ex, ey), err);
          if (t3 & 1) path->SetClose(err);
          i += 3;
        } else {
          ++i;
        }
      }
      break;
    }
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX: {
      if (size != 16) return bad();
      // The declarators are evaluated from left to right, which fixes the order of the reads; as
      // arguments of one call their order would be open. The values go on without the world
      // transform, which does not apply to the window or viewport.
      const int a = r.I32(), b = r.I32();
      if (type == EMR_SETWINDOWEXTEX) SetWindowExt(a, b, err);
      if (type == EMR_SETWINDOWORGEX) SetWindowOrg(a, b, err);
      if (type == EMR_SETVIEWPORTEXTEX) SetViewportExt(a, b, err);
      if (type == EMR_SETVIEWPORTORGEX) SetViewportOrg(a, b, err);
      break;
    }
    case EMR_SETMAPMODE:
    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETTEXTALIGN:
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR:
    case EMR_SETARCDIRECTION:
    case EMR_SETLAYOUT: {
      if (size != 12) return bad();
      const int v = r.I32();
      EmfDcState& s = State();
      if (type == EMR_SETMAPMODE) SetMapMode(v);
      if (type == EMR_SETBKMODE) s.bk_mode = v;
      if (type == EMR_SETPOLYFILLMODE) s.fill_mode = v;
      if (type == EMR_SETROP2) s.rop2 = v;
      if (type == EMR_SETSTRETCHBLTMODE) s.stretch_mode = v;
      if (type == EMR_SETTEXTALIGN) s.text_align = v;
      // A colour takes the low three bytes; the top one is cleared so that it cannot disturb the
      // value.
      if (type == EMR_SETTEXTCOLOR) s.text_colour = v & 0xFFFFFF;
      if (type == EMR_SETBKCOLOR) s.bk_colour = v & 0xFFFFFF;
      if (type == EMR_SETLAYOUT) s.layout = v;
      break;
    }
    case EMR_OFFSETCLIPRGN:
    case EMR_MOVETOEX:
    case EMR_LINETO: {
      if (size != 16) return bad();
      if (type == EMR_OFFSETCLIPRGN) {
        // A distance: scaled by the world, never moved by its offset.
        const int dx = r.I32(), dy = r.I32();
        OffsetClipRegion(W(dx), H(dy), err);
        break;
      }
      int x, y;
      point(false, &x, &y);
      if (type == EMR_MOVETOEX) MoveTo(x, y);
      if (type == EMR_LINETO) LineTo(x, y, err);
      break;
    }
    case EMR_EXCLUDECLIPRECT:
      if (size != 24) return bad();
      break;
    case EMR_INTERSECTCLIPRECT:
    case EMR_ELLIPSE:
    case EMR_RECTANGLE:
    case EMR_ROUNDRECT: {
      if (type == EMR_ROUNDRECT ? size < 24 : size != 24) return bad();
      int l, t, rr, b;
      point(false, &l, &t);
      point(false, &rr, &b);
      if (type == EMR_INTERSECTCLIPRECT) IntersectClipRect(l, t, rr, b, err);
      if (type == EMR_ELLIPSE) Ellipse(l, t, rr, b, err);
      if (type == EMR_RECTANGLE) Rectangle(l, t, rr, b, err);
      // The corner size comes from the box, a fifth of each side: a box of 100 by 50 gets 20 by
      // 10. The differences are taken in 64 bits because the mapped corners may lie at opposite
      // ends of the int range.
      if (type == EMR_ROUNDRECT)
        RoundRectangle(l, t, rr, b, ClampToInt((int64_t{rr} - l) / 5), ClampToInt((int64_t{b} - t) / 5), err);
      break;
    }
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: {
      if (size != 24) return bad();
      const int xn = r.I32(), xd = r.I32(), yn = r.I32(), yd = r.I32();
      if (type == EMR_SCALEWINDOWEXTEX)
        ScaleWindowExt(xn, xd, yn, yd, err);
      else
        ScaleViewportExt(xn, xd, yn, yd, err);
      break;
    }
    case EMR_SAVEDC:
      if (size != 8) return bad();
      SaveDC(err);
      break;
    case EMR_RESTOREDC:
      if (size < 12) return bad();
      RestoreDC(err);
      break;
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM: {
      // Six floats after the 8 bytes make 32; the modifying record adds its mode behind them,
      // which is why the matrix is read first.
      if (size < (type == EMR_SETWORLDTRANSFORM ? 32u : 36u)) return bad();
      double m[6];
      for (double& v : m) v = r.F32();
      const int mode = type == EMR_SETWORLDTRANSFORM ? 4 : r.I32();
      // An infinite or undefined element would stay in the world transform and spoil every point
      // mapped through it, so the record is refused before SetTransform sees it.
      for (double v : m)
        if (!std::isfinite(v)) return bad();
      SetTransform(m[0], m[1], m[2], m[3], m[4], m[5], mode);
      // SetTransform does not end the item itself, so it is done here, as ChangeTransform does for
      // the window and viewport.
      EndDrawItem();
      break;
    }
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
      if (size != 12) return bad();
      if (type == EMR_SELECTOBJECT)
        SelectObject(r.I32());
      else
        DeleteObject(r.I32());
      break;
    case EMR_CREATEPEN: {
      if (size != 28) return bad();
      const int index = r.I32(), style = r.I32(), width = r.I32();
      // The width is stored as a point, and its y has no meaning for a pen.
      r.I32();
      const int colour = r.I32() & 0xFFFFFF;
      Ref<_EMF_PEN> pen = _EMF_PEN::New(app(), style, PenWidth(width), colour, false, BS_SOLID, err);
      if (!*err) AddObject(std::move(pen), index, err);
      break;
    }
    case EMR_EXTCREATEPEN: {
      if (size < 52) return bad();
      const int index = r.I32();
      r.Skip(16);
      const int style = r.I32(), width = r.I32(), brush_style = r.I32(), colour = r.I32() & 0xFFFFFF;
      Ref<_EMF_PEN> pen = _EMF_PEN::New(app(), style, PenWidth(width), colour, true, brush_style, err);
      if (!*err) AddObject(std::move(pen), index, err);
      break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
      if (size != 24) return bad();
      const int index = r.I32(), style = r.I32(), colour = r.I32() & 0xFFFFFF, hatch = r.I32();
      Ref<_EMF_BRUSH> brush = _EMF_BRUSH::New(app(), style, colour, hatch, nullptr, err);
      if (!*err) AddObject(std::move(brush), index, err);
      break;
    }
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
    case EMR_ARCTO: {
      // Four points after the 8 bytes: two corners of the box, then the points that give the start
      // and the end of the arc.
      if (size != 40) return bad();
      int l, t, rr, b, x1, y1, x2, y2;
      point(false, &l, &t);
      point(false, &rr, &b);
      point(false, &x1, &y1);
      point(false, &x2, &y2);
      const ArcKind kind = type == EMR_ARC     ? kArc
                           : type == EMR_CHORD ? kChord
                           : type == EMR_PIE   ? kPie
                                               : kArcTo;
      Arc(kind, l, t, rr, b, x1, y1, x2, y2, err);
      break;
    }
    case EMR_BEGINPATH:
      BeginPath(err);
      break;
    case EMR_ENDPATH:
      EndPath();
      break;
    case EMR_CLOSEFIGURE:
      CloseFigure(err);
      break;
    case EMR_FILLPATH:
      // The two flags ask for filling and for stroking, in that order.
      FillPath(true, false, err);
      break;
    case EMR_STROKEANDFILLPATH:
      FillPath(true, true, err);
      break;
    case EMR_STROKEPATH:
      FillPath(false, true, err);
      break;
    case EMR_SELECTCLIPPATH:
      SelectClipPath(err);
      break;
    case EMR_ABORTPATH:
      AbortPath();
      break;
    case EMR_EXTSELECTCLIPRGN: {
      if (size < 16) return bad();
      const int64_t data_size = r.U32();
      const int mode = r.I32();
      // The 16 bytes are type, size, data size and mode; the region data has to fit behind them.
      if (data_size + 16 > size) return bad();
      Ref<_REGION> region;
      // Without data the region stays null and the mode alone goes to SelectClipRegion.
      if (data_size > 0) {
        r.Skip(8);
        const int64_t count = r.U32();
        r.Skip(20);
        // The region data opens with a 32-byte header, of which only the rectangle count is used,
        // then holds 16 bytes for each rectangle. Two rectangles need 16 * 2 + 32 = 64 bytes.
        if (count <= 0 || 16 * count + 32 > data_size) return bad();
        region = _REGION::New(app(), err);
        for (int64_t i = 0; i < count && !*err; ++i) {
          const int l = r.I32(), t = r.I32(), rr = r.I32(), b = r.I32();
          // The corners are put in order first, so a rectangle stored with its right edge before
          // its left still covers its area. They are not passed through X and Y, since region data
          // is in device pixels.
          Ref<_REGION> band =
              _REGION::New(app(), l < rr ? l : rr, t < b ? t : b, l < rr ? rr : l, t < b ? b : t, err);
          if (!*err) region->OrRegion(*band, err);
        }
        if (*err) return 0;
        region->CalcBoundRect();
      }
      SelectClipRegion(mode, std::move(region), err);
      break;
    }
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_ALPHABLEND:
    case EMR_STRETCHDIBITS: {
      // A plain bit copy stores no source size; -1 marks it as not given.
      int xd, yd, cxd, cyd, rop, xs, ys, cxs = -1, cys = -1;
      int64_t off_bmi, off_bits, cb_bits;
      double m[6] = {1, 0, 0, 1, 0, 0};
      r.Skip(16);
      if (type == EMR_STRETCHDIBITS) {
        if (size < 80) return bad();
        // This record keeps the source size here and the destination size at its end, while the
        // other three give the destination size right after its position.
        xd = r.I32(), yd = r.I32(), xs = r.I32(), ys = r.I32(), cxs = r.I32(), cys = r.I32();
        off_bmi = r.U32();
        r.U32();
        off_bits = r.U32(), cb_bits = r.U32();
        r.U32();
        rop = r.I32(), cxd = r.I32(), cyd = r.I32();
      } else {
        // A blend is laid out as a stretched copy, its blend function where the raster operation
        // stands: the bitmap is copied with its constant opacity and, when it has one, its alpha.
        if (size < (type == EMR_BITBLT ? 100u : 108u)) return bad();
        xd = r.I32(), yd = r.I32(), cxd = r.I32(), cyd = r.I32(), rop = r.I32(), xs = r.I32(), ys = r.I32();
        for (double& v : m) v = r.F32();
        r.Skip(8);
        off_bmi = r.U32();
        r.U32();
        off_bits = r.U32(), cb_bits = r.U32();
        if (type == EMR_STRETCHBLT || type == EMR_ALPHABLEND) cxs = r.I32(), cys = r.I32();
        if (type == EMR_BITBLT && (W(cxd) == 0 || H(cyd) == 0)) break;
      }
      int blend = -1;  // the constant opacity of a blend, 0 to 255
      if (type == EMR_ALPHABLEND) {
        // With 0x01800000 in this field, the opacity is 0x80 = 128 and bit 24 is set, so the
        // bitmap's alpha counts too. The field is then replaced by a plain copy, since its bits
        // are no raster operation.
        blend = (rop >> 16) & 0xFF;
        next_alpha_ = ((rop >> 24) & 1) != 0;  // the bitmap's own alpha counts
        rop = kRopSourceCopy;
      }
      // Runs from the bitmap's header to the end of its pixels, in one piece. Offsets 80 and 120
      // with 400 bytes of pixels give 440, the pixels starting 40 bytes in.
      const int64_t length = off_bits + cb_bits - off_bmi;
      std::span<const uint8_t> dib;
      // A copy record may carry no bitmap, and then `dib` stays empty; a record of the DIB kind
      // has to pass the tests in any case. The header may not begin inside the record's fixed
      // fields nor after the pixels.
      if (type == EMR_STRETCHDIBITS || length > 0) {
        if (off_bmi < (type == EMR_STRETCHDIBITS ? 80 : 100) || length < 0 || off_bits < off_bmi ||
            off_bits + cb_bits > size)
          return bad();
        // Offsets count from the record's start, while Rest() begins after the 8 bytes of type and
        // size.
        dib = in_.Rest().subspan(static_cast<size_t>(off_bmi - 8), static_cast<size_t>(length));
      }
      // The far corner is found in logical units and then mapped as a point, so rotation and shift
      // act on it as on the near one. The sums are made in 64 bits and clamped.
      const int64_t xe = int64_t{xd} + cxd, ye = int64_t{yd} + cyd;
      _EMF_ITEM_IMAGE* item = CreateImageItem(X(xd, yd), Y(xd, yd), X(ClampToInt(xe), ClampToInt(ye)),
                                              Y(ClampToInt(xe), ClampToInt(ye)), xs, ys, cxs, cys, rop, dib,
                                              static_cast<int>(off_bits - off_bmi), err);
      // The flag speaks for one bitmap only; left set, it would carry over to the next image.
      next_alpha_ = false;
      if (item && blend >= 0) item->blend = blend;
      // Only the copy and blend records hold a matrix; it is tested before the item takes it. The
      // item may be null, which is why each use of it asks first.
      if (item && type != EMR_STRETCHDIBITS) {
        for (double v : m)
          if (!std::isfinite(v)) return bad();
        item->SetMatrix(m[0], m[1], m[2], m[3], m[4], m[5]);
      }
      break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
      if (size < 44) return bad();
      const int index = r.I32();
      Ref<_EMF_FONT> font = _EMF_FONT::New(app(), err);
      if (*err) return 0;
      font->height = FontHeight(r.I32());
      font->width = r.I32(), font->escapement = r.I32(), font->orientation = r.I32(), font->weight = r.I32();
      font->italic = r.U8(), font->underline = r.U8(), font->strike_out = r.U8(), font->char_set = r.U8();
      r.Skip(4);
      font->face.SetApp(app());
      // The face name is at most 32 UTF-16 units long and ends early at a zero; a shorter record
      // gives fewer.
      for (uint32_t i = 0; i < (size - 44) / 2 && i < 32; ++i) {
        const uint16_t c = r.U16();
        if (c == 0) break;
        font->face.Add(c, err);
      }
      if (!*err) AddObject(std::move(font), index, err);
      break;
    }
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW: {
      if (size < 76) return bad();
      int box[4];
      for (int& v : box) v = r.I32();
      r.Skip(12);
      const int rx = r.I32(), ry = r.I32();
      const int64_t chars = r.I32();
      const int64_t off_string = r.U32();
      r.U32();  // options
      // A text without characters is valid and draws nothing, so it is passed over before its
      // offset is tested.
      if (chars <= 0) break;
      if (chars > kMaxStringChars) return Fail(err, ERR_BAD_ARGUMENT, 0);
      const int64_t bytes = type == EMR_EXTTEXTOUTW ? 2 * chars : chars;
      // The string may not overlap the 76 bytes of fixed fields, and it has to end inside the
      // record. The wide form takes two bytes for each character, the other one.
      if (off_string < 76 || off_string + bytes > size) return bad();
      ByteCursor s =
          ByteCursor(in_.Rest().subspan(static_cast<size_t>(off_string - 8), static_cast<size_t>(bytes)));
      Array<uint16_t> text(app());
      text.Reserve(static_cast<int>(chars), err);
      if (*err) return 0;
      // The text ends at the first zero even when the record counts more characters. Bytes of the
      // narrow form are widened as they are.
      for (int64_t i = 0; i < chars; ++i) {
        const uint16_t c = type == EMR_EXTTEXTOUTW ? s.U16() : s.U8();
        if (c == 0) break;
        text.Add(c, err);
      }
      const int px = X(rx, ry), py = Y(rx, ry);
      const auto near = [](int64_t a, int64_t b) { return a - b <= 1 && b - a <= 1; };
      // The bounds are used only when their top left corner lies within one unit of the text's
      // mapped point and neither far edge is -1. Bounds 100, 50, 180, 66 fit a point at 101, 50
      // but not one at 140, 50, which is passed on without a box.
      const bool boxed = near(box[0], px) && near(box[1], py) && box[2] != -1 && box[3] != -1;
      // The bounds give the text's width too: a picture of labels alone is measured by them, not
      // by the labels' start points (which would fit it to a sliver and draw its text too large).
      const int given[4] = {box[0], box[1], box[2], box[3]};
      CreateTextItem(text.Span(), px, py, boxed ? given : nullptr, err);
      break;
    }
    default:
      break;  // skipped by its size
  }
  // Reads past the end of the record are caught here together, so the cases need not test each
  // one. An error already set by a case is kept as it is.
  if (!r.Ok() && !*err) return bad();
  return static_cast<int>(size);
}

}  // namespace zq
