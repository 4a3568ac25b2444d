// Where the PDF engine finds the fonts a document names without embedding them. The library
// carries only the standard fourteen faces; every other face comes from the host's font files
// through the host font registry, first by family name, then for CJK text by its encoding. A host
// that passes no CJK font shows no text of a CJK font that a document does not embed.
#pragma once

#include <mutex>

extern "C" {
#include <mupdf/fitz.h>
}

namespace zq {

/// The host font files one engine has read, each read once: a document names many fonts that
/// the same CJK file answers (several MB), and every font made from a file shares
/// its bytes. Asked from every drawing thread of the engine.
class HostFontFiles {
 public:
  /// The bytes of the file at `path`, kept for the caller; null when it cannot be read.
  fz_buffer* Open(fz_context* ctx, const char* path);
  /// Lets the files go; fonts made from them keep what they use. Before `ctx` is dropped.
  void Release(fz_context* ctx);

 private:
  static constexpr int kMaxFiles = 8;
  struct File {
    char* path = nullptr;
    fz_buffer* bytes = nullptr;
  };
  fz_buffer* Find(fz_context* ctx, const char* path);

  std::mutex mutex_;
  File files_[kMaxFiles];
  int count_ = 0;
};

/// Lets `ctx`, and the contexts cloned from it, ask the host font registry for fonts, reading
/// the files through `files` (which outlives the fonts' loading).
void InstallHostFonts(fz_context* ctx, HostFontFiles* files);

}  // namespace zq
