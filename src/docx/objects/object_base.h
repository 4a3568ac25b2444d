// What the object handlers share: the base that keeps the object record for the run, and the
// reader of a text box's content ("w:txbxContent").
#pragma once

#include <cstdint>

#include "docx/objects/object_readers.h"
#include "docx/read/block_content.h"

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

/// Reads a text box's content into the text-box story, one box at a time.
class WTextBoxContent final : public WParaSink {
 public:
  /// The handler for the content element, or null when it is to be skipped (a box inside a
  /// box, or nothing to read with).
  _W_Paras_Hcy* Prepare(_7_W_OBJECTS* objects, int* err);
  void TakePara(_W_BASE_PARA* para, int* err) override;
  /// The content has ended: true when it gave paragraphs, which then are `First`..`Last`.
  bool Finish();
  bool IsReading() const { return reading_; }
  _W_BASE_PARA* First() const { return first_; }
  _W_BASE_PARA* Last() const { return last_; }
  /// Whether `child` is this reader's handler.
  bool Owns(const _XML_Prog_Hcy* child) const { return child && child == paras_.get(); }

 private:
  _7_W_OBJECTS* objects_ = nullptr;
  Ref<_W_Paras_Hcy> paras_;
  _W_BASE_PARA* first_ = nullptr;  // the story holds them
  _W_BASE_PARA* last_ = nullptr;
  bool reading_ = false;
};

/// Handlers of the object kinds (made by `_7_W_OBJECTS::NewObjectHandler`).
Ref<_7_W_Object_Hcy> NewDrawingHandler(void* app, _7_W_OBJECTS* objects, int* err);
Ref<_7_W_Object_Hcy> NewVmlHandler(void* app, _7_W_OBJECTS* objects, int* err);
Ref<_7_W_Object_Hcy> NewAlternateHandler(void* app, _7_W_OBJECTS* objects, int* err);

}  // namespace zq
