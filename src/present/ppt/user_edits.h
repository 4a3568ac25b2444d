// The index of a .ppt file: the Current User atom names the newest user edit, each edit names
// the one before it and a persist directory, and the directories map persist ids to offsets of
// containers in the main stream. Newer edits override older ones.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/io/byte_cursor.h"
#include "base/storage/stream_window.h"

namespace zq {

enum PptIndexRecord : int {
  PPT_RECORD_USER_EDIT = 4085,
  PPT_RECORD_CURRENT_USER = 4086,
  PPT_RECORD_PERSIST_DIRECTORY = 6002,
};

/// Header tokens of the Current User atom.
constexpr uint32_t kPptTokenPlain = 0xE391C05Fu;
constexpr uint32_t kPptTokenEncrypted = 0xF3D1C4DFu;

/// The Current User atom. Only its 20 fixed bytes are required: writers often leave out the
/// user names, which are not needed for reading.
struct PptCurrentUser {
  static constexpr int kFixedSize = 20;
  /// Reads the stream's bytes: a record header of type 4086, then the atom. Status 256 when the
  /// record is of another type or shorter than the fixed part.
  void Read(std::span<const uint8_t> stream, int* err);

  uint32_t token = 0;
  uint32_t edit_offset = 0;
  uint16_t file_version = 0;
  uint8_t major_version = 0;
  uint8_t minor_version = 0;
};

/// One user edit as stored.
struct PptUserEdit {
  static constexpr int kSize = 28;
  int32_t last_slide_id = -1;
  int32_t version = -1;
  uint32_t previous_offset = 0;
  uint32_t directory_offset = 0;
  int32_t document_persist_id = -1;
  int32_t persist_seed = -1;
  int16_t last_view = -1;
};

/// The chain of user edits, read one edit a step, and the persist ids they map.
class PptEditChain {
 public:
  void SetApp(void* app);
  void Start(uint32_t newest_offset);

  /// Reads the edit at the current offset of `stream` and moves to the one before it: the bytes
  /// read. Only the edit and its directory are read. Status 2 while an older edit follows, 0 at
  /// the end of the chain; 256 for a damaged edit or directory, and for an edit met twice (the
  /// chain would never end).
  int ReadNext(StreamWindow& stream, int* err);

  /// The offset of the container with that persist id, or -1; the newest edit that lists the id wins.
  int64_t Offset(uint32_t persist_id) const;
  /// The document container's offset, or -1 without any edit or without its entry.
  int64_t DocumentOffset() const;
  const PptUserEdit* Newest() const { return edits_.At(0); }

 private:
  void ReadDirectory(ByteCursor body, int* err);

  Array<PptUserEdit> edits_;
  HashMap<uint32_t, uint32_t> offsets_;  // persist id to stream offset
  HashMap<uint32_t, uint8_t> visited_;   // edit offsets already read
  uint32_t next_ = 0;
  bool ended_ = false;
};

}  // namespace zq
