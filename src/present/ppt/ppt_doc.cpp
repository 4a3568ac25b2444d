#include "present/ppt/ppt_doc.h"

#include <algorithm>

#include "base/io/byte_cursor.h"
#include "base/storage/stream_data_reader.h"
#include "drawing/records/blip_store.h"
#include "drawing/records/record_header.h"
#include "graphics/image/decoder.h"
#include "graphics/image/image_registry.h"
#include "present/view/txbox_layout.h"

namespace zq {

Ref<_DOC_READER> _PPT_DOC::Open(void* app, _Storage* storage, _StgPrty* entry, int* err) {
  if (!entry) return Fail(err, ERR_FAILED, Ref<_DOC_READER>());
  Ref<_PPT_DOC> reader = Make<_PPT_DOC>(app, err);
  if (*err) return nullptr;
  reader->PPTDocConstruct(storage, *entry, err);
  if (*err) return nullptr;
  return Ref<_DOC_READER>(reader.get());
}

void _PPT_DOC::PPTDocConstruct(_Storage* storage, const _StgPrty& entry, int* err) {
  *err = ERR_OK;
  main_.SetApp(app());
  container_bytes_.SetApp(app());
  edits_.SetApp(app());
  lists_.SetApp(app());
  pictures_.SetApp(app());
  pictures_queued_.SetApp(app());
  UseStorageConstruct(err);
  if (*err) return;
  SetStorage(storage);
  OpenMainStream(entry, err);
  if (*err) return;
  page_reader_ = _PPT_PAGE_READER::New(app(), err);
  if (*err) return;
  page_reader_->offset_of = &OffsetOf;
  page_reader_->offset_owner = this;
  Ref<_PPT_VIEWER> viewer = _PPT_VIEWER::New(app(), err);
  if (*err) return;
  SetViewer(viewer.get());
  viewer_ = viewer.get();
  BeginHeader();
  Set_User_Flag(kStepCurrentUser);
}

void _PPT_DOC::destruct() {
  if (page_reader_) page_reader_->End();
  page_reader_.reset();
  slide_ = nullptr;
  viewer_ = nullptr;
  container_ = {};
  container_bytes_.Free();
  main_.Close();
  pictures_.Close();
  _DOC_USE_STORAGE::destruct();
}

int64_t _PPT_DOC::OffsetOf(void* self, uint32_t persist_id) {
  return static_cast<_PPT_DOC*>(self)->edits_.Offset(persist_id);
}

// Every end of reading, good or bad, tells the host the pages there are and ends layout, so
// that loading always finishes and what was read stays viewable.
void _PPT_DOC::ReadingFail() {
  if (page_reader_) page_reader_->End();
  _DOC_USE_STORAGE::ReadingFail();
  ReportPages();
}

void _PPT_DOC::ReadingDone() {
  if (page_reader_) page_reader_->End();
  _DOC_USE_STORAGE::ReadingDone();
  ReportPages();
}

void _PPT_DOC::ReportPages() {
  if (!viewer_) return;
  viewer_->cbPagecount(viewer_->PageCount());
  viewer_->SetAlignDone();
}

// The header: Current User, the chain of edits, the document properties.

void _PPT_DOC::Reading_Header(int* err) {
  *err = ERR_OK;
  switch (UserFlag()) {
    case kStepCurrentUser:
      ReadCurrentUser(err);
      return;
    case kStepEdits:
      ReadEdits(err);
      return;
    case kStepSummary: {
      // Properties are optional: neither damage nor a shortage there keeps the slides shut.
      int ignored = ERR_OK;
      ReadSummary(&ignored);
      BeginBody();
      return Set_User_Flag(kStepDocument);
    }
    default:
      ReadingFail();
      return Fail(err, ERR_FAILED);
  }
}

void _PPT_DOC::ReadCurrentUser(int* err) {
  Ref<_Stream> stream = OpenStream(c_CurrentUser, err);
  if (*err) return ReadingFail();
  if (!stream) {
    ReadingFail();
    return Fail(err, ERR_CORRUPT);
  }
  Array<uint8_t> bytes(app());
  stream->ReadAll(&bytes, err);
  if (*err) return ReadingFail();
  PptCurrentUser user;
  user.Read(bytes.Span(), err);
  if (*err) return ReadingFail();
  bool encrypted = user.token == kPptTokenEncrypted;
  if (user.token == kPptTokenPlain) {
    Ref<_Stream> summary = OpenStream(c_EncryptedSummary, err);
    if (*err) return ReadingFail();
    encrypted = summary != nullptr;
  }
  if (encrypted) {
    ReadingDone();
    return Fail(err, ERR_PASSWORD_REQUIRED);
  }
  main_.Open(MainStream());
  AddProcessedBytes(bytes.Size());
  edits_.Start(user.edit_offset);
  Set_User_Flag(kStepEdits);
}

void _PPT_DOC::ReadEdits(int* err) {
  int read = 0;
  while (read < kStepBudget) {
    read += edits_.ReadNext(main_, err);
    if (*err != ERR_CONTINUE) break;
  }
  AddProcessedBytes(read);
  if (*err == ERR_CONTINUE) {
    *err = ERR_OK;
    return;  // the next step goes on along the chain
  }
  if (*err) return ReadingFail();
  Set_User_Flag(kStepSummary);
}

// The body: the document container, then each listed container.

void _PPT_DOC::Reading_Body(int* err) {
  *err = ERR_OK;
  switch (UserFlag()) {
    case kStepDocument: {
      const int64_t offset = edits_.DocumentOffset();
      if (offset < 0) {
        ReadingFail();
        return Fail(err, ERR_CORRUPT);
      }
      BeginContainer(offset, nullptr, err);
      if (*err) return ReadingFail();
      return Set_User_Flag(kStepContainer);
    }
    case kStepNextContainer: {
      PptListEntry* entry = lists_.At(next_entry_);
      if (!entry) return Set_User_Flag(kStepFindNext);
      BeginContainer(entry->offset, entry, err);
      if (*err) return ReadingFail();
      return Set_User_Flag(kStepContainer);
    }
    case kStepContainer:
      ReadContainer(err);
      if (*err) return ReadingFail();
      return;
    case kStepFindNext:
      next_entry_ = NextEntry();
      if (next_entry_ >= 0) return Set_User_Flag(kStepNextContainer);
      return ReadingDone();
    default:
      ReadingFail();
      return Fail(err, ERR_FAILED);
  }
}

void _PPT_DOC::BeginContainer(int64_t offset, PptListEntry* entry, int* err) {
  *err = ERR_OK;
  container_ = {};
  if (!main_.Holds(offset, kRecordHeaderSize)) return Fail(err, ERR_CORRUPT);
  ByteCursor in(main_.Bytes(offset, kRecordHeaderSize, err));
  if (*err) return;
  _MS_RECORD header;
  header.Read(in);
  const int64_t body = offset + kRecordHeaderSize;
  if (!main_.Holds(body, header.length)) return Fail(err, ERR_CORRUPT);
  // Only this container is held while it is read, never the whole stream; it is copied a
  // piece per step before its records are read.
  container_bytes_.Resize(static_cast<int>(header.length), err);
  if (*err) return;
  container_body_ = body;
  container_copied_ = 0;
  container_ = container_bytes_.Span();
  container_pos_ = 0;
  slide_ = nullptr;
  if (entry)
    slide_ = viewer_->CreateSlide(entry->atom.get(), entry->master, header.type, header.instance, err);
  if (*err) return;
  if (slide_) slide_->slide_id = entry->atom->slide_id;
  // A listed container that makes no slide (notes, an unknown kind) is passed over.
  if (entry && !slide_) container_ = {};
  page_reader_->Begin(viewer_, entry ? nullptr : &lists_, slide_, entry, this, err);
}

void _PPT_DOC::ReadContainer(int* err) {
  int read = 0;
  *err = ERR_OK;
  if (CopyContainerPiece(err) || *err) return;
  while (read < kStepBudget && container_pos_ >= 0) {
    const int from = container_pos_;
    container_pos_ = page_reader_->Parsing(container_, container_pos_, err);
    if (container_pos_ > from) read += container_pos_ - from;
    if (*err != ERR_CONTINUE) break;
    *err = ERR_OK;
  }
  AddProcessedBytes(read);
  if (*err == ERR_CONTINUE) *err = ERR_OK;
  if (*err) return;
  if (container_pos_ >= 0 && static_cast<size_t>(container_pos_) < container_.size() && read >= kStepBudget)
    return;
  // The container is done.
  page_reader_->End();
  if (slide_) {
    slide_->read_complete = 1;
    if (slide_->Type() == _PPT_SLIDE::kPage) viewer_->cbPagecount(viewer_->PageCount());
  }
  slide_ = nullptr;
  Set_User_Flag(kStepFindNext);
}

bool _PPT_DOC::CopyContainerPiece(int* err) {
  const int size = static_cast<int>(container_.size());
  if (container_copied_ >= size) return false;
  const int count = std::min(size - container_copied_, kCopyPiece);
  main_.Copy(container_body_ + container_copied_,
             std::span<uint8_t>(container_bytes_.Data() + container_copied_, static_cast<size_t>(count)),
             err);
  if (*err) return true;
  container_copied_ += count;
  return true;
}

int _PPT_DOC::NextEntry() {
  // Masters first, then slides, each in list order; an entry without a container is passed over.
  for (const bool master : {true, false}) {
    for (int i = 0; i < lists_.Count(); ++i) {
      PptListEntry* entry = lists_.At(i);
      if (entry->master != master || entry->visited) continue;
      entry->visited = true;
      if (entry->offset >= 0) return i;
    }
  }
  return -1;
}

// Pictures and text boxes of shapes.

void _PPT_DOC::AddImageLoader(int blip, int* err) {
  // Shapes name pictures by their 1-based entry in the blip store; that number is also the
  // picture's id, so every shape showing it finds the one decoded picture.
  *err = ERR_OK;
  if (!viewer_ || blip <= 0 || pictures_queued_.Find(blip)) return;
  pictures_queued_.Put(blip, 1, err);
  if (*err) return;
  if (!pictures_opened_) {
    pictures_opened_ = true;
    Ref<_Stream> stream = OpenStream(c_Pictures, err);
    if (*err) return;
    if (stream) pictures_.Open(stream.get());
  }
  const BlipInfo entry = page_reader_->GetBlipStoreEntry(blip - 1);
  if (entry.offset < 0 || entry.size <= 0 || entry.offset >= pictures_.Size())
    return viewer_->AddImageState(IMAGE_STATE_PICTURE_FAILED);
  // The record's first bytes tell the picture's kind; the decoder then reads the picture's own
  // bytes from the stream, a piece at a time.
  constexpr int64_t kPeek = 512;
  const int64_t limit = std::min<int64_t>(int64_t{entry.offset} + entry.size, pictures_.Size());
  const std::span<const uint8_t> peek =
      pictures_.Bytes(entry.offset, static_cast<int32_t>(std::min(limit - entry.offset, kPeek)), err);
  if (*err == ERR_NO_MEMORY) return;
  *err = ERR_OK;
  BlipType type;
  if (peek.size() < 8 || !TestBlipType(peek, true, &type) || !ImageLoader())
    return viewer_->AddImageState(IMAGE_STATE_PICTURE_FAILED);
  // The picture runs to the record's end, or to the entry's or the stream's end where that comes first.
  const int64_t record = std::min<int64_t>(ByteCursor(peek.subspan(4, 4)).U32(), limit - entry.offset - 8);
  const int64_t size = record + 8 - type.offset;
  Ref<_IMG_DECODER> job;
  if (size <= 0) {
    job = _IMG_DECODER::New(app(), viewer_->Images(), blip, type.kind, std::span<const uint8_t>(), err);
  } else {
    Ref<_STREAM_DATA_READER> source =
        _STREAM_DATA_READER::New(app(), pictures_.Stream(), static_cast<int32_t>(entry.offset + type.offset),
                                 static_cast<int32_t>(size), err);
    if (*err) return;
    job = _IMG_DECODER::New(app(), viewer_->Images(), blip, type.kind, source.get(), err);
  }
  if (*err) return;
  Ref<_IMG_PARSE_ITEM> item = _IMG_PARSE_ITEM::New(app(), job.get(), err);
  if (!*err) ImageLoader()->AddItem(item.get(), err);
}

int _PPT_DOC::AddTextboxReader(_DRAW_ITEM* item, _TEXT_STYLE* style, int width, int height, int* err) {
  // Text is laid out at once, with the page number of the slide being read.
  const int page = slide_ && slide_->Type() == _PPT_SLIDE::kPage ? slide_->page_number : 1;
  PptTxboxAlign(viewer_, item, style, width, height, nullptr, page, err);
  return -1;
}

}  // namespace zq
