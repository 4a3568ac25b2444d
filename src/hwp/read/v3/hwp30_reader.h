// The HWP 2.0, 2.1 and 3.0 file: a 30-byte signature, a 128-byte document-information block, a
// summary and an information block, then the body (plain or raw deflate) with the font names, the
// styles and the paragraphs, and in 3.0 files the embedded pictures after them.
//
// One reader serves the three versions; they differ only in sizes. It reads into the same tables
// and sections as the 5.0 reader, one step at a time: the header, the font names, the styles, one
// top-level paragraph per step, then one picture block (or a part of one picture) per step.
#pragma once

#include <cstdint>

#include "base/io/file.h"
#include "graphics/image/image_loader.h"
#include "hwp/model/doc_info.h"
#include "hwp/model/sections.h"
#include "hwp/read/v3/hwp30_input.h"

namespace zq {

class _VIEWER;

class _H30_F_Reader final : public _BASE_CLASS {
 public:
  enum State {
    kHeader,
    kFonts,
    kStyles,
    kSection,
    kParagraphs,
    kBlocks,
    kPictureBytes,
    kDecoding,
    kDone,
    kFailed
  };

  /// Bytes of the file that decide its version.
  static constexpr int kProbeBytes = 160;
  /// The version a plain file's first bytes announce (20, 21 or 30), 0 for none. A 3.0 header
  /// needs all `kProbeBytes`; 2.x headers need their signature only.
  static int Recognise(const uint8_t* data, int32_t length);

  /// `version` is 20, 21 or 30. `viewer` receives the decoded pictures and the image state; with
  /// none, pictures are not decoded. Both it and `body` must outlive the reader.
  static Owned<_H30_F_Reader> New(void* app, _File* file, int version, _HWP_BODY* body, _VIEWER* viewer,
                                  int* err) {
    return Make<_H30_F_Reader>(app, err, file, version, body, viewer);
  }
  void Construct(_File* file, int version, _HWP_BODY* body, _VIEWER* viewer, int* err);
  void destruct() override;

  /// One reading step. A signature that does not match is `ERR_CORRUPT`; an encrypted document is
  /// `ERR_ENCRYPTED` before any of its body is read. A failure ends reading with its status; what
  /// was linked so far stays, and the body is marked as ended either way.
  void Step(int* err);
  /// Ends reading without a status of its own (a stop request, or memory running out).
  void Stop() { Finish(kFailed); }

  State state() const { return state_; }
  bool Reading() const { return state_ != kDone && state_ != kFailed; }
  int Version() const { return version_->number; }
  _HWP_DocInfo* Info() const { return info_.get(); }
  /// The file offset consumed so far, against `FileLength` for progress.
  int64_t ReadingBytes() const { return stream_ ? stream_->IngBytes() : 0; }
  int64_t FileLength() const { return file_length_; }

 private:
  void CheckHeader(int* err);
  void ReadFonts(int* err);
  void ReadStyles(int* err);
  void StartSection(int* err);
  void ReadParagraph(int* err);
  void ReadBlock(int* err);
  void ReadPictureBytes(int* err);
  void Decode(int* err);
  void Finish(State state);
  Hwp30Context Context();

  Ref<_File> file_;
  const Hwp30Version* version_ = nullptr;
  Ref<_HWP_BODY> body_;
  _VIEWER* viewer_ = nullptr;
  Owned<_HWP_DocInfo> info_;
  Ref<_HWP_Stream> stream_;
  Hwp30Input in_{nullptr};
  Hwp30Pictures pictures_;
  State state_ = kHeader;
  int64_t file_length_ = 0;
  int32_t object_number_ = 1;
  int32_t previous_shape_ = -1;

  // From the document information.
  uint8_t doc_info_[128] = {};
  uint16_t note_suffix_ = 0;

  // Picture blocks.
  int64_t next_block_ = 0;
  int picture_id_ = 0;
  int picture_type_ = 0;
  int32_t picture_left_ = 0;
  Array<uint8_t> picture_;
  Ref<_IMG_PARSE_ITEM> decoding_;
};

}  // namespace zq
