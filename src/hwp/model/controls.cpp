/*
 * Turns control ids into paragraph items, answers a few questions the items can't settle from one
 * field, and deep-copies them. `NewHwpControl` picks a maker from a table by id, then stamps the
 * id and text range on the new item. The `CopyOwn` methods each copy the members of their own
 * class: plain values by assignment, nested lists and strings through `CloneList` and `CloneText`.
 * `RubyShape` reaches outside its item and may append to the document's character shape table.
 * Failures travel through `err`, which callers must test before using a result.
 */
#include "hwp/model/controls.h"

#include "base/numbers/std_lib.h"
#include "hwp/model/doc_info.h"
#include "hwp/model/drawing.h"
#include "hwp/model/table.h"

namespace zq {
namespace {

Ref<_STRING> CloneText(const Ref<_STRING>& text, int* err) { return text ? text->Clone(err) : nullptr; }

// A null list gives a null copy and leaves `err` alone, so an item without nested text needs no
// test at the call.
Ref<_HWP_PARA_LISTS> CloneList(const Ref<_HWP_PARA_LISTS>& list, int* err) {
  return list ? list->Clone(err) : nullptr;
}

// Gives each class a maker of one signature, with the result held as the common base, so that one
// table can hold them all.
template <class T>
Ref<_HWP_SPCH_COMPLEX> MakeControl(void* app, int* err) {
  return Make<T>(app, err);
}

struct ControlClass {
  uint32_t id;
  Ref<_HWP_SPCH_COMPLEX> (*make)(void*, int*);
};

// Several ids share a class and are told apart later by the kept id: header and footer, footnote
// and endnote, the five number controls. An id missing here still gets an item, of the plain base
// class.
constexpr ControlClass kControlClasses[] = {
    {kCtrlSection, MakeControl<_HWP_SPCH_SEC>},
    {kCtrlColumn, MakeControl<_HWP_SPCH_COLUMN>},
    {kCtrlHeader, MakeControl<_HWP_SPCH_HEADER>},
    {kCtrlFooter, MakeControl<_HWP_SPCH_HEADER>},
    {kCtrlFootnote, MakeControl<_HWP_SPCH_FOOTNOTE>},
    {kCtrlEndnote, MakeControl<_HWP_SPCH_FOOTNOTE>},
    {kCtrlAutoNumber, MakeControl<_HWP_SPCH_NUMBER>},
    {kCtrlNewNumber, MakeControl<_HWP_SPCH_NUMBER>},
    {kCtrlPageNumber, MakeControl<_HWP_SPCH_NUMBER>},
    {kCtrlPageHiding, MakeControl<_HWP_SPCH_NUMBER>},
    {kCtrlPageNumberPos, MakeControl<_HWP_SPCH_NUMBER>},
    {kCtrlRuby, MakeControl<_HWP_SPCH_DUTMAL>},
    {kCtrlCompose, MakeControl<_HWP_SPCH_DUTMAL>},
    {kCtrlDrawing, MakeControl<_HWP_SPCH_OBJECT>},
    {kCtrlTable, MakeControl<_HWP_TABLE>},
    {kCtrlEquation, MakeControl<_HWP_SPCH_OBJECT>},
    {HwpCtrlId("%unk"), MakeControl<_HWP_SPCH_FIELD>},
    {HwpCtrlId("%dte"), MakeControl<_HWP_SPCH_FIELD>},
    {HwpCtrlId("%ddt"), MakeControl<_HWP_SPCH_FIELD>},
    {HwpCtrlId("%pat"), MakeControl<_HWP_SPCH_FIELD>},
    {HwpCtrlId("%bmk"), MakeControl<_HWP_SPCH_FIELD>},
    {HwpCtrlId("%mmg"), MakeControl<_HWP_SPCH_FIELD>},
    {HwpCtrlId("%fmu"), MakeControl<_HWP_SPCH_FIELD>},
    {HwpCtrlId("%hlk"), MakeControl<_HWP_SPCH_FIELD>},
    {HwpCtrlId("%clk"), MakeControl<_HWP_SPCH_FIELD>},
    {HwpCtrlId("%smr"), MakeControl<_HWP_SPCH_FIELD>},
    {HwpCtrlId("%usr"), MakeControl<_HWP_SPCH_FIELD>},
};

}  // namespace

Ref<_HWP_SPCH_COMPLEX> NewHwpControl(void* app, uint32_t id, int32_t shape, int32_t start, int32_t end,
                                     int* err) {
  // The fallback maker stands unless an entry matches. The walk has no early exit, so the last of
  // two entries with one id would win; the ids must stay distinct.
  Ref<_HWP_SPCH_COMPLEX> (*make)(void*, int*) = MakeControl<_HWP_SPCH_COMPLEX>;
  for (const ControlClass& c : kControlClasses)
    if (c.id == id) make = c.make;
  Ref<_HWP_SPCH_COMPLEX> control = make(app, err);
  if (*err) return nullptr;
  // The id must be set before the item is used: the `Type()` of shared classes answers it, and
  // `IsEndnote` compares it.
  control->SetId(id);
  control->SetRange(shape, start, end);
  return control;
}

Ref<_STRING> _HWP_SPCH_NUMBER::PageNumberText(int page, int* err) const {
  constexpr int kRoom = 72;
  uint16_t units[kRoom];
  // A zero prefix or suffix falls back to `dash`, and a zero `dash` writes nothing. With '-' as
  // dash, no prefix or suffix and shape 128, page 3 gives "-", U+2021, "-", so n is 3.
  const int n = HwpNumberText(NumberShape(), page, user_symbol, prefix ? prefix : dash,
                              suffix ? suffix : dash, units, kRoom);
  Ref<_STRING> text = _STRING::New(app(), _TEXT_STR::kUnicode, err);
  if (*err) return nullptr;
  text->SetSize(n, err);
  // `err` is tested before each unit, so a failed append ends the loop and the partial string is
  // dropped below.
  for (int i = 0; i < n && !*err; ++i) text->Add(units[i], err);
  if (*err) return nullptr;
  return text;
}

int32_t _HWP_SPCH_DUTMAL::RubyShape(_HWP_DocInfo* info, int* err) const {
  const HwpCharShape* own = info->CharShapeAt(CharShape());
  const int percent = RubyPercent();
  // A shape index outside the table is handed back unchanged rather than reported as an error.
  if (!own || percent == 100) return CharShape();
  // Works on a copy: the table entry may be shared by other text and must keep its size, and the
  // array holding it may grow during interning.
  HwpCharShape scaled = *own;
  // The product is taken in 64 bits because 500 percent of a size above 4294967 would overflow 32.
  // A size of 1000 at 50 percent gives 500.
  scaled.base_size = static_cast<int32_t>(int64_t{own->base_size} * percent / 100);
  return info->InternCharShape(scaled, err);
}

// Page 3 reads `borders[kOdd]`; if its `border_fill` is 0, the answer is `borders[kBoth]`, even
// when that one has no fill either. The reference lives as long as the section.
const HwpPageBorder& _HWP_SPCH_SEC::Border(int page_number) const {
  const HwpPageBorder& own = borders[page_number % 2 ? kOdd : kEven];
  return own.border_fill ? own : borders[kBoth];
}

// Bit 3 hides the border on all pages, bit 8 on all but page 1. With bit 8 alone, page 1 keeps its
// border and page 2 loses it.
bool _HWP_SPCH_SEC::HideBorder(int page_number) const {
  return (properties & (1u << 3)) || ((properties & (1u << 8)) && page_number != 1);
}

// Same rule as for the border, with bit 4 for all pages and bit 9 for all but page 1.
bool _HWP_SPCH_SEC::HideBackground(int page_number) const {
  return (properties & (1u << 4)) || ((properties & (1u << 9)) && page_number != 1);
}

void _HWP_SPCH_SEC::CopyOwn(_HWP_SPCH_SEC* copy, int* err) const {
  copy->properties = properties;
  copy->column_gap = column_gap;
  copy->vertical_grid = vertical_grid;
  copy->horizontal_grid = horizontal_grid;
  copy->tab_interval = tab_interval;
  copy->outline_numbering = outline_numbering;
  copy->start_page = start_page;
  copy->start_picture = start_picture;
  copy->start_table = start_table;
  copy->start_equation = start_equation;
  copy->direction = direction;
  copy->page = page;
  copy->footnote = footnote;
  copy->endnote = endnote;
  for (int i = 0; i < 3; ++i) copy->borders[i] = borders[i];
  // Masters are cloned, not shared, so changing one section's master text leaves the other's
  // alone. The first failure ends the loop.
  for (int i = 0; i < 3 && !*err; ++i) copy->masters[i] = CloneList(masters[i], err);
}

void _HWP_SPCH_COLUMN::CopyOwn(_HWP_SPCH_COLUMN* copy, int* err) const {
  copy->properties = properties;
  copy->gap = gap;
  copy->line_kind = line_kind;
  copy->line_width = line_width;
  copy->line_colour = line_colour;
  copy->widths.SetApp(app());
  copy->gaps.SetApp(app());
  copy->widths.Append(widths.Span(), err);
  if (!*err) copy->gaps.Append(gaps.Span(), err);
}

void _HWP_SPCH_LISTED::CopyOwn(_HWP_SPCH_LISTED* copy, int* err) const {
  copy->properties = properties;
  copy->list = CloneList(list, err);
}

// `shown` goes along too, so a copy carries the number layout gave the original until it is set
// anew.
void _HWP_SPCH_FOOTNOTE::CopyOwn(_HWP_SPCH_FOOTNOTE* copy, int*) const {
  copy->number = number;
  copy->shown = shown;
  copy->user_symbol = user_symbol;
  copy->prefix = prefix;
  copy->suffix = suffix;
}

void _HWP_SPCH_NUMBER::CopyOwn(_HWP_SPCH_NUMBER* copy, int*) const {
  copy->properties = properties;
  copy->number = number;
  copy->user_symbol = user_symbol;
  copy->prefix = prefix;
  copy->suffix = suffix;
  copy->dash = dash;
}

void _HWP_SPCH_FIELD::CopyOwn(_HWP_SPCH_FIELD* copy, int* err) const {
  copy->properties = properties;
  copy->more_properties = more_properties;
  copy->field_id = field_id;
  copy->command = CloneText(command, err);
}

void _HWP_SPCH_DUTMAL::CopyOwn(_HWP_SPCH_DUTMAL* copy, int* err) const {
  copy->position = position;
  copy->option = option;
  copy->alignment = alignment;
  copy->ratio = ratio;
  copy->style = style;
  copy->text = CloneText(text, err);
  if (!*err) copy->ruby = CloneText(ruby, err);
}

void _HWP_SPCH_OBJECT::CopyOwn(_HWP_SPCH_OBJECT* copy, int* err) const {
  copy->place = place;
  // The body is shared at first; only a drawing control replaces it with a clone below. That cast
  // relies on the body of 'gso ' being a `_HWP_DRAWING_ITEM`, so nothing else may be stored there.
  copy->body = body;
  // A drawing's text boxes take their own lines in each copy.
  if (Id() == kCtrlDrawing && body)
    copy->body = static_cast<const _HWP_DRAWING_ITEM*>(body.get())->Clone(err);
  copy->caption = CloneList(caption, err);
}

}  // namespace zq
