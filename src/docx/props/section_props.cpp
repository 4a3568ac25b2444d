/*
 * Reads a section's properties into a record that starts with default values, and keeps the ids of
 * its header and footer parts beside it. Simple elements are written straight into the record,
 * while columns, note properties and page borders have children and go to child handlers, made on
 * first use and then reused. When such a child ends, `Update_Child` moves what it gathered into
 * the record or settles what depends on it. `ApplyTo` finally hands the record and the ids to a
 * section sheet.
 */
#include "docx/props/section_props.h"

#include "docx/props/word_names.h"

namespace zq {

using namespace w7;

namespace {

enum SectionElement : int {
  kBiDi,
  kColumns,
  kGrid,
  kEndnotes,
  kFootnotes,
  kFooter,
  kHeader,
  kPageBorders,
  kMargins,
  kNumbering,
  kPageSize,
  kDirection,
  kTitlePage,
  kBreak,
  kVAlign,
  kNoEndnotes,
};

ZQ_NAMES(kSectionElements, {"bidi", kBiDi}, {"cols", kColumns}, {"docGrid", kGrid}, {"endnotePr", kEndnotes},
         {"footnotePr", kFootnotes}, {"footerReference", kFooter}, {"headerReference", kHeader},
         {"pgBorders", kPageBorders}, {"pgMar", kMargins}, {"pgNumType", kNumbering}, {"pgSz", kPageSize},
         {"textDirection", kDirection}, {"titlePg", kTitlePage}, {"type", kBreak}, {"vAlign", kVAlign},
         {"noEndnote", kNoEndnotes});

/// "w:cols" with "w:col" children: each column's width and the space after it.
class _7_W_Columns_P_Hcy final : public _XML_Prog_Hcy {
 public:
  void Begin(_W_SEC_STYLE* target) {
    target_ = target;
    // The count doubles as the index of the next column, so it must restart for each section that
    // reuses the handler.
    next_ = 0;
  }
  void Close() override { target_ = nullptr; }
  int Read() const { return next_; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    // Columns past the record's capacity are passed over, which keeps the index within range.
    if (target_ && LocalName(tag) == "col" && next_ < _W_SEC_STYLE::kMaxColumns) {
      // Widths are held to 0 to 32767, so 40000 is stored as 32767 and -5 as 0.
      target_->SetColumn(next_, Clamp(Int(tag, "w:w", 0), 0, INT16_MAX), err);
      if (!*err) target_->SetColumnSpace(next_, Clamp(Int(tag, "w:space", 0), 0, INT16_MAX), err);
      ++next_;
    }
    return Start_NoDefinition(tag, err);
  }

 private:
  _W_SEC_STYLE* target_ = nullptr;  // the parent's result
  int next_ = 0;
};

// The left and right margins of a section without "w:pgMar", in twips.
constexpr int16_t kDefaultSideMargin = 1440;

}  // namespace

// ---- notes

void _7_W_Endnote_P_Hcy::Begin(bool endnotes) {
  endnotes_ = endnotes;
  // One handler object reads many elements; without this reset, a value from an earlier one would
  // look as if it had been stated here.
  format = restart = start = position = -1;
}

_XML_Prog_Hcy* _7_W_Endnote_P_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  const std::string_view name = LocalName(tag);
  if (name == "numFmt") {
    const int code = _XML_W_Value::ToNumberFormat(Val(tag), -1);
    // A code that would not fit the 16-bit field it ends up in is treated as not read.
    format = code >= 0 && code <= INT16_MAX ? code : -1;
  } else if (name == "numRestart") {
    restart = _XML_W_Value::ToNumberRestart(Val(tag), -1);
  } else if (name == "numStart") {
    // The lower bound of 0 keeps a negative number in the document from being mistaken for the -1
    // that means "not read".
    start = Clamp(_XML_Value::ToInt(Val(tag), 0), 0, INT16_MAX);
  } else if (name == "pos") {
    position = _XML_W_Value::ToNumberPosition(Val(tag), -1);
  }
  return Start_NoDefinition(tag, err);
}

// ---- sections

Ref<_W_SEC_STYLE> _7_W_Sec_P_Hcy::NewDefault(void* app, int* err) {
  Ref<_W_SEC_STYLE> section = _W_SEC_STYLE::New(app, err);
  // A section that states no margins shows an inch on every side where these documents are
  // shown, not the wider sides of the binary format's defaults.
  if (section) section->dxaLeft = section->dxaRight = kDefaultSideMargin;
  return section;
}

void _7_W_Sec_P_Hcy::Begin(int* err) {
  // Clears the header and footer ids too; otherwise a section without references would receive
  // those of the section before it.
  Close();
  result_ = NewDefault(app(), err);
}

// The child handlers survive, since their own `Begin` readies them for the next section.
void _7_W_Sec_P_Hcy::Close() {
  result_.reset();
  for (int i = 0; i < k7RefKinds; ++i) {
    headers_[i].reset();
    footers_[i].reset();
  }
}

void _7_W_Sec_P_Hcy::ApplyTo(_W_SEC_SHEET* section) const {
  if (!section) return;
  section->SetSecStyle(result_);
  // Indexed by `W7HdFtRef`, so the order must stay default, even, first. The default kind fills
  // the odd-page slot.
  static constexpr int kHeaders[k7RefKinds] = {kOddHeader, kEvenHeader, kFirstHeader};
  static constexpr int kFooters[k7RefKinds] = {kOddFooter, kEvenFooter, kFirstFooter};
  for (int i = 0; i < k7RefKinds; ++i) {
    // A kind without a reference is skipped, and the sheet keeps the id it already had for it.
    if (headers_[i]) section->SetRelationId(kHeaders[i], headers_[i]);
    if (footers_[i]) section->SetRelationId(kFooters[i], footers_[i]);
  }
}

// Elements with children return the child handler, which takes the tags that follow until it ends.
// The others are finished on their opening tag and leave through the common exit at the bottom.
_XML_Prog_Hcy* _7_W_Sec_P_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  _W_SEC_STYLE* r = result_.get();
  const int element = ElementCode(kSectionElements, tag);
  if (!r || element < 0) return Start_NoDefinition(tag, err);
  switch (element) {
    case kBiDi:
      r->fBiDi = On(tag) ? 1 : 0;
      break;
    case kColumns:
      return ParseColumns(tag, err);
    case kGrid:
      // Character spacing and line pitch keep their present values when absent, whereas the grid
      // type falls back to 0.
      r->dxtCharSpace = Int(tag, "w:charSpace", r->dxtCharSpace);
      r->dyaLinePitch = To16(Int(tag, "w:linePitch", r->dyaLinePitch));
      r->clm = static_cast<int16_t>(_XML_W_Value::ToDocGrid(AttrOf(tag, "w:type"), 0));
      break;
    case kEndnotes:
    case kFootnotes:
      // Footnotes and endnotes share this handler. The flag given to `Begin` is what tells
      // `Update_Child` which set of fields to fill.
      if (!notes_) notes_ = _7_W_Endnote_P_Hcy::New(app(), err);
      if (*err) return this;
      notes_->Begin(element == kEndnotes);
      return Begin_Child(notes_, tag, err);
    case kFooter:
    case kHeader:
      ParseReference(tag, element == kHeader, err);
      break;
    case kPageBorders:
      if (!borders_) borders_ = _7_W_Border_P_Hcy::New(app(), err);
      if (*err) return this;
      borders_->Begin();
      return Begin_Child(borders_, tag, err);
    case kMargins:
      ParseMargins(tag);
      break;
    case kNumbering:
      ParseNumbering(tag);
      break;
    case kPageSize:
      ParsePageSize(tag);
      break;
    case kDirection:
      r->textFlow = static_cast<int16_t>(_XML_W_Value::ToTextFlow(Val(tag), 0));
      break;
    case kTitlePage:
      r->fTitlePage = On(tag) ? 1 : 0;
      break;
    case kNoEndnotes:
      r->fEndnote = On(tag) ? 1 : 0;
      break;
    case kBreak:
      r->bkc = static_cast<int8_t>(Val(tag) ? _XML_W_Value::ToSecMark(Val(tag), 2) : 2);
      break;
    case kVAlign:
      r->vjc = static_cast<int8_t>(_XML_W_Value::ToVTextAlign(Val(tag), 0));
      break;
    default:
      break;
  }
  return Start_NoDefinition(tag, err);
}

void _7_W_Sec_P_Hcy::ParseReference(_XML_Element_Tag* tag, bool header, int* err) {
  const int kind = _XML_W_Value::ToHeaderType(AttrOf(tag, "w:type"), -1);
  // `kind` indexes the id arrays below, so a type outside the three kinds is dropped along with a
  // reference that has no id. A later reference of the same kind replaces the earlier one.
  if (kind < 0 || kind >= k7RefKinds || !tag->HasAttr("r:id")) return;
  Ref<_STRING> id(tag->Attr_Value("r:id", err));
  if (*err) return;
  (header ? headers_ : footers_)[kind] = std::move(id);
}

void _7_W_Sec_P_Hcy::ParsePageSize(const _XML_Element_Tag* tag) {
  _W_SEC_STYLE* r = result_.get();
  // A size that is absent or not positive keeps the default page. The printer's paper code is
  // kept as stated; layout goes by the stored size.
  const int width = Int(tag, "w:w", 0), height = Int(tag, "w:h", 0);
  if (width > 0) r->xaPage = To16(width);
  if (height > 0) r->yaPage = To16(height);
  // The orientation is only recorded; width and height are not swapped for it. A landscape page
  // has to state its long side as the width, for example 15840 by 12240.
  r->dmOrientPage = static_cast<int8_t>(_XML_W_Value::ToPageOrientation(AttrOf(tag, "w:orient"), 0));
  if (tag->HasAttr("w:code")) r->paper_code = Int(tag, "w:code", -1);
}

// All seven values are overwritten, and an absent one becomes 0. The one-inch default sides
// therefore last only while the element itself is missing: with "w:left" alone stated, the right
// margin is 0.
void _7_W_Sec_P_Hcy::ParseMargins(const _XML_Element_Tag* tag) {
  _W_SEC_STYLE* r = result_.get();
  r->dyaTop = To16(Int(tag, "w:top", 0));
  r->dyaBottom = To16(Int(tag, "w:bottom", 0));
  r->dxaLeft = To16(Int(tag, "w:left", 0));
  r->dxaRight = To16(Int(tag, "w:right", 0));
  r->dzaGutter = To16(Int(tag, "w:gutter", 0));
  r->dyaHdrTop = To16(Int(tag, "w:header", 0));
  r->dyaHdrBottom = To16(Int(tag, "w:footer", 0));
}

void _7_W_Sec_P_Hcy::ParseNumbering(const _XML_Element_Tag* tag) {
  _W_SEC_STYLE* r = result_.get();
  r->chapSep = static_cast<int8_t>(_XML_W_Value::ToChapterSeparator(AttrOf(tag, "w:chapSep"), 0));
  r->chapStyle = Int(tag, "w:chapStyle", 0);
  // Without a format, and for "none", the pages are numbered in decimal.
  const int format = _XML_W_Value::ToNumberFormat(AttrOf(tag, "w:fmt"), 0);
  r->nfcPgn = format >= 0 && format <= INT16_MAX ? format : 0;
  // The presence of the attribute is what restarts the numbering, so a stated 0 restarts at 0.
  // Without it the start value and the restart flag are left as they were.
  if (tag->HasAttr("w:start")) {
    r->pgnStart = static_cast<int16_t>(Clamp(Int(tag, "w:start", 0), 0, INT16_MAX));
    r->fPgnRestart = 1;
  }
}

_XML_Prog_Hcy* _7_W_Sec_P_Hcy::ParseColumns(_XML_Element_Tag* tag, int* err) {
  _W_SEC_STYLE* r = result_.get();
  const int count = Clamp(Int(tag, "w:num", 1), 1, _W_SEC_STYLE::kMaxColumns);
  // The record stores the number of columns less one: "w:num" of 3 is kept as 2, and a single
  // column as 0.
  r->ccolM1 = static_cast<int16_t>(count - 1);
  r->dxaColumns = Clamp(Int(tag, "w:space", 0), 0, INT16_MAX);
  r->lBetween = _XML_Value::ToBool(AttrOf(tag, "w:sep"), 0);
  r->fEvenlySpaced = _XML_Value::ToBool(AttrOf(tag, "w:equalWidth"), 1);
  // One column, or an element with no children, has no separate widths to read. It is marked
  // evenly spaced even where "w:equalWidth" says otherwise, and no child handler is started.
  if (count == 1 || tag->IsEmptyTag()) {
    r->fEvenlySpaced = 1;
    return Start_NoDefinition(tag, err);
  }
  if (!columns_) columns_ = Make<_7_W_Columns_P_Hcy>(app(), err);
  if (*err) return this;
  // The child writes widths straight into this section's record. The cast is needed because the
  // member has the base type, the class being local to this source file.
  static_cast<_7_W_Columns_P_Hcy*>(columns_.get())->Begin(r);
  return Begin_Child(columns_, tag, err);
}

// The child is recognised by its address, and its values must be taken now, before the next
// `Begin` clears them.
void _7_W_Sec_P_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  _W_SEC_STYLE* r = result_.get();
  if (!r) return;
  if (child == notes_.get()) {
    // A section states only what differs from the document: what it leaves out stays "as the
    // document" (255, or -1 for the format).
    const _7_W_Endnote_P_Hcy& n = *notes_;
    auto set_u8 = [](uint8_t* field, int value) {
      if (value >= 0) *field = static_cast<uint8_t>(value);
    };
    const bool endnotes = n.IsEndnotes();
    set_u8(endnotes ? &r->epc : &r->fpc, n.position);
    set_u8(endnotes ? &r->rncEdn : &r->rncFtn, n.restart);
    if (n.format >= 0) (endnotes ? r->nfcEdnRef : r->nfcFtnRef) = static_cast<int16_t>(n.format);
    if (n.start >= 0) (endnotes ? r->nEdn : r->nFtn) = static_cast<int16_t>(n.start);
  } else if (child == borders_.get()) {
    static constexpr BorderSlot<WSecFields> kSlots[] = {
        {&WSecFields::brcTop, k7BrcTop},
        {&WSecFields::brcLeft, k7BrcLeft},
        {&WSecFields::brcBottom, k7BrcBottom},
        {&WSecFields::brcRight, k7BrcRight},
    };
    // Each slot pairs a field of the record with the side whose border belongs in it. The borders
    // must be taken over before `Close` is called on their handler.
    InternBorders<WSecFields>(*borders_, props_, kSlots, r, err);
    borders_->Close();
  } else if (child == columns_.get()) {
    // Columns of unstated widths share the room evenly.
    auto* columns = static_cast<_7_W_Columns_P_Hcy*>(columns_.get());
    // Uneven columns were announced but no "w:col" followed.
    if (columns->Read() == 0) r->fEvenlySpaced = 1;
    // Drops the child's plain pointer to the record, which it does not own.
    columns->Close();
  }
}

}  // namespace zq
