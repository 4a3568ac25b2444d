// The numbering part: every "w:abstractNum" becomes a list definition of the document with nine
// levels, every "w:num" a list instance that names one. Paragraphs name instances by id.
//
// A level keeps its "w:rPr" as saved tags: the number is drawn with them applied over the
// properties of the paragraph it numbers, which only layout knows.
#pragma once

#include <string_view>

#include "docx/props/para_props.h"
#include "ooxml/xml/part_reader.h"
#include "word/model/lists.h"

namespace zq {

class _W_LIST_LEVEL_Ver7 final : public _W_LIST_LEVEL {
 public:
  static Owned<_W_LIST_LEVEL_Ver7> New(void* app, _7_W_PROPS* props, int* err) {
    return Make<_W_LIST_LEVEL_Ver7>(app, err, props);
  }
  void Construct(_7_W_PROPS* props, int* err);

  /// The level text of "w:lvlText": "%1" to "%9" become the placeholders 0-8 of those levels'
  /// numbers, "%" before any other character is dropped, and a "%" at the end stays.
  void SetUserNumberChars(const _STRING* text, int* err);
  /// "w:null": the number is one space.
  void SetUserNullChars(int* err);

  /// The tags of the level's "w:rPr"; whoever changes them calls `ClearCache`.
  Array<Ref<_XML_Element_Tag>>* SavedTags() { return &saved_; }
  void ClearCache() {
    cached_base_.reset();
    cached_.reset();
  }

  /// The level's run properties applied over `base`; `base` itself without any. The last result
  /// is kept for the next number over the same base.
  Ref<_W_CHAR_STYLE> NumberCharStyle(_W_CHAR_STYLE* base, int* err) override;
  /// Bullets of symbol fonts through the viewer's table of such fonts, by the ASCII face.
  uint16_t TransBulletChar(_W_CHAR_STYLE* props, uint16_t ch) const override;

  /// The paragraph properties of the level, from its "w:pPr" or "w:pStyle".
  _W_PARA_STYLE* ParaStyle() const { return para_.get(); }
  void SetParaStyle(Ref<_W_PARA_STYLE> props) { para_ = std::move(props); }

 private:
  Ref<_7_W_PROPS> props_;
  Ref<_W_PARA_STYLE> para_;
  Array<Ref<_XML_Element_Tag>> saved_;
  Ref<_W_CHAR_STYLE> cached_base_;
  Ref<_W_CHAR_STYLE> cached_;
  Ref<_7_W_Char_P_Hcy> reader_;
};

/// Makes a list definition with its nine levels.
Ref<_W_LIST_SHEET> NewWordListSheet(void* app, _7_W_PROPS* props, int lsid, int* err);

/// The reader of the numbering part. Items that a reader of this format may meet but cannot
/// use (a definition without id, a level outside 0-8, an instance of id 0) are passed over; only
/// a shortage of memory stops the part.
class _W_NUMBER_PARSE final : public _XML_Part_Reader {
 public:
  static Ref<_W_NUMBER_PARSE> New(void* app, _7_W_PROPS* props, int* err) {
    return Make<_W_NUMBER_PARSE>(app, err, props);
  }
  void Construct(_7_W_PROPS* props, int* err);

  /// Starts on the part's text.
  void Begin(_XML_Reader* part, int* err);

 protected:
  _XML_Parse* Parser() override { return parser_.get(); }
  _XML_Prog_Hcy* Parse_Root(_XML_Element_Tag* tag, int* err) override;

 private:
  _7_W_PROPS* props_ = nullptr;
  Ref<_XML_Parse> parser_;
  Ref<_XML_Prog_Hcy> root_;  // "w:numbering"
};

}  // namespace zq
