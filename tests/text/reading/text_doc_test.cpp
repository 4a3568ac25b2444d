#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/codepages/charset_convert.h"
#include "base/io/file.h"
#include "base/platform/memory.h"
#include "graphics/colour/color.h"
#include "graphics/device/image_dc.h"
#include "text/reading/text_convert.h"
#include "text/reading/text_doc.h"

namespace zq {
namespace {

class FixedFont final : public _FontLib {
 public:
  float CharWidth(uint16_t) override { return static_cast<float>(CharSize()) / 2; }
  int CharHeight() override { return CharSize(); }
  int BaseLine() override { return CharSize() * 4 / 5; }
};

// A file whose reads fail, or come up short, after `good` bytes.
class BrokenFile final : public _File {
 public:
  void Construct(std::string bytes, int good, int claimed, int failure, int* err) {
    bytes_ = std::move(bytes);
    good_ = good;
    claimed_ = claimed;
    failure_ = failure;
    *err = ERR_OK;
  }
  int32_t Read(uint8_t* buffer, int32_t count, int* err) override {
    *err = ERR_OK;
    if (position_ >= good_) {
      if (failure_) *err = failure_;
      return 0;
    }
    const int n = std::min<int>(count, std::min<int>(good_, static_cast<int>(bytes_.size())) - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }
  int32_t Seek(int32_t offset, int, int* err) override {
    *err = ERR_OK;
    position_ = offset;
    return offset;
  }
  int32_t GetFileLength(int* err) override {
    *err = ERR_OK;
    return claimed_;
  }

 private:
  std::string bytes_;
  int good_ = 0, claimed_ = 0, failure_ = 0, position_ = 0;
};

struct Loaded {
  Ref<_TEXT_DOC> doc;
  int status = 0;
};

Loaded Load(_File* file, int hint = -1) {
  Loaded out;
  int err = 0;
  out.doc = _TEXT_DOC::OpenFile(nullptr, file, hint, Make<FixedFont>(nullptr, &err), &err);
  if (err) {
    out.status = err;
    return out;
  }
  for (int i = 0; i < 100000 && !out.doc->IsReadingFinished(); ++i) {
    DocumentLock::Turn turn(out.doc->DocLock());
    out.doc->IdleProgress(100, &err);
    if (err & ~ERR_FLAG_MASK) out.status = err;
  }
  EXPECT_TRUE(out.doc->IsReadingFinished());
  return out;
}

Loaded LoadBytes(const std::string& bytes, int hint = -1) {
  int err = 0;
  Ref<_File> file = Mem_File::Open(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()),
                                   static_cast<int32_t>(bytes.size()), false, &err);
  EXPECT_EQ(err, 0);
  return Load(file.get(), hint);
}

std::u16string AllText(_TEXT_VIEWER* viewer) {
  std::u16string s;
  for (const _TEXT_STRING* r = viewer->FirstRun(); r; r = r->Next())
    for (int i = 0; i < r->Length(); ++i) s += r->GetAt(i);
  return s;
}

std::vector<std::u16string> PageLines(_TEXT_VIEWER* viewer, int page) {
  std::vector<std::u16string> out;
  TextPageLines* lines = viewer->PageLines(page);
  for (const _TEXT_LINE_INFO* b = lines ? lines->First() : nullptr; b; b = b->Next()) {
    for (int i = 0; i < b->Count(); ++i) {
      const _TEXT_LINE_ITEM& line = *b->ItemAt(i);
      std::u16string s;
      int index = line.offset, left = line.count;
      for (const _TEXT_STRING* r = line.run; r && left > 0; r = r->Next(), index = 0)
        for (; index < r->Length() && left > 0; ++index, --left) s += r->GetAt(index);
      out.push_back(s);
    }
  }
  return out;
}

class TextDocTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(ext_bytes_in_use(), before_); }
  uint64_t before_ = ext_bytes_in_use();
};

TEST_F(TextDocTest, Utf8SentencesWithoutAMarkAreReadAsUtf8) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"Gr\xC3\xBC\xC3\x9F"
       "e aus K\xC3\xB6ln, sch\xC3\xB6nen Tag noch!\n",
       u"Grüße aus Köln, schönen Tag noch!\n"},
      {"Party tonight \xF0\x9F\x8E\x89 see you there\r\n", u"Party tonight \U0001F389 see you there\n"},
      {"\xEC\x95\x88\xEB\x85\x95\xED\x95\x98\xEC\x84\xB8\xEC\x9A\x94 \xEC\x84\xB8\xEA\xB3\x84",
       u"안녕하세요 세계"},
      {"\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C\xE3\x80\x82", u"你好，世界。"},
  };
  for (const Case& c : cases) {
    Loaded l = LoadBytes(c.bytes);
    ASSERT_TRUE(l.doc);
    EXPECT_EQ(l.doc->CodePage(), 65001) << c.bytes;
    EXPECT_EQ(AllText(l.doc->TextViewer()), c.text) << c.bytes;
  }
}

// Text that no byte decides takes the host's code page when the platform supports it, else the
// local one.
TEST_F(TextDocTest, UndecidedTextTakesTheHostsSupportedCodePageElseTheLocalOne) {
  const struct {
    int hint;
    int codepage;
  } cases[] = {{-1, 949}, {932, 932}, {720, 720}, {1252, 949}, {65001, 949}};
  for (const auto& c : cases) {
    Loaded l = LoadBytes("A", c.hint);
    ASSERT_TRUE(l.doc);
    EXPECT_EQ(l.doc->CodePage(), c.codepage) << c.hint;
    EXPECT_EQ(AllText(l.doc->TextViewer()), u"A") << c.hint;
  }
}

TEST_F(TextDocTest, DoubleByteCharactersAcrossBlockEndsAndBadUtf8Bytes) {
  // 949: one byte, then pairs, so that a pair straddles the end of the first 4096-byte block.
  std::string korean = "a";
  for (int i = 0; i < 2100; ++i) korean += "\xB0\xA1";  // U+AC00
  Loaded l = LoadBytes(korean, 949);
  ASSERT_TRUE(l.doc);
  EXPECT_EQ(l.doc->CodePage(), 949);
  EXPECT_EQ(AllText(l.doc->TextViewer()), u"a" + std::u16string(2100, u'\uAC00'));
  // A stray continuation and a lead without its continuation: one replacement for each byte, and
  // the line feed after a lead stays a line feed. A sequence cut by the end of the file is dropped.
  Loaded u = LoadBytes(
      "\xEF\xBB\xBF"
      "a\x80"
      "b\xC3\n"
      "c\xE2\x82");
  ASSERT_TRUE(u.doc);
  EXPECT_EQ(AllText(u.doc->TextViewer()), u"a\uFFFDb\uFFFD\nc");
}

TEST_F(TextDocTest, LastLineWithoutLineFeedKeepsItsLastWord) {
  Loaded l = LoadBytes("hello world");
  ASSERT_TRUE(l.doc);
  EXPECT_EQ(l.status, 0);
  EXPECT_EQ(l.doc->TextViewer()->PageCount(), 1);
  EXPECT_EQ(PageLines(l.doc->TextViewer(), 1), (std::vector<std::u16string>{u"hello world"}));
}

TEST_F(TextDocTest, EmptyFileHasOneEmptyPage) {
  Loaded l = LoadBytes("");
  ASSERT_TRUE(l.doc);
  EXPECT_EQ(l.doc->TextViewer()->PageCount(), 1);
  EXPECT_TRUE(PageLines(l.doc->TextViewer(), 1).empty());
}

TEST_F(TextDocTest, CarriageReturnAtABlockEndStillGivesOneLineFeed) {
  std::string bytes(4095, 'a');
  bytes += "\r\nb\r\rc";
  Loaded l = LoadBytes(bytes);
  ASSERT_TRUE(l.doc);
  const std::u16string text = AllText(l.doc->TextViewer());
  EXPECT_EQ(text, std::u16string(4095, u'a') + u"\nb\n\nc");
  EXPECT_GT(l.doc->TextViewer()->PageCount(), 1);
}

TEST_F(TextDocTest, ControlBytesBecomeNul) {
  Loaded l = LoadBytes(std::string("a\x07z", 3));
  ASSERT_TRUE(l.doc);
  EXPECT_EQ(AllText(l.doc->TextViewer()), std::u16string(u"a\0z", 3));
  // A control character is measured by the font like any other.
  const _TEXT_STRING* measured = l.doc->TextViewer()->FirstRun();
  ASSERT_TRUE(measured && measured->IsMeasured());
  EXPECT_GT(measured->WidthAt(0), 0);
  EXPECT_EQ(measured->WidthAt(1), measured->WidthAt(0));
  // Through a code-page table as well: NUL and other control bytes are U+0000, while a pair that
  // has no character is still the ideographic space.
  int err = 0;
  Owned<_CHARSET_CONVERT> converter = _CHARSET_CONVERT::New(nullptr, 949, 0, &err);
  Owned<_TEXT_STR> run = converter ? converter->Create_String(&err) : nullptr;
  ASSERT_TRUE(run);
  const uint8_t bytes[] = {'a', 0, 0, 0x07, 0xB0, 0xA1, 'z', 0xC9, 0xA1};
  EXPECT_EQ(converter->Convert(bytes, 0, sizeof bytes, true, run.get(), &err), 9);
  EXPECT_EQ(err, 0);
  std::u16string text;
  for (int i = 0; i < run->Length(); ++i) text += static_cast<char16_t>(run->GetAt(i));
  EXPECT_EQ(text, std::u16string(u"a\0\0\0\uAC00z\u3000\u3000", 8));
}

// Byte runs keep one byte per character, so a substitute above 255 must widen the run before it lands.
TEST_F(TextDocTest, AWideSubstituteWidensTheByteRunThatReceivesIt) {
  const std::string bytes =
      "ab\x07"
      "c\x01";
  int err = 0;
  Ref<_File> file = Mem_File::Open(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()),
                                   static_cast<int32_t>(bytes.size()), false, &err);
  for (const int substitute : {0x3F, 0x2022}) {
    Ref<_TEXT_VIEWER> viewer = _TEXT_VIEWER::New(nullptr, Make<FixedFont>(nullptr, &err), &err);
    ASSERT_EQ(err, 0);
    Owned<_TEXT_CHAR_CONVERT> convert =
        _TEXT_CHAR_CONVERT::New(nullptr, viewer.get(), file.get(), -1, substitute, &err);
    ASSERT_EQ(err, 0);
    for (int i = 0; i < 10; ++i) {
      convert->Progress(&err);
      if (err != ERR_CONTINUE) break;
    }
    ASSERT_EQ(err, 0);
    const char16_t s = static_cast<char16_t>(substitute);
    EXPECT_EQ(AllText(viewer.get()), (std::u16string{u'a', u'b', s, u'c', s})) << substitute;
    EXPECT_EQ(viewer->FirstRun()->Kind(), substitute > 0xFF ? TEXT_STORAGE_UTF16 : TEXT_STORAGE_BYTES);
  }
}

// An empty file still gets its one run; when that run cannot be made, loading reports the shortage.
TEST_F(TextDocTest, AnEmptyFileEndsWithARunOrWithTheShortage) {
  int err = 0;
  Ref<_File> file = Mem_File::Open(nullptr, reinterpret_cast<const uint8_t*>(""), 0, false, &err);
  {
    // The first step always asks for another; the second ends with the empty run.
    Ref<_TEXT_VIEWER> viewer = _TEXT_VIEWER::New(nullptr, Make<FixedFont>(nullptr, &err), &err);
    Owned<_TEXT_CHAR_CONVERT> convert =
        _TEXT_CHAR_CONVERT::New(nullptr, viewer.get(), file.get(), -1, 0, &err);
    convert->Progress(&err);
    EXPECT_EQ(err, ERR_CONTINUE);
    convert->Progress(&err);
    EXPECT_EQ(err, ERR_OK);
    EXPECT_NE(viewer->FirstRun(), nullptr);
  }
  bool short_of_memory = false;
  for (int n = 1; n < 60; ++n) {
    Ref<_TEXT_VIEWER> viewer = _TEXT_VIEWER::New(nullptr, Make<FixedFont>(nullptr, &err), &err);
    ASSERT_EQ(err, 0);
    Owned<_TEXT_CHAR_CONVERT> convert =
        _TEXT_CHAR_CONVERT::New(nullptr, viewer.get(), file.get(), -1, 0, &err);
    ASSERT_EQ(err, 0);
    zq::testing::FailAllocationAfter(n);
    for (int i = 0; i < 10; ++i) {
      convert->Progress(&err);
      if (err != ERR_CONTINUE) break;
    }
    zq::testing::FailAllocationAfter(0);
    if (err == ERR_OK) {
      EXPECT_NE(viewer->FirstRun(), nullptr) << n;
    } else {
      EXPECT_EQ(err, ERR_NO_MEMORY) << n;
      short_of_memory = true;
    }
  }
  EXPECT_TRUE(short_of_memory);
}

TEST_F(TextDocTest, ShortAndFailingFilesEndLoadingAndKeepWhatWasRead) {
  // A byte-order mark settles detection at once, so the failures below hit the conversion.
  std::string text = "\xEF\xBB\xBF";
  for (int i = 0; i < 2000; ++i) text += "word ";
  struct Case {
    int good;
    int claimed;
    int failure;
    int status;
    size_t chars;
  };
  const Case cases[] = {
      {6000, 10000, 0, 0, 5997},                      // shorter than it says: a read of 0 ends it
      {9000, 10000, ERR_CORRUPT, ERR_CORRUPT, 8997},  // a read error after three blocks
      {0, 10000, ERR_CORRUPT, ERR_CORRUPT, 0},        // fails before the first run exists
  };
  for (const Case& c : cases) {
    int err = 0;
    Ref<BrokenFile> file = Make<BrokenFile>(nullptr, &err, text, c.good, c.claimed, c.failure);
    Loaded l = Load(file.get());
    ASSERT_TRUE(l.doc);
    EXPECT_EQ(l.status, c.status) << c.good;
    EXPECT_TRUE(l.doc->TextViewer()->IsAlignDone()) << c.good;
    EXPECT_EQ(AllText(l.doc->TextViewer()).size(), c.chars) << c.good;
  }
}

TEST_F(TextDocTest, DamagedBytesNeverStopLoading) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  for (int round = 0; round < 40; ++round) {
    std::string bytes;
    const int length = 1 + round * 701 % 20000;
    // Mix plausible starts (marks of each encoding) with random bytes.
    const char* starts[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF", "+AGE"};
    bytes += starts[round % 5];
    for (int i = 0; i < length; ++i) bytes += static_cast<char>(round % 3 == 0 ? next() : next() % 0x90);
    Loaded l = LoadBytes(bytes);
    ASSERT_TRUE(l.doc);
    EXPECT_EQ(l.status, 0) << round;
    EXPECT_GE(l.doc->TextViewer()->PageCount(), 1) << round;
  }
}

TEST_F(TextDocTest, RunningOutOfMemoryEndsLoadingCleanly) {
  std::string bytes;
  for (int i = 0; i < 600; ++i) bytes += "some words on a line\n";
  for (int n = 1; n < 400; n += 3) {
    int err = 0;
    Ref<_File> file = Mem_File::Open(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()),
                                     static_cast<int32_t>(bytes.size()), false, &err);
    Owned<_FontLib> font = Make<FixedFont>(nullptr, &err);
    zq::testing::FailAllocationAfter(n);
    Ref<_TEXT_DOC> doc = _TEXT_DOC::OpenFile(nullptr, file.get(), -1, std::move(font), &err);
    for (int i = 0; doc && i < 10000 && !doc->IsReadingFinished(); ++i) {
      DocumentLock::Turn turn(doc->DocLock());
      doc->IdleProgress(100, &err);
    }
    zq::testing::FailAllocationAfter(0);
    if (doc) {
      EXPECT_TRUE(doc->IsReadingFinished()) << n;
    }
  }
}

// The first conversion step fills a run past its limit and ends on a character cut by the buffer, so it
// starts a second run: a shortage there fails the step that made the first text, before any layout
// began. What was converted is still laid out and drawn, and the shortage is what loading reports.
TEST_F(TextDocTest, AShortageInTheFirstConversionStepKeepsItsTextOnThePage) {
  std::string bytes = "\xEF\xBB\xBF";
  while (bytes.size() < _TEXT_CHAR_CONVERT::kBufferSize - 1)
    bytes += (bytes.size() - 3) % 30 == 29 ? '\n' : 'H';
  bytes += "\xE4\xB8\x80";  // its lead byte is the buffer's last
  for (int i = 0; i < 400; ++i) bytes += "more words\n";
  const size_t first_run = _TEXT_CHAR_CONVERT::kBufferSize - 4;
  int hits = 0;
  for (int n = 1; n < 400 && !hits; ++n) {
    int err = 0;
    Ref<_File> file = Mem_File::Open(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()),
                                     static_cast<int32_t>(bytes.size()), false, &err);
    Ref<_TEXT_DOC> doc = _TEXT_DOC::OpenFile(nullptr, file.get(), -1, nullptr, &err);
    ASSERT_EQ(err, 0);
    doc->SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &err);
    ASSERT_EQ(err, 0);
    int status = 0;
    zq::testing::FailAllocationAfter(n);
    for (int i = 0; i < 1000 && !doc->IsReadingFinished(); ++i) {
      DocumentLock::Turn turn(doc->DocLock());
      doc->IdleProgress(100, &err);
      if (err & ~ERR_FLAG_MASK) status = err & ~ERR_FLAG_MASK;
    }
    const bool failed = zq::testing::AllocationsBeforeFailure() == 0;
    zq::testing::FailAllocationAfter(0);
    ASSERT_TRUE(failed) << n;
    ASSERT_TRUE(doc->IsReadingFinished()) << n;
    _TEXT_VIEWER* viewer = doc->TextViewer();
    // Only the second run's making failed: the first holds the whole first buffer, alone.
    if (!viewer->FirstRun() || viewer->FirstRun()->Next() || AllText(viewer).size() != first_run) continue;
    ++hits;
    EXPECT_EQ(status, ERR_NO_MEMORY) << n;
    ASSERT_GE(viewer->PageCount(), 1) << n;
    const std::vector<std::u16string> lines = PageLines(viewer, 1);
    ASSERT_FALSE(lines.empty()) << n;
    EXPECT_EQ(lines.front(), std::u16string(29, u'H') + u"\n") << n;

    constexpr int kWidth = 816, kHeight = 1056;
    std::vector<uint8_t> pixels(kWidth * kHeight * 4, 0);
    Ref<_IMAGE_DC> dc =
        _IMAGE_DC::NewDC_User(nullptr, pixels.data(), kWidth * 4, kWidth, kHeight, COLOR_RGBA32, &err);
    Ref<_DRAW_PROGRESS> job = viewer->Create_DrawProgress(&err);
    ASSERT_EQ(err, 0);
    job->SetDC(dc.get());
    job->page = 1;
    job->zoom = 100;
    job->Start();
    for (int i = 0; i < 1000 && job->IsDoing(); ++i) {
      DocumentLock::Hold hold(doc->DocLock());
      job->Progress(&err);
    }
    ASSERT_TRUE(job->IsDone()) << n;
    int dark = 0;
    for (int y = 96; y < 112; ++y)
      for (int x = 96; x < 400; ++x) dark += pixels[(y * kWidth + x) * 4] < 128;
    EXPECT_GT(dark, 200) << n;  // the first line's letters
  }
  EXPECT_EQ(hits, 1);
}

// A run keeps its widths in 16 bits: they are the largest part of what a text document holds,
// and a file is read and laid out whole in five and a half times its size, which 32-bit widths
// would overrun (about six times).
TEST_F(TextDocTest, AWholeFileIsLaidOutInFiveAndAHalfTimesItsSize) {
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += "some words on a line\n";
  const uint64_t held = ext_bytes_in_use();
  const uint32_t space = get_useable_space();
  ext_set_useable_space(static_cast<uint32_t>(bytes.size() * 11 / 2));
  Loaded l = LoadBytes(bytes);
  const uint64_t used = ext_bytes_in_use() - held;
  ext_set_useable_space(space);
  ASSERT_TRUE(l.doc);
  EXPECT_EQ(l.status, 0);
  _TEXT_VIEWER* viewer = l.doc->TextViewer();
  EXPECT_EQ(viewer->LaidOutLength(), static_cast<int>(bytes.size())) << used;
}

TEST_F(TextDocTest, LaysOutWithTheHostsFonts) {
  const std::string bytes = "The quick brown fox jumps over the lazy dog.\nSecond line";
  int err = 0;
  Ref<_File> file = Mem_File::Open(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()),
                                   static_cast<int32_t>(bytes.size()), false, &err);
  Ref<_TEXT_DOC> doc = _TEXT_DOC::OpenFile(nullptr, file.get(), -1, nullptr, &err);
  ASSERT_EQ(err, 0);
  doc->SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &err);
  ASSERT_EQ(err, 0);
  for (int i = 0; i < 1000 && !doc->IsReadingFinished(); ++i) {
    DocumentLock::Turn turn(doc->DocLock());
    doc->IdleProgress(100, &err);
  }
  ASSERT_TRUE(doc->IsReadingFinished());
  EXPECT_EQ(PageLines(doc->TextViewer(), 1).size(), 2u);
  TextPageLines* lines = doc->TextViewer()->PageLines(1);
  ASSERT_TRUE(lines);
  EXPECT_GT(lines->line_height, 50);  // 9.1 pt at 600 units an inch is 76 units of em
  const _TEXT_STRING* run = doc->TextViewer()->FirstRun();
  EXPECT_GT(run->WidthAt(0), run->WidthAt(1) / 2);
  EXPECT_GT(run->WidthAt(1), 0);
  EXPECT_GT(run->WidthAt(3), 0);  // a space has an advance too
}

TEST_F(TextDocTest, DrawsItsTextIntoAPicture) {
  const std::string bytes = "HHHHHHHHHH\n\nHHHHHHHHHH";
  int err = 0;
  Ref<_File> file = Mem_File::Open(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()),
                                   static_cast<int32_t>(bytes.size()), false, &err);
  Ref<_TEXT_DOC> doc = _TEXT_DOC::OpenFile(nullptr, file.get(), -1, nullptr, &err);
  doc->SetFontPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &err);
  for (int i = 0; i < 1000 && !doc->IsReadingFinished(); ++i) {
    DocumentLock::Turn turn(doc->DocLock());
    doc->IdleProgress(100, &err);
  }
  // The page at 96 dpi and 100 percent: 816 x 1056 pixels, the text from (96, 96).
  constexpr int kWidth = 816, kHeight = 1056;
  std::vector<uint8_t> pixels(kWidth * kHeight * 4, 0);
  Ref<_IMAGE_DC> dc =
      _IMAGE_DC::NewDC_User(nullptr, pixels.data(), kWidth * 4, kWidth, kHeight, COLOR_RGBA32, &err);
  ASSERT_EQ(err, 0);
  Ref<_DRAW_PROGRESS> job = doc->TextViewer()->Create_DrawProgress(&err);
  job->SetDC(dc.get());
  job->page = 1;
  job->zoom = 100;
  job->x_origin = 0;
  job->y_origin = 0;
  job->Start();
  for (int i = 0; i < 1000 && job->IsDoing(); ++i) {
    DocumentLock::Hold hold(doc->DocLock());
    job->Progress(&err);
  }
  ASSERT_TRUE(job->IsDone());
  auto dark = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pixels[(y * kWidth + x) * 4] < 128;
    return n;
  };
  EXPECT_EQ(dark(0, 0, kWidth, 90), 0);                  // the top margin is white
  EXPECT_GT(dark(96, 96, 200, 112), 50);                 // the first line's letters
  EXPECT_EQ(dark(96, 113, 400, 128), 0);                 // the empty line
  EXPECT_GT(dark(96, 130, 200, 146), 50);                // the third line
  EXPECT_EQ(pixels[(500 * kWidth + 500) * 4 + 1], 255);  // the page was filled white
}

TEST_F(TextDocTest, StoppingWhileConvertingKeepsThePagesLaidOut) {
  std::string bytes = "\xEF\xBB\xBF";
  for (int i = 0; i < 20000; ++i) bytes += "a line of text\n";
  int err = 0;
  Ref<_File> file = Mem_File::Open(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()),
                                   static_cast<int32_t>(bytes.size()), false, &err);
  Ref<_TEXT_DOC> doc = _TEXT_DOC::OpenFile(nullptr, file.get(), -1, Make<FixedFont>(nullptr, &err), &err);
  for (int i = 0; i < 1000 && doc->TextViewer()->PageCount() < 2; ++i) {
    DocumentLock::Turn turn(doc->DocLock());
    doc->IdleProgress(100, &err);
  }
  ASSERT_GE(doc->TextViewer()->PageCount(), 2);
  ASSERT_FALSE(doc->IsReadingFinished());
  {
    DocumentLock::Hold hold(doc->DocLock());
    doc->StopReading();
  }
  for (int i = 0; i < 1000 && !doc->IsReadingFinished(); ++i) {
    DocumentLock::Turn turn(doc->DocLock());
    doc->IdleProgress(100, &err);
  }
  EXPECT_TRUE(doc->IsReadingFinished());
  const int pages = doc->TextViewer()->PageCount();
  EXPECT_GE(pages, 2);
  EXPECT_LT(pages, 20000 / 50);
  EXPECT_EQ(PageLines(doc->TextViewer(), 1).front(), u"a line of text\n");
}

// Starting, detecting and the end of detection are steps that report nothing; only conversion
// with bytes left says there is more.
TEST_F(TextDocTest, ReadingStepsReportMoreOnlyWhileConverting) {
  std::string big;
  for (int i = 0; i < 40000; ++i) big += "a line of text\n";
  for (const std::string& bytes : {std::string("one line\n"), big}) {
    int err = 0;
    Ref<_File> file = Mem_File::Open(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()),
                                     static_cast<int32_t>(bytes.size()), false, &err);
    Ref<_TEXT_DOC> doc = _TEXT_DOC::OpenFile(nullptr, file.get(), -1, Make<FixedFont>(nullptr, &err), &err);
    ASSERT_EQ(err, 0);
    std::vector<int> steps;
    DocumentLock::Hold hold(doc->DocLock());
    for (int i = 0; i < 10000 && !doc->IsReadingEnded(); ++i) {
      doc->Reading(&err);
      steps.push_back(err);
    }
    // Detection reads at most 24 KB a step: a 600 KB file takes more than 20 steps.
    const auto first_more = std::find(steps.begin(), steps.end(), ERR_CONTINUE);
    EXPECT_GE(first_more - steps.begin(), bytes.size() > 100000 ? 20 : 2) << steps.size();
    EXPECT_EQ(steps.back(), ERR_OK);
  }
}

TEST_F(TextDocTest, ContentTestAndPathTest) {
  int err = 0;
  // Only an answer that read every byte sets the file back to its start.
  struct Case {
    std::string bytes;
    bool text;
    int position;
  };
  for (const Case& c : std::vector<Case>{{"plain\ttext\r\n", true, 0},
                                         {std::string("\xFF\xFE\x01\x02", 4), true, 4},
                                         {std::string(5000, 'a') + "\x07", false, 5001},
                                         {std::string("nul\0ok", 6), true, 0}}) {
    Ref<_File> file = Mem_File::Open(nullptr, reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                     static_cast<int32_t>(c.bytes.size()), false, &err);
    EXPECT_EQ(_TEXT_DOC::IsTextString(file.get(), &err), c.text);
    EXPECT_EQ(file->GetCurPosition(&err), c.position) << c.bytes.size();
  }
  const uint8_t binary[] = {'a', 1, 2, 3};
  EXPECT_FALSE(_TEXT_DOC::Open(nullptr, nullptr, binary, sizeof binary, 0, &err));
  EXPECT_EQ(err, ERR_UNKNOWN_FORMAT);
  const uint8_t text[] = {'o', 'k', '\n'};
  EXPECT_TRUE(_TEXT_DOC::Open(nullptr, nullptr, text, sizeof text, 0, &err));
  EXPECT_EQ(err, 0);
  EXPECT_FALSE(_TEXT_DOC::Open(nullptr, "/nonexistent/file.txt", nullptr, 0, 0, &err));
  EXPECT_EQ(err, ERR_FILE_OPEN);
  EXPECT_TRUE(_TEXT_DOC::IsTextFile("NOTES.TXT"));
  EXPECT_FALSE(_TEXT_DOC::IsTextFile("a.txt.bak"));
}

// A long file whose code page no byte decides is detected to its end; the turns reading took
// meanwhile must not hold layout back afterwards, so the first page comes after as much converted
// text in a file four times as long.
TEST_F(TextDocTest, FirstPageWaitsForNoMoreTextOfALongerFile) {
  std::string line;
  for (int i = 0; i < 12; ++i) line += "words and more ";
  line += "\n";
  auto converted_at_first_page = [&](int lines) -> int64_t {
    std::string bytes;
    for (int i = 0; i < lines; ++i) bytes += line;
    int err = 0;
    Ref<_File> file = Mem_File::Open(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()),
                                     static_cast<int32_t>(bytes.size()), false, &err);
    Ref<_TEXT_DOC> doc = _TEXT_DOC::OpenFile(nullptr, file.get(), -1, Make<FixedFont>(nullptr, &err), &err);
    if (err) return -1;
    for (int i = 0; i < 100000 && !doc->IsReadingFinished(); ++i) {
      DocumentLock::Turn turn(doc->DocLock());
      doc->IdleProgress(0, &err);  // one turn a call
      if (doc->TextViewer()->PageCount() > 0) return doc->ProcessedBytes();
    }
    return -1;
  };
  const int64_t small = converted_at_first_page(5000), large = converted_at_first_page(20000);
  ASSERT_GT(small, 0);
  EXPECT_LT(large, small * 6 / 5) << small;
}

}  // namespace
}  // namespace zq
