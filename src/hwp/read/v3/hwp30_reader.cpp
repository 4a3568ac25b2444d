#include "hwp/read/v3/hwp30_reader.h"

#include <algorithm>
#include <cstring>

#include "base/platform/memory.h"
#include "framework/viewer/viewer.h"
#include "graphics/image/decoder.h"
#include "hwp/read/v3/hwp30_paragraph.h"
#include "hwp/read/v3/hwp30_styles.h"

namespace zq {
namespace {

constexpr int kSignatureBytes = 30;
constexpr int kDocInfoBytes = 128;
constexpr int kSummaryBytes = 1008;
constexpr int kBodyOffset = kSignatureBytes + kDocInfoBytes + kSummaryBytes;
constexpr int kFaceNameBytes = 40;
constexpr int kMaxFaces = 1023;
constexpr int kStyleNameBytes = 20;
constexpr int kBlockHeaderBytes = 8;
constexpr int kPictureNameBytes = 16;
constexpr int kPictureBlock = 1;
constexpr int32_t kPictureStep = 64 * 1024;
constexpr int64_t kSkipStep = 1 << 20;
constexpr int k30VersionByte = 153;

// "HWP Document File V" and the version, a blank, then 1A 01 02 03 04 05.
bool IsSignature(const uint8_t* data, const char* version) {
  static constexpr uint8_t kTail[6] = {0x1A, 1, 2, 3, 4, 5};
  char text[25];
  std::memcpy(text, "HWP Document File V", 19);
  std::memcpy(text + 19, version, 4);
  text[23] = ' ';
  return std::memcmp(data, text, 24) == 0 && std::memcmp(data + 24, kTail, 6) == 0;
}

const char* VersionText(int version) { return version == 20 ? "2.00" : version == 21 ? "2.10" : "3.00"; }

// Names in the style and font tables keep their ASCII letters; nothing on the page uses them.
Ref<_STRING> NameOf(void* app, std::span<const uint8_t> bytes, int* err) {
  uint16_t units[64];
  int n = 0;
  for (uint8_t b : bytes)
    if (b < 0x80 && n < 64) units[n++] = b;
  return _STRING::New(app, units, n, err);
}

int ImageType(std::span<const uint8_t> ext) {
  if (!ext.empty() && ext[0] == '.') ext = ext.subspan(1);
  auto is = [&](const char* name) {
    if (ext.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
      if ((ext[i] & ~0x20) != name[i]) return false;
    return true;
  };
  return is("WMF") ? kHwpImageWmf : is("EMF") ? kHwpImageEmf : kHwpImageRaster;
}

}  // namespace

int _H30_F_Reader::Recognise(const uint8_t* data, int32_t length) {
  if (!data || length < kSignatureBytes) return 0;
  if (IsSignature(data, "2.10")) return 21;
  if (IsSignature(data, "2.00")) return 20;
  if (length >= kProbeBytes && IsSignature(data, "3.00") && data[k30VersionByte] < 80) return 30;
  return 0;
}

void _H30_F_Reader::Construct(_File* file, int version, _HWP_BODY* body, _VIEWER* viewer, int* err) {
  if (!file || !body) return Fail(err, ERR_BAD_ARGUMENT);
  file_ = Ref<_File>(file);
  version_ = &Hwp30Version::Of(version);
  body_ = Ref<_HWP_BODY>(body);
  viewer_ = viewer;
  picture_.SetApp(app());
  info_ = _HWP_DocInfo::New(app(), err);
  pictures_.SetApp(app());
}

void _H30_F_Reader::destruct() {
  decoding_.reset();
  in_ = Hwp30Input(nullptr);
  stream_.reset();
}

Hwp30Context _H30_F_Reader::Context() {
  Hwp30Context ctx;
  ctx.app = app();
  ctx.version = version_;
  ctx.info = info_.get();
  ctx.in = &in_;
  ctx.pictures = &pictures_;
  ctx.note_suffix = note_suffix_;
  ctx.object_number = object_number_;
  return ctx;
}

void _H30_F_Reader::Finish(State state) {
  if (!Reading()) return;
  state_ = state;
  decoding_.reset();
  picture_.Free();
  body_->SetReadingEnded();
}

void _H30_F_Reader::Step(int* err) {
  switch (state_) {
    case kHeader:
      CheckHeader(err);
      break;
    case kFonts:
      ReadFonts(err);
      break;
    case kStyles:
      ReadStyles(err);
      break;
    case kSection:
      StartSection(err);
      break;
    case kParagraphs:
      ReadParagraph(err);
      break;
    case kBlocks:
      ReadBlock(err);
      break;
    case kPictureBytes:
      ReadPictureBytes(err);
      break;
    case kDecoding:
      Decode(err);
      break;
    case kDone:
    case kFailed:
      break;
  }
  if (*err) Finish(kFailed);
}

void _H30_F_Reader::CheckHeader(int* err) {
  uint8_t signature[kSignatureBytes];
  file_length_ = file_->GetFileLength(err);
  if (!*err) file_->ReadFully(0, signature, kSignatureBytes, err);
  if (!*err && !IsSignature(signature, VersionText(version_->number))) *err = ERR_CORRUPT;
  if (!*err) file_->ReadFully(kSignatureBytes, doc_info_, kDocInfoBytes, err);
  if (*err) return;
  ByteCursor c(doc_info_, kDocInfoBytes);
  c.Seek(96);
  if (c.U16() != 0) return Fail(err, ERR_ENCRYPTED);
  c.Seek(110);
  note_suffix_ = c.U8();
  c.Seek(124);
  const bool compressed = c.U8() != 0;
  c.Seek(126);
  const int64_t body = int64_t{kBodyOffset} + c.U16();
  if (body > file_length_) return Fail(err, ERR_CORRUPT);
  file_->Seek(static_cast<int32_t>(body), SEEK_FROM_START, err);
  if (*err) return;
  if (compressed)
    stream_ = _HWP30_Compressed::New(app(), file_.get(), err);
  else
    stream_ = _HWP30_UnCompress::New(app(), file_.get(), err);
  in_ = Hwp30Input(stream_.get());
  if (!*err) state_ = kFonts;
}

void _H30_F_Reader::ReadFonts(int* err) {
  for (int script = 0; script < version_->scripts && !*err; ++script) {
    uint8_t count_bytes[2];
    in_.Read(count_bytes, 2, err);
    const int count = count_bytes[0] | (count_bytes[1] << 8);
    if (*err) return;
    if (count > kMaxFaces) return Fail(err, ERR_CORRUPT);
    info_->faces[script].Reserve(count, err);
    for (int i = 0; i < count && !*err; ++i) {
      Hwp30Block<kFaceNameBytes> b;
      ByteCursor name = b.Read(in_, err);
      if (*err) return;
      HwpFaceName face;
      face.name = NameOf(app(), Hwp30Name(name, kFaceNameBytes), err);
      if (!*err) info_->faces[script].Add(std::move(face), err);
    }
  }
  if (!*err) state_ = kStyles;
}

void _H30_F_Reader::ReadStyles(int* err) {
  uint8_t count_bytes[2];
  in_.Read(count_bytes, 2, err);
  const int count = count_bytes[0] | (count_bytes[1] << 8);
  Hwp30Context ctx = Context();
  for (int i = 0; i < count && !*err; ++i) {
    Hwp30Block<kStyleNameBytes> b;
    ByteCursor name = b.Read(in_, err);
    HwpStyle style;
    if (!*err) style.char_shape = ReadHwp30CharShape(ctx, err);
    if (!*err) style.para_shape = ReadHwp30ParaShape(ctx, err);
    if (!*err) style.local_name = NameOf(app(), Hwp30Name(name, kStyleNameBytes), err);
    if (!*err) info_->styles.Add(std::move(style), err);
  }
  if (!*err) state_ = kSection;
}

// The document's only section, defined by the document information.
void _H30_F_Reader::StartSection(int* err) {
  Ref<_HWP_SEC> section = _HWP_SEC::New(app(), err);
  Ref<_HWP_SPCH_COMPLEX> control = *err ? nullptr : NewHwpControl(app(), kCtrlSection, -1, 0, 0, err);
  if (*err) return;
  auto* sec = static_cast<_HWP_SPCH_SEC*>(control.get());
  ByteCursor c(doc_info_, kDocInfoBytes);
  auto length = [&c] { return int32_t{c.U16()} * 4; };
  c.Seek(5);
  HwpPageDef& page = sec->page;
  page.properties = c.U8() & 1;
  page.height = length();
  page.width = length();
  page.top = length();
  page.bottom = length();
  page.left = length();
  page.right = length();
  page.header = length();
  page.footer = length();
  page.gutter = length();
  if (note_suffix_) sec->footnote.suffix = note_suffix_;
  c.Seek(112);
  HwpPageBorder& border = sec->borders[0];
  auto gap = [&c] { return static_cast<int16_t>(std::clamp(int32_t{c.I16()} * 4, -32768, 32767)); };
  border.gap_left = gap();
  border.gap_right = gap();
  border.gap_top = gap();
  border.gap_bottom = gap();
  const HwpLine line = Hwp30BorderLine(c.U16());
  if (line.kind) {
    HwpBorderFill fill;
    for (HwpLine& side : fill.sides) side = line;
    info_->border_fills.Add(fill, err);
    border.border_fill = info_->border_fills.Size();
  }
  if (*err) return;
  section->Set_SecStyle(sec);
  body_->LinkSec(std::move(section));
  state_ = kParagraphs;
}

void _H30_F_Reader::ReadParagraph(int* err) {
  Hwp30Context ctx = Context();
  Ref<_HWP_PARA> para = _HWP_PARA::New(app(), err);
  if (*err) return;
  const bool more = ReadHwp30Paragraph(ctx, para.get(), previous_shape_, 0, err);
  object_number_ = ctx.object_number;
  if (*err) return;  // a paragraph that failed is not linked
  // The list's terminating paragraph is linked only into a body that has no other.
  if (more || !body_->LastSec()->HasParagraph()) {
    previous_shape_ = para->para_shape;
    body_->LinkPara(std::move(para), err);
  }
  if (more || *err) return;
  // The paragraphs are all there: layout may finish while the pictures are still decoded.
  body_->SetReadingEnded();
  next_block_ = in_.Position();
  if (version_->number == 30 && viewer_ && pictures_.Count() > 0)
    state_ = kBlocks;
  else
    state_ = kDone;
}

void _H30_F_Reader::ReadBlock(int* err) {
  const int64_t at = in_.Position();
  if (at > next_block_) return Finish(kDone);
  if (at < next_block_) {
    // What nobody shows is skipped a piece per step, so that a long block (or a body that
    // inflates far) never holds up one step.
    const int64_t piece = std::min<int64_t>(next_block_ - at, kSkipStep);
    in_.Skip(piece, err);
    if (!*err && at + piece < next_block_) return;
  }
  uint8_t head[kBlockHeaderBytes];
  int status = ERR_OK;
  if (*err || in_.ReadSome(head, kBlockHeaderBytes, &status) < kBlockHeaderBytes || status) {
    *err = ERR_OK;  // the blocks end where the file does
    return Finish(kDone);
  }
  ByteCursor c(head, kBlockHeaderBytes);
  const uint32_t type = c.U32();
  const int64_t length = c.U32();
  next_block_ += kBlockHeaderBytes + length;
  if (type != kPictureBlock || length <= 2 * kPictureNameBytes) return;
  uint8_t names[2 * kPictureNameBytes];
  in_.Read(names, sizeof names, err);
  if (*err) return;
  const std::span<const uint8_t> name = Hwp30Name(ByteCursor(names, kPictureNameBytes), kPictureNameBytes);
  const std::span<const uint8_t> ext =
      Hwp30Name(ByteCursor(names + kPictureNameBytes, kPictureNameBytes), kPictureNameBytes);
  uint8_t full[2 * kPictureNameBytes];
  std::copy(name.begin(), name.end(), full);
  std::copy(ext.begin(), ext.end(), full + name.size());
  picture_id_ = pictures_.Find(std::span<const uint8_t>(full, name.size() + ext.size()));
  if (!picture_id_) return;  // nobody shows it: the next step skips it
  const int64_t bytes = length - 2 * kPictureNameBytes;
  if (bytes > INT32_MAX || bytes > get_useable_space()) {
    viewer_->AddImageState(IMAGE_STATE_NO_MEMORY);
    return;
  }
  // The buffer grows as the bytes arrive: the stated length alone decides no allocation.
  picture_type_ = ImageType(ext);
  picture_.Clear();
  picture_left_ = static_cast<int32_t>(bytes);
  state_ = kPictureBytes;
}

void _H30_F_Reader::ReadPictureBytes(int* err) {
  const int32_t part = std::min(picture_left_, kPictureStep);
  const int at = picture_.Size();
  picture_.Resize(at + part, err);
  if (*err) {
    // A picture that does not fit is missing; reading goes on with the next block.
    *err = ERR_OK;
    picture_.Free();
    viewer_->AddImageState(IMAGE_STATE_NO_MEMORY);
    state_ = kBlocks;
    return;
  }
  const int got = in_.ReadSome(picture_.Data() + at, part, err);
  if (*err) return;
  picture_left_ -= part;
  if (got < part) return Finish(kDone);  // the file ends inside the picture
  if (picture_left_ > 0) return;
  int status = ERR_OK;
  Ref<_IMG_DECODER> job =
      _IMG_DECODER::New(app(), viewer_->Images(), picture_id_, picture_type_, picture_.Span(), &status);
  picture_.Free();
  if (!status) decoding_ = _IMG_PARSE_ITEM::New(app(), job.get(), &status);
  if (status) {
    viewer_->AddImageState(ImageStateOf(status));
    state_ = kBlocks;
    return;
  }
  state_ = kDecoding;
}

void _H30_F_Reader::Decode(int* err) {
  int status = ERR_OK;
  decoding_->DoProgress(&status);
  if (status) viewer_->AddImageState(ImageStateOf(status));
  if (status || decoding_->Finished()) {
    decoding_.reset();
    state_ = kBlocks;
  }
}

}  // namespace zq
