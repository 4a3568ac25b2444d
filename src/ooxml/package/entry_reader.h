// Readers of one package entry: the XML parser's byte source and the picture decoders' data
// reader. Both hold the entry and its archive, so an entry in use keeps the package alive.
#pragma once

#include <cstdint>

#include "base/io/data_reader.h"
#include "base/io/zlib.h"
#include "ooxml/package/zip_archive.h"
#include "ooxml/xml/parser.h"
#include "ooxml/xml/xml_reader.h"

namespace zq {

/// The bytes of a stored or deflated entry, read forwards. Deflated data is inflated until zlib
/// reports its end or the entry's compressed bytes run out (a cut-off entry ends at the cut);
/// damaged data is `ERR_FAILED`, data that would give more than the entry's declared size is
/// `ERR_CORRUPT`, so a bomb does not read on.
class _ZIP_Stream_Reader final : public _XML_Reader {
 public:
  /// With `count`, the compressed bytes read count towards the archive's loading progress.
  static Ref<_ZIP_Stream_Reader> New(void* app, _ZIP_Stream* entry, bool count, int* err) {
    return Make<_ZIP_Stream_Reader>(app, err, entry, count);
  }
  void Construct(_ZIP_Stream* entry, bool count, int* err);
  void destruct() override;

  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) override;
  int64_t CurPosition() const override { return position_; }
  int64_t StreamLength() const override { return entry_->UncompressedSize(); }
  void Rewind(int* err) override;

  _ZIP_Stream* Entry() const { return entry_.get(); }

 private:
  static constexpr int32_t kInputSize = 16 * 1024;
  int32_t ReadStored(uint8_t* buffer, int32_t count, int* err);
  int32_t ReadDeflated(uint8_t* buffer, int32_t count, int* err);
  int32_t ReadFile(uint8_t* buffer, int32_t count, int* err);

  Ref<_ZIP_READER> archive_;
  Ref<_ZIP_Stream> entry_;
  bool count_ = false;
  int64_t data_offset_ = 0;
  int64_t next_offset_ = 0;  // file offset of the next compressed byte
  int64_t remaining_ = 0;    // compressed bytes not yet read from the file
  int64_t position_ = 0;
  Owned<_ZLib> zlib_;
  uint8_t* input_ = nullptr;
  int32_t input_fill_ = 0;
  bool ended_ = false;
};

/// An entry as a `_DATA_READER`, for the picture decoders; a backward seek reads it again.
class _ZIP_DATA_READER final : public _DATA_READER {
 public:
  static Ref<_ZIP_DATA_READER> New(void* app, _ZIP_Stream* entry, bool count, int* err) {
    return Make<_ZIP_DATA_READER>(app, err, entry, count);
  }
  void Construct(_ZIP_Stream* entry, bool count, int* err) {
    reader_ = _ZIP_Stream_Reader::New(app(), entry, count, err);
  }

  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) override;
  int32_t Seek(int32_t position, int* err) override;
  int32_t DataLength() override;
  int32_t CurPosition() override { return static_cast<int32_t>(reader_->CurPosition()); }

 private:
  Ref<_ZIP_Stream_Reader> reader_;
};

/// Starts `parser` on a package entry; the entry's reader counts progress when `count` is set.
void BeginPart(_XML_Parse* parser, _ZIP_Stream* entry, bool count, int* err);

}  // namespace zq
