#include "hwp/view/hwp_find.h"

#include <algorithm>

#include "base/limits.h"
#include "framework/search/comparer.h"
#include "hwp/layout/pages.h"
#include "hwp/layout/table_align.h"
#include "hwp/model/drawing.h"
#include "hwp/model/table.h"
#include "hwp/view/hwp_viewer.h"

namespace zq {
namespace {

// What a control's units read as: tabs separate words, anything else is no character at all.
constexpr uint16_t kNoCharacter = 0xFFFC;

void AddList(const _HWP_PARA_LISTS* list, Array<HwpFindUnit>* units, int depth, int* err);

// A paragraph whole, then the cells of the tables it holds.
void AddPara(const _HWP_PARA* p, Array<HwpFindUnit>* units, int depth, int* err) {
  if (!p->Text()) return;
  units->Add({p, 0, p->Text()->Length()}, err);
  if (depth >= limits::kHwpListDepth) return;
  for (const _HWP_CHAR* c = p->FirstChar(); c && !*err; c = c->Next()) {
    if (c->Type() != static_cast<int>(kCtrlTable)) continue;
    const auto* table = static_cast<const _HWP_TABLE*>(c);
    for (int i = 0; i < table->CellCount() && !*err; ++i) AddList(table->CellAt(i), units, depth + 1, err);
  }
}

void AddList(const _HWP_PARA_LISTS* list, Array<HwpFindUnit>* units, int depth, int* err) {
  if (!list) return;
  for (const _HWP_PARA* p = list->First(); p && !*err; p = p->Next()) AddPara(p, units, depth, err);
}

// The text boxes of rectangles, ellipses, arcs, polygons and curves, and of the members of groups.
void AddDrawing(const _HWP_DRAWING_ITEM* item, Array<HwpFindUnit>* units, int depth, int* err) {
  if (!item || depth > limits::kGroupDepth) return;
  const uint32_t id = item->Type();
  if (id == kDrawGroup) {
    for (const _HWP_DRAWING_ITEM* c = static_cast<const _HWP_DRAWING_GROUP*>(item)->First(); c && !*err;
         c = c->Next())
      AddDrawing(c, units, depth + 1, err);
    return;
  }
  if (id != kDrawArc && id != kDrawCurve && id != kDrawEllipse && id != kDrawPolygon && id != kDrawRectangle)
    return;
  AddList(static_cast<const _HWP_DRAWING_SHAPE*>(item)->text_box.get(), units, 0, err);
}

// The cells of the part of a table that a page shows: those whose top stands in it, so that a
// table split over pages offers each cell once, on the page where the cell starts.
void AddTablePart(const HwpPlacedTable& placed, Array<HwpFindUnit>* units, int* err) {
  for (const HwpCellBox& cell : placed.layout->cells) {
    if (cell.y < placed.from || cell.y >= std::max(placed.to, placed.from + 1)) continue;
    AddList(cell.list, units, 1, err);
    if (*err) return;
  }
}

}  // namespace

void HwpPageFindUnits(const _HWP_PAGE& page, Array<HwpFindUnit>* units, int* err) {
  units->Clear();
  // The tables of the body in placing order, each searched where it stands among the lines.
  int table = 0;
  auto next_table = [&]() -> const HwpPlacedTable* {
    while (table < page.tables.Size()) {
      const HwpPlacedTable& t = page.tables[table];
      if (t.layer == HwpLayer::kBody && t.table && t.layout) return &t;
      ++table;
    }
    return nullptr;
  };
  for (const HwpPlacedLine& placed : page.lines) {
    if (placed.layer != HwpLayer::kBody || !placed.para || !placed.line || !placed.para->Text()) continue;
    const int64_t line_top = int64_t{placed.y} + placed.line->y;
    for (const HwpPlacedTable* t = next_table(); t && !*err; t = next_table()) {
      // A table comes before the first line below its top, or right of it (the next column).
      if (t->y > line_top && placed.x < t->x + t->layout->width) break;
      AddTablePart(*t, units, err);
      ++table;
    }
    if (*err) return;
    const int32_t start = placed.line->start, end = placed.line->end;
    if (!units->Empty() && units->Last().para == placed.para && units->Last().end == start) {
      units->Last().end = end;
      continue;
    }
    units->Add({placed.para, start, end}, err);
    if (*err) return;
  }
  for (const HwpPlacedTable* t = next_table(); t && !*err; t = next_table()) {
    AddTablePart(*t, units, err);
    ++table;
  }
  if (*err) return;
  // The drawings of the body: those with a z-order in reading order (by y, then x), then the others
  // as they were placed. Headers, footers, notes and master pages are not searched, nor are the
  // objects in them.
  Array<const HwpPlacedObject*> drawings(page.app());
  for (const HwpPlacedObject& placed : page.objects) {
    if (placed.layer != HwpLayer::kBody || !placed.object || placed.object->Id() != kCtrlDrawing) continue;
    drawings.Add(&placed, err);
    if (*err) return;
  }
  auto reading_order = [](const HwpPlacedObject* a, const HwpPlacedObject* b) {
    const bool a_ordered = a->object->place.z_order >= 1, b_ordered = b->object->place.z_order >= 1;
    if (a_ordered != b_ordered) return a_ordered;
    if (!a_ordered) return false;
    return a->y != b->y ? a->y < b->y : a->x < b->x;
  };
  std::stable_sort(drawings.begin(), drawings.end(), reading_order);
  for (const HwpPlacedObject* placed : drawings) {
    AddDrawing(static_cast<const _HWP_DRAWING_ITEM*>(placed->object->body.get()), units, 0, err);
    if (*err) return;
  }
}

void _HWP_FIND_PROGRESS::Construct(_HWP_VIEWER* viewer, int* err) {
  if (!viewer) return Fail(err, ERR_BAD_ARGUMENT);
  viewer_ = viewer;
  units_.SetApp(app());
  text_.SetApp(app());
}

bool _HWP_FIND_PROGRESS::Supports(int flag) {
  return flag == FIND_FLAG_UP || flag == FIND_FLAG_DOWN || flag == FIND_FLAG_WHOLE_WORD ||
         flag == FIND_FLAG_MATCH_CASE || flag == FIND_FLAG_MATCH_WIDTH || flag == FIND_FLAG_WILDCARD;
}

void _HWP_FIND_PROGRESS::SetFindEnd() {
  active_ = false;
  units_.Clear();
  text_.Clear();
  viewer_->CleanFindBlock();
}

void _HWP_FIND_PROGRESS::SetBeginPosition(int* err) {
  *err = ERR_OK;
  active_ = false;
  pages_ = viewer_->TotalPageNumber();
  if (pages_ <= 0) return Fail(err, ERR_FAILED);
  up_ = Flags() & FIND_FLAG_UP;
  page_ = std::clamp(viewer_->CurrentPage(), 1, pages_);
  pages_seen_ = 0;
  active_ = true;
  unit_ = -1;
  if (LoadPage(err) && !*err) LoadText(err);
}

bool _HWP_FIND_PROGRESS::LoadPage(int* err) {
  const auto* page = static_cast<const _HWP_PAGE*>(viewer_->GetPage(page_));
  units_.Clear();
  if (page) HwpPageFindUnits(*page, &units_, err);
  unit_ = units_.Empty() ? -1 : up_ ? units_.Size() - 1 : 0;
  return unit_ >= 0;
}

void _HWP_FIND_PROGRESS::LoadText(int* err) {
  const HwpFindUnit& u = units_[unit_];
  const _STRING& text = *u.para->Text();
  text_.Clear();
  text_.Resize(text.Length(), err);
  if (*err) return;
  for (int i = 0; i < text.Length(); ++i) text_[i] = static_cast<uint16_t>(text.GetAt(i));
  for (const _HWP_CHAR* c = u.para->FirstChar(); c; c = c->Next()) {
    if (c->Type() == kItemString) continue;
    const uint16_t mask = c->Type() == kItemTab ? u'\t' : kNoCharacter;
    for (int32_t i = std::max(c->Start(), 0); i < c->End() && i < text_.Size(); ++i) text_[i] = mask;
  }
  pos_ = up_ ? u.end - 1 : u.start;
}

bool _HWP_FIND_PROGRESS::NextUnit(int* err) {
  for (;;) {
    unit_ += up_ ? -1 : 1;
    if (unit_ >= 0 && unit_ < units_.Size()) {
      LoadText(err);
      return !*err;
    }
    if (++pages_seen_ >= pages_) return false;
    page_ = up_ ? (page_ > 1 ? page_ - 1 : pages_) : (page_ < pages_ ? page_ + 1 : 1);
    if (LoadPage(err) && !*err) {
      LoadText(err);
      return !*err;
    }
    if (*err) return false;
  }
}

void _HWP_FIND_PROGRESS::DoFindProgress(int* err) {
  *err = ERR_OK;
  if (!active_) return Fail(err, ERR_NOT_FOUND);
  StringComparer<SpanText> comparer(Flags());
  for (int tries = 0; tries < kPositionsPerStep; ++tries) {
    const bool in_unit = unit_ >= 0 && unit_ < units_.Size() && pos_ >= units_[unit_].start &&
                         pos_ < units_[unit_].end && pos_ < text_.Size();
    if (!in_unit) {
      if (!NextUnit(err)) {
        active_ = false;
        if (!*err) *err = ERR_NOT_FOUND;
        return;
      }
      continue;
    }
    const SpanText text{text_.Data(), text_.Size()};
    const int32_t at = pos_;
    pos_ += up_ ? -1 : 1;
    if (comparer.Compare(text, at, Text(), TextLength())) {
      HwpFindBlock block;
      block.para = units_[unit_].para;
      block.start = at;
      block.end = comparer.MatchEnd();
      block.page = page_;
      viewer_->SetFindBlock(block);
      *err = ERR_FOUND;
      return;
    }
  }
  *err = ERR_CONTINUE;
}

}  // namespace zq
