/*
 * Holds the single set of chart hooks, whose reader is null until set.
 */
#include "ooxml/drawingml/chart_part.h"

namespace zq {

namespace {

OoxmlChartHooks g_hooks;

}  // namespace

void SetOoxmlChartHooks(const OoxmlChartHooks& hooks) { g_hooks = hooks; }

const OoxmlChartHooks& CurrentOoxmlChartHooks() { return g_hooks; }

}  // namespace zq
