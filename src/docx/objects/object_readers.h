// `_7_W_OBJECTS`: the readers of the drawings of a .docx document (DrawingML, VML, embedded
// objects and alternate content) and what they share while the parts are read: the pictures of
// the package with their ids, and the text boxes of shapes. The viewer owns it and installs it
// in its reading context.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/containers/hash_map.h"
#include "base/objects/object.h"
#include "docx/read/context.h"
#include "docx/read/object_record.h"
#include "ooxml/document/zip_doc_reader.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "word/viewer/word_viewer_base.h"

namespace zq {

class _7_W_OBJECTS final : public _BASE_CLASS, public WObjectReaders {
 public:
  static Owned<_7_W_OBJECTS> New(void* app, WWordViewer<_7_VIEWER>* viewer, _7_W_CONTEXT* context, int* err) {
    return Make<_7_W_OBJECTS>(app, err, viewer, context);
  }
  void Construct(WWordViewer<_7_VIEWER>* viewer, _7_W_CONTEXT* context, int* err);

  /// The reader that decodes the package's pictures (none: pictures get no id).
  void SetPackageReader(_DOC_USE_ZIP_READER* reader) { package_reader_ = reader; }

  Ref<_7_W_Object_Hcy> NewObjectHandler(int kind, _7_W_CONTEXT* context, int* err) override;

  /// What layout places for the object anchored at `cp` of `run`. The anchors are kept for the
  /// Word layer; until it places drawn objects of its own, none is answered and the character
  /// takes no room, so that layout goes on.
  Ref<_W_SPEC_DRAW_ITEM> CreateDraw(_W_SPEC_CHAR* run, int cp, int* err) {
    return Fail(err, ERR_OK, nullptr);
  }

  _7_W_CONTEXT* Context() const { return context_; }
  WWordViewer<_7_VIEWER>* Viewer() const { return viewer_; }

  /// The picture id of relationship `id` of the part being read: a picture met before keeps its
  /// id, a new one takes the next and its decoding is queued. 0 when there is no such picture;
  /// only a shortage of memory is a status.
  int PictureId(std::string_view id, int* err);
  int PictureCount() const { return images_ ? images_->Count() : 0; }

  /// Text-box content is read one box at a time: a text box inside a text box keeps its shape
  /// but not its text, so that the stories of two boxes never interleave.
  bool ReadingTextBox() const { return reading_text_box_; }
  void SetReadingTextBox(bool on) { reading_text_box_ = on; }
  /// Makes paragraphs `first`..`last` of the text-box story the text of `shape`, whose box is
  /// `width` twips wide, and lays them out.
  void AddTextBox(_DRAW_ITEM* shape, _W_BASE_PARA* first, _W_BASE_PARA* last, int width, int* err);
  int TextBoxCount() const { return text_boxes_; }

  /// The stacking order of top-level object `shape_id` as its file gives it (0 when none).
  void SetZOrder(int shape_id, uint32_t order, int* err) { z_orders_.Put(shape_id, order, err); }
  uint32_t ZOrder(int shape_id) const {
    const uint32_t* order = z_orders_.Find(shape_id);
    return order ? *order : 0;
  }

 private:
  WWordViewer<_7_VIEWER>* viewer_ = nullptr;
  _7_W_CONTEXT* context_ = nullptr;
  _DOC_USE_ZIP_READER* package_reader_ = nullptr;
  Owned<_XML_IMAGE_LIST> images_;
  HashMap<int32_t, uint32_t> z_orders_;
  int next_image_id_ = 1;
  int text_boxes_ = 0;
  bool reading_text_box_ = false;
};

}  // namespace zq
