/*
 * Runs short XML texts through a part reader and its handlers and checks what the handlers logged,
 * the status and the number of steps. ListReader gives a list root to one ListHcy, which sends
 * item tags to one reused ItemHcy and leaves other children to the default handling. An item
 * writes to the list's log only when it ends, so the log shows which items were completed and in
 * what order.
 */
#include "ooxml/xml/handler.h"

#include <gtest/gtest.h>

#include <string>

#include "ooxml/xml/memory_readers.h"
#include "ooxml/xml/part_reader.h"
#include "xml_fixture.h"

namespace zq {
namespace {

/// Collects the text of one <item>; an empty item collects nothing.
class ItemHcy final : public _XML_Prog_Hcy {
 public:
  // One ItemHcy serves all items of a list, so the text of the item before must be cleared here.
  // The id is copied because End needs it when the parser may have moved on from this tag.
  void Begin(std::string* log, _XML_Element_Tag* tag, int*) {
    log_ = log;
    text_.clear();
    id_ = std::string(tag->AttrView("id"));
  }

 protected:
  // Appends, because text around a nested element arrives in two pieces: a and c on either side of
  // a b element are logged as ac.
  void Text(_XML_Element_Value* text, int*) override { text_ += text->View(); }
  void End(int*) override { *log_ += "[" + id_ + ":" + text_ + "]"; }

 private:
  std::string* log_ = nullptr;
  std::string id_, text_;
};

class ListHcy final : public _XML_Prog_Hcy {
 public:
  std::string log;
  int ended_children = 0;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (tag->IsTag("item")) {
      if (!item_) item_ = Make<ItemHcy>(app(), err);
      item_->Begin(&log, tag, err);
      return Begin_Child(item_, tag, err);
    }
    return Start_NoDefinition(tag, err);
  }
  void Update_Child(_XML_Prog_Hcy*, int*) override { ++ended_children; }
  void End(int*) override { log += "|end"; }

 private:
  Ref<ItemHcy> item_;
};

class ListReader final : public _XML_Part_Reader {
 public:
  void Construct(const std::string& xml, int* err) {
    xml_ = xml;
    parser_ = _XML_Parse::New(app(), err);
    if (!*err) list_ = Make<ListHcy>(app(), err);
    if (*err) return;
    // The reader gets a pointer into the member xml_, since the caller's string may be a temporary
    // that is gone before reading starts.
    reader_ = _XML_Buffer_Reader::New(app(), reinterpret_cast<const uint8_t*>(xml_.data()),
                                      static_cast<int64_t>(xml_.size()), err);
    if (!*err) parser_->Begin(reader_.get(), err);
  }
  ListHcy* List() const { return list_.get(); }
  _XML_Parse* PartParser() const { return parser_.get(); }
  int roots = 0;
  int ended = 0;

 protected:
  _XML_Parse* Parser() override { return parser_.get(); }
  _XML_Prog_Hcy* Parse_Root(_XML_Element_Tag* tag, int*) override {
    ++roots;
    // The same ListHcy answers each list root, so its log runs on from one to the next. A null
    // leaves the root without a handler.
    return tag->IsTag("list") ? list_.get() : nullptr;
  }
  void Root_Ended(int*) override { ++ended; }

 private:
  std::string xml_;
  Ref<_XML_Parse> parser_;
  Ref<_XML_Buffer_Reader> reader_;
  Ref<ListHcy> list_;
};

TEST(XmlHandlers, EmptyUnknownAndNestedElementsAreNeverErrors) {
  struct Case {
    const char* xml;
    const char* log;
    int children;
  };
  const Case cases[] = {
      {"<list><item id='1'>a</item><unknown><x><y><z>deep<item>no</item></z></y></x></unknown>"
       "<item id='2'/><other/>\n  <item id='3'>b</item></list>",
       "[1:a][2:][3:b]|end", 3},
      {"<list/>", "|end", 0},
      {"<list><item>\t</item></list>", "[:\t]|end", 1},
      {"<list><item>a<b>bold</b>c</item>", "[:ac]", 1},  // never closed: what was completed stays
      // An end tag that names another element still closes the element of its depth.
      {"<list><skip><deep></wrong></skipped><item id='1'>a</item></list>", "[1:a]|end", 1},
  };
  for (const Case& c : cases) {
    int err = 0;
    Ref<ListReader> reader = Make<ListReader>(nullptr, &err, std::string(c.xml));
    ASSERT_EQ(err, 0);
    reader->ReadToEnd(&err);
    EXPECT_EQ(err, 0) << c.xml;
    EXPECT_EQ(reader->List()->log, c.log) << c.xml;
    EXPECT_EQ(reader->List()->ended_children, c.children) << c.xml;
  }
}

TEST(XmlHandlers, ItemsAfterTheRootGoBackToTheReader) {
  int err = 0;
  Ref<ListReader> reader = Make<ListReader>(
      nullptr, &err, std::string("<list><item>a</item></list><extra><item>x</item></extra><list/>"));
  reader->ReadToEnd(&err);
  EXPECT_EQ(err, 0);
  // The roots are list, extra and the second list; extra has no handler, so only two of them end
  // and its inner item is not logged.
  EXPECT_EQ(reader->roots, 3);
  EXPECT_EQ(reader->ended, 2);
  EXPECT_EQ(reader->List()->log, "[:a]|end|end");
}

TEST(XmlHandlers, APartIsReadInStepsOfAboutEightKilobytes) {
  std::string xml = "<list>";
  while (xml.size() < 20000) xml += "<item id='" + std::to_string(xml.size()) + "'>text</item>";
  xml += "</list>";
  int err = 0;
  Ref<ListReader> reader = Make<ListReader>(nullptr, &err, xml);
  std::vector<int> statuses;
  do {
    reader->Progress(&err);
    statuses.push_back(err);
  } while (err == ERR_CONTINUE && statuses.size() < 10);
  // The text is a little over 20000 bytes, so steps of about 8192 give two unfinished ones and a
  // shorter last one.
  EXPECT_EQ(statuses, (std::vector<int>{ERR_CONTINUE, ERR_CONTINUE, 0}));
  EXPECT_EQ(reader->PartParser()->CurPosition(), -1);  // a finished part lets go of its input
}

TEST(XmlHandlers, AParseErrorEndsThePartWithItsStatus) {
  int err = 0;
  Ref<ListReader> reader =
      Make<ListReader>(nullptr, &err, std::string("<list><item>a</item><item>&#0;</item>"));
  reader->ReadToEnd(&err);
  EXPECT_EQ(err, ERR_FAILED);
  // The second item had begun but its End never ran, so only the first is in the log.
  EXPECT_EQ(reader->List()->log, "[:a]");
  reader->Progress(&err);  // the part is closed: nothing more is read
  EXPECT_NE(err, 0);
}

}  // namespace
}  // namespace zq
