// Parts made to exhaust a reader: each ends with a status, soon and in little memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "../package/package_fixture.h"
#include "base/platform/memory.h"
#include "ooxml/package/entry_reader.h"
#include "ooxml/xml/memory_readers.h"
#include "support/deflate.h"
#include "support/package_builder.h"
#include "xml_fixture.h"

namespace zq {
namespace {

/// Parses the entry to its end; answers the status and the most memory held on the way.
int ParseEntry(_ZIP_Stream* entry, uint64_t* peak) {
  int err = 0;
  Ref<_XML_Parse> parser = _XML_Parse::New(nullptr, &err);
  BeginPart(parser.get(), entry, false, &err);
  const uint64_t base = ext_bytes_in_use();
  *peak = 0;
  while (!err && !parser->IsEnd()) {
    parser->Parsing(&err);
    const uint64_t now = ext_bytes_in_use();
    if (now > base && now - base > *peak) *peak = now - base;
  }
  return err;
}

TEST(HostileParts, BombsAndDeepNestingEndWithAStatusInLittleMemory) {
  struct Case {
    const char* what;
    std::string head;
    char fill;
    size_t repeat;
    int status;
  };
  const Case cases[] = {
      {"zeros in a text", "<a>", '\0', size_t{1} << 26, ERR_FAILED},
      {"zeros before the root", "", '\0', size_t{1} << 24, ERR_FAILED},
      {"a run of markup openings", "", '<', size_t{1} << 24, ERR_FAILED},
  };
  for (const Case& c : cases) {
    testing::PackageBuilder::Entry entry;
    entry.path = "bomb.xml";
    entry.data = c.head + std::string(c.repeat, c.fill);
    testing::PackageBuilder builder;
    builder.Add(entry);
    auto package = testing::OpenPackage(builder.Build());
    ASSERT_EQ(package.status, 0) << c.what;
    uint64_t peak = 0;
    EXPECT_EQ(ParseEntry(package.archive->Stream("bomb.xml"), &peak), c.status) << c.what;
    EXPECT_LT(peak, 1u << 20) << c.what;
  }
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  testing::PackageBuilder builder;
  builder.Add("deep.xml", deep);
  auto package = testing::OpenPackage(builder.Build());
  uint64_t peak = 0;
  EXPECT_EQ(ParseEntry(package.archive->Stream("deep.xml"), &peak), ERR_CORRUPT);
  EXPECT_LT(peak, 1u << 20);
}

// Blanks between tags are layout however many there are: the part reads to its end in a
// buffer's worth of memory.
TEST(HostileParts, MegabytesOfBlanksBetweenTagsCostNoMemory) {
  testing::PackageBuilder builder;
  builder.Add("blank.xml", "<a><b/>" + std::string(size_t{32} << 20, ' ') + "\n\r\n\t<c/></a>");
  auto package = testing::OpenPackage(builder.Build());
  ASSERT_EQ(package.status, 0);
  uint64_t peak = 0;
  EXPECT_EQ(ParseEntry(package.archive->Stream("blank.xml"), &peak), 0);
  EXPECT_LT(peak, 1u << 20);
}

TEST(HostileParts, ZlibTextInMemoryReadsToItsEndOrFails) {
  const std::string xml = "<tableStyles><tableStyle name=\"x\"/></tableStyles>";
  const std::vector<uint8_t> packed = testing::Deflate(std::vector<uint8_t>(xml.begin(), xml.end()), 15);
  for (const auto& [cut, trace] :
       {std::pair<size_t, std::string>{0, "<tableStyles><tableStyle name=x/></tableStyles>"}, {6, "!1"}}) {
    int err = 0;
    Ref<_XML_ZLib_Reader> reader =
        _XML_ZLib_Reader::New(nullptr, packed.data(), static_cast<int32_t>(packed.size() - cut),
                              static_cast<int64_t>(xml.size()), &err);
    Ref<_XML_Parse> parser = _XML_Parse::New(nullptr, &err);
    parser->Begin(reader.get(), &err);
    EXPECT_EQ(err ? "!" + std::to_string(err) : testing::Trace(parser.get()), trace) << cut;
  }
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

/// Delivers its text a few hundred bytes per call, as an inflater may.
class TrickleReader final : public _XML_Reader {
 public:
  void Construct(const std::string* text, int* err) { text_ = text; }
  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) override {
    *err = ERR_OK;
    const int64_t left = static_cast<int64_t>(text_->size()) - at_;
    const int32_t n = static_cast<int32_t>(std::min<int64_t>({left, count, 300}));
    std::memcpy(buffer + offset, text_->data() + at_, static_cast<size_t>(n));
    at_ += n;
    return n;
  }
  int64_t CurPosition() const override { return at_; }

 private:
  const std::string* text_ = nullptr;
  int64_t at_ = 0;
};

// A tag far longer than the parser's buffer, from a source that delivers little at a time, is
// read in time proportional to its length (each refill makes room for twice as much).
TEST(HostileParts, AHugeTagFromATrickleIsReadInLinearTime) {
  const std::string value(6 << 20, 'v');
  const std::string xml = "<a x=\"" + value + "\"/>";
  int err = 0;
  Ref<TrickleReader> reader = Make<TrickleReader>(nullptr, &err, &xml);
  Ref<_XML_Parse> parser = _XML_Parse::New(nullptr, &err);
  const auto start = std::chrono::steady_clock::now();
  parser->Begin(reader.get(), &err);
  parser->Parsing(&err);
  ASSERT_EQ(err, 0);
  _XML_Element_Tag* tag = AsTag(parser->CurElement());
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->AttrView("x").size(), value.size());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace zq
