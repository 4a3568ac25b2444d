// The drawing part of a worksheet: every anchor ("twoCellAnchor", "oneCellAnchor",
// "absoluteAnchor") gives one top-level object (a shape, a picture, a connector, a group or a
// chart frame) with its cell anchor, which joins the sheet's drawing objects when the anchor
// ends. Pictures are queued for decoding as they are met; a chart part is read in the reader's
// next steps while this part waits (`_7_VIEWER::NestedParts`).
//
// Offsets and extents are read in EMU and kept in document units (1/600 inch); anchors are
// clamped to the grid, so no anchor can stretch the sheet beyond its last row or column.
#pragma once

#include "ooxml/package/relationships.h"
#include "ooxml/xml/part_reader.h"
#include "sheet/model/sheet.h"
#include "xlsx/viewer/xlsx_viewer.h"

namespace zq {

class XlsxDrawingRoot;

/// Offsets and extents beyond this many document units (about 7 km) are cut to it.
constexpr int kMaxAnchorUnits = 1 << 28;
/// EMU to document units, truncated toward zero and kept within `kMaxAnchorUnits` either way.
int EmuToUnits(int64_t emu);

class XlsxDrawingPart final : public _XML_Part_Reader {
 public:
  static Ref<XlsxDrawingPart> New(void* app, _7_X_VIEWER* viewer, int* err) {
    return Make<XlsxDrawingPart>(app, err, viewer);
  }
  void Construct(_7_X_VIEWER* viewer, int* err);
  void destruct() override;

  /// Opens `part` for the objects of `sheet`; ERR_BAD_ARGUMENT without either.
  void Begin(_Xls_Sheet* sheet, _ZIP_Stream* part, int* err);
  /// One step, with the part's relationships as the viewer's current ones: ERR_CONTINUE while
  /// the part goes on.
  void Progress(int* err);
  void Close();

  /// Hands a finished top-level object to the sheet; called by the anchors' handler.
  void AddObject(_DRAW_BASE* object, int* err);

 protected:
  _XML_Parse* Parser() override { return rships_ ? rships_->Parser() : nullptr; }
  _XML_Prog_Hcy* Parse_Root(_XML_Element_Tag* tag, int* err) override;
  void ClosePart() override;
  bool Paused() const override;

 private:
  _7_X_VIEWER* viewer_ = nullptr;
  _Xls_Sheet* sheet_ = nullptr;
  Ref<_XML_Rship_Parse> rships_;
  Ref<_XML_Prog_Hcy> root_;  // an `XlsxDrawingRoot`
  XlsxDrawingRoot* Root() const;
  int added_ = 0;
};

}  // namespace zq
