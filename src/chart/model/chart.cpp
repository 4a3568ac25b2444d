/*
 * Collects the parts of a chart as a reader delivers them, answers the drawers' questions about
 * series, colours and title, and decides on which side of the plot each axis and its labels go.
 * The sides are worked out by CalcPosition, which first settles whether there is a secondary
 * group, then places the value axes and then the category axes. Within each pair the primary axis
 * is placed first, because the secondary one gives way to it. The results are written into the
 * axes themselves.
 */
#include "chart/model/chart.h"

#include "base/limits.h"
#include "drawing/style/client_anchor.h"

namespace zq {

void _XLS_CHART::Construct(int index, int* err) {
  id = index;
  series.SetApp(app());
  data_formats.SetApp(app());
  default_texts.SetApp(app());
  texts.SetApp(app());
  draw_items.SetApp(app());
  fonts = _ID_HASH_LIST::New(app(), 3, err);
  if (*err) return;
  cells_ = ChartCellCache::New(app(), err);
}

void _XLS_CHART::destruct() {
  // The tables first: nothing they hold points into the tree, but they are the largest part.
  series_values.reset();
  series_titles.reset();
  category_values.reset();
  draw_items.Free();
}

bool _XLS_CHART::IsDrawable(const _XLS_CHART* chart) {
  return chart && chart->primary_group && chart->primary_group->FormatCount() > 0;
}

// ---- Building

void _XLS_CHART::SetPosition(double x, double y, double width, double height) {
  this->x = x;
  this->y = y;
  this->width = width;
  this->height = height;
}

void _XLS_CHART::SetShtProps(int flags, int blank_mode) {
  // The order of this table is the bit order of `flags`, lowest first. Flags of 0x12, bits 1 and
  // 4, set plot_visible_only and always_auto_plot_area and clear the other three.
  uint8_t* bytes[] = {&manual_series_alloc, &plot_visible_only, &not_size_with_window, &manual_plot_area,
                      &always_auto_plot_area};
  for (int i = 0; i < 5; ++i) *bytes[i] = static_cast<uint8_t>((flags >> i) & 1);
  this->blank_mode = static_cast<uint8_t>(blank_mode);
}

_XLS_SERIES* _XLS_CHART::NewSeries(int category_type, int value_type, int category_count, int value_count,
                                   int bubble_type, int bubble_count, int* err) {
  Ref<_XLS_SERIES> s = _XLS_SERIES::New(app(), category_type, value_type, category_count, value_count,
                                        bubble_type, bubble_count, err);
  if (*err) return nullptr;
  // The array keeps the reference and the caller gets a plain pointer to the series itself, not to
  // its slot, so adding further series does not invalidate it.
  Ref<_XLS_SERIES>* slot = series.Add(std::move(s), err);
  return slot ? slot->get() : nullptr;
}

// Index 0 is the primary group and any other index the secondary one; a later group with the same
// role replaces the earlier.
void _XLS_CHART::SetAxisGroup(_XLS_AXIS_GROUP* group) {
  if (!group) return;
  (group->index == 0 ? primary_group : secondary_group) = Ref<_XLS_AXIS_GROUP>(group);
}

void _XLS_CHART::AddText(_XLS_TEXT* text, int* err) {
  *err = ERR_OK;
  if (!text) return;
  // The default id is tested first, so a default text is kept even when it carries the deleted
  // flag. Other deleted texts are dropped with *err still clear.
  if (text->default_text_id != -1) {
    default_texts.Add(Ref<_XLS_TEXT>(text), err);
  } else if (!(text->flags & _XLS_TEXT::kDeleted)) {
    texts.Add(Ref<_XLS_TEXT>(text), err);
  }
}

void _XLS_CHART::AddDrawItem(_VIEWER*, _DRAW_BASE* shape, int* err) {
  *err = ERR_OK;
  _CLIENT_ANCHOR* given = shape ? shape->ClientAnchor() : nullptr;
  // A shape without a sheet anchor is skipped and is no error. The type test must come before the
  // cast below, which does not check anything itself.
  if (!given || given->Type() != CLIENT_ANCHOR_XLS) return;
  Ref<_XLS_DRAW_ITEM> item =
      _XLS_DRAW_ITEM::NewInChart(app(), shape, static_cast<_XLS_CLIENT_ANCHOR*>(given), err);
  if (*err) return;
  // The item is built before the lock is taken, so the lock is held only while the list changes.
  Lock hold(draw_lock_);
  draw_items.Add(std::move(item), err);
}

void _XLS_CHART::AddCell(int kind, int series, int point, const ChartCell& cell, int* err) {
  *err = ERR_OK;
  if (!ChartCellCache::KindSlot(kind)) return Fail(err, ERR_FAILED);
  // The answer of Put is ignored on purpose of the contract: a cell it refuses leaves *err clear,
  // so only an unknown kind or a shortage is reported.
  cells_->Put(kind, series, point, cell, err);
}

// ---- Queries

_XLS_SERIES* _XLS_CHART::SeriesAt(int i) const {
  const Ref<_XLS_SERIES>* s = series.At(i);
  return s ? s->get() : nullptr;
}

int _XLS_CHART::ValueType() const {
  const int type = primary_group ? primary_group->ValueType() : CHART_VALUE_PLAIN;
  // A secondary group forces the plain type on everything but bubble and pie charts.
  if (secondary_group && type != CHART_VALUE_BUBBLE && type != CHART_VALUE_PIE) return CHART_VALUE_PLAIN;
  return type;
}

// The number comes from the point's own format, then the series' format, then the series index. A
// negative `point` asks for the series as a whole. Only numbers from 0 up reach the fold, so its
// remainder is never negative.
int _XLS_CHART::SeriesColorIndex(int series, int point) const {
  // The drawers add a palette base: a number from a damaged file is folded below the series a
  // chart can hold, so that it still names a colour.
  auto fold = [](int number) { return number % limits::kChartSeries; };
  const _XLS_SERIES* s = SeriesAt(series);
  if (s) {
    const _XLS_DATA_FMT* own = point >= 0 ? s->DataFormat(point) : nullptr;
    if (own && own->series_number >= 0) return fold(own->series_number);
    if (s->data_format && s->data_format->series_number >= 0) return fold(s->data_format->series_number);
  }
  return series < 0 ? 0 : fold(series);
}

_XLS_TEXT* _XLS_CHART::TitleText() const {
  for (const Ref<_XLS_TEXT>& t : texts) {
    const int target = t->LinkedObject();
    if (target == 0 || target == _XLS_OBJECTLINK::kChartTitle) return t.get();
  }
  return nullptr;
}

// ---- Axis sides

void _XLS_CHART::CalcPosition(int* err) {
  *err = ERR_OK;
  // The flag is set only after both steps succeed, so a failed run, or one without a primary
  // group, is repeated at the next call. After a success, later changes to the axes have no effect
  // on the sides.
  if (positions_done) return;
  // From here on a secondary group exists exactly when axes_used is 2; the steps below test only
  // the pointer.
  if (axes_used == 2) {
    if (!secondary_group) axes_used = 1;
  } else {
    secondary_group.reset();
  }
  if (!primary_group) return;
  CalcValuePosition(err);
  if (*err) return;
  CalcCategoryPosition(err);
  if (*err) return;
  positions_done = 1;
}

namespace {

/// The label side of a value axis on `side` by its tick record's label position.
int ValueLabelSide(const _XLS_AXIS& axis, int side) {
  if (!axis.tick) return side;
  switch (axis.tick->label_position) {
    case _XLS_TICK::kLabelLow:
    case _XLS_TICK::kLabelNextToAxis:
      return side;
    case _XLS_TICK::kLabelHigh:
      return side == CHART_SIDE_LEFT ? CHART_SIDE_RIGHT : CHART_SIDE_LEFT;
    default:
      return CHART_SIDE_NONE;
  }
}

int Opposite(int side) {
  switch (side) {
    case CHART_SIDE_LEFT:
      return CHART_SIDE_RIGHT;
    case CHART_SIDE_RIGHT:
      return CHART_SIDE_LEFT;
    case CHART_SIDE_TOP:
      return CHART_SIDE_BOTTOM;
    case CHART_SIDE_BOTTOM:
      return CHART_SIDE_TOP;
    default:
      // Also keeps CHART_SIDE_NONE as it is, so hidden labels stay hidden when their axis changes
      // sides.
      return side;
  }
}

/// Label sides of category axes by tick label position: primary and secondary tables.
int CategoryLabelSide(const _XLS_AXIS& axis, bool secondary) {
  if (!axis.tick) return secondary ? CHART_SIDE_TOP : CHART_SIDE_BOTTOM;
  switch (axis.tick->label_position) {
    case _XLS_TICK::kLabelLow:
      return secondary ? CHART_SIDE_TOP : CHART_SIDE_LOW;
    case _XLS_TICK::kLabelHigh:
      return secondary ? CHART_SIDE_BOTTOM : CHART_SIDE_TOP;
    case _XLS_TICK::kLabelNextToAxis:
      return secondary ? CHART_SIDE_TOP : CHART_SIDE_BOTTOM;
    default:
      return CHART_SIDE_NONE;
  }
}

}  // namespace

void _XLS_CHART::CalcValuePosition(int* err) {
  *err = ERR_OK;
  _XLS_AXIS_GROUP& p = *primary_group;
  _XLS_AXIS* v = p.value_axis.get();
  if (!v) return;
  int side = CHART_SIDE_NONE, label = CHART_SIDE_NONE;
  if (v->ShowValue()) {
    // The category axis decides where the value axis crosses it; without one the low end is taken.
    side = !p.category_axis || p.category_axis->ValuePosLow() ? CHART_SIDE_LEFT : CHART_SIDE_RIGHT;
    label = ValueLabelSide(*v, side);
    if (p.RotateChartType()) {
      side = side == CHART_SIDE_LEFT ? CHART_SIDE_BOTTOM : CHART_SIDE_TOP;
      // The test keeps hidden labels hidden, as the choice after it would turn CHART_SIDE_NONE
      // into the top. For bars with a low crossing and high labels, left and right become bottom
      // and top.
      if (label) label = label == CHART_SIDE_LEFT ? CHART_SIDE_BOTTOM : CHART_SIDE_TOP;
    }
  }
  v->axis_side = side;
  v->label_side = label;
  // Passed on after the turn for bars, so the secondary axis is compared with the final sides.
  CalcSecondaryValueSide(side, label);
}

void _XLS_CHART::CalcSecondaryValueSide(int primary_side, int primary_label) {
  _XLS_AXIS_GROUP* s = secondary_group.get();
  _XLS_AXIS* w = s ? s->value_axis.get() : nullptr;
  if (!w) return;
  int side = CHART_SIDE_NONE, label = CHART_SIDE_NONE;
  if (w->ShowValue()) {
    side = !s->category_axis || s->category_axis->ValuePosLow() ? CHART_SIDE_RIGHT : CHART_SIDE_LEFT;
    label = ValueLabelSide(*w, side);
    // Bars turn the secondary axis as they turn the primary one, its own near side (left)
    // becoming the top: left to itself, the axis would lie across the plot with its labels over
    // the primary's.
    if (s->RotateChartType()) {
      side = side == CHART_SIDE_LEFT ? CHART_SIDE_TOP : CHART_SIDE_BOTTOM;
      if (label) label = label == CHART_SIDE_LEFT ? CHART_SIDE_TOP : CHART_SIDE_BOTTOM;
    }
    // A secondary axis that would share the primary's side goes to the other one, its labels
    // with it (a right-hand axis whose category axis crosses at the maximum lands here).
    if (side == primary_side) {
      // With bars and both crossings low, the primary axis is at the bottom; the secondary starts
      // at the right, turns to the bottom, meets the primary there and moves to the top.
      side = Opposite(side);
      label = Opposite(label);
    }
    // Tested after the move, on the final side. A primary axis at the left with high labels has
    // them at the right, so a secondary axis labelled at the right loses its labels.
    if (label == primary_label) label = CHART_SIDE_NONE;
  }
  w->axis_side = side;
  w->label_side = label;
}

void _XLS_CHART::CalcCategoryPosition(int* err) {
  *err = ERR_OK;
  _XLS_AXIS_GROUP& p = *primary_group;
  _XLS_AXIS* a = p.category_axis.get();
  if (!a) return;
  int side = CHART_SIDE_NONE, label = CHART_SIDE_NONE;
  if (a->ShowValue()) {
    label = CategoryLabelSide(*a, false);
    if (p.RotateChartType()) {
      side = CHART_SIDE_LEFT;
      // Bars turn the category axis to the left, and its labels follow: bottom becomes left and
      // top becomes right. Other values pass through unchanged.
      if (label == CHART_SIDE_BOTTOM)
        label = CHART_SIDE_LEFT;
      else if (label == CHART_SIDE_TOP)
        label = CHART_SIDE_RIGHT;
    } else {
      side = CHART_SIDE_BOTTOM;
    }
  }
  a->axis_side = side;
  a->label_side = label;

  _XLS_AXIS* b = secondary_group ? secondary_group->category_axis.get() : nullptr;
  if (!b) return;
  int side2 = CHART_SIDE_NONE, label2 = CHART_SIDE_NONE;
  if (b->ShowValue()) {
    label2 = CategoryLabelSide(*b, true);
    // The primary labels win a shared side: when they are high, at the top, secondary labels next
    // to their axis are hidden, though the axis keeps its side.
    if (label2 == label) label2 = CHART_SIDE_NONE;
    side2 = CHART_SIDE_TOP;
  }
  b->axis_side = side2;
  b->label_side = label2;
}

}  // namespace zq
