/*
 * Gathers record bodies in memory, then lays them out as a workbook stream and wraps that in a
 * compound file. Global, AddSheet and Record only store what they are given; Stream writes the
 * bytes anew on each call, so a test can add more and build again. A sheet must be added before
 * any cell or record that names its index. Records keep the order in which they were added, within
 * the globals and within each sheet.
 */
#include "biff_builder.h"

#include <cstring>

#include "compound_file_builder.h"

namespace zq::testing {

BiffBody& BiffBody::U8(uint32_t v) {
  bytes.push_back(static_cast<uint8_t>(v));
  return *this;
}
// U8 keeps only the low byte, so no masks are needed here: 0x1234 is written as 34 12. A negative
// int wraps when converted, so -1 becomes FF FF.
BiffBody& BiffBody::U16(uint32_t v) { return U8(v).U8(v >> 8); }
BiffBody& BiffBody::U32(uint32_t v) { return U16(v).U16(v >> 16); }
// The bits are copied, not converted, and go out low half first: 1.0 ends in the bytes F0 3F.
BiffBody& BiffBody::F64(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return U32(static_cast<uint32_t>(bits)).U32(static_cast<uint32_t>(bits >> 32));
}
BiffBody& BiffBody::Raw(const std::vector<uint8_t>& b) {
  bytes.insert(bytes.end(), b.begin(), b.end());
  return *this;
}
// A single character above 0xFF makes the whole string wide, since one flag covers all of it. "A"
// followed by 0xE9 gives 00 41 E9.
BiffBody& BiffBody::Chars(const std::u16string& text) {
  bool wide = false;
  for (char16_t c : text) wide |= c > 0xFF;
  U8(wide ? 1 : 0);
  for (char16_t c : text) wide ? U16(c) : U8(c);
  return *this;
}
BiffBody& BiffBody::Str(const std::u16string& text, int count_bytes) {
  // The count is in UTF-16 units, not bytes, and excludes the flags byte. A one-byte count can
  // hold at most 255.
  count_bytes == 1 ? U8(static_cast<uint32_t>(text.size())) : U16(static_cast<uint32_t>(text.size()));
  return Chars(text);
}
BiffBody& BiffBody::Bytes8(const std::string& text, int count_bytes) {
  count_bytes == 1 ? U8(static_cast<uint32_t>(text.size())) : U16(static_cast<uint32_t>(text.size()));
  for (char c : text) U8(static_cast<uint8_t>(c));
  return *this;
}
BiffBody& BiffBody::Cell(int row, int col, int xf) { return U16(row).U16(col).U16(xf); }

BiffBuilder::BiffBuilder(int biff) : biff_(biff) {}

BiffBuilder& BiffBuilder::Global(int id, const BiffBody& body, std::vector<size_t> breaks) {
  // The body's bytes are copied, so the caller may go on using its BiffBody.
  globals_.push_back({id, body.bytes, std::move(breaks)});
  return *this;
}

int BiffBuilder::AddSheet(const std::u16string& name, int type, int hidden) {
  sheets_.push_back({name, type, hidden, {}});
  return static_cast<int>(sheets_.size()) - 1;
}

BiffBuilder& BiffBuilder::Record(int sheet, int id, const BiffBody& body, std::vector<size_t> breaks) {
  // An index that AddSheet did not return, negative ones included, makes at() throw.
  sheets_.at(static_cast<size_t>(sheet)).records.push_back({id, body.bytes, std::move(breaks)});
  return *this;
}

BiffBuilder& BiffBuilder::Number(int sheet, int row, int col, double value, int xf) {
  return Record(sheet, 0x0203, BiffBody().Cell(row, col, xf).F64(value));
}

BiffBuilder& BiffBuilder::Label(int sheet, int row, int col, const std::u16string& text, int xf) {
  BiffBody body;
  body.Cell(row, col, xf);
  if (biff_ >= 8) {
    body.Str(text);
  } else {
    // Narrowing keeps the low byte of each unit, so only characters up to 0xFF survive in BIFF5/7
    // text.
    std::string bytes(text.begin(), text.end());
    body.Bytes8(bytes);
  }
  return Record(sheet, 0x0204, body);
}

BiffBuilder& BiffBuilder::SharedStrings(const std::vector<std::u16string>& strings) {
  BiffBody body;
  // Duplicates are not merged: the index LabelSst takes is the position in `strings`.
  body.U32(static_cast<uint32_t>(strings.size())).U32(static_cast<uint32_t>(strings.size()));
  for (const std::u16string& s : strings) body.Str(s);
  return Global(0x00FC, body);
}

BiffBuilder& BiffBuilder::LabelSst(int sheet, int row, int col, uint32_t index, int xf) {
  return Record(sheet, 0x00FD, BiffBody().Cell(row, col, xf).U32(index));
}

// Breaks are offsets into the whole body, must ascend and may not pass its end. A 10-byte body
// with breaks {4} becomes a record of 4 bytes and a CONTINUE of 6. Nothing is split by size alone,
// so each piece must fit the 16-bit length field.
void BiffBuilder::AppendRecord(std::vector<uint8_t>& out, int id, const std::vector<uint8_t>& body,
                               const std::vector<size_t>& breaks) {
  size_t from = 0;
  int rid = id;
  std::vector<size_t> ends = breaks;
  // The body's end closes the last piece, and it also makes an empty body yield one header with
  // length 0.
  ends.push_back(body.size());
  for (size_t end : ends) {
    const size_t n = end - from;
    out.push_back(static_cast<uint8_t>(rid));
    out.push_back(static_cast<uint8_t>(rid >> 8));
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.insert(out.end(), body.begin() + static_cast<long>(from), body.begin() + static_cast<long>(end));
    from = end;
    // Only the first piece carries the record's own id.
    rid = 0x003C;
  }
}

std::vector<uint8_t> BiffBuilder::Bof(int biff, int type) {
  BiffBody b;
  b.U16(biff >= 8 ? 0x0600 : 0x0500).U16(type).U16(0x0DBB).U16(0x07CC);
  if (biff >= 8) b.U32(0).U32(0x06);
  return b.bytes;
}

std::vector<uint8_t> BiffBuilder::Stream() const {
  std::vector<uint8_t> out;
  AppendRecord(out, 0x0809, Bof(biff_, 0x0005));
  // Byte strings need a code page to be read.
  if (biff_ < 8) AppendRecord(out, 0x0042, BiffBody().U16(1252).bytes);
  // Four fonts and the sixteen cell formats every workbook starts with.
  for (int i = 0; i < 4; ++i) {
    BiffBody font;
    font.U16(200).U16(0).U16(0x7FFF).U16(400).U16(0).U8(0).U8(0).U8(0).U8(0);
    if (biff_ >= 8) {
      font.Str(u"Arial", 1);
    } else {
      font.Bytes8("Arial", 1);
    }
    AppendRecord(out, 0x0031, font.bytes);
  }
  // Index 15, the last, differs from the fifteen before it and is the default `xf` of the cell
  // methods. Further formats added through Global follow these, from index 16.
  for (int i = 0; i < 16; ++i) {
    BiffBody xf;
    xf.U16(0).U16(0).U16(i < 15 ? 0xFFF5 : 0x0001).U16(0x20);
    if (biff_ >= 8) {
      xf.U16(0).U16(0).U16(0).U32(0).U16(0x20C0);
    } else {
      xf.U16(0x20C0).U16(0).U16(0).U16(0);
    }
    AppendRecord(out, 0x00E0, xf.bytes);
  }
  for (const Rec& r : globals_) AppendRecord(out, r.id, r.body, r.breaks);
  // Sheet entries; their stream positions are filled in once the sheets are placed.
  std::vector<size_t> positions;
  for (const Sheet& s : sheets_) {
    // The 4 skips the record's id and length, so this is where the entry's position field will
    // lie: an entry starting at 500 has it at 504.
    positions.push_back(out.size() + 4);
    BiffBody b;
    // The entry codes the sheet type differently from the BOF: 0x20 becomes 2, 0x40 becomes 1, and
    // anything else counts as a worksheet.
    b.U32(0).U8(s.hidden).U8(s.type == 0x20 ? 2 : s.type == 0x40 ? 1 : 0);
    if (biff_ >= 8) {
      b.Str(s.name, 1);
    } else {
      b.Bytes8(std::string(s.name.begin(), s.name.end()), 1);
    }
    AppendRecord(out, 0x0085, b.bytes);
  }
  AppendRecord(out, 0x000A, {});
  for (size_t i = 0; i < sheets_.size(); ++i) {
    // This must run before the sheet's BOF is appended, because the current size is then the
    // offset of that BOF.
    CompoundFileBuilder::PutU32(out, positions[i], static_cast<uint32_t>(out.size()));
    AppendRecord(out, 0x0809, Bof(biff_, sheets_[i].type));
    for (const Rec& r : sheets_[i].records) AppendRecord(out, r.id, r.body, r.breaks);
    AppendRecord(out, 0x000A, {});
  }
  return out;
}

std::vector<uint8_t> BiffBuilder::Build() const {
  CompoundFileBuilder cfb;
  cfb.AddStream(biff_ >= 8 ? u"Workbook" : u"Book", Stream());
  return cfb.Build();
}

}  // namespace zq::testing
