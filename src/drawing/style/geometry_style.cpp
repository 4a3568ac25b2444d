/*
 * Decides when two geometry records count as equal and builds a shape's custom outline from
 * OfficeArt arrays. Segment entries steer the work: they draw, move, close or pass over vertices,
 * and the point reader hands the vertices out in order, so an entry that took the wrong number
 * would shift all later ones. The path is built aside and joins the record only when the whole
 * walk succeeds.
 */
#include "drawing/style/geometry_style.h"

#include <cstdlib>

#include "base/io/byte_cursor.h"

namespace zq {
namespace {

// OfficeArt arrays: a 16-bit element count, a 16-bit allocated count, a 16-bit element size,
// then the elements.
constexpr int kArrayHeader = 6;
/// Segment arrays of at most this many bytes hold no segment.
constexpr size_t kShortSegmentArray = 10;

enum SegmentKind { kLine = 0, kCurve = 1, kMove = 2, kClose = 3, kEnd = 4, kEscape = 5, kClientEscape = 6 };

struct VertexReader {
  ByteCursor in;
  int element;  // 4: two 16-bit values, 8: two 32-bit values
  // Points not yet handed out. NewClientPath has checked that the buffer holds this many, so the
  // count alone guards the reads.
  int64_t left;

  bool Next(int& x, int& y) {
    if (left <= 0) return false;
    --left;
    if (element == 8) {
      x = in.I32(), y = in.I32();
    } else {
      x = in.I16(), y = in.I16();
    }
    return true;
  }
  bool Skip(int64_t n) {
    if (n > left) return false;
    left -= n;
    in.Skip(n * element);
    return true;
  }
};

}  // namespace

void _GEOMETRY_STYLE::destruct() {
  client_path_.reset();
  _HASH_ITEM::destruct();
}

int _GEOMETRY_STYLE::HashKey() {
  // Unsigned addition lets the sum wrap. With both values unset, twice 0x80808080 wraps to
  // 0x01010100 and the key is 0x101; two small positive values summing to less than 0x10000 give
  // key 0.
  const uint32_t sum = static_cast<uint32_t>(adjust_[0]) + static_cast<uint32_t>(adjust_[1]);
  return static_cast<int32_t>(sum) >> 16;
}

bool _GEOMETRY_STYLE::IsUseAdj() const {
  for (int v : adjust_)
    if (v != c_AdjNotSet) return true;
  return false;
}

int _GEOMETRY_STYLE::Compare(_HASH_ITEM* item) {
  auto* other = static_cast<_GEOMETRY_STYLE*>(item);
  // A record with an outline differs even from itself; -1 says only unequal and gives no order.
  if (!other || client_path_ || other->client_path_) return -1;
  if (left_ != other->left_ || top_ != other->top_ || right_ != other->right_ || bottom_ != other->bottom_)
    return -1;
  for (int i = 0; i < kAdjustCount; ++i)
    if (adjust_[i] != other->adjust_[i]) return -1;
  for (int i = 0; i < 2; ++i)
    if (extra_[i] != other->extra_[i]) return -1;
  for (int i = 0; i < kFlagCount; ++i)
    if (flags_[i] != other->flags_[i]) return -1;
  return 0;
}

void _GEOMETRY_STYLE::NewClientPath(std::span<const uint8_t> vertices, std::span<const uint8_t> segments,
                                    int* err) {
  *err = ERR_OK;
  // An outline already held is kept, so a second call changes nothing until SetClientPath(nullptr)
  // has removed it.
  if (vertices.size() < kArrayHeader + 1 || client_path_) return;
  if (!segments.empty() && segments.size() <= kShortSegmentArray) return;

  ByteCursor vin(vertices);
  const int64_t count = vin.U16();
  vin.Skip(2);
  int element = vin.I16();
  // A negative size is four times the real one: -16 means 4 bytes, -32 means 8. Anything but 8 is
  // then read as 4.
  if (element < 0) element = std::abs(element) / 4;
  if (element != 8) element = 4;
  if (count * element + kArrayHeader > static_cast<int64_t>(vertices.size())) return;
  VertexReader points{vin, element, count};

  ByteCursor sin(segments);
  int64_t steps = count;
  int step = 0;
  if (!segments.empty()) {
    steps = sin.U16();
    sin.Skip(2);
    const int stored = sin.U16();
    step = stored == 0xFFF0 || stored == 4 ? 4 : 2;
    if (steps < 1 || steps * step + kArrayHeader > static_cast<int64_t>(segments.size())) return;
  }

  Ref<_PATH> path = _PATH::New(app(), count > 0 ? static_cast<int>(count) : 1, err);
  if (!path) return;
  client_path_closed_ = false;
  int status = ERR_OK;
  int x = 0, y = 0;
  for (int64_t done = 0; done < steps && status == ERR_OK; ++done) {
    if (segments.empty()) {
      if (!points.Next(x, y)) break;
      if (done == 0)
        path->MoveTo(x, y, &status);
      else
        path->LineTo(x, y, &status);
      continue;
    }
    const int entry = sin.U16();
    if (step == 4) sin.Skip(2);
    // The top three bits choose the kind and the low 13 hold a count: 0x2002 is kind 1 with count
    // 2, two curves that take six points.
    const int kind = entry >> 13, repeat = entry & 0x1FFF;
    switch (kind) {
      case kLine:
        for (int i = 0; i < repeat && status == ERR_OK; ++i) {
          if (!points.Next(x, y))
            status = ERR_CORRUPT;
          else
            path->LineTo(x, y, &status);
        }
        break;
      case kCurve:
        for (int i = 0; i < repeat && status == ERR_OK; ++i) {
          int x1, y1, x2, y2;
          // Tested for all three points at once, because the calls below ignore the result of
          // Next.
          if (points.left < 3) {
            status = ERR_CORRUPT;
            break;
          }
          points.Next(x1, y1), points.Next(x2, y2), points.Next(x, y);
          path->CurveTo(x1, y1, x2, y2, x, y, &status);
        }
        break;
      case kMove:
        if (!points.Next(x, y))
          status = ERR_CORRUPT;
        else
          path->MoveTo(x, y, &status);
        break;
      case kClose:
        if (repeat != 1) {
          status = ERR_FAILED;
        } else {
          path->Close(&status);
          client_path_closed_ = true;
        }
        break;
      case kEscape:
      case kClientEscape:
        // Arcs, quadratic curves and the like own vertices (the count in the low byte); they are
        // not drawn, but later segments must take the points after them.
        if (!points.Skip(entry & 0xFF)) status = ERR_CORRUPT;
        break;
      // kEnd lands here too and does not stop the walk; the entry count does.
      default:
        break;
    }
  }
  if (status == ERR_NO_MEMORY) {
    *err = status;
    return;
  }
  // An outline whose segments make no point is still the shape's outline: it draws nothing.
  if (status == ERR_OK) client_path_ = std::move(path);
}

}  // namespace zq
