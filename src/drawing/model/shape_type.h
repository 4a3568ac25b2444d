// Shape numbers and the kinds of drawing objects.
//
// Numbers 1-202 are the OfficeArt shape types; 203-256 number the Office Open XML presets that
// have no OfficeArt number. The preset outline of a number comes from `_PATH_Maker`, whose header
// also holds the path modes and the 21600 square.
#pragma once

namespace zq {

enum SHAPE_TYPE : int {
  SHAPE_TYPE_UNSET = -1,
  SHAPE_TYPE_NOT_PRIMITIVE = 0,  // custom outline
  SHAPE_TYPE_RECTANGLE = 1,
  SHAPE_TYPE_ELLIPSE = 3,
  SHAPE_TYPE_LINE = 20,
  SHAPE_TYPE_CONNECTOR_FIRST = 32,  // straight, bent and curved connectors: 32-40
  SHAPE_TYPE_CONNECTOR_LAST = 40,
  SHAPE_TYPE_PICTURE_FRAME = 75,
  SHAPE_TYPE_HOST_CONTROL = 201,  // chart frames
  SHAPE_TYPE_TEXT_BOX = 202,
  SHAPE_TYPE_LINE_INV = 222,  // the inverted line of Office Open XML
  SHAPE_TYPE_LAST = 256,
};

/// Shapes whose gradient fill is drawn elliptic (ellipse, donut, flowchart connectors, ...).
constexpr bool IsEllipticShade(int shape_type) {
  return shape_type == 3 || shape_type == 96 || shape_type == 120 || shape_type == 123 || shape_type == 124;
}

constexpr bool IsConnectorType(int shape_type) {
  return shape_type >= SHAPE_TYPE_CONNECTOR_FIRST && shape_type <= SHAPE_TYPE_CONNECTOR_LAST;
}

enum DRAW_TYPE : int { DRAW_TYPE_BASE = 0, DRAW_TYPE_ITEM = 1, DRAW_TYPE_GROUP = 2 };

/// Bits of the flag word of a shape record.
enum SHAPE_FLAG : int {
  SHAPE_FLAG_GROUP = 0x1,
  SHAPE_FLAG_CHILD = 0x2,
  SHAPE_FLAG_PATRIARCH = 0x4,
  SHAPE_FLAG_DELETED = 0x8,
  SHAPE_FLAG_OLE = 0x10,
  SHAPE_FLAG_FLIP_H = 0x40,
  SHAPE_FLAG_FLIP_V = 0x80,
  SHAPE_FLAG_CONNECTOR = 0x100,
  SHAPE_FLAG_BACKGROUND = 0x400,
};

}  // namespace zq
