// Notes of the section layout: footnotes at the foot of the column that holds their reference,
// endnotes queued and laid out as body text after their section or the document.
#include "word/pages/section_layout.h"

#include <algorithm>

#include "word/pages/block_layout.h"

namespace zq {

namespace {

/// The room a column needs below its text for a footnote block to open: its separator and a line.
constexpr int kNoteRoom = 187;
/// Endnote positions; a section's 255 takes the document's.
constexpr int kEndnotesAtSectionEnd = 0;
constexpr int kEndnotesAtDocumentEnd = 3;
constexpr int kNotSet = 255;
/// Footnote positions: at the column's foot, or right beneath its text.
constexpr int kNotesAtPageFoot = 1;
constexpr int kNotesBeneathText = 2;
/// Note numbering restarts (footnotes may restart per page, both kinds per section).
constexpr int kRestartSection = 1;
constexpr int kRestartPage = 2;
constexpr int kNoFormat = -1;
constexpr int kMaxNoteNumber = 32767;

}  // namespace

// ---- Endnotes ------------------------------------------------------------------------------

bool _W_Sec_Align::EndnotesEndSection() const {
  if (!sec_style_) return false;
  int position = kEndnotesAtDocumentEnd;
  if (sec_style_->epc != kNotSet)
    position = sec_style_->epc;
  else if (document_->Dop())
    position = document_->Dop()->epc;
  return position == kEndnotesAtSectionEnd;
}

bool _W_Sec_Align::StartEndnote(bool document_end) {
  int& next = endnote_next_[document_end ? 1 : 0];
  while (next < endnotes_.Size() && (endnote_doc_end_[next] != 0) != document_end) ++next;
  if (next >= endnotes_.Size() || !sec_ || !page_) return false;
  const int index = next++;
  _W_Footnote_Item* note = endnotes_[index].get();
  // The note's own mark shows its number and format: the reader answers them for its reference.
  bool endnote = false;
  if (_W_SOURCE* source = document_->Source()) source->NoteOfReference(endnote_refs_[index], &endnote);
  builder_->BeginStory();
  const bool first_of_run = !endnote_flow_;  // the first endnote after the text opens with a separator
  endnote_flow_ = true;
  para_ = note->First();
  flow_last_ = note->Last();
  para_y_ = 0;
  // The note's story is not the body's: its lines go in a column of their own, below what the
  // current column holds.
  int err = ERR_OK;
  if (para_ && column_) {
    DoneCurrentFtn();  // notes beneath the text come before the endnotes
    // As for a footnote, a column without room for the separator and a line breaks first, so
    // that the separator opens the notes where they stand.
    if (first_of_run) Check_ColumnYPos(kNoteRoom, &err);
    Ref<_PAGE_COLUMN> column;
    if (!err) column = _PAGE_COLUMN::New(app(), NextColumnIndex(), para_, 0, &err);
    if (!err) {
      column->x = column_->x;
      column->width = column_->width;
      column->y = column_->y + column_->usedHeight;
      column->height = std::max(0, column_->height - column_->usedHeight - ftn_reserve_);
      if (first_of_run && !IsVerticalText()) {
        column->separator = 1;
        column->y += kFootnoteSeparator;
        column->height = std::max(0, column->height - kFootnoteSeparator);
      }
      page_->Columns().Add(column.get(), &err);
    }
    if (err) {
      endnote_next_[0] = endnote_next_[1] = endnotes_.Size();  // out of memory: the notes stay out
      return false;
    }
    column_ = column.get();
    column_open_ = false;
    ftn_block_ = nullptr;
    ftn_reserve_ = 0;
  }
  sec_state_ = 1;
  para_state_ = para_ ? kParaStateNext : kParaStateDone;
  if (!para_) sec_state_ = 0;
  return true;
}

// ---- Note numbers --------------------------------------------------------------------------

void _W_Sec_Align::NumberNote(int cp) {
  bool endnote = false;
  WNoteRef* ref = document_->Footnotes().Find(cp);
  if (!ref) {
    ref = document_->Endnotes().Find(cp);
    endnote = ref != nullptr;
  }
  if (!ref || !ref->IsAutoNumbered() || ref->shown_number > 0 || !sec_style_) return;
  const _W_DOP* dop = document_->Dop();
  int restart = endnote ? sec_style_->rncEdn : sec_style_->rncFtn;
  if (restart == kNotSet) restart = dop ? (endnote ? dop->rncEdn : dop->rncFtn) : 0;
  int format = endnote ? sec_style_->nfcEdnRef : sec_style_->nfcFtnRef;
  if (format == kNoFormat && dop) format = endnote ? dop->nfcEdnRef : dop->nfcFtnRef;
  NoteCounters& c = note_counters_;
  int* counter = &c.footnote_document;
  if (endnote)
    counter = restart == kRestartSection ? &c.endnote_section : &c.endnote_document;
  else if (restart == kRestartSection)
    counter = &c.footnote_section;
  else if (restart == kRestartPage)
    counter = &c.footnote_page;
  // A restarted count begins at the document's first number, or the section's own for a count
  // by section: each reference's running number counts the whole document, so starting from it
  // would restart nothing.
  int first = dop ? (endnote ? dop->nEdn : dop->nFtn) : 1;
  const int section_first = endnote ? sec_style_->nEdn : sec_style_->nFtn;
  if (restart == kRestartSection && section_first > 0) first = section_first;
  *counter = *counter < 0 ? std::clamp(first, 1, kMaxNoteNumber) : std::min(*counter + 1, kMaxNoteNumber);
  ref->shown_number = *counter;
  ref->shown_format = std::max(format, 0);
}

// ---- Footnotes -----------------------------------------------------------------------------

void _W_Sec_Align::CreateFootnote(int cp, int* err) {
  *err = ERR_OK;
  // A footnote reference too near the column's foot for a first line of its note goes on in the
  // next column with its line, so that the note starts beside it.
  bool endnote = false;
  _W_SOURCE* source = document_->Source();
  const bool footnote = source && source->NoteOfReference(cp, &endnote) && !endnote;
  if (footnote && !absolute_para_ && !endnote_flow_ && column_ && !IsColumnEmpty() &&
      column_->usedHeight + ftn_reserve_ + kNoteRoom > FlowExtent()) {
    DoColumnBreak(err);
    if (*err) return;
  }
  // Numbered after that break, so that a count per page starts on the page the reference is on.
  if (!endnote_flow_) NumberNote(cp);
  pending_notes_.Add(cp, err);
}

void _W_Sec_Align::QueueEndnote(_W_Footnote_Item* note, int32_t cp, int* err) {
  // Where the note goes is the setting of the section that references it.
  endnote_refs_.Add(cp, err);
  if (!*err) endnote_doc_end_.Add(EndnotesEndSection() ? 0 : 1, err);
  if (!*err) endnotes_.Add(Ref<_W_Footnote_Item>(note), err);
  if (!*err) return;
  while (endnote_refs_.Size() > endnotes_.Size()) endnote_refs_.RemoveAt(endnote_refs_.Size() - 1);
  while (endnote_doc_end_.Size() > endnotes_.Size()) endnote_doc_end_.RemoveAt(endnote_doc_end_.Size() - 1);
}

void _W_Sec_Align::PlaceNotes(int* err) {
  for (int i = 0; i < pending_notes_.Size() && !*err; ++i) {
    bool endnote = false;
    _W_Footnote_Item* note =
        document_->Source() ? document_->Source()->NoteOfReference(pending_notes_[i], &endnote) : nullptr;
    if (!note || !note->First()) continue;
    if (endnote) {
      // Endnotes follow the document's text, each once.
      bool known = false;
      for (const Ref<_W_Footnote_Item>& e : endnotes_) known = known || e.get() == note;
      if (!known && !endnote_flow_) QueueEndnote(note, pending_notes_[i], err);
      continue;
    }
    WLineBuilder* aux = AuxBuilder(err);
    if (*err) break;
    int steps = 0;
    WBlockLayout block(aux, document_, column_->x, column_->width, 0);
    // Notes of vertical text run down the column too, their lines following each other across.
    if (IsVerticalText()) block.SetVertical(column_->height);
    aux->BeginStory();
    aux->ResetWrapObjects();  // the objects of another story push none of these lines
    const int total = block.Layout(note->First(), note->Last(), &steps, err);
    if (*err == ERR_CONTINUE) *err = ERR_OK;  // the rest of the note is not read: what is, shows
    if (*err) break;
    NoteCarry part{note->First(), note->Last(), 0, total};
    if (!carries_.Empty()) {
      carries_.Add(part, err);  // earlier notes wait for the next column: keep the order
    } else {
      PlaceNotePart(part, true, err);
    }
  }
  pending_notes_.Clear();
}

void _W_Sec_Align::PlaceNotePart(const NoteCarry& part, bool starts, int* err) {
  if (!ftn_block_) {
    Ref<_PAGE_COLUMN_FTN> block = _PAGE_COLUMN_FTN::New(app(), starts, err);
    if (*err) return;
    page_->Columns().Add(block.get(), err);
    if (*err) return;
    ftn_block_ = block.get();
    ftn_reserve_ = ftn_block_->usedHeight + kFootnoteGap;
  }
  const int room = FlowExtent() - column_->usedHeight - ftn_reserve_;
  const bool force = column_->usedHeight == 0 && ftn_block_->ItemCount() == 0;
  const int end = part.total - part.from <= room
                      ? part.total
                      : WFitRange(part.first, part.last, part.from, room, 0, part.total, force);
  if (end <= part.from) {
    carries_.Add(part, err);
    return;
  }
  int first_y = 0, last_y = 0;
  _W_BASE_PARA* first = WLocate(part.first, part.last, part.from, &first_y);
  _W_BASE_PARA* last = WLocate(part.first, part.last, end - 1, &last_y);
  Owned<_COLUMN_FTN_ITEM> item = _COLUMN_FTN_ITEM::New(app(), first, first_y, err);
  if (*err) return;
  item->lastPara = Ref<_W_BASE_PARA>(last);
  item->lastY = last_y + 1;
  item->height = end - part.from;
  ftn_block_->AddItem(std::move(item), err);
  if (*err) return;
  ftn_reserve_ = ftn_block_->usedHeight + kFootnoteGap;
  if (IsVerticalText()) {
    // At the column's far end across: the body's left edge.
    ftn_block_->x = column_->x;
    ftn_block_->width = ftn_block_->usedHeight;
    ftn_block_->y = column_->y;
    ftn_block_->height = column_->height;
  } else {
    ftn_block_->x = column_->x;
    ftn_block_->width = column_->width;
    ftn_block_->height = ftn_block_->usedHeight;
    ftn_block_->y = column_->y + column_->height - ftn_block_->usedHeight;
  }
  if (end < part.total) carries_.Add(NoteCarry{part.first, part.last, end, part.total}, err);
}

bool _W_Sec_Align::NotesBeneathText() const {
  int position = kNotesAtPageFoot;
  if (sec_style_ && sec_style_->fpc != kNotSet)
    position = sec_style_->fpc;
  else if (document_->Dop())
    position = document_->Dop()->fpc;
  return position == kNotesBeneathText;
}

void _W_Sec_Align::DoneCurrentFtn() {
  if (!ftn_block_ || !column_ || !NotesBeneathText()) return;
  if (IsVerticalText())
    ftn_block_->x = column_->x + column_->width - column_->usedHeight - ftn_block_->usedHeight;
  else
    ftn_block_->y = column_->y + column_->usedHeight;
  column_->usedHeight += ftn_block_->usedHeight;
  ftn_block_ = nullptr;
  ftn_reserve_ = 0;
}

void _W_Sec_Align::PlaceCarriedNotes(int* err) {
  Array<NoteCarry> carried = std::move(carries_);
  carries_.SetApp(app());
  for (int i = 0; i < carried.Size() && !*err; ++i) {
    if (!carries_.Empty()) {
      carries_.Add(carried[i], err);  // an earlier note is still waiting
    } else {
      PlaceNotePart(carried[i], false, err);
    }
  }
}

}  // namespace zq
