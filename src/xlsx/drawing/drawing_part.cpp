/*
 * Turns the XML of a worksheet's drawing into objects on that sheet, one for each anchor that
 * yields both an object and a place. The root handler passes each anchor element to an anchor
 * handler, which gathers corners, position and extent beside the shape, group or frame read by a
 * child handler. When the anchor ends, the root takes the finished object and the part adds it to
 * the sheet. Handlers are made on first use and then reused, so each one is reset between
 * elements. Begin must name the sheet before the first Progress step.
 */
#include "xlsx/drawing/drawing_part.h"

#include <algorithm>
#include <cmath>

#include "ooxml/values/tag_attr.h"
#include "ooxml/values/xml_value.h"
#include "sheet/draw/drawing_items.h"
#include "xlsx/drawing/drawing_shapes.h"
#include "xlsx/part/part.h"

namespace zq {

// For example, 914400 EMU give 600 units, and 1523 EMU give 0.
int EmuToUnits(int64_t emu) {
  const int64_t units = emu / 1524;  // 914400 EMU to the inch, 600 units to the inch
  // The limit is applied while the value is still 64 bits wide, as the largest length ReadEmu
  // returns, 1e15 EMU, is about 6.6e11 units and would not fit an int.
  return static_cast<int>(std::clamp<int64_t>(units, -kMaxAnchorUnits, kMaxAnchorUnits));
}

namespace {

// The value is bounded before the cast, because converting a double outside the range of int64_t
// is undefined.
int64_t ReadEmu(const _XML_Element_Tag* tag, std::string_view name) {
  double v = 0;
  // Lengths may be written with a sign or as decimals; anything else is 0.
  return ParseXlsxNumber(tag->AttrView(name), &v) && std::isfinite(v)
             ? static_cast<int64_t>(std::clamp(v, -1e15, 1e15))
             : 0;
}

}  // namespace

// ---- "xdr:from" and "xdr:to"

/// One corner of a cell anchor: column, row and the offsets into them.
class _X_Anchor_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(int* err) { text_ = _XML_Text_Hcy::New(app(), err); }
  // The flag is set as soon as the corner opens, even if it turns out to hold no values.
  // TakeObject later tests bit 4 to learn whether the anchor had an end corner.
  void Begin(_XLS_CLIENT_ANCHOR* anchor, bool to) {
    anchor_ = anchor;
    to_ = to;
    anchor->flags |= to ? 4 : 2;
  }
  // The anchor is borrowed, so the pointer is dropped here, and Update_Child ignores text that
  // ends without one.
  void Close() override { anchor_ = nullptr; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    static constexpr std::string_view kValues[] = {"xdr:col", "xdr:colOff", "xdr:row", "xdr:rowOff"};
    for (int i = 0; i < 4; ++i) {
      if (!tag->IsTag(kValues[i]) || tag->IsEmptyTag()) continue;
      // The index into kValues is remembered, because Update_Child gets only the text and must
      // know which field it belongs to. Empty elements never come this far and leave the field as
      // it was.
      which_ = i;
      text_->Begin();
      return Begin_Child(text_, tag, err);
    }
    return Start_NoDefinition(tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    if (child != text_.get() || !anchor_) return;
    const int64_t value = _XML_Value::ToInt(text_->View(), 0);
    text_->Close();
    // The one number is prepared as a column, a row and an offset, and which_ picks the reading
    // that applies. A text of 914400 under "xdr:colOff" becomes an offset of 600, while a negative
    // offset becomes 0.
    _XLS_CLIENT_ANCHOR& a = *anchor_;
    // Cells are clamped to the grid, offsets to a sane length.
    const int col = static_cast<int>(std::clamp<int64_t>(value, 0, kMaxSheetCols - 1));
    const int row = static_cast<int>(std::clamp<int64_t>(value, 0, kMaxSheetRows - 1));
    const int offset = std::max(EmuToUnits(value), 0);
    switch (which_) {
      case 0:
        (to_ ? a.last_column : a.first_column) = col;
        break;
      case 1:
        (to_ ? a.last_column_offset : a.first_column_offset) = offset;
        break;
      case 2:
        (to_ ? a.last_row : a.first_row) = row;
        break;
      case 3:
        (to_ ? a.last_row_offset : a.first_row_offset) = offset;
        break;
    }
  }

 private:
  _XLS_CLIENT_ANCHOR* anchor_ = nullptr;
  bool to_ = false;
  int which_ = 0;
  Ref<_XML_Text_Hcy> text_;
};

// ---- the anchors

/// "xdr:twoCellAnchor", "xdr:oneCellAnchor", "xdr:absoluteAnchor": one object and its anchor.
class _X_AnchorShape_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(XlsxDrawingContext* context, int* err) { context_ = context; }
  void Begin() { Close(); }
  void Close() override {
    object_.reset();
    cell_.reset();
    position_.reset();
  }
  /// The object with its anchor; null when the anchor made none or has no place.
  Ref<_DRAW_BASE> TakeObject() {
    // An object without a cell anchor or a position cannot be placed on the sheet, so the whole
    // anchor comes to nothing.
    if (!object_ || (!cell_ && !position_)) return nullptr;
    // This covers an anchor that has only "xdr:from". The object's frame is measured in EMU, so a
    // width of 914400 becomes an extent of 600 units.
    if (cell_ && !(cell_->flags & (4 | kAnchorExtent))) {
      // A corner without the other one or an extent: the object's own size stands.
      cell_->extra[0] = std::max(EmuToUnits(object_->frame_width), 0);
      cell_->extra[1] = std::max(EmuToUnits(object_->frame_height), 0);
      cell_->flags |= kAnchorExtent;
    }
    if (cell_)
      object_->SetClientAnchor(cell_.get());
    else
      object_->SetClientAnchor(position_.get());
    return std::move(object_);
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  XlsxDrawingContext* context_ = nullptr;
  Ref<_DRAW_BASE> object_;
  Ref<_XLS_CLIENT_ANCHOR> cell_;
  Ref<_XLS_CLIENT_ANCHOR2> position_;
  Ref<_X_Anchor_Hcy> corner_;
  Ref<_X_Shape_Hcy> shape_;
  Ref<_X_GroupShape_Hcy> group_;
  Ref<_X_Ole_Hcy> frame_;
};

_XML_Prog_Hcy* _X_AnchorShape_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (tag->IsTag("xdr:from") || tag->IsTag("xdr:to")) {
    // A cell anchor replaces a position read before.
    position_.reset();
    // Both corners fill the same anchor, so the one made for "xdr:from" is kept when "xdr:to"
    // arrives.
    if (!cell_) cell_ = _XLS_CLIENT_ANCHOR::New(app(), err);
    if (!corner_ && !*err) corner_ = Make<_X_Anchor_Hcy>(app(), err);
    if (*err) return this;
    corner_->Begin(cell_.get(), tag->IsTag("xdr:to"));
    return Begin_Child(corner_, tag, err);
  }
  if (tag->IsTag("xdr:pos")) {
    // A position in turn replaces any cell anchor, so at most one of the two is set when the
    // object is taken.
    cell_.reset();
    if (!position_) position_ = _XLS_CLIENT_ANCHOR2::New(app(), err);
    if (*err) return this;
    position_->x = std::max(EmuToUnits(ReadEmu(tag, "x")), 0);
    position_->y = std::max(EmuToUnits(ReadEmu(tag, "y")), 0);
    position_->flags |= 4;
    return Start_NoDefinition(tag, err);
  }
  if (tag->IsTag("xdr:ext")) {
    const int width = std::max(EmuToUnits(ReadEmu(tag, "cx")), 0);
    const int height = std::max(EmuToUnits(ReadEmu(tag, "cy")), 0);
    // The extent goes to whichever anchor kind has been read so far. One that comes before both
    // "xdr:from" and "xdr:pos" has nowhere to go and is dropped.
    if (cell_) {
      cell_->extra[0] = width;
      cell_->extra[1] = height;
      cell_->flags |= kAnchorExtent;
    } else if (position_) {
      position_->width = width;
      position_->height = height;
      position_->flags |= 8;
    }
    return Start_NoDefinition(tag, err);
  }
  if (tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  const bool picture = tag->IsTag("xdr:pic");
  if (picture || tag->IsTag("xdr:sp") || tag->IsTag("xdr:cxnSp")) {
    if (!shape_) shape_ = _X_Shape_Hcy::New(app(), context_, err);
    // The zeros are the origin offset: top-level objects stand in no group, unlike the children
    // that a group handler starts.
    if (!*err) shape_->Begin(0, 0, picture, err);
    return *err ? this : Begin_Child(shape_, tag, err);
  }
  if (tag->IsTag("xdr:grpSp")) {
    if (!group_) group_ = _X_GroupShape_Hcy::New(app(), context_, err);
    if (!*err) group_->Begin(0, 0, 0, err);
    return *err ? this : Begin_Child(group_, tag, err);
  }
  if (tag->IsTag("xdr:graphicFrame")) {
    if (!frame_) frame_ = _X_Ole_Hcy::New(app(), context_, err);
    if (!*err) frame_->Begin(0, 0, err);
    return *err ? this : Begin_Child(frame_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

// The result is taken before the child handler is closed, since closing releases what it still
// holds.
void _X_AnchorShape_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  Ref<_DRAW_BASE> made;
  if (child == shape_.get()) {
    made = shape_->TakeItem();
    shape_->Close();
  } else if (child == group_.get()) {
    made = group_->TakeGroup();
    group_->Close();
  } else if (child == frame_.get()) {
    made = frame_->TakeItem();
    frame_->Close();
  } else {
    if (child == corner_.get()) corner_->Close();
    return;
  }
  // A child that made nothing leaves an earlier object of the same anchor in place; otherwise the
  // later object wins.
  if (made) object_ = std::move(made);
}

// ---- "xdr:wsDr"

class XlsxDrawingRoot final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_X_VIEWER* viewer, int* err) { context_ = XlsxDrawingContext(viewer); }
  void Begin(XlsxDrawingPart* part) { part_ = part; }
  void Close() override {
    if (anchor_) anchor_->Close();
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (tag->IsEmptyTag() || !(tag->IsTag("xdr:twoCellAnchor") || tag->IsTag("xdr:oneCellAnchor") ||
                               tag->IsTag("xdr:absoluteAnchor")))
      return Start_NoDefinition(tag, err);
    // The anchor handler keeps a pointer to context_, which lives in this root, so the root has to
    // outlive it.
    if (!anchor_) anchor_ = Make<_X_AnchorShape_Hcy>(app(), err, &context_);
    if (*err) return this;
    anchor_->Begin();
    return Begin_Child(anchor_, tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    if (child != anchor_.get()) return;
    Ref<_DRAW_BASE> object = anchor_->TakeObject();
    anchor_->Close();
    // The local reference keeps the object alive although the anchor handler has already been
    // closed for the next anchor.
    if (object) part_->AddObject(object.get(), err);
  }

 private:
  XlsxDrawingContext context_{nullptr};
  XlsxDrawingPart* part_ = nullptr;
  Ref<_X_AnchorShape_Hcy> anchor_;
};

// ---- the part

XlsxDrawingRoot* XlsxDrawingPart::Root() const { return static_cast<XlsxDrawingRoot*>(root_.get()); }

void XlsxDrawingPart::Construct(_7_X_VIEWER* viewer, int* err) {
  viewer_ = viewer;
  rships_ = _XML_Rship_Parse::New(app(), err);
  if (!*err) root_ = Ref<_XML_Prog_Hcy>(Make<XlsxDrawingRoot>(app(), err, viewer).get());
}

void XlsxDrawingPart::destruct() {
  // Close still uses the root and the relationships, so it comes before they are released.
  Close();
  root_.reset();
  rships_.reset();
}

void XlsxDrawingPart::Begin(_Xls_Sheet* sheet, _ZIP_Stream* part, int* err) {
  // Close clears sheet_, so it has to run before the new sheet is stored.
  Close();
  if (!sheet || !part) return Fail(err, ERR_BAD_ARGUMENT);
  sheet_ = sheet;
  added_ = 0;
  Root()->Begin(this);
  rships_->Begin(part, err);
}

// While a chart or diagram part is being read, this part stands still, so that the frame waiting
// for it does not end before its shape is ready.
bool XlsxDrawingPart::Paused() const { return viewer_->NestedParts()->Reading(); }

void XlsxDrawingPart::Progress(int* err) {
  // Handlers look up ids such as "r:id" through the viewer, so this part's relationships must be
  // the current ones for the whole step.
  ScopedRelationship scope(viewer_, rships_.get());
  _XML_Part_Reader::Progress(err);
}

void XlsxDrawingPart::Close() {
  ResetLoop();
  if (rships_) rships_->Close();
  if (root_) root_->Close();
  sheet_ = nullptr;
}

// An anchor cut off halfway is dropped with its part. The sheet stays set until Close.
void XlsxDrawingPart::ClosePart() {
  _XML_Part_Reader::ClosePart();
  if (root_) root_->Close();
}

_XML_Prog_Hcy* XlsxDrawingPart::Parse_Root(_XML_Element_Tag* tag, int* err) {
  // Null for a foreign or empty root element means that there is no handler for its content.
  if (!tag->IsTag("xdr:wsDr") || tag->IsEmptyTag()) return nullptr;
  return root_.get();
}

void XlsxDrawingPart::AddObject(_DRAW_BASE* object, int* err) {
  _XLS_SHEET_DRAWINGS* drawings = viewer_->Drawings()->Get(sheet_, err);
  if (*err) return;
  // The number is used up even if the object is then dropped: when the second of three objects
  // finds no place, the others keep orders 0 and 2.
  object->order = added_++;
  drawings->AddDrawItem(viewer_, sheet_, object, err);
  // Text is laid out once the object has its box on the sheet.
  if (!*err) viewer_->TxboxAlign(object, err);
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;  // an object without a place is dropped
}

}  // namespace zq
