// Registries that tie the main text to other stories and to names: text-box ranges, the shapes
// that carry text boxes, bookmarks by position and by name, and footnote and endnote contents.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/containers/hash_list.h"
#include "base/containers/hash_map.h"
#include "base/strings/string.h"
#include "drawing/model/draw_object.h"
#include "word/model/paragraphs.h"
#include "word/model/positioned.h"

namespace zq {

/// Where one text box's content lies in the text-box story.
class _W_TXTBOX_INFO final : public _ID_HASH_ITEM {
 public:
  static Ref<_W_TXTBOX_INFO> New(void* app, int id, _W_BASE_PARA* first, int first_pos, _W_BASE_PARA* last,
                                 int last_pos, int* err);
  _W_BASE_PARA* first = nullptr;  // live in the story
  int32_t first_pos = -1;
  _W_BASE_PARA* last = nullptr;
  int32_t last_pos = -1;
};

/// What layout learnt of one laid-out drawing, for search: the object and the page it was laid
/// out on. Keyed by shape id.
class _W_FIND_OBJINFO final : public _ID_HASH_ITEM {
 public:
  static Ref<_W_FIND_OBJINFO> New(void* app, int id, _W_SPEC_DRAW_ITEM* object, bool position_known, int page,
                                  int* err);
  Ref<_W_SPEC_DRAW_ITEM> object;
  /// Layout placed the object itself (a floating shape); an inline one's place on the page is
  /// found from its line.
  bool position_known = false;
  int32_t page = -1;  // 0-based
};

/// A picture kept for reference by id rather than laid out (the pictures of picture bullets),
/// keyed by the order in which layout met it.
class _W_RS_ITEM final : public _ID_HASH_ITEM {
 public:
  static Ref<_W_RS_ITEM> New(void* app, _W_SPEC_DRAW_ITEM* object, int* err);
  Ref<_W_SPEC_DRAW_ITEM> object;
};

/// The shapes that carry text boxes, by shape id.
class WTextBoxShapes {
 public:
  void SetApp(void* app) { items_.SetApp(app); }
  _DRAW_ITEM* FindItem(int id) const;
  /// Replaces a shape with the same id.
  void AddItem(_DRAW_ITEM* item, int* err);
  int RemoveItem(int id) { return items_.Remove(id) ? 1 : 0; }
  void RemoveAllItem() { items_.Clear(); }
  int Count() const { return items_.Size(); }

 private:
  HashMap<int32_t, Ref<_DRAW_ITEM>> items_;
};

/// One bookmark of a .doc file.
struct WBookmark {
  Ref<_STRING> name;
  int32_t start_cp = 0;
  int32_t end_cp = 0;
  int32_t end_index = 0;
};

/// The bookmarks by start CP, with a lookup for a reader that walks CPs in order.
class _W_BOOKMARK final : public _BASE_CLASS {
 public:
  static Owned<_W_BOOKMARK> New(void* app, int* err) { return Make<_W_BOOKMARK>(app, err); }

  /// Appends an entry; entries come in ascending start CP.
  void Add(WBookmark bookmark, int* err);
  int Count() const { return marks_.Size(); }
  const WBookmark* At(int i) const { return marks_.At(i); }
  /// The next bookmark starting at `cp` that was not answered yet; consecutive CPs step on from
  /// the last answer, any other CP is found by binary search.
  const WBookmark* QueryBookmark(int cp);

 private:
  Array<WBookmark> marks_;
  int cursor_ = 0;
  int last_cp_ = -1;
};

/// The set of bookmark names, for hyperlinks that name one.
class WBookmarkNames {
 public:
  void SetApp(void* app) {
    app_ = app;
    buckets_.SetApp(app);
  }
  void Add(Ref<_STRING> name, int* err);
  bool FindBookmark(const _STRING* name) const;

 private:
  void* app_ = nullptr;
  HashMap<uint32_t, Array<Ref<_STRING>>> buckets_;
};

/// The content of one footnote or endnote. A .docx note owns its paragraphs; a .doc note borrows
/// a range of the notes story.
class _W_Footnote_Item final : public _ID_HASH_ITEM {
 public:
  static Ref<_W_Footnote_Item> New(void* app, int id, _W_BASE_PARA* first, _W_BASE_PARA* last, int* err);
  /// A note that owns its paragraphs: append them with `AppendPara`.
  static Ref<_W_Footnote_Item> NewOwning(void* app, int id, int* err);

  void AppendPara(_W_BASE_PARA* para);
  _W_BASE_PARA* First() const { return owns_ ? content_.First() : first_; }
  _W_BASE_PARA* Last() const { return owns_ ? content_.Last() : last_; }
  bool Owns() const { return owns_; }

 private:
  WParaChain content_;
  _W_BASE_PARA* first_ = nullptr;
  _W_BASE_PARA* last_ = nullptr;
  bool owns_ = false;
};

}  // namespace zq
