/*
 * Turns a Word file's style sheet, font table and list tables into objects of the document, with
 * bounds checks as the bytes are read. The style sheet takes two passes: raw entries are gathered
 * first, then built in an order that puts a base before the styles resting on it. Character styles
 * also leave their own modifier bytes in a WStyleChpx, which ApplyCharStyleChain later replays
 * over a run's properties. Lists go in before the overrides that look them up by id. Errors travel
 * through `err`: a set code stops the reader, while what was already added to the document stays
 * there.
 */
#include "word/doc/tables_reader.h"

#include <algorithm>

#include "base/io/byte_cursor.h"
#include "word/doc/list_level.h"
#include "word/doc/sprm.h"

namespace zq {

// ---- own character modifiers

void WStyleChpx::Put(int istd, std::span<const uint8_t> grpprl, int* err) {
  // The bytes are copied because the caller's span points into the file's table; if the copy
  // fails, nothing is stored for the style.
  Array<uint8_t> bytes(app_);
  bytes.Append(grpprl, err);
  if (!*err) own_.Put(istd, std::move(bytes), err);
}

// A style that stored nothing gives an empty span. The span otherwise views the array held in
// `own_`, so use it before the map changes.
std::span<const uint8_t> WStyleChpx::Of(int istd) const {
  const Array<uint8_t>* bytes = own_.Find(istd);
  return bytes ? bytes->Span() : std::span<const uint8_t>();
}

void ApplyCharStyleChain(_W_DOCUMENT* doc, const WStyleChpx& own, int istd, _W_CHAR_STYLE* props, int* err) {
  *err = ERR_OK;
  // The chain named style -> base -> ..., at most as long as a style index reaches.
  constexpr int kMaxChain = 64;
  int chain[kMaxChain];
  int n = 0;
  for (int i = istd; i >= 0 && n < kMaxChain;) {
    const _W_STYLE_SHEET* style = doc->StyleAt(i);
    // A missing style or one of another kind ends the walk, and the styles gathered up to there
    // still apply.
    if (!style || style->stk != kStyleChar) break;
    bool seen = false;
    for (int k = 0; k < n; ++k) seen = seen || chain[k] == i;
    // A style met twice closes a loop; stopping here applies each style of the loop once.
    if (seen) break;
    chain[n++] = i;
    i = style->istdBase;
  }
  // The walk went from the style down to its base, so it is replayed backwards. With style 12
  // based on 10, `chain` is {12, 10}: 10 is applied first, and 12 then overrides it where both
  // state a property.
  for (int k = n - 1; k >= 0 && !*err; --k)
    _W_SPRM::ParseCharStyle(doc, own.Of(chain[k]), props, nullptr, err);
}

// ---- style sheet

namespace {

/// Built-in style numbers of the note reference marks.
constexpr int kStiFootnoteReference = 38;
constexpr int kStiEndnoteReference = 42;

// One entry as read, before any document object exists. The spans view the style sheet's bytes and
// hold no copy, so they last no longer than that table. `present` stays false for a slot that
// holds no style.
struct RawStyle {
  int16_t sti = -1, istdBase = -1, istdNext = -1;
  int8_t stk = 0;
  uint8_t marks = 0;  // fScratch, fInvalHeight, fHasUpe and fMassCopy, from bit 0 on
  int cupx = 0;
  std::span<const uint8_t> name;  // UTF-16 bytes
  std::span<const uint8_t> upx[3];
  bool present = false;
};

/// The UPX blocks of an entry, each at an even offset of the entry.
bool ReadUpx(ByteCursor& in, size_t entry_start, int count, RawStyle* raw) {
  // The count comes from a four-bit field and can reach 15, but there are three slots; further
  // blocks are left unread.
  for (int i = 0; i < count && i < 3; ++i) {
    // Evenness is counted from the entry's start. A block at offset 20 with 5 bytes of data ends
    // at 27, so one byte is skipped and the next size is read at 28.
    if ((in.Offset() - entry_start) & 1) in.Skip(1);
    if (!in.Has(2)) return false;
    const int cb = in.U16();
    if (!in.Has(cb)) return false;
    raw->upx[i] = in.Bytes(cb);
  }
  return in.Ok();
}

// Creates one style from its raw entry and its base. The base must already be in the document,
// because it is looked up there by index; the caller's order sees to that.
void BuildStyle(_W_DOCUMENT* doc, int istd, const RawStyle& raw, const int16_t fonts[3], WStyleChpx* own,
                int* err) {
  Ref<_W_STYLE_SHEET> style = _W_STYLE_SHEET::New(doc->app(), istd, err);
  if (*err) return;
  style->sti = raw.sti;
  style->istdBase = raw.istdBase;
  style->istdNext = raw.istdNext;
  style->stk = raw.stk;
  style->cupx = static_cast<int8_t>(raw.cupx);
  style->fScratch = raw.marks & 1;
  style->fInvalHeight = (raw.marks >> 1) & 1;
  style->fHasUpe = (raw.marks >> 2) & 1;
  style->fMassCopy = (raw.marks >> 3) & 1;
  // A style that names itself as base is treated as having none.
  const _W_STYLE_SHEET* base =
      raw.istdBase >= 0 && raw.istdBase != istd ? doc->StyleAt(raw.istdBase) : nullptr;
  const int units = static_cast<int>(raw.name.size() / 2);
  const uint16_t none = 0;
  // An empty name is made first, so a style without a name still gets a string object.
  Ref<_STRING> name = _STRING::New(doc->app(), &none, 0, err);
  if (!*err && units > 0) {
    Array<uint16_t> text(doc->app());
    ByteCursor in(raw.name);
    for (int i = 0; i < units && !*err; ++i) text.Add(in.U16(), err);
    if (!*err) name = _STRING::New(doc->app(), text.Data(), units, err);
  }
  if (*err) return;
  style->SetName(name);
  std::span<const uint8_t> papx, chpx, tapx;
  // The style's kind decides which block holds what: paragraph styles have paragraph then
  // character modifiers, table styles put table modifiers before those two, and character and
  // numbering styles use a single block.
  switch (raw.stk) {
    case kStylePara:
      style->CreateCharStyle(err, base, fonts[0], fonts[1], fonts[2]);
      if (!*err) style->CreateParaStyle(err, base);
      papx = raw.upx[0];
      chpx = raw.upx[1];
      break;
    case kStyleChar:
      style->CreateCharStyle(err, base, fonts[0], fonts[1], fonts[2]);
      chpx = raw.upx[0];
      // The reference styles are recognised by built-in number, while their index is what gets
      // recorded, since the index is what `Of` and the chain walk take.
      if (raw.sti == kStiFootnoteReference) own->footnote_reference = istd;
      if (raw.sti == kStiEndnoteReference) own->endnote_reference = istd;
      break;
    case kStyleTable:
      style->CreateTableStyle(err, base);
      tapx = raw.upx[0];
      papx = raw.upx[1];
      chpx = raw.upx[2];
      break;
    case kStyleNumbering:
      style->CreateParaStyle(err, base);
      papx = raw.upx[0];
      break;
    default:
      break;
  }
  if (*err) return;
  // Table modifiers go in before the paragraph ones below, so the latter win where both set the
  // same property.
  if (!tapx.empty() && style->ParaStyle())
    _W_SPRM::ParseParaAndTable(doc, tapx, style->ParaStyle(), style->TableStyle(), err);
  // Paragraph modifiers are preceded by a two-byte style index. It is skipped, and the entry's own
  // position is used as `istd`; a block shorter than those two bytes is ignored.
  if (!*err && papx.size() >= 2 && style->ParaStyle()) {
    _W_PARA_STYLE* para = style->ParaStyle();
    para->istd = istd;
    _W_SPRM::ParseParaAndTable(doc, papx.subspan(2), para, style->TableStyle(), err);
    para->grfPos = 0;
    // Indents a style gives yield to a list level's; only a paragraph's own ones win over it.
    para->grfIndSet = 0;
  }
  if (!*err && style->CharStyle() && !chpx.empty()) {
    _W_SPRM::ParseCharStyle(doc, chpx, style->CharStyle(), nullptr, err);
    // Raw bytes are kept for character styles alone, as ApplyCharStyleChain walks no other kind.
    if (!*err && raw.stk == kStyleChar) own->Put(istd, chpx, err);
  }
  if (!*err && style->CharStyle() && raw.stk == kStyleChar)
    style->CharStyle()->istd = static_cast<int16_t>(istd);
  // The style joins the document last, so one that failed part-way is never found as a base.
  if (!*err) {
    if (style->ParaStyle()) style->ParaStyle()->SetStyle(name);
    doc->AddStyle(style.get());
  }
}

}  // namespace

void ReadStyleSheet(_W_DOCUMENT* doc, std::span<const uint8_t> stsh, WStyleChpx* own, int* err) {
  *err = ERR_OK;
  ByteCursor in(stsh);
  const int cb_stshi = in.U16();
  // The 18 bytes are the fields read below: 2 for the count, 2 for the base size, 8 skipped and 6
  // for three fonts. The size field does not count itself, hence the + 2.
  if (cb_stshi < 18 || cb_stshi + 2 > static_cast<int>(stsh.size())) return Fail(err, ERR_CORRUPT);
  // Every entry takes at least its two-byte size: a count beyond that is a damaged header.
  const int cstd = std::min<int>(in.U16(), static_cast<int>(stsh.size() / 2));
  const int cb_base = in.U16();
  in.Skip(2 + 6);
  int16_t fonts[3] = {in.I16(), in.I16(), in.I16()};
  if (cb_base < 10) return Fail(err, ERR_CORRUPT);
  // Entries start where the header's stated size ends, which may lie beyond the fields read here.
  in.Seek(static_cast<size_t>(cb_stshi + 2));
  Array<RawStyle> raws(doc->app());
  raws.Resize(cstd, err);
  if (*err) return;
  for (int istd = 0; istd < cstd; ++istd) {
    if (in.Offset() & 1) in.Skip(1);
    if (!in.Has(2)) return Fail(err, ERR_CORRUPT);
    const int cb_std = in.U16();
    if (!in.Has(cb_std)) break;  // the table ends here
    ByteCursor entry = in.Sub(cb_std);
    // The slot still uses up its index, so later styles keep the numbers that other records refer
    // to.
    if (cb_std <= cb_base) continue;  // an empty slot
    RawStyle& raw = raws[istd];
    // Each word packs a 12-bit and a 4-bit value. A `w1` of 0x00A2 gives kind 2 and base 10; a
    // base of 0x0FFF means none and becomes -1.
    const uint16_t w0 = entry.U16(), w1 = entry.U16(), w2 = entry.U16();
    raw.sti = static_cast<int16_t>(w0 & 0x0FFF);
    raw.marks = static_cast<uint8_t>(w0 >> 12);
    raw.stk = static_cast<int8_t>(w1 & 0x0F);
    raw.istdBase = static_cast<int16_t>(w1 >> 4);
    if (raw.istdBase == 0x0FFF) raw.istdBase = -1;
    raw.cupx = w2 & 0x0F;
    raw.istdNext = static_cast<int16_t>(w2 >> 4);
    entry.Seek(static_cast<size_t>(cb_base));
    const int n = entry.U16();
    // The name is `n` two-byte units followed by a two-byte terminator, which is checked here and
    // skipped below.
    if (!entry.Has(int64_t{n} * 2 + 2)) return Fail(err, ERR_CORRUPT);
    raw.name = entry.Bytes(int64_t{n} * 2);
    entry.Skip(2);
    // `entry` is a cursor of its own over this entry, so its offsets count from 0.
    if (!ReadUpx(entry, 0, raw.cupx, &raw)) return Fail(err, ERR_CORRUPT);
    raw.present = true;
  }
  Array<int16_t> bases(doc->app());
  // Empty slots are entered as -1 rather than left out, so that positions in `bases` remain style
  // indexes.
  for (int i = 0; i < cstd && !*err; ++i) bases.Add(raws[i].present ? raws[i].istdBase : -1, err);
  Array<int32_t> order(doc->app());
  if (!*err) StyleResolveOrder(doc->app(), bases.Span(), &order, err);
  for (int k = 0; k < order.Size() && !*err; ++k) {
    const int istd = order[k];
    if (istd >= 0 && istd < cstd && raws[istd].present) BuildStyle(doc, istd, raws[istd], fonts, own, err);
  }
}

// ---- fonts

void ReadFonts(_W_DOCUMENT* doc, std::span<const uint8_t> sttbf, int* err) {
  *err = ERR_OK;
  ByteCursor in(sttbf);
  int count = in.U16();
  if (count == 0xFFFF) count = in.U16();  // the extended form
  in.Skip(2);                             // cbExtra
  constexpr int kNameAt = 39;             // after the fixed part of the record
  // A one-byte length leaves room for this many face characters, all of which are kept.
  constexpr int kMaxFace = (0xFF - kNameAt) / 2;
  // The id is the record's position in the table, so a record passed over still takes its number.
  for (int id = 0; id < count && in.Has(1) && !*err; ++id) {
    const int cb = in.U8();
    // An entry too short for its fixed part, or one that runs past the table, ends the table.
    if (cb < kNameAt || !in.Has(cb)) return;
    ByteCursor ffn = in.Sub(cb);
    _W_FFN font;
    // Packed bits: 0x16 gives pitch 2, the TrueType flag set and family 1.
    const uint8_t kind = ffn.U8();
    font.prq = kind & 3;
    font.fTrueType = (kind >> 2) & 1;
    font.ff = (kind >> 4) & 7;
    font.wWeight = ffn.I16();
    font.chs = ffn.U8();
    ffn.Skip(1);  // where the alternate name starts
    for (uint8_t& b : font.panose) b = ffn.U8();
    ffn.Seek(kNameAt);
    uint16_t units[kMaxFace];
    int n = 0;
    while (n < kMaxFace && ffn.Has(2)) {
      const uint16_t u = ffn.U16();
      // The face ends at the first zero unit; anything after it in the record is dropped.
      if (!u) break;
      units[n++] = u;
    }
    // A record without a face names nothing: the run's next font id is tried instead.
    if (n == 0) continue;
    font.name = _STRING::New(doc->app(), units, n, err);
    if (!*err) doc->AddFont(id, std::move(font), err);
  }
}

// ---- lists

namespace {

// Record sizes in bytes. Cursors are cut to these sizes, so the outer cursor moves on by a whole
// record however many fields are read from it.
constexpr int kLstfSize = 28;
constexpr int kLvlfSize = 28;
constexpr int kLfoSize = 16;

/// One level record (LVLF, its modifiers and its number text) into `level`.
bool ReadLevel(_W_DOCUMENT* doc, ByteCursor& in, _W_LIST_LEVEL_Ver97* level, int* err) {
  if (!in.Has(kLvlfSize)) return false;
  ByteCursor f = in.Sub(kLvlfSize);
  level->iStartAt = ClampListStart(f.I32());
  level->nfc = f.U8();
  const uint8_t bits = f.U8();
  level->jc = bits & 3;
  level->fLegal = (bits >> 2) & 1;
  level->fNoRestart = (bits >> 3) & 1;
  level->fIndentSav = (bits >> 4) & 1;
  level->fConverted = (bits >> 5) & 1;
  for (uint8_t& x : level->rgbxchNums) x = f.U8();
  level->ixchFollow = f.U8();
  level->dxaIndentSav = f.I32();
  level->dxaSpace = f.I32();
  level->cbGrpprlChpx = f.U8();
  level->cbGrpprlPapx = f.U8();
  level->ilvlRestartLim = f.U8();
  // With no paragraph modifiers the level's positions are left alone, which is how an override
  // keeps those copied from its list.
  if (level->cbGrpprlPapx) {
    std::span<const uint8_t> papx = in.Bytes(level->cbGrpprlPapx);
    Ref<_W_PARA_STYLE> scratch = _W_PARA_STYLE::New(doc->app(), err);
    if (*err) return false;
    // Indents start from zero, so the positions taken from `scratch` rest on the modifiers and not
    // on a new style's defaults.
    scratch->dxaLeft = scratch->dxaLeft1 = 0;
    _W_SPRM::ParseParaAndTable(doc, papx, scratch.get(), nullptr, err);
    if (*err) return false;
    level->ParseLevelPos(*scratch);
  }
  std::span<const uint8_t> chpx = in.Bytes(level->cbGrpprlChpx);
  if (level->cbGrpprlChpx && !in.Ok()) return false;
  if (!chpx.empty()) static_cast<_W_LIST_LEVEL_Ver97*>(level)->SetCharStyleSprm(chpx, err);
  if (*err) return false;
  const int n = in.U16();
  if (!in.Has(int64_t{n} * 2)) return false;
  Array<uint16_t> text(doc->app());
  for (int i = 0; i < n && !*err; ++i) text.Add(in.U16(), err);
  if (!*err) level->SetNumberText(text.Data(), n, err);
  return in.Ok() && !*err;
}

/// The replacing level of a formatting override: the list's level with what the override's
/// LVL record gives over it (positions and number modifiers only where it has its own).
Owned<_W_LIST_LEVEL> ReadOverrideLevel(_W_DOCUMENT* doc, ByteCursor& in, const _W_LIST_SHEET* list, int ilvl,
                                       int* err) {
  // The list's level is copied in first and the record read over it; reversing the two would lose
  // the override's values.
  Owned<_W_LIST_LEVEL_Ver97> level = _W_LIST_LEVEL_Ver97::New(doc->app(), doc, err);
  if (*err) return nullptr;
  // Every level of a list read here is a .doc level.
  if (const _W_LIST_LEVEL* source = list ? list->LevelItem(ilvl) : nullptr)
    level->CopyFrom(*static_cast<const _W_LIST_LEVEL_Ver97*>(source), err);
  if (*err || !ReadLevel(doc, in, level.get(), err)) return nullptr;
  return Owned<_W_LIST_LEVEL>(std::move(level));
}

}  // namespace

void ReadLists(_W_DOCUMENT* doc, std::span<const uint8_t> table, uint32_t lst_fc, uint32_t lst_lcb,
               std::span<const uint8_t> lfo, int* err) {
  *err = ERR_OK;
  if (lst_lcb) {
    // The sum is made in 64 bits because two large 32-bit values could wrap round and pass the
    // check.
    if (int64_t{lst_fc} + lst_lcb > static_cast<int64_t>(table.size())) return Fail(err, ERR_CORRUPT);
    ByteCursor head(table.subspan(lst_fc, lst_lcb));
    const int count = head.I16();
    // The definitions need 2 + 28 * count bytes: three lists need 86, and a length of 85 is
    // refused.
    if (count < 0 || int64_t{kLstfSize} * count + 1 >= lst_lcb) return Fail(err, ERR_CORRUPT);
    // The level records follow the definitions, in the same order.
    ByteCursor levels(table.subspan(lst_fc + 2 + size_t{kLstfSize} * count));
    for (int i = 0; i < count && !*err; ++i) {
      ByteCursor f = head.Sub(kLstfSize);
      Ref<_W_LIST_SHEET> list = _W_LIST_SHEET::New(doc->app(), f.I32(), err);
      if (*err) return;
      list->tplc = f.I32();
      for (int32_t& s : list->rgistd) s = f.U16();
      const uint8_t flags = f.U8();
      list->fSimpleList = flags & 1;
      list->grfhic = f.U8();
      const int n = list->fSimpleList ? 1 : kListLevels;
      bool ok = true;
      for (int k = 0; k < n && ok && !*err; ++k) {
        Owned<_W_LIST_LEVEL_Ver97> level = _W_LIST_LEVEL_Ver97::New(doc->app(), doc, err);
        if (*err) break;
        ok = ReadLevel(doc, levels, level.get(), err);
        list->AddLevel(Owned<_W_LIST_LEVEL>(std::move(level)), err);
      }
      // The list is added before a damaged level is reported, so it stays in the document with the
      // levels it got.
      if (!*err) doc->AddList(list.get());
      if (!ok && !*err) return Fail(err, ERR_CORRUPT);
    }
  }
  if (*err || lfo.size() < 4) return;
  ByteCursor in(lfo);
  const int64_t n = in.U32();
  if (!in.Has(kLfoSize * n)) return Fail(err, ERR_CORRUPT);
  ByteCursor data(lfo);
  // Two cursors run in step: `in` over the fixed 16-byte records, `data` over the variable-length
  // level data that follows them all.
  data.Skip(4 + kLfoSize * n);
  // Overrides are numbered from 1.
  for (int64_t i = 1; i <= n && !*err; ++i) {
    ByteCursor f = in.Sub(kLfoSize);
    Ref<_W_LIST_LFO> item = _W_LIST_LFO::New(doc->app(), static_cast<int>(i), err);
    if (*err) return;
    item->lsid = f.I32();
    f.Skip(8);
    const int levels = f.U8();
    item->ibstFltAutoNum = f.U8();
    item->grfhic = f.U8();
    item->SetList(doc->ListAt(item->lsid));
    // Once the level data runs out, the remaining overrides are still added, without level
    // changes.
    if (data.Has(4)) {
      data.Skip(4);
      for (int k = 0; k < levels && data.Has(8) && !*err; ++k) {
        Owned<_W_LFO_LEVEL> over = _W_LFO_LEVEL::New(doc->app(), err);
        if (*err) break;
        over->iStartAt = ClampListStart(data.I32());
        // The low four bits hold the level, the next two are flags. A value of 0x2B names level
        // 11, which is held to 8, giving 0x28.
        over->flags = static_cast<int32_t>(data.U32() & 0x3F);
        // Levels 9-15 have no counter: held to the last level.
        over->flags = (over->flags & ~0xF) | ClampListLevel(over->flags & 0xF);
        if (over->flags & _W_LFO_LEVEL::kFormatting) {
          over->level = ReadOverrideLevel(doc, data, item->ListSheet(), over->Level(), err);
          // A level cut short leaves nothing readable behind it.
          if (!over->level && !*err) data.Seek(data.Size());
        }
        if (!*err) item->AddLfoLevel(std::move(over), err);
      }
    }
    if (!*err) doc->AddLfo(item.get());
  }
}

}  // namespace zq
