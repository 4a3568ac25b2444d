/*
 * Drives an HWP file from opening to a filled body, one step per call of Reading, with state_
 * recording which step comes next. The two Construct overloads build the body, the viewer and the
 * file reader for either kind of file, and Attach joins them. Reading answers ERR_CONTINUE while
 * parsing goes on and starts layout through StartLayoutOnce. ReadingDone and ReadingFail both end
 * in EndReading; the first to run wins, because state_ then holds kDone or kFailed.
 */
#include "hwp/read/hwp_doc.h"

#include "hwp/read/hwp_open.h"

#include "base/storage/compound_file.h"
#include "hwp/view/hwp_viewer.h"

namespace zq {

namespace {
constexpr int kSignatureBytes = 36;
}

bool _HWP_DOC::IsHwpFile(void* app, _Storage* storage, _StgPrty* entry, int* err) {
  (void)app;
  if (!storage || !entry) return false;
  Ref<_Stream> stream = storage->OpenStream(entry->GetName(), err);
  if (*err || !stream) return false;
  uint8_t bytes[kSignatureBytes] = {};
  const int32_t got = stream->Read(bytes, kSignatureBytes, err);
  if (*err) return false;
  // The stream may be shorter than the buffer, so the count actually read goes along with the
  // bytes.
  return _H50_F_Reader::IsHeader(bytes, got);
}

Ref<_DOC_READER> _HWP_DOC::OpenFile(void* app, _Storage* storage, _StgPrty*, int* err) {
  Ref<_HWP_DOC> reader = Make<_HWP_DOC>(app, err, storage);
  if (*err) return nullptr;
  return Ref<_DOC_READER>(reader.get());
}

Ref<_DOC_READER> _HWP_DOC::OpenFile(void* app, _File* file, std::span<const uint8_t> head, int* err) {
  const int version = _H30_F_Reader::Recognise(head.data(), static_cast<int32_t>(head.size()));
  if (!version) return Fail(err, ERR_UNKNOWN_FORMAT, Ref<_DOC_READER>());
  Ref<_HWP_DOC> reader = Make<_HWP_DOC>(app, err, file, version);
  if (*err) return nullptr;
  return Ref<_DOC_READER>(reader.get());
}

void _HWP_DOC::Construct(_Storage* storage, int* err) {
  if (!storage) return Fail(err, ERR_BAD_ARGUMENT);
  storage_ = Ref<_Storage>(storage);
  DocConstruct(err);
  if (*err) return;
  file_ = _H50_F_Reader::New(app(), storage, err);
  if (*err) return;
  body_ = _HWP_BODY::New(app(), err);
  Ref<_HWP_VIEWER> viewer = *err ? nullptr : _HWP_VIEWER::New(app(), err);
  if (!*err) Attach(viewer.get(), file_->Info(), storage->FileLength());
}

void _HWP_DOC::Construct(_File* file, int version, int* err) {
  if (!file) return Fail(err, ERR_BAD_ARGUMENT);
  DocConstruct(err);
  if (*err) return;
  body_ = _HWP_BODY::New(app(), err);
  if (*err) return;
  Ref<_HWP_VIEWER> viewer = _HWP_VIEWER::New(app(), err);
  if (*err) return;
  // The file reader decodes its pictures into the viewer that it is created with.
  old_file_ = _H30_F_Reader::New(app(), file, version, body_.get(), viewer.get(), err);
  const int32_t length = *err ? 0 : file->GetFileLength(err);
  if (*err) return;
  Attach(viewer.get(), old_file_->Info(), length);
  state_ = kOldFile;
}

void _HWP_DOC::Attach(_HWP_VIEWER* viewer, const _HWP_DocInfo* info, int64_t length) {
  viewer->Attach(body_.get(), info, this);
  requested_.SetApp(app());
  // Set only here, once body and file reader exist, so a non-null viewer_ also tells the ending
  // methods that body_ is there.
  viewer_ = viewer;
  SetViewer(viewer);
  SetTotalBytes(length > 0 ? length : 0);
}

void _HWP_DOC::destruct() {
  // The viewer and its jobs go first: they read the tables that the file reader owns.
  viewer_ = nullptr;
  _DOC_READER::destruct();
  // The body reader was created over file_ and body_, so it is released before both.
  body_reader_.reset();
  old_file_.reset();
  body_.reset();
  file_.reset();
  storage_.reset();
}

void _HWP_DOC::LowMem_Process() {
  _DOC_READER::LowMem_Process();
  // Low memory ends reading like a failure: what is already linked stays and can still be laid
  // out. After the end of reading this does nothing.
  ReadingFail();
}

void _HWP_DOC::Add_IngBytes() {
  if (!file_ && !old_file_) return;
  const int64_t read = file_ ? file_->ReadingBytes() : old_file_->ReadingBytes();
  // The readers give running totals, but the base takes increments: with 3000 reported and 5000
  // read, 2000 is added.
  if (read > reported_bytes_) {
    AddProcessedBytes(read - reported_bytes_);
    reported_bytes_ = read;
  }
}

void _HWP_DOC::Reading(int* err) {
  *err = ERR_OK;
  switch (state_) {
    case kCheckHeader:
      file_->CheckHeader(err);
      if (*err == ERR_ENCRYPTED) return AskPassword(err);
      if (*err) return ReadingFail();
      state_ = kDocInfo;
      break;
    case kDocInfo:
      file_->ReadDocInfo(err);
      if (!*err) body_reader_ = _H50_BODY_READER::New(app(), file_.get(), body_.get(), err);
      if (*err) return ReadingFail();
      state_ = kBody;
      break;
    case kBody:
      body_reader_->Step(err);
      if (*err) return ReadingFail();
      // Tested after each step, so layout can begin while later paragraphs are still being read.
      if (body_->TakeLayoutStart()) StartLayoutOnce(err);
      if (*err) return ReadingFail();
      // Returns with ERR_OK still in the status, which tells the caller that no further step is
      // needed.
      if (!body_reader_->Reading()) return ReadingDone();
      break;
    case kOldFile:
      old_file_->Step(err);
      if (*err == ERR_ENCRYPTED) return AskPassword(err);
      if (*err) return ReadingFail();
      if (body_->TakeLayoutStart()) StartLayoutOnce(err);
      if (*err) return ReadingFail();
      if (!old_file_->Reading()) return ReadingDone();
      break;
    case kEncrypted:
      *err = ERR_ENCRYPTED;
      // The state becomes kFailed here, so a further call answers ERR_OK rather than ERR_ENCRYPTED
      // again.
      return ReadingFail();
    case kDone:
    case kFailed:
      return;
  }
  *err = ERR_CONTINUE;
}

void _HWP_DOC::AskPassword(int* err) {
  state_ = kEncrypted;
  *err = ERR_PASSWORD_REQUIRED;
}

void _HWP_DOC::RequestPicture(int32_t bin_item, int* err) {
  *err = ERR_OK;
  // Item numbers start at 1. Older files have no file_ and leave here with ERR_OK, since their
  // reader decodes pictures itself.
  if (!file_ || !viewer_ || bin_item < 1 || !file_->Info()->BinItem(bin_item)) return;
  // The array is indexed by item number, with entry 0 unused: item 7 needs a size of 8.
  if (requested_.Size() < bin_item + 1) {
    requested_.Resize(bin_item + 1, err);
    if (*err) return;
  }
  if (requested_[bin_item]) return;
  // Marked before the loader is created, so an item whose loader fails is not queued again.
  requested_[bin_item] = 1;
  file_->Create_ImageLoader(bin_item, viewer_, err);
}

void _HWP_DOC::StartLayoutOnce(int* err) {
  *err = ERR_OK;
  if (layout_started_ || !viewer_) return;
  // Set before the attempt, so a failed start is not repeated when reading ends.
  layout_started_ = true;
  viewer_->AlignStart(err);
}

void _HWP_DOC::EndReading(State state) {
  // The state changes first: a nested ReadingDone or ReadingFail then returns at its own check.
  state_ = state;
  if (body_reader_) body_reader_->Stop();
  if (old_file_) old_file_->Stop();
  // Must precede the start of layout in both callers: SectionReady holds back a section without
  // paragraphs until this flag is set.
  body_->SetReadingEnded();
  viewer_->SetDocFlag(DOC_FLAG_READ_DONE | DOC_FLAG_DRAWABLE);
  SetReadingEnded();
}

void _HWP_DOC::ReadingDone() {
  if (state_ == kDone || state_ == kFailed || !viewer_) return;
  EndReading(kDone);
  int status = ERR_OK;
  StartLayoutOnce(&status);
  // If layout could not start, nothing else would mark it done.
  if (status) viewer_->SetAlignDone();
}

void _HWP_DOC::ReadingFail() {
  if (state_ == kDone || state_ == kFailed || !viewer_) return;
  EndReading(kFailed);
  int status = ERR_OK;
  if (body_->FirstSec()) StartLayoutOnce(&status);
  // Covers both a body without sections and a start that failed. A layout already running is left
  // to finish by itself.
  if (!viewer_->IsAligning()) viewer_->SetAlignDone();
}

}  // namespace zq

namespace zq {

bool HwpIsDocumentStream(void* app, _Storage* storage, _StgPrty* entry, int* err) {
  return _HWP_DOC::IsHwpFile(app, storage, entry, err);
}

Ref<_DOC_READER> HwpOpenStorage(void* app, _Storage* storage, _StgPrty* entry, int* err) {
  return _HWP_DOC::OpenFile(app, storage, entry, err);
}

Ref<_DOC_READER> HwpOpenPlainFile(void* app, _File* file, std::span<const uint8_t> head, int* err) {
  return _HWP_DOC::OpenFile(app, file, head, err);
}

}  // namespace zq
