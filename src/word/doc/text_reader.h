// `_W_TEXT_READER`: reads one story of a Word 97-2003 file into the model. It walks the story's
// characters in CP order, takes paragraph and character properties where their byte ranges
// change, and builds paragraphs, runs, bookmark marks and, from the paragraphs' table depth, the
// nested rows and cells of tables.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "word/model/document.h"
#include "word/model/table_nodes.h"

namespace zq {

class _W_DOC;

/// One table depth of the paragraph builder: the cell being filled and the cells completed for
/// the row being built. Depth 0 is the story itself.
class _W_PARA_Hcy final : public _BASE_CLASS {
 public:
  static Owned<_W_PARA_Hcy> New(void* app, int depth, int* err) { return Make<_W_PARA_Hcy>(app, err, depth); }
  void Construct(int depth_value, int* err) {
    depth = depth_value;
    cells.SetApp(app());
  }

  int depth = 0;
  Ref<_W_CELL_PARA> open_cell;      // the cell being filled
  Array<Ref<_W_CELL_PARA>> cells;   // completed cells of the row being built
  _W_BASE_PARA* current = nullptr;  // last node linked at this depth (lives in its chain)
};

class _W_TEXT_READER final : public _BASE_CLASS {
 public:
  static Owned<_W_TEXT_READER> New(void* app, _W_DOC* reader, int kind, int first_cp, int length, int* err) {
    return Make<_W_TEXT_READER>(app, err, reader, kind, first_cp, length);
  }
  void Construct(_W_DOC* reader, int kind, int first_cp, int length, int* err);

  /// Reads up to `count` characters from the current CP; answers how many were read.
  int Read(int count, int* err);
  /// Reads characters [from, to) of the story (absolute CPs), moving the current CP there first.
  int ReadRange(int from, int to, int* err);

  int Kind() const { return kind_; }
  int FirstCp() const { return first_cp_; }
  int EndCp() const { return end_cp_; }
  int CurrentCp() const { return cp_; }
  bool AtEnd() const { return cp_ >= end_cp_; }
  /// The paragraph being filled at the story level; none inside a table.
  _W_BASE_PARA* CurrentPara() const;
  /// The run that characters are appended to.
  _W_BASE_CHAR* CurrentRun() const { return run_.get(); }
  _W_TEXT_AREA* Story() const { return story_.get(); }

 private:
  void StartParagraph(int cp, uint32_t fc, int* err);
  void StartRun(int cp, uint32_t fc, int width, int* err);
  void AddBookmark(int cp, int* err);
  bool NeedsNewParagraph(int cp) const;
  /// The file position of the mark that ends the paragraph beginning at `cp`; false when the
  /// paragraph has none before its section or story ends.
  bool ParagraphMarkFc(int cp, uint32_t* fc) const;
  void SetDepth(int depth, int* err);
  void LinkAt(int depth, _W_BASE_PARA* para, int* err);
  void CloseCell(_W_PARA_Hcy* level, bool force, int* err);
  void EndRow(_W_PARA_Hcy* level, Ref<_W_PARA_STYLE> props, int cp, int* err);
  void AppendChar(uint16_t ch, int* err);
  /// A note's own mark whose properties leave it on the base line, under a character style other
  /// than the note reference style (some writers give it one of their own), takes that style's
  /// script position, so that it stands raised like the reference in the text.
  void RaiseNoteMark(int* err);
  Ref<_W_PARA_STYLE> ParaStyleAt(uint32_t fc, int* err);
  Ref<_W_CHAR_STYLE> CharStyleAt(uint32_t fc, int* err);

  _W_DOC* reader_ = nullptr;
  _W_DOCUMENT* doc_ = nullptr;
  Ref<_W_TEXT_AREA> story_;
  int kind_ = 0;
  int first_cp_ = 0, end_cp_ = 0, cp_ = 0;
  Array<Owned<_W_PARA_Hcy>> levels_;
  Ref<_W_TEXT_PARA> para_;  // the paragraph being filled, any depth
  Ref<_W_PARA_STYLE> para_props_;
  uint32_t para_fc_ = 0, para_fc_end_ = 0;  // bytes the paragraph properties hold for
  bool para_by_mark_ = false;               // the properties are those of the paragraph's mark
  bool para_open_ = false;
  Ref<_W_BASE_CHAR> run_;
  uint32_t run_fc_end_ = 0;
  uint32_t run_fc_ = 0;
  int run_piece_ = -1;
  uint16_t last_char_ = 0;
  HashMap<uint64_t, Ref<_W_CHAR_STYLE>> char_cache_;
  int char_cache_page_ = -1;
};

}  // namespace zq
