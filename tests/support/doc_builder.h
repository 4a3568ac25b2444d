// Builds Word 97-2003 documents in memory for tests: the file information block, a piece table,
// paragraph and character property pages, a style sheet, sections, fonts, footnotes, headers
// and bookmarks, inside a compound file. Modifier lists are given as raw bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zq::testing {

using Bytes = std::vector<uint8_t>;

/// Modifier helpers: one modifier with its operand.
Bytes Sprm8(uint16_t code, uint8_t value);
Bytes Sprm16(uint16_t code, uint16_t value);
Bytes Sprm32(uint16_t code, uint32_t value);
/// A modifier with a variable operand (size byte first).
Bytes SprmVar(uint16_t code, const Bytes& operand);
Bytes Concat(std::initializer_list<Bytes> parts);

class DocBuilder {
 public:
  struct Style {
    int istd = 0;
    int stk = 1;  // 1 paragraph, 2 character
    int base = -1;
    std::u16string name;
    Bytes papx;    // paragraph modifiers
    Bytes chpx;    // character modifiers
    int sti = -1;  // built-in style number; -1: the index below 15, else a user style
  };

  /// A paragraph of the main text; `text` ends with its mark (u'\r', or u'\a' for a cell or row).
  /// Style `kNoPapx` (with no modifiers) writes the paragraph's page entry without property bytes.
  static constexpr int kNoPapx = -2;
  DocBuilder& Para(const std::u16string& text, const Bytes& papx = {}, int istd = 0);
  /// Character modifiers for main-text characters [cp, cp + length).
  DocBuilder& Chars(int cp, int length, const Bytes& chpx);
  DocBuilder& AddStyle(Style style);
  /// A section ending at `end_cp` (exclusive) with its modifiers.
  DocBuilder& Section(int end_cp, const Bytes& sepx = {});
  DocBuilder& Font(const std::u16string& name);
  /// A footnote referenced at main-text `ref_cp`, with its text (ending in u'\r').
  DocBuilder& Footnote(int ref_cp, const std::u16string& text);
  /// Header and footer texts per section in file order (even header, odd header, even footer,
  /// odd footer, first header, first footer); an empty text is no such set.
  DocBuilder& Headers(const std::vector<std::u16string>& six);
  DocBuilder& Bookmark(const std::u16string& name, int start_cp, int end_cp);
  /// A comment referenced at main-text `ref_cp`, with its text (paragraphs ending in u'\r') and
  /// the main-text range it comments on ([start, end); start -1 for none).
  DocBuilder& Comment(int ref_cp, const std::u16string& text, int start_cp = -1, int end_cp = -1) {
    comments_.push_back({ref_cp, text, start_cp, end_cp});
    return *this;
  }

  struct ListLevel {
    int32_t start = 1;
    uint8_t nfc = 0;
    std::u16string text;  // the number text; units 0-8 stand for level numbers
    Bytes chpx;
    Bytes papx = {};
  };
  /// A level override: `level` is written as its replacing level when given (and flag 0x20 set).
  struct OverrideLevel {
    uint32_t flags = 0;
    int32_t start = 0;
    std::optional<ListLevel> level;
  };
  /// A list definition: one level makes a simple list, otherwise nine are written (the missing
  /// ones repeat the last given).
  DocBuilder& List(int32_t lsid, std::vector<ListLevel> levels);
  /// A list override (numbered from 1 in the order added) with level overrides of (flags, start).
  DocBuilder& Override(int32_t lsid, std::vector<std::pair<uint32_t, int32_t>> levels = {});
  DocBuilder& OverrideLevels(int32_t lsid, std::vector<OverrideLevel> levels);
  /// Ends the override table after its array, without the data that follows each override.
  DocBuilder& OverrideDataLeftOut() {
    override_data_left_out_ = true;
    return *this;
  }
  /// Stores the text 8-bit (Windows-1252) rather than UTF-16; characters must fit a byte.
  DocBuilder& Compressed(bool on = true) {
    compressed_ = on;
    return *this;
  }
  /// Splits the text into pieces at these CPs, alternating 8-bit and UTF-16 from `compressed`.
  DocBuilder& Pieces(std::vector<int> breaks) {
    breaks_ = std::move(breaks);
    return *this;
  }
  /// Gives the parts of paragraphs that lie in a piece without their mark these paragraph
  /// modifiers (style 0), as files saved by appending edits have them: there the page entries
  /// of such bytes belong to other paragraphs.
  DocBuilder& StrayPieceParagraphs(Bytes papx) {
    stray_papx_ = std::move(papx);
    has_stray_papx_ = true;
    return *this;
  }
  /// Leaves the first `bytes` of the text outside every character page of the bin table.
  DocBuilder& UncoveredCharBytes(int bytes) {
    uncovered_char_bytes_ = bytes;
    return *this;
  }
  /// Leaves the first `bytes` of the first paragraph and character pages outside those pages'
  /// runs, while the bin tables still give the pages for them.
  DocBuilder& UncoveredRunBytes(int para_bytes, int char_bytes) {
    uncovered_para_run_bytes_ = para_bytes;
    uncovered_char_run_bytes_ = char_bytes;
    return *this;
  }
  /// Stores `record` (its count byte first) at byte `offset` of the first paragraph page and
  /// points that page's run `run` at it, over what the packing put there.
  DocBuilder& ParaRecordAt(int run, int offset, Bytes record) {
    para_records_.push_back({run, offset, std::move(record)});
    return *this;
  }
  /// Overwrites the run count byte of the first paragraph page.
  DocBuilder& ParaPageRunCount(int crun) {
    para_page_crun_ = crun;
    return *this;
  }
  /// Modifiers that the piece with this index adds to its text (a property list of the Clx).
  DocBuilder& PieceModifiers(int piece, Bytes grpprl) {
    piece_prcs_.emplace_back(piece, std::move(grpprl));
    return *this;
  }
  /// The "Data" stream, where inline pictures keep their records.
  DocBuilder& DataStream(Bytes data) {
    data_ = std::move(data);
    return *this;
  }
  /// The drawing group and the drawings after it, as they lie in the table stream.
  DocBuilder& Drawings(Bytes office_art) {
    drawings_ = std::move(office_art);
    return *this;
  }
  /// A main-text shape anchor at `cp` for shape `spid`, its box in twips and its flag word
  /// (bx, by, wr, fBelowText, ...).
  DocBuilder& ShapeAnchor(int cp, int32_t spid, int32_t left, int32_t top, int32_t right, int32_t bottom,
                          uint16_t flags) {
    anchors_.push_back({cp, spid, left, top, right, bottom, flags});
    return *this;
  }
  /// A text box's text (paragraphs ending in u'\r') in the text-box story, for shape `shape_id`.
  DocBuilder& TextBox(int32_t shape_id, const std::u16string& text) {
    text_boxes_.push_back({shape_id, text});
    return *this;
  }
  /// The document properties record as stored; without one an 84-byte record, too short for
  /// its base part, with a 720-twip default tab.
  DocBuilder& Dop(Bytes record) {
    dop_ = std::move(record);
    return *this;
  }
  DocBuilder& Encrypted(bool on = true) {
    encrypted_ = on;
    return *this;
  }

  /// The "WordDocument" and "1Table" streams, for tests that damage them.
  void BuildStreams(Bytes* main, Bytes* table);
  /// The whole compound file.
  Bytes Build();

 private:
  struct ParaEntry {
    std::u16string text;
    Bytes papx = {};
    int istd = 0;
  };
  struct CharEntry {
    int cp = 0, length = 0;
    Bytes chpx;
  };
  std::vector<ParaEntry> paras_;
  std::vector<CharEntry> chars_;
  std::vector<Style> styles_;
  std::vector<std::pair<int, Bytes>> sections_;
  std::vector<std::u16string> fonts_;
  std::vector<std::pair<int, std::u16string>> footnotes_;
  struct CommentEntry {
    int ref = 0;
    std::u16string text;
    int start = -1, end = -1;
  };
  std::vector<CommentEntry> comments_;
  std::vector<std::vector<std::u16string>> headers_;
  struct Mark {
    std::u16string name;
    int start = 0, end = 0;
  };
  std::vector<Mark> marks_;
  std::vector<std::pair<int32_t, std::vector<ListLevel>>> lists_;
  std::vector<std::pair<int32_t, std::vector<OverrideLevel>>> overrides_;
  std::vector<int> breaks_;
  std::vector<std::pair<int, Bytes>> piece_prcs_;
  struct Anchor {
    int cp;
    int32_t spid, left, top, right, bottom;
    uint16_t flags;
  };
  std::vector<Anchor> anchors_;
  Bytes data_, drawings_;
  std::optional<Bytes> dop_;
  std::vector<std::pair<int32_t, std::u16string>> text_boxes_;
  bool compressed_ = false;
  Bytes stray_papx_;
  bool has_stray_papx_ = false;
  int uncovered_char_bytes_ = 0;
  int uncovered_para_run_bytes_ = 0;
  struct PlacedRecord {
    int run = 0, offset = 0;
    Bytes record;
  };
  std::vector<PlacedRecord> para_records_;
  int para_page_crun_ = -1;
  bool override_data_left_out_ = false;
  int uncovered_char_run_bytes_ = 0;
  bool encrypted_ = false;
};

}  // namespace zq::testing
