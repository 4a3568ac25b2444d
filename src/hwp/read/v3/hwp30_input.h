// What every step of reading an HWP 2.0, 2.1 or 3.0 body needs: the body stream read in fixed
// blocks, the version's sizes, the tables and the names of the embedded pictures.
//
// These bodies have no record framing: every structure is a fixed block, and control characters
// carry their data inline. A block that the body cannot deliver whole is `ERR_CORRUPT`.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/io/byte_cursor.h"
#include "hwp/model/doc_info.h"
#include "hwp/read/hwp_stream.h"

namespace zq {

/// The three versions differ only in these sizes.
struct Hwp30Version {
  int number;            // 20, 21 or 30
  int scripts;           // scripts with font names and character-shape fields
  int char_shape_bytes;  // a stored character shape
  bool old_lengths;      // 2.0 control lengths

  static const Hwp30Version& Of(int number);
};

/// The body stream, read block by block.
class Hwp30Input {
 public:
  explicit Hwp30Input(_HWP_Stream* stream) : stream_(stream) {}

  /// Reads exactly `n` bytes; fewer is `ERR_CORRUPT`.
  void Read(uint8_t* data, int n, int* err);
  /// Reads up to `n` bytes and answers how many came.
  int ReadSome(uint8_t* data, int n, int* err);
  /// Skips `n` bytes (64-bit, so that no size from the file wraps); fewer is `ERR_CORRUPT`.
  void Skip(int64_t n, int* err);
  int64_t Position() const { return stream_->CurPosition(); }
  _HWP_Stream* Stream() const { return stream_; }

 private:
  _HWP_Stream* stream_;
};

/// A fixed block read into a buffer of its own and handed out as a cursor.
template <int N>
struct Hwp30Block {
  uint8_t bytes[N] = {};
  ByteCursor Cursor() const { return ByteCursor(bytes, N); }
  ByteCursor Read(Hwp30Input& in, int* err) {
    in.Read(bytes, N, err);
    return Cursor();
  }
};

/// Embedded pictures by name: pictures and picture fills register the name they use and get an id;
/// the picture blocks at the end of a 3.0 file are decoded under the id of their name.
class Hwp30Pictures {
 public:
  void SetApp(void* app) {
    bytes_.SetApp(app);
    names_.SetApp(app);
  }
  /// The id of `name` (case is ignored), registering it under the next id (from 1) when new.
  int EmbedId(std::span<const uint8_t> name, int* err);
  /// The id of `name`; 0 when no object uses it.
  int Find(std::span<const uint8_t> name) const;
  int Count() const { return names_.Size(); }

 private:
  struct Name {
    int32_t start, length;
  };
  Array<uint8_t> bytes_;
  Array<Name> names_;
};

struct Hwp30Context {
  void* app = nullptr;
  const Hwp30Version* version = nullptr;
  _HWP_DocInfo* info = nullptr;
  Hwp30Input* in = nullptr;
  Hwp30Pictures* pictures = nullptr;
  uint16_t note_suffix = 0;   // the footnote suffix character of the document information
  int32_t object_number = 1;  // the running z-order of placed objects
};

/// The bytes of a fixed-size name field up to its first zero byte.
std::span<const uint8_t> Hwp30Name(ByteCursor c, int max);

}  // namespace zq
