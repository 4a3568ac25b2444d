// Builds HWP 5.0 documents in memory for tests: records, a DocInfo stream with its tables, section
// streams and BinData pictures, compressed with raw deflate or plain, inside a compound file.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zq::testing {

/// The data of one record, written field by field.
class HwpFields {
 public:
  HwpFields& U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  HwpFields& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
  HwpFields& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  /// A 16-bit length and the UTF-16 units.
  HwpFields& Str(const std::u16string& s) {
    U16(static_cast<uint16_t>(s.size()));
    for (char16_t ch : s) U16(ch);
    return *this;
  }
  HwpFields& Zeros(size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
  }
  std::vector<uint8_t> bytes;
};

/// One record: header word (the size in a further word from 4095 bytes up) and data.
std::vector<uint8_t> HwpRecord(int tag, int level, const std::vector<uint8_t>& data);

/// The records of one paragraph at `level`. The text gets its paragraph end; the header's counts
/// follow what was added unless set.
class HwpParaBuilder {
 public:
  explicit HwpParaBuilder(std::u16string text = u"") : text_(std::move(text)) {}
  /// Appends text; controls are written with `Control` or `Inline`.
  HwpParaBuilder& Text(const std::u16string& text) {
    text_ += text;
    return *this;
  }
  /// An extended control: its 8 units in the text (code 11 unless given) and its records, the
  /// control header and whatever is nested in it, written one level deeper than the paragraph.
  HwpParaBuilder& Control(const char (&id)[5], const std::vector<uint8_t>& header_fields,
                          const std::vector<uint8_t>& nested = {}, uint16_t code = 11);
  /// An inline control of 8 units (tab 9, field end 4, ...), whose units 1-2 hold `word`.
  HwpParaBuilder& Inline(uint16_t code, uint32_t word, uint16_t unit3 = 0);
  HwpParaBuilder& Shape(uint32_t start, int32_t id) {
    shapes_.emplace_back(start, id);
    return *this;
  }
  HwpParaBuilder& Tag(uint32_t start, uint32_t end, uint32_t value) {
    tags_.push_back({start, end, value});
    return *this;
  }
  HwpParaBuilder& Lines(int n) {
    lines_ = n;
    return *this;
  }
  /// The paragraph shape and the break bits of the header.
  HwpParaBuilder& ParaShape(uint16_t id) {
    para_shape_ = id;
    return *this;
  }
  HwpParaBuilder& Break(uint8_t bits) {
    break_ = bits;
    return *this;
  }
  HwpParaBuilder& Last(bool on) {
    last_ = on;
    return *this;
  }
  /// The header's character count as written, in place of the text's length.
  HwpParaBuilder& Count(uint32_t count) {
    count_ = count;
    count_set_ = true;
    return *this;
  }
  HwpParaBuilder& Mask(uint32_t mask) {
    mask_ = mask;
    mask_set_ = true;
    return *this;
  }
  HwpParaBuilder& ShapeCount(uint16_t n) {
    shape_count_ = n;
    shape_count_set_ = true;
    return *this;
  }

  std::vector<uint8_t> Build(int level = 0) const;

 private:
  std::u16string text_;
  std::vector<std::pair<uint32_t, int32_t>> shapes_;
  struct TagEntry {
    uint32_t start, end, value;
  };
  std::vector<TagEntry> tags_;
  std::vector<std::vector<uint8_t>> controls_;  // control records at level 1, in text order
  int lines_ = 0;
  uint16_t para_shape_ = 0;
  uint8_t break_ = 0;
  bool last_ = true;
  uint32_t count_ = 0, mask_ = 0;
  bool count_set_ = false, mask_set_ = false;
  uint16_t shape_count_ = 0;
  bool shape_count_set_ = false;
};

/// Adds `delta` to the level of every record of `records`.
std::vector<uint8_t> HwpShiftLevel(const std::vector<uint8_t>& records, int delta);

/// A list header (tag 72) with `extra` after its base part, then the paragraphs (already built at
/// `level`); the last paragraph is marked by its own builder.
std::vector<uint8_t> HwpList(int level, uint32_t properties, const std::vector<uint8_t>& extra,
                             const std::vector<HwpParaBuilder>& paras);

/// A DocInfo stream, table by table. Counts are taken from what was added unless set.
class HwpDocInfoBuilder {
 public:
  HwpDocInfoBuilder& BinItem(uint16_t properties, uint16_t id, const std::u16string& ext);
  HwpDocInfoBuilder& Face(int script, const std::u16string& name);
  HwpDocInfoBuilder& BorderFill(const std::vector<uint8_t>& data) { return Add(8, data); }
  /// A character shape of the full 72 bytes with this base size and properties.
  HwpDocInfoBuilder& CharShape(int32_t base_size, uint32_t properties, uint32_t colour = 0);
  HwpDocInfoBuilder& CharShapeData(const std::vector<uint8_t>& data) { return Add(9, data); }
  HwpDocInfoBuilder& ParaShapeData(const std::vector<uint8_t>& data) { return Add(13, data); }
  HwpDocInfoBuilder& Tabs(uint32_t properties, const std::vector<std::pair<int32_t, uint8_t>>& tabs);
  /// A numbering whose levels all take `format` from `start`, with head properties `flags` (bits
  /// 0-1 alignment, bit 4 gap in units), width correction and gap.
  HwpDocInfoBuilder& Numbering(const std::u16string& format, uint16_t start, uint32_t flags = 0,
                               int16_t width_adjust = 0, uint16_t gap = 50);
  HwpDocInfoBuilder& Bullet(uint16_t character);
  /// A paragraph shape; `spacing` is its line spacing, read by the kind in bits 0-1 of `properties`.
  HwpDocInfoBuilder& ParaShape(uint32_t properties, int32_t left, int32_t indent, uint16_t tabs = 0,
                               int32_t right = 0, int32_t spacing = 160);
  HwpDocInfoBuilder& Style(const std::u16string& local, const std::u16string& english, uint16_t para,
                           int32_t char_shape);
  /// Overrides an ID-mapping count.
  HwpDocInfoBuilder& Count(int index, int32_t value) {
    forced_[index] = value;
    forced_set_[index] = true;
    return *this;
  }
  HwpDocInfoBuilder& Sections(uint16_t n) {
    sections_ = n;
    return *this;
  }

  std::vector<uint8_t> Build() const;

 private:
  HwpDocInfoBuilder& Add(int table, const std::vector<uint8_t>& data) {
    records_[table].push_back(data);
    return *this;
  }
  std::vector<std::vector<uint8_t>> records_[15];
  int32_t forced_[15] = {};
  bool forced_set_[15] = {};
  uint16_t sections_ = 1;
};

/// A whole file.
class HwpFileBuilder {
 public:
  HwpFileBuilder& Compressed(bool on) {
    compressed_ = on;
    return *this;
  }
  HwpFileBuilder& Password(bool on) {
    password_ = on;
    return *this;
  }
  HwpFileBuilder& Signature(const std::string& s) {
    signature_ = s;
    return *this;
  }
  HwpFileBuilder& DocInfo(std::vector<uint8_t> stream) {
    doc_info_ = std::move(stream);
    return *this;
  }
  HwpFileBuilder& Section(std::vector<uint8_t> stream) {
    sections_.push_back(std::move(stream));
    return *this;
  }
  /// A stream in BinData, stored as given (the test compresses it when it means to).
  HwpFileBuilder& Picture(const std::u16string& name, std::vector<uint8_t> data) {
    pictures_.emplace_back(name, std::move(data));
    return *this;
  }
  HwpFileBuilder& NoBodyText() {
    body_ = false;
    return *this;
  }

  std::vector<uint8_t> Build() const;

 private:
  bool compressed_ = true;
  bool password_ = false;
  bool body_ = true;
  std::string signature_ = "HWP Document File";
  std::vector<uint8_t> doc_info_;
  std::vector<std::vector<uint8_t>> sections_;
  std::vector<std::pair<std::u16string, std::vector<uint8_t>>> pictures_;
};

/// The parts one after another.
inline std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace zq::testing

namespace zq::testing {

/// One paragraph of an HWP 2.0, 2.1 or 3.0 body: header, shapes, per-character shapes and the
/// character codes, with control data inline.
class Hwp30ParaBuilder {
 public:
  /// Codes of one position each (ASCII, Hangul codes, 13 for the paragraph end).
  Hwp30ParaBuilder& Codes(const std::u16string& codes) {
    for (char16_t c : codes) Code(c, {}, 1);
    return *this;
  }
  /// A code taking `positions` positions, followed by its inline data.
  Hwp30ParaBuilder& Code(uint16_t code, const std::vector<uint8_t>& data, int positions);
  /// Bytes after everything else of the paragraph's characters (nested lists of a control).
  Hwp30ParaBuilder& Then(const std::vector<uint8_t>& bytes);
  /// The header says: the previous paragraph's shape applies (no paragraph shape is written).
  Hwp30ParaBuilder& PreviousShape() {
    previous_shape_ = true;
    return *this;
  }
  /// The paragraph's own character size (in 1/400 point units of the file).
  Hwp30ParaBuilder& Size(uint16_t size) {
    size_ = size;
    return *this;
  }
  Hwp30ParaBuilder& Align(uint8_t code) {
    align_ = code;
    return *this;
  }
  Hwp30ParaBuilder& LineSpacing(uint16_t value) {
    spacing_ = value;
    return *this;
  }
  /// Per-character shapes: one entry per position, a size for a new shape, 0 to repeat.
  Hwp30ParaBuilder& CharShapes(const std::vector<uint16_t>& sizes) {
    char_shapes_ = sizes;
    has_char_shapes_ = true;
    return *this;
  }
  /// The header's character count as written, in place of the positions added.
  Hwp30ParaBuilder& Count(int16_t count) {
    count_ = count;
    count_set_ = true;
    return *this;
  }

  std::vector<uint8_t> Build(int version) const;

 private:
  std::vector<uint8_t> codes_;
  std::vector<uint8_t> then_;
  int positions_ = 0;
  bool previous_shape_ = false;
  uint16_t size_ = 250;
  uint8_t align_ = 0;
  uint16_t spacing_ = 160;
  std::vector<uint16_t> char_shapes_;
  bool has_char_shapes_ = false;
  int16_t count_ = 0;
  bool count_set_ = false;
};

/// A character shape of the version's size (25 bytes for 2.0, else 31).
std::vector<uint8_t> Hwp30CharShape(int version, uint16_t size, uint8_t attributes = 0);
/// A paragraph list: the paragraphs, then the empty paragraph that ends it.
std::vector<uint8_t> Hwp30List(int version, const std::vector<Hwp30ParaBuilder>& paras);
/// The 66-byte frame of a placed object anchored as a character: object kind, size and flags.
std::vector<uint8_t> Hwp30Frame(uint16_t kind, uint16_t width, uint16_t height, uint16_t flags = 0);
/// The data of control code 11 for an embedded 3.0 picture named `name`, with its empty caption.
std::vector<uint8_t> Hwp30PictureData(const std::string& name);
/// A 2 x 2 BMP of pure red 24-bit pixels.
std::vector<uint8_t> RedBmp();

/// A whole 2.0, 2.1 or 3.0 file.
class Hwp30FileBuilder {
 public:
  explicit Hwp30FileBuilder(int version = 30) : version_(version) {}
  Hwp30FileBuilder& Compressed(bool on) {
    compressed_ = on;
    return *this;
  }
  Hwp30FileBuilder& Password(uint16_t word) {
    password_ = word;
    return *this;
  }
  /// Font names of one script.
  Hwp30FileBuilder& Fonts(int script, std::vector<std::string> names, int count = -1) {
    fonts_[script] = std::move(names);
    font_counts_[script] = count;
    return *this;
  }
  Hwp30FileBuilder& Styles(int count) {
    styles_ = count;
    return *this;
  }
  Hwp30FileBuilder& Para(const Hwp30ParaBuilder& para) {
    paras_.push_back(para);
    return *this;
  }
  /// Ends the body without the empty paragraph that closes the list.
  Hwp30FileBuilder& NoEnd() {
    end_ = false;
    return *this;
  }
  /// An additional-information block after the paragraphs.
  Hwp30FileBuilder& Block(uint32_t type, const std::vector<uint8_t>& data);
  /// A picture block: its name and extension, then the picture's bytes.
  Hwp30FileBuilder& Picture(const std::string& name, const std::string& ext,
                            const std::vector<uint8_t>& data);
  /// Paper width and height, margins left, right, top, bottom (file units, 1/1800 inch).
  Hwp30FileBuilder& Page(uint16_t width, uint16_t height, uint16_t margin) {
    width_ = width;
    height_ = height;
    margin_ = margin;
    return *this;
  }

  std::vector<uint8_t> Build() const;

 private:
  int version_;
  bool compressed_ = false;
  uint16_t password_ = 0;
  std::vector<std::string> fonts_[7];
  int font_counts_[7] = {-1, -1, -1, -1, -1, -1, -1};
  int styles_ = 1;
  std::vector<Hwp30ParaBuilder> paras_;
  bool end_ = true;
  std::vector<uint8_t> blocks_;
  uint16_t width_ = 14880, height_ = 21044, margin_ = 2000;
};

}  // namespace zq::testing
