// `_7_X_VIEWER`: the viewer of Office Open XML workbooks. The workbook, layout, drawing and the
// host's requests are those of the binary workbooks' viewer, on the Open XML viewer base, which
// adds the package's pictures, the relationships of the part being read and the theme. What
// differs is the workbook's format (units of widths and fonts, default column width, print
// options) and the colours of the theme.
#pragma once

#include "ooxml/viewer/ooxml_viewer.h"
#include "present/text/text_host.h"
#include "sheet/viewer/xls_viewer.h"

namespace zq {

class _7_X_VIEWER;

/// What the colour table of a workbook's drawings asks of its viewer: palette indexes from the
/// workbook, computed colours from the Open XML viewer.
class XlsxColourSource final : public _ColorSource {
 public:
  explicit XlsxColourSource(_7_X_VIEWER* viewer) : viewer_(viewer) {}
  int IndexColor(int index) override;
  int TransColor(int n) override;
  int TransColor(_IndexColor* table, int n) override;

 private:
  _7_X_VIEWER* viewer_;
};

/// What the presentation text code asks of a workbook: its viewer's fonts and the typefaces of
/// its text boxes. Workbooks have no slide numbers, bullets pictures or highlighted matches.
class XlsxTextHost final : public PptTextHost {
 public:
  explicit XlsxTextHost(_7_X_VIEWER* viewer) : viewer_(viewer) {}
  _MS_VIEWER* Viewer() override;
  const _STRING* FontName(int id) override;

 private:
  _7_X_VIEWER* viewer_;
};

class _7_X_VIEWER final : public XlsViewerBase<_7_VIEWER> {
 public:
  static Ref<_7_X_VIEWER> New(void* app, int* err) { return Make<_7_X_VIEWER>(app, err); }
  void Construct(int* err);

  int ViewerType() override { return VIEWER_TYPE_XLSX; }
  /// The chart of a chart part, read whole by the chart family, in its frame; null when the
  /// part makes no drawable chart (a damaged chart costs its frame only).
  /// Shapes, SmartArt and chart shapes of a workbook share the sheets' text-body reader.
  Ref<_7_TextBody_Hcy> NewTextBodyHandler(int* err) override;

  // ---- Text boxes of drawing shapes

  /// Lays the text of `object` (and of everything in it, when it is a group) out in the boxes
  /// the objects were placed in; objects without text are passed over.
  void TxboxAlign(_DRAW_BASE* object, int* err);
  bool HasString(_TEXT_STYLE* style, _DRAW_ITEM* item) override;
  /// In sheet view a worksheet's page is the whole sheet, of no fixed size: only a chart sheet makes a
  /// thumbnail. Printed pages all do.
  bool IsThumbnailable(int page) override;
  void DrawTxtbox(_DRAW_Hcy* step, _DC* dc, _TEXT_STYLE* style, _DRAW_ITEM* item, int x, int y, int w, int h,
                  int* err) override;
  PptTextHost* PresentationText() override { return &text_host_; }

  /// The colour table installed on devices: the palette as in .xls workbooks, and also the
  /// colours computed at drawing time, the style colour and automatic colours.
  _IndexColor* getIndexColor() override { return colour_table_.get(); }

 private:
  XlsxTextHost text_host_{this};
  XlsxColourSource colour_source_{this};
  Ref<_X7IndexColor> colour_table_;
};

}  // namespace zq
