// Bullets, automatic numbers and fields of a text box being laid out.
#include <algorithm>

#include "base/numbers/saturate.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/font/char_width.h"
#include "graphics/font/font_lib.h"
#include "present/text/txbox_align.h"

namespace zq {

namespace {

constexpr uint16_t kDefaultBullet = 0x2022;
// Marks a bullet without a colour of its own, which then keeps the colour of the run.
constexpr uint32_t kNoBulletColour = 0x80000000u;

// The division truncates: 1800 becomes 150, and 1810 also becomes 150.
int ToDocUnits(int64_t hundredths) { return ClampToInt(hundredths / 12); }

}  // namespace

// Places the bullet as an item of the line and returns how far the text must move right from `x`;
// 0 means no bullet was placed. A paragraph without a bullet also restarts the numbering, so a
// list interrupted by plain text begins anew.
int _P_Txbx_Align::CreateBullet(int x, int* err) {
  text_margin_ = 0;
  if (!has_bullet_) {
    numbering_.Restart();
    return 0;
  }
  const _PPT_PARA_STYLE& s = *para_style_;
  const int ruler_indent = runs_->LevelIndent(para_->level);
  const int ruler_margin = runs_->LevelMargin(para_->level);
  int p = x;
  // The bullet's position `p` comes from the ruler, then the style's `indent`, then `indent_x`; -1
  // marks the first two as unset. `indent_x` is relative to the margin: margin 300 with indent
  // -200 puts the bullet at 100. If none is set, it stays at `x`.
  if (ruler_indent != -1)
    p = FromMaster(ruler_indent);
  else if (s.indent != -1)
    p = FromMaster(s.indent);
  else if (s.indent_x != 0)
    p = FromMaster(ClampToInt(int64_t{s.margin_left_x} + s.indent_x));
  int q = 0;
  if (ruler_margin != -1)
    q = FromMaster(ruler_margin);
  else if (s.margin_left != -1)
    q = FromMaster(s.margin_left);
  else if (s.margin_left_x != 0 && s.margin_left_x != -1)
    q = FromMaster(s.margin_left_x);
  text_margin_ = q;

  // The text starts at the margin `q`, or right behind the bullet if that reaches further. With
  // `x` and `p` 0 and `q` 50, a bullet 20 wide gets width 50 and returns 50; one 60 wide gets and
  // returns 60.
  auto answer = [&](int64_t w, _PPT_L_Item* item) {
    const int64_t end = int64_t{p} + w;
    item->x = p;
    if (q < end) {
      item->width = ClampToInt(w);
      return ClampToInt(end - x);
    }
    item->width = ClampToInt(int64_t{q} - p);
    return ClampToInt(int64_t{q} - x);
  };

  // Numbering wins over a picture, and a picture the host doesn't have falls back to a text
  // bullet.
  if (!numbered_ && picture_ != -1 && request_.host->HasBulletPicture(picture_)) {
    // `bullet_size_` is a size when absolute and otherwise a percentage of the run. A run of 1800
    // at 50 percent gives 900, then 75 units, and 82 percent of that is a square of 61.
    int64_t size = bullet_absolute_ ? bullet_size_ : run_size_;
    if (!bullet_absolute_ && bullet_size_ != 100) size = size * bullet_size_ / 100;
    const int d = ClampToInt(ToDocUnits(size) * int64_t{82} / 100);
    auto* pic = line_->Add<_PPT_LInfo_BulletPic>(err);
    if (!pic) return 0;
    pic->picture = picture_;
    pic->picture_width = d;
    pic->picture_height = d;
    return answer(d, pic);
  }

  // A text bullet takes the style of the paragraph's first run; damaged text may give the
  // paragraph none.
  if (!char_style_) return 0;
  // Cloned because size, colour and italic are changed below, which must not reach the text of the
  // run.
  Ref<_CHAR_STYLE> clone = char_style_->Clone(err);
  if (*err) return 0;
  Ref<_PPT_CHAR_STYLE> style(static_cast<_PPT_CHAR_STYLE*>(clone.get()));
  const bool resized = bullet_absolute_ || bullet_size_ != 100;
  if (bullet_absolute_)
    style->size = bullet_size_;
  else if (bullet_size_ != 100)
    style->size = ClampToInt(int64_t{style->size} * bullet_size_ / 100);
  if (bullet_colour_ != kNoBulletColour) style->colour = bullet_colour_;
  if (!numbered_) style->style_bits &= ~static_cast<uint32_t>(PPT_ITALIC);
  Ref<_STRING> text = BulletString(err);
  if (*err) return 0;
  const bool ascii = text->IsAscii(0, text->Length()) != 0;
  // Measure works with the current font, so the resized one is set for the bullet and the run's
  // font is put back afterwards; otherwise the following text would be measured at the bullet's
  // size.
  if (resized) SetFont(style.get(), ascii, err);
  if (*err) return 0;
  int64_t w = 0;
  for (int i = 0; i < text->Length(); ++i) w += Measure(static_cast<uint16_t>(text->GetAt(i)));
  if (resized) SetFont(char_style_, run_ascii_, err);
  if (*err) return 0;
  auto* bullet = line_->Add<_PPT_LInfo_Bullet>(err);
  if (!bullet) return 0;
  bullet->text = std::move(text);
  bullet->style = std::move(style);
  return answer(w, bullet);
}

// Next just supplies the number to show; CheckBullet uses it up later, once the line is known to
// hold text.
Ref<_STRING> _P_Txbx_Align::BulletString(int* err) {
  if (numbered_) {
    const int level = std::clamp(level_, 0, PptNumbering::kLevels - 1);
    return PptNumberString(app(), scheme_, numbering_.Next(level, start_), err);
  }
  uint32_t ch = bullet_char_ != 0 ? bullet_char_ & 0xFFFF : kDefaultBullet;
  if (ch < 0xFF) {
    const _STRING* face = request_.host->FontName(bullet_font_);
    if (face && face->Length() > 0) {
      uint16_t name[64];
      // Leaves room for the closing zero, so a longer font name is cut to 63 units.
      const int n = std::min(face->Length(), 63);
      for (int i = 0; i < n; ++i) name[i] = static_cast<uint16_t>(face->GetAt(i));
      name[n] = 0;
      ch = static_cast<uint32_t>(_VIEWER::TransBulletChar(name, n, static_cast<int>(ch))) & 0xFFFF;
    }
  }
  const uint16_t unit = static_cast<uint16_t>(ch);
  return _STRING::New(app(), &unit, 1, err);
}

// Settles the bullet made by CreateBullet once the line is filled. A hidden bullet stays on the
// line with its position and width.
void _P_Txbx_Align::CheckBullet(bool final) {
  _PPT_L_Item* first = line_ ? line_->Item(0) : nullptr;
  if (!first) return;
  // A bullet alone on the line that ends its paragraph marks an empty paragraph, also the
  // box's last one, which has no paragraph mark.
  const bool alone = line_->Count() == 1 && (IsParagraphMarkEnd() || final);
  if (first->Type() == PPT_ITEM_BULLET) {
    if (alone)
      first->visible = 0;  // an empty numbered paragraph shows no number and uses none up
    else
      numbering_.Consume();
  } else if (first->Type() == PPT_ITEM_BULLET_PICTURE && alone) {
    first->visible = 0;
  }
}

// Null with no error means that the field has no text. `*deferred` is set to 1 when the result is
// a placeholder.
Ref<_STRING> _P_Txbx_Align::FieldString(int field, uint8_t* deferred, int* err) {
  *deferred = 0;
  const PptFieldTexts* texts = request_.fields;
  if (field == PPT_FIELD_SLIDE_NUMBER) {
    // Without a number the digits are made per page; two digits hold the place meanwhile.
    if (request_.slide_number < 0) {
      *deferred = 1;
      const uint16_t digits[2] = {'0', '0'};
      return _STRING::New(app(), digits, 2, err);
    }
    return PptNumberString(app(), 13, request_.slide_number, err);
  }
  const int language = char_style_ ? char_style_->language : -1;
  const int format_id = texts ? texts->format_id : 0;
  if (field == PPT_FIELD_DATETIME) return request_.host->CurrentDate(language, -1, format_id, err);
  if (field == PPT_FIELD_GENERIC_DATE) {
    if (!texts) return nullptr;
    if (texts->date_type == 2) return request_.host->CurrentDate(language, -1, format_id, err);
    // The cast lets Ref share the host's string, which must not be changed through it.
    return texts->date_text ? Ref<_STRING>(const_cast<_STRING*>(texts->date_text)) : nullptr;
  }
  if (field == PPT_FIELD_FOOTER)
    return texts && texts->footer_text ? Ref<_STRING>(const_cast<_STRING*>(texts->footer_text)) : nullptr;
  if (field >= PPT_FIELD_DATE_FIRST && field <= PPT_FIELD_DATE_LAST)
    return request_.host->CurrentDate(language, field - 4091, format_id, err);
  return nullptr;
}

// The default ignores language and format and gives today's date in one fixed format.
Ref<_STRING> PptTextHost::CurrentDate(int, int, int, int* err) {
  _MS_VIEWER* viewer = Viewer();
  void* app = viewer ? viewer->app() : nullptr;
  const PptDate today = PptToday(app, err);
  if (*err) return nullptr;
  return PptDateString(app, today, PptBinaryDateFormat(), err);
}

}  // namespace zq
