#include "word/doc/text_reader.h"

#include <algorithm>

#include "base/limits.h"
#include "word/doc/doc_reader.h"
#include "word/doc/sprm.h"

namespace zq {
namespace {

constexpr uint16_t kSprmCIstd = 0x4A30;

/// The table depth a paragraph's properties state.
int DepthOf(const _W_PARA_STYLE* props) {
  if (!props) return 0;
  if (props->itap > 0) return props->itap > limits::kTableDepth ? limits::kTableDepth : props->itap;
  return props->Has(kPapInTable) ? 1 : 0;
}

}  // namespace

void _W_TEXT_READER::Construct(_W_DOC* reader, int kind, int first_cp, int length, int* err) {
  reader_ = reader;
  doc_ = reader->Document();
  kind_ = kind;
  first_cp_ = cp_ = first_cp;
  end_cp_ = first_cp + (length > 0 ? length : 0);
  story_ = Ref<_W_TEXT_AREA>(doc_->Story(kind));
  levels_.SetApp(app());
  char_cache_.SetApp(app());
  Owned<_W_PARA_Hcy> top = _W_PARA_Hcy::New(app(), 0, err);
  if (!*err) levels_.Add(std::move(top), err);
}

_W_BASE_PARA* _W_TEXT_READER::CurrentPara() const { return levels_.Size() == 1 ? para_.get() : nullptr; }

bool _W_TEXT_READER::NeedsNewParagraph(int cp) const {
  if (!para_open_ || last_char_ == kCharParaMark || last_char_ == kCharCellMark) return true;
  if (kind_ == kStoryMain && cp > first_cp_) {
    // Every section begins a paragraph of its own.
    const _W_SEC_SHEET* section = doc_->SectionOfCp(cp);
    if (section && section->start_cp == cp) return true;
  }
  return false;
}

bool _W_TEXT_READER::ParagraphMarkFc(int cp, uint32_t* fc) const {
  const _W_Clx* clx = reader_->Clx();
  StreamWindow& main = reader_->ScanWindow();
  int limit = end_cp_;
  if (kind_ == kStoryMain) {
    const _W_SEC_SHEET* section = doc_->SectionOfCp(cp);
    if (section && section->end_cp < limit) limit = section->end_cp;
  }
  while (cp < limit) {
    const int i = clx->Find(cp);
    if (i < 0) return false;
    const WPiece& p = clx->At(i);
    const int stop = std::min(p.cp_end, limit);
    for (; cp < stop; ++cp) {
      const int64_t at = int64_t{p.fc} + int64_t{cp - p.cp} * p.width;
      if (!main.Holds(at, p.width)) return false;
      int status = ERR_OK;
      const std::span<const uint8_t> b = main.Bytes(at, p.width, &status);
      if (status) return false;
      const uint16_t ch = p.width == 2 ? static_cast<uint16_t>(b[0] | (b[1] << 8)) : b[0];
      if (ch == kCharParaMark || ch == kCharCellMark) {
        *fc = static_cast<uint32_t>(at);
        return true;
      }
    }
  }
  return false;
}

Ref<_W_PARA_STYLE> _W_TEXT_READER::ParaStyleAt(uint32_t fc, int* err) {
  WFkpRun run;
  const bool found = reader_->PapSheet() && reader_->PapSheet()->Locate(reader_->MainWindow(), fc, &run, err);
  if (*err) return nullptr;
  int istd = 0;
  if (found) {
    // A page entry without properties (offset 0) names no style: the defaults hold, not Normal's.
    istd = run.istd;
    para_fc_ = run.fc;
    para_fc_end_ = run.fc_end;
  } else {
    // Text outside every page: the current style holds to the end of the piece.
    istd = para_props_ ? para_props_->istd : 0;
    const int i = reader_->Clx()->Find(cp_);
    para_fc_ = fc;
    para_fc_end_ = i >= 0 ? static_cast<uint32_t>(reader_->Clx()->At(i).FcEnd()) : fc + 1;
  }
  const _W_STYLE_SHEET* style = doc_->StyleAt(istd);
  Ref<_W_PARA_STYLE> props =
      style && style->ParaStyle() ? style->ParaStyle()->CloneRecord(err) : _W_PARA_STYLE::New(app(), err);
  if (*err) return nullptr;
  Ref<_W_TABLE_STYLE> table =
      style && style->TableStyle() ? style->TableStyle()->Clone(err) : _W_TABLE_STYLE::New(app(), err);
  if (*err) return nullptr;
  props->istd = istd;
  props->grfPos = 0;
  _W_SPRM::ParseParaAndTable(doc_, run.grpprl, props.get(), table.get(), err);
  if (!*err && props->fcHugePapx >= 0) {
    // A large block of modifiers kept in the data stream.
    StreamWindow& data = reader_->DataWindow(err);
    const int64_t at = props->fcHugePapx;
    if (!*err && data.Holds(at, 2)) {
      const int size = ByteCursor(data.Bytes(at, 2, err)).U16();
      if (!*err && data.Holds(at + 2, size))
        _W_SPRM::ParseParaAndTable(doc_, data.Bytes(at + 2, size, err), props.get(), table.get(), err);
    }
    props->fcHugePapx = -1;
  }
  if (!*err) {
    // The piece that holds the paragraph's last byte may add modifiers of its own.
    const int piece = reader_->Clx()->PieceOfFcEnd(para_fc_end_);
    if (piece >= 0)
      _W_SPRM::ParseParaAndTable(doc_, reader_->Clx()->PrcOf(reader_->Clx()->At(piece)), props.get(),
                                 table.get(), err);
  }
  if (*err) return nullptr;
  if (props->IsTableRow()) props->SetTableStyle(doc_->InternTable(table.get()));
  return doc_->InternPara(props.get());
}

Ref<_W_CHAR_STYLE> _W_TEXT_READER::CharStyleAt(uint32_t fc, int* err) {
  WFkpRun run;
  const bool found = reader_->ChpSheet() && reader_->ChpSheet()->Locate(reader_->MainWindow(), fc, &run, err);
  if (*err) return nullptr;
  const int para_istd = para_props_ ? para_props_->istd : 0;
  // The piece that holds the text may carry modifiers of its own (files saved by appending edits).
  const _W_Clx* clx = reader_->Clx();
  const int piece_at = clx->Find(cp_);
  const WPiece* piece = piece_at >= 0 ? &clx->At(piece_at) : nullptr;
  const std::span<const uint8_t> piece_sprms = piece ? clx->PrcOf(*piece) : std::span<const uint8_t>();
  const uint32_t piece_key = piece_sprms.empty() ? 0 : piece->prm;
  uint64_t key = 0;
  if (found) {
    run_fc_ = run.fc;
    run_fc_end_ = run.fc_end;
    if (run.page != char_cache_page_) {
      char_cache_.Clear();
      char_cache_page_ = run.page;
    }
    // A record depends on the page entry and on the paragraph style it is built on.
    key = (uint64_t{static_cast<uint32_t>(run.key)} << 32) | (piece_key << 16) |
          static_cast<uint32_t>(para_istd & 0xFFFF);
    if (Ref<_W_CHAR_STYLE>* cached = char_cache_.Find(key)) return *cached;
  } else {
    // Text outside every page keeps the paragraph's run properties up to where a page begins
    // (ending reading here would drop the rest of the document).
    run_fc_ = fc;
    run_fc_end_ = piece ? static_cast<uint32_t>(piece->FcEnd()) : fc + 1;
    if (reader_->ChpSheet()) run_fc_end_ = reader_->ChpSheet()->NextCoveredFc(fc, run_fc_end_);
  }
  const _W_STYLE_SHEET* style = doc_->StyleAt(para_istd);
  Ref<_W_CHAR_STYLE> props = style && style->CharStyle() ? style->CharStyle()->CloneRecord(err)
                                                         : doc_->BaseCStyle()->CloneRecord(err);
  if (*err) return nullptr;
  props->istd = 10;  // the default paragraph font until a character style is named
  WSprm named;
  const bool has_named =
      QuerySprm(run.grpprl, kSprmCIstd, &named) || QuerySprm(piece_sprms, kSprmCIstd, &named);
  if (has_named && named.operand.size() >= 2) {
    const int istd = ByteCursor(named.operand).U16();
    ApplyCharStyleChain(doc_, reader_->StyleChpx(), istd, props.get(), err);
  }
  if (*err) return nullptr;
  Ref<_W_CHAR_STYLE> base = props->CloneRecord(err);
  if (*err) return nullptr;
  _W_SPRM::ParseCharStyle(doc_, run.grpprl, props.get(), base.get(), err);
  if (!*err && !piece_sprms.empty()) _W_SPRM::ParseCharStyle(doc_, piece_sprms, props.get(), base.get(), err);
  if (*err) return nullptr;
  Ref<_W_CHAR_STYLE> interned = doc_->InternChar(props.get());
  if (found) char_cache_.Put(key, interned, err);
  return interned;
}

void _W_TEXT_READER::LinkAt(int depth, _W_BASE_PARA* para, int* err) {
  if (depth <= 0) {
    story_->AppendPara(para);
    levels_[0]->current = para;
    return;
  }
  _W_PARA_Hcy* level = levels_[depth].get();
  if (!level->open_cell) {
    level->open_cell = _W_CELL_PARA::New(app(), err);
    if (*err) return;
    level->open_cell->first_cp = para->first_cp;
  }
  level->open_cell->AppendPara(para);
  level->open_cell->end_cp = para->end_cp;
  level->current = para;
}

void _W_TEXT_READER::CloseCell(_W_PARA_Hcy* level, bool force, int* err) {
  // Only the paragraph just read at this depth can close its cell.
  if (!level->open_cell || (!force && (!para_ || level->current != para_.get()))) return;
  const bool ends_cell = last_char_ == kCharCellMark ||
                         (para_props_ && para_props_->Has(kPapInnerTableCell) && last_char_ == kCharParaMark);
  if (!force && !ends_cell) return;
  _W_BASE_PARA* last = level->open_cell->LastPara();
  if (last) level->open_cell->end_cp = last->end_cp;
  level->cells.Add(std::move(level->open_cell), err);
}

void _W_TEXT_READER::EndRow(_W_PARA_Hcy* level, Ref<_W_PARA_STYLE> props, int cp, int* err) {
  CloseCell(level, true, err);
  if (*err || level->cells.Empty()) return;
  Ref<_W_TABLE_PARA> row = _W_TABLE_PARA::New(app(), props, err);
  if (*err) return;
  row->first_cp = level->cells[0]->first_cp;
  row->end_cp = cp + 1;
  const _W_TABLE_STYLE* table = props ? props->TableStyle() : nullptr;
  for (int i = 0; i < level->cells.Size(); ++i) {
    _W_CELL_PARA* cell = level->cells[i].get();
    if (table) cell->SetTC(Ref<_W_TC>(doc_->TcAt(table->TcAt(i))));
    row->AppendCell(cell);
  }
  row->SetCellPara();
  level->cells.Clear();
  LinkAt(level->depth - 1, row.get(), err);
}

void _W_TEXT_READER::SetDepth(int depth, int* err) {
  while (levels_.Size() - 1 < depth && !*err) {
    Owned<_W_PARA_Hcy> level = _W_PARA_Hcy::New(app(), levels_.Size(), err);
    if (!*err) levels_.Add(std::move(level), err);
  }
  while (levels_.Size() - 1 > depth && !*err) {
    // Leaving a table depth: a row that never got its end mark still keeps its text.
    _W_PARA_Hcy* level = levels_.Last().get();
    if (level->open_cell || !level->cells.Empty()) EndRow(level, para_props_, cp_ - 1, err);
    levels_.Pop();
  }
}

void _W_TEXT_READER::StartParagraph(int cp, uint32_t fc, int* err) {
  // A paragraph has the properties of its mark. Its first characters may lie in another piece
  // (files saved by appending edits), whose page entries belong to other paragraphs.
  uint32_t mark_fc = fc;
  para_by_mark_ = ParagraphMarkFc(cp, &mark_fc);
  Ref<_W_PARA_STYLE> props = ParaStyleAt(mark_fc, err);
  if (para_by_mark_ && *err && *err != ERR_NO_MEMORY) {
    // A damaged page entry at the mark: the paragraph's first character still has one.
    para_by_mark_ = false;
    props = ParaStyleAt(fc, err);
  }
  if (*err) return;
  const int depth = DepthOf(props.get());
  if (depth != levels_.Size() - 1) {
    // Close the cell of the paragraph before at its depth, whether this paragraph leaves the
    // depth or opens a nested table in the next cell.
    CloseCell(levels_.Last().get(), false, err);
  }
  SetDepth(depth, err);
  if (*err) return;
  _W_PARA_Hcy* level = levels_[depth].get();
  if (depth > 0) CloseCell(level, false, err);
  if (*err) return;
  para_open_ = true;
  last_char_ = 0;
  if (depth > 0 && props->IsTableRow() && (level->open_cell || !level->cells.Empty())) {
    // The row mark: its character belongs to the row, not to a paragraph.
    para_props_ = props;
    EndRow(level, props, cp, err);
    para_.reset();
    return;
  }
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(app(), props, err);
  if (*err) return;
  para->first_cp = para->end_cp = cp;
  LinkAt(depth, para.get(), err);
  para_ = std::move(para);
  para_props_ = std::move(props);
}

void _W_TEXT_READER::StartRun(int cp, uint32_t fc, int width, int* err) {
  Ref<_W_CHAR_STYLE> props = CharStyleAt(fc, err);
  if (*err) return;
  Ref<_W_BASE_CHAR> run;
  if (props->fSpec)
    run = _W_SPEC_CHAR::New(app(), props, cp, err);
  else
    run = _W_TEXT_CHAR::New(app(), props, cp, err);
  if (*err) return;
  run->CreateStr(kStrUnicode, err);
  if (*err) return;
  story_->AppendRun(run.get());
  // The run left behind is complete: its text keeps no room to grow.
  if (run_) run_->Pack();
  run_ = std::move(run);
  (void)width;
}

void _W_TEXT_READER::AddBookmark(int cp, int* err) {
  // Bookmark positions count over all stories, so notes, headers and text boxes hold marks too.
  _W_BOOKMARK* marks = doc_->Bookmarks();
  if (!marks || !marks->Count()) return;
  const WBookmark* first = marks->QueryBookmark(cp);
  if (!first) return;
  bool added = false;
  // The lookup answers the first mark at `cp`; the others starting there follow it.
  for (int i = static_cast<int>(first - marks->At(0)); i < marks->Count() && marks->At(i)->start_cp == cp;
       ++i) {
    const WBookmark* mark = marks->At(i);
    Ref<_W_CHAR_STYLE> props(run_ ? run_->CharStyle() : doc_->BaseCStyle());
    Ref<_W_BMK_CHAR> bmk = _W_BMK_CHAR::New(app(), props, cp, mark->name, err);
    if (*err) return;
    story_->AppendRun(bmk.get());
    if (para_) para_->AssignText(bmk.get(), 0, 0);
    added = true;
  }
  if (added && run_) {
    run_->Pack();
    run_.reset();  // the text goes on in a run after the marks
  }
}

void _W_TEXT_READER::RaiseNoteMark(int* err) {
  *err = ERR_OK;
  const WStyleChpx& styles = reader_->StyleChpx();
  const int reference = kind_ == kStoryFootnotes  ? styles.footnote_reference
                        : kind_ == kStoryEndnotes ? styles.endnote_reference
                                                  : -1;
  const _W_CHAR_STYLE* props = run_->CharStyle();
  if (reference < 0 || !props || props->istd == reference || props->iss != 0 || props->hpsPos != 0) return;
  const _W_STYLE_SHEET* style = doc_->StyleAt(reference);
  const _W_CHAR_STYLE* raised_by = style ? style->CharStyle() : nullptr;
  if (!raised_by || raised_by->iss == 0) return;
  Ref<_W_CHAR_STYLE> raised = props->CloneRecord(err);
  if (*err) return;
  raised->iss = raised_by->iss;
  run_->SetCharStyle(doc_->InternChar(raised.get()));
}

void _W_TEXT_READER::AppendChar(uint16_t ch, int* err) {
  // A note's own mark, at the start of its run, stands raised as its reference does.
  if (ch == kSpecNoteNumber && run_->Length() == 0 && run_->CharStyle() && run_->CharStyle()->fSpec) {
    RaiseNoteMark(err);
    if (*err) return;
  }
  run_->AddChar(ch, err);
  if (*err) return;
  if (para_) {
    const int at = run_->Length();
    if (!para_->FirstRun()) para_->AssignBeginText(run_.get(), at - 1);
    para_->AssignEndText(run_.get(), at);
    _W_PARA_Hcy* level = levels_.Last().get();
    if (level->depth > 0 && level->open_cell) level->open_cell->end_cp = para_->end_cp;
  }
  last_char_ = ch;
}

int _W_TEXT_READER::Read(int count, int* err) {
  *err = ERR_OK;
  const _W_Clx* clx = reader_->Clx();
  StreamWindow& main = reader_->MainWindow();
  int n = 0;
  while (n < count && cp_ < end_cp_ && !*err) {
    int piece = clx->Find(cp_);
    if (piece < 0) piece = run_piece_;
    if (piece < 0) return Fail(err, ERR_CORRUPT, n);
    const WPiece& p = clx->At(piece);
    const int64_t fc64 = int64_t{p.fc} + int64_t{cp_ - p.cp} * p.width;
    if (!main.Holds(fc64, p.width)) return Fail(err, ERR_CORRUPT, n);
    const uint32_t fc = static_cast<uint32_t>(fc64);
    bool new_run = piece != run_piece_ || !run_ || fc < run_fc_ || fc >= run_fc_end_;
    const bool new_para = NeedsNewParagraph(cp_);
    if (new_para) {
      StartParagraph(cp_, fc, err);
      new_run = true;
    } else if (!para_by_mark_ && (fc < para_fc_ || fc >= para_fc_end_)) {
      Ref<_W_PARA_STYLE> props = ParaStyleAt(fc, err);
      if (!*err && props.get() != para_props_.get()) {
        if (para_) para_->SetParaStyle(props);
        para_props_ = std::move(props);
      }
    }
    if (*err) break;
    AddBookmark(cp_, err);
    if (*err) break;
    if (new_run || !run_) StartRun(cp_, fc, p.width, err);
    if (*err) break;
    run_piece_ = piece;
    // Fetched after the properties: their pages are read through the same window.
    const std::span<const uint8_t> b = main.Bytes(fc, p.width, err);
    if (*err) break;
    // The reader's converter of the piece's width: 8-bit pieces are in the document's code page.
    _BASE_BUFFER_TO_TEXT* text = reader_->GetTextParse(p.width);
    if (!text) return Fail(err, ERR_FAILED, n);
    const uint16_t ch = static_cast<uint16_t>(text->GetText(b.data(), 0));
    AppendChar(ch, err);
    if (*err) break;
    ++cp_;
    ++n;
  }
  // A table still open where the story ends keeps its text as rows of its own.
  if (!*err && cp_ >= end_cp_ && levels_.Size() > 1) SetDepth(0, err);
  return n;
}

int _W_TEXT_READER::ReadRange(int from, int to, int* err) {
  *err = ERR_OK;
  if (from < cp_ || to > end_cp_ || to <= from) return 0;
  cp_ = from;
  return Read(to - from, err);
}

}  // namespace zq
