// The styles part: number formats, fonts, fills, borders and the cell formats that name them.
// Formats go to the workbook in file order, so a cell's "s" is the id of its format. Colours
// are read without their alpha byte: an eight-digit "rgb" of white is white, not "none". Items
// that a writer wraps in alternate content ("mc:AlternateContent") are read from its fallback,
// so that the items after them keep their ids.
#pragma once

#include "base/containers/array.h"
#include "drawing/style/fill_style.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "sheet/model/workbook.h"
#include "xlsx/part/part.h"

namespace zq {

/// A file colour ("rgb", "indexed", "theme" with its "tint") as a colour word of the workbook's
/// formats: automatic for "auto", for none and for theme colours without a theme. `font` for a
/// font colour, whose theme text colour is automatic.
int ReadXlsxColor(_7_VIEWER* viewer, const _XML_Element_Tag* tag, bool font);

/// One property element of a font ("b", "sz", "color", "name" or "rFont", ...).
void ReadXlsxFontProperty(_7_VIEWER* viewer, _X_FONT* font, const _XML_Element_Tag* tag, int* err);

class XlsxStylesPart final : public XlsxPart {
 public:
  static Ref<XlsxStylesPart> New(void* app, _X_WORKBOOK* book, _7_VIEWER* viewer, int* err) {
    return Make<XlsxStylesPart>(app, err, book, viewer);
  }
  void Construct(_X_WORKBOOK* book, _7_VIEWER* viewer, int* err);
  void destruct() override;

  /// Adds the default font and format a workbook without styles (or a cell with an "s" beyond
  /// the list) falls back on.
  static void AddDefaults(_X_WORKBOOK* book, int* err);

 protected:
  void StartTag(_XML_Element_Tag* tag, int* err) override;
  void EndTag(_XML_Element_Tag* tag, int* err) override;

 private:
  enum class List { kNone, kFonts, kFills, kBorders, kCellXfs, kDxfs, kOther };
  static constexpr int kItemDepth = 2;     // the items of the lists
  static constexpr int kWrapperDepth = 2;  // "mc:AlternateContent" and "mc:Fallback"
  /// The elements of a font, fill or border whose own element lies at `depth`.
  void StartFont(_XML_Element_Tag* tag, int depth, int* err);
  void StartFill(_XML_Element_Tag* tag, int depth, int* err);
  void StartBorder(_XML_Element_Tag* tag, int depth, int* err);
  /// A "gradientFill": the fill is drawn as a gradient, whose stops follow.
  void StartGradient(_XML_Element_Tag* tag, int* err);
  void StartXf(_XML_Element_Tag* tag, int* err);
  /// "alignment" and "protection" of a cell format or a differential one.
  static void ReadXfPart(_X_XF_STYLE* xf, const _XML_Element_Tag* tag);
  /// The "numFmt" of a differential format: a format of the part, or one of its own.
  void ReadDxfNumFormat(const _XML_Element_Tag* tag, int* err);
  void AddNumFormat(int id, std::span<const uint16_t> code, int* err);
  /// One "rgbColor" of the workbook's own palette.
  void ReadPaletteEntry(_XML_Element_Tag* tag, int* err);
  /// A differential format: a partial format of fonts, fills and borders for tables.
  void StartDxf(_XML_Element_Tag* tag, int* err);
  void EndDxfPart(int* err);
  /// Passes over alternate content: false for its own elements and for what its choices hold.
  bool Unwrap(const _XML_Element_Tag* tag, bool start);
  /// The depth of `tag` as if no alternate content stood around it.
  int Level(const _XML_Element_Tag* tag) const { return tag->Depth() - kWrapperDepth * fallbacks_; }
  /// The font, fill or border read, given to the workbook.
  int CommitFont(int* err);
  Ref<_X_FILL_97> CommitFill(int* err);
  Ref<_X_BORDERS_7> CommitBorder(int* err);

  _X_WORKBOOK* book_ = nullptr;
  _7_VIEWER* viewer_ = nullptr;  // its theme gives the theme colours
  List list_ = List::kNone;
  Ref<_X_FONT> font_;
  Ref<_X_FILL_97> fill_;
  Ref<_SHADE_FILL_STYLE> gradient_;  // of the fill being read
  int stop_ = 0;                     // the position of its stop being read, in 1/65536
  bool untyped_pattern_ = false;     // the pattern fill being read names no pattern
  Ref<_X_BORDERS_7> border_;
  int edge_ = -1;  // the border edge being read
  Ref<_X_XF_STYLE> xf_;
  Ref<_X_XF_STYLE> dxf_;
  List dxf_part_ = List::kNone;
  int dxfs_ = 0;
  int highest_format_ = 163;  // the highest number-format id of the part; its own ones start above
  int palette_entries_ = 0;
  Array<Ref<_X_FILL_97>> fills_;
  Array<Ref<_X_BORDERS_7>> borders_;
  int fonts_ = 0;
  int xfs_ = 0;
  int fallbacks_ = 0;      // open fallbacks of alternate content
  int choice_depth_ = -1;  // the depth of an open choice, whose content is passed over
};

}  // namespace zq
