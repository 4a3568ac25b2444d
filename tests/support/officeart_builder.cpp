/*
 * Writes nested binary records into one byte vector, low byte first, with lengths worked out from
 * the data. Begin and End bracket a container and keep the places of unfinished lengths on a
 * stack, so the calls have to pair up before the bytes are used. Shape, GroupBox, ChildAnchor and
 * Properties arrange their fields and leave the header to Atom. The static helpers touch no
 * builder state; their results can serve as atom data or complex property data.
 */
#include "officeart_builder.h"

#include <cstring>

namespace zq::testing_support {

void OfficeArtBuilder::PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void OfficeArtBuilder::PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> OfficeArtBuilder::Ints(const std::vector<int32_t>& values) {
  std::vector<uint8_t> out;
  for (int32_t v : values) PutU32(out, static_cast<uint32_t>(v));
  return out;
}

// Neither the count nor the element size is checked against the values. Four values with element
// size 4 and count 2 describe two elements of two numbers each, 14 bytes in all.
std::vector<uint8_t> OfficeArtBuilder::Array16(const std::vector<int16_t>& values, uint16_t elementSize,
                                               uint16_t count) {
  std::vector<uint8_t> out;
  PutU16(out, count);
  PutU16(out, count);
  PutU16(out, elementSize);
  for (int16_t v : values) PutU16(out, static_cast<uint16_t>(v));
  return out;
}

std::vector<uint8_t> OfficeArtBuilder::Blip(uint16_t instance, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out;
  PutU16(out, static_cast<uint16_t>(instance << 4));
  PutU16(out, 0xF01E);
  PutU32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<uint8_t> OfficeArtBuilder::DibBlip(uint32_t rgb) {
  std::vector<uint8_t> body(17, 0);  // identifier and tag
  // Ten 32-bit values make the 40-byte bitmap header; 0x00180001 packs two 16-bit fields, 1 plane
  // and 24 bits per pixel.
  const std::vector<uint8_t> header = Ints({40, 2, 2, 0x00180001, 0, 16, 2835, 2835, 0, 0});
  body.insert(body.end(), header.begin(), header.end());
  const uint8_t b = rgb & 0xFF, g = (rgb >> 8) & 0xFF, r = (rgb >> 16) & 0xFF;
  // Two pixels take 6 bytes, and two zeros bring the row to a multiple of four. Two rows of 8 give
  // the 16 in the header.
  for (int row = 0; row < 2; ++row) body.insert(body.end(), {b, g, r, b, g, r, 0, 0});
  std::vector<uint8_t> out;
  PutU16(out, 0x7A8 << 4);
  PutU16(out, 0xF01F);
  PutU32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<uint8_t> OfficeArtBuilder::Utf16(const char* text, bool terminate) {
  std::vector<uint8_t> out;
  // The cast to an unsigned byte keeps a character above 0x7F from being sign-extended into the
  // high byte.
  for (const char* p = text; *p; ++p) PutU16(out, static_cast<uint8_t>(*p));
  if (terminate) PutU16(out, 0);
  return out;
}

OfficeArtBuilder& OfficeArtBuilder::Begin(uint16_t type, uint16_t instance) {
  PutU16(bytes_, static_cast<uint16_t>((instance << 4) | 0xF));
  PutU16(bytes_, type);
  open_.push_back(bytes_.size());
  PutU32(bytes_, 0);
  return *this;
}

OfficeArtBuilder& OfficeArtBuilder::End() {
  // Closes the innermost open container, so there must be one. The length leaves out the header: a
  // container around one empty atom gets 8, the size of that atom's header.
  const size_t at = open_.back();
  open_.pop_back();
  const uint32_t length = static_cast<uint32_t>(bytes_.size() - at - 4);
  for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(length >> (8 * i));
  return *this;
}

OfficeArtBuilder& OfficeArtBuilder::Atom(uint16_t type, uint16_t instance, const std::vector<uint8_t>& data,
                                         uint8_t version) {
  PutU16(bytes_, static_cast<uint16_t>((instance << 4) | (version & 0xF)));
  PutU16(bytes_, type);
  PutU32(bytes_, static_cast<uint32_t>(data.size()));
  bytes_.insert(bytes_.end(), data.begin(), data.end());
  return *this;
}

OfficeArtBuilder& OfficeArtBuilder::RawHeader(uint16_t type, uint16_t instance, uint32_t length,
                                              const std::vector<uint8_t>& data) {
  PutU16(bytes_, static_cast<uint16_t>(instance << 4));
  PutU16(bytes_, type);
  PutU32(bytes_, length);
  bytes_.insert(bytes_.end(), data.begin(), data.end());
  return *this;
}

OfficeArtBuilder& OfficeArtBuilder::Shape(uint16_t shapeType, int32_t id, int32_t flags) {
  return Atom(0xF00A, shapeType, Ints({id, flags}), 2);
}

OfficeArtBuilder& OfficeArtBuilder::GroupBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return Atom(0xF009, 0, Ints({left, top, right, bottom}), 1);
}

OfficeArtBuilder& OfficeArtBuilder::ChildAnchor(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return Atom(0xF00F, 0, Ints({left, top, right, bottom}));
}

OfficeArtBuilder& OfficeArtBuilder::Properties(const std::vector<OartProperty>& properties, uint16_t type) {
  // Entries of 6 bytes gather in one buffer and complex data in the other. The complex data
  // follows the whole table, in the order of its entries.
  std::vector<uint8_t> data, complex;
  for (const OartProperty& p : properties) {
    // The flag can be forced on an entry without complex data, whose value then becomes 0 unless
    // it is overridden.
    const bool is_complex = p.force_complex || !p.complex.empty();
    PutU16(data, static_cast<uint16_t>(p.id | (is_complex ? 0x8000 : 0)));
    const int32_t value = is_complex && !p.override_value ? static_cast<int32_t>(p.complex.size()) : p.value;
    PutU32(data, static_cast<uint32_t>(value));
    complex.insert(complex.end(), p.complex.begin(), p.complex.end());
  }
  data.insert(data.end(), complex.begin(), complex.end());
  // The record's instance carries the number of properties, which tells a reader where the table
  // ends and complex data starts.
  return Atom(type, static_cast<uint16_t>(properties.size()), data, 3);
}

}  // namespace zq::testing_support
