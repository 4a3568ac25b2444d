// Paragraph nodes and stories of the Word model. A story is a chain of paragraph nodes over a
// chain of runs; a text paragraph is a slice of the run chain ending with its paragraph mark; a
// row holds a chain of cells and each cell a chain of paragraphs, so tables nest.
//
// Ownership: a chain holds one reference on each of its nodes, a story on each of its runs, and a
// text paragraph on each run of its slice, so a run shared by two paragraphs lives while either
// does. Chains are freed by a loop, nested chains included, never by recursion.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "word/model/line_record.h"
#include "word/model/lists.h"
#include "word/model/para_style.h"
#include "word/model/runs.h"

namespace zq {

enum WParaType : int { kParaBase = 0, kParaText = 1, kParaCell = 2, kParaRow = 3 };

class _W_BASE_PARA;
class _W_TEXT_AREA;

/// A chain of paragraph nodes, holding one reference on each. Freeing walks the chain and every
/// chain nested below it in one loop, so no document depth reaches the stack.
class WParaChain {
 public:
  WParaChain() = default;
  WParaChain(const WParaChain&) = delete;
  WParaChain& operator=(const WParaChain&) = delete;
  ~WParaChain() { Free(); }

  _W_BASE_PARA* First() const { return first_; }
  _W_BASE_PARA* Last() const { return last_; }
  bool Empty() const { return first_ == nullptr; }
  /// Links `para` (in no chain) at the end and takes a reference on it.
  void Append(_W_BASE_PARA* para);
  /// Moves every node of `other` to the end of this chain, with its references; `other` is left empty.
  void TakeAll(WParaChain* other);
  /// Links `para` (in no chain) after `after`, a node of this chain, and takes a reference on it.
  void InsertAfter(_W_BASE_PARA* after, _W_BASE_PARA* para);
  /// Moves every node of `other` in after `after`, a node of this chain (null: at the head), with
  /// the references; answers the last node moved, or null when `other` is empty.
  _W_BASE_PARA* LinkNext(_W_BASE_PARA* after, WParaChain* other);
  /// Releases first..last, nodes of this chain in that order (last null or not met: to the end),
  /// and closes the gap.
  void Unlinks(_W_BASE_PARA* first, _W_BASE_PARA* last);
  /// Releases `first` and every node after it.
  void DeleteParagraphs(_W_BASE_PARA* first) { Unlinks(first, nullptr); }
  void Free();

 private:
  _W_BASE_PARA* first_ = nullptr;
  _W_BASE_PARA* last_ = nullptr;
};

class _W_BASE_PARA : public _REF_CLASS {
 public:
  virtual int Type() const { return kParaBase; }
  /// Drops the node's lines (rows and cells: with their cells' lines).
  virtual void CleanLines() {}

  _W_BASE_PARA* Prev() const { return prev_; }
  _W_BASE_PARA* Next() const { return next_; }

  _W_PARA_STYLE* ParaStyle() const { return props_.get(); }
  void SetParaStyle(Ref<_W_PARA_STYLE> props) { props_ = std::move(props); }
  bool IsTextPara() const { return Type() == kParaText; }
  bool IsTable() const { return Type() == kParaRow; }
  /// A text paragraph holding only its paragraph mark.
  static bool IsEmptyPara(const _W_BASE_PARA* para);
  /// A text paragraph whose paragraph mark is deleted revision text.
  static bool isDeleted(const _W_BASE_PARA* para);
  /// A deleted paragraph whose text is all deleted too. Layout and drawing pass over it; a
  /// deleted mark after text that stays only joins that text to the next paragraph.
  static bool IsWhollyDeleted(const _W_BASE_PARA* para);
  /// Drops laid-out lines over first..last (null: to the chain's end): the first node keeps
  /// those above offset `y`, the others keep none; rows are left alone with `keep_rows`.
  static void DeleteLines(_W_BASE_PARA* first, int y, const _W_BASE_PARA* last, bool keep_rows);

  int32_t first_cp = -1;
  int32_t end_cp = -1;
  int32_t height = -1;  // laid-out height, document units; -1 when nothing is laid out

 protected:
  friend class WParaChain;
  /// Hands the chain this node owns below it (cells, cell content) to the freeing loop.
  virtual WParaChain* Children() { return nullptr; }

 private:
  template <class>
  friend struct WListSplice;
  _W_BASE_PARA* prev_ = nullptr;
  _W_BASE_PARA* next_ = nullptr;
  Ref<_W_PARA_STYLE> props_;
};

class _W_TEXT_PARA final : public _W_BASE_PARA {
 public:
  static Ref<_W_TEXT_PARA> New(void* app, int* err) { return Make<_W_TEXT_PARA>(app, err); }
  static Ref<_W_TEXT_PARA> New(void* app, Ref<_W_PARA_STYLE> props, int* err);
  /// A paragraph of only the paragraph mark, in a UTF-16 run of `run_props`, CP -1.
  static Ref<_W_TEXT_PARA> NewEmpty(void* app, Ref<_W_PARA_STYLE> props, Ref<_W_CHAR_STYLE> run_props,
                                    int* err);
  void destruct() override;

  int Type() const override { return kParaText; }
  void CleanLines() override { DeleteLines(0); }

  // The slice: from (first run, first offset) to (last run, end offset).
  _W_BASE_CHAR* FirstRun() const { return first_run_; }
  _W_BASE_CHAR* LastRun() const { return last_run_; }
  int FirstOffset() const { return first_offset_; }
  int EndOffset() const { return end_offset_; }
  int Length() const { return length_; }
  /// The part of `run`, a run of the slice, that lies inside it: [SliceBegin, SliceEnd).
  int SliceBegin(const _W_BASE_CHAR* run) const { return run == first_run_ ? first_offset_ : 0; }
  int SliceEnd(const _W_BASE_CHAR* run) const { return run == last_run_ ? end_offset_ : run->Length(); }

  /// Starts an empty slice at (run, offset); nothing when the paragraph has text.
  void AssignBeginText(_W_BASE_CHAR* run, int offset);
  /// Appends characters [from, to) of `run` (to -1: to its end); `run` must follow the slice.
  void AssignText(_W_BASE_CHAR* run, int from, int to);
  /// Moves the end to (run, end) with `run` at or after the last run.
  void AssignEndText(_W_BASE_CHAR* run, int end);
  /// Releases the runs of the slice and empties it.
  void DeleteChars();
  void UpdateLength();

  // Editing (paragraph_edit.cpp). Text goes into the slice's own text runs, so the paragraphs
  // after this one that begin in the same run move with it; every paragraph touched loses its
  // lines and is laid out anew. CPs are left as they are.
  /// Inserts `count` characters at offset `at` of text run `run` of the slice; text aimed at the
  /// slice's end goes before its paragraph mark (or cell mark). ERR_BAD_ARGUMENT for a place
  /// outside the slice or a run that is no text run; ERR_FAILED for a character an 8-bit run
  /// cannot hold.
  void InsertString(_W_BASE_CHAR* run, int at, const uint16_t* text, int count, int* err);
  /// Removes characters [from, to) of the slice (slice indexes) from its text runs; the
  /// paragraph mark stays, and characters of special, tab and bookmark runs too.
  void DeleteString(int from, int to);
  /// Splits the paragraph at offset `at` of run `run`: a paragraph mark goes in there, and a new
  /// paragraph with the same properties takes the rest of the slice and follows this one in
  /// `chain`, the chain that holds it. Answers the new paragraph.
  _W_TEXT_PARA* CreateBreak(WParaChain* chain, _W_BASE_CHAR* run, int at, int* err);
  /// Removes [from, end) of this paragraph, its mark always included, and [0, to) of `next`, the
  /// text paragraph after it in `chain`; `next` keeps its mark, joins this paragraph and leaves
  /// the chain. ERR_BAD_ARGUMENT when `next` does not follow this paragraph in `chain`.
  void DeleteString(WParaChain* chain, int from, _W_TEXT_PARA* next, int to, int* err);

  // Editing of the run chain. Runs are linked into and out of `story`, the story whose run chain
  // holds the slice; `fresh` is a run in no chain, which the story and the slice then hold.
  /// Links `fresh` after the last run and appends all of it; ERR_BAD_ARGUMENT when the slice
  /// ends inside its last run, where `fresh` would land in the next paragraph.
  void LinkText(_W_TEXT_AREA* story, _W_BASE_CHAR* fresh, int* err);
  /// Links `fresh` before `run`, a run whose first character lies in the slice.
  void InsertText(_W_TEXT_AREA* story, _W_BASE_CHAR* run, _W_BASE_CHAR* fresh, int* err);
  /// Puts `fresh` at offset `at` of `run`, splitting the run there when needed; text aimed at
  /// the slice's end goes before its paragraph mark.
  void InsertCharacter(_W_TEXT_AREA* story, _W_BASE_CHAR* run, int at, _W_BASE_CHAR* fresh, int* err);
  /// Splits text run `run` of the slice at `at` (before a trailing paragraph mark) when `at` > 0
  /// or `force`: a new run takes [at, length) and follows it, and every paragraph holding those
  /// characters holds it instead. Answers the new run, else `run`. ERR_FAILED when something
  /// besides the story and the neighbouring slices holds `run`.
  _W_BASE_CHAR* CreateBreakChar(_W_TEXT_AREA* story, _W_BASE_CHAR* run, int at, int* err, bool force);
  /// Drops the runs first..last: whole runs of the slice before its last run, held by no other
  /// paragraph. ERR_BAD_ARGUMENT otherwise, with nothing changed.
  void UnlinkChars(_W_TEXT_AREA* story, _W_BASE_CHAR* first, _W_BASE_CHAR* last, int* err);

  /// Character `i` of the slice; 0 outside.
  int CharAt(int i) const;
  int LastChar() const;
  /// Copies up to `max` characters of the slice's text runs; answers the count.
  int toString(uint16_t* buffer, int max) const;
  bool IsEmptyChar() const { return length_ < 2; }
  /// Whether (run, i) is the end of the slice, or the paragraph mark just before it.
  bool IsEndCharacter(const _W_BASE_CHAR* run, int i) const;
  /// A page break ending the paragraph becomes a paragraph mark.
  void CleanEndPageBreak();
  /// The next node is a text paragraph starting in this one's last run or the run after it.
  bool IsLinkChar() const;
  _W_CHAR_STYLE* FirstCharStyle() const { return first_run_ ? first_run_->CharStyle() : nullptr; }
  bool IsAbsolute() const { return ParaStyle() && ParaStyle()->IsAbsolute(); }
  /// Space before in document units.
  int Dyabefore() const { return _W_PARA_STYLE::dyaBeforeOf(this, ParaStyle()); }

  void SetNumbering(Ref<_W_Numbering> numbering) { numbering_ = std::move(numbering); }
  _W_Numbering* Numbering() const { return numbering_.get(); }

  // Bar tabs, filled by layout.
  void AllocBarPos(int n, int* err);
  void SetBarPos(int i, int pos) {
    if (i >= 0 && i < bar_pos_.Size()) bar_pos_[i] = pos;
  }
  int BarPos(int i) const { return i >= 0 && i < bar_pos_.Size() ? bar_pos_[i] : 0; }
  int BarCount() const { return bar_pos_.Size(); }

  // Lines, document units, measured from the top of the first line.
  _W_LINE_REC* Line() const { return lines_.First(); }
  _W_LINE_REC* LastLine() const { return lines_.Last(); }
  void AddLine(Owned<_W_LINE_REC> line);
  _W_LINE_REC* GetLineInfo(int y) const { return lines_.LineAt(y); }
  _W_LINE_REC* GetEndLineInfo(int y) const { return lines_.LineContaining(y); }
  /// The line's top with the space before; 0 for the first line, -1 for a foreign line.
  int LinePos(const _W_LINE_REC* line) const;
  /// The first and last lines of the part [from, to) of the paragraph (offsets with the space
  /// before; `to` -1 for the rest), as a column or cell that shows that part draws them.
  void ShownLines(int from, int to, _W_LINE_REC** first, _W_LINE_REC** last) const;
  bool IsLine(const _W_LINE_REC* line) const { return lines_.Contains(line); }
  int Width() const { return lines_.Width(); }
  /// Keeps the lines above `y` (the space before taken off first) and frees the rest.
  void DeleteLines(int y);

  int32_t number_indent = -1;  // left indent of the list number, set by layout

 private:
  void TakeRun(_W_BASE_CHAR* run);
  /// `at`, or the paragraph mark's offset when (run, at) is the slice's end just after it.
  int AimBeforeMark(const _W_BASE_CHAR* run, int at) const;
  /// Where (run, at) stands in the slice: its slice index, or -1 outside.
  int SliceIndex(const _W_BASE_CHAR* run, int at) const;
  /// Moves the offsets at or after (run, at) of the paragraphs after this one that begin in
  /// `run` by `delta`.
  void ShiftFollowers(const _W_BASE_CHAR* run, int at, int delta);
  /// Removes characters [from, to) (slice indexes, the mark not spared) from the text runs.
  void RemoveRange(int from, int to);
  bool HoldsRun(const _W_BASE_CHAR* run) const;
  /// After `run` was cut at `at` into it and `tail`: moves this slice's ends and references.
  void MoveToTail(_W_BASE_CHAR* run, int at, _W_BASE_CHAR* tail);

  _W_BASE_CHAR* first_run_ = nullptr;
  _W_BASE_CHAR* last_run_ = nullptr;
  int32_t first_offset_ = -1;
  int32_t end_offset_ = -1;
  int32_t length_ = 0;
  Ref<_W_Numbering> numbering_;
  Array<int32_t> bar_pos_;
  _W_LINE_CHAIN lines_;
};

/// Whether `para` lies in the chain from `first` to `last` (last null: to the chain's end).
bool Para_InRange(const _W_BASE_PARA* first, const _W_BASE_PARA* last, const _W_BASE_PARA* para);

/// Sums over first..last of laid-out heights, from `from` in the first node and up to `to` in the
/// last (-1: all of it); negative parts count 0.
int Para_Height(const _W_BASE_PARA* first, int from, const _W_BASE_PARA* last, int to);

/// The laid-out height of first..last (null: to the chain's end) without the empty paragraphs
/// that close it: they hold only a paragraph mark and show nothing. Negative heights count 0.
int ContentHeight(const _W_BASE_PARA* first, const _W_BASE_PARA* last);

/// One story: a chain of paragraph nodes over a chain of runs.
class _W_TEXT_AREA final : public _REF_CLASS {
 public:
  static Ref<_W_TEXT_AREA> New(void* app, int kind, int* err) { return Make<_W_TEXT_AREA>(app, err, kind); }
  void Construct(int kind, int* err) { kind_ = kind; }
  void destruct() override;

  int Kind() const { return kind_; }
  _W_BASE_PARA* FirstPara() const { return paras_.First(); }
  _W_BASE_PARA* LastPara() const { return paras_.Last(); }
  _W_BASE_CHAR* FirstRun() const { return first_run_; }
  _W_BASE_CHAR* LastRun() const { return last_run_; }

  /// Links `run` (in no chain) at the end of the run chain and takes a reference on it. The story
  /// keeps every run until it is freed, so neighbours never link to a freed run.
  void AppendRun(_W_BASE_CHAR* run);
  /// Links `para` (in no chain) at the end of the paragraph chain and takes a reference on it.
  void AppendPara(_W_BASE_PARA* para) { paras_.Append(para); }
  /// Moves the runs and paragraphs of `other` to the end of this story, leaving it empty. Only
  /// when no paragraph of this story is still being written: its slice would take in the runs.
  void AppendStory(_W_TEXT_AREA* other);
  /// Links `para` (in no chain) after `after`, a paragraph of this story.
  void InsertParaAfter(_W_BASE_PARA* after, _W_BASE_PARA* para) { paras_.InsertAfter(after, para); }
  WParaChain* Paras() { return &paras_; }
  /// Links `run` (in no chain) after `after`, a run of this story (null: at the head), and takes
  /// a reference on it; answers `run`.
  _W_BASE_CHAR* LinkNext(_W_BASE_CHAR* after, _W_BASE_CHAR* run);
  /// Links `run` (in no chain) before `before`, a run of this story.
  void InsertLink(_W_BASE_CHAR* before, _W_BASE_CHAR* run);
  /// Unlinks first..last (runs of this story in that order), closing the gap, and releases the
  /// story's references. ERR_FAILED, with nothing changed, while a paragraph holds one of them:
  /// its slice would walk off the chain.
  void Unlinks(_W_BASE_CHAR* first, _W_BASE_CHAR* last, int* err);
  /// Splits text run `run` of this story at `at` (when `at` > 0 or `force`): a new run of the
  /// same kind and properties, CP -1, takes [at, length) and follows it. Answers the new run, else
  /// `run`. ERR_FAILED for a run that a paragraph holds already: readers split before assigning.
  _W_BASE_CHAR* BreakRun(_W_TEXT_CHAR* run, int at, int* err, bool force);

 private:
  int kind_ = 0;
  WParaChain paras_;
  _W_BASE_CHAR* first_run_ = nullptr;
  _W_BASE_CHAR* last_run_ = nullptr;
};

/// Story kinds, as the readers number them.
enum WStoryKind : int {
  kStoryMain = 0,
  kStoryFootnotes = 1,
  kStoryEndnotes = 2,
  kStoryHeaders = 3,
  kStoryComments = 4,
  kStoryTextBoxes = 5,
  kStoryHeaderTextBoxes = 6,
  kStoryCount = 7,
};

}  // namespace zq
