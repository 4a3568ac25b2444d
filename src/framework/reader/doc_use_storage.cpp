/*
 * Drives reading of a compound file by phase: each `Reading` call runs one header or body step,
 * until `ReadingDone` or `ReadingFail` closes the sequence through `EndReading`.
 */
#include "framework/reader/doc_use_storage.h"

#include "framework/viewer/viewer.h"

namespace zq {

void _DOC_USE_STORAGE::destruct() {
  main_stream_.reset();
  storage_.reset();
  _DOC_READER::destruct();
}

// In any other phase, such as 5 after `ReadingDone`, it does nothing and reports `ERR_OK`.
void _DOC_USE_STORAGE::Reading(int* err) {
  *err = ERR_OK;
  if (phase_ == READING_PHASE_HEADER)
    Reading_Header(err);
  else if (phase_ == READING_PHASE_BODY)
    Reading_Body(err);
}

void _DOC_USE_STORAGE::EndReading(int phase) {
  // Set first: from here `BeginHeader` and `Set_User_Flag` change nothing, so the -1 below stays.
  phase_ = phase;
  user_flag_ = -1;
  SetReadingEnded();
  if (Viewer()) Viewer()->SetDocFlag(DOC_FLAG_READ_DONE | DOC_FLAG_DRAWABLE);
}

void _DOC_USE_STORAGE::ReadingFail() { EndReading(READING_PHASE_FAILED); }
void _DOC_USE_STORAGE::ReadingDone() { EndReading(READING_PHASE_DONE); }

void _DOC_USE_STORAGE::SetStorage(_Storage* storage) {
  storage_ = Ref<_Storage>(storage);
  // Adds to the total, so a second call would count both storages.
  if (storage) AddTotalBytes(storage->FileLength());
}

void _DOC_USE_STORAGE::OpenMainStream(const _StgPrty& entry, int* err) {
  if (!storage_) return Fail(err, ERR_FAILED);
  main_stream_ = storage_->OpenStream(entry, err);
}

Ref<_Stream> _DOC_USE_STORAGE::OpenStream(std::u16string_view name, int* err) {
  if (!storage_) return Fail(err, ERR_OK, Ref<_Stream>());
  Ref<_Stream> stream = storage_->OpenStream(name, err);
  // Status 0 doesn't prove the stream exists; callers must test the pointer.
  if (*err != ERR_NO_MEMORY && *err != ERR_OK) *err = ERR_OK;
  return *err ? nullptr : stream;
}

}  // namespace zq
