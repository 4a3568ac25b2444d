// Maps from document units to device pixels for the device's path and region conversions: the
// point placed at (dx, dy), through a metafile's translate when given, then the device transform.
#pragma once

#include "base/numbers/saturate.h"
#include "graphics/device/dc.h"
#include "graphics/geometry/dc_path.h"
#include "graphics/geometry/region.h"
#include "graphics/geometry/xy_translate.h"

namespace zq {

class DocPointMap final : public PointMapOf<int> {
 public:
  DocPointMap(const _DC& dc, int dx, int dy, const _XY_TRANSLATE* map)
      : dc_(dc), dx_(dx), dy_(dy), map_(map) {}
  float X(int x) const override {
    return dc_.ToDeviceXPixel2(ClampToInt(int64_t{map_ ? map_->X(x) : x} + dx_));
  }
  float Y(int y) const override {
    return dc_.ToDeviceYPixel2(ClampToInt(int64_t{map_ ? map_->Y(y) : y} + dy_));
  }

 private:
  const _DC& dc_;
  int dx_, dy_;
  const _XY_TRANSLATE* map_;
};

class DocRegionMap final : public RegionMap {
 public:
  DocRegionMap(const _DC& dc, int dx, int dy, const _XY_TRANSLATE* map)
      : dc_(dc), dx_(dx), dy_(dy), map_(map) {}
  int X(int x) const override { return dc_.ToDeviceXPixel(ClampToInt(int64_t{map_ ? map_->X(x) : x} + dx_)); }
  int Y(int y) const override { return dc_.ToDeviceYPixel(ClampToInt(int64_t{map_ ? map_->Y(y) : y} + dy_)); }

 private:
  const _DC& dc_;
  int dx_, dy_;
  const _XY_TRANSLATE* map_;
};

}  // namespace zq
