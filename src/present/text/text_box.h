// The text of one presentation shape: its characters, the paragraph and character runs that
// format them, the ruler of its outline levels, the fields embedded in it and the ranges that
// carry a hyperlink. The .ppt reader fills it from records, the Open XML readers (slides, sheet
// text boxes, chart user shapes) character by character; layout, drawing and search read it.
#pragma once
#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/strings/string.h"
#include "framework/viewer/styles.h"
#include "present/text/styles.h"

namespace zq {

/// Field kinds held at a text position.
enum PptFieldKind : int {
  PPT_FIELD_SLIDE_NUMBER = 4056,
  PPT_FIELD_DATETIME = 4087,
  PPT_FIELD_GENERIC_DATE = 4088,
  PPT_FIELD_HEADER = 4089,
  PPT_FIELD_FOOTER = 4090,
  PPT_FIELD_DATE_FIRST = 4101,  // Open XML date formats 1 to 13
  PPT_FIELD_DATE_LAST = 4113,
};

/// A paragraph run: characters [first, end) at one outline level.
class _PPT_ParaItem : public _BASE_CLASS {
 public:
  /// Puts the master paragraph style into `scratch`, for runs that hold only differences.
  virtual void Update_MasterStyle(_PPT_PARA_STYLE* scratch, const _PPT_PARA_STYLE* master, int* err) {}
  /// The run's resolved style: `scratch` with the run's own properties over it.
  virtual _PPT_PARA_STYLE* Update_Style(_PPT_PARA_STYLE* scratch, int mode, int* err) { return scratch; }

  int first = 0;
  int end = 0;
  int level = -1;
  /// The lines layout made of the run, and its working values; freed when layout starts again.
  Owned<_BASE_CLASS> lines;
  int layout_word = 0;
  int layout_a = -1;
  int layout_b = 0;
};

/// A .ppt paragraph run: the bytes of its property record, parsed when it is resolved.
class _PPT_ParaItem_97 final : public _PPT_ParaItem {
 public:
  void Construct(std::span<const uint8_t> bytes, int* err) {
    record.SetApp(app());
    record.Append(bytes, err);
  }
  void Update_MasterStyle(_PPT_PARA_STYLE* scratch, const _PPT_PARA_STYLE* master, int* err) override;
  _PPT_PARA_STYLE* Update_Style(_PPT_PARA_STYLE* scratch, int mode, int* err) override;
  Array<uint8_t> record;
};

/// An Open XML paragraph run with its own complete style.
class _PPT_ParaItem_7 final : public _PPT_ParaItem {
 public:
  _PPT_PARA_STYLE* Update_Style(_PPT_PARA_STYLE* scratch, int mode, int* err) override {
    return style ? style.get() : scratch;
  }
  Ref<_PPT_PARA_STYLE> style;
};

/// A character run: characters [first, end).
class _PPT_CharItem : public _BASE_CLASS {
 public:
  virtual void Update_MasterStyle(_PPT_CHAR_STYLE* scratch, const _PPT_CHAR_STYLE* master, int* err) {}
  virtual _PPT_CHAR_STYLE* Update_Style(_PPT_CHAR_STYLE* scratch, int mode, int* err) { return scratch; }
  int first = 0;
  int end = 0;
};

class _PPT_CharItem_97 final : public _PPT_CharItem {
 public:
  void Construct(std::span<const uint8_t> bytes, int* err) {
    record.SetApp(app());
    record.Append(bytes, err);
  }
  void Update_MasterStyle(_PPT_CHAR_STYLE* scratch, const _PPT_CHAR_STYLE* master, int* err) override;
  _PPT_CHAR_STYLE* Update_Style(_PPT_CHAR_STYLE* scratch, int mode, int* err) override;
  Array<uint8_t> record;
};

class _PPT_CharItem_7 final : public _PPT_CharItem {
 public:
  _PPT_CHAR_STYLE* Update_Style(_PPT_CHAR_STYLE* scratch, int mode, int* err) override {
    return style ? style.get() : scratch;
  }
  Ref<_PPT_CHAR_STYLE> style;
};

/// The runs and the ruler of a text box.
class _PPT_StyleTxProp : public _REF_CLASS {
 public:
  static constexpr int kMaxRulerLevels = 5;
  static constexpr int kDefaultTab = 1152;  // 1/1152 inch: half an inch

  /// `open_xml` makes the scratch character style the Open XML kind.
  static Ref<_PPT_StyleTxProp> New(void* app, bool open_xml, int* err) {
    return Make<_PPT_StyleTxProp>(app, err, open_xml);
  }
  void Construct(bool open_xml, int* err);

  /// Appends an Open XML run for [first, first + count); `style` may be none.
  void Add_Para(int first, int count, int level, _PPT_PARA_STYLE* style, int* err);
  void Add_Char(int first, int count, _PPT_CHAR_STYLE* style, int* err);
  /// Appends a .ppt run that keeps the bytes of its property record.
  void Add_Para97(int first, int count, int level, std::span<const uint8_t> record, int* err);
  void Add_Char97(int first, int count, std::span<const uint8_t> record, int* err);
  /// Paragraph runs at level 0, one for each paragraph of `text` (ending after its paragraph
  /// mark; one over [0, length) without text), and one character run over [0, length), each
  /// only when there is none yet.
  void CreateDefaultTextProp(const _STRING* text, int length, int* err);
  /// Holds every run inside [0, length): the file's counts are not trusted.
  void ClampRuns(int length);

  int ParaCount() const { return paras_.Size(); }
  _PPT_ParaItem* Para(int i) const { return i >= 0 && i < paras_.Size() ? paras_[i].get() : nullptr; }
  int CharCount() const { return chars_.Size(); }
  _PPT_CharItem* Char(int i) const { return i >= 0 && i < chars_.Size() ? chars_[i].get() : nullptr; }
  bool IsEmpty() const { return paras_.Empty(); }
  /// Drops the laid-out lines of every paragraph, so that layout starts again.
  void ResetAlign();

  /// Ruler: margins and indents in 1/576 inch, -1 when not set.
  int LevelCount() const { return level_count_; }
  void AllocLevels(int count);
  void SetLevelMargin(int level, int value);
  void SetLevelIndent(int level, int value);
  int LevelMargin(int level) const { return InRuler(level) ? margins_[level] : -1; }
  int LevelIndent(int level) const { return InRuler(level) ? indents_[level] : -1; }

  _PPT_TABS tabs;
  int default_tab = kDefaultTab;
  Ref<_PPT_PARA_STYLE> scratch_para;
  Ref<_PPT_CHAR_STYLE> scratch_char;

 private:
  bool InRuler(int level) const { return level >= 0 && level < level_count_ && level < kMaxRulerLevels; }
  Array<Owned<_PPT_ParaItem>> paras_;
  Array<Owned<_PPT_CharItem>> chars_;
  int level_count_ = kMaxRulerLevels;
  int margins_[kMaxRulerLevels] = {-1, -1, -1, -1, -1};
  int indents_[kMaxRulerLevels] = {-1, -1, -1, -1, -1};
};

/// A stretch of text that carries a hyperlink (not held: the viewer owns its links).
struct PptTxInteract {
  int first = -1;
  int end = -1;
  _MS_Hyperlink* hyperlink = nullptr;
};

class _PPT_TxBx : public _CLIENT_TEXTBOX {
 public:
  static Ref<_PPT_TxBx> New(void* app, int* err) { return Make<_PPT_TxBx>(app, err, false); }
  /// The Open XML kind, whose runs carry Open XML character styles.
  static Ref<_PPT_TxBx> New7(void* app, int* err) { return Make<_PPT_TxBx>(app, err, true); }
  void Construct(bool open_xml, int* err);

  bool IsOpenXml() const { return open_xml_; }

  /// Appends one character; the text widens to 16 bits when it must. On a shortage the text
  /// stays as it was.
  void Add_Char(uint16_t ch, int* err);
  void Add_String(const _STRING* s, int* err);
  /// Records a field at the current length and puts "*" in its place.
  void Add_Field(int kind, int* err);
  void AddField(int kind, int position, int* err);
  /// The field kind at that position, 0 when none.
  int FieldAt(int position) const;
  int FieldCount() const { return fields_.Size(); }

  /// Gives a text box with text and no paragraph run its default runs.
  void CheckParaInfo(int* err);
  /// Gives a text box without character runs a string (empty if none) and default runs.
  void CreateEmptyPara(int* err);

  void SetStyle(_PPT_STYLE* style) { style_ = Ref<_PPT_STYLE>(style); }
  _PPT_STYLE* Style() const { return style_.get(); }
  void SetString(_STRING* text) { text_ = Ref<_STRING>(text); }
  _STRING* String() const { return text_.get(); }
  int Length() const { return text_ ? text_->Length() : 0; }
  /// Replaces the runs; none is ignored.
  void SetTextProp(_PPT_StyleTxProp* runs) {
    if (runs) runs_ = Ref<_PPT_StyleTxProp>(runs);
  }
  _PPT_StyleTxProp* TextProp() const { return runs_.get(); }
  /// Whether layout has given the paragraphs their lines (drawing and search need them).
  bool IsLaidOut() const { return runs_ && runs_->ParaCount() > 0 && runs_->Para(0)->lines; }

  /// The master style's level of that number; none without a style or outside its table.
  _PPT_STYLE_LEVEL* StyleLevelItem(int level) const { return style_ ? style_->Level(level) : nullptr; }

  /// Hyperlink ranges, kept in order of their first character.
  void AddInteract(int first, int end, _MS_Hyperlink* link, int* err);
  int InteractCount() const { return links_.Size(); }
  const PptTxInteract* Interact(int i) const { return links_.At(i); }
  /// The first range that overlaps [first, end]; none for a reversed or negative range.
  const PptTxInteract* QueryTxInteractive(int first, int end) const;

  /// Sum of the laid-out widths of [first, end); 0 when they are not all known.
  int CharWidths(int first, int end) const;

  Array<int16_t> widths;
  int text_type = -1;
  int current_link = -1;
  int text_width = -1;
  int text_height = -1;
  int vertical_offset = 0;
  uint8_t whole_box_link = 0;

 private:
  struct Field {
    int position;
    int kind;
  };
  void Widen(int* err);
  bool open_xml_ = false;
  Ref<_PPT_STYLE> style_;
  Ref<_STRING> text_;
  Ref<_PPT_StyleTxProp> runs_;
  Array<Field> fields_;
  Array<PptTxInteract> links_;
};

}  // namespace zq
