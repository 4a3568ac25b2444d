/*
 * Turns the records of a DocInfo stream into the shared tables of the document. ReadHwpDocInfo
 * takes the document properties and the ID mappings first, because the mappings hold the counts
 * that tell ReadTable how many records to ask for. ReadTable then hands a cursor over each record
 * to that table's reader, which gets its own copy of it. ReadHwpFill and ReadHwpString instead
 * move the caller's cursor, so the fields after a fill or a string can be read from where they
 * stop. The first error status ends the whole run.
 */
#include "hwp/read/v5/doc_info_reader.h"

#include "hwp/read/record_fields.h"

namespace zq {
namespace {

// The cursor is a reference, so repeated calls walk through consecutive lines of a border fill.
void TakeLine(ByteCursor& c, HwpLine* line) {
  Take(c, &line->kind);
  Take(c, &line->width);
  Take(c, &line->colour);
}

// The fill part of a border fill. Nothing of a fill that fails to read is kept, and a fill the
// engine cannot use (a gradient of more colours than a fill holds) is dropped alone: the border
// lines and the document stay.
void ReadFill(ByteCursor& c, HwpFill* out) {
  // Fields gather in a local and reach `out` by the last assignment, so an early return leaves
  // `out` as it was.
  HwpFill fill;
  if (!c.Has(4)) return;
  fill.kinds = c.U32() & 7;
  if (fill.HasBrush()) {
    fill.background = c.U32();
    fill.pattern_colour = c.U32();
    fill.pattern = c.I32();
  }
  if (fill.HasShade()) {
    fill.shade_kind = c.U8();
    fill.angle = c.I32();
    fill.centre_x = c.I32();
    fill.centre_y = c.I32();
    fill.blur_step = c.I32();
    const int32_t n = c.I32();
    // This bounds the two loops below, which index the colour and position arrays with `n`.
    if (!c.Ok() || n < 1 || n > 9) return;
    fill.colour_count = n;
    // Positions are stored just for three colours or more: two colours take 8 bytes of colours,
    // while three take 12 bytes of positions and then 12 of colours.
    if (n > 2)
      for (int i = 0; i < n; ++i) fill.positions[i] = c.I32();
    for (int i = 0; i < n; ++i) fill.colours[i] = c.U32();
  }
  if (fill.HasPicture()) {
    fill.fill_mode = c.I8();
    fill.brightness = c.I8();
    fill.contrast = c.I8();
    fill.effect = c.U8();
    fill.picture_id = c.U16();
  }
  // The reads above go unchecked one by one; a short one shows up here, before anything is copied
  // out.
  if (!c.Ok()) return;
  // This tail is optional, so its absence does not reject the fill. The order of the tests
  // matters: the 32-bit value is consumed whenever four bytes remain, even for a fill without a
  // shade.
  if (c.Has(4) && c.U32() > 0 && fill.HasShade() && c.Has(1)) {
    const int centre = c.U8();
    // A centre beyond 100 becomes 50, so 120 gives 50 while 100 stays 100.
    fill.blur_centre = centre > 100 ? 50 : centre;
  }
  *out = fill;
}

}  // namespace

void ReadHwpFill(ByteCursor* c, HwpFill* fill) { ReadFill(*c, fill); }

Ref<_STRING> ReadHwpString(void* app, ByteCursor* c, int* err) {
  if (!c->Has(2)) return Fail(err, ERR_CORRUPT, Ref<_STRING>());
  // The length counts 16-bit units, not bytes: a length of 5 takes 10 bytes after the length
  // itself.
  const int n = c->U16();
  std::span<const uint8_t> bytes = c->Bytes(int64_t{n} * 2);
  if (!c->Ok()) return Fail(err, ERR_CORRUPT, Ref<_STRING>());
  if (n == 0) return _STRING::New(app, _TEXT_STR::kUnicode, err);
  return _STRING::New(app, bytes.data(), 0, n * 2, _TEXT_STR::kUnicode, err);
}

void ReadHwpBinItem(void* app, ByteCursor c, HwpBinItem* item, int* err) {
  if (!c.Has(2)) return Fail(err, ERR_CORRUPT);
  item->properties = c.U16();
  // The id is present just for kinds other than 0; reading it for kind 0 would swallow the length
  // of the name that follows.
  if (item->Kind() != 0) {
    if (!c.Has(2)) return Fail(err, ERR_CORRUPT);
    item->id = c.U16();
  }
  item->name = ReadHwpString(app, &c, err);
}

void ReadHwpFaceName(void* app, ByteCursor c, HwpFaceName* face, int* err) {
  if (!c.Has(1)) return Fail(err, ERR_CORRUPT);
  face->properties = c.U8();
  face->name = ReadHwpString(app, &c, err);
  if (*err) return;
  // The flag bits say which optional parts follow, in this fixed order. With 0xA0 the alternative
  // kind and name come first and the default name directly after them, without the 10 bytes of
  // flag 0x40.
  if (face->properties & 0x80) {
    if (!c.Has(1)) return Fail(err, ERR_CORRUPT);
    face->alt_kind = c.U8();
    face->alt_name = ReadHwpString(app, &c, err);
    if (*err) return;
  }
  if (face->properties & 0x40) {
    c.Skip(10);
    if (!c.Ok()) return Fail(err, ERR_CORRUPT);
  }
  if (face->properties & 0x20) face->default_name = ReadHwpString(app, &c, err);
}

void ReadHwpBorderFill(ByteCursor c, HwpBorderFill* fill) {
  Take(c, &fill->properties);
  for (HwpLine& side : fill->sides) TakeLine(c, &side);
  TakeLine(c, &fill->diagonal);
  ReadFill(c, &fill->fill);
}

void ReadHwpCharShape(ByteCursor c, HwpCharShape* shape) {
  // The record is laid out array by array: the faces of every script come first, then their
  // ratios, and so on. Merging these loops into one per script would misread it.
  for (auto& face : shape->faces) Take(c, &face);
  for (auto& ratio : shape->ratios) Take(c, &ratio);
  for (auto& spacing : shape->spacings) Take(c, &spacing);
  for (auto& size : shape->sizes) Take(c, &size);
  for (auto& offset : shape->offsets) Take(c, &offset);
  Take(c, &shape->base_size);
  Take(c, &shape->properties);
  Take(c, &shape->shadow_x);
  Take(c, &shape->shadow_y);
  Take(c, &shape->text_colour);
  Take(c, &shape->underline_colour);
  Take(c, &shape->shade_colour);
  Take(c, &shape->shadow_colour);
  // The local starts at 0, so a record that ends before this field gives border fill 0.
  uint16_t border = 0;
  Take(c, &border);  // later versions only
  shape->border_fill = border;
}

void ReadHwpTabDef(void* app, ByteCursor c, HwpTabDef* tabs, int* err) {
  tabs->tabs.SetApp(app);
  Take(c, &tabs->properties);
  if (!c.Has(4)) return;  // no count: no tabs
  // Held in 64 bits so that `count * 8` cannot overflow for a large 32-bit count.
  const int64_t count = c.I32();
  // A tab takes 8 bytes (4 + 1 + 1 + 2 skipped), so 3 tabs need 24. Checking before Reserve keeps
  // a false count from asking for memory.
  if (count < 0 || !c.Has(count * 8)) return Fail(err, ERR_CORRUPT);
  tabs->tabs.Reserve(static_cast<int>(count), err);
  for (int64_t i = 0; i < count && !*err; ++i) {
    HwpTab tab;
    tab.position = c.I32();
    tab.kind = c.U8();
    tab.leader = c.U8();
    c.Skip(2);
    tabs->tabs.Add(tab, err);
  }
}

void ReadHwpNumbering(void* app, ByteCursor c, HwpNumbering* numbering, int* err) {
  for (HwpNumberLevel& level : numbering->levels) {
    // The fixed part of a level is 12 bytes (4 + 2 + 2 + 4), followed by a string of variable
    // length. A missing level is therefore an error and not a default.
    if (!c.Has(12)) return Fail(err, ERR_CORRUPT);
    level.properties = c.U32();
    level.width_adjust = c.I16();
    level.text_offset = c.I16();
    level.char_shape = c.I32();
    level.format = ReadHwpString(app, &c, err);
    if (*err) return;
  }
  // Numbering starts at 1 when the record ends after the levels.
  uint16_t start = 1;
  Take(c, &start);
  numbering->start = start;
}

void ReadHwpBullet(ByteCursor c, HwpBullet* bullet) {
  Take(c, &bullet->properties);
  Take(c, &bullet->width_adjust);
  Take(c, &bullet->text_offset);
  Take(c, &bullet->char_shape);
  Take(c, &bullet->character);
}

void ReadHwpParaShape(ByteCursor c, HwpParaShape* shape) {
  Take(c, &shape->properties);
  Take(c, &shape->left);
  Take(c, &shape->right);
  Take(c, &shape->indent);
  Take(c, &shape->above);
  Take(c, &shape->below);
  Take(c, &shape->line_spacing);
  uint16_t tabs = 0, head = 0, border = 0;
  Take(c, &tabs);
  Take(c, &head);
  Take(c, &border);
  shape->tabs = tabs;
  shape->head_id = head;
  shape->border_fill = border;
  Take(c, &shape->gap_left);
  Take(c, &shape->gap_right);
  Take(c, &shape->gap_top);
  Take(c, &shape->gap_bottom);
}

void ReadHwpStyle(void* app, ByteCursor c, HwpStyle* style, int* err) {
  style->local_name = ReadHwpString(app, &c, err);
  // Where the next field begins depends on the length of this name, so nothing after a failed name
  // can be read.
  if (*err) return;
  style->english_name = ReadHwpString(app, &c, err);
  if (*err) return;
  Take(c, &style->kind);
  Take(c, &style->next);
  Take(c, &style->language);
  uint16_t para = 0;
  Take(c, &para);
  style->para_shape = para;
  Take(c, &style->char_shape);
}

namespace {

// Reads `count` records of `tag` into `table`, one entry each, with `read(cursor, entry, err)`.
// The loop takes one record per pass from a finite stream, and the table grows with the records
// that actually come, so a count from the file allocates nothing by itself.
template <class T, class ReadOne>
void ReadTable(_HWP_R_Reader* records, int tag, int32_t count, Array<T>* table, int* err, ReadOne read) {
  for (int32_t i = 0; i < count; ++i) {
    records->ReadRecord(tag, err);
    if (*err) return;
    // A fresh entry for each record, so fields missing from a short record show defaults and not
    // the values of the record before.
    T entry;
    read(records->Record(), &entry, err);
    if (*err) return;
    // Reached just when `read` succeeded; a record that fails is not added.
    table->Add(std::move(entry), err);
    if (*err) return;
  }
}

}  // namespace

void ReadHwpDocInfo(void* app, _HWP_R_Reader* records, _HWP_DocInfo* info, int* err) {
  records->ReadRecord(kTagDocProperties, err);
  if (*err) return;
  {
    ByteCursor c = records->Record();
    uint16_t sections = 0;
    Take(c, &sections);
    info->section_count = sections;
    for (int32_t& start : info->start_numbers) {
      uint16_t value = 1;
      Take(c, &value);
      // A start number that is missing or stored as 0 becomes 1.
      start = value == 0 ? 1 : value;
    }
  }
  records->ReadRecord(kTagIdMappings, err);
  if (*err) return;
  {
    ByteCursor c = records->Record();
    for (int32_t& count : info->counts) {
      // A mappings record that ends early leaves the remaining counts at 0, and ReadTable then
      // asks for no records of those tables.
      int32_t value = 0;
      Take(c, &value);
      count = value < 0 ? 0 : value;
    }
  }
  const int32_t* n = info->counts;
  ReadTable(records, kTagBinData, n[kCountBinData], &info->bin_items, err,
            [app](ByteCursor c, HwpBinItem* item, int* e) { ReadHwpBinItem(app, c, item, e); });
  if (*err) return;
  // The faces of all scripts share one tag, so the counts alone decide where one script's table
  // ends and the next begins.
  for (int script = 0; script < kHwpScripts; ++script) {
    ReadTable(records, kTagFaceName, n[kCountFaces + script], &info->faces[script], err,
              [app](ByteCursor c, HwpFaceName* face, int* e) { ReadHwpFaceName(app, c, face, e); });
    if (*err) return;
  }
  // The readers of fixed-layout records report no error, so their lambdas ignore the status
  // argument.
  ReadTable(records, kTagBorderFill, n[kCountBorderFills], &info->border_fills, err,
            [](ByteCursor c, HwpBorderFill* fill, int*) { ReadHwpBorderFill(c, fill); });
  if (*err) return;
  ReadTable(records, kTagCharShape, n[kCountCharShapes], &info->char_shapes, err,
            [](ByteCursor c, HwpCharShape* shape, int*) { ReadHwpCharShape(c, shape); });
  if (*err) return;
  ReadTable(records, kTagTabDef, n[kCountTabs], &info->tab_defs, err,
            [app](ByteCursor c, HwpTabDef* tabs, int* e) { ReadHwpTabDef(app, c, tabs, e); });
  if (*err) return;
  ReadTable(records, kTagNumbering, n[kCountNumberings], &info->numberings, err,
            [app](ByteCursor c, HwpNumbering* num, int* e) { ReadHwpNumbering(app, c, num, e); });
  if (*err) return;
  ReadTable(records, kTagBullet, n[kCountBullets], &info->bullets, err,
            [](ByteCursor c, HwpBullet* bullet, int*) { ReadHwpBullet(c, bullet); });
  if (*err) return;
  ReadTable(records, kTagParaShape, n[kCountParaShapes], &info->para_shapes, err,
            [](ByteCursor c, HwpParaShape* shape, int*) { ReadHwpParaShape(c, shape); });
  if (*err) return;
  ReadTable(records, kTagStyle, n[kCountStyles], &info->styles, err,
            [app](ByteCursor c, HwpStyle* style, int* e) { ReadHwpStyle(app, c, style, e); });
}

}  // namespace zq
