/*
 * Checks how stored link targets become action strings, then how a whole list of link records is
 * parsed and looked up by id. Both tests build their input as little-endian UTF-16 bytes and
 * compare results as UTF-16 strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "present/ppt/hyperlinks.h"
#include "support/ppt_builder.h"

namespace zq {
namespace {

using testing_support::PptContainer;
using testing_support::PptRecord;

// Widens each byte with a zero high byte, which is right for ASCII text only.
std::vector<uint8_t> Utf16(const std::string& text) {
  std::vector<uint8_t> out;
  for (unsigned char c : text) out.insert(out.end(), {c, 0});
  return out;
}

// A null string gives an empty result, so a missing text fails the comparison instead of crashing.
std::u16string Text(const _STRING* s) {
  std::u16string out;
  for (int i = 0; s && i < s->Length(); ++i) out += static_cast<char16_t>(s->GetAt(i));
  return out;
}

TEST(PptHyperlinks, TargetsOfSlideJumps) {
  // A slide jump takes its number from the second field: "256,3,Third slide" gives 3. With 257 in
  // front, a slide number of 0 or no third field, the text comes back unchanged and without an
  // error.
  const struct {
    const char* target;
    const char16_t* made;
  } cases[] = {
      {"http://example.com/a", u"http://example.com/a"},
      {"256,3,Third slide", u"ppaction://hlinksldjump?3"},
      {"257,3,Third slide", u"257,3,Third slide"},
      {"256,0,None", u"256,0,None"},
      {"256,3", u"256,3"},
      {"-1,-1,NEXT", u"ppaction://hlinkshowjump?jump=nextslide"},
      {"-1,-1,PREV", u"ppaction://hlinkshowjump?jump=previousslide"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    int err = 0;
    const std::vector<uint8_t> bytes = Utf16(c.target);
    // The length passed is in bytes, twice the character count: "256,3" gives 10.
    Ref<_STRING> text = _STRING::New(nullptr, bytes.data(), 0, static_cast<int>(bytes.size()), 2, &err);
    Ref<_STRING> made = PptHyperlinks::MakingTarget(nullptr, text.get(), &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(Text(made.get()), c.made);
  }
}

TEST(PptHyperlinks, ListKeepsLinksWithNameAndTarget) {
  // The id goes into the lowest of four bytes, so it must stay below 256. Strings become records
  // in the order given: first the name, then the target.
  auto link = [](int id, std::vector<std::string> strings) {
    std::vector<std::vector<uint8_t>> children = {PptRecord(4051, {static_cast<uint8_t>(id), 0, 0, 0})};
    for (const auto& s : strings) children.push_back(PptRecord(4026, Utf16(s)));
    return PptContainer(4055, children);
  };
  std::vector<uint8_t> body(12, 0);  // the list atom
  for (const auto& child : {link(1, {"Home", "http://a.example"}), link(2, {"Name only"}),
                            link(3, {"Next", "-1,-1,NEXT", "dropped"})}) {
    body.insert(body.end(), child.begin(), child.end());
  }
  PptHyperlinks links;
  int err = 0;
  links.Parse(body, &err);
  EXPECT_EQ(err, 0);
  ASSERT_TRUE(links.Find(1));
  EXPECT_EQ(Text(links.Find(1)->Action()), u"Home");
  EXPECT_EQ(links.Find(1)->Kind(), HLINK_TARGET_HTTP);
  // A link with a single string is left out without an error, and the link after it is still read.
  EXPECT_FALSE(links.Find(2));
  ASSERT_TRUE(links.Find(3));
  EXPECT_EQ(Text(links.Find(3)->Target()), u"ppaction://hlinkshowjump?jump=nextslide");

  // A hyperlink atom of the wrong length is damage.
  std::vector<uint8_t> bad(12, 0);
  // The atom here holds two bytes where the links above have four.
  const auto broken = PptContainer(4055, {PptRecord(4051, {1, 0}), PptRecord(4026, Utf16("x"))});
  bad.insert(bad.end(), broken.begin(), broken.end());
  PptHyperlinks other;
  other.Parse(bad, &err);
  EXPECT_EQ(err, ERR_CORRUPT);
}

}  // namespace
}  // namespace zq
