/*
 * Gives the readers of 2.x/3.0 bodies their version sizes, their exact reads and skips, and the
 * ids of embedded pictures. Reads and skips go straight to the body stream and move its one shared
 * position, so callers must consume blocks in file order. Picture ids come from a list that grows
 * as names are first used.
 */
#include "hwp/read/v3/hwp30_input.h"

#include <algorithm>

namespace zq {
namespace {

constexpr Hwp30Version kVersions[] = {{20, 5, 25, true}, {21, 7, 31, false}, {30, 7, 31, false}};

uint8_t Lower(uint8_t b) { return b >= 'A' && b <= 'Z' ? static_cast<uint8_t>(b + 32) : b; }

}  // namespace

const Hwp30Version& Hwp30Version::Of(int number) {
  for (const Hwp30Version& v : kVersions)
    if (v.number == number) return v;
  // An unknown number gets the sizes of version 30.
  return kVersions[2];
}

void Hwp30Input::Read(uint8_t* data, int n, int* err) {
  if (ReadSome(data, n, err) != n && !*err) *err = ERR_CORRUPT;
}

int Hwp30Input::ReadSome(uint8_t* data, int n, int* err) {
  if (n <= 0) return 0;
  const int32_t got = stream_->Read(data, n, err);
  return *err ? 0 : got;
}

void Hwp30Input::Skip(int64_t n, int* err) {
  if (n < 0) return Fail(err, ERR_CORRUPT);
  while (n > 0 && !*err) {
    // The stream's Skip takes 32 bits, so long skips go in parts: 3000000 becomes 1048576, 1048576
    // and 902848.
    const int32_t part = static_cast<int32_t>(std::min<int64_t>(n, 1 << 20));
    const int32_t done = stream_->Skip(part, err);
    if (*err) return;
    if (done < part) return Fail(err, ERR_CORRUPT);
    n -= part;
  }
}

std::span<const uint8_t> Hwp30Name(ByteCursor c, int max) {
  const int n = static_cast<int>(std::min<size_t>(c.Left(), static_cast<size_t>(max)));
  std::span<const uint8_t> bytes = c.Bytes(n);
  size_t length = 0;
  while (length < bytes.size() && bytes[length]) ++length;
  return bytes.first(length);
}

int Hwp30Pictures::Find(std::span<const uint8_t> name) const {
  for (int i = 0; i < names_.Size(); ++i) {
    const Name& n = names_[i];
    if (static_cast<size_t>(n.length) != name.size()) continue;
    bool same = true;
    for (int k = 0; k < n.length && same; ++k) same = Lower(bytes_[n.start + k]) == Lower(name[k]);
    if (same) return i + 1;
  }
  return 0;
}

int Hwp30Pictures::EmbedId(std::span<const uint8_t> name, int* err) {
  if (name.empty()) return 0;
  if (const int id = Find(name)) return id;
  // An index and not a pointer, since `bytes_` may move as it grows. Names are not removed, so an
  // id, the position plus 1, stays valid.
  const int32_t start = bytes_.Size();
  bytes_.Append(name, err);
  if (!*err) names_.Add({start, static_cast<int32_t>(name.size())}, err);
  return *err ? 0 : names_.Size();
}

}  // namespace zq
