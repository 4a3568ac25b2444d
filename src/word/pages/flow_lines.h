// The family's line builder put to work for a flow: a `WLineBuilder` over `_W_LInfo_Align` whose
// frame operations are answered by the flow that places the lines.
#pragma once

#include <optional>

#include "word/lines/line_builder.h"
#include "word/lines/paragraph_walk.h"
#include "word/pages/line_frame.h"

namespace zq {

class WFlowLines final : public WLineBuilder {
 public:
  /// Measures through `measure` (borrowed; it outlives the builder).
  static Owned<WLineBuilder> New(void* app, _W_DOCUMENT* document, WTextMeasure* measure, int* err);
  void Construct(_W_DOCUMENT* document, WTextMeasure* measure, int* err);

  void Begin(_W_TEXT_PARA* para, int first, int* err) override;
  bool Build(WLineFrame* frame, int* steps, int* err) override;
  void BeginStory() override;
  bool SkipsFirstChars() const override { return true; }
  void SetPageNumbers(WPageNumbers* pages) override { aligner_->pages = pages; }
  void AddWrapObject(_W_SPEC_DRAW_ITEM* object, WLineFrame* frame, int* err) override;
  void ResetWrapObjects() override { aligner_->ResetWrapRects(); }
  bool MarkRestart(const _W_BASE_PARA* at, bool inside, int* err) override;
  void ReturnToMark(int* err) override;
  void SetAfterTable(bool on) override { aligner_->SetAfterTable(on); }

 private:
  /// Forwards the builder's frame questions to the flow.
  class Aligner final : public _W_LInfo_Align {
   public:
    _ALIGN_Hcy* DoAlign(int*, int* err) override {
      *err = ERR_OK;
      return nullptr;
    }
    // Notes are asked of the section aligner; this node stands for the flow's.
    int Class_TypeInt() override { return kSectionAlignerType; }
    int CurColumnX() const override { return frame ? frame->CurColumnX() : 0; }
    int CurColumnY() const override { return frame ? frame->CurColumnY() : 0; }
    bool IsCheckWrapping() const override { return frame && frame->IsCheckWrapping(); }
    bool IsHeader() const override { return frame && frame->IsHeader(); }
    int PageNumber() const override {
      return pages ? pages->ShownPageNumber() : _W_LInfo_Align::PageNumber();
    }
    int PageCount() const override { return pages ? pages->PagesSoFar() : 1; }
    /// Page numbers are written as they are drawn: in the section's format in headers and
    /// footers, in Arabic elsewhere.
    int PageNumberFormat() const override { return pages && IsHeader() ? pages->SectionPageFormat() : 0; }
    bool IsAbsolutePara() const override { return frame && frame->IsAbsolutePara(); }
    int Check_ColumnYPos(int height, int* err) override;
    void UserLineHeight(int height, int* err) override;
    void DoBreakChar(int cls, int* err) override;
    void AddAbsoluteObjectToPage(_W_SPEC_DRAW_ITEM* object, int* err) override;
    void AddObjFindinfo(_W_SPEC_DRAW_ITEM* object, int flag, int* err) override {
      *err = ERR_OK;
      if (frame) frame->AddObjFindinfo(object, flag != 0, err);
    }
    bool IsCalcPositionAble(_W_SPEC_DRAW_ITEM* object) const override {
      return !frame || frame->IsCalcPositionAble(object);
    }
    void chkDrawingLayout(_W_SPEC_DRAW_ITEM* object) override {
      if (frame) frame->chkDrawingLayout(object);
    }
    void CreateFootnote(int cp, int* steps, int* err) override;
    void BackupNumber(_W_LIST_LFO* lfo, int level, int* err) override;
    void Wraping_AlignedLine(int x, int y, int w, int h, int* err) override;
    /// Takes the flow's current column.
    void SyncColumn();

    WLineFrame* frame = nullptr;  // the flow of the running call
    WPageNumbers* pages = nullptr;
  };

  /// Measures the begun paragraph's text, a bounded slice a call; false while some is left or
  /// the reader is still filling it.
  bool MeasureStep(int* steps, int* err);

  Owned<Aligner> aligner_;
  Owned<_W_PARA_ALIGN> walk_;            // measures each paragraph before its lines are built
  bool measuring_ = false;               // `walk_` has not finished the begun paragraph
  std::optional<_W_FIELD_STACK> mark_;   // the open fields where layout may start again
  _W_LInfo_Align::LineStart line_mark_;  // the line it starts at, inside a paragraph
  bool mark_in_line_ = false;
  bool resume_ = false;              // the next build goes on from `line_mark_`
  _W_TEXT_PARA* pending_ = nullptr;  // begun, not opened yet
  int skip_ = 0;                     // characters of `pending_` left out at its start
};

}  // namespace zq
