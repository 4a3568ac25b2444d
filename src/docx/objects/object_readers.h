// `_7_W_OBJECTS`: the readers of the drawings of a .docx document (DrawingML, VML, embedded
// objects and alternate content) and what they share while the parts are read: the pictures of
// the package with their ids, and the text boxes of shapes. The viewer owns it and installs it
// in its reading context.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/objects/object.h"
#include "docx/read/context.h"
#include "docx/read/object_record.h"
#include "ooxml/document/zip_doc_reader.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "word/model/positioned.h"
#include "word/viewer/word_viewer_base.h"

namespace zq {

class _MS_TEXT_STYLE;
class WTextBoxContent;

class _7_W_OBJECTS final : public _BASE_CLASS, public WObjectReaders {
 public:
  static Owned<_7_W_OBJECTS> New(void* app, WWordViewer<_7_VIEWER>* viewer, _7_W_CONTEXT* context, int* err) {
    return Make<_7_W_OBJECTS>(app, err, viewer, context);
  }
  void Construct(WWordViewer<_7_VIEWER>* viewer, _7_W_CONTEXT* context, int* err);

  Ref<_7_W_Object_Hcy> NewObjectHandler(int kind, _7_W_CONTEXT* context, int* err) override;
  /// A reader of a shape's DrawingML text body into Word paragraphs of the text-box story.
  Ref<_7_TextBody_Hcy> NewTextBody(int* err);

  /// What layout places for the object anchored at `cp`: a floating object by its anchor, an
  /// inline one in the line at its size. None where no object is anchored there.
  Ref<_W_SPEC_DRAW_ITEM> CreateDraw(_W_SPEC_CHAR* run, int cp, int* err);

  _7_W_CONTEXT* Context() const { return context_; }
  WWordViewer<_7_VIEWER>* Viewer() const { return viewer_; }

  /// The picture id of relationship `id` of the part being read: a picture met before keeps its
  /// id, a new one takes the next and its decoding is queued (the viewer's picture list). 0 when there is no
  /// such picture; only a shortage of memory is a status.
  int PictureId(std::string_view id, int* err);
  int PictureCount() const { return viewer_ ? viewer_->ImageCount() : 0; }

  /// The innermost text box whose content is being read; null outside text boxes.
  WTextBoxContent* OpenBox() const { return open_box_; }
  void SetOpenBox(WTextBoxContent* box) { open_box_ = box; }
  /// Keeps the paragraphs and runs of a box read inside another box until the outermost box
  /// has ended; `JoinNestedBoxes` then moves them to the end of the text-box story.
  void HoldNestedBox(_W_TEXT_AREA* story) {
    if (nested_) nested_->AppendStory(story);
  }
  void JoinNestedBoxes(_W_TEXT_AREA* story) {
    if (story && nested_) story->AppendStory(nested_.get());
  }
  /// Makes paragraphs `first`..`last` of the text-box story the text of `shape`, whose box is
  /// `width` by `height` twips, and lays them out; a story that runs on into other boxes is
  /// queued as a chain that takes its boxes as they are read. Answers the height of the text
  /// laid out, in twips (0 for a chain).
  int AddTextBox(_DRAW_ITEM* shape, _W_BASE_PARA* first, _W_BASE_PARA* last, int width, int height, int* err);
  int TextBoxCount() const { return text_boxes_; }
  /// The height in twips that `shape` needs to hold `text` twips of text when it fits itself
  /// to its text; 0 when it does not.
  /// The text of a box runs across or down: across, `text` is the height its lines take; down,
  /// the width they take, and the box grows in width only (`WidthToFit`).
  static int HeightToFit(const _DRAW_ITEM* shape, int text);
  static int WidthToFit(const _DRAW_ITEM* shape, int text);

  /// Shapes by the name a file gives them, which other boxes name as their continuation;
  /// `width` and `height` are their box in twips. Of two with one name the later is found.
  void NameShape(std::string_view name, _DRAW_ITEM* shape, int width, int height, int* err);
  /// The shape id of the shape named `name`; 0 when none is known.
  int ShapeIdOf(std::string_view name) const;
  int ShapeIdOf(const _STRING* name) const;
  /// Once all drawings are read, the queued chains take the boxes found last and are closed:
  /// each fills its boxes in turn and the last box takes the rest.
  void LayoutChains(int* err);

  /// How a top-level object is placed beyond its anchor record: its stacking order as the file
  /// gives it, its frames (in the codes of `WShapeAnchor`) and alignments.
  struct Placement {
    uint32_t z_order = 0;
    int16_t h_rel = -1, v_rel = -1;  // -1: the anchor's frames
    int8_t h_align = 0, v_align = 0;
    int16_t h_pct = -1, v_pct = -1;  // per mille of the frame; -1: by offset or alignment
    bool turned = false;             // the anchor holds the shape's box turned by a quarter
  };
  void SetPlacement(int shape_id, const Placement& placement, int* err) {
    placements_.Put(shape_id, placement, err);
  }
  Placement PlacementOf(int shape_id) const {
    const Placement* found = placements_.Find(shape_id);
    return found ? *found : Placement();
  }
  uint32_t ZOrder(int shape_id) const { return PlacementOf(shape_id).z_order; }

 private:
  WWordViewer<_7_VIEWER>* viewer_ = nullptr;
  _7_W_CONTEXT* context_ = nullptr;
  Owned<_XML_IMAGE_LIST> images_;
  HashMap<int32_t, Placement> placements_;
  struct Named {
    Ref<_DRAW_ITEM> shape;
    int width = 0, height = 0;
  };
  HashMap<uint64_t, Named> named_;  // by `NameKey` of the name
  /// A story that runs through several boxes, queued for layout with its first box; the boxes
  /// after it are added as their shapes are read.
  struct Chain {
    static constexpr int kMaxBoxes = 64;
    Ref<_DRAW_ITEM> tail;  // the last box known, whose text style names the next
    int ids[kMaxBoxes];
    int count = 0;
  };
  Array<Chain> chains_;
  /// Adds to `chain` every further box that is read by now.
  void ExtendChain(Chain* chain, int* err);
  static int InnerWidth(const _MS_TEXT_STYLE& text, int width);
  static int InnerHeight(const _MS_TEXT_STYLE& text, int height);
  const Named* NextBox(const _MS_TEXT_STYLE& text) const;

  int text_boxes_ = 0;
  WTextBoxContent* open_box_ = nullptr;
  Ref<_W_TEXT_AREA> nested_;
};

}  // namespace zq
