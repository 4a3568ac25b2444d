/*
 * Holds the rules of a shape's text: how text box settings are compared, inherited and copied, how
 * stored numbers become layout choices, and how WordArt text is loaded. The viewer draws the text
 * and the reader takes it in; the style passes itself along with the item. Text box fields go
 * through one list that pairs each value with its mask bit, while the text id and the name of the
 * next text box are handled separately. WordArt styles keep their characters themselves and stop
 * being shareable once they have some.
 */
#include "drawing/style/text_style.h"

#include "base/io/byte_cursor.h"
#include "base/numbers/saturate.h"
#include "drawing/style/style_hash.h"
#include "drawing/viewer/ms_viewer.h"
#include "framework/reader/doc_reader.h"
#include "framework/viewer/viewer.h"

namespace zq {
namespace {

// The compared values from the insets to the next shape, with their mask bits.
// clang-format off
#define ZQ_TEXT_FIELDS(F) \
  F(inset_left, TEXT_MASK_LEFT) \
  F(inset_top, TEXT_MASK_TOP) \
  F(inset_right, TEXT_MASK_RIGHT) \
  F(inset_bottom, TEXT_MASK_BOTTOM) \
  F(wrap, TEXT_MASK_WRAP) \
  F(font_scale, TEXT_MASK_FONT_SCALE) \
  F(line_reduction, TEXT_MASK_LINE_REDUCTION) \
  F(host_value, TEXT_MASK_HOST_VALUE) \
  F(anchor, TEXT_MASK_ANCHOR) \
  F(flow, TEXT_MASK_FLOW) F(font_direction, TEXT_MASK_FONT_DIRECTION) F(direction, TEXT_MASK_DIRECTION) \
      F(fit_shape, TEXT_MASK_FIT_SHAPE) F(booleans, TEXT_MASK_BOOLEANS) F(next_shape, TEXT_MASK_NEXT_SHAPE)
// clang-format on

struct TextField {
  int* value;
  uint32_t bit;
};
// Must equal the number of entries in ZQ_TEXT_FIELDS: with more entries TextFields would write
// past the array, with fewer it would leave pointers unset.
constexpr int kTextFieldCount = 15;

// Fills `out` with pointers into `s`, in the same order for each style, so equal indexes in two
// arrays mean the same field. Writing through `value` changes the style itself.
void TextFields(_MS_TEXT_STYLE& s, TextField (&out)[kTextFieldCount]) {
  int i = 0;
#define ZQ_FIELD(f, bit) out[i++] = TextField{&s.f, bit};
  ZQ_TEXT_FIELDS(ZQ_FIELD)
#undef ZQ_FIELD
}

bool SameText(const _STRING* a, const _STRING* b) {
  // A missing string equals only another missing one, not an empty one.
  if (!a || !b) return a == b;
  if (a->Length() != b->Length()) return false;
  for (int i = 0; i < a->Length(); ++i)
    if (a->GetAt(i) != b->GetAt(i)) return false;
  return true;
}

}  // namespace

int _MS_TEXT_STYLE::Compare(_HASH_ITEM* item) {
  auto* other = static_cast<_TEXT_STYLE*>(item);
  if (other->Type() != TEXT_STYLE_MS) return -1;
  auto* o = static_cast<_MS_TEXT_STYLE*>(other);
  // These two are not in the field list, so they have to be compared here.
  if (o->text_id != text_id || !SameText(next_text_box_.get(), o->next_text_box_.get())) return -1;
  TextField a[kTextFieldCount], b[kTextFieldCount];
  TextFields(*this, a);
  TextFields(*o, b);
  for (int i = 0; i < kTextFieldCount; ++i)
    if (*a[i].value != *b[i].value) return -1;
  return 0;
}

bool _MS_TEXT_STYLE::HasString(_VIEWER* viewer, _DRAW_ITEM* item) { return viewer->HasString(this, item); }

void _MS_TEXT_STYLE::DrawText(_DRAW_Hcy* step, _DC* dc, _VIEWER* viewer, _DRAW_ITEM* item, int x, int y,
                              int w, int h, int* err) {
  *err = ERR_OK;
  // An item without text is not an error: nothing is drawn and the status stays ERR_OK.
  if (viewer->HasString(this, item)) viewer->DrawTxtbox(step, dc, this, item, x, y, w, h, err);
}

int _MS_TEXT_STYLE::AddTextboxReader(_DOC_READER* reader, _DRAW_ITEM* item, int w, int h, int* err) {
  *err = ERR_OK;
  // A missing reader gives -1 with the status still ERR_OK, so callers have to look at the result
  // as well.
  return reader ? reader->AddTextboxReader(item, this, w, h, err) : -1;
}

// Several flows share one answer: 2, 3, 5 and 101 all give 2. A flow that is not listed, 0
// included, gives 1.
int _MS_TEXT_STYLE::CharWidthAlgorismType() {
  switch (flow) {
    case 1:
      return 5;
    case 2:
    case 3:
    case 5:
    case 101:
      return 2;
    case 100:
      return 3;
    case 102:
      return 4;
    default:
      return 1;
  }
}

// Works together with CenterLine, as one anchor number carries both answers. Anchor 1 gives 1 here
// and is not centred; anchor 4 also gives 1 but is centred. A new anchor value has to be
// considered in both.
int _MS_TEXT_STYLE::Aligment() {
  switch (anchor) {
    case 1:
    case 4:
      return 1;
    case 2:
    case 5:
    case 7:
    case 9:
      return 2;
    default:
      return 0;
  }
}

int _MS_TEXT_STYLE::CenterLine() {
  return anchor == 3 || anchor == 4 || anchor == 5 || anchor == 8 || anchor == 9;
}

int _MS_TEXT_STYLE::FontScale(int size) {
  // -1 means no scaling. Otherwise 100000 stands for full size, so a size of 24 at 62500 becomes
  // 15. Working in double keeps a large product from overflowing before it is saturated.
  if (font_scale == -1) return size;
  return Saturate(static_cast<double>(size) * font_scale / 100000.0);
}

int _MS_TEXT_STYLE::NextShapeId(_VIEWER* viewer) const {
  // A numeric id wins over a name. The name is looked up only when the id is 0 and there is a
  // viewer; a name that is not found (-1) becomes 0, the same answer as having no next shape.
  if (next_shape != 0 || !next_text_box_ || !viewer) return next_shape;
  const int id = static_cast<_MS_VIEWER*>(viewer)->NextShapeId(next_text_box_.get());
  return id == -1 ? 0 : id;
}

void _MS_TEXT_STYLE::SetNextTxbox(_STRING* name) {
  next_text_box_ = Ref<_STRING>(name);
  // The bit is set even for a null name, which then keeps a master's text box from being
  // inherited.
  mask |= TEXT_MASK_NEXT_TEXT_BOX;
}

void _MS_TEXT_STYLE::UpdateMasterStyle(const _MS_TEXT_STYLE* master) {
  if (!master) return;
  auto& m = const_cast<_MS_TEXT_STYLE&>(*master);
  TextField own[kTextFieldCount], theirs[kTextFieldCount];
  TextFields(*this, own);
  TextFields(m, theirs);
  for (int i = 0; i < kTextFieldCount; ++i)
    if ((m.mask & own[i].bit) && !(mask & own[i].bit)) *own[i].value = *theirs[i].value;
  if (!(mask & TEXT_MASK_NEXT_TEXT_BOX) && (m.mask & TEXT_MASK_NEXT_TEXT_BOX))
    next_text_box_ = m.next_text_box_;
}

Ref<_MS_TEXT_STYLE> _MS_TEXT_STYLE::Clone(int* err) const {
  Ref<_MS_TEXT_STYLE> copy = New(app(), nullptr, err);
  if (!copy) return copy;
  auto& self = const_cast<_MS_TEXT_STYLE&>(*this);
  TextField own[kTextFieldCount], theirs[kTextFieldCount];
  TextFields(*copy, own);
  TextFields(self, theirs);
  // Every value is copied, set or not; the mask copied below keeps the difference between a set
  // value and a default.
  for (int i = 0; i < kTextFieldCount; ++i) *own[i].value = *theirs[i].value;
  copy->text_id = text_id;
  copy->next_text_box_ = next_text_box_;
  copy->mask = mask;
  return copy;
}

// ---- WordArt --------------------------------------------------------------------------------

int _MS_GEOTEXT_STYLE::Compare(_HASH_ITEM* item) {
  auto* other = static_cast<_TEXT_STYLE*>(item);
  if (other->Type() != TEXT_STYLE_GEO) return -1;
  auto* o = static_cast<_MS_GEOTEXT_STYLE*>(other);
  // Any text on either side means not equal, even when the characters are the same, so only styles
  // still without text can match.
  if (!text_.Empty() || !o->text_.Empty()) return -1;
  const int a[] = {byte_length, align,    size,     spacing,  extra[0],
                   extra[1],    extra[2], extra[3], extra[4], booleans};
  const int b[] = {o->byte_length, o->align,    o->size,     o->spacing,  o->extra[0],
                   o->extra[1],    o->extra[2], o->extra[3], o->extra[4], o->booleans};
  for (size_t i = 0; i < sizeof a / sizeof a[0]; ++i)
    if (a[i] != b[i]) return -1;
  return 0;
}

void _MS_GEOTEXT_STYLE::NewUnicodeText(std::span<const uint8_t> data, int* err) {
  *err = ERR_OK;
  // The first text wins: a second call changes nothing once characters are stored.
  if (!text_.Empty() || data.empty()) return;
  text_.SetApp(app());
  ByteCursor in(data);
  // Reading ends at a zero unit or when fewer than two bytes remain, so seven bytes without a zero
  // give three units and the last byte is ignored.
  while (in.Has(2)) {
    const uint16_t unit = in.U16();
    if (unit == 0) break;
    text_.Add(unit, err);
    // Dropping the partial text leaves the style empty, so a later call can load it again.
    if (*err) return text_.Clear();
  }
}

// Unlike NewUnicodeText, this replaces text already present, and it does not stop at a zero unit
// itself.
void _MS_GEOTEXT_STYLE::SetTextString(std::span<const uint16_t> text, int* err) {
  *err = ERR_OK;
  text_.Clear();
  text_.SetApp(app());
  text_.Append(text, err);
}

}  // namespace zq
