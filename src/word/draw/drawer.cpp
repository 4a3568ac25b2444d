// The base of every Word drawing node: what it binds at its start, the drawers it finds above it,
// and the hit areas of linked shapes.
#include "drawing/viewer/ms_viewer.h"
#include "framework/viewer/viewer.h"
#include "graphics/device/dc.h"
#include "word/draw/drawers.h"

namespace zq {

void _W_Drawer::InitDrawer(_VIEWER* viewer, _DC* dc, int* err) {
  *err = ERR_OK;
  viewer_ = viewer;
  doc_ = viewer ? viewer->WordDocument() : nullptr;
  const int type = viewer ? viewer->ViewerType() : VIEWER_TYPE_NONE;
  // Any other viewer type leaves this null, and the painter below is then given no document even
  // though doc_ is set.
  ms_viewer_ =
      type == VIEWER_TYPE_DOC || type == VIEWER_TYPE_DOCX ? static_cast<_MS_VIEWER*>(viewer) : nullptr;
  // RestoreBackColor makes the same test, so the default 0xFFFFFF is not written to a device
  // without an index colour table.
  if (dc && dc->IndexColorTable()) back_color_ = dc->BackColor();
  painter_.Init(app(), ms_viewer_ ? doc_ : nullptr, err);
}

void _W_Drawer::RestoreBackColor(_DC* dc) const {
  if (dc && dc->IndexColorTable()) dc->SetBackColor(back_color_);
}

_W_PAGE* _W_Drawer::QueryPage() {
  // The walk starts at this node itself, and the nearest page drawer settles the answer even when
  // its page is null.
  for (_DRAW_Hcy* node = this; node; node = node->Parent())
    if (node->ClassType() == kPageDrawerType) return static_cast<_W_Page_Drawer*>(node)->Page();
  return nullptr;
}

_W_P_Pos* _W_Drawer::QueryContent() {
  for (_DRAW_Hcy* node = this; node; node = node->Parent())
    if (node->ClassType() == kContentDrawerType) return static_cast<_W_Content_Drawer*>(node)->Content();
  return nullptr;
}

bool _W_Drawer::DocumentHeld() {
  for (_DRAW_Hcy* node = this; node; node = node->Parent()) {
    const int type = node->ClassType();
    if (type != kPageDrawerType && type != kContentDrawerType) continue;
    const bool* held = static_cast<_W_Drawer*>(node)->document_held_;
    // The flag is read through the pointer on each call, so later changes by its owner count; the
    // bool must outlive this node.
    return !held || *held;
  }
  return true;
}

// One walk tests both types so that the nearer drawer wins, whichever kind it is.
WHyperlinkList* _W_Drawer::QueryLinks() {
  for (_DRAW_Hcy* node = this; node; node = node->Parent()) {
    if (node->ClassType() == kPageDrawerType) {
      _W_PAGE* page = static_cast<_W_Page_Drawer*>(node)->Page();
      return page ? &page->Links() : nullptr;
    }
    if (node->ClassType() == kContentDrawerType) {
      _W_P_Pos* band = static_cast<_W_Content_Drawer*>(node)->Content();
      return band ? &band->Links() : nullptr;
    }
  }
  return nullptr;
}

void _W_Drawer::AddShapeLink(_W_SPEC_DRAW_ITEM* object, int x, int y, int* err) {
  *err = ERR_OK;
  // The type must be checked before the cast to _W_SHAPE_OBJECT below.
  if (!object || (object->Type() != kObjDraw && object->Type() != kObjEmbedDraw)) return;
  const _DRAW_BASE* shape = static_cast<_W_SHAPE_OBJECT*>(object)->Shape();
  _MS_Hyperlink* source = shape ? shape->Hyperlink() : nullptr;
  WHyperlinkList* links = source && source->Target() ? QueryLinks() : nullptr;
  // Drawing the same shape again adds no second area, because the list is searched by the source
  // hyperlink.
  if (!links || links->Has(source)) return;
  Ref<_W_HyperLink> link = _W_HyperLink::New(app(), doc_, source, Ref<_STRING>(source->Target()), err);
  if (*err) return;
  // A 40 by 20 object at (100, 50) gets the corners (100, 50) and (140, 70).
  link->AddRect(x, y, x + object->width, y + object->height, err);
  if (!*err) links->Add(link.get(), err);
}

}  // namespace zq
