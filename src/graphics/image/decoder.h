// Picture jobs. A reader makes one job per picture over the picture's bytes and queues it in the
// background loader; each `DoProgress` does one bounded piece of work and answers status 2 while
// work remains. A finished job has registered a decoded `_Image` (or, for metafiles, a recorded
// drawing) under the picture's id and leaves a draw item for the drawers.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/io/data_reader.h"
#include "base/objects/object.h"
#include "graphics/image/draw_item.h"
#include "graphics/image/image.h"
#include "graphics/image/image_types.h"

namespace zq {

class _Image_Registry;
class _Decoder;

class _IMG_DECODER : public _REF_CLASS {
 public:
  /// The job for a picture of `IMAGE_FILE_TYPE` `type` over a copy of `data`; status 16 for a type
  /// no job decodes, 12 when the copy cannot be had.
  static Ref<_IMG_DECODER> New(void* app, _Image_Registry* registry, int id, int type,
                               std::span<const uint8_t> data, int* err);
  /// The same over a byte source (a stream window, a file), read 8,192 bytes a step.
  static Ref<_IMG_DECODER> New(void* app, _Image_Registry* registry, int id, int type, _DATA_READER* reader,
                               int* err);
  /// The `IMAGE_FILE_TYPE` of a picture file by its extension.
  static int ImageFileType(const char* path);

  /// Metafile jobs live in the metafile layer, which installs their maker here.
  using MetafileMaker = Ref<_IMG_DECODER> (*)(void* app, int type, int* err);
  static void SetMetafileMaker(MetafileMaker maker);

  virtual int Type() const { return 0; }
  /// One step; status 2 while work remains, 0 when done (with or without a draw item).
  virtual void DoProgress(int* err) { *err = ERR_OK; }
  virtual void SetUseAlpha(bool) {}
  /// Decodes into `image` even though its id may be registered.
  virtual void SetImage(_Image*) {}

  bool Finished() const { return step_ == kDone; }
  int ImageId() const { return id_; }
  _IMG_DRAW_ITEM* DrawItem() const { return draw_item_.get(); }
  /// The decoded picture of a raster job's draw item.
  _Image* Image() const { return DrawItemImage(draw_item_.get()); }

  /// Sets what the job works on; used by `New` and by embedding players.
  void SetSource(_Image_Registry* registry, int id, std::span<const uint8_t> data, int* err);
  std::span<const uint8_t> Data() const { return data_.Span(); }
  _Image_Registry* Registry() const { return registry_; }

 protected:
  static constexpr int kDone = -1;

  /// Reads the job's bytes from `reader` as it runs, room for them kept from the start.
  void SetReader(_DATA_READER* reader, int* err);
  /// Reads the next block from the byte source into the job's bytes; true (status 2) while more
  /// remain. Jobs over bytes in memory have nothing to read.
  bool Gather(int* err);
  /// A use of the picture already registered under the job's id (none when reloading).
  ImageUse FindRegistered();
  /// Ends the job with the draw item of `image`.
  void FinishWithImage(_Image* image, int* err);
  /// Registers `image` under the job's id, then ends with its draw item; an empty picture
  /// gives no item.
  void RegisterAndFinish(_Image* image, int source_type, int* err);
  void SetDrawItem(Ref<_IMG_DRAW_ITEM> item) { draw_item_ = std::move(item); }

  int step_ = 0;
  Array<uint8_t> data_;
  Ref<_DATA_READER> reader_;
  _Image_Registry* registry_ = nullptr;
  static constexpr int kNoId = -1;  // no id; ids below it are real ones (sheet backgrounds)
  int id_ = kNoId;
  bool reload_ = false;

 private:
  Ref<_IMG_DRAW_ITEM> draw_item_;
};

/// The jobs that run one codec over the whole picture: reuse the registered picture, or gather the
/// bytes, make the codec, decode in steps and register the result.
class _CODEC_JOB : public _IMG_DECODER {
 public:
  void DoProgress(int* err) override;
  void SetImage(_Image* image) override;
  void destruct() override;

 protected:
  /// The codec over the gathered bytes, decoding into `target`; null without a status when the
  /// bytes are no picture of this job.
  virtual Owned<_Decoder> MakeCodec(uint32_t limit, _Image* target, int* err) = 0;
  /// The source kind the picture is registered with.
  virtual int SourceType(const _Decoder& codec) const = 0;

 private:
  Owned<_Decoder> codec_;
  Ref<_Image> target_;
};

/// Raster pictures whose codec is found by content: JPEG, PNG, GIF, TIFF, and BMP files.
class _EXT_DECODER final : public _CODEC_JOB {
 public:
  int Type() const override { return IMAGE_FILE_RASTER; }
  void SetUseAlpha(bool) override {}

 private:
  Owned<_Decoder> MakeCodec(uint32_t limit, _Image* target, int* err) override;
  int SourceType(const _Decoder& codec) const override;
};

/// Device-independent bitmaps: a BITMAPINFOHEADER at `header offset` (14 by default, after a
/// BMP file header; 0 inside metafiles), its palette, then the rows.
class _DIB_DECODER : public _CODEC_JOB {
 public:
  int Type() const override { return IMAGE_FILE_DIB; }
  void SetUseAlpha(bool alpha) override { use_alpha_ = alpha; }

  /// Where the info header starts, and where the pixel rows start (-1: after the palette).
  void SetLayout(int header_offset, int bits_offset) {
    header_offset_ = header_offset;
    bits_offset_ = bits_offset;
  }

 protected:
  bool core_header_ = false;

 private:
  Owned<_Decoder> MakeCodec(uint32_t limit, _Image* target, int* err) override;
  int SourceType(const _Decoder&) const override { return IMAGE_SOURCE_NONE; }

  bool use_alpha_ = false;
  int header_offset_ = 14;
  int bits_offset_ = -1;
};

class _BMP_DECODER final : public _DIB_DECODER {
 public:
  int Type() const override { return IMAGE_FILE_BMP; }
};

/// Sheet backgrounds of spreadsheets: a BITMAPCOREHEADER at the start, then the rows.
class _XLS_BACKGROUND_DECODER final : public _DIB_DECODER {
 public:
  static constexpr int kType = 5;
  static Ref<_XLS_BACKGROUND_DECODER> New(void* app, _Image_Registry* registry, int id,
                                          std::span<const uint8_t> data, int* err);
  /// The same over a byte source, read as the job decodes.
  static Ref<_XLS_BACKGROUND_DECODER> New(void* app, _Image_Registry* registry, int id, _DATA_READER* reader,
                                          int* err);
  int Type() const override { return kType; }
};

/// A codec: decodes one picture from memory into a target image in steps, reducing pictures
/// beyond the size limit by box averaging while it decodes.
class _Decoder : public _BASE_CLASS {
 public:
  /// The codec that accepts `data` (JPEG, PNG, GIF, TIFF, BMP in that order); 512 when none
  /// does. `target` receives the pixels, sized by `limit` (bytes of RGBA; 0 or 1 means none).
  static Owned<_Decoder> New(void* app, uint32_t limit, std::span<const uint8_t> data, _Image* target,
                             int* err);
  /// The DIB codec with its header at `header_offset` and rows at `bits_offset` (-1 after the
  /// palette). A header it does not decode gives no codec and status 0. `core`: a 12-byte
  /// BITMAPCOREHEADER (16, 24 or 32 bits) in place of the info header.
  static Owned<_Decoder> NewDib(void* app, uint32_t limit, std::span<const uint8_t> data, int header_offset,
                                int bits_offset, bool alpha, _Image* target, int* err, bool core = false);
  /// The `IMAGE_SOURCE_TYPE` that the content shows, or -1.
  static int GetImageType(std::span<const uint8_t> data);
  /// The output size of a width x height picture under `limit`.
  static void CalcImageSize(uint32_t limit, int width, int height, int* out_width, int* out_height);

  /// One step: status 2 while rows remain, 0 when the picture is complete.
  virtual void Decoding(int* err) = 0;
  /// The `IMAGE_SOURCE_TYPE` it decodes.
  virtual int Type() const = 0;
};

}  // namespace zq
