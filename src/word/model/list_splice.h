// Splicing linked nodes into a doubly linked list that keeps both of its ends: the one way every
// chain of the model (paragraphs, runs) takes nodes in.
#pragma once

namespace zq {

/// The node classes befriend this, so that it may set their links.
template <class Node>
struct WListSplice {
  /// Links head..tail, already linked among themselves, into the list first..last after `after`,
  /// or at its front when `after` is null.
  static void After(Node*& first, Node*& last, Node* after, Node* head, Node* tail) {
    Node* successor = after ? after->next_ : first;
    head->prev_ = after;
    tail->next_ = successor;
    (after ? after->next_ : first) = head;
    (successor ? successor->prev_ : last) = tail;
  }
};

}  // namespace zq
