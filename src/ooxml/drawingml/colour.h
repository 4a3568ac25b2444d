// DrawingML colours: the one colour element under a property (`a:srgbClr`, `a:scrgbClr`,
// `a:hslClr`, `a:sysClr`, `a:schemeClr`, `a:prstClr`) with its transforms, read into a colour
// word and an opacity in 1/65536.
//
// Colours are resolved as far as reading allows: plain, preset and system colours at once, a
// scheme colour once the viewer has a theme. A scheme colour still unresolved keeps its theme
// token, and its transforms are recorded in a `_7_Color` of the viewer, whose token is computed
// anew at every drawing (so one token gives each slide its own colour).
//
// A parent begins the handler on its own element (`a:solidFill`, `a:gs`, `a:fgClr`, ...), then
// reads `Colour()` and `Alpha()` when it has ended.
#pragma once

#include "ooxml/viewer/ooxml_viewer.h"
#include "ooxml/xml/handler.h"

namespace zq {

class _MS_FILL_STYLE;
class _7_Color_Hcy;

/// The transforms inside one colour element.
class _7_ColorTrans_Hcy final : public _XML_Prog_Hcy {
 public:
  void Begin(_7_Color_Hcy* owner) { owner_ = owner; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;

 private:
  _7_Color_Hcy* owner_ = nullptr;
};

class _7_Color_Hcy : public _XML_Prog_Hcy {
 public:
  static Ref<_7_Color_Hcy> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_7_Color_Hcy>(app, err, viewer);
  }
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }

  /// Starts from no colour, opaque.
  void Begin() { Close(); }
  void Close() override;

  /// The colour word read (-1 when none).
  int Colour() const { return colour_; }
  /// The opacity, 0x10000 opaque.
  int Alpha() const { return alpha_; }
  _7_VIEWER* Viewer() const { return viewer_; }

  /// One transform element of the colour element being read.
  void Transform(_XML_Element_Tag* tag, int* err);

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  /// A colour element has ended (with its transforms).
  virtual void ColourDone(int* err) {}
  /// Forgets the colour read, for handlers that collect several.
  void ResetColour();

 private:
  bool ReadColour(_XML_Element_Tag* tag, int* err);
  void Add_Trans(int code, int value, int* err);

  _7_VIEWER* viewer_ = nullptr;
  int colour_ = -1;
  int alpha_ = 0x10000;
  bool deferred_ = false;
  Ref<_7_Color> pending_;
  Ref<_7_ColorTrans_Hcy> trans_;
};

/// `a:solidFill` as a solid fill style.
class _7_SolidFill_Hcy final : public _7_Color_Hcy {
 public:
  static Ref<_7_SolidFill_Hcy> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_7_SolidFill_Hcy>(app, err, viewer);
  }
  using _7_Color_Hcy::Begin;
  /// The same begin as every fill handler's.
  void Begin(_XML_Element_Tag*, int* err) { Begin(); }
  void Close() override;
  /// The fill, once the element has ended.
  _MS_FILL_STYLE* Fill() const { return fill_.get(); }
  Ref<_MS_FILL_STYLE> TakeFill() { return std::move(fill_); }

 protected:
  void End(int* err) override;

 private:
  Ref<_MS_FILL_STYLE> fill_;
};

/// `a:duotone`: its first two colours.
class _7_Duotone_Hcy final : public _7_Color_Hcy {
 public:
  static Ref<_7_Duotone_Hcy> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_7_Duotone_Hcy>(app, err, viewer);
  }
  void Close() override;
  int colours[2] = {-1, -1};
  int alphas[2] = {0x10000, 0x10000};

 protected:
  void ColourDone(int* err) override;
};

}  // namespace zq
