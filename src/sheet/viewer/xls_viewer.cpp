#include "sheet/viewer/xls_viewer_impl.h"

namespace zq {

template class XlsViewerBase<_MS_VIEWER>;

}  // namespace zq
