// The controls of a 5.0 paragraph: the item each control character makes, and the records of
// the extended controls.
#include "hwp/model/section_styles.h"
#include "hwp/model/table.h"
#include "hwp/read/record_fields.h"
#include "hwp/read/v5/doc_info_reader.h"
#include "hwp/read/v5/drawing_reader.h"
#include "hwp/read/v5/paragraph_reader.h"

namespace zq {
namespace {

constexpr int kSectionExtraBytes = 10;

// The 32-bit value of units 1 and 2 of the control at `pos`.
uint32_t ControlWord(const _STRING& text, int pos) {
  // Unit 1 is the low half and unit 2 the high half: 0x1234 then 0x5678 give 0x56781234. The
  // caller has checked that both units exist.
  return (static_cast<uint32_t>(text.GetAt(pos + 2) & 0xFFFF) << 16) |
         static_cast<uint32_t>(text.GetAt(pos + 1) & 0xFFFF);
}

bool IsFieldEnd(uint16_t code) { return code == 4; }
bool IsTab(uint16_t code) { return code == 9; }
bool IsInline(uint16_t code) { return (code >= 5 && code <= 8) || code == 19 || code == 20; }

void ReadList(const HwpBodyContext& ctx, HwpListKind kind, Ref<_HWP_PARA_LISTS>* out, int depth, int* err) {
  Ref<_HWP_PARA_LISTS> list = _HWP_PARA_LISTS::New(ctx.app, kind, err);
  if (*err) return;
  // Nested lists go one level deeper. `out` is filled even when this call fails, and stays
  // untouched only when the list could not be created.
  ReadHwpParaList(ctx, list.get(), depth + 1, err);
  *out = std::move(list);  // what was read before a failure stays
}

// Header fields after the id, one reader per class.

void SectionHeader(_HWP_SPCH_SEC* s, ByteCursor c) {
  Take(c, &s->properties);
  Take(c, &s->column_gap);
  Take(c, &s->vertical_grid);
  Take(c, &s->horizontal_grid);
  Take(c, &s->tab_interval);
  Take(c, &s->outline_numbering);
  Take(c, &s->start_page);
  Take(c, &s->start_picture);
  Take(c, &s->start_table);
  Take(c, &s->start_equation);
  // The default direction, from property bits 16 and 17; the tail below may override it.
  s->direction = static_cast<int>((s->properties >> 16) & 3);
  // Only a tail of exactly 10 bytes carries its own direction, in bits 1 and 2 of its last word:
  // 0x0004 gives 2. With any other length the property bits stand.
  if (c.Left() == kSectionExtraBytes) {
    c.Skip(8);
    s->direction = (c.U16() >> 1) & 3;
  }
}

void ColumnHeader(const HwpBodyContext& ctx, _HWP_SPCH_COLUMN* col, ByteCursor c, int* err) {
  uint16_t low = 0;
  Take(c, &low);
  Take(c, &col->gap);
  // The properties are stored in two halves with the column widths between them. The low half must
  // be set first, because `SameWidths` and `ColumnCount` are asked before the high half has been
  // read.
  col->properties = low;
  col->widths.SetApp(ctx.app);
  col->gaps.SetApp(ctx.app);
  if (!col->SameWidths()) {
    const int count = col->ColumnCount();
    // Widths and gaps alternate, with no gap after the last column: three columns take width, gap,
    // width, gap, width. A short record ends the loop early.
    for (int i = 0; i < count && c.Has(2) && !*err; ++i) {
      col->widths.Add(c.U16(), err);
      if (i + 1 < count && c.Has(2) && !*err) col->gaps.Add(c.U16(), err);
    }
  }
  uint16_t high = 0;
  Take(c, &high);
  col->properties |= uint32_t{high} << 16;
  Take(c, &col->line_kind);
  Take(c, &col->line_width);
  Take(c, &col->line_colour);
}

void NumberHeader(_HWP_SPCH_NUMBER* n, ByteCursor c, int* err) {
  // The properties are the one required field; what follows them depends on the id. A page number
  // position has symbols but no number, automatic and new numbers have both, and the remaining ids
  // end here.
  if (!c.Has(4)) return Fail(err, ERR_CORRUPT);
  n->properties = c.U32();
  const uint32_t id = n->Id();
  if (id == kCtrlPageNumberPos) {
    Take(c, &n->user_symbol);
    Take(c, &n->prefix);
    Take(c, &n->suffix);
    Take(c, &n->dash);
  } else if (id == kCtrlAutoNumber || id == kCtrlNewNumber) {
    Take(c, &n->number);
    Take(c, &n->user_symbol);
    Take(c, &n->prefix);
    Take(c, &n->suffix);
  }
}

void NoteHeader(_HWP_SPCH_FOOTNOTE* n, ByteCursor c) {
  Take(c, &n->number);
  Take(c, &n->user_symbol);
  Take(c, &n->prefix);
  Take(c, &n->suffix);
  Take(c, &n->properties);
}

void FieldHeader(const HwpBodyContext& ctx, _HWP_SPCH_FIELD* f, ByteCursor c, int* err) {
  // Four bytes of properties and one more must precede the command string.
  if (!c.Has(5)) return Fail(err, ERR_CORRUPT);
  f->properties = c.U32();
  f->more_properties = c.U8();
  f->command = ReadHwpString(ctx.app, &c, err);
  if (!*err) Take(c, &f->field_id);
}

void RubyHeader(const HwpBodyContext& ctx, _HWP_SPCH_DUTMAL* r, ByteCursor c, int* err) {
  r->text = ReadHwpString(ctx.app, &c, err);
  // A compose control holds its text alone; the fields below belong to ruby only.
  if (*err || r->Id() == kCtrlCompose) return;
  r->ruby = ReadHwpString(ctx.app, &c, err);
  if (*err) return;
  Take(c, &r->position);
  uint32_t ratio = 0;
  Take(c, &ratio);
  // A stored ratio of 0, or a record that ends before it, becomes 50.
  r->ratio = ratio ? ratio : 50;
  Take(c, &r->option);
  Take(c, &r->style);
  Take(c, &r->alignment);
}

void ObjectHeader(_HWP_SPCH_OBJECT* o, ByteCursor c) {
  HwpObjectPlacement& p = o->place;
  // A cut-off block gives the fields it holds; the rest stay 0.
  Take(c, &p.properties);
  Take(c, &p.y);
  Take(c, &p.x);
  Take(c, &p.width);
  Take(c, &p.height);
  Take(c, &p.z_order);
  Take(c, &p.margin_left);
  Take(c, &p.margin_right);
  Take(c, &p.margin_top);
  Take(c, &p.margin_bottom);
  Take(c, &p.instance_id);
}

// Chooses the field layout by control id. The casts rely on the control having been created with
// the class that belongs to its id. The cursor is a copy already past the id, and an id without a
// layout reads nothing and is no error.
void ReadHeaderFields(const HwpBodyContext& ctx, _HWP_SPCH_COMPLEX* control, ByteCursor c, int* err) {
  const uint32_t id = control->Id();
  if (id == kCtrlSection) return SectionHeader(static_cast<_HWP_SPCH_SEC*>(control), c);
  if (id == kCtrlColumn) return ColumnHeader(ctx, static_cast<_HWP_SPCH_COLUMN*>(control), c, err);
  if (id == kCtrlHeader || id == kCtrlFooter) {
    if (!c.Has(4)) return Fail(err, ERR_CORRUPT);
    static_cast<_HWP_SPCH_LISTED*>(control)->properties = c.U32();
    return;
  }
  if (id == kCtrlFootnote || id == kCtrlEndnote)
    return NoteHeader(static_cast<_HWP_SPCH_FOOTNOTE*>(control), c);
  if (id == kCtrlAutoNumber || id == kCtrlNewNumber || id == kCtrlPageNumber || id == kCtrlPageHiding ||
      id == kCtrlPageNumberPos)
    return NumberHeader(static_cast<_HWP_SPCH_NUMBER*>(control), c, err);
  if (id == kCtrlRuby || id == kCtrlCompose)
    return RubyHeader(ctx, static_cast<_HWP_SPCH_DUTMAL*>(control), c, err);
  if (id == kCtrlDrawing || id == kCtrlTable || id == kCtrlEquation)
    return ObjectHeader(static_cast<_HWP_SPCH_OBJECT*>(control), c);
  // Fields are recognised by item type rather than by a single id.
  if (control->Type() == kItemField) return FieldHeader(ctx, static_cast<_HWP_SPCH_FIELD*>(control), c, err);
}

void SectionContent(const HwpBodyContext& ctx, _HWP_SPCH_SEC* s, int depth, int* err) {
  _HWP_R_Reader* r = ctx.records;
  if (r->IsRecord(kTagPageDef, err)) ReadHwpPageDef(r->Record(), &s->page);
  // Both note shapes have the same tag, so order alone tells them apart: the first is the
  // footnote's, the second the endnote's.
  if (!*err && r->IsRecord(kTagNoteShape, err)) ReadHwpNoteShape(r->Record(), &s->footnote);
  if (!*err && r->IsRecord(kTagNoteShape, err)) ReadHwpNoteShape(r->Record(), &s->endnote);
  for (int i = 0; i < 3 && !*err; ++i)
    if (r->IsRecord(kTagPageBorder, err)) ReadHwpPageBorder(r->Record(), &s->borders[i]);
  for (int i = 0; i < 3 && !*err; ++i)
    if (s->HasMaster(i)) ReadList(ctx, HwpListKind::kMaster, &s->masters[i], depth, err);
}

// The table record, then one list header per cell, row by row.
void TableContent(const HwpBodyContext& ctx, _HWP_TABLE* table, int depth, int* err) {
  // A control without a table record keeps an empty table and is no failure.
  if (!ctx.records->IsRecord(kTagTable, err)) return;
  ByteCursor c = ctx.records->Record();
  Take(c, &table->flags);
  Take(c, &table->row_count);
  Take(c, &table->column_count);
  Take(c, &table->spacing);
  Take(c, &table->margin_left);
  Take(c, &table->margin_right);
  Take(c, &table->margin_top);
  Take(c, &table->margin_bottom);
  // The stored count still had to be taken to move the cursor to the spacing field.
  table->column_count = 0;  // the cells decide
  // The record gives a cell count per row: rows of 3, 2 and 3 make 8 lists to read. The sum is
  // 64-bit because 32,769 rows of 65,535 cells would already pass the 32-bit limit.
  int64_t cells = 0;
  for (int i = 0; i < table->row_count && c.Has(2); ++i) cells += c.U16();
  uint16_t fill = 0;
  Take(c, &fill);
  table->border_fill = fill;
  // Each cell is at least one record, so a stated count beyond the stream ends at its end.
  for (int64_t i = 0; i < cells && !*err; ++i) {
    Ref<_HWP_PARA_LISTS> cell;
    ReadList(ctx, HwpListKind::kCell, &cell, depth, err);
    // Tests the pointer, not the status, since `ReadList` hands over a partly read cell as well.
    if (cell) table->AddCell(std::move(cell), err);
  }
}

void ReadContent(const HwpBodyContext& ctx, _HWP_SPCH_COMPLEX* control, int depth, int* err) {
  // This record is optional and comes before the content, so it has to be stepped over before any
  // class looks for its own records.
  ctx.records->IsRecord(kTagCtrlData, err);  // the control's data, read by no class
  if (*err) return;
  const uint32_t id = control->Id();
  if (id == kCtrlSection) return SectionContent(ctx, static_cast<_HWP_SPCH_SEC*>(control), depth, err);
  if (id == kCtrlHeader || id == kCtrlFooter)
    return ReadList(ctx, HwpListKind::kHeaderFooter, &static_cast<_HWP_SPCH_LISTED*>(control)->list, depth,
                    err);
  if (id == kCtrlFootnote || id == kCtrlEndnote)
    return ReadList(ctx, HwpListKind::kPlain, &static_cast<_HWP_SPCH_LISTED*>(control)->list, depth, err);
  if (id == kCtrlDrawing || id == kCtrlTable || id == kCtrlEquation) {
    auto* object = static_cast<_HWP_SPCH_OBJECT*>(control);
    // The caption list precedes the table or drawing records, so it must be read first. An
    // equation has only its caption read here.
    if (object->place.HasCaption()) ReadList(ctx, HwpListKind::kCaption, &object->caption, depth, err);
    if (!*err && id == kCtrlTable) TableContent(ctx, static_cast<_HWP_TABLE*>(object), depth, err);
    if (!*err && id == kCtrlDrawing) object->body = ReadHwpDrawing(ctx, depth, err);
  }
}

// The records of an extended control: its header, then whatever its class reads nested in it;
// nested records no class reads are skipped.
void ReadExtended(const HwpBodyContext& ctx, _HWP_SPCH_COMPLEX* control, int depth, int* err) {
  _HWP_R_Reader* r = ctx.records;
  r->ReadRecord(kTagCtrlHeader, err);
  if (*err) return;
  // Kept now because reading the content moves the reader on; the final skip needs the header's
  // own level.
  const int level = r->Level();
  ByteCursor c = r->Record();
  if (!c.Has(4)) return Fail(err, ERR_CORRUPT);
  const uint32_t id = c.U32();
  // The control was made from the id in the paragraph text, so the record must agree with it. The
  // unknown-field id is accepted for any control, which keeps the class chosen from the text.
  if (id != control->Id() && id != kCtrlUnknownField) return Fail(err, ERR_CORRUPT);
  ReadHeaderFields(ctx, control, c, err);
  if (!*err) ReadContent(ctx, control, depth, err);
  if (!*err) r->SkipLevel(level, err);
}

}  // namespace

// Makes the item for the control at `pos`. Field ends, tabs and inline codes are complete in the
// text; any other code also consumes records, so controls must be read in text order to stay in
// step with the record stream.
Ref<_HWP_CHAR> ReadHwpControl(const HwpBodyContext& ctx, const _STRING& text, int pos, int32_t shape,
                              int depth, int* err) {
  // Everything below reads units after `pos` without checking again.
  if (pos < 0 || pos + kHwpControlUnits > text.Length()) return Fail(err, ERR_CORRUPT, Ref<_HWP_CHAR>());
  const uint16_t code = static_cast<uint16_t>(text.GetAt(pos));
  const uint32_t word = ControlWord(text, pos);
  const int32_t end = pos + kHwpControlUnits;
  if (IsFieldEnd(code)) {
    Ref<_HWP_SPCH_FIELD_END> item = Make<_HWP_SPCH_FIELD_END>(ctx.app, err);
    if (*err) return nullptr;
    item->SetRange(shape, pos, end);
    // The low 24 bits come from the text and the top byte is replaced, with the original kept in
    // `text_byte`: 0x41123456 gives id 0x25123456 and byte 0x41.
    item->id = (word & 0x00FFFFFFu) | 0x25000000u;
    item->text_byte = static_cast<uint8_t>(word >> 24);
    return item;
  }
  if (IsTab(code)) {
    Ref<_HWP_SPCH_TAB> item = Make<_HWP_SPCH_TAB>(ctx.app, err);
    if (*err) return nullptr;
    item->SetRange(shape, pos, end);
    item->width = word;
    // The unit after the width holds two byte-sized attributes: 0x0201 gives high 2 and low 1.
    const uint16_t attributes = static_cast<uint16_t>(text.GetAt(pos + 3));
    item->attribute_high = static_cast<uint8_t>(attributes >> 8);
    item->attribute_low = static_cast<uint8_t>(attributes & 0xFF);
    return item;
  }
  if (IsInline(code)) {
    Ref<_HWP_SPCH_SPECIAL> item = Make<_HWP_SPCH_SPECIAL>(ctx.app, err);
    if (*err) return nullptr;
    item->SetRange(shape, pos, end);
    item->code = code;
    return item;
  }
  Ref<_HWP_SPCH_COMPLEX> control = NewHwpControl(ctx.app, word, shape, pos, end, err);
  if (*err) return nullptr;
  ReadExtended(ctx, control.get(), depth, err);
  // A control that failed midway is dropped whole, including any lists already read into it.
  if (*err) return nullptr;
  return control;
}

}  // namespace zq
