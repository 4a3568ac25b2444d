// Builds BIFF workbook streams (BIFF8, or BIFF5/7 with byte strings) for tests: the globals
// with their sheet entries, one substream per sheet, records split into CONTINUE records
// where asked, and the compound file that holds them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zq::testing {

/// Little-endian bytes of a record body.
class BiffBody {
 public:
  BiffBody& U8(uint32_t v);
  BiffBody& U16(uint32_t v);
  BiffBody& U32(uint32_t v);
  BiffBody& F64(double v);
  BiffBody& Raw(const std::vector<uint8_t>& bytes);
  /// A BIFF8 string body: flags byte, then 8-bit characters when all fit, else UTF-16.
  BiffBody& Chars(const std::u16string& text);
  /// A counted BIFF8 string: count (`count_bytes` 1 or 2) and body.
  BiffBody& Str(const std::u16string& text, int count_bytes = 2);
  /// A counted byte string (BIFF5/7).
  BiffBody& Bytes8(const std::string& text, int count_bytes = 2);
  /// Row, column, XF of a cell record.
  BiffBody& Cell(int row, int col, int xf = 15);
  size_t Size() const { return bytes.size(); }

  std::vector<uint8_t> bytes;
};

class BiffBuilder {
 public:
  /// `biff` 8, or 7 for a BIFF5/7 workbook in a "Book" stream.
  explicit BiffBuilder(int biff = 8);

  /// A globals record; `breaks` split its body into CONTINUE records at those offsets.
  BiffBuilder& Global(int id, const BiffBody& body, std::vector<size_t> breaks = {});
  /// Adds a sheet entry and its substream (type 0x10 worksheet, 0x20 chart, 0x40 macro);
  /// answers its index.
  int AddSheet(const std::u16string& name, int type = 0x10, int hidden = 0);
  BiffBuilder& Record(int sheet, int id, const BiffBody& body, std::vector<size_t> breaks = {});
  /// Common cell records.
  BiffBuilder& Number(int sheet, int row, int col, double value, int xf = 15);
  BiffBuilder& Label(int sheet, int row, int col, const std::u16string& text, int xf = 15);
  /// A shared-string table of `strings` in one SST record.
  BiffBuilder& SharedStrings(const std::vector<std::u16string>& strings);
  BiffBuilder& LabelSst(int sheet, int row, int col, uint32_t index, int xf = 15);

  /// The workbook stream.
  std::vector<uint8_t> Stream() const;
  /// A compound file with the stream as "Workbook" (BIFF8) or "Book" (BIFF5/7).
  std::vector<uint8_t> Build() const;

  static void AppendRecord(std::vector<uint8_t>& out, int id, const std::vector<uint8_t>& body,
                           const std::vector<size_t>& breaks = {});
  static std::vector<uint8_t> Bof(int biff, int type);

 private:
  struct Rec {
    int id;
    std::vector<uint8_t> body;
    std::vector<size_t> breaks;
  };
  struct Sheet {
    std::u16string name;
    int type, hidden;
    std::vector<Rec> records;
  };
  int biff_;
  std::vector<Rec> globals_;
  std::vector<Sheet> sheets_;
};

}  // namespace zq::testing
