/*
 * Opens the streams of an HWP 5.0 compound file and wraps them for reading. CheckHeader has to
 * succeed first: it sets the compression flag, opens the storages and sets `checked_`, without
 * which no stream is wrapped. ReadDocInfo then fills `info_`, which OpenEmbedStream needs to find
 * a picture. DocInfo and the sections go through the same record reader, `records_`, so one stream
 * is read at a time.
 */
#include "hwp/read/v5/hwp50_reader.h"

#include <cstring>

#include "base/io/byte_cursor.h"
#include "framework/reader/doc_reader.h"
#include "framework/viewer/viewer.h"
#include "graphics/image/decoder.h"
#include "graphics/image/image_loader.h"
#include "hwp/read/hwp_data_reader.h"
#include "hwp/read/v5/doc_info_reader.h"

namespace zq {
namespace {

constexpr char kSignature[] = "HWP Document File";
// 32 bytes that begin with the signature, then a 4-byte version and 4 bytes of property bits.
constexpr int kHeaderBytes = 40;

// Writes `prefix` and `value` in decimal or upper-case hexadecimal (at least `digits` digits).
int MakeName(char16_t* out, const char* prefix, uint32_t value, int base, int digits) {
  int n = 0;
  for (const char* p = prefix; *p; ++p) out[n++] = static_cast<char16_t>(*p);
  char16_t digit[16];
  int count = 0;
  // Digits come out lowest first and are reversed at the end. Value 26 in base 16 with 4 digits
  // collects A, 1, 0, 0 and is written as 001A. The loop runs at least once, so 0 still gets a
  // digit. No terminator is written; callers use the returned length.
  do {
    const uint32_t d = value % base;
    digit[count++] = static_cast<char16_t>(d < 10 ? '0' + d : 'A' + d - 10);
    value /= base;
  } while (value != 0 && count < 16);
  while (count < digits) digit[count++] = u'0';
  while (count > 0) out[n++] = digit[--count];
  return n;
}

}  // namespace

void _H50_F_Reader::Construct(_Storage* root, int* err) {
  if (!root) return Fail(err, ERR_BAD_ARGUMENT);
  root_ = Ref<_Storage>(root);
  records_ = _HWP_R_Reader::New(app(), err);
  if (*err) return;
  info_ = _HWP_DocInfo::New(app(), err);
}

bool _H50_F_Reader::IsHeader(const uint8_t* data, int32_t length) {
  // `sizeof` counts the closing zero byte, so 18 bytes are compared, and the length test keeps the
  // comparison inside `data`.
  return length >= static_cast<int32_t>(sizeof kSignature) &&
         std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

void _H50_F_Reader::CheckHeader(int* err) {
  int status = ERR_OK;
  Ref<_Stream> header = root_->OpenStream(u"FileHeader", &status);
  if (status || !header) return Fail(err, ERR_CORRUPT);
  uint8_t bytes[kHeaderBytes] = {};
  const int32_t got = header->Read(bytes, kHeaderBytes, err);
  if (*err) return;
  if (got < kHeaderBytes || !IsHeader(bytes, got)) return Fail(err, ERR_CORRUPT);
  ByteCursor c(bytes + 32, 8);
  version_ = c.U32();
  const uint32_t properties = c.U32();
  // Bit 0 means compressed streams and bit 1 a password.
  compressed_ = properties & 1;
  password_ = properties & 2;
  // Returning here leaves `checked_` false and the body storage unopened, so later calls cannot
  // read the document's streams.
  if (password_) return Fail(err, ERR_ENCRYPTED);
  body_ = root_->OpenStorage(u"BodyText", &status);
  // A missing body means a corrupt file, while other failures keep their own status.
  if (status == ERR_NOT_FOUND || (!status && !body_)) return Fail(err, ERR_CORRUPT);
  if (status) return Fail(err, status);
  pictures_ = root_->OpenStorage(u"BinData", &status);  // a document without pictures has none
  checked_ = true;
}

Ref<_HWP_Stream> _H50_F_Reader::CreateHwpStrm(_Stream* stream, int* err) {
  if (!checked_ || password_ || !stream) return Fail(err, ERR_FAILED, Ref<_HWP_Stream>());
  if (compressed_) return _HWP_Compressed_Strm::New(app(), stream, err);
  return _HWP_UnCompress_Strm::New(app(), stream, err);
}

void _H50_F_Reader::ReadDocInfo(int* err) {
  int status = ERR_OK;
  Ref<_Stream> stream = checked_ ? root_->OpenStream(u"DocInfo", &status) : Ref<_Stream>();
  if (status || !stream) return Fail(err, ERR_FAILED);
  Ref<_HWP_Stream> wrapped = CreateHwpStrm(stream.get(), err);
  if (*err) return;
  records_->Start(wrapped.get(), err);
  if (*err) return;
  ReadHwpDocInfo(app(), records_.get(), info_.get(), err);
  // Runs after a failed read too, so the shared reader is released before a section is started.
  records_->Close();
}

void _H50_F_Reader::SecDataReader(int index, int* err) {
  // The upper bound also keeps the name short: at most 7 letters and 5 digits in the 32 units of
  // `name`.
  if (index < 0 || index > kMaxSection || !body_) return Fail(err, ERR_FAILED);
  char16_t name[32];
  const int n = MakeName(name, "Section", static_cast<uint32_t>(index), 10, 1);
  int status = ERR_OK;
  Ref<_Stream> stream = body_->OpenStream(std::u16string_view(name, n), &status);
  if (status == ERR_NOT_FOUND || (!status && !stream)) return Fail(err, ERR_FAILED);
  if (status) return Fail(err, status);  // a damaged stream says so
  Ref<_HWP_Stream> wrapped = CreateHwpStrm(stream.get(), err);
  if (*err) return;
  // The reader stays open on the section, for the caller to take its records.
  records_->Start(wrapped.get(), err);
}

Ref<_HWP_Stream> _H50_F_Reader::OpenEmbedStream(int number, int* err) {
  const HwpBinItem* item = info_->BinItem(number);
  if (!pictures_ || !item || item->id < 0 || !checked_ || password_) return nullptr;
  char16_t name[32];
  // The name uses the id stored in the item, not `number`: id 26 gives BIN001A.
  const int n = MakeName(name, "BIN", static_cast<uint32_t>(item->id), 16, 4);
  int status = ERR_OK;
  Ref<_Stream> stream = pictures_->OpenStream_TitleName(std::u16string_view(name, n), &status);
  if (status || !stream) return nullptr;
  // The item may say "always" or "never compressed" whatever the file header says.
  const int mode = item->Compression();
  // Mode 1 always inflates, mode 0 follows the file header, and any other mode reads the bytes as
  // they are.
  const bool inflate = mode == 1 || (mode == 0 && compressed_);
  if (inflate) return _HWP_Compressed_Strm::New(app(), stream.get(), err);
  return _HWP_UnCompress_Strm::New(app(), stream.get(), err);
}

void _H50_F_Reader::Create_ImageLoader(int number, _VIEWER* viewer, int* err) {
  if (!viewer) return Fail(err, ERR_BAD_ARGUMENT);
  _DOC_READER* doc = viewer->DocReader();
  if (!doc || !doc->ImageLoader()) return Fail(err, ERR_FAILED);
  // A local status keeps picture failures away from `err`. Each step below runs just if the one
  // before it gave an object, so a single check at the end covers the chain.
  int status = ERR_OK;
  Ref<_HWP_Stream> stream = OpenEmbedStream(number, &status);
  Ref<_HWP_DATA_READER> data;
  Ref<_IMG_DECODER> job;
  Ref<_IMG_PARSE_ITEM> item;
  if (!status && stream) data = _HWP_DATA_READER::New(app(), stream.get(), &status);
  if (!status && data)
    job = _IMG_DECODER::New(app(), viewer->Images(), number, stream->ImageType(), data.get(), &status);
  if (!status && job) item = _IMG_PARSE_ITEM::New(app(), job.get(), &status);
  if (!status && item) doc->ImageLoader()->AddItem(item.get(), &status);
  if (!status && item) return;
  // Running out of memory is passed on to the caller; other failures end in the image state alone.
  if (status == ERR_NO_MEMORY) {
    viewer->AddImageState(IMAGE_STATE_NO_MEMORY);
    return Fail(err, status);
  }
  viewer->AddImageState(IMAGE_STATE_PICTURE_FAILED);
}

}  // namespace zq
