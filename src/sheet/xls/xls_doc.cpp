#include "sheet/xls/xls_doc.h"

#include <algorithm>

#include "base/limits.h"
#include "drawing/records/blip_store.h"
#include "graphics/image/image_loader.h"
#include "sheet/xls/drawing_reader.h"

namespace zq {

namespace {

constexpr int kBofSize = 8;
constexpr int kBiff5Version = 0x0500;
constexpr int kBiff8Version = 0x0600;
/// Sheets with more rows than this are laid out while they are still read.
constexpr int kRowsBeforeLayout = 50;

struct Bof {
  int version = 0;
  int type = 0;
};

bool IsBof(int id) { return (id & 0xFF) == 0x09; }

/// The layout generation of a BOF version.
int BiffOf(int version) {
  return version == kBiff5Version                          ? kBiff7
         : version == kBiff8Version || (version >> 8) == 6 ? kBiff8
                                                           : kBiff7;
}

}  // namespace

Ref<_DOC_READER> _XLS_DOC::Open(void* app, _Storage* storage, _StgPrty* entry, int* err) {
  if (!entry) return Fail(err, ERR_FAILED, Ref<_DOC_READER>());
  Ref<_XLS_DOC> reader = New(app, storage, *entry, err);
  return Ref<_DOC_READER>(reader.get());
}

Ref<_XLS_DOC> _XLS_DOC::New(void* app, _Storage* storage, const _StgPrty& entry, int* err) {
  Ref<_XLS_DOC> reader = Make<_XLS_DOC>(app, err);
  if (*err) return nullptr;
  reader->XLSDocConstruct(storage, entry, err);
  if (*err) return nullptr;
  return reader;
}

void _XLS_DOC::XLSDocConstruct(_Storage* storage, const _StgPrty& entry, int* err) {
  *err = ERR_OK;
  records_.SetApp(app());
  record_.breaks.SetApp(app());
  record_.pieces.SetApp(app());
  record_.drawing.SetApp(app());
  read_entries_.SetApp(app());
  pictures_queued_.SetApp(app());
  hf_drawing_.SetApp(app());
  UseStorageConstruct(err);
  if (*err) return;
  SetStorage(storage);
  OpenMainStream(entry, err);
  if (*err) return;
  // Kept after reading: picture jobs read their data from the stream.
  stream_ = _XLS_STREAM::New(app(), MainStream(), err);
  if (*err) return;
  pictures_ = _X_PIC_LOADER::New(app(), stream_.get(), err);
  if (*err) return;
  context_.pictures = pictures_.get();
  Ref<_XLS_VIEWER> viewer = _XLS_VIEWER::New(app(), err);
  if (*err) return;
  SetViewer(viewer.get());
  viewer_ = viewer.get();
  book_ = viewer_->Workbook();
  context_.book = book_;
  context_.viewer = viewer_;
  BeginHeader();
  Set_User_Flag(kStepBof);
}

void _XLS_DOC::destruct() {
  chart_.reset();  // a chart's drawing walk holds the viewer, and so does a sheet's
  walker_.reset();
  sheet_reader_.reset();
  sheet_ = nullptr;
  book_ = nullptr;
  viewer_ = nullptr;
  _DOC_USE_STORAGE::destruct();
}

void _XLS_DOC::Reading_Header(int* err) {
  *err = ERR_OK;
  switch (UserFlag()) {
    case kStepBof:
      ReadDocBOF(err);
      if (*err) return ReadingFail();
      return Set_User_Flag(kStepSummary);
    case kStepSummary: {
      // Properties are optional: neither damage nor a shortage there keeps the workbook shut.
      int ignored = ERR_OK;
      ReadSummary(&ignored);
      BeginBody();
      return Set_User_Flag(kStepRecords);
    }
    default:
      return;
  }
}

void _XLS_DOC::ReadDocBOF(int* err) {
  records_.Open(stream_.get(), err);
  if (*err) return;
  if (!records_.Read(&record_, err)) return Fail(err, *err ? *err : ERR_UNKNOWN_FORMAT);
  const int id = record_.id;
  const int generation = id >> 8;
  if (!IsBof(id) || generation > 8) return Fail(err, ERR_UNKNOWN_FORMAT);
  if (generation == 0 || generation == 2 || generation == 4) return Fail(err, ERR_OLD_FILE_VERSION);
  if (generation != 8) return Fail(err, ERR_UNKNOWN_FORMAT);
  bof_marker_ = generation;
  ByteCursor in = record_.Body();
  if (!in.Has(kBofSize)) return Fail(err, ERR_CORRUPT);
  const int version = in.U16();
  const int type = in.U16();
  context_.biff = BiffOf(version);
  // The globals come first; a stream that starts with anything else (another program's data,
  // such as a charting applet's substream of type 0x8000) is read as one skipped substream,
  // then the walk goes on: a workbook after it shows, and a stream with nothing after it ends
  // without a sheet, which the host sees as a damaged file.
  globals_met_ = type == SUBSTREAM_GLOBALS;
  part_ = globals_met_ ? Part::kGlobals : Part::kSkip;
  depth_ = 0;
}

void _XLS_DOC::Reading_Body(int* err) {
  *err = ERR_OK;
  if (UserFlag() != kStepRecords) {
    ReadingFail();
    return Fail(err, ERR_FAILED);
  }
  ReadRecords(err);
  if (*err) ReadingFail();
}

void _XLS_DOC::ReadRecords(int* err) {
  const size_t from = records_.Next();
  ReadRecordsUpToBudget(err);
  AddProcessedBytes(static_cast<int64_t>(records_.Next() - from));
}

void _XLS_DOC::ReadRecordsUpToBudget(int* err) {
  int budget = kStepBudget;
  if (ending_chart_ && !EndChart(err)) return;
  // A sheet's end goes on in this step; no record is read until its drawings are walked.
  if (sheet_end_ != SheetEnd::kNone) {
    budget -= SheetEndSlices(budget, err);
    if (*err || sheet_end_ != SheetEnd::kNone) return;
  }
  // The shared strings go on in this step; no record is read until they are done, so the
  // table's record stays in place.
  if (strings_.Pending()) {
    budget -= strings_.Step(book_, budget, err);
    if (*err || strings_.Pending()) return;
  }
  while (budget > 0 && !*err && sheet_end_ == SheetEnd::kNone) {
    if (!records_.Read(&record_, err)) {
      if (*err) return;
      return ReadingDone();  // the end of the stream
    }
    budget -= 4 + static_cast<int>(record_.body.size());
    if (part_ == Part::kBetween) {
      if (record_.id == 0) return ReadingDone();  // zero padding after the last substream
      BeginSubstream(record_, err);
      if (part_ == Part::kBetween) return;  // reading has ended
      continue;
    }
    if (record_.id == BIFF_BOF) {
      // A substream inside this one: an embedded chart is read by its reader, anything else
      // (another program's, or one whose BOF is cut short) is passed over to its end, so it
      // costs only itself.
      if (++depth_ > limits::kSubstreamDepth) return Fail(err, ERR_CORRUPT);
      if (chart_) {
        ToChart(err);
      } else if (depth_ == 1 && part_ == Part::kSheet) {
        BeginChart(record_, true, err);
      }
      continue;
    }
    if (record_.id == BIFF_EOF) {
      if (chart_ && depth_ == chart_depth_) {
        ending_chart_ = true;
        if (depth_ > 0) --depth_;
        if (!EndChart(err)) return;
        continue;
      }
      if (chart_) {
        ToChart(err);
      }
      if (depth_ > 0) {
        --depth_;
        continue;
      }
      EndSubstream(err);
      continue;
    }
    if (depth_ == 0 && ReadSheetPictureRecord(err)) continue;
    if (chart_) {
      ToChart(err);
      continue;
    }
    if (depth_ > 0) continue;
    if (part_ == Part::kGlobals && record_.id == BIFF_SST) {
      if (context_.biff < kBiff8) continue;
      strings_.Begin(book_, record_.Cursor(), err);
      if (!*err) strings_.Step(book_, kFirstStringsSlice, err);
      if (*err || strings_.Pending()) return;
    } else if (part_ == Part::kGlobals) {
      ReadGlobalsRecord(&context_, record_, err);
    } else if (part_ == Part::kSheet && sheet_reader_) {
      ReadSheetRecord(err);
    }
  }
}

void _XLS_DOC::ReadSheetRecord(int* err) {
  // Pages drawn while the sheet is read show its gridlines and headings as they were: a window
  // record that changes them has those pages drawn again.
  const bool window = record_.id == BIFF_WINDOW2 && sheet_;
  const bool grid = window && book_->ShowGrid(sheet_);
  const bool headings = window && book_->ShowHeadings(sheet_);
  sheet_reader_->ParseRecord(record_, err);
  if (window && !*err && (grid != book_->ShowGrid(sheet_) || headings != book_->ShowHeadings(sheet_)))
    viewer_->RedrawBegun();
  if (!*err && !layout_started_ && sheet_ && sheet_->RowCount() > kRowsBeforeLayout) StartLayout(err);
}

void _XLS_DOC::BeginSubstream(const BiffRecord& bof, int* err) {
  ByteCursor in = bof.Body();
  if (!IsBof(bof.id) || (bof.id >> 8) != bof_marker_ || !in.Has(kBofSize)) return ReadingFail();
  const int version = in.U16();
  const int type = in.U16();
  depth_ = 0;
  hf_drawing_.Clear();
  in_sheet_ = false;
  // A substream of another version or type is another program's data kept between the sheets
  // (charting applets write version 0x0580, type 0x8000): it is passed over to its end, and
  // the sheets after it are read.
  if ((version != kBiff5Version && version != kBiff8Version) || !IsKnownSubstream(type)) {
    part_ = Part::kSkip;
    return;
  }
  // A further globals substream is read as the first was: its sheet entries name the sheets
  // that follow it.
  if (type == SUBSTREAM_GLOBALS) {
    if (!globals_met_) context_.biff = BiffOf(version);
    globals_met_ = true;
    part_ = Part::kGlobals;
    return;
  }
  if (type == SUBSTREAM_WORKSHEET || type == SUBSTREAM_CHART) {
    _X_SHEET_INFO* entry = EntryAt(bof.start, type == SUBSTREAM_CHART);
    if (!entry) return Fail(err, ERR_FAILED);
    Ref<_Xls_Sheet> sheet = book_->NewSheet(
        entry, type == SUBSTREAM_CHART ? _Xls_Sheet::kChartSheet : _Xls_Sheet::kWorksheet, err);
    if (!sheet) return;
    sheet_ = sheet.get();
    in_sheet_ = true;
    if (type == SUBSTREAM_WORKSHEET) {
      sheet_reader_ = XlsSheetReader::New(app(), &context_, sheet_, ++worksheets_, err);
      if (*err) return;
      part_ = Part::kSheet;
      return;
    }
    BeginChart(bof, false, err);  // a chart sheet
  }
  part_ = Part::kSkip;  // macro sheets, modules, workspaces and charts without a reader
}

void _XLS_DOC::BeginChart(const BiffRecord& bof, bool embedded, int* err) {
  chart_.reset();
  const XlsChartHooks& hooks = CurrentXlsChartHooks();
  ByteCursor in = bof.Body();
  in.Skip(2);
  if (!hooks.make_reader || !sheet_ || !in.Has(2) || in.U16() != SUBSTREAM_CHART) return;
  int step = ERR_OK;
  chart_slot_ = embedded;
  chart_ = hooks.make_reader(app(), context_, sheet_, embedded, &step);
  chart_depth_ = depth_;
  ChartStatus(step, err);
}

void _XLS_DOC::ToChart(int* err) {
  int step = ERR_OK;
  chart_->ParseRecord(record_, &step);
  ChartStatus(step, err);
}

bool _XLS_DOC::EndChart(int* err) {
  int step = ERR_OK;
  if (!chart_->FinishStep(&step) && !step) return false;
  ending_chart_ = false;
  Ref<_DRAW_CHART> chart = step ? nullptr : chart_->Finish(&step);
  chart_.reset();
  if (chart && !step) {
    sheet_->AddChart(std::move(chart), &step);
    if (!step) chart_slot_ = false;
  } else if (!step && chart_slot_) {
    sheet_->AddEmptyChart(&step);  // a chart that ended with nothing to show keeps its number too
    chart_slot_ = false;
  }
  ChartStatus(step, err);
  if (chart_depth_ == 0 && !*err) EndSubstream(err);  // a chart sheet's
  return true;
}

void _XLS_DOC::ChartStatus(int step, int* err) {
  if (!step) return;
  // A damaged chart loses itself; its remaining records are passed over. An embedded one keeps
  // its number, empty, so that the charts after it are drawn in their own frames.
  chart_.reset();
  if (chart_slot_ && sheet_ && step != ERR_NO_MEMORY) {
    int kept = ERR_OK;
    sheet_->AddEmptyChart(&kept);
    if (kept) step = kept;
  }
  chart_slot_ = false;
  if (step == ERR_NO_MEMORY) *err = step;
}

void _XLS_DOC::EndSubstream(int* err) {
  chart_.reset();
  // Layout starts once the globals are read, before any sheet exists.
  if (part_ == Part::kGlobals) {
    IndexPictures(err);
    if (!*err) StartLayout(err);
    if (*err) return;
  }
  sheet_end_ = SheetEnd::kDrawing;
  BeginSheetEndWalk(err);
}

std::span<const uint8_t> _XLS_DOC::SheetEndData() const {
  if (sheet_end_ == SheetEnd::kDrawing)
    return part_ == Part::kSheet && sheet_reader_ ? sheet_reader_->Drawing() : std::span<const uint8_t>();
  return sheet_end_ == SheetEnd::kHeaderPictures ? hf_drawing_.Span() : std::span<const uint8_t>();
}

void _XLS_DOC::BeginSheetEndWalk(int* err) {
  while (sheet_end_ != SheetEnd::kNone && !walker_ && !*err) {
    if (!SheetEndData().empty() && sheet_) {
      int step = ERR_OK;
      if (sheet_end_ == SheetEnd::kDrawing) {
        walker_ = _XLS_DRAW_READER::New(app(), this, viewer_, sheet_, worksheets_, &step);
      } else {
        Owned<_XLS_HF_DRAW_READER> pictures = _XLS_HF_DRAW_READER::New(app(), this, viewer_, sheet_, &step);
        walker_ = Owned<_XLS_DRAW_READER>(pictures.release());
      }
      if (walker_ && !step) walker_->BeginWalk(viewer_, &step);
      if (!step && walker_) return;
      EndSheetEndPhase(step, err);
      continue;
    }
    EndSheetEndPhase(ERR_OK, err);
  }
  if (sheet_end_ == SheetEnd::kNone) FinishSheet();
}

void _XLS_DOC::EndSheetEndPhase(int step, int* err) {
  walker_.reset();
  // A damaged drawing loses what was not finished; the sheet stays.
  if (step == ERR_NO_MEMORY) *err = step;
  sheet_end_ = sheet_end_ == SheetEnd::kDrawing ? SheetEnd::kHeaderPictures : SheetEnd::kNone;
}

int _XLS_DOC::SheetEndSlices(int budget, int* err) {
  int used = 0;
  while (sheet_end_ != SheetEnd::kNone && used < budget && !*err) {
    const std::span<const uint8_t> data = SheetEndData();
    const int from = walker_->WalkPosition();
    int step = ERR_OK;
    const bool more = walker_->WalkSlice(data, &step);
    // Charged by the data walked, and at least a byte, so the budget always runs out.
    const int to = more ? walker_->WalkPosition() : static_cast<int>(data.size());
    used += std::max(1, to - from);
    if (more && !step) continue;
    EndSheetEndPhase(step, err);
    BeginSheetEndWalk(err);
  }
  return used;
}

void _XLS_DOC::FinishSheet() {
  walker_.reset();
  sheet_end_ = SheetEnd::kNone;
  hf_drawing_.Free();
  CompleteSheet();
  sheet_reader_.reset();
  part_ = Part::kBetween;
}

bool _XLS_DOC::ReadSheetPictureRecord(int* err) {
  // The picture data follows a future-record header (id, flags, reserved) and a flags word
  // (drawing, drawing group, continued); records too short for it carry no picture, and
  // cost nothing else.
  constexpr int kHeaderFooterFixed = 14;
  // A substream passed over (a macro sheet, another program's data) has no sheet of its own:
  // its pictures are not the previous sheet's.
  const bool in_sheet = sheet_ && in_sheet_ && part_ != Part::kGlobals;
  if (record_.id == BIFF_BITMAP) {
    if (!in_sheet) return false;
    AddSheetBackground(record_, err);
    return true;
  }
  if (record_.id != BIFF_HFPICTURE || context_.biff < kBiff8 || (!in_sheet && part_ != Part::kGlobals))
    return false;
  if (record_.body.size() <= static_cast<size_t>(kHeaderFooterFixed)) return true;
  if (in_sheet) {
    hf_drawing_.Append(record_.body.subspan(kHeaderFooterFixed), err);
    return true;
  }
  if (!hf_pictures_)
    hf_pictures_ = _X_PIC_LOADER::New(app(), stream_.get(), err, _X_PIC_LOADER::kHeaderFooterFirstId);
  if (hf_pictures_) hf_pictures_->AddDataBlock(record_.pieces.Span(), kHeaderFooterFixed, err);
  return true;
}

_X_SHEET_INFO* _XLS_DOC::EntryAt(uint32_t position, bool chart) {
  const int count = book_->SheetEntryCount();
  if (read_entries_.Size() < count) {
    int ignored = ERR_OK;
    const int from = read_entries_.Size();
    read_entries_.Resize(count, &ignored);
    if (ignored) return nullptr;
    for (int i = from; i < count; ++i) read_entries_[i] = 0;
  }
  int found = -1;
  for (int i = 0; i < count && found < 0; ++i) {
    if (!read_entries_[i] && book_->SheetEntry(i)->stream_offset == position) found = i;
  }
  const int want = chart ? _X_SHEET_INFO::kChart : _X_SHEET_INFO::kWorksheet;
  for (int i = 0; i < count && found < 0; ++i) {
    if (!read_entries_[i] && book_->SheetEntry(i)->kind == want) found = i;
  }
  if (found < 0) return nullptr;
  read_entries_[found] = 1;
  return book_->SheetEntry(found);
}

void _XLS_DOC::CompleteSheet() {
  if (!sheet_) return;
  sheet_->SetComplete();
  sheet_ = nullptr;
}

void _XLS_DOC::StartLayout(int* err) {
  if (layout_started_ || !viewer_) return;
  layout_started_ = true;
  int status = ERR_OK;
  viewer_->AlignStart(&status);  // a viewer without layout draws nothing yet
  // Without its layout job a workbook would end loading with no page and no word why.
  if (status & ERR_NO_MEMORY) {
    layout_started_ = false;
    *err = status;
  }
}

void _XLS_DOC::ReadingFail() {
  // What was read stays viewable: the sheet being read is complete as it stands.
  EndReading();
  _DOC_USE_STORAGE::ReadingFail();
}

void _XLS_DOC::ReadingDone() {
  EndReading();
  _DOC_USE_STORAGE::ReadingDone();
}

void _XLS_DOC::EndReading() {
  chart_.reset();
  ending_chart_ = false;
  walker_.reset();
  sheet_end_ = SheetEnd::kNone;
  CompleteSheet();
  sheet_reader_.reset();
  // The stream's bytes are not needed any more: their memory goes to layout and drawing.
  strings_.End();
  record_.body = {};
  records_.Close();
  int status = ERR_OK;
  StartLayout(&status);  // the last chance: a shortage here leaves the workbook without pages
}

// ---- pictures --------------------------------------------------------------------------------

void _XLS_DOC::IndexPictures(int* err) {
  // Once: the store's ids stand, and later drawing-group records are out of place.
  if (!context_.pictures) return;
  context_.pictures = nullptr;
  // A damaged store keeps the entries read before the damage; the workbook reads on, and the
  // pictures it lost show in the image state when their shapes ask for them.
  for (_X_PIC_LOADER* store : {pictures_.get(), hf_pictures_.get()}) {
    if (!store || !store->HasData()) continue;
    int step = ERR_OK;
    store->Parse(&step);
    if (step == ERR_NO_MEMORY) return Fail(err, step);
  }
}

void _XLS_DOC::AddImageLoader(int blip_id, int* err) {
  *err = ERR_OK;
  if (!viewer_ || pictures_queued_.Find(blip_id)) return;
  const _X_PIC_LOADER* store =
      blip_id >= _X_PIC_LOADER::kHeaderFooterFirstId ? hf_pictures_.get() : pictures_.get();
  const int64_t blip_size = store ? int64_t{store->EntryLength(blip_id)} - _X_PIC_LOADER::kEntryFixed : 0;
  // The blip record's first bytes tell the picture's kind and where its data starts; the job
  // then reads the data from the stream as it decodes.
  constexpr int kPeek = 512;
  uint8_t peek[kPeek];
  const int32_t peeked =
      blip_size > 0 ? store->ReadEntry(blip_id, _X_PIC_LOADER::kEntryFixed, peek,
                                       static_cast<int32_t>(std::min<int64_t>(blip_size, kPeek)), err)
                    : 0;
  if (*err == ERR_NO_MEMORY) return;
  *err = ERR_OK;
  BlipType type;
  if (peeked < 8 || !TestBlipType(std::span<const uint8_t>(peek, static_cast<size_t>(peeked)), true, &type) ||
      !ImageLoader()) {
    viewer_->AddImageState(IMAGE_STATE_PICTURE_FAILED);
    return;
  }
  // The picture runs to the blip record's end, or to the entry's end where that comes first.
  const int64_t record =
      std::min<int64_t>(ByteCursor(std::span<const uint8_t>(peek + 4, 4)).U32(), blip_size - 8);
  const int64_t size = record + 8 - type.offset;
  pictures_queued_.Put(blip_id, 1, err);
  if (*err) return;
  Ref<_IMG_DECODER> job;
  if (size <= 0) {
    job = _IMG_DECODER::New(app(), viewer_->Images(), blip_id, type.kind, std::span<const uint8_t>(), err);
  } else {
    Ref<_X_PIC_Strm_Reader> source =
        store->EntryReader(blip_id, static_cast<int32_t>(_X_PIC_LOADER::kEntryFixed + type.offset),
                           static_cast<int32_t>(size), err);
    if (*err) return;
    job = _IMG_DECODER::New(app(), viewer_->Images(), blip_id, type.kind, source.get(), err);
  }
  if (*err) return;
  Ref<_IMG_PARSE_ITEM> item = _IMG_PARSE_ITEM::New(app(), job.get(), err);
  if (!*err) ImageLoader()->AddItem(item.get(), err);
}

int _XLS_DOC::AddTextboxReader(_DRAW_ITEM*, _TEXT_STYLE*, int, int, int* err) {
  *err = ERR_OK;
  return -1;
}

void _XLS_DOC::AddSheetBackground(const BiffRecord& bitmap, int* err) {
  constexpr int kBitmapFormat = 9;
  constexpr int kHeader = 8;  // format, reserved, data size
  ByteCursor in = bitmap.Body();
  if (!sheet_ || !viewer_ || !viewer_->Drawings() || !in.Has(kHeader)) return;
  const int format = in.U16();
  in.Skip(2);
  const int64_t size = in.U32();
  // Other formats are not drawn; the picture must lie whole in the record.
  if (format != kBitmapFormat || size <= 0 || size + 7 >= static_cast<int64_t>(bitmap.body.size())) return;
  if (!ImageLoader()) return;
  const int id = next_background_;
  if (id == INT32_MIN) return;
  // The job reads the picture from the stream as it decodes, through the record's pieces.
  Ref<_XLS_DATA_READER> pieces = _XLS_DATA_READER::New(app(), stream_.get(), err);
  if (*err) return;
  pieces->AddPieces(bitmap.pieces.Span(), 0, err);
  if (*err) return;
  Ref<_X_PIC_Strm_Reader> source =
      _X_PIC_Strm_Reader::New(app(), pieces.get(), kHeader, static_cast<int32_t>(size), err);
  if (*err) return;
  Ref<_XLS_BACKGROUND_DECODER> job =
      _XLS_BACKGROUND_DECODER::New(app(), viewer_->Images(), id, source.get(), err);
  if (*err) return;
  Ref<_IMG_PARSE_ITEM> item = _IMG_PARSE_ITEM::New(app(), job.get(), err);
  if (*err) return;
  _XLS_SHEET_DRAWINGS* drawings = viewer_->Drawings()->Get(sheet_, err);
  if (!drawings) return;
  ImageLoader()->AddItem(item.get(), err);
  if (*err) return;
  --next_background_;
  drawings->SetBackgroundImage(id);
}

}  // namespace zq
