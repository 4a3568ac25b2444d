#include "sheet/xls/chart_hooks.h"

namespace zq {

namespace {

XlsChartHooks g_hooks;

}  // namespace

void SetXlsChartHooks(const XlsChartHooks& hooks) { g_hooks = hooks; }

const XlsChartHooks& CurrentXlsChartHooks() { return g_hooks; }

}  // namespace zq
