// The section pre-scan. A section's properties follow its content in the main part, so a second
// reader of the same entry runs ahead of the body, finds each "w:sectPr" by its bytes, and reads
// just that element, so that the body can give every section its page before its text arrives.
// The first page waits for the scan to reach the first section's properties, which in a document
// of one section close the part: the scan is kept to a byte search of the decompressed text.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "ooxml/package/entry_reader.h"
#include "word/model/sections.h"

namespace zq {

class _7_W_CONTEXT;

/// A section found ahead of the body: its properties and header and footer ids, and the part
/// position of its "w:sectPr", where its content ends.
struct WFoundSection {
  Ref<_W_SEC_SHEET> section;
  int64_t end = 0;
};

class _W_SEC_FINDER final : public _BASE_CLASS {
 public:
  static Owned<_W_SEC_FINDER> New(void* app, _7_W_CONTEXT* context, _ZIP_Stream* entry, int* err) {
    return Make<_W_SEC_FINDER>(app, err, context, entry);
  }
  void Construct(_7_W_CONTEXT* context, _ZIP_Stream* entry, int* err);

  /// Scans on for at most `budget` bytes of part text. Every call moves on; the scan ends when
  /// the entry delivers nothing more.
  void Scan(int64_t budget, int* err);
  bool Done() const { return done_; }
  bool HasFound() const { return next_ < found_.Size(); }
  /// Takes the next section found; false while none waits.
  bool Next(WFoundSection* found);

  /// Reads one "w:sectPr" element (its bytes) into a section: page, margins, columns and the
  /// header and footer references. No bytes give the section of the defaults.
  static Ref<_W_SEC_SHEET> ReadSection(void* app, _7_W_CONTEXT* context, const uint8_t* bytes, int64_t length,
                                       int* err);

 private:
  static constexpr int kBufferSize = 64 * 1024;
  static constexpr int kTagRoom = 4096;  // a start tag longer than this is passed over

  void Refill(int* err);
  /// The '<' of the next "w:sectPr" start or end tag from `cursor_` on, or -1 when none is buffered.
  int NextCandidate() const;
  /// Handles the '<' at `at`; answers where scanning goes on, or -1 to wait for more bytes.
  int Markup(int at, int* err);
  void Finish(int* err);

  _7_W_CONTEXT* context_ = nullptr;
  Ref<_ZIP_Stream_Reader> reader_;
  Array<uint8_t> buffer_;
  int fill_ = 0;
  int cursor_ = 0;
  int64_t base_ = 0;  // part position of buffer_[0]
  bool eof_ = false;
  bool done_ = false;
  // The element being collected.
  int depth_ = 0;
  int64_t start_ = 0;
  int copied_ = 0;  // buffer bytes before `cursor_` already in `element_`
  Array<uint8_t> element_;
  Array<WFoundSection> found_;
  int next_ = 0;
};

}  // namespace zq
