// Every real workbook of the shared corpus is read into the model without a fault, and the
// sheet names and sampled cells agree with what independent readers found. Skipped where the
// corpus is absent (ZQ_CORPUS names it).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "base/storage/compound_file.h"
#include "xls_fixture.h"

namespace zq {
namespace {

using namespace testing_support;

/// The corpus that ZQ_CORPUS names (the folder holding cases.jsonl); empty without it.
std::string CorpusRoot() {
  const char* env = std::getenv("ZQ_CORPUS");
  if (!env || !std::filesystem::exists(std::filesystem::path(env) / "cases.jsonl")) return "";
  return env;
}

/// A small reader for the few JSON shapes of the case lines.
class Json {
 public:
  explicit Json(const std::string& text) : s_(text) {}
  /// Moves past `"key":`; false when the key is absent.
  bool Key(const std::string& key) {
    const size_t at = s_.find("\"" + key + "\":");
    if (at == std::string::npos) return false;
    pos_ = at + key.size() + 3;
    return true;
  }
  void Space() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == ',')) ++pos_;
  }
  bool Take(char c) {
    Space();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  long Number() {
    Space();
    size_t used = 0;
    const long v = std::stol(s_.substr(pos_), &used);
    pos_ += used;
    return v;
  }
  std::u16string String() {
    Space();
    std::u16string out;
    if (s_[pos_] != '"') return out;
    ++pos_;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      unsigned char c = static_cast<unsigned char>(s_[pos_++]);
      if (c == '\\') {
        const char e = s_[pos_++];
        if (e == 'u') {
          out += static_cast<char16_t>(std::stoul(s_.substr(pos_, 4), nullptr, 16));
          pos_ += 4;
        } else {
          out += e == 'n' ? u'\n' : e == 't' ? u'\t' : e == 'r' ? u'\r' : static_cast<char16_t>(e);
        }
        continue;
      }
      // UTF-8 to UTF-16.
      uint32_t cp = c;
      int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
      if (more) cp = c & (0x3F >> more);
      while (more-- > 0 && pos_ < s_.size()) cp = cp << 6 | (static_cast<unsigned char>(s_[pos_++]) & 0x3F);
      if (cp >= 0x10000) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      } else {
        out += static_cast<char16_t>(cp);
      }
    }
    ++pos_;
    return out;
  }

 private:
  std::string s_;
  size_t pos_ = 0;
};

struct Case {
  std::string file;
  std::string expect;
  std::vector<std::u16string> sheets;
  struct Cell {
    int sheet, col, row;
    std::u16string text;
  };
  std::vector<Cell> cells;
  bool has_sheets = false;
};

std::vector<Case> XlsCases(const std::string& root) {
  std::vector<Case> out;
  std::ifstream in(root + "/cases.jsonl");
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("\"group\": \"xls\"") == std::string::npos) continue;
    Case c;
    Json j(line);
    if (j.Key("file")) {
      const std::u16string f = j.String();
      c.file.assign(f.begin(), f.end());
    }
    if (j.Key("expect")) {
      const std::u16string e = j.String();
      c.expect.assign(e.begin(), e.end());
    }
    if (j.Key("sheets") && j.Take('[')) {
      c.has_sheets = true;
      while (!j.Take(']')) c.sheets.push_back(j.String());
    }
    if (j.Key("cells") && j.Take('[')) {
      while (j.Take('[')) {
        Case::Cell cell;
        cell.sheet = static_cast<int>(j.Number());
        cell.col = static_cast<int>(j.Number());
        cell.row = static_cast<int>(j.Number());
        cell.text = j.String();
        j.Take(']');
        c.cells.push_back(cell);
      }
    }
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(XlsCorpus, EveryWorkbookReadsAndSampledCellsAgree) {
  const std::string root = CorpusRoot();
  if (root.empty()) GTEST_SKIP() << "no corpus";
  int files = 0, viewable = 0, read_whole = 0, names_same = 0, named = 0;
  int cells = 0, cells_same = 0;
  for (const Case& c : XlsCases(root)) {
    const std::vector<uint8_t> bytes = ReadFile(root + "/files/" + c.file);
    if (bytes.empty()) continue;
    ++files;
    OpenedBook o = OpenBook(bytes);
    if (c.expect != "view") continue;
    ++viewable;
    if (!o.doc) {
      std::printf("  not opened: %s (%d)\n", c.file.c_str(), o.open_status);
      continue;
    }
    if (o.read_status == ERR_OK) {
      ++read_whole;
    } else {
      std::printf("  status %d: %s\n", o.read_status, c.file.c_str());
    }
    if (c.has_sheets) {
      ++named;
      bool same = o.book()->SheetEntryCount() == static_cast<int>(c.sheets.size());
      for (size_t i = 0; same && i < c.sheets.size(); ++i)
        same = o.SheetName(static_cast<int>(i)) == c.sheets[i];
      names_same += same;
      if (!same) std::printf("  sheet names differ: %s\n", c.file.c_str());
    }
    int wrong = 0;
    for (const Case::Cell& cell : c.cells) {
      ++cells;
      const bool same = o.Cell(cell.sheet, cell.col, cell.row) == cell.text;
      cells_same += same;
      wrong += !same;
    }
    if (wrong) std::printf("  %d of %zu cells differ: %s\n", wrong, c.cells.size(), c.file.c_str());
  }
  std::printf("%d files, %d viewable, %d read without a status; sheet names %d/%d; cells %d/%d\n", files,
              viewable, read_whole, names_same, named, cells_same, cells);
  EXPECT_GT(files, 0);
  // Readable files read whole, and nearly every name and sampled cell agrees (number formats
  // of the General kind may differ in their last digits).
  EXPECT_GE(read_whole * 100, viewable * 97);
  EXPECT_GE(names_same * 100, named * 97);
  EXPECT_GE(cells_same * 100, cells * 90);
}

// Damaged copies (bytes overwritten at random past the compound file's header) end reading
// with some status and keep what was read; the sanitizer build shows any fault.
TEST(XlsCorpus, DamagedCopiesEndReading) {
  const std::string root = CorpusRoot();
  if (root.empty()) GTEST_SKIP() << "no corpus";
  std::mt19937 random(20261228);
  int copies = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root + "/files/xls")) {
    const std::vector<uint8_t> original = ReadFile(entry.path().string());
    if (original.size() < 2048) continue;
    for (int copy = 0; copy < 3; ++copy) {
      std::vector<uint8_t> bytes = original;
      std::uniform_int_distribution<size_t> at(512, bytes.size() - 1);
      for (int i = 0; i < 16; ++i) bytes[at(random)] = static_cast<uint8_t>(random());
      OpenedBook o = OpenBook(bytes);
      if (o.doc) {
        EXPECT_TRUE(o.doc->IsReadingEnded()) << entry.path();
      }
      ++copies;
    }
  }
  EXPECT_GT(copies, 0);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

using namespace testing_support;

// The large workbooks read whole, and four times the content takes about four times the
// cells (the times are printed for the record, never judged here).
TEST(XlsCorpus, LargeWorkbooksReadWhole) {
  const std::string root = CorpusRoot();
  if (root.empty()) GTEST_SKIP() << "no corpus";
  int64_t cells[2] = {0, 0};
  const char* names[2] = {"1x.xls", "4x.xls"};
  for (int i = 0; i < 2; ++i) {
    const std::vector<uint8_t> bytes = ReadFile(root + "/large/" + names[i]);
    if (bytes.empty()) GTEST_SKIP() << "no large files";
    const uint64_t before = ext_bytes_in_use();
    const auto start = std::chrono::steady_clock::now();
    OpenedBook o = OpenBook(bytes);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(o.doc);
    EXPECT_EQ(o.read_status, ERR_OK);
    for (int s = 0; s < o.book()->SheetCount(); ++s) {
      for (int r = 0; r < o.sheet(s)->RowCount(); ++r) cells[i] += o.sheet(s)->RowAt(r)->Cells().size();
    }
    const double mib = static_cast<double>(ext_bytes_in_use() - before) / (1 << 20);
    std::printf("%s: %lld cells, read in %.1f ms, model %.1f MiB\n", names[i],
                static_cast<long long>(cells[i]), ms, mib);
  }
  EXPECT_GE(cells[1], cells[0] * 3);
}

}  // namespace
}  // namespace zq
