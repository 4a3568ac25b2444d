// Builds OfficeArt drawing records in memory for tests: containers, atoms, property tables with
// complex data, and the pieces of a drawing (shape, group box, anchors).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zq::testing_support {

/// One property table entry. With complex data the entry's value is the data size unless
/// `value_override` is set.
struct OartProperty {
  uint16_t id;
  int32_t value = 0;
  std::vector<uint8_t> complex = {};
  bool force_complex = false;
  bool override_value = false;
};

class OfficeArtBuilder {
 public:
  /// Opens a container; `End` writes its length.
  OfficeArtBuilder& Begin(uint16_t type, uint16_t instance = 0);
  OfficeArtBuilder& End();
  OfficeArtBuilder& Atom(uint16_t type, uint16_t instance, const std::vector<uint8_t>& data,
                         uint8_t version = 0);
  /// A header whose length is given as is (for damaged records), followed by `data`.
  OfficeArtBuilder& RawHeader(uint16_t type, uint16_t instance, uint32_t length,
                              const std::vector<uint8_t>& data = {});

  OfficeArtBuilder& Shape(uint16_t shapeType, int32_t id, int32_t flags = 0);
  OfficeArtBuilder& GroupBox(int32_t left, int32_t top, int32_t right, int32_t bottom);
  OfficeArtBuilder& ChildAnchor(int32_t left, int32_t top, int32_t right, int32_t bottom);
  OfficeArtBuilder& Properties(const std::vector<OartProperty>& properties, uint16_t type = 0xF00B);

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

  static void PutU16(std::vector<uint8_t>& out, uint16_t v);
  static void PutU32(std::vector<uint8_t>& out, uint32_t v);
  static std::vector<uint8_t> Ints(const std::vector<int32_t>& values);
  /// An OfficeArt array: count, allocated count, element size, then the elements.
  static std::vector<uint8_t> Array16(const std::vector<int16_t>& values, uint16_t elementSize,
                                      uint16_t count);
  /// A blip record of `instance` whose data is `body`.
  static std::vector<uint8_t> Blip(uint16_t instance, const std::vector<uint8_t>& body);
  /// A picture record of a 2 x 2 device-independent bitmap, every pixel of colour 0xRRGGBB.
  static std::vector<uint8_t> DibBlip(uint32_t rgb);
  /// UTF-16 little-endian bytes of ASCII text, with a terminator when `terminate`.
  static std::vector<uint8_t> Utf16(const char* text, bool terminate = true);

 private:
  std::vector<uint8_t> bytes_;
  std::vector<size_t> open_;
};

}  // namespace zq::testing_support
