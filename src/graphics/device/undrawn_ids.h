// The ids of pictures or text boxes that a page drawing had to skip, so the page can be redrawn
// once they are ready. The device records them; the viewer marks them drawable later.
#pragma once

#include "base/containers/array.h"
#include "base/objects/object.h"

namespace zq {

class _UN_DRAW_ID_LIST final : public _REF_CLASS {
 public:
  static Ref<_UN_DRAW_ID_LIST> New(void* app, int* err) { return Make<_UN_DRAW_ID_LIST>(app, err); }

  void Construct(int* err) { ids_.SetApp(app()); }

  /// Adds the id once.
  void AddUnDrawID(int id, int* err) {
    *err = ERR_OK;
    if (Find(id)) return;
    ids_.Add(Entry{id, false}, err);
  }
  /// Marks a listed id drawable (once).
  void SetDrawable(int id) {
    Entry* entry = Find(id);
    if (entry && !entry->drawable) {
      entry->drawable = true;
      ++drawable_;
    }
  }
  int UnDrawedCount() const { return ids_.Size(); }
  bool IsDrawable() const { return drawable_ > 0; }
  bool AllDrawable() const { return drawable_ == ids_.Size(); }
  bool HasUndrawed() const { return ids_.Size() > 0 && !AllDrawable(); }
  int IdAt(int i) const { return ids_[i].id; }
  /// Forgets every id (a device does this when it starts a page).
  void Close() {
    ids_.Clear();
    drawable_ = 0;
  }

 private:
  struct Entry {
    int id;
    bool drawable;
  };
  Entry* Find(int id) {
    for (Entry& entry : ids_)
      if (entry.id == id) return &entry;
    return nullptr;
  }

  Array<Entry> ids_;
  int drawable_ = 0;
};

}  // namespace zq
