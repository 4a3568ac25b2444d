// `WWordViewer<Base>`: what a Word viewer adds to its family's viewer base. It holds the Word
// side (`WWordView`) and hands the framework's hooks for layout, pages, drawing objects, text
// boxes, drawing and search to it, so that the .doc viewer (on `_MS_VIEWER`) and the .docx
// viewer (on the Open XML base) share one body whatever they stand on. `Base` is `_MS_VIEWER`
// or a class derived from it; its own construct step runs before `WordConstruct`.
#pragma once

#include <cstdint>

#include "word/draw/object_drawer.h"
#include "word/viewer/word_view.h"

namespace zq {

template <class Base>
class WWordViewer : public Base {
 public:
  using LinkedBox = WWordView::LinkedBox;

  /// The Word side over a new document whose reader is `source`; after the base's construct step.
  void WordConstruct(_W_SOURCE* source, int* err) { word_ = WWordView::New(this->app(), this, source, err); }
  void destruct() override {
    if (word_) word_->StopJobs();  // the layout job reports to the viewer as it ends
    Base::destruct();
    this->DeleteAllPages();  // pages name paragraphs of the document
    word_.reset();
  }

  WWordView* WordView() override { return word_.get(); }
  _W_DOCUMENT* WordDocument() override { return Document(); }
  _W_DOCUMENT* Document() const { return word_ ? word_->Document() : nullptr; }

  // ---- Layout
  void AlignStart(int* err) override { word_->AlignStart(err); }
  void DoProgress(int* err) override { word_->DoProgress(err); }
  void StopAligning(int* err) override { word_->StopAligning(err); }
  /// Layout goes on while the main layout runs or a text box waits for its job or its chain.
  bool IsAligning() override { return word_ && (word_->IsAligning() || !word_->TextBoxesSettled()); }
  _W_ALIGN_PROGRESS* AlignJob() const { return word_ ? word_->AlignJob() : nullptr; }
  bool IsAlignFinished() const { return word_ && word_->IsAlignFinished(); }
  void SetLineBuilderMaker(WLineBuilderMaker* maker) { word_->SetLineBuilderMaker(maker); }

  // ---- Pages
  bool IsDrawablePage() override { return word_ && word_->IsDrawablePage(); }
  int CapturePageFirstLine(int page, uint16_t* buffer, int size, int* err) override {
    return word_->CapturePageFirstLine(page, buffer, size, err);
  }
  bool HasString(_TEXT_STYLE*, _DRAW_ITEM*) override { return true; }
  bool IsPrintView() override { return !word_ || word_->IsPrintView(); }
  /// A page may still change while a text box waits to be laid out: its page is drawn whole.
  bool IsPageFinal(int page) override {
    return Base::IsPageFinal(page) && (!word_ || word_->TextBoxesSettled());
  }
  /// A finished page's drawing writes nothing of the document but the host pictures of inline
  /// drawings, which the shapes hand over under their own lock.
  bool DrawsFinishedPagesAtOnce() const override { return true; }

  // ---- Drawing objects and text boxes
  void AddDrawObject(_DRAW_BASE* object, int* err) override { word_->AddDrawObject(object, err); }
  _DRAW_BASE* BackgroundObject() const { return word_->BackgroundObject(); }
  void SetBackgroundShow(char on) override { word_->SetBackgroundShow(on); }
  bool IsBackgroundShown() const { return word_->IsBackgroundShown(); }
  int LayoutTextBox(int id, _W_BASE_PARA* first, _W_BASE_PARA* last, int width, int height,
                    _TEXT_STYLE* style, int* err) {
    return word_->LayoutTextBox(id, first, last, width, height, style, err);
  }
  void LayoutLinkedTextBoxes(const LinkedBox* boxes, int count, _W_BASE_PARA* first, _W_BASE_PARA* last,
                             int* err, bool more = false) {
    word_->LayoutLinkedTextBoxes(boxes, count, first, last, err, more);
  }
  void AddLinkedTextBox(int head_id, const LinkedBox& box, int* err) {
    word_->AddLinkedTextBox(head_id, box, err);
  }
  void CloseLinkedTextBoxes(int head_id) { word_->CloseLinkedTextBoxes(head_id); }
  void DeleteAllImage() override {
    Base::DeleteAllImage();
    word_->DeleteAllImage();
  }
  void updateUnDrawed(_PAGE_UnDrawedImages* record) override {
    if (record) word_->UpdateUndrawnTextBoxes(record->TextBoxes());
    Base::updateUnDrawed(record);
  }
  void DrawTxtbox(_DRAW_Hcy* node, _DC* dc, _TEXT_STYLE* style, _DRAW_ITEM* item, int x, int y, int w, int h,
                  int* err) override {
    word_->DrawTxtbox(node, dc, style, item, x, y, w, h, err);
  }
  /// WordArt keeps its size and runs along its shape, turned with it, rather than filling it.
  void DrawGeoText(_DC* dc, _DRAW_ITEM* item, _MS_GEOTEXT_STYLE* style, int x, int y, _PATH* path,
                   char outline, int* err) override {
    WDrawGeoText(this, dc, item, style, x, y, path, outline, err);
  }

  // ---- Drawing and search
  void CreatDrawer(_DC* dc, int* err) override { word_->CreatDrawer(dc, err); }
  Ref<_DRAW_PROGRESS> Create_DrawProgress(int* err) override { return word_->Create_DrawProgress(err); }
  void CreateFindProgress(int* err) override { word_->CreateFindProgress(err); }
  bool SupportFindFlag(int flag) override { return WWordView::SupportFindFlag(flag); }
  void CleanFindBlock() override { word_->CleanFindBlock(); }
  int FindPage() const { return word_->FindPage(); }
  const int* FindBox() const { return word_->FindBox(); }

  // ---- Settings of the document
  void SetDefaultTab(int width) { word_->SetDefaultTab(width); }
  int DefaultTab() const { return word_->DefaultTab(); }

 private:
  Owned<WWordView> word_;
};

}  // namespace zq
