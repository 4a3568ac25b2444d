// The document reader of HWP files: for 5.0 files it checks the header, reads the document
// information, then one top-level paragraph per reading step into the body; 2.0, 2.1 and 3.0
// files are read step by step by their own reader into the same body. Layout starts once twelve
// paragraphs are linked (or when reading ends first, however it ends).
#pragma once

#include "framework/reader/doc_reader.h"
#include "hwp/layout/objects.h"
#include "hwp/model/sections.h"
#include "hwp/read/v3/hwp30_reader.h"
#include "hwp/read/v5/body_reader.h"
#include "hwp/read/v5/hwp50_reader.h"

namespace zq {

class _Storage;
class _StgPrty;
class _HWP_VIEWER;

class _HWP_DOC final : public _DOC_READER, public HwpPictureSource {
 public:
  /// Whether the stream `entry` of `storage` begins with the 5.0 signature; a stream that cannot
  /// be read answers false with the status the storage gave.
  static bool IsHwpFile(void* app, _Storage* storage, _StgPrty* entry, int* err);
  /// The reader of a 5.0 compound file whose "FileHeader" stream is `entry`.
  static Ref<_DOC_READER> OpenFile(void* app, _Storage* storage, _StgPrty* entry, int* err);

  /// The reader of a 2.0, 2.1 or 3.0 file whose first bytes are `head`; `ERR_UNKNOWN_FORMAT`
  /// when they are none of these.
  static Ref<_DOC_READER> OpenFile(void* app, _File* file, std::span<const uint8_t> head, int* err);

  void Construct(_Storage* storage, int* err);
  void Construct(_File* file, int version, int* err);
  void destruct() override;

  void Reading(int* err) override;
  void StopReading() override { ReadingFail(); }
  void LowMem_Process() override;
  void Add_IngBytes() override;

  /// Queues the decoding of a BinData item once; a picture that cannot be had only marks the
  /// viewer's image state.
  void RequestPicture(int32_t bin_item, int* err) override;

  _HWP_VIEWER* HwpViewer() const { return viewer_; }
  _HWP_BODY* Body() const { return body_.get(); }

 private:
  enum State { kCheckHeader, kDocInfo, kBody, kOldFile, kEncrypted, kDone, kFailed };

  /// What both kinds of file share once their reader is there.
  void Attach(_HWP_VIEWER* viewer, const _HWP_DocInfo* info, int64_t length);

  /// An encrypted file: this step asks for a password, the next one ends reading with
  /// `ERR_ENCRYPTED`, since these documents are never decrypted.
  void AskPassword(int* err);
  void StartLayoutOnce(int* err);
  void ReadingDone();
  /// Ends reading; what was read stays, and layout runs over it (or, with nothing to lay out,
  /// layout is marked done at once so that loading ends).
  void ReadingFail();
  void EndReading(State state);

  Ref<_Storage> storage_;
  Owned<_H50_F_Reader> file_;
  Owned<_H50_BODY_READER> body_reader_;
  Owned<_H30_F_Reader> old_file_;  // 2.0, 2.1 and 3.0 files
  Ref<_HWP_BODY> body_;
  _HWP_VIEWER* viewer_ = nullptr;  // held by the reader base
  State state_ = kCheckHeader;
  bool layout_started_ = false;
  int64_t reported_bytes_ = 0;
  Array<uint8_t> requested_;  // per BinData item: queued already
};

}  // namespace zq
