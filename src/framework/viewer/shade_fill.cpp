/*
 * Turns the fill settings of a shape into palettes that a device context can draw with: hatches
 * from a small picture, and shades from colours, stops and an angle. Each maker creates the
 * palette for the device's colour format, fills in its colours and then its geometry, and returns
 * null with a status as soon as a step fails. ShadeDirection serves the older shade record; the
 * newer one passes its angle on unconverted.
 */
#include "base/numbers/std_lib.h"
#include "framework/viewer/viewer.h"
#include "graphics/colour/color.h"

namespace zq {

int _VIEWER::ShadeDirection(int angle_16_16) {
  // Record angles turn the other way round and start a quarter off: the eight exact directions
  // map one to one, the rest by the sector they fall in.
  const int tenths = static_cast<int>(angle_16_16 / 6553.6);
  struct Exact {
    int from, to;
  };
  static constexpr Exact kExact[] = {{0, 0},      {3600, 0},   {900, 2700},  {1350, 3150},
                                     {2250, 450}, {2700, 900}, {3150, 1350}, {450, 2250}};
  // Exact directions are tried first. An angle of 90 degrees is 5898240 in 16.16 form, which is
  // 900 tenths and gives 2700.
  for (const Exact& e : kExact)
    if (tenths == e.from) return e.to;
  struct Sector {
    int first, last, to;
  };
  static constexpr Sector kSectors[] = {{225, 675, 2250},  {676, 1125, 2700}, {1126, 1575, 3150},
                                        {2025, 2475, 450}, {2476, 2925, 900}, {2926, 3375, 1350}};
  // Other angles snap to the direction of their sector: 50 degrees is 500 tenths, lies between 225
  // and 675, and gives 2250.
  for (const Sector& s : kSectors)
    if (tenths >= s.first && tenths <= s.last) return s.to;
  return 0;
}

Ref<_HatchPalette> _VIEWER::MakeHatchPalette(_DC* dc, ImageUse pattern, int foreground, int background,
                                             int* err) {
  if (!dc || !pattern || !pattern->HasPixels()) return Fail(err, ERR_FAILED, Ref<_HatchPalette>());
  Ref<_HatchPalette> hatch = _HatchPalette::New(app(), dc->DeviceColor(), err);
  if (*err) return nullptr;
  Ref<_Color> format = _Color::New(app(), pattern->Format(), err);
  if (*err) return nullptr;
  hatch->CreateHatch(pattern->Pixels(), pattern->Stride(), pattern->Width(), pattern->Height(), format.get(),
                     foreground, background, err);
  return *err ? nullptr : hatch;
}

Ref<_HatchPalette> _VIEWER::MakeHatchPalette(_DC* dc, int id, int foreground, int background, int* err) {
  *err = ERR_OK;
  ImageUse pattern = FindImage(id);
  // An id with no picture gives null with ERR_OK, so callers must test the pointer as well as the
  // status.
  if (!pattern) return nullptr;
  return MakeHatchPalette(dc, std::move(pattern), foreground, background, err);
}

Ref<_ShadePalette> _VIEWER::MakeShadePalette(_DC* dc, const ShadeFill& fill, char rotate, int* err) {
  if (!dc) return Fail(err, ERR_FAILED, Ref<_ShadePalette>());
  Ref<_ShadePalette> shade = _ShadePalette::New(app(), dc->DeviceColor(), err);
  if (*err) return nullptr;
  // A type outside 4 to 7 is drawn as type 7.
  const int kind = fill.type >= 4 && fill.type <= 7 ? fill.type : 7;
  const int angle = _StdLib::exp_angle(ShadeDirection(fill.angle));
  shade->CreateColors(dc->IndexColorTable(), fill.colour, fill.back_colour, fill.stops, fill.stop_count, err);
  if (*err) return nullptr;
  // Opacities go from 16.16 fractions to 0..255: 65536 gives 255 and 32768 gives 127. The product
  // is taken in 64 bits because it could overflow an int.
  shade->SetShade(kind, angle, fill.focus, fill.focus_x, fill.focus_y,
                  static_cast<int>(int64_t{fill.opacity} * 255 / 65536),
                  static_cast<int>(int64_t{fill.back_opacity} * 255 / 65536), rotate);
  return shade;
}

Ref<_ShadePalette2> _VIEWER::MakeShadePalette2(_DC* dc, const ShadeFill2& fill, char rotate, int* err) {
  if (!dc) return Fail(err, ERR_FAILED, Ref<_ShadePalette2>());
  Ref<_ShadePalette2> shade = _ShadePalette2::New(app(), dc->DeviceColor(), err);
  if (*err) return nullptr;
  const int kind = fill.type >= 4 && fill.type <= 7 ? fill.type : 7;
  // The fill's own setting wins when it is 0 or 1; with another value the caller's choice applies.
  const char turn = fill.rotate_with_shape == 0 || fill.rotate_with_shape == 1
                        ? static_cast<char>(fill.rotate_with_shape)
                        : rotate;
  Array<int> stops(app());
  // A single stop makes no gradient, so fewer than two count as none and CreateColors gets a null
  // list.
  const int count = fill.stops && fill.stop_count >= 2 ? fill.stop_count : 0;
  // Each stop takes three ints in the order device colour, position, opacity. Room for all of them
  // is secured before the loop.
  stops.Reserve(count * 3, err);
  if (*err) return nullptr;
  for (int i = 0; i < count; ++i) {
    const ShadeFill2::Stop& stop = fill.stops[i];
    stops.Add(dc->Color(stop.colour, 0), err);
    stops.Add(stop.position, err);
    stops.Add(static_cast<int>(int64_t{stop.opacity} * 255 / 65536), err);
  }
  shade->CreateColors(dc->IndexColorTable(), 0xFFFFFF, 0, count ? stops.Data() : nullptr, count, err);
  if (*err) return nullptr;
  shade->SetShade(kind, _StdLib::exp_angle(fill.angle), fill.focus, fill.focus_x, fill.focus_y, fill.rect[0],
                  fill.rect[1], fill.rect[2], fill.rect[3], turn);
  return shade;
}

}  // namespace zq
