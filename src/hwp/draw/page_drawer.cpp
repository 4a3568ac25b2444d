#include "hwp/draw/page_drawer.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/limits.h"

#include "framework/jobs/align_progress.h"
#include "framework/jobs/slice_clock.h"
#include "framework/viewer/viewer.h"
#include "graphics/geometry/path.h"
#include "hwp/draw/paint.h"
#include "hwp/draw/para_drawer.h"
#include "hwp/draw/shape_drawer.h"
#include "hwp/draw/table_drawer.h"
#include "hwp/layout/measure.h"
#include "hwp/layout/objects.h"
#include "hwp/layout/pages.h"
#include "hwp/layout/para_align.h"
#include "hwp/layout/units.h"
#include "hwp/model/sections.h"
#include "hwp/model/table.h"

namespace zq {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

/// Page-number positions: where the number stands on the page.
enum NumberPlace {
  kNoNumber = 0,
  kTopLeft = 1,
  kTopCentre = 2,
  kTopRight = 3,
  kBottomLeft = 4,
  kBottomCentre = 5,
  kBottomRight = 6,
  kOutsideTop = 7,
  kOutsideBottom = 8,
  kInsideTop = 9,
  kInsideBottom = 10,
};

enum PhaseKind { kObjects, kTables, kBorders, kLines, kPageBorder, kRules, kNumber };
/// One layer of the page: what is drawn, of which list (body: the body and its notes), and for
/// objects whether those behind the text or the others.
struct Phase {
  PhaseKind kind;
  HwpLayer layer = HwpLayer::kBody;
  bool behind = false;
};
/// The page from the back: the master page, the page border, header, footer and body, each list
/// with its objects behind its text, its paragraph borders and fills, its tables (which stand in
/// those paragraphs, so over their fills), its lines (the body's followed by the rules of its
/// columns and notes) and its other objects; then the page number.
constexpr std::array<Phase, 23> kPhases = {{
    {kObjects, HwpLayer::kMaster, true},
    {kBorders, HwpLayer::kMaster},
    {kTables, HwpLayer::kMaster},
    {kLines, HwpLayer::kMaster},
    {kObjects, HwpLayer::kMaster, false},
    {kPageBorder},
    {kObjects, HwpLayer::kHeader, true},
    {kBorders, HwpLayer::kHeader},
    {kTables, HwpLayer::kHeader},
    {kLines, HwpLayer::kHeader},
    {kObjects, HwpLayer::kHeader, false},
    {kObjects, HwpLayer::kFooter, true},
    {kBorders, HwpLayer::kFooter},
    {kTables, HwpLayer::kFooter},
    {kLines, HwpLayer::kFooter},
    {kObjects, HwpLayer::kFooter, false},
    {kObjects, HwpLayer::kBody, true},
    {kBorders, HwpLayer::kBody},
    {kTables, HwpLayer::kBody},
    {kLines, HwpLayer::kBody},
    {kRules},
    {kObjects, HwpLayer::kBody, false},
    {kNumber},
}};

/// Draws one page, layer by layer; each call draws until the job's step time is spent.
class HwpPageNode final : public _DRAW_Hcy, public HwpShapeHost, public HwpCellObjects {
 public:
  void destruct() override {
    DeleteHcy(shape_);
    shape_ = nullptr;
    _DRAW_Hcy::destruct();
  }

  // ---- HwpCellObjects
  void DrawCellObjects(_DC* dc, const _HWP_PARA_LISTS* cell, bool behind, int* err) override {
    *err = ERR_OK;
    for (int i = 0; i < cell_of_.Size() && !*err; ++i)
      if (cell && cell_of_[i] == cell && page_->objects[i].behind == behind)
        DrawShape(dc, page_->objects[i], err);
  }

  // ---- HwpShapeHost
  _VIEWER* Viewer() const override { return viewer_; }
  _DRAW_Hcy* TextBoxDrawer(_HWP_PARA_LISTS* box, const HwpTextBoxFrame& frame, int* err) override {
    return Make<BoxText>(app(), err, this, box, frame).release();
  }

  void Construct(_VIEWER* viewer, const _HWP_DocInfo* info, int page, const HwpFindMark& mark, int* err) {
    viewer_ = viewer;
    info_ = info;
    page_number_ = page;
    lines_.Bind(viewer, info, err);
    lines_.SetFindMark(mark);
  }

  _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override {
    *err = ERR_OK;
    // The device's own font engine belongs to this drawing; the viewer's is shared and guarded.
    std::optional<Lock> hold;
    if (!dc->FontLib()) hold.emplace(viewer_->FontMutex());
    if (!page_) {
      page_ = static_cast<const _HWP_PAGE*>(viewer_->GetPage(page_number_));
      if (!page_) return End(dc, err, ERR_OK);
      Paper(dc, err);
      if (*err) return End(dc, err, *err);
      // Nothing of the page is drawn outside it, whatever its objects' offsets say.
      clip_ = dc->InsertClip(page_->left, page_->top, page_->width, page_->height, err);
      if (!*err) FindCellObjects(err);
      if (*err) return End(dc, err, *err);
    }
    SliceTimer slice;
    slice.Start();
    while (phase_ < static_cast<int>(kPhases.size())) {
      if (!Step(dc, err)) {
        ++phase_;
        index_ = 0;
      }
      if (*err) return End(dc, err, *err);
      ++*counter;
      if (slice.Over(static_cast<uint32_t>(_DRAW_PROGRESS::kStepMillis))) {
        *counter = _ALIGN_PROGRESS::kWorkPerCall;
        return Fail(err, ERR_CONTINUE, this);
      }
    }
    return End(dc, err, ERR_OK);
  }

 private:
  /// Whether what stands in list `have` is drawn with list `want`; notes go with the body.
  static bool InLayer(HwpLayer have, HwpLayer want) {
    return have == want || (want == HwpLayer::kBody && have == HwpLayer::kNote);
  }

  /// The first line at or after `from` of `layer`; the line count when none is left.
  int NextLineOf(int from, HwpLayer layer) const {
    while (from < page_->lines.Size() && !InLayer(page_->lines[from].layer, layer)) ++from;
    return from;
  }

  /// Draws the next piece of the current phase; false when the phase is done.
  bool Step(_DC* dc, int* err) {
    const Phase& phase = kPhases[phase_];
    switch (phase.kind) {
      case kObjects:
        return NextObject(dc, phase.layer, phase.behind, err);
      case kTables:
        // A cell at a time, so that the slice may end inside a long table.
        while (index_ < page_->tables.Size() && !InLayer(page_->tables[index_].layer, phase.layer)) ++index_;
        if (index_ >= page_->tables.Size()) return false;
        DrawTable(dc, page_->tables[index_], err);
        if (cell_ < 0) {
          ++index_;
          cell_ = 0;
        }
        return true;
      case kBorders:
        index_ = NextLineOf(index_, phase.layer);
        if (index_ >= page_->lines.Size()) return false;
        index_ = ParagraphBorder(dc, index_, err);
        return true;
      case kLines:
        index_ = NextLineOf(index_, phase.layer);
        if (index_ >= page_->lines.Size()) return false;
        DrawPlacedLine(dc, page_->lines[index_++], err);
        return true;
      case kPageBorder:
        PageBorder(dc, err);
        return false;
      case kRules:
        for (const HwpPlacedRule& rule : page_->rules) {
          const int32_t x = page_->left + rule.x, y = page_->top + rule.y;
          HwpDrawLine(dc, x, y, rule.vertical ? x : x + rule.length, rule.vertical ? y + rule.length : y,
                      rule.line, err);
          if (*err) return false;
        }
        return false;
      case kNumber:
        PageNumber(dc, err);
        return false;
    }
    return false;
  }

  void Paper(_DC* dc, int* err) {
    Ref<_PATH> path = _PATH::New(app(), err);
    if (*err) return;
    path->MoveTo(page_->left, page_->top, err);
    path->LineTo(page_->left + page_->width, page_->top, err);
    path->LineTo(page_->left + page_->width, page_->top + page_->height, err);
    path->LineTo(page_->left, page_->top + page_->height, err);
    path->Close(err);
    if (*err) return;
    dc->SetSolidPalette(kWhite, 0);
    dc->CleanPage(path.get(), 0, 0, err);
    if (*err) return;
    // The background covers the paper; the master page and the border stand on it.
    const HwpBorderFill* background = info_ ? info_->BorderFillAt(page_->background_fill) : nullptr;
    HwpDrawBorder(dc, viewer_, background, page_->left, page_->top, page_->width, page_->height, true, false,
                  err);
  }

  /// The page border: around the paper inset by its gaps, or around the text widened by them.
  void PageBorder(_DC* dc, int* err) {
    const HwpBorderFill* border = info_ ? info_->BorderFillAt(page_->border_fill) : nullptr;
    if (!border) return;
    const int32_t* gap = page_->border_gap;
    int32_t x = page_->text_left - gap[0], y = page_->text_top - gap[2];
    int32_t w = page_->text_width + gap[0] + gap[1], h = page_->text_height + gap[2] + gap[3];
    if (page_->border_from_paper) {
      x = gap[0];
      y = gap[2];
      w = page_->width - gap[0] - gap[1];
      h = page_->height - gap[2] - gap[3];
    }
    HwpDrawBorder(dc, viewer_, border, page_->left + x, page_->top + y, w, h, false, true, err);
  }

  /// A shape's text box, drawn in one step when the shape drawer comes to it.
  class BoxText final : public _DRAW_Hcy {
   public:
    void Construct(HwpPageNode* page, const _HWP_PARA_LISTS* box, const HwpTextBoxFrame& frame, int* err) {
      *err = ERR_OK;
      page_ = page, box_ = box, frame_ = frame;
    }
    _DRAW_Hcy* DoDraw(_DC* dc, int* counter, int* err) override {
      ++*counter;
      page_->DrawBoxArea(dc, box_, frame_, err);
      _DRAW_Hcy* parent = Parent();
      Release();
      return parent;
    }

   private:
    HwpPageNode* page_ = nullptr;
    const _HWP_PARA_LISTS* box_ = nullptr;
    HwpTextBoxFrame frame_;
  };

  /// Notes which placed objects stand in the cells of the page's tables: their tables draw them
  /// with the cells, under the cell's clip, behind-text ones over the cell's fill.
  void FindCellObjects(int* err) {
    cell_of_.SetApp(app());
    cell_of_.Resize(page_->objects.Size(), err);
    if (*err) return;
    std::fill(cell_of_.begin(), cell_of_.end(), nullptr);
    for (const HwpPlacedTable& placed : page_->tables)
      if (placed.layout) NoteCellObjects(*placed.layout, 0);
  }

  void NoteCellObjects(const _HWP_TABLE_LAYOUT& layout, int depth) {
    if (depth > limits::kHwpListDepth) return;
    for (const HwpCellBox& cell : layout.cells)
      for (const _HWP_PARA* p = cell.list ? cell.list->First() : nullptr; p; p = p->Next()) {
        const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
        for (const _HWP_PARA_LINE* line = laid ? laid->FirstLine() : nullptr; line; line = line->Next())
          for (const _HWP_P_L_ITEM* it = line->FirstItem(); it; it = it->Next()) {
            if (it->Type() != kLineItemTable && it->Type() != kLineItemDrawing) continue;
            const _HWP_SPCH_OBJECT* object = static_cast<const _HWP_P_L_ITEM_OBJ*>(it)->object;
            if (it->Type() == kLineItemTable) {
              if (const _HWP_TABLE_LAYOUT* inner =
                      _HWP_TABLE_LAYOUT::Of(static_cast<const _HWP_TABLE*>(object)))
                NoteCellObjects(*inner, depth + 1);
              continue;
            }
            for (int i = 0; i < page_->objects.Size(); ++i)
              if (page_->objects[i].object == object) cell_of_[i] = cell.list;
          }
      }
  }

  /// The next step of the objects behind or before the text: a shape, a member of a group or a
  /// text box, each in a step of its own, so that a later member covers an earlier one's text.
  bool NextObject(_DC* dc, HwpLayer layer, bool behind, int* err) {
    if (shape_) {
      StepShape(dc, err);
      return true;
    }
    while (index_ < page_->objects.Size()) {
      const HwpPlacedObject& object = page_->objects[index_++];
      if (object.behind != behind || !InLayer(object.layer, layer) ||
          (index_ - 1 < cell_of_.Size() && cell_of_[index_ - 1]))
        continue;
      shape_ = StartShape(object, err);
      if (!*err && shape_) StepShape(dc, err);
      return true;
    }
    return false;
  }

  /// The drawer of a placed drawing object; null for other objects.
  _DRAW_Hcy* StartShape(const HwpPlacedObject& placed, int* err) {
    *err = ERR_OK;
    if (placed.object->Id() != kCtrlDrawing || !placed.object->body) return nullptr;
    const auto* item = static_cast<const _HWP_DRAWING_ITEM*>(placed.object->body.get());
    Owned<_HWP_Shape_Drawer> node =
        _HWP_Shape_Drawer::New(app(), this, item, page_->left + placed.x, page_->top + placed.y, err);
    if (*err) return nullptr;
    node->SetObjectBox(placed.width, placed.height);
    return node.release();
  }

  void StepShape(_DC* dc, int* err) {
    int counter = 0;
    shape_ = shape_->DoDraw(dc, &counter, err);
    if (*err == ERR_CONTINUE) *err = ERR_OK;
    if (!*err) return;
    DeleteHcy(shape_);
    shape_ = nullptr;
  }

  /// A drawing object whole, for the objects standing in a text box's or cell's lines.
  void DrawShape(_DC* dc, const HwpPlacedObject& placed, int* err) {
    _DRAW_Hcy* at = StartShape(placed, err);
    while (at && !*err) {
      int counter = 0;
      at = at->DoDraw(dc, &counter, err);
      if (*err == ERR_CONTINUE) *err = ERR_OK;
    }
    if (*err) DeleteHcy(at);
  }

  /// A text box's paragraphs in its text area `frame`, aligned across their lines as the list
  /// properties say (bits 5-6: top, centre, bottom).
  void DrawBoxArea(_DC* dc, const _HWP_PARA_LISTS* box, const HwpTextBoxFrame& frame, int* err) {
    *err = ERR_OK;
    if (!box) return;
    int64_t content = 0;
    for (const _HWP_PARA* p = box->First(); p; p = p->Next())
      if (const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p)) content += laid->height;
    const int type = HwpWidthType(box->TextDirection());
    // Vertical text stacks its lines from the box's right edge; the alignment moves them left.
    const bool vertical = HwpIsVerticalType(type);
    const int64_t room = std::max<int64_t>(0, (vertical ? frame.width : frame.height) - content);
    const int32_t shift = static_cast<int32_t>(frame.valign == 1 ? room / 2 : frame.valign == 2 ? room : 0);
    if (vertical)
      return DrawVerticalParagraphs(dc, box->First(), frame.x, frame.x + frame.width - shift, frame.y, type,
                                    err);
    DrawParagraphs(dc, box->First(), frame.x, frame.y + shift, err);
  }

  /// A list of laid-out vertical paragraphs from the right edge `right` leftwards, down from `top`,
  /// with the tables and drawings that stand in it. `left` is the box's left edge, from which
  /// objects before or behind the text take their offsets.
  void DrawVerticalParagraphs(_DC* dc, const _HWP_PARA* first, int32_t left, int32_t right, int32_t top,
                              int type, int* err) {
    for (const _HWP_PARA* p = first; p && !*err; p = p->Next()) {
      const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
      if (!laid) continue;
      for (const _HWP_PARA_LINE* line = laid->FirstLine(); line && !*err; line = line->Next()) {
        const int32_t line_right = right - line->y;
        if (HwpIsBlockLine(line)) {
          // Across the line the object takes its width (the item's height), along it its height.
          const auto* it = static_cast<const _HWP_P_L_ITEM_OBJ*>(line->FirstItem());
          DrawListObject(dc, it, line_right - it->y - it->height, top + it->x, err);
          continue;
        }
        lines_.DrawVerticalLine(dc, p, line, line_right, top, type, page_->shown_number, err);
        for (const _HWP_P_L_ITEM* it = line->FirstItem(); it && !*err; it = it->Next()) {
          if (it->Type() != kLineItemTable && it->Type() != kLineItemDrawing) continue;
          const auto* item = static_cast<const _HWP_P_L_ITEM_OBJ*>(it);
          const HwpObjectPlacement& place = item->object->place;
          if (HwpIsInline(place)) {
            DrawListObject(dc, item, HwpVerticalObjectX(line, line_right, type, item->height),
                           top + item->x + static_cast<int32_t>(item->extra), err);
          } else {
            DrawListObject(dc, item, left + HwpToDoc(place.x), top + HwpToDoc(place.y), err);
          }
        }
      }
      right -= laid->height;
    }
  }

  /// A list of laid-out paragraphs from (x, y), with the tables that stand in it.
  void DrawParagraphs(_DC* dc, const _HWP_PARA* first, int32_t x, int32_t y, int* err) {
    for (const _HWP_PARA* p = first; p && !*err; p = p->Next()) {
      const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(p);
      if (!laid) continue;
      for (const _HWP_PARA_LINE* line = laid->FirstLine(); line && !*err; line = line->Next()) {
        if (HwpIsBlockLine(line)) {
          const auto* it = static_cast<const _HWP_P_L_ITEM_OBJ*>(line->FirstItem());
          DrawListObject(dc, it, x + it->x, y + line->y + it->y, err);
          continue;
        }
        lines_.DrawLine(dc, p, line, x, y + line->y, page_->shown_number, err);
        // Tables and drawings standing in the line like characters.
        for (const _HWP_P_L_ITEM* it = line->FirstItem(); it && !*err; it = it->Next()) {
          if (it->Type() != kLineItemTable && it->Type() != kLineItemDrawing) continue;
          const auto* item = static_cast<const _HWP_P_L_ITEM_OBJ*>(it);
          const HwpObjectPlacement& place = item->object->place;
          if (HwpIsInline(place)) {
            DrawListObject(dc, item, ClampToInt(int64_t{x} + item->x),
                           ClampToInt(int64_t{y} + line->y + line->baseline - HwpObjectAscent(item->height)),
                           err);
          } else {
            // A box has no page of its own: an object behind or before its text stands at its
            // offsets from the box's left and from its paragraph's top.
            DrawListObject(dc, item, x + HwpToDoc(place.x), y + HwpToDoc(place.y), err);
          }
        }
      }
      y += laid->height;
    }
  }

  /// A table or drawing of a text box's lines with its top-left corner at (x, y).
  void DrawListObject(_DC* dc, const _HWP_P_L_ITEM_OBJ* item, int32_t x, int32_t y, int* err) {
    if (item->Type() == kLineItemTable) {
      const auto* table = static_cast<const _HWP_TABLE*>(item->object);
      if (const _HWP_TABLE_LAYOUT* layout = _HWP_TABLE_LAYOUT::Of(table))
        HwpDrawTable(dc, lines_, info_, table, *layout, x, y, 0, layout->height, page_->shown_number, 1, err);
      return;
    }
    if (item->Type() != kLineItemDrawing || box_depth_ >= limits::kHwpListDepth) return;
    const HwpObjectBox box = HwpObjectBoxOf(item->object->place);
    HwpPlacedObject placed;
    placed.object = item->object;
    placed.x = x - page_->left;
    placed.y = y - page_->top;
    placed.width = box.width;
    placed.height = box.height;
    ++box_depth_;
    DrawShape(dc, placed, err);
    --box_depth_;
  }

  /// The border and fill of the paragraph whose lines start at placed line `from`, over the part
  /// of it on this page and column; a part cut by a column or page has no border at the cut. The
  /// box spans the column widened by the gaps and the whole paragraph with its spacing; the gaps
  /// keep their sides on the page, so a vertical paragraph, whose lines stack leftwards, takes
  /// its left and right gaps across its lines and its top and bottom ones along them.
  /// Answers the index after that part.
  int ParagraphBorder(_DC* dc, int from, int* err) {
    const HwpPlacedLine& first = page_->lines[from];
    int to = from + 1;
    while (to < page_->lines.Size() && page_->lines[to].para == first.para && page_->lines[to].x == first.x &&
           page_->lines[to].layer == first.layer)
      ++to;
    const _HWP_PARA_LAYOUT* laid = _HWP_PARA_LAYOUT::Of(first.para);
    const HwpParaShape* shape = info_ ? info_->ParaShapeAt(first.para->ParaShapeId(*info_)) : nullptr;
    const HwpBorderFill* border = shape && laid ? info_->BorderFillAt(shape->border_fill) : nullptr;
    if (!border) return to;
    const HwpPlacedLine& last = page_->lines[to - 1];
    const bool opens = first.line.get() == laid->FirstLine(), closes = last.line.get() == laid->LastLine();
    const int32_t gap_left = HwpToDoc(shape->gap_left), gap_right = HwpToDoc(shape->gap_right);
    const int32_t gap_top = HwpToDoc(shape->gap_top), gap_bottom = HwpToDoc(shape->gap_bottom);
    // The part's box, and the whole paragraph's for a gradient or picture, which runs over the
    // whole paragraph so that its parts on two pages or columns join up.
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    HwpBox whole;
    bool drawn[4] = {true, true, opens, closes};  // left, right, top, bottom
    if (first.IsVertical()) {
      // The paragraph's right edge is where its first line starts, its left edge its height on.
      const int32_t right = page_->left + first.y;
      x1 = opens ? right + gap_right : right - first.line->y;
      x0 = closes ? page_->left + last.y - laid->height - gap_left
                  : page_->left + last.y - last.line->y - last.line->height;
      y0 = page_->top + first.x - gap_top;
      y1 = page_->top + first.x + laid->width + gap_bottom;
      whole = {right - laid->height - gap_left, y0, laid->height + gap_left + gap_right, y1 - y0};
      drawn[0] = closes;
      drawn[1] = opens;
      drawn[2] = drawn[3] = true;
    } else {
      x0 = page_->left + first.x - gap_left;
      x1 = page_->left + first.x + laid->width + gap_right;
      y0 = opens ? page_->top + first.y - gap_top : page_->top + first.y + first.line->y;
      y1 = closes ? page_->top + last.y + laid->height + gap_bottom
                  : page_->top + last.y + last.line->y + last.line->height;
      whole = {x0, page_->top + first.y - gap_top, x1 - x0, laid->height + gap_top + gap_bottom};
    }
    HwpDrawBorder(dc, viewer_, border, x0, y0, x1 - x0, y1 - y0, true, false, err, &whole);
    const int32_t sides[4][4] = {{x0, y0, x0, y1}, {x1, y0, x1, y1}, {x0, y0, x1, y0}, {x0, y1, x1, y1}};
    for (int side = 0; side < 4 && !*err; ++side)
      if (drawn[side])
        HwpDrawLine(dc, sides[side][0], sides[side][1], sides[side][2], sides[side][3], border->sides[side],
                    err);
    return to;
  }

  void DrawTable(_DC* dc, const HwpPlacedTable& placed, int* err) {
    HwpDrawTableStep(dc, lines_, info_, placed.table, *placed.layout, page_->left + placed.x,
                     page_->top + placed.y, placed.from, placed.to, page_->shown_number, 0, &cell_, err,
                     this);
  }

  void DrawPlacedLine(_DC* dc, const HwpPlacedLine& placed, int* err) {
    if (placed.IsVertical())
      return lines_.DrawVerticalLine(dc, placed.para, placed.line.get(),
                                     page_->left + placed.y - placed.line->y, page_->top + placed.x,
                                     placed.width_type, page_->shown_number, err);
    lines_.DrawLine(dc, placed.para, placed.line.get(), page_->left + placed.x,
                    page_->top + placed.y + placed.line->y, page_->shown_number, err);
  }

  void PageNumber(_DC* dc, int* err) {
    const _HWP_SPCH_NUMBER* pos = page_->number_pos;
    if (!pos) return;
    // Position 0 is the authoring program's "no page number": it shows none. Those past the last
    // named one stand at the top left, as position 1 does.
    if (pos->Position() == kNoNumber) return;
    const int place = pos->Position() > kInsideBottom ? kTopLeft : pos->Position();
    Ref<_STRING> text = pos->PageNumberText(page_->shown_number, err);
    if (*err || !text) return;
    uint16_t units[80];
    const int n = std::min(text->Length(), 80);
    for (int i = 0; i < n; ++i) units[i] = static_cast<uint16_t>(text->GetAt(i));
    const bool odd = page_->shown_number % 2 == 1;
    const bool top = place <= kTopRight || place == kOutsideTop || place == kInsideTop;
    int side = 1;  // 0 left, 1 centre, 2 right
    if (place == kTopLeft || place == kBottomLeft) side = 0;
    if (place == kTopRight || place == kBottomRight) side = 2;
    if (place >= kOutsideTop) side = (place == kOutsideTop || place == kOutsideBottom) == odd ? 2 : 0;
    // Page numbers are written in the document's page-number style.
    const int32_t shape = info_ ? info_->StyleCharShape(u"Page Number") : -1;
    const HwpFontMetric m = HwpMeasure::MetricOf(info_ ? info_->CharShapeAt(shape) : nullptr);
    const float width = lines_.Width(dc, units, n, shape, 100, err);
    if (*err) return;
    float x = static_cast<float>(page_->number_left);
    if (side == 1) x += (static_cast<float>(page_->number_width) - width) / 2;
    if (side == 2) x += static_cast<float>(page_->number_width) - width;
    const int32_t y =
        top ? page_->header_y + m.ascent : page_->footer_y + page_->footer_height - m.size + m.ascent;
    lines_.DrawUnits(dc, units, n, static_cast<float>(page_->left) + x, page_->top + y, shape, err);
  }

  _DRAW_Hcy* End(_DC* dc, int* err, int status) {
    DeleteHcy(shape_);
    shape_ = nullptr;
    if (clip_ >= 0) dc->ReleaseClip(clip_);
    clip_ = -1;
    *err = status;
    _DRAW_Hcy* parent = Parent();
    Release();
    return status == ERR_OK ? parent : nullptr;
  }

  _VIEWER* viewer_ = nullptr;
  int box_depth_ = 0;  // text boxes drawn inside text boxes
  const _HWP_DocInfo* info_ = nullptr;
  HwpLineDrawer lines_;
  int page_number_ = 1;
  const _HWP_PAGE* page_ = nullptr;
  int phase_ = 0;
  int index_ = 0;
  int cell_ = 0;                           // the next cell of the table being drawn, -1 when it is done
  int clip_ = -1;                          // the level of the page's clip while it is pushed
  _DRAW_Hcy* shape_ = nullptr;             // the object of the current phase being drawn, step by step
  Array<const _HWP_PARA_LISTS*> cell_of_;  // per placed object, the cell it stands in, or null
};

}  // namespace

void _HWP_DRAW_PROGRESS::Construct(_DC* dc, _VIEWER* viewer, const _HWP_DocInfo* info,
                                   const HwpFindMark* mark, int* err) {
  _DRAW_PROGRESS::Construct(viewer, dc, err);
  info_ = info;
  mark_ = mark;
}

void _HWP_DRAW_PROGRESS::DoStart(int* err) {
  DoEnd();
  // A landscape page shown upright is drawn on a turned device.
  if (rotated) {
    StartPortrait(err);
    if (*err) return;
  }
  _DRAW_PROGRESS::DoStart(err);
  if (*err) return;
  _DC* dc = DeviceDC();
  dc->SetDeviceZoom(zoom > 0 ? zoom : Viewer()->Zoom(), err);
  if (*err) return;
  ApplyZoomAndOrigin(dc, err);
  if (*err) return;
  ApplyClip(dc, err);
  if (*err) return;
  const int number = page > 0 ? page : Viewer()->CurrentPage();
  Owned<HwpPageNode> root =
      Make<HwpPageNode>(app(), err, Viewer(), info_, number, mark_ ? *mark_ : HwpFindMark());
  if (*err) return;
  SetRoot(root.release());
}

}  // namespace zq
