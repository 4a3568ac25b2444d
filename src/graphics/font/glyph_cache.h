// A per-engine cache of rendered glyphs, so that body text loads and renders each glyph once for
// each size, transform and mode instead of once per character drawn.
#pragma once

#include <cstdint>

#include "base/containers/array.h"

namespace zq {

/// What a glyph is rendered for: identical keys give identical pixels.
struct GlyphKey {
  uint32_t generation = 0;  // changes when the font list or its order changes
  uint16_t ch = 0;
  uint8_t mode = 0;  // 0 coverage, 1 one bit per pixel
  uint8_t flags = 0;
  int pixelW = 0;
  int pixelH = 0;
  int32_t xx = 0, xy = 0, yx = 0, yy = 0;
  bool operator==(const GlyphKey&) const = default;
};

/// One rendered glyph: where it came from, its metrics in 26.6 pixels and its bitmap.
struct GlyphEntry {
  GlyphKey key;
  bool used = false;
  bool drawable = false;  // false when loading or rendering failed
  int font = 0;           // index of the font record that had it
  uint32_t index = 0;     // glyph index in that font
  int bearingX = 0, bearingY = 0, vertBearingX = 0, advance = 0;
  int left = 0, top = 0;
  int width = 0, rows = 0, pitch = 0;
  Array<unsigned char> bits;
};

class GlyphCache {
 public:
  static constexpr int kSlots = 2048;
  /// Past this many bitmap bytes the cache starts again, so a long document cannot grow it.
  static constexpr int64_t kMaxBytes = 4 << 20;

  void Init(void* app, int* err) {
    app_ = app;
    slots_.SetApp(app);
    slots_.Resize(kSlots, err);
    for (GlyphEntry& e : slots_) e.bits.SetApp(app);
  }
  bool Ready() const { return slots_.Size() == kSlots; }

  GlyphEntry* Find(const GlyphKey& key) {
    if (!Ready()) return nullptr;
    GlyphEntry* set = &slots_[Set(key) * kWays];
    for (int i = 0; i < kWays; ++i)
      if (set[i].used && set[i].key == key) return &set[i];
    return nullptr;
  }
  /// A slot for `key`, emptied for a new entry: a free one of its set, else the set's next victim.
  GlyphEntry* Claim(const GlyphKey& key) {
    if (!Ready()) return nullptr;
    if (bytes_ > kMaxBytes) Clear();
    const int set = Set(key);
    GlyphEntry* ways = &slots_[set * kWays];
    GlyphEntry* e = nullptr;
    for (int i = 0; i < kWays && !e; ++i)
      if (!ways[i].used) e = &ways[i];
    if (!e) e = &ways[victim_++ % kWays];
    bytes_ -= e->bits.Capacity();
    e->used = false;
    e->key = key;
    return e;
  }
  void Account(const GlyphEntry& e) { bytes_ += e.bits.Capacity(); }
  void Clear() {
    for (GlyphEntry& e : slots_) {
      e.used = false;
      e.bits.Free();
    }
    bytes_ = 0;
  }

 private:
  static constexpr int kWays = 4;

  static int Set(const GlyphKey& k) {
    uint64_t h = k.ch | uint64_t{k.mode} << 16 | uint64_t{k.flags} << 24 | uint64_t{k.generation} << 32;
    h ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.pixelW)) << 32 | static_cast<uint32_t>(k.pixelH)) *
         0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.xx)) << 32 | static_cast<uint32_t>(k.xy)) *
         0xC2B2AE3D27D4EB4Full;
    h ^= (static_cast<uint64_t>(static_cast<uint32_t>(k.yx)) << 32 | static_cast<uint32_t>(k.yy)) *
         0x165667B19E3779F9ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<int>(h % (kSlots / kWays));
  }

  void* app_ = nullptr;
  Array<GlyphEntry> slots_;
  int64_t bytes_ = 0;
  unsigned victim_ = 0;
};

}  // namespace zq
