// A worksheet's legacy (VML) drawing: the shapes that show comments, and form controls, shapes,
// pictures and groups of older files. A comment's shape is joined to the comment of the cell its
// client data names (the comment shows as a mark in its cell), and hidden top-level objects are
// not drawn. Every other top-level shape
// or group is placed by the position and size of its style and stacked by its "z-index"; its
// "mso-position-*" alignment is kept in its group-shape style. A shape takes its type, line,
// fill, picture, adjust values, outline path and text-path text; controls (and shapes of no
// known type) are plain boxes without captions. A group's children are placed in its
// coordinate space ("coordorigin", "coordsize") and nest at most `limits::kGroupDepth` deep.
#pragma once

#include "base/containers/array.h"
#include "drawing/model/draw_object.h"
#include "drawing/style/client_anchor.h"
#include "drawing/style/text_style.h"
#include "sheet/model/sheet.h"
#include "xlsx/part/part.h"
#include "xlsx/viewer/xlsx_viewer.h"

namespace zq {

class XlsxLegacyDrawing final : public XlsxPart {
 public:
  static Ref<XlsxLegacyDrawing> New(void* app, _7_X_VIEWER* viewer, _Xls_Sheet* sheet, int* err) {
    return Make<XlsxLegacyDrawing>(app, err, viewer, sheet);
  }
  void Construct(_7_X_VIEWER* viewer, _Xls_Sheet* sheet, int* err) {
    XlsxPart::Construct(err);
    viewer_ = viewer;
    sheet_ = sheet;
    open_.SetApp(app());
    note_text_.SetApp(app());
  }
  void destruct() override {
    open_.Free();
    XlsxPart::destruct();
  }

 protected:
  void StartTag(_XML_Element_Tag* tag, int* err) override;
  void EndTag(_XML_Element_Tag* tag, int* err) override;
  void Text(_XML_Element_Value* text, int* err) override;

 private:
  // An object whose element is open: a shape, or a group with the origin and size of the
  // coordinate space its children are written in.
  struct Open {
    Ref<_DRAW_BASE> object;
    _DRAW_ITEM* item = nullptr;                      // a shape
    _DRAW_GROUP* group = nullptr;                    // a group
    int depth = 0;                                   // of its element
    int left = 0, top = 0, width = -1, height = -1;  // from the style: twips, or the parent's units
    int origin_x = 0, origin_y = 0, coord_width = 0, coord_height = 0;
    int z_index = 0;  // stacking among the part's top-level objects
    bool note = false, hidden = false, outline = false;
    // A comment's shape: its cell, switches (-1 where not given) and cell anchor from the client data.
    int note_row = -1, note_col = -1, note_visible = -1, note_fill = -1;
    int anchor[8] = {};
    bool has_anchor = false;
  };
  /// The children of a comment shape's client data that carry a value.
  enum class NoteField { kNone, kAnchor, kRow, kColumn, kAutoFill, kVisible };

  /// Makes the object of a "v:shape" or "v:group", linked into the innermost open group.
  void BeginObject(_XML_Element_Tag* tag, bool group, int* err);
  bool ReadShape(Open* open, _XML_Element_Tag* tag, int* err);
  void ReadStyle(Open* open, std::string_view style, int* err);
  /// An "mso-position-*" item: the alignment it names goes to the object's group-shape style.
  void Position(_DRAW_BASE* object, std::string_view name, std::string_view value, int* err);
  void ShapeChild(Open* open, _XML_Element_Tag* tag, int* err);
  /// The object's element has ended: a child takes its box in its group, a top-level object
  /// its place on the sheet.
  void EndObject(int* err);
  void Place(Open* open, int* err);
  /// A comment's shape is joined to the comment of its cell; false when the cell has none.
  bool PlaceNote(Open* open, int* err);
  void EndNoteField(Open* open);
  /// The cell anchor of a note's "x:Anchor" (offsets in pixels).
  Ref<_XLS_CLIENT_ANCHOR> NoteAnchor(const Open* open, int* err);
  /// Hands a placed top-level object to the sheet.
  void AddObject(_DRAW_BASE* object, int* err);
  /// The shape's text style, made when it has none of the kind.
  _MS_TEXT_STYLE* TextStyle(_DRAW_ITEM* item, int* err);
  /// A picture frame gets a line style, no line drawn, when its element sets line properties;
  /// false on failure.
  bool PictureLine(_DRAW_ITEM* item, const _XML_Element_Tag* tag, bool element, int* err);
  /// The picture id of a relationship of the part; 0 for none.
  int PictureId(std::string_view relation, int* err);
  /// A picture ("v:imagedata", "o:relid" or "r:id"): the shape shows it.
  void Picture(_DRAW_ITEM* item, std::string_view relation, int* err);
  /// The picture of a "v:fill": the shape's fill takes it, the shape keeps its kind.
  void FillPicture(_DRAW_ITEM* item, std::string_view relation, int* err);

  _7_X_VIEWER* viewer_ = nullptr;
  _Xls_Sheet* sheet_ = nullptr;
  Array<Open> open_;     // the open objects, outermost first
  int skip_depth_ = -1;  // an object too deep to read: the depth of its element
  NoteField note_field_ = NoteField::kNone;
  XlsxText note_text_;
};

}  // namespace zq
