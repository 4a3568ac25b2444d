/*
 * Turns paragraphs, character ranges, styles, lists and other parts gathered by chained calls into
 * a binary Word file. One pass produces two streams: the main one gets the text, section
 * properties and 512-byte property pages, and the table one gets structures that refer to them by
 * character position or byte offset. Text is placed first because later offsets derive from it,
 * and the header is filled in last from recorded locations and final sizes. Both streams then go
 * into a compound file.
 */
#include "doc_builder.h"

#include <algorithm>
#include <map>

#include "compound_file_builder.h"

namespace zq::testing {
namespace {

constexpr size_t kTextFc = 1024;
constexpr size_t kPage = 512;

void U16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void U32(Bytes& b, uint32_t v) {
  U16(b, v & 0xFFFF);
  U16(b, v >> 16);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4);
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}
uint32_t Get32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
void Pad(Bytes& b, size_t unit) {
  while (b.size() % unit) b.push_back(0);
}
void Text(Bytes& b, const std::u16string& s) {
  for (char16_t c : s) U16(b, c);
}

// A half-open range of character positions, with fc as the byte offset of its first character in
// the main stream. Compressed text takes one byte per character, other text two.
struct Piece {
  int cp = 0, cp_end = 0;
  bool compressed = false;
  size_t fc = 0;
};

/// One run of a property page: a byte range and its property bytes.
struct FkpRun {
  uint32_t fc = 0, fc_end = 0;
  Bytes prop;  // paragraph runs: the style index and modifiers; character runs: modifiers
};

/// Packs runs into property pages; answers the pages' bytes and fills the bin table.
Bytes BuildPages(const std::vector<FkpRun>& runs, bool para, size_t first_page_fc, Bytes* bin) {
  // A page starts with crun + 1 byte offsets, then one entry per run, while property bytes fill it
  // from the end and its last byte holds crun. The runs must not be empty as a list and must be
  // sorted by fc: only the last end on a page is stored, so any other run ends where the next one
  // starts.
  Bytes pages;
  const size_t entry = para ? 13 : 1;
  std::vector<uint32_t> firsts;
  std::vector<uint32_t> pns;
  size_t i = 0;
  while (i < runs.size()) {
    Bytes page(kPage, 0);
    size_t top = kPage - 1;  // property bytes grow down from here
    std::vector<size_t> taken;
    std::vector<uint8_t> offsets;
    // The limits are what 511 bytes can hold: 30 * 4 + 29 * 13 = 497 for paragraphs and 102 * 4 +
    // 101 = 509 for characters. One run more would need 514 in both cases.
    while (i < runs.size() && taken.size() < (para ? 29u : 101u)) {
      const Bytes& prop = runs[i].prop;
      Bytes stored;
      if (para && !prop.empty()) {
        // The count byte is in words. Three property bytes store a 2, read as 2 * 2 - 1; four
        // store a 0 and then a 2, read as 2 * 2. Either way the record has an even length.
        if (prop.size() % 2) {
          stored.push_back(static_cast<uint8_t>((prop.size() + 1) / 2));
        } else {
          stored.push_back(0);
          stored.push_back(static_cast<uint8_t>(prop.size() / 2));
        }
        stored.insert(stored.end(), prop.begin(), prop.end());
      } else if (!para && !prop.empty()) {
        stored.push_back(static_cast<uint8_t>(prop.size()));
        stored.insert(stored.end(), prop.begin(), prop.end());
      }
      const size_t n = taken.size() + 1;
      size_t at = top;
      if (!stored.empty()) {
        // Records start at even offsets because the entry keeps half the offset in one byte. From
        // top 511, a 4-byte record goes to 506 and is stored as 253.
        at = (top - stored.size()) & ~size_t{1};
      }
      if ((n + 1) * 4 + n * entry > at) break;
      if (!stored.empty()) {
        std::copy(stored.begin(), stored.end(), page.begin() + at);
        top = at;
        offsets.push_back(static_cast<uint8_t>(at / 2));
      } else {
        // Offset 0 marks a run that has no property bytes.
        offsets.push_back(0);
      }
      taken.push_back(i++);
    }
    const size_t crun = taken.size();
    for (size_t k = 0; k < crun; ++k) Put32(page, 4 * k, runs[taken[k]].fc);
    Put32(page, 4 * crun, runs[taken[crun - 1]].fc_end);
    for (size_t k = 0; k < crun; ++k) page[(crun + 1) * 4 + k * entry] = offsets[k];
    page[kPage - 1] = static_cast<uint8_t>(crun);
    firsts.push_back(runs[taken[0]].fc);
    // Page numbers count 512-byte units from the start of the main stream, so first_page_fc must
    // be a multiple of kPage: 1536 gives 3.
    pns.push_back(static_cast<uint32_t>((first_page_fc + pages.size()) / kPage));
    pages.insert(pages.end(), page.begin(), page.end());
  }
  for (uint32_t fc : firsts) U32(*bin, fc);
  U32(*bin, runs.back().fc_end);
  for (uint32_t pn : pns) U32(*bin, pn);
  return pages;
}

}  // namespace

Bytes Sprm8(uint16_t code, uint8_t value) {
  Bytes b;
  U16(b, code);
  b.push_back(value);
  return b;
}
Bytes Sprm16(uint16_t code, uint16_t value) {
  Bytes b;
  U16(b, code);
  U16(b, value);
  return b;
}
Bytes Sprm32(uint16_t code, uint32_t value) {
  Bytes b;
  U16(b, code);
  U32(b, value);
  return b;
}
Bytes SprmVar(uint16_t code, const Bytes& operand) {
  Bytes b;
  U16(b, code);
  // These two codes take a 16-bit count that is one more than the operand size; the others take a
  // plain byte count. Five operand bytes give 6 here and 5 there.
  if (code == 0xD608 || code == 0xD606)
    U16(b, static_cast<uint32_t>(operand.size() + 1));
  else
    b.push_back(static_cast<uint8_t>(operand.size()));
  b.insert(b.end(), operand.begin(), operand.end());
  return b;
}
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

// One call makes one paragraph, whatever marks its text holds; positions follow from the text
// lengths in call order.
DocBuilder& DocBuilder::Para(const std::u16string& text, const Bytes& papx, int istd) {
  paras_.push_back({text, papx, istd});
  return *this;
}
// Positions run through all stories, not just the main text. Where ranges overlap, the later call
// wins.
DocBuilder& DocBuilder::Chars(int cp, int length, const Bytes& chpx) {
  chars_.push_back({cp, length, chpx});
  return *this;
}
DocBuilder& DocBuilder::AddStyle(Style style) {
  styles_.push_back(std::move(style));
  return *this;
}
DocBuilder& DocBuilder::Section(int end_cp, const Bytes& sepx) {
  sections_.push_back({end_cp, sepx});
  return *this;
}
DocBuilder& DocBuilder::Font(const std::u16string& name) {
  fonts_.push_back(name);
  return *this;
}
DocBuilder& DocBuilder::Footnote(int ref_cp, const std::u16string& text) {
  footnotes_.push_back({ref_cp, text});
  return *this;
}
// Meant for one call per section; an empty string keeps its slot as an empty range.
DocBuilder& DocBuilder::Headers(const std::vector<std::u16string>& six) {
  headers_.push_back(six);
  return *this;
}
DocBuilder& DocBuilder::Bookmark(const std::u16string& name, int start_cp, int end_cp) {
  marks_.push_back({name, start_cp, end_cp});
  return *this;
}

DocBuilder& DocBuilder::List(int32_t lsid, std::vector<ListLevel> levels) {
  lists_.push_back({lsid, std::move(levels)});
  return *this;
}
// Clears bit 0x20 because these levels carry no level record; BuildStreams sets the bit just for
// levels that do.
DocBuilder& DocBuilder::Override(int32_t lsid, std::vector<std::pair<uint32_t, int32_t>> levels) {
  std::vector<OverrideLevel> plain;
  for (auto& [flags, start] : levels) plain.push_back({flags & ~0x20u, start, std::nullopt});
  return OverrideLevels(lsid, std::move(plain));
}
DocBuilder& DocBuilder::OverrideLevels(int32_t lsid, std::vector<OverrideLevel> levels) {
  overrides_.push_back({lsid, std::move(levels)});
  return *this;
}

void DocBuilder::BuildStreams(Bytes* main_out, Bytes* table_out) {
  // ---- stories in CP order: main, footnotes, headers
  std::u16string main_text, ftn_text, hdd_text;
  // The list follows the order in which the stories are joined below, since paragraph positions
  // are found by adding up text lengths.
  std::vector<ParaEntry> all = paras_;
  for (const ParaEntry& p : paras_) main_text += p.text;
  auto split = [&](const std::u16string& text) {
    // Cuts after each paragraph mark and at the end of the text: "a\rb" gives "a\r" and "b", both
    // with style 0 and no modifiers.
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == u'\r' || i + 1 == text.size()) {
        all.push_back({text.substr(from, i + 1 - from), {}, 0});
        from = i + 1;
      }
  };
  std::vector<int> ftn_starts;
  for (auto& [ref, text] : footnotes_) {
    ftn_starts.push_back(static_cast<int>(ftn_text.size()));
    ftn_text += text;
    split(text);
  }
  std::vector<int> hdd_cps;
  for (auto& six : headers_)
    for (const std::u16string& t : six) {
      hdd_cps.push_back(static_cast<int>(hdd_text.size()));
      hdd_text += t;
      if (!t.empty()) split(t);
    }
  std::u16string atn_text;
  std::vector<int> atn_cps;
  for (const CommentEntry& c : comments_) {
    atn_cps.push_back(static_cast<int>(atn_text.size()));
    atn_text += c.text;
    split(c.text);
  }
  // Text boxes come after the comment and (empty) endnote stories.
  std::u16string txbx_text;
  std::vector<int> txbx_cps;
  for (auto& [id, t] : text_boxes_) {
    txbx_cps.push_back(static_cast<int>(txbx_text.size()));
    txbx_text += t;
    split(t);
  }
  const std::u16string text = main_text + ftn_text + hdd_text + atn_text + txbx_text;
  const int total = static_cast<int>(text.size());

  // ---- pieces
  std::vector<int> cuts = {0};
  for (int b : breaks_)
    if (b > 0 && b < total) cuts.push_back(b);
  // Breaks at or beyond the ends of the text were dropped; the rest must ascend, as they are not
  // sorted here.
  cuts.push_back(total);
  std::vector<Piece> pieces;
  Bytes main(kTextFc, 0);
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    // Pieces alternate between one and two bytes per character, and compressed_ decides the first.
    // Compressed pieces keep just the low byte, so characters above 0xFF need to fall in the
    // others.
    Piece p{cuts[i], cuts[i + 1], ((i % 2) == 0) == compressed_, main.size()};
    for (int cp = p.cp; cp < p.cp_end; ++cp) {
      if (p.compressed)
        main.push_back(static_cast<uint8_t>(text[cp]));
      else
        U16(main, text[cp]);
    }
    pieces.push_back(p);
  }
  const size_t text_end = main.size();
  auto fc_of = [&](int cp) -> uint32_t {
    for (const Piece& p : pieces)
      if (cp >= p.cp && cp < p.cp_end)
        return static_cast<uint32_t>(p.fc + (cp - p.cp) * (p.compressed ? 1 : 2));
    return static_cast<uint32_t>(text_end);
  };
  // Byte ranges of CP ranges, split where pieces change.
  auto fc_ranges = [&](int from, int to, const Bytes& prop, std::vector<FkpRun>* out) {
    // With positions 0 to 10 compressed at 1024 and 10 to 20 wide at 1034, the range 8 to 12
    // yields the byte ranges 1032 to 1034 and 1034 to 1038.
    for (const Piece& p : pieces) {
      const int a = std::max(from, p.cp), b = std::min(to, p.cp_end);
      if (a < b) out->push_back({fc_of(a), fc_of(b - 1) + (p.compressed ? 1u : 2u), prop});
    }
  };

  // ---- sections' property blocks
  Pad(main, 2);
  // Without sections, one that covers the main text and has no properties is added. It stays in
  // sections_ for later builds.
  if (sections_.empty()) sections_.push_back({static_cast<int>(main_text.size()), {}});
  std::vector<uint32_t> sepx_at;
  for (auto& [end, sepx] : sections_) {
    sepx_at.push_back(static_cast<uint32_t>(main.size()));
    U16(main, static_cast<uint32_t>(sepx.size()));
    main.insert(main.end(), sepx.begin(), sepx.end());
    Pad(main, 2);
  }
  // Property pages are addressed by page number, so they must begin on a page boundary.
  Pad(main, kPage);

  // ---- paragraph pages
  std::vector<FkpRun> pap_runs;
  {
    // Runs in CP order: main paragraphs, then the other stories.
    int cp = 0;
    for (const ParaEntry& p : all) {
      Bytes prop;
      // kNoPapx leaves out the style index, so without modifiers the run has no property bytes at
      // all.
      if (p.istd != kNoPapx) U16(prop, static_cast<uint32_t>(p.istd));
      prop.insert(prop.end(), p.papx.begin(), p.papx.end());
      const int end = cp + static_cast<int>(p.text.size());
      // The paragraph first gets the stray properties in every piece it touches, then the run
      // holding its last character gets the real ones. The stray ones thus remain only when a
      // paragraph spans several pieces.
      if (has_stray_papx_) {
        Bytes stray;
        U16(stray, 0);
        stray.insert(stray.end(), stray_papx_.begin(), stray_papx_.end());
        fc_ranges(cp, end, stray, &pap_runs);
        // The piece that holds the mark has the paragraph's own entry.
        std::vector<FkpRun> own;
        fc_ranges(end - 1, end, prop, &own);
        for (FkpRun& run : pap_runs)
          if (run.fc <= own[0].fc && own[0].fc < run.fc_end) run.prop = prop;
      } else {
        fc_ranges(cp, end, prop, &pap_runs);
      }
      cp += static_cast<int>(p.text.size());
    }
    std::sort(pap_runs.begin(), pap_runs.end(), [](const FkpRun& a, const FkpRun& b) { return a.fc < b.fc; });
  }
  Bytes pap_bin;
  Bytes pap_pages = pap_runs.empty() ? Bytes() : BuildPages(pap_runs, true, main.size(), &pap_bin);
  // Moves the start of the first run on the page but not in the bin table, so the first bytes the
  // bin assigns to this page belong to no run.
  if (uncovered_para_run_bytes_ && pap_pages.size() >= 4)
    Put32(pap_pages, 0, Get32(pap_pages, 0) + static_cast<uint32_t>(uncovered_para_run_bytes_));
  if (pap_pages.size() >= kPage) {
    // The true run count locates the entries, so it is read before para_page_crun_ replaces it. A
    // placed record needs an even offset to survive the halving.
    const size_t crun = pap_pages[kPage - 1];
    for (const PlacedRecord& placed : para_records_) {
      std::copy(placed.record.begin(), placed.record.end(), pap_pages.begin() + placed.offset);
      pap_pages[(crun + 1) * 4 + static_cast<size_t>(placed.run) * 13] =
          static_cast<uint8_t>(placed.offset / 2);
    }
    if (para_page_crun_ >= 0) pap_pages[kPage - 1] = static_cast<uint8_t>(para_page_crun_);
  }
  main.insert(main.end(), pap_pages.begin(), pap_pages.end());

  // ---- character pages: every character gets a run, most with no modifiers
  std::vector<int> owner(static_cast<size_t>(total), -1);
  for (size_t k = 0; k < chars_.size(); ++k)
    for (int cp = chars_[k].cp; cp < chars_[k].cp + chars_[k].length && cp < total; ++cp)
      owner[cp] = static_cast<int>(k);
  std::vector<FkpRun> chp_runs;
  for (int cp = 0; cp < total;) {
    int end = cp + 1;
    while (end < total && owner[end] == owner[cp]) ++end;
    fc_ranges(cp, end, owner[cp] >= 0 ? chars_[owner[cp]].chpx : Bytes(), &chp_runs);
    cp = end;
  }
  std::sort(chp_runs.begin(), chp_runs.end(), [](const FkpRun& a, const FkpRun& b) { return a.fc < b.fc; });
  Bytes chp_bin;
  Bytes chp_pages = chp_runs.empty() ? Bytes() : BuildPages(chp_runs, false, main.size(), &chp_bin);
  // This shifts the start in the bin table, while the next adjustment shifts the one in the first
  // page.
  if (uncovered_char_bytes_ && chp_bin.size() >= 4) {
    const uint32_t first =
        chp_bin[0] | chp_bin[1] << 8 | chp_bin[2] << 16 | static_cast<uint32_t>(chp_bin[3]) << 24;
    Put32(chp_bin, 0, first + static_cast<uint32_t>(uncovered_char_bytes_));
  }
  if (uncovered_char_run_bytes_ && chp_pages.size() >= 4)
    Put32(chp_pages, 0, Get32(chp_pages, 0) + static_cast<uint32_t>(uncovered_char_run_bytes_));
  main.insert(main.end(), chp_pages.begin(), chp_pages.end());

  // ---- table stream
  Bytes table;
  std::map<int, std::pair<uint32_t, uint32_t>> at;  // FIB offset -> (fc, lcb)
  auto place = [&](int fib_offset, const Bytes& bytes) {
    // An empty structure is not recorded, so its pair in the header stays zero.
    if (bytes.empty()) return;
    Pad(table, 2);
    at[fib_offset] = {static_cast<uint32_t>(table.size()), static_cast<uint32_t>(bytes.size())};
    table.insert(table.end(), bytes.begin(), bytes.end());
  };

  // Style sheet.
  if (!styles_.empty()) {
    Bytes stsh;
    int cstd = 0;
    for (const Style& s : styles_) cstd = std::max(cstd, s.istd + 1);
    // 18 is the size of the nine 16-bit values that follow; the 10 among them is the size of the
    // five that open each style record.
    U16(stsh, 18);
    U16(stsh, static_cast<uint32_t>(cstd));
    U16(stsh, 10);
    U16(stsh, 1);
    for (int i = 0; i < 6; ++i) U16(stsh, 0);
    // Slots are indexed by istd, and gaps get a zero size: styles 0 and 15 alone produce 16 slots,
    // 14 of them empty.
    for (int istd = 0; istd < cstd; ++istd) {
      const Style* style = nullptr;
      for (const Style& s : styles_)
        if (s.istd == istd) style = &s;
      if (!style) {
        U16(stsh, 0);
        continue;
      }
      Bytes std;
      // An explicit sti wins; otherwise style 3 gets 3 and style 20 gets 0xFFE.
      U16(std, static_cast<uint32_t>(style->sti >= 0 ? style->sti : istd < 15 ? istd : 0xFFE));
      // A paragraph style carries two property blocks, paragraph then character; other kinds carry
      // just the character one.
      const int cupx = style->stk == 1 ? 2 : 1;
      U16(std, static_cast<uint32_t>(style->stk | ((style->base & 0xFFF) << 4)));
      U16(std, static_cast<uint32_t>(cupx | (istd << 4)));
      U16(std, 0);
      U16(std, 0);
      U16(std, static_cast<uint32_t>(style->name.size()));
      Text(std, style->name);
      U16(std, 0);
      auto upx = [&](const Bytes& bytes) {
        Pad(std, 2);
        U16(std, static_cast<uint32_t>(bytes.size()));
        std.insert(std.end(), bytes.begin(), bytes.end());
      };
      if (style->stk == 1) {
        Bytes papx;
        U16(papx, static_cast<uint32_t>(istd));
        papx.insert(papx.end(), style->papx.begin(), style->papx.end());
        upx(papx);
      }
      upx(style->chpx);
      Pad(std, 2);
      U16(stsh, static_cast<uint32_t>(std.size()));
      stsh.insert(stsh.end(), std.begin(), std.end());
    }
    place(162, stsh);
  }

  // Sections.
  {
    Bytes sed;
    // The table is n + 1 positions, then n records of 12 bytes, each with the offset of its
    // property block in the main stream.
    U32(sed, 0);
    for (auto& s : sections_) U32(sed, static_cast<uint32_t>(s.first));
    for (size_t i = 0; i < sections_.size(); ++i) {
      U16(sed, 0);
      U32(sed, sepx_at[i]);
      U16(sed, 0);
      U32(sed, 0);
    }
    place(202, sed);
  }

  // Footnotes.
  if (!footnotes_.empty()) {
    Bytes ref, txt;
    // Reference positions lie in the main text, while text positions count from the start of the
    // footnote story. Each list closes with an end position.
    for (auto& f : footnotes_) U32(ref, static_cast<uint32_t>(f.first));
    U32(ref, static_cast<uint32_t>(main_text.size()));
    for (size_t i = 0; i < footnotes_.size(); ++i) U16(ref, 1);
    for (int s : ftn_starts) U32(txt, static_cast<uint32_t>(s));
    U32(txt, static_cast<uint32_t>(ftn_text.size()));
    place(170, ref);
    place(178, txt);
  }

  // Comments: references with their records, texts, and the ranges of those that have one.
  if (!comments_.empty()) {
    Bytes ref, txt, starts, ends;
    for (const CommentEntry& c : comments_) U32(ref, static_cast<uint32_t>(c.ref));
    U32(ref, static_cast<uint32_t>(main_text.size()));
    int tag = 0;
    for (const CommentEntry& c : comments_) {
      for (int i = 0; i < 10; ++i) U16(ref, 0);  // no initials
      U16(ref, 0);                               // author index
      U16(ref, 0);
      U16(ref, 0);
      // Only comments with a range are numbered. If the second of three has none, the tags are 0,
      // 0xFFFFFFFF and 1, following the order of the entries in starts and ends.
      U32(ref, c.start >= 0 ? static_cast<uint32_t>(tag++) : 0xFFFFFFFFu);
    }
    for (int cp : atn_cps) U32(txt, static_cast<uint32_t>(cp));
    U32(txt, static_cast<uint32_t>(atn_text.size()));
    int ranges = 0;
    for (const CommentEntry& c : comments_)
      if (c.start >= 0) {
        U32(starts, static_cast<uint32_t>(c.start));
        U32(ends, static_cast<uint32_t>(c.end));
        ++ranges;
      }
    U32(starts, static_cast<uint32_t>(main_text.size()));
    U32(ends, static_cast<uint32_t>(main_text.size()));
    // Each start carries the index of its end. Both lists were filled in the same order, so that
    // index is i.
    for (int i = 0; i < ranges; ++i) {
      U16(starts, static_cast<uint32_t>(i));
      U16(starts, 0);
    }
    place(186, ref);
    place(194, txt);
    if (ranges > 0) {
      place(490, starts);
      place(498, ends);
    }
  }

  // Headers: six separators, six ranges per section, and the end.
  if (!headers_.empty()) {
    Bytes hdd;
    for (int i = 0; i < 6; ++i) U32(hdd, 0);
    for (int cp : hdd_cps) U32(hdd, static_cast<uint32_t>(cp));
    U32(hdd, static_cast<uint32_t>(hdd_text.size()));
    U32(hdd, static_cast<uint32_t>(hdd_text.size()));
    place(242, hdd);
  }

  place(250, chp_bin);
  place(258, pap_bin);

  // Fonts.
  if (!fonts_.empty()) {
    Bytes ffn;
    U16(ffn, static_cast<uint32_t>(fonts_.size()));
    U16(ffn, 0);
    for (const std::u16string& name : fonts_) {
      ffn.push_back(static_cast<uint8_t>(39 + 2 * (name.size() + 1)));
      ffn.push_back(0);
      U16(ffn, 400);
      for (int i = 0; i < 37; ++i) ffn.push_back(0);
      Text(ffn, name);
      U16(ffn, 0);
    }
    place(274, ffn);
  }

  // Bookmarks.
  if (!marks_.empty()) {
    std::vector<Mark> marks = marks_;
    // Sorting a copy by start lets names, starts and ends share one order; equal starts keep the
    // order of the calls.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const Mark& a, const Mark& b) { return a.start < b.start; });
    Bytes names, bkf, bkl;
    U16(names, 0xFFFF);
    U16(names, static_cast<uint32_t>(marks.size()));
    U16(names, 0);
    for (const Mark& m : marks) {
      U16(names, static_cast<uint32_t>(m.name.size()));
      Text(names, m.name);
    }
    for (const Mark& m : marks) U32(bkf, static_cast<uint32_t>(m.start));
    U32(bkf, static_cast<uint32_t>(main_text.size()));
    for (size_t i = 0; i < marks.size(); ++i) {
      U16(bkf, static_cast<uint32_t>(i));
      U16(bkf, 0);
    }
    for (const Mark& m : marks) U32(bkl, static_cast<uint32_t>(m.end));
    U32(bkl, static_cast<uint32_t>(main_text.size()));
    place(322, names);
    place(330, bkf);
    place(338, bkl);
  }

  // Lists: the definitions, then every level record in order.
  if (!lists_.empty()) {
    Bytes lst;
    U16(lst, static_cast<uint32_t>(lists_.size()));
    for (auto& [lsid, levels] : lists_) {
      U32(lst, static_cast<uint32_t>(lsid));
      U32(lst, 0);
      for (int i = 0; i < 9; ++i) U16(lst, 0x0FFF);
      lst.push_back(levels.size() == 1 ? 1 : 0);
      lst.push_back(0);
    }
    auto level_record = [&](Bytes& records, const ListLevel& l) {
      U32(records, static_cast<uint32_t>(l.start));
      records.push_back(l.nfc);
      records.push_back(0);
      for (int k = 0; k < 9; ++k) records.push_back(0);
      records.push_back(0);  // follow with a tab
      U32(records, 0);
      U32(records, 0);
      // The sizes are stored character first, but the bytes follow paragraph first.
      records.push_back(static_cast<uint8_t>(l.chpx.size()));
      records.push_back(static_cast<uint8_t>(l.papx.size()));
      records.push_back(0);
      records.push_back(0);
      records.insert(records.end(), l.papx.begin(), l.papx.end());
      records.insert(records.end(), l.chpx.begin(), l.chpx.end());
      U16(records, static_cast<uint32_t>(l.text.size()));
      Text(records, l.text);
    };
    Bytes records;
    for (auto& [lsid, levels] : lists_) {
      const size_t n = levels.size() == 1 ? 1 : 9;
      // A list has one record or nine, and missing levels repeat the last one given. With three
      // levels, records 4 to 9 copy the third.
      for (size_t i = 0; i < n; ++i) level_record(records, levels[std::min(i, levels.size() - 1)]);
    }
    place(738, lst);
    // The level records go directly behind the definitions and outside the recorded length, so
    // nothing may be placed or padded in between.
    table.insert(table.end(), records.begin(), records.end());
    Bytes lfo;
    // Overrides are written only along with lists. Their fixed 16-byte records come first, then
    // the level data in the same order.
    U32(lfo, static_cast<uint32_t>(overrides_.size()));
    for (auto& [lsid, levels] : overrides_) {
      U32(lfo, static_cast<uint32_t>(lsid));
      U32(lfo, 0);
      U32(lfo, 0);
      lfo.push_back(static_cast<uint8_t>(levels.size()));
      lfo.push_back(0);
      lfo.push_back(0);
      lfo.push_back(0);
    }
    for (auto& [lsid, levels] : overrides_) {
      // The table then ends after the fixed records, which still state their level counts.
      if (override_data_left_out_) break;
      U32(lfo, 0xFFFFFFFF);
      for (const OverrideLevel& l : levels) {
        U32(lfo, static_cast<uint32_t>(l.start));
        U32(lfo, l.level ? l.flags | 0x20u : l.flags & ~0x20u);
        if (l.level) level_record(lfo, *l.level);
      }
    }
    place(746, lfo);
  }

  // Document properties: facing pages off, default tab stop 720.
  {
    Bytes dop(84, 0);
    // 720 is 0x02D0, stored as D0 02. A given dop_ replaces the whole block.
    dop[10] = 720 & 0xFF;
    dop[11] = 720 >> 8;
    place(402, dop_ ? *dop_ : dop);
  }

  // Shape anchors and the drawings.
  if (!anchors_.empty()) {
    Bytes plc;
    for (const Anchor& a : anchors_) U32(plc, static_cast<uint32_t>(a.cp));
    // The closing position is taken from the last anchor, so anchors_ has to be in ascending
    // order.
    U32(plc, static_cast<uint32_t>(anchors_.back().cp + 1));
    for (const Anchor& a : anchors_) {
      for (int32_t v : {a.spid, a.left, a.top, a.right, a.bottom}) U32(plc, static_cast<uint32_t>(v));
      U16(plc, a.flags);
      U32(plc, 0);
    }
    place(474, plc);
  }
  place(554, drawings_);
  if (!text_boxes_.empty()) {
    Bytes plc;
    for (int cp : txbx_cps) U32(plc, static_cast<uint32_t>(cp));
    U32(plc, static_cast<uint32_t>(txbx_text.size()));
    for (auto& [id, t] : text_boxes_) {
      U32(plc, 1);  // boxes in the chain
      U32(plc, 0);
      U16(plc, 0);  // not reusable
      U32(plc, 0);
      U32(plc, static_cast<uint32_t>(id));
      U32(plc, 0);
    }
    place(602, plc);
  }

  // Piece table.
  {
    Bytes plc;
    for (const Piece& p : pieces) U32(plc, static_cast<uint32_t>(p.cp));
    U32(plc, static_cast<uint32_t>(total));
    for (size_t i = 0; i < pieces.size(); ++i) {
      const Piece& p = pieces[i];
      // The low bit marks the value as an index into the property blocks written below: block 2
      // gives 5. Those blocks must keep the order of piece_prcs_ for the index to hold. If several
      // name the same piece, the last one applies.
      uint16_t prm = 0;
      for (size_t k = 0; k < piece_prcs_.size(); ++k)
        if (piece_prcs_[k].first == static_cast<int>(i)) prm = static_cast<uint16_t>(k << 1 | 1);
      U16(plc, 0);
      // Compressed pieces store twice the offset with bit 30 set, so 1024 becomes 0x40000800.
      U32(plc, p.compressed ? static_cast<uint32_t>(p.fc * 2) | 0x40000000u : static_cast<uint32_t>(p.fc));
      U16(plc, prm);
    }
    Bytes clx;
    for (const auto& prc : piece_prcs_) {
      clx.push_back(1);
      U16(clx, static_cast<uint32_t>(prc.second.size()));
      clx.insert(clx.end(), prc.second.begin(), prc.second.end());
    }
    // The piece table comes after the property blocks and has a 32-bit size, where theirs are
    // 16-bit.
    clx.push_back(2);
    U32(clx, static_cast<uint32_t>(plc.size()));
    clx.insert(clx.end(), plc.begin(), plc.end());
    place(418, clx);
  }

  // ---- the information block
  Put32(main, 0, 0x00C1A5EC);  // wIdent and nFib
  main[10] = 0;
  // The value 2 selects the table stream named 1Table, matching Build. The encrypted flag is set
  // without changing any content.
  main[11] = static_cast<uint8_t>((encrypted_ ? 1 : 0) | 2);
  Put32(main, 24, static_cast<uint32_t>(kTextFc));
  Put32(main, 28, static_cast<uint32_t>(text_end));
  // These counts fix the header's layout: 14 words from 34 reach 62, 22 double words from 64 reach
  // 152, and 93 offset and size pairs from 154 end at 898, short of the text at 1024.
  main[32] = 14;
  main[62] = 22;
  Put32(main, 64, static_cast<uint32_t>(main.size()));
  // The story lengths are what divides the joined text again; the fields at 88 and 96 stay zero.
  Put32(main, 76, static_cast<uint32_t>(main_text.size()));
  Put32(main, 80, static_cast<uint32_t>(ftn_text.size()));
  Put32(main, 84, static_cast<uint32_t>(hdd_text.size()));
  Put32(main, 92, static_cast<uint32_t>(atn_text.size()));
  Put32(main, 100, static_cast<uint32_t>(txbx_text.size()));
  main[152] = 93;
  for (auto& [offset, entry] : at) {
    Put32(main, static_cast<size_t>(offset), entry.first);
    Put32(main, static_cast<size_t>(offset) + 4, entry.second);
  }
  *main_out = std::move(main);
  *table_out = std::move(table);
}

Bytes DocBuilder::Build() {
  Bytes main, table;
  BuildStreams(&main, &table);
  CompoundFileBuilder cf;
  cf.AddStream(u"WordDocument", main);
  cf.AddStream(u"1Table", table);
  if (!data_.empty()) cf.AddStream(u"Data", data_);
  return cf.Build();
}

}  // namespace zq::testing
