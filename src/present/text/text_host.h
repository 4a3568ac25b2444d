// What presentation text needs from the viewer that shows it. Slides of both presentation
// formats and the text boxes of workbooks lay out and draw their text with the same code; each
// viewer answers these few questions in its own way, so that the text code knows no viewer.
#pragma once

#include <cstdint>

#include "base/objects/object.h"
#include "base/strings/string.h"

namespace zq {

class _DC;
class _DRAW_Hcy;
class _MS_VIEWER;
class _MS_Hyperlink;

/// The header and footer texts that date and footer fields show (the slide's settings).
struct PptFieldTexts {
  int date_type = 0;  // 2 today's date, 1 the date text, 0 none
  int format_id = 0;  // the date format the file asks for
  const _STRING* date_text = nullptr;
  const _STRING* footer_text = nullptr;
};

/// Where a match begins and ends beside the stored characters.
enum PptFoundBullet : int {
  kFoundText = 0,        // in the stored characters and fields only
  kFoundFromBullet = 1,  // it begins in the bullet shown before character `first`
  kFoundInBullet = 2,    // it lies wholly in that bullet
};

/// Found text to highlight: characters [first, end) of one text box, fields standing for their
/// character; a match that begins in a paragraph's bullet says so. A match may begin or end
/// inside the text shown by a bullet or field: `lead` and `tail` say where.
struct PptFindBlock {
  const void* box = nullptr;  // the text box the match lies in
  int first = 0;
  int end = 0;
  int bullet = kFoundText;
  int lead = 0;                 // shown characters of the bullet or field it begins in, before it
  int tail = -1;                // shown characters of the bullet or field it ends in, up to its end;
                                // -1 when it ends in stored text
  bool tail_in_bullet = false;  // it ends in the bullet shown before character `end`
};

class PptTextHost {
 public:
  virtual ~PptTextHost() = default;

  /// The viewer whose fonts measure and draw the text, and whose drawing mutex guards fields.
  virtual _MS_VIEWER* Viewer() = 0;
  /// Whether pairs of digits share one cell in vertical text (as .ppt slides show them).
  virtual bool PairsVerticalDigits() { return false; }
  /// The face name of a font id, for translating symbol-font bullets; none when unknown.
  virtual const _STRING* FontName(int /*id*/) { return nullptr; }
  /// Whether a picture bullet of that id can be shown at all.
  virtual bool HasBulletPicture(int /*id*/) { return false; }
  /// Draws a picture bullet into the box; false when the picture is not ready yet, so that the
  /// page is reported again once it is.
  virtual bool DrawBulletPicture(_DC* /*dc*/, int /*id*/, int /*x*/, int /*y*/, int /*w*/, int /*h*/,
                                 int* err) {
    *err = ERR_OK;
    return true;
  }
  /// The text of a date field: `index` 10-22 is a numbered format, -1 the settings' format
  /// `format_id`. The default is the year-month-day form of today.
  virtual Ref<_STRING> CurrentDate(int language, int index, int format_id, int* err);
  /// The number of the page being drawn on `dc`, for slide numbers made while drawing.
  virtual int PageNumber(_DC* /*dc*/) { return -1; }
  /// The match to highlight while drawing, if any; drawers of other boxes pass it over.
  virtual const PptFindBlock* FindBlock() { return nullptr; }
  /// A hit area of a hyperlink that `drawer`, a node of the page's drawing, has drawn, in
  /// document units. Hosts record each area once per page, whatever the number of drawings.
  virtual void AddLinkArea(_DRAW_Hcy* /*drawer*/, _MS_Hyperlink* /*link*/, int /*left*/, int /*top*/,
                           int /*right*/, int /*bottom*/, int* err) {
    *err = ERR_OK;
  }
};

}  // namespace zq
