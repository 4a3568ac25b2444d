/*
 * Turns a stored hyperlink record into a target text with a kind, and keeps the hit areas that
 * lead to such links. Reading walks the record front to back, passing over the names it does not
 * need, and ends in Set_Target, which works out the kind from the text when given none. Damaged
 * data ends the reading with ERR_OK and the target untouched. The list takes one mutex for adding,
 * counting and searching.
 */
#include "drawing/style/hyperlink.h"

#include "base/io/byte_cursor.h"
#include "drawing/viewer/ms_viewer.h"

namespace zq {
namespace {

constexpr uint32_t kUrlMoniker = 0x79EAC9E0;
constexpr uint32_t kFileMoniker = 0x00000303;
constexpr uint32_t kMaxLength = 0xFFFF;

enum HLINK_FLAG : uint32_t {
  HLINK_HAS_MONIKER = 0x01,
  HLINK_HAS_LOCATION = 0x08,
  HLINK_HAS_DISPLAY_NAME = 0x10,
  HLINK_HAS_FRAME_NAME = 0x80,
  HLINK_MONIKER_SAVED_AS_STRING = 0x100,
};

// A counted UTF-16 string (count in units, terminator included); false when damaged.
bool ReadString(ByteCursor& in, std::span<const uint8_t>* text) {
  const uint32_t units = in.U32();
  if (!in.Ok() || units > kMaxLength || !in.Has(int64_t{units} * 2)) return false;
  *text = in.Bytes(int64_t{units} * 2);
  return true;
}

// UTF-16 bytes without the terminator.
Ref<_STRING> MakeText(void* app, std::span<const uint8_t> bytes, int kind, int* err) {
  size_t n = bytes.size();
  // UTF-16 is trimmed by whole units: from 41 00 00 00 the last pair goes, while trimming single
  // bytes would also eat the upper half of the letter A.
  if (kind == 2) {
    n &= ~size_t{1};
    while (n >= 2 && bytes[n - 2] == 0 && bytes[n - 1] == 0) n -= 2;
  } else {
    while (n >= 1 && bytes[n - 1] == 0) --n;
  }
  return _STRING::New(app, bytes.data(), 0, static_cast<int>(n), kind, err);
}

bool StartsWith(const _STRING* text, const char* prefix) {
  for (int i = 0; prefix[i]; ++i) {
    int c = text->GetAt(i);
    // Only the text is raised to upper case, so prefixes must be given in capitals.
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

int _MS_Hyperlink::Classify(const _STRING* text) {
  if (StartsWith(text, "MAILTO")) return HLINK_TARGET_MAILTO;
  if (StartsWith(text, "HTTP")) return HLINK_TARGET_HTTP;
  if (StartsWith(text, "PPACTION://")) return HLINK_TARGET_LOCATION;
  return HLINK_TARGET_FILE;
}

void _MS_Hyperlink::Set_Target(_STRING* text, int kind) {
  target_ = Ref<_STRING>(text);
  // A null text gives HLINK_TARGET_NONE whatever the kind; that test comes first because Classify
  // reads the text.
  kind_ = !text ? HLINK_TARGET_NONE : kind != 0 ? kind : Classify(text);
}

void _MS_Hyperlink::Reading(_MS_VIEWER* viewer, std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  ByteCursor in(data);
  if (!in.Has(24)) return;
  in.Skip(20);
  const uint32_t flags = in.U32();
  std::span<const uint8_t> skipped;
  // The strings follow one another, so an unused one must still be read to reach the next field.
  if ((flags & HLINK_HAS_DISPLAY_NAME) && !ReadString(in, &skipped)) return;
  if ((flags & HLINK_HAS_FRAME_NAME) && !ReadString(in, &skipped)) return;
  const bool moniker = flags & HLINK_HAS_MONIKER;
  const bool as_string = flags & HLINK_MONIKER_SAVED_AS_STRING;
  if (moniker && as_string) {
    std::span<const uint8_t> text;
    if (!ReadString(in, &text)) return;
    Ref<_STRING> target = MakeText(app(), text, 2, err);
    if (!*err) Set_Target(target.get(), 0);
    return;
  }
  if (moniker) {
    const uint32_t kind = in.U32();
    in.Skip(12);
    if (kind == kUrlMoniker) {
      // This length counts bytes, not UTF-16 units as in ReadString.
      const uint32_t n = in.U32();
      if (!in.Ok() || n > kMaxLength || !in.Has(n)) return;
      Ref<_STRING> target = MakeText(app(), in.Bytes(n), 2, err);
      if (!*err) Set_Target(target.get(), 0);
    } else if (kind == kFileMoniker) {
      in.Skip(2);
      const uint32_t n = in.U32();
      if (!in.Ok() || n > kMaxLength || !in.Has(n)) return;
      std::span<const uint8_t> path = in.Bytes(n);
      if (!in.Has(28)) return;  // without the extension block the path is dropped
      ByteCursor tail(in.Rest());
      tail.Skip(24);
      const uint32_t extension = tail.U32();
      Ref<_STRING> target;
      if (extension != 0 && tail.Has(4)) {
        const uint32_t unicode = tail.U32();
        // The outer length covers the inner length field (4), two more bytes and the path: 20 path
        // bytes need 26. If the two disagree, the 8-bit path is used. Widening to 64 bits keeps
        // the sum from wrapping.
        if (extension == uint64_t{unicode} + 6) {
          // The UTF-16 path replaces the 8-bit one; one that is damaged leaves no target.
          tail.Skip(2);
          if (unicode > kMaxLength || !tail.Has(unicode)) return;
          target = MakeText(app(), tail.Bytes(unicode), 2, err);
        }
      }
      if (!target && !*err) target = MakeText(app(), path, 1, err);
      if (!*err) Set_Target(target.get(), HLINK_TARGET_FILE);
    }
    // Monikers of other kinds end here too, without a target; a location is read only from records
    // that have no moniker.
    return;
  }
  if (flags & HLINK_HAS_LOCATION) {
    std::span<const uint8_t> text;
    if (!ReadString(in, &text)) return;
    Ref<_STRING> location = MakeText(app(), text, 2, err);
    if (*err) return;
    Set_Target(location.get(), HLINK_TARGET_LOCATION);
    if (viewer) viewer->AddBookmark(location.get(), err);
  }
}

// ---- Hit areas ------------------------------------------------------------------------------

void _MS_HLink::UpdateRect(int left, int top, int right, int bottom, int* err) {
  *err = ERR_OK;
  if (rects_.Empty()) return AddRect(left, top, right, bottom, err);
  // Replaces just the first area; further ones stay.
  rects_[0] = HitRect{left, top, right, bottom};
}

// Edges count as inside, so 10..20 and 20..30 meet.
bool _MS_HLink::IsIn(int left, int top, int right, int bottom) const {
  for (const HitRect& r : rects_)
    if (r.left <= right && left <= r.right && r.top <= bottom && top <= r.bottom) return true;
  return false;
}

void _MS_HLINK_LIST::AddOnce(_MS_Hyperlink* link, int left, int top, int right, int bottom, int* err) {
  *err = ERR_OK;
  if (!link) return;
  // Held over both search and insertion, so two threads cannot add the same link twice. Links are
  // matched by pointer, and a repeated call drops its rectangle.
  Lock lock(mutex_);
  for (const Ref<_MS_HLink>& held : links_)
    if (held->Hyperlink() == link) return;
  Ref<_MS_HLink> area = _MS_HLink::New(app(), link, err);
  if (*err) return;
  area->AddRect(left, top, right, bottom, err);
  if (*err) return;
  links_.SetApp(app());
  links_.Add(std::move(area), err);
}

bool _MS_HLINK_LIST::IsHasHyperlink(_MS_Hyperlink* link) {
  Lock lock(mutex_);
  for (const Ref<_MS_HLink>& held : links_)
    if (held->Hyperlink() == link) return true;
  return false;
}

int _MS_HLINK_LIST::Count() {
  Lock lock(mutex_);
  return links_.Size();
}

// The first match in list order wins. The pointer is borrowed and the lock ends on return, so it
// is good only while the list keeps the area.
_MS_HLink* _MS_HLINK_LIST::Find(int x, int y) {
  Lock lock(mutex_);
  for (const Ref<_MS_HLink>& held : links_)
    if (held->IsIn(x, y, x, y)) return held.get();
  return nullptr;
}

}  // namespace zq
