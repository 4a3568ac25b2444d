// DrawingML fills: `a:blipFill` and `a:pattFill` as `_MS_FILL_STYLE`s (picture, tiled picture,
// two-colour picture pattern, preset pattern), `a:gradFill` as a `_SHADE_FILL_STYLE` with its
// stops. `a:solidFill` is `_7_SolidFill_Hcy`; `a:noFill` is the parent's business.
//
// A parent begins a handler with `Begin(tag)` and hands it the element; when it has ended the
// parent takes `Fill()`. Parents pass over an empty fill element: it sets nothing.
#pragma once

#include "drawing/style/fill_style.h"
#include "ooxml/drawingml/colour.h"
#include "ooxml/drawingml/nested.h"

namespace zq {

class _7_Fill_Hcy : public _XML_Prog_Hcy, protected NestedOwner {
 public:
  void Construct(_7_VIEWER* viewer, int* err) { viewer_ = viewer; }
  /// Creates a new fill and reads the element's attributes.
  void Begin(_XML_Element_Tag* tag, int* err);
  void Close() override { fill_.reset(); }
  _FILL_STYLE* Fill() const { return fill_.get(); }

 protected:
  virtual Ref<_FILL_STYLE> CreateFillStyle(int* err) = 0;
  virtual void Parse_Attr(_XML_Element_Tag* tag, int* err) {}
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override {
    return at->Skip(tag, err);
  }
  _7_VIEWER* Viewer() const { return viewer_; }

  Ref<_FILL_STYLE> fill_;

 private:
  _7_VIEWER* viewer_ = nullptr;
};

class _7_PicFill_Hcy final : public _7_Fill_Hcy {
 public:
  static Ref<_7_PicFill_Hcy> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_7_PicFill_Hcy>(app, err, viewer);
  }
  _MS_FILL_STYLE* PicFill() const { return static_cast<_MS_FILL_STYLE*>(fill_.get()); }

 protected:
  Ref<_FILL_STYLE> CreateFillStyle(int* err) override;
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;
  void End(int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;
  void NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) override;

 private:
  enum { kBlip, kStretch };
  bool has_duotone_ = false;
  Ref<_7_Nested_Hcy> nested_;
  Ref<_7_Duotone_Hcy> duotone_;
};

class _7_GradFill_Hcy final : public _7_Fill_Hcy {
 public:
  static Ref<_7_GradFill_Hcy> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_7_GradFill_Hcy>(app, err, viewer);
  }
  _SHADE_FILL_STYLE* Shade() const { return static_cast<_SHADE_FILL_STYLE*>(fill_.get()); }
  /// The stored angle (tenths of a degree, one of eight) of an `a:lin` angle in 60000ths.
  static int LinearAngle(int ang);

 protected:
  Ref<_FILL_STYLE> CreateFillStyle(int* err) override;
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) override;
  void NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) override;

 private:
  enum { kStops, kPath };
  void FillToRect(_XML_Element_Tag* tag);
  Ref<_7_Nested_Hcy> nested_;
  Ref<_7_Color_Hcy> stop_colour_;
  int stop_position_ = 0;
};

class _7_PatFill_Hcy final : public _7_Fill_Hcy {
 public:
  static Ref<_7_PatFill_Hcy> New(void* app, _7_VIEWER* viewer, int* err) {
    return Make<_7_PatFill_Hcy>(app, err, viewer);
  }
  _MS_FILL_STYLE* PatFill() const { return static_cast<_MS_FILL_STYLE*>(fill_.get()); }

 protected:
  Ref<_FILL_STYLE> CreateFillStyle(int* err) override;
  void Parse_Attr(_XML_Element_Tag* tag, int* err) override;
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  Ref<_7_Color_Hcy> colour_;
  bool foreground_ = false;
};

/// Makes the fill handler in `slot` on first use and begins it on `tag`; null on failure.
template <class H>
Ref<H> PrepareFill(void* app, _7_VIEWER* viewer, Ref<H>* slot, _XML_Element_Tag* tag, int* err) {
  if (!*slot) *slot = H::New(app, viewer, err);
  if (*err) return nullptr;
  (*slot)->Begin(tag, err);
  return *err ? nullptr : *slot;
}

}  // namespace zq
