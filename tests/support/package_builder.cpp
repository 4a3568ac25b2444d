/*
 * Writes a ZIP archive from the entries gathered by Add and AddDirectory, in the order they were
 * added. Build makes two passes: the first writes local headers with their data and notes CRC,
 * sizes and offsets, the second writes the central directory from those notes. The end record and
 * the archive comment close the file. The offsets stay in the builder afterwards, so a caller can
 * find a field in the returned bytes and overwrite it with PutU16 or PutU32.
 */
#include "package_builder.h"

#include <zlib.h>

#include "deflate.h"

namespace zq::testing {
namespace {

void U16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void U32(std::vector<uint8_t>& out, uint32_t value) {
  U16(out, value & 0xFFFF);
  U16(out, value >> 16);
}

}  // namespace

// Overwrites bytes in place and never grows the vector; at() throws when the position lies past
// the end.
void PackageBuilder::PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes.at(at) = static_cast<uint8_t>(value);
  bytes.at(at + 1) = static_cast<uint8_t>(value >> 8);
}

void PackageBuilder::PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  PutU16(bytes, at, static_cast<uint16_t>(value));
  PutU16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

PackageBuilder& PackageBuilder::Add(const std::string& path, const std::string& data, bool deflate) {
  Entry entry;
  entry.path = path;
  entry.data = data;
  entry.deflate = deflate;
  return Add(entry);
}

PackageBuilder& PackageBuilder::Add(Entry entry) {
  entries_.push_back(std::move(entry));
  return *this;
}

PackageBuilder& PackageBuilder::AddDirectory(const std::string& path, uint8_t host, uint32_t attributes) {
  Entry entry;
  entry.path = path;
  entry.deflate = false;
  entry.host = host;
  entry.external_attributes = attributes;
  return Add(entry);
}

PackageBuilder& PackageBuilder::Comment(const std::string& text) {
  comment_ = text;
  return *this;
}

std::vector<uint8_t> PackageBuilder::Build() {
  std::vector<uint8_t> out;
  // What the central directory repeats about an entry, kept so that the second pass need not
  // compress again.
  struct Written {
    uint32_t crc, compressed, uncompressed;
    int method;
  };
  std::vector<Written> written;
  // Without clearing, a second Build would append to the old offsets, and an index would still
  // find those of the first.
  local_offsets_.clear();
  central_offsets_.clear();
  for (const Entry& e : entries_) {
    const std::vector<uint8_t> raw(e.data.begin(), e.data.end());
    std::vector<uint8_t> data = e.deflate ? Deflate(raw) : raw;
    // Bytes go from the end of the data, and a cut larger than the data leaves it empty: 10 bytes
    // cut by 12 give 0.
    if (e.cut > 0)
      data.resize(data.size() > static_cast<size_t>(e.cut) ? data.size() - static_cast<size_t>(e.cut) : 0);
    // Sets bits 1 and 2, the block type, and leaves bit 0, the final-block mark, as the compressor
    // wrote it.
    if (e.reserved_block && !data.empty()) data[0] |= 0x06;  // block type 3
    Written w;
    // Taken over the full content before compression, so cutting or altering the data does not
    // change it.
    w.crc = static_cast<uint32_t>(crc32(0, raw.data(), static_cast<uInt>(raw.size())));
    w.compressed = static_cast<uint32_t>(data.size());
    w.uncompressed =
        static_cast<uint32_t>(e.declared_size >= 0 ? e.declared_size : static_cast<int64_t>(raw.size()));
    // Changes just the number in the headers; whether the data is compressed still depends on the
    // deflate switch.
    w.method = e.method >= 0 ? e.method : (e.deflate ? 8 : 0);
    const uint16_t flags = static_cast<uint16_t>(e.flags | (e.data_descriptor ? 8 : 0));
    local_offsets_.push_back(out.size());
    U32(out, 0x04034B50);
    U16(out, 20);
    U16(out, flags);
    U16(out, static_cast<uint32_t>(w.method));
    U32(out, 0);
    // With the descriptor flag the local fields are zero, while the central record below still
    // carries the noted CRC and sizes.
    U32(out, e.data_descriptor ? 0 : w.crc);
    U32(out, e.data_descriptor ? 0 : w.compressed);
    U32(out, e.data_descriptor ? 0 : w.uncompressed);
    U16(out, static_cast<uint32_t>(e.path.size()));
    U16(out, static_cast<uint32_t>(e.local_extra.size()));
    out.insert(out.end(), e.path.begin(), e.path.end());
    out.insert(out.end(), e.local_extra.begin(), e.local_extra.end());
    out.insert(out.end(), data.begin(), data.end());
    written.push_back(w);
  }
  const size_t directory = out.size();
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    const Written& w = written[i];
    central_offsets_.push_back(out.size());
    U32(out, 0x02014B50);
    // The host fills the high byte and the version the low one: host 3 gives 0x0314.
    U16(out, static_cast<uint32_t>(e.host) << 8 | 20);
    U16(out, 20);
    U16(out, static_cast<uint32_t>(e.flags | (e.data_descriptor ? 8 : 0)));
    U16(out, static_cast<uint32_t>(w.method));
    U32(out, 0);
    U32(out, w.crc);
    U32(out, w.compressed);
    U32(out, w.uncompressed);
    U16(out, static_cast<uint32_t>(e.path.size()));
    U16(out, static_cast<uint32_t>(e.central_extra.size()));
    U16(out, 0);
    U16(out, 0);
    U16(out, 0);
    U32(out, e.external_attributes);
    U32(out, static_cast<uint32_t>(local_offsets_[i]));
    out.insert(out.end(), e.path.begin(), e.path.end());
    out.insert(out.end(), e.central_extra.begin(), e.central_extra.end());
  }
  // Taken before the end record is written, so subtracting the directory's start gives the size of
  // the central records alone.
  end_offset_ = out.size();
  U32(out, 0x06054B50);
  U16(out, 0);
  U16(out, 0);
  U16(out, static_cast<uint32_t>(entries_.size()));
  U16(out, static_cast<uint32_t>(entries_.size()));
  U32(out, static_cast<uint32_t>(end_offset_ - directory));
  U32(out, static_cast<uint32_t>(directory));
  U16(out, static_cast<uint32_t>(comment_.size()));
  out.insert(out.end(), comment_.begin(), comment_.end());
  return out;
}

std::vector<uint8_t> MinimalPackage(const std::string& main_part, const std::string& application) {
  PackageBuilder builder;
  builder.Add("[Content_Types].xml",
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
  // An empty application name leaves the properties part out altogether, rather than writing an
  // empty element.
  if (!application.empty())
    builder.Add("docProps/app.xml", "<?xml version=\"1.0\"?><Properties><Application>" + application +
                                        "</Application></Properties>");
  builder.Add(main_part, "<root/>");
  return builder.Build();
}

}  // namespace zq::testing
