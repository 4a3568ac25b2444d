/*
 * Reads the bytes of one package entry forwards, copying stored data and inflating deflated data
 * through a 16 KB input buffer. Read picks the path, keeps the output position and makes the end
 * or an error final until Rewind; both paths fetch compressed bytes through ReadFile, which never
 * goes past the entry's compressed size. The data reader on top repeats reads until a request is
 * filled.
 */
#include "ooxml/package/entry_reader.h"

namespace zq {

void _ZIP_Stream_Reader::Construct(_ZIP_Stream* entry, bool count, int* err) {
  if (!entry || !entry->Archive()) return Fail(err, ERR_BAD_ARGUMENT);
  entry_ = Ref<_ZIP_Stream>(entry);
  archive_ = Ref<_ZIP_READER>(entry->Archive());
  count_ = count;
  data_offset_ = entry->DataOffset(err);
  if (*err) return;
  if (entry->Method() == ZIP_METHOD_DEFLATED) {
    input_ = static_cast<uint8_t*>(ext_alloc(app(), kInputSize));
    if (!input_) return Fail(err, ERR_NO_MEMORY);
    // Negative window bits tell zlib to expect raw deflate data without a zlib header or checksum,
    // which is how zip entries store it.
    zlib_ = _ZLib::NewZLib(app(), -15, err);
    if (*err) return;
  }
  next_offset_ = data_offset_;
  remaining_ = entry->CompressedSize();
}

void _ZIP_Stream_Reader::destruct() {
  ext_free(app(), input_);
  input_ = nullptr;
}

void _ZIP_Stream_Reader::Rewind(int* err) {
  *err = ERR_OK;
  next_offset_ = data_offset_;
  remaining_ = entry_->CompressedSize();
  position_ = 0;
  ended_ = false;
  input_fill_ = 0;
  if (zlib_ && zlib_->InitInflate(-15) != 0) return Fail(err, ERR_NO_MEMORY);
}

int32_t _ZIP_Stream_Reader::ReadFile(uint8_t* buffer, int32_t count, int* err) {
  // The comparison is done in 64 bits, so the cast happens only when remaining_ is the smaller or
  // equal value. With 5000 bytes left, a request for 16384 reads 5000.
  const int32_t want = count < remaining_ ? count : static_cast<int32_t>(remaining_);
  if (want <= 0) return 0;
  // Readers of one package share its file: each read seeks to its own place first.
  archive_->File()->ReadFully(next_offset_, buffer, want, err);
  if (*err) return 0;
  next_offset_ += want;
  remaining_ -= want;
  if (count_) archive_->AddConsumed(want);
  return want;
}

int32_t _ZIP_Stream_Reader::Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) {
  *err = ERR_OK;
  if (ended_ || count <= 0) return 0;
  const int32_t got =
      zlib_ ? ReadDeflated(buffer + offset, count, err) : ReadStored(buffer + offset, count, err);
  if (*err) {
    ended_ = true;
    return 0;
  }
  position_ += got;
  return got;
}

int32_t _ZIP_Stream_Reader::ReadStored(uint8_t* buffer, int32_t count, int* err) {
  const int32_t got = ReadFile(buffer, count, err);
  if (got == 0) ended_ = true;
  return got;
}

int32_t _ZIP_Stream_Reader::ReadDeflated(uint8_t* buffer, int32_t count, int* err) {
  for (;;) {
    // The input total is compared with the size of the current buffer, so a refill happens only
    // once zlib has used all of it.
    if (zlib_->Total_InBytes() >= input_fill_) {
      input_fill_ = ReadFile(input_, kInputSize, err);
      if (*err) return 0;
      zlib_->Set_InBytes(input_, input_fill_);
    }
    const int32_t consumed_before = zlib_->Total_InBytes();
    const int32_t got = zlib_->Inflate(buffer, count, err);
    if (*err != ERR_OK && *err != ERR_CONTINUE) return 0;
    *err = ERR_OK;
    // position_ does not include `got` yet, as Read adds it afterwards. With a declared size of
    // 100, position 90 and 20 new bytes, 110 exceeds 100 and the read fails.
    if (position_ + got > entry_->UncompressedSize()) return Fail(err, ERR_CORRUPT, 0);
    // Tested before `got` is returned, so the last bytes are delivered with ended_ already set and
    // the next Read gives 0.
    if (zlib_->StreamEnded()) {
      ended_ = true;
      return got;
    }
    if (got > 0) return got;
    // Nothing came out: zlib wants input. None left before its end is a cut-off entry: its data
    // ends there, and what came before the cut stands.
    const bool used_up = zlib_->Total_InBytes() >= input_fill_;
    if (used_up && remaining_ == 0) {
      ended_ = true;
      return 0;
    }
    // Neither output nor input moved although input is left; without this exit the loop would spin
    // forever.
    if (!used_up && zlib_->Total_InBytes() == consumed_before) return Fail(err, ERR_FAILED, 0);
  }
}

int32_t _ZIP_DATA_READER::Read(uint8_t* buffer, int32_t offset, int32_t count, int* err) {
  *err = ERR_OK;
  int32_t total = 0;
  // A single Read may return fewer bytes than asked, for instance when the input buffer runs out,
  // so only 0 or an error ends the loop.
  while (total < count) {
    const int32_t got = reader_->Read(buffer, offset + total, count - total, err);
    if (*err || got <= 0) break;
    total += got;
  }
  return total;
}

int32_t _ZIP_DATA_READER::Seek(int32_t position, int* err) {
  return static_cast<int32_t>(reader_->Seek(position, err));
}

int32_t _ZIP_DATA_READER::DataLength() {
  const int64_t length = reader_->StreamLength();
  return length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
}

void BeginPart(_XML_Parse* parser, _ZIP_Stream* entry, bool count, int* err) {
  Ref<_ZIP_Stream_Reader> reader = _ZIP_Stream_Reader::New(parser->app(), entry, count, err);
  if (*err) return;
  parser->Begin(reader.get(), err);
}

}  // namespace zq
