// The base of every document reader, and the idle slice that the loading thread runs.
//
// A reader is made by format detection, makes its family's viewer and holds it. Besides reading
// the file it owns the background work of loading: pictures to decode and text boxes to read.
// `IdleProgress` is one slice of that work, cut into turns; in each turn `ProcessPriority` names
// one job and one step of it runs.
//
// Threads: the loading thread runs slices holding `DocLock()` (`DocumentLock::Turn`); host
// calls and drawing steps hold it too (`DocumentLock::Hold`) and go first. Once the document is
// settled, drawings and host queries share it (`DocumentLock::ReadHold`). The figures the host
// polls (percentage, finished) and the stop flag are atomics.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/storage/property_set.h"
#include "base/strings/text_str.h"
#include "framework/jobs/text_box_queue.h"
#include "framework/reader/document_lock.h"
#include "graphics/image/image_loader.h"

namespace zq {

class _VIEWER;
class _DC;
class _PATH;
class _DRAW_ITEM;
class _TEXT_STYLE;
class _DRAW_PROGRESS;

/// Jobs that `ProcessPriority` names for a turn.
enum IdleJob : int {
  IDLE_JOB_NONE = 0,
  IDLE_JOB_READ = 1,
  IDLE_JOB_VIEWER = 2,
  IDLE_JOB_TEXTBOX = 3,
  IDLE_JOB_IMAGE = 4,
  IDLE_JOB_DRAW = 5,
};

/// How `StopLoading` stops.
enum StopKind : int {
  STOP_IMAGES = 0,
  STOP_IMAGES_AND_DROP = 1,
  STOP_ALL = 2,  // the host cancels loading
  STOP_ALL_AND_DROP = 3,
  STOP_READ_AND_LAYOUT = 4,  // the host stops page loading
};

using PasswordHook = void (*)(void* owner);

class _DOC_READER : public _REF_CLASS {
 public:
  /// A slice of 100 ms spends two thirds of it, never more than 70 ms, in at most 17 turns.
  static constexpr int kMaxTurns = 17;
  static constexpr unsigned kMaxSliceMillis = 70;

  /// Second construction step of every family reader: makes the text converters, the queues
  /// and the properties, stopping at the first failure.
  void DocConstruct(int* err);
  void destruct() override;

  // ---- What families override -----------------------------------------------------------------

  /// One bounded step of reading the file; `ERR_CONTINUE` while more is left.
  virtual void Reading(int* err) { *err = ERR_FAILED; }
  virtual void StopReading() {}
  virtual void AddImageLoader(int, int* err) { *err = ERR_FAILED; }
  virtual int AddTextboxReader(_DRAW_ITEM*, _TEXT_STYLE*, int, int, int* err) {
    *err = ERR_FAILED;
    return -1;
  }
  virtual bool SupportEncrypt() { return false; }
  /// Memory ran short: pictures, text boxes and layout stop; what was read stays viewable.
  virtual void LowMem_Process();
  virtual void StopLoading(int kind, int* err);
  virtual bool IsReadingFinished();
  virtual void SetPasswordString(const uint16_t* text, int count, int* err);
  virtual int ProcessPriority(int turn);
  /// A family resets its per-turn byte counter here.
  virtual void Clean_IngBytes() {}
  /// A family adds the bytes it consumed in the turn here (`AddProcessedBytes`).
  virtual void Add_IngBytes() {}

  // ---- The idle slice ---------------------------------------------------------------------------

  /// One slice of loading (the loading thread passes 100 ms). Call it holding the document lock.
  /// Ends early when a step reports a status, when the stop flag is raised, or when a host call
  /// or drawing waits for the lock. Once reading has ended and no layout job runs, it marks layout
  /// done, so that loading always finishes.
  void IdleProgress(int slice, int* err);
  DocumentLock& DocLock() { return lock_; }

  /// Raised from any thread to end the running slice (and long steps) early.
  void SetStopFlag() { stop_.store(true); }
  bool IsStopRaised() const { return stop_.load(); }
  bool IsWorking() const { return working_.load(); }

  // ---- Drawing on the host's threads -----------------------------------------------------------

  /// One step of a page drawing. Once the document is settled the step shares the document lock
  /// with other drawings and the loading turns; before, it holds the lock (a drawing goes before
  /// the loading thread's next turn), and a page that layout may still change is drawn whole in
  /// that hold. True while the drawing has more to do.
  bool DrawStep(_DRAW_PROGRESS* job, int* err);
  /// After a drawing has ended: keeps the record of what the page skipped, for redrawing, or
  /// forgets the record of a page now drawn whole. True when the page is incomplete.
  bool NoteDrawnPage(_DRAW_PROGRESS* job, int* err);

  // ---- Progress figures ---------------------------------------------------------------------------

  /// 0-100; never decreasing when `monotonic`.
  int LoadingPercent(char monotonic);
  void SetTotalBytes(int64_t n) { total_bytes_.store(n); }
  void AddTotalBytes(int64_t n) { total_bytes_.fetch_add(n); }
  void AddProcessedBytes(int64_t n) { processed_bytes_.fetch_add(n); }
  int64_t TotalBytes() const { return total_bytes_.load(); }
  int64_t ProcessedBytes() const { return processed_bytes_.load(); }
  /// Layout has finished (the viewer calls it).
  void SetAlignDone();
  bool IsAlignDone() const { return align_done_.load(); }
  /// Reading has ended, well or not: the family's last step, or a step that failed.
  void SetReadingEnded() { reading_ended_.store(true); }
  bool IsReadingEnded() const;
  /// Turns that must read before the rotation resumes.
  void AddReadBoost(int turns) { read_boost_ += turns; }
  bool IsLowMemory() const { return low_memory_.load(); }

  // ---- Viewer and queues --------------------------------------------------------------------------

  /// Holds `viewer` and attaches itself to it.
  void SetViewer(_VIEWER* viewer);
  _VIEWER* Viewer() const { return viewer_.get(); }
  _EXT_TEXT_READER* TextBoxQueue() const { return text_boxes_.get(); }
  /// The background picture loader; families queue their pictures here.
  _IMG_PARSE* ImageLoader() const { return images_.get(); }
  bool HasImage();
  /// The converter of stored text: one byte a character for kind 1, else UTF-16 little-endian.
  _BASE_BUFFER_TO_TEXT* GetTextParse(int kind) const {
    return kind == 1 ? narrow_text_.get() : static_cast<_BASE_BUFFER_TO_TEXT*>(wide_text_.get());
  }
  /// One-byte text reads through `codepage` from now on, where a format names the code page of
  /// its byte text (until then a byte is the character of its value).
  void SetByteTextCodePage(int codepage, int* err);
  /// The document's properties, which the family reader fills.
  _Summary_Info* SummaryInfo() const { return summary_.get(); }
  /// Queues a picture file for decoding (a document that is one picture); its id, 0 on failure.
  int CreateImageReader(const char* path, int* err);

  // ---- Password, file name, host ------------------------------------------------------------------

  const Array<uint16_t>& Password() const { return password_; }
  bool HasPassword() const { return has_password_; }
  /// The handle's hook, called by a family that needs a password.
  void SetPasswordHook(PasswordHook hook, void* owner) {
    password_hook_ = hook;
    owner_ = owner;
  }
  void AskPassword() {
    if (password_hook_) password_hook_(owner_);
  }
  void* Owner() const { return owner_; }
  /// Splits `path` into directory and file name (UTF-16, at most 2048 units of the path).
  void SetFileName(const char* path, int* err);
  const Array<uint16_t>& FileName() const { return file_name_; }
  const Array<uint16_t>& Directory() const { return directory_; }
  bool HasFileName() const { return !file_name_.Empty(); }
  bool HasDirectory() const { return !directory_.Empty(); }

  // ---- Forwarded to the viewer --------------------------------------------------------------------

  int ViewerType();
  void CreatDrawer(_DC* dc, int* err);
  void SetFontPath(const char* paths, int* err);
  bool SupportFindFlag(int flags);
  bool IsFindActived();
  int FindedCount();
  void SetFindResultColor(int colour, int opacity);
  void EventSetPage(int page, int* err);
  void EventPaint(_PATH* clip, int* err);
  bool ISEnableEventID(int event);
  void SetCbPagecount(void (*callback)(void*, int), void* user);

 private:
  /// Reading and layout have ended and no text box waits: what is left of loading (pictures)
  /// writes nothing that drawings read outside the image registry's lock. Asked under the lock.
  bool IsSettled();
  /// False when the job had nothing to do and did nothing.
  bool RunJob(int job, int* flags, int* err);
  void MarkLayoutDoneWhenStuck();

  Ref<_VIEWER> viewer_;
  Ref<_BASE_BUFFER_TO_TEXT> narrow_text_;
  Ref<_BUFFER_TO_UNICODE> wide_text_;
  Owned<_EXT_TEXT_READER> text_boxes_;
  Owned<_IMG_PARSE> images_;
  Ref<_Summary_Info> summary_;
  Array<uint16_t> password_;
  bool has_password_ = false;
  std::atomic<bool> working_{false};
  Array<uint16_t> file_name_;
  Array<uint16_t> directory_;
  std::atomic<int64_t> total_bytes_{0};
  std::atomic<int64_t> processed_bytes_{0};
  std::atomic<int> last_percent_{0};
  std::atomic<bool> align_done_{false};
  std::atomic<bool> reading_ended_{false};
  std::atomic<bool> stop_{false};
  unsigned turn_counter_ = 0;
  std::atomic<bool> low_memory_{false};
  int read_boost_ = 0;
  int next_image_id_ = -4;
  PasswordHook password_hook_ = nullptr;
  void* owner_ = nullptr;
  DocumentLock lock_;
};

}  // namespace zq
