/*
 * Builds the list of text pieces and answers lookups on it by CP and by byte offset. The table is
 * filled by ReadingClx, or by SetFcMin for text in one piece, and neither adds pieces to a table
 * that already holds some. Lookups share cursor_: Find moves it to its last answer, and
 * PieceOfFcEnd starts there without moving it. PrcOf then follows a piece's modifier into the
 * property lists gathered on the way.
 */
#include "word/doc/piece_table.h"

#include "base/io/byte_cursor.h"

namespace zq {
namespace {
constexpr uint8_t kClxPrc = 1;
constexpr uint8_t kClxPcdt = 2;
constexpr uint32_t kCompressed = 0x40000000;
}  // namespace

void _W_Clx::ReadingClx(std::span<const uint8_t> clx, int* err) {
  *err = ERR_OK;
  ByteCursor in(clx);
  while (!in.AtEnd()) {
    const uint8_t kind = in.U8();
    if (kind == kClxPrc) {
      if (!in.Has(2)) return Fail(err, ERR_CORRUPT);
      const int cb = in.U16();
      if (!in.Has(cb)) return Fail(err, ERR_CORRUPT);
      std::span<const uint8_t> grpprl = in.Bytes(cb);
      // The range takes the current end of bytes_ as its start, so it must be recorded before the
      // list's bytes are appended.
      lists_.Add(Range{bytes_.Size(), cb}, err);
      if (!*err) bytes_.Append(grpprl, err);
      if (*err) return;
    } else if (kind == kClxPcdt) {
      if (!in.Has(4) || !pieces_.Empty()) return Fail(err, ERR_CORRUPT);
      int64_t lcb = in.U32();
      // A stated length beyond the data is cut to what is left, so a shortened table still gives
      // its whole pieces. A length of 28 gives (28 - 4) / 12 = 2 pieces: three CPs in 12 bytes,
      // two descriptors in 16.
      if (lcb > static_cast<int64_t>(in.Left())) lcb = static_cast<int64_t>(in.Left());
      // n + 1 CPs and n descriptors; the first CP takes four bytes of its own.
      const int64_t n = lcb >= 4 ? (lcb - 4) / 12 : 0;
      if (n <= 0) return Fail(err, ERR_CORRUPT);
      ByteCursor plc = in.Sub(lcb);
      pieces_.Reserve(static_cast<int>(n), err);
      if (*err) return;
      ByteCursor cps(plc.Rest());
      ByteCursor pcds(plc.Rest().subspan(static_cast<size_t>(4 * (n + 1))));
      int32_t cp = cps.I32();
      for (int64_t i = 0; i < n; ++i) {
        WPiece piece;
        piece.cp = cp;
        cp = cps.I32();
        piece.cp_end = cp;
        pcds.Skip(2);
        const uint32_t fc = pcds.U32();
        piece.prm = pcds.U16();
        if (fc & kCompressed) {
          piece.width = 1;
          // The offset of 8-bit text is stored doubled: 0x40000800 loses its flag and becomes
          // 0x800 / 2 = 0x400.
          piece.fc = (fc & ~(kCompressed | 0x80000000u)) / 2;
        } else {
          piece.width = 2;
          piece.fc = fc;
        }
        // A piece that runs backwards holds nothing.
        if (piece.cp_end > piece.cp && piece.cp >= 0) pieces_.Add(piece, err);
      }
      if (pieces_.Empty()) return Fail(err, ERR_CORRUPT);
    } else {
      return Fail(err, ERR_CORRUPT);
    }
  }
  if (pieces_.Empty()) *err = ERR_CORRUPT;
}

void _W_Clx::SetFcMin(uint32_t fc, int width, int* err) {
  *err = ERR_OK;
  if (!pieces_.Empty()) return Fail(err, ERR_CORRUPT);
  WPiece piece;
  piece.cp = 0;
  // A bound far past the text, not its real length.
  piece.cp_end = 0x0FFFFFFF;
  piece.fc = fc;
  piece.width = static_cast<uint8_t>(width);
  pieces_.Add(piece, err);
}

int _W_Clx::Find(int cp) const {
  const int n = pieces_.Size();
  if (n == 0) return -1;
  if (cursor_ < n && pieces_[cursor_].cp <= cp && cp < pieces_[cursor_].cp_end) return cursor_;
  if (cursor_ + 1 < n && pieces_[cursor_ + 1].cp <= cp && cp < pieces_[cursor_ + 1].cp_end) return ++cursor_;
  // Pieces are in CP order: binary search.
  int lo = 0, hi = n - 1;
  while (lo <= hi) {
    // Dropped pieces can leave gaps; a CP inside one ends the search with -1 and cursor_ unmoved.
    const int mid = (lo + hi) / 2;
    if (cp < pieces_[mid].cp)
      hi = mid - 1;
    else if (cp >= pieces_[mid].cp_end)
      lo = mid + 1;
    else
      return cursor_ = mid;
  }
  return -1;
}

int _W_Clx::PieceOfFcEnd(int64_t fc_end) const {
  const int n = pieces_.Size();
  for (int k = 0; k < n; ++k) {
    // Goes once round the table from the cursor: with five pieces and cursor 3 the order is 3, 4,
    // 0, 1, 2.
    const int i = (cursor_ + k) % n;
    const WPiece& p = pieces_[i];
    // The end is exclusive, so for ten 8-bit characters at 1024 the offset 1034 belongs to this
    // piece and 1024 does not.
    if (p.fc < fc_end && fc_end <= p.FcEnd()) return i;
  }
  return -1;
}

std::span<const uint8_t> _W_Clx::PrcOf(const WPiece& piece) const {
  if (!(piece.prm & 1)) return {};
  // A modifier of 5 names list 2.
  const int index = piece.prm >> 1;
  if (index >= lists_.Size()) return {};
  const Range& r = lists_[index];
  return bytes_.Span().subspan(static_cast<size_t>(r.at), static_cast<size_t>(r.size));
}

}  // namespace zq
