// Document colour tables: tagged colour words to finished colour words.
//
// Document models store palette indexes, the automatic colour, theme slots and colours computed
// later, each as a colour word with a tag in its top byte. The device holds the table of the open
// document's family and resolves every colour through it, so drawing code never needs to know the
// family. The tables of families above the graphics layer reach their palettes through
// `_ColorSource`, which their viewers implement.
#pragma once

#include "base/objects/object.h"

namespace zq {

/// Tags in the top byte of a colour word.
enum ColorTag : int {
  COLOR_TAG_TRANSFORMED = 0x04,  // a colour computed by the viewer
  COLOR_TAG_INDEX = 0x08,        // an index into the family's palette or scheme
  COLOR_TAG_FACE = 0x10,         // a face colour (1-16) or a shifted spreadsheet index
};
constexpr int ColorTagOf(int colour) { return static_cast<unsigned>(colour) >> 24; }
constexpr int ColorTagValue(int colour) { return colour & 0xFFFFFF; }

/// The index that names the style colour in Office Open XML tables.
constexpr int STYLE_COLOR_INDEX = 501;
/// Entries of the default spreadsheet palette.
constexpr int DEFAULT_PALETTE_SIZE = 66;
/// The default spreadsheet palette, colour words (0x00BBGGRR).
extern const int c_ColorPalette[DEFAULT_PALETTE_SIZE];

class _IndexColor;

/// What a family's viewer lends its colour table: its palette and its computed colours.
class _ColorSource {
 public:
  /// The palette colour of `index` (the viewer's own rules for out-of-range indexes).
  virtual int IndexColor(int index) = 0;
  /// The computed colour `n`; `n` itself when unknown.
  virtual int TransColor(int n) { return n; }
  /// The computed colour `n` as `table` resolves the colours it is computed from (the colour
  /// map of the slide being drawn, say).
  virtual int TransColor(_IndexColor* table, int n) { return TransColor(n); }

 protected:
  ~_ColorSource() = default;
};

class _IndexColor : public _REF_CLASS {
 public:
  static constexpr int kWhite = 0xFFFFFF;

  /// The face colour of 1-16 in the Office Open XML order; -1 outside.
  static int FaceColor(int index);
  /// The face colour of 1-16 in the binary word-processing order; -1 outside.
  static int DocFaceColor(int index);
  /// The default spreadsheet palette: 81 means 0, any other index its absolute value modulo 66.
  static int DefaultPaletteColor(int index);

  void SetBackColor(int colour) { background_ = colour; }
  void Set_Style_Color(int colour) { style_ = colour; }
  int BackColor() const { return background_; }
  int StyleColor() const { return style_; }
  void copyFrom(const _IndexColor* other) {
    background_ = other->background_;
    style_ = other->style_;
  }

  /// White over a background; otherwise black on a light page and white on a dark one.
  int AutoColor(char background) const;
  /// The face colour of 1-16; white for any other index.
  virtual int FaceIndexColor(int index) const {
    const int c = FaceColor(index);
    return c < 0 ? AutoColor(1) : c;
  }

  virtual int Color(int colour, char background) { return colour; }
  virtual int IndexColor(int index) { return -1; }
  virtual int XlsIndexColor(int index) { return -1; }
  /// A table of the same class over the same viewer; status 1 where a table cannot be cloned.
  virtual Ref<_IndexColor> Clone(int* err) { return Fail(err, ERR_FAILED, Ref<_IndexColor>()); }
  /// Borrows an 8-entry scheme (binary presentations).
  virtual void SetColorScheme(const int* scheme) {}
  /// Takes up to twelve resolved scheme colours, ending at the first -1 (Open XML presentations).
  virtual void SetColorScheme(const int* values, int count) {}

 private:
  int background_ = kWhite;
  int style_ = 0;
};

/// Binary word-processing documents: face colours in the order of their `ico` values.
class _WIndexColor final : public _IndexColor {
 public:
  static Ref<_WIndexColor> New(void* app, int* err) { return Make<_WIndexColor>(app, err); }
  int FaceIndexColor(int index) const override {
    const int c = DocFaceColor(index);
    return c < 0 ? AutoColor(1) : c;
  }
  int Color(int colour, char background) override;
  int IndexColor(int index) override;
  Ref<_IndexColor> Clone(int* err) override;
};

/// Binary presentations: an 8-entry colour scheme, borrowed.
class _PIndexColor final : public _IndexColor {
 public:
  static Ref<_PIndexColor> New(void* app, int* err) { return Make<_PIndexColor>(app, err); }
  int Color(int colour, char background) override;
  void SetColorScheme(const int* scheme) override { scheme_ = scheme; }

 private:
  const int* scheme_ = nullptr;
};

/// Binary spreadsheets: the workbook's palette.
class _XIndexColor final : public _IndexColor {
 public:
  static Ref<_XIndexColor> New(void* app, _ColorSource* viewer, int* err) {
    return Make<_XIndexColor>(app, err, viewer);
  }
  void Construct(_ColorSource* viewer, int* err) {
    if (!viewer) return Fail(err, ERR_BAD_ARGUMENT);
    viewer_ = viewer;
  }
  int Color(int colour, char background) override;
  int IndexColor(int index) override { return viewer_->IndexColor(index); }
  int XlsIndexColor(int index) override { return IndexColor(index); }
  Ref<_IndexColor> Clone(int* err) override;

 private:
  _ColorSource* viewer_ = nullptr;
};

/// Office Open XML documents: computed colours and palette indexes from the viewer.
class _7IndexColor : public _IndexColor {
 public:
  void Construct(_ColorSource* viewer, int* err) {
    if (!viewer) return Fail(err, ERR_BAD_ARGUMENT);
    viewer_ = viewer;
  }
  int Color(int colour, char background) override;
  int XlsIndexColor(int index) override { return DefaultPaletteColor(index); }

 protected:
  _ColorSource* viewer_ = nullptr;
};

class _W7IndexColor final : public _7IndexColor {
 public:
  static Ref<_W7IndexColor> New(void* app, _ColorSource* viewer, int* err) {
    return Make<_W7IndexColor>(app, err, viewer);
  }
  int IndexColor(int index) override;
  Ref<_IndexColor> Clone(int* err) override;
};

class _P7IndexColor final : public _7IndexColor {
 public:
  static constexpr int kSchemeSize = 12;
  static Ref<_P7IndexColor> New(void* app, _ColorSource* viewer, int* err) {
    return Make<_P7IndexColor>(app, err, viewer);
  }
  void Construct(_ColorSource* viewer, int* err) {
    _7IndexColor::Construct(viewer, err);
    for (int& c : scheme_) c = kWhite;
  }
  int IndexColor(int index) override;
  void SetColorScheme(const int* values, int count) override;

 private:
  int scheme_[kSchemeSize];
};

class _X7IndexColor final : public _7IndexColor {
 public:
  static Ref<_X7IndexColor> New(void* app, _ColorSource* viewer, int* err) {
    return Make<_X7IndexColor>(app, err, viewer);
  }
  int IndexColor(int index) override {
    return index == STYLE_COLOR_INDEX ? StyleColor() : viewer_->IndexColor(index);
  }
  int XlsIndexColor(int index) override { return IndexColor(index); }
  Ref<_IndexColor> Clone(int* err) override;
};

}  // namespace zq
