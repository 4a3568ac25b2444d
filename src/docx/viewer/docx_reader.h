// `_7_W_DOC`: the reader of .docx packages. It reads the parts by their fixed names in a fixed
// order, in time-sliced steps (the numbering, the footnotes and the endnotes, then the comments
// and the body) and starts layout as soon as the body lets it. It is the model's source.
#pragma once

#include <string_view>

#include "base/objects/object.h"
#include "docx/props/numbering.h"
#include "docx/props/settings.h"
#include "docx/props/styles_part.h"
#include "docx/read/body.h"
#include "docx/read/stories.h"
#include "docx/viewer/docx_viewer.h"
#include "ooxml/document/zip_doc_reader.h"
#include "ooxml/drawingml/theme_reader.h"

namespace zq {

class _7_W_DOC final : public _DOC_USE_ZIP_READER, public _W_SOURCE {
 public:
  /// The reader over an opened package, with its viewer attached.
  static Ref<_7_W_DOC> New(void* app, _ZIP_READER* archive, int* err) {
    return Make<_7_W_DOC>(app, err, archive);
  }
  void Construct(_ZIP_READER* archive, int* err);
  void destruct() override;

  _7_W_VIEWER* WViewer() const { return viewer_; }

  void Reading_Header(int* err) override;
  void Reading_Body(int* err) override;
  /// Pictures queue their decoders through their drawing objects.
  void AddImageLoader(int, int* err) override { *err = ERR_OK; }
  /// Shape text is read into the text-box story as the shape is parsed: nothing is left to read.
  int AddTextboxReader(_DRAW_ITEM*, _TEXT_STYLE*, int, int, int* err) override {
    *err = ERR_OK;
    return -1;
  }

  // `_W_SOURCE`
  bool IsCurrentReading() const override { return Phase() != ZIP_PHASE_DONE && Phase() != ZIP_PHASE_FAILED; }
  bool NamesFonts() const override { return true; }
  /// A "none" border (type 255) gives no line, like a missing one.
  bool IsBrcStyleNone(const _W_BRC& brc) const override;
  /// The footnote or endnote whose reference mark is at `cp`, found by the reference's id.
  _W_Footnote_Item* NoteOfReference(int cp, bool* endnote) override;
  /// The number and format of the reference last found by `NoteOfReference`.
  int CurrentNoteNumber() const override { return note_number_; }
  int CurrentNoteFormat() const override { return note_format_; }
  /// The drawn object anchored at `cp`, as the drawing readers have it.
  Ref<_W_SPEC_DRAW_ITEM> CreateDraw(_W_SPEC_CHAR* run, int cp, int* err) override {
    return viewer_ ? viewer_->DrawingReaders()->CreateDraw(run, cp, err) : Fail(err, ERR_OK, nullptr);
  }
  bool IsReadingRun(const _W_BASE_CHAR* run) const override {
    return IsCurrentReading() && viewer_ && viewer_->Context() && viewer_->Context()->IsOpenRun(run);
  }

  /// The parts, by their fixed names.
  static constexpr std::string_view c_settings = "word/settings.xml";
  static constexpr std::string_view c_theme = "word/theme/theme1.xml";
  static constexpr std::string_view c_styles = "word/styles.xml";
  static constexpr std::string_view c_numbering = "word/numbering.xml";
  static constexpr std::string_view c_footnotes = "word/footnotes.xml";
  static constexpr std::string_view c_endnotes = "word/endnotes.xml";
  static constexpr std::string_view c_comments = "word/comments.xml";

 private:
  // Steps of the header phase, each a part; then those of the body phase.
  enum Step : int {
    kStepSettings = 1,
    kStepTheme,
    kStepStyles,
    kStepNumbering,
    kStepFootnotes,
    kStepEndnotes,
    kStepComments,
    kStepBody,
  };

  /// Runs one slice of `part` (begun on `name` first): true when the part is done or absent.
  bool StoryStep(_W_STORY_PARSE* part, std::string_view name, int* err);
  /// The same for a part of definitions, made by `T::New` on first need. A damaged part keeps
  /// what was read before the damage; only a shortage of memory fails reading.
  template <class T>
  bool DefinitionStep(Ref<T>* part, std::string_view name, int* err);
  /// One slice of the theme part: true when it is read, absent or unusable (the document is
  /// then read without a theme); only a shortage of memory fails reading.
  bool ThemeStep(int* err);
  void NextStep(int step);
  void Body_Parsing(int* err);
  /// One step of a part that a handler met inside the part being read (a chart), while that
  /// part waits; false when none is being read.
  bool NestedStep(int* err);
  void FailReading(int status, int* err);

  _7_W_VIEWER* viewer_ = nullptr;  // held through the framework's reader-to-viewer link
  Ref<_W_DOP_PARSE> settings_;
  Ref<_THEME_PARSE> theme_;
  Ref<_W_STYLE_PARSE> styles_;
  Ref<_W_NUMBER_PARSE> numbering_;
  Ref<_W_NOTES_PARSE> notes_;
  Ref<_W_ANT_PARSE> comments_;
  Owned<_W_BODY_PARSE> body_;
  bool begun_ = false;  // the step's part is begun
  int note_number_ = 1;
  int note_format_ = 0;
};

}  // namespace zq
