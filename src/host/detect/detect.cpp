#include "host/detect/detect.h"

#include <cstdio>
#include <cstring>

#include "base/io/byte_cursor.h"
#include "base/io/file.h"
#include "host/detect/openers.h"
#include "pdf/reader/pdf_doc.h"

namespace zq {
namespace {

constexpr uint8_t kCompoundMagic[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kZipLocalHeader = 0x04034B50;
constexpr uint8_t kHwpTail[] = {0x1A, 1, 2, 3, 4, 5};
constexpr int kHwpHeader = 30;
constexpr int kHwp30InfoByte = 153;

bool StartsWith(std::span<const uint8_t> head, std::span<const uint8_t> magic) {
  return head.size() >= magic.size() && std::memcmp(head.data(), magic.data(), magic.size()) == 0;
}

bool IsHwpHeader(std::span<const uint8_t> head, const char* version) {
  char expected[kHwpHeader];
  std::memset(expected, ' ', sizeof expected);
  const int text = std::snprintf(expected, sizeof expected, "HWP Document File V%s ", version);
  if (text <= 0 || text + static_cast<int>(sizeof kHwpTail) != kHwpHeader) return false;
  std::memcpy(expected + text, kHwpTail, sizeof kHwpTail);
  return head.size() >= kHwpHeader && std::memcmp(head.data(), expected, kHwpHeader) == 0;
}

bool HasExtension(const char* path, const char* extension) {
  if (!path) return false;
  const size_t length = std::strlen(path), want = std::strlen(extension);
  if (length < want) return false;
  for (size_t i = 0; i < want; ++i) {
    char c = path[length - want + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != extension[i]) return false;
  }
  return true;
}

/// Reads the first bytes of the source into `head`; the rest stays zero. A path is opened here,
/// once: `file` is the file the family goes on to read, back at its start.
void ReadHead(void* app, const DocumentSource& source, uint8_t* head, Ref<_File>* file, int* err) {
  std::memset(head, 0, kDetectBytes);
  if (source.data) {
    std::memcpy(head, source.data, source.length < kDetectBytes ? source.length : kDetectBytes);
    return;
  }
  if (!source.path) return Fail(err, ERR_FILE_OPEN);
  *file = F_File::Open(app, source.path, err);
  if (*err) return;
  // A file that opened but cannot be read ends the open with the read's own status.
  (*file)->Read(head, kDetectBytes, err);
  if (!*err) (*file)->Seek(0, SEEK_FROM_START, err);
  if (*err) file->reset();
}

}  // namespace

Signature DetectSignature(std::span<const uint8_t> head, const char* path) {
  if (head.size() < static_cast<size_t>(kDetectBytes)) return Signature::kNone;
  if (StartsWith(head, kCompoundMagic)) return Signature::kCompound;
  if (_PDF_DOC::IsPDFMagic(head)) return Signature::kPdf;
  if (_PDF_DOC::IsImageMagic(head)) return Signature::kPicture;
  if (path && _PDF_DOC::IsXps(path)) return Signature::kXps;
  ByteCursor cursor(head);
  if (cursor.U32() == kZipLocalHeader) return Signature::kZip;
  if (IsHwpHeader(head, "3.00") && head[kHwp30InfoByte] < 80) return Signature::kHwp30;
  if (IsHwpHeader(head, "2.10")) return Signature::kHwp21;
  if (IsHwpHeader(head, "2.00")) return Signature::kHwp20;
  // A path must say ".txt"; a buffer's content is judged by the text family itself.
  if (!path || HasExtension(path, ".txt")) return Signature::kText;
  return Signature::kNone;
}

Ref<HostDocument> OpenDocument(void* app, const DocumentSource& source, int* err) {
  *err = 0;
  uint8_t head[kDetectBytes];
  Ref<_File> file;
  ReadHead(app, source, head, &file, err);
  if (*err) return nullptr;
  DocumentSource opened = source;
  opened.file = file.get();
  const std::span<const uint8_t> bytes(head, kDetectBytes);
  const Signature signature = DetectSignature(bytes, source.path);
  for (const Opener& opener : Openers()) {
    if (opener.signature != signature || !opener.open) continue;
    Ref<HostDocument> doc = opener.open(app, opened, bytes, err);
    // A family that ends without a reader and without a status has not recognised the file.
    if (!doc && !*err) *err = ERR_UNKNOWN_FORMAT;
    if (*err) return nullptr;
    return doc;
  }
  return Fail(err, ERR_UNKNOWN_FORMAT, Ref<HostDocument>());
}

}  // namespace zq
