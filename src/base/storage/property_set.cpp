/*
 * Fills a `_Summary_Info` from the two property-set streams of a compound file. ParseStorage opens
 * each stream for Parsing, which loads its bytes and hands every set it can reach to ReadSet; that
 * walks a table of id and offset pairs, and ReadProperty decodes one value by key and type. The
 * code page and its converter are shared state: a code page property changes them for the strings
 * read after it, so table order matters, and Parsing clears them before each stream. Values that
 * do not fit are skipped, while an error left in `err` ends the walk.
 */
#include "base/storage/property_set.h"

#include "base/codepages/charset_convert.h"
#include "base/codepages/codepage.h"
#include "base/io/byte_cursor.h"
#include "base/limits.h"

namespace zq {
namespace {

enum PropertyType : uint16_t { VT_I2 = 2, VT_I4 = 3, VT_LPSTR = 30, VT_FILETIME = 64 };
// Added to the ids of the document summary stream, because both streams number from 1: id 2 is the
// title in one and becomes 0x10002, the category, in the other.
constexpr uint32_t kDocumentSummaryIds = 0x10000;
constexpr int kSetEntrySize = 20;      // format id and offset
constexpr int kPropertyEntrySize = 8;  // id and offset
constexpr char16_t kSummaryName[] = u"\x0005SummaryInformation";
// Split in two because a hex escape takes every hex digit that follows: the D of "Document" would
// become part of the character code.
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

// Lets through date keys (11 to 13) as well as texts; the value's type then picks the branch. Keys
// accepted here but absent from the tables, such as 18, are decoded and dropped.
bool IsStringKey(uint32_t key) {
  return (key >= 2 && key <= 13) || key == 18 || key == kCategory || key == kStatus;
}

// Where each kept property goes.
constexpr struct {
  Key key;
  void (_Summary_Info::*set)(Ref<_STRING>);
} kStrings[] = {
    {kTitle, &_Summary_Info::SetTitle},       {kSubject, &_Summary_Info::SetSubject},
    {kAuthor, &_Summary_Info::SetAuthor},     {kKeywords, &_Summary_Info::SetKeyword},
    {kComments, &_Summary_Info::SetComments}, {kLastAuthor, &_Summary_Info::SetLasterAuthor},
    {kCategory, &_Summary_Info::SetCategory}, {kStatus, &_Summary_Info::SetState},
};
constexpr struct {
  Key key;
  void (_Summary_Info::*set)(Owned<_DateTime>);
} kDates[] = {
    {kLastPrinted, &_Summary_Info::SetLastPrintDate},
    {kCreated, &_Summary_Info::SetCreateDate},
    {kLastSaved, &_Summary_Info::SetLastSaveDate},
};
constexpr struct {
  Key key;
  int32_t _Summary_Info::*count;
} kCounts[] = {
    {kWordCount, &_Summary_Info::word_count},
    {kCharCount, &_Summary_Info::char_count},
    {kLineCount, &_Summary_Info::line_count},
};

}  // namespace

void _Summary_Reader::Close() {
  converter_.reset();
  codepage_ = -1;
}

Ref<_STRING> _Summary_Reader::ReadString(std::span<const uint8_t> bytes, int* err) {
  // The counted length includes a terminating zero, and damaged files put more zeros inside.
  size_t length = 0;
  // UTF-16 is scanned in pairs, since one zero byte is half of an ordinary Latin letter: 41 00 42
  // 00 00 00 gives length 4. An odd last byte is left out.
  if (codepage_ == CODEPAGE_UTF16LE) {
    while (length + 1 < bytes.size() && (bytes[length] || bytes[length + 1])) length += 2;
  } else {
    while (length < bytes.size() && bytes[length]) ++length;
  }
  // Kept between strings and made again only after a code page change or Close has reset it.
  if (!converter_) {
    converter_ = _CHARSET_CONVERT::New(app(), codepage_, '?', err);
    if (*err) return nullptr;
  }
  Ref<_STRING> text = _STRING::New(app(), _TEXT_STR::kUnicode, err);
  if (*err) return nullptr;
  const int32_t end = static_cast<int32_t>(length);
  for (int32_t at = 0; at < end;) {
    const int32_t next = converter_->Convert(bytes.data(), at, end - at, true, text.get(), err);
    if (*err) return nullptr;
    // A call that consumes nothing ends the loop, which would otherwise repeat forever; the text
    // converted so far is kept.
    if (next <= at) break;
    at = next;
  }
  return text;
}

// The cursor comes by value, so reading here does not move the caller's place in the table.
void _Summary_Reader::ReadProperty(uint32_t key, ByteCursor value, _Summary_Info* info, int* err) {
  const uint16_t type = value.U16();
  value.Skip(2);
  if (!value.Ok()) return;
  if ((key == kCodepage || key == kDocCodepage) && type == VT_I2) {
    // Read with the two bytes after it, as the engine always has: a set whose padding is not
    // zero names no known code page and its texts take the fallback converter.
    const int codepage = value.I32();
    // With zero padding, code page 65001 stays positive here, where a signed 16-bit read would
    // give -535.
    if (value.Ok() && codepage != codepage_) {
      codepage_ = codepage;
      converter_.reset();  // the next string makes the converter of the new code page
    }
  } else if (IsStringKey(key) && type == VT_LPSTR) {
    const uint32_t length = value.U32();
    if (!value.Ok()) return;
    // A count larger than the stream gives the bytes there are, read up to the terminator.
    const int64_t left = static_cast<int64_t>(value.Left());
    Ref<_STRING> text = ReadString(value.Bytes(length < left ? length : left), err);
    for (const auto& to : kStrings) {
      // Moving inside the loop works because a key stands at most once in the table; a second
      // match would store a null text.
      if (to.key == key) (info->*to.set)(std::move(text));
    }
  } else if (IsStringKey(key) && type == VT_FILETIME) {
    // The low half comes first in the stream, while FileTime takes the high half first.
    const uint32_t low = value.U32();
    const uint32_t high = value.U32();
    if (!value.Ok()) return;
    for (const auto& to : kDates) {
      if (to.key == key) (info->*to.set)(_DateTime::FileTime(app(), high, low, err));
    }
  } else if (type == VT_I4) {
    const int32_t number = value.I32();
    // Negative numbers are dropped so that -1 keeps its meaning of an unknown count.
    if (!value.Ok() || number < 0) return;
    for (const auto& to : kCounts) {
      if (to.key == key) info->*to.count = number;
    }
  }
}

// Offsets in the table count from the start of the set, so `set` must begin there, as the Sub call
// in Parsing arranges.
void _Summary_Reader::ReadSet(ByteCursor set, uint32_t id_offset, _Summary_Info* info, int* err) {
  set.Skip(4);  // the set's size
  int64_t count = set.U32();
  if (!set.Ok()) return;
  // The count is cut to the entries that fit: with 100 bytes left at most 12 are read, whatever
  // the stream claims.
  if (count > static_cast<int64_t>(set.Left() / kPropertyEntrySize)) count = set.Left() / kPropertyEntrySize;
  if (count > limits::kPropertiesPerSet) count = limits::kPropertiesPerSet;
  for (int64_t p = 0; p < count && !*err; ++p) {
    const uint32_t key = set.U32() + id_offset;
    const uint32_t offset = set.U32();
    if (!set.Ok()) return;
    // An offset equal to the size passes, but ReadProperty then finds no type to read and returns.
    if (offset > set.Size()) continue;
    ByteCursor value = set;
    value.Seek(offset);
    ReadProperty(key, value, info, err);
  }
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
  // Kept apart from `err` so that a partly readable stream still yields its first bytes; running
  // out of memory is the one read error passed on.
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
    // The format id is not checked: `document_summary` alone decides how the ids of a set are
    // understood.
    in.Skip(16);
    const uint32_t set_offset = in.U32();
    if (!in.Ok()) return;
    if (set_offset > in.Size()) continue;
    ByteCursor set = in;
    set.Seek(set_offset);
    ReadSet(set.Sub(set.Left()), id_offset, info, err);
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
    // Properties are never worth a document: a stream that is absent or damaged is skipped.
    Ref<_Stream> stream = storage->OpenStream(which.name, err);
    if (*err == ERR_NO_MEMORY) return;
    if (*err) {
      *err = ERR_OK;
      continue;
    }
    Parsing(stream.get(), info, err, which.document_summary);
    if (*err) return;
  }
}

}  // namespace zq
