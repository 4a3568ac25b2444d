/*
 * Feeds the file to the detector through one buffer until it is certain or the bytes run out.
 * State, candidates and result live in members, so each step resumes where the last stopped; an
 * undecided result falls back to the default chosen at construction.
 */
#include "text/reading/charset_detector.h"

#include <cstring>

namespace zq {

void _CHARSET_DETECTOR::Construct(_File* file, int hint, int* err) {
  file_ = file;
  buffer_.SetApp(app());
  default_codepage_ = ext_is_user_codepage(hint) ? hint : ext_get_local_codepage();
  file_->Seek(0, SEEK_FROM_START, err);
  if (*err) return;
  buffer_.Resize(kBlockSize, err);
}

void _CHARSET_DETECTOR::Progress(int* err) {
  *err = ERR_OK;
  if (finished_) return;
  for (int pass = 0; pass < kBlocksPerStep; ++pass) {
    const int got = file_->Read(buffer_.Data() + filled_, kBlockSize - filled_, err);
    if (*err) {
      finished_ = true;
      return;
    }
    if (got > 0) filled_ += got;
    if (filled_ > 0) {
      int consumed = 0;
      const int certain =
          ext_detector_codepage(buffer_.Data(), 0, filled_, &consumed, &result_, &candidates_, state_);
      if (consumed < 0) consumed = 0;
      if (consumed > filled_) consumed = filled_;
      // Unconsumed bytes move to the front for the next read to extend: with 4096 held and 4094
      // consumed, 2 stay and 4094 are asked for.
      std::memmove(buffer_.Data(), buffer_.Data() + consumed, static_cast<size_t>(filled_ - consumed));
      filled_ -= consumed;
      if (certain) return Finish();
    }
    // A read that gives nothing ends the file, whatever its length said.
    if (got <= 0) return Finish();
  }
  *err = ERR_CONTINUE;
}

void _CHARSET_DETECTOR::Finish() {
  finished_ = true;
  if (result_ == CODEPAGE_UNDECIDED) result_ = default_codepage_;
}

}  // namespace zq
