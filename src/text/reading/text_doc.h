// The document reader of plain-text files: finds the code page, then converts the file in slices
// into the viewer's runs. Layout starts as soon as the first run exists.
#pragma once

#include "base/io/file.h"
#include "framework/reader/doc_reader.h"
#include "graphics/font/font_lib.h"
#include "text/reading/charset_detector.h"
#include "text/reading/text_convert.h"
#include "text/view/text_viewer.h"

namespace zq {

class _TEXT_DOC final : public _DOC_READER {
 public:
  /// Whether `path` names a text file (it ends in ".txt").
  static bool IsTextFile(const char* path);
  /// The content test of a document without a name: a UTF-16 byte-order mark, or no control bytes
  /// but tab, line feed, carriage return and NUL. The file is read from its start, and set back
  /// to it only when every byte had to be read.
  static bool IsTextString(_File* file, int* err);

  /// Opens a text document from `path`, or from the buffer `data` (which must outlive it) when
  /// there is no path; a buffer that fails the content test gives ERR_UNKNOWN_FORMAT. `encoding`
  /// is the host's code page for text without a byte-order mark (0 or -1: none).
  static Ref<_TEXT_DOC> Open(void* app, const char* path, const uint8_t* data, int64_t length, int encoding,
                             int* err);
  /// Opens `file` with the host's code page `hint` (-1 none); `font` measures and draws the text
  /// (null: an engine over the host's font list).
  static Ref<_TEXT_DOC> OpenFile(void* app, _File* file, int hint, Owned<_FontLib> font, int* err) {
    return Make<_TEXT_DOC>(app, err, file, hint, std::move(font));
  }
  void Construct(_File* file, int hint, Owned<_FontLib> font, int* err);
  void destruct() override;

  void Reading(int* err) override;
  void StopReading() override { ReadingFail(); }
  void LowMem_Process() override;
  void Add_IngBytes() override;

  _TEXT_VIEWER* TextViewer() const { return viewer_; }
  int CodePage() const { return codepage_; }

 private:
  enum State { kCreated = 0, kStart = 1, kDetecting = 2, kConverting = 3, kDone = 4, kFailed = -1 };
  // Control characters become this in plain text.
  static constexpr int kSubstitute = 0;

  void Detect(int* err);
  void Convert(int* err);
  void AlignStartOnce(int* err);
  void ReadingDone();
  void ReadingFail();

  int codepage_ = -1;
  Owned<_TEXT_CHAR_CONVERT> converter_;
  Owned<_CHARSET_DETECTOR> detector_;
  Ref<_File> file_;
  _TEXT_VIEWER* viewer_ = nullptr;  // held by the reader base
  bool layout_started_ = false;
  State state_ = kCreated;
};

}  // namespace zq
