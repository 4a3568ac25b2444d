/*
 * Turns the records of one presentation container at a time into viewer, slide and slide-list
 * data. Begin names the targets, the inherited walker hands records to ParseRecordData, and End
 * drops the targets. Container records are pushed so that their children come next; atoms go to
 * the viewer, the slide or PptSlideLists, and drawing records go on to the base class, which calls
 * back for anchors, client data and text boxes and then with the finished shape. The document
 * container has to be read first, with a null slide, because it fills the lists and links_ that
 * slides later look up by index or id.
 */
#include "present/ppt/page_reader.h"

#include "base/limits.h"
#include "base/strings/text_str.h"
#include "drawing/style/client_anchor.h"
#include "drawing/style/text_style.h"
#include "framework/reader/doc_reader.h"
#include "graphics/image/image_loader.h"
#include "present/ppt/text_records.h"

namespace zq {

Ref<_STRING> PptTextString(void* app, bool wide, std::span<const uint8_t> body, int* err) {
  const int kind = wide ? _TEXT_STR::kUnicode : _TEXT_STR::kAscii;
  // The length passed is the body's byte count for both kinds, so five UTF-16 characters pass 10
  // and five one-byte characters pass 5.
  return _STRING::New(app, body.data(), 0, static_cast<int>(body.size()), kind, err);
}

// Slide lists.

void PptSlideLists::AddEntry(int instance, std::span<const uint8_t> body,
                             int64_t (*offset_of)(void*, uint32_t), void* owner, int* err) {
  *err = ERR_OK;
  if (body.size() != 20) return Fail(err, ERR_CORRUPT);
  // The instance is that of the enclosing list, not of the entry's own record.
  if (instance != 0 && instance != 1) {
    current_ = -1;  // notes: their texts are not kept either
    return;
  }
  Ref<_SlidePersistAtom> atom = _SlidePersistAtom::New(app_, err);
  if (*err) return;
  atom->Read(body, err);
  if (*err) return;
  PptListEntry entry;
  entry.texts.SetApp(app_);
  entry.master = instance == 1;
  // Stays -1 when no resolver is set. Such an entry is still listed and can collect texts, but the
  // document reader passes over entries with a negative offset when it picks the next container.
  entry.offset = offset_of ? offset_of(owner, atom->persist_ref) : -1;
  entry.atom = std::move(atom);
  entries_.Add(std::move(entry), err);
  // The texts that follow in the file belong to this entry. It is remembered by index, which stays
  // right when the array grows.
  if (!*err) current_ = entries_.Size() - 1;
}

void PptSlideLists::AddTextHeader(std::span<const uint8_t> body, int* err) {
  *err = ERR_OK;
  if (body.size() != 4) return Fail(err, ERR_CORRUPT);
  // current_ is -1 before the first entry and after a notes entry, and the lookup then has to give
  // null so that the text is ignored.
  PptListEntry* entry = entries_.At(current_);
  if (!entry) return;
  PptListText text;
  text.type = ByteCursor(body).I32();
  // The header alone takes a place in the array, even if no characters follow, because shapes name
  // texts by their position: dropping an empty one would shift the later indexes.
  entry->texts.Add(std::move(text), err);
}

void PptSlideLists::AddText(bool wide, std::span<const uint8_t> body, int* err) {
  *err = ERR_OK;
  PptListEntry* entry = entries_.At(current_);
  if (!entry || entry->texts.Empty()) return;
  // Characters go to the latest header, so a second text record under the same header replaces the
  // first.
  entry->texts.Last().text = PptTextString(app_, wide, body, err);
}

void PptSlideLists::AddTextProps(std::span<const uint8_t> body, int* err) {
  *err = ERR_OK;
  PptListEntry* entry = entries_.At(current_);
  if (!entry || entry->texts.Empty()) return;
  PptListText& text = entry->texts.Last();
  // The runs are read against the characters stored so far, so the text record has to come before
  // its properties.
  text.runs = PptReadTextRuns(app_, text.text.get(), body, err);
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
}

// The page reader.

void _PPT_PAGE_READER::Construct(int* err) {
  _DRAWOBJ_READER::Construct(err);
  if (*err) return;
  links_.SetApp(app());
  Owned<_PPT_PAGE_NEW_ALGORITHM> policy = _PPT_PAGE_NEW_ALGORITHM::New(app(), err);
  if (*err) return;
  // Ownership moves to the base class, which takes the policy under its base type.
  SetDrawObjNewAlgorithm(Owned<_DRAWOBJ_NEW_ALGORITHM>(policy.release()));
}

void _PPT_PAGE_READER::Begin(_PPT_VIEWER* viewer, PptSlideLists* lists, _PPT_SLIDE* slide,
                             PptListEntry* entry, _DOC_READER* document, int* err) {
  viewer_ = viewer;
  lists_ = lists;
  slide_ = slide;
  entry_ = entry;
  document_ = document;
  AddRefViewer(viewer);
  ParsingBefore(err);
}

// Runs after a container is finished and again when reading ends or the document is destroyed,
// even if nothing was begun, so it has to cope with fields that are already null. links_ is kept
// on purpose: it was filled from the document container and the slides read later still need it.
void _PPT_PAGE_READER::End() {
  ReleaseViewer();
  viewer_ = nullptr;
  lists_ = nullptr;
  slide_ = nullptr;
  entry_ = nullptr;
  document_ = nullptr;
}

// A type listed here is opened and its children are read one by one. A presentation container left
// out is skipped whole, unless ParseRecordData has its own case for it, as with the external
// objects.
bool _PPT_PAGE_READER::IsEntered(int type) {
  switch (type) {
    case PPT_RECORD_ENVIRONMENT:
    case PPT_RECORD_DRAWING_GROUP:
    case PPT_RECORD_DRAWING:
    case PPT_RECORD_LIST:
    case PPT_RECORD_FONT_COLLECTION:
    case PPT_RECORD_CONTAINER:
    case PPT_RECORD_KINSOKU:
    case PPT_RECORD_BULLET_PICTURES:
    case PPT_RECORD_HEADERS_FOOTERS:
    case PPT_RECORD_SLIDE_LIST:
    case PPT_RECORD_PROG_TAGS:
    case PPT_RECORD_PROG_BINARY_TAG:
    case PPT_RECORD_BINARY_TAG_DATA:
      return true;
    default:
      return false;
  }
}

void _PPT_PAGE_READER::Enter(const _MS_RECORD& record, int64_t length, int* err) {
  // Checked before the push, so a file with endless nesting ends in an error instead of an ever
  // deeper stack.
  if (Depth() >= limits::kPptRecordDepth) return Fail(err, ERR_CORRUPT);
  PushRecord(record, length, err);
}

int64_t _PPT_PAGE_READER::ParseRecordData(const _MS_RECORD& record, std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  const int64_t length = static_cast<int64_t>(data.size());
  if (IsEntered(record.type)) {
    Enter(record, length, err);
    // Zero says that none of the body was used, so the walker goes on with the first child. Atoms
    // return their full length instead: a 20-byte slide entry returns 20 and the walker moves past
    // it.
    return 0;
  }
  // The same text record types also occur in shape text boxes, which ReadClientTextbox handles;
  // here they count only directly inside a slide list.
  const bool in_list = CurrentRecordType() == PPT_RECORD_SLIDE_LIST;
  switch (record.type) {
    case PPT_RECORD_DOCUMENT_ATOM:
      viewer_->SetDocumentInfo(data, err);
      return length;
    case PPT_RECORD_SLIDE_ATOM:
      if (slide_) slide_->SetSlideInfo(data, err);
      return length;
    case PPT_RECORD_SLIDE_SHOW_INFO:
      if (slide_) slide_->SSSetSlideInfo(data, err);
      return length;
    case PPT_RECORD_SLIDE_PERSIST:
      if (in_list && lists_) lists_->AddEntry(CurrentRecordInstance(), data, offset_of, offset_owner, err);
      return length;
    case PPT_RECORD_TEXT_HEADER:
      if (in_list && lists_) lists_->AddTextHeader(data, err);
      return length;
    case PPT_RECORD_TEXT_CHARS:
    case PPT_RECORD_TEXT_BYTES:
      if (in_list && lists_) lists_->AddText(record.type == PPT_RECORD_TEXT_CHARS, data, err);
      return length;
    case PPT_RECORD_TEXT_PROPS_IN_LIST:
      if (in_list && lists_) lists_->AddTextProps(data, err);
      return length;
    case PPT_RECORD_COLOUR_SCHEME:
      if (!slide_) return length;
      // Instance 1 is the scheme the slide itself uses. Other instances are kept for masters only,
      // and the type test is what makes the cast below valid.
      if (record.instance == 1) {
        slide_->AddColorScheme(data, err);
      } else if (slide_->Type() == _PPT_SLIDE::kMaster) {
        static_cast<_PPT_MASTER_SLIDE*>(slide_)->AddExtColorScheme(data, err);
      }
      return length;
    case PPT_RECORD_TEXT_MASTER_STYLE:
      AddMasterStyle(record.instance, data, err);
      return length;
    case PPT_RECORD_EXTERNAL_OBJECTS:
      links_.Parse(data, err);
      return length;
    case PPT_RECORD_TEXT_SPECIAL_INFO:
      viewer_->SetTxSpecialInfoAtom(data, err);
      return length;
    case PPT_RECORD_FONT_ENTITY:
      viewer_->AddFontEntity(record.instance, data, err);
      return length;
    case PPT_RECORD_BULLET_PICTURE:
      viewer_->AddBulletPicture(record.instance, data, err);
      return length;
    case PPT_RECORD_TEXT_MASTER_STYLE9:
      if (slide_) slide_->MasterStyle9Atom(record.instance, data);
      return length;
    case PPT_RECORD_STRING:
      // String records are taken only directly inside a headers and footers container; elsewhere
      // they would be mistaken for header text.
      if (CurrentRecordType() != PPT_RECORD_HEADERS_FOOTERS) return length;
      if (slide_) {
        slide_->AddHeadersFootersString(record.instance, data, err);
      } else {
        viewer_->SetHeadersString(CurrentRecordInstance(), record.instance, data, err);
      }
      return length;
    case PPT_RECORD_HEADERS_FOOTERS_ATOM:
      if (slide_) {
        slide_->AddHeadersFootersAtom(data, err);
      } else if (CurrentRecordType() == PPT_RECORD_HEADERS_FOOTERS) {
        viewer_->SetHeadersAtom(CurrentRecordInstance(), data);
      }
      return length;
    default:
      break;
  }
  // Presentation atoms (types below the OfficeArt range) not listed are skipped.
  if (record.type < OART_DGG_CONTAINER) return length;
  // Drawing groups are entered by the base class and never pass through Enter, so the same depth
  // limit is applied here.
  if (IsGroupRecord(record) && Depth() >= limits::kPptRecordDepth) return Fail(err, ERR_CORRUPT, 0);
  return _DRAWOBJ_READER::ParseRecordData(record, data, err);
}

// Stores one text master style, with the style list it inherits from chosen by who is being read:
// none for the document, the master's own master if it has one, otherwise the document.
void _PPT_PAGE_READER::AddMasterStyle(int key, std::span<const uint8_t> data, int* err) {
  ByteCursor in(data);
  _PPT_STYLE_LIST* document = viewer_->DocumentStyles();
  if (!slide_) {
    if (document) document->NewStyleItem(nullptr, key, in, err);
    return;
  }
  if (!slide_->Styles()) return;
  // A title master's styles derive from its main master's; those of a main master from the
  // document's, and its body style also gives the deck the title style of centred titles.
  _PPT_SLIDE* master = viewer_->FindMaster(slide_->master_id);
  // A master that names itself as its master counts as having none, so a style list is never its
  // own parent.
  const _PPT_STYLE_LIST* own_master = master && master != slide_ ? master->Styles() : nullptr;
  _PPT_STYLE* style = slide_->Styles()->NewStyleItem(own_master ? own_master : document, key, in, err);
  // Only the body style of a main master goes on to make the title style; a title master has
  // own_master set and stops here.
  if (*err || own_master || key != PPT_TEXT_BODY) return;
  viewer_->MakeTitleStyle(style, err);
}

void _PPT_PAGE_READER::ClientAddDrawObject(_DRAW_BASE* object, int* err) {
  *err = ERR_OK;
  if (!slide_ || !object) return;
  // Styles are set before the slide takes the shape, and a failure here keeps the shape off the
  // slide.
  GiveStyles(object, err);
  if (*err) return;
  slide_->AddDrawItem(viewer_, object, err);
  if (*err || !document_) return;
  // A picture that cannot be set up is noted and the shape stays; only a shortage of memory
  // ends reading.
  int status = ERR_OK;
  object->AddImageLoaderTo(document_, &status);
  if (status == ERR_OK) return;
  viewer_->AddImageState((status & ERR_NO_MEMORY) ? IMAGE_STATE_NO_MEMORY : IMAGE_STATE_PICTURE_FAILED);
  if (status == ERR_NO_MEMORY) *err = status;
}

void _PPT_PAGE_READER::GiveStyles(_DRAW_BASE* object, int* err) {
  // Every shape is laid out with its text, those inside groups too; group nesting is bounded
  // when the children are linked.
  *err = ERR_OK;
  if (object->IsGroup()) {
    const auto* group = static_cast<const _DRAW_GROUP*>(object);
    for (int i = 0; i < group->ChildCount() && !*err; ++i)
      if (_DRAW_BASE* child = group->ChildAt(i)) GiveStyles(child, err);
    return;
  }
  GiveTextStyle(object, err);
  if (!*err) GiveMasterTextStyle(object);
}

void _PPT_PAGE_READER::GiveTextStyle(_DRAW_BASE* object, int* err) {
  // Slide text lives in the client text box; a shape that names no text of its own still shows it.
  *err = ERR_OK;
  if (object->Drawtype() != DRAW_TYPE_ITEM) return;
  auto* item = static_cast<_DRAW_ITEM*>(object);
  // A style the shape already has is kept, and a shape without a client text box has no text to
  // show.
  if (item->TextStyle() || !item->ClientTextbox()) return;
  Ref<_MS_TEXT_STYLE> style = _MS_TEXT_STYLE::New(app(), viewer_, err);
  if (*err) return;
  style->text_id = kOwnTextId;
  item->SetTextStyle(style.get());
}

void _PPT_PAGE_READER::GiveMasterTextStyle(_DRAW_BASE* object) {
  // A slide placeholder whose text names no kind is laid out in the style its masters give it.
  if (object->Drawtype() != DRAW_TYPE_ITEM) return;
  auto* item = static_cast<_DRAW_ITEM*>(object);
  auto* box = static_cast<_PPT_TxBx*>(item->ClientTextbox());
  const auto* data = static_cast<const _PPT_CLIENT_DATA*>(item->ClientData());
  const PPT_OeplaceAtom* atom = data ? data->Placeholder() : nullptr;
  // Runs after the text box was read, so a style found there from the text's own type wins. slide_
  // is not null here because ClientAddDrawObject has checked it.
  if (!box || box->Style() || !atom) return;
  box->SetStyle(viewer_->FindTextStyle(slide_->master_id, atom->placement, viewer_->TitleStyle(),
                                       viewer_->DocumentStyles()));
}

Ref<_CLIENT_ANCHOR> _PPT_PAGE_READER::ReadClientAnchor(std::span<const uint8_t> data, int* err) {
  Ref<_PPT_CLIENT_ANCHOR> anchor = _PPT_CLIENT_ANCHOR::Read(app(), data, err);
  return *err ? nullptr : Ref<_CLIENT_ANCHOR>(anchor.get());
}

Ref<_CLIENT_DATA> _PPT_PAGE_READER::ReadClientData(std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  // A body too short to hold one record carries nothing: writers leave empty ones on shapes
  // that are no placeholders, and the rest of the drawing is still to be read.
  if (data.size() <= 7) return nullptr;
  Ref<_PPT_CLIENT_DATA> client = _PPT_CLIENT_DATA::New(app(), err);
  if (*err) return nullptr;
  ByteCursor in(data);
  // Tags nest their children at the same level, so the walk stays flat.
  while (in.Has(8) && !*err) {
    _MS_RECORD header;
    header.Read(in);
    if (header.type == PPT_RECORD_PROG_TAGS || header.type == PPT_RECORD_PROG_BINARY_TAG ||
        header.type == PPT_RECORD_BINARY_TAG_DATA) {
      // Only the 8-byte header has been consumed, so the next turn reads the tag's first child as
      // if it stood beside the tag. Skipping the body would lose the extra text properties inside.
      continue;
    }
    if (!in.Has(header.length)) return Fail(err, ERR_CORRUPT, Ref<_CLIENT_DATA>());
    ByteCursor body = in.Sub(header.length);
    if (header.type == PPT_RECORD_EXTRA_TEXT_PROPS) {
      // Bullet pictures and numbering of the text, read by the layout.
      if (!body.Has(12)) return Fail(err, ERR_CORRUPT, Ref<_CLIENT_DATA>());
      const std::span<const uint8_t> bytes = body.Rest();
      // A later record replaces the bytes of an earlier one instead of adding to them.
      client->text_props9.Clear();
      for (uint8_t b : bytes) client->text_props9.Add(b, err);
      if (*err) return nullptr;
    } else if (header.type == PPT_RECORD_INTERACTIVE && header.instance == kMouseClick) {
      const int id = InteractiveLink(body.Rest());
      // An id missing from the document's list gives a null link, and the shape simply has no
      // hyperlink.
      if (id >= 0) client->hyperlink = Ref<_MS_Hyperlink>(HyperlinkAt(id));
    } else if (header.type == PPT_RECORD_PLACEHOLDER) {
      if (!body.Has(6)) return Fail(err, ERR_CORRUPT, Ref<_CLIENT_DATA>());
      PPT_OeplaceAtom atom;
      atom.position = body.I32();
      atom.placement = body.U8();
      atom.size = body.U8();
      client->SetPlaceholder(atom);
    }
  }
  return Ref<_CLIENT_DATA>(client.get());
}

Ref<_CLIENT_TEXTBOX> _PPT_PAGE_READER::ReadClientTextbox(std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  Ref<_PPT_TxBx> box = _PPT_TxBx::New(app(), err);
  if (*err) return nullptr;
  ByteCursor in(data);
  // Records are applied in file order, and later ones lean on earlier ones: runs need the text,
  // and a text range needs the link before it. Fewer than 8 bytes left over are ignored.
  while (in.Has(8) && !*err) {
    _MS_RECORD header;
    header.Read(in);
    if (!in.Has(header.length)) return Fail(err, ERR_CORRUPT, Ref<_CLIENT_TEXTBOX>());
    ParseTextboxRecord(box.get(), header, in.Bytes(header.length), err);
  }
  if (*err) return nullptr;
  // Waits until the last record, when text and runs are both in place.
  box->CheckParaInfo(err);
  return *err ? nullptr : Ref<_CLIENT_TEXTBOX>(box.get());
}

void _PPT_PAGE_READER::ParseTextboxRecord(_PPT_TxBx* box, const _MS_RECORD& record,
                                          std::span<const uint8_t> body, int* err) {
  // Actions on the mouse passing over text are not links to follow.
  const bool hover = (record.type == PPT_RECORD_INTERACTIVE || record.type == PPT_RECORD_TEXT_INTERACTIVE) &&
                     record.instance != kMouseClick;
  if (hover) return;
  switch (record.type) {
    case PPT_RECORD_OUTLINE_TEXT_REF: {
      if (body.size() != 4) return Fail(err, ERR_CORRUPT);
      const int index = ByteCursor(body).I32();
      // The text is held in the slide list, not in the shape: index 1 takes the second text header
      // of this slide's entry. An index outside the list, or a container without an entry, leaves
      // the box as it is.
      const PptListText* text = entry_ ? entry_->texts.At(index) : nullptr;
      if (!text) return;
      box->text_type = text->type;
      if (text->text) box->SetString(text->text.get());
      box->SetTextProp(text->runs.get());
      box->SetStyle(FindStyle(text->type));
      return;
    }
    case PPT_RECORD_TEXT_HEADER:
      if (body.size() != 4) return Fail(err, ERR_CORRUPT);
      box->text_type = ByteCursor(body).I32();
      box->SetStyle(FindStyle(box->text_type));
      return;
    case PPT_RECORD_TEXT_CHARS:
    case PPT_RECORD_TEXT_BYTES: {
      Ref<_STRING> text = PptTextString(app(), record.type == PPT_RECORD_TEXT_CHARS, body, err);
      if (!*err) box->SetString(text.get());
      return;
    }
    case PPT_RECORD_TEXT_PROPS: {
      // Damaged runs are dropped: the text keeps its master's look.
      Ref<_PPT_StyleTxProp> runs = PptReadTextRuns(app(), box->String(), body, err);
      if (!*err) box->SetTextProp(runs.get());
      if (*err != ERR_NO_MEMORY) *err = ERR_OK;
      return;
    }
    case PPT_RECORD_INTERACTIVE:
      box->whole_box_link = 1;
      // Remembered for the text range record that follows. With link 3 here and then a range of 5
      // to 9, that range gets link 3; an id of -1 gives the range a null link.
      box->current_link = InteractiveLink(body);
      return;
    case PPT_RECORD_TEXT_INTERACTIVE: {
      if (body.size() < 4) return Fail(err, ERR_CORRUPT);
      if (body.size() != 8) return;
      ByteCursor in(body);
      const int first = in.I32();
      const int end = in.I32();
      _MS_Hyperlink* link = box->current_link >= 0 ? HyperlinkAt(box->current_link) : nullptr;
      // Ranges are clamped to the text when they are used.
      return box->AddInteract(first, end, link, err);
    }
    case PPT_RECORD_TEXT_RULER:
      // A ruler can come without any runs before it, so an empty property object is made to hold
      // it.
      if (!box->TextProp()) {
        Ref<_PPT_StyleTxProp> runs = _PPT_StyleTxProp::New(app(), false, err);
        if (*err) return;
        box->SetTextProp(runs.get());
      }
      return PptReadRuler(box->TextProp(), body, err);
    case PPT_RECORD_SLIDE_NUMBER_FIELD:
    case PPT_RECORD_DATE_TIME_FIELD:
    case PPT_RECORD_GENERIC_DATE_FIELD:
    case PPT_RECORD_HEADER_FIELD:
    case PPT_RECORD_FOOTER_FIELD:
      return PptReadField(box, record.type, body, err);
    default:
      return;
  }
}

// Walks the children and takes the id from the first interactive atom with at least 16 bytes:
// bytes 0 to 3 are skipped and the id is read from bytes 4 to 7. A child longer than what is left
// ends the search with -1.
int _PPT_PAGE_READER::InteractiveLink(std::span<const uint8_t> body) {
  ByteCursor in(body);
  while (in.Left() > 8) {
    _MS_RECORD header;
    header.Read(in);
    if (!in.Has(header.length)) return -1;
    ByteCursor child = in.Sub(header.length);
    if (header.type == PPT_RECORD_INTERACTIVE_ATOM && child.Has(16)) {
      child.Skip(4);  // the sound
      return child.I32();
    }
  }
  return -1;
}

_PPT_STYLE* _PPT_PAGE_READER::FindStyle(int key) const {
  if (!slide_) return nullptr;
  if (_PPT_STYLE* own = slide_->Styles() ? slide_->Styles()->Find(key) : nullptr) return own;
  _PPT_STYLE* found = nullptr;
  // Masters are tried from the slide's own master on; the callback returns true once one has the
  // key, so the nearest one decides.
  viewer_->WalkMasters(slide_->master_id, [&found, key](_PPT_SLIDE* m) {
    found = m->Styles() ? m->Styles()->Find(key) : nullptr;
    return found != nullptr;
  });
  if (!found && viewer_->DocumentStyles()) found = viewer_->DocumentStyles()->Find(key);
  return found;
}

// Finds the master shape that a placeholder takes after, matching on the placement kind and not on
// the position. Shapes without a placeholder atom have none.
_DRAW_BASE* _PPT_PAGE_READER::FindMasterDrawItem(_CLIENT_DATA* data) {
  if (!slide_ || !viewer_ || !data) return nullptr;
  const PPT_OeplaceAtom* atom = static_cast<_PPT_CLIENT_DATA*>(data)->Placeholder();
  if (!atom) return nullptr;
  _PPT_DRAW_STYLE* style = viewer_->FindMasterDrawItem(slide_->master_id, atom->placement);
  return style ? style->Object() : nullptr;
}

}  // namespace zq
