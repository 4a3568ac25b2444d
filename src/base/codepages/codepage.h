// Byte text in code pages to UTF-16 and back, and the detector that guesses the code page of a
// plain-text file block by block.
//
// Tables (generated from glibc's iconv) cover the double-byte 949, 932, 936 and 950, the single-byte
// 720, 775, 874 and 1250-1258; 0, 367 and 32769 are read as 1252. 1361 (Johab) has no table.
#pragma once

#include <cstdint>

namespace zq {

constexpr int CODEPAGE_LOCAL = 949;
constexpr int CODEPAGE_JOHAB = 1361;
constexpr int CODEPAGE_UTF16LE = 1200;
constexpr int CODEPAGE_UTF16BE = 1201;
constexpr int CODEPAGE_UTF7 = 65000;
constexpr int CODEPAGE_UTF8 = 65001;
/// Each byte is the UTF-16 unit of the same value.
constexpr int CODEPAGE_LATIN1 = 88888;
/// Symbol-font bytes: b becomes 0xF000 | b, except "=".
constexpr int CODEPAGE_SYMBOL = 77777;
/// The detector's answer while it cannot tell.
constexpr int CODEPAGE_UNDECIDED = 99999;

/// Detector state, kept by the caller between blocks.
constexpr int kDetectorStateSize = 30;
/// Candidate bits of the detector.
enum DetectorCandidate : int {
  DETECT_949 = 1,
  DETECT_932 = 2,
  DETECT_936 = 4,
  DETECT_950 = 8,
  DETECT_720 = 0x10,
  DETECT_UTF8 = 0x20,
  DETECT_775 = 0x40,
  DETECT_ALL = 0x7F,
};

int ext_get_local_codepage();
/// 1 for the code pages the plain-text reader converts by table: 720, 775, 932, 936, 949, 950.
int ext_support_codepage(int codepage);
int ext_is_user_codepage(int codepage);
/// 1 for every code page converted through a table, the Windows single-byte pages included.
int ext_has_codepage_table(int codepage);
/// The code page of a Windows character-set number.
int ext_codepage(int charset);

/// Converts `count` bytes (-1: up to the first zero byte) into at most `size` units; returns the
/// units written, or with a null `out` (or `size` 0) the units the bytes give. A zero unit follows
/// when room remains. `replacement` stands for an unconvertible pair; 0 means U+3000.
int ext_bytestr_2_unistr(int codepage, const uint8_t* bytes, int count, uint16_t* out, int size,
                         uint16_t replacement);
int ext_bytestr_2_unistr(int codepage, const uint8_t* bytes, int offset, int count, uint16_t* out, int size,
                         uint16_t replacement);
/// Converts `count` units (-1: up to the zero unit) into bytes; returns the bytes, 0 when `out` is
/// too small, or with a null `out` the bytes needed. A zero byte follows when room remains.
int ext_unistr_2_bytestr(int codepage, const uint16_t* units, int count, uint8_t* out, int size);

int ext_local_2_unicode(const uint8_t* bytes, int count, uint16_t* out, int size);
int ext_unicode_2_local(const uint16_t* units, int count, uint8_t* out, int size);
/// A file name: UTF-8 when it is valid UTF-8, else the local code page.
int ext_filename_2_unicode(const uint8_t* name, int count, uint16_t* out, int size);
/// The local bytes of one unit packed into an int, first byte highest; 0 when it does not convert.
int ext_uni_2_local_char(uint16_t unit);
/// The unit of one local character given as packed bytes; 0 when it is not exactly one unit.
uint16_t ext_local_2_uni_char(int code);

/// How many of `count` bytes from `offset` can be converted without splitting a character. The
/// walk stops at a byte that is no character (a double-byte page's byte that is neither a lead nor
/// a single character; 00 or 80-FF in a page without a table), before a lead byte in the last
/// position, and just after a lead byte whose pair has no character. Single-byte pages take all.
int ext_bytestr_2_unistr_ablelen(int codepage, const uint8_t* bytes, int offset, int count);

/// One detection step over `length` bytes from `offset`. `candidates` -1 starts afresh (and looks
/// for a byte-order mark); `state` holds `kDetectorStateSize` ints. Sets the code page guessed
/// (`CODEPAGE_UNDECIDED` when none) and the bytes consumed; returns 1 when it is certain.
int ext_detector_codepage(const uint8_t* bytes, int offset, int length, int* consumed, int* codepage,
                          int* candidates, int* state);

/// Converts HWP 2.x/3.0 character codes (-1: up to a zero code) into at most `capacity` - 1 units;
/// the output is zero-filled first. Known are ASCII, the symbols, kana and Hanja that KS X 1001
/// has, and modern Hangul; old Hangul, the word processor's extra symbols and its private
/// characters are not, and they give U+25A0, as every code without a mapping does.
int ext_hstr_2_unistr(const uint16_t* codes, int length, uint16_t* out, int capacity);

}  // namespace zq
