/*
 * Serialises test documents in two formats: tagged records gathered into compound-file streams,
 * and the older flat layout written as one run of bytes. Setters collect state and the const Build
 * methods turn it into bytes, so calls on different tables or parts may come in any order, while
 * repeated calls on one table or list keep their order. In the record format, paragraphs are
 * assembled as if at level 0 and then shifted to their real depth. In the flat format, paragraphs
 * have no length prefix, so field sizes must match the version passed down from the file builder.
 * Forced counts change what the headers claim, which lets tests build inconsistent input.
 */
#include "hwp_builder.h"

#include "compound_file_builder.h"
#include "deflate.h"

namespace zq::testing {

std::vector<uint8_t> HwpRecord(int tag, int level, const std::vector<uint8_t>& data) {
  HwpFields out;
  // 0xFFF in the 12-bit size field marks a size held in the next word, so data of exactly 4095
  // bytes must already take the long form.
  const bool extended = data.size() >= 0xFFF;
  const uint32_t size = extended ? 0xFFF : static_cast<uint32_t>(data.size());
  // Tag in bits 0-9, level in bits 10-19, size in bits 20-31. A 22-byte record with tag 66 at
  // level 0 gives 0x01600042; at level 1 it gives 0x01600442.
  out.U32(static_cast<uint32_t>(tag & 0x3FF) | (static_cast<uint32_t>(level & 0x3FF) << 10) | (size << 20));
  if (extended) out.U32(static_cast<uint32_t>(data.size()));
  out.bytes.insert(out.bytes.end(), data.begin(), data.end());
  return out.bytes;
}

HwpParaBuilder& HwpParaBuilder::Control(const char (&id)[5], const std::vector<uint8_t>& header_fields,
                                        const std::vector<uint8_t>& nested, uint16_t code) {
  // The first letter goes into the top byte, so "tbl " becomes 0x74626C20. The casts through
  // uint8_t keep characters above 0x7F from sign-extending into the other bytes.
  const uint32_t word = (uint32_t{static_cast<uint8_t>(id[0])} << 24) |
                        (uint32_t{static_cast<uint8_t>(id[1])} << 16) |
                        (uint32_t{static_cast<uint8_t>(id[2])} << 8) | uint32_t{static_cast<uint8_t>(id[3])};
  // The same word goes into the text and at the head of the control record, which ties the two
  // together. Controls are stored in call order, so they match the order of their codes in the
  // text.
  Inline(code, word);
  HwpFields header;
  header.U32(word);
  header.bytes.insert(header.bytes.end(), header_fields.begin(), header_fields.end());
  // Level 1 is relative to a paragraph at level 0. The levels inside `nested` are taken as given
  // and must use the same base, because Build later shifts the whole paragraph at once.
  std::vector<uint8_t> records = HwpRecord(71, 1, header.bytes);
  records.insert(records.end(), nested.begin(), nested.end());
  controls_.push_back(std::move(records));
  return *this;
}

HwpParaBuilder& HwpParaBuilder::Inline(uint16_t code, uint32_t word, uint16_t unit3) {
  // The layout is code, low half of `word`, high half, `unit3`, three zeros, code again: 8 units,
  // all of which count towards the paragraph's length.
  text_ += static_cast<char16_t>(code);
  text_ += static_cast<char16_t>(word & 0xFFFF);
  text_ += static_cast<char16_t>(word >> 16);
  text_ += static_cast<char16_t>(unit3);
  text_.append(3, u'\0');
  text_ += static_cast<char16_t>(code);
  return *this;
}

// Walks the records as a flat sequence, so nested ones are shifted along with their parents. The
// input must start on a record header. Fewer than 4 bytes left at the end are copied unchanged.
std::vector<uint8_t> HwpShiftLevel(const std::vector<uint8_t>& records, int delta) {
  std::vector<uint8_t> out = records;
  size_t at = 0;
  while (at + 4 <= out.size()) {
    uint32_t head = out[at] | (out[at + 1] << 8) | (out[at + 2] << 16) | (uint32_t{out[at + 3]} << 24);
    uint32_t size = head >> 20;
    size_t data = at + 4;
    if (size == 0xFFF) {
      size = out[data] | (out[data + 1] << 8) | (out[data + 2] << 16) | (uint32_t{out[data + 3]} << 24);
      data += 4;
    }
    // A negative delta works through unsigned wraparound and the 10-bit mask: level 1 with delta
    // -1 becomes 0. Results outside 0-1023 wrap as well.
    const uint32_t level = ((head >> 10) & 0x3FF) + static_cast<uint32_t>(delta);
    head = (head & ~(0x3FFu << 10)) | ((level & 0x3FF) << 10);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(head >> (8 * i));
    at = data + size;
  }
  return out;
}

std::vector<uint8_t> HwpParaBuilder::Build(int level) const {
  // The paragraph mark is added to a copy, so Build can be called again. It counts as a character:
  // "ab" has count 3 and an empty paragraph has count 1.
  std::u16string text = text_ + u"\r";
  const uint32_t count = count_set_ ? count_ : static_cast<uint32_t>(text.size());
  bool has_controls = false;
  // Looks at `text_` without the added mark. Codes 10 and 13 are plain characters here, so they do
  // not set the control mask.
  for (char16_t ch : text_) has_controls |= ch < 32 && ch != 10 && ch != 13;
  HwpFields h;
  // Bit 31 of the count word marks the last paragraph of its list, which is why the test below
  // masks it off.
  h.U32(count | (last_ ? 0x80000000u : 0));
  h.U32(mask_set_ ? mask_ : (has_controls ? 0x800u : 0));
  h.U16(para_shape_).U8(0).U8(break_);
  h.U16(shape_count_set_ ? shape_count_ : static_cast<uint16_t>(shapes_.size()));
  h.U16(static_cast<uint16_t>(tags_.size()));
  h.U16(static_cast<uint16_t>(lines_)).U32(0);
  std::vector<uint8_t> out = HwpRecord(66, 0, h.bytes);
  auto add = [&out](const std::vector<uint8_t>& r) { out.insert(out.end(), r.begin(), r.end()); };
  // A paragraph holding nothing but its mark gets no text record. The header's count decides this,
  // so a forced count of 1 drops the text record even when there is text, and a larger one writes
  // it even for an empty paragraph.
  if ((count & 0x7FFFFFFF) > 1) {
    HwpFields t;
    for (char16_t ch : text) t.U16(ch);
    add(HwpRecord(67, 1, t.bytes));
  }
  HwpFields cs;
  for (const auto& [start, id] : shapes_) cs.U32(start).U32(static_cast<uint32_t>(id));
  // Written even when no shapes were added, as a record without data.
  add(HwpRecord(68, 1, cs.bytes));
  if (lines_ > 0) {
    HwpFields ls;
    // Placeholder lines of 36 bytes (4 + 28 + 4), starting at characters 0, 4, 8 and so on
    // whatever the text's length.
    for (int i = 0; i < lines_; ++i) ls.U32(static_cast<uint32_t>(i * 4)).Zeros(28).U32(0);
    add(HwpRecord(69, 1, ls.bytes));
  }
  if (!tags_.empty()) {
    HwpFields ts;
    for (const TagEntry& t : tags_) ts.U32(t.start).U32(t.end).U32(t.value);
    add(HwpRecord(70, 1, ts.bytes));
  }
  for (const auto& c : controls_) add(c);
  // Up to here the header is at level 0 and its parts at level 1 or deeper. One shift moves them
  // together, control contents included.
  return HwpShiftLevel(out, level);
}

std::vector<uint8_t> HwpList(int level, uint32_t properties, const std::vector<uint8_t>& extra,
                             const std::vector<HwpParaBuilder>& paras) {
  HwpFields f;
  // The count is the real number of paragraphs. Setting Last on the final one, and clearing it on
  // the others, is left to the caller, since the builder's default is on.
  f.U32(static_cast<uint32_t>(paras.size())).U32(properties);
  f.bytes.insert(f.bytes.end(), extra.begin(), extra.end());
  std::vector<uint8_t> out = HwpRecord(72, level, f.bytes);
  for (const HwpParaBuilder& p : paras) {
    const std::vector<uint8_t> r = p.Build(level);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

HwpDocInfoBuilder& HwpDocInfoBuilder::BinItem(uint16_t properties, uint16_t id, const std::u16string& ext) {
  HwpFields f;
  f.U16(properties);
  // With the low four bits of `properties` zero, no id field is written and the `id` argument is
  // ignored.
  if (properties & 0xF) f.U16(id);
  f.Str(ext);
  return Add(0, f.bytes);
}

HwpDocInfoBuilder& HwpDocInfoBuilder::Face(int script, const std::u16string& name) {
  HwpFields f;
  f.U8(0).Str(name);
  // Scripts 0-6 map to tables 1-7. The range is not checked, and 7 would land in the border-fill
  // table.
  return Add(1 + script, f.bytes);
}

HwpDocInfoBuilder& HwpDocInfoBuilder::CharShape(int32_t base_size, uint32_t properties, uint32_t colour) {
  HwpFields f;
  // Five arrays with an entry for each of the 7 scripts take 14 + 7 + 7 + 7 + 7 = 42 bytes; the
  // fields after them add 30 to reach 72.
  for (int i = 0; i < 7; ++i) f.U16(0);
  for (int i = 0; i < 7; ++i) f.U8(100);
  for (int i = 0; i < 7; ++i) f.U8(0);
  for (int i = 0; i < 7; ++i) f.U8(100);
  for (int i = 0; i < 7; ++i) f.U8(0);
  f.U32(static_cast<uint32_t>(base_size)).U32(properties).U8(10).U8(10);
  f.U32(colour).U32(0).U32(0xFFFFFFFF).U32(0xB2B2B2).U16(2).U16(0);
  return Add(9, f.bytes);
}

HwpDocInfoBuilder& HwpDocInfoBuilder::Tabs(uint32_t properties,
                                           const std::vector<std::pair<int32_t, uint8_t>>& tabs) {
  HwpFields f;
  f.U32(properties).U32(static_cast<uint32_t>(tabs.size()));
  for (const auto& [position, kind] : tabs) f.U32(static_cast<uint32_t>(position)).U8(kind).U8(0).U16(0);
  return Add(10, f.bytes);
}

HwpDocInfoBuilder& HwpDocInfoBuilder::Numbering(const std::u16string& format, uint16_t start, uint32_t flags,
                                                int16_t width_adjust, uint16_t gap) {
  HwpFields f;
  for (int level = 0; level < 7; ++level) {
    // The level number, counted from 1, sits from bit 5 up: the third level gives 3 << 5 = 0x60.
    // `flags` must stay within bits 0-4 or it would alter that number.
    f.U32((static_cast<uint32_t>(level + 1) << 5) | flags).U16(static_cast<uint16_t>(width_adjust)).U16(gap);
    f.U32(0xFFFFFFFF);
    f.Str(format);
  }
  f.U16(start);
  return Add(11, f.bytes);
}

HwpDocInfoBuilder& HwpDocInfoBuilder::Bullet(uint16_t character) {
  HwpFields f;
  f.U32(0).U16(0).U16(50).U32(0xFFFFFFFF).U16(character);
  return Add(12, f.bytes);
}

HwpDocInfoBuilder& HwpDocInfoBuilder::ParaShape(uint32_t properties, int32_t left, int32_t indent,
                                                uint16_t tabs, int32_t right, int32_t spacing) {
  HwpFields f;
  // The stored order is left, right, indent, which differs from the parameter order. The record
  // comes to 46 bytes.
  f.U32(properties).U32(static_cast<uint32_t>(left)).U32(static_cast<uint32_t>(right));
  f.U32(static_cast<uint32_t>(indent));
  f.U32(0).U32(0).U32(static_cast<uint32_t>(spacing)).U16(tabs).U16(0).U16(1);
  f.U16(0).U16(0).U16(0).U16(0).U32(0);
  return Add(13, f.bytes);
}

HwpDocInfoBuilder& HwpDocInfoBuilder::Style(const std::u16string& local, const std::u16string& english,
                                            uint16_t para, int32_t char_shape) {
  HwpFields f;
  f.Str(local).Str(english).U8(0).U8(0).U16(0x412).U16(para).U32(static_cast<uint32_t>(char_shape));
  return Add(14, f.bytes);
}

std::vector<uint8_t> HwpDocInfoBuilder::Build() const {
  std::vector<uint8_t> out;
  auto put = [&out](const std::vector<uint8_t>& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); };
  HwpFields props;
  props.U16(sections_);
  for (int i = 0; i < 6; ++i) props.U16(1);
  props.U32(0).U32(0).U32(0);
  put(HwpRecord(16, 0, props.bytes));
  HwpFields ids;
  // A forced count replaces the number in this record but leaves the stored records as they are,
  // so the two can disagree.
  for (int i = 0; i < 15; ++i)
    ids.U32(static_cast<uint32_t>(forced_set_[i] ? forced_[i] : static_cast<int32_t>(records_[i].size())));
  put(HwpRecord(17, 0, ids.bytes));
  // The seven font tables share tag 19, so a reader can tell scripts apart only by the counts
  // above: counts of 2 and 1 give the first two faces to script 0 and the third to script 1.
  const int tags[15] = {18, 19, 19, 19, 19, 19, 19, 19, 20, 21, 22, 23, 24, 25, 26};
  for (int table = 0; table < 15; ++table)
    for (const auto& data : records_[table]) put(HwpRecord(tags[table], 1, data));
  return out;
}

std::vector<uint8_t> HwpFileBuilder::Build() const {
  CompoundFileBuilder file;
  std::vector<uint8_t> header(256, 0);
  // A signature longer than 32 bytes is cut, because the next field starts at offset 32.
  for (size_t i = 0; i < signature_.size() && i < 32; ++i) header[i] = static_cast<uint8_t>(signature_[i]);
  CompoundFileBuilder::PutU32(header, 32, 0x05000300);
  // The password setting raises bit 1 and nothing more; the streams are written without
  // encryption.
  CompoundFileBuilder::PutU32(header, 36, (compressed_ ? 1u : 0u) | (password_ ? 2u : 0u));
  file.AddStream(u"FileHeader", header);
  // FileHeader stays outside this step because its bit 0 tells a reader whether the other streams
  // are deflated.
  auto pack = [this](const std::vector<uint8_t>& data) { return compressed_ ? Deflate(data) : data; };
  file.AddStream(u"DocInfo", pack(doc_info_));
  if (body_) {
    // Added on its own so that the storage is there even when no section was given.
    file.AddStorage(u"BodyText");
    for (size_t i = 0; i < sections_.size(); ++i)
      file.AddStream(u"BodyText/Section" + std::u16string(1, static_cast<char16_t>(u'0' + i)),
                     pack(sections_[i]));
  }
  for (const auto& [name, data] : pictures_) file.AddStream(u"BinData/" + name, data);
  return file.Build();
}

}  // namespace zq::testing

namespace zq::testing {

std::vector<uint8_t> Hwp30CharShape(int version, uint16_t size, uint8_t attributes) {
  // Faces, ratios and spacings hold one byte per script: 2 + 3 x 5 + 8 = 25 bytes for version 20,
  // and 2 + 3 x 7 + 8 = 31 otherwise.
  const int scripts = version == 20 ? 5 : 7;
  HwpFields f;
  f.U16(size);
  f.Zeros(scripts);                             // faces
  for (int i = 0; i < scripts; ++i) f.U8(100);  // ratios
  f.Zeros(scripts);                             // spacings
  f.U8(0).U8(0).U8(0).U8(attributes);           // shade, text colour, shade percent, attributes
  f.Zeros(4);
  return f.bytes;
}

// The code is stored low byte first. `positions` feeds the header's character count and is
// independent of the data's size, so a control must pass the number of positions it occupies
// rather than its byte length.
Hwp30ParaBuilder& Hwp30ParaBuilder::Code(uint16_t code, const std::vector<uint8_t>& data, int positions) {
  codes_.push_back(code & 0xFF);
  codes_.push_back(code >> 8);
  codes_.insert(codes_.end(), data.begin(), data.end());
  positions_ += positions;
  return *this;
}

// Kept apart from `codes_` so these bytes follow the last code even if Code is called afterwards.
// They add no positions.
Hwp30ParaBuilder& Hwp30ParaBuilder::Then(const std::vector<uint8_t>& bytes) {
  then_.insert(then_.end(), bytes.begin(), bytes.end());
  return *this;
}

std::vector<uint8_t> Hwp30ParaBuilder::Build(int version) const {
  HwpFields f;
  const int16_t count = count_set_ ? count_ : static_cast<int16_t>(positions_);
  f.U8(previous_shape_ ? 1 : 0).U16(static_cast<uint16_t>(count)).U16(0).U8(has_char_shapes_ ? 1 : 0);
  f.Zeros(5).U8(0);
  const std::vector<uint8_t> shape = Hwp30CharShape(version, size_);
  f.bytes.insert(f.bytes.end(), shape.begin(), shape.end());
  // A paragraph with count 0 stops after its 12-byte header and character shape, which makes 43
  // bytes for version 30. No paragraph shape follows even though the header's first byte is 0.
  if (count == 0) return f.bytes;
  if (!previous_shape_) {
    HwpFields p;
    p.U16(0).U16(0).U16(0).U16(spacing_).U16(0).U8(0).U8(align_);
    // Brings the paragraph shape to 187 bytes: 12 before this, 168 here and 7 after.
    p.Zeros(160 + 8);
    p.U8(0).U8(0).U8(0).U16(0).U16(0);
    f.bytes.insert(f.bytes.end(), p.bytes.begin(), p.bytes.end());
  }
  if (has_char_shapes_)
    for (uint16_t s : char_shapes_) {
      // Flag 1 stands alone and repeats the previous shape; flag 0 is followed by a full one.
      // Sizes {300, 0} in version 30 take 1 + 31 + 1 = 33 bytes. The number of entries is not
      // checked against the count.
      f.U8(s ? 0 : 1);
      if (s) {
        const std::vector<uint8_t> cs = Hwp30CharShape(version, s);
        f.bytes.insert(f.bytes.end(), cs.begin(), cs.end());
      }
    }
  f.bytes.insert(f.bytes.end(), codes_.begin(), codes_.end());
  f.bytes.insert(f.bytes.end(), then_.begin(), then_.end());
  return f.bytes;
}

std::vector<uint8_t> Hwp30List(int version, const std::vector<Hwp30ParaBuilder>& paras) {
  std::vector<uint8_t> out;
  for (const Hwp30ParaBuilder& p : paras) {
    const std::vector<uint8_t> b = p.Build(version);
    out.insert(out.end(), b.begin(), b.end());
  }
  // The closing paragraph must be built for the same version, as its character shape differs in
  // size.
  const std::vector<uint8_t> end = Hwp30ParaBuilder().Count(0).Build(version);
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

std::vector<uint8_t> Hwp30Frame(uint16_t kind, uint16_t width, uint16_t height, uint16_t flags) {
  HwpFields f;
  f.U8(0).U8(0).U16(0).U16(0).U16(flags).U16(kind);
  // 10 bytes precede this line, so width lies at offset 34 and height at 36, and the total is 10 +
  // 24 + 4 + 28 = 66.
  f.Zeros(24).U16(width).U16(height).Zeros(28);
  return f.bytes;
}

std::vector<uint8_t> Hwp30PictureData(const std::string& name) {
  HwpFields f;
  f.Zeros(14);
  const std::vector<uint8_t> frame = Hwp30Frame(11, 200, 200);
  f.bytes.insert(f.bytes.end(), frame.begin(), frame.end());
  f.U8(2).Zeros(8);
  for (size_t i = 0; i < 256; ++i) f.U8(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
  // Pads the part after the frame to 274 bytes: 9 for the type byte and zeros, 256 for the name, 9
  // here. Longer names are cut at 256.
  f.Zeros(274 - 9 - 256);
  // An empty list is just its closing paragraph. The version is fixed at 30, so this data fits 3.0
  // bodies.
  const std::vector<uint8_t> caption = Hwp30List(30, {});
  f.bytes.insert(f.bytes.end(), caption.begin(), caption.end());
  return f.bytes;
}

std::vector<uint8_t> RedBmp() {
  HwpFields f;
  f.U8('B').U8('M').U32(14 + 40 + 16).U32(0).U32(14 + 40);
  f.U32(40).U32(2).U32(2).U16(1).U16(24).U32(0).U32(16).U32(2835).U32(2835).U32(0).U32(0);
  // Pixels are stored blue, green, red. Two of them take 6 bytes, and the two zero bytes pad the
  // row to a multiple of 4, giving 16 bytes of pixels.
  for (int row = 0; row < 2; ++row) f.U8(0).U8(0).U8(255).U8(0).U8(0).U8(255).U16(0);
  return f.bytes;
}

Hwp30FileBuilder& Hwp30FileBuilder::Block(uint32_t type, const std::vector<uint8_t>& data) {
  HwpFields f;
  // The size covers the data alone, not the 8 bytes of type and size before it.
  f.U32(type).U32(static_cast<uint32_t>(data.size()));
  f.bytes.insert(f.bytes.end(), data.begin(), data.end());
  blocks_.insert(blocks_.end(), f.bytes.begin(), f.bytes.end());
  return *this;
}

Hwp30FileBuilder& Hwp30FileBuilder::Picture(const std::string& name, const std::string& ext,
                                            const std::vector<uint8_t>& data) {
  HwpFields f;
  // Name and extension are cut or zero-padded to 16 bytes, so the block's size is 32 more than the
  // picture's.
  for (size_t i = 0; i < 16; ++i) f.U8(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
  for (size_t i = 0; i < 16; ++i) f.U8(i < ext.size() ? static_cast<uint8_t>(ext[i]) : 0);
  f.bytes.insert(f.bytes.end(), data.begin(), data.end());
  return Block(1, f.bytes);
}

std::vector<uint8_t> Hwp30FileBuilder::Build() const {
  HwpFields file;
  const char* text = version_ == 20   ? "HWP Document File V2.00 "
                     : version_ == 21 ? "HWP Document File V2.10 "
                                      : "HWP Document File V3.00 ";
  for (const char* p = text; *p; ++p) file.U8(static_cast<uint8_t>(*p));
  for (uint8_t b : {0x1A, 1, 2, 3, 4, 5}) file.U8(b);
  HwpFields info;
  info.Zeros(4).U8(0).U8(0).U16(height_).U16(width_);
  for (int i = 0; i < 4; ++i) info.U16(margin_);
  info.U16(0).U16(0).U16(0);
  // Zeros fill up to a fixed offset: the password word lands at 96 and the compression flag at
  // 124, making the block 128 bytes. New fields before these must fit within the padding, or the
  // subtraction would wrap.
  info.Zeros(96 - info.bytes.size()).U16(password_);
  info.Zeros(124 - info.bytes.size()).U8(compressed_ ? 1 : 0).U8(0).U16(0);
  file.bytes.insert(file.bytes.end(), info.bytes.begin(), info.bytes.end());
  // Everything up to here, 30 + 128 + 1008 = 1166 bytes, stays uncompressed so the flag can be
  // read first.
  file.Zeros(1008);

  HwpFields body;
  const int scripts = version_ == 20 ? 5 : 7;
  for (int s = 0; s < scripts; ++s) {
    // A count of -1 means the real number of names. A forced one, 0 included, changes the number
    // but not the names written after it.
    body.U16(static_cast<uint16_t>(font_counts_[s] >= 0 ? font_counts_[s] : fonts_[s].size()));
    for (const std::string& name : fonts_[s])
      for (size_t i = 0; i < 40; ++i) body.U8(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
  }
  body.U16(static_cast<uint16_t>(styles_));
  for (int i = 0; i < styles_; ++i) {
    body.Zeros(20);
    const std::vector<uint8_t> cs = Hwp30CharShape(version_, 250);
    body.bytes.insert(body.bytes.end(), cs.begin(), cs.end());
    // The same length as the paragraph shape written by Hwp30ParaBuilder::Build, here all zeros.
    body.Zeros(187);
  }
  std::vector<uint8_t> paras;
  if (end_) {
    paras = Hwp30List(version_, paras_);
  } else {
    for (const Hwp30ParaBuilder& p : paras_) {
      const std::vector<uint8_t> b = p.Build(version_);
      paras.insert(paras.end(), b.begin(), b.end());
    }
  }
  body.bytes.insert(body.bytes.end(), paras.begin(), paras.end());
  body.bytes.insert(body.bytes.end(), blocks_.begin(), blocks_.end());
  // Fonts, styles, paragraphs and blocks form a single deflate stream, so the blocks cannot be
  // located without inflating what comes before them.
  const std::vector<uint8_t> stored = compressed_ ? Deflate(body.bytes) : body.bytes;
  file.bytes.insert(file.bytes.end(), stored.begin(), stored.end());
  return file.bytes;
}

}  // namespace zq::testing
