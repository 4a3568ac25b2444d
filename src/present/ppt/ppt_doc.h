// The reader of PowerPoint 97-2003 presentations. It follows the file's own index: the Current
// User stream names the newest user edit, the edits map persist ids to container offsets, and
// the document container lists the masters and slides, which are then read masters first, each
// from its own offset. Reading runs in bounded steps so that the first slide can be drawn while
// the rest is read.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "framework/reader/doc_use_storage.h"
#include "present/ppt/page_reader.h"
#include "present/ppt/user_edits.h"
#include "present/view/ppt_viewer.h"

namespace zq {

class _PPT_DOC final : public _DOC_USE_STORAGE {
 public:
  static constexpr std::u16string_view c_Main = u"PowerPoint Document";
  static constexpr std::u16string_view c_CurrentUser = u"Current User";
  static constexpr std::u16string_view c_Pictures = u"Pictures";
  static constexpr std::u16string_view c_EncryptedSummary = u"EncryptedSummary";
  /// Bytes of the index or of a container read in one step.
  static constexpr int kStepBudget = 8192;
  /// Bytes of a container copied from the stream in one step; copying costs far less a byte
  /// than reading the records.
  static constexpr int kCopyPiece = 64 * 1024;

  static Ref<_DOC_READER> Open(void* app, _Storage* storage, _StgPrty* entry, int* err);
  void PPTDocConstruct(_Storage* storage, const _StgPrty& entry, int* err);
  void destruct() override;

  void Reading_Header(int* err) override;
  void Reading_Body(int* err) override;
  void ReadingFail() override;
  void ReadingDone() override;
  void AddImageLoader(int blip, int* err) override;
  int AddTextboxReader(_DRAW_ITEM*, _TEXT_STYLE*, int, int, int* err) override;

  _PPT_VIEWER* PptViewer() const { return viewer_; }

 private:
  enum Step : int {
    kStepCurrentUser = 1,
    kStepEdits = 2,
    kStepSummary = 3,
    kStepDocument = 10,
    kStepNextContainer = 11,
    kStepContainer = 12,
    kStepFindNext = 13,
  };

  void ReadCurrentUser(int* err);
  void ReadEdits(int* err);
  /// Starts the container at `offset`: the document container (no entry) or a listed one.
  void BeginContainer(int64_t offset, PptListEntry* entry, int* err);
  void ReadContainer(int* err);
  /// Copies the next piece of the container from the stream; false once it is all there.
  bool CopyContainerPiece(int* err);
  /// The next listed container to read, masters before slides; -1 when none is left.
  int NextEntry();
  void ReportPages();
  static int64_t OffsetOf(void* self, uint32_t persist_id);

  _PPT_VIEWER* viewer_ = nullptr;   // held through the base
  StreamWindow main_;               // the "PowerPoint Document" stream, read a piece at a time
  Array<uint8_t> container_bytes_;  // the container being read
  PptEditChain edits_;
  PptSlideLists lists_;
  Owned<_PPT_PAGE_READER> page_reader_;
  StreamWindow pictures_;  // the "Pictures" stream, opened on first use
  bool pictures_opened_ = false;
  HashMap<int32_t, int8_t> pictures_queued_;
  std::span<const uint8_t> container_;  // the body of the container being read
  int container_pos_ = 0;
  int64_t container_body_ = 0;   // where the container's body stands in the stream
  int container_copied_ = 0;     // bytes of it copied so far
  _PPT_SLIDE* slide_ = nullptr;  // the slide or master being read, the viewer's
  int next_entry_ = 0;
};

}  // namespace zq
