// Deep copies of paragraph nodes. A copy holds copies of the source's runs (only the characters
// inside its slice), which join the end of a destination story's run chain once the whole copy
// is made, since the story owns every run of its paragraphs; properties, numbering and cell
// descriptors are shared, not copied. Copies stand at no CP (-1) and have no lines: they are laid
// out anew.
#pragma once

#include "word/model/paragraphs.h"
#include "word/model/table_nodes.h"

namespace zq {

/// A text paragraph with `source`'s properties over copies of its slice's runs, appended to
/// `story`'s runs. Bookmark runs hold no text and are left out.
Ref<_W_TEXT_PARA> WCopyTextPara(void* app, const _W_TEXT_PARA& source, _W_TEXT_AREA* story, int* err);

/// A row with `source`'s properties and copies of all its cells, numbered again.
Ref<_W_TABLE_PARA> WCopyRow(void* app, const _W_TABLE_PARA& source, _W_TEXT_AREA* story, int* err);

/// Copies the chain first..last (text paragraphs and rows) to the end of `into` (a cell), or of
/// `story`'s paragraphs when `into` is null; answers the first copy. ERR_BAD_ARGUMENT without
/// `first`, ERR_FAILED for a node of another kind or tables nested deeper than the limit. A copy
/// that fails leaves `story` and `into` as they were.
_W_BASE_PARA* WCopyParas(void* app, const _W_BASE_PARA* first, const _W_BASE_PARA* last, _W_TEXT_AREA* story,
                         _W_CELL_PARA* into, int* err);

}  // namespace zq
