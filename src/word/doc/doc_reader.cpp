#include "word/doc/doc_reader.h"

#include "framework/viewer/viewer.h"
#include "word/doc/dop_reader.h"
#include "word/doc/sprm.h"

namespace zq {
namespace {

constexpr std::u16string_view kTable0 = u"0Table";
constexpr std::u16string_view kTable1 = u"1Table";
constexpr std::u16string_view kData = u"Data";
constexpr std::u16string_view kEncryptionInfo = u"EncryptionInfo";
constexpr int kWindowsLatin = 1252;

/// Which set of the six a header-table entry of a section is, in file order.
constexpr int kHeaderKinds[kHdFtKinds] = {kEvenHeader, kOddHeader,   kEvenFooter,
                                          kOddFooter,  kFirstHeader, kFirstFooter};

/// The CPs of a PLC: n + 1 positions, then n entries of `entry` bytes.
int PlcCount(size_t lcb, int entry) { return lcb >= 4 ? static_cast<int>((lcb - 4) / (4 + entry)) : 0; }

}  // namespace

Ref<_DOC_READER> _W_DOC::Open(void* app, _Storage* storage, _StgPrty* entry, int* err) {
  if (!entry) return Fail(err, ERR_FAILED, Ref<_DOC_READER>());
  Ref<_W_DOC> reader = New(app, storage, *entry, err);
  return Ref<_DOC_READER>(reader.get());
}

Ref<_W_DOC> _W_DOC::New(void* app, _Storage* storage, const _StgPrty& entry, int* err) {
  Ref<_W_DOC> reader = Make<_W_DOC>(app, err);
  if (*err) return nullptr;
  reader->WORDDocConstruct(storage, entry, err);
  if (*err) return nullptr;
  return reader;
}

void _W_DOC::WORDDocConstruct(_Storage* storage, const _StgPrty& entry, int* err) {
  *err = ERR_OK;
  main_.SetApp(app());
  scan_.SetApp(app());
  dgg_bytes_.SetApp(app());
  data_.SetApp(app());
  style_chpx_.SetApp(app());
  boxes_queued_.SetApp(app());
  chains_.SetApp(app());
  UseStorageConstruct(err);
  // Word keeps its 8-bit text in the Windows Latin code page, whatever the document's language.
  if (!*err) SetByteTextCodePage(kWindowsLatin, err);
  if (*err) return;
  SetStorage(storage);
  OpenMainStream(entry, err);
  if (!*err) fib_ = _W_FIB::New(app(), err);
  if (!*err) clx_ = _W_Clx::New(app(), err);
  if (!*err) pap_ = _W_FKP_SHEET::New(app(), kFkpPara, err);
  if (!*err) chp_ = _W_FKP_SHEET::New(app(), kFkpChar, err);
  if (*err) return;
  // The viewer owns the document that this reader fills.
  Ref<_W_VIEWER> viewer = _W_VIEWER::New(app(), this, err);
  if (*err) return;
  SetViewer(viewer.get());
  doc_ = viewer->Document();
  BeginHeader();
  Set_User_Flag(kStepFib);
}

void _W_DOC::destruct() {
  for (Owned<_W_TEXT_READER>& r : readers_) r.reset();
  _DOC_USE_STORAGE::destruct();
  doc_ = nullptr;
}

bool _W_DOC::IsCurrentReading() const {
  return Phase() == READING_PHASE_HEADER || Phase() == READING_PHASE_BODY;
}

bool _W_DOC::IsReadingRun(const _W_BASE_CHAR* run) const {
  return IsCurrentReading() && readers_[kStoryMain] && run && readers_[kStoryMain]->CurrentRun() == run;
}

_W_Footnote_Item* _W_DOC::NoteOfReference(int cp, bool* endnote) {
  *endnote = false;
  WNoteRef* ref = doc_->Footnotes().Find(cp);
  if (!ref) {
    ref = doc_->Endnotes().Find(cp);
    *endnote = ref != nullptr;
  }
  if (!ref) return nullptr;
  note_number_ = ref->ShownNumber();
  note_format_ = ref->ShownFormat(*endnote ? doc_->Dop()->nfcEdnRef : doc_->Dop()->nfcFtnRef);
  return doc_->NoteAt(ref->id);
}

std::span<const uint8_t> _W_DOC::TableSlice(const WFcLcb& t, Array<uint8_t>* keep, int* err) const {
  *err = ERR_OK;
  // A table must lie in its stream before anything is made for it.
  const int64_t size = table_ ? table_->Size() : 0;
  if (int64_t{t.fc} + t.lcb > size) return Fail(err, ERR_CORRUPT, std::span<const uint8_t>());
  keep->SetApp(app());
  keep->Resize(static_cast<int>(t.lcb), err);
  if (*err) return {};
  table_->Seek(static_cast<int32_t>(t.fc), SEEK_FROM_START, err);
  const int32_t got = *err ? 0 : table_->Read(keep->Data(), static_cast<int32_t>(t.lcb), err);
  if (*err && *err != ERR_NO_MEMORY) *err = ERR_CORRUPT;
  if (!*err && got != static_cast<int32_t>(t.lcb)) *err = ERR_CORRUPT;
  if (*err) return {};
  return keep->Span();
}

StreamWindow& _W_DOC::DataWindow(int* err) {
  *err = ERR_OK;
  if (!data_opened_) {
    data_opened_ = true;
    Ref<_Stream> data = OpenStream(kData, err);
    if (!*err) data_.Open(data.get());
  }
  return data_;
}

// ---- header steps

void _W_DOC::ReadFib(int* err) {
  // The block alone: the text and its property pages are read as they are reached.
  main_.Open(MainStream());
  scan_.Open(MainStream());
  AddTotalBytes(main_.Size() * 3 / 10);
  std::span<const uint8_t> fib =
      main_.Bytes(0, static_cast<int32_t>(std::min<int64_t>(main_.Size(), _W_FIB::kSize)), err);
  if (*err) return;
  fib_->Read(fib, err);
  if (*err) return;
  int status = ERR_OK;
  Ref<_Stream> encryption = Storage() ? Storage()->OpenStream(kEncryptionInfo, &status) : nullptr;
  if (fib_->fEncrypted || encryption) {
    Set_User_Flag(kStepEncrypted);
    return Fail(err, ERR_PASSWORD_REQUIRED);
  }
  Set_User_Flag(kStepTableStream);
}

void _W_DOC::ReadTableStream(int* err) {
  Ref<_Stream> table = OpenStream(fib_->fWhichTblStm ? kTable1 : kTable0, err);
  if (*err) return;
  if (!table) return Fail(err, ERR_CORRUPT);
  // Each step reads its own tables from the stream.
  table_ = std::move(table);
}

void _W_DOC::ReadClx(int* err) {
  if (!fib_->clx.Empty()) {
    Array<uint8_t> keep;
    std::span<const uint8_t> clx = TableSlice(fib_->clx, &keep, err);
    if (!*err) clx_->ReadingClx(clx, err);
    return;
  }
  const int64_t bytes = int64_t{fib_->fcMac} - fib_->fcMin;
  clx_->SetFcMin(static_cast<uint32_t>(fib_->fcMin), bytes >= 2 * fib_->TotalCcp() ? 2 : 1, err);
}

void _W_DOC::ReadSections(int* err) {
  Array<uint8_t> keep;
  std::span<const uint8_t> plc = TableSlice(fib_->plcfSed, &keep, err);
  if (*err) return;
  constexpr int kSedSize = 12;
  const int n = PlcCount(plc.size(), kSedSize);
  ByteCursor cps(plc);
  ByteCursor seds(plc.subspan(std::min(plc.size(), size_t{4} * (n + 1))));
  int32_t cp = cps.I32();
  for (int i = 0; i < n && !*err; ++i) {
    const int32_t start = cp;
    cp = cps.I32();
    seds.Skip(2);
    const int32_t sepx = seds.I32();
    seds.Skip(6);
    if (start >= cp || start < 0) continue;
    Ref<_W_SEC_SHEET> section = _W_SEC_SHEET::New(app(), err);
    Ref<_W_SEC_STYLE> props = *err ? nullptr : _W_SEC_STYLE::New(app(), err);
    if (*err) return;
    section->start_cp = start;
    section->end_cp = cp;
    section->sepx = sepx;
    if (sepx > 0 && main_.Holds(sepx, 2)) {
      const int cb = ByteCursor(main_.Bytes(sepx, 2, err)).I16();
      if (!*err && cb > 0 && main_.Holds(int64_t{sepx} + 2, cb))
        _W_SPRM::ParseSecStyle(doc_, main_.Bytes(int64_t{sepx} + 2, cb, err), props.get(), err);
    }
    if (*err) return;
    section->SetSecStyle(std::move(props));
    doc_->AddSection(std::move(section), err);
  }
  // The last section holds the rest of the main text, also where a damaged table ends short of
  // it: text past every section would never be laid out.
  _W_SEC_SHEET* last = doc_->SectionCount() ? doc_->SectionAt(doc_->SectionCount() - 1) : nullptr;
  if (!*err && last && last->end_cp < fib_->ccpText) last->end_cp = fib_->ccpText;
}

void _W_DOC::ReadBins(_W_FKP_SHEET* sheet, const WFcLcb& t, int* err) {
  Array<uint8_t> keep;
  std::span<const uint8_t> plc = TableSlice(t, &keep, err);
  if (!*err) sheet->ReadBinTable(plc, main_.Size(), err);
}

void _W_DOC::ReadNoteKind(const WFcLcb& ref, const WFcLcb& txt, int story, int* err) {
  if (ref.Empty()) return;
  Array<uint8_t> keep_refs, keep_texts;
  std::span<const uint8_t> refs = TableSlice(ref, &keep_refs, err);
  std::span<const uint8_t> texts = *err ? std::span<const uint8_t>() : TableSlice(txt, &keep_texts, err);
  if (*err) return;
  _W_TEXT_READER* reader = readers_[story].get();
  constexpr int kFrdSize = 2;
  int n = PlcCount(refs.size(), kFrdSize);
  const int text_cps = texts.size() >= 4 ? static_cast<int>(texts.size() / 4) : 0;
  if (n > text_cps - 1) n = text_cps - 1;
  ByteCursor ref_cps(refs);
  ByteCursor frds(refs.subspan(std::min(refs.size(), size_t{4} * (PlcCount(refs.size(), kFrdSize) + 1))));
  ByteCursor txt_cps(texts);
  int32_t start = txt_cps.I32();
  WNoteTable& table = story == kStoryFootnotes ? doc_->Footnotes() : doc_->Endnotes();
  // Note texts come in story order, so one walk over the story's paragraphs serves them all.
  _W_BASE_PARA* para = reader->Story()->FirstPara();
  for (int i = 0; i < n && !*err; ++i) {
    WNoteRef note;
    note.cp = ref_cps.I32();
    note.frd = frds.I16();
    const int32_t end = txt_cps.I32();
    note.text_start = reader->FirstCp() + start;
    note.text_end = reader->FirstCp() + end;
    note.id = note.text_start;
    start = end;
    // The note's paragraphs: those of the story that begin in its range.
    _W_BASE_PARA* first = nullptr;
    _W_BASE_PARA* last = nullptr;
    for (; para && para->first_cp < note.text_end; para = para->Next()) {
      if (para->first_cp >= note.text_start) {
        if (!first) first = para;
        last = para;
      }
    }
    table.Add(note, err);
    if (*err || !first) continue;
    Ref<_W_Footnote_Item> item = _W_Footnote_Item::New(app(), note.id, first, last, err);
    if (!*err) doc_->AddNote(item.get());
  }
}

void _W_DOC::ReadNotes(int* err) {
  ReadNoteKind(fib_->plcffndRef, fib_->plcffndTxt, kStoryFootnotes, err);
  if (!*err) ReadNoteKind(fib_->plcfendRef, fib_->plcfendTxt, kStoryEndnotes, err);
}

void _W_DOC::ReadHeaders(int* err) {
  if (fib_->plcfHdd.Empty()) return;
  Array<uint8_t> keep;
  std::span<const uint8_t> plc = TableSlice(fib_->plcfHdd, &keep, err);
  if (*err) return;
  const int cps = static_cast<int>(plc.size() / 4);
  const int sections = (cps - 8) / 6;
  _W_TEXT_READER* reader = readers_[kStoryHeaders].get();
  ByteCursor in(plc);
  auto cp_at = [&](int k) {
    in.Seek(static_cast<size_t>(4 * k));
    return in.I32();
  };
  const _W_SEC_SHEET* previous = nullptr;
  for (int s = 0; s < doc_->SectionCount() && !*err; ++s) {
    _W_SEC_SHEET* section = doc_->SectionAt(s);
    for (int j = 0; j < kHdFtKinds && s < sections && !*err; ++j) {
      const int k = 6 + 6 * s + j;
      const int start = cp_at(k), end = cp_at(k + 1);
      if (end - start <= 1 || start < 0) continue;
      // The range's last paragraph: the last one that begins inside it.
      const int from = reader->FirstCp() + start, to = reader->FirstCp() + end;
      _W_BASE_PARA* last = nullptr;
      for (_W_BASE_PARA* p = reader->Story()->FirstPara(); p; p = p->Next())
        if (p->first_cp >= from && p->first_cp < to - 1) last = p;
      if (last) section->AssignHdFooter(kHeaderKinds[j], last, from, to - 1, err);
    }
    section->headers_read = 1;
    if (previous) section->InheritHdFooters(previous);
    previous = section;
  }
}

void _W_DOC::ReadDop(int* err) {
  if (fib_->dop.Empty()) return;
  Array<uint8_t> keep;
  std::span<const uint8_t> bytes = TableSlice(fib_->dop, &keep, err);
  if (*err) return;
  // A record too short for its base part is ignored: the defaults stand.
  WReadDop(bytes, doc_->Dop());
  static_cast<_W_VIEWER*>(Viewer())->SetDefaultTab(doc_->Dop()->dxaTab * 600 / 1440);
}

void _W_DOC::ReadBookmarks(int* err) {
  if (fib_->sttbfBkmk.Empty() || fib_->plcfBkf.Empty()) return;
  Array<uint8_t> keep_names, keep_starts, keep_ends;
  std::span<const uint8_t> names = TableSlice(fib_->sttbfBkmk, &keep_names, err);
  std::span<const uint8_t> starts =
      *err ? std::span<const uint8_t>() : TableSlice(fib_->plcfBkf, &keep_starts, err);
  std::span<const uint8_t> ends =
      *err ? std::span<const uint8_t>() : TableSlice(fib_->plcfBkl, &keep_ends, err);
  if (*err) return;
  ByteCursor sttb(names);
  if (sttb.U16() != 0xFFFF) return;  // names are always UTF-16 here
  const int count = sttb.U16();
  sttb.Skip(2);
  const int n = std::min(count, PlcCount(starts.size(), 4));
  const int n_ends = ends.size() >= 4 ? static_cast<int>(ends.size() / 4) - 1 : 0;
  ByteCursor fcs(starts);
  ByteCursor fbkf(starts.subspan(std::min(starts.size(), size_t{4} * (PlcCount(starts.size(), 4) + 1))));
  ByteCursor ecs(ends);
  // The starts come in ascending CP; the entries keep that order.
  for (int i = 0; i < n && !*err; ++i) {
    const int len = sttb.U16();
    if (!sttb.Has(int64_t{len} * 2)) return;
    Array<uint16_t> text(app());
    for (int k = 0; k < len && !*err; ++k) text.Add(sttb.U16(), err);
    if (*err) return;
    WBookmark mark;
    mark.start_cp = fcs.I32();
    const int ibkl = fbkf.U16();
    fbkf.Skip(2);
    mark.end_index = ibkl < n_ends ? ibkl : i;
    ecs.Seek(static_cast<size_t>(4 * mark.end_index));
    mark.end_cp = ecs.I32();
    mark.name = _STRING::New(app(), text.Data(), len, err);
    if (*err) return;
    doc_->BookmarkNames().Add(mark.name, err);
    if (!*err) doc_->Bookmarks()->Add(std::move(mark), err);
  }
}

void _W_DOC::ReadComments(int* err) {
  if (fib_->plcfandRef.Empty()) return;
  Array<uint8_t> keep_refs, keep_texts, keep_starts, keep_ends;
  std::span<const uint8_t> refs = TableSlice(fib_->plcfandRef, &keep_refs, err);
  std::span<const uint8_t> texts =
      *err ? std::span<const uint8_t>() : TableSlice(fib_->plcfandTxt, &keep_texts, err);
  if (*err) return;
  constexpr int kAtrdSize = 30;
  const int nref = PlcCount(refs.size(), kAtrdSize);
  int n = nref;
  if (texts.size() < size_t{4} * (nref + 1))
    n = texts.size() >= 4 ? static_cast<int>(texts.size() / 4) - 1 : 0;
  if (n <= 0) return;
  const WCommentRanges ranges = ReadCommentRanges(&keep_starts, &keep_ends, err);
  if (*err) return;
  ByteCursor cps(refs);
  ByteCursor txt(texts);
  int32_t start = txt.I32();
  int tagged = 0;
  // Comment texts come in story order, so one walk over the story's paragraphs serves them all.
  _W_BASE_PARA* para = readers_[kStoryComments]->Story()->FirstPara();
  for (int j = 0; j < n && !*err; ++j) {
    Ref<_W_ANT> comment = _W_ANT::New(app(), err);
    if (*err) return;
    comment->cp = cps.I32();
    comment->id = j + 1;
    const int32_t end = txt.I32();
    comment->text_start = readers_[kStoryComments]->FirstCp() + start;
    comment->text_end = readers_[kStoryComments]->FirstCp() + end;
    start = end;
    ByteCursor atrd(refs.subspan(size_t{4} * (nref + 1) + size_t{kAtrdSize} * j, kAtrdSize));
    const int count = std::min<int>(atrd.U16(), 9);
    uint16_t initials[9];
    for (int k = 0; k < count; ++k) initials[k] = atrd.U16();
    comment->initials = _STRING::New(app(), initials, count, err);
    atrd.Seek(20);
    comment->ibst = atrd.I16();
    atrd.Seek(26);
    if (atrd.I32() != -1) ranges.Range(tagged++, &comment->range_start, &comment->range_end);
    for (; para && para->first_cp < comment->text_end; para = para->Next())
      if (para->first_cp >= comment->text_start) comment->AssignPara(para);
    if (!*err) doc_->Comments().Add(std::move(comment), err);
  }
}

_W_DOC::WCommentRanges _W_DOC::ReadCommentRanges(Array<uint8_t>* starts, Array<uint8_t>* ends, int* err) {
  WCommentRanges ranges;
  if (fib_->plcfAtnBkf.Empty()) return ranges;
  ranges.starts = TableSlice(fib_->plcfAtnBkf, starts, err);
  if (!*err && !fib_->plcfAtnBkl.Empty()) ranges.ends = TableSlice(fib_->plcfAtnBkl, ends, err);
  if (*err) return WCommentRanges{};
  const int m0 = PlcCount(ranges.starts.size(), 4);
  ranges.count = m0;
  ranges.start_count = m0;
  if (m0 >= 1 && ranges.ends.size() < size_t{4} * (m0 + 1))
    ranges.count = ranges.ends.size() >= 4 ? static_cast<int>(ranges.ends.size() / 4) - 1 : 0;
  return ranges;
}

void _W_DOC::WCommentRanges::Range(int i, int32_t* start, int32_t* end) const {
  *start = *end = -1;
  if (i < 0 || i >= count) return;
  ByteCursor cps(starts);
  cps.Seek(static_cast<size_t>(4 * i));
  const int32_t from = cps.I32();
  ByteCursor fbkf(starts);
  fbkf.Seek(static_cast<size_t>(4 * (start_count + 1) + 4 * i));
  int ibkl = fbkf.U16();
  if (ibkl >= count) ibkl = i;
  ByteCursor ecs(ends);
  ecs.Seek(static_cast<size_t>(4 * ibkl));
  if (!ecs.Has(4)) return;
  *start = from;
  *end = ecs.I32();
}

/// Makes the story readers and reads the small stories whole: layout needs notes, headers and
/// comments at the page where they are met.
void _W_DOC::BeginText(int* err) {
  const int32_t lengths[kStoryCount] = {fib_->ccpText, fib_->ccpFtn,  fib_->ccpEdn,    fib_->ccpHdd,
                                        fib_->ccpAtn,  fib_->ccpTxbx, fib_->ccpHdrTxbx};
  // CP order of the stories: main, footnotes, headers, comments, endnotes, text boxes, header boxes.
  constexpr int kOrder[kStoryCount] = {kStoryMain,     kStoryFootnotes, kStoryHeaders,        kStoryComments,
                                       kStoryEndnotes, kStoryTextBoxes, kStoryHeaderTextBoxes};
  int64_t cp = 0;
  for (int kind : kOrder) {
    const int64_t length = lengths[kind];
    if (cp + length > 0x0FFFFFFF) return Fail(err, ERR_CORRUPT);
    readers_[kind] =
        _W_TEXT_READER::New(app(), this, kind, static_cast<int>(cp), static_cast<int>(length), err);
    if (*err) return;
    cp += length;
  }
  for (int kind : {kStoryFootnotes, kStoryEndnotes, kStoryHeaders, kStoryComments, kStoryTextBoxes,
                   kStoryHeaderTextBoxes}) {
    _W_TEXT_READER* reader = readers_[kind].get();
    reader->Read(reader->EndCp() - reader->FirstCp(), err);
    if (*err) return;
  }
  ReadNotes(err);
  if (!*err) ReadHeaders(err);
  if (!*err) ReadComments(err);
  // The tables and the small stories are read: the rest of the bytes count for the main text.
  AddProcessedBytes(table_ ? table_->Size() : 0);
}

// ---- body

void _W_DOC::AssignSections(bool all) {
  _W_TEXT_READER* reader = readers_[kStoryMain].get();
  _W_BASE_PARA* open = all ? nullptr : reader->CurrentPara();
  _W_BASE_PARA* node = assigned_ ? assigned_->Next() : reader->Story()->FirstPara();
  for (; node && node != open; node = node->Next()) {
    // A node inside a table level may still be growing; rows are linked once complete.
    while (section_ < doc_->SectionCount() && doc_->SectionAt(section_)->end_cp <= node->first_cp) ++section_;
    _W_SEC_SHEET* section = doc_->SectionAt(section_);
    if (!section) section = doc_->SectionAt(doc_->SectionCount() - 1);
    if (!section) break;
    section->AssignPara(node);
    // The section mark that ends a section's last paragraph is no page break of its own.
    if (node->end_cp >= section->end_cp && node->IsTextPara())
      static_cast<_W_TEXT_PARA*>(node)->CleanEndPageBreak();
    assigned_ = node;
  }
  if (all) {
    for (int i = 0; i < doc_->SectionCount(); ++i) doc_->SectionAt(i)->complete = 1;
  }
}

void _W_DOC::ReadText(int* err) {
  _W_TEXT_READER* reader = readers_[kStoryMain].get();
  if (reader->AtEnd()) {
    ReadingDone();
    return;
  }
  if (!doc_->SectionCount()) return Fail(err, ERR_FAILED);
  // A slice stops at the end of the section being read.
  int limit = reader->EndCp();
  const _W_SEC_SHEET* section = doc_->SectionOfCp(reader->CurrentCp());
  if (section && section->end_cp > reader->CurrentCp() && section->end_cp < limit) limit = section->end_cp;
  const int n = std::min(kTextSlice, limit - reader->CurrentCp());
  const int read = reader->Read(n > 0 ? n : 1, err);
  // Progress: the bytes not yet counted, shared out over the characters left.
  const int64_t left_bytes = TotalBytes() - ProcessedBytes();
  const int64_t left_chars = int64_t{reader->EndCp()} - reader->CurrentCp() + read;
  if (left_bytes > 0 && left_chars > 0) AddProcessedBytes(left_bytes * read / left_chars);
  if (*err) return;
  AssignSections(false);
  // Layout starts after the first slice and follows the text from then on.
  if (!align_started_ && Viewer()) {
    align_started_ = true;
    Viewer()->AlignStart(err);
  }
}

void _W_DOC::RunStep(int step, int* err) {
  Array<uint8_t> keep, keep_more;
  switch (step) {
    case kStepFib:
      return ReadFib(err);
    case kStepEncrypted:
      ReadingDone();
      return;
    case kStepTableStream:
      ReadTableStream(err);
      return Set_User_Flag(kStepClx);
    case kStepClx:
      ReadClx(err);
      return Set_User_Flag(kStepFonts);
    case kStepFonts:
      if (!fib_->sttbfFfn.Empty()) {
        std::span<const uint8_t> t = TableSlice(fib_->sttbfFfn, &keep, err);
        if (!*err) ReadFonts(doc_, t, err);
      }
      return Set_User_Flag(kStepStyles);
    case kStepStyles:
      if (!fib_->stshf.Empty()) {
        std::span<const uint8_t> t = TableSlice(fib_->stshf, &keep, err);
        if (!*err) ReadStyleSheet(doc_, t, &style_chpx_, err);
      }
      return Set_User_Flag(kStepLists);
    case kStepLists:
      if (!fib_->plcfLst.Empty()) {
        std::span<const uint8_t> lfo =
            fib_->plfLfo.Empty() ? std::span<const uint8_t>() : TableSlice(fib_->plfLfo, &keep, err);
        // The level records follow the list table: the list step reads on to the stream's end.
        const int64_t size = table_ ? table_->Size() : 0;
        const WFcLcb rest{fib_->plcfLst.fc,
                          static_cast<uint32_t>(std::max<int64_t>(0, size - fib_->plcfLst.fc))};
        std::span<const uint8_t> lists = *err || int64_t{fib_->plcfLst.fc} > size
                                             ? std::span<const uint8_t>()
                                             : TableSlice(rest, &keep_more, err);
        if (!*err) ReadLists(doc_, lists, 0, fib_->plcfLst.lcb, lfo, err);
      }
      return Set_User_Flag(kStepSections);
    case kStepSections:
      if (!fib_->plcfSed.Empty()) ReadSections(err);
      return Set_User_Flag(kStepPapBins);
    case kStepPapBins:
      if (!fib_->plcfBtePapx.Empty()) ReadBins(pap_.get(), fib_->plcfBtePapx, err);
      return Set_User_Flag(kStepChpBins);
    case kStepChpBins:
      if (!fib_->plcfBteChpx.Empty()) ReadBins(chp_.get(), fib_->plcfBteChpx, err);
      return Set_User_Flag(kStepDop);
    case kStepDop:
      ReadDop(err);
      return Set_User_Flag(kStepBookmarks);
    case kStepBookmarks:
      ReadBookmarks(err);
      return Set_User_Flag(kStepSummary);
    case kStepSummary:
      ReadSummary(err);
      if (*err) return;
      BeginBody();
      BeginText(err);
      if (!*err) ReadShapeTables(err);
      if (*err) return;
      return Set_User_Flag(dgg_ ? kStepDrawing : kStepText);
    default:
      return Fail(err, ERR_FAILED);
  }
}

void _W_DOC::Reading_Header(int* err) {
  *err = ERR_OK;
  in_step_ = true;
  RunStep(UserFlag(), err);
  in_step_ = false;
  // An encrypted file: the next step ends reading with no text.
  if (*err && *err != ERR_PASSWORD_REQUIRED) ReadingFail();
  if (release_pending_) ReleaseStreams();
}

void _W_DOC::Reading_Body(int* err) {
  *err = ERR_OK;
  if (UserFlag() == kStepDrawing) {
    // The shapes are read before the text that anchors them.
    in_step_ = true;
    ReadDrawingStep(err);
    in_step_ = false;
    if (*err == ERR_CONTINUE) *err = ERR_OK;
    if (*err) ReadingFail();
    if (release_pending_) ReleaseStreams();
    return;
  }
  if (UserFlag() != kStepText) {
    ReadingFail();
    return Fail(err, ERR_FAILED);
  }
  in_step_ = true;
  ReadText(err);
  in_step_ = false;
  if (*err) ReadingFail();
  if (release_pending_) ReleaseStreams();
}

void _W_DOC::ReleaseStreams() {
  // A shortage of memory may end reading inside a step that still reads the bytes.
  if (in_step_) {
    release_pending_ = true;
    return;
  }
  // Layout needs no more of the file than its pictures: give the rest back to the budget.
  release_pending_ = false;
  table_.reset();
  dgg_bytes_.Free();
  scan_.Close();
  // Pictures are made when layout reaches them and read their bytes then, through the windows
  // of the two streams that hold them, unless memory ran short.
  if (!IsLowMemory()) return;
  main_.Close();
  data_.Close();
  data_opened_ = true;
}

void _W_DOC::ReadingDone() {
  if (readers_[kStoryMain]) AssignSections(true);
  ReleaseStreams();
  _DOC_USE_STORAGE::ReadingDone();
}

void _W_DOC::ReadingFail() {
  // What was read stays: every paragraph read so far joins its section.
  if (readers_[kStoryMain]) AssignSections(true);
  ReleaseStreams();
  _DOC_USE_STORAGE::ReadingFail();
}

}  // namespace zq
