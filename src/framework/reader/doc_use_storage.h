// The reader base of the compound-file families (Word, Excel and PowerPoint 97-2003): it holds
// the storage and the family's main stream and drives the header and body phases.
#pragma once

#include <string_view>

#include "base/storage/compound_file.h"
#include "framework/reader/doc_reader.h"

namespace zq {

enum ReadingPhase : int {
  READING_PHASE_NONE = 0,
  READING_PHASE_HEADER = 2,
  READING_PHASE_BODY = 3,
  READING_PHASE_FAILED = 4,
  READING_PHASE_DONE = 5,
};

class _DOC_USE_STORAGE : public _DOC_READER {
 public:
  void destruct() override;

  /// `DocConstruct`; the family makes its record reader itself.
  void UseStorageConstruct(int* err) { DocConstruct(err); }

  /// Reads the header in the header phase and the body in the body phase.
  void Reading(int* err) override;
  /// Ends reading as failed; what was read stays viewable.
  void StopReading() override { ReadingFail(); }
  void LowMem_Process() override {
    _DOC_READER::LowMem_Process();
    StopReading();
  }

  virtual void ReadingFail();
  virtual void ReadingDone();
  virtual void Reading_Header(int* err) { *err = ERR_FAILED; }
  virtual void Reading_Body(int* err) { *err = ERR_FAILED; }

  /// Holds the storage; its size counts towards the bytes to read.
  void SetStorage(_Storage* storage);
  void OpenMainStream(const _StgPrty& entry, int* err);
  /// A named stream; null with status 0 when it is missing (only a shortage of memory stays).
  Ref<_Stream> OpenStream(std::u16string_view name, int* err);

  _Storage* Storage() const { return storage_.get(); }
  _Stream* MainStream() const { return main_stream_.get(); }

  int Phase() const { return phase_; }
  /// Enters the header phase once the viewer exists (not after reading ended).
  void BeginHeader() {
    if (phase_ != READING_PHASE_FAILED && phase_ != READING_PHASE_DONE) phase_ = READING_PHASE_HEADER;
  }
  void BeginBody() {
    if (phase_ == READING_PHASE_HEADER) phase_ = READING_PHASE_BODY;
  }
  int UserFlag() const { return user_flag_; }
  void Set_User_Flag(int flag) {
    if (phase_ != READING_PHASE_FAILED && phase_ != READING_PHASE_DONE) user_flag_ = flag;
  }

 private:
  void EndReading(int phase);

  Ref<_Storage> storage_;
  Ref<_Stream> main_stream_;
  int phase_ = READING_PHASE_NONE;
  int user_flag_ = 0;
};

}  // namespace zq
