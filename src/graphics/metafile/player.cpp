/*
 * Turns the bytes of a metafile into a recording of draw items, a slice of work per call.
 * DoProgress gathers the bytes, inflates them unless they are a plain file, parses records and at
 * the end publishes the recording; ERR_CONTINUE asks for another call. While records are parsed,
 * the state in dc_ holds the current pen, brush, font, clip and mapping, and drawing calls copy
 * references from it into new items of drawing_. Because items and saved states share the clip
 * with dc_, a clip is copied before it is changed in place.
 */
#include "graphics/metafile/player.h"

#include <algorithm>
#include <cstring>

#include "base/io/zlib.h"
#include "base/limits.h"
#include "base/numbers/saturate.h"
#include "base/numbers/std_lib.h"
#include "graphics/image/image_registry.h"

namespace zq {
namespace {

// Document readers put this header ahead of the zlib stream of an embedded metafile.
constexpr int kBlobHeader = 14;
// Bytes inflated per step: a large metafile spreads over the loading thread's slices.
constexpr int kInflateChunk = 8192;
/// Lines drawn one after another in one pen join into one draw item; past this many points the
/// next line starts an item of its own, so that the outline a device makes of one item stays
/// small however many records a picture holds.
constexpr int kStrokeItemPoints = 1 << 14;

// Job steps.
enum Step : int { kStepStart = 0, kStepRead = 2, kStepInflate = 1, kStepParse = 101 };

Ref<_EMF_BRUSH> SolidBrush(void* app, int style, int colour, int* err) {
  return _EMF_BRUSH::New(app, style, colour, 0, nullptr, err);
}

// A zero divisor, such as a window extent of 0, gives 0 instead of a trap. The quotient is cut
// toward zero, so -7 / 2 is -3, and then clamped to int.
int Div(int64_t a, int64_t b) { return b == 0 ? 0 : ClampToInt(a / b); }

}  // namespace

// The order of the stock arrays is the one SelectObject indexes by: brushes 0 to 4 solid and 5
// null, then pens 6 to 8 at positions 0 to 2. Expects a clear status on entry, since each step
// runs only while there is no error.
void _EMF_BASE_DECODER::Construct(bool wmf, bool file, int* err) {
  wmf_ = wmf;
  file_ = file;
  stream_.SetApp(app());
  saved_.SetApp(app());
  objects_ = EmfObjectTable(app());
  static constexpr int kBrushColours[5] = {0xFFFFFF, 0xD0D0D0, 0xA0A0A0, 0x707070, 0};
  for (int i = 0; i < 5 && !*err; ++i) stock_brushes_[i] = SolidBrush(app(), BS_SOLID, kBrushColours[i], err);
  if (!*err) stock_brushes_[5] = SolidBrush(app(), BS_NULL, 0, err);
  if (!*err) stock_pens_[0] = _EMF_PEN::New(app(), 0, 0, 0xFFFFFF, false, BS_SOLID, err);
  if (!*err) stock_pens_[1] = _EMF_PEN::New(app(), 0, 0, 0, false, BS_SOLID, err);
  if (!*err) stock_pens_[2] = _EMF_PEN::New(app(), PS_NULL, 0, 0, false, BS_SOLID, err);
  if (!*err) default_font_ = _EMF_FONT::New(app(), err);
  if (*err) return;
  default_font_->height = -1;
  // A fresh drawing state paints with the white brush and the black pen.
  dc_.brush = stock_brushes_[0];
  dc_.pen = stock_pens_[1];
  default_font_->char_set = 128;
  default_font_->face.SetApp(app());
}

// Each call does one step and leaves the next one in step_. Endings, good or bad, set kDone, after
// which further calls do nothing and answer ERR_OK.
void _EMF_BASE_DECODER::DoProgress(int* err) {
  *err = ERR_OK;
  switch (step_) {
    case kStepStart: {
      // A picture already recorded under this id is drawn from that recording, without reading its
      // bytes again, unless a reload is asked for.
      if (registry_ && id_ >= 0 && !reload_) {
        if (auto* found = static_cast<_EMF_DRAW*>(registry_->FindRecording(id_))) {
          // Set before the item is made, so that a shortage there ends the job as well.
          step_ = kDone;
          Ref<_IMG_EMF_ITEM> item = _IMG_EMF_ITEM::New(app(), found, err);
          if (!*err) SetDrawItem(std::move(item));
          return;
        }
      }
      step_ = kStepRead;
      [[fallthrough]];
    }
    case kStepRead: {
      if (Gather(err)) return;
      if (*err) return void(step_ = kDone);
      // Keeps the length handed to the inflater below from going negative; a blob of exactly 14
      // bytes passes with nothing behind its header.
      if (!file_ && data_.Size() < kBlobHeader) return void((step_ = kDone, Fail(err, ERR_CORRUPT)));
      step_ = file_ ? kStepParse : kStepInflate;
      // A file is parsed from data_ as it stands, so it is prepared here and skips the inflate
      // step.
      if (file_) Prepare(err);
      if (*err) return void(step_ = kDone);
      return Fail(err, ERR_CONTINUE);
    }
    case kStepInflate: {
      int status = 0;
      if (!zlib_) {
        zlib_ = _ZLib::NewZLib(app(), data_.Data() + kBlobHeader, data_.Size() - kBlobHeader, &status);
        if (status) return void((step_ = kDone, Fail(err, status)));
      }
      const int at = stream_.Size();
      // Tested before growing, so the stream stays below kMaxInflated plus one chunk.
      if (at >= kMaxInflated) return void((step_ = kDone, Fail(err, ERR_NO_IMAGE_MEMORY)));
      // The stream grows by a whole chunk, is filled at its old end and is cut back to what
      // arrived: at 8192 bytes it grows to 16384, and with 3000 bytes inflated it ends at 11192.
      stream_.Resize(at + kInflateChunk, err);
      if (*err) return void((step_ = kDone, Fail(err, ERR_NO_IMAGE_MEMORY)));
      const int32_t got = zlib_->Inflate(stream_.Data() + at, kInflateChunk, &status);
      stream_.Resize(at + (got > 0 ? got : 0), err);
      if (status == ERR_CONTINUE) return Fail(err, ERR_CONTINUE);
      // A shortage is told apart from damage: damaged data is played as far as it came out, but a
      // shortage ends the job.
      if (status == ERR_NO_MEMORY) return void((step_ = kDone, Fail(err, ERR_NO_IMAGE_MEMORY)));
      // The end, or damage: what came out is played.
      zlib_.reset();
      // Parsing reads stream_ from here on. The inflater was set up over these bytes, so it is
      // dropped before they are freed.
      data_.Free();
      if (stream_.Empty()) return void((step_ = kDone, Fail(err, ERR_CORRUPT)));
      Prepare(err);
      if (*err) return void(step_ = kDone);
      step_ = kStepParse;
      return Fail(err, ERR_CONTINUE);
    }
    case kStepParse:
      DoParse(err);
      if (*err == ERR_CONTINUE) return;
      step_ = kDone;
      // Only a parse that ended well is published; after an error no item is made from the part
      // recorded so far.
      if (*err == ERR_OK) CreateEItem(err);
      return;
    default:
      return;
  }
}

// With a pool the table may receive an equal object made earlier, perhaps for another metafile,
// instead of the one passed in. An object must therefore be complete before it comes here and must
// not be changed afterwards.
int _EMF_BASE_DECODER::AddObject(Ref<_EMF_OBJECT> object, int index, int* err) {
  if (pool_) {
    object = pool_->Intern(std::move(object), err);
    if (*err) return -1;
  }
  return objects_.Create(std::move(object), index, err);
}

// Runs once the bytes are complete: in_ is set up over the span of data_ or stream_ as it is now,
// so neither may be resized while records are parsed.
void _EMF_BASE_DECODER::Prepare(int* err) {
  if (registry_) {
    // Only players touch the pool, all on the loading thread.
    pool_ = Ref<_EMF_OBJECT_POOL>(static_cast<_EMF_OBJECT_POOL*>(registry_->MetafileObjects()));
    if (!pool_) {
      pool_ = _EMF_OBJECT_POOL::New(app(), err);
      if (*err) return;
      // The registry holds the pool from here on, so the next metafile finds it and shares its
      // objects.
      registry_->SetMetafileObjects(Ref<_REF_CLASS>(pool_.get()));
    }
  }
  in_ = file_ ? ByteCursor(data_.Span()) : ByteCursor(stream_.Span());
  drawing_ = _EMF_DRAW::New(app(), wmf_, err);
  if (*err) return;
  next_record_ = 0;
  // Only plain files are checked. A refusal that brings no status of its own becomes ERR_CORRUPT.
  if (file_ && !Checker(err)) {
    if (!*err) Fail(err, ERR_CORRUPT);
  }
}

// Goes through header, records and end, with a detour to kWaitBitmap whenever a record brings a
// bitmap. Each call works until about kUnitsPerStep units are used, and the units of the header
// count as well.
void _EMF_BASE_DECODER::DoParse(int* err) {
  *err = ERR_OK;
  int64_t used = 0;
  if (parse_state_ == kHeader) {
    in_.Seek(next_record_);
    used = ParseHeader(err);
    if (*err) return void(parse_state_ = kEnded);
    parse_state_ = kRecords;
  }
  // Records rest while the bitmap decodes, one step of it per call. waiting_ points at an item
  // owned by drawing_, so that item has to stay there until its picture is set.
  if (parse_state_ == kWaitBitmap) {
    embedded_->DoProgress(err);
    if (*err == ERR_CONTINUE) return;
    if (*err == ERR_OK && waiting_) waiting_->image = Ref<_Image>(embedded_->Image());
    *err = ERR_OK;  // a bitmap that fails leaves its item without a picture
    embedded_.reset();
    waiting_ = nullptr;
    parse_state_ = kRecords;
    return Fail(err, ERR_CONTINUE);
  }
  while (parse_state_ == kRecords && used < kUnitsPerStep && !end_) {
    if (next_record_ >= in_.Size()) {
      end_ = true;  // a stream without its end record ends with its data
      break;
    }
    record_start_ = next_record_;
    in_.Seek(record_start_);
    // The running number lets UseDrawItem tell shapes of one record from those of the next.
    ++record_;
    const int units = ParseItem(err);
    if (*err) return void(parse_state_ = kEnded);
    // Every record moves on by its declared size; one that claims none is damage.
    if (next_record_ <= record_start_ && !end_) {
      parse_state_ = kEnded;
      return Fail(err, ERR_CORRUPT);
    }
    // A record that reports no cost still counts as one unit, so a long run of them cannot hold
    // the loop past its budget.
    used += units > 0 ? units : 1;
  }
  if (end_) {
    parse_state_ = kEnded;
    return;
  }
  Fail(err, ERR_CONTINUE);
}

// A recording without items leaves the job without a draw item but still with ERR_OK. The bounds,
// id and source kind are filled in before AddRecording, because from then on other users of the
// same id can get at the recording.
void _EMF_BASE_DECODER::CreateEItem(int* err) {
  *err = ERR_OK;
  if (!drawing_ || drawing_->items.Empty()) return;
  FinishBounds();
  drawing_->image_id = id_;
  // Where the host keeps picture files, the metafile's own bytes are one of them.
  const int kind = wmf_ ? IMAGE_SOURCE_WMF : IMAGE_SOURCE_EMF;
  if (registry_ && id_ >= 0 && registry_->WImage(id_, file_ ? data_.Span() : stream_.Span(), kind))
    drawing_->source_kind = kind;
  if (registry_ && id_ >= 0) {
    registry_->AddRecording(id_, Ref<_REF_CLASS>(drawing_.get()), err);
    if (*err) return;
  }
  Ref<_IMG_EMF_ITEM> item = _IMG_EMF_ITEM::New(app(), drawing_.get(), err);
  if (*err) return;
  SetDrawItem(std::move(item));
  drawing_.reset();
}

// Mapping of the base (WMF): through the state's window and viewport at once.
void _EMF_BASE_DECODER::NoteItem() {
  // Takes the frame from the window in force at the first item. The test for an empty list works
  // only because callers run this before they add their item; when the window maps to an empty
  // area then, no later item tries again.
  if (!wmf_ || framed_ || !window_set_ || !drawing_->items.Empty()) return;
  // Origin plus extent is summed in 64 bits, as two large ints would overflow.
  const int64_t r = int64_t{dc_.wx} + dc_.wcx, b = int64_t{dc_.wy} + dc_.wcy;
  const int x0 = X(dc_.wx, dc_.wy), y0 = Y(dc_.wx, dc_.wy);
  const int x1 = X(ClampToInt(r), ClampToInt(b)), y1 = Y(ClampToInt(r), ClampToInt(b));
  // An extent of the opposite sign swaps the corners: origins 0 and 10 with extents 100 and -50
  // map the window's sides to 10 and -40, which are stored as -40 and 10.
  frame_window_[0] = std::min(x0, x1), frame_window_[1] = std::min(y0, y1);
  frame_window_[2] = std::max(x0, x1), frame_window_[3] = std::max(y0, y1);
  framed_ = frame_window_[2] > frame_window_[0] && frame_window_[3] > frame_window_[1];
}

// With window origin 100 and extent 200, viewport origin 10 and extent 50, x = 300 gives (300 -
// 100) * 50 / 200 + 10 = 60. A zero extent gives 0.
int _EMF_BASE_DECODER::X(int x, int) const {
  return dc_.wcx == 0 ? 0 : ClampToInt((int64_t{x} - dc_.wx) * dc_.vcx / dc_.wcx + dc_.vx);
}
int _EMF_BASE_DECODER::Y(int, int y) const {
  return dc_.wcy == 0 ? 0 : ClampToInt((int64_t{y} - dc_.wy) * dc_.vcy / dc_.wcy + dc_.vy);
}
// A distance is only scaled, without the origins: with extents 200 and 50, a width of 40 becomes
// 10. Extents of opposite sign make it negative.
int _EMF_BASE_DECODER::W(int w) const { return Div(int64_t{w} * dc_.vcx, dc_.wcx); }
int _EMF_BASE_DECODER::H(int h) const { return Div(int64_t{h} * dc_.vcy, dc_.wcy); }
// Drops the sign of h only. Extents of opposite sign still give a negative height, and
// CreateTextItem takes the absolute value again.
int _EMF_BASE_DECODER::FontHeight(int h) const {
  return Div(int64_t{h < 0 ? -int64_t{h} : h} * dc_.vcy, dc_.wcy);
}
int _EMF_BASE_DECODER::PenWidth(int w) const {
  const int mapped = Div(int64_t{w} * dc_.vcy, dc_.wcy);
  return mapped < 0 ? 0 : mapped;
}

void _EMF_BASE_DECODER::SetWindowOrg(int x, int y, int* err) { *err = 0, dc_.wx = x, dc_.wy = y; }
void _EMF_BASE_DECODER::SetWindowExt(int x, int y, int* err) { *err = 0, dc_.wcx = x, dc_.wcy = y; }
void _EMF_BASE_DECODER::SetViewportOrg(int x, int y, int* err) { *err = 0, dc_.vx = x, dc_.vy = y; }
void _EMF_BASE_DECODER::SetViewportExt(int x, int y, int* err) { *err = 0, dc_.vcx = x, dc_.vcy = y; }
void _EMF_BASE_DECODER::OffsetWindowOrg(int dx, int dy, int* err) {
  *err = 0, dc_.wx = ClampToInt(int64_t{dc_.wx} + dx), dc_.wy = ClampToInt(int64_t{dc_.wy} + dy);
}
void _EMF_BASE_DECODER::OffsetViewportOrg(int dx, int dy, int* err) {
  *err = 0, dc_.vx = ClampToInt(int64_t{dc_.vx} + dx), dc_.vy = ClampToInt(int64_t{dc_.vy} + dy);
}
void _EMF_BASE_DECODER::ScaleWindowExt(int xn, int xd, int yn, int yd, int* err) {
  *err = 0;
  // Both divisors are tested before either axis changes, so a refused record leaves the extents as
  // they were. Otherwise an extent of 300 scaled by 1 / 2 becomes 150.
  if (xd == 0 || yd == 0) return Fail(err, ERR_FAILED);
  dc_.wcx = Div(int64_t{dc_.wcx} * xn, xd), dc_.wcy = Div(int64_t{dc_.wcy} * yn, yd);
}
void _EMF_BASE_DECODER::ScaleViewportExt(int xn, int xd, int yn, int yd, int* err) {
  *err = 0;
  if (xd == 0 || yd == 0) return Fail(err, ERR_FAILED);
  dc_.vcx = Div(int64_t{dc_.vcx} * xn, xd), dc_.vcy = Div(int64_t{dc_.vcy} * yn, yd);
}

// An item that keeps the clip has to get it here: the mark makes CheckUsedClip put a new clip in
// the state before the next change, so that the clip recorded in the item stays as it was.
_EMF_CLIP* _EMF_BASE_DECODER::ClipObject() {
  if (dc_.clip) dc_.clip_used = true;
  return dc_.clip.get();
}

// Answers the path that the next figure goes into: the open bracket, the current item if its state
// still matches, or a new item. Strokes join across records until the path holds 16384 points,
// while filled shapes join only within one record, so shapes of separate records are painted one
// after another.
_PATH* _EMF_BASE_DECODER::UseDrawItem(bool filled, int* err) {
  *err = ERR_OK;
  if (in_bracket_ && bracket_) return bracket_.get();
  if (_EMF_ITEM_DRAW* item = current_) {
    const bool same = item->clip.get() == (filled ? dc_.clip.get() : nullptr) && item->pen == dc_.pen &&
                      item->fill_mode == dc_.fill_mode && item->transform == CurrentTransform() &&
                      (filled ? item->brush == dc_.brush && current_record_ == record_ : !item->brush);
    if (same && (filled || item->path->Length() < kStrokeItemPoints)) return item->path.get();
  }
  Owned<_EMF_ITEM_DRAW> item = _EMF_ITEM_DRAW::New(app(), err);
  if (*err) return nullptr;
  item->transform = CurrentTransform();
  if (filled) {
    item->clip = Ref<_EMF_CLIP>(ClipObject());
    item->brush = dc_.brush;
  }
  item->pen = dc_.pen;
  item->fill_mode = dc_.fill_mode;
  // The pointer is taken before the move below empties item; it stays good as long as drawing_
  // owns the item.
  _EMF_ITEM_DRAW* raw = item.get();
  NoteItem();
  if (!drawing_->items.Add(Owned<_EMF_ITEM_BASE>(std::move(item)), err)) return nullptr;
  current_ = raw;
  current_record_ = record_;
  return raw->path.get();
}

// Moves from (10, 10) through (20, 10) to (20, 20) as one figure: only the first line writes a
// move. A new item, say after a change of pen, has an empty path and so starts at the current
// position by itself.
void _EMF_BASE_DECODER::StartAtCurrent(_PATH* path, int* err) {
  // Inside a path bracket a move starts the next figure; ...TO records continue the open one, and
  // after a closed figure they start a new one at the current position.
  const int n = path->Length();
  if (pending_move_ || n == 0 || (path->FlagAt(n - 1) & PATH_CLOSED)) path->MoveTo(dc_.cur_x, dc_.cur_y, err);
  pending_move_ = false;
}

// Writes nothing to a path yet. The move is left to StartAtCurrent, so several moves in a row
// leave no empty figures behind.
void _EMF_BASE_DECODER::MoveTo(int x, int y) {
  EndDrawItem();
  dc_.cur_x = x, dc_.cur_y = y;
  pending_move_ = true;
}

void _EMF_BASE_DECODER::LineTo(int x, int y, int* err) {
  _PATH* path = UseDrawItem(false, err);
  if (*err) return;
  StartAtCurrent(path, err);
  if (!*err) path->LineTo(x, y, err);
  dc_.cur_x = x, dc_.cur_y = y;
  pending_move_ = false;
}

// Neither this nor the other closed shapes touch the current position. A line that follows in the
// same bracket finds a closed figure and starts again from that position.
void _EMF_BASE_DECODER::Rectangle(int l, int t, int r, int b, int* err) {
  _PATH* path = UseDrawItem(true, err);
  if (*err) return;
  path->MoveTo(l, t, err);
  if (!*err) path->LineTo(r, t, err);
  if (!*err) path->LineTo(r, b, err);
  if (!*err) path->LineTo(l, b, err);
  if (!*err) path->Close(err);
}

void _EMF_BASE_DECODER::Ellipse(int l, int t, int r, int b, int* err) {
  _PATH* path = UseDrawItem(true, err);
  if (*err) return;
  // Angles are in tenths of a degree, from the top and clockwise, so 0 to 3600 is a full turn from
  // (cx, t). The half axes are cut: sides 0 and 101 give rx = 50 and cx = 50.
  const int rx = Div(int64_t{r} - l, 2), ry = Div(int64_t{b} - t, 2);
  const int cx = ClampToInt(int64_t{l} + rx), cy = ClampToInt(int64_t{t} + ry);
  path->MoveTo(cx, t, err);
  if (!*err) path->EllipseTo(cx, cy, rx, ry, 0, 3600, err);
  if (!*err) path->LineTo(cx, t, err);
  if (!*err) path->Close(err);
}

void _EMF_BASE_DECODER::RoundRectangle(int l, int t, int r, int b, int rx, int ry, int* err) {
  _PATH* path = UseDrawItem(true, err);
  if (*err) return;
  // The sides are put in order first, since the limits on the radii below would turn negative for
  // a mirrored box.
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  rx = rx < 0 ? ClampToInt(-int64_t{rx}) : rx, ry = ry < 0 ? ClampToInt(-int64_t{ry}) : ry;
  // A radius goes up to half its side, so opposite corners cannot overlap: with l = 0 and r = 10 a
  // radius of 8 becomes 5, and the straight part of the top edge shrinks to nothing.
  rx = static_cast<int>(std::min<int64_t>(rx, (int64_t{r} - l) / 2));
  ry = static_cast<int>(std::min<int64_t>(ry, (int64_t{b} - t) / 2));
  // Four quarter ellipses joined by the straight sides, clockwise from the top edge.
  path->MoveTo(l + rx, t, err);
  if (!*err) path->LineTo(r - rx, t, err);
  if (!*err) path->EllipseTo(r - rx, t + ry, rx, ry, 0, 900, err);
  if (!*err) path->LineTo(r, b - ry, err);
  if (!*err) path->EllipseTo(r - rx, b - ry, rx, ry, 900, 1800, err);
  if (!*err) path->LineTo(l + rx, b, err);
  if (!*err) path->EllipseTo(l + rx, b - ry, rx, ry, 1800, 2700, err);
  if (!*err) path->LineTo(l, t + ry, err);
  if (!*err) path->EllipseTo(l + rx, t + ry, rx, ry, 2700, 3600, err);
  if (!*err) path->Close(err);
}

void _EMF_BASE_DECODER::Arc(ArcKind kind, int l, int t, int r, int b, int x1, int y1, int x2, int y2,
                            int* err) {
  // Arcs are only stroked; chords and pies are closed and filled.
  _PATH* path = UseDrawItem(kind == kChord || kind == kPie, err);
  if (*err) return;
  const int rx = Div(int64_t{r} - l, 2), ry = Div(int64_t{b} - t, 2);
  const int cx = ClampToInt(int64_t{l} + rx), cy = ClampToInt(int64_t{t} + ry);
  // The two points only give directions from the centre and need not lie on the ellipse; px and py
  // find where those directions meet it.
  const int a1 = _StdLib::get_exp_angle(cx, cy, x1, y1), a2 = _StdLib::get_exp_angle(cx, cy, x2, y2);
  auto px = [&](int a) { return Saturate(cx - rx * _StdLib::exp_angle2sin(a)); };
  auto py = [&](int a) { return Saturate(cy - ry * _StdLib::exp_angle2cos(a)); };
  // The figures differ in how they begin: a pie at the centre, with a line out to the arc, ArcTo
  // with a line from the current position, and the others on the arc itself. Closing then gives
  // the pie its second radius and the chord its straight side.
  if (kind == kPie) {
    path->MoveTo(cx, cy, err);
    if (!*err) path->LineTo(px(a1), py(a1), err);
  } else if (kind == kArcTo) {
    StartAtCurrent(path, err);
    if (!*err) path->LineTo(px(a1), py(a1), err);
  } else {
    path->MoveTo(px(a1), py(a1), err);
  }
  if (!*err) path->ReverseEllipseTo(cx, cy, rx, ry, a2, a1, err);
  if (!*err) path->LineTo(px(a2), py(a2), err);
  if (!*err && (kind == kChord || kind == kPie)) path->Close(err);
  if (kind == kArcTo) dc_.cur_x = x2, dc_.cur_y = y2, pending_move_ = false;
}

// Drops a bracket that was still waiting. When the new path cannot be made, in_bracket_ stays
// false and figures go to draw items as usual.
void _EMF_BASE_DECODER::BeginPath(int* err) {
  EndDrawItem();
  bracket_ = _PATH::New(app(), err);
  in_bracket_ = !*err;
}

void _EMF_BASE_DECODER::CloseFigure(int* err) {
  *err = ERR_OK;
  if (bracket_ && bracket_->Length() > 0) bracket_->Close(err);
}

void _EMF_BASE_DECODER::AbortPath() {
  bracket_.reset();
  in_bracket_ = false;
}

// Uses up the bracket, so a second call without a new BeginPath does nothing. The path is moved
// only after the item exists, so a shortage leaves it in place.
void _EMF_BASE_DECODER::FillPath(bool fill, bool stroke, int* err) {
  *err = ERR_OK;
  if (!bracket_) return;
  EndDrawItem();
  Owned<_EMF_ITEM_DRAW> item = _EMF_ITEM_DRAW::New(app(), err);
  if (*err) return;
  item->path = std::move(bracket_);
  in_bracket_ = false;
  item->transform = CurrentTransform();
  // A brush or pen left null means that part is not painted.
  if (fill) item->brush = dc_.brush;
  if (stroke) item->pen = dc_.pen;
  item->fill_mode = dc_.fill_mode;
  NoteItem();
  drawing_->items.Add(Owned<_EMF_ITEM_BASE>(std::move(item)), err);
}

void _EMF_BASE_DECODER::SelectClipPath(int* err) {
  *err = ERR_OK;
  if (!bracket_) return;
  Ref<_EMF_CLIP> clip = NewClip(nullptr, std::move(bracket_), err);
  in_bracket_ = false;
  if (*err) return;
  dc_.clip = std::move(clip);
  // The clip was just made and no item or saved state holds it yet.
  dc_.clip_used = dc_.clip_shared = false;
}

void _EMF_BASE_DECODER::SaveDC(int* err) {
  *err = ERR_OK;
  // Past the limit a save is only counted, to keep restores paired with it. With a limit of 2, a
  // third save sets unsaved_ to 1; the first restore takes that back and the second pops the
  // newest kept state.
  if (saved_.Size() >= limits::kMetafileSaveDepth) return void(++unsaved_);
  // Both states hold the one clip until either changes it.
  if (dc_.clip) dc_.clip_shared = true;
  saved_.Add(dc_, err);
}

void _EMF_BASE_DECODER::RestoreDC(int* err) {
  *err = ERR_OK;
  EndDrawItem();
  if (unsaved_ > 0) return void(--unsaved_);  // a state that was never kept: the current one stays
  if (saved_.Empty()) return Fail(err, ERR_NOT_FOUND);
  dc_ = saved_.Pop();
}

// A negative index has its top bit set and names a stock object: 0x80000007 gives 7, which is
// stock_pens_[1], the black pen. Stock numbers without a branch and indices that hold nothing
// leave the state alone. The state takes its own reference, so a selected object outlives its
// deletion from the table.
void _EMF_BASE_DECODER::SelectObject(int index) {
  _EMF_OBJECT* object = nullptr;
  if (index < 0) {
    const uint32_t stock = static_cast<uint32_t>(index) & 0x7FFFFFFF;
    if (stock <= 5) {
      dc_.brush = stock_brushes_[stock];
    } else if (stock <= 8) {
      dc_.pen = stock_pens_[stock - 6];
    } else if ((stock >= 0xA && stock <= 0xE) || stock == 0x10 || stock == 0x11) {
      dc_.font = default_font_;
      dc_.code_page = default_font_->char_set;
    }
    return;
  }
  object = objects_.Find(index);
  if (!object) return;
  switch (object->Type()) {
    case EMF_OBJECT_BRUSH:
      dc_.brush = Ref<_EMF_BRUSH>(static_cast<_EMF_BRUSH*>(object));
      break;
    case EMF_OBJECT_PEN:
      dc_.pen = Ref<_EMF_PEN>(static_cast<_EMF_PEN*>(object));
      break;
    case EMF_OBJECT_FONT:
      dc_.font = Ref<_EMF_FONT>(static_cast<_EMF_FONT*>(object));
      dc_.code_page = dc_.font->char_set;
      break;
    default:
      break;
  }
}

// Has to run before dc_.clip is changed in place. It takes the clip out of the hands of saved
// states and recorded items, which keep the old one.
void _EMF_BASE_DECODER::CheckUsedClip(int* err) {
  *err = ERR_OK;
  if (dc_.clip_shared) {
    dc_.clip_shared = dc_.clip_used = false;
    if (dc_.clip) dc_.clip = dc_.clip->Clone(err);
    return;
  }
  if (!dc_.clip_used) return;
  dc_.clip_used = false;
  if (dc_.clip && dc_.clip->region) {
    Ref<_REGION> copy = _REGION::New(app(), *dc_.clip->region, err);
    if (*err) return;
    const bool mapped = dc_.clip->mapped;
    dc_.clip = _EMF_CLIP::New(app(), std::move(copy), nullptr, err);
    // The copied coordinates are already in the drawing's space, so the new clip must not be
    // mapped again.
    if (dc_.clip) dc_.clip->mapped = mapped;
  } else {
    dc_.clip.reset();
  }
}

void _EMF_BASE_DECODER::IntersectClipRect(int l, int t, int r, int b, int* err) {
  CheckUsedClip(err);
  if (*err) return;
  if (dc_.clip && !dc_.clip->region) return;  // a path clip stays as it is
  Ref<_REGION> rect = _REGION::New(app(), l < r ? l : r, t < b ? t : b, l < r ? r : l, t < b ? b : t, err);
  if (*err) return;
  // The rectangle is mapped first because the region it is cut with is held in mapped coordinates.
  Ref<_EMF_CLIP> clip = NewClip(std::move(rect), nullptr, err);
  if (*err) return;
  if (!dc_.clip) {
    dc_.clip = std::move(clip);
  } else {
    dc_.clip->region->AndRegion(*clip->region, err);
  }
}

void _EMF_BASE_DECODER::OffsetClipRegion(int dx, int dy, int* err) {
  CheckUsedClip(err);
  if (*err || !dc_.clip || !dc_.clip->region) return;
  // The clip is held in the drawing's space: the offset is scaled into it as a distance.
  if (const Ref<_EMF_TRANSFORM> t = CurrentTransform(); t && dc_.clip->mapped) {
    // Subtracting the image of 0 removes the origins. With equal extents and a viewport origin of
    // 5, X(10) is 240 and X(0) is 80, so an offset of 10 becomes 160, which is 10 * 16.
    dx = ClampToInt(int64_t{t->X(dx)} - t->X(0)), dy = ClampToInt(int64_t{t->Y(dy)} - t->Y(0));
  }
  dc_.clip->region->Offset(dx, dy);
}

Ref<_EMF_CLIP> _EMF_BASE_DECODER::NewClip(Ref<_REGION> region, Ref<_PATH> path, int* err) {
  Ref<_EMF_CLIP> clip = _EMF_CLIP::New(app(), std::move(region), std::move(path), err);
  // Mapped through the window and viewport in force now, as a device keeps its clip: later
  // changes of the mapping move the figures drawn after them, never the clip made before.
  if (clip) MapClip(clip.get());
  return clip;
}

void _EMF_BASE_DECODER::SelectClipRegion(int mode, Ref<_REGION> region, int* err) {
  *err = ERR_OK;
  constexpr int kAnd = 1, kOr = 2, kXor = 3, kDiff = 4, kCopy = 5;
  // The old clip is dropped here and not altered, so it needs no copy, and the flags start afresh
  // for the new one. No region at all means no clip.
  if (mode == kCopy || !dc_.clip) {
    dc_.clip_used = dc_.clip_shared = false;
    if (!region) return dc_.clip.reset();
    dc_.clip = NewRegionClip(std::move(region), err);
    return;
  }
  if (!region) return Fail(err, ERR_FAILED);
  CheckUsedClip(err);
  if (*err || !dc_.clip || !dc_.clip->region) return;
  // Both regions have to be in the same mapped space before they are combined.
  Ref<_EMF_CLIP> other = NewRegionClip(std::move(region), err);
  if (*err) return;
  _REGION& clip = *dc_.clip->region;
  switch (mode) {
    case kAnd:
      return clip.AndRegion(*other->region, err);
    case kOr:
      return clip.OrRegion(*other->region, err);
    case kXor:
      return clip.XorRegion(*other->region, err);
    case kDiff:
      return clip.SubtractRegion(*other->region, err);
    default:
      return;
  }
}

_EMF_ITEM_TEXT* _EMF_BASE_DECODER::CreateTextItem(std::span<const uint16_t> text, int x, int y,
                                                  const int* box, int* err) {
  EndDrawItem();
  Owned<_EMF_ITEM_TEXT> item = _EMF_ITEM_TEXT::New(app(), err);
  if (*err) return nullptr;
  item->text.Append(text, err);
  if (*err) return nullptr;
  item->transform = CurrentTransform();
  // Text keeps within the clip as shapes do: a label cut at its cell or frame stays cut.
  item->clip = Ref<_EMF_CLIP>(ClipObject());
  item->font = dc_.font;
  item->colour = dc_.text_colour;
  if (box) {
    item->left = box[0], item->top = box[1], item->right = box[2], item->bottom = box[3];
  } else {
    // Without a box the item starts as a single point, and the line height is added below.
    item->left = item->right = x;
    item->top = item->bottom = y;
  }
  // The start of the baseline by the vertical alignment bits: top (0), baseline (24), bottom (8).
  // The horizontal bits go with the item: the text is measured when it is drawn.
  item->align = dc_.text_align & TEXT_ALIGN_MASK;
  // Negated in 64 bits, as the lowest int has no positive counterpart.
  const int64_t font_height = item->font ? item->font->height : 0;
  const int h = ClampToInt(font_height < 0 ? -font_height : font_height);
  item->height = h;
  const int ascent = Saturate(h * 0.82);
  item->x = item->left;
  item->y = item->top;
  // Finds the baseline y. With h = 100 the ascent is 82: top alignment at 0 gives 82, and bottom
  // alignment in a box from 0 to 120 gives 120 - 100 + 82 = 102. Baseline alignment at 500 keeps y
  // there and lifts the top to 418.
  switch (dc_.text_align & 0x18) {
    case 0:
      item->y = ClampToInt(int64_t{item->top} + ascent);
      break;
    case 8:
      item->y = ClampToInt(int64_t{item->bottom > item->top ? item->bottom : item->top} - h + ascent);
      break;
    default:
      item->top = ClampToInt(int64_t{item->top} - ascent);
      break;
  }
  // The box is at least one line high: the baseline case above, with its top at 418, gets a bottom
  // of 518.
  if (item->bottom < ClampToInt(int64_t{item->top} + h)) item->bottom = ClampToInt(int64_t{item->top} + h);
  _EMF_ITEM_TEXT* raw = item.get();
  NoteItem();
  if (!drawing_->items.Add(Owned<_EMF_ITEM_BASE>(std::move(item)), err)) return nullptr;
  return raw;
}

// The item takes its place in the drawing order at once, and its picture comes later: the decoder
// is left in embedded_, and DoParse fills in the image before it reads another record.
_EMF_ITEM_IMAGE* _EMF_BASE_DECODER::CreateImageItem(int dl, int dt, int dr, int db, int sx, int sy, int sw,
                                                    int sh, int rop, std::span<const uint8_t> dib,
                                                    int bits_offset, int* err) {
  EndDrawItem();
  Owned<_EMF_ITEM_IMAGE> item = _EMF_ITEM_IMAGE::New(app(), err);
  if (*err) return nullptr;
  item->clip = Ref<_EMF_CLIP>(ClipObject());
  item->transform = CurrentTransform();
  item->left = dl, item->top = dt, item->right = dr, item->bottom = db;
  item->src_x = sx, item->src_y = sy, item->src_w = sw, item->src_h = sh;
  item->rop = rop;
  // Without a bitmap the area is painted with the brush, so the item keeps the one selected now.
  if (dib.empty()) item->brush = dc_.brush;
  _EMF_ITEM_IMAGE* raw = item.get();
  NoteItem();
  if (!drawing_->items.Add(Owned<_EMF_ITEM_BASE>(std::move(item)), err)) return nullptr;
  if (!dib.empty()) {
    Ref<_IMG_DECODER> job = _IMG_DECODER::New(app(), registry_, -1, IMAGE_FILE_DIB, dib, err);
    // Only a shortage fails the record. Any other error leaves the item without a picture, and
    // parsing goes on.
    if (ShortOfMemory(*err)) return nullptr;
    if (job) {
      static_cast<_DIB_DECODER*>(job.get())->SetLayout(0, bits_offset);
      job->SetUseAlpha(next_alpha_);
      embedded_ = std::move(job);
      waiting_ = raw;
      // Stops the record loop in DoParse after this record.
      parse_state_ = kWaitBitmap;
    }
    *err = ERR_OK;
  }
  return raw;
}

// Answers null for an empty, damaged or pixelless bitmap with ERR_OK, so the caller can still make
// the brush; only a shortage is reported.
Ref<_Image> _EMF_BASE_DECODER::DecodePattern(std::span<const uint8_t> dib, int* err) {
  *err = ERR_OK;
  if (dib.empty()) return nullptr;
  Ref<_IMG_DECODER> job = _IMG_DECODER::New(app(), registry_, -1, IMAGE_FILE_DIB, dib, err);
  if (job) {
    static_cast<_DIB_DECODER*>(job.get())->SetLayout(0, -1);
    // A brush's picture is small and wanted by the next records: decoded within this one.
    do job->DoProgress(err);
    while (*err == ERR_CONTINUE);
  }
  if (ShortOfMemory(*err)) return nullptr;
  *err = ERR_OK;
  return job && job->Image() && job->Image()->HasPixels() ? Ref<_Image>(job->Image()) : nullptr;
}

namespace {
// The file flag reaches Construct and decides whether the inflate step is skipped. A type that is
// neither of the two EMF ones gets the WMF decoder.
Ref<_IMG_DECODER> MakeMetafileJob(void* app, int type, int* err) {
  const bool file = type == IMAGE_FILE_EMF_FILE || type == IMAGE_FILE_WMF_FILE;
  if (type == IMAGE_FILE_EMF || type == IMAGE_FILE_EMF_FILE) return Make<_EMF_DECODER>(app, err, file);
  return Make<_WMF_DECODER>(app, err, file);
}
}  // namespace

// Hands _IMG_DECODER the factory above, so it has to run before metafile types are asked of it.
void InstallMetafileJobs() { _IMG_DECODER::SetMetafileMaker(MakeMetafileJob); }

}  // namespace zq
