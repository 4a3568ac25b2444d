/*
 * Opens the host's font files with FreeType, face by face, and builds two kinds of answer: a hash
 * table from a face's name to its file and index, and for each CJK encoding a candidate file.
 * Registering splits the path list, passes over known paths, and hands each opened face on to be
 * named, chained and offered as a default. Faces, files and buckets refer to one another by array
 * index, so a growing array breaks no link. The paths that queries return point into the file
 * list, which a release clears.
 */
#include "pdf/fonts/host_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <span>

#include "base/containers/array.h"
#include "base/platform/mutex.h"
#include "graphics/font/font_files.h"

namespace zq {
namespace {

constexpr int kBuckets = 30;
// Bounds the name a query asks for, without its terminator: 120 bytes are still looked up, 121
// give null.
constexpr int kMaxNameBytes = 120;
constexpr char kRegular[] = "Regular";

struct FaceEntry {
  Array<uint16_t> name{nullptr};
  uint32_t hash = 0;
  int file = -1;  // index into the file list
  int index = 0;  // face index in the file
  uint32_t encoding = 0;
  long glyphs = 0;
  int next = -1;  // next entry of the bucket
};

struct Fallback {
  int file = -1;
  long glyphs = 0;
  void Offer(int f, long g) {
    // The first offer wins, later ones need strictly more glyphs: offers of 500, 500 and 800 from
    // files 0, 1 and 2 leave file 0, 0 and then 2.
    if (file < 0 || g > glyphs) file = f, glyphs = g;
  }
};

class Registry {
 public:
  Mutex mutex;
  bool registered_once = false;

  void Register(const char* paths);
  void Release();
  const FaceEntry* ByFamily(const char* name) const;
  const char* FileOf(const FaceEntry& entry) const { return files_[entry.file].Data(); }
  const char* ByEncoding(uint32_t tag) const;

 private:
  void RegisterFile(const char* path, size_t length);
  bool Known(const char* path, size_t length) const;
  void AddFace(FT_Face face, int file, int index, int* err);
  const char* FileOf(const Fallback& f) const { return f.file >= 0 ? files_[f.file].Data() : nullptr; }

  FT_Library library_ = nullptr;
  Array<Array<char>> files_{nullptr};
  Array<FaceEntry> faces_{nullptr};
  // Heads of the chains through FaceEntry::next, -1 for an empty bucket. The list must have
  // kBuckets values: one left out would be 0, which is a valid face index.
  int buckets_[kBuckets] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                            -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  Fallback big5_, gb2312_, sjis_, wansung_;  // defaults of the CJK encodings
  Fallback han_, kana_, hangul_;             // faces holding U+4E01, U+3041, U+AC00
  Fallback most_glyphs_;
};

// Each step shifts by four bits and wraps at 32, so only the last eight units count, and names
// that share them share a hash. "Ab" gives 65 * 16 + 98 = 1138, bucket 28. ByFamily repeats this
// sum over bytes, so the two must change together.
uint32_t HashOf(const Array<uint16_t>& name) {
  uint32_t h = 0;
  for (uint16_t unit : name) h = h * 16 + unit;
  return h;
}

/// The family, a space and the style without the face's style word, then ",Bold", ",BoldItalic"
/// or ",Italic".
void FaceName(FT_Face face, Array<uint16_t>* out, int* err) {
  auto append = [&](const char* text, size_t n) {
    // The cast keeps a byte such as 0xE9 from being sign-extended to 0xFFE9; ByFamily widens its
    // bytes the same way, or the two would not match.
    for (size_t i = 0; i < n && !*err; ++i) out->Add(static_cast<unsigned char>(text[i]), err);
  };
  const char* family = face->family_name ? face->family_name : "";
  const char* style = face->style_name ? face->style_name : "";
  append(family, std::strlen(family));
  const bool bold = face->style_flags & FT_STYLE_FLAG_BOLD;
  const bool italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
  const char* word = bold && italic ? "Bold Italic" : bold ? "Bold" : italic ? "Italic" : nullptr;
  size_t prefix = std::strlen(style);
  if (word) {
    // The style is cut where the word starts: "Condensed Bold" keeps "Condensed", and "Bold
    // Condensed" keeps nothing. If the word is missing, as in "Bold Oblique" with both flags set,
    // the whole style stays and the suffix still follows.
    const char* at = std::strstr(style, word);
    if (at) prefix = static_cast<size_t>(at - style);
    while (prefix > 0 && style[prefix - 1] == ' ') --prefix;
  }
  // An empty prefix, or one that begins "Regular" (Regular itself too), adds nothing.
  const bool regular = prefix <= std::strlen(kRegular) && std::strncmp(style, kRegular, prefix) == 0;
  if (!regular) {
    append(" ", 1);
    append(style, prefix);
  }
  const char* suffix = bold && italic ? ",BoldItalic" : bold ? ",Bold" : italic ? ",Italic" : "";
  append(suffix, std::strlen(suffix));
}

Registry& TheRegistry() {
  // Made when the library is loaded and destroyed when it is unloaded: the destructor releases.
  static struct Holder {
    Registry registry;
    ~Holder() { registry.Release(); }
  } holder;
  return holder.registry;
}

}  // namespace

// `path` runs on into the rest of the list, so the length decides, not a terminator; the stored
// copy has one, hence length + 1. Two spellings of one path count as two files.
bool Registry::Known(const char* path, size_t length) const {
  for (const Array<char>& file : files_)
    if (static_cast<size_t>(file.Size()) == length + 1 && std::memcmp(file.Data(), path, length) == 0)
      return true;
  return false;
}

void Registry::AddFace(FT_Face face, int file, int index, int* err) {
  const uint32_t encoding = face->charmap ? static_cast<uint32_t>(face->charmap->encoding) : 0;
  const long glyphs = face->num_glyphs;
  // Only faces with a glyph for "a" are found by name.
  if (FT_Get_Char_Index(face, 'a') != 0) {
    FaceEntry entry;
    FaceName(face, &entry.name, err);
    if (*err) return;
    entry.hash = HashOf(entry.name);
    entry.file = file;
    entry.index = index;
    entry.encoding = encoding;
    entry.glyphs = glyphs;
    const int bucket = static_cast<int>(entry.hash % kBuckets);
    entry.next = buckets_[bucket];
    faces_.Add(std::move(entry), err);
    if (*err) return;
    // The bucket is changed only once the entry is stored, so a failed Add leaves the chain whole.
    // The new face goes in front: of two faces with equal names, the one registered later is
    // found.
    buckets_[bucket] = faces_.Size() - 1;
  }
  // Defaults are handed out as a path without a face index, so only the file's first face competes
  // for them.
  if (index != 0) return;
  most_glyphs_.Offer(file, glyphs);
  switch (encoding) {
    case kEncodingBig5:
      return big5_.Offer(file, glyphs);
    case kEncodingGb2312:
      return gb2312_.Offer(file, glyphs);
    case kEncodingSjis:
      return sjis_.Offer(file, glyphs);
    case kEncodingWansung:
      return wansung_.Offer(file, glyphs);
    default:
      // Without a CJK charmap the characters themselves decide, and a face holding several of the
      // three is offered for each.
      if (FT_Get_Char_Index(face, 0x4E01)) han_.Offer(file, glyphs);
      if (FT_Get_Char_Index(face, 0x3041)) kana_.Offer(file, glyphs);
      if (FT_Get_Char_Index(face, 0xAC00)) hangul_.Offer(file, glyphs);
  }
}

void Registry::RegisterFile(const char* path, size_t length) {
  int err = 0;
  Array<char> name(nullptr);
  for (size_t i = 0; i < length && !err; ++i) name.Add(path[i], &err);
  if (!err) name.Add('\0', &err);
  if (err) return;
  // The index the file will get if it joins the list below; its faces are stored with it
  // beforehand.
  const int file = files_.Size();
  int opened = 0;
  // Faces are read from the file's process-wide mapping, which the PDF engine's fonts share.
  const std::span<const unsigned char> mapped = MappedFontFile(name.Data());
  for (FT_Long index = 0;; ++index) {
    FT_Face face = nullptr;
    const FT_Error failed =
        mapped.empty()
            ? FT_New_Face(library_, name.Data(), index, &face)
            : FT_New_Memory_Face(library_, mapped.data(), static_cast<FT_Long>(mapped.size()), index, &face);
    if (failed != 0) break;
    ++opened;
    AddFace(face, file, static_cast<int>(index), &err);
    // Read before FT_Done_Face frees the face. The count is known only from an opened face, so the
    // loop tests it at the end.
    const FT_Long count = face->num_faces;
    FT_Done_Face(face);
    if (err || index + 1 >= count) break;
  }
  // A file joins the list once one of its faces could be opened, "a" or not.
  if (opened == 0) return;
  // An error while adding a face ends the loop but does not keep the file out: faces stored before
  // it still need their path.
  err = 0;
  files_.Add(std::move(name), &err);
  if (!err) return;
  // Without its file the faces just added would name a file that is not there: they go again,
  // newest first, each the head of its bucket.
  while (!faces_.Empty() && faces_[faces_.Size() - 1].file == file) {
    const FaceEntry& last = faces_[faces_.Size() - 1];
    buckets_[last.hash % kBuckets] = last.next;
    faces_.RemoveAt(faces_.Size() - 1);
  }
  for (Fallback* f : {&big5_, &gb2312_, &sjis_, &wansung_, &han_, &kana_, &hangul_, &most_glyphs_})
    if (f->file == file) *f = Fallback();
}

void Registry::Register(const char* paths) {
  if (!paths) return;
  if (!library_ && FT_Init_FreeType(&library_) != 0) {
    // Null again, so that a later call retries the start of FreeType.
    library_ = nullptr;
    return;
  }
  for (const char* item = paths; *item;) {
    const char* end = std::strchr(item, ';');
    // For "/a.ttf[x];/b.ttc" the first part has length 9 and path_length 6. Empty parts, as in
    // ";;", have path_length 0 and are passed over.
    const size_t length = end ? static_cast<size_t>(end - item) : std::strlen(item);
    size_t path_length = 0;
    while (path_length < length && item[path_length] != '[') ++path_length;
    if (path_length > 0 && !Known(item, path_length)) RegisterFile(item, path_length);
    item += length;
    if (*item == ';') ++item;
  }
}

// May run twice, on request and again from the holder's destructor: the second run finds empty
// lists and no library. RegisterFile has closed each face by then, and a later Register can start
// afresh.
void Registry::Release() {
  faces_.Clear();
  files_.Clear();
  for (int& b : buckets_) b = -1;
  big5_ = gb2312_ = sjis_ = wansung_ = han_ = kana_ = hangul_ = most_glyphs_ = Fallback();
  if (library_) FT_Done_FreeType(library_);
  library_ = nullptr;
}

const FaceEntry* Registry::ByFamily(const char* name) const {
  if (!name || std::strlen(name) > static_cast<size_t>(kMaxNameBytes)) return nullptr;
  const size_t n = std::strlen(name);
  uint32_t h = 0;
  for (size_t i = 0; i < n; ++i) h = h * 16 + static_cast<unsigned char>(name[i]);
  for (int at = buckets_[h % kBuckets]; at >= 0; at = faces_[at].next) {
    const FaceEntry& entry = faces_[at];
    // An equal hash does not prove an equal name, so length and units are compared too. The match
    // is exact, including case.
    if (entry.hash != h || static_cast<size_t>(entry.name.Size()) != n) continue;
    bool same = true;
    for (size_t i = 0; i < n && same; ++i)
      same = entry.name[static_cast<int>(i)] == static_cast<unsigned char>(name[i]);
    if (same) return &entry;
  }
  return nullptr;
}

const char* Registry::ByEncoding(uint32_t tag) const {
  // Takes the first candidate that has a file: the encoding's own default, then a face with its
  // characters, then a Hangul face. An empty Fallback as the last choice gives null.
  auto first = [&](const Fallback& a, const Fallback& b, const Fallback& c) -> const char* {
    if (const char* p = FileOf(a)) return p;
    if (const char* p = FileOf(b)) return p;
    return FileOf(c);
  };
  switch (tag) {
    case kEncodingBig5:
      return first(big5_, han_, hangul_);
    case kEncodingGb2312:
      return first(gb2312_, han_, hangul_);
    case kEncodingSjis:
      return first(sjis_, kana_, hangul_);
    case kEncodingWansung:
      return first(wansung_, hangul_, Fallback());
    default:
      return nullptr;
  }
}

void extInitGlobalFonts(const char* paths) {
  Registry& r = TheRegistry();
  Lock hold(r.mutex);
  r.Register(paths);
}

void extInitGlobalFontsOnce(const char* paths) {
  Registry& r = TheRegistry();
  // A second caller waits here until the first has finished registering, so the registry is
  // already filled when it returns.
  Lock hold(r.mutex);
  if (r.registered_once) return;
  r.registered_once = true;  // set even without a path
  r.Register(paths);
}

void extReleaseGlobalFonts() {
  Registry& r = TheRegistry();
  Lock hold(r.mutex);
  r.Release();
}

const char* queryFontPathFromfamily(const char* name) {
  int index = 0;
  return queryFontFaceFromFamily(name, &index);
}

const char* queryFontFaceFromFamily(const char* name, int* index) {
  const Registry& r = TheRegistry();
  const FaceEntry* entry = r.ByFamily(name);
  if (!entry) return nullptr;
  *index = entry->index;
  return r.FileOf(*entry);
}
const char* queryFromEncoding(uint32_t tag) { return TheRegistry().ByEncoding(tag); }

}  // namespace zq
