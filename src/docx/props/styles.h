// The styles of a WordprocessingML document: `_7_W_STYLE` is one style definition with its
// resolved properties, `_7_W_STYLE_LIST` finds them by style id, and `_7_W_PROPS` is what every
// property handler of the document reads and fills: the Word document with its record tables and
// base properties, the style list with the default styles, and the theme's fonts.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/strings/string.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "word/model/document.h"

namespace zq {

/// Style kinds: the "w:type" of a style, and the conditional formats of table styles.
enum W7StyleType : int {
  k7StyleNone = 0,
  k7StylePara = 1,
  k7StyleChar = 2,
  k7StyleTable = 3,
  k7StyleCondition = 4,  // a "w:tblStylePr" of a table style
  k7StyleNumbering = 5,
};

/// Codes of the conditional formats of a table style, as a row's "w:cnfStyle" selects them.
enum W7Condition : int {
  k7CondNone = 0,
  k7CondFirstCol = 1,
  k7CondFirstRow = 2,
  k7CondLastCol = 3,
  k7CondLastRow = 4,
  k7CondBand1Vert = 5,
  k7CondBand1Horz = 6,
  k7CondBand2Vert = 7,
  k7CondBand2Horz = 8,
  k7CondNeCell = 9,
  k7CondNwCell = 10,
  k7CondCount = 11,
};

class _7_W_STYLE final : public _REF_CLASS {
 public:
  static Ref<_7_W_STYLE> New(void* app, int type, std::string_view id, int* err) {
    return Make<_7_W_STYLE>(app, err, type, id);
  }
  void Construct(int type, std::string_view id, int* err);

  int Type() const { return type_; }
  std::string_view Id() const {
    return {reinterpret_cast<const char*>(id_.Data()), static_cast<size_t>(id_.Size())};
  }
  /// The id as a string, for the style names of property records; null for no id.
  _STRING* IdString() const { return id_string_.get(); }
  _STRING* Name() const { return name_.get(); }
  void SetName(Ref<_STRING> name) { name_ = std::move(name); }
  bool IsDefault() const { return default_; }
  void SetDefault(bool on) { default_ = on; }

  /// Paragraph properties of paragraph, table and conditional styles; null for the others.
  _W_PARA_STYLE* ParaStyle() const { return HoldsPara() ? para_.get() : nullptr; }
  /// Run properties of every kind but numbering styles.
  _W_CHAR_STYLE* CharStyle() const { return HoldsChar() ? char_.get() : nullptr; }
  /// Table properties of table and conditional styles.
  _W_TABLE_STYLE* TableStyle() const { return HoldsTable() ? table_.get() : nullptr; }
  /// Cell properties of a conditional format.
  _W_TC* Tc() const { return tc_.get(); }
  bool HoldsPara() const {
    return type_ == k7StylePara || type_ == k7StyleTable || type_ == k7StyleCondition;
  }
  bool HoldsChar() const { return type_ >= k7StylePara && type_ <= k7StyleCondition; }
  bool HoldsTable() const { return type_ == k7StyleTable || type_ == k7StyleCondition; }

  void SetParaStyle(Ref<_W_PARA_STYLE> props) { para_ = std::move(props); }
  void SetCharStyle(Ref<_W_CHAR_STYLE> props) { char_ = std::move(props); }
  void SetTableStyle(Ref<_W_TABLE_STYLE> props) { table_ = std::move(props); }
  void SetTc(Ref<_W_TC> tc) { tc_ = std::move(tc); }

  /// The conditional format of a table style for a cell-format code; null for any other.
  _7_W_STYLE* Condition(int code) const {
    return code > k7CondNone && code < k7CondCount ? conditions_[code].get() : nullptr;
  }
  void SetCondition(int code, Ref<_7_W_STYLE> format) {
    if (code > k7CondNone && code < k7CondCount) conditions_[code] = std::move(format);
  }

 private:
  int type_ = k7StyleNone;
  Array<uint8_t> id_;
  Ref<_STRING> id_string_;
  Ref<_STRING> name_;
  bool default_ = false;
  Ref<_W_PARA_STYLE> para_;
  Ref<_W_CHAR_STYLE> char_;
  Ref<_W_TABLE_STYLE> table_;
  Ref<_W_TC> tc_;
  Ref<_7_W_STYLE> conditions_[k7CondCount];
};

/// The key of a name in a map by name (style ids, shape names): FNV-1a over its bytes.
constexpr uint64_t NameKey(std::string_view name) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ULL;
  return h;
}

/// The styles by id; of two with the same id the later one is found.
class _7_W_STYLE_LIST final : public _BASE_CLASS {
 public:
  static Owned<_7_W_STYLE_LIST> New(void* app, int* err) { return Make<_7_W_STYLE_LIST>(app, err); }
  void Construct(int* err) {
    styles_.SetApp(app());
    index_.SetApp(app());
  }

  void AddStyle(Ref<_7_W_STYLE> style, int* err);
  _7_W_STYLE* Style(std::string_view id) const;
  int Count() const { return styles_.Size(); }
  _7_W_STYLE* StyleAt(int i) const { return i >= 0 && i < styles_.Size() ? styles_[i].get() : nullptr; }

 private:
  Array<Ref<_7_W_STYLE>> styles_;
  HashMap<uint64_t, int32_t> index_;  // id hash to the latest style with it
};

class _7_W_PROPS final : public _REF_CLASS {
 public:
  /// `doc` and `viewer` outlive the object (the viewer owns both); `viewer` may be null, and
  /// then no theme font is known.
  static Ref<_7_W_PROPS> New(void* app, _W_DOCUMENT* doc, _7_VIEWER* viewer, int* err) {
    return Make<_7_W_PROPS>(app, err, doc, viewer);
  }
  void Construct(_W_DOCUMENT* doc, _7_VIEWER* viewer, int* err);

  _W_DOCUMENT* Document() const { return doc_; }
  _7_VIEWER* Viewer() const { return viewer_; }
  /// The viewer whose theme names the theme fonts; set it before the styles part is read.
  void SetViewer(_7_VIEWER* viewer) { viewer_ = viewer; }

  // ---- styles

  _7_W_STYLE_LIST* Styles() const { return styles_.get(); }
  /// The style with this id; null for none or an empty id.
  _7_W_STYLE* Style(std::string_view id) const { return id.empty() ? nullptr : styles_->Style(id); }
  /// Files a style; a default one becomes the default of its kind.
  void AddStyle(Ref<_7_W_STYLE> style, int* err);
  /// The style marked default for a kind (paragraph, character, table); null when none is.
  _7_W_STYLE* DefaultStyle(int type) const;

  /// The document defaults: run and paragraph properties of text that states nothing.
  _W_CHAR_STYLE* DefaultCStyle() const { return doc_->BaseCStyle(); }
  _W_PARA_STYLE* DefaultPStyle() const { return doc_->BasePStyle(); }
  /// What the paragraphs of `style` (null: of no named style) start from: its paragraph
  /// properties, else those of the default paragraph style, else the document defaults.
  _W_PARA_STYLE* ParaBase(const _7_W_STYLE* style) const;
  /// What the runs of such a paragraph start from, chosen in the same order.
  _W_CHAR_STYLE* RunBase(const _7_W_STYLE* style) const;

  // ---- record tables and theme

  /// The 1-based index of the document's border (shading) equal to the record; 0 on a shortage.
  int AddBrc(_W_BRC* brc, int* err) { return doc_->AddBrc(brc, err); }
  int AddShd(_W_SHD* shd, int* err) { return doc_->AddShd(shd, err); }
  /// The typeface a theme font attribute ("minorHAnsi") names: the scheme's entry of that key,
  /// else its plain "major" or "minor" font. Null when none, and for an empty typeface.
  _STRING* ThemeFont(std::string_view value) const;

 private:
  _W_DOCUMENT* doc_ = nullptr;
  _7_VIEWER* viewer_ = nullptr;
  Owned<_7_W_STYLE_LIST> styles_;
  Ref<_7_W_STYLE> defaults_[k7StyleTable + 1];
};

}  // namespace zq
