// `_W_Clx`: the piece table of a Word 97-2003 file. The text lies in the main stream as pieces,
// each 8-bit (Windows-1252) or UTF-16; the table maps character positions (CP) to byte offsets
// (FC), and keeps the property lists that pieces may name.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"

namespace zq {

struct WPiece {
  int32_t cp = 0;      // first CP
  int32_t cp_end = 0;  // exclusive
  uint32_t fc = 0;     // FC of the first character
  uint8_t width = 1;   // bytes per character
  uint16_t prm = 0;    // the piece's property modifier

  /// The FC just after the piece's last byte.
  int64_t FcEnd() const { return int64_t{fc} + int64_t{cp_end - cp} * width; }
};

class _W_Clx final : public _BASE_CLASS {
 public:
  static Owned<_W_Clx> New(void* app, int* err) { return Make<_W_Clx>(app, err); }
  void Construct(int* err) {
    pieces_.SetApp(app());
    lists_.SetApp(app());
    bytes_.SetApp(app());
  }

  /// Reads a Clx; `ERR_CORRUPT` for one that does not hold together.
  void ReadingClx(std::span<const uint8_t> clx, int* err);
  /// The whole text as one piece at `fc` (files without a piece table).
  void SetFcMin(uint32_t fc, int width, int* err);

  int Count() const { return pieces_.Size(); }
  const WPiece& At(int i) const { return pieces_[i]; }
  /// The piece holding `cp`, searched from the last answer; -1 when none does.
  int Find(int cp) const;
  /// The piece whose bytes hold `fc_end - 1`, the last byte of a paragraph; -1 when none.
  int PieceOfFcEnd(int64_t fc_end) const;
  /// The property list a piece's modifier names (bit 0 set, index in bits 1-15); empty when none.
  std::span<const uint8_t> PrcOf(const WPiece& piece) const;

 private:
  struct Range {
    int32_t at = 0, size = 0;
  };
  Array<WPiece> pieces_;
  Array<Range> lists_;    // the property lists, in file order
  Array<uint8_t> bytes_;  // their bytes
  mutable int cursor_ = 0;
};

}  // namespace zq
