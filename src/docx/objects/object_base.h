// What the object handlers share: the base that keeps the object record for the run, and the
// reader of a text box's content ("w:txbxContent").
#pragma once

#include <cstdint>

#include "docx/objects/object_readers.h"
#include "docx/read/block_content.h"
#include "ooxml/drawingml/nested.h"

namespace zq {

/// Twips of a length in EMU (635 each), truncated toward zero and kept in range.
int EmuToTwips(int64_t emu);

/// The handler of one run element that holds a drawing; it keeps the record for the run.
class WObjectHandler : public _7_W_Object_Hcy {
 public:
  void Construct(_7_W_OBJECTS* objects, int* err) { objects_ = objects; }
  void BeginObject(_XML_Element_Tag* tag, int* err) override {
    Close();
    *err = ERR_OK;
  }
  void Close() override {
    record_ = WObjectRecord();
    placement_ = _7_W_OBJECTS::Placement();
  }
  bool TakeObject(WObjectRecord* record) override {
    if (!record_.object) return false;
    int err = ERR_OK;
    placement_.z_order = record_.z_order;
    objects_->SetPlacement(record_.object->id, placement_, &err);
    *record = std::move(record_);
    record_ = WObjectRecord();
    return true;
  }

 protected:
  /// Takes over what `other` read (alternate content hands on its fallback's object).
  void TakeFrom(WObjectHandler* other) {
    record_ = std::move(other->record_);
    placement_ = other->placement_;
    other->Close();
  }

  _7_W_OBJECTS* objects_ = nullptr;
  WObjectRecord record_;
  _7_W_OBJECTS::Placement placement_;
};

/// Reads a text box's content into the text-box story. A box inside a box writes with a
/// creater of its own into a story of its own, so that none of its runs or paragraphs land in the
/// chains of the box around it; its story joins the text-box story once the outermost box has
/// ended.
class WTextBoxContent final : public WParaSink {
 public:
  WTextBoxContent() = default;
  WTextBoxContent(const WTextBoxContent&) = delete;
  WTextBoxContent& operator=(const WTextBoxContent&) = delete;
  ~WTextBoxContent();

  /// The handler of `tag`, a child of the shape's text element: the first content element
  /// ("w:txbxContent") is read, anything else skipped.
  _XML_Prog_Hcy* Start(_7_W_OBJECTS* objects, _7_Nested_Hcy* at, _XML_Element_Tag* tag, int* err);
  /// A child of the text element has ended; the content is done when it was that child.
  void ChildEnded(const _XML_Prog_Hcy* child) {
    if (Owns(child)) has_text_ = Finish();
  }
  /// Whether content gave paragraphs, which then are `First`..`Last`.
  bool HasText() const { return has_text_; }
  /// Ends what is being read and forgets the text: ready for the next shape.
  void Reset() {
    Finish();
    has_text_ = false;
  }

  /// The handler for the content element, or null when there is nothing to read with.
  _W_Paras_Hcy* Prepare(_7_W_OBJECTS* objects, int* err);
  void TakePara(_W_BASE_PARA* para, int* err) override;
  /// The content has ended (boxes still open inside it end first): true when it gave
  /// paragraphs.
  bool Finish();
  _W_BASE_PARA* First() const { return first_; }
  _W_BASE_PARA* Last() const { return last_; }
  /// Whether `child` is this reader's handler.
  bool Owns(const _XML_Prog_Hcy* child) const { return child && child == paras_.get(); }

 private:
  /// Ends the box, handing its creater's position and its story on to the box around it.
  void End();

  _7_W_OBJECTS* objects_ = nullptr;
  WTextBoxContent* outer_ = nullptr;    // the box this one lies in, while reading
  _W_Char_Creater* creater_ = nullptr;  // the text-box creater, or `child_`
  Owned<_W_Char_Creater> child_;        // a nested box's own
  Ref<_W_TEXT_AREA> story_;             // a nested box's own
  Ref<_W_Paras_Hcy> paras_;
  _W_BASE_PARA* first_ = nullptr;  // the story holds them
  _W_BASE_PARA* last_ = nullptr;
  bool reading_ = false;
  bool has_text_ = false;
};

/// Handlers of the object kinds (made by `_7_W_OBJECTS::NewObjectHandler`).
Ref<_7_W_Object_Hcy> NewDrawingHandler(void* app, _7_W_OBJECTS* objects, int* err);
Ref<_7_W_Object_Hcy> NewVmlHandler(void* app, _7_W_OBJECTS* objects, int* err);
Ref<_7_W_Object_Hcy> NewAlternateHandler(void* app, _7_W_OBJECTS* objects, int* err);
/// The reader of the DrawingML text bodies of shapes that shared readers make (diagrams).
Ref<_7_TextBody_Hcy> NewTextBodyHandler(void* app, _7_W_OBJECTS* objects, int* err);

}  // namespace zq
