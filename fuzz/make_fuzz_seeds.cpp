// Writes the fuzzers' starting inputs into DIR/compound_file and DIR/codepage: small compound
// files of the shapes the readers meet (mini and big streams, nested storages, a property set),
// and texts in each family of code pages.
#include <cstdio>
#include <string>
#include <vector>

#include "support/compound_file_builder.h"

namespace {

using zq::testing::CompoundFileBuilder;

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + (i >> 8));
  return bytes;
}

// A summary stream with a code page and a title, the way the binary Office formats write it.
std::vector<uint8_t> SummaryStream() {
  std::vector<uint8_t> s(48 + 8 + 16 + 12 + 16, 0);
  CompoundFileBuilder::PutU16(s, 0, 0xFFFE);
  CompoundFileBuilder::PutU32(s, 24, 1);   // one set
  CompoundFileBuilder::PutU32(s, 44, 48);  // at 48
  CompoundFileBuilder::PutU32(s, 48, static_cast<uint32_t>(s.size() - 48));
  CompoundFileBuilder::PutU32(s, 52, 2);  // two properties
  CompoundFileBuilder::PutU32(s, 56, 1);  // code page
  CompoundFileBuilder::PutU32(s, 60, 24);
  CompoundFileBuilder::PutU32(s, 64, 2);  // title
  CompoundFileBuilder::PutU32(s, 68, 32);
  CompoundFileBuilder::PutU16(s, 72, 2);
  CompoundFileBuilder::PutU16(s, 76, 1252);
  CompoundFileBuilder::PutU16(s, 80, 30);
  CompoundFileBuilder::PutU32(s, 84, 4);
  s[88] = 'T', s[89] = 0x93, s[90] = 'x';
  return s;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> Text(int codepage_index, const std::string& bytes) {
  std::vector<uint8_t> seed{static_cast<uint8_t>(codepage_index)};
  seed.insert(seed.end(), bytes.begin(), bytes.end());
  return seed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<std::vector<uint8_t>> compound;
  compound.push_back(CompoundFileBuilder().AddStream(u"WordDocument", Pattern(5000)).Build());
  compound.push_back(CompoundFileBuilder()
                         .AddStream(u"Workbook", Pattern(300))
                         .AddStream(u"\x0005SummaryInformation", SummaryStream())
                         .AddStream(u"ObjectPool/_1/\x0001Ole", Pattern(20))
                         .AddStream(u"ObjectPool/_1/CONTENTS", Pattern(9000))
                         .Build());
  compound.push_back(CompoundFileBuilder()
                         .AddStream(u"FileHeader", std::string("HWP Document File"))
                         .AddStream(u"BodyText/Section0", Pattern(4095))
                         .AddStream(u"BodyText/Section1", Pattern(4096))
                         .AddStorage(u"BinData")
                         .Build());
  compound.push_back(CompoundFileBuilder().AddStream(u"big", Pattern(70000)).Build());

  // The first byte picks the code page by its place in the fuzzer's table.
  const std::vector<std::vector<uint8_t>> texts = {
      Text(0, "\xB0\xA1\xB0\xA2 Korean\r\nline two\r"),
      Text(1, "\x82\xA0\xB1 kana \x81\x5F"),
      Text(2, "\xC4\xE3\xBA\xC3"),
      Text(3, "\xA4\x40\xA4\x41"),
      Text(9, "it\x92s \x93quoted\x94 \x96 dash"),
      Text(20, "UTF-8 \xE2\x80\x99 and \xF0\x9F\x98\x80 emoji"),
      Text(21, "+AGEAYgBj- UTF-7"),
      Text(22, std::string("\xFF\xFEh\0i\0\r\0\n\0", 10)),
      Text(23, std::string("\xFE\xFF\0h\0i", 6)),
      Text(17, "\x88\x61\x8C\x61"),
  };

  bool ok = true;
  for (size_t i = 0; i < compound.size(); ++i) {
    ok &= Write(dir + "/compound_file/seed" + std::to_string(i), compound[i]);
  }
  for (size_t i = 0; i < texts.size(); ++i) ok &= Write(dir + "/codepage/seed" + std::to_string(i), texts[i]);
  return ok ? 0 : 1;
}
