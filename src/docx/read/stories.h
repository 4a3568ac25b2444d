// The secondary stories: header and footer parts (read for one section and set at a time), the
// footnote and endnote parts (one note story per id) and the comments part (one comment record
// with its text per "w:comment"). All of them read their content with the block dispatcher.
#pragma once

#include <cstdint>

#include "base/objects/object.h"
#include "docx/read/block_content.h"
#include "ooxml/package/relationships.h"
#include "ooxml/xml/part_reader.h"
#include "word/model/anchors_notes.h"
#include "word/model/notes_bookmarks.h"
#include "word/model/sections.h"

namespace zq {

/// A part whose root holds a list of items (notes, comments), each a story of its own.
class WItemOwner {
 public:
  /// The content handler set up for item `tag`; null to pass the item over.
  virtual _W_Paras_Hcy* PrepareItem(_XML_Element_Tag* tag, int* err) = 0;
  virtual void EndItem(int* err) = 0;

 protected:
  ~WItemOwner() = default;
};

class _W_STORY_PARSE : public _XML_Part_Reader, public WParaSink {
 public:
  void Construct(_7_W_CONTEXT* context, int* err) { context_ = context; }
  /// Opens the part (its relationships included) and installs its relationship table.
  void Begin(_ZIP_Stream* entry, int* err);
  void ClosePart() override;
  _7_W_CONTEXT* Context() const { return context_; }

 protected:
  _XML_Parse* Parser() override { return part_ ? part_->Parser() : nullptr; }
  bool Paused() const override;
  /// The content handler, made once.
  _W_Paras_Hcy* Blocks(int* err);

  _7_W_CONTEXT* context_ = nullptr;
  Ref<_XML_Rship_Parse> part_;
  Ref<_W_Paras_Hcy> blocks_;
};

/// A header or footer part for one set (`WHdFtKind`) of a section.
class _W_HEADER_PARSE final : public _W_STORY_PARSE {
 public:
  static Ref<_W_HEADER_PARSE> New(void* app, _7_W_CONTEXT* context, int* err) {
    return Make<_W_HEADER_PARSE>(app, err, context);
  }
  void BeginHeader(_W_SEC_SHEET* section, int kind, _ZIP_Stream* entry, int* err);
  void TakePara(_W_BASE_PARA* para, int* err) override;

 protected:
  _XML_Prog_Hcy* Parse_Root(_XML_Element_Tag* tag, int* err) override;
  void Root_Ended(int* err) override;

 private:
  _W_SEC_SHEET* section_ = nullptr;
  int kind_ = 0;
  int start_ = -1;
  _W_BASE_PARA* last_ = nullptr;
};

/// The footnotes or the endnotes part.
class _W_NOTES_PARSE final : public _W_STORY_PARSE, public WItemOwner {
 public:
  static Ref<_W_NOTES_PARSE> New(void* app, _7_W_CONTEXT* context, int* err) {
    return Make<_W_NOTES_PARSE>(app, err, context);
  }
  void BeginNotes(bool endnotes, _ZIP_Stream* entry, int* err);
  void TakePara(_W_BASE_PARA* para, int* err) override;

  _W_Paras_Hcy* PrepareItem(_XML_Element_Tag* tag, int* err) override;
  void EndItem(int* err) override;

 protected:
  _XML_Prog_Hcy* Parse_Root(_XML_Element_Tag* tag, int* err) override;

 private:
  bool endnotes_ = false;
  Ref<_W_Footnote_Item> note_;
  Ref<_XML_Prog_Hcy> root_;
};

/// The comments part: every comment's text goes into the comments story, its record into the
/// document's comment table by id, where the body's reference finds it.
class _W_ANT_PARSE final : public _W_STORY_PARSE, public WItemOwner {
 public:
  static Ref<_W_ANT_PARSE> New(void* app, _7_W_CONTEXT* context, int* err) {
    return Make<_W_ANT_PARSE>(app, err, context);
  }
  void BeginComments(_ZIP_Stream* entry, int* err);
  void TakePara(_W_BASE_PARA* para, int* err) override;
  void ClosePart() override;

  _W_Paras_Hcy* PrepareItem(_XML_Element_Tag* tag, int* err) override;
  void EndItem(int* err) override;

 protected:
  _XML_Prog_Hcy* Parse_Root(_XML_Element_Tag* tag, int* err) override;

 private:
  Ref<_W_ANT> comment_;
  Ref<_XML_Prog_Hcy> root_;
};

}  // namespace zq
