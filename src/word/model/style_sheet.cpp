/*
 * Builds a style's property records, either as clones of its base's or new, and works out the
 * order in which styles can be built. A clone takes what the base holds at that moment, so the
 * base must be complete first, which is what the resolve order provides.
 */
#include "word/model/style_sheet.h"

namespace zq {

void _W_STYLE_SHEET::CreateCharStyle(int* err, const _W_STYLE_SHEET* base, int ftcAscii, int ftcFE,
                                     int ftcOther) {
  Ref<_W_CHAR_STYLE> props;
  if (base && base->CharStyle()) {
    // The font arguments are not used here; the fonts come with the base's record.
    props = base->CharStyle()->CloneRecord(err);
  } else {
    props = _W_CHAR_STYLE::New(app(), err);
    if (props) {
      props->ftcAscii = static_cast<int16_t>(ftcAscii);
      props->ftcFE = static_cast<int16_t>(ftcFE);
      props->ftcOther = static_cast<int16_t>(ftcOther);
    }
  }
  // On failure the style keeps the properties it had.
  if (props) char_style = std::move(props);
}

void _W_STYLE_SHEET::CreateParaStyle(int* err, const _W_STYLE_SHEET* base) {
  Ref<_W_PARA_STYLE> props =
      base && base->ParaStyle() ? base->ParaStyle()->CloneRecord(err) : _W_PARA_STYLE::New(app(), err);
  if (props) para_style = std::move(props);
}

void _W_STYLE_SHEET::CreateTableStyle(int* err, const _W_STYLE_SHEET* base) {
  Ref<_W_TABLE_STYLE> table =
      base && base->TableStyle() ? base->TableStyle()->Clone(err) : _W_TABLE_STYLE::New(app(), err);
  if (!table) return;
  table_style_ = std::move(table);
  // The font ids of -1 matter only when the base has no character properties to clone.
  CreateCharStyle(err, base, -1, -1, -1);
  if (!*err) CreateParaStyle(err, base);
}

int _W_STYLE_SHEET::StyleType() const {
  if (para_style) return kStylePara;
  if (char_style) return kStyleChar;
  if (table_style_) return kStyleTable;
  return kStylePara;
}

void StyleResolveOrder(void* app, std::span<const int16_t> bases, Array<int32_t>* order, int* err) {
  *err = ERR_OK;
  const int n = static_cast<int>(bases.size());
  order->Clear();
  // Each style is placed once, so room for `n` entries covers all the additions below.
  order->Reserve(n, err);
  if (*err) return;
  // 0 not placed, 1 on the chain being placed, 2 placed. Each style climbs its base chain until
  // it meets a placed style, the top, or itself (a loop), then places the chain top down.
  Array<int8_t> state(app);
  Array<int32_t> chain(app);
  state.Resize(n, err);
  if (!*err) chain.Reserve(n, err);
  if (*err) return;
  for (int8_t& s : state) s = 0;
  for (int start = 0; start < n; ++start) {
    chain.Clear();
    // With bases {2, -1, 1}, starting at 0 climbs 0, 2, 1. With {1, 0} the climb stops on meeting
    // 0 again, since its state is already 1.
    for (int s = start; s >= 0 && s < n && state[s] == 0; s = bases[s]) {
      state[s] = 1;
      chain.Add(s, err);
    }
    // Walked backwards because the chain was gathered from style to base: 0, 2, 1 is placed as 1,
    // 2, 0. In a loop, the style last reached is placed ahead of its base.
    for (int i = chain.Size() - 1; i >= 0; --i) {
      state[chain[i]] = 2;
      order->Add(chain[i], err);
    }
  }
}

}  // namespace zq
