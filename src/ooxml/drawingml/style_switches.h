// How the switches of a DrawingML shape's fill and outline settle once the shape has been read.
#pragma once

#include "drawing/model/draw_object.h"

namespace zq {

/// The filled switches of an MS fill, each with its use bit.
inline constexpr int kFilledSwitches = 0x120012;

/// A shape that took a picture fill is filled; an MS fill (when `fill` is set) or an MS outline
/// that no property touched draws nothing.
void SettleStyleSwitches(_DRAW_ITEM* shape, bool fill, bool picture_filled);

}  // namespace zq
