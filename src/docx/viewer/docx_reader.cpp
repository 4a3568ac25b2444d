#include "docx/viewer/docx_reader.h"

#include "ooxml/document/package_family.h"
#include "ooxml/package/entry_reader.h"

namespace zq {

void _7_W_DOC::Construct(_ZIP_READER* archive, int* err) {
  ZipConstruct(archive, err);
  if (*err) return;
  Ref<_7_W_VIEWER> viewer = _7_W_VIEWER::New(app(), this, err);
  if (*err) return;
  viewer_ = viewer.get();
  SetViewer(viewer.get());
  viewer->SetPackageReader(this);
  viewer->NestedParts()->SetStepped(true);
  BeginReading();
}

void _7_W_DOC::destruct() {
  settings_.reset();
  theme_.reset();
  styles_.reset();
  numbering_.reset();
  notes_.reset();
  comments_.reset();
  body_.reset();
  _DOC_USE_ZIP_READER::destruct();
}

// Only "none" (255) leaves the side to the table and its style; "nil" (0) is a line of its own
// that draws nothing, so a cell that says it takes the table's line away.
bool _7_W_DOC::IsBrcStyleNone(const _W_BRC& brc) const { return brc.brcType == _W_BRC::kTypeNil; }

_W_Footnote_Item* _7_W_DOC::NoteOfReference(int cp, bool* endnote) {
  *endnote = false;
  _W_DOCUMENT* doc = viewer_ ? viewer_->Document() : nullptr;
  if (!doc) return nullptr;
  const WNoteRef* ref = doc->Footnotes().Find(cp);
  if (!ref) {
    ref = doc->Endnotes().Find(cp);
    *endnote = ref != nullptr;
  }
  if (!ref) return nullptr;
  // The mark being laid out shows the number and format layout gave the reference.
  note_number_ = ref->ShownNumber();
  note_format_ = ref->ShownFormat(*endnote ? doc->Dop()->nfcEdnRef : doc->Dop()->nfcFtnRef);
  return *endnote ? doc->EndnoteAt(ref->id) : doc->NoteAt(ref->id);
}

void _7_W_DOC::NextStep(int step) {
  begun_ = false;
  if (step >= kStepComments) BeginBody();
  Set_User_Flag(step);
}

void _7_W_DOC::FailReading(int status, int* err) {
  *err = status;
  viewer_->NestedParts()->Close();
  ReadingFail();
}

bool _7_W_DOC::StoryStep(_W_STORY_PARSE* part, std::string_view name, int* err) {
  if (!begun_) {
    _ZIP_Stream* entry = Archive()->Stream(name);
    if (!entry) return true;  // the part is optional
    if (part == notes_.get()) notes_->BeginNotes(name == c_endnotes, entry, err);
    if (part == comments_.get()) comments_->BeginComments(entry, err);
    if (*err == ERR_NO_MEMORY) return false;
    // A part that cannot be opened is read as absent.
    begun_ = !*err;
    *err = ERR_OK;
    return !begun_;
  }
  part->Progress(err);
  if (*err == ERR_CONTINUE) {
    *err = ERR_OK;
    return false;
  }
  // A part read to its end gives back the relationship table and the story it borrowed (a
  // damaged one has given them back already).
  if (!*err) part->ClosePart();
  begun_ = false;
  // A damaged part keeps the notes or comments read before the damage; the body goes on.
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
  return !*err;
}

template <class T>
bool _7_W_DOC::DefinitionStep(Ref<T>* part, std::string_view name, int* err) {
  if (!begun_) {
    _ZIP_Stream* entry = Archive()->Stream(name);
    if (!entry) return true;
    *part = T::New(app(), viewer_->Context()->Props(), err);
    Ref<_ZIP_Stream_Reader> reader = *err ? nullptr : _ZIP_Stream_Reader::New(app(), entry, true, err);
    if (!*err) (*part)->Begin(reader.get(), err);
    if (*err == ERR_NO_MEMORY) {
      FailReading(*err, err);
      return false;
    }
    begun_ = !*err;
    if (begun_) return false;
  } else {
    (*part)->Progress(err);
    if (*err == ERR_CONTINUE) {
      *err = ERR_OK;
      return false;
    }
    if (*err == ERR_NO_MEMORY) {
      FailReading(*err, err);
      return false;
    }
  }
  // Read to its end, or damaged: the definitions read so far stand and the body is read.
  *err = ERR_OK;
  part->reset();
  begun_ = false;
  return true;
}

bool _7_W_DOC::ThemeStep(int* err) {
  bool ended = true;
  if (!begun_) {
    _ZIP_Stream* entry = Archive()->Stream(c_theme);
    if (!entry) return true;
    theme_ = _THEME_PARSE::New(app(), viewer_, err);
    if (!*err) theme_->Begin(entry, err);
    begun_ = !*err;
    ended = *err != ERR_OK;
  } else {
    theme_->Progress(err);
    if (*err == ERR_CONTINUE) {
      *err = ERR_OK;
      return false;
    }
    if (!*err && theme_->Theme()) viewer_->Set_Theme(theme_->Theme());
  }
  if (*err == ERR_NO_MEMORY) {
    FailReading(*err, err);
    return false;
  }
  if (!ended) return false;
  // Read, or damaged: the styles go on with what the theme gave.
  *err = ERR_OK;
  theme_.reset();
  begun_ = false;
  return true;
}

bool _7_W_DOC::NestedStep(int* err) {
  _7_SubParts* parts = viewer_->NestedParts();
  if (!parts->Reading()) return false;
  parts->Step(err);
  if (*err) FailReading(*err, err);
  return true;
}

void _7_W_DOC::Reading_Header(int* err) {
  *err = ERR_OK;
  if (NestedStep(err)) return;
  _7_W_CONTEXT* context = viewer_->Context();
  switch (UserFlag()) {
    case kStepSettings:
      if (DefinitionStep(&settings_, c_settings, err)) NextStep(kStepTheme);
      break;
    case kStepTheme:
      if (ThemeStep(err)) NextStep(kStepStyles);
      break;
    case kStepStyles:
      if (DefinitionStep(&styles_, c_styles, err)) NextStep(kStepNumbering);
      break;
    case kStepNumbering:
      if (DefinitionStep(&numbering_, c_numbering, err)) NextStep(kStepFootnotes);
      break;
    case kStepFootnotes:
    case kStepEndnotes: {
      const bool endnotes = UserFlag() == kStepEndnotes;
      if (!notes_) notes_ = _W_NOTES_PARSE::New(app(), context, err);
      if (*err) return FailReading(*err, err);
      if (!StoryStep(notes_.get(), endnotes ? c_endnotes : c_footnotes, err)) {
        if (*err) FailReading(*err, err);
        return;
      }
      return NextStep(endnotes ? kStepComments : kStepEndnotes);
    }
    default:
      return FailReading(ERR_FAILED, err);
  }
}

void _7_W_DOC::Reading_Body(int* err) {
  *err = ERR_OK;
  if (NestedStep(err)) return;
  _7_W_CONTEXT* context = viewer_->Context();
  switch (UserFlag()) {
    case kStepComments:
      notes_.reset();
      if (!comments_) comments_ = _W_ANT_PARSE::New(app(), context, err);
      if (*err) return FailReading(*err, err);
      if (!StoryStep(comments_.get(), c_comments, err)) {
        if (*err) FailReading(*err, err);
        return;
      }
      comments_.reset();
      return NextStep(kStepBody);
    case kStepBody:
      if (!begun_) {
        _ZIP_Stream* entry = _MS2007Filter::MainEntry(app(), Archive(), PACKAGE_WORD, err);
        if (*err) return FailReading(*err, err);
        if (!entry) return FailReading(ERR_CORRUPT, err);
        body_ = _W_BODY_PARSE::New(app(), context, err);
        if (!*err) body_->Begin(entry, err);
        if (*err) return FailReading(*err, err);
        begun_ = true;
        return;
      }
      return Body_Parsing(err);
    default:
      return FailReading(ERR_FAILED, err);
  }
}

void _7_W_DOC::Body_Parsing(int* err) {
  body_->Parse_User(err);
  if (*err == ERR_CONTINUE) {
    *err = ERR_OK;
    if (body_->MayAlign() && !viewer_->AlignJob()) viewer_->AlignStart(err);
    if (*err) FailReading(*err, err);
    return;
  }
  if (*err) return FailReading(*err, err);
  // Stories that run through several text boxes are laid out once every box is known.
  if (_7_W_OBJECTS* objects = viewer_->DrawingReaders()) objects->LayoutChains(err);
  if (*err) return FailReading(*err, err);
  if (!viewer_->AlignJob()) viewer_->AlignStart(err);
  if (*err) return FailReading(*err, err);
  body_.reset();
  ReadingDone();
}

}  // namespace zq
