// The root elements of slide, layout and master parts (`p:sld`, `p:sldLayout`, `p:sldMaster`)
// and what lies below them: the colour map, the background, the master text styles and the shape
// tree. Each page part becomes one page of the presentation; its shapes are converted from EMU to
// document units as they join it, and slide placeholders inherit position, fill and line from
// their layout's or master's placeholder.
#pragma once

#include "drawing/model/draw_object.h"
#include "ooxml/drawingml/fills.h"
#include "ooxml/drawingml/shape_properties.h"
#include "present/model/slide.h"
#include "present/pptx/text_body.h"

namespace zq {

class _7_P_VIEWER;
class _P_Table_Hcy;

/// Kinds of page parts.
enum PptxPageKind : int { kPageLayout = 1, kPageMaster = 2, kPageSlide = 3 };

/// One shape of a shape tree (`p:sp`, `p:pic`, `p:cxnSp`).
class _P_Shape_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_Shape_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_Shape_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  /// (ox, oy): the child origin of the group the shape lies in (EMU).
  void Begin(int ox, int oy, bool master, _XML_Element_Tag* tag, int* err);
  void Close() override;
  _DRAW_ITEM* Shape() const { return item_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  _7_P_VIEWER* viewer_ = nullptr;
  Ref<_DRAW_ITEM> item_;
  int ox_ = 0, oy_ = 0;
  bool master_ = false;
  bool background_fill_ = false;  // "useBgFill": filled with the slide's background
  int font_colour_ = _A_ShapeStyle_Hcy::kNoFontColour;
  Ref<_FILL_STYLE> picture_fill_;
  Ref<_A_ShapePrty_Hcy> properties_;
  Ref<_A_ShapeStyle_Hcy> style_;
  Ref<_P_TextBody_Hcy> text_;
  Ref<_7_PicFill_Hcy> picture_;
  Ref<_XML_Prog_Hcy> names_;  // the non-visual properties
};

/// A graphic frame (`p:graphicFrame`): a table, a diagram, a chart, or an object's picture.
class _P_Ole_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_Ole_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_Ole_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  void Begin(int ox, int oy, int* err);
  void Close() override;
  /// The frame's object: the item, or the table, diagram or chart that replaced it.
  _DRAW_BASE* Shape() const { return object_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  _7_P_VIEWER* viewer_ = nullptr;
  Ref<_DRAW_BASE> object_;
  int ox_ = 0, oy_ = 0;
  int x_ = 0, y_ = 0, cx_ = 0, cy_ = 0;
  bool hidden_ = false;
  bool diagram_ = false;
  Ref<_7_Trans_Hcy> trans_;
  Ref<_XML_Prog_Hcy> graphic_;  // `a:graphic`
  Ref<_XML_Prog_Hcy> names_;
};

/// A group (`p:grpSp`) or the shape tree itself (`p:spTree`, level 0, no group object).
class _P_GroupShape_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_GroupShape_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_GroupShape_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  /// The tree of `page`.
  void BeginTree(_PPT_SLIDE* page, int* err);
  void BeginGroup(int level, int ox, int oy, bool master, int* err);
  void Close() override;
  _DRAW_GROUP* Group() const { return group_.get(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  void Add_ChildShape(_DRAW_BASE* shape, int* err);
  /// A top-level object joins the page in document units, inheriting from its placeholder.
  void AddToPage(_DRAW_BASE* shape, int* err);
  void Update_Position();

  _7_P_VIEWER* viewer_ = nullptr;
  _PPT_SLIDE* page_ = nullptr;  // the tree's page; null in groups
  Ref<_DRAW_GROUP> group_;
  int level_ = 0;
  bool master_ = false;
  int parent_x_ = 0, parent_y_ = 0;
  int origin_x_ = 0, origin_y_ = 0;
  int child_cx_ = 0, child_cy_ = 0;
  Ref<_A_ShapePrty_Hcy> properties_;
  Ref<_XML_Prog_Hcy> names_;
  Ref<_P_Shape_Hcy> shape_;
  Ref<_P_Ole_Hcy> frame_;
  Ref<_P_GroupShape_Hcy> child_group_;
};

/// The root of a page part: it makes the page and reads its parts.
class _P_Slide_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_P_Slide_Hcy> New(void* app, _7_P_VIEWER* viewer, int* err) {
    return Make<_P_Slide_Hcy>(app, err, viewer);
  }
  void Construct(_7_P_VIEWER* viewer, int* err) { viewer_ = viewer; }
  /// Makes the page of `kind` with its page id and its parent's; status 16 for another kind.
  _PPT_SLIDE* Begin(int kind, int pageId, int parentId, _XML_Element_Tag* root, int* err);
  void Close() override;
  _PPT_SLIDE* Page() const { return page_; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;

 private:
  _7_P_VIEWER* viewer_ = nullptr;
  _PPT_SLIDE* page_ = nullptr;  // the viewer holds it
  Ref<_XML_Prog_Hcy> data_;     // `p:cSld`
  Ref<_XML_Prog_Hcy> styles_;   // `p:txStyles`
  Ref<_XML_Prog_Hcy> colours_;  // `p:clrMapOvr`
};

/// Fills the page's colour map from the attributes of `p:clrMap` or an override mapping.
void ReadColourMap(_PPT_SLIDE* page, _XML_Element_Tag* tag, int* err);

}  // namespace zq
