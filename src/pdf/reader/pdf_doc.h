// The document reader of PDF files, and of the stand-alone pictures and XPS files that detection
// hands to the same engine. It reads in a few short states: first use of the host's fonts, the
// password check, then page layout. It is the only reader that accepts a password.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "base/io/file.h"
#include "framework/reader/doc_reader.h"
#include "pdf/bridge/pdf_engine.h"
#include "pdf/view/pdf_viewer.h"

namespace zq {

class _PDF_DOC final : public _DOC_READER {
 public:
  enum State : int {
    kOpened = 1,
    kCheckPassword = 4,
    kWaitPassword = 5,
    kStartLayout = 7,
    kDone = 9,
    kFailed = -1,
  };
  /// A password holds 1 to this many UTF-16 units.
  static constexpr int kMaxPassword = 1023;

  /// "%PDF-" at the first place it stands in `head`, followed by a version number.
  static bool IsPDFMagic(std::span<const uint8_t> head);
  /// The version after "%PDF-" at `position`; 0 when it is not a number ended by white space or "%".
  static double PDFVersion(std::span<const uint8_t> head, int position);
  /// PNG, JPEG or TIFF signature.
  static bool IsImageMagic(std::span<const uint8_t> head);
  /// The path ends in ".xps", in any case.
  static bool IsXps(const char* path);

  /// Opens `file` with the engine's handler for `type_name` ("pdf", "jpeg", "xps").
  static Ref<_PDF_DOC> OpenFile(void* app, _File* file, const char* type_name, int* err) {
    return Make<_PDF_DOC>(app, err, file, type_name);
  }
  void Construct(_File* file, const char* type_name, int* err);
  void destruct() override;

  void Reading(int* err) override;
  void StopReading() override;
  bool SupportEncrypt() override { return true; }
  void LowMem_Process() override;
  bool IsReadingFinished() override;
  void SetPasswordString(const uint16_t* text, int count, int* err) override;
  int ProcessPriority(int turn) override;

  int ReadingState() const { return state_.load(); }
  _pdfInternal* Engine() const { return engine_.get(); }
  _PDF_VIEWER* PdfViewer() const { return viewer_; }

 private:
  bool CheckPassword(int* err);
  void ReadingFail();
  void ReadingDone();

  Owned<_pdfInternal> engine_;
  _PDF_VIEWER* viewer_ = nullptr;  // held by the reader base
  std::atomic<int> state_{kOpened};
  unsigned turn_ = 0;
};

}  // namespace zq
