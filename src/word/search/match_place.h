// Where a match stands on the laid-out pages: the page whose text column shows the match's first
// line, and the match's box on that page (document units from the page's top-left).
#pragma once

#include "word/pages/content_page.h"
#include "word/pages/pages.h"
#include "word/search/find_match.h"

namespace zq {

/// The pages a search places its matches on.
class WPageList {
 public:
  virtual int PageCount() const { return 0; }
  virtual const _W_PAGE* Page(int index) const { return nullptr; }

 protected:
  ~WPageList() = default;
};

/// Tries the pages from `first` to the last, then from the first page up to `first`; answers
/// false when no page shows the match. Matches in the main text of horizontal pages are placed,
/// in its top-level paragraphs and in the cells of its top-level rows; those in nested tables,
/// floating tables and text boxes are not.
bool PlaceMatch(const WFindMatch& match, const WPageList& pages, int first, WPageRect* out);

/// The same on the continuous page: bands are tried from band `first` on, and `out->page` is
/// the band's index; the box is in the page's units, from its top-left.
bool PlaceMatchInContent(const WFindMatch& match, const _W_Page& page, int first, WPageRect* out);

/// The first (`last`: the last) top-level text paragraph of band `index`; null when none.
_W_TEXT_PARA* ContentParagraph(const _W_Page& page, int index, bool last);

/// The first (`last`: the last) top-level text paragraph that page `index` shows; null when none.
_W_TEXT_PARA* PageParagraph(const WPageList& pages, int index, bool last);

}  // namespace zq
