/*
 * Builds the chart model from a c:chart element and the c:plotArea inside it. Child handlers read
 * the inner elements; when one ends, Update_Child takes its result and closes it, so the same
 * handler can serve the next element. Links between parts that refer to each other wait for End:
 * the plot area joins axes to axis groups by id, and the chart puts legend, 3D view and walls on
 * the primary group. The plot area's End must run before the chart takes the groups, because the
 * chart then closes the plot area and its axis list is lost.
 */
#include "base/numbers/saturate.h"
#include "chart/ooxml/chart_handlers.h"
#include "chart/ooxml/chart_names.h"
#include "chart/ooxml/chart_values.h"

namespace zq {

using namespace _CHART_CStr;

// ---- "c:plotArea"

void _PlotArea_Hcy::Close() {
  chart_ = nullptr;
  next_group_ = 0;
  groups_[0].reset();
  groups_[1].reset();
  // -1 marks a slot without an axis; IsPrimaryAxis and End both test for it.
  for (auto& ids : group_ids_) ids[0] = ids[1] = ids[2] = -1;
  table_.reset();
  axes_.Clear();
}

void _PlotArea_Hcy::Begin(_XLS_CHART* chart, int* err) {
  Close();
  // On this failure groups_[0] stays null, which makes Parse skip the content of the element.
  if (!chart) return Fail(err, ERR_BAD_ARGUMENT);
  chart_ = chart;
  groups_[0] = _XLS_AXIS_GROUP::New(app(), 0, err);
}

_XML_Prog_Hcy* _PlotArea_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!groups_[0] || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  // The running number counts chart kinds over both axis groups, so it is not an index within one
  // group.
  if (_ChartFormat_Hcy::IsChartKind(tag))
    return StartChild(&format_, tag, err,
                      [&](_ChartFormat_Hcy* h) { h->Begin(chart_, next_group_++, tag, err); });
  if (tag->IsTag(c_c_catAx) || tag->IsTag(c_c_valAx) || tag->IsTag(c_c_serAx) || tag->IsTag(c_c_dateAx))
    return StartChild(&axis_, tag, err, [&](_C_Axis_Hcy* h) { h->Begin(tag, err); });
  if (tag->IsTag(c_c_dTable))
    return StartChild(&table_handler_, tag, err, [&](_C_DataTable_Hcy* h) { h->Begin(err); });
  if (tag->IsTag(c_c_spPr))
    return StartChild(&properties_, tag, err, [&](_C_ShapePrty_Hcy* h) { h->Begin(err); });
  if (tag->IsTag(c_c_layout)) return StartChild(&layout_, tag, err, [&](_C_Layout_Hcy* h) { h->Begin(err); });
  return Start_NoDefinition(tag, err);
}

void _PlotArea_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == format_.get()) {
    Set_ChartFormat(err);
    format_->Close();
  } else if (child == axis_.get()) {
    // The axis is stored with its id, crossing and between flag, since its group is settled only
    // in End. A result without an axis is dropped.
    ChartAxisData data = axis_->Result();
    if (data.axis) axes_.Add(std::move(data), err);
    axis_->Close();
  } else if (child == table_handler_.get()) {
    table_ = Ref<_XLS_DAT>(table_handler_->Table());
    table_handler_->Close();
  } else if (child == properties_.get()) {
    groups_[0]->SetFrame(properties_->Frame());
    properties_->Close();
  } else if (child == layout_.get()) {
    Ref<_XLS_POS> pos = layout_->Position(err);
    if (pos) {
      _XLS_AXIS_GROUP* g = groups_[0].get();
      // The second pair of the position holds a width and a height, not a far corner. A layout
      // with x 0.25 and w 0.5 gives x = 1050 and dx = 2100, in 1/4200 of the chart.
      g->x = pos->x1, g->y = pos->y1, g->dx = pos->x2, g->dy = pos->y2;
    }
    layout_->Close();
  }
}

// Compares the ids as a set when the order differs. With primary ids {10, 20, -1}, the list {20,
// 10, -1} matches, while {10, 10, -1} does not, because used[] lets each primary slot match once.
bool _PlotArea_Hcy::IsPrimaryAxis(const int* ids) const {
  const int* primary = group_ids_[0];
  if (ids[0] == primary[0] && ids[1] == primary[1] && ids[2] == primary[2]) return true;
  // A chart kind without axes belongs to the primary group only if that group has none either,
  // which the test above has already accepted.
  if (ids[0] == -1) return false;
  // The same axes in another order are the same axis group.
  bool used[3] = {false, false, false};
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && ids[i] == -1) return true;
    bool found = false;
    for (int j = 0; j < 3 && !found; ++j) {
      if (used[j] || primary[j] != ids[i]) continue;
      used[j] = found = true;
    }
    if (!found) return false;
  }
  return true;
}

void _PlotArea_Hcy::Set_ChartFormat(int* err) {
  _XLS_CHARTFORMAT* format = format_->Format();
  if (!format) return;
  int which = 0;
  // The first chart kind settles the primary group's axes; later ones are compared with it. Kinds
  // with ids {1, 2}, {1, 2} and {3, 4} go to groups 0, 0 and 1.
  if (groups_[0]->FormatCount() > 0 && !IsPrimaryAxis(format_->AxisIds())) {
    which = 1;
    if (!groups_[1]) groups_[1] = _XLS_AXIS_GROUP::New(app(), 1, err);
    if (*err) return;
  }
  _XLS_AXIS_GROUP* group = groups_[which].get();
  if (group->FormatCount() == 0) {
    // The ids must be copied before AddFormat, while the count still shows that the group is
    // empty, and before the caller closes format_.
    for (int i = 0; i < 3; ++i) group_ids_[which][i] = format_->AxisIds()[i];
  }
  group->AddFormat(format, err);
}

// The first axis read with the id wins. `between` is only ever raised here, so the caller must
// clear it before looking up a group's axes.
_XLS_AXIS* _PlotArea_Hcy::FindAxis(int id, bool* between) const {
  for (const ChartAxisData& a : axes_) {
    if (a.id != id) continue;
    if (a.between) *between = true;
    return a.axis.get();
  }
  return nullptr;
}

void _PlotArea_Hcy::End(int* err) {
  // Each axis group takes its axes by the ids its first chart group named.
  for (int g = 0; g < 2; ++g) {
    _XLS_AXIS_GROUP* group = groups_[g].get();
    if (!group) continue;
    bool between = false;
    for (int slot = 0; slot < 3; ++slot) {
      const int id = group_ids_[g][slot];
      if (id == -1) continue;
      if (_XLS_AXIS* axis = FindAxis(id, &between)) group->SetAxis(slot, axis);
    }
    // Set after all slots are looked up, because the flag may come from any of the group's axes
    // but is kept on the category axis.
    if (group->category_axis && group->category_axis->cat_ser_range)
      group->category_axis->cat_ser_range->between = between;
    // Needs the axes set above: MoveCrossings compares them with the group's own axis pointers.
    MoveCrossings(group, group_ids_[g]);
  }
}

void _PlotArea_Hcy::MoveCrossings(_XLS_AXIS_GROUP* group, const int* ids) const {
  const ChartAxisData *categories = nullptr, *values = nullptr;
  for (const ChartAxisData& a : axes_) {
    if (a.id == ids[0] && a.axis.get() == group->category_axis.get()) categories = &a;
    if (a.id == ids[1] && a.axis.get() == group->value_axis.get()) values = &a;
  }
  // Where the category axis crosses is a value of the value axis, and the other way round.
  if (_XLS_VALUERANGE* range = group->value_axis ? group->value_axis->value_range.get() : nullptr) {
    const ChartCrossing c = categories ? categories->crossing : ChartCrossing{};
    // Automatic crossing is the default, and a crossing at the maximum leaves it on. Only a fixed
    // value clears it: a category axis crossing at 50 gives the value range cross_at = 50 without
    // kAutoCross.
    range->flags |= _XLS_VALUERANGE::kAutoCross;
    if (c.kind == ChartCrossing::kMax) range->flags |= _XLS_VALUERANGE::kCrossMax;
    if (c.kind == ChartCrossing::kAt) {
      range->flags &= ~_XLS_VALUERANGE::kAutoCross;
      range->cross_at = c.at;
    }
  }
  if (_XLS_CATSERRANGE* range = group->category_axis ? group->category_axis->cat_ser_range.get() : nullptr) {
    const ChartCrossing c = values ? values->crossing : ChartCrossing{};
    if (c.kind == ChartCrossing::kMax) range->crosses_at_max = 1;
    // A category position is an integer here, so the parsed number is saturated to the range of
    // int.
    if (c.kind == ChartCrossing::kAt) range->cross_at = Saturate(c.at);
  }
}

// ---- "c:chart"

void _Chart_Hcy::Close() {
  chart_.reset();
  legend_.reset();
  view_.reset();
  walls_[kBackWall].reset();
  walls_[kSideWall].reset();
}

void _Chart_Hcy::Begin(int* err) {
  Close();
  chart_ = _XLS_CHART::New(app(), -1, err);
}

_XML_Prog_Hcy* _Chart_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!chart_) return Start_NoDefinition(tag, err);
  if (tag->IsTag(c_c_title)) {
    // An empty title still asks for one, with its default text.
    return StartChild(&title_, tag, err, [&](_C_Title_Hcy* h) { h->Begin(err); });
  }
  if (tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
  if (tag->IsTag(c_c_plotArea))
    return StartChild(&plot_area_, tag, err, [&](_PlotArea_Hcy* h) { h->Begin(chart_.get(), err); });
  if (tag->IsTag(c_c_legend))
    return StartChild(&legend_handler_, tag, err, [&](_Legend_Hcy* h) { h->Begin(err); });
  if (tag->IsTag(c_c_view3D))
    return StartChild(&view_handler_, tag, err, [&](_View3D_Hcy* h) { h->Begin(err); });
  const bool back = tag->IsTag(c_c_backWall);
  if (back || tag->IsTag(c_c_sideWall)) {
    const int which = back ? kBackWall : kSideWall;
    // Each wall has its own nested handler, and its index comes back as `which` in ParseNested and
    // NestedChildEnded.
    return Begin_Child(PrepareNested(app(), &wall_[which], this, which, err), tag, err);
  }
  return Start_NoDefinition(tag, err);
}

_XML_Prog_Hcy* _Chart_Hcy::ParseNested(_7_Nested_Hcy* at, int which, _XML_Element_Tag* tag, int* err) {
  if (!tag->IsTag(c_c_spPr) || tag->IsEmptyTag()) return at->Skip(tag, err);
  // Both walls share this one handler, so its result has to be taken before the other wall starts.
  Ref<_C_ShapePrty_Hcy> properties = PrepareChartHandler(app(), viewer_, &wall_properties_, err);
  if (!properties) return at;
  properties->Begin(err);
  return at->Child(std::move(properties), tag, err);
}

void _Chart_Hcy::NestedChildEnded(int which, _XML_Prog_Hcy* child, int* err) {
  if (child != wall_properties_.get()) return;
  // Take the reference before Close, which drops the frame that was read.
  walls_[which] = Ref<_XLS_AREA_FMT>(wall_properties_->AreaFormat());
  wall_properties_->Close();
}

void _Chart_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == plot_area_.get()) {
    if (_XLS_AXIS_GROUP* primary = plot_area_->Primary()) {
      chart_->SetAxisGroup(primary);
      chart_->axes_used = 1;
    }
    if (_XLS_AXIS_GROUP* secondary = plot_area_->Secondary()) {
      chart_->SetAxisGroup(secondary);
      // Set after the primary group, so axes_used ends as 2 when both groups exist.
      chart_->axes_used = 2;
    }
    chart_->SetDat(plot_area_->Table());
    plot_area_->Close();
  } else if (child == legend_handler_.get()) {
    legend_ = Ref<_XLS_LEGEND>(legend_handler_->Legend());
    legend_handler_->Close();
  } else if (child == view_handler_.get()) {
    view_ = Ref<_XLS_3D>(view_handler_->View());
    view_handler_->Close();
  } else if (child == title_.get()) {
    if (title_->Text()) chart_->AddText(title_->Text(), err);
    title_->Close();
  }
}

void _Chart_Hcy::End(int* err) {
  // Legend, view and walls are held back until now because they can be read before the plot area,
  // when there is no axis group to put them on.
  _XLS_AXIS_GROUP* group = chart_ ? chart_->primary_group.get() : nullptr;
  if (!group) return;
  if (legend_) group->SetLegend(legend_.get(), 0);
  if (view_ && group->FormatCount() > 0) {
    // A 2D chart kind followed by a 3D view is drawn in 3D, keeping the gap depth of a 3D kind.
    if (_XLS_3D* own = group->_3D(0)) view_->gap = own->gap;
    group->Set3D(view_.get(), 0);
  }
  // A wall's fill is stored on an axis, so it is dropped when the group lacks that axis.
  if (walls_[kBackWall] && group->value_axis) group->value_axis->SetAreaFormat(walls_[kBackWall].get());
  if (walls_[kSideWall] && group->category_axis) group->category_axis->SetAreaFormat(walls_[kSideWall].get());
}

}  // namespace zq
