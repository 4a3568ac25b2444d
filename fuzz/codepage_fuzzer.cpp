// Feeds the input to the code-page detector and to every converter. The first byte picks the code
// page of the table converters; the rest is the text, handed over in blocks of uneven size so
// that characters and line ends fall across block edges.
#include <cstddef>
#include <cstdint>

#include "base/codepages/charset_convert.h"
#include "base/codepages/codepage.h"
#include "base/codepages/codepage_string.h"
#include "base/containers/array.h"

namespace zq {
namespace {

// The first input byte modulo the length of this table picks an entry, so 9 and 33 both give 1252.
// make_fuzz_seeds.cpp writes these positions into its seeds, so moving an entry means changing the
// numbers there.
constexpr int kCodepages[] = {CODEPAGE_LOCAL,
                              932,
                              936,
                              950,
                              720,
                              775,
                              874,
                              1250,
                              1251,
                              1252,
                              1253,
                              1254,
                              1255,
                              1256,
                              1257,
                              1258,
                              0,
                              CODEPAGE_JOHAB,
                              CODEPAGE_LATIN1,
                              CODEPAGE_SYMBOL,
                              CODEPAGE_UTF8,
                              CODEPAGE_UTF7,
                              CODEPAGE_UTF16LE,
                              CODEPAGE_UTF16BE};
// Used in turn, over and over: 10,000 bytes are cut at 1, 8, 72 and 4168, then at 4169 and so on.
constexpr int kBlocks[] = {1, 7, 64, 4096};

void Detect(const uint8_t* text, int length) {
  // Carries what the detector has learned from one block to the next, so it is zeroed once for
  // each text and not inside the loop.
  int state[kDetectorStateSize] = {};
  int candidates = -1, codepage = 0;
  for (int at = 0, turn = 0; at < length; ++turn) {
    const int block = kBlocks[turn % 4] < length - at ? kBlocks[turn % 4] : length - at;
    int consumed = 0;
    const int sure = ext_detector_codepage(text, at, block, &consumed, &codepage, &candidates, state);
    // A call that takes nothing would be repeated without end, so it stops the loop as a firm
    // answer does.
    if (sure || consumed <= 0) break;
    // Moves on by what was taken, not by the block, so bytes left over are offered again at the
    // head of the next block.
    at += consumed;
  }
}

void Convert(int codepage, const uint8_t* text, int length) {
  int err = 0;
  Owned<_CHARSET_CONVERT> converter = _CHARSET_CONVERT::New(nullptr, codepage, '?', &err);
  if (err) return;
  Owned<_TEXT_STR> run = converter->Create_String(&err);
  if (err) return;
  int at = converter->Start_Convert(text, 0, length);
  // The output is capped at about a million units; the test comes before each block, so the last
  // one may run over it.
  for (int turn = 0; at < length && run->Length() < (1 << 20); ++turn) {
    const int block = kBlocks[turn % 4] < length - at ? kBlocks[turn % 4] : length - at;
    // The fourth argument is true for the block that reaches the end of the text, which tells the
    // converter that no more bytes follow.
    const int next = converter->Convert(text, at, block, at + block == length, run.get(), &err);
    if (err || next <= at) break;
    at = next;
  }
}

void RoundTrip(int codepage, const uint8_t* text, int length) {
  // A call without an output buffer asks for the number of units needed.
  const int units = ext_bytestr_2_unistr(codepage, text, length, nullptr, 0, 0);
  if (units <= 0) return;
  Array<uint16_t> out;
  int err = 0;
  // One unit more than the count, and the real call is told of it: a converter that wants to write
  // more than it announced can then do so within the array and be caught by the trap.
  out.Resize(units + 1, &err);
  if (err) return;
  const int written = ext_bytestr_2_unistr(codepage, text, length, out.Data(), units + 1, 0);
  if (written > units) __builtin_trap();  // the count without output is the most there can be
  const int bytes = ext_unistr_2_bytestr(codepage, out.Data(), written, nullptr, 0);
  Array<uint8_t> back;
  back.Resize(bytes + 1, &err);
  // The bytes are not compared with the input, since a text that is invalid in its code page need
  // not come back the same.
  if (!err) ext_unistr_2_bytestr(codepage, out.Data(), written, back.Data(), bytes + 1);
  const int whole = ext_bytestr_2_unistr_ablelen(codepage, text, 0, length);
  // The length of whole characters has to lie within the text, whatever the bytes are.
  if (whole < 0 || whole > length) __builtin_trap();
  Owned<_UNI_STR> string = NewCodepageString(nullptr, codepage, text, 0, length, &err);
}

}  // namespace
}  // namespace zq

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zq;
  // The first byte is needed as the selector, and the limit of 1 MiB keeps the length well inside
  // an int.
  if (size < 1 || size > (1u << 20)) return 0;
  const int codepage = kCodepages[data[0] % (sizeof kCodepages / sizeof kCodepages[0])];
  const uint8_t* text = data + 1;
  const int length = static_cast<int>(size - 1);
  Detect(text, length);
  Convert(codepage, text, length);
  RoundTrip(codepage, text, length);
  if (length >= 2) {
    Array<uint16_t> codes, out;
    int err = 0;
    codes.Resize(length / 2, &err);
    out.Resize(length / 2 + 1, &err);
    if (err) return 0;
    // Pairs of bytes become units with the low byte first, so 0x48 0xC5 gives 0xC548; an odd last
    // byte is left out.
    for (int i = 0; i < length / 2; ++i) codes[i] = static_cast<uint16_t>(text[2 * i] | text[2 * i + 1] << 8);
    ext_hstr_2_unistr(codes.Data(), length / 2, out.Data(), length / 2 + 1);
  }
  return 0;
}
