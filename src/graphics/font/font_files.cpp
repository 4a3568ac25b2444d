#include "graphics/font/font_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/status.h"

namespace zq {
namespace {

constexpr int kBuckets = 20;
constexpr int kMaxFilePath = 1024;

/// One font file, open for the life of the process and read by offset: mapped into memory where the
/// platform allows, so that FreeType reads glyphs without a system call each; otherwise read with pread.
struct FontFile {
  FontFile* next = nullptr;
  uint32_t hash = 0;
  char path[kMaxFilePath] = {};
  int fd = -1;
  void* mapped = nullptr;
  FT_StreamRec stream = {};
};

unsigned long ReadFile(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  auto* file = static_cast<FontFile*>(stream->descriptor.pointer);
  if (count == 0) return offset <= stream->size ? 0 : 1;  // a seek: non-zero means failure
  unsigned long done = 0;
  while (done < count) {
    const ssize_t n = pread(file->fd, buffer + done, count - done, static_cast<off_t>(offset + done));
    if (n <= 0) break;
    done += static_cast<unsigned long>(n);
  }
  return done;
}

/// Each face reads through a stream record of its own, since FreeType keeps its read position in the
/// record; FreeType closes it with its face.
void FreeFaceStream(FT_Stream stream) { std::free(stream); }

/// The file a stream of `OpenFontFace` reads; null for a stream made elsewhere.
const FontFile* FileOf(const FT_StreamRec* stream) {
  return stream->close == FreeFaceStream ? static_cast<const FontFile*>(stream->descriptor.pointer) : nullptr;
}

/// A remembered advance; an empty slot has no file. The transform is kept in 32 bits: a transform
/// that does not fit is measured every time.
struct AdvanceSlot {
  const void* file = nullptr;  // the font file, or the stream of a face opened elsewhere
  uint32_t index = 0;
  int32_t advance = 0;
  int32_t xx = 0, xy = 0, yx = 0, yy = 0;
};

/// Direct-mapped: a slot that two glyphs share keeps the later one.
constexpr int kAdvanceSlots = 8192;

/// The process-wide state; its destructor at exit closes the files.
struct FontGlobals {
  Mutex mutex;
  FT_Library library = nullptr;
  bool tried = false;
  FontFile* buckets[kBuckets] = {};
  AdvanceSlot* advances = nullptr;  // made at the first measurement; none when memory is short
  int64_t advancesLoaded = 0;
  int filesOpened = 0;

  ~FontGlobals() {
    std::free(advances);
    for (FontFile*& head : buckets) {
      while (FontFile* f = head) {
        head = f->next;
        if (f->mapped) munmap(f->mapped, f->stream.size);
        if (f->fd >= 0) close(f->fd);
        std::free(f);
      }
    }
  }
};

FontGlobals& Globals() {
  static FontGlobals globals;
  return globals;
}

uint32_t PathHash(const char* path) {
  uint32_t h = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; ++p) h = h * 16 + *p;
  return h;
}

FontFile* FindOrOpenFile(const char* path, int* err) {
  FontGlobals& g = Globals();
  const uint32_t hash = PathHash(path);
  FontFile*& head = g.buckets[hash % kBuckets];
  for (FontFile* f = head; f; f = f->next)
    if (f->hash == hash && std::strcmp(f->path, path) == 0) return f;
  const size_t length = std::strlen(path);
  if (length >= kMaxFilePath) return Fail(err, ERR_FONT_FILE, nullptr);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(err, ERR_FONT_FILE, nullptr);
  struct stat st;
  // Process-wide records outlive every handle's budget, as FreeType's own memory does.
  auto* f = static_cast<FontFile*>(std::calloc(1, sizeof(FontFile)));
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !f) {
    close(fd);
    std::free(f);
    return Fail(err, ERR_FONT_FILE, nullptr);
  }
  f->hash = hash;
  std::memcpy(f->path, path, length + 1);
  f->fd = fd;
  f->stream.size = static_cast<unsigned long>(st.st_size);
  f->stream.descriptor.pointer = f;
  void* mapped = st.st_size > 0
                     ? mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                     : MAP_FAILED;
  if (mapped != MAP_FAILED) {
    // A stream without a read function is one over memory: FreeType reads the mapping directly.
    f->mapped = mapped;
    f->stream.base = static_cast<unsigned char*>(mapped);
  } else {
    f->stream.read = ReadFile;
  }
  f->next = head;
  head = f;
  ++g.filesOpened;
  return f;
}

void ChooseCharmap(FT_Face face) {
  if (face->charmap || face->num_charmaps <= 0) return;
  static constexpr FT_Encoding kPreferred[] = {FT_ENCODING_BIG5,    FT_ENCODING_PRC,
                                               FT_ENCODING_SJIS,    FT_ENCODING_MS_SYMBOL,
                                               FT_ENCODING_UNICODE, FT_ENCODING_WANSUNG};
  for (int i = 0; i < face->num_charmaps; ++i) {
    for (FT_Encoding e : kPreferred) {
      if (face->charmaps[i]->encoding == e) {
        FT_Select_Charmap(face, e);
        return;
      }
    }
  }
  FT_Select_Charmap(face, face->charmaps[0]->encoding);
}

bool Fits32(FT_Fixed v) { return v >= INT32_MIN && v <= INT32_MAX; }

/// `name` stands for `file` in the hash.
AdvanceSlot* FindAdvanceSlot(FontGlobals& g, uint64_t name, uint32_t index, const FT_Matrix& m) {
  if (!Fits32(m.xx) || !Fits32(m.xy) || !Fits32(m.yx) || !Fits32(m.yy)) return nullptr;
  if (!g.advances) {
    // Process-wide like the file records, so outside every handle's budget.
    g.advances = static_cast<AdvanceSlot*>(std::calloc(kAdvanceSlots, sizeof(AdvanceSlot)));
    if (!g.advances) return nullptr;
  }
  uint64_t h = name ^ uint64_t { index } * 0x9E3779B97F4A7C15ull;
  h ^= (static_cast<uint64_t>(static_cast<uint32_t>(m.xx)) << 32 | static_cast<uint32_t>(m.xy)) *
       0xC2B2AE3D27D4EB4Full;
  h ^= (static_cast<uint64_t>(static_cast<uint32_t>(m.yx)) << 32 | static_cast<uint32_t>(m.yy)) *
       0x165667B19E3779F9ull;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return &g.advances[h % kAdvanceSlots];
}

bool SameKey(const AdvanceSlot& s, const void* file, uint32_t index, const FT_Matrix& m) {
  return s.file == file && s.index == index && s.xx == m.xx && s.xy == m.xy && s.yx == m.yx && s.yy == m.yy;
}

}  // namespace

Mutex& FontMutex() { return Globals().mutex; }

FT_Library FontLibrary() {
  FontGlobals& g = Globals();
  if (!g.tried) {
    g.tried = true;
    if (FT_Init_FreeType(&g.library) != 0) g.library = nullptr;
  }
  return g.library;
}

FT_Face OpenFontFace(const char* path, int* err) {
  Lock hold(FontMutex());
  FT_Library library = FontLibrary();
  if (!library) return Fail(err, ERR_FONT_ENGINE, nullptr);
  FontFile* file = FindOrOpenFile(path, err);
  if (!file) return nullptr;
  auto* stream = static_cast<FT_StreamRec*>(std::calloc(1, sizeof(FT_StreamRec)));
  if (!stream) return Fail(err, ERR_NO_MEMORY, nullptr);
  stream->base = file->stream.base;
  stream->size = file->stream.size;
  stream->read = file->stream.read;
  stream->descriptor.pointer = file;
  stream->close = FreeFaceStream;
  FT_Open_Args args = {};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  FT_Face face = nullptr;
  // FreeType closes the stream whether the face opens or not.
  if (FT_Open_Face(library, &args, 0, &face) != 0) return Fail(err, ERR_FONT_FILE, nullptr);
  ChooseCharmap(face);
  return face;
}

void CloseFontFace(FT_Face face) {
  if (!face) return;
  Lock hold(FontMutex());
  FT_Done_Face(face);
}

bool MeasuredAdvance(FT_Face face, uint32_t index, const FT_Matrix& transform, int* advance) {
  FontGlobals& g = Globals();
  // Our own files are known by their path, so that which glyphs share a slot is the same in every run.
  const FontFile* own = FileOf(face->stream);
  const void* file = own ? static_cast<const void*>(own) : face->stream;
  const uint64_t name = own ? own->hash : reinterpret_cast<uintptr_t>(face->stream);
  {
    Lock hold(g.mutex);
    const AdvanceSlot* slot = FindAdvanceSlot(g, name, index, transform);
    if (slot && SameKey(*slot, file, index, transform)) {
      *advance = slot->advance;
      return true;
    }
  }
  // The face is the caller's: it is loaded without the lock.
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return false;
  *advance = static_cast<int>(face->glyph->advance.x);
  Lock hold(g.mutex);
  ++g.advancesLoaded;
  if (AdvanceSlot* slot = FindAdvanceSlot(g, name, index, transform)) {
    *slot = AdvanceSlot{file,
                        index,
                        *advance,
                        static_cast<int32_t>(transform.xx),
                        static_cast<int32_t>(transform.xy),
                        static_cast<int32_t>(transform.yx),
                        static_cast<int32_t>(transform.yy)};
  }
  return true;
}

int64_t AdvancesLoaded() {
  Lock hold(FontMutex());
  return Globals().advancesLoaded;
}
std::span<const unsigned char> MappedFontFile(const char* path) {
  if (!path) return {};
  Lock hold(FontMutex());
  int err = ERR_OK;
  const FontFile* file = FindOrOpenFile(path, &err);
  if (!file || !file->mapped) return {};
  return {static_cast<const unsigned char*>(file->mapped), file->stream.size};
}

int FontFilesOpened() {
  Lock hold(FontMutex());
  return Globals().filesOpened;
}

}  // namespace zq
