#include "word/pages/flow_lines.h"

namespace zq {

Owned<WLineBuilder> WFlowLines::New(void* app, _W_DOCUMENT* document, WTextMeasure* measure, int* err) {
  return Owned<WLineBuilder>(Make<WFlowLines>(app, err, document, measure));
}

void WFlowLines::Construct(_W_DOCUMENT* document, WTextMeasure* measure, int* err) {
  mark_.emplace(app());
  aligner_ = Make<Aligner>(app(), err);
  if (*err) return;
  aligner_->ConstructLineInfoAlign(document, measure, err);
  if (*err) return;
  walk_ = _W_PARA_ALIGN::New(app(), document, measure, err);
  if (*err) return;
  walk_->SetDeleteOnRelease(false);  // kept for every paragraph of the flow
}

void WFlowLines::Begin(_W_TEXT_PARA* para, int first, int* err) {
  *err = ERR_OK;
  // The paragraph opens its first line at the column's width, which only the first build call
  // knows: the opening waits until then.
  pending_ = para;
  resume_ = false;
  skip_ = first;
  measuring_ = walk_->First(para, para);
  para->DeleteLines(0);
}

bool WFlowLines::MeasureStep(int* steps, int* err) {
  // Without a parent the walk answers null once the paragraph is measured, itself while
  // characters are left.
  if (walk_->DoAlign(steps, err) == walk_.get() || *err) return false;
  measuring_ = false;
  return true;
}

bool WFlowLines::Build(WLineFrame* frame, int* steps, int* err) {
  *err = ERR_OK;
  // A long paragraph is measured over several calls, so that it never holds a slice up.
  if (measuring_ && !MeasureStep(steps, err)) return false;
  aligner_->frame = frame;
  aligner_->SyncColumn();
  if (resume_) {
    // Like a paragraph's first line, the line opens at the width of the column it goes in.
    resume_ = false;
    aligner_->ResumeAtLine(line_mark_, err);
  } else if (pending_) {
    aligner_->SetParaY(0);
    aligner_->BeginPara(pending_, err, skip_);
    pending_ = nullptr;
  }
  if (!*err) aligner_->DoLineinfoAlign(steps, err);
  aligner_->frame = nullptr;
  if (*err || !aligner_->IsParaDone()) return false;
  // The finished paragraph's lines fill the height it was given.
  aligner_->chkParagraphHeight(aligner_->CurPara());
  return true;
}

bool WFlowLines::MarkRestart(const _W_BASE_PARA* at, bool inside, int* err) {
  *err = ERR_OK;
  // Going back to the mark already: the column begins there again, and the mark stands.
  if (resume_) return mark_in_line_ && inside && at == line_mark_.para;
  mark_in_line_ = inside;
  if (inside)
    return at && at->IsTextPara() &&
           aligner_->MarkLineStart(static_cast<const _W_TEXT_PARA*>(at), &line_mark_);
  // A paragraph already begun is laid out again from its beginning, with what it began with.
  const bool begun = at && at == aligner_->StartedPara();
  mark_->CopyFrom(begun ? aligner_->FieldsAtParaStart() : aligner_->Fields(), err);
  return !*err;
}

void WFlowLines::ReturnToMark(int* err) {
  *err = ERR_OK;
  resume_ = mark_in_line_;
  if (resume_) {
    // Going back into a paragraph already built, and so measured; the line start brings its
    // own fields.
    pending_ = nullptr;
    measuring_ = false;
    return;
  }
  aligner_->Fields().CopyFrom(*mark_, err);
}

void WFlowLines::AddWrapObject(_W_SPEC_DRAW_ITEM* object, WLineFrame* frame, int* err) {
  // The builder may have laid out a cell since: the rectangle is taken in the flow's column.
  aligner_->frame = frame;
  aligner_->SyncColumn();
  aligner_->AddWrapObject(object, err);
  aligner_->frame = nullptr;
}

void WFlowLines::BeginStory() { aligner_->Fields().Reset(); }

void WFlowLines::Aligner::SyncColumn() {
  if (!frame) return;
  SetVertical(frame->IsVerticalText());
  SetColumn(frame->CurColumnWidth(), frame->CurColumnHeight());
  SetCurY(frame->LineAdvance());
  WPageFrame page;
  if (frame->PageFrame(&page)) SetFrame(page);
}

int WFlowLines::Aligner::Check_ColumnYPos(int height, int* err) {
  if (!frame) return Fail(err, ERR_FAILED, 0);
  const bool moved = frame->Check_ColumnYPos(height, err);
  if (moved) SyncColumn();
  return moved ? 1 : 0;
}

void WFlowLines::Aligner::UserLineHeight(int height, int* err) {
  if (!frame) return Fail(err, ERR_FAILED);
  frame->UserLineHeight(height, err);
  // A flow without wrapping moves the builder's y itself: anchors below take it from there.
  if (!IsCheckWrapping()) SetCurY(frame->LineAdvance());
}

void WFlowLines::Aligner::DoBreakChar(int cls, int* err) {
  if (!frame) return Fail(err, ERR_FAILED);
  frame->DoBreakChar(cls, err);
  if (!*err) SyncColumn();
}

void WFlowLines::Aligner::AddAbsoluteObjectToPage(_W_SPEC_DRAW_ITEM* object, int* err) {
  if (!frame) return Fail(err, ERR_FAILED);
  frame->AddAbsoluteObjectToPage(object, err);
}

void WFlowLines::Aligner::CreateFootnote(int cp, int*, int* err) {
  if (!frame) return Fail(err, ERR_FAILED);
  frame->CreateFootnote(cp, err);
  if (!*err) SyncColumn();  // the note may have sent its line on to the next column
}

void WFlowLines::Aligner::Wraping_AlignedLine(int x, int y, int w, int h, int* err) {
  *err = ERR_OK;
  if (frame) frame->Wraping_AlignedLine(x, y, w, h, err);
}

void WFlowLines::Aligner::BackupNumber(_W_LIST_LFO* lfo, int level, int* err) {
  *err = ERR_OK;
  if (frame && lfo) frame->BackupNumber(lfo->Counters(level), err);
}

}  // namespace zq
