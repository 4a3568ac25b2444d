#include "base/storage/property_set.h"

#include "base/codepages/charset_convert.h"
#include "base/codepages/codepage.h"
#include "base/io/byte_cursor.h"
#include "base/limits.h"

namespace zq {
namespace {

enum PropertyType : uint16_t { VT_I2 = 2, VT_I4 = 3, VT_LPSTR = 30, VT_FILETIME = 64 };
constexpr uint32_t kDocumentSummaryIds = 0x10000;
constexpr int kSetEntrySize = 20;      // format id and offset
constexpr int kPropertyEntrySize = 8;  // id and offset
constexpr char16_t kSummaryName[] = u"\x0005SummaryInformation";
constexpr char16_t kDocumentSummaryName[] =
    u"\x0005"
    "DocumentSummaryInformation";

// Property keys; those of the document summary stream carry 0x10000.
enum Key : uint32_t {
  kCodepage = 1,
  kTitle = 2,
  kSubject = 3,
  kAuthor = 4,
  kKeywords = 5,
  kComments = 6,
  kLastAuthor = 8,
  kLastPrinted = 11,
  kCreated = 12,
  kLastSaved = 13,
  kWordCount = 15,
  kCharCount = 16,
  kDocCodepage = kDocumentSummaryIds + 1,
  kCategory = kDocumentSummaryIds + 2,
  kLineCount = kDocumentSummaryIds + 5,
  kStatus = kDocumentSummaryIds + 27,
};

bool IsStringKey(uint32_t key) {
  return (key >= 2 && key <= 13) || key == 18 || key == kCategory || key == kStatus;
}

}  // namespace

void _Summary_Reader::Close() {
  converter_.reset();
  codepage_ = -1;
}

Ref<_STRING> _Summary_Reader::ReadString(const uint8_t* bytes, int32_t count, int* err) {
  // The counted length includes a terminating zero, and damaged files put more zeros inside.
  int32_t length = 0;
  if (codepage_ == CODEPAGE_UTF16LE) {
    while (length + 1 < count && (bytes[length] || bytes[length + 1])) length += 2;
  } else {
    while (length < count && bytes[length]) ++length;
  }
  if (!converter_) {
    converter_ = _CHARSET_CONVERT::New(app(), codepage_, '?', err);
    if (*err) return nullptr;
  }
  Ref<_STRING> text = _STRING::New(app(), _TEXT_STR::kUnicode, err);
  if (*err) return nullptr;
  int32_t at = 0;
  while (at < length) {
    const int32_t next = converter_->Convert(bytes, at, length - at, true, text.get(), err);
    if (*err) return nullptr;
    if (next <= at) break;
    at = next;
  }
  return text;
}

void _Summary_Reader::Parsing(_Stream* stream, _Summary_Info* info, int* err, bool document_summary) {
  *err = ERR_OK;
  if (!stream || !info) return Fail(err, ERR_BAD_ARGUMENT);
  Close();
  const uint32_t id_offset = document_summary ? kDocumentSummaryIds : 0;
  Array<uint8_t> data(app());
  data.Resize(stream->Size(), err);
  if (*err) return;
  stream->Seek(0, SEEK_FROM_START, err);
  int read_err = 0;
  const int32_t got = stream->Read(data.Data(), stream->Size(), &read_err);
  if (read_err == ERR_NO_MEMORY) return Fail(err, read_err);
  ByteCursor in(data.Data(), static_cast<size_t>(got > 0 ? got : 0));  // what could be read

  in.Skip(8 + 16);
  int64_t sets = in.U32();
  if (!in.Ok()) return;
  if (sets > static_cast<int64_t>(in.Left() / kSetEntrySize)) sets = in.Left() / kSetEntrySize;
  if (sets > limits::kPropertySets) sets = limits::kPropertySets;
  for (int64_t s = 0; s < sets && !*err; ++s) {
    in.Skip(16);
    const uint32_t set_offset = in.U32();
    if (!in.Ok()) return;
    if (set_offset > in.Size()) continue;
    ByteCursor set(data.Data() + set_offset, in.Size() - set_offset);
    set.Skip(4);  // the set's size
    int64_t count = set.U32();
    if (!set.Ok()) return;
    if (count > static_cast<int64_t>(set.Left() / kPropertyEntrySize)) {
      count = set.Left() / kPropertyEntrySize;
    }
    if (count > limits::kPropertiesPerSet) count = limits::kPropertiesPerSet;
    for (int64_t p = 0; p < count && !*err; ++p) {
      const uint32_t key = set.U32() + id_offset;
      const uint32_t offset = set.U32();
      if (!set.Ok()) break;
      if (offset > set.Size()) continue;
      ByteCursor value(data.Data() + set_offset + offset, set.Size() - offset);
      const uint16_t type = value.U16();
      value.Skip(2);
      if (!value.Ok()) continue;
      if ((key == kCodepage || key == kDocCodepage) && type == VT_I2) {
        const int codepage = value.U16();
        if (value.Ok() && codepage != codepage_) {
          codepage_ = codepage;
          converter_.reset();
        }
      } else if (IsStringKey(key) && type == VT_LPSTR) {
        const uint32_t length = value.U32();
        if (!value.Has(length)) continue;  // a string longer than the stream: skipped
        Ref<_STRING> text = ReadString(value.Bytes(length).data(), static_cast<int32_t>(length), err);
        switch (key) {
          case kTitle:
            info->SetTitle(std::move(text));
            break;
          case kSubject:
            info->SetSubject(std::move(text));
            break;
          case kAuthor:
            info->SetAuthor(std::move(text));
            break;
          case kKeywords:
            info->SetKeyword(std::move(text));
            break;
          case kComments:
            info->SetComments(std::move(text));
            break;
          case kLastAuthor:
            info->SetLasterAuthor(std::move(text));
            break;
          case kCategory:
            info->SetCategory(std::move(text));
            break;
          case kStatus:
            info->SetState(std::move(text));
            break;
          default:
            break;
        }
      } else if (IsStringKey(key) && type == VT_FILETIME) {
        const uint32_t low = value.U32();
        const uint32_t high = value.U32();
        if (!value.Ok() || (key != kLastPrinted && key != kCreated && key != kLastSaved)) continue;
        Owned<_DateTime> date = _DateTime::FileTime(app(), high, low, err);
        if (key == kLastPrinted) info->SetLastPrintDate(std::move(date));
        if (key == kCreated) info->SetCreateDate(std::move(date));
        if (key == kLastSaved) info->SetLastSaveDate(std::move(date));
      } else if ((key == kWordCount || key == kCharCount || key == kLineCount) && type == VT_I4) {
        const int32_t number = value.I32();
        if (!value.Ok() || number < 0) continue;
        if (key == kWordCount) info->word_count = number;
        if (key == kCharCount) info->char_count = number;
        if (key == kLineCount) info->line_count = number;
      }
    }
  }
}

void _Summary_Reader::ParseStorage(_Storage* storage, _Summary_Info* info, int* err) {
  *err = ERR_OK;
  if (!storage || !info) return Fail(err, ERR_BAD_ARGUMENT);
  const struct {
    const char16_t* name;
    bool document_summary;
  } streams[] = {{kSummaryName, false}, {kDocumentSummaryName, true}};
  for (const auto& which : streams) {
    Ref<_Stream> stream = storage->OpenStream(which.name, err);
    if (*err == ERR_NOT_FOUND) {
      *err = ERR_OK;
      continue;
    }
    if (*err) return;
    Parsing(stream.get(), info, err, which.document_summary);
    if (*err) return;
  }
}

}  // namespace zq
