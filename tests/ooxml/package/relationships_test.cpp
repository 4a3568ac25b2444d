/*
 * Checks how a part's relationships are found, read and turned into archive entries. Begin takes
 * the part's own stream, reads the table from the matching .rels entry and leaves the parser on
 * the part; lookups by Id or type then answer from that table. The tests compare stream pointers,
 * relying on the archive to give the same object for the same path. The remaining cases cover the
 * path of a .rels entry and the mapping of type URIs to codes.
 */
#include "ooxml/package/relationships.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "package_fixture.h"
#include "support/package_builder.h"

namespace zq {
namespace {

// Each Id stands for one form of target or type. rId10 is left out on purpose, so that it can
// serve as an Id that does not exist.
constexpr const char* kRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\""
    " Target=\"media/image1.png\"/>"
    "<Relationship Id=\"rId2\" Target=\"../customXml/item1.xml\"/>"
    "<Relationship Id=\"rId3\" Target=\"/word/media/image1.png\"/>"
    "<Relationship Id=\"rId4\" Target=\"./media/a.png\"/>"
    "<Relationship Id=\"rId5\" Target=\"../../outside.xml\"/>"
    "<Relationship Id=\"rId6\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments\""
    " Target=\"comments1.xml\"/>"
    "<Relationship Id=\"rId7\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments\""
    " Target=\"comments2.xml\"/>"
    "<Relationship Id=\"rId8\"/>"
    "<Relationship Id=\"rId9\" Type=\"\" Target=\"x.xml\"/>"
    "<Relationship Id=\"rId11\" Target=\"..\\customXml\\item1.xml\"/>"
    "<Relationship Id=\"rId12\" Target=\"media//image1.png\"/>"
    "</Relationships>";

// Relative targets start from word/, the folder of the part. For rId2, "../customXml/item1.xml"
// climbs out of word/ and ends at customXml/item1.xml.
TEST(Relationships, TargetsResolveFromThePartsFolder) {
  testing::PackageBuilder builder;
  builder.Add("word/document.xml", "<w:document/>")
      .Add("word/_rels/document.xml.rels", kRels)
      .Add("word/media/image1.png", "png")
      .Add("word/media/a.png", "a")
      .Add("customXml/item1.xml", "<x/>")
      .Add("media/image1.png", "not this one");
  auto package = testing::OpenPackage(builder.Build());
  ASSERT_EQ(package.status, 0);
  int err = 0;
  Ref<_XML_Rship_Parse> part = _XML_Rship_Parse::New(nullptr, &err);
  part->Begin(package.archive->Stream("word/document.xml"), &err);
  ASSERT_EQ(err, 0);
  // Eleven elements are written and ten are kept. rId5 counts although its target leads nowhere,
  // because only a missing Target drops a row.
  EXPECT_EQ(part->Count(), 10);  // rId8 has no target
  _ZIP_READER* archive = package.archive.get();
  // media/image1.png also exists at the root, so this passes only if the part's folder is put in
  // front of the target.
  EXPECT_EQ(part->RelationshipStream("rId1"), archive->Stream("word/media/image1.png"));
  EXPECT_EQ(part->RelationshipStream("rId2"), archive->Stream("customXml/item1.xml"));
  EXPECT_EQ(part->RelationshipStream("rId3"), archive->Stream("word/media/image1.png"));
  EXPECT_EQ(part->RelationshipStream("rId4"), archive->Stream("word/media/a.png"));
  // Two steps up from word/ would leave the package, which gives null and not a path clamped to
  // the root.
  EXPECT_EQ(part->RelationshipStream("rId5"), nullptr);
  // The archive's paths take either separator, so a target written with '\' walks the same folders.
  EXPECT_EQ(part->RelationshipStream("rId11"), archive->Stream("customXml/item1.xml"));
  // A doubled separator names no folder of its own: the picture behind it is found.
  EXPECT_EQ(part->RelationshipStream("rId12"), archive->Stream("word/media/image1.png"));
  EXPECT_EQ(part->RelationshipStream("rId10"), nullptr);
  EXPECT_EQ(part->Relationship("rid1"), nullptr);  // Ids are exact
  // rId6 and rId7 have the same type, and the first in the table answers.
  EXPECT_EQ(part->Relationship_F_Type(SCHEMA_COMMENTS)->Id(), "rId6");
  // An absent Type and an empty one are told apart: -1 for the first, 0 for the second.
  EXPECT_EQ(part->Relationship("rId2")->SchemaType(), -1);  // no Type
  EXPECT_EQ(part->Relationship("rId9")->SchemaType(), 0);   // a Type of no known kind
  // The parser now stands on the part itself.
  part->Parser()->Parsing(&err);
  EXPECT_TRUE(AsTag(part->Parser()->CurElement())->IsTag("w:document"));
  EXPECT_GT(archive->ConsumedBytes(), 0);
}

TEST(Relationships, APartWithoutRelationshipsHasAnEmptyTable) {
  testing::PackageBuilder builder;
  builder.Add("xl/workbook.xml", "<workbook/>");
  auto package = testing::OpenPackage(builder.Build());
  int err = 0;
  Ref<_XML_Rship_Parse> part = _XML_Rship_Parse::New(nullptr, &err);
  part->Begin(package.archive->Stream("xl/workbook.xml"), &err);
  // A missing .rels entry is no error, only a table with no rows.
  EXPECT_EQ(err, 0);
  EXPECT_EQ(part->Count(), 0);
  // Stream takes a path instead of an Id and resolves it from the part's folder too, so
  // "workbook.xml" means xl/workbook.xml.
  EXPECT_EQ(part->Stream("workbook.xml"), package.archive->Stream("xl/workbook.xml"));
  // Readers that open a part's relationships themselves find them where the part reader does.
  for (const auto& [path, rels] :
       {std::pair{"xl/drawings/vmlDrawing1.vml", "xl/drawings/_rels/vmlDrawing1.vml.rels"},
        {"doc.xml", "_rels/doc.xml.rels"}}) {
    Array<uint8_t> made;
    // "_rels/" goes between the folder and the name, and ".rels" goes on the end. A part at the
    // root has no folder, so its path begins with "_rels/".
    _XML_Rship_Parse::Make_Rship_Path(path, &made, &err);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(made.Data()), static_cast<size_t>(made.Size())),
              rels);
  }
}

TEST(Relationships, TypeCodesComeFromTheLastSegmentUnderAKnownRoot) {
  // Both halves of the URI must be known. diagramData has a known root but an unlisted last
  // segment, while example.com/theme has a listed segment under a foreign root; both give
  // SCHEMA_UNKNOWN.
  const std::pair<const char*, int> cases[] = {
      {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout",
       SCHEMA_SLIDE_LAYOUT},
      {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme", SCHEMA_THEME},
      {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/dialogsheet", SCHEMA_DIALOGSHEET},
      {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/diagramData", SCHEMA_UNKNOWN},
      {"http://schemas.openxmlformats.org/drawingml/2006/diagram", SCHEMA_DIAGRAM},
      {"http://schemas.openxmlformats.org/drawingml/2006/chart", SCHEMA_CHART},
      {"http://schemas.microsoft.com/office/word/2010/wordprocessingShape", SCHEMA_WORDPROCESSING_SHAPE},
      {"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup", SCHEMA_WORDPROCESSING_GROUP},
      {"http://example.com/theme", SCHEMA_UNKNOWN},
  };
  for (const auto& [uri, code] : cases) EXPECT_EQ(SchemaType(uri), code) << uri;
}

}  // namespace
}  // namespace zq
