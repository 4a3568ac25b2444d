// `_W_BODY_PARSE`: reads the main part section by section. The section pre-scan runs ahead and
// gives each section its properties; before a section's content, its header and footer parts are
// read; then its blocks go into the main story and the section, which is marked complete once
// its "w:sectPr" has been passed, so that layout can take it whole.
#pragma once

#include <cstdint>

#include "base/objects/object.h"
#include "docx/read/block_content.h"
#include "docx/read/section_finder.h"
#include "ooxml/package/relationships.h"

namespace zq {

class _W_BODY_PARSE final : public _BASE_CLASS, public WParaSink {
 public:
  /// A body step reads a little more than this many bytes of part text.
  static constexpr int64_t kStepBytes = 24576;
  /// Layout may start once this many blocks are read, before the first section is complete.
  static constexpr int kEarlyLayoutBlocks = 10;

  static Owned<_W_BODY_PARSE> New(void* app, _7_W_CONTEXT* context, int* err) {
    return Make<_W_BODY_PARSE>(app, err, context);
  }
  void Construct(_7_W_CONTEXT* context, int* err) { context_ = context; }
  void destruct() override { Close(); }

  /// Starts on the main part: its relationships, its parser and the pre-scan.
  void Begin(_ZIP_Stream* entry, int* err);
  /// One step: `ERR_CONTINUE` while the part goes on, 0 when the body is done.
  void Parse_User(int* err);
  void Close();

  /// Whether layout may start: a section is complete or enough blocks are read.
  bool MayAlign() const { return may_align_; }
  int BlockCount() const { return blocks_; }

  void TakePara(_W_BASE_PARA* para, int* err) override;

 private:
  enum State : int { kBeforeBody = 0, kInBody = 1, kAfterBody = 2 };

  /// The section that takes the next blocks: the next one found, or a closing default one when
  /// the scan has ended; false while the scan must run on first.
  bool BeginSection(int* err);
  void EndSection();
  void ReadHeaders(_W_SEC_SHEET* section, int* err);
  void Step(_XML_Element* item, int* err);
  /// "w:background": the colour of every page, and the picture its "v:fill" frames or tiles
  /// over it; an element with content is read up to its end tag.
  void Background(_XML_Element_Tag* tag, int* err);
  void BackgroundItem(_XML_Element_Tag* tag, int* err);
  void EndBackground(int* err);
  void Finish(int* err);

  _7_W_CONTEXT* context_ = nullptr;
  Ref<_XML_Rship_Parse> part_;
  Owned<_W_SEC_FINDER> finder_;
  Ref<_W_Paras_Hcy> blocks_reader_;
  _XML_Prog_Hcy* current_ = nullptr;  // the handler in charge inside "w:body"
  Ref<_XML_Tag_Hcy> skip_;
  Ref<_W_SEC_SHEET> section_;
  int64_t section_end_ = -1;
  Ref<_W_SEC_SHEET> last_section_;
  int state_ = kBeforeBody;
  int skip_depth_ = -1;
  Ref<_DRAW_ITEM> background_;  // while "w:background" is read
  int background_depth_ = -1;
  int blocks_ = 0;
  bool may_align_ = false;
};

}  // namespace zq
