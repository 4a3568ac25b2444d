// The abstract bases of the style objects that the drawing code treats alike: drawing-object
// styles (line, fill, text, shadow, group, shape, transform, client anchor, data and text box),
// character and paragraph styles, and the named style of a style sheet. They fix the operations
// and what a style that does not override them answers. Most are hash items, so that equal
// styles are interned and shared by reference.
#pragma once

#include <cstdint>

#include "base/containers/hash_list.h"
#include "base/objects/object.h"

namespace zq {

class _DC;
class _PATH;
class _VIEWER;
class _DOC_READER;
class _DRAW_Hcy;
class _DRAW_ITEM;
class _Image;
class _FontStyle;
class _TEXT_STYLE;

/// A style item that is compared, not only hashed.
class _STYLE_ITEM : public _HASH_ITEM {
 public:
  int UseCompare() override { return 1; }
};

class _LINE_STYLE : public _STYLE_ITEM {
 public:
  virtual int Type() { return 0; }
  virtual bool IsNull(_VIEWER*) { return true; }
  virtual bool IsLineFill(_DC*) { return false; }
  virtual void SetLinePalette(_DC*, _VIEWER*, int* err) { *err = ERR_FAILED; }
  virtual void SetLineStyle(_DC*, _VIEWER*, char, int* err) { *err = ERR_FAILED; }
  /// Queues the pictures the line needs; the status is left alone.
  virtual void AddImageLoaderTo(_DOC_READER*, int*) {}

  static bool IsNull(_LINE_STYLE* style, _VIEWER* viewer) { return !style || style->IsNull(viewer); }
};

class _FILL_STYLE : public _STYLE_ITEM {
 public:
  virtual int Type() { return 0; }
  virtual bool IsEMF(_VIEWER*) { return false; }
  virtual bool IsNull(_VIEWER*) { return true; }
  virtual void SetFillPalette(_DC*, _VIEWER*, int, int* err, _Image*) { *err = ERR_FAILED; }
  virtual void SetGrayPalette(_DC*, _VIEWER*, int) {}
  virtual void AddImageLoaderTo(_DOC_READER*, int* err) { *err = ERR_OK; }
  virtual _DRAW_Hcy* Create_EMFDrawer(int, int, int, int, _VIEWER*, int* err) {
    *err = ERR_OK;
    return nullptr;
  }
  virtual int FillStyle() { return 0; }

  static bool IsNull(_FILL_STYLE* style, _VIEWER* viewer) { return !style || style->IsNull(viewer); }

  /// Draw with the picture handed to `SetFillPalette` instead of the style's own.
  bool use_given_picture = false;
};

class _TEXT_STYLE : public _STYLE_ITEM {
 public:
  virtual int Type() { return 0; }
  virtual bool IsEmpty() { return true; }
  virtual bool HasString(_VIEWER*, _DRAW_ITEM*) { return false; }
  virtual void DrawText(_DRAW_Hcy*, _DC*, _VIEWER*, _DRAW_ITEM*, int, int, int, int, int* err) {
    *err = ERR_FAILED;
  }
  virtual int AddTextboxReader(_DOC_READER*, _DRAW_ITEM*, int, int, int* err) {
    *err = ERR_FAILED;
    return -1;
  }
  virtual int CharWidthAlgorismType() { return 0; }
  virtual int CenterLine() { return 0; }
  virtual int Aligment() { return 0; }
  virtual int FontScale(int size) { return size; }

  bool IsVertical();
};

/// A box placed by a chain of transforms (rotation, flips, groups).
class _TRANSFORM_STYLE : public _STYLE_ITEM {
 public:
  virtual void TransformPath(_PATH*) {}

  /// Scales `path` to the first transform's box, then applies the chain.
  static void AllTransformPath(_TRANSFORM_STYLE* first, _PATH* path);
  /// The chain without the scaling.
  static void AllTransformPath2(_TRANSFORM_STYLE* first, _PATH* path);
  /// Records points 0, 3 and 1 as corners and the bounds of every point as the box.
  void GetRectBound(_PATH* path);
  /// Applies the chain to the box and records the result.
  void TransformRect(int* err);

  int left = 0, top = 0, width = 0, height = 0;
  _TRANSFORM_STYLE* next = nullptr;  // not owned by the base
  int x1 = 0, y1 = 0;                // first corner after the transforms
  int x4 = 0, y4 = 0;                // fourth corner
  int x2 = 0, y2 = 0;                // second corner
  int flags = 0;                     // the family's flag word
  int shape_type = -1;
  int nesting = 0;  // nesting level of groups
};

class _SHAPE_STYLE : public _STYLE_ITEM {
 public:
  virtual bool IsBackground() { return false; }
};

class _SHADOW_STYLE : public _STYLE_ITEM {};
class _GROUP_SHAPE_STYLE : public _STYLE_ITEM {};

class _CLIENT_ANCHOR : public _STYLE_ITEM {
 public:
  virtual int Type() { return -1; }
};

class _CLIENT_DATA : public _REF_CLASS {};
class _CLIENT_TEXTBOX : public _REF_CLASS {};

class _CHAR_STYLE : public _STYLE_ITEM {
 public:
  virtual Ref<_CHAR_STYLE> Clone(int* err) {
    *err = ERR_FAILED;
    return nullptr;
  }
  /// Fills `font` for measuring or drawing on `dc` (null when only measuring).
  virtual void ToFontStyle(_VIEWER*, _DC*, _FontStyle*, _TEXT_STYLE*, char, int* err, int) {
    *err = ERR_FAILED;
  }

  /// Whether `ch` is drawn with the Latin font rather than the East Asian one.
  static bool IsAscii(uint16_t ch) {
    return !((ch >= 0x1101 && ch <= 0x11FF) || (ch >= 0x2E00 && ch <= 0x337F) ||
             (ch >= 0x3401 && ch <= 0x9FFF) || (ch >= 0xAC00 && ch <= 0xD7FF) ||
             (ch >= 0xE800 && ch <= 0xE8FF));
  }
};

class _PARA_STYLE : public _STYLE_ITEM {
 public:
  virtual Ref<_PARA_STYLE> Clone(int* err) {
    *err = ERR_FAILED;
    return nullptr;
  }
};

/// A named style of a style sheet, keyed by its id.
class _STYLE_SHEET : public _ID_HASH_ITEM {
 public:
  Ref<_CHAR_STYLE> char_style;
  Ref<_PARA_STYLE> para_style;
};

}  // namespace zq
