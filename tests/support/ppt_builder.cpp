/*
 * Assembles a presentation as a compound file from slides and masters held in memory. AddMaster
 * and AddSlide queue their content, DocumentStream turns the queue into records followed by
 * persist directories and edit records, and Build puts the streams together. The newest edit's
 * offset links two of the streams: DocumentStream stores it and CurrentUserStream writes it, so
 * they have to run in that order. Numbers go out low byte first through Put16 and Put32.
 */
#include "ppt_builder.h"

#include "compound_file_builder.h"

namespace zq::testing_support {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

std::vector<uint8_t> Ints(std::initializer_list<int32_t> values) {
  std::vector<uint8_t> out;
  for (int32_t v : values) Put32(out, static_cast<uint32_t>(v));
  return out;
}

// Each input byte becomes one 16-bit unit, and no terminator is added.
std::vector<uint8_t> Utf16(const std::string& text) {
  std::vector<uint8_t> out;
  for (unsigned char c : text) Put16(out, c);
  return out;
}

}  // namespace

// The first word holds the version in its low 4 bits and the instance above them. The length
// counts the body without the 8 header bytes.
std::vector<uint8_t> PptRecord(uint16_t type, const std::vector<uint8_t>& body, uint16_t instance,
                               uint8_t version) {
  std::vector<uint8_t> out;
  Put16(out, static_cast<uint16_t>((instance << 4) | (version & 0xF)));
  Put16(out, type);
  Put32(out, static_cast<uint32_t>(body.size()));
  Append(out, body);
  return out;
}

std::vector<uint8_t> PptContainer(uint16_t type, const std::vector<std::vector<uint8_t>>& children,
                                  uint16_t instance) {
  std::vector<uint8_t> body;
  for (const auto& child : children) Append(body, child);
  return PptRecord(type, body, instance, 0xF);
}

int PptBuilder::AddMaster(std::vector<uint8_t> drawing) {
  Slide s;
  // Masters draw on the same counter as slides but have the top bit set: a counter of 5 gives
  // 0x80000005, and the next slide gets 6.
  s.id = 0x80000000 | next_id_++;
  s.master = true;
  s.drawing = std::move(drawing);
  slides_.push_back(std::move(s));
  return slides_.back().id;
}

// The master id should be one that AddMaster returned; it is stored as given and later written
// into the slide's atom.
int PptBuilder::AddSlide(int master_id, std::vector<uint8_t> drawing, std::vector<std::string> texts) {
  Slide s;
  s.id = next_id_++;
  s.master_id = master_id;
  s.drawing = std::move(drawing);
  s.texts = std::move(texts);
  slides_.push_back(std::move(s));
  return slides_.back().id;
}

std::vector<uint8_t> PptBuilder::DocumentStream() {
  // Persist ids: 1 the document, then each slide or master in order.
  std::vector<uint8_t> stream;
  std::vector<uint32_t> offsets;
  // Slides are built here but appended later, because their offsets depend on the size of the
  // document container in front of them.
  std::vector<std::vector<uint8_t>> containers;
  for (size_t i = 0; i < slides_.size(); ++i) {
    const Slide& s = slides_[i];
    std::vector<uint8_t> atom = Ints({0, 0, 0, s.master_id, 0});
    Put16(atom, s.flags);
    Put16(atom, 0);
    std::vector<std::vector<uint8_t>> children = {PptRecord(1007, atom, 0, 2)};
    children.insert(children.end(), s.records.begin(), s.records.end());
    if (!s.drawing.empty()) children.push_back(PptRecord(1036, s.drawing, 0, 0xF));
    containers.push_back(PptContainer(s.master ? 1016 : 1006, children));
  }
  // The document container comes first in the stream.
  std::vector<std::vector<uint8_t>> doc;
  if (document_atom_) {
    std::vector<uint8_t> atom = Ints({width_, height_, 5760, 7680, 1, 2, 0, 0});
    Put16(atom, static_cast<uint16_t>(first_number_));
    Put16(atom, 0);
    atom.insert(atom.end(), {0, 0, 0, 1});
    doc.push_back(PptRecord(1001, atom, 0, 1));
  }
  doc.insert(doc.end(), document_records.begin(), document_records.end());
  // Masters go into the list of instance 1, written first, and slides into that of instance 0. A
  // list without entries is left out.
  for (int list : {1, 0}) {
    std::vector<std::vector<uint8_t>> entries;
    if (list == 0) entries = slide_list_before;
    for (size_t i = 0; i < slides_.size(); ++i) {
      const Slide& s = slides_[i];
      if (s.master != (list == 1)) continue;
      // The first value is the persist id. The document has 1, so index 0 gets 2, whether master
      // or slide; this must match the order in which the offsets are collected below.
      entries.push_back(PptRecord(
          1011, Ints({static_cast<int32_t>(i + 2), 0, static_cast<int32_t>(s.texts.size()), s.id, 0})));
      for (const std::string& text : s.texts) {
        entries.push_back(PptRecord(3999, Ints({1})));
        entries.push_back(PptRecord(4000, Utf16(text)));
      }
    }
    if (list == 0) entries.insert(entries.end(), slide_list_after.begin(), slide_list_after.end());
    if (!entries.empty()) doc.push_back(PptContainer(4080, entries, static_cast<uint16_t>(list)));
  }
  doc.push_back(PptRecord(1002, {}));
  offsets.push_back(0);
  Append(stream, PptContainer(1000, doc));
  for (const auto& c : containers) {
    offsets.push_back(static_cast<uint32_t>(stream.size()));
    Append(stream, c);
  }
  // Older edits first, each with its own directory; the newest last.
  edit_offsets.clear();
  uint32_t previous = 0;
  for (int e = 0; e <= older_edits; ++e) {
    std::vector<uint8_t> dir;
    // One word packs the first persist id, 1, into the low 20 bits and the number of offsets above
    // them: a document with two slides gives 0x00300001.
    Put32(dir, 1u | (static_cast<uint32_t>(offsets.size()) << 20));
    for (uint32_t o : offsets) Put32(dir, o);
    // Taken before the append, so it points at the directory's record header.
    const uint32_t dir_offset = static_cast<uint32_t>(stream.size());
    Append(stream, PptRecord(6002, dir));
    // Each edit names the offset of the one before it, and the first names 0. With two older edits
    // there are three in the chain, whose directories all list the same offsets.
    std::vector<uint8_t> edit =
        Ints({static_cast<int32_t>(next_id_), 0x03000000, static_cast<int32_t>(previous),
              static_cast<int32_t>(dir_offset), 1, static_cast<int32_t>(offsets.size() + 1)});
    Put16(edit, 1);
    Put16(edit, 0);
    previous = static_cast<uint32_t>(stream.size());
    edit_offsets.push_back(previous);
    Append(stream, PptRecord(4085, edit));
  }
  // Kept for CurrentUserStream, which points a reader at the end of the chain; the older edits are
  // reached backwards from there.
  newest_edit_offset = previous;
  return stream;
}

std::vector<uint8_t> PptBuilder::CurrentUserStream() const {
  const std::string name = "tester";
  std::vector<uint8_t> atom;
  Put32(atom, 20);
  Put32(atom, header_token);
  Put32(atom, newest_edit_offset);
  Put16(atom, static_cast<uint16_t>(name.size()));
  Put16(atom, 1012);
  atom.push_back(3);
  atom.push_back(0);
  Put16(atom, 0);
  // Leaving the names out does not alter the name length written above, which stays 6.
  if (!omit_user_names) {
    atom.insert(atom.end(), name.begin(), name.end());
    Put32(atom, 8);
    Append(atom, Utf16(name));
  }
  return PptRecord(4086, atom);
}

std::vector<uint8_t> PptBuilder::Build() {
  // Has to come before CurrentUserStream, which would otherwise write an offset that does not
  // belong to this document.
  std::vector<uint8_t> document = DocumentStream();
  zq::testing::CompoundFileBuilder file;
  file.AddStream(u"PowerPoint Document", document);
  file.AddStream(u"Current User", CurrentUserStream());
  // The pictures stream exists only when there are bytes for it.
  if (!pictures.empty()) file.AddStream(u"Pictures", pictures);
  return file.Build();
}

}  // namespace zq::testing_support
