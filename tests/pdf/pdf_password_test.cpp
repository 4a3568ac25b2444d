#include <atomic>
#include <fstream>
#include <sstream>
#include <string>

#include "pdf_support.h"

namespace zq::testing {
namespace {

std::string ReadData(const char* name) {
  std::ifstream in(std::string(ZQ_PDF_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::u16string Utf16(const char16_t* text) { return text; }

int SetPassword(_PDF_DOC* doc, const std::u16string& text) {
  int err = 0;
  DocumentLock::Hold hold(doc->DocLock());
  doc->SetPasswordString(reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()), &err);
  return err;
}

struct Asked {
  std::atomic<int> times{0};
  static void Hook(void* self) { ++static_cast<Asked*>(self)->times; }
};

/// Loads until the reader waits for its password: the slice that asks says so in its status.
void LoadUntilAsked(_PDF_DOC* doc, const Asked& asked) {
  for (int i = 0; i < 100 && asked.times == 0 && !doc->IsReadingFinished(); ++i) {
    int err = 0;
    DocumentLock::Turn turn(doc->DocLock());
    doc->IdleProgress(100, &err);
    EXPECT_EQ(err & ~ERR_FLAG_MASK, asked.times ? ERR_PASSWORD_REQUIRED : 0);
  }
}

TEST(PdfPassword, WrongPasswordCanBeRetriedAndTheRightOneOpens) {
  int err = 0;
  OpenedPdf pdf = OpenPdf(ReadData("encrypted.pdf"), &err);
  ASSERT_EQ(err, 0);
  Asked asked;
  pdf.doc->SetPasswordHook(&Asked::Hook, &asked);
  LoadUntilAsked(pdf.doc.get(), asked);
  ASSERT_EQ(asked.times, 1);
  EXPECT_EQ(pdf.doc->ReadingState(), _PDF_DOC::kWaitPassword);
  EXPECT_FALSE(pdf.doc->IsReadingFinished());

  EXPECT_EQ(SetPassword(pdf.doc.get(), u"wrong"), ERR_ENCRYPTED);
  EXPECT_EQ(SetPassword(pdf.doc.get(), std::u16string(1024, u'a')), ERR_ENCRYPTED);  // too long
  EXPECT_EQ(SetPassword(pdf.doc.get(), u""), ERR_BAD_ARGUMENT);
  EXPECT_EQ(pdf.doc->ReadingState(), _PDF_DOC::kWaitPassword);
  // The low bytes of "grüße" are not its UTF-8: a reader that passed them would refuse it.
  EXPECT_EQ(SetPassword(pdf.doc.get(), Utf16(u"gr\u00fc\u00dfe")), 0);
  EXPECT_EQ(pdf.doc->ReadingState(), _PDF_DOC::kStartLayout);
  EXPECT_EQ(LoadAll(pdf.doc.get()) & ~ERR_FLAG_MASK, 0);
  EXPECT_EQ(pdf.doc->Viewer()->PageCount(), 2);
  Picture picture = DrawPage(pdf.doc.get(), 2, 100, 612, 792);
  ASSERT_EQ(picture.status, 0);
  EXPECT_TRUE(picture.IsDark(50, 750));
  // Once open, the document asks no more, and a late wrong password leaves it readable.
  EXPECT_EQ(SetPassword(pdf.doc.get(), u"again"), ERR_FAILED);
  Picture first = DrawPage(pdf.doc.get(), 1, 100, 612, 792);
  ASSERT_EQ(first.status, 0);
  EXPECT_TRUE(first.IsDark(50, 750));
}

// Reading that resumes while no password was accepted has nobody to wait for: it fails.
TEST(PdfPassword, ReadingResumedWithoutAPasswordFails) {
  int err = 0;
  OpenedPdf pdf = OpenPdf(ReadData("encrypted.pdf"), &err);
  ASSERT_EQ(err, 0);
  Asked asked;
  pdf.doc->SetPasswordHook(&Asked::Hook, &asked);
  LoadUntilAsked(pdf.doc.get(), asked);
  ASSERT_EQ(asked.times, 1);
  EXPECT_EQ(LoadAll(pdf.doc.get()) & ~ERR_FLAG_MASK, ERR_ENCRYPTED);
  EXPECT_TRUE(pdf.doc->IsReadingFinished());
  EXPECT_EQ(asked.times, 1);
}

TEST(PdfPassword, OwnerPasswordOpensToo) {
  int err = 0;
  OpenedPdf pdf = OpenPdf(ReadData("encrypted.pdf"), &err);
  ASSERT_EQ(err, 0);
  Asked asked;
  pdf.doc->SetPasswordHook(&Asked::Hook, &asked);
  LoadUntilAsked(pdf.doc.get(), asked);
  EXPECT_EQ(SetPassword(pdf.doc.get(), u"owner-secret"), 0);
  LoadAll(pdf.doc.get());
  EXPECT_EQ(pdf.doc->Viewer()->PageCount(), 2);
}

// A drawing that opens the file once more is let in with the password the reader accepted.
TEST(PdfPassword, LaterOpeningsUseTheAcceptedPassword) {
  for (const char16_t* password : {u"gr\u00fc\u00dfe", u"owner-secret"}) {
    int err = 0;
    OpenedPdf pdf = OpenPdf(ReadData("encrypted.pdf"), &err);
    ASSERT_EQ(err, 0);
    Asked asked;
    pdf.doc->SetPasswordHook(&Asked::Hook, &asked);
    LoadUntilAsked(pdf.doc.get(), asked);
    ASSERT_EQ(SetPassword(pdf.doc.get(), password), 0);
    LoadAll(pdf.doc.get());
    _pdfInternal* engine = pdf.doc->Engine();
    const int held = engine->TakeEngineForTesting();
    Picture picture = DrawPage(pdf.doc.get(), 2, 100, 612, 792);
    engine->GiveEngineForTesting(held);
    EXPECT_EQ(engine->EngineCountForTesting(), 2);
    ASSERT_EQ(picture.status, 0);
    EXPECT_TRUE(picture.IsDark(50, 750));
  }
}

// Memory that runs short ends reading as failed, also while the host is asked for the password.
TEST(PdfPassword, RunningShortOfMemoryWhileAskedEndsReading) {
  int err = 0;
  OpenedPdf pdf = OpenPdf(ReadData("encrypted.pdf"), &err);
  ASSERT_EQ(err, 0);
  Asked asked;
  pdf.doc->SetPasswordHook(&Asked::Hook, &asked);
  LoadUntilAsked(pdf.doc.get(), asked);
  ASSERT_EQ(asked.times, 1);
  {
    DocumentLock::Hold hold(pdf.doc->DocLock());
    pdf.doc->LowMem_Process();
  }
  EXPECT_EQ(pdf.doc->ReadingState(), _PDF_DOC::kFailed);
  EXPECT_TRUE(pdf.doc->IsReadingFinished());
  // The right password comes too late: the document is no longer waiting for one.
  EXPECT_EQ(SetPassword(pdf.doc.get(), Utf16(u"gr\u00fc\u00dfe")), ERR_FAILED);
  LoadAll(pdf.doc.get());
  EXPECT_EQ(pdf.doc->Viewer()->PageCount(), 0);
}

TEST(PdfPassword, WithoutAHostToAskReadingEndsWithTheRequest) {
  int err = 0;
  OpenedPdf pdf = OpenPdf(ReadData("encrypted.pdf"), &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(LoadAll(pdf.doc.get()) & ~ERR_FLAG_MASK, ERR_PASSWORD_REQUIRED);
  EXPECT_TRUE(pdf.doc->IsReadingFinished());
  EXPECT_EQ(pdf.doc->Viewer()->PageCount(), 0);
}

}  // namespace
}  // namespace zq::testing
