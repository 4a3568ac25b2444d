#include "hwp/read/v3/hwp30_paragraph.h"

#include <algorithm>

#include "base/codepages/codepage.h"
#include "base/limits.h"
#include "hwp/read/v3/hwp30_styles.h"

namespace zq {
namespace {

constexpr int kHeaderBytes = 12;
constexpr int kLineInfoBytes = 14;
constexpr int kPendingCodes = 1024;
constexpr int kRubyCodes = 1024;
constexpr uint16_t kHyphen = 24;

// Character positions a control code takes (codes 1-31); 0 and codes from 32 on take one.
constexpr uint8_t kCtrlLen30[32] = {1, 4, 4, 4, 4, 4, 4,  42, 48, 4, 4,   4, 4,  1, 4, 4,
                                    4, 4, 4, 4, 4, 4, 12, 5,  3,  3, 123, 4, 32, 4, 2, 2};

int CtrlLen(const Hwp30Version& v, uint16_t code) {
  if (code >= 32) return 1;
  if (v.old_lengths && code == 22) return 3;
  if (v.old_lengths && code == 28) return 11;
  return kCtrlLen30[code];
}

// The code that stands for a control in the text, as in 5.0 text: layout and search find the
// control there, whichever version the paragraph came from.
uint16_t TextCode(uint32_t id) {
  struct Code {
    uint32_t id;
    uint16_t code;
  };
  static constexpr Code kCodes[] = {
      {kCtrlTable, 11},      {kCtrlDrawing, 11},    {kCtrlHeader, 16},        {kCtrlFooter, 16},
      {kCtrlFootnote, 17},   {kCtrlEndnote, 17},    {kCtrlAutoNumber, 18},    {kCtrlNewNumber, 18},
      {kCtrlPageNumber, 21}, {kCtrlPageHiding, 21}, {kCtrlPageNumberPos, 21}, {kCtrlRuby, 23},
      {kCtrlCompose, 23},
  };
  for (const Code& c : kCodes)
    if (c.id == id) return c.code;
  return (id >> 24) == '%' ? 3 : 11;
}

/// Builds a paragraph's text and item chain as its codes arrive.
class ParaBuilder {
 public:
  ParaBuilder(Hwp30Context& ctx, _HWP_PARA* para)
      : ctx_(ctx), para_(para), text_(ctx.app), pending_(ctx.app) {}

  void Code(uint16_t code, int32_t shape, int* err) {
    if (!pending_.Empty() && (shape != pending_shape_ || pending_.Size() >= kPendingCodes)) Flush(err);
    pending_shape_ = shape;
    pending_.Add(code, err);
  }

  /// Adds a control item with its 8 units of text.
  void Control(Ref<_HWP_CHAR> item, uint16_t code, uint32_t word, int32_t shape, int* err) {
    Flush(err);
    if (*err || !item) return;
    const int32_t start = text_.Size();
    const uint16_t units[kHwpControlUnits] = {
        code, static_cast<uint16_t>(word), static_cast<uint16_t>(word >> 16), u' ', u' ', u' ', u' ', code};
    text_.Append(units, err);
    if (*err) return;
    item->SetRange(shape, start, start + kHwpControlUnits);
    para_->control_bits |= 1u << (code & 31);
    Add(std::move(item));
  }

  void Flush(int* err) {
    if (pending_.Empty() || *err) return;
    uint16_t out[2 * kPendingCodes + 1];
    const int n = ext_hstr_2_unistr(pending_.Data(), pending_.Size(), out, 2 * kPendingCodes + 1);
    pending_.Clear();
    // A zero code ends the conversion early; nothing of it is lost but what the file holds after it.
    if (n <= 0) return;
    const int32_t start = text_.Size();
    text_.Append(std::span<const uint16_t>(out, static_cast<size_t>(n)), err);
    if (!*err) Add(_HWP_CHAR_STRING::New(ctx_.app, pending_shape_, start, start + n, err));
  }

  /// Ends the text with the paragraph end and hands text and items to the paragraph.
  void Finish(int32_t shape, int* err) {
    Flush(err);
    if (*err) return;
    if (text_.Empty() || text_.Last() != kHwpParaEnd) {
      Code(kHwpParaEnd, shape, err);
      Flush(err);
      if (*err) return;
    }
    Ref<_STRING> text = _STRING::New(ctx_.app, _TEXT_STR::kUnicode, err);
    if (*err) return;
    text->SetSize(text_.Size(), err);
    for (int i = 0; i < text_.Size() && !*err; ++i) text->Add(text_[i], err);
    if (*err) return;
    para_->Set_String(std::move(text));
    para_->AssignChar(std::move(first_));
  }

 private:
  void Add(Ref<_HWP_CHAR> item) {
    if (!item) return;
    tail_ = tail_ ? tail_->LinkNext(std::move(item)) : (first_ = std::move(item)).get();
  }

  Hwp30Context& ctx_;
  _HWP_PARA* para_;
  Array<uint16_t> text_;
  Array<uint16_t> pending_;
  int32_t pending_shape_ = -1;
  Ref<_HWP_CHAR> first_;
  _HWP_CHAR* tail_ = nullptr;
};

Ref<_HWP_SPCH_COMPLEX> MakeControl(Hwp30Context& ctx, uint32_t id, int* err) {
  return NewHwpControl(ctx.app, id, -1, 0, 0, err);
}

template <class T>
Ref<T> MakeAs(Hwp30Context& ctx, uint32_t id, int* err) {
  Ref<_HWP_SPCH_COMPLEX> c = MakeControl(ctx, id, err);
  return *err ? Ref<T>() : Ref<T>(static_cast<T*>(c.get()));
}

// Up to `max` codes of a buffer as UTF-16.
Ref<_STRING> CodesToString(Hwp30Context& ctx, ByteCursor c, int max, int* err) {
  uint16_t codes[kRubyCodes];
  int n = 0;
  while (n < max && n < kRubyCodes && c.Has(2)) codes[n++] = c.U16();
  uint16_t out[kRubyCodes + 1];
  const int units = ext_hstr_2_unistr(codes, n, out, kRubyCodes + 1);
  return _STRING::New(ctx.app, out, units, err);
}

// A text of `size` bytes of the body: its first codes as UTF-16, the rest skipped.
Ref<_STRING> ReadCodes(Hwp30Context& ctx, int64_t size, int* err) {
  uint8_t bytes[2 * kRubyCodes];
  const int keep = static_cast<int>(std::min<int64_t>(size, sizeof bytes));
  ctx.in->Read(bytes, keep, err);
  if (!*err) ctx.in->Skip(size - keep, err);
  if (*err) return nullptr;
  return CodesToString(ctx, ByteCursor(bytes, static_cast<size_t>(keep)), kRubyCodes, err);
}

uint32_t FieldCode(int kind, int subkind) {
  if (kind == 2) return HwpCtrlId("%fmu");
  if (kind == 3)
    return subkind == 0 ? HwpCtrlId("%smr") : subkind == 2 ? HwpCtrlId("%ddt") : HwpCtrlId("%usr");
  if (kind == 4) return HwpCtrlId("%clk");
  return kCtrlUnknownField;
}

// Code 5: a field start or end, or a ruby text.
Ref<_HWP_CHAR> ReadField(Hwp30Context& ctx, int* err) {
  Hwp30Block<52> head;
  ByteCursor c = head.Read(*ctx.in, err);
  if (*err) return nullptr;
  c.Seek(6);
  const int kind = c.U8(), subkind = c.U8();
  const uint16_t option = c.U16(), style = c.U16(), start = c.U16(), ratio = c.U16();
  c.Seek(24);
  const uint16_t alignment = c.U16();
  c.Seek(36);
  int64_t sizes[4];
  for (int64_t& s : sizes) s = c.U32();
  if (kind != 1) {
    // Only a ruby keeps any of its data; the sizes are skipped in 64 bits, so that no size from
    // the file allocates or wraps, and data the body cannot hold is `ERR_CORRUPT`.
    ctx.in->Skip(sizes[0] + sizes[1] + sizes[2] + sizes[3], err);
    if (*err || kind == 0 || kind == 5) return nullptr;
  } else {
    Ref<_HWP_SPCH_DUTMAL> ruby = MakeAs<_HWP_SPCH_DUTMAL>(ctx, kCtrlRuby, err);
    if (!*err) ctx.in->Skip(sizes[0], err);
    if (!*err) ruby->text = ReadCodes(ctx, sizes[1], err);
    if (!*err) ruby->ruby = ReadCodes(ctx, sizes[2], err);
    if (!*err) ctx.in->Skip(sizes[3], err);
    if (*err) return nullptr;
    ruby->position = start == 0 ? 1 : 0;
    ruby->ratio = ratio ? ratio : 50;
    ruby->option = option;
    ruby->alignment = alignment;
    ruby->style = ctx.info->StyleAt(style) ? style : -1;
    return ruby;
  }
  const uint32_t id = FieldCode(kind, subkind);
  if (start == 1) {
    Ref<_HWP_SPCH_FIELD> field = MakeAs<_HWP_SPCH_FIELD>(ctx, id, err);
    return field;
  }
  Ref<_HWP_SPCH_FIELD_END> end = Make<_HWP_SPCH_FIELD_END>(ctx.app, err);
  if (!*err) end->id = id;
  return end;
}

Ref<_HWP_CHAR> ReadTab(Hwp30Context& ctx, int* err) {
  Hwp30Block<6> b;
  ByteCursor c = b.Read(*ctx.in, err);
  if (*err) return nullptr;
  Ref<_HWP_SPCH_TAB> tab = Make<_HWP_SPCH_TAB>(ctx.app, err);
  if (*err) return nullptr;
  tab->width = uint32_t{c.U16()} * 4;
  tab->attribute_high = c.U16() ? 3 : 0;
  return tab;
}

Ref<_HWP_CHAR> ReadListed(Hwp30Context& ctx, uint32_t id, HwpListKind kind, int depth, int* err) {
  Ref<_HWP_SPCH_LISTED> control = MakeAs<_HWP_SPCH_LISTED>(ctx, id, err);
  if (*err) return nullptr;
  control->list = _HWP_PARA_LISTS::New(ctx.app, kind, err);
  if (*err) return nullptr;
  ReadHwp30ParaList(ctx, control->list.get(), depth + 1, err);
  return *err ? nullptr : control;
}

Ref<_HWP_CHAR> ReadHeaderFooter(Hwp30Context& ctx, int depth, int* err) {
  Hwp30Block<16> b;
  ByteCursor c = b.Read(*ctx.in, err);
  if (*err) return nullptr;
  c.Seek(14);
  const uint32_t id = c.U8() ? kCtrlFooter : kCtrlHeader;
  return ReadListed(ctx, id, HwpListKind::kHeaderFooter, depth, err);
}

Ref<_HWP_CHAR> ReadNote(Hwp30Context& ctx, int depth, int* err) {
  Hwp30Block<20> b;
  ByteCursor c = b.Read(*ctx.in, err);
  if (*err) return nullptr;
  c.Seek(14);
  const uint16_t number = c.U16(), kind = c.U16();
  Ref<_HWP_CHAR> item = ReadListed(ctx, kind ? kCtrlEndnote : kCtrlFootnote, HwpListKind::kPlain, depth, err);
  if (!item) return nullptr;
  auto* note = static_cast<_HWP_SPCH_FOOTNOTE*>(item.get());
  note->number = number;
  note->suffix = ctx.note_suffix;
  return item;
}

// Codes 18-21: automatic and new numbers, page-number position and page controls.
Ref<_HWP_CHAR> ReadNumber(Hwp30Context& ctx, uint16_t code, int* err) {
  Hwp30Block<6> b;
  ByteCursor c = b.Read(*ctx.in, err);
  if (*err) return nullptr;
  const uint16_t first = c.U16(), second = c.U16();
  uint32_t id = code == 18 ? kCtrlAutoNumber : code == 19 ? kCtrlNewNumber : kCtrlPageNumberPos;
  if (code == 21) id = first == 0 ? kCtrlPageNumber : kCtrlPageHiding;
  Ref<_HWP_SPCH_NUMBER> n = MakeAs<_HWP_SPCH_NUMBER>(ctx, id, err);
  if (*err) return nullptr;
  if (code == 18 || code == 19) {
    n->properties = first & 0xF;
    n->number = second;
    if (code == 18 && (n->NumberKind() == 1 || n->NumberKind() == 2)) n->suffix = ctx.note_suffix;
  } else if (code == 20) {
    constexpr uint8_t kShapes[3] = {0, 2, 3};
    n->properties = (uint32_t{first} & 15) << 8 | kShapes[second % 3];
    if (second >= 3) n->dash = u'-';
  } else if (id == kCtrlPageHiding) {
    n->properties = (second & 0x1B) | ((second & 4) << 3);
  }
  return n;
}

Ref<_HWP_CHAR> ReadCompose(Hwp30Context& ctx, int* err) {
  Hwp30Block<8> b;
  ByteCursor c = b.Read(*ctx.in, err);
  if (*err) return nullptr;
  Ref<_HWP_SPCH_DUTMAL> compose = MakeAs<_HWP_SPCH_DUTMAL>(ctx, kCtrlCompose, err);
  if (!*err) compose->text = CodesToString(ctx, c, 3, err);
  return *err ? nullptr : compose;
}

// Reads the data of control `code`; answers the item it makes (null for controls that make none).
Ref<_HWP_CHAR> ReadControl(Hwp30Context& ctx, uint16_t code, int depth, int* err) {
  Hwp30Input& in = *ctx.in;
  switch (code) {
    case 5:
      return ReadField(ctx, err);
    case 6:
      return in.Skip(40, err), nullptr;
    case 7:
      return in.Skip(82, err), nullptr;
    case 8:
      return in.Skip(94, err), nullptr;
    case 9:
      return ReadTab(ctx, err);
    case 10:
      return ReadHwp30Table(ctx, depth, err);
    case 11:
      return ReadHwp30Picture(ctx, depth, err);
    case 14:
      return in.Skip(90, err), nullptr;
    case 15:
      in.Skip(14, err);
      if (!*err) SkipHwp30ParaList(ctx, depth + 1, err);
      return nullptr;
    case 16:
      return ReadHeaderFooter(ctx, depth, err);
    case 17:
      return ReadNote(ctx, depth, err);
    case 18:
    case 19:
    case 20:
    case 21:
      return ReadNumber(ctx, code, err);
    case 22:
      return in.Skip(22, err), nullptr;
    case 23:
      return ReadCompose(ctx, err);
    case 25:
      return in.Skip(4, err), nullptr;
    case 26:
      return in.Skip(244, err), nullptr;
    case 28:
      return in.Skip(62, err), nullptr;
    case 29: {
      Hwp30Block<52> b;
      ByteCursor c = b.Read(in, err);
      if (*err) return nullptr;
      c.Seek(46);
      in.Skip(c.U16(), err);
      return nullptr;
    }
    default: {
      Hwp30Block<4> b;
      ByteCursor c = b.Read(in, err);
      if (!*err) in.Skip(int64_t{c.U32()} * 2, err);
      return nullptr;
    }
  }
}

struct Header {
  bool previous_shape = false;
  int count = 0;
  int lines = 0;
  bool char_shapes = false;
};

// Per-character shapes: a flag byte per position, a new shape after each flag of 0. Positions
// before the first new shape take the paragraph's own character shape.
void ReadCharShapes(Hwp30Context& ctx, int count, int32_t first_shape, Array<int32_t>* shapes, int* err) {
  shapes->Reserve(count, err);
  int32_t shape = first_shape;
  for (int i = 0; i < count && !*err; ++i) {
    uint8_t flag = 0;
    ctx.in->Read(&flag, 1, err);
    if (!*err && flag == 0) shape = ReadHwp30CharShape(ctx, err);
    if (!*err) shapes->Add(shape, err);
  }
}

}  // namespace

bool ReadHwp30Paragraph(Hwp30Context& ctx, _HWP_PARA* para, int32_t previous_shape, int depth, int* err) {
  if (depth > limits::kHwpListDepth) return Fail(err, ERR_CORRUPT, false);
  Hwp30Block<kHeaderBytes> head;
  if (ctx.in->ReadSome(head.bytes, kHeaderBytes, err) < kHeaderBytes) {
    // The body has ended between paragraphs: the list ends as if its last paragraph were there.
    if (!*err) ParaBuilder(ctx, para).Finish(-1, err);
    return false;
  }
  ByteCursor c = head.Cursor();
  Header h;
  h.previous_shape = c.U8() != 0;
  h.count = c.I16();
  h.lines = c.U16();
  h.char_shapes = c.U8() != 0;
  c.Seek(11);
  const int style = c.U8();
  if (h.count < 0) return Fail(err, ERR_CORRUPT, false);
  // The paragraph's own character shape: the shape of its text when no per-character shapes
  // follow, and of the characters before the first of them when they do.
  const int32_t char_shape = ReadHwp30CharShape(ctx, err);
  if (*err) return false;
  para->style = ctx.info->StyleAt(style) ? style : -1;
  if (h.count == 0) {
    // The list's end: a paragraph of nothing but its end, for a list that has no other.
    para->para_shape = previous_shape;
    ParaBuilder(ctx, para).Finish(char_shape, err);
    return false;
  }
  para->para_shape = h.previous_shape ? previous_shape : ReadHwp30ParaShape(ctx, err);
  if (!*err) ctx.in->Skip(int64_t{h.lines} * kLineInfoBytes, err);
  Array<int32_t> shapes(ctx.app);
  if (!*err && h.char_shapes) ReadCharShapes(ctx, h.count, char_shape, &shapes, err);
  if (*err) return false;

  ParaBuilder text(ctx, para);
  auto shape_at = [&](int pos) { return pos < shapes.Size() ? shapes[pos] : char_shape; };
  for (int pos = 0; pos < h.count && !*err;) {
    uint16_t code = 0;
    uint8_t bytes[2];
    ctx.in->Read(bytes, 2, err);
    if (*err) break;
    code = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    const int32_t shape = shape_at(pos);
    if (code == kHyphen || code == 30 || code == 31) {
      // A hyphen and the non-breaking and fixed-width spaces are text.
      ctx.in->Skip(code == kHyphen ? 4 : 2, err);
      text.Code(code == kHyphen ? '-' : ' ', shape, err);
      pos += CtrlLen(*ctx.version, code);
    } else if (code < 32 && code != kHwpParaEnd) {
      text.Flush(err);
      Ref<_HWP_CHAR> item = *err ? nullptr : ReadControl(ctx, code, depth, err);
      if (item && !*err) {
        uint32_t id = 0;
        if (item->Type() == kItemTab) {
          text.Control(std::move(item), 9, 0, shape, err);
        } else if (item->Type() == kItemFieldEnd) {
          id = static_cast<_HWP_SPCH_FIELD_END*>(item.get())->id;
          text.Control(std::move(item), 4, id, shape, err);
        } else {
          id = static_cast<_HWP_SPCH_COMPLEX*>(item.get())->Id();
          text.Control(std::move(item), TextCode(id), id, shape, err);
        }
      }
      pos += CtrlLen(*ctx.version, code);
    } else {
      text.Code(code, shape, err);
      ++pos;
    }
  }
  if (!*err) text.Finish(char_shape, err);
  return !*err;
}

void ReadHwp30ParaList(Hwp30Context& ctx, _HWP_PARA_LISTS* list, int depth, int* err) {
  list->read_done = true;
  if (depth > limits::kHwpListDepth) return Fail(err, ERR_CORRUPT);
  int32_t shape = -1;
  for (bool more = true; more && !*err;) {
    Ref<_HWP_PARA> para = _HWP_PARA::New(ctx.app, err);
    if (*err) return;
    more = ReadHwp30Paragraph(ctx, para.get(), shape, depth, err);
    if (*err) return;
    // The terminating paragraph has no text of its own and adds no height: it stands only for a
    // list that has no other paragraph.
    if (!more && list->First()) break;
    shape = para->para_shape;
    list->Append(std::move(para));
  }
}

void SkipHwp30ParaList(Hwp30Context& ctx, int depth, int* err) {
  Ref<_HWP_PARA_LISTS> list = _HWP_PARA_LISTS::New(ctx.app, HwpListKind::kPlain, err);
  if (!*err) ReadHwp30ParaList(ctx, list.get(), depth, err);
}

}  // namespace zq
