#include "word/model/anchors_notes.h"

namespace zq {

WNoteRef* WNoteTable::Add(WNoteRef ref, int* err) {
  *err = ERR_OK;
  // A custom mark takes no number: the references numbered after it count on without a gap.
  if (ref.number < 0 && ref.IsAutoNumbered()) ref.number = next_number_++;
  const int32_t cp = ref.cp;
  return by_cp_.Put(cp, ref, err);
}

void WCommentTable::Add(Ref<_W_ANT> comment, int* err) {
  *err = ERR_OK;
  if (!comment) return;
  const int32_t cp = comment->cp;  // before the reference moves
  by_cp_.Put(cp, std::move(comment), err);
}

_W_ANT* WCommentTable::Find(int cp) const {
  const Ref<_W_ANT>* found = by_cp_.Find(cp);
  return found ? found->get() : nullptr;
}

void WCommentTable::AddIdItem(Ref<_W_ANT> comment, int* err) {
  *err = ERR_OK;
  if (!comment) return;
  const int32_t id = comment->id;
  by_id_.Put(id, std::move(comment), err);
}

Ref<_W_ANT> WCommentTable::takeIdItem(int id) {
  Ref<_W_ANT>* found = by_id_.Find(id);
  if (!found) return nullptr;
  Ref<_W_ANT> comment = std::move(*found);
  by_id_.Remove(id);
  return comment;
}

}  // namespace zq
