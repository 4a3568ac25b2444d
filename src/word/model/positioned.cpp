/*
 * Implements the objects a page places apart from plain text flow: positioned paragraphs and
 * tables, pictures, and drawings, with the z-ordered list that holds them. Sizes and positions are
 * worked out once, at construction, from a style or an anchor rectangle in twips, and are
 * afterwards shifted by `Move`. Alternative positions use -1 for "not set" and must be shifted
 * together with the main one. A picture starts with a decoding job and swaps it for the decoded
 * image on first use, with both guarded by the viewer's drawing mutex. Destructors release their
 * own references first and then call the base.
 */
#include "word/model/positioned.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "drawing/style/shape_styles.h"
#include "drawing/viewer/ms_viewer.h"
#include "word/model/table_nodes.h"

namespace zq {

// `Compare` works on raw bytes. A field that brought padding with it would make equal styles look
// different, so it has to fail the build here.
static_assert(std::has_unique_object_representations_v<WPictureFields>);

void _W_SPEC_DRAW_ITEM::destruct() {
  // Free the chain of linked objects in a loop.
  Ref<_W_SPEC_DRAW_ITEM> next = std::move(next_linked_);
  // Each step detaches the rest of the chain before letting an item go, so an item's own
  // `destruct` finds no link and does not recurse. The loop stops at an item somebody else holds,
  // which keeps the rest of its chain.
  while (next && next->RefCount() == 1) {
    Ref<_W_SPEC_DRAW_ITEM> after = std::move(next->next_linked_);
    next = std::move(after);
  }
}

// Appends at the far end, whichever item of the chain it is called on for its tail. `item` must
// not be in the chain already: that would close a ring, and the walk to the end would not finish.
void _W_SPEC_DRAW_ITEM::Link(Ref<_W_SPEC_DRAW_ITEM> item) {
  _W_SPEC_DRAW_ITEM* last = this;
  while (last->next_linked_) last = last->next_linked_.get();
  last->next_linked_ = std::move(item);
}

// An item without an anchor counts as following the text, horizontally and vertically alike.
bool _W_SPEC_DRAW_ITEM::FollowsTextX() const { return !anchor.set || anchor.h_rel == 2 || anchor.h_rel == 3; }

bool _W_SPEC_DRAW_ITEM::FollowsTextY() const {
  constexpr int kAlignCentre = 2, kAlignEnd = 3;  // against the paragraph these use the margins
  const WShapeAnchor& a = anchor;
  // Vertical relation 2 depends on the alignment too: centred or end-aligned objects do not follow
  // the text, others do. Relation 3 follows it whatever the alignment.
  return !a.set || a.v_rel == 3 || (a.v_rel == 2 && a.v_align != kAlignCentre && a.v_align != kAlignEnd);
}

void _W_SPEC_DRAW_ARRAY::destruct() {
  // Takes back what `Add` counted, and must run while the list still holds its references, since
  // `placed` lives in the items.
  if (counts_places_)
    for (const Ref<_W_SPEC_DRAW_ITEM>& item : items_) --item->placed;
  items_.Clear();
}

// Keeps objects with a z-order of 1 or more in drawing order, equal ones in the order they were
// added. Adding 3 to a list of 1, 3, 5 puts it at index 2, after the other 3. Objects below 1
// simply go to the end.
void _W_SPEC_DRAW_ARRAY::Add(_W_SPEC_DRAW_ITEM* item, int* err) {
  *err = ERR_OK;
  if (!item) return;
  items_.SetApp(app());
  const int z = item->ZOrder();
  if (z < 1) {
    items_.Add(Ref<_W_SPEC_DRAW_ITEM>(item), err);
    if (!*err && counts_places_) ++item->placed;
    return;
  }
  // After every object of lower or equal z-order, before the first higher one.
  int at = items_.Size();
  for (int i = 0; i < items_.Size(); ++i)
    if (items_[i]->ZOrder() > z) {
      at = i;
      break;
    }
  items_.Insert(at, Ref<_W_SPEC_DRAW_ITEM>(item), err);
  // Counted only after the insertion succeeded, so that `destruct` takes off exactly as much as
  // was added.
  if (!*err && counts_places_) ++item->placed;
}

void _W_SPEC_DRAW_ARRAY::Add(const _W_SPEC_DRAW_ARRAY& other, int* err) {
  *err = ERR_OK;
  // Stops at the first error; the objects added before it stay in the list.
  for (int i = 0; i < other.Count() && !*err; ++i) Add(other.At(i), err);
}

namespace {

template <class T>
T* FindHolder(const _W_SPEC_DRAW_ARRAY& objects, int type, const _W_BASE_PARA* para) {
  for (int i = 0; para && i < objects.Count(); ++i) {
    _W_SPEC_DRAW_ITEM* item = objects.At(i);
    // The type test has to come first: it is what makes the cast to `T` valid. The first object
    // that holds the paragraph wins.
    if (item->Type() == type && static_cast<T*>(item)->HasPara(para)) return static_cast<T*>(item);
  }
  return nullptr;
}

}  // namespace

_W_KEEP_PARA* _W_SPEC_DRAW_ARRAY::FindAbsolutePara(const _W_BASE_PARA* para) const {
  return FindHolder<_W_KEEP_PARA>(*this, kObjKeepPara, para);
}

_W_TABLE* _W_SPEC_DRAW_ARRAY::FindTable(const _W_BASE_PARA* row) const {
  return FindHolder<_W_TABLE>(*this, kObjTable, row);
}

int _W_PICTURE_STYLE::Compare(_HASH_ITEM* other) {
  const WPictureFields& o = *static_cast<const _W_PICTURE_STYLE*>(other);
  // Gives equality only, 0 or -1, and no order to sort by. `other` must be a picture style, since
  // the cast is not checked.
  return std::memcmp(static_cast<const WPictureFields*>(this), &o, sizeof(WPictureFields)) == 0 ? 0 : -1;
}

// The shown size: the natural size less the crops, scaled.
int _W_PICTURE_STYLE::Width() const {
  // Example: goal 2880, left crop 720 and scale 500 give 2160 * 500 / 1000 = 1080 twips, then 1080
  // * 600 / 1440 = 450 units. The 64-bit start keeps the products from overflowing. Crops larger
  // than the goal give a negative result, which the constructors below raise to 0.
  return static_cast<int>((int64_t{dxaGoal} - dxaCropLeft - dxaCropRight) * mx / 1000 * 600 / 1440);
}
int _W_PICTURE_STYLE::Height() const {
  return static_cast<int>((int64_t{dyaGoal} - dyaCropTop - dyaCropBottom) * my / 1000 * 600 / 1440);
}

Ref<_W_KEEP_PARA> _W_KEEP_PARA::New(void* app, _W_BASE_PARA* para, int x, int y, int width, int height,
                                    int xcode, int ycode, int* err) {
  Ref<_W_KEEP_PARA> item = Make<_W_KEEP_PARA>(app, err);
  if (!item) return item;
  item->para_ = para;
  // The drawing position starts out equal to the logical one.
  item->x = item->draw_x = x;
  item->y = item->draw_y = y;
  item->width = width;
  item->height = height;
  item->xcode = xcode;
  item->ycode = ycode;
  if (para) item->key = para->first_cp;
  return item;
}

void _W_KEEP_PARA::Move(int dx, int dy) {
  _W_SPEC_DRAW_ITEM::Move(dx, dy);
  for (int side = 0; side < 2; ++side) {
    // -1 marks a side without a position of its own. Shifting it would turn the marker into a real
    // coordinate, and `XPos` would then stop falling back to `x`.
    if (alt_x[side] != -1) alt_x[side] += dx;
    if (alt_y[side] != -1) alt_y[side] += dy;
  }
}

int _W_KEEP_PARA::XPos(int side) const {
  const bool alt = xcode == kPosInsideX || xcode == kPosOutsideX;
  // The side matters only for the inside and outside codes; any nonzero `side` selects entry 1. A
  // side that was never set falls back to the common `x`.
  return alt && alt_x[side ? 1 : 0] != -1 ? alt_x[side ? 1 : 0] : x;
}

int _W_KEEP_PARA::YPos(int side) const {
  const bool alt = ycode == kPosInsideY || ycode == kPosOutsideY;
  return alt && alt_y[side ? 1 : 0] != -1 ? alt_y[side ? 1 : 0] : y;
}

Ref<_W_TABLE> _W_TABLE::New(void* app, _W_TABLE_PARA* row, int x, int y, int width, int xcode, int ycode,
                            int* err) {
  Ref<_W_TABLE> item = Make<_W_TABLE>(app, err);
  if (!item) return item;
  item->first_ = item->last_ = row;
  item->x = item->draw_x = x;
  item->y = item->draw_y = y;
  item->width = width;
  item->xcode = xcode;
  item->ycode = ycode;
  if (row) {
    item->key = row->first_cp;
    // A row that is not laid out has height -1, which must not be taken off the table's height.
    item->height = row->height > 0 ? row->height : 0;
  }
  return item;
}

void _W_TABLE::Move(int dx, int dy) {
  _W_SPEC_DRAW_ITEM::Move(dx, dy);
  for (int32_t& a : alt_x)
    if (a != -1) a += dx;
}

// Extends the table by one row and adds only that row's height, so rows have to be passed one
// after another as they are placed. A 300-unit first row followed by a 200-unit one gives 500; a
// row skipped over would belong to the table without its height being counted. Passing the current
// last row again changes nothing.
void _W_TABLE::SetEndTable(_W_TABLE_PARA* row) {
  if (!row || row == last_) return;
  last_ = row;
  if (row->height > 0) height += row->height;
}

bool _W_TABLE::HasPara(const _W_BASE_PARA* row) const {
  for (const _W_BASE_PARA* p = first_; p; p = p->Next()) {
    if (p == row) return true;
    if (p == last_) break;
  }
  return false;
}

// Answers the height of the last row alone, not of the table; 0 without a row or before layout.
int _W_TABLE::EndPos() const { return last_ && last_->height > 0 ? last_->height : 0; }

int _W_TABLE::XPos(int side) const {
  const bool alt = xcode == kPosInsideX || xcode == kPosOutsideX;
  return alt && alt_x[side ? 1 : 0] != -1 ? alt_x[side ? 1 : 0] : x;
}

}  // namespace zq

namespace zq {

Ref<_W_PICTURE> _W_PICTURE::New(void* app, _W_PICTURE_STYLE* style, _IMG_PARSE_ITEM* image, int image_id,
                                int* err) {
  return Make<_W_PICTURE>(app, err, style, image, image_id);
}

void _W_PICTURE::Construct(_W_PICTURE_STYLE* style, _IMG_PARSE_ITEM* image, int image_id, int* err) {
  *err = ERR_OK;
  style_ = Ref<_W_PICTURE_STYLE>(style);
  job_ = Ref<_IMG_PARSE_ITEM>(image);
  image_id_ = image_id;
  // Without a style the size is left untouched here.
  if (style) {
    width = std::max(style->Width(), 0);
    height = std::max(style->Height(), 0);
  }
}

void _W_PICTURE::destruct() {
  style_.reset();
  job_.reset();
  decoded_.reset();
  _W_SPEC_DRAW_ITEM::destruct();
}

// Turns a finished job into the image the first time it is asked and answers the stored image from
// then on. Null means there is nothing to draw, at least not yet. The answer carries its own
// reference, so a caller can go on using it after `DeleteImage`.
Ref<_IMG_DRAW_ITEM> _W_PICTURE::DrawItem(_MS_VIEWER* viewer) {
  Lock hold(viewer->DrawingMutex());
  if (!decoded_ && job_ && job_->Finished()) {
    // The image must be referenced before the job is dropped on the next line, as the job may be
    // what keeps it alive.
    decoded_ = Ref<_IMG_DRAW_ITEM>(job_->DrawItem());
    job_.reset();
  }
  return decoded_;
}

bool _W_PICTURE::IsDecoding(_MS_VIEWER* viewer) {
  Lock hold(viewer->DrawingMutex());
  // False covers a finished job as well as no job at all, so it does not promise that `DrawItem`
  // has an image.
  return job_ && !job_->Finished();
}

void _W_PICTURE::DeleteImage(_MS_VIEWER* viewer) {
  Lock hold(viewer->DrawingMutex());
  // Dropping the job too keeps a later `DrawItem` from bringing the image back.
  job_.reset();
  decoded_.reset();
}

bool _W_PICTURE::IsEMF(_MS_VIEWER* viewer) {
  Lock hold(viewer->DrawingMutex());
  // Once the job is gone only the decoded image can tell; before that the job is asked, so the
  // answer does not wait for decoding.
  if (decoded_) return decoded_->Type() == IMG_DRAW_ITEM_EMF;
  return job_ && job_->IsEMF();
}

namespace {

/// Twips of an anchor rectangle in document units, kept in a range that sums safely.
int32_t TwipsToUnits(int64_t twips) {
  // 1440 twips become 600 units, so 720 give 300. Widening to 64 bits before the product and
  // clamping after it keep extreme anchors within `int32_t`.
  return static_cast<int32_t>(std::clamp<int64_t>(twips * 600 / 1440, -(1 << 28), 1 << 28));
}

}  // namespace

void _W_SHAPE_OBJECT::destruct() {
  shape_.reset();
  _W_SPEC_DRAW_ITEM::destruct();
}

void _W_SHAPE_OBJECT::SetShape(_DRAW_BASE* shape) { shape_ = Ref<_DRAW_BASE>(shape); }

Ref<_W_DRAW> _W_DRAW::New(void* app, _DRAW_BASE* shape, _W_FSPA* fspa, int* err) {
  return Make<_W_DRAW>(app, err, shape, fspa);
}

void _W_DRAW::Construct(_DRAW_BASE* shape, _W_FSPA* fspa, int* err) {
  *err = ERR_OK;
  SetShape(shape);
  fspa_ = Ref<_W_FSPA>(fspa);
  // Without an anchor record, size and anchor are not set here, and the queries below use their
  // defaults: not behind the text, no wrapping, overlap allowed.
  if (!fspa) return;
  // An anchor that does not say "below the text" leaves it to the shape's behind-document bit.
  if (!fspa->fBelowText) {
    constexpr int kBehindDocument = 0x20;
    const _MS_GROUPSHAPE_STYLE* style = shape ? shape->GroupShapeStyle() : nullptr;
    // The answer is stored in the anchor record itself, so `BehindText` needs no shape, and other
    // holders of the record see it too.
    fspa->fBelowText = style && (style->booleans & kBehindDocument) ? 1 : 0;
  }
  // Example: left 1440 and right 4320 give a width of 1200 and an `off_x` of 600. The subtraction
  // is done in 64 bits, and a reversed rectangle gives 0.
  width = std::max(TwipsToUnits(int64_t{fspa->xaRight} - fspa->xaLeft), 0);
  height = std::max(TwipsToUnits(int64_t{fspa->yaBottom} - fspa->yaTop), 0);
  anchor.set = 1;
  // Values above 2 fall back to 0. Since 3 is never stored here, only 2 makes `FollowsTextX` true
  // for these drawings.
  anchor.h_rel = fspa->bx <= 2 ? fspa->bx : 0;
  anchor.v_rel = fspa->by <= 2 ? fspa->by : 0;
  anchor.off_x = TwipsToUnits(fspa->xaLeft);
  anchor.off_y = TwipsToUnits(fspa->yaTop);
  x = anchor.off_x;
  y = anchor.off_y;
}

void _W_DRAW::Move(int dx, int dy) {
  _W_SPEC_DRAW_ITEM::Move(dx, dy);
  if (anchor.alt_x != -1) anchor.alt_x += dx;
  if (anchor.alt_y != -1) anchor.alt_y += dy;
}

void _W_DRAW::ReSize_TxboxSizeChanged() {
  const _DRAW_BASE* shape = Shape();
  // Groups, rotated shapes and shapes without a positive size leave the item at the size it has.
  if (!shape || shape->IsGroup() || shape->Rotate() != 0) return;
  if (shape->width <= 0 || shape->height <= 0) return;
  // Written only when it changed. Callers hold the document exclusively: reading, the text-box
  // job that grew the shape, or a drawing in the layout's hold.
  if (width != shape->width) width = shape->width;
  if (height != shape->height) height = shape->height;
}

// Lets the shape fit its text and reports whether its size changed. Only the shape is altered; the
// item's own size follows through `ReSize_TxboxSizeChanged`.
bool _W_DRAW::SizeShapeToText(_DRAW_BASE* shape) {
  if (!shape || shape->IsGroup()) return false;
  const int width = shape->width, height = shape->height;
  // The group test above has to come first, as this cast treats the shape as a single drawing
  // item.
  static_cast<_DRAW_ITEM*>(shape)->NeedContentTextSize(kLeastTextSize, kLeastTextSize);
  return shape->width != width || shape->height != height;
}

void _W_DRAW::destruct() {
  fspa_.reset();
  _W_SHAPE_OBJECT::destruct();
}

bool _W_DRAW::BehindText() const { return fspa_ && fspa_->fBelowText; }
// Unlike the rest, the first kind is no inline placement in a .doc anchor: text wraps around
// the shape.
bool _W_DRAW::WrapObject() const {
  if (!fspa_) return false;
  const int wr = fspa_->wr;
  return wr == kWrapAround || wr == kWrapTopBottomKind || wr == kWrapSquare || wr == kWrapTight ||
         wr == kWrapThrough;
}
bool _W_DRAW::IsOverlap() const { return !fspa_ || fspa_->fAllowOverlap; }
bool _W_DRAW::IsPageIn() const {
  constexpr int kAnchorText = 2;
  // One axis tied to the text is enough. Of the wrapping kinds `WrapObject` accepts, `kWrapAround`
  // and `kWrapThrough` do not qualify here.
  if (!fspa_ || (fspa_->bx != kAnchorText && fspa_->by != kAnchorText)) return false;
  return fspa_->wr == kWrapTopBottomKind || fspa_->wr == kWrapSquare || fspa_->wr == kWrapTight;
}
int _W_DRAW::WrapFlag() const { return fspa_ ? fspa_->wr : 0; }

Ref<_W_EMBED_DRAW> _W_EMBED_DRAW::New(void* app, _DRAW_BASE* shape, _W_PICTURE_STYLE* style,
                                      _W_PICTURE* picture, int* err) {
  return Make<_W_EMBED_DRAW>(app, err, shape, style, picture);
}

// Takes only the size from the anchor record. The record is not kept and its position is not used.
Ref<_W_EMBED_DRAW> _W_EMBED_DRAW::New2(void* app, _DRAW_BASE* shape, const _W_FSPA* fspa, int* err) {
  Ref<_W_EMBED_DRAW> drawing = New(app, shape, nullptr, nullptr, err);
  if (!drawing || !fspa) return drawing;
  drawing->width = std::max(TwipsToUnits(int64_t{fspa->xaRight} - fspa->xaLeft), 0);
  drawing->height = std::max(TwipsToUnits(int64_t{fspa->yaBottom} - fspa->yaTop), 0);
  return drawing;
}

void _W_EMBED_DRAW::Construct(_DRAW_BASE* shape, _W_PICTURE_STYLE* style, _W_PICTURE* picture, int* err) {
  *err = ERR_OK;
  SetShape(shape);
  style_ = Ref<_W_PICTURE_STYLE>(style);
  picture_ = Ref<_W_PICTURE>(picture);
  if (style) {
    width = std::max(style->Width(), 0);
    height = std::max(style->Height(), 0);
  }
}

_DRAW_BASE* _W_EMBED_DRAW::SetEmbedImage(_MS_VIEWER* viewer) {
  _DRAW_BASE* shape = Shape();
  if (!shape || !picture_) return shape;
  // A metafile has no raster image: such a picture is never given to the shape.
  const Ref<_IMG_DRAW_ITEM> decoded = picture_->DrawItem(viewer);
  // `decoded` holds a reference until the function ends, so the image stays valid during this call
  // even if the picture drops it meanwhile.
  shape->GiveEmbedImage(DrawItemImage(decoded.get()));
  return shape;
}

void _W_EMBED_DRAW::destruct() {
  style_.reset();
  picture_.reset();
  _W_SHAPE_OBJECT::destruct();
}

}  // namespace zq
