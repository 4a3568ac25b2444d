// `_W_DOC`: the reader of Word 97-2003 documents. It reads the file information block and the
// tables of the table stream in header steps, then the main text in slices of at most 400
// characters, filling the Word document model; layout can follow the text as it grows.
// Footnotes, endnotes, comments, headers, footers and text boxes are read with the header steps;
// the drawing group is walked in the first body steps, before the text; pictures and shapes are
// made when layout first meets their characters.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/storage/stream_window.h"
#include "framework/reader/doc_use_storage.h"
#include "word/doc/drawing_reader.h"
#include "word/doc/fib.h"
#include "word/doc/piece_table.h"
#include "word/doc/property_sheets.h"
#include "word/doc/tables_reader.h"
#include "word/doc/text_box_breaks.h"
#include "word/doc/text_reader.h"
#include "word/model/document.h"
#include "word/viewer/word_viewer.h"

namespace zq {

class _IMG_DECODER;
class _W_TXTBOX_READER;

/// Header steps, in the order they run.
enum WDocStep : int {
  kStepFib = 1,
  kStepEncrypted = 2,
  kStepTableStream = 3,
  kStepClx = 4,
  kStepStyles = 5,
  kStepLists = 6,
  kStepSections = 7,
  kStepPapBins = 8,
  kStepChpBins = 9,
  kStepNotes = 10,
  kStepHeaders = 11,
  kStepDop = 12,
  kStepBookmarks = 13,
  kStepComments = 14,
  kStepFonts = 15,
  kStepSummary = 16,
  kStepDrawing = 39,
  kStepText = 40,
};

class _W_DOC final : public _DOC_USE_STORAGE, public _W_SOURCE {
 public:
  /// The reader over a compound file whose root holds "WordDocument" (`entry`).
  static Ref<_W_DOC> New(void* app, _Storage* storage, const _StgPrty& entry, int* err);
  /// The storage filter's opener.
  static Ref<_DOC_READER> Open(void* app, _Storage* storage, _StgPrty* entry, int* err);
  void WORDDocConstruct(_Storage* storage, const _StgPrty& entry, int* err);
  void destruct() override;

  void Reading_Header(int* err) override;
  void Reading_Body(int* err) override;
  void ReadingDone() override;
  void ReadingFail() override;
  bool SupportEncrypt() override { return false; }

  // _W_SOURCE
  bool IsCurrentReading() const override;
  bool NamesFonts() const override { return false; }
  bool IsBrcStyleNone(const _W_BRC& brc) const override { return brc.brcType == 0; }
  /// Whether `run` is the main text's run that still grows.
  bool IsReadingRun(const _W_BASE_CHAR* run) const override;
  /// The footnote or endnote referenced at `cp`; its number and format become the current ones.
  _W_Footnote_Item* NoteOfReference(int cp, bool* endnote) override;
  /// The inline picture of special character `cp`: a picture, or a drawing for a WordArt shape;
  /// none (status 0) when the record holds no picture.
  Ref<_W_SPEC_DRAW_ITEM> CreatePic(_W_SPEC_CHAR* run, int cp, int* err) override;
  /// The floating shape anchored at `cp`; none when no anchor or shape is there.
  Ref<_W_SPEC_DRAW_ITEM> CreateDraw(_W_SPEC_CHAR* run, int cp, int* err) override;
  void NoteImageFailure(int status) override;
  // Shapes ask for their pictures and text.
  void AddImageLoader(int index, int* err) override;
  /// Registers the text-box shape `item` and, when its text lies in a text-box story, queues
  /// the job that lays the text out within width x height; answers the text's first CP or -1.
  int AddTextboxReader(_DRAW_ITEM* item, _TEXT_STYLE* style, int width, int height, int* err) override;
  void ExtendLinkedChains(int* err) override;
  /// The step of a queued text-box job: lays the box out, or queues the chain it begins.
  void TextboxReading(_W_TXTBOX_READER* job, int* err);
  /// The drawings of `shape` placed before its text-box job ran take the size it has now.
  void FitWaitingDrawings(const _DRAW_ITEM* shape);
  int CurrentNoteNumber() const override { return note_number_; }
  int CurrentNoteFormat() const override { return note_format_; }

  /// The document this reader fills.
  _W_DOCUMENT* Document() const { return doc_; }
  int Step() const { return UserFlag(); }

  // What the story readers use.
  /// The "WordDocument" stream, read through windows: text, property pages and blips.
  StreamWindow& MainWindow() { return main_; }
  /// The "WordDocument" stream for the paragraph-mark search, which runs ahead of the text.
  StreamWindow& ScanWindow() { return scan_; }
  const _W_Clx* Clx() const { return clx_.get(); }
  _W_FKP_SHEET* PapSheet() const { return pap_.get(); }
  _W_FKP_SHEET* ChpSheet() const { return chp_.get(); }
  const WStyleChpx& StyleChpx() const { return style_chpx_; }
  /// Where the main (`headers`: the header) text-box story breaks between linked boxes.
  const _W_PLCF_BKD& TextBoxBreaks(bool headers) const {
    return headers ? box_breaks_headers_ : box_breaks_main_;
  }
  /// The "Data" stream, opened on first use; a window over nothing when the file has none.
  StreamWindow& DataWindow(int* err);
  /// The picture of a picture record (`bytes`, the record after its 4-byte length, `size` bytes
  /// in all, of which `bytes` holds the first ones); `position` is where `bytes` starts in the
  /// "Data" stream. None with status 0 when the record holds no picture.
  Ref<_W_SPEC_DRAW_ITEM> CreatePicItem(std::span<const uint8_t> bytes, int64_t position, int64_t size,
                                       int* err);

  static constexpr int kTextSlice = 400;

 private:
  /// Reads table `t` of the table stream into `keep`; `ERR_CORRUPT` when it does not lie there.
  std::span<const uint8_t> TableSlice(const WFcLcb& t, Array<uint8_t>* keep, int* err) const;
  void ReadFib(int* err);
  void ReadTableStream(int* err);
  void ReadClx(int* err);
  void ReadSections(int* err);
  void ReadBins(_W_FKP_SHEET* sheet, const WFcLcb& t, int* err);
  void ReadNotes(int* err);
  void ReadNoteKind(const WFcLcb& ref, const WFcLcb& txt, int story, int* err);
  void ReadHeaders(int* err);
  void ReadDop(int* err);
  void ReadBookmarks(int* err);
  void ReadComments(int* err);
  /// The commented ranges of a file: bookmark starts and ends, taken in turn by the comments
  /// that have a tag.
  struct WCommentRanges {
    std::span<const uint8_t> starts, ends;
    int start_count = 0;  // entries of the start table
    int count = 0;        // usable ranges
    /// Range `i`: its start and end CP, -1 and -1 when there is none.
    void Range(int i, int32_t* start, int32_t* end) const;
  };
  WCommentRanges ReadCommentRanges(Array<uint8_t>* starts, Array<uint8_t>* ends, int* err);
  void BeginText(int* err);
  void ReadText(int* err);
  void AssignSections(bool all);
  void RunStep(int step, int* err);
  void ReleaseStreams();
  void ReadShapeTables(int* err);
  void ReadDrawingStep(int* err);
  /// The picture of the blip-store entry of `length` bytes at `position` of the "Data" stream.
  Ref<_W_PICTURE> CreatePicParse(_W_PICTURE_STYLE* props, int64_t length, int64_t position, int* err);
  /// The decoder job of the blip record at `at` of `window`, which may run to `limit`: the record
  /// is classified from its first bytes and the job reads the rest from the stream itself.
  Ref<_IMG_DECODER> BlipJob(StreamWindow& window, int64_t at, int64_t limit, int id, int* err);
  Ref<_W_SPEC_DRAW_ITEM> CreateDrawParse(_W_PICTURE_STYLE* props, std::span<const uint8_t> container,
                                         _W_PICTURE* picture, int* err);
  /// Places `shape` in a width x height box and queues its pictures and text boxes. `centre`,
  /// when given, receives the offset that centres the shape's first placed box in the box; a
  /// floating shape (`centre` given) then grows to fit its text where it asks to.
  void PrepareShape(_DRAW_BASE* shape, int width, int height, int* err, int (*centre)[2] = nullptr);
  /// A chain of linked boxes being followed: the ids of the boxes it has so far.
  struct WOpenChain {
    static constexpr int kMaxBoxes = 64;
    int ids[kMaxBoxes] = {};
    int count = 0;
  };
  enum class WLinkedStep : uint8_t { kWaiting, kEnded };
  /// Queues the chain that begins with box `head` (inner size width x height) over the story's
  /// paragraphs first..last, with the boxes after it that are known.
  void CreateLinkedAligner(_DRAW_ITEM* head, int width, int height, _W_BASE_PARA* first, _W_BASE_PARA* last,
                           int* err);
  /// Adds to `chain` the boxes that follow it and are known; kEnded when the chain has all.
  WLinkedStep ExtendLinkedChain(WOpenChain* chain, WTextBoxShapes& shapes, int* err);

  _W_DOCUMENT* doc_ = nullptr;  // the viewer's
  Owned<_W_FIB> fib_;
  Owned<_W_Clx> clx_;
  Owned<_W_FKP_SHEET> pap_, chp_;
  WStyleChpx style_chpx_;
  StreamWindow main_, scan_, data_;
  Ref<_Stream> table_;
  Array<uint8_t> dgg_bytes_;  // the drawing group, while its steps run
  bool data_opened_ = false;
  Owned<_W_TEXT_READER> readers_[kStoryCount];
  _W_BASE_PARA* assigned_ = nullptr;  // the last main-text node given to a section
  int section_ = 0;
  int note_number_ = 1;
  int note_format_ = 0;
  bool align_started_ = false;
  bool in_step_ = false;
  bool release_pending_ = false;
  // Shapes.
  Owned<_W_DggInfo> dgg_;
  WFspaTable fspa_main_, fspa_headers_;
  WTextBoxTable boxes_main_, boxes_headers_;
  _W_PLCF_BKD box_breaks_main_, box_breaks_headers_;
  HashMap<int32_t, int8_t> blips_queued_;
  // Text boxes whose job is queued, by shape id: the text's extent once a shape grew to fit it,
  // else -1.
  HashMap<int32_t, int32_t> boxes_queued_;
  // Drawings placed while their shape's text box waits for its job: they take the size the shape
  // grows to when the job runs, inside a loading turn, so drawings of finished pages only read.
  Array<Ref<_W_DRAW>> drawings_waiting_;
  Array<WOpenChain> chains_;  // linked chains still waiting for boxes
};

}  // namespace zq
