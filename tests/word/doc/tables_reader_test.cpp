// Small tables of the table stream read on their own: the font table and the piece table.
#include "word/doc/tables_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model_fixture.h"
#include "word/doc/piece_table.h"

namespace zq {
namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}

void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

/// One font record: its length byte, the 39-byte fixed part and the face with its NUL. `length`
/// gives a shorter record, `cut` drops bytes from its end while the length byte stays.
Bytes FontRecord(const std::u16string& face, int length = -1, size_t cut = 0) {
  Bytes body(39, 0);
  body[0] = 0x16;        // variable pitch, TrueType, a roman face
  body[1] = 400 & 0xFF;  // weight
  body[2] = 400 >> 8;
  body[3] = 128;  // character set
  body[5] = 2;    // the first classification byte
  for (char16_t c : face) Put16(body, c);
  if (!face.empty()) Put16(body, 0);
  if (length >= 0) body.resize(static_cast<size_t>(length));
  Bytes out{static_cast<uint8_t>(body.size())};
  out.insert(out.end(), body.begin(), body.end() - static_cast<long>(cut));
  return out;
}

std::string Face(const _STRING* s) {
  if (!s) return "-";
  std::string out;
  for (int i = 0; i < s->Length(); ++i) out += static_cast<char>(s->GetAt(i));
  return out;
}

TEST(DocFontTable, AFaultyRecordEndsTheTableAndAFacelessOneNamesNothing) {
  struct Case {
    const char* what;
    std::vector<Bytes> records;
    const char* faces;  // the faces of ids 0, 1, 2, '-' for none
  };
  // The longest face a record can hold is read whole.
  const std::string long_face(100, 'L');
  const std::string long_faces = long_face + "--";
  const Case cases[] = {
      {"whole", {FontRecord(u"A"), FontRecord(u"B"), FontRecord(u"C")}, "ABC"},
      {"long face", {FontRecord(std::u16string(100, u'L'))}, long_faces.c_str()},
      // A length byte below the fixed part: nothing after it can be trusted.
      {"short", {FontRecord(u"A"), FontRecord(u"", 20), FontRecord(u"C")}, "A--"},
      {"short at 38", {FontRecord(u"A"), FontRecord(u"", 38), FontRecord(u"C")}, "A--"},
      // A record running past the end of the table is not taken.
      {"overlong", {FontRecord(u"A"), FontRecord(u"B", -1, 1)}, "A--"},
      // A record of the fixed part alone is kept out, and the table goes on.
      {"faceless", {FontRecord(u"A"), FontRecord(u""), FontRecord(u"C")}, "A-C"},
  };
  for (const Case& c : cases) {
    Bytes table;
    Put16(table, static_cast<uint32_t>(c.records.size()));
    Put16(table, 0);
    for (const Bytes& r : c.records) table.insert(table.end(), r.begin(), r.end());
    testing_support::DocSource source;
    int err = ERR_OK;
    Owned<_W_DOCUMENT> doc = _W_DOCUMENT::New(nullptr, &source, &err);
    ASSERT_EQ(err, ERR_OK);
    ReadFonts(doc.get(), table, &err);
    EXPECT_EQ(err, ERR_OK) << c.what;
    std::string faces;
    for (int id = 0; id < 3; ++id) faces += Face(doc->FontAt(id));
    EXPECT_EQ(faces, c.faces) << c.what;
  }

  // A run naming the faceless record first is drawn with the next face it names.
  Bytes table;
  Put16(table, 3);
  Put16(table, 0);
  for (const Bytes& r : {FontRecord(u"A"), FontRecord(u""), FontRecord(u"C")})
    table.insert(table.end(), r.begin(), r.end());
  testing_support::DocSource source;
  int err = ERR_OK;
  Owned<_W_DOCUMENT> doc = _W_DOCUMENT::New(nullptr, &source, &err);
  ReadFonts(doc.get(), table, &err);
  Ref<_W_CHAR_STYLE> props = _W_CHAR_STYLE::New(nullptr, &err);
  props->ftcAscii = 1;
  props->ftcFE = 2;
  EXPECT_EQ(Face(doc->FaceName(*props, 1)), "C");
  const _W_FFN* font = doc->FontRecordAt(2);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->prq, 2);
  EXPECT_EQ(font->fTrueType, 1);
  EXPECT_EQ(font->ff, 1);
  EXPECT_EQ(font->wWeight, 400);
  EXPECT_EQ(font->chs, 128);
  EXPECT_EQ(font->panose[0], 2);
}

/// A Clx of one piece table: `cps` (n + 1 positions) and n descriptors of `fcs`, then `tail`
/// bytes counted in the table's length.
Bytes Clx(const std::vector<int32_t>& cps, const std::vector<uint32_t>& fcs, int tail = 0) {
  Bytes plc;
  for (int32_t cp : cps) Put32(plc, static_cast<uint32_t>(cp));
  for (uint32_t fc : fcs) {
    Put16(plc, 0);
    Put32(plc, fc);
    Put16(plc, 0);
  }
  plc.insert(plc.end(), static_cast<size_t>(tail), 0);
  Bytes out{2};
  Put32(out, static_cast<uint32_t>(plc.size()));
  out.insert(out.end(), plc.begin(), plc.end());
  return out;
}

TEST(DocPieceTable, PiecesAreCountedFromTheirPositionsAndDescriptors) {
  struct Case {
    const char* what;
    Bytes clx;
    int pieces;
    int status;
  };
  const uint32_t kEightBit = 0x40000000;
  const Case cases[] = {
      {"two pieces", Clx({0, 5, 9}, {0x800, kEightBit | 0x1000}), 2, ERR_OK},
      // Eight bytes more than two pieces need are no third piece: its position would be read
      // from the first descriptor.
      {"padded", Clx({0, 5, 9}, {0x800, kEightBit | 0x1000}, 8), 2, ERR_OK},
      {"no piece", Clx({0}, {}), 0, ERR_CORRUPT},
      {"unknown block", Bytes{3, 0, 0}, 0, ERR_CORRUPT},
  };
  for (const Case& c : cases) {
    int err = ERR_OK;
    Owned<_W_Clx> clx = _W_Clx::New(nullptr, &err);
    clx->ReadingClx(c.clx, &err);
    EXPECT_EQ(err, c.status) << c.what;
    if (err) continue;
    ASSERT_EQ(clx->Count(), c.pieces) << c.what;
    EXPECT_EQ(clx->At(1).cp, 5) << c.what;
    EXPECT_EQ(clx->At(1).cp_end, 9) << c.what;
    EXPECT_EQ(clx->At(1).width, 1) << c.what;
    EXPECT_EQ(clx->At(1).fc, 0x800u) << c.what;  // 8-bit offsets are stored doubled
    EXPECT_EQ(clx->At(0).width, 2) << c.what;
  }
}

}  // namespace
}  // namespace zq
