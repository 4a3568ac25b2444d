// SmartArt diagrams are not laid out here: Office stores beside a diagram's data part a drawing
// part with the diagram already laid out as shapes, named by the data part's "dsp:dataModelExt"
// element. `_SMART_ART_PARSE` finds that element with a byte scan of the data part (the data model
// itself is never parsed), then reads the drawing part into one group of shapes.
//
// The family drawing readers begin it with a graphic frame's data relationship, call `Progress`
// in their reading steps while it answers `ERR_CONTINUE`, and take `Shape()`.
#pragma once

#include "base/containers/array.h"
#include "drawing/model/draw_object.h"
#include "ooxml/drawingml/shape_properties.h"
#include "ooxml/package/entry_reader.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "ooxml/xml/part_reader.h"

namespace zq {

/// Finds "dsp:dataModelExt" in a data part, one block of the part per step, in constant memory.
class _SMART_ART_FINDER final : public _REF_CLASS {
 public:
  static Ref<_SMART_ART_FINDER> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_SMART_ART_FINDER>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err);

  void Begin(_ZIP_Stream* dataPart, int* err);
  /// One step: `ERR_CONTINUE` while the part is scanned; 0 once done, `Found()` then telling.
  /// A part without the element marks the viewer's content as unsupported.
  void Parsing(int* err);
  void Close();
  /// The drawing part's relationship (of the viewer's current table), or null.
  _Rship* Found() const { return found_.get(); }

  static constexpr int kBlock = 8192;

 private:
  /// Scans the buffer; answers the index from which bytes must be kept for the next step.
  int Scan(bool at_end, int* err);
  /// Reads the element that `bytes` begin with; false when it is not the one looked for, so the
  /// scan goes on.
  bool ReadTag(_XML_Reader* bytes, int* err);

  _7_VIEWER* viewer_ = nullptr;
  Ref<_ZIP_Stream_Reader> reader_;
  Array<uint8_t> buffer_;
  int fill_ = 0;
  bool done_ = true;
  Ref<_Rship> found_;
};

class _SArt_Shape_Hcy;
class _SArt_Ole_Hcy;

/// The element names of a drawing of shapes. SmartArt drawings ("dsp:") and the shapes drawn over
/// a chart ("cdr:") share one grammar, so one set of handlers reads both.
struct ShapeTreeNames {
  std::string_view grpSp, grpSpPr, sp, pic, cxnSp, graphicFrame, spPr, style, txBody, blipFill, xfrm, oleObj;
  /// Where a frame's object is met: anywhere inside its graphic data, the first one taken
  /// (SmartArt); or only as a child of the graphic data, the first that names its picture.
  bool object_at_any_depth;
};
extern const ShapeTreeNames kSmartArtNames;

/// "dsp:grpSp" and "dsp:spTree": a group, its properties and its children.
class _SArt_GroupShape_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  /// The names the group and its children read by; SmartArt's unless told.
  void SetNames(const ShapeTreeNames* names) { names_ = names; }
  /// `level` 0 is the tree; (ox, oy) the parent's child origin.
  void Begin(int level, int ox, int oy, int* err);
  void Close() override;
  _DRAW_GROUP* Group() const { return group_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  void Add_ChildShape(_DRAW_BASE* shape, int* err);
  void Update_Properties();
  void Update_Position();

  _7_VIEWER* viewer_ = nullptr;
  const ShapeTreeNames* names_ = &kSmartArtNames;
  Ref<_DRAW_GROUP> group_;
  int level_ = 0;
  int parent_x_ = 0, parent_y_ = 0;
  int origin_x_ = 0, origin_y_ = 0;
  int child_cx_ = 0, child_cy_ = 0;
  Ref<_A_ShapePrty_Hcy> properties_;
  Ref<_SArt_GroupShape_Hcy> child_group_;
  Ref<_SArt_Shape_Hcy> shape_;
  Ref<_SArt_Ole_Hcy> frame_;
};

/// "dsp:sp", "dsp:pic", "dsp:cxnSp".
class _SArt_Shape_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void SetNames(const ShapeTreeNames* names) { names_ = names; }
  void Begin(int ox, int oy, int* err);
  void Close() override;
  _DRAW_ITEM* Shape() const { return shape_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  _7_VIEWER* viewer_ = nullptr;
  const ShapeTreeNames* names_ = &kSmartArtNames;
  Ref<_DRAW_ITEM> shape_;
  int parent_x_ = 0, parent_y_ = 0;
  int font_colour_ = _A_ShapeStyle_Hcy::kNoFontColour;
  Ref<_A_ShapePrty_Hcy> properties_;
  Ref<_A_ShapeStyle_Hcy> style_;
  Ref<_7_TextBody_Hcy> text_;
  Ref<_7_PicFill_Hcy> picture_;
  Ref<_FILL_STYLE> picture_fill_;
};

/// "a:graphic" inside a graphic frame: the picture of the frame's OLE object. Every element inside
/// is looked at here, so that an object wrapped in other elements of the graphic data is found.
class _SArt_Graphic_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void SetNames(const ShapeTreeNames* names) { names_ = names; }
  void Begin() { Close(); }
  void Close() override;
  _XML_Prog_Hcy* Progress(_XML_Element* item, int* err) override;
  /// The object's picture fill; null when no object was met.
  _MS_BLIP_FILL_STYLE* Blip() const { return blip_.get(); }

 private:
  bool IsObject(const _XML_Element_Tag* tag) const;

  _7_VIEWER* viewer_ = nullptr;
  const ShapeTreeNames* names_ = &kSmartArtNames;
  bool in_data_ = false;  // inside "a:graphicData"
  Ref<_MS_BLIP_FILL_STYLE> blip_;
};

/// "dsp:graphicFrame": a placed frame whose OLE object shows its picture.
class _SArt_Ole_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void SetNames(const ShapeTreeNames* names) { names_ = names; }
  void Begin(int ox, int oy, int* err);
  void Close() override;
  _DRAW_ITEM* Shape() const { return shape_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  _7_VIEWER* viewer_ = nullptr;
  const ShapeTreeNames* names_ = &kSmartArtNames;
  Ref<_DRAW_ITEM> shape_;
  int parent_x_ = 0, parent_y_ = 0;
  int x_ = 0, y_ = 0, cx_ = 0, cy_ = 0;
  Ref<_7_Trans_Hcy> trans_;
  Ref<_SArt_Graphic_Hcy> graphic_;
  Ref<_MS_BLIP_FILL_STYLE> blip_;
};

/// "dsp:drawing", the root of the drawing part.
class _SArt_Drawing_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void Close() override;
  Ref<_DRAW_GROUP> TakeGroup() { return std::move(result_); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  _7_VIEWER* viewer_ = nullptr;
  Ref<_SArt_GroupShape_Hcy> tree_;
  Ref<_DRAW_GROUP> result_;
};

class _SMART_ART_PARSE final : public _XML_Part_Reader {
 public:
  static Ref<_SMART_ART_PARSE> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_SMART_ART_PARSE>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err);

  /// Starts on the diagram's data part; `ERR_FAILED` when its target is absent.
  void Begin(_Rship* dataRelationship, int* err);
  /// One step: `ERR_CONTINUE` while work remains. 0 at the end, with or without a shape.
  void Progress(int* err);
  void Close();
  /// The diagram as one group, once read; null otherwise.
  _DRAW_BASE* Shape() const { return shape_.get(); }

 protected:
  _XML_Parse* Parser() override { return drawing_ ? drawing_->Parser() : nullptr; }
  _XML_Prog_Hcy* Parse_Root(_XML_Element_Tag* tag, int* err) override;
  void Root_Ended(int* err) override;

 private:
  enum State { kIdle = -1, kFinding = 0, kReading = 1 };
  void StartDrawing(int* err);

  _7_VIEWER* viewer_ = nullptr;
  int state_ = kIdle;
  Ref<_SMART_ART_FINDER> finder_;
  Ref<_XML_Rship_Parse> drawing_;
  Ref<_SArt_Drawing_Hcy> root_;
  Ref<_DRAW_BASE> shape_;
};

/// Starts reading the diagram that `data` names as the viewer's nested part, stepped with the
/// package reader's own steps (each scan of the data part takes one buffer of it): true when it
/// began, and the handler takes the group from `NestedParts()` when its element ends. A diagram
/// that cannot be begun leaves no group, with status 0 unless memory ran out.
bool StartDiagramPart(void* app, _7_VIEWER* viewer, _Rship* data, int* err);

}  // namespace zq
