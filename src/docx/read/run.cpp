/*
 * Reads one run and writes it, in document order, to the creater's open paragraph. BeginRun gives
 * the starting style; run properties, when present, are read on top of it, and Update_Child stores
 * the result that RunStyle() then hands to the writing methods. Parse writes simple marks on the
 * spot and passes text, form-field data, ruby and objects to child handlers, which are made on
 * first need and kept for later runs. Notes, comments and objects also get a record outside the
 * text, whose position is read before their mark is written.
 */
#include "docx/read/run.h"

#include "docx/read/context.h"
#include "docx/read/names.h"
#include "docx/read/ruby.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/word_value.h"

namespace zq {

/// The special character of a comment mark, in the text and in the comment's own story.
constexpr uint16_t kSpecCommentMark = 5;

/// Writes the character data of a "w:t" or "w:instrText" into its run.
class _W_T_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_W_T_Hcy> New(void* app, int* err) { return Make<_W_T_Hcy>(app, err); }
  void Begin(_W_Run_Hcy* run) { run_ = run; }

 protected:
  void Text(_XML_Element_Value* text, int* err) override { run_->WriteText(text->View(), err); }

 private:
  _W_Run_Hcy* run_ = nullptr;
};

/// A "w:fldChar" with content: its form-field data tells whether a check box is checked.
class _W_FldChar_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_W_FldChar_Hcy> New(void* app, int* err) { return Make<_W_FldChar_Hcy>(app, err); }
  void Begin(_W_Run_Hcy* run) {
    run_ = run;
    in_check_box_ = -1;
  }

  // Follows the whole content by depth instead of entering a handler per level: deeper tags are
  // dealt with here, while character data and items at or above the element's own depth go to the
  // base class.
  _XML_Prog_Hcy* Progress(_XML_Element* item, int* err) override {
    _XML_Element_Tag* tag = AsTag(item);
    if (!tag || item->Depth() <= Depth()) return _XML_Prog_Hcy::Progress(item, err);
    *err = ERR_OK;
    if (tag->IsEndTag()) {
      if (tag->Depth() == in_check_box_) in_check_box_ = -1;
    } else if (tag->IsTag(_W_CStr::c_w_checkBox)) {
      // An empty check box has no end tag to reset the depth, so it must not open one.
      if (!tag->IsClosed()) in_check_box_ = tag->Depth();
    } else if (in_check_box_ >= 0 && tag->IsTag(_W_CStr::c_w_checked)) {
      // The value falls back to 1, so a bare "w:checked" counts as checked. The state goes to the
      // creater, where FieldChar() picks it up at a later mark, possibly in another run.
      run_->SetCheckBox(_XML_Value::ToBool(AttrOf(tag, _W_CStr::c_w_val), 1) != 0);
    }
    return this;
  }

 private:
  _W_Run_Hcy* run_ = nullptr;
  int in_check_box_ = -1;
};

void _W_Run_Hcy::Close() {
  creater_ = nullptr;
  base_.reset();
  style_.reset();
}

void _W_Run_Hcy::BeginRun(_W_Char_Creater* creater, _W_CHAR_STYLE* run_base) {
  creater_ = creater;
  base_ = Ref<_W_CHAR_STYLE>(run_base);
  style_.reset();
}

// A run without properties of its own gets its interned base here at the first write. Once set,
// the style is reused until Update_Child or BeginRun changes it.
_W_CHAR_STYLE* _W_Run_Hcy::RunStyle(int* err) {
  if (!style_) style_ = context_->InternRun(base_.get());
  return style_.get();
}

void _W_Run_Hcy::WriteText(std::string_view utf8, int* err) {
  _W_CHAR_STYLE* props = RunStyle(err);
  if (!*err) creater_->AddText(props, utf8, err);
}

void _W_Run_Hcy::Special(uint16_t code, int* err) {
  Ref<_W_CHAR_STYLE> props = context_->SpecialStyle(RunStyle(err), err);
  if (!*err) creater_->AddSpecial(props.get(), code, err);
}

_XML_Prog_Hcy* _W_Run_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  using namespace _W_CStr;
  if (tag->IsTag(c_w_rPr)) {
    if (tag->IsClosed()) return this;
    if (!props_) props_ = _7_W_Char_P_Hcy::New(app(), context_->Props(), err);
    // Starts from the base and not from style_, so the result is the paragraph's run properties
    // plus what this tag states.
    if (!*err) props_->Begin(base_.get(), err);
    if (*err) return this;
    return Begin_Child(props_, tag, err);
  }
  if (tag->IsTag(c_w_t) || tag->IsTag(c_w_instrText)) {
    if (tag->IsClosed()) return this;
    if (!text_) text_ = _W_T_Hcy::New(app(), err);
    if (*err) return this;
    // The member has the base type because the class is known only in this file; the cast holds
    // since nothing else is ever stored there.
    static_cast<_W_T_Hcy*>(text_.get())->Begin(this);
    return Begin_Child(text_, tag, err);
  }
  struct Plain {
    std::string_view name;
    uint16_t code;
  };
  // "w:cr" writes 11, the same code as a "w:br" without a type.
  static constexpr Plain kPlain[] = {{c_w_tab, kCharTab}, {c_w_cr, 11}, {c_w_noBreakHyphen, 45}};
  for (const Plain& plain : kPlain) {
    if (tag->IsTag(plain.name)) {
      creater_->AddChar(RunStyle(err), plain.code, err);
      return Start_NoDefinition(tag, err);
    }
  }
  if (tag->IsTag(c_w_br)) {
    // A break without a type is a line break; an unknown type writes nothing.
    const int code = tag->HasAttr(c_w_type) ? _XML_W_Value::ToBreakChar(AttrOf(tag, c_w_type), 0) : 11;
    if (code) creater_->AddChar(RunStyle(err), static_cast<uint16_t>(code), err);
  } else if (tag->IsTag(c_w_footnoteRef) || tag->IsTag(c_w_endnoteRef)) {
    Special(kSpecNoteNumber, err);
  } else if (tag->IsTag(c_w_footnoteReference)) {
    NoteReference(tag, false, err);
  } else if (tag->IsTag(c_w_endnoteReference)) {
    NoteReference(tag, true, err);
  } else if (tag->IsTag(c_w_commentReference)) {
    CommentReference(tag, err);
  } else if (tag->IsTag(c_w_annotationRef)) {
    // A comment's own mark, at the start of its text, is a plain character.
    creater_->AddChar(RunStyle(err), kSpecCommentMark, err);
  } else if (tag->IsTag(c_w_fldChar)) {
    // The mark is written before its content is read, so a check box inside a begin mark cannot
    // affect that mark, only a later one.
    FieldChar(tag, err);
    if (!*err && !tag->IsClosed()) {
      if (!fld_char_) fld_char_ = _W_FldChar_Hcy::New(app(), err);
      if (*err) return this;
      static_cast<_W_FldChar_Hcy*>(fld_char_.get())->Begin(this);
      return Begin_Child(fld_char_, tag, err);
    }
  } else if (tag->IsTag(c_w_sym)) {
    Symbol(tag, err);
  } else if (tag->IsTag(c_w_ptab)) {
    AbsoluteTab(tag, err);
  } else if (tag->IsTag(c_w_ruby)) {
    if (tag->IsClosed()) return this;
    if (!ruby_) ruby_ = _W_Ruby_Hcy::New(app(), context_, err);
    if (*err) return this;
    ruby_->BeginRuby(creater_, RunStyle(err));
    return Begin_Child(ruby_, tag, err);
  } else if (tag->IsTag(c_w_drawing)) {
    return StartObject(kObjectDrawing, tag, err);
  } else if (tag->IsTag(c_w_pict)) {
    return StartObject(kObjectVml, tag, err);
  } else if (tag->IsTag(c_w_object)) {
    return StartObject(kObjectEmbedded, tag, err);
  } else if (tag->IsTag(c_mc_AlternateContent)) {
    return StartObject(kObjectAlternate, tag, err);
  }
  // Soft hyphens, page-number placeholders and the rendered-break hints write nothing.
  if (*err) return this;
  return Start_NoDefinition(tag, err);
}

void _W_Run_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == props_.get()) {
    // Without a result style_ stays empty and RunStyle() falls back to the base.
    if (props_->Result()) style_ = context_->InternRun(props_->Result());
    return;
  }
  for (Ref<_7_W_Object_Hcy>& handler : objects_) {
    if (child != handler.get()) continue;
    WObjectRecord record;
    if (handler->TakeObject(&record)) AddObject(record, err);
    return;
  }
}

void _W_Run_Hcy::FieldChar(_XML_Element_Tag* tag, int* err) {
  const int code = _XML_W_Value::ToFieldChar(AttrOf(tag, _W_CStr::c_w_fldCharType), 0);
  if (code != kSpecFieldBegin && code != kSpecFieldSeparator && code != kSpecFieldEnd) return;
  // A checked check box shows its mark before the field's result.
  if (code != kSpecFieldBegin && creater_->TakeCheckBox()) Special(kSpecPicture, err);
  if (!*err) Special(static_cast<uint16_t>(code), err);
}

void _W_Run_Hcy::NoteReference(_XML_Element_Tag* tag, bool endnote, int* err) {
  const int id = _XML_Value::ToInt(AttrOf(tag, _W_CStr::c_w_id), 0);
  // A negative id writes neither a record nor a mark. A missing id reads as 0 and goes on.
  if (id < 0) return;
  WNoteRef ref;
  // Read before Special() writes, so the record points at the mark itself and not behind it.
  ref.cp = creater_->Position();
  ref.id = id;
  // A custom mark is the text that follows; the reference still places its note, showing no
  // number of its own.
  if (_XML_Value::ToBool(AttrOf(tag, _W_CStr::c_w_customMarkFollows), 0)) ref.frd = 0;
  _W_DOCUMENT* doc = context_->Document();
  (endnote ? doc->Endnotes() : doc->Footnotes()).Add(ref, err);
  if (!*err) Special(kSpecNoteNumber, err);
}

void _W_Run_Hcy::CommentReference(_XML_Element_Tag* tag, int* err) {
  const int id = _XML_Value::ToInt(AttrOf(tag, _W_CStr::c_w_id), -1);
  WCommentRange range;
  // No range for this id, or no comment with it below, means that no mark is written.
  if (!creater_->TakeCommentRange(id, &range)) return;
  WCommentTable& comments = context_->Document()->Comments();
  // The comment is taken out of the table, given its positions and added again. Between the two
  // steps the local reference holds it.
  Ref<_W_ANT> comment = comments.takeIdItem(id);
  if (!comment) return;
  comment->cp = creater_->Position();
  comment->range_start = range.start;
  // A range without an end yet stops at the reference: start 10, end -1 and position 25 give 10 to
  // 25.
  comment->range_end = range.end >= 0 ? range.end : creater_->Position();
  comments.Add(std::move(comment), err);
  if (!*err) Special(kSpecCommentMark, err);
}

void _W_Run_Hcy::Symbol(_XML_Element_Tag* tag, int* err) {
  const int code = _XML_Value::ToHexNumber(AttrOf(tag, _W_CStr::c_w_char), 0);
  // The code must fit the 16 bits of xchSym. F0B7 gives 61623 and is kept; 0, unreadable text and
  // 10000 (65536) are dropped.
  if (code <= 0 || code > 0xFFFF) return;
  _W_CHAR_STYLE* base = RunStyle(err);
  if (*err) return;
  // The run's style is interned and stays in use for the rest of the run, so the symbol's code and
  // font go into a copy.
  Ref<_W_CHAR_STYLE> props = base->CloneRecord(err);
  if (*err) return;
  props->fSpec = 1;
  props->xchSym = static_cast<uint16_t>(code);
  if (tag->HasAttr(_W_CStr::c_w_font)) {
    props->SetSymFontName(Ref<_STRING>(tag->Attr_Value(_W_CStr::c_w_font, err)));
    if (*err) return;
  }
  Ref<_W_CHAR_STYLE> interned = context_->Document()->InternChar(props.get());
  creater_->AddSpecial(interned.get(), kSpecSymbol, err);
}

void _W_Run_Hcy::AbsoluteTab(_XML_Element_Tag* tag, int* err) {
  using namespace _W_CStr;
  const std::string_view align = tag->AttrView(c_w_alignment);
  const std::string_view leader = tag->AttrView(c_w_leader);
  WTabSpec tab;
  // Unknown or missing values become 0. Alignment "center", relative to "indent" with leader
  // "middleDot", gives 1, 1 and 2.
  tab.alignment = align == "center" ? 1 : align == "right" ? 2 : 0;
  tab.relative = tag->AttrView(c_w_relativeTo) == "indent" ? 1 : 0;
  tab.leader = leader == "dot"                               ? 1
               : leader == "hyphen" || leader == "middleDot" ? 2
               : leader == "underscore"                      ? 3
               : leader == "heavy"                           ? 4
                                                             : 0;
  creater_->AddAbsoluteTab(RunStyle(err), tab, err);
}

_XML_Prog_Hcy* _W_Run_Hcy::StartObject(int kind, _XML_Element_Tag* tag, int* err) {
  WObjectReaders* readers = context_->ObjectReaders();
  // An empty element, a context without object readers, or a kind for which they return no handler
  // is passed over without an error.
  if (tag->IsClosed() || !readers) return Start_NoDefinition(tag, err);
  Ref<_7_W_Object_Hcy>& handler = objects_[kind];
  if (!handler) handler = readers->NewObjectHandler(kind, context_, err);
  if (*err) return this;
  if (!handler) return Start_NoDefinition(tag, err);
  handler->BeginObject(tag, err);
  return Begin_Child(handler, tag, err);
}

void _W_Run_Hcy::AddObject(const WObjectRecord& record, int* err) {
  if (!record.object) return;
  Ref<_W_FSPA> anchor = _W_FSPA::New(app(), err);
  if (*err) return;
  // The anchor must carry the position of the drawing mark, which is written last, so it is read
  // before anything is added.
  const int cp = creater_->Position();
  anchor->spid = record.object->id;
  anchor->xaLeft = record.left;
  anchor->yaTop = record.top;
  // The record gives a corner and a size, the anchor wants edges: left 100 and width 50 give a
  // right edge of 150.
  anchor->xaRight = record.left + record.width;
  anchor->yaBottom = record.top + record.height;
  anchor->bx = record.bx;
  anchor->by = record.by;
  anchor->fAllowOverlap = record.allow_overlap;
  anchor->fBelowText = record.behind_text;
  anchor->position_key = record.position_key;
  if (record.placement == kPlaceAnchored || record.placement == kPlaceVml) {
    anchor->wr = record.wrap;
    anchor->wrk = record.wrap_side;
    anchor->fAnchorLock = record.anchor_lock;
  } else {
    // Any other placement gets wrap 0 and a locked anchor, whatever the record says; its wrap side
    // is not copied.
    anchor->wr = 0;
    anchor->fAnchorLock = 1;
  }
  context_->AddAnchor(std::move(anchor), cp, err);
  if (!*err) context_->Viewer()->AddDrawObject(record.object.get(), err);
  // The mark comes only after the anchor and the object are both registered, so a failure there
  // leaves no drawing mark without its object.
  if (!*err) Special(kSpecDrawing, err);
}

}  // namespace zq
