#include "pdf/reader/pdf_doc.h"

#include <cstring>

#include "pdf/fonts/host_fonts.h"

namespace zq {
namespace {

constexpr uint8_t kPngMagic[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr char kPdfMagic[] = "%PDF-";
constexpr int kPdfMagicLength = 5;

bool EndsNumber(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '%'; }

/// UTF-16 to UTF-8 (unpaired surrogates become U+FFFD); false when `out` is too small.
bool ToUtf8(std::span<const uint16_t> text, char* out, int room) {
  int n = 0;
  auto put = [&](uint32_t c) {
    const int need = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (n + need >= room) return false;
    if (need == 1) {
      out[n++] = static_cast<char>(c);
    } else {
      static constexpr uint8_t kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
      out[n] = static_cast<char>(kLead[need] | (c >> (6 * (need - 1))));
      for (int k = 1; k < need; ++k)
        out[n + k] = static_cast<char>(0x80 | ((c >> (6 * (need - 1 - k))) & 0x3F));
      n += need;
    }
    return true;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (!put(c)) return false;
  }
  out[n] = '\0';
  return true;
}

}  // namespace

// ---- Recognition ---------------------------------------------------------------------------

double _PDF_DOC::PDFVersion(std::span<const uint8_t> head, int position) {
  double value = 0, scale = 0;
  for (size_t i = static_cast<size_t>(position) + kPdfMagicLength; i < head.size(); ++i) {
    const uint8_t c = head[i];
    if (EndsNumber(c)) return value;
    if (c == '.') {
      scale = 0.1;  // a further "." starts the tenths again
    } else if (c >= '0' && c <= '9') {
      if (scale == 0) {
        value = value * 10 + (c - '0');
      } else {
        value += (c - '0') * scale;
        scale /= 10;
      }
    } else {
      return 0;
    }
  }
  return 0;
}

bool _PDF_DOC::IsPDFMagic(std::span<const uint8_t> head) {
  for (size_t i = 0; i + kPdfMagicLength < head.size(); ++i) {
    if (std::memcmp(head.data() + i, kPdfMagic, kPdfMagicLength) == 0)
      return PDFVersion(head, static_cast<int>(i)) != 0;
  }
  return false;
}

bool _PDF_DOC::IsImageMagic(std::span<const uint8_t> head) {
  if (head.size() < sizeof kPngMagic) return false;
  if (std::memcmp(head.data(), kPngMagic, sizeof kPngMagic) == 0) return true;
  if (head[0] == 0xFF && head[1] == 0xD8) return true;
  if (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 0x2A) return true;
  return head[0] == 'I' && head[1] == 'I' && head[2] == 0x2A && head[3] == 0;
}

bool _PDF_DOC::IsXps(const char* path) {
  if (!path) return false;
  const size_t n = std::strlen(path);
  // As for text files, the ending counts after the first character only: ".xps" is a name.
  if (n < 5) return false;
  static constexpr char kExtension[] = ".xps";
  for (size_t i = 0; i < 4; ++i) {
    char c = path[n - 4 + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kExtension[i]) return false;
  }
  return true;
}

// ---- Life --------------------------------------------------------------------------------------

void _PDF_DOC::Construct(_File* file, const char* type_name, int* err) {
  DocConstruct(err);
  if (*err) return;
  Ref<_PDF_VIEWER> viewer = _PDF_VIEWER::New(app(), err);
  if (*err) return;
  viewer_ = viewer.get();
  SetViewer(viewer.get());
  engine_ = _pdfInternal::Open(app(), file, type_name, err);
  if (*err) return;
  viewer_->SetEngine(engine_.get());
  const int32_t length = engine_->FileLength();
  // The loading percentage counts the file; layout's end brings it to 100.
  SetTotalBytes(length > 0 ? length : 1);
}

void _PDF_DOC::destruct() {
  // The viewer's jobs and pages go first: they borrow the engine.
  if (viewer_) viewer_->SetEngine(nullptr);
  _DOC_READER::destruct();
  viewer_ = nullptr;
  engine_ = nullptr;
}

// ---- Reading -----------------------------------------------------------------------------------

void _PDF_DOC::ReadingFail() {
  state_.store(kFailed);
  SetReadingEnded();
  if (viewer_) {
    viewer_->SetDocFlag(DOC_FLAG_READ_DONE);
    viewer_->SetDocFlag(DOC_FLAG_DRAWABLE);
  }
}

void _PDF_DOC::ReadingDone() {
  state_.store(kDone);
  viewer_->SetDocFlag(DOC_FLAG_READ_DONE);
  viewer_->SetDocFlag(DOC_FLAG_DRAWABLE);
}

void _PDF_DOC::Reading(int* err) {
  *err = ERR_OK;
  switch (state_.load()) {
    case kOpened:
      // Once a process, the host's fonts join the registry (the flag is set without fonts too).
      extInitGlobalFontsOnce(viewer_->FontPathList());
      state_.store(kCheckPassword);
      *err = ERR_CONTINUE;
      return;
    case kCheckPassword: {
      const bool needs = engine_->NeedsPassword(err);
      if (*err) return ReadingFail();
      if (!needs) {
        state_.store(kStartLayout);
        *err = ERR_CONTINUE;
        return;
      }
      state_.store(kWaitPassword);
      // Without a host to ask, the request is the end of reading.
      if (!Owner()) {
        ReadingFail();
        return Fail(err, ERR_PASSWORD_REQUIRED);
      }
      // The request ends the slice; a host that will answer holds loading until it has, and
      // one that will not hears of the request in the status.
      AskPassword();
      return Fail(err, ERR_PASSWORD_REQUIRED);
    }
    case kWaitPassword:
      // Reading resumed without an accepted password: nobody is going to give one.
      if (CheckPassword(err)) {
        state_.store(kStartLayout);
        *err = ERR_CONTINUE;
        return;
      }
      ReadingFail();
      if (!*err) *err = ERR_ENCRYPTED;
      return;
    case kStartLayout:
      viewer_->AlignStart(err);
      if (*err) return ReadingFail();
      ReadingDone();
      return;
    default:
      return;
  }
}

bool _PDF_DOC::CheckPassword(int* err) {
  *err = ERR_OK;
  const Array<uint16_t>& text = Password();
  if (text.Empty() || text.Size() > kMaxPassword) return false;
  // Each unit takes at most three bytes of UTF-8 (a pair of surrogates four for two units).
  char utf8[kMaxPassword * 3 + 1];
  if (!ToUtf8(text.Span(), utf8, sizeof utf8)) return false;
  return engine_->Authenticate(utf8, err);
}

void _PDF_DOC::SetPasswordString(const uint16_t* text, int count, int* err) {
  _DOC_READER::SetPasswordString(text, count, err);
  if (*err) return;
  // Only a document that waits for one is asked; loading and drawing may run meanwhile, and the
  // engine's own mutex orders the question after them.
  if (state_.load() != kWaitPassword) return Fail(err, ERR_FAILED);
  const bool accepted = CheckPassword(err);
  if (*err) return;
  if (!accepted) return Fail(err, ERR_ENCRYPTED);
  state_.store(kStartLayout);
}

void _PDF_DOC::StopReading() {
  const int state = state_.load();
  if (state != kDone && state != kFailed) ReadingFail();
}

// Reading ends as failed, even while the host is asked for a password; layout stops through the
// base, and the pages measured so far stay viewable.
void _PDF_DOC::LowMem_Process() {
  _DOC_READER::LowMem_Process();
  StopReading();
  if (engine_) engine_->LowMem_Process();
}

bool _PDF_DOC::IsReadingFinished() {
  const int state = state_.load();
  if (state == kFailed) return true;
  return state == kDone && IsAlignDone();
}

int _PDF_DOC::ProcessPriority(int) {
  if (viewer_ && viewer_->HasDrawProgressBusy()) return IDLE_JOB_DRAW;
  return (turn_++ % 2 == 0) ? IDLE_JOB_READ : IDLE_JOB_VIEWER;
}

}  // namespace zq
