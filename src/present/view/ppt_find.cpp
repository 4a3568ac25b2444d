#include "present/view/ppt_find.h"

#include <algorithm>

#include "base/limits.h"
#include "framework/search/comparer.h"
#include "present/text/text_lines.h"
#include "present/view/ppt_viewer.h"

namespace zq {

namespace {

/// A text box's characters as the comparer reads them; its edges count as word boundaries.
struct BoxText {
  const Array<uint16_t>* chars;
  int Length() const { return chars->Size(); }
  uint16_t At(int i) const { return (*chars)[i]; }
};

/// The digits of a slide number made per page.
Ref<_STRING> PageDigits(void* app, int page, int* err) {
  uint16_t digits[12];
  int n = 0;
  for (unsigned v = static_cast<unsigned>(std::max(page, 0)); n == 0 || v != 0; v /= 10)
    digits[n++] = static_cast<uint16_t>('0' + v % 10);
  std::reverse(digits, digits + n);
  return _STRING::New(app, digits, n, err);
}

/// The source of a bullet character shown before stored character `at`: below 0, so that a match
/// can tell it from the character itself.
int BulletSource(int at) { return -1 - at; }

}  // namespace

void _PPT_FIND_PROGRESS::Construct(PptDeck* viewer, int* err) {
  viewer_ = viewer;
  boxes_.SetApp(app());
  chars_.SetApp(app());
  sources_.SetApp(app());
  offsets_.SetApp(app());
  *err = ERR_OK;
}

bool _PPT_FIND_PROGRESS::SupportFindFlag(int flag) { return viewer_->DeckFindFlag(flag); }

void _PPT_FIND_PROGRESS::SetBeginPosition(int* err) {
  *err = ERR_OK;
  start_page_ = page_ = std::max(1, viewer_->Viewer()->CurrentPage());
  pages_walked_ = 0;
  box_ = 0;
  char_ = 0;
  active_ = true;
  CollectBoxes(page_, err);
  if (*err) active_ = false;
}

void _PPT_FIND_PROGRESS::SetFindEnd() {
  active_ = false;
  boxes_.Clear();
  viewer_->CleanDeckFindBlock();
}

void _PPT_FIND_PROGRESS::CollectBoxes(int page, int* err) {
  boxes_.Clear();
  _PPT_SLIDE* slide = static_cast<_PPT_SLIDE*>(viewer_->Viewer()->GetPage(page));
  if (!slide) return;
  for (int i = 0; i < slide->Shapes().Count() && !*err; ++i) {
    const _PPT_DRAW_ITEM* shape = slide->Shapes().At(i);
    Collect(shape->Object(), shape->left, shape->top, 0, err);
  }
}

void _PPT_FIND_PROGRESS::Collect(_DRAW_BASE* object, int x, int y, int depth, int* err) {
  if (!object || depth > limits::kGroupDepth) return;
  if (object->Drawtype() == DRAW_TYPE_GROUP) {
    auto* group = static_cast<_DRAW_GROUP*>(object);
    for (int i = 0; i < group->ChildCount() && !*err; ++i) Collect(group->ChildAt(i), x, y, depth + 1, err);
    return;
  }
  if (object->Drawtype() != DRAW_TYPE_ITEM) return;
  auto* item = static_cast<_DRAW_ITEM*>(object);
  auto* box = static_cast<_PPT_TxBx*>(item->ClientTextbox());
  // Text not laid out yet has no place on the page to show a match.
  if (box && box->Length() > 0 && box->IsLaidOut()) boxes_.Add(Found{item, box, x, y}, err);
}

bool _PPT_FIND_PROGRESS::AddChar(uint16_t c, int source, int offset, int* err) {
  return chars_.Add(c, err) && sources_.Add(source, err) && offsets_.Add(offset, err);
}

bool _PPT_FIND_PROGRESS::AddChars(const _STRING* text, int first, int end, int source, int* err) {
  for (int k = first; k < end; ++k) {
    const bool own = source == kOwnSource;
    if (!AddChar(static_cast<uint16_t>(text->GetAt(k)), own ? k : source, own ? -1 : k, err)) return false;
  }
  return true;
}

void _PPT_FIND_PROGRESS::ReadBox(const _PPT_TxBx* box, int* err) {
  chars_.Clear();
  sources_.Clear();
  offsets_.Clear();
  const _STRING* text = box->String();
  const _PPT_StyleTxProp* runs = box->TextProp();
  for (int p = 0; p < runs->ParaCount(); ++p) {
    const _PPT_ParaItem* para = runs->Para(p);
    const auto* lines = static_cast<const _PPT_ParaLines*>(para->lines.get());
    const int first = std::clamp(para->first, 0, box->Length());
    const int end = std::clamp(para->end, first, box->Length());
    int at = first;                   // stored characters before it are read
    const _STRING* bullet = nullptr;  // the bullet of the paragraph that starts next
    // The stored text up to `to`, then a waiting bullet, set apart from the first word by a break
    // as the indent sets it apart on the slide.
    auto read_to = [&](int to) {
      to = std::clamp(to, at, end);
      if (!AddChars(text, at, to, kOwnSource, err)) return false;
      at = to;
      if (bullet && (!AddChars(bullet, 0, bullet->Length(), BulletSource(at), err) ||
                     !AddChar(kBreak, BulletSource(at), -1, err)))
        return false;
      bullet = nullptr;
      return true;
    };
    for (int l = 0; lines && l < lines->Count(); ++l) {
      const _PPT_LInfo* line = lines->Line(l);
      for (int i = 0; i < line->Count(); ++i) {
        const _PPT_L_Item* item = line->Item(i);
        if (item->Type() == PPT_ITEM_BULLET) {
          if (item->visible) bullet = static_cast<const _PPT_LInfo_Bullet*>(item)->text.get();
        } else if (item->Type() == PPT_ITEM_STRING) {
          if (bullet && !read_to(static_cast<const _PPT_LInfo_Str*>(item)->first)) return;
        } else if (item->Type() == PPT_ITEM_FIELD) {
          // A field's text stands in place of its character.
          const auto* field = static_cast<const _PPT_LInfo_MCAtom*>(item);
          if (field->position < at || field->position >= end) continue;
          if (!read_to(field->position)) return;
          const Ref<_STRING> shown = field->deferred ? PageDigits(app(), page_, err) : field->text;
          if (*err || (shown && !AddChars(shown.get(), 0, shown->Length(), at, err))) return;
          ++at;
        }
      }
    }
    // Paragraph marks and breaks stay in place, so words never join across them.
    if (!read_to(end)) return;
  }
}

void _PPT_FIND_PROGRESS::DoFindProgress(int* err) {
  *err = ERR_OK;
  if (!active_) return Fail(err, ERR_NOT_FOUND);
  StringComparer<BoxText> comparer(Flags());
  for (int turn = 0; turn < kStepTurns; ++turn) {
    if (box_ >= boxes_.Size()) {
      // The next page, round to the first, until the start page is reached again.
      if (++pages_walked_ >= viewer_->Viewer()->PageCount()) {
        active_ = false;
        return Fail(err, ERR_NOT_FOUND);
      }
      page_ = page_ % viewer_->Viewer()->PageCount() + 1;
      box_ = 0;
      char_ = 0;
      CollectBoxes(page_, err);
      if (*err) return;
      continue;
    }
    _PPT_TxBx* box = boxes_[box_].box;
    if (char_ == 0) {
      ReadBox(box, err);
      if (*err) {
        active_ = false;
        return;
      }
    }
    const BoxText text{&chars_};
    if (char_ >= text.Length()) {
      ++box_;
      char_ = 0;
      continue;
    }
    const int at = char_++;
    if (!comparer.Compare(text, at, Text(), TextLength())) continue;
    const Found& found = boxes_[box_];
    // Bullet characters stand before the character their source names.
    const int from = sources_[at], last = sources_[comparer.MatchEnd() - 1];
    const int first = from < 0 ? -1 - from : from;
    int end = last < 0 ? -1 - last : last + 1;
    int bullet = from < 0 ? kFoundFromBullet : kFoundText;
    if (from < 0 && last < 0 && end == first) {
      bullet = kFoundInBullet;
      end = first + 1;
    }
    PptFindBlock block;
    block.box = box;
    block.first = first;
    block.end = std::max(end, first + 1);
    block.bullet = bullet;
    // A bullet's or field's characters are found one by one, as the stored ones are.
    block.lead = std::max(offsets_[at], 0);
    const int tail = offsets_[comparer.MatchEnd() - 1];
    block.tail = tail >= 0 ? tail + 1 : -1;
    block.tail_in_bullet = tail >= 0 && last < 0;
    viewer_->SetFindBlock(page_, found.item, found.x, found.y, block);
    return Fail(err, ERR_FOUND);
  }
  *err = ERR_CONTINUE;
}

}  // namespace zq
