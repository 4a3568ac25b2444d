// Character-width policies: how far a character advances along a line, where the baseline lies
// and whether a character turns in vertical text, for each manner of writing.
#pragma once

#include <cstdint>

#include "base/objects/object.h"

namespace zq {

class _FontLib;

/// The manners of writing a policy can be made for.
enum CHAR_WIDTH_TYPE : int {
  CHAR_WIDTH_NONE = 0,
  CHAR_WIDTH_HORZ = 1,
  CHAR_WIDTH_VERT = 2,
  CHAR_WIDTH_EA_VERT = 3,
  CHAR_WIDTH_VERT_XLS = 4,
  CHAR_WIDTH_VERT_ROTATE = 5,
  CHAR_WIDTH_VERT_PPT = 6,
  CHAR_WIDTH_VERT_XLS2 = 7,
  CHAR_WIDTH_HWP_VERT = 8,
  CHAR_WIDTH_HWP_VERT_ENG = 9,
};

/// What `RotateMode` answers.
enum RotateKind : int { ROTATE_UPRIGHT = 0, ROTATE_TURNED = 1, ROTATE_DIGIT = 2 };

class _CHAR_WIDTH_ALGORISM : public _BASE_CLASS {
 public:
  /// The policy of `type`: null for 0 (status 0) and for a type outside 0-9 (status 16).
  static Owned<_CHAR_WIDTH_ALGORISM> New(void* app, int type, int* err);
  /// Whether text of `type` is written vertically (2, 3, 4, 5, 6 and 9).
  static bool IsVertical(int type);

  virtual int Type() const { return 0; }
  virtual float CharWidth(_FontLib* font, uint16_t ch) const { return 0; }
  virtual int BaseLine(_FontLib* font) const { return 0; }
  virtual int Height(_FontLib* font) const { return 0; }
  virtual int RotateMode(uint16_t ch) const { return ROTATE_UPRIGHT; }
};

}  // namespace zq
