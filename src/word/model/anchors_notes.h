// Position-keyed records of Word documents that both readers make: shape anchors (`_W_FSPA`),
// footnote and endnote references (`_W_Fnt`) and comments (`_W_ANT`), with the tables that find
// them by their reference CP.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/strings/string.h"

namespace zq {

class _W_BASE_PARA;

/// Where a floating shape is anchored and how text wraps around it.
class _W_FSPA final : public _REF_CLASS {
 public:
  static Ref<_W_FSPA> New(void* app, int* err) { return Make<_W_FSPA>(app, err); }

  int32_t spid = 0;                                          // shape id
  int32_t xaLeft = 0, yaTop = 0, xaRight = 0, yaBottom = 0;  // twips, in the anchor's frame
  int8_t fHdr = 0;
  uint8_t bx = 0, by = 0;  // anchor frames: 0 margin, 1 page, 2 text
  uint8_t wr = 0;          // wrap kind
  uint8_t wrk = 0;
  int8_t fRcaSimple = 0;
  int8_t fBelowText = 0;
  int8_t fAnchorLock = 0;
  int8_t fAllowOverlap = 1;   // .docx allowOverlap
  int32_t position_key = -1;  // .docx: which of its position records the shape uses
  int32_t layout = 0;         // owned by layout
};

/// One footnote or endnote reference.
struct WNoteRef {
  int32_t cp = -1;          // reference CP
  int32_t number = -1;      // note number, -1 until set
  int32_t frd = -1;         // .doc: non-zero for an automatically numbered reference
  int32_t text_start = -1;  // the note's text within the notes story (.doc)
  int32_t text_end = -1;
  int32_t id = -1;  // .docx note id
  // What the reference shows, set by layout when it places the reference: the number its
  // restart rule gives, and the number format of its section (-1 until then).
  int32_t shown_number = -1;
  int32_t shown_format = -1;

  /// Whether the reference shows a number of its own rather than a custom mark.
  bool IsAutoNumbered() const { return frd != 0; }
  /// The number the mark shows: layout's, else the reader's running one.
  int ShownNumber() const { return shown_number > 0 ? shown_number : number > 0 ? number : 1; }
  int ShownFormat(int document_format) const { return shown_format >= 0 ? shown_format : document_format; }
};

/// The references of one note kind, found by their reference CP.
class WNoteTable {
 public:
  void SetApp(void* app) { by_cp_.SetApp(app); }
  /// Adds a reference; it takes the next running number unless it has one.
  WNoteRef* Add(WNoteRef ref, int* err);
  WNoteRef* Find(int cp) { return by_cp_.Find(cp); }
  int Count() const { return by_cp_.Size(); }

 private:
  HashMap<int32_t, WNoteRef> by_cp_;
  int32_t next_number_ = 1;
};

/// One comment.
class _W_ANT final : public _REF_CLASS {
 public:
  static Ref<_W_ANT> New(void* app, int* err) { return Make<_W_ANT>(app, err); }

  int32_t cp = -1;  // reference CP
  int32_t id = -1;
  int32_t text_start = -1, text_end = -1;    // in the comments story
  int32_t range_start = -1, range_end = -1;  // the commented range in the main text
  int32_t ibst = 0;                          // author index
  Ref<_STRING> author;
  Ref<_STRING> initials;

  /// The comment's text: the paragraphs of the comments story that begin in its text range,
  /// borrowed from that story. Appending extends the range; a comment without text has none.
  void AssignPara(_W_BASE_PARA* para) {
    if (!first_para_) first_para_ = para;
    last_para_ = para;
  }
  _W_BASE_PARA* FirstPara() const { return first_para_; }
  _W_BASE_PARA* LastPara() const { return last_para_; }
  /// Whether main-text CP `cp` lies in the commented range.
  bool IsInRange(int at) const { return range_start >= 0 && at >= range_start && at < range_end; }

 private:
  _W_BASE_PARA* first_para_ = nullptr;
  _W_BASE_PARA* last_para_ = nullptr;
};

/// Comments by reference CP, and by id while the .docx reader matches them up.
class WCommentTable {
 public:
  void SetApp(void* app) {
    by_cp_.SetApp(app);
    by_id_.SetApp(app);
  }
  void Add(Ref<_W_ANT> comment, int* err);
  /// The comment whose reference mark stands at `cp`, or none.
  _W_ANT* Find(int cp) const;
  void AddIdItem(Ref<_W_ANT> comment, int* err);
  /// Removes the comment with `id` from the id table and hands it over.
  Ref<_W_ANT> takeIdItem(int id);
  int Count() const { return by_cp_.Size(); }

 private:
  HashMap<int32_t, Ref<_W_ANT>> by_cp_;
  HashMap<int32_t, Ref<_W_ANT>> by_id_;
};

}  // namespace zq
