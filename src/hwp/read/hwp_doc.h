// The document reader of HWP 5.0 files: checks the header, reads the document information, then
// one top-level paragraph per reading step into the body, and starts layout once twelve
// paragraphs are linked (or when reading ends first, however it ends).
#pragma once

#include "framework/reader/doc_reader.h"
#include "hwp/layout/objects.h"
#include "hwp/model/sections.h"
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

  void Construct(_Storage* storage, int* err);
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
  enum State { kCheckHeader, kDocInfo, kBody, kDone, kFailed };

  void StartLayoutOnce(int* err);
  void ReadingDone();
  /// Ends reading; what was read stays, and layout runs over it (or, with nothing to lay out,
  /// layout is marked done at once so that loading ends).
  void ReadingFail();
  void EndReading(State state);

  Ref<_Storage> storage_;
  Owned<_H50_F_Reader> file_;
  Owned<_H50_BODY_READER> body_reader_;
  Ref<_HWP_BODY> body_;
  _HWP_VIEWER* viewer_ = nullptr;  // held by the reader base
  State state_ = kCheckHeader;
  bool layout_started_ = false;
  int64_t reported_bytes_ = 0;
  Array<uint8_t> requested_;  // per BinData item: queued already
};

}  // namespace zq
