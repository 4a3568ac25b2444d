// Section properties: a "w:sectPr" into a new `_W_SEC_STYLE` with the relationship ids of the
// section's header and footer parts; and the note properties of sections and settings.
#pragma once

#include "docx/props/borders.h"

namespace zq {

/// "w:footnotePr" and "w:endnotePr": each value -1 until read.
class _7_W_Endnote_P_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_7_W_Endnote_P_Hcy> New(void* app, int* err) { return Make<_7_W_Endnote_P_Hcy>(app, err); }
  /// `endnotes`: the element read is "w:endnotePr".
  void Begin(bool endnotes);
  bool IsEndnotes() const { return endnotes_; }

  int format = -1;
  int restart = -1;
  int start = -1;
  int position = -1;

  /// The values with the format's defaults for those not read: position 1 (page bottom) for
  /// footnotes and 3 (document end) for endnotes, restart 0, format 0 (decimal) for footnotes
  /// and 2 (lower Roman) for endnotes.
  int Position() const { return position != -1 ? position : (endnotes_ ? 3 : 1); }
  int Restart() const { return restart != -1 ? restart : 0; }
  int Format() const { return format != -1 ? format : (endnotes_ ? 2 : 0); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;

 private:
  bool endnotes_ = false;
};

/// The relationship-id kinds of "w:headerReference" and "w:footerReference".
enum W7HdFtRef : int { k7RefDefault = 0, k7RefEven = 1, k7RefFirst = 2, k7RefKinds = 3 };

class _7_W_Sec_P_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_7_W_Sec_P_Hcy> New(void* app, _7_W_PROPS* props, int* err) {
    return Make<_7_W_Sec_P_Hcy>(app, err, props);
  }
  void Construct(_7_W_PROPS* props, int* err) { props_ = props; }

  /// The properties of a section that states nothing: the section of a part without
  /// properties, and the one that closes text after the last properties found.
  static Ref<_W_SEC_STYLE> NewDefault(void* app, int* err);

  /// Starts a new section's properties; drops the previous result and ids.
  void Begin(int* err);
  void Close() override;
  _W_SEC_STYLE* Result() const { return result_.get(); }
  /// The relationship id of a header (footer) part of kind `W7HdFtRef`; null when none.
  _STRING* HeaderId(int kind) const {
    return kind >= 0 && kind < k7RefKinds ? headers_[kind].get() : nullptr;
  }
  _STRING* FooterId(int kind) const {
    return kind >= 0 && kind < k7RefKinds ? footers_[kind].get() : nullptr;
  }
  /// Gives the section the result and the six ids.
  void ApplyTo(_W_SEC_SHEET* section) const;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  void ParsePageSize(const _XML_Element_Tag* tag);
  void ParseMargins(const _XML_Element_Tag* tag);
  void ParseNumbering(const _XML_Element_Tag* tag);
  _XML_Prog_Hcy* ParseColumns(_XML_Element_Tag* tag, int* err);
  void ParseReference(_XML_Element_Tag* tag, bool header, int* err);

  _7_W_PROPS* props_ = nullptr;
  Ref<_W_SEC_STYLE> result_;
  Ref<_STRING> headers_[k7RefKinds];
  Ref<_STRING> footers_[k7RefKinds];
  Ref<_7_W_Endnote_P_Hcy> notes_;
  Ref<_7_W_Border_P_Hcy> borders_;
  Ref<_XML_Prog_Hcy> columns_;
};

}  // namespace zq
