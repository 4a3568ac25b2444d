// `_W_HyperLink`: a hyperlink hit area of a Word page: the link target, its kind and the
// rectangles where the link was drawn. Paragraph drawers make one for a HYPERLINK field and add a
// rectangle for every piece of its result they draw; shape drawing steps make one for a shape with
// a hyperlink. A page keeps its links in a `WHyperlinkList` and answers which lies under a box.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/strings/string.h"

namespace zq {

class _W_BASE_CHAR;
class _W_DOCUMENT;

/// Kinds of link targets.
enum WLinkKind : uint8_t { kLinkNone = 0, kLinkMail = 1, kLinkWeb = 2, kLinkOther = 3, kLinkBookmark = 4 };

class _W_HyperLink final : public _REF_CLASS {
 public:
  struct Rect {
    int left, top, right, bottom;
  };

  /// A link made from a field (`source` identifies it, not owned) with its target text; the kind
  /// follows from the target, `kLinkNone` without one.
  static Ref<_W_HyperLink> New(void* app, _W_DOCUMENT* doc, const void* source, Ref<_STRING> target,
                               int* err) {
    return Make<_W_HyperLink>(app, err, doc, source, std::move(target));
  }
  void Construct(_W_DOCUMENT* doc, const void* source, Ref<_STRING> target, int* err);

  /// The kind of a target: mail, web, a bookmark of the document, else other.
  static WLinkKind KindOf(const _STRING* target, _W_DOCUMENT* doc);
  /// The target of a HYPERLINK instruction from (run, offset) up to (end, endOffset): the text
  /// between the first two double quotation marks, run by run; an empty string without marks.
  static Ref<_STRING> QueryTarget(void* app, const _W_BASE_CHAR* run, int offset, const _W_BASE_CHAR* end,
                                  int endOffset, int* err);

  void AddRect(int left, int top, int right, int bottom, int* err) {
    rects_.Add(Rect{left, top, right, bottom}, err);
  }
  /// Whether any rectangle overlaps the box; touching edges count.
  bool IsIn(int left, int top, int right, int bottom) const;
  bool IsSource(const void* source) const { return source_ == source; }

  WLinkKind Kind() const { return kind_; }
  _STRING* Target() const { return target_.get(); }
  int RectCount() const { return rects_.Size(); }
  const Rect& RectAt(int i) const { return rects_[i]; }

 private:
  friend class WHyperlinkList;
  Array<Rect> rects_;
  const void* source_ = nullptr;
  Ref<_STRING> target_;
  WLinkKind kind_ = kLinkNone;
};

/// The links of one page, newest first. Drawing steps add and query them under the document lock;
/// a page drawn twice keeps one link per source.
class WHyperlinkList {
 public:
  explicit WHyperlinkList(void* app = nullptr) { links_.SetApp(app); }
  void SetApp(void* app) { links_.SetApp(app); }

  /// Keeps a link that has a target; a link of the same source already kept wins.
  void Add(_W_HyperLink* link, int* err);
  bool Has(const void* source) const;
  /// The newest link under the box, or none.
  _W_HyperLink* At(int left, int top, int right, int bottom) const;
  int Count() const;
  void Clear();
  /// Takes `other`'s links after these (a source kept here already wins); `other` ends empty.
  void Take(WHyperlinkList* other, int* err);

 private:
  Array<Ref<_W_HyperLink>> links_;
};

}  // namespace zq
