#include "framework/reader/doc_reader.h"

#include <algorithm>
#include <cstring>

#include "base/codepages/byte_text.h"
#include "base/codepages/codepage.h"
#include "base/io/data_reader.h"
#include "framework/jobs/draw_progress.h"
#include "framework/jobs/slice_clock.h"
#include "framework/viewer/viewer.h"

namespace zq {

void _DOC_READER::DocConstruct(int* err) {
  password_.SetApp(app());
  file_name_.SetApp(app());
  directory_.SetApp(app());
  narrow_text_ = _BUFFER_TO_ASCII::New(app(), err);
  if (*err) return;
  wide_text_ = _BUFFER_TO_UNICODE::New(app(), err);
  if (*err) return;
  images_ = _IMG_PARSE::New(app(), err);
  if (*err) return;
  text_boxes_ = _EXT_TEXT_READER::New(app(), err);
  if (*err) return;
  summary_ = _Summary_Info::New(app(), err);
  lock_.SetSettledCheck([](void* self) { return static_cast<_DOC_READER*>(self)->IsSettled(); }, this);
}

void _DOC_READER::SetByteTextCodePage(int codepage, int* err) {
  Ref<_BUFFER_TO_CODEPAGE> converter = _BUFFER_TO_CODEPAGE::New(app(), codepage, err);
  if (!*err) narrow_text_ = std::move(converter);
}

void _DOC_READER::destruct() {
  lock_.SetSettledCheck(nullptr, nullptr);
  images_ = nullptr;
  text_boxes_ = nullptr;
  summary_.reset();
  narrow_text_.reset();
  wide_text_.reset();
  if (viewer_) viewer_->SetDocReader(nullptr);
  viewer_.reset();
  password_hook_ = nullptr;
  owner_ = nullptr;
}

void _DOC_READER::SetViewer(_VIEWER* viewer) {
  if (viewer_) viewer_->SetDocReader(nullptr);
  viewer_ = Ref<_VIEWER>(viewer);
  if (viewer) viewer->SetDocReader(this);
}

// ---- The idle slice ------------------------------------------------------------------------

int _DOC_READER::ProcessPriority(int) {
  if (read_boost_ > 0) {
    --read_boost_;
    return IDLE_JOB_READ;
  }
  switch (turn_counter_++ % 4) {
    case 0:
      return IDLE_JOB_READ;
    case 1:
      return IDLE_JOB_TEXTBOX;
    case 2:
      return IDLE_JOB_VIEWER;
    default:
      if (images_ && !images_->IsEmpty()) return IDLE_JOB_IMAGE;
      if (align_done_.load()) processed_bytes_.store(total_bytes_.load());
      return IDLE_JOB_READ;
  }
}

bool _DOC_READER::RunJob(int job, int* flags, int* err) {
  *err = ERR_OK;
  switch (job) {
    case IDLE_JOB_READ:
      if (IsReadingEnded()) return false;
      Reading(err);
      // A step that fails would fail again on the same bytes: it ends reading, so that loading
      // still finishes with what was read. A password request only pauses reading.
      if (*err != ERR_OK && *err != ERR_CONTINUE && *err != ERR_PASSWORD_REQUIRED) SetReadingEnded();
      return true;
    case IDLE_JOB_VIEWER: {
      if (!viewer_) return false;
      // Asked before the step, which may start a job: only a turn that began with nothing under
      // way counts as having done nothing.
      const bool idle = viewer_->IsTurnIdle();
      viewer_->DoProgress(err);
      *flags |= *err & ERR_FLAG_MASK;
      *err &= ~ERR_FLAG_MASK;
      return !idle;
    }
    case IDLE_JOB_TEXTBOX:
      if (!text_boxes_) return false;
      text_boxes_->DoProgress(err);
      return true;
    case IDLE_JOB_IMAGE:
      if (!images_) return false;
      images_->DoProgress(err);
      if (*err != ERR_OK) {
        // A picture that cannot be decoded never ends loading.
        if (viewer_)
          viewer_->AddImageState((*err & ERR_NO_MEMORY) ? IMAGE_STATE_NO_MEMORY : IMAGE_STATE_FAILED);
        *err = ERR_OK;
      }
      return true;
    case IDLE_JOB_DRAW:
      if (!viewer_) return false;
      viewer_->DrawProgress(err);
      return true;
    default:
      return false;
  }
}

bool _DOC_READER::IsReadingEnded() const {
  if (reading_ended_.load()) return true;
  return viewer_ && (viewer_->DocFlags() & DOC_FLAG_READ_DONE);
}

void _DOC_READER::MarkLayoutDoneWhenStuck() {
  if (!viewer_ || align_done_.load() || viewer_->IsAlignDone()) return;
  if (IsReadingEnded() && !viewer_->IsAligning()) viewer_->SetAlignDone();
}

void _DOC_READER::IdleProgress(int slice, int* err) {
  stop_.store(false);
  working_.store(true);
  const uint32_t budget =
      std::min(static_cast<uint32_t>(slice < 0 ? 0 : slice) * 2 / 3, static_cast<uint32_t>(kMaxSliceMillis));
  *err = ERR_OK;
  // The slice that lays out page 1 ends with it, so that the host hears of it at once.
  const bool before_first_page = viewer_ && viewer_->ReportedPageCount() == 0;
  int flags = 0;
  SliceTimer timer;
  for (int turn = 0; turn < kMaxTurns; ++turn) {
    if (stop_.load() || lock_.HasWaiters()) break;
    // Taken at the first turn: a slice that gives way at once costs no look at the clock.
    if (turn == 0) timer.Start();
    Clean_IngBytes();
    const bool worked = RunJob(ProcessPriority(turn), &flags, err);
    Add_IngBytes();
    if (*err != ERR_OK && *err != ERR_CONTINUE) break;
    // The page-1 check that ends the slice anyway goes first, and a turn that did nothing has
    // spent no time worth a look.
    if (before_first_page && viewer_->ReportedPageCount() > 0) break;
    if (worked && timer.Reached(budget)) break;
  }
  MarkLayoutDoneWhenStuck();
  working_.store(false);
  *err = flags | (*err == ERR_CONTINUE ? ERR_OK : *err);
}

// ---- Drawing -------------------------------------------------------------------------------

bool _DOC_READER::DrawStep(_DRAW_PROGRESS* job, int* err) {
  *err = ERR_OK;
  if (!job) return Fail(err, ERR_FAILED, false);
  // A family whose final pages read nothing that layout writes draws them beside its turns.
  const bool beside_turns =
      viewer_ && viewer_->DrawsFinalPagesDuringLayout() && viewer_->IsPageFinal(job->page);
  if (lock_.AcquireShared(beside_turns)) {
    // Nothing but pictures is left to load, or the family's page is final: its model is no
    // longer written.
    job->holds_document_lock = false;
    job->Progress(err);
    lock_.ReleaseShared();
    return *err == ERR_OK && job->IsDoing();
  }
  DocumentLock::Hold hold(lock_);
  job->holds_document_lock = true;
  // A page that layout may still change is drawn whole, so that no turn changes it halfway.
  const bool whole = viewer_ && !viewer_->IsPageFinal(job->page);
  do {
    job->Progress(err);
  } while (whole && *err == ERR_OK && job->IsDoing());
  return *err == ERR_OK && job->IsDoing();
}

bool _DOC_READER::NoteDrawnPage(_DRAW_PROGRESS* job, int* err) {
  *err = ERR_OK;
  if (!job || !viewer_) return false;
  // The record is the job's; the undrawn-page manager has its own lock.
  DocumentLock::ReadHold hold(lock_);
  Ref<_PAGE_UnDrawedImages> record = job->Create_PageUnDrawed(err, 1);
  if (*err) return false;
  if (!record) {
    if (viewer_->UndrawnPages()) viewer_->UndrawnPages()->RemovePage(job->page);
    return false;
  }
  viewer_->AddUndrawedPage(record.get(), err);
  return true;
}

bool _DOC_READER::IsSettled() {
  if (!viewer_ || !viewer_->DrawsFinishedPagesAtOnce()) return false;
  if (!viewer_->IsAlignDone() || viewer_->IsAligning() || !IsReadingEnded()) return false;
  return !text_boxes_ || text_boxes_->IsEmpty();
}

int _DOC_READER::CreateImageReader(const char* path, int* err) {
  if (!viewer_ || !viewer_->Images() || !images_) return Fail(err, ERR_FAILED, 0);
  // The decoder reads the file a block a step, so a large picture is never held twice.
  Ref<_FILE_DATA_READER> data = _FILE_DATA_READER::New(app(), path, err);
  if (*err) return 0;
  const int id = next_image_id_--;
  Ref<_IMG_DECODER> job =
      _IMG_DECODER::New(app(), viewer_->Images(), id, _IMG_DECODER::ImageFileType(path), data.get(), err);
  if (*err) return 0;
  Ref<_IMG_PARSE_ITEM> item = _IMG_PARSE_ITEM::New(app(), job.get(), err);
  if (*err) return 0;
  images_->AddItem(item.get(), err);
  return *err ? 0 : id;
}

// ---- Figures -------------------------------------------------------------------------------

int _DOC_READER::LoadingPercent(char monotonic) {
  const int64_t total = total_bytes_.load();
  const int64_t done = processed_bytes_.load();
  if (total <= 0) return 0;
  if (done >= total) {
    last_percent_.store(100);
    return 100;
  }
  const int p = static_cast<int>(std::max<int64_t>(done, 0) * 100 / total);
  int last = last_percent_.load();
  while (p > last && !last_percent_.compare_exchange_weak(last, p)) {
  }
  return monotonic ? std::max(last, p) : p;
}

void _DOC_READER::SetAlignDone() {
  align_done_.store(true);
  if (!images_ || images_->IsEmpty()) processed_bytes_.store(total_bytes_.load());
}

bool _DOC_READER::IsReadingFinished() {
  if (!viewer_ || !(viewer_->DocFlags() & DOC_FLAG_ALIGN_DONE)) return false;
  if (text_boxes_ && !text_boxes_->IsEmpty()) return false;
  return !images_ || images_->IsEmpty();
}

bool _DOC_READER::HasImage() { return (viewer_ && viewer_->HasImage()) || (images_ && !images_->IsEmpty()); }

// ---- Stopping ------------------------------------------------------------------------------

void _DOC_READER::LowMem_Process() {
  low_memory_.store(true);
  if (images_) images_->Stop();
  if (text_boxes_) text_boxes_->SetStop();
  if (viewer_) viewer_->LowMem_Process();
}

void _DOC_READER::StopLoading(int kind, int* err) {
  working_.store(true);
  *err = ERR_OK;
  auto stop_images = [this] {
    if (images_) images_->Stop();
  };
  auto stop_boxes = [this] {
    if (text_boxes_) text_boxes_->SetStop();
  };
  auto drop_images = [this] {
    if (viewer_) viewer_->DeleteAllImage();
  };
  auto stop_layout = [this, err] {
    if (viewer_) viewer_->StopAligning(err);
  };
  switch (kind) {
    case STOP_IMAGES:
      stop_images();
      break;
    case STOP_IMAGES_AND_DROP:
      stop_images();
      drop_images();
      break;
    case STOP_ALL:
      stop_boxes();
      stop_images();
      StopReading();
      stop_layout();
      break;
    case STOP_ALL_AND_DROP:
      drop_images();
      stop_boxes();
      StopReading();
      stop_images();
      stop_layout();
      break;
    case STOP_READ_AND_LAYOUT:
      StopReading();
      stop_layout();
      break;
    default:
      *err = ERR_BAD_ARGUMENT;
      break;
  }
  working_.store(false);
}

// ---- Password and file name ----------------------------------------------------------------

void _DOC_READER::SetPasswordString(const uint16_t* text, int count, int* err) {
  password_.Clear();
  has_password_ = false;
  if (count <= 0 || !text) return Fail(err, ERR_BAD_ARGUMENT);
  int n = 0;
  while (n < count && text[n] != 0) ++n;
  *err = ERR_OK;
  password_.Append(std::span<const uint16_t>(text, static_cast<size_t>(n)), err);
  if (*err) return;
  has_password_ = true;
}

void _DOC_READER::SetFileName(const char* path, int* err) {
  *err = ERR_OK;
  file_name_.Clear();
  directory_.Clear();
  if (!path) return;
  constexpr int kMaxPath = 2048;
  const auto* bytes = reinterpret_cast<const uint8_t*>(path);
  const int count = static_cast<int>(strnlen(path, kMaxPath));
  // UTF-8 when the path is valid UTF-8, else the local code page.
  const int units = ext_filename_2_unicode(bytes, count, nullptr, 0);
  Array<uint16_t> wide(app());
  wide.Resize(units + 1, err);  // room for the terminator the conversion adds
  if (*err) return;
  wide.Resize(ext_filename_2_unicode(bytes, count, wide.Data(), units + 1), err);
  int sep = wide.Size() - 1;
  while (sep >= 0 && wide[sep] != '/' && wide[sep] != '\\') --sep;
  const std::span<const uint16_t> all = wide.Span();
  if (sep + 1 < wide.Size()) file_name_.Append(all.subspan(static_cast<size_t>(sep + 1)), err);
  if (*err) return;
  if (sep == 0)
    directory_.Append(all.subspan(0, 1), err);
  else if (sep > 0)
    directory_.Append(all.subspan(0, static_cast<size_t>(sep)), err);
  if (*err) file_name_.Clear();
}

// ---- Forwarded to the viewer ---------------------------------------------------------------

int _DOC_READER::ViewerType() { return viewer_ ? viewer_->ViewerType() : VIEWER_TYPE_NONE; }
void _DOC_READER::CreatDrawer(_DC* dc, int* err) {
  if (!viewer_) return Fail(err, ERR_FAILED);
  viewer_->CreatDrawer(dc, err);
}
void _DOC_READER::SetFontPath(const char* paths, int* err) {
  if (!viewer_) return Fail(err, ERR_FAILED);
  viewer_->SetFontPath(paths, err);
}
bool _DOC_READER::SupportFindFlag(int flags) { return viewer_ && viewer_->SupportFindFlag(flags); }
bool _DOC_READER::IsFindActived() { return viewer_ && viewer_->IsFindActived(); }
int _DOC_READER::FindedCount() { return viewer_ ? viewer_->FindedCount() : 0; }
void _DOC_READER::SetFindResultColor(int colour, int opacity) {
  if (viewer_) viewer_->SetFindResultColor(colour, opacity);
}
void _DOC_READER::EventSetPage(int page, int* err) {
  if (!viewer_) return Fail(err, ERR_FAILED);
  viewer_->EventSetPage(page, err);
}
void _DOC_READER::EventPaint(_PATH* clip, int* err) {
  if (!viewer_) return Fail(err, ERR_FAILED);
  viewer_->EventPaint(clip, err);
}
bool _DOC_READER::ISEnableEventID(int event) { return viewer_ && viewer_->ISEnableEventID(event); }
void _DOC_READER::SetCbPagecount(void (*callback)(void*, int), void* user) {
  if (viewer_) viewer_->SetCbPagecount(callback, user);
}

}  // namespace zq
