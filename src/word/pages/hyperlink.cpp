/*
 * Reads a link target from the quoted text of a run chain, classifies it, and finds the link under
 * a box. The text `QueryTarget` collects can go to `Construct`, which settles the kind once;
 * rectangles added afterwards are what `IsIn` tests. A list shares its links by reference and
 * appends them, so position in the array is age.
 */
#include "word/pages/hyperlink.h"

#include "word/model/document.h"
#include "word/model/runs.h"

namespace zq {
namespace {

/// Whether the target starts with `prefix` (upper-case ASCII), ignoring the letter case.
bool StartsWithUpper(const _STRING* target, const char* prefix) {
  int i = 0;
  for (; prefix[i]; ++i) {
    // A target shorter than the prefix fails here, before a character past its end is read.
    if (i >= target->Length()) return false;
    int c = target->GetAt(i);
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

void _W_HyperLink::Construct(_W_DOCUMENT* doc, const void* source, Ref<_STRING> target, int* err) {
  rects_.SetApp(app());
  source_ = source;
  target_ = std::move(target);
  // The parameter was moved from above, so the kind has to be read from `target_`.
  kind_ = KindOf(target_.get(), doc);
}

WLinkKind _W_HyperLink::KindOf(const _STRING* target, _W_DOCUMENT* doc) {
  if (!target) return kLinkNone;
  // Prefixes are tested before bookmarks: a bookmark named "httpd" still gives `kLinkWeb`. An
  // empty target skips the lookup and ends as `kLinkOther`.
  if (StartsWithUpper(target, "MAILTO")) return kLinkMail;
  if (StartsWithUpper(target, "HTTP")) return kLinkWeb;
  if (doc && target->Length() > 0 && doc->BookmarkNames().FindBookmark(target)) return kLinkBookmark;
  return kLinkOther;
}

Ref<_STRING> _W_HyperLink::QueryTarget(void* app, const _W_BASE_CHAR* run, int offset,
                                       const _W_BASE_CHAR* end, int endOffset, int* err) {
  Ref<_STRING> target = _STRING::New(app, kStrUnicode, err);
  if (*err) return nullptr;
  bool open = false;
  // `offset` counts for the first run only. `open` outlives a run, so `"ab` followed by `c"` gives
  // abc.
  for (; run; run = run->Next(), offset = 0) {
    const int stop = run == end ? endOffset : run->Length();
    if (run->Type() == kRunText) {
      for (int i = offset < 0 ? 0 : offset; i < stop; ++i) {
        const int c = run->CharAt(i);
        if (c == '"') {
          if (open) return target;
          open = true;
        } else if (open) {
          target->Add(c, err);
          if (*err) return nullptr;
        }
      }
    }
    if (run == end) break;
  }
  // Without a closing mark the collected text stands; without any mark the target is empty.
  return target;
}

bool _W_HyperLink::IsIn(int left, int top, int right, int bottom) const {
  for (const Rect& r : rects_.Span())
    if (r.left <= right && left <= r.right && r.top <= bottom && top <= r.bottom) return true;
  return false;
}

void WHyperlinkList::Add(_W_HyperLink* link, int* err) {
  *err = ERR_OK;
  if (!link || link->Kind() == kLinkNone || Has(link->source_)) return;
  links_.Add(Ref<_W_HyperLink>(link), err);
}

bool WHyperlinkList::Has(const void* source) const {
  for (const Ref<_W_HyperLink>& link : links_.Span())
    if (link->source_ == source) return true;
  return false;
}

_W_HyperLink* WHyperlinkList::At(int left, int top, int right, int bottom) const {
  // The newest link is last, so walking backwards lets it win where links overlap.
  for (int i = links_.Size() - 1; i >= 0; --i)
    if (links_[i]->IsIn(left, top, right, bottom)) return links_[i].get();
  return nullptr;
}

int WHyperlinkList::Count() const { return links_.Size(); }

void WHyperlinkList::Clear() { links_.Clear(); }

void WHyperlinkList::Take(WHyperlinkList* other, int* err) {
  *err = ERR_OK;
  // A failed add leaves `other` whole; links already taken are then in both lists, and a second
  // call skips them by source.
  for (int i = 0; i < other->links_.Size() && !*err; ++i) Add(other->links_[i].get(), err);
  if (!*err) other->Clear();
}

}  // namespace zq
