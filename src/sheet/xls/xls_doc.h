// `_XLS_DOC`: the reader of binary workbooks (BIFF5/7 in a "Book" stream, BIFF8 in a
// "Workbook" stream). The stream is a chain of substreams, each from a BOF to its EOF: the
// workbook globals first, then one per sheet. Steps read records up to a byte budget, so the
// first sheet can be shown while later ones are still read. Encrypted and write-reserved
// workbooks and those older than BIFF5 are refused with a status.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "framework/reader/doc_use_storage.h"
#include "sheet/viewer/xls_viewer.h"
#include "sheet/xls/biff_records.h"
#include "sheet/xls/biff_strings.h"
#include "sheet/xls/chart_hooks.h"
#include "sheet/xls/drawing_reader.h"
#include "sheet/xls/globals_reader.h"
#include "sheet/xls/picture_store.h"
#include "sheet/xls/sheet_reader.h"

namespace zq {

class _XLS_DOC final : public _DOC_USE_STORAGE {
 public:
  static constexpr std::u16string_view c_Excel_Workbook = u"Workbook";
  static constexpr std::u16string_view c_Excel_Book = u"Book";
  /// Bytes of records one body step reads (headers included), so that the loading thread's
  /// turns stay short; a record that begins inside the budget is read whole.
  static constexpr int kStepBudget = 8192;
  /// The bytes of shared strings read in the step of their record.
  static constexpr int kFirstStringsSlice = 1024;

  /// The reader over a compound file whose root holds the workbook stream `entry`.
  static Ref<_XLS_DOC> New(void* app, _Storage* storage, const _StgPrty& entry, int* err);
  /// The storage filter's opener.
  static Ref<_DOC_READER> Open(void* app, _Storage* storage, _StgPrty* entry, int* err);
  void XLSDocConstruct(_Storage* storage, const _StgPrty& entry, int* err);
  void destruct() override;

  void Reading_Header(int* err) override;
  void Reading_Body(int* err) override;
  /// Both ends of reading (stopping included) keep what was read: the sheet being read is
  /// complete as it stands, and layout goes on.
  void ReadingFail() override;
  void ReadingDone() override;
  /// Shapes ask for the picture with blip id `blip_id` here: a picture job is queued once per
  /// picture. A picture the store lacks, or one whose data is not recognised, is noted in the
  /// viewer's image state and leaves the shape without it.
  void AddImageLoader(int blip_id, int* err) override;
  /// Shapes' texts come with their text-object records, not from a text reader: a shape
  /// asking for one is no failure.
  int AddTextboxReader(_DRAW_ITEM* item, _TEXT_STYLE* style, int width, int height, int* err) override;

  _X_WORKBOOK* Book() const { return book_; }
  _XLS_VIEWER* XlsViewer() const { return viewer_; }
  /// 7 for BIFF5/7, 8 for BIFF8; 0 before the first BOF.
  int Biff() const { return context_.biff; }
  int CodePage() const { return context_.codepage; }
  /// The workbook's picture index; empty before the globals end.
  const _X_PIC_LOADER* Pictures() const { return pictures_.get(); }

 private:
  enum Step : int { kStepBof = 1, kStepSummary = 2, kStepRecords = 4 };
  /// What the reader is inside.
  enum class Part { kBetween, kGlobals, kSheet, kSkip };

  void ReadDocBOF(int* err);
  void ReadRecords(int* err);
  void ReadRecordsUpToBudget(int* err);
  /// A record of a worksheet.
  void ReadSheetRecord(int* err);
  /// A BOF between substreams: the next substream's reader.
  void BeginSubstream(const BiffRecord& bof, int* err);
  void EndSubstream(int* err);
  /// The follow-up work of a sheet's end, after its EOF: its drawing, then its header and
  /// footer pictures, each walked a slice at a time in the steps that follow; then the sheet is
  /// complete.
  enum class SheetEnd { kNone, kDrawing, kHeaderPictures };
  /// Starts the walk of the current phase, passing over phases without data; completes the
  /// sheet when none is left.
  void BeginSheetEndWalk(int* err);
  /// Walks slices up to `budget` bytes of drawing data; the bytes walked.
  int SheetEndSlices(int budget, int* err);
  std::span<const uint8_t> SheetEndData() const;
  void EndSheetEndPhase(int step, int* err);
  void FinishSheet();
  /// Header and footer pictures and background pictures, of worksheets and chart sheets alike;
  /// true when the record was one of them.
  bool ReadSheetPictureRecord(int* err);
  /// Chart substreams: a reader from the chart hooks takes their records.
  void BeginChart(const BiffRecord& bof, bool embedded, int* err);
  void ToChart(int* err);
  /// A slice of the chart's end; false while slices remain, which later steps serve before
  /// they read another record. The chart joins its sheet at the last slice, and a chart
  /// sheet's substream ends there.
  bool EndChart(int* err);
  void ChartStatus(int step, int* err);
  /// The entry of the sheet whose BOF starts at `position`; else the next entry not read yet
  /// of that kind, so a workbook whose sheet offsets are off still shows its sheets.
  _X_SHEET_INFO* EntryAt(uint32_t position, bool chart);
  void CompleteSheet();
  /// What both ends of reading do.
  void EndReading();
  /// Starts layout once. A shortage leaves it to start at the next call and is reported.
  void StartLayout(int* err);
  /// The end of the globals: the drawing group's pictures are indexed.
  void IndexPictures(int* err);
  /// A BITMAP record of the sheet being read: the sheet's background picture.
  void AddSheetBackground(const BiffRecord& bitmap, int* err);

  _XLS_VIEWER* viewer_ = nullptr;  // held through the base
  _X_WORKBOOK* book_ = nullptr;    // the viewer's
  BiffRecordReader records_;
  BiffRecord record_;
  XlsReadContext context_;
  Part part_ = Part::kBetween;
  int depth_ = 0;  // nested substreams inside the current one
  int bof_marker_ = 0;
  bool globals_met_ = false;    // the generation of string and record layouts is the globals'
  SharedStringReader strings_;  // the shared-string table, while its slices are read
  Owned<XlsSheetReader> sheet_reader_;
  Owned<XlsChartReader> chart_;
  int chart_depth_ = 0;          // the nesting depth of the chart's own records
  bool ending_chart_ = false;    // the chart's EOF was read; its end is being served in slices
  bool chart_slot_ = false;      // an embedded chart began and has not taken its number yet
  _Xls_Sheet* sheet_ = nullptr;  // the sheet being read
  bool in_sheet_ = false;        // the current substream is `sheet_`'s own, not one passed over
  Array<uint8_t> read_entries_;  // per sheet entry: its substream was met
  SheetEnd sheet_end_ = SheetEnd::kNone;
  Owned<_XLS_DRAW_READER> walker_;  // the walk of the current phase of a sheet's end
  bool layout_started_ = false;
  int worksheets_ = 0;  // worksheets met, numbering their text objects
  Ref<_XLS_STREAM> stream_;
  Ref<_X_PIC_LOADER> pictures_;
  Ref<_X_PIC_LOADER> hf_pictures_;  // made by the first header/footer picture record
  Array<uint8_t> hf_drawing_;       // the sheet's header and footer drawing
  HashMap<int, int8_t> pictures_queued_;
  /// Background pictures take ids below 0 (-2, -3, ...), which blip ids never meet.
  int next_background_ = -2;
};

}  // namespace zq
