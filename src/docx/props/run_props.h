// Run properties: "w:rPr" wherever it stands (runs, paragraph marks, styles, document defaults,
// list levels) into a `_W_CHAR_STYLE`, and the keeper of a list level's "w:rPr" for later.
//
// A parent keeps one handler and begins it on each "w:rPr" with the properties the run inherits:
//
//   rpr_->Begin(inherited, err);
//   return Begin_Child(rpr_, tag, err);   // in Update_Child: rpr_->Result()
//
// The result starts as a copy of what is inherited and carries in `grfSet` the properties that
// it, or the styles it copies from, state; a character style applied through "w:rStyle" brings
// only what its mask holds.
#pragma once

#include <span>

#include "docx/props/styles.h"
#include "ooxml/xml/handler.h"

namespace zq {

/// Copies onto `target` every property that `style` states (its `grfSet`), and marks them set.
void ApplyCharStyle(_W_CHAR_STYLE* target, const _W_CHAR_STYLE& style);

/// Feeds saved tags (the opening tag first, its end tag last) through `handler`, which the
/// caller has begun. Tags after the handler has ended are not given.
void ReplayTags(_XML_Prog_Hcy* handler, std::span<const Ref<_XML_Element_Tag>> tags, int* err);

class _7_W_Char_P_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_7_W_Char_P_Hcy> New(void* app, _7_W_PROPS* props, int* err) {
    return Make<_7_W_Char_P_Hcy>(app, err, props);
  }
  void Construct(_7_W_PROPS* props, int* err) { props_ = props; }

  /// Starts a result copied from `inherited`, or from the document defaults when it is null.
  void Begin(_W_CHAR_STYLE* inherited, int* err);
  void Close() override;
  /// The properties read; the handler holds them until it is begun again.
  _W_CHAR_STYLE* Result() const { return result_.get(); }
  /// The properties this element stated itself or took from its "w:rStyle".
  uint32_t SetMask() const { return set_; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;

 private:
  void ParseFonts(const _XML_Element_Tag* tag, int* err);
  void ParseStyle(const _XML_Element_Tag* tag, int* err);
  void ParseAsianLayout(const _XML_Element_Tag* tag);
  void ParseBorderOrShading(const _XML_Element_Tag* tag, bool border, int* err);

  _7_W_PROPS* props_ = nullptr;  // outlives its handlers
  Ref<_W_CHAR_STYLE> result_;
  uint32_t set_ = 0;
};

/// Keeps every tag of one element, its own start and end tag included, as owned copies that
/// outlive the parse: a list level's "w:rPr", replayed where its number is drawn, and the styles,
/// replayed once their bases are known.
class _7_W_CStyle_Save_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_7_W_CStyle_Save_Hcy> New(void* app, int* err) { return Make<_7_W_CStyle_Save_Hcy>(app, err); }

  /// Empties `target` and keeps `tag`, the opening tag, as its first entry.
  void Begin(Array<Ref<_XML_Element_Tag>>* target, _XML_Element_Tag* tag, int* err);
  _XML_Prog_Hcy* Progress(_XML_Element* item, int* err) override;
  void Close() override { target_ = nullptr; }

 private:
  void Save(const _XML_Element_Tag* tag, int* err);
  Array<Ref<_XML_Element_Tag>>* target_ = nullptr;  // the caller's
};

}  // namespace zq
