// Builds PowerPoint 97-2003 files in memory for tests: the "PowerPoint Document" stream with its
// document container, masters, slides, persist directory and user edit, and the "Current User"
// stream, packed into a compound file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zq::testing_support {

/// One record: version and instance, type, body.
std::vector<uint8_t> PptRecord(uint16_t type, const std::vector<uint8_t>& body, uint16_t instance = 0,
                               uint8_t version = 0);
/// A container record (version 15) of the given children, already encoded.
std::vector<uint8_t> PptContainer(uint16_t type, const std::vector<std::vector<uint8_t>>& children,
                                  uint16_t instance = 0);

class PptBuilder {
 public:
  struct Slide {
    int id = 0;
    int master_id = 0;
    uint32_t flags = 0x7;            // follows the master's objects, scheme and background
    std::vector<uint8_t> drawing;    // records inside the drawing container (OfficeArt)
    std::vector<std::string> texts;  // texts of the slide list, each of text type 1
    bool master = false;
    std::vector<std::vector<uint8_t>> records;  // further records of the container, encoded
  };

  /// Slide size in master units (576 an inch); no document atom is written when `size` is false.
  PptBuilder& SlideSize(int width, int height) {
    width_ = width;
    height_ = height;
    return *this;
  }
  PptBuilder& NoDocumentAtom() {
    document_atom_ = false;
    return *this;
  }
  PptBuilder& FirstSlideNumber(int n) {
    first_number_ = n;
    return *this;
  }
  /// Adds a master; its slide id.
  int AddMaster(std::vector<uint8_t> drawing = {});
  /// Adds a slide following `master_id`; its slide id.
  int AddSlide(int master_id, std::vector<uint8_t> drawing = {}, std::vector<std::string> texts = {});
  Slide& Last() { return slides_.back(); }

  /// Further records of the document container (fonts, hyperlinks, picture bullets), encoded;
  /// written after the document atom.
  std::vector<std::vector<uint8_t>> document_records;
  /// The "Pictures" stream, where the blip store's entries keep their pictures; none when empty.
  std::vector<uint8_t> pictures;
  /// Writes the Current User atom without the two user names, as many writers do.
  bool omit_user_names = false;
  uint32_t header_token = 0xE391C05Fu;
  /// Records written at the start and at the end of the slide list, encoded.
  std::vector<std::vector<uint8_t>> slide_list_before, slide_list_after;
  /// Extra user edits (older ones) before the newest; each maps the same ids again.
  int older_edits = 0;

  /// The "PowerPoint Document" stream; fills the offsets below.
  std::vector<uint8_t> DocumentStream();
  std::vector<uint8_t> CurrentUserStream() const;
  /// The whole compound file.
  std::vector<uint8_t> Build();

  uint32_t newest_edit_offset = 0;
  std::vector<uint32_t> edit_offsets;  // newest last
 private:
  std::vector<Slide> slides_;
  int width_ = 5760;
  int height_ = 4320;
  bool document_atom_ = true;
  int first_number_ = 1;
  int next_id_ = 256;
};

}  // namespace zq::testing_support
