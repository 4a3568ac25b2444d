// Pictures and shapes of .doc files: inline pictures from their records in the "Data" stream,
// floating shapes from their anchors and the drawing group, the pictures of the blip store and
// the text of text boxes. Objects are made when layout first meets their characters.
#include <algorithm>

#include "base/numbers/saturate.h"
#include "base/storage/stream_data_reader.h"
#include "drawing/model/shape_type.h"
#include "drawing/records/blip_store.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/shape_styles.h"
#include "drawing/style/text_style.h"
#include "graphics/image/decoder.h"
#include "graphics/image/image_registry.h"
#include "word/doc/doc_reader.h"
#include "word/doc/sprm.h"
#include "word/pages/block_layout.h"

namespace zq {
namespace {

constexpr uint16_t kShapeContainer = 0xF004;
constexpr uint16_t kBlipStoreEntry = 0xF007;
constexpr int kFbseSize = 36;
constexpr int kPicfMinHeader = 68;
constexpr int kMmShape = 0x64;  // the record's mapping mode: an inline shape
/// Inline picture ids carry this bit, so that they never meet blip store indexes.
constexpr uint32_t kInlinePictureId = 0x80000000u;
constexpr int kWordArtFirst = 136, kWordArtLast = 175;
constexpr int kPicfPeek = 4096;  // bytes of a picture record read to find its parts
constexpr int kBlipPeek = 1024;  // bytes of a blip record read to classify it

void ReadPictureFields(_W_DOCUMENT* doc, std::span<const uint8_t> bytes, _W_PICTURE_STYLE* props, int* err) {
  // From the record after its length: header size, metafile header, inner header, picture
  // size, scale, crops and the four borders.
  ByteCursor in(bytes);
  in.Seek(2);
  props->mm = in.I16();
  props->xExt = in.I16();
  props->yExt = in.I16();
  props->hMF = in.I16();
  in.Seek(24);
  props->dxaGoal = in.I16();
  props->dyaGoal = in.I16();
  props->mx = in.U16();
  props->my = in.U16();
  props->dxaCropLeft = in.I16();
  props->dyaCropTop = in.I16();
  props->dxaCropRight = in.I16();
  props->dyaCropBottom = in.I16();
  props->flags = in.U8();
  // A scale of 0 is read as 100 percent.
  if (props->mx <= 0) props->mx = 1000;
  if (props->my <= 0) props->my = 1000;
  constexpr size_t kBordersAt = 42, kBorderSize = 4;
  for (size_t side = 0; side < 4 && !*err; ++side) {
    const size_t at = kBordersAt + side * kBorderSize;
    if (at + kBorderSize > bytes.size()) break;
    props->brc[side] = _W_SPRM::AddBrc80(doc, bytes.subspan(at, kBorderSize), err);
  }
}

}  // namespace

// ---- tables and the drawing group ------------------------------------------------------------

void _W_DOC::ReadShapeTables(int* err) {
  *err = ERR_OK;
  fspa_main_.SetApp(app());
  fspa_headers_.SetApp(app());
  boxes_main_.SetApp(app());
  boxes_headers_.SetApp(app());
  blips_queued_.SetApp(app());
  // A damaged table loses its shapes, never the text.
  int status = ERR_OK;
  struct Plc {
    const WFcLcb* where;
    int what;
  };
  box_breaks_main_.SetApp(app());
  box_breaks_headers_.SetApp(app());
  const Plc plcs[] = {{&fib_->plcSpaMom, 0},      {&fib_->plcSpaHdr, 1},   {&fib_->plcftxbxTxt, 2},
                      {&fib_->plcfHdrtxbxTxt, 3}, {&fib_->plcftxbxBkd, 4}, {&fib_->plcfTxbxHdrBkd, 5}};
  for (const Plc& plc : plcs) {
    if (plc.where->Empty()) continue;
    Array<uint8_t> keep;
    std::span<const uint8_t> bytes = TableSlice(*plc.where, &keep, &status);
    if (status == ERR_NO_MEMORY) return Fail(err, status);
    if (status) {
      status = ERR_OK;
      continue;
    }
    switch (plc.what) {
      case 0:
        fspa_main_.Read(app(), bytes, 0, fib_->ccpText, false, err);
        break;
      case 1:
        fspa_headers_.Read(app(), bytes, readers_[kStoryHeaders]->FirstCp(), fib_->ccpHdd, true, err);
        break;
      case 2:
        boxes_main_.Read(bytes, err);
        break;
      case 3:
        boxes_headers_.Read(bytes, err);
        break;
      case 4:
        box_breaks_main_.Read(bytes, err);
        break;
      default:
        box_breaks_headers_.Read(bytes, err);
        break;
    }
    if (*err) return;
  }
  if (!fib_->dggInfo.Empty() && fib_->dggInfo.lcb > 7) {
    dgg_ = _W_DggInfo::New(app(), err);
    if (*err) return;
    // The group is read once and walked in steps; it never reaches past the stream.
    const int64_t size = table_ ? table_->Size() : 0;
    const int64_t fc = std::min<int64_t>(fib_->dggInfo.fc, size);
    const WFcLcb group{static_cast<uint32_t>(fc),
                       static_cast<uint32_t>(std::min<int64_t>(fib_->dggInfo.lcb, size - fc))};
    TableSlice(group, &dgg_bytes_, &status);
    if (status == ERR_NO_MEMORY) return Fail(err, status);
    if (status) {
      dgg_.reset();
    } else {
      dgg_->ReadingBefore(0, group.lcb);
    }
  }
}

void _W_DOC::ReadDrawingStep(int* err) {
  *err = ERR_OK;
  if (dgg_) dgg_->Reading(dgg_bytes_.Span(), static_cast<_MS_VIEWER*>(Viewer()), err);
  if (*err == ERR_CONTINUE) return;
  dgg_bytes_.Free();
  // A damaged drawing group keeps the shapes read so far; the text follows either way.
  if (*err == ERR_NO_MEMORY) return;
  if (*err && Viewer()) Viewer()->AddImageState(IMAGE_STATE_PICTURE_FAILED);
  *err = ERR_OK;
  Set_User_Flag(kStepText);
}

// ---- inline pictures -------------------------------------------------------------------------

Ref<_W_SPEC_DRAW_ITEM> _W_DOC::CreatePic(_W_SPEC_CHAR* run, int /*cp*/, int* err) {
  *err = ERR_OK;
  const _W_CHAR_STYLE* props = run ? run->CharStyle() : nullptr;
  if (!props) return nullptr;
  StreamWindow& data = DataWindow(err);
  if (*err) return nullptr;
  const int64_t at = static_cast<uint32_t>(props->fcPic);
  if (!data.Holds(at, 4)) return Fail(err, ERR_CORRUPT, nullptr);
  const int64_t lcb = ByteCursor(data.Bytes(at, 4, err)).U32();
  if (*err) return nullptr;
  if (lcb < 13 || !data.Holds(at, lcb)) return Fail(err, ERR_CORRUPT, nullptr);
  // The record's first bytes hold its header and, mostly, the records that follow it; those
  // beyond are found through the stream.
  const int32_t count = static_cast<int32_t>(std::min<int64_t>(lcb - 4, kPicfPeek));
  Array<uint8_t> head(app());
  head.Resize(count, err);
  if (!*err) data.Copy(at + 4, head.Span(), err);
  if (*err) return nullptr;
  return CreatePicItem(head.Span(), at + 4, lcb - 4, err);
}

Ref<_W_SPEC_DRAW_ITEM> _W_DOC::CreatePicItem(std::span<const uint8_t> bytes, int64_t position, int64_t size,
                                             int* err) {
  *err = ERR_OK;
  ByteCursor head(bytes);
  const uint16_t cb_header = head.U16();
  if (bytes.size() < cb_header || cb_header < kPicfMinHeader) return nullptr;
  Ref<_W_PICTURE_STYLE> props = _W_PICTURE_STYLE::New(app(), err);
  if (*err) return nullptr;
  ReadPictureFields(doc_, bytes, props.get(), err);
  if (*err) return nullptr;
  // The drawing records follow the header: a shape container, then the picture's blip entry.
  int64_t shape_start = -1, shape_size = 0;
  Ref<_W_PICTURE> picture;
  // The walk goes over the whole record, so that a blip entry after a large shape container is
  // found too: headers past the bytes at hand are read from the stream.
  StreamWindow& data = DataWindow(err);
  if (*err) return nullptr;
  int64_t pos = cb_header - 4;
  while (pos + 8 < size) {
    // Past the peek the headers come through the window, which a run of small records walks
    // one block at a time rather than one stream read per record.
    const std::span<const uint8_t> header = pos + 8 <= static_cast<int64_t>(bytes.size())
                                                ? bytes.subspan(static_cast<size_t>(pos), 8)
                                                : data.Bytes(position + pos, 8, err);
    if (*err) return nullptr;
    ByteCursor rec(header);
    rec.Skip(2);
    const uint16_t type = rec.U16();
    const int64_t length = rec.U32();
    const int64_t end = pos + 8 + length;
    if (end > size) break;
    if (type == kShapeContainer) {
      shape_start = pos;
      shape_size = end - pos;
    } else if (type == kBlipStoreEntry) {
      picture = CreatePicParse(props.get(), length, position + pos + 8, err);
      if (*err) return nullptr;
      break;
    }
    pos = end;
  }
  // WordArt stored in the shape container replaces its picture, or stands without one; a
  // metafile picture is drawn as it is.
  if (shape_start >= 0 && !(picture && picture->IsEMF(static_cast<_MS_VIEWER*>(Viewer())))) {
    // The shape container may reach past the bytes at hand: it is read from the stream itself.
    const int64_t at = position + shape_start;
    if (data.Holds(at, shape_size)) {
      Array<uint8_t> container(app());
      container.Resize(static_cast<int>(shape_size), err);
      if (!*err) data.Copy(at, container.Span(), err);
      if (*err) return nullptr;
      Ref<_W_SPEC_DRAW_ITEM> drawing = CreateDrawParse(props.get(), container.Span(), picture.get(), err);
      if (*err) return nullptr;
      if (drawing) return drawing;
    }
  }
  if (!picture) {
    // A shape record with no picture of its own (an inline shape's placeholder) still takes its
    // room in the line, so that the text around it stands where it belongs.
    if (props->mm != kMmShape || shape_start < 0) return nullptr;
    Ref<_W_PICTURE> blank = _W_PICTURE::New(app(), props.get(), nullptr, -1, err);
    return *err ? nullptr : Ref<_W_SPEC_DRAW_ITEM>(blank.get());
  }
  return Ref<_W_SPEC_DRAW_ITEM>(picture.get());
}

Ref<_W_PICTURE> _W_DOC::CreatePicParse(_W_PICTURE_STYLE* props, int64_t length, int64_t position, int* err) {
  *err = ERR_OK;
  StreamWindow& data = DataWindow(err);
  if (*err) return nullptr;
  const int64_t in_stream = std::min(length, data.Size() - position);
  if (in_stream < kFbseSize) return nullptr;
  const std::span<const uint8_t> entry = data.Bytes(position, kFbseSize, err);
  if (*err) return nullptr;
  const int name_length = entry[33];
  // The blip record follows the entry and its name; it may run to the end of the stream.
  const int64_t blip_pos = position + kFbseSize + name_length;
  if (blip_pos < 0 || blip_pos >= data.Size()) return nullptr;
  const int id = static_cast<int>(static_cast<uint32_t>(position - 4) | kInlinePictureId);
  _VIEWER* viewer = Viewer();
  if (!viewer || !ImageLoader()) return nullptr;
  Ref<_IMG_DECODER> job = BlipJob(data, blip_pos, data.Size(), id, err);
  if (*err || !job) return nullptr;
  Ref<_IMG_PARSE_ITEM> item = _IMG_PARSE_ITEM::New(app(), job.get(), err);
  if (*err) return nullptr;
  Ref<_W_PICTURE> picture = _W_PICTURE::New(app(), props, item.get(), id, err);
  if (*err) return nullptr;
  ImageLoader()->AddItem(item.get(), err);
  if (*err) return nullptr;
  if (WWordView* word = viewer->WordView()) word->AddPicture(picture.get(), err);
  if (*err) return nullptr;
  return picture;
}

Ref<_IMG_DECODER> _W_DOC::BlipJob(StreamWindow& window, int64_t at, int64_t limit, int id, int* err) {
  *err = ERR_OK;
  const int64_t available = limit - at;
  std::span<const uint8_t> peek =
      window.Bytes(at, static_cast<int32_t>(std::min<int64_t>(available, kBlipPeek)), err);
  if (*err) return nullptr;
  BlipType type;
  if (!TestBlipType(peek, true, &type)) return nullptr;
  // The picture's bytes run to the record's end, or to the limit where that comes first.
  const int64_t record = std::min<int64_t>(ByteCursor(peek.subspan(4, 4)).U32(), available - 8);
  const int64_t size = record + 8 - type.offset;
  _Image_Registry* images = Viewer()->Images();
  if (size <= 0) return _IMG_DECODER::New(app(), images, id, type.kind, std::span<const uint8_t>(), err);
  Ref<_STREAM_DATA_READER> source = _STREAM_DATA_READER::New(
      app(), window.Stream(), static_cast<int32_t>(at + type.offset), static_cast<int32_t>(size), err);
  if (*err) return nullptr;
  return _IMG_DECODER::New(app(), images, id, type.kind, source.get(), err);
}

Ref<_W_SPEC_DRAW_ITEM> _W_DOC::CreateDrawParse(_W_PICTURE_STYLE* props, std::span<const uint8_t> container,
                                               _W_PICTURE* picture, int* err) {
  *err = ERR_OK;
  Owned<_W_EMBED_DRAW_READER> walker = _W_EMBED_DRAW_READER::New(app(), err);
  if (*err) return nullptr;
  walker->ParsingBefore(err);
  if (*err) return nullptr;
  walker->AddRefViewer(static_cast<_MS_VIEWER*>(Viewer()));
  int pos = 0;
  do {
    pos = walker->Parsing(container, pos, err);
  } while (*err == ERR_CONTINUE && pos >= 0);
  walker->ReleaseViewer();
  // A shape that cannot be read leaves the picture.
  if (*err == ERR_NO_MEMORY) return nullptr;
  *err = ERR_OK;
  Ref<_DRAW_BASE> shape = walker->TakeShape();
  if (!shape || shape->ShapeType() < kWordArtFirst || shape->ShapeType() > kWordArtLast) return nullptr;
  Ref<_W_EMBED_DRAW> drawing = _W_EMBED_DRAW::New(app(), shape.get(), props, picture, err);
  if (*err) return nullptr;
  PrepareShape(shape.get(), drawing->width, drawing->height, err);
  if (*err == ERR_NO_MEMORY) return nullptr;
  *err = ERR_OK;
  return Ref<_W_SPEC_DRAW_ITEM>(drawing.get());
}

// ---- floating shapes -------------------------------------------------------------------------

void _W_DOC::PrepareShape(_DRAW_BASE* shape, int width, int height, int* err, int (*centre)[2]) {
  *err = ERR_OK;
  _VIEWER* viewer = Viewer();
  shape->MapRectBound(viewer, nullptr, 0, 0, std::max(width, 1), std::max(height, 1), err, 0);
  if (*err) return;
  const int placed_width = shape->width, placed_height = shape->height;
  if (centre) {
    (*centre)[0] = ClampToInt(int64_t{width} / 2 - placed_width / 2 - shape->x);
    (*centre)[1] = ClampToInt(int64_t{height} / 2 - placed_height / 2 - shape->y);
    _W_DRAW::SizeShapeToText(shape);
  }
  shape->AddImageLoaderTo(this, err);
  // A shape that grew to fit its text is placed again at its new size, so that its outline and
  // fill are made for that size.
  if (shape->width != placed_width || shape->height != placed_height) {
    int status = ERR_OK;
    shape->MapRectBound(viewer, nullptr, 0, 0, shape->width, shape->height, &status, 0);
    if (!*err) *err = status;
  }
}

Ref<_W_SPEC_DRAW_ITEM> _W_DOC::CreateDraw(_W_SPEC_CHAR* /*run*/, int cp, int* err) {
  *err = ERR_OK;
  _W_FSPA* fspa = fspa_main_.Find(cp);
  if (!fspa) fspa = fspa_headers_.Find(cp);
  _MS_VIEWER* viewer = static_cast<_MS_VIEWER*>(Viewer());
  if (!fspa || !viewer || !viewer->Objects()) return nullptr;
  _DRAW_BASE* shape = static_cast<_DRAW_BASE*>(viewer->Objects()->FindItem(fspa->spid));
  if (!shape) return nullptr;
  Ref<_W_DRAW> drawing = _W_DRAW::New(app(), shape, fspa, err);
  if (*err) return nullptr;
  // Counted from 1: an object of order 0 would go on top of every other where it is met late.
  drawing->z_order = shape->order + 1;
  drawing->wrap_margin = _W_DRAW::kDrawWrapMargin;
  // The shape's own position record overrides the anchor's frames where it sets them.
  if (const _MS_GROUPSHAPE_STYLE* pos = shape->GroupShapeStyle()) {
    WShapeAnchor& a = drawing->anchor;
    if (pos->pos_rel_h >= 0 && pos->pos_rel_h <= 3) {
      a.h_rel = static_cast<int16_t>(pos->pos_rel_h);
      a.h_align = static_cast<int8_t>(std::clamp(pos->pos_h, 0, 5));
    }
    if (pos->pos_rel_v >= 0 && pos->pos_rel_v <= 3) {
      a.v_rel = static_cast<int16_t>(pos->pos_rel_v);
      a.v_align = static_cast<int8_t>(std::clamp(pos->pos_v, 0, 5));
    }
  }
  int centre[2] = {0, 0};
  PrepareShape(shape, drawing->width, drawing->height, err, &centre);
  drawing->shape_dx = centre[0];
  drawing->shape_dy = centre[1];
  // A shape that grew to fit its text is placed, and pushes text aside, at its new size (a
  // turned shape keeps its size).
  if (shape->Rotate() == 0) {
    drawing->width = std::max(drawing->width, shape->width);
    drawing->height = std::max(drawing->height, shape->height);
  }
  // One whose text is still to be laid out takes the size it grows to when its job runs.
  if (const int32_t* text = boxes_queued_.Find(shape->id); text && *text < 0) {
    int status = ERR_OK;
    drawings_waiting_.Add(drawing, &status);
    if (status == ERR_NO_MEMORY && !*err) *err = status;
  }
  if (*err) {
    // What cannot be had of the shape is noted; the shape is placed all the same.
    NoteImageFailure(*err);
    if (*err != ERR_NO_MEMORY) *err = ERR_OK;
  }
  return Ref<_W_SPEC_DRAW_ITEM>(drawing.get());
}

void _W_DOC::NoteImageFailure(int status) {
  if (Viewer())
    Viewer()->AddImageState((status & ERR_NO_MEMORY) ? IMAGE_STATE_NO_MEMORY : IMAGE_STATE_PICTURE_FAILED);
}

void _W_DOC::AddImageLoader(int index, int* err) {
  *err = ERR_OK;
  _VIEWER* viewer = Viewer();
  if (!viewer || !dgg_ || index <= 0 || blips_queued_.Find(index)) return;
  blips_queued_.Put(index, 1, err);
  if (*err) return;
  const BlipInfo entry = dgg_->GetBlipStoreEntry(index - 1);
  if (entry.offset < 0 || entry.size <= 0 || entry.offset >= main_.Size() || !ImageLoader()) {
    viewer->AddImageState(IMAGE_STATE_PICTURE_FAILED);
    return;
  }
  const int64_t limit = entry.offset + std::min<int64_t>(entry.size, main_.Size() - entry.offset);
  Ref<_IMG_DECODER> job = BlipJob(main_, entry.offset, limit, index, err);
  if (*err) return;
  if (!job) {
    viewer->AddImageState(IMAGE_STATE_PICTURE_FAILED);
    return;
  }
  Ref<_IMG_PARSE_ITEM> item = _IMG_PARSE_ITEM::New(app(), job.get(), err);
  if (!*err) ImageLoader()->AddItem(item.get(), err);
}

}  // namespace zq
