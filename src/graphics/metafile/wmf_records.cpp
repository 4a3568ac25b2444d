// WMF: the optional placeable header, the header, and the records. Coordinates map at once
// through the state's window and viewport; the viewport extent starts at 21600 on each axis.
#include "base/codepages/codepage.h"
#include "base/numbers/saturate.h"
#include "graphics/metafile/player.h"

namespace zq {
namespace {

// Checker reads the first four bytes as one 32-bit number and compares it with this key; a match
// means that a 22-byte placeable header stands before the standard one.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableSize = 22;
constexpr int kViewportUnit = 21600;
constexpr int kDefaultCharset = 1;

// Values of a record's function word. ParseItem steps over a function that is not listed by its
// size, so a new entry has no effect until the switch handles it.
enum WmfRecord : uint16_t {
  META_EOF = 0x0000,
  META_SAVEDC = 0x001E,
  META_CREATEPALETTE = 0x00F7,
  META_SETBKMODE = 0x0102,
  META_SETMAPMODE = 0x0103,
  META_SETROP2 = 0x0104,
  META_SETPOLYFILLMODE = 0x0106,
  META_SETSTRETCHBLTMODE = 0x0107,
  META_RESTOREDC = 0x0127,
  META_SELECTCLIPREGION = 0x012C,
  META_SELECTOBJECT = 0x012D,
  META_SETTEXTALIGN = 0x012E,
  META_DIBCREATEPATTERNBRUSH = 0x0142,
  META_SETLAYOUT = 0x0149,
  META_DELETEOBJECT = 0x01F0,
  META_CREATEPATTERNBRUSH = 0x01F9,
  META_SETBKCOLOR = 0x0201,
  META_SETTEXTCOLOR = 0x0209,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_SETVIEWPORTORG = 0x020D,
  META_SETVIEWPORTEXT = 0x020E,
  META_OFFSETWINDOWORG = 0x020F,
  META_OFFSETVIEWPORTORG = 0x0211,
  META_LINETO = 0x0213,
  META_MOVETO = 0x0214,
  META_OFFSETCLIPRGN = 0x0220,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEFONTINDIRECT = 0x02FB,
  META_CREATEBRUSHINDIRECT = 0x02FC,
  META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325,
  META_SCALEWINDOWEXT = 0x0410,
  META_SCALEVIEWPORTEXT = 0x0412,
  META_EXCLUDECLIPRECT = 0x0415,
  META_INTERSECTCLIPRECT = 0x0416,
  META_ELLIPSE = 0x0418,
  META_RECTANGLE = 0x041B,
  META_TEXTOUT = 0x0521,
  META_POLYPOLYGON = 0x0538,
  META_ROUNDRECT = 0x061C,
  META_PATBLT = 0x061D,
  META_CREATEREGION = 0x06FF,
  META_ARC = 0x0817,
  META_PIE = 0x081A,
  META_CHORD = 0x0830,
  META_DIBBITBLT = 0x0940,
  META_EXTTEXTOUT = 0x0A32,
  META_DIBSTRETCHBLT = 0x0B41,
  META_STRETCHDIB = 0x0F43,
};

// WMF text is 8-bit in the code page of the selected font's character set (the default
// character set without a font); the string ends at its first zero byte.
void AppendBytes(ByteCursor& r, int64_t count, int charset, Array<uint16_t>* out, int* err) {
  // The request is cut to the bytes left in the cursor, so a count larger than the record yields a
  // shorter string.
  std::span<const uint8_t> bytes = r.Bytes(count < static_cast<int64_t>(r.Left()) ? count : r.Left());
  int n = 0;
  while (n < static_cast<int>(bytes.size()) && bytes[n] != 0) ++n;
  if (n == 0) return;
  const int codepage = ext_codepage(charset < 0 ? kDefaultCharset : charset);
  // The first call has no buffer and only asks how many UTF-16 units the text needs; on zero or
  // less the output stays as it was.
  const int units = ext_bytestr_2_unistr(codepage, bytes.data(), n, nullptr, 0, 0);
  if (units <= 0) return;
  const int at = out->Size();
  out->Resize(at + units + 1, err);  // room for the terminator the conversion writes
  if (*err) return;
  const int written = ext_bytestr_2_unistr(codepage, bytes.data(), n, out->Data() + at, units + 1, 0);
  // Cuts the terminator off again. With 5 units appended at 0, the array grows to 6 for the call
  // and ends at 5; a failed conversion returns it to its old length.
  out->Resize(at + (written > 0 ? written : 0), err);
}

}  // namespace

// Finds where the standard header starts and leaves that offset in next_record_, so it must run
// before ParseHeader, which seeks there. The result only says that bytes follow that offset: a
// placeable file of exactly 22 bytes gives false.
bool _WMF_DECODER::Checker(int* err) {
  *err = ERR_OK;
  in_.Seek(0);
  next_record_ = in_.U32() == kPlaceableKey ? kPlaceableSize : 0;
  return in_.Size() > next_record_;
}

// Expects next_record_ at the standard header and moves it on to the first record.
int _WMF_DECODER::ParseHeader(int* err) {
  *err = ERR_OK;
  in_.Seek(next_record_);
  in_.U16();  // type
  const int header_words = in_.U16();
  in_.Skip(14);
  // The fields read and skipped here make 2 + 2 + 14 = 18 bytes, the nine words that are the least
  // a header may claim.
  if (!in_.Ok() || header_words < 9) return Fail(err, ERR_CORRUPT, 0);
  // The header gives its size in 16-bit words. Nine words after a placeable header put the first
  // record at 22 + 18 = 40. A longer header is stepped over by its own size.
  next_record_ += 2 * header_words;
  SetViewportExt(kViewportUnit, kViewportUnit, err);
  return 2 * header_words;
}

void _WMF_DECODER::FinishBounds() {
  drawing_->CalcBoundRect(false);
  // A picture that draws past the window it started in (a later window or viewport for an
  // overlay) is shown as that window, the way it was authored; what lies past it is cut.
  if (!framed_) return;
  const int* f = frame_window_;
  // Bounds inside the frame stay as tight as the drawing. One side beyond it replaces all four:
  // (10, 10, 500, 90) against a frame of (0, 0, 400, 100) becomes (0, 0, 400, 100).
  if (drawing_->left >= f[0] && drawing_->top >= f[1] && drawing_->right <= f[2] && drawing_->bottom <= f[3])
    return;
  drawing_->left = f[0], drawing_->top = f[1], drawing_->right = f[2], drawing_->bottom = f[3];
  drawing_->cut = true;
}

// Plays one record: checks its size, sets next_record_, then reads the parameters through a cursor
// limited to this record. It expects in_ to stand at record_start_. Each case checks the word
// count its layout needs before it acts, and most parameters are stored in the reverse of the
// order in which the calls take them.
int _WMF_DECODER::ParseItem(int* err) {
  *err = ERR_OK;
  // Held in 64 bits so that doubling even the largest 32-bit size cannot overflow in the checks
  // below.
  const int64_t words = in_.U32();
  const uint16_t function = in_.U16();
  // Three words are the least a record can have: two for the size and one for the function.
  if (!in_.Ok() || words < 3 || 2 * words > static_cast<int64_t>(in_.Size() - record_start_))
    return Fail(err, ERR_CORRUPT, 0);
  // Set before the switch, so the next record is found by the stated size however much of this one
  // a case reads.
  next_record_ = record_start_ + 2 * words;
  // The parameters are what follows the six bytes already read. A record of 5 words has 2 * 5 - 6
  // = 4 bytes, which is two 16-bit values.
  ByteCursor r(in_.Rest().first(static_cast<size_t>(2 * words - 6)));
  auto bad = [&]() { return Fail(err, ERR_CORRUPT, 0); };
  // Most records store y before x; the points map as (x, y).
  auto point_yx = [&](int* x, int* y) {
    // Declarators are evaluated from left to right, so y is read first. Reads placed in the
    // arguments of one call would have no fixed order.
    const int py = r.I16(), px = r.I16();
    *x = X(px, py), *y = Y(px, py);
  };
  EmfDcState& s = State();
  switch (function) {
    case META_EOF:
      end_ = true;
      break;
    case META_SAVEDC:
      if (words != 3) return bad();
      SaveDC(err);
      break;
    case META_RESTOREDC:
      if (words < 4) return bad();
      RestoreDC(err);
      break;
    case META_CREATEPALETTE:
    case META_CREATEPATTERNBRUSH:
    case META_CREATEREGION: {
      // Kept as empty objects so that later indexes line up.
      Ref<_EMF_OBJECT> empty = Make<_EMF_OBJECT>(app(), err);
      // WMF creation records carry no object index, so -1 is passed and the object takes its place
      // by order of creation. Select and delete records refer to that place.
      if (!*err) AddObject(std::move(empty), -1, err);
      break;
    }
    case META_SETBKMODE:
    case META_SETROP2:
    case META_SETPOLYFILLMODE:
    case META_SETSTRETCHBLTMODE:
    case META_SETTEXTALIGN:
    case META_SETLAYOUT:
    case META_SETMAPMODE: {
      // The map mode record must have exactly four words; the other modes may have more, and the
      // extra words are ignored.
      if (function == META_SETMAPMODE ? words != 4 : words < 4) return bad();
      const int v = r.U16();
      if (function == META_SETBKMODE) s.bk_mode = v;
      if (function == META_SETROP2) s.rop2 = v;
      if (function == META_SETPOLYFILLMODE) s.fill_mode = v;
      if (function == META_SETSTRETCHBLTMODE) s.stretch_mode = v;
      if (function == META_SETTEXTALIGN) s.text_align = v;
      if (function == META_SETLAYOUT) s.layout = v;
      if (function == META_SETMAPMODE) s.map_mode = v;
      break;
    }
    case META_SELECTOBJECT:
    case META_DELETEOBJECT:
      if (words != 4) return bad();
      if (function == META_SELECTOBJECT)
        SelectObject(r.U16());
      else
        DeleteObject(r.U16());
      break;
    case META_SETBKCOLOR:
    case META_SETTEXTCOLOR:
      // The colour is read as one 32-bit value and masked to its low 24 bits, so 0x02336699 is
      // kept as 0x336699.
      if (words != 5) return bad();
      (function == META_SETBKCOLOR ? s.bk_colour : s.text_colour) = static_cast<int>(r.U32() & 0xFFFFFF);
      break;
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case META_OFFSETWINDOWORG:
    case META_OFFSETVIEWPORTORG: {
      if (words != 5) return bad();
      const int y = r.I16(), x = r.I16();
      if (function == META_SETWINDOWORG) SetWindowOrg(x, y, err);
      if (function == META_SETWINDOWEXT) SetWindowExt(x, y, err), window_set_ = true;
      if (function == META_SETVIEWPORTORG) SetViewportOrg(x, y, err);
      // The extent is multiplied by the unit ParseHeader starts with, so a viewport of 1 by 1
      // equals the starting one. The largest 16-bit value gives 32767 * 21600 = 707767200, which
      // still fits an int.
      if (function == META_SETVIEWPORTEXT) SetViewportExt(kViewportUnit * x, kViewportUnit * y, err);
      if (function == META_OFFSETWINDOWORG) OffsetWindowOrg(x, y, err);
      if (function == META_OFFSETVIEWPORTORG) OffsetViewportOrg(x, y, err);
      break;
    }
    case META_LINETO:
    case META_MOVETO:
    case META_OFFSETCLIPRGN: {
      if (words != 5) return bad();
      if (function == META_OFFSETCLIPRGN) {
        // A distance: scaled by the window and viewport, never moved by their origins.
        const int dy = r.I16(), dx = r.I16();
        OffsetClipRegion(W(dx), H(dy), err);
        break;
      }
      int x, y;
      point_yx(&x, &y);
      if (function == META_LINETO) LineTo(x, y, err);
      if (function == META_MOVETO) MoveTo(x, y);
      break;
    }
    case META_CREATEPENINDIRECT: {
      if (words < 8) return bad();
      const int style = r.U16(), width = r.U16();
      // The width is stored as a pair of which only the first half counts; the second must still
      // be read or the colour would start two bytes early.
      r.U16();
      const int colour = static_cast<int>(r.U32() & 0xFFFFFF);
      Ref<_EMF_PEN> pen = _EMF_PEN::New(app(), style, PenWidth(width), colour, false, BS_SOLID, err);
      if (!*err) AddObject(std::move(pen), -1, err);
      break;
    }
    case META_CREATEBRUSHINDIRECT: {
      if (words != 7) return bad();
      const int style = r.U16();
      const int colour = static_cast<int>(r.U32() & 0xFFFFFF);
      const int hatch = r.U16();
      Ref<_EMF_BRUSH> brush = _EMF_BRUSH::New(app(), style, colour, hatch, nullptr, err);
      if (!*err) AddObject(std::move(brush), -1, err);
      break;
    }
    case META_CREATEFONTINDIRECT: {
      if (words < 13) return bad();
      Ref<_EMF_FONT> font = _EMF_FONT::New(app(), err);
      if (*err) return 0;
      font->height = FontHeight(r.I16());
      font->width = r.I16(), font->escapement = r.I16(), font->orientation = r.I16(), font->weight = r.I16();
      font->italic = r.U8(), font->underline = r.U8(), font->strike_out = r.U8(), font->char_set = r.U8();
      r.Skip(4);
      font->face.SetApp(app());
      // The face name is decoded with the default character set, not with the one the font has
      // just declared.
      if (words >= 14) AppendBytes(r, 2 * (words - 13), kDefaultCharset, &font->face, err);
      static constexpr uint16_t kSymbol[] = {'S', 'y', 'm', 'b', 'o', 'l'};
      // Compares only the first six characters, case included, so a longer name that starts with
      // "Symbol" matches too. It overrides the character set stored in the record.
      if (font->face.Size() >= 6 && std::equal(kSymbol, kSymbol + 6, font->face.Data())) font->char_set = 2;
      if (!*err) AddObject(std::move(font), -1, err);
      break;
    }
    case META_POLYGON:
    case META_POLYLINE: {
      const int64_t n = r.I16();
      // Three header words, the count and two words per point: a triangle needs 2 * 3 + 4 = 10
      // words.
      if (n <= 0 || 2 * n + 4 > words) return bad();
      const bool polygon = function == META_POLYGON;
      Poly(
          polygon, polygon, false, static_cast<int>(n),
          [&](int, int* x, int* y) {
            // These points are stored x first, unlike those point_yx reads. The index is ignored
            // and the cursor simply moves on, so Poly has to ask for each point once and in order.
            const int px = r.I16(), py = r.I16();
            *x = X(px, py), *y = Y(px, py);
          },
          err);
      break;
    }
    case META_POLYPOLYGON: {
      const int64_t polys = r.U16();
      if (polys <= 0 || polys + 4 > words) return bad();
      // Takes the table of counts off the front, which leaves r at the first point while the table
      // is read twice.
      ByteCursor counts = r.Sub(2 * polys);
      int64_t total = 0;
      for (int64_t i = 0; i < polys; ++i) total += counts.U16();
      // All the counts are added up before anything is drawn, so a record that is too short draws
      // nothing. Polygons of 3 and 4 points need 2 + 2 * 7 + 4 = 20 words. The sum is 64-bit
      // because 65535 counts of 65535 would overflow an int.
      if (polys + 2 * total + 4 > words) return bad();
      counts.Seek(0);
      for (int64_t i = 0; i < polys && !*err; ++i) {
        const int n = counts.U16();
        if (n == 0) continue;
        Poly(
            true, true, false, n,
            [&](int, int* x, int* y) {
              const int px = r.I16(), py = r.I16();
              *x = X(px, py), *y = Y(px, py);
            },
            err);
      }
      break;
    }
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT: {
      if (words != 7) return bad();
      // Stored as y before x and denominator before numerator, while the calls below take x first
      // and the numerator first.
      const int yd = r.I16(), yn = r.I16(), xd = r.I16(), xn = r.I16();
      if (function == META_SCALEWINDOWEXT)
        ScaleWindowExt(xn, xd, yn, yd, err);
      else
        ScaleViewportExt(xn, xd, yn, yd, err);
      break;
    }
    case META_EXCLUDECLIPRECT:
      if (words != 7) return bad();
      break;
    case META_INTERSECTCLIPRECT:
    case META_ELLIPSE:
    case META_RECTANGLE: {
      if (words != 7) return bad();
      int l, t, rr, b;
      // The bottom right corner is stored before the top left one.
      point_yx(&rr, &b);
      point_yx(&l, &t);
      if (function == META_INTERSECTCLIPRECT) IntersectClipRect(l, t, rr, b, err);
      if (function == META_ELLIPSE) Ellipse(l, t, rr, b, err);
      if (function == META_RECTANGLE) Rectangle(l, t, rr, b, err);
      break;
    }
    case META_ROUNDRECT: {
      if (words < 9) return bad();
      const int h = r.I16(), w = r.I16();
      int l, t, rr, b;
      point_yx(&rr, &b);
      point_yx(&l, &t);
      // The corner size is a distance, so it goes through W and H, which leave out the origins,
      // and not through X and Y.
      RoundRectangle(l, t, rr, b, W(w), H(h), err);
      break;
    }
    case META_PATBLT: {
      if (words < 9) return bad();
      r.U32();  // raster operation
      const int h = r.I16(), w = r.I16(), y = r.I16(), x = r.I16();
      // The far corner is position plus size, mapped as a point: x 10 and width 30 map 40. The
      // raster operation plays no part in the drawing.
      Rectangle(X(x, y), Y(x, y), X(ClampToInt(int64_t{x} + w), 0), Y(0, ClampToInt(int64_t{y} + h)), err);
      break;
    }
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
      if (words != 11) return bad();
      int x2, y2, x1, y1, l, t, rr, b;
      // The four points come in the reverse of the order in which Arc takes them, with the top
      // left corner last.
      point_yx(&x2, &y2);
      point_yx(&x1, &y1);
      point_yx(&rr, &b);
      point_yx(&l, &t);
      Arc(function == META_ARC   ? kArc
          : function == META_PIE ? kPie
                                 : kChord,
          l, t, rr, b, x1, y1, x2, y2, err);
      break;
    }
    case META_TEXTOUT:
    case META_EXTTEXTOUT: {
      Array<uint16_t> text(app());
      Array<int32_t> spacing(app());
      int x, y;
      if (function == META_TEXTOUT) {
        const int64_t length = r.I16();
        // Text is padded to whole words. Five characters take (5 + 1) / 2 = 3 words, so the record
        // needs 3 + 6 = 9.
        if (words < 6 || words < (length + 1) / 2 + 6) return bad();
        // An empty or negative length makes no item and is not an error.
        if (length <= 0) break;
        // The padded size is taken so that r stands at the position even after an odd length,
        // while AppendBytes gets the true length and never sees the padding byte.
        ByteCursor bytes = r.Sub((length + 1) / 2 * 2);
        // Despite its name, code_page goes in as a character set, which AppendBytes turns into a
        // code page; a negative value selects the default set.
        AppendBytes(bytes, length, s.code_page, &text, err);
        point_yx(&x, &y);
      } else {
        const int py = r.I16(), px = r.I16();
        const int64_t length = r.I16();
        const int options = r.U16();
        // An opaque (2) or clipped (4) string has its rectangle before the characters.
        const int64_t rectangle = (options & 6) ? 4 : 0;
        // Header, position, length and options make seven words. A clipped string of 5 characters
        // needs 4 + 3 + 7 = 14, and its advances are read only if at least 5 more words follow.
        const int64_t needed = rectangle + (length + 1) / 2 + 7;
        if (words < needed) return bad();
        if (length <= 0) break;
        r.Skip(2 * rectangle);
        ByteCursor bytes = r.Sub((length + 1) / 2 * 2);
        AppendBytes(bytes, length, s.code_page, &text, err);
        x = X(px, py), y = Y(px, py);
        // The advances of the characters may follow, one word each.
        if (length >= 2 && words - needed >= length) {
          spacing.Reserve(static_cast<int>(length), err);
          for (int64_t i = 0; i < length && !*err; ++i) spacing.Add(W(r.I16()), err);
        }
      }
      if (*err) return 0;
      // With the update-position bit the text starts at the current position instead.
      if (s.text_align & TEXT_UPDATE_POSITION) x = s.cur_x, y = s.cur_y;
      _EMF_ITEM_TEXT* item = CreateTextItem(text.Span(), x, y, nullptr, err);
      if (item && !spacing.Empty()) item->dx.Append(spacing.Span(), err);
      break;
    }
    case META_SELECTCLIPREGION: {
      if (words == 4) break;  // an object index: regions are not kept
      if (words < 13) return bad();
      r.Skip(10);
      const int scans = r.I16(), max_scan = r.I16();
      r.Skip(8);  // the bounding box; the scans hold absolute coordinates
      // A scan with one span takes six words: count, top, bottom, left, right and a closing word.
      // After the 3 header words and 11 of region fields, two scans need 12 more, 26 in all.
      if (scans <= 0 || max_scan <= 0 || 6 * int64_t{scans} > words - 3 - 11) return bad();
      Ref<_REGION> region = _REGION::New(app(), err);
      for (int i = 0; i < scans && !*err; ++i) {
        const int count = r.U16(), st = r.U16(), sb = r.U16();
        // Covers the spans, four bytes each, and the closing word before any of them is read.
        if (count > max_scan || !r.Has(4 * int64_t{count} + 2)) return bad();
        for (int k = 0; k < count && !*err; ++k) {
          const int sl = r.U16(), sr = r.U16();
          Ref<_REGION> band = _REGION::New(app(), X(sl, 0), Y(0, st), X(sr, 0), Y(0, sb), err);
          if (!*err) region->OrRegion(*band, err);
        }
        // The closing word of the scan is stepped over so that the next pass starts at a count.
        r.U16();
      }
      if (*err) return 0;
      region->CalcBoundRect();
      SelectClipRegion(5, std::move(region), err);
      break;
    }
    case META_DIBCREATEPATTERNBRUSH: {
      if (words < 5) return bad();
      const int style = r.U16(), usage = r.U16();
      // The packed DIB follows; a brush whose picture does not decode paints its colour.
      Ref<_Image> pattern = DecodePattern(r.Rest(), err);
      if (*err) return 0;
      // The brush takes the text colour in force when it is created; a later text colour record
      // does not change it.
      Ref<_EMF_BRUSH> brush = _EMF_BRUSH::New(app(), style, s.text_colour, usage, pattern.get(), err);
      if (!*err) AddObject(std::move(brush), -1, err);
      break;
    }
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB: {
      const bool no_bitmap = words == 12 && function != META_STRETCHDIB;
      if (function == META_DIBBITBLT ? words < 12 : words < 14) {
        if (!(function == META_DIBSTRETCHBLT && words == 12)) return bad();
      }
      const int rop = static_cast<int>(r.U32());
      // A source size of -1 stays for the layouts that do not store one.
      int sh = -1, sw = -1, sy, sx, dh, dw, dy, dx;
      int64_t dib_at;
      if (no_bitmap) {
        sy = r.I16(), sx = r.I16();
        r.I16();
        dh = r.I16(), dw = r.I16(), dy = r.I16(), dx = r.I16();
        dib_at = -1;
      } else if (function == META_DIBBITBLT) {
        sy = r.I16(), sx = r.I16(), dh = r.I16(), dw = r.I16(), dy = r.I16(), dx = r.I16();
        // Offset of the bitmap from the start of the record: 3 header words, 2 for the raster
        // operation and 6 coordinates are 11 words, or 22 bytes. The source size adds 4 bytes for
        // 26, and the extra word of META_STRETCHDIB makes 28.
        dib_at = 22;
      } else {
        if (function == META_STRETCHDIB) r.U16();
        sh = r.I16(), sw = r.I16(), sy = r.I16(), sx = r.I16();
        dh = r.I16(), dw = r.I16(), dy = r.I16(), dx = r.I16();
        dib_at = function == META_STRETCHDIB ? 28 : 26;
      }
      std::span<const uint8_t> dib;
      // The offset counts from the record's start but in_ already stands six bytes in, hence the
      // subtraction. A 40-word META_DIBBITBLT leaves 80 - 22 = 58 bytes of bitmap.
      if (dib_at > 0 && 2 * words > dib_at)
        dib = in_.Rest().subspan(static_cast<size_t>(dib_at - 6), static_cast<size_t>(2 * words - dib_at));
      // A negative size puts the far edge before the near one: dx 100 with dw -40 gives 60. The
      // source rectangle is passed on unmapped.
      const int64_t xe = int64_t{dx} + dw, ye = int64_t{dy} + dh;
      CreateImageItem(X(dx, dy), Y(dx, dy), X(ClampToInt(xe), 0), Y(0, ClampToInt(ye)), sx, sy, sw, sh, rop,
                      dib, -1, err);
      break;
    }
    default:
      break;  // skipped by its size
  }
  // One test for all the reads above: a case that ran past its record ends here as corrupt, unless
  // an earlier error is already set, which is kept.
  if (!r.Ok() && !*err) return bad();
  // Also reached when a drawing call has set an error and its case ended with break, so success is
  // told by *err and not by this value.
  return static_cast<int>(words);
}

}  // namespace zq
