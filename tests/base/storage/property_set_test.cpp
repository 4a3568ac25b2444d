#include "base/storage/property_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/compound_file_builder.h"

namespace zq {
namespace {

using testing::CompoundFileBuilder;

struct Property {
  uint32_t id;
  uint16_t type;
  std::vector<uint8_t> value;  // after the type field
};

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Property Text(uint32_t id, const std::string& bytes, uint32_t counted = 0) {
  Property p{id, 30, {}};
  Put32(p.value, counted ? counted : static_cast<uint32_t>(bytes.size() + 1));
  p.value.insert(p.value.end(), bytes.begin(), bytes.end());
  p.value.push_back(0);
  while (p.value.size() % 4) p.value.push_back(0);
  return p;
}
Property Int(uint32_t id, uint16_t type, int32_t v) {
  Property p{id, type, {}};
  Put32(p.value, static_cast<uint32_t>(v));
  return p;
}

// One property set, as the stream holds it; `set_count` and `property_count` may lie.
std::vector<uint8_t> PropertySet(const std::vector<Property>& props, uint32_t set_count = 1,
                                 uint32_t property_count = 0) {
  std::vector<uint8_t> out = {0xFE, 0xFF, 0, 0, 5, 1, 2, 0};
  out.resize(24, 0);
  Put32(out, set_count);
  out.resize(out.size() + 16, 0);
  Put32(out, 48);
  std::vector<uint8_t> body;
  std::vector<uint8_t> values;
  const uint32_t header = 8 + 8 * static_cast<uint32_t>(props.size());
  for (const Property& p : props) {
    Put32(body, p.id);
    Put32(body, header + static_cast<uint32_t>(values.size()));
    values.push_back(static_cast<uint8_t>(p.type));
    values.push_back(static_cast<uint8_t>(p.type >> 8));
    values.push_back(0);
    values.push_back(0);
    values.insert(values.end(), p.value.begin(), p.value.end());
  }
  Put32(out, header + static_cast<uint32_t>(values.size()));
  Put32(out, property_count ? property_count : static_cast<uint32_t>(props.size()));
  out.insert(out.end(), body.begin(), body.end());
  out.insert(out.end(), values.begin(), values.end());
  return out;
}

std::u16string TextOf(const _STRING* s) {
  std::u16string text;
  for (int i = 0; s && i < s->Length(); ++i) text += static_cast<char16_t>(s->GetAt(i));
  return text;
}

Ref<_Summary_Info> Read(CompoundFileBuilder& builder, int* err) {
  const std::vector<uint8_t> bytes = builder.Build();
  Ref<_File> file = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, err);
  Ref<_RootStorage> root = _RootStorage::OpenStorageFile(nullptr, file.get(), err);
  EXPECT_EQ(*err, 0);
  Ref<_Summary_Info> info = _Summary_Info::New(nullptr, err);
  Owned<_Summary_Reader> reader = _Summary_Reader::New(nullptr, err);
  reader->ParseStorage(root.get(), info.get(), err);
  return info;
}

TEST(PropertySetTest, ReadsStringsDatesAndCountsInTheSetsCodePage) {
  CompoundFileBuilder builder;
  builder.AddStream(
      u"\x0005SummaryInformation",
      PropertySet({Text(4, "Caf\xE9"), Int(1, 2, 949), Text(2, "\xC7\xD1\xB1\xDB"), Int(15, 3, -5),
                   Int(16, 3, 1200), Property{12, 64, {0x00, 0x80, 0x3E, 0xD5, 0xDE, 0xB1, 0x9D, 0x01}},
                   Text(3, std::string("stops here\0hidden", 17))}));
  builder.AddStream(
      u"\x0005"
      u"DocumentSummaryInformation",
      PropertySet({Int(1, 2, 1252), Text(2, "\x93Q\x94"), Int(5, 3, 42)}));
  int err = 0;
  Ref<_Summary_Info> info = Read(builder, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(TextOf(info->Author()), u"Caf\u00E9");    // before any code page: bytes as Latin-1
  EXPECT_EQ(TextOf(info->Title()), u"\uD55C\uAE00");  // 949
  EXPECT_EQ(TextOf(info->Subject()), u"stops here");  // no "?" for the counted zero
  EXPECT_EQ(TextOf(info->Category()), u"\u201CQ\u201D");
  EXPECT_EQ(info->word_count, -1);
  EXPECT_EQ(info->char_count, 1200);
  EXPECT_EQ(info->line_count, 42);
  ASSERT_TRUE(info->CreateDate());
  EXPECT_EQ(info->CreateDate()->year, 1970);  // the file time of the Unix epoch
  EXPECT_FALSE(info->LastPrintDate());
}

// The code page is read as 32 bits: padding that is not zero makes it no known code page.
TEST(PropertySetTest, TheCodePageTakesItsPaddingAlong) {
  CompoundFileBuilder builder;
  builder.AddStream(u"\x0005SummaryInformation",
                    PropertySet({Int(1, 2, 0x10000 | 949), Text(2, "\xC7\xD1\xB1\xDB")}));
  int err = 0;
  Ref<_Summary_Info> info = Read(builder, &err);
  EXPECT_EQ(err, 0);
  EXPECT_NE(TextOf(info->Title()), u"\uD55C\uAE00");
  EXPECT_EQ(TextOf(info->Title()).size(), 4u);  // one unit per byte, as without a code page
}

TEST(PropertySetTest, CountsThatLieAreBoundedByTheStream) {
  const struct {
    uint32_t sets, properties, string_bytes;
  } cases[] = {{0xFFFFFFFF, 0, 0}, {1, 0x7FFFFFFF, 0}, {1, 0, 0xFFFFFFF0}, {1000, 1000000, 1 << 30}};
  for (const auto& c : cases) {
    CompoundFileBuilder builder;
    builder.AddStream(u"\x0005SummaryInformation",
                      PropertySet({Text(2, "Title", c.string_bytes), Int(16, 3, 7)}, c.sets, c.properties));
    int err = 0;
    Ref<_Summary_Info> info = Read(builder, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(info->char_count, 7);
    // A string counted beyond the stream keeps the bytes there are, up to its terminator.
    EXPECT_EQ(TextOf(info->Title()), u"Title");
  }
}

TEST(PropertySetTest, MissingStreamsLeaveEverythingEmpty) {
  CompoundFileBuilder builder;
  builder.AddStream(u"WordDocument", "x");
  int err = 0;
  Ref<_Summary_Info> info = Read(builder, &err);
  EXPECT_EQ(err, 0);
  EXPECT_FALSE(info->Title());
  EXPECT_EQ(info->word_count, -1);
  EXPECT_EQ(info->line_count, -1);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A broken link late in a summary stream costs only the bytes behind it: the title before it stays.
TEST(PropertySetTest, ADamagedStreamKeepsWhatLiesBeforeTheDamage) {
  CompoundFileBuilder builder;
  std::vector<uint8_t> set = PropertySet({Text(2, "kept")});
  set.resize(6000, 0);  // in big sectors
  builder.AddStream(u"\x0005SummaryInformation", set);
  builder.AddStream(
      u"\x0005"
      u"DocumentSummaryInformation",
      PropertySet({Int(5, 3, 9)}));
  std::vector<uint8_t> bytes = builder.Build();
  const int32_t start = builder.StartSector(u"\x0005SummaryInformation");
  CompoundFileBuilder::PutU32(bytes, builder.FatEntryOffset(start), 0x7FFFFFF0);
  int err = 0;
  Ref<_File> file = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, &err);
  Ref<_RootStorage> root = _RootStorage::OpenStorageFile(nullptr, file.get(), &err);
  Ref<_Summary_Info> info = _Summary_Info::New(nullptr, &err);
  Owned<_Summary_Reader> reader = _Summary_Reader::New(nullptr, &err);
  reader->ParseStorage(root.get(), info.get(), &err);
  EXPECT_EQ(err, 0);
  ASSERT_TRUE(info->Title());
  EXPECT_EQ(info->Title()->Length(), 4);
  EXPECT_EQ(info->line_count, 9);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A property whose type field is cut off by the stream's end costs only itself: the properties
// listed after it are still read.
TEST(PropertySetTest, APropertyCutOffByTheEndCostsOnlyItself) {
  std::vector<uint8_t> set = PropertySet({Int(16, 3, 7), Text(2, "kept")});
  const size_t first_offset = 48 + 8 + 4;  // the set at 48: size, count, then id and offset pairs
  CompoundFileBuilder::PutU32(set, first_offset, static_cast<uint32_t>(set.size() - 48 - 2));
  CompoundFileBuilder builder;
  builder.AddStream(u"\x0005SummaryInformation", set);
  int err = 0;
  Ref<_Summary_Info> info = Read(builder, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(info->char_count, -1);
  EXPECT_EQ(TextOf(info->Title()), u"kept");
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A set whose offset points past the stream's end is skipped: the sets listed after it are read.
TEST(PropertySetTest, ASetPlacedBeyondTheStreamCostsOnlyItself) {
  const std::vector<uint8_t> one = PropertySet({Text(2, "kept"), Int(16, 3, 7)});
  std::vector<uint8_t> two(one.begin(), one.begin() + 24);
  Put32(two, 2);
  two.resize(two.size() + 16, 0);
  Put32(two, 0xFFFFFF00);
  two.resize(two.size() + 16, 0);
  Put32(two, 68);  // the header, the count and two set entries
  two.insert(two.end(), one.begin() + 48, one.end());
  CompoundFileBuilder builder;
  builder.AddStream(u"\x0005SummaryInformation", two);
  int err = 0;
  Ref<_Summary_Info> info = Read(builder, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(TextOf(info->Title()), u"kept");
  EXPECT_EQ(info->char_count, 7);
}

}  // namespace
}  // namespace zq
