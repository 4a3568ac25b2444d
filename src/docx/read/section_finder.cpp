#include "docx/read/section_finder.h"

#include <algorithm>
#include <cstring>

#include "docx/props/section_props.h"
#include "docx/read/context.h"
#include "ooxml/xml/memory_readers.h"
#include "ooxml/xml/parser.h"

namespace zq {

namespace {

constexpr char kName[] = "w:sectPr";
constexpr int kNameLength = sizeof kName - 1;
constexpr char kOpen[] = "<w:sectPr";
constexpr char kClose[] = "</w:sectPr";
constexpr int kOpenLength = sizeof kOpen - 1;
constexpr int kCloseLength = sizeof kClose - 1;

/// The name is found by its least common byte in body markup ('P': "w:rPr" and "w:pPr" are the
/// only frequent names with it), which memchr passes over many bytes at a time.
constexpr int kNameKey = 6;
static_assert(kName[kNameKey] == 'P');

/// The first place of the name in `[from, end)`, or -1.
int FindName(const uint8_t* data, int from, int end) {
  const int last_key = end - kNameLength + kNameKey;  // a key further on leaves no room for the name
  for (int key = from + kNameKey; key <= last_key;) {
    const void* hit = std::memchr(data + key, kName[kNameKey], static_cast<size_t>(last_key - key + 1));
    if (!hit) return -1;
    key = static_cast<int>(static_cast<const uint8_t*>(hit) - data);
    if (std::memcmp(data + key - kNameKey, kName, kNameLength) == 0) return key - kNameKey;
    ++key;
  }
  return -1;
}

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

void _W_SEC_FINDER::Construct(_7_W_CONTEXT* context, _ZIP_Stream* entry, int* err) {
  context_ = context;
  buffer_.SetApp(app());
  element_.SetApp(app());
  found_.SetApp(app());
  reader_ = _ZIP_Stream_Reader::New(app(), entry, false, err);
  if (!*err) buffer_.Resize(kBufferSize, err);
}

void _W_SEC_FINDER::Refill(int* err) {
  // Bytes of an element being collected are kept before the buffer moves on.
  if (depth_ > 0 && cursor_ > copied_) {
    element_.Append(
        std::span<const uint8_t>(buffer_.Data() + copied_, static_cast<size_t>(cursor_ - copied_)), err);
    if (*err) return;
  }
  const int keep = fill_ - cursor_;
  if (keep > 0 && cursor_ > 0)
    std::memmove(buffer_.Data(), buffer_.Data() + cursor_, static_cast<size_t>(keep));
  base_ += cursor_;
  fill_ = keep;
  cursor_ = 0;
  copied_ = 0;
  const int n = reader_->Read(buffer_.Data(), fill_, kBufferSize - fill_, err);
  if (*err) return;
  if (n <= 0) eof_ = true;
  fill_ += n > 0 ? n : 0;
}

void _W_SEC_FINDER::Scan(int64_t budget, int* err) {
  *err = ERR_OK;
  int64_t scanned = 0;
  while (!done_ && scanned < budget) {
    if (fill_ - cursor_ < kTagRoom && !eof_) {
      Refill(err);
      if (*err) return;
    }
    if (cursor_ >= fill_ && eof_) return Finish(err);
    const int at = NextCandidate();
    if (at < 0) {
      // No section tag in what is buffered; a name cut off at the end stays for the refill.
      const int to = eof_ ? fill_ : std::max(cursor_, fill_ - (kCloseLength - 1));
      scanned += to - cursor_;
      cursor_ = to;
      continue;
    }
    scanned += at - cursor_ + 1;
    const int next = Markup(at, err);
    if (*err) return;
    if (next >= 0) {
      cursor_ = next;
    } else if (eof_ || (at == 0 && fill_ == kBufferSize)) {
      cursor_ = at + 1;  // cut off at the end, or longer than any tag: not a section tag
    } else {
      cursor_ = at;
      Refill(err);
      if (*err) return;
    }
  }
}

int _W_SEC_FINDER::NextCandidate() const {
  // Most of the part is other markup and text: the name alone is looked for, which is rare, and
  // the bytes before it tell a start or end tag.
  const uint8_t* data = buffer_.Data();
  int from = cursor_;
  while (from < fill_) {
    const int name = FindName(data, from, fill_);
    if (name < 0) return -1;
    if (name - 1 >= cursor_ && data[name - 1] == '<') return name - 1;
    if (name - 2 >= cursor_ && data[name - 2] == '<' && data[name - 1] == '/') return name - 2;
    from = name + 1;
  }
  return -1;
}

int _W_SEC_FINDER::Markup(int at, int* err) {
  const uint8_t* data = buffer_.Data();
  const int avail = fill_ - at;
  if (avail <= kCloseLength && !eof_) return -1;
  const bool open =
      avail > kOpenLength && std::memcmp(data + at, kOpen, kOpenLength) == 0 &&
      (IsBlank(data[at + kOpenLength]) || data[at + kOpenLength] == '>' || data[at + kOpenLength] == '/');
  const bool close = !open && avail > kCloseLength && std::memcmp(data + at, kClose, kCloseLength) == 0 &&
                     (IsBlank(data[at + kCloseLength]) || data[at + kCloseLength] == '>');
  if (!open && !close) return at + 1;
  const void* gt = std::memchr(data + at, '>', static_cast<size_t>(avail));
  if (!gt) return eof_ ? at + 1 : -1;
  const int end = static_cast<int>(static_cast<const uint8_t*>(gt) - data) + 1;
  if (open) {
    // An empty element states nothing and ends no section: what comes before it stays with the
    // section that follows.
    if (data[end - 2] == '/') return end;
    if (depth_ == 0) {
      start_ = base_ + at;
      element_.Clear();
      copied_ = at;
    }
    ++depth_;
    return end;
  }
  if (depth_ == 0) return end;  // a stray end tag
  if (--depth_ > 0) return end;
  // The outermost element is complete.
  element_.Append(std::span<const uint8_t>(data + copied_, static_cast<size_t>(end - copied_)), err);
  if (*err) return end;
  WFoundSection found;
  found.section = ReadSection(app(), context_, element_.Data(), element_.Size(), err);
  found.end = start_;
  if (!*err) found_.Add(std::move(found), err);
  element_.Clear();
  return end;
}

void _W_SEC_FINDER::Finish(int* err) {
  done_ = true;
  if (depth_ <= 0) return;
  // A part that ends inside its last "w:sectPr" still has that section.
  element_.Append(std::span<const uint8_t>(buffer_.Data() + copied_, static_cast<size_t>(fill_ - copied_)),
                  err);
  depth_ = 0;
  if (*err) return;
  WFoundSection found;
  found.section = ReadSection(app(), context_, element_.Data(), element_.Size(), err);
  found.end = start_;
  if (!*err) found_.Add(std::move(found), err);
}

bool _W_SEC_FINDER::Next(WFoundSection* found) {
  if (next_ >= found_.Size()) return false;
  *found = std::move(found_[next_++]);
  if (next_ == found_.Size()) {
    found_.Clear();
    next_ = 0;
  }
  return true;
}

Ref<_W_SEC_SHEET> _W_SEC_FINDER::ReadSection(void* app, _7_W_CONTEXT* context, const uint8_t* bytes,
                                             int64_t length, int* err) {
  Ref<_W_SEC_SHEET> section = _W_SEC_SHEET::New(app, err);
  Ref<_7_W_Sec_P_Hcy> reader = *err ? nullptr : _7_W_Sec_P_Hcy::New(app, context->Props(), err);
  if (!*err) reader->Begin(err);
  if (*err) return nullptr;
  if (length > 0) {
    Ref<_XML_Buffer_Reader> source = _XML_Buffer_Reader::New(app, bytes, length, err);
    Ref<_XML_Parse> parser = *err ? nullptr : _XML_Parse::New(app, err);
    if (!*err) parser->Begin(source.get(), err);
    // The element's own tag comes first; it hands the reader everything inside.
    _XML_Prog_Hcy* current = nullptr;
    while (!*err) {
      parser->Parsing(err);
      if (*err || parser->IsEnd() || !parser->CurElement()) break;
      if (!current) {
        _XML_Element_Tag* tag = AsTag(parser->CurElement());
        if (!tag || tag->IsEndTag()) break;
        current = reader->Enter(nullptr, tag, err);
        if (!current) break;
      } else if (!(current = current->Progress(parser->CurElement(), err))) {
        break;
      }
    }
    // Damage inside the element keeps what was read: the section still stands.
    if (*err != ERR_NO_MEMORY) *err = ERR_OK;
    if (*err) return nullptr;
  }
  reader->ApplyTo(section.get());
  return section;
}

}  // namespace zq
