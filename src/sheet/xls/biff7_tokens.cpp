#include "sheet/xls/biff7_tokens.h"

#include "sheet/model/x_string.h"

namespace zq {
namespace {

// Base ids (class bits 0x60 cleared) of the tokens whose layout differs from BIFF8.
enum Ptg : uint8_t {
  kStr = 0x17,
  kName = 0x03,
  kRef = 0x04,
  kArea = 0x05,
  kRefErr = 0x0A,
  kAreaErr = 0x0B,
  kRefN = 0x0C,
  kAreaN = 0x0D,
  kNameX = 0x19,
  kRef3d = 0x1A,
  kArea3d = 0x1B,
  kRefErr3d = 0x1C,
  kAreaErr3d = 0x1D,
};

constexpr int kAttrChoose = 0x04;
constexpr int kRef3dHead = 14;  // external-sheet index, 8 reserved bytes, first and last sheet

class Writer {
 public:
  Writer(Array<uint8_t>* out, int* err) : out_(out), err_(err) {}
  void U8(uint32_t v) { out_->Add(static_cast<uint8_t>(v), err_); }
  void U16(uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v);
    U16(v >> 16);
  }
  void Copy(ByteCursor& in, int64_t n) { out_->Append(in.Bytes(n), err_); }

 private:
  Array<uint8_t>* out_;
  int* err_;
};

/// A BIFF5/7 reference corner: a row word (row in bits 0-13, relative flags in 14-15) and a
/// column byte.
struct Corner {
  int row_word, col;
  int Row() const { return row_word & 0x3FFF; }
  int ColWord() const { return (col & 0xFF) | (row_word & 0xC000); }
};

/// A cell or area token, with the external-sheet entry of a 3-D one (`sheet` >= 0): rows
/// first, then columns, as both layouts order them.
bool CopyCells(ByteCursor& in, uint8_t ptg, int sheet, bool area, Writer& w) {
  if (!in.Has(area ? 6 : 3)) return false;
  w.U8(ptg);
  if (sheet >= 0) w.U16(static_cast<uint32_t>(sheet));
  Corner a{in.U16(), 0}, b{0, 0};
  if (area) b.row_word = in.U16();
  a.col = in.U8();
  if (area) b.col = in.U8();
  w.U16(a.Row());
  if (area) w.U16(b.Row());
  w.U16(a.ColWord());
  if (area) w.U16(b.ColWord());
  return true;
}

/// A 3-D reference: into a single sheet of this workbook it keeps its cells with the sheet's
/// position as the external-sheet entry; anything else is a deleted 3-D reference.
bool CopyRef3d(ByteCursor& in, uint8_t ptg, bool area, Writer& w) {
  if (!in.Has(kRef3dHead + (area ? 6 : 3))) return false;
  const int book = in.I16();
  in.Skip(8);
  const int first = in.I16(), last = in.I16();
  const uint8_t cls = ptg & 0x60;
  const bool deleted = (ptg & 0x1F) == kRefErr3d || (ptg & 0x1F) == kAreaErr3d;
  if (deleted || book >= 0 || first < 0 || first != last) {
    in.Skip(area ? 6 : 3);
    w.U8(cls | (area ? kAreaErr3d : kRefErr3d));
    w.U16(0);
    for (int i = 0; i < (area ? 8 : 4); ++i) w.U8(0);
    return true;
  }
  return CopyCells(in, ptg, first, area, w);
}

bool CopyStr(void* app, ByteCursor& in, int codepage, Writer& w, int* err) {
  if (!in.Has(1)) return false;
  const int n = in.U8();
  if (!in.Has(n)) return false;
  Ref<_X_STRING> text = _X_STRING::FromBytes(app, codepage, in.Bytes(n), err);
  if (*err) return false;
  const std::span<const uint16_t> units = text ? text->Text() : std::span<const uint16_t>();
  const size_t count = units.size() < 255 ? units.size() : 255;
  w.U8(kStr);
  w.U8(static_cast<uint32_t>(count));
  w.U8(1);  // 16-bit characters
  for (size_t i = 0; i < count; ++i) w.U16(units[i]);
  return true;
}

/// One token from `in` to `w`; false when it is cut short or unknown.
bool CopyToken(void* app, ByteCursor& in, int codepage, Writer& w, int* err) {
  const uint8_t ptg = in.U8();
  if (ptg == kStr) return CopyStr(app, in, codepage, w, err);
  if (ptg < 0x20) {
    // Operators and constants are laid out as in BIFF8.
    int64_t n = 0;
    if (ptg == 0x01 || ptg == 0x02) {
      n = 4;
    } else if (ptg >= 0x03 && ptg <= 0x16) {
      n = 0;
    } else if (ptg == 0x19) {
      if (!in.Has(3)) return false;
      n = 3;
      if (in.Peek() == kAttrChoose) n += 2 * ((int64_t{in.Peek(1)} | int64_t{in.Peek(2)} << 8) + 1);
    } else if (ptg == 0x1C || ptg == 0x1D) {
      n = 1;
    } else if (ptg == 0x1E) {
      n = 2;
    } else if (ptg == 0x1F) {
      n = 8;
    } else {
      return false;
    }
    if (!in.Has(n)) return false;
    w.U8(ptg);
    w.Copy(in, n);
    return true;
  }
  if (ptg > 0x7D) return false;
  switch (ptg & 0x1F) {
    case 0x00:  // array constant
    case 0x01:  // function, fixed arguments
    case 0x02:  // function, variable arguments
    case 0x06:  // memory tokens with a sub-expression size
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0E:
    case 0x0F: {
      static constexpr int kSize[16] = {7, 2, 3, 0, 0, 0, 6, 6, 6, 2, 0, 0, 0, 0, 2, 2};
      const int n = kSize[ptg & 0x1F];
      if (!in.Has(n)) return false;
      w.U8(ptg);
      w.Copy(in, n);
      return true;
    }
    case kName:
      if (!in.Has(14)) return false;
      w.U8(ptg);
      w.U32(in.U16());
      in.Skip(12);
      return true;
    case kRef:
    case kRefErr:
    case kRefN:
      return CopyCells(in, ptg, -1, false, w);
    case kArea:
    case kAreaErr:
    case kAreaN:
      return CopyCells(in, ptg, -1, true, w);
    case kNameX: {
      if (!in.Has(24)) return false;
      const int book = in.U16();
      in.Skip(8);
      const int name = in.U16();
      in.Skip(12);
      w.U8(ptg);
      w.U16(static_cast<uint32_t>(book));
      w.U32(static_cast<uint32_t>(name));
      return true;
    }
    case kRef3d:
    case kRefErr3d:
      return CopyRef3d(in, ptg, false, w);
    case kArea3d:
    case kAreaErr3d:
      return CopyRef3d(in, ptg, true, w);
    default:
      return false;  // no such token in BIFF5/7
  }
}

}  // namespace

bool Biff8TokenStream(void* app, ByteCursor in, int codepage, Array<uint8_t>* out, int* err) {
  *err = ERR_OK;
  Writer w(out, err);
  while (!in.AtEnd()) {
    if (!CopyToken(app, in, codepage, w, err) || *err) return false;
  }
  return true;
}

}  // namespace zq
