#include "ooxml/xml/parser.h"

#include <gtest/gtest.h>

#include <string>

#include "base/limits.h"
#include "base/platform/memory.h"
#include "xml_fixture.h"

namespace zq {
namespace {

using testing::TraceOf;

struct Case {
  const char* xml;
  const char* trace;
};

TEST(XmlParser, DeliversWellFormedPartsWhole) {
  const Case cases[] = {
      {"<a/>", "<a/>"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<a x=\"1\"><b/></a>",
       "<a x=1><b/></a>"},
      {"\xEF\xBB\xBF<a/>", "<a/>"},
      // Blanks between tags are layout; an element's own text is delivered whole.
      {"<a>\n  <b>  x</b>\n</a>", "<a><b>'  x'</b></a>"},
      {"<a><t>\t</t><u>\r\nline</u></a>", "<a><t>'\t'</t><u>'\nline'</u></a>"},
      {"<a> </a>", "<a>' '</a>"},
      // A raw '>' is text; CDATA is text; comments and instructions pass anywhere.
      {"<a>1 > 0</a>", "<a>'1 > 0'</a>"},
      {"<a><![CDATA[x<y&z]]></a>", "<a>'x<y&z'</a>"},
      {"<!--c--><a><!--x--><?pi do?><b/><!----></a><!-- end -->", "<a><b/></a>"},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM \"http://example.com/e\">]><a>&lt;</a>", "<a>'<'</a>"},
      // Declared entities are neither fetched nor expanded: the reference stays as written. Failing
      // at an unknown name instead would lose the whole part for one reference.
      {"<!DOCTYPE l [<!ENTITY l \"lol\"><!ENTITY l1 \"&l;&l;&l;\">]><a v=\"&l1;\">&l1;&nbsp;</a>",
       "<a v=&l1;>'&l1;&nbsp;'</a>"},
      // References: the five names, decimal and hexadecimal, beyond the basic plane too.
      {"<a v=\"&quot;&amp;&apos;\">1 &lt; 2 &gt; &#233;&#x20AC;&#x1F600;</a>", "<a v=\"&'>'1 < 2 > é€😀'</a>"},
      // A name is known by its first letters: what follows them is dropped with the reference.
      {"<a v=\"&quotes;&ampx;\">&ltx;&gt1;&apostrophe;&am;</a>", "<a v=\"&>'<>'&am;'</a>"},
      // A character beyond the basic plane as a pair of references, in both notations; half of a
      // pair alone is the replacement character.
      {"<a v=\"&#xD83D;&#xDE00;\">&#55357;&#56832;|&#xD800;x|&#xDC00;|&#xD83D;</a>",
       "<a v=\xF0\x9F\x98\x80>'\xF0\x9F\x98\x80|\xEF\xBF\xBDx|\xEF\xBF\xBD|\xEF\xBF\xBD'</a>"},
      // Four-byte UTF-8 and ill-formed bytes.
      {"<a>\xF0\x9F\x98\x80|\xFF|\xC3</a>", "<a>'😀|\xEF\xBF\xBD|\xEF\xBF\xBD'</a>"},
      // Attributes on several lines; line ends inside a value are dropped.
      {"<a\n  x='1'\n  y=\"2\n3\"/>", "<a x=1 y=23/>"},
      // References in names are decoded.
      {"<a&amp;b x&#58;y=\"1\"/>", "<a&b x:y=1/>"},
      // A root named xml is an element, not a declaration.
      {"<xml><v:shape/></xml>", "<xml><v:shape/></xml>"},
      // An unquoted value ends at a blank, so the next attribute is not swallowed into it.
      {"<a x=1 y='2'/>", "<a x=1 y=2/>"},
      // An end tag closes the innermost element whatever it names.
      {"<a><b></c></a>", "<a><b></c></a>"},
      // An end tag with nothing open, after the root or before it, is an item that closes nothing.
      {"<a></a></a>\n<b/>", "<a></a></a><b/>"},
      {"</x><a/>", "</x><a/>"},
      // The part ends with elements open: no error.
      {"<a><b>text", "<a><b>'text'"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TraceOf(c.xml), c.trace) << c.xml;
}

TEST(XmlParser, MalformedPartsGiveAStatus) {
  const Case cases[] = {
      {"text", "!1"},
      {"<a>&#0;</a>", "<a>!1"},
      {"<a>&#X41;</a>", "<a>!1"},
      {"<a>&#x110000;</a>", "<a>!1"},
      {"<a>&amp</a>", "<a>!1"},
      {"<a x=\"1", "!1"},  // cut inside a value
      {"<a x>", "<a x=>"},
      {"<a x y=1 =>", "!256"},
      {"<a><b x=\"1\" ?></a>", "<a>!1"},
      {"<a/>x", "<a/>!1"},
      {"<a&amp b/>", "!1"},  // a reference in a name must close inside it
  };
  for (const Case& c : cases) EXPECT_EQ(TraceOf(c.xml), c.trace) << c.xml;
}

TEST(XmlParser, RefusesNestingBeyondTheLimit) {
  std::string deep;
  for (int i = 0; i < limits::kXmlDepth; ++i) deep += "<a>";
  EXPECT_EQ(TraceOf(deep).find('!'), std::string::npos);
  const std::string trace = TraceOf(deep + "<a>");
  EXPECT_EQ(trace.substr(trace.size() - 4), "!256");
}

TEST(XmlParser, TokensLongerThanTheBufferAndSplitAcrossReads) {
  const std::string value(300000, 'v');
  const std::string text(200000, 't');
  std::string xml = "<a x=\"" + value + "\">" + text + "&amp;\r\n<!--" + std::string(100000, '-') + "--></a>";
  EXPECT_EQ(TraceOf(xml), "<a x=" + value + ">'" + text + "&\n'</a>");
  // A pair of references that the first read cuts after its first half, or inside its second.
  for (const size_t cut : {65536 - 11, 65536 - 15}) {
    const std::string before(cut, 'y');
    EXPECT_EQ(TraceOf("<a>" + before + "&#xD83D;&#xDE00;</a>"), "<a>'" + before + "\xF0\x9F\x98\x80'</a>");
  }
}

// Text that is all blanks keeps its first 64 K of them; characters after more bring the rest
// back as spaces, so that the text keeps its length.
TEST(XmlParser, LongRunsOfBlanks) {
  const std::string many = std::string(70000, ' ') + "\r" + std::string(10, ' ');
  EXPECT_EQ(TraceOf("<a><t>" + many + "</t></a>"), "<a><t>'" + std::string(65536, ' ') + "'</t></a>");
  const std::string shown(70011, ' ');  // the line end among them too
  EXPECT_EQ(TraceOf("<a><t>" + many + "x</t></a>"), "<a><t>'" + shown + "x'</t></a>");
  EXPECT_EQ(TraceOf("<a><t>" + many + "&amp;</t></a>"), "<a><t>'" + shown + "&'</t></a>");
  const std::string short_run = " \t\r\n ";
  EXPECT_EQ(TraceOf("<a><t>" + short_run + "x</t></a>"), "<a><t>' \t\n x'</t></a>");
}

TEST(XmlParser, AllocatesNothingPerTagInTheSteadyState) {
  std::string xml = "<sheetData>";
  for (int r = 1000; r <= 4000; ++r)  // numbers of one width: no string grows
    xml += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" t=\"s\"><v>" +
           std::to_string(r) + "</v></c></row>";
  xml += "</sheetData>";
  int err = 0;
  Ref<_XML_Parse> parser = _XML_Parse::New(nullptr, &err);
  Ref<_XML_Buffer_Reader> reader = _XML_Buffer_Reader::New(
      nullptr, reinterpret_cast<const uint8_t*>(xml.data()), static_cast<int64_t>(xml.size()), &err);
  parser->Begin(reader.get(), &err);
  auto step = [&] {
    parser->Parsing(&err);
    if (auto* tag = AsTag(parser->CurElement())) tag->Attr_Value("r", &err);
    if (auto* value = AsValue(parser->CurElement())) value->Text(&err);
  };
  for (int items = 0; items < 200 && !err; ++items) step();  // warm: slots and strings exist
  const uint64_t before = ext_bytes_in_use();
  testing::FailAllocationAfter(1);  // any allocation from here on fails the part
  while (!err && !parser->IsEnd()) step();
  testing::FailAllocationAfter(0);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(ext_bytes_in_use(), before);
}

TEST(XmlParser, AnItemKeptByAHolderIsNotOverwritten) {
  int err = 0;
  const std::string xml = "<a><b x=\"1\"/><b x=\"2\"/></a>";
  Ref<_XML_Parse> parser = _XML_Parse::New(nullptr, &err);
  Ref<_XML_Buffer_Reader> reader = _XML_Buffer_Reader::New(
      nullptr, reinterpret_cast<const uint8_t*>(xml.data()), static_cast<int64_t>(xml.size()), &err);
  parser->Begin(reader.get(), &err);
  parser->Parsing(&err);
  parser->Parsing(&err);
  Ref<_XML_Element_Tag> kept(AsTag(parser->CurElement()));
  Ref<_STRING> value(kept->Attr_Value("x", &err));
  parser->Parsing(&err);
  EXPECT_EQ(AsTag(parser->CurElement())->AttrView("x"), "2");
  EXPECT_EQ(kept->AttrView("x"), "1");
  EXPECT_EQ(testing::Utf8Of(value.get()), "1");
  Ref<_XML_Element_Tag> copy = kept->Clone(&err);
  EXPECT_TRUE(copy->IsTag("b"));
  EXPECT_EQ(copy->Parent(), nullptr);
}

TEST(XmlParser, IsTagFollowsThePrefixRule) {
  int err = 0;
  const std::string xml = "<r><a:off/><off/><p:off/><dgm:off/></r>";
  Ref<_XML_Parse> parser = _XML_Parse::New(nullptr, &err);
  Ref<_XML_Buffer_Reader> reader = _XML_Buffer_Reader::New(
      nullptr, reinterpret_cast<const uint8_t*>(xml.data()), static_cast<int64_t>(xml.size()), &err);
  parser->Begin(reader.get(), &err);
  parser->Parsing(&err);
  std::string prefixed, plain;
  for (int i = 0; i < 4; ++i) {
    parser->Parsing(&err);
    _XML_Element_Tag* tag = AsTag(parser->CurElement());
    prefixed += tag->IsTag("a:off") ? "1" : "0";
    plain += tag->IsTag("off") ? "1" : "0";
    EXPECT_TRUE(tag->IsParentTag("r"));
    EXPECT_EQ(tag->Depth(), 1);
  }
  EXPECT_EQ(prefixed, "1100");
  EXPECT_EQ(plain, "1111");
}

}  // namespace
}  // namespace zq
