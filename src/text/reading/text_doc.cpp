/*
 * Reads a plain-text document in small steps. Each call to Reading does one step of the current
 * state: create the detector, detect, or convert into the viewer's runs. Detection replaces the
 * host's hint in codepage_ with the code page that the converter then uses. Success and failure
 * both mark reading as ended and the document drawable, and layout is started at most once,
 * whichever path gets there first.
 */
#include "text/reading/text_doc.h"

#include "text/reading/text_detect.h"

namespace zq {

bool _TEXT_DOC::IsTextFile(const char* path) { return IsTextPath(path); }

bool _TEXT_DOC::IsTextString(_File* file, int* err) {
  constexpr int kBlock = 4096;
  uint8_t block[kBlock];
  file->Seek(0, SEEK_FROM_START, err);
  if (*err) return false;
  TextContentTest test;
  for (;;) {
    const int got = file->Read(block, kBlock, err);
    if (*err) return false;
    if (got <= 0) break;
    // A byte-order mark or a control byte answers at once, the file left where it was read to.
    if (!test.Feed({block, static_cast<size_t>(got)})) return test.IsText();
  }
  file->Seek(0, SEEK_FROM_START, err);
  return !*err && test.IsText();
}

Ref<_TEXT_DOC> _TEXT_DOC::Open(void* app, const char* path, const uint8_t* data, int64_t length, int encoding,
                               int* err) {
  Ref<_File> file;
  if (path) {
    file = F_File::Open(app, path, err);
  } else {
    if (!data || length < 0 || length > INT32_MAX) return Fail(err, ERR_BAD_ARGUMENT, Ref<_TEXT_DOC>());
    file = Mem_File::Open(app, data, static_cast<int32_t>(length), false, err);
    // A read error from the test is kept as it is; only a plain negative answer becomes
    // ERR_UNKNOWN_FORMAT.
    if (!*err && !IsTextString(file.get(), err) && !*err) *err = ERR_UNKNOWN_FORMAT;
  }
  if (*err) return nullptr;
  return OpenFile(app, file.get(), encoding > 0 ? encoding : -1, nullptr, err);
}

void _TEXT_DOC::Construct(_File* file, int hint, Owned<_FontLib> font, int* err) {
  // Takes a reference of its own, as the one in Open ends when that returns.
  file_ = Ref<_File>(file);
  codepage_ = hint;
  DocConstruct(err);
  if (*err) return;
  const int32_t length = file->GetFileLength(err);
  if (*err) return;
  AddTotalBytes(length > 0 ? length : 0);
  Ref<_TEXT_VIEWER> viewer = _TEXT_VIEWER::New(app(), std::move(font), err);
  if (*err) return;
  viewer_ = viewer.get();
  SetViewer(viewer.get());
  state_ = kStart;
}

void _TEXT_DOC::destruct() {
  // The converter and detector use the file through plain pointers, so they go before it. A null
  // viewer_ then makes a late ReadingFail return at once.
  converter_ = nullptr;
  detector_ = nullptr;
  file_.reset();
  viewer_ = nullptr;
  _DOC_READER::destruct();
}

void _TEXT_DOC::LowMem_Process() {
  _DOC_READER::LowMem_Process();
  ReadingFail();
}

void _TEXT_DOC::Add_IngBytes() {
  if (converter_) AddProcessedBytes(converter_->TakeReadBytes());
}

void _TEXT_DOC::Reading(int* err) {
  *err = ERR_OK;
  switch (state_) {
    case kStart:
      detector_ = _CHARSET_DETECTOR::New(app(), file_.get(), codepage_, err);
      if (*err) return ReadingFail();
      state_ = kDetecting;
      return;
    case kDetecting:
      return Detect(err);
    case kConverting:
      return Convert(err);
    case kCreated:
    case kDone:
    case kFailed:
      return;
  }
}

void _TEXT_DOC::Detect(int* err) {
  detector_->Progress(err);
  if (*err == ERR_CONTINUE) {
    *err = ERR_OK;
    return;
  }
  if (*err) return ReadingFail();
  codepage_ = detector_->Result();
  detector_ = nullptr;
  converter_ = _TEXT_CHAR_CONVERT::New(app(), viewer_, file_.get(), codepage_, kSubstitute, err);
  if (*err) return ReadingFail();
  state_ = kConverting;
}

void _TEXT_DOC::Convert(int* err) {
  converter_->Progress(err);
  // Collected before the converter can be dropped, so that the bytes of the last slice, or of a
  // failed one, are counted too.
  Add_IngBytes();
  if (*err == ERR_CONTINUE) {
    // A separate status is needed because AlignStartOnce resets its argument, and ERR_CONTINUE
    // must still reach the caller.
    int status = ERR_OK;
    if (viewer_->HasText()) AlignStartOnce(&status);
    if (status) {
      *err = status;
      return ReadingFail();
    }
    return;
  }
  if (*err) return ReadingFail();
  converter_ = nullptr;
  AlignStartOnce(err);
  if (*err) return ReadingFail();
  ReadingDone();
}

void _TEXT_DOC::AlignStartOnce(int* err) {
  *err = ERR_OK;
  if (layout_started_) return;
  // Set before the call, so a start that fails is not tried again from ReadingFail.
  layout_started_ = true;
  viewer_->AlignStart(err);
}

void _TEXT_DOC::ReadingDone() {
  state_ = kDone;
  viewer_->SetDocFlag(DOC_FLAG_READ_DONE | DOC_FLAG_DRAWABLE);
  SetReadingEnded();
}

void _TEXT_DOC::ReadingFail() {
  if (!viewer_) return;
  state_ = kFailed;
  converter_ = nullptr;
  detector_ = nullptr;
  viewer_->SetDocFlag(DOC_FLAG_READ_DONE | DOC_FLAG_DRAWABLE);
  SetReadingEnded();
  // What was converted stays viewable; without a layout job nothing else would ever mark layout
  // done, and loading would not end.
  int err = ERR_OK;
  // The local err keeps the error that led here from being overwritten for the caller.
  if (viewer_->HasText()) AlignStartOnce(&err);
  if (!viewer_->IsAligning()) viewer_->SetAlignDone();
}

}  // namespace zq
