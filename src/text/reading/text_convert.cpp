#include "text/reading/text_convert.h"

#include <cstring>

#include "text/view/text_viewer.h"

namespace zq {

void _TEXT_CHAR_CONVERT::Construct(_TEXT_VIEWER* viewer, _File* file, int codepage, int substitute,
                                   int* err) {
  viewer_ = viewer;
  file_ = file;
  buffer_.SetApp(app());
  left_ = file->GetFileLength(err);
  if (*err) return;
  if (left_ < 0) left_ = 0;
  file->Seek(0, SEEK_FROM_START, err);
  if (*err) return;
  converter_ = _CHARSET_CONVERT::New(app(), codepage, substitute, err);
  if (*err) return;
  buffer_.Resize(kBufferSize, err);
}

void _TEXT_CHAR_CONVERT::Fill(int* err) {
  const int64_t room = kBufferSize - filled_;
  const int want = static_cast<int>(left_ < room ? left_ : room);
  if (want <= 0) return;
  const int got = file_->Read(buffer_.Data() + filled_, want, err);
  if (*err) return;
  if (got <= 0) {
    left_ = 0;  // the file is shorter than it said, or cannot be read further: it ends here
    return;
  }
  left_ -= got;
  read_since_ += got;
  filled_ += got;
}

int _TEXT_CHAR_CONVERT::ConvertBuffer(int position, int* err) {
  const int start = position;
  while (position < filled_) {
    if (!run_ || run_->Length() > kRunFill) {
      Ref<_TEXT_STRING> run = _TEXT_STRING::New(app(), err);
      if (*err) return 0;
      Owned<_TEXT_STR> storage = converter_->Create_String(err);
      if (*err) return 0;
      run->SetStorage(std::move(storage));
      run_ = run.get();
      viewer_->Link_String(std::move(run));
    }
    const uint16_t* units = nullptr;
    int count = 0;
    bool wide = false;
    const int next = converter_->ConvertUnits(buffer_.Data(), position, filled_ - position, left_ == 0,
                                              &units, &count, &wide);
    // A byte run takes a unit above 255 (a wide substitute) only once it is widened to UTF-16.
    if (wide) run_->CharType_Compare(TEXT_STORAGE_UTF16, err);
    if (!*err && count > 0) run_->Storage()->AddUniStr(units, 0, err, count);
    if (*err) return 0;
    if (next <= position) break;
    position = next;
  }
  std::memmove(buffer_.Data(), buffer_.Data() + position, static_cast<size_t>(filled_ - position));
  filled_ -= position;
  return position - start;
}

void _TEXT_CHAR_CONVERT::End(int* err) {
  state_ = kEnded;
  // Every document has at least one run, so that layout gives it a page; without it the reading fails.
  if (!viewer_->FirstRun()) {
    Ref<_TEXT_STRING> run = _TEXT_STRING::New(app(), TEXT_STORAGE_BYTES, 0, err);
    if (!*err) viewer_->Link_String(std::move(run));
  }
}

void _TEXT_CHAR_CONVERT::Progress(int* err) {
  *err = ERR_OK;
  if (state_ == kEnded) return;
  Fill(err);
  if (*err) {
    state_ = kEnded;
    return;
  }
  if (state_ == kFirst) {
    state_ = kLater;
    if (filled_ > 0) {
      const int begin = converter_->Start_Convert(buffer_.Data(), 0, filled_);
      ConvertBuffer(begin < 0 || begin > filled_ ? 0 : begin, err);
      if (*err) {
        state_ = kEnded;
        return;
      }
    }
    *err = ERR_CONTINUE;  // even an empty file ends only in the next step
    return;
  }
  const int consumed = filled_ > 0 ? ConvertBuffer(0, err) : 0;
  if (*err) {
    state_ = kEnded;
    return;
  }
  // The end of the file, or a full buffer that nothing can be made of: what is left is dropped.
  if (left_ == 0 || (consumed == 0 && filled_ == kBufferSize)) {
    End(err);
    return;
  }
  *err = ERR_CONTINUE;
}

}  // namespace zq
