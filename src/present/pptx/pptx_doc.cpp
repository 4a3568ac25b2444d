/*
 * Reads a .pptx package in small steps: the presentation part, the table styles, then the slides
 * in list order. A slide's layout, master and theme are read before the slide itself unless an
 * earlier slide brought them in. PptxPart runs one XML part under its own relationships, while
 * _7_P_DOC picks the part to step next from stage_, begun_ and slide_. A diagram or nested part
 * met inside a page is stepped first, and the page waits for it. Success and failure both pass
 * through EndReading, which closes whatever is still open.
 */
#include "present/pptx/pptx_doc.h"

#include "ooxml/document/package_family.h"
#include "ooxml/drawingml/nested.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/vml/shape_pictures.h"
#include "ooxml/xml/memory_readers.h"
#include "present/view/txbox_layout.h"

namespace zq {

namespace {

constexpr int64_t kEmuPerInch = 914400;
/// Slides from 1 to 56 inches wide and high.
constexpr int64_t kMinSlideEmu = 914400;
constexpr int64_t kMaxSlideEmu = 51206400;

/// `p:presentation`: the slide list, the slide size and the default text style.
class _P_Presentation_Hcy final : public _XML_Prog_Hcy, protected NestedOwner {
 public:
  void Construct(_7_P_DOC* doc, int* err) { doc_ = doc; }
  // Without the attribute the viewer keeps the direction it has.
  void Begin(_XML_Element_Tag* root) {
    if (const AttrText rtl = AttrOf(root, "rtl"))
      doc_->PViewer()->right_to_left.store(_XML_Value::ToBool(rtl, 0) != 0);
  }
  void Close() override {
    if (styles_) styles_->Close();
  }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    _7_P_VIEWER* viewer = doc_->PViewer();
    if (tag->IsTag("p:sldIdLst")) return Begin_Child(PrepareNested(app(), &nested_, this, 0, err), tag, err);
    if (tag->IsTag("p:sldSz")) {
      const int64_t cx = _XML_Value::ToInt(AttrOf(tag, "cx"), 0),
                    cy = _XML_Value::ToInt(AttrOf(tag, "cy"), 0);
      // Sizes become 1/600 inch: 12192000 by 6858000 gives 8000 by 4500. The product can pass 32
      // bits, hence the 64-bit operands. If either side is missing or out of range, the viewer's
      // page size is left as it was.
      if (cx >= kMinSlideEmu && cx <= kMaxSlideEmu && cy >= kMinSlideEmu && cy <= kMaxSlideEmu)
        viewer->SetPageSize(static_cast<int>(cx * 600 / kEmuPerInch),
                            static_cast<int>(cy * 600 / kEmuPerInch));
      return Start_NoDefinition(tag, err);
    }
    if (tag->IsTag("p:defaultTextStyle")) {
      if (!styles_) styles_ = _P_Styles_Hcy::New(app(), viewer, err);
      if (*err) return this;
      styles_->Begin(nullptr, -1, err);
      return Begin_Child(styles_, tag, err);
    }
    return Start_NoDefinition(tag, err);
  }
  // The slide list's handler ends here too and needs nothing. The finished style is taken out
  // before Close, then handed to the viewer.
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    if (child != styles_.get()) return;
    Ref<_PPT_STYLE> style = styles_->TakeStyle();
    styles_->Close();
    doc_->PViewer()->SetDefaultStyle(style.get());
  }
  // Gets the children of the slide list. The r:id is looked up in the viewer's current
  // relationships, so this works only inside PptxPart::Step, which puts the presentation's own in
  // place. Slides are later read in the order they are added here.
  _XML_Prog_Hcy* ParseNested(_7_Nested_Hcy* at, int, _XML_Element_Tag* tag, int* err) override {
    if (tag->IsTag("p:sldId")) {
      const AttrText rid = AttrOf(tag, "r:id");
      _ZIP_Stream* part =
          rid ? doc_->PViewer()->RelationshipStream(doc_->PViewer()->Relationship(*rid)) : nullptr;
      // An entry without a part is passed over.
      if (part) doc_->AddSlideID(_XML_Value::ToInt(AttrOf(tag, "id"), 0), part, err);
    }
    return at->Skip(tag, err);
  }

 private:
  _7_P_DOC* doc_ = nullptr;
  Ref<_7_Nested_Hcy> nested_;
  Ref<_P_Styles_Hcy> styles_;
};

}  // namespace

// ---- Parts

void PptxPart::Construct(_7_P_DOC* doc, int kind, int* err) {
  doc_ = doc;
  kind_ = kind;
  // Page parts name the pictures of their embedded objects by VML shape id.
  if (kind >= kPageLayout && kind <= kPageSlide)
    rels_ = Ref<_XML_Rship_Parse>(_VML_Rship_Parse::New(app(), err).get());
  else
    rels_ = _XML_Rship_Parse::New(app(), err);
}

// Closing first lets one PptxPart serve slide after slide. FindParts asks Target right after this
// call, before any Step, so the relationships have to be usable once it returns.
void PptxPart::Begin(_ZIP_Stream* entry, int* err) {
  Close();
  rels_->Begin(entry, err);
}

void PptxPart::BeginReader(_XML_Reader* reader, int* err) {
  Close();
  rels_->Begin(reader, err);
}

// Slide, layout and master parts can be open together, and a relationship id has meaning only
// within its own part. The scope makes this part's relationships the viewer's for the length of
// the step.
void PptxPart::Step(int* err) {
  ScopedRelationship scope(doc_->PViewer(), rels_.get());
  _XML_Part_Reader::Progress(err);
}

// Closing a page part also clears the viewer's reading page. A slide waiting for its layout loses
// nothing by that, since its page is made at its root tag, after the layout and master are done.
void PptxPart::Close() {
  ResetLoop();
  if (root_) root_->Close();
  if (rels_) rels_->Close();
  _7_P_VIEWER* viewer = doc_ ? doc_->PViewer() : nullptr;
  if (viewer && kind_ >= kPageLayout && kind_ <= kPageSlide) viewer->SetReadingPage(nullptr);
}

_ZIP_Stream* PptxPart::Target(int schema) const {
  return rels_ ? rels_->RelationshipStream(rels_->Relationship_F_Type(schema)) : nullptr;
}

// Picks the handler for the part's root tag; null means that the part is not read. For pages,
// SetIds must have been called before, because the page is created here with its own id and its
// parent's.
_XML_Prog_Hcy* PptxPart::Parse_Root(_XML_Element_Tag* tag, int* err) {
  _7_P_VIEWER* viewer = doc_->PViewer();
  if (kind_ == kPresentation) {
    if (!tag->IsTag("p:presentation")) return nullptr;
    if (!root_) root_ = Make<_P_Presentation_Hcy>(app(), err, doc_);
    if (*err) return nullptr;
    static_cast<_P_Presentation_Hcy*>(root_.get())->Begin(tag);
    return root_.get();
  }
  if (kind_ == kTableStyles) {
    if (!tag->IsTag("a:tblStyleLst")) return nullptr;
    if (!root_) root_ = _P_TableStyleList_Hcy::New(app(), viewer, err);
    if (*err) return nullptr;
    static_cast<_P_TableStyleList_Hcy*>(root_.get())->Begin(doc_->TableStyles());
    return root_.get();
  }
  // Indexed by kind, so the order of the names must match the page kinds; the two kinds that are
  // not pages have returned above.
  constexpr std::string_view kRoots[] = {"", "p:sldLayout", "p:sldMaster", "p:sld"};
  if (!tag->IsTag(kRoots[kind_])) return nullptr;
  // A hidden slide makes no page.
  if (kind_ == kPageSlide && !_XML_Value::ToBool(AttrOf(tag, "show"), 1)) return nullptr;
  _P_Slide_Hcy* handler = doc_->PageHandler(err);
  if (!handler) return nullptr;
  _PPT_SLIDE* page = handler->Begin(kind_, page_id_, parent_id_, tag, err);
  if (*err || !page) return nullptr;
  // The theme is attached before PageTheme is asked below, so that a master is read with its own
  // theme.
  if (kind_ == kPageMaster) page->theme = Ref<_Theme>(doc_->MasterTheme());
  viewer->SetReadingPage(page);
  viewer->Set_Theme(viewer->PageTheme(page));
  return handler;
}

// Holds the page's part while a diagram or nested part is open; Reading_Body steps that one in the
// meantime.
bool PptxPart::Paused() const { return doc_->ReadingSubPart(); }

void PptxPart::Root_Ended(int* err) {
  _7_P_VIEWER* viewer = doc_->PViewer();
  if (kind_ >= kPageLayout && kind_ <= kPageSlide) {
    // Done at the end of the root, when the master's content has been read, and before the reading
    // page is let go.
    if (_PPT_SLIDE* page = viewer->ReadingPage(); page && page->Type() == _PPT_SLIDE::kMaster)
      static_cast<_PPT_MASTER_SLIDE*>(page)->Update_Master_Styles();
    viewer->SetReadingPage(nullptr);
  }
  if (root_) root_->Close();
}

// ---- The reader

void _7_P_DOC::Construct(_ZIP_READER* archive, int* err) {
  slides_.SetApp(app());
  page_ids_.SetApp(app());
  ZipConstruct(archive, err);
  if (*err) return;
  table_styles_ = _P_TableStyle_List::New(app(), err);
  Ref<_7_P_VIEWER> viewer = *err ? nullptr : _7_P_VIEWER::New(app(), err);
  if (*err) return;
  // The local reference ends with this function, so the plain pointer viewer_ relies on the
  // reference held through SetViewer.
  viewer_ = viewer.get();
  SetViewer(viewer.get());
  viewer->SetPackageReader(this);
  viewer->SetSubParts(this);
  viewer->NestedParts()->SetStepped(true);
  BeginReading();
}

// The open parts are closed and the viewer's link to this reader is cut while viewer_ can still be
// used, before the base is taken down.
void _7_P_DOC::destruct() {
  EndReading();
  if (viewer_) viewer_->SetSubParts(nullptr);
  table_styles_.reset();
  page_handler_.reset();
  slides_.Free();
  page_ids_.Free();
  _DOC_USE_ZIP_READER::destruct();
}

// One handler serves slides, layouts and masters. It can be shared because the stages read those
// parts one after another, never interleaved.
_P_Slide_Hcy* _7_P_DOC::PageHandler(int* err) {
  if (!page_handler_) page_handler_ = _P_Slide_Hcy::New(app(), viewer_, err);
  return *err ? nullptr : page_handler_.get();
}

void _7_P_DOC::AddSlideID(int id, _ZIP_Stream* part, int* err) {
  if (!part) return Fail(err, ERR_BAD_ARGUMENT);
  slides_.Add(SlideEntry{Ref<_ZIP_Stream>(part), id}, err);
}

// -1 means not read yet. Callers use 0 for "no parent", so the two must stay distinct.
int _7_P_DOC::MasterPageId(const _ZIP_Stream* part) const {
  const int* id = part ? page_ids_.Find(part) : nullptr;
  return id ? *id : -1;
}

// Layouts and masters draw from one counter and share one map, keyed by their package entry.
int _7_P_DOC::AddMasterPageId(const _ZIP_Stream* part, int* err) {
  const int id = next_master_id_++;
  page_ids_.Put(part, id, err);
  return *err ? -1 : id;
}

// True means that the part has ended, well or badly, so callers must still look at *err. False
// comes with ERR_OK and means that more steps are needed.
bool _7_P_DOC::PartStep(PptxPart* part, int* err) {
  part->Step(err);
  if (*err == ERR_CONTINUE) {
    *err = ERR_OK;
    return false;
  }
  part->Close();
  return true;
}

// Takes one step a call, with the user flag naming the part. begun_ tells whether that part is
// already open, so that it is opened once and then only stepped.
void _7_P_DOC::Reading_Header(int* err) {
  *err = ERR_OK;
  switch (UserFlag()) {
    case kStepPresentation:
      if (!begun_) {
        _ZIP_Stream* entry = _MS2007Filter::MainEntry(app(), Archive(), PACKAGE_PRESENTATION, err);
        if (!*err && !entry) Fail(err, ERR_CORRUPT);
        if (*err) return ReadingFail();
        header_ = PptxPart::New(app(), this, PptxPart::kPresentation, err);
        if (!*err) header_->Begin(entry, err);
        if (*err) return ReadingFail();
        begun_ = true;
      }
      if (!PartStep(header_.get(), err)) return;
      if (*err) return ReadingFail();
      begun_ = false;
      Set_User_Flag(kStepTableStyles);
      return;
    case kStepTableStyles:
      if (!begun_) {
        _ZIP_Stream* entry = Archive()->Stream(c_table_styles);
        if (entry) {
          header_ = PptxPart::New(app(), this, PptxPart::kTableStyles, err);
          if (!*err) header_->Begin(entry, err);
          if (*err == ERR_NO_MEMORY) return ReadingFail();
          // A table-style part that cannot be read leaves the tables to the built-in styles.
          begun_ = !*err;
          *err = ERR_OK;
        }
      }
      // Without a table-style part, or with one that failed to open, this falls through and the
      // header ends in the same call.
      if (begun_ && !PartStep(header_.get(), err)) return;
      if (*err == ERR_NO_MEMORY) return ReadingFail();
      *err = ERR_OK;
      // Reading_Body uses the same flag, where false means that the next slide is still to be
      // opened.
      begun_ = false;
      header_.reset();
      BeginBody();
      Set_User_Flag(0);
      return;
    default:
      Fail(err, ERR_FAILED);
      ReadingFail();
  }
}

// Opens the slide's part without reading its body. Its ids are set later in StartSlide, once the
// parent is known.
void _7_P_DOC::BeginSlide(int* err) {
  if (!slide_part_) slide_part_ = PptxPart::New(app(), this, kPageSlide, err);
  if (*err) return;
  const SlideEntry& entry = slides_[slide_];
  slide_part_->Begin(entry.part.get(), err);
  stage_ = kFindParts;
}

void _7_P_DOC::FindParts(int* err) {
  // The slide's layout, then the layout's master, each read once for the whole presentation.
  _ZIP_Stream* layout = slide_part_->Target(SCHEMA_SLIDE_LAYOUT);
  // 0 without a layout, the layout's id if it has been read, -1 if it has not. The first slide on
  // a layout gets -1 and goes on to open it; the next one finds the id and starts at once.
  slide_parent_ = layout ? MasterPageId(layout) : 0;
  if (!layout || slide_parent_ != -1) return StartSlide();
  slide_parent_ = 0;
  if (!layout_part_) layout_part_ = PptxPart::New(app(), this, kPageLayout, err);
  if (*err) return;
  layout_part_->Begin(layout, err);
  if (*err) return;
  // The entry is kept because the layout gets its id only in StartLayout, which may be many steps
  // away, after the theme and master.
  layout_entry_ = Ref<_ZIP_Stream>(layout);
  _ZIP_Stream* master = layout_part_->Target(SCHEMA_SLIDE_MASTER);
  layout_parent_ = master ? MasterPageId(master) : 0;
  if (!master || layout_parent_ != -1) return StartLayout(err);
  layout_parent_ = 0;
  if (!master_part_) master_part_ = PptxPart::New(app(), this, kPageMaster, err);
  if (*err) return;
  master_part_->Begin(master, err);
  if (*err) return;
  master_entry_ = Ref<_ZIP_Stream>(master);
  _ZIP_Stream* theme = master_part_->Target(SCHEMA_THEME);
  if (!theme) return Fail(err, ERR_CORRUPT);  // a master without its theme is no master
  if (!theme_parse_) theme_parse_ = _THEME_PARSE::New(app(), viewer_, err);
  if (*err) return;
  // The theme goes before the master, whose root takes it up as soon as it is met.
  theme_parse_->Begin(theme, err);
  stage_ = kTheme;
}

// Reached from FindParts when the master is known or absent, or after the master has been read.
// The id is entered before the layout's body is read, and the slide's parent is looked up from it
// afterwards.
void _7_P_DOC::StartLayout(int* err) {
  const int id = AddMasterPageId(layout_entry_.get(), err);
  if (*err) return;
  layout_part_->SetIds(id, layout_parent_);
  stage_ = kLayout;
}

void _7_P_DOC::StartSlide() {
  slide_part_->SetIds(slides_[slide_].id, slide_parent_);
  stage_ = kSlide;
}

// Does one bounded piece of work a call. A new slide moves from kFindParts through kTheme, kMaster
// and kLayout to kSlide, skipping the stages whose parts are already read.
void _7_P_DOC::Reading_Body(int* err) {
  *err = ERR_OK;
  if (slide_ >= slides_.Size()) {
    // A presentation without readable slides fails.
    if (slides_.Empty()) Fail(err, ERR_CORRUPT);
    return slides_.Empty() ? ReadingFail() : ReadingDone();
  }
  if (!begun_) {
    BeginSlide(err);
    if (*err) return ReadingFail();
    begun_ = true;
  }
  // Sub-parts come before the stages, since the page that named them is paused until they are
  // finished.
  if (in_diagram_) return DiagramStep(err);
  if (viewer_->NestedParts()->Reading()) return NestedStep(err);
  switch (stage_) {
    case kFindParts:
      FindParts(err);
      break;
    case kTheme:
      theme_parse_->Progress(err);
      if (*err == ERR_CONTINUE) return void(*err = ERR_OK);
      if (*err) break;
      // A master has no parent, hence 0. If the id cannot be stored, *err is set and the check
      // after the switch ends reading.
      master_part_->SetIds(AddMasterPageId(master_entry_.get(), err), 0);
      stage_ = kMaster;
      break;
    case kMaster:
      // Leaves the switch both when more steps are needed and on failure; the check after the
      // switch tells them apart.
      if (!PartStep(master_part_.get(), err) || *err) break;
      theme_parse_->Close();
      layout_parent_ = MasterPageId(master_entry_.get());
      StartLayout(err);
      break;
    case kLayout:
      if (!PartStep(layout_part_.get(), err) || *err) break;
      slide_parent_ = MasterPageId(layout_entry_.get());
      StartSlide();
      break;
    case kSlide:
      if (!PartStep(slide_part_.get(), err) || *err) break;
      ++slide_;
      begun_ = false;
      break;
  }
  if (*err) ReadingFail();
}

// True when the diagram's drawing will be read by later calls of DiagramStep, which leaves the
// result in sub_shape_. The old shape is dropped first, so a diagram that fails cannot show the
// one before it.
bool _7_P_DOC::Start_Diagram(_Rship* data, int* err) {
  *err = ERR_OK;
  sub_shape_.reset();
  // The diagram's parts are named by the relationships of the page that names the diagram.
  diagram_rels_ = Ref<_XML_Rship_Parse>(viewer_->CurrentRelationship());
  if (!diagram_) diagram_ = _SMART_ART_PARSE::New(app(), viewer_, err);
  if (*err) return false;
  diagram_->Begin(data, err);
  if (*err == ERR_NO_MEMORY) return false;
  // A diagram whose drawing part is missing or unreadable leaves its frame empty.
  in_diagram_ = *err == ERR_OK;
  *err = ERR_OK;
  return in_diagram_;
}

void _7_P_DOC::DiagramStep(int* err) {
  {
    // The inner block puts the viewer's former relationships back before the diagram is closed.
    // The page's own set was kept by Start_Diagram for these steps.
    ScopedRelationship scope(viewer_, diagram_rels_.get());
    diagram_->Progress(err);
  }
  if (*err == ERR_CONTINUE) return void(*err = ERR_OK);
  in_diagram_ = false;
  diagram_rels_.reset();
  // The shape is taken over before Close, and only from a diagram that ended without error.
  if (!*err && diagram_->Shape()) sub_shape_ = Ref<_DRAW_BASE>(diagram_->Shape());
  diagram_->Close();
  // Only a shortage of memory ends reading; a damaged diagram is left out, as a missing one is.
  if (*err == ERR_NO_MEMORY) return ReadingFail();
  *err = ERR_OK;
}

bool _7_P_DOC::ReadingSubPart() const { return in_diagram_ || viewer_->NestedParts()->Reading(); }

// Stricter than DiagramStep: any status but ERR_OK ends the whole reading.
void _7_P_DOC::NestedStep(int* err) {
  viewer_->NestedParts()->Step(err);
  if (*err) ReadingFail();
}

// May run twice, at the end of reading and again in destruct, so it tests the pointers and closes
// the readers without freeing them.
void _7_P_DOC::EndReading() {
  for (Ref<PptxPart>* part : {&header_, &slide_part_, &layout_part_, &master_part_}) {
    if (*part) (*part)->Close();
  }
  if (theme_parse_) theme_parse_->Close();
  if (diagram_) diagram_->Close();
  if (viewer_) viewer_->NestedParts()->Close();
  diagram_rels_.reset();
  in_diagram_ = false;
  sub_shape_.reset();
  if (viewer_) viewer_->SetReadingPage(nullptr);
}

void _7_P_DOC::ReadingFail() {
  EndReading();
  // Every end of reading reports the pages read, so that loading ends with what was read.
  if (viewer_) viewer_->cbPagecount(viewer_->PageCount());
  _DOC_USE_ZIP_READER::ReadingFail();
  if (viewer_) viewer_->SetAlignDone();
}

void _7_P_DOC::ReadingDone() {
  EndReading();
  if (viewer_) viewer_->cbPagecount(viewer_->PageCount());
  _DOC_USE_ZIP_READER::ReadingDone();
  if (viewer_) viewer_->SetAlignDone();
}

int _7_P_DOC::AddTextboxReader(_DRAW_ITEM* item, _TEXT_STYLE* style, int width, int height, int* err) {
  const _PPT_SLIDE* page = viewer_ ? viewer_->ReadingPage() : nullptr;
  // Only slides have a page number to show; text laid out for a master or layout, or outside any
  // page, uses 1.
  const int number = page && page->Type() == _PPT_SLIDE::kPage ? page->page_number : 1;
  PptTxboxAlign(viewer_, item, style, width, height, nullptr, number, err);
  return -1;
}

// Looks first among the styles already read, then parses the built-in text as a table-style part.
// That part's root handler fills table_styles_, so the last lookup finds the new style and later
// calls get it at once. Null for an id that is in neither place.
_P_TableStyle* _7_P_DOC::Create_TableStyle(std::string_view id, int* err) {
  *err = ERR_OK;
  if (_P_TableStyle* style = table_styles_->Style(id)) return style;
  Array<uint8_t> text(app());
  if (!BuiltInTableStyle(id, &text, err) || *err) return nullptr;
  Ref<_XML_Buffer_Reader> reader = _XML_Buffer_Reader::New(app(), text.Data(), text.Size(), err);
  if (*err) return nullptr;
  Ref<PptxPart> part = PptxPart::New(app(), this, PptxPart::kTableStyles, err);
  if (*err) return nullptr;
  part->BeginReader(reader.get(), err);
  if (*err) return nullptr;
  // A built-in style is read whole, at once.
  do {
    part->Step(err);
  } while (*err == ERR_CONTINUE);
  // Closed before the status is checked, so a failed parse is closed too. This kind is not a page,
  // so the page being read stays set in the viewer.
  part->Close();
  if (*err) return nullptr;
  return table_styles_->Style(id);
}

}  // namespace zq
