// `_W_Char_Creater`: writes the text of one range of text positions into a story of the Word
// model. Every character it writes takes the next position; runs go onto the story's run chain
// (the story keeps them until it is freed) and into the paragraph being written.
//
// A creater owns no paragraphs: a finished paragraph is handed to whoever holds the block it
// belongs to (a section, a cell, a note, a header), so each chain has exactly one owner.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/containers/hash_map.h"
#include "base/objects/object.h"
#include "word/model/paragraphs.h"
#include "word/model/runs.h"
#include "word/model/table_nodes.h"

namespace zq {

class _W_DOCUMENT;

/// The four ranges of text positions, one per creater of the viewer.
enum WCreaterRange : int {
  kRangeBody = 0,       // main text and comments
  kRangeHeaders = 1,    // headers and footers
  kRangeNotes = 2,      // footnotes and endnotes
  kRangeTextBoxes = 3,  // text-box stories
  kRangeCount = 4,
};

inline constexpr int32_t kRangeStart[kRangeCount + 1] = {0, 1000000000, 1100000000, 1300000000, 2000000000};

/// A commented range while its end is not known yet.
struct WCommentRange {
  int32_t start = -1;
  int32_t end = -1;
};

class _W_Char_Creater final : public _BASE_CLASS {
 public:
  static Owned<_W_Char_Creater> New(void* app, _W_DOCUMENT* doc, _W_TEXT_AREA* story, int start, int end,
                                    int* err) {
    return Make<_W_Char_Creater>(app, err, doc, story, start, end);
  }
  void Construct(_W_DOCUMENT* doc, _W_TEXT_AREA* story, int start, int end, int* err);
  void destruct() override;

  _W_DOCUMENT* Document() const { return doc_; }
  _W_TEXT_AREA* Story() const { return story_; }
  /// Comments share the body's range but have a story of their own.
  void SetStory(_W_TEXT_AREA* story) {
    CloseRun();
    story_ = story;
  }
  /// Whether `run` is the text run being written (its text may still grow).
  bool IsOpenRun(const _W_BASE_CHAR* run) const { return run && run == open_run_; }
  /// The position the next character takes.
  int Position() const { return position_; }
  int RangeEnd() const { return end_; }

  /// A creater that goes on from this one's position in the same range, writing into `story`
  /// (null: this one's); when it is freed, its position is handed back. This creater's open
  /// run is closed, since its next character no longer follows it.
  Owned<_W_Char_Creater> CreateChild(_W_TEXT_AREA* story, int* err);
  /// Forgets the parent, which is being freed first: the position goes back to nobody.
  void Detach() { parent_ = nullptr; }

  // ---- Paragraphs

  /// Starts a text paragraph at the current position; what is written until `EndPara` goes
  /// into it. A paragraph still open is ended first.
  Ref<_W_TEXT_PARA> BeginPara(Ref<_W_PARA_STYLE> props, int* err);
  _W_TEXT_PARA* OpenPara() const { return para_.get(); }
  /// Writes the paragraph mark (`mark`, 13 for a plain paragraph) in `mark_props` and hands
  /// the finished paragraph over.
  Ref<_W_TEXT_PARA> EndPara(_W_CHAR_STYLE* mark_props, uint16_t mark, int* err);
  /// A table row starting at the current position; its end is set by `FinishRow`.
  Ref<_W_TABLE_PARA> CreateTablePara(Ref<_W_PARA_STYLE> props, int* err);
  void FinishRow(_W_TABLE_PARA* row) { row->end_cp = position_; }

  // ---- Characters; each needs an open paragraph (ERR_FAILED otherwise)

  /// Appends UTF-8 text; consecutive text in one style shares a run.
  void AddText(_W_CHAR_STYLE* props, std::string_view utf8, int* err);
  /// One character that layout reads as text (tab, line break, page break, hyphen).
  void AddChar(_W_CHAR_STYLE* props, uint16_t code, int* err);
  /// A special character (`WSpecCode`) in its own run, with the properties marked special.
  _W_SPEC_CHAR* AddSpecial(_W_CHAR_STYLE* props, uint16_t code, int* err);
  /// An absolute tab (character 9) with its alignment, reference and leader.
  void AddAbsoluteTab(_W_CHAR_STYLE* props, WTabSpec tab, int* err);
  /// A bookmark run: no character, only the name at the current position.
  void AddBookmark(_W_CHAR_STYLE* props, Ref<_STRING> name, int* err);

  /// A checked check box shows its mark before the next field separator or end, whichever
  /// run it is in.
  void SetCheckBox(bool checked) { check_box_ = checked; }
  bool TakeCheckBox() {
    const bool checked = check_box_;
    check_box_ = false;
    return checked;
  }

  // ---- Comment ranges

  void CommentRangeStart(int id, int* err);
  void CommentRangeEnd(int id);
  /// Removes the range of comment `id`; false when none was started.
  bool TakeCommentRange(int id, WCommentRange* range);

 private:
  /// Moves the position on by `n`; `ERR_CORRUPT` past the range's end.
  bool Advance(int n, int* err);
  /// The run text may be appended to: the paragraph's open text run in `props` when it can
  /// hold characters of `kind` (`WStrKind`), else a new one.
  _W_TEXT_CHAR* RunFor(_W_CHAR_STYLE* props, int kind, int* err);
  void Append(_W_BASE_CHAR* run, int from, int to);
  void CloseRun() { open_run_ = nullptr; }

  _W_DOCUMENT* doc_ = nullptr;
  _W_TEXT_AREA* story_ = nullptr;
  _W_Char_Creater* parent_ = nullptr;
  int32_t position_ = 0;
  int32_t end_ = 0;
  Ref<_W_TEXT_PARA> para_;
  _W_TEXT_CHAR* open_run_ = nullptr;  // held by the story
  HashMap<int32_t, WCommentRange> comments_;
  bool check_box_ = false;
};

}  // namespace zq
