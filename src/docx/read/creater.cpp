/*
 * Builds paragraphs between `BeginPara` and `EndPara`: characters go into a run, the position
 * moves by what the run gained, and that slice of the run is assigned to the paragraph. Plain text
 * keeps extending `open_run_` while style, story and storage kind allow; special characters,
 * absolute tabs and bookmarks close it and take runs of their own. A child creater carries the
 * position on for nested text and returns it when freed, so the two must not write in turns.
 */
#include "docx/read/creater.h"

#include "ooxml/xml/element.h"
#include "word/model/document.h"

namespace zq {

void _W_Char_Creater::Construct(_W_DOCUMENT* doc, _W_TEXT_AREA* story, int start, int end, int* err) {
  doc_ = doc;
  story_ = story;
  position_ = start;
  end_ = end;
  comments_.SetApp(app());
}

void _W_Char_Creater::destruct() {
  // Replaces the parent's position whatever it is by now, so the parent must write nothing while
  // the child lives, and must outlive it unless `Detach` was called.
  if (parent_) parent_->position_ = position_;
  para_.reset();
  comments_.Clear();
}

Owned<_W_Char_Creater> _W_Char_Creater::CreateChild(_W_TEXT_AREA* story, int* err) {
  Owned<_W_Char_Creater> child = New(app(), doc_, story ? story : story_, position_, end_, err);
  if (!child) return child;
  child->parent_ = this;
  // A child writing into another story leaves this run last in its own, so the `LastRun` test in
  // `RunFor` would not notice the gap in positions.
  CloseRun();
  return child;
}

bool _W_Char_Creater::Advance(int n, int* err) {
  // The sum is taken in 64 bits because positions near 2000000000 leave little room in an int.
  // `end_` is exclusive: the body's last character may take 999999999, leaving the position at
  // 1000000000.
  if (int64_t{position_} + n > end_) return Fail(err, ERR_CORRUPT, false);
  position_ += n;
  return true;
}

Ref<_W_TEXT_PARA> _W_Char_Creater::BeginPara(Ref<_W_PARA_STYLE> props, int* err) {
  CloseRun();
  para_ = _W_TEXT_PARA::New(app(), std::move(props), err);
  if (para_) para_->first_cp = position_;
  return para_;
}

void _W_Char_Creater::Append(_W_BASE_CHAR* run, int from, int to) {
  if (para_) para_->AssignText(run, from, to);
}

Ref<_W_TEXT_PARA> _W_Char_Creater::EndPara(_W_CHAR_STYLE* mark_props, uint16_t mark, int* err) {
  if (!para_) return Fail(err, ERR_FAILED, nullptr);
  CloseRun();
  Ref<_W_TEXT_CHAR> run = _W_TEXT_CHAR::New(app(), Ref<_W_CHAR_STYLE>(mark_props), position_, err);
  if (run) run->CreateStr(kStrUnicode, err);
  if (!*err) run->AddChar(mark, err);
  if (!*err && Advance(1, err)) {
    story_->AppendRun(run.get());
    Append(run.get(), 0, 1);
  }
  CloseRun();
  Ref<_W_TEXT_PARA> done = std::move(para_);
  if (*err) return nullptr;
  // One past the mark: a paragraph begun at 100 with three characters has its mark at 103 and ends
  // at 104.
  done->end_cp = position_;
  return done;
}

Ref<_W_TABLE_PARA> _W_Char_Creater::CreateTablePara(Ref<_W_PARA_STYLE> props, int* err) {
  Ref<_W_TABLE_PARA> row = _W_TABLE_PARA::New(app(), std::move(props), err);
  if (row) row->first_cp = position_;
  return row;
}

namespace {

/// Whether UTF-8 `text` holds only characters below 256, which a byte run keeps.
bool IsLatin1(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (c < 0x80) continue;
    // Lead bytes C2 and C3 cover U+0080 to U+00FF; a higher lead byte, or a lead byte with nothing
    // after it, sends the text to a Unicode run.
    if ((c != 0xC2 && c != 0xC3) || i + 1 >= text.size()) return false;
    ++i;
  }
  return true;
}

}  // namespace

_W_TEXT_CHAR* _W_Char_Creater::RunFor(_W_CHAR_STYLE* props, int kind, int* err) {
  if (!para_) return Fail(err, ERR_FAILED, nullptr);
  // Styles are compared by address, so equal properties share a run only when interned to one
  // record. Byte text may join a Unicode run, but Unicode text cannot join a byte run.
  if (open_run_ && open_run_->CharStyle() == props && story_->LastRun() == open_run_ &&
      (kind == kStrBytes || open_run_->Text()->Type() == kStrUnicode)) {
    return open_run_;
  }
  Ref<_W_TEXT_CHAR> run = _W_TEXT_CHAR::New(app(), Ref<_W_CHAR_STYLE>(props), position_, err);
  if (run) run->CreateStr(kind, err);
  if (*err) return nullptr;
  story_->AppendRun(run.get());
  open_run_ = run.get();
  return open_run_;
}

void _W_Char_Creater::AddText(_W_CHAR_STYLE* props, std::string_view utf8, int* err) {
  if (utf8.empty()) return;
  // Text of the Latin-1 range is kept in bytes: most documents need half the memory.
  const bool bytes = IsLatin1(utf8);
  _W_TEXT_CHAR* run = RunFor(props, bytes ? kStrBytes : kStrUnicode, err);
  if (!run) return;
  const int before = run->Length();
  const std::span<const uint8_t> in(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
  // Asks the run, not `bytes`: Latin-1 text may have been given an open Unicode run.
  if (run->Text()->Type() == kStrBytes) {
    for (size_t i = 0; i < in.size() && !*err; ++i) {
      const uint8_t c = in[i];
      if (c < 0x80) {
        run->Text()->Add(c, err);
      } else if (i + 1 < in.size()) {
        // For example C3 A9 gives (3 << 6) | 0x29 = 0xE9, one stored character from two bytes.
        run->Text()->Add(((c & 0x1F) << 6) | (in[++i] & 0x3F), err);
      }
    }
  } else {
    AppendUtf8(run->Text(), in, err);
  }
  if (*err) return;
  // Positions count stored characters, not UTF-8 bytes, and the run may already have held text
  // before this call.
  const int added = run->Length() - before;
  if (!Advance(added, err)) return;
  Append(run, before, before + added);
}

void _W_Char_Creater::AddChar(_W_CHAR_STYLE* props, uint16_t code, int* err) {
  _W_TEXT_CHAR* run = RunFor(props, code < 256 ? kStrBytes : kStrUnicode, err);
  if (!run) return;
  const int before = run->Length();
  run->AddChar(code, err);
  if (*err || !Advance(1, err)) return;
  Append(run, before, before + 1);
}

_W_SPEC_CHAR* _W_Char_Creater::AddSpecial(_W_CHAR_STYLE* props, uint16_t code, int* err) {
  if (!para_) return Fail(err, ERR_FAILED, nullptr);
  CloseRun();
  Ref<_W_SPEC_CHAR> run = _W_SPEC_CHAR::New(app(), Ref<_W_CHAR_STYLE>(props), position_, err);
  if (run) run->CreateStr(kStrBytes, err);
  if (!*err) run->AddChar(code, err);
  if (*err || !Advance(1, err)) return nullptr;
  story_->AppendRun(run.get());
  Append(run.get(), 0, 1);
  return run.get();
}

void _W_Char_Creater::AddAbsoluteTab(_W_CHAR_STYLE* props, WTabSpec tab, int* err) {
  if (!para_) return Fail(err, ERR_FAILED);
  CloseRun();
  Ref<_W_TAB_CHAR> run = _W_TAB_CHAR::New(app(), Ref<_W_CHAR_STYLE>(props), position_, err);
  if (run) run->CreateStr(kStrBytes, err);
  if (!*err) run->AddChar(kCharTab, err);
  if (*err || !Advance(1, err)) return;
  run->tab = tab;
  story_->AppendRun(run.get());
  Append(run.get(), 0, 1);
}

void _W_Char_Creater::AddBookmark(_W_CHAR_STYLE* props, Ref<_STRING> name, int* err) {
  if (!para_) return Fail(err, ERR_FAILED);
  CloseRun();
  Ref<_W_BMK_CHAR> run = _W_BMK_CHAR::New(app(), Ref<_W_CHAR_STYLE>(props), position_, std::move(name), err);
  if (*err) return;
  story_->AppendRun(run.get());
  // An empty slice, with no `Advance`: a bookmark at 50 shares position 50 with the character
  // written next.
  Append(run.get(), 0, 0);
}

void _W_Char_Creater::CommentRangeStart(int id, int* err) {
  comments_.Put(id, WCommentRange{position_, -1}, err);
}

void _W_Char_Creater::CommentRangeEnd(int id) {
  // Exclusive end: three characters commented from 10 give 10 to 13. An id that was never started
  // is ignored.
  if (WCommentRange* range = comments_.Find(id)) range->end = position_;
}

bool _W_Char_Creater::TakeCommentRange(int id, WCommentRange* range) {
  const WCommentRange* found = comments_.Find(id);
  if (!found) return false;
  *range = *found;
  // Removed only after the copy, since `found` points into the map. A range whose end was not met
  // is handed out with end -1.
  comments_.Remove(id);
  return true;
}

}  // namespace zq
