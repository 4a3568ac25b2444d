/*
 * Fills and queries the small registries that lead from an id, a character position or a name to
 * content. The New factories return the empty reference when Make yields nothing, so callers test
 * the result before use. Bookmarks are read back through a cursor that QueryBookmark moves, while
 * names are hashed into buckets. A note either borrows a paragraph range or gathers its own chain,
 * which is settled when it is created.
 */
#include "word/model/notes_bookmarks.h"

#include "word/model/char_style.h"

namespace zq {

Ref<_W_TXTBOX_INFO> _W_TXTBOX_INFO::New(void* app, int id, _W_BASE_PARA* first, int first_pos,
                                        _W_BASE_PARA* last, int last_pos, int* err) {
  Ref<_W_TXTBOX_INFO> info = Make<_W_TXTBOX_INFO>(app, err);
  if (!info) return info;
  info->id = id;
  info->first = first;
  info->first_pos = first_pos;
  info->last = last;
  info->last_pos = last_pos;
  return info;
}

Ref<_W_FIND_OBJINFO> _W_FIND_OBJINFO::New(void* app, int id, _W_SPEC_DRAW_ITEM* object, bool position_known,
                                          int page, int* err) {
  Ref<_W_FIND_OBJINFO> info = Make<_W_FIND_OBJINFO>(app, err);
  if (!info) return info;
  info->id = id;
  info->object = Ref<_W_SPEC_DRAW_ITEM>(object);
  info->position_known = position_known;
  info->page = page;
  return info;
}

Ref<_W_RS_ITEM> _W_RS_ITEM::New(void* app, _W_SPEC_DRAW_ITEM* object, int* err) {
  Ref<_W_RS_ITEM> item = Make<_W_RS_ITEM>(app, err);
  if (item) item->object = Ref<_W_SPEC_DRAW_ITEM>(object);
  return item;
}

_DRAW_ITEM* WTextBoxShapes::FindItem(int id) const {
  const Ref<_DRAW_ITEM>* item = items_.Find(id);
  return item ? item->get() : nullptr;
}

void WTextBoxShapes::AddItem(_DRAW_ITEM* item, int* err) {
  *err = ERR_OK;
  if (item) items_.Put(item->id, Ref<_DRAW_ITEM>(item), err);
}

// The order is neither checked nor restored here, yet the binary search in QueryBookmark relies on
// it.
void _W_BOOKMARK::Add(WBookmark bookmark, int* err) {
  marks_.SetApp(app());
  *err = ERR_OK;
  marks_.Add(std::move(bookmark), err);
}

// With starts 3, 7 and 9, asking for 7 searches to index 1, answers it and leaves the cursor at 2.
// Asking for 8 then finds 9 at the cursor and gives null, and 9 is answered without a new search.
const WBookmark* _W_BOOKMARK::QueryBookmark(int cp) {
  if (marks_.Empty()) return nullptr;
  if (last_cp_ == -1 || cp != last_cp_ + 1) {
    // First entry starting at or after cp.
    int low = 0, high = marks_.Size();
    while (low < high) {
      const int mid = low + (high - low) / 2;
      if (marks_[mid].start_cp < cp)
        low = mid + 1;
      else
        high = mid;
    }
    cursor_ = low;
  } else {
    while (cursor_ < marks_.Size() && marks_[cursor_].start_cp < cp) ++cursor_;
  }
  last_cp_ = cp;
  if (cursor_ < marks_.Size() && marks_[cursor_].start_cp == cp) return &marks_[cursor_++];
  return nullptr;
}

void WBookmarkNames::Add(Ref<_STRING> name, int* err) {
  *err = ERR_OK;
  if (!name) return;
  // Different names can share a hash key, so a bucket holds a list and FindBookmark compares the
  // names themselves.
  Array<Ref<_STRING>>* bucket = buckets_.GetOrAdd(name->MakeHashKey(), err);
  if (!bucket) return;
  bucket->SetApp(app_);
  bucket->Add(std::move(name), err);
}

bool WBookmarkNames::FindBookmark(const _STRING* name) const {
  if (!name) return false;
  const Array<Ref<_STRING>>* bucket = buckets_.Find(name->MakeHashKey());
  if (!bucket) return false;
  for (const Ref<_STRING>& held : *bucket)
    if (SameName(held.get(), name)) return true;
  return false;
}

Ref<_W_Footnote_Item> _W_Footnote_Item::New(void* app, int id, _W_BASE_PARA* first, _W_BASE_PARA* last,
                                            int* err) {
  Ref<_W_Footnote_Item> note = Make<_W_Footnote_Item>(app, err);
  if (!note) return note;
  note->id = id;
  // `owns_` stays false, so First and Last answer these borrowed pointers and `content_` stays
  // empty.
  note->first_ = first;
  note->last_ = last;
  return note;
}

Ref<_W_Footnote_Item> _W_Footnote_Item::NewOwning(void* app, int id, int* err) {
  Ref<_W_Footnote_Item> note = Make<_W_Footnote_Item>(app, err);
  if (!note) return note;
  note->id = id;
  note->owns_ = true;
  return note;
}

// Does nothing on a note that borrows its range.
void _W_Footnote_Item::AppendPara(_W_BASE_PARA* para) {
  if (owns_) content_.Append(para);
}

}  // namespace zq
