// The HWP 5.0 file: a compound file with a "FileHeader" stream, a "DocInfo" stream of shared
// tables, section streams in the storage "BodyText" and pictures in the storage "BinData".
#pragma once

#include <cstdint>

#include "base/storage/compound_file.h"
#include "hwp/model/doc_info.h"
#include "hwp/read/hwp_stream.h"

namespace zq {

class _VIEWER;

class _H50_F_Reader final : public _BASE_CLASS {
 public:
  /// Sections beyond this index are not looked for.
  static constexpr int kMaxSection = 10000;

  static Owned<_H50_F_Reader> New(void* app, _Storage* root, int* err) {
    return Make<_H50_F_Reader>(app, err, root);
  }
  void Construct(_Storage* root, int* err);

  /// Whether the first bytes of a "FileHeader" stream carry the signature.
  static bool IsHeader(const uint8_t* data, int32_t length);

  /// Checks the FileHeader and opens the body and picture storages. A missing or foreign header
  /// or no "BodyText" is `ERR_CORRUPT`; a password-protected document is refused with
  /// `ERR_ENCRYPTED` before any of its streams is read.
  void CheckHeader(int* err);
  /// Reads the whole DocInfo stream into the tables.
  void ReadDocInfo(int* err);

  /// Wraps a stream of this file: inflating when the file says its streams are compressed.
  Ref<_HWP_Stream> CreateHwpStrm(_Stream* stream, int* err);
  /// Starts the record reader on section `index`; `ERR_FAILED` when there is none.
  void SecDataReader(int index, int* err);
  /// The stream of BinData item `number` (1-based), honouring the item's own compression bits;
  /// null with status 0 when the item or its stream is missing.
  Ref<_HWP_Stream> OpenEmbedStream(int number, int* err);

  /// Queues the decoding of BinData item `number` with the document's image loader, under that
  /// number as its image id. A picture that cannot be had (missing, a link, damaged, or inflating
  /// beyond the memory budget) only sets the viewer's image state, so that loading goes on; only
  /// an allocation failure reaches the status.
  void Create_ImageLoader(int number, _VIEWER* viewer, int* err);

  _HWP_R_Reader* Records() const { return records_.get(); }
  _HWP_DocInfo* Info() const { return info_.get(); }
  uint32_t Version() const { return version_; }
  bool Compressed() const { return compressed_; }
  int64_t ReadingBytes() const { return root_ ? root_->ReadingBytes() : 0; }

 private:
  Ref<_Storage> root_;
  Ref<_Storage> body_;
  Ref<_Storage> pictures_;
  Ref<_HWP_R_Reader> records_;
  Owned<_HWP_DocInfo> info_;
  uint32_t version_ = 0;
  bool compressed_ = false;
  bool password_ = false;
  bool checked_ = false;
};

}  // namespace zq
