/*
 * Reads header, footer, note and comment parts into stories of their own, with one paragraph
 * handler per reader that is begun again for each story. The Begin call of a reader opens the part
 * and installs its relationship table, Parse_Root chooses the root's handler, finished paragraphs
 * return through TakePara, and ClosePart withdraws the table. For notes and comments the root
 * handler calls PrepareItem at an item's start and EndItem at its end, with the unfinished item
 * held in a member between the two.
 */
#include "docx/read/stories.h"

#include "docx/read/context.h"
#include "docx/read/names.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/xml_value.h"
#include "ooxml/viewer/ooxml_viewer.h"

namespace zq {

// Holds this part back while the viewer's nested parts are being read. With no context or no
// viewer there is nothing to wait for.
bool _W_STORY_PARSE::Paused() const {
  _7_VIEWER* viewer = context_ ? context_->Viewer() : nullptr;
  return viewer && viewer->NestedParts()->Reading();
}

namespace {

/// The root of a notes or comments part: each item element is read as a story.
class _W_Items_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_W_Items_Hcy> New(void* app, WItemOwner* owner, std::string_view item, std::string_view other,
                               int* err) {
    Ref<_W_Items_Hcy> handler = Make<_W_Items_Hcy>(app, err);
    if (handler) {
      handler->owner_ = owner;
      // Only views are kept, so both names must outlive the handler; the callers pass constants
      // from _W_CStr.
      handler->item_ = item;
      handler->other_ = other;
    }
    return handler;
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    // A self-closed item is treated like an undefined element, so PrepareItem never sees it.
    if ((tag->IsTag(item_) || tag->IsTag(other_)) && !tag->IsClosed()) {
      _W_Paras_Hcy* blocks = owner_->PrepareItem(tag, err);
      if (*err) return this;
      if (blocks) return Begin_Child(Ref<_XML_Prog_Hcy>(blocks), tag, err);
    }
    return Start_NoDefinition(tag, err);
  }
  // Both owners return from EndItem at once when they hold no item, so a call without a prepared
  // item changes nothing.
  void Update_Child(_XML_Prog_Hcy* child, int* err) override { owner_->EndItem(err); }

 private:
  WItemOwner* owner_ = nullptr;
  std::string_view item_;
  std::string_view other_;
};

}  // namespace

// ---- Story parts

void _W_STORY_PARSE::Begin(_ZIP_Stream* entry, int* err) {
  *err = ERR_OK;
  ResetLoop();
  if (!part_) part_ = _XML_Rship_Parse::New(app(), err);
  if (*err) return;
  part_->Begin(entry, err);
  // Installed only after a successful open; a failed one leaves the context's current table in
  // place.
  if (!*err) context_->SetRelationship(part_.get());
}

void _W_STORY_PARSE::ClosePart() {
  _XML_Part_Reader::ClosePart();
  // If another reader has installed its own table since, that one stays.
  if (part_ && context_->CurrentRelationship() == part_.get()) context_->SetRelationship(nullptr);
}

_W_Paras_Hcy* _W_STORY_PARSE::Blocks(int* err) {
  if (!blocks_) blocks_ = _W_Paras_Hcy::New(app(), context_, err);
  return blocks_.get();
}

// ---- Headers and footers

void _W_HEADER_PARSE::BeginHeader(_W_SEC_SHEET* section, int kind, _ZIP_Stream* entry, int* err) {
  section_ = section;
  kind_ = kind;
  last_ = nullptr;
  // Taken before any text of the part is read. If the creater stands at 120 here and at 165 when
  // the root ends, the section is given 120 and 165.
  start_ = context_->Creater(kRangeHeaders)->Position();
  Begin(entry, err);
}

_XML_Prog_Hcy* _W_HEADER_PARSE::Parse_Root(_XML_Element_Tag* tag, int* err) {
  // A footer part read as a header (or the reverse) still goes where the section names it.
  if (!tag->IsTag(_W_CStr::c_w_hdr) && !tag->IsTag(_W_CStr::c_w_ftr)) return nullptr;
  _W_Paras_Hcy* blocks = Blocks(err);
  if (*err) return nullptr;
  blocks->Begin(context_->Creater(kRangeHeaders), this, 0);
  return blocks;
}

void _W_HEADER_PARSE::TakePara(_W_BASE_PARA* para, int* err) {
  context_->Creater(kRangeHeaders)->Story()->AppendPara(para);
  last_ = para;
}

void _W_HEADER_PARSE::Root_Ended(int* err) {
  // A part that delivered no paragraph assigns nothing to the section.
  if (!last_ || !section_) return;
  section_->AssignHdFooter(kind_, last_, start_, context_->Creater(kRangeHeaders)->Position(), err);
}

// ---- Notes

void _W_NOTES_PARSE::BeginNotes(bool endnotes, _ZIP_Stream* entry, int* err) {
  endnotes_ = endnotes;
  // Drops a note left over from a part that stopped before its EndItem.
  note_.reset();
  Begin(entry, err);
}

_XML_Prog_Hcy* _W_NOTES_PARSE::Parse_Root(_XML_Element_Tag* tag, int* err) {
  // One handler serves both kinds because it matches both names; PrepareItem then rejects the kind
  // not being read. The root tag itself is not checked.
  if (!root_) root_ = _W_Items_Hcy::New(app(), this, _W_CStr::c_w_footnote, _W_CStr::c_w_endnote, err);
  return *err ? nullptr : root_.get();
}

_W_Paras_Hcy* _W_NOTES_PARSE::PrepareItem(_XML_Element_Tag* tag, int* err) {
  // Each part holds the notes of its own kind; an item of the other kind is passed over.
  if (!tag->IsTag(endnotes_ ? _W_CStr::c_w_endnote : _W_CStr::c_w_footnote)) return nullptr;
  const int id = _XML_Value::ToInt(AttrOf(tag, _W_CStr::c_w_id), -1);
  note_ = _W_Footnote_Item::NewOwning(app(), id, err);
  _W_Paras_Hcy* blocks = *err ? nullptr : Blocks(err);
  if (*err) return nullptr;
  blocks->Begin(context_->Creater(kRangeNotes), this, 0);
  return blocks;
}

void _W_NOTES_PARSE::TakePara(_W_BASE_PARA* para, int* err) {
  if (note_) note_->AppendPara(para);
}

void _W_NOTES_PARSE::EndItem(int* err) {
  // Moving the note out first leaves the member empty on every return below.
  Ref<_W_Footnote_Item> note = std::move(note_);
  // A note without text is dropped; a later note of an id that is already held takes its place.
  if (!note || !note->First()) return;
  _W_DOCUMENT* doc = context_->Document();
  if (endnotes_) {
    doc->AddEndnote(note.get());
  } else {
    doc->AddNote(note.get());
  }
}

// ---- Comments

void _W_ANT_PARSE::BeginComments(_ZIP_Stream* entry, int* err) {
  comment_.reset();
  Begin(entry, err);
  // Comment text shares the body's positions but has a story of its own.
  if (!*err) context_->Creater(kRangeBody)->SetStory(context_->Document()->Story(kStoryComments));
}

void _W_ANT_PARSE::ClosePart() {
  _W_STORY_PARSE::ClosePart();
  // Left on the comments story, the shared creater would tie later body content to the wrong
  // story.
  context_->Creater(kRangeBody)->SetStory(context_->Document()->Story(kStoryMain));
}

_XML_Prog_Hcy* _W_ANT_PARSE::Parse_Root(_XML_Element_Tag* tag, int* err) {
  if (!root_) root_ = _W_Items_Hcy::New(app(), this, _W_CStr::c_w_comment, _W_CStr::c_w_comment, err);
  return *err ? nullptr : root_.get();
}

_W_Paras_Hcy* _W_ANT_PARSE::PrepareItem(_XML_Element_Tag* tag, int* err) {
  using namespace _W_CStr;
  comment_ = _W_ANT::New(app(), err);
  _W_Paras_Hcy* blocks = *err ? nullptr : Blocks(err);
  if (*err) return nullptr;
  comment_->id = _XML_Value::ToInt(AttrOf(tag, c_w_id), -1);
  if (tag->HasAttr(c_w_author)) comment_->author = Ref<_STRING>(tag->Attr_Value(c_w_author, err));
  if (!*err && tag->HasAttr(c_w_initials))
    comment_->initials = Ref<_STRING>(tag->Attr_Value(c_w_initials, err));
  if (*err) return nullptr;
  // Read before the comment's first paragraph; EndItem reads the same creater for the end, so the
  // two enclose the text.
  comment_->text_start = context_->Creater(kRangeBody)->Position();
  blocks->Begin(context_->Creater(kRangeBody), this, 0);
  return blocks;
}

void _W_ANT_PARSE::TakePara(_W_BASE_PARA* para, int* err) {
  context_->Document()->Story(kStoryComments)->AppendPara(para);
}

void _W_ANT_PARSE::EndItem(int* err) {
  Ref<_W_ANT> comment = std::move(comment_);
  if (!comment) return;
  comment->text_end = context_->Creater(kRangeBody)->Position();
  // Unlike a note, a comment is added even when no paragraph arrived for it.
  context_->Document()->Comments().AddIdItem(std::move(comment), err);
}

}  // namespace zq
