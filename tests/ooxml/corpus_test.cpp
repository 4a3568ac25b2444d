// Every XML part of every readable package of the shared corpus is inflated and parsed to its
// end, and every package is recognised as its family. Skipped when the corpus is not there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/io/file.h"
#include "ooxml/document/package_family.h"
#include "ooxml/package/entry_reader.h"

namespace zq {
namespace {

// ZQ_CORPUS wins and is returned unchecked, while the two fallback folders count only if they hold
// cases.jsonl. An empty path tells the test to skip.
std::filesystem::path CorpusRoot() {
  if (const char* root = std::getenv("ZQ_CORPUS")) return root;
  for (const char* relative : {"/../shared/corpus", "/../../shared/corpus"}) {
    const std::filesystem::path path = std::string(ZQ_SOURCE_DIR) + relative;
    if (std::filesystem::exists(path / "cases.jsonl")) return path;
  }
  return {};
}

// This is a plain text search, not a JSON parser: it needs exactly one space after the colon and a
// string value, and it ends at the next quote without decoding escapes. In {"group": "docx"} the
// key searched for is ten characters long, and the text from there to the next quote, docx, is
// returned. A missing field gives an empty string.
std::string Field(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\": \"";
  const size_t at = line.find(key);
  if (at == std::string::npos) return {};
  const size_t end = line.find('"', at + key.size());
  return line.substr(at + key.size(), end - at - key.size());
}

// The suffixes are compared with case, so a part ending in .XML is not parsed.
bool IsXmlPart(std::string_view path) {
  // Custom XML data is read by no family, and may be in UTF-16, which the parser does not read.
  if (path.starts_with("customXml/")) return false;
  for (std::string_view suffix : {".xml", ".rels", ".vml"})
    if (path.ends_with(suffix)) return true;
  return false;
}

// Failures are gathered in misses and checked once at the end, so a single run reports on the
// whole corpus instead of stopping at the first bad package.
TEST(Corpus, EveryXmlPartOfEveryReadablePackageParsesToItsEnd) {
  const std::filesystem::path root = CorpusRoot();
  if (root.empty()) GTEST_SKIP() << "no corpus";
  std::ifstream cases(root / "cases.jsonl");
  int packages = 0, parts = 0, recognised = 0;
  int64_t bytes = 0;
  std::vector<std::string> misses;
  for (std::string line; std::getline(cases, line);) {
    const std::string group = Field(line, "group");
    const std::string file = Field(line, "file");
    if (group != "docx" && group != "pptx" && group != "xlsx" && group != "chart") continue;
    // Only cases expected to open for viewing are held to parsing; the others are passed over
    // before they count as packages.
    if (Field(line, "expect") != "view") continue;
    const std::string_view name = file;
    // The extension decides the expected family, not the group, because a chart case may be in any
    // kind of package. Whatever ends in neither .docx nor .pptx is taken as a workbook.
    const int expected = name.ends_with(".docx")   ? PACKAGE_WORD
                         : name.ends_with(".pptx") ? PACKAGE_PRESENTATION
                                                   : PACKAGE_WORKBOOK;
    ++packages;
    int err = 0;
    Ref<_File> handle = F_File::Open(nullptr, (root / "files" / file).c_str(), &err);
    Ref<_ZIP_READER> archive = err ? nullptr : _ZIP_READER::Open(nullptr, handle.get(), &err);
    // Without an archive there is neither a family nor a part to check, so the package adds one
    // miss and the loop moves on.
    if (err) {
      misses.push_back(file + ": archive status " + std::to_string(err));
      continue;
    }
    const int family = _MS2007Filter::Family(nullptr, archive.get(), &err);
    if (family == expected)
      ++recognised;
    else
      misses.push_back(file + ": family " + std::to_string(family) + " status " + std::to_string(err));
    // One parser serves all the parts of a package, which is why Close ends each round before
    // BeginPart attaches the next entry.
    Ref<_XML_Parse> parser = _XML_Parse::New(nullptr, &err);
    for (int i = 0; i < archive->Count(); ++i) {
      _ZIP_Stream* entry = archive->At(i);
      if (!IsXmlPart(entry->Path())) continue;
      ++parts;
      BeginPart(parser.get(), entry, false, &err);
      while (!err && !parser->IsEnd()) parser->Parsing(&err);
      // Reaching the end without an error is not enough: the parser must also have consumed as
      // many bytes as the entry inflates to. Stopping short is turned into status -1 so that it is
      // listed as a miss.
      if (!err && parser->CurPosition() != entry->UncompressedSize()) err = -1;
      bytes += entry->UncompressedSize();
      if (err) misses.push_back(file + " " + std::string(entry->Path()) + ": status " + std::to_string(err));
      parser->Close();
    }
  }
  std::string report;
  for (const std::string& miss : misses) report += "  " + miss + "\n";
  std::printf("corpus: %d packages, %d recognised, %d XML parts (%lld bytes), %zu misses\n%s", packages,
              recognised, parts, static_cast<long long>(bytes), misses.size(), report.c_str());
  EXPECT_TRUE(misses.empty());
}

}  // namespace
}  // namespace zq
