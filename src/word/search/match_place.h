// Where a match stands on the laid-out pages: the page whose text column shows the match's first
// line, and the match's box on that page (document units from the page's top-left).
#pragma once

#include "word/model/document.h"
#include "word/pages/content_page.h"
#include "word/pages/pages.h"
#include "word/search/find_match.h"

namespace zq {

/// The pages a search places its matches on.
class WPageList {
 public:
  virtual int PageCount() const { return 0; }
  virtual const _W_PAGE* Page(int index) const { return nullptr; }
  /// Whether the document reads right to left, so that its lines and rows are drawn mirrored.
  virtual bool RightToLeft() const { return false; }

 protected:
  ~WPageList() = default;
};

/// Tries the pages from `first` to the last, then from the first page up to `first`; answers
/// false when no page shows the match. Matches in the main text are placed where the drawers
/// draw them: in its paragraphs, in the cells of its rows and of tables nested in them (up to
/// `WFindMatch::kPlacedDepth`), in floating tables and in frames; on vertical pages down the
/// lines of the columns and frames, and in the rows of the page's table objects. A line drawn
/// right to left gets a mirrored box. Text boxes are `PlaceTextBoxMatch`'s.
bool PlaceMatch(const WFindMatch& match, const WPageList& pages, int first, WPageRect* out);

/// A match in the text-box story, in a box whose shape was laid out on one of `pages`: its page
/// and box, from the shape's place, its text insets and the box's vertical anchor, down the
/// box's lines where its text is vertical, and in the cells of the story's rows. A floating
/// shape has its place from layout; an inline one's is found from the lines of the page it was
/// laid out on, or of the next one where its line moved on (`WCalcDrawObjPosition`). False when
/// no laid-out shape holds the paragraph.
bool PlaceTextBoxMatch(const WFindMatch& match, const _W_DOCUMENT& document, const WPageList& pages,
                       WPageRect* out);

/// Gives every inline drawing that `page` shows (in its columns and floating tables, into table
/// cells) its place on the page, top-left in `draw_x`, `draw_y`, where the paragraph drawer
/// draws it: mirrored on lines drawn right to left (all of them when `rtl_document`), and on a
/// vertical page down the lines of its columns and frames.
void WCalcDrawObjPosition(const _W_PAGE& page, bool rtl_document = false);

/// The same on the continuous page: bands are tried from band `first` on, and `out->page` is
/// the band's index; the box is in the page's units, from its top-left.
bool PlaceMatchInContent(const WFindMatch& match, const _W_Page& page, int first, WPageRect* out);

/// The first (`last`: the last) top-level paragraph or row of band `index`; null when none.
_W_BASE_PARA* ContentParagraph(const _W_Page& page, int index, bool last);

/// The first (`last`: the last) top-level paragraph or row that page `index` shows; null when none.
_W_BASE_PARA* PageParagraph(const WPageList& pages, int index, bool last);

}  // namespace zq
