// The nine policies are one class over a rotation rule and an advance rule.
#include "graphics/font/char_width.h"

#include <span>

#include "graphics/font/font_lib.h"

namespace zq {
namespace {

// Both ends are inclusive, so a single character is written as a range with equal ends, such as
// 0x00F7 to 0x00F7.
struct Range {
  uint16_t first;
  uint16_t last;
};

// Characters that stand upright in East Asian vertical text.
constexpr Range kEastAsianUpright[] = {
    {0x00A7, 0x00A8}, {0x00B0, 0x00B1}, {0x00F7, 0x00F7}, {0x25AC, 0x3007},
    {0x301D, 0x3020}, {0x3031, 0xFA2D}, {0xFF01, 0xFF07}, {0xFF0A, 0xFF3A},
    {0xFF3C, 0xFF3C}, {0xFF3E, 0xFF5A}, {0xFFE0, 0xFFEE},
};

// Characters that stand upright in vertical text with the rotation table.
constexpr Range kRotateUpright[] = {
    {0x00A7, 0x00BF}, {0x1100, 0x11F9}, {0x2013, 0x2022}, {0x2030, 0x2211}, {0x221A, 0x256C},
    {0x2591, 0x266D}, {0x3013, 0x3013}, {0x3041, 0xFA0B}, {0xFF01, 0xFF07}, {0xFF0A, 0xFF19},
    {0xFF1C, 0xFF3A}, {0xFF3C, 0xFF3C}, {0xFF3E, 0xFF5A}, {0xFF5C, 0xFF5C}, {0xFF5E, 0xFFE6},
};

// Characters that stand upright in presentations' vertical text.
constexpr Range kPresentationUpright[] = {
    {0x00A7, 0x00A9}, {0x00B0, 0x00B1}, {0x00B4, 0x00B4}, {0x00B6, 0x00B7}, {0x00F7, 0x00F7},
    {0x0126, 0x0127}, {0x0131, 0x0133}, {0x013F, 0x0142}, {0x0149, 0x014B}, {0x0166, 0x0167},
    {0x02C7, 0x02C7}, {0x02D8, 0x02DB}, {0x02DD, 0x02DD}, {0x0391, 0x03A9}, {0x03B1, 0x03C9},
    {0x0410, 0x0451}, {0x2015, 0x2017}, {0x2032, 0x2033}, {0x203B, 0x2084}, {0x2103, 0x2121},
    {0x2126, 0x2211}, {0x221A, 0x221E}, {0x2460, 0x2503}, {0x25AC, 0x3007}, {0x301D, 0x3020},
    {0x3031, 0xFA2D}, {0xFF01, 0xFF07}, {0xFF0A, 0xFF3A}, {0xFF3C, 0xFF3C}, {0xFF3E, 0xFF5A},
    {0xFFE0, 0xFFEE},
};

bool InRanges(std::span<const Range> ranges, uint16_t ch) {
  for (const Range& r : ranges)
    if (ch >= r.first && ch <= r.last) return true;
  return false;
}

enum class Rotation { None, All, EastAsian, Table2, Presentation, HwpLatin };
enum class Advance { Glyph, FontSize, GlyphWhenTurned };
enum class Base { Font, Height };

// The type is what Type() answers and can differ from the row's index, which is what selects the
// behaviour: rows 2 and 3 both answer 2, and row 4 answers 7.
struct PolicyRule {
  int type;
  Rotation rotation;
  Advance advance;
  Base base;
};

// Indexed by CHAR_WIDTH_TYPE; entry 0 is never made.
constexpr PolicyRule kRules[] = {
    {0, Rotation::None, Advance::Glyph, Base::Font},
    {1, Rotation::None, Advance::Glyph, Base::Font},
    {2, Rotation::All, Advance::Glyph, Base::Font},
    {2, Rotation::EastAsian, Advance::Glyph, Base::Font},
    {7, Rotation::None, Advance::FontSize, Base::Height},
    {5, Rotation::Table2, Advance::GlyphWhenTurned, Base::Height},
    {6, Rotation::Presentation, Advance::GlyphWhenTurned, Base::Height},
    {7, Rotation::None, Advance::FontSize, Base::Height},
    {8, Rotation::HwpLatin, Advance::GlyphWhenTurned, Base::Height},
    {8, Rotation::None, Advance::FontSize, Base::Height},
};

// Keeps no font of its own: each measuring call is given one, so a policy can serve several fonts.
// The answers depend on rule_, which Construct must set first because no method checks it for
// null.
class Policy final : public _CHAR_WIDTH_ALGORISM {
 public:
  void Construct(const PolicyRule* rule, int* err) { rule_ = rule; }

  int Type() const override { return rule_->type; }

  int RotateMode(uint16_t ch) const override {
    switch (rule_->rotation) {
      case Rotation::None:
        return ROTATE_UPRIGHT;
      case Rotation::All:
        return ROTATE_TURNED;
      case Rotation::EastAsian:
        return InRanges(kEastAsianUpright, ch) ? ROTATE_UPRIGHT : ROTATE_TURNED;
      case Rotation::Table2:
        return InRanges(kRotateUpright, ch) ? ROTATE_UPRIGHT : ROTATE_TURNED;
      case Rotation::Presentation:
        // Tested before the table, which does not list the ASCII digits and would give
        // ROTATE_TURNED for them.
        if (ch >= '0' && ch <= '9') return ROTATE_DIGIT;
        return InRanges(kPresentationUpright, ch) ? ROTATE_UPRIGHT : ROTATE_TURNED;
      case Rotation::HwpLatin:
        return ch <= 0x7F ? ROTATE_TURNED : ROTATE_UPRIGHT;
    }
    return ROTATE_UPRIGHT;
  }

  float CharWidth(_FontLib* font, uint16_t ch) const override {
    switch (rule_->advance) {
      case Advance::Glyph:
        return font->CharWidth(ch);
      case Advance::FontSize:
        return static_cast<float>(font->CharSize());
      case Advance::GlyphWhenTurned:
        // A turned character advances by its own glyph width, any other by the full font size.
        // Under the HwpLatin rule 'A' (0x41) is turned and uses its glyph width, while 0x3042 uses
        // CharSize(). Under Presentation a digit is ROTATE_DIGIT rather than turned, so it takes
        // the font size as well.
        return RotateMode(ch) == ROTATE_TURNED ? font->CharWidth(ch) : static_cast<float>(font->CharSize());
    }
    return 0;
  }

  int BaseLine(_FontLib* font) const override {
    // Base::Height places the baseline at the full character height, so BaseLine() and Height()
    // then agree.
    return rule_->base == Base::Font ? font->BaseLine() : font->CharHeight();
  }
  int Height(_FontLib* font) const override { return font->CharHeight(); }

 private:
  const PolicyRule* rule_ = nullptr;
};

}  // namespace

Owned<_CHAR_WIDTH_ALGORISM> _CHAR_WIDTH_ALGORISM::New(void* app, int type, int* err) {
  *err = ERR_OK;
  // Null with ERR_OK means that no policy was asked for. An unknown type also gives null but
  // reports an error, so a caller must look at err to tell the two apart.
  if (type == CHAR_WIDTH_NONE) return nullptr;
  if (type < 0 || type > CHAR_WIDTH_HWP_VERT_ENG) return Fail(err, ERR_BAD_ARGUMENT, nullptr);
  // The policy keeps this pointer; kRules has static storage, so the row outlives every policy.
  return Make<Policy>(app, err, &kRules[type]);
}

// Expects the number given to New, not the one Type() answers: 4 is vertical here, but a policy
// made from 4 answers 7, which is not.
bool _CHAR_WIDTH_ALGORISM::IsVertical(int type) {
  switch (type) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 9:
      return true;
    default:
      return false;
  }
}

}  // namespace zq
