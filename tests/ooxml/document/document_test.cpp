/*
 * Builds small packages in memory and checks the document layer on them: choosing the family,
 * reading the properties, keeping the picture list and stepping a reader through its phases. Most
 * tests fill a PackageBuilder, pass its bytes to OpenPackage and hand the resulting archive to the
 * class under test. Errors travel through an int that the calls share, where 0 means success and
 * ERR_CONTINUE means that a reading has more steps to go. TwoStepReader stands in for a family's
 * reader, so the phase order can be seen without a real document.
 */
#include <gtest/gtest.h>

#include <string>

#include "../package/package_fixture.h"
#include "base/platform/memory.h"
#include "framework/viewer/viewer.h"
#include "graphics/image/image_types.h"
#include "ooxml/document/package_family.h"
#include "ooxml/document/properties.h"
#include "ooxml/document/zip_doc_reader.h"
#include "support/package_builder.h"

namespace zq {
namespace {

using testing::OpenPackage;
using testing::PackageBuilder;

// Package relationships naming `target` as the office document.
std::string OfficeDocumentAt(const std::string& target) {
  // The target is pasted in unescaped, so it must not contain a quote, an ampersand or another
  // character that XML reserves in attributes.
  return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/officeDocument\" Target=\"" +
         target + "\"/></Relationships>";
}

// The inner text goes in as it stands, which lets a case plant damage such as &#0; inside an
// otherwise well-formed part.
std::string App(const std::string& inner) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Properties "
         "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">" +
         inner + "</Properties>";
}

// Each row is a package of its own. A recognised application name ties the result to that family,
// so a package naming Word but holding only xl/workbook.xml stays undecided. With no name, or one
// that isn't recognised, the parts decide. The name must match as a whole: "Microsoft Office Word
// Viewer" doesn't count as Word, and its workbook part wins.
TEST(PackageFamily, PropertiesNameTheFamilyAndMainPartsDecideTheRest) {
  struct Case {
    const char* what;
    std::string app;  // empty: no app properties
    // Entry paths to add, in this order. The order doesn't settle the family: the row listing
    // word/document.xml ahead of ppt/presentation.xml still expects a presentation.
    std::vector<const char*> parts;
    int family;
    // What Family leaves in err: 0 beside a real family and ERR_UNKNOWN_FORMAT beside
    // PACKAGE_UNDECIDED. The two fields must agree when a row is added.
    int status;
    // This and the next field default to empty, so rows about the usual part names can end after
    // the status. Both are written to _rels/.rels, so a row fills one of them at most.
    std::string office_document = {};  // the target the package relationships name, if any
    std::string rels = {};             // package relationships as they stand, in its place
  };
  // For a renamed main part the folder matters: a target under word/, xl/ or ppt/ gives a family,
  // while doc/main.xml gives none even though the part exists. The target must also be present in
  // the package, as word/gone.xml shows. "xl/sub/../book.xml" resolves to xl/book.xml and is
  // found, with or without a leading slash on such targets elsewhere in the table.
  const Case cases[] = {
      {"named word",
       App("<Application>Microsoft Office Word</Application>"),
       {"word/document.xml"},
       PACKAGE_WORD,
       0},
      {"named sheet",
       App("<Application>Microsoft Excel</Application>"),
       {"xl/workbook.xml"},
       PACKAGE_WORKBOOK,
       0},
      {"named slides",
       App("<Application>Microsoft Office PowerPoint</Application>"),
       {"ppt/presentation.xml"},
       PACKAGE_PRESENTATION,
       0},
      {"no properties", "", {"xl/workbook.xml"}, PACKAGE_WORKBOOK, 0},
      {"presentation first", "", {"word/document.xml", "ppt/presentation.xml"}, PACKAGE_PRESENTATION, 0},
      {"named but missing",
       App("<Application>Microsoft Office Word</Application>"),
       {"xl/workbook.xml"},
       PACKAGE_UNDECIDED,
       ERR_UNKNOWN_FORMAT},
      {"another program",
       App("<Application>Microsoft Office Word Viewer</Application>"),
       {"xl/workbook.xml"},
       PACKAGE_WORKBOOK,
       0},
      {"empty application", App("<Application/>"), {"word/document.xml"}, PACKAGE_WORD, 0},
      {"damaged properties", App("<Application>&#0;</Application>"), {"word/document.xml"}, PACKAGE_WORD, 0},
      {"not XML", "\x01\x02", {"word/document.xml"}, PACKAGE_WORD, 0},
      {"none of the three", "", {"content.xml"}, PACKAGE_UNDECIDED, ERR_UNKNOWN_FORMAT},
      // A main part under another name is the one the package relationships point to.
      {"renamed main part", "", {"word/document2.xml"}, PACKAGE_WORD, 0, "/word/document2.xml"},
      {"renamed and named",
       App("<Application>Microsoft Office Word</Application>"),
       {"word/main.xml"},
       PACKAGE_WORD,
       0,
       "word/main.xml"},
      {"renamed workbook", "", {"xl/book.xml"}, PACKAGE_WORKBOOK, 0, "xl/book.xml"},
      {"renamed presentation", "", {"ppt/show.xml"}, PACKAGE_PRESENTATION, 0, "/ppt/show.xml"},
      {"renamed and named workbook",
       App("<Application>Microsoft Excel</Application>"),
       {"xl/book.xml"},
       PACKAGE_WORKBOOK,
       0,
       "xl/book.xml"},
      {"renamed and named presentation",
       App("<Application>Microsoft Office PowerPoint</Application>"),
       {"ppt/show.xml"},
       PACKAGE_PRESENTATION,
       0,
       "ppt/show.xml"},
      // A "../" is resolved from the package's root, and a target above it names nothing.
      {"target through ../", "", {"xl/book.xml"}, PACKAGE_WORKBOOK, 0, "xl/sub/../book.xml"},
      {"target above the root", "", {"xl/book.xml"}, PACKAGE_UNDECIDED, ERR_UNKNOWN_FORMAT, "../xl/book.xml"},
      // Damaged package relationships name no main part, but do not hide the usual one.
      {"damaged relationships",
       "",
       {"xl/book.xml"},
       PACKAGE_UNDECIDED,
       ERR_UNKNOWN_FORMAT,
       "",
       "<Relationships><Relationship Type=\"x/officeDocument\" Target=\"xl/book.xml\"<"},
      {"damaged relationships, usual part", "", {"xl/workbook.xml"}, PACKAGE_WORKBOOK, 0, "", "\x01\x02"},
      {"damaged relationships, named",
       App("<Application>Microsoft Excel</Application>"),
       {"xl/workbook.xml"},
       PACKAGE_WORKBOOK,
       0,
       "",
       "<Relationships"},
      {"pointing nowhere", "", {"word/other.xml"}, PACKAGE_UNDECIDED, ERR_UNKNOWN_FORMAT, "word/gone.xml"},
      {"pointing outside the families",
       "",
       {"doc/main.xml"},
       PACKAGE_UNDECIDED,
       ERR_UNKNOWN_FORMAT,
       "doc/main.xml"},
      {"named family elsewhere",
       App("<Application>Microsoft Excel</Application>"),
       {"word/main.xml"},
       PACKAGE_UNDECIDED,
       ERR_UNKNOWN_FORMAT,
       "word/main.xml"},
  };
  for (const Case& c : cases) {
    PackageBuilder builder;
    if (!c.app.empty()) builder.Add("docProps/app.xml", c.app);
    // The parts all get the same trivial body, so their content can't be what tells the families
    // apart.
    for (const char* part : c.parts) builder.Add(part, "<x/>");
    if (!c.office_document.empty()) builder.Add("_rels/.rels", OfficeDocumentAt(c.office_document));
    if (!c.rels.empty()) builder.Add("_rels/.rels", c.rels);
    auto package = OpenPackage(builder.Build());
    // The archive has to open before its family can be asked for, so a failure here ends the test
    // rather than passing a broken archive on.
    ASSERT_EQ(package.status, 0) << c.what;
    int err = 0;
    EXPECT_EQ(_MS2007Filter::Family(nullptr, package.archive.get(), &err), c.family) << c.what;
    EXPECT_EQ(err, c.status) << c.what;
  }
}

// OpenPackage joins opening the archive and finding its family in one call. A package of no known
// family yields a null archive and ERR_UNKNOWN_FORMAT, even though the container itself is a valid
// one.
TEST(PackageFamily, OpensAPackageFileWithItsFamily) {
  std::vector<uint8_t> bytes = testing::MinimalPackage("ppt/presentation.xml", "Microsoft Office PowerPoint");
  int err = 0, family = 0;
  Ref<_File> file = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, &err);
  Ref<_ZIP_READER> archive = _MS2007Filter::OpenPackage(nullptr, file.get(), &family, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(family, PACKAGE_PRESENTATION);
  ASSERT_NE(archive, nullptr);
  bytes = testing::MinimalPackage("content.xml");
  file = Mem_File::Open(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), false, &err);
  EXPECT_EQ(_MS2007Filter::OpenPackage(nullptr, file.get(), &family, &err), nullptr);
  EXPECT_EQ(err, ERR_UNKNOWN_FORMAT);
}

// The prefixes cp and dc are bound to made-up names, and dcterms and x to none, yet the fields are
// still read; the result doesn't depend on the real namespace names. The title inside x:unknown
// must be ignored, or it would replace the first one. Numbers are read up to the first character
// that doesn't fit, so 345x gives 345.
TEST(DocumentProperties, CoreAndExtendedPartsFillTheRecord) {
  PackageBuilder builder;
  builder
      .Add("docProps/core.xml",
           "<cp:coreProperties xmlns:cp=\"c\" xmlns:dc=\"d\"><dc:title>Tit\xC3\xA9</dc:title><dc:subject/>"
           "<dc:creator>Ann</dc:creator><x:unknown><dc:title>no</dc:title></x:unknown>"
           "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2011-03-04T05:06:07Z</dcterms:created>"
           "<dcterms:modified>20110304</dcterms:modified><Words>3</Words></cp:coreProperties>")
      // Each part fills only its own fields: a count in the core part, a subject in the
      // extended one are unknown elements there.
      .Add("docProps/app.xml",
           App("<Words>-1</Words><Lines>12</Lines><Characters>345x</Characters><dc:subject>S</dc:subject>"));
  auto package = OpenPackage(builder.Build());
  int err = 0;
  Ref<_Summary_Info> info = _Summary_Info::New(nullptr, &err);
  Ref<_SUMMARY_PARSE> parser = _SUMMARY_PARSE::New(nullptr, &err);
  parser->Read(package.archive.get(), info.get(), &err);
  EXPECT_EQ(err, 0);
  ASSERT_NE(info->Title(), nullptr);
  // The length counts characters, not bytes: the title is five bytes of UTF-8, and the last two,
  // C3 A9, become the single unit 0xE9 at index 3.
  EXPECT_EQ(info->Title()->Length(), 4);
  EXPECT_EQ(info->Title()->GetAt(3), 0xE9);
  // An empty element stores nothing, so callers must expect a null string and not an empty one.
  EXPECT_EQ(info->Subject(), nullptr);
  EXPECT_EQ(info->Author()->Length(), 3);
  ASSERT_NE(info->CreateDate(), nullptr);
  EXPECT_EQ(info->CreateDate()->year, 2011);
  EXPECT_EQ(info->CreateDate()->month, 3);
  EXPECT_EQ(info->CreateDate()->day, 4);
  EXPECT_EQ(info->LastSaveDate(), nullptr);  // no 'T' and no separators: nothing stored
  // The count comes from the extended part; the 3 in the core part must not show up here.
  EXPECT_EQ(info->word_count, -1);
  EXPECT_EQ(info->line_count, 12);
  EXPECT_EQ(info->char_count, 345);
}

// The three core parts are an empty root, a forbidden character reference in an unclosed root, and
// text that is not XML. Read reports success for all of them and still fills the line count from
// the other part, so properties can't make a document fail to open.
TEST(DocumentProperties, DamagedOrEmptyPartsLeaveTheOtherOneRead) {
  for (const char* core :
       {"<cp:coreProperties/>", "<cp:coreProperties><dc:title>&#0;</dc:title>", "garbage"}) {
    PackageBuilder builder;
    builder.Add("docProps/core.xml", core).Add("docProps/app.xml", App("<Lines>7</Lines>"));
    auto package = OpenPackage(builder.Build());
    int err = 0;
    Ref<_Summary_Info> info = _Summary_Info::New(nullptr, &err);
    Ref<_SUMMARY_PARSE> parser = _SUMMARY_PARSE::New(nullptr, &err);
    parser->Read(package.archive.get(), info.get(), &err);
    EXPECT_EQ(err, 0) << core;
    EXPECT_EQ(info->line_count, 7) << core;
  }
}

// Two entries share the file name image1.png in different folders and must remain separate items.
// The type follows the extension whatever its case, and anything that is not WMF or EMF, including
// a name without an extension, counts as raster. The one-letter bodies show that the picture data
// plays no part in it.
TEST(PackagePictures, AreKeyedByEntryAndTypedByExtension) {
  PackageBuilder builder;
  builder.Add("word/media/image1.png", "a")
      .Add("ppt/media/image1.png", "b")
      .Add("m/image1.WMF", "w")
      .Add("m/image2.emf", "e")
      .Add("m/noext", "n");
  auto package = OpenPackage(builder.Build());
  int err = 0;
  Owned<_XML_IMAGE_LIST> list = _XML_IMAGE_LIST::New(nullptr, &err);
  _ZIP_READER* archive = package.archive.get();
  _XML_IMAGE_ITEM* first =
      list->Add(_XML_IMAGE_ITEM::New(nullptr, archive->Stream("word/media/image1.png"), 1, &err), &err);
  _XML_IMAGE_ITEM* second =
      list->Add(_XML_IMAGE_ITEM::New(nullptr, archive->Stream("ppt/media/image1.png"), 2, &err), &err);
  EXPECT_NE(first, second);
  // Adding an entry that is already listed returns the item held for it, so callers must go on
  // with the returned pointer and not the one they passed. Image id 3 is dropped and the count
  // stays at 2.
  EXPECT_EQ(list->Add(_XML_IMAGE_ITEM::New(nullptr, archive->Stream("word/media/image1.png"), 3, &err), &err),
            first);
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Find(archive->Stream("ppt/media/image1.png"))->ImageId(), 2);
  const std::pair<const char*, int> types[] = {{"m/image1.WMF", IMAGE_FILE_WMF_FILE},
                                               {"m/image2.emf", IMAGE_FILE_EMF_FILE},
                                               {"word/media/image1.png", IMAGE_FILE_RASTER},
                                               {"m/noext", IMAGE_FILE_RASTER}};
  for (const auto& [path, type] : types)
    EXPECT_EQ(_XML_IMAGE_ITEM::New(nullptr, archive->Stream(path), 9, &err)->ImageType(), type) << path;
}

/// A family reader that reads one header step and one body step.
class TwoStepReader final : public _DOC_USE_ZIP_READER {
 public:
  // Reading begins only if the base was set up without an error, and it leaves the reader in the
  // summary phase, before any step has run.
  void Construct(_ZIP_READER* archive, int* err) {
    ZipConstruct(archive, err);
    if (!*err) BeginReading();
  }
  // BeginBody moves the phase on, and ERR_CONTINUE tells the caller to come back for the next
  // step.
  void Reading_Header(int* err) override {
    BeginBody();
    *err = ERR_CONTINUE;
  }
  // ReadingDone is what ends the reading; without it the phase would stay at the body.
  void Reading_Body(int* err) override { ReadingDone(); }
};

// Reading does one step a call. The first reads the properties and moves to the header phase, the
// second runs Reading_Header, and the third runs Reading_Body and ends. The phases are noted after
// each call, so the summary phase is checked beforehand and isn't in the list.
TEST(ZipDocReader, ReadsPropertiesThenTheFamilysPhases) {
  PackageBuilder builder;
  builder.Add("docProps/app.xml", App("<Words>5</Words>")).Add("word/document.xml", "<w:document/>");
  auto package = OpenPackage(builder.Build());
  int err = 0;
  Ref<TwoStepReader> reader = Make<TwoStepReader>(nullptr, &err, package.archive.get());
  ASSERT_EQ(err, 0);
  EXPECT_EQ(reader->Phase(), ZIP_PHASE_SUMMARY);
  EXPECT_EQ(reader->TotalBytes(), package.archive->FileLength());
  std::vector<int> phases;
  // Three calls are enough; the limit of five keeps a reader that never finishes from hanging the
  // test. err is not reset between calls, so a status of ERR_CONTINUE may be passed back in.
  for (int i = 0; i < 5 && reader->Phase() != ZIP_PHASE_DONE; ++i) {
    reader->Reading(&err);
    phases.push_back(reader->Phase());
  }
  EXPECT_EQ(phases, (std::vector<int>{ZIP_PHASE_HEADER, ZIP_PHASE_BODY, ZIP_PHASE_DONE}));
  EXPECT_EQ(reader->SummaryInfo()->word_count, 5);
  reader->StopReading();
  EXPECT_EQ(reader->Phase(), ZIP_PHASE_DONE);  // an ended reading stays as it ended
  reader->Set_User_Flag(7);
  EXPECT_NE(reader->UserFlag(), 7);
}

// The reader is built while memory is available, so the shortage strikes the properties step
// alone. That step must still report ERR_CONTINUE and move to the header phase, as it would on
// success.
TEST(ZipDocReader, AShortageOfMemoryInThePropertiesDoesNotStopReading) {
  PackageBuilder builder;
  builder.Add("docProps/app.xml", App("<Words>5</Words>")).Add("word/document.xml", "<w:document/>");
  auto package = OpenPackage(builder.Build());
  int err = 0;
  Ref<TwoStepReader> reader = Make<TwoStepReader>(nullptr, &err, package.archive.get());
  ASSERT_EQ(err, 0);
  ext_set_useable_space(0);
  reader->Reading(&err);
  // The limit is lifted before the checks, so that nothing after the step under test runs short of
  // memory.
  ext_init_useable_space();
  EXPECT_EQ(err, ERR_CONTINUE);
  EXPECT_EQ(reader->Phase(), ZIP_PHASE_HEADER);
  // The count keeps -1, its value when nothing was read, instead of the 5 in the part.
  EXPECT_EQ(reader->SummaryInfo()->word_count, -1);
}

}  // namespace
}  // namespace zq
