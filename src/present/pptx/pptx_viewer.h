// `_7_P_VIEWER`: the viewer of PresentationML packages. It is an Open XML viewer (relationships,
// pictures, themes) with the presentation side shared with the .ppt viewer, and adds what the
// part readers share while they fill the presentation: the default text style, the typefaces met,
// the hyperlinks already made, and the page being read with its chain of masters.
//
// Colours: slides name scheme colours by DrawingML index, and each page image resolves them
// through the colour map of its slide and the theme of that slide's master.
#pragma once

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "present/view/ppt_viewer.h"

namespace zq {

/// What shape handlers ask of the package reader: a diagram's drawing is read from a part of its
/// own in the reader's next steps, while the page part that names it waits.
class PptxSubParts {
 public:
  virtual ~PptxSubParts() = default;
  /// Starts reading the drawing of the diagram whose data part `data` names; false (status 0)
  /// when it cannot be read, so that its frame stays empty.
  virtual bool Start_Diagram(_Rship* data, int* err) = 0;
  /// The drawing the last diagram part made, handed over once; none when it made none.
  virtual Ref<_DRAW_BASE> TakeSubShape() = 0;
};

class _7_P_VIEWER final : public PptViewer<_7_VIEWER> {
 public:
  static Ref<_7_P_VIEWER> New(void* app, int* err) { return Make<_7_P_VIEWER>(app, err); }
  void Construct(int* err);
  void destruct() override;

  int ViewerType() override { return VIEWER_TYPE_PPTX; }
  int CellTextLineScale() override { return 120; }
  /// Scheme colours stay tokens: each slide maps them in its own way.
  int ThemeColor(int n) override { return kThemeColorToken | n; }
  Ref<_7_TextBody_Hcy> NewTextBodyHandler(int* err) override;
  /// The id of the next shape of a page part. Shapes the shared readers make (diagram drawings,
  /// charts) carry none: the base's `NextShapeID` stays.
  int NextPageShapeID() { return ++last_shape_id_; }

  // ---- Drawing

  Ref<_IndexColor> NewColourTable(int* err) override;
  void InstallScheme(_IndexColor* table, const _PPT_SLIDE* scheme) override;
  bool DrawsMasterFooters() const override { return false; }
  /// Open XML shapes store their unturned box, also when turned a quarter: it is never swapped.
  bool RotatedShapeToggle() override { return false; }
  /// Open XML lines keep the drawing layer's rule (the .ppt viewer's line bit is another).
  bool IsNullLine(_MS_LINE_STYLE* style) override { return _7_VIEWER::IsNullLine(style); }
  /// The theme a page uses: its own, else the first up its chain of masters.
  _Theme* PageTheme(const _PPT_SLIDE* page) const;

  // ---- Text styles and fonts

  void SetDefaultStyle(_PPT_STYLE* style) { default_style_ = Ref<_PPT_STYLE>(style); }
  _PPT_STYLE* DefaultStyle() const { return default_style_.get(); }
  const _STRING* FontName(int id) override { return TextFontName(id); }
  /// Digits of vertical text stand one to a cell, like any other character.
  bool PairsVerticalDigits() override { return false; }
  /// A typeface naming the theme's minor font ("+mn-...") adds no font: the run keeps the face
  /// it inherits. Any other typeface is added as `_7_VIEWER` adds it.
  int CreateFont(_XML_Element_Tag* tag, int* err) override;
  /// Picture bullets are package pictures, decoded with the others: any id may be one, and one
  /// still being decoded is drawn once it is ready.
  bool HasBulletPicture(int id) override { return id != -1; }
  bool DrawBulletPicture(_DC* dc, int id, int x, int y, int w, int h, int* err) override;
  /// Date fields show the format their kind names (the settings' format for plain date fields),
  /// in Korean words for runs marked Korean.
  Ref<_STRING> CurrentDate(int language, int index, int format_id, int* err) override;

  // ---- The page being read

  /// The reader of the parts that pages name (none outside reading).
  void SetSubParts(PptxSubParts* parts) { sub_parts_ = parts; }
  PptxSubParts* SubParts() const { return sub_parts_; }

  /// The page the part readers fill (null clears it).
  void SetReadingPage(_PPT_SLIDE* page) { reading_ = page; }
  _PPT_SLIDE* ReadingPage() const { return reading_; }
  /// Walking from the reading page's master up its chain: the first style of that text type
  /// (0 other, 1 title, 2 body); null if none.
  _PPT_STYLE* CurMasterStyle(int type) const;
  /// The "other" style of the nearest master, else the presentation's default text style, else
  /// the 18-point text of a presentation that names none.
  _PPT_STYLE* CurDefaultStyle() const;
  /// The master placeholder a shape of the reading page inherits from; centred titles fall back
  /// on the top master's title, subtitles on its body.
  _PPT_DRAW_STYLE* CurMasterDrawStyle(const PPT_OeplaceAtom* atom) const;

 private:
  template <class Visit>
  _PPT_SLIDE* WalkFromReading(Visit visit) const;

  Ref<_PPT_STYLE> default_style_;
  Ref<_PPT_STYLE> built_in_style_;
  _PPT_SLIDE* reading_ = nullptr;
  PptxSubParts* sub_parts_ = nullptr;
  int last_shape_id_ = 0;
};

}  // namespace zq
