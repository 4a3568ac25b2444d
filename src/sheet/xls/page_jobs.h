// The page package's jobs as the workbook viewer makes them: layout, drawing and the cells of
// a laid-out page. The reader hands them to its viewer, which sits below the page package.
#pragma once

#include "sheet/viewer/xls_viewer.h"

namespace zq {

/// Makers over the sheet layout job and the sheet drawing job.
SheetJobMakers XlsPageJobMakers();

}  // namespace zq
