// Text styles of shapes: the text box of an OfficeArt shape, and the WordArt text that is
// stretched along the shape's outline instead of being laid out in lines.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/strings/string.h"
#include "framework/viewer/styles.h"

namespace zq {

enum TEXT_STYLE_TYPE : int { TEXT_STYLE_MS = 1, TEXT_STYLE_GEO = 2 };

enum TEXT_MASK : uint32_t {
  TEXT_MASK_ID = 0x1,
  TEXT_MASK_LEFT = 0x2,
  TEXT_MASK_TOP = 0x4,
  TEXT_MASK_RIGHT = 0x8,
  TEXT_MASK_BOTTOM = 0x10,
  TEXT_MASK_WRAP = 0x20,
  TEXT_MASK_FONT_SCALE = 0x40,
  TEXT_MASK_ANCHOR = 0x80,
  TEXT_MASK_FLOW = 0x100,
  TEXT_MASK_FONT_DIRECTION = 0x200,
  TEXT_MASK_DIRECTION = 0x400,
  TEXT_MASK_FIT_SHAPE = 0x800,
  TEXT_MASK_BOOLEANS = 0x1000,
  TEXT_MASK_HOST_VALUE = 0x2000,
  TEXT_MASK_NEXT_SHAPE = 0x4000,
  TEXT_MASK_NEXT_TEXT_BOX = 0x8000,
  TEXT_MASK_LINE_REDUCTION = 0x10000,
};

class _MS_TEXT_STYLE final : public _TEXT_STYLE {
 public:
  static Ref<_MS_TEXT_STYLE> New(void* app, _VIEWER* viewer, int* err) {
    return Make<_MS_TEXT_STYLE>(app, err);
  }

  int HashKey() override { return text_id; }
  int Compare(_HASH_ITEM* other) override;
  int Type() override { return TEXT_STYLE_MS; }
  bool IsEmpty() override { return text_id == 0; }
  bool HasString(_VIEWER* viewer, _DRAW_ITEM* item) override;
  void DrawText(_DRAW_Hcy* step, _DC* dc, _VIEWER* viewer, _DRAW_ITEM* item, int x, int y, int w, int h,
                int* err) override;
  int AddTextboxReader(_DOC_READER* reader, _DRAW_ITEM* item, int w, int h, int* err) override;
  int CharWidthAlgorismType() override;
  int CenterLine() override;
  int Aligment() override;
  int FontScale(int size) override;

  int Anchor_Vertical() { return Aligment(); }
  bool IsFitTextToShape() const { return FitWord(booleans); }
  bool IsFitShapeToText() const { return FitWord(fit_shape); }
  /// Names the text box that continues this one.
  void SetNextTxbox(_STRING* name);
  _STRING* NextTxbox() const { return next_text_box_.get(); }
  /// The id of the shape that continues the text: the stored one, else the one the viewer knows
  /// by the next text box's name; 0 for none. Nothing is written: the style is shared.
  int NextShapeId(_VIEWER* viewer) const;
  /// Takes what the master sets and this style does not (never the text id).
  void UpdateMasterStyle(const _MS_TEXT_STYLE* master);
  Ref<_MS_TEXT_STYLE> Clone(int* err) const;

  int text_id = 0;                                                                       // 0: no text
  int inset_left = 90000, inset_top = 45000, inset_right = 90000, inset_bottom = 45000;  // EMU
  int wrap = 0;
  int font_scale = -1;     // 1/100000; -1 none
  int line_reduction = 0;  // line spacing taken off text shrunk to fit, 1/100000
  int host_value = -1;
  int anchor = 0;  // OfficeArt anchorText 0-9
  int flow = 0;
  int font_direction = 0;
  int direction = 0;
  int fit_shape = 0;
  int booleans = 0;
  int next_shape = 0;  // id of the shape that continues the text
  uint32_t mask = 0;

 private:
  static bool FitWord(int word) { return (word & 0xFFFF) != 0 && (word & 0xFFFF) == ((word >> 16) & 0xFFFF); }
  Ref<_STRING> next_text_box_;
};

/// WordArt: plain text stretched over the parallelogram of the shape's path.
class _MS_GEOTEXT_STYLE final : public _TEXT_STYLE {
 public:
  static Ref<_MS_GEOTEXT_STYLE> New(void* app, int* err) { return Make<_MS_GEOTEXT_STYLE>(app, err); }

  int HashKey() override { return byte_length; }
  /// Styles with text are never shared.
  int Compare(_HASH_ITEM* other) override;
  int Type() override { return TEXT_STYLE_GEO; }
  bool IsEmpty() override { return text_.Empty(); }
  bool HasString(_VIEWER*, _DRAW_ITEM*) override { return !text_.Empty(); }
  void DrawText(_DRAW_Hcy*, _DC*, _VIEWER*, _DRAW_ITEM*, int, int, int, int, int* err) override {
    *err = ERR_OK;
  }
  int AddTextboxReader(_DOC_READER*, _DRAW_ITEM*, int, int, int* err) override {
    *err = ERR_OK;
    return -1;
  }
  int CharWidthAlgorismType() override { return 1; }

  /// Reads UTF-16 text from `data` up to the first 0 unit; only while there is no text.
  void NewUnicodeText(std::span<const uint8_t> data, int* err);
  void SetTextString(std::span<const uint16_t> text, int* err);
  std::span<const uint16_t> Text() const { return text_.Span(); }

  int byte_length = 0;
  int align = 1;
  int size = 36;
  int spacing = 1;
  int extra[5] = {0, 0, 0, 0, 0};
  int booleans = 0;

 private:
  Array<uint16_t> text_;
};

}  // namespace zq
