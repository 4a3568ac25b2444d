/*
 * Reads the styles part in two phases: while the text is parsed, the document defaults are applied
 * and the tags of each style are only kept; afterwards the styles are built from the kept tags,
 * bases before the styles that rest on them. Progress drives both phases in steps, with Prepare
 * between them and Finish at the end. The phases share the pending list inside the root handler,
 * and the index of a style in that list is also its index in the kind, base and result arrays. The
 * style handler replays the tags over properties taken from the base, and passes nested property
 * elements to handlers whose results it collects when they end.
 */
#include "docx/props/styles_part.h"

#include "docx/props/styles.h"
#include "docx/props/word_names.h"

namespace zq {

using namespace w7;

namespace {

ZQ_NAMES(kStyleTypes, {"paragraph", k7StylePara}, {"character", k7StyleChar}, {"table", k7StyleTable},
         {"numbering", k7StyleNumbering});

ZQ_NAMES(kConditions, {"firstCol", k7CondFirstCol}, {"firstRow", k7CondFirstRow}, {"lastCol", k7CondLastCol},
         {"lastRow", k7CondLastRow}, {"band1Vert", k7CondBand1Vert}, {"band1Horz", k7CondBand1Horz},
         {"band2Vert", k7CondBand2Vert}, {"band2Horz", k7CondBand2Horz}, {"neCell", k7CondNeCell},
         {"nwCell", k7CondNwCell});

enum StyleElement : int { kName, kParaProps, kRunProps, kTableProps, kCellProps, kCondition };

ZQ_NAMES(kStyleElements, {"name", kName}, {"pPr", kParaProps}, {"rPr", kRunProps}, {"tblPr", kTableProps},
         {"tcPr", kCellProps}, {"tblStylePr", kCondition});

/// The elements of one "w:style" as read, until the bases are known.
class _7_W_STYLE_TAGS final : public _BASE_CLASS {
 public:
  void Construct(int* err) { tags.SetApp(app()); }
  Array<Ref<_XML_Element_Tag>> tags;
};

/// The children of one style (or of a conditional format of a table style), replayed over the
/// properties the style starts with.
class _7_W_Style_P_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_W_PROPS* props, bool condition, int* err) {
    props_ = props;
    condition_ = condition;
  }
  void Begin(_7_W_STYLE* style) { style_ = style; }
  void Close() override { style_ = nullptr; }
  _7_W_STYLE* Style() const { return style_; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  _7_W_PROPS* props_ = nullptr;
  bool condition_ = false;
  _7_W_STYLE* style_ = nullptr;  // held by the part reader while it is resolved
  Ref<_7_W_Para_P_Hcy> para_;
  Ref<_7_W_Char_P_Hcy> run_;
  Ref<_7_W_Table_P_Hcy> table_;
  Ref<_W_Cell_Tc_P_Hcy> cell_;
  Ref<_7_W_Style_P_Hcy> nested_;
  Ref<_7_W_STYLE> condition_style_;
  int condition_code_ = 0;
};

// Chooses a child handler for a property element and starts it on what the style holds at that
// moment, so the element changes inherited values instead of replacing them. The result comes back
// in Update_Child. An element that does not suit the style's kind leaves the switch and is passed
// over like an unknown one.
_XML_Prog_Hcy* _7_W_Style_P_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  _7_W_STYLE* s = style_;
  const int element = ElementCode(kStyleElements, tag);
  // "basedOn" also ends here: Prepare has already read it from the kept tags.
  if (!s || element < 0) return Start_NoDefinition(tag, err);
  switch (element) {
    case kName:
      if (tag->HasAttr("w:val")) {
        Ref<_STRING> name(tag->Attr_Value("w:val", err));
        if (!*err) s->SetName(std::move(name));
      }
      break;
    case kParaProps:
      if (!s->HoldsPara()) break;
      if (!para_) para_ = _7_W_Para_P_Hcy::New(app(), props_, err);
      if (*err) return this;
      para_->Begin(s->ParaStyle(), err);
      return Begin_Child(para_, tag, err);
    case kRunProps:
      if (!s->HoldsChar()) break;
      if (!run_) run_ = _7_W_Char_P_Hcy::New(app(), props_, err);
      if (*err) return this;
      run_->Begin(s->CharStyle(), err);
      return Begin_Child(run_, tag, err);
    case kTableProps:
      if (!s->HoldsTable()) break;
      if (!table_) table_ = _7_W_Table_P_Hcy::New(app(), props_, err);
      if (*err) return this;
      // The handler clones the record it is given, so a table record shared with the base style
      // stays unchanged. A style without one gives null, and the handler makes a new record.
      table_->Begin(s->TableStyle(), err);
      return Begin_Child(table_, tag, err);
    case kCellProps:
      if (!s->HoldsTable()) break;
      if (!cell_) cell_ = _W_Cell_Tc_P_Hcy::New(app(), props_, err);
      if (*err) return this;
      // There is no row in a style definition, so the cell starts directly from the style's own
      // cell properties; null gives a blank cell.
      cell_->BeginFrom(s->Tc(), err);
      return Begin_Child(cell_, tag, err);
    case kCondition: {
      // A missing and an unlisted type both give -1. From here on a code of 0 or more also proves
      // that the attribute exists, which the dereference below needs.
      const int code = kConditions.Lookup(AttrOf(tag, "w:type"), -1, -1);
      // Other conditions, and empty ones, are dropped.
      if (condition_ || s->Type() != k7StyleTable || code < 0 || tag->IsClosed()) break;
      // One nested handler serves all conditions of the style. It is made with the condition flag
      // set, and the test above then keeps it from nesting further.
      if (!nested_) nested_ = Make<_7_W_Style_P_Hcy>(app(), err, props_, true);
      Ref<_7_W_STYLE> format =
          *err ? nullptr : _7_W_STYLE::New(app(), k7StyleCondition, *AttrOf(tag, "w:type"), err);
      if (*err) return this;
      // A conditional format starts from nothing of its table style.
      format->SetParaStyle(Ref<_W_PARA_STYLE>(props_->DefaultPStyle()));
      Ref<_W_CHAR_STYLE> clean = props_->DefaultCStyle()->CloneRecord(err);
      if (*err) return this;
      // The cleaning works on a clone because the original is the document's own base record, from
      // which other styles still start.
      clean->Clean();
      format->SetCharStyle(std::move(clean));
      // The nested handler keeps only a plain pointer to the format, so this member must hold it
      // until Update_Child files it under the saved code.
      condition_style_ = format;
      condition_code_ = code;
      nested_->Begin(format.get());
      return Begin_Child(nested_, tag, err);
    }
    default:
      break;
  }
  return Start_NoDefinition(tag, err);
}

// Stores the result of the child that has just ended. Each result is taken before Close, because
// closing may let go of it, as the cell handler's Close does.
void _7_W_Style_P_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  _7_W_STYLE* s = style_;
  if (!s) return;
  if (child == para_.get()) {
    s->SetParaStyle(Ref<_W_PARA_STYLE>(para_->Result()));
    para_->Close();
  } else if (child == run_.get()) {
    s->SetCharStyle(Ref<_W_CHAR_STYLE>(run_->Result()));
    run_->Close();
  } else if (child == table_.get()) {
    s->SetTableStyle(Ref<_W_TABLE_STYLE>(table_->Result()));
    table_->Close();
  } else if (child == cell_.get()) {
    s->SetTc(Ref<_W_TC>(cell_->Result()));
    cell_->Close();
  } else if (child == nested_.get()) {
    // The move makes the table style the owner of the format. A second format for the same
    // condition replaces the first.
    s->SetCondition(condition_code_, std::move(condition_style_));
    nested_->Close();
  }
}

/// "w:rPrDefault" and "w:pPrDefault": their properties become the document's base ones.
class _7_W_Defaults_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_W_PROPS* props, int* err) { props_ = props; }

 protected:
  // Containers go to a further handler of this kind, while "w:rPr" and "w:pPr" go to the property
  // handlers. The results reach the document while the part is still being read, so they are in
  // place before Prepare clones the base run record.
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    const std::string_view name = LocalName(tag);
    if (name == "rPrDefault" || name == "pPrDefault") {
      _7_W_Defaults_Hcy* inner = Inner(err);
      return *err ? this : Begin_Child(Ref<_XML_Prog_Hcy>(inner), tag, err);
    }
    if (name == "rPr") {
      if (!run_) run_ = _7_W_Char_P_Hcy::New(app(), props_, err);
      if (*err) return this;
      run_->Begin(nullptr, err);
      return Begin_Child(run_, tag, err);
    }
    if (name == "pPr") {
      if (!para_) para_ = _7_W_Para_P_Hcy::New(app(), props_, err);
      if (*err) return this;
      para_->Begin(nullptr, err);
      return Begin_Child(para_, tag, err);
    }
    return Start_NoDefinition(tag, err);
  }

  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    _W_DOCUMENT* doc = props_->Document();
    if (child == run_.get()) {
      doc->SetBaseStyles(Ref<_W_CHAR_STYLE>(run_->Result()), nullptr);
      run_->Close();
    } else if (child == para_.get()) {
      doc->SetBaseStyles(nullptr, Ref<_W_PARA_STYLE>(para_->Result()));
      para_->Close();
    }
  }

 private:
  // The containers nest one level ("w:docDefaults" holds "w:rPrDefault", which holds "w:rPr"):
  // one more handler of this kind reads the inner level.
  _7_W_Defaults_Hcy* Inner(int* err) {
    // Made on first use only: made in Construct, each handler would construct another without end.
    if (!inner_) inner_ = Make<_7_W_Defaults_Hcy>(app(), err, props_);
    return inner_.get();
  }

  _7_W_PROPS* props_ = nullptr;
  Ref<_7_W_Char_P_Hcy> run_;
  Ref<_7_W_Para_P_Hcy> para_;
  Ref<_7_W_Defaults_Hcy> inner_;
};

}  // namespace

// The last two arguments are the answers for a missing and for an unknown value, in that order.
int WordStyleType(AttrText value) { return kStyleTypes.Lookup(value, k7StylePara, k7StyleNone); }

/// "w:styles": the defaults at once, each style's elements kept for the end.
class _7_W_Styles_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_W_PROPS* props, int* err) {
    props_ = props;
    pending_.SetApp(app());
  }
  Array<Owned<_7_W_STYLE_TAGS>>& Pending() { return pending_; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    const std::string_view name = LocalName(tag);
    if (name == "docDefaults") {
      if (!defaults_) defaults_ = Make<_7_W_Defaults_Hcy>(app(), err, props_);
      if (*err) return this;
      return Begin_Child(defaults_, tag, err);
    }
    if (name != "style") return Start_NoDefinition(tag, err);
    Owned<_7_W_STYLE_TAGS> entry = Make<_7_W_STYLE_TAGS>(app(), err);
    if (!save_ && !*err) save_ = _7_W_CStyle_Save_Hcy::New(app(), err);
    if (*err) return this;
    // The entry is filed before its tags are read, so a style cut short by the end of the text
    // still takes part with the tags it has.
    Owned<_7_W_STYLE_TAGS>* at = pending_.Add(std::move(entry), err);
    if (*err) return this;
    // The saver writes to the array inside the entry, which stays in place when the pending list
    // grows. The style's own start tag becomes tags[0]; IdOf and Prepare rely on that.
    save_->Begin(&(*at)->tags, tag, err);
    return Begin_Child(save_, tag, err);
  }

  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    if (child == save_.get()) save_->Close();
  }

 private:
  _7_W_PROPS* props_ = nullptr;
  Array<Owned<_7_W_STYLE_TAGS>> pending_;
  Ref<_7_W_Defaults_Hcy> defaults_;
  Ref<_7_W_CStyle_Save_Hcy> save_;
};

// ---- the part

void _W_STYLE_PARSE::Construct(_7_W_PROPS* props, int* err) {
  props_ = props;
  parser_ = _XML_Parse::New(app(), err);
  if (!*err) root_ = Make<_7_W_Styles_Hcy>(app(), err, props_);
  types_.SetApp(app());
  bases_.SetApp(app());
  order_.SetApp(app());
  made_.SetApp(app());
}

void _W_STYLE_PARSE::Begin(_XML_Reader* part, int* err) {
  *err = ERR_OK;
  ResetLoop();
  done_ = resolving_ = false;
  // Tags left from an earlier part would otherwise be resolved again with the new ones. The other
  // arrays are cleared in Prepare.
  static_cast<_7_W_Styles_Hcy*>(root_.get())->Pending().Clear();
  parser_->Begin(part, err);
}

_XML_Prog_Hcy* _W_STYLE_PARSE::Parse_Root(_XML_Element_Tag* tag, int* err) {
  return LocalName(tag) == "styles" ? root_.get() : nullptr;
}

// The step that ends the text also resolves the first batch. With 600 entries in the order, that
// step takes 256, the next 256, and a third takes the last 88 and files the styles.
void _W_STYLE_PARSE::Progress(int* err) {
  *err = ERR_OK;
  if (done_) return;
  if (!resolving_) {
    _XML_Part_Reader::Progress(err);
    if (*err == ERR_CONTINUE) return;
    // What the part held is filed also when it failed or stopped short.
    const int read = *err;
    Prepare(err);
    if (*err) return Finish(err);
    resolving_ = true;
    if (read == ERR_NO_MEMORY) *err = read;
    if (*err) return Finish(err);
  }
  if (ResolveSome(kStylesPerStep, err)) return Finish(err);
  if (!*err) *err = ERR_CONTINUE;
}

void _W_STYLE_PARSE::ReadToEnd(int* err) {
  do Progress(err);
  while (*err == ERR_CONTINUE);
}

void _W_STYLE_PARSE::Resolve(int* err) {
  *err = ERR_OK;
  if (done_) return;
  // If Progress has already begun resolving, a second Prepare would set `next_` back and drop the
  // styles already made.
  if (!resolving_) {
    Prepare(err);
    resolving_ = true;
  }
  if (!*err) ResolveSome(INT32_MAX, err);
  Finish(err);
}

// The view points into the kept tag, so it holds only until Finish clears the pending list; a
// style copies the bytes when it is constructed.
std::string_view _W_STYLE_PARSE::IdOf(int i) const {
  const auto& tags = static_cast<_7_W_Styles_Hcy*>(root_.get())->Pending()[i]->tags;
  return tags.Empty() ? std::string_view() : tags[0]->AttrView("w:styleId");
}

void _W_STYLE_PARSE::Prepare(int* err) {
  *err = ERR_OK;
  Array<Owned<_7_W_STYLE_TAGS>>& pending = static_cast<_7_W_Styles_Hcy*>(root_.get())->Pending();
  // Base indexes are held in 16 bits while the order is worked out. At most 32767 styles are
  // taken, which makes the highest index 32766; later ones are left out.
  const int n = pending.Size() < INT16_MAX ? pending.Size() : INT16_MAX;
  Array<int16_t> bases(app());
  HashMap<uint64_t, int32_t> by_id(app());
  types_.Clear();
  order_.Clear();
  made_.Clear();
  next_ = 0;
  types_.Reserve(n, err);
  if (!*err) bases.Reserve(n, err);
  if (*err) return;
  // This pass must be complete before bases are looked up, since "w:basedOn" may name a style that
  // comes later in the part.
  for (int i = 0; i < n && !*err; ++i) {
    // A style whose first tag could not be kept (memory ran short) is no style.
    const _XML_Element_Tag* head = pending[i]->tags.Empty() ? nullptr : pending[i]->tags[0].get();
    types_.Add(head ? WordStyleType(AttrOf(head, "w:type")) : k7StyleNone, err);
    if (!IdOf(i).empty()) by_id.Put(NameKey(IdOf(i)), i, err);
  }
  // Each style's base: the latest style of that id and of the same kind.
  for (int i = 0; i < n && !*err; ++i) {
    const Array<Ref<_XML_Element_Tag>>& tags = pending[i]->tags;
    int base_index = -1;
    for (int t = 1; t < tags.Size(); ++t) {
      const _XML_Element_Tag* tag = tags[t].get();
      // Only a direct child of the style counts, and the first "w:basedOn" decides even when it
      // names nothing usable.
      if (tag->Depth() != tags[0]->Depth() + 1 || tag->IsEndTag() || LocalName(tag) != "basedOn") continue;
      const AttrText base = Val(tag);
      const int32_t* at = base ? by_id.Find(NameKey(*base)) : nullptr;
      // The id is compared again because two ids can share a hash. A style that finds itself has
      // no base: if entries 2 and 7 are both "A" and entry 7 is based on "A", the lookup gives 7
      // and the base stays -1.
      if (at && *at != i && IdOf(*at) == *base && types_[*at] == types_[i]) base_index = *at;
      break;
    }
    bases.Add(static_cast<int16_t>(base_index), err);
  }
  if (!*err) StyleResolveOrder(app(), bases.Span(), &order_, err);
  if (!*err) made_.Resize(n, err);
  // The bases are copied to a member because resolving runs over several calls, after the local
  // list is gone.
  if (!*err) bases_.Reserve(n, err);
  if (*err) return;
  bases_.Clear();
  for (int i = 0; i < n; ++i) bases_.Add(bases[i], err);
  clean_ = props_->DefaultCStyle()->CloneRecord(err);
  if (*err) return;
  clean_->Clean();
  if (!reader_) reader_ = Make<_7_W_Style_P_Hcy>(app(), err, props_, false);
}

bool _W_STYLE_PARSE::ResolveSome(int limit, int* err) {
  *err = ERR_OK;
  Array<Owned<_7_W_STYLE_TAGS>>& pending = static_cast<_7_W_Styles_Hcy*>(root_.get())->Pending();
  auto* reader = static_cast<_7_W_Style_P_Hcy*>(reader_.get());
  for (int done = 0; next_ < order_.Size() && done < limit && !*err; ++next_, ++done) {
    const int i = order_[next_];
    const int type = types_[i];
    // A skipped entry still counts towards the limit of the step.
    if (type == k7StyleNone) continue;  // a kind this reader does not know
    Ref<_7_W_STYLE> style = _7_W_STYLE::New(app(), type, IdOf(i), err);
    if (*err) break;
    const _XML_Element_Tag* head = pending[i]->tags[0].get();
    style->SetDefault(_XML_Value::ToBool(AttrOf(head, "w:default"), 0) != 0);
    // The base may have been dropped as damaged, or may come later where a loop was cut. Its slot
    // is then null, and this style starts as if it had no base.
    const _7_W_STYLE* base = bases_[i] >= 0 ? made_[bases_[i]].get() : nullptr;
    if (style->HoldsPara())
      style->SetParaStyle(Ref<_W_PARA_STYLE>(base ? base->ParaStyle() : props_->DefaultPStyle()));
    if (style->HoldsChar()) {
      // A paragraph style needs complete run properties, so it starts from the defaults. Character
      // and table styles start from the cleaned record, so that only what they or their bases
      // state is marked.
      _W_CHAR_STYLE* from =
          base ? base->CharStyle() : (type == k7StylePara ? props_->DefaultCStyle() : clean_.get());
      style->SetCharStyle(Ref<_W_CHAR_STYLE>(from));
    }
    // Without a base the table record stays null until the first "w:tblPr" makes one.
    if (style->HoldsTable() && base) style->SetTableStyle(Ref<_W_TABLE_STYLE>(base->TableStyle()));
    reader->Begin(style.get());
    ReplayTags(reader, pending[i]->tags.Span(), err);
    reader->Close();
    if (*err && *err != ERR_NO_MEMORY)
      *err = ERR_OK;  // a damaged style is dropped, not the part
    else if (!*err)
      made_[i] = std::move(style);
  }
  return *err || next_ >= order_.Size();
}

// Also runs after a failure and then files the styles already made. AddStyle resets the error it
// is given, so it gets a variable of its own and the earlier error is the one reported. Marking
// the reader done even then makes later calls of Progress return at once.
void _W_STYLE_PARSE::Finish(int* err) {
  // Filed in the part's order, so that of two styles with one id the later is found.
  int filed = ERR_OK;
  for (int i = 0; i < made_.Size() && !filed; ++i)
    if (made_[i]) props_->AddStyle(std::move(made_[i]), &filed);
  if (!*err) *err = filed;
  static_cast<_7_W_Styles_Hcy*>(root_.get())->Pending().Clear();
  made_.Clear();
  order_.Clear();
  clean_.reset();
  done_ = true;
  resolving_ = false;
}

}  // namespace zq
