/*
 * Turns the bytes of a picture into a decoded image in small steps, so that a caller can spread
 * the work. A factory picks the job by file type and gives it a copy of the bytes or a reader. The
 * raster jobs share one DoProgress: it reuses an image registered under the id, or else gathers
 * the bytes, makes a codec and calls it until no rows remain, then registers the image and wraps
 * it in a draw item. ERR_CONTINUE means the job must be called again, and step_ holds the place
 * between calls.
 */
#include "graphics/image/decoder.h"

#include <strings.h>

#include <cstring>

#include "base/io/byte_cursor.h"
#include "graphics/image/codecs/codec_base.h"
#include "graphics/image/image_registry.h"

namespace zq {
namespace {

std::atomic<_IMG_DECODER::MetafileMaker> g_metafile_maker{nullptr};

constexpr int kBmpFileHeader = 14;

// Where a BMP file says its rows start; -1 when the field cannot be right.
int BmpBitsOffset(std::span<const uint8_t> data) {
  ByteCursor in(data);
  in.Skip(10);
  const uint32_t offset = in.U32();
  // The least offset is 54, the 14-byte file header plus a 40-byte info header; an offset at or
  // past the end of the data also gives -1.
  return in.Ok() && offset >= kBmpFileHeader + 40 && offset < data.size() ? static_cast<int>(offset) : -1;
}

}  // namespace

void _IMG_DECODER::SetMetafileMaker(MetafileMaker maker) { g_metafile_maker.store(maker); }

Ref<_IMG_DECODER> _IMG_DECODER::New(void* app, _Image_Registry* registry, int id, int type,
                                    std::span<const uint8_t> data, int* err) {
  Ref<_IMG_DECODER> job;
  switch (type) {
    case IMAGE_FILE_RASTER:
      job = Make<_EXT_DECODER>(app, err);
      break;
    case IMAGE_FILE_DIB:
      job = Make<_DIB_DECODER>(app, err);
      break;
    case IMAGE_FILE_BMP:
      job = Make<_BMP_DECODER>(app, err);
      break;
    case IMAGE_FILE_EMF:
    case IMAGE_FILE_WMF:
    case IMAGE_FILE_EMF_FILE:
    case IMAGE_FILE_WMF_FILE:
      // Until SetMetafileMaker has installed a maker, the metafile types fall through to the bad
      // argument status.
      if (MetafileMaker maker = g_metafile_maker.load()) {
        job = maker(app, type, err);
        break;
      }
      [[fallthrough]];
    default:
      return Fail(err, ERR_BAD_ARGUMENT, Ref<_IMG_DECODER>());
  }
  if (*err) return nullptr;
  job->SetSource(registry, id, data, err);
  if (*err) return nullptr;
  return job;
}

Ref<_IMG_DECODER> _IMG_DECODER::New(void* app, _Image_Registry* registry, int id, int type,
                                    _DATA_READER* reader, int* err) {
  if (!reader) return Fail(err, ERR_BAD_ARGUMENT, Ref<_IMG_DECODER>());
  // This call runs SetSource with no bytes, which clears data_ and hands it the app, so it must
  // come before SetReader reserves room.
  Ref<_IMG_DECODER> job = New(app, registry, id, type, std::span<const uint8_t>(), err);
  if (*err) return nullptr;
  job->SetReader(reader, err);
  if (*err) return nullptr;
  return job;
}

void _IMG_DECODER::SetReader(_DATA_READER* reader, int* err) {
  reader_ = Ref<_DATA_READER>(reader);
  reader->Seek(0, err);
  if (*err) return;
  const int32_t length = reader->DataLength();
  if (length <= 0) return Fail(err, ERR_CORRUPT);
  // Gather takes this capacity as the total length to read, so the room is reserved once and in
  // full.
  data_.Reserve(length, err);
  if (*err) return Fail(err, ERR_NO_IMAGE_MEMORY);
}

// Returns true with ERR_CONTINUE while bytes remain, and false with ERR_OK at the end or with an
// error when a read fails. With a capacity of 20,000 the calls read 8,192, 8,192 and 3,616 bytes;
// the third returns false, so the job goes on within the same step.
bool _IMG_DECODER::Gather(int* err) {
  *err = ERR_OK;
  if (!reader_) return false;
  constexpr int kBlock = 8192;
  const int at = data_.Size();
  const int want = data_.Capacity() - at < kBlock ? data_.Capacity() - at : kBlock;
  if (want > 0) {
    data_.Resize(at + want, err);  // within the reserved block: never allocates
    const int32_t got = reader_->Read(data_.Data(), at, want, err);
    if (*err) return false;
    data_.Resize(at + (got > 0 ? got : 0), err);
    // A source that ends early ends the bytes there.
    if (got > 0 && data_.Size() < data_.Capacity()) return Fail(err, ERR_CONTINUE, true);
  }
  reader_.reset();
  return false;
}

int _IMG_DECODER::ImageFileType(const char* path) {
  const char* dot = path ? std::strrchr(path, '.') : nullptr;
  // Only the last dot counts: for "pics.bmp/a" the text after it is "bmp/a", which has five
  // characters and so gives a raster type.
  if (!dot) return IMAGE_FILE_RASTER;
  const char* ext = dot + 1;
  if (std::strlen(ext) >= 5) return IMAGE_FILE_RASTER;
  if (strcasecmp(ext, "wmf") == 0) return IMAGE_FILE_WMF_FILE;
  if (strcasecmp(ext, "emf") == 0) return IMAGE_FILE_EMF_FILE;
  if (strcasecmp(ext, "bmp") == 0) return IMAGE_FILE_BMP;
  if (strcasecmp(ext, "dib") == 0) return IMAGE_FILE_DIB;
  return IMAGE_FILE_RASTER;
}

void _IMG_DECODER::SetSource(_Image_Registry* registry, int id, std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  registry_ = registry;
  id_ = id;
  data_.SetApp(app());
  data_.Clear();
  data_.Append(data, err);
  if (*err) Fail(err, ERR_NO_IMAGE_MEMORY);
}

ImageUse _IMG_DECODER::FindRegistered() {
  if (reload_ || id_ == kNoId || !registry_) return {};
  return registry_->FindImage(id_);
}

void _IMG_DECODER::FinishWithImage(_Image* image, int* err) {
  // Set before the item is made, so that a failure also leaves the job finished.
  step_ = kDone;
  Ref<_IMG_IMAGE_ITEM> item = _IMG_IMAGE_ITEM::New(app(), image, err);
  if (*err) return;
  draw_item_ = std::move(item);
}

// data_ must still hold the picture's bytes here, because WImage is given them to store. A
// reloaded image is not registered again, and an empty one ends the job with ERR_OK and no item.
void _IMG_DECODER::RegisterAndFinish(_Image* image, int source_type, int* err) {
  step_ = kDone;
  *err = ERR_OK;
  if (image->Width() == 0 || image->Height() == 0) return;
  if (!reload_ && registry_ && id_ != kNoId) {
    image->SetId(id_);
    // Where the host keeps picture files, the picture's bytes are written as one; only a picture
    // whose file was written names its kind, so that it is never read back from a missing file.
    if (source_type != IMAGE_SOURCE_NONE && registry_->WImage(id_, data_.Span(), source_type))
      image->SetSourceType(source_type);
    registry_->AddImage(image, err);
    if (*err) return;
  }
  FinishWithImage(image, err);
}

// Steps shared by the raster jobs: 0 reuses a picture registered under the id, else decodes.
enum JobStep : int { kStepStart = 0, kStepRead = 1, kStepDecode = 101 };

// A given image becomes the decode target and turns off both the lookup and the registration; null
// turns them on again. It has to be set before the codec is made, since the codec receives its
// target then.
void _CODEC_JOB::SetImage(_Image* image) {
  target_ = Ref<_Image>(image);
  reload_ = image != nullptr;
}

void _CODEC_JOB::destruct() {
  // The codec was given target_ to decode into, so it goes first.
  codec_.reset();
  target_.reset();
}

void _CODEC_JOB::DoProgress(int* err) {
  *err = ERR_OK;
  if (step_ == kStepStart) {
    if (ImageUse found = FindRegistered()) return FinishWithImage(found.get(), err);
    step_ = kStepRead;
  }
  if (step_ == kStepRead) {
    if (Gather(err)) return;
    // Assumes the end in advance: each return from here until kStepDecode is set leaves the job
    // finished, including the one for a null codec without an error, which gives no draw item.
    step_ = kDone;
    if (*err) return;
    if (!target_) {
      target_ = _Image::New(app(), IMAGE_FORMAT_RGBA, err);
      if (*err) return;
    }
    const uint32_t limit = registry_ ? registry_->SizeLimit() : _Image_Registry::kDefaultSizeLimit;
    codec_ = MakeCodec(limit, target_.get(), err);
    if (*err || !codec_) return;
    step_ = kStepDecode;
    return Fail(err, ERR_CONTINUE);
  }
  if (step_ != kStepDecode) return;
  codec_->Decoding(err);
  if (*err == ERR_CONTINUE) return;
  step_ = kDone;
  if (*err) return;
  // Asked before the codec is released, as the kind may come from the codec itself.
  const int source_type = SourceType(*codec_);
  codec_.reset();
  Ref<_Image> image = std::move(target_);
  RegisterAndFinish(image.get(), source_type, err);  // may keep the bytes as a file first
  data_.Free();
}

Owned<_Decoder> _EXT_DECODER::MakeCodec(uint32_t limit, _Image* target, int* err) {
  return _Decoder::New(app(), limit, data_.Span(), target, err);
}

int _EXT_DECODER::SourceType(const _Decoder& codec) const { return codec.Type(); }

Owned<_Decoder> _DIB_DECODER::MakeCodec(uint32_t limit, _Image* target, int* err) {
  int bits_offset = bits_offset_;
  // Only a BMP job looks in a file header for the offset, and one set through SetLayout takes
  // precedence.
  if (Type() == IMAGE_FILE_BMP && bits_offset < 0) bits_offset = BmpBitsOffset(data_.Span());
  // A header this decoder does not read is no picture, no error.
  return _Decoder::NewDib(app(), limit, data_.Span(), header_offset_, bits_offset, use_alpha_, target, err,
                          core_header_);
}

Ref<_XLS_BACKGROUND_DECODER> _XLS_BACKGROUND_DECODER::New(void* app, _Image_Registry* registry, int id,
                                                          std::span<const uint8_t> data, int* err) {
  Ref<_XLS_BACKGROUND_DECODER> job = Make<_XLS_BACKGROUND_DECODER>(app, err);
  if (*err) return nullptr;
  // The header starts at byte 0 as no file header comes before it; MakeCodec passes this layout
  // and core_header_ to NewDib when the job runs.
  job->SetLayout(0, -1);
  job->core_header_ = true;
  job->SetSource(registry, id, data, err);
  if (*err) return nullptr;
  return job;
}

Ref<_XLS_BACKGROUND_DECODER> _XLS_BACKGROUND_DECODER::New(void* app, _Image_Registry* registry, int id,
                                                          _DATA_READER* reader, int* err) {
  if (!reader) return Fail(err, ERR_BAD_ARGUMENT, Ref<_XLS_BACKGROUND_DECODER>());
  Ref<_XLS_BACKGROUND_DECODER> job = New(app, registry, id, std::span<const uint8_t>(), err);
  if (*err) return nullptr;
  job->SetReader(reader, err);
  if (*err) return nullptr;
  return job;
}

Owned<_Decoder> _Decoder::New(void* app, uint32_t limit, std::span<const uint8_t> data, _Image* target,
                              int* err) {
  if (IsJpeg(data)) return NewJpegCodec(app, limit, data, target, err);
  if (IsPng(data)) return NewPngCodec(app, limit, data, target, err);
  if (IsGif(data)) return NewGifCodec(app, limit, data, target, err);
  if (IsTiff(data)) return NewTiffCodec(app, limit, data, target, err);
  if (IsBmp(data)) {
    Owned<_Decoder> dib = NewDib(app, limit, data, kBmpFileHeader, BmpBitsOffset(data), false, target, err);
    // NewDib gives null without an error for a header it does not decode. _DIB_DECODER lets that
    // pass as no picture, but here it becomes an error.
    if (!*err && !dib) Fail(err, ERR_NOT_SUPPORTED);
    return dib;
  }
  return Fail(err, ERR_NOT_SUPPORTED, Owned<_Decoder>());
}

// Tests in the same order as New, so that the kind named matches the codec chosen; a change to one
// needs the other.
int _Decoder::GetImageType(std::span<const uint8_t> data) {
  if (IsJpeg(data)) return IMAGE_SOURCE_JPEG;
  if (IsPng(data)) return IMAGE_SOURCE_PNG;
  if (IsGif(data)) return IMAGE_SOURCE_GIF;
  if (IsTiff(data)) return IMAGE_SOURCE_TIFF;
  if (IsBmp(data)) return IMAGE_SOURCE_BMP;
  return IMAGE_SOURCE_NONE;
}

}  // namespace zq
