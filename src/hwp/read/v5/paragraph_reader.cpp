#include "hwp/read/v5/paragraph_reader.h"

#include <algorithm>

#include "base/limits.h"
#include "hwp/read/record_fields.h"

namespace zq {
namespace {

constexpr int kParaHeaderBytes = 22;
constexpr int kShapeEntryBytes = 8;
constexpr int kLineEntryBytes = 36;
constexpr int kTagEntryBytes = 12;
constexpr uint32_t kLastParagraph = 0x80000000u;

struct ParaHeader {
  uint32_t count = 0;
  uint32_t control_mask = 0;
  uint16_t para_shape = 0;
  uint8_t style = 0;
  uint16_t shapes = 0, tags = 0, lines = 0;
  bool last = false;
};

/// A run start as the file gives it, before controls are placed.
struct RunStart {
  int32_t start;
  int32_t shape;
};

bool ReadHeader(const HwpBodyContext& ctx, _HWP_PARA* para, ParaHeader* h, int* err) {
  ctx.records->ReadRecord(kTagParaHeader, err);
  if (*err) return false;
  ByteCursor c = ctx.records->Record();
  if (!c.Has(kParaHeaderBytes)) return Fail(err, ERR_CORRUPT, false);
  const uint32_t count = c.U32();
  h->last = count & kLastParagraph;
  h->count = count & ~kLastParagraph;
  h->control_mask = c.U32();
  h->para_shape = c.U16();
  h->style = c.U8();
  para->break_kind = c.U8();
  h->shapes = c.U16();
  h->tags = c.U16();
  h->lines = c.U16();
  para->instance_id = c.U32();
  para->para_shape = ctx.info->ParaShapeAt(h->para_shape) ? h->para_shape : -1;
  para->style = ctx.info->StyleAt(h->style) ? h->style : -1;
  return true;
}

// Codes that stand for printable characters: hyphen, non-breaking and fixed-width space.
uint16_t PrintableCode(uint16_t unit) {
  switch (unit) {
    case 24:
      return u'-';
    case 30:
    case 31:
      return u' ';
    default:
      return unit;
  }
}

// Whether code `unit` is a control that takes 8 units of the text.
bool IsWideControl(uint16_t unit) { return unit >= 1 && unit <= 23 && unit != 10 && unit != 13; }

// The text of `count` units. A text record shorter than the count gives the shorter text; the
// paragraph end is added when the file's text lacks it. Outside controls, the codes that stand
// for printable characters become them, so that words around them stay apart.
void ReadText(const HwpBodyContext& ctx, _HWP_PARA* para, uint32_t count, bool controls, int* err) {
  Array<uint16_t> units(ctx.app);
  if (count > 1 && ctx.records->IsRecord(kTagParaText, err)) {
    ByteCursor c = ctx.records->Record();
    const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(c.Left() / 2));
    units.Reserve(static_cast<int>(n) + 1, err);
    if (*err) return;
    for (int64_t i = 0; i < n; ++i) units.Add(c.U16(), err);
  }
  if (*err) return;
  if (units.Empty() || units.Last() != kHwpParaEnd) units.Add(kHwpParaEnd, err);
  if (*err) return;
  for (int i = 0; i < units.Size();) {
    if (controls && IsWideControl(units[i])) {
      i += kHwpControlUnits;
      continue;
    }
    units[i] = PrintableCode(units[i]);
    ++i;
  }
  // Built unit by unit: the units of a control may be 0, which would end a copied string.
  Ref<_STRING> text = _STRING::New(ctx.app, _TEXT_STR::kUnicode, err);
  if (*err) return;
  text->SetSize(units.Size(), err);
  for (int i = 0; i < units.Size() && !*err; ++i) text->Add(units[i], err);
  if (!*err) para->Set_String(std::move(text));
}

// Run starts inside the text in ascending order; the first run starts at 0. A run without a
// usable shape takes `fallback`, the character shape of the paragraph's style.
void ReadRunStarts(const HwpBodyContext& ctx, int n, int32_t length, int32_t fallback, Array<RunStart>* runs,
                   int* err) {
  if (ctx.records->IsRecord(kTagParaCharShape, err)) {
    ByteCursor c = ctx.records->Record();
    n = std::min<int>(n, static_cast<int>(c.Left() / kShapeEntryBytes));
    for (int i = 0; i < n && !*err; ++i) {
      int32_t start = c.I32();
      const int32_t id = c.I32();
      const int32_t shape = ctx.info->CharShapeAt(id) ? id : fallback;
      if (!runs->Empty()) start = std::max(start, runs->Last().start + 1);
      if (runs->Empty()) start = 0;
      if (start >= length) break;
      runs->Add({start, shape}, err);
    }
  }
  if (!*err && runs->Empty()) runs->Add({0, fallback}, err);
}

void ReadLines(const HwpBodyContext& ctx, _HWP_PARA* para, int n, int* err) {
  if (n <= 0 || !ctx.records->IsRecord(kTagParaLineSeg, err)) return;
  ByteCursor c = ctx.records->Record();
  n = std::min<int>(n, static_cast<int>(c.Left() / kLineEntryBytes));
  para->lines.Reserve(n, err);
  for (int i = 0; i < n && !*err; ++i) {
    HwpLineSeg s;
    s.text_start = c.I32();
    s.y = c.I32();
    s.height = c.I32();
    s.text_height = c.I32();
    s.baseline = c.I32();
    s.spacing = c.I32();
    s.x = c.I32();
    s.width = c.I32();
    s.flags = c.U32();
    if (!para->lines.Empty()) s.text_start = std::max(s.text_start, para->lines.Last().text_start + 1);
    para->lines.Add(s, err);
  }
}

void ReadTags(const HwpBodyContext& ctx, _HWP_PARA* para, int n, int* err) {
  if (n <= 0 || !ctx.records->IsRecord(kTagParaRangeTag, err)) return;
  ByteCursor c = ctx.records->Record();
  n = std::min<int>(n, static_cast<int>(c.Left() / kTagEntryBytes));
  Ref<_HWP_CHAR_TAG> first;
  _HWP_CHAR_TAG* tail = nullptr;
  for (int i = 0; i < n && !*err; ++i) {
    const int32_t start = c.I32(), end = c.I32();
    Ref<_HWP_CHAR_TAG> tag = _HWP_CHAR_TAG::New(ctx.app, start, end, c.U32(), err);
    if (*err) break;
    tail = tail ? tail->LinkNext(std::move(tag)) : (first = std::move(tag)).get();
  }
  para->AssignTag(std::move(first));
}

class ChainBuilder {
 public:
  explicit ChainBuilder(_HWP_PARA* para) : para_(para) {}
  void Add(Ref<_HWP_CHAR> item) {
    if (!item) return;
    tail_ = tail_ ? tail_->LinkNext(std::move(item)) : (first_ = std::move(item)).get();
  }
  void Finish() { para_->AssignChar(std::move(first_)); }

 private:
  _HWP_PARA* para_;
  Ref<_HWP_CHAR> first_;
  _HWP_CHAR* tail_ = nullptr;
};

// Builds the item chain over the whole text: runs cut at the file's run starts, and one item per
// control. A run start that falls inside a control takes effect where the control ends.
void BuildItems(const HwpBodyContext& ctx, _HWP_PARA* para, const Array<RunStart>& runs, bool controls,
                int depth, int* err) {
  const _STRING& text = *para->Text();
  const int32_t length = text.Length();
  ChainBuilder chain(para);
  int next_run = 1;
  int32_t shape = runs[0].shape;
  int32_t run_from = 0;
  auto close_run = [&](int32_t end) {
    if (end > run_from) chain.Add(_HWP_CHAR_STRING::New(ctx.app, shape, run_from, end, err));
    run_from = end;
  };
  int32_t pos = 0;
  while (pos < length && !*err) {
    // Run boundaries up to this position.
    while (next_run < runs.Size() && runs[next_run].start <= pos) {
      close_run(pos);
      shape = runs[next_run++].shape;
    }
    if (*err) break;
    const uint16_t unit = static_cast<uint16_t>(text.GetAt(pos));
    if (!controls || !IsWideControl(unit)) {
      ++pos;
      continue;
    }
    para->control_bits |= 1u << unit;
    close_run(pos);
    if (*err) break;
    Ref<_HWP_CHAR> item = ReadHwpControl(ctx, text, pos, shape, depth, err);
    if (*err) break;
    chain.Add(std::move(item));
    pos += kHwpControlUnits;
    run_from = pos;
  }
  if (!*err) close_run(length);
  chain.Finish();
}

}  // namespace

bool ReadHwpParagraph(const HwpBodyContext& ctx, _HWP_PARA* para, int depth, int* err) {
  if (depth > limits::kHwpListDepth) return Fail(err, ERR_CORRUPT, false);
  ParaHeader h;
  if (!ReadHeader(ctx, para, &h, err)) return false;
  const int level = ctx.records->Level();
  ReadText(ctx, para, h.count, h.control_mask != 0, err);
  Array<RunStart> runs(ctx.app);
  const HwpStyle* style = ctx.info->StyleAt(para->style);
  const int32_t fallback = style && ctx.info->CharShapeAt(style->char_shape) ? style->char_shape : -1;
  if (!*err) ReadRunStarts(ctx, h.shapes, para->Text()->Length(), fallback, &runs, err);
  if (!*err) ReadLines(ctx, para, h.lines, err);
  if (!*err) ReadTags(ctx, para, h.tags, err);
  if (!*err) BuildItems(ctx, para, runs, h.control_mask != 0, depth, err);
  if (!*err) ctx.records->SkipLevel(level, err);
  return !*err && !h.last;
}

void ReadHwpParaList(const HwpBodyContext& ctx, _HWP_PARA_LISTS* list, int depth, int* err) {
  list->read_done = true;
  if (depth > limits::kHwpListDepth) return Fail(err, ERR_CORRUPT);
  ctx.records->ReadRecord(kTagListHeader, err);
  if (*err) return;
  ByteCursor c = ctx.records->Record();
  if (!c.Has(8)) return Fail(err, ERR_CORRUPT);
  c.Skip(4);  // the paragraph count: the list ends at the paragraph marked last
  list->properties = c.U32();
  switch (list->Kind()) {
    case HwpListKind::kHeaderFooter:
    case HwpListKind::kMaster:
      Take(c, &list->text_width);
      Take(c, &list->text_height);
      break;
    case HwpListKind::kTextbox:
      Take(c, &list->margin_left);
      Take(c, &list->margin_right);
      Take(c, &list->margin_top);
      Take(c, &list->margin_bottom);
      Take(c, &list->max_width);
      break;
    case HwpListKind::kCaption:
      Take(c, &list->caption_flags);
      Take(c, &list->caption_width);
      Take(c, &list->caption_gap);
      Take(c, &list->max_width);
      break;
    case HwpListKind::kCell:
      Take(c, &list->cell.column);
      Take(c, &list->cell.row);
      Take(c, &list->cell.column_span);
      Take(c, &list->cell.row_span);
      Take(c, &list->cell.width);
      Take(c, &list->cell.height);
      Take(c, &list->cell.margin_left);
      Take(c, &list->cell.margin_right);
      Take(c, &list->cell.margin_top);
      Take(c, &list->cell.margin_bottom);
      Take(c, &list->cell.border_fill);
      break;
    default:
      break;
  }
  ctx.records->SkipLevel(ctx.records->Level(), err);
  for (bool more = true; more && !*err;) {
    Ref<_HWP_PARA> para = _HWP_PARA::New(ctx.app, err);
    if (*err) return;
    more = ReadHwpParagraph(ctx, para.get(), depth + 1, err);
    if (!*err) list->Append(std::move(para));
  }
}

}  // namespace zq
