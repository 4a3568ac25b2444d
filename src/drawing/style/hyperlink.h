// Hyperlinks of shapes, and the hit areas that drawn shapes leave on a page.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/platform/mutex.h"
#include "base/strings/string.h"

namespace zq {

class _MS_VIEWER;

enum HLINK_TARGET_TYPE : int {
  HLINK_TARGET_NONE = 0,
  HLINK_TARGET_MAILTO = 1,
  HLINK_TARGET_HTTP = 2,
  HLINK_TARGET_FILE = 3,      // file or other moniker
  HLINK_TARGET_LOCATION = 4,  // a place in the document, or a presentation action
};

/// A shape's hyperlink: target, action and the kind of target.
class _MS_Hyperlink final : public _REF_CLASS {
 public:
  static Ref<_MS_Hyperlink> New(void* app, int* err) { return Make<_MS_Hyperlink>(app, err); }

  /// Replaces the target; kind 0 classifies it by its first characters.
  void Set_Target(_STRING* text, int kind);
  void Set_Action(_STRING* text) { action_ = Ref<_STRING>(text); }
  /// Decodes a stored hyperlink object. Malformed data ends quietly without a target; a location
  /// is also told to the viewer as a bookmark (`_MS_VIEWER::AddBookmark`).
  void Reading(_MS_VIEWER* viewer, std::span<const uint8_t> data, int* err);

  _STRING* Target() const { return target_.get(); }
  _STRING* Action() const { return action_.get(); }
  int Kind() const { return kind_; }

  /// The kind of a target text: "MAILTO", "HTTP", "PPACTION://" by prefix (any case), else a file.
  static int Classify(const _STRING* text);

 private:
  Ref<_STRING> target_;
  Ref<_STRING> action_;
  int kind_ = HLINK_TARGET_NONE;
};

/// A rectangle of a hit area, in document units.
struct HitRect {
  int left, top, right, bottom;
};

/// The hit area of one hyperlink on one page.
class _MS_HLink final : public _REF_CLASS {
 public:
  static Ref<_MS_HLink> New(void* app, _MS_Hyperlink* link, int* err) {
    return Make<_MS_HLink>(app, err, link);
  }
  void Construct(_MS_Hyperlink* link, int* err) {
    link_ = Ref<_MS_Hyperlink>(link);
    rects_.SetApp(app());
  }

  void AddRect(int left, int top, int right, int bottom, int* err) {
    rects_.Add(HitRect{left, top, right, bottom}, err);
  }
  /// Replaces the first rectangle, adding one when there is none.
  void UpdateRect(int left, int top, int right, int bottom, int* err);
  /// Whether any rectangle overlaps the given one (touching edges count).
  bool IsIn(int left, int top, int right, int bottom) const;
  _MS_Hyperlink* Hyperlink() const { return link_.get(); }
  int RectCount() const { return rects_.Size(); }
  const HitRect& RectAt(int i) const { return rects_[i]; }

 private:
  Ref<_MS_Hyperlink> link_;
  Array<HitRect> rects_;
};

/// The hit areas of a page. Pages are drawn by several threads at once, so additions lock.
class _MS_HLINK_LIST final : public _BASE_CLASS {
 public:
  static Owned<_MS_HLINK_LIST> New(void* app, int* err) { return Make<_MS_HLINK_LIST>(app, err); }

  /// Adds a hit area for `link` unless the page has one for it already.
  void AddOnce(_MS_Hyperlink* link, int left, int top, int right, int bottom, int* err);
  bool IsHasHyperlink(_MS_Hyperlink* link);
  int Count();
  /// The link whose area holds the point, or null.
  _MS_HLink* Find(int x, int y);

 private:
  Mutex mutex_;
  Array<Ref<_MS_HLink>> links_;
};

}  // namespace zq
