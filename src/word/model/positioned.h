// Boxes that Word layout places instead of text: the base of pictures and drawings anchored on a
// special character, framed paragraphs and floating tables, and the arrays that hold floating
// objects in z-order.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "drawing/model/draw_object.h"
#include "framework/viewer/styles.h"
#include "graphics/image/image_loader.h"
#include "word/model/anchors_notes.h"

namespace zq {

class _W_BASE_PARA;
class _W_TABLE_PARA;

enum WObjectType : int {
  kObjBase = 0,
  kObjPicture = 1,
  kObjDraw = 2,
  kObjEmbedDraw = 3,
  kObjTable = 4,
  kObjKeepPara = 5
};

/// Where a floating shape's anchor puts it: a reference frame and an alignment or offset per
/// axis, as the readers give them. Layout turns it into the object's page position.
struct WShapeAnchor {
  int8_t set = 0;      // the reader filled it
  int16_t h_rel = 0;   // 0 text area, 1 page, 2 column, 3 character, 11-14, 101, 102
  int16_t v_rel = 0;   // 0 text area, 1 page, 2 paragraph, 3 line, 11, 12, 101, 102
  int8_t h_align = 0;  // 1 left, 2 centre, 3 right, 4 inside, 5 outside, else by offset
  int8_t v_align = 0;  // 1 top, 2 centre, 3 bottom, 4 inside, 5 outside, else by offset
  int16_t h_pct = -1;  // per mille of the frame; valid 0..1000
  int16_t v_pct = -1;
  int32_t off_x = 0, off_y = 0;    // document units
  int32_t alt_x = -1, alt_y = -1;  // the other page side's position, for inside and outside
};

class _W_KEEP_PARA;
class _W_TABLE;
class _MS_VIEWER;

class _W_SPEC_DRAW_ITEM : public _REF_CLASS {
 public:
  void destruct() override;

  virtual int Type() const { return kObjBase; }
  /// Placed by position rather than in the line.
  virtual bool PosAbsolute() const { return false; }
  virtual bool BehindText() const { return false; }
  /// Text flows around it.
  virtual bool WrapObject() const { return false; }
  virtual bool IsOverlap() const { return false; }
  virtual bool IsPageIn() const { return true; }
  virtual int WrapFlag() const { return 0; }
  virtual int ZOrder() const { return 0; }
  virtual int WrapMargin() const { return 0; }
  /// The drawing shown, for objects that show one.
  virtual _DRAW_BASE* Shape() const { return nullptr; }
  virtual void Move(int dx, int dy) {
    x += dx;
    y += dy;
  }
  /// Whether the object's place across (X) or down (Y) the page follows the text it is
  /// anchored in (column, character, paragraph, line), rather than the page or its margins.
  bool FollowsTextX() const;
  bool FollowsTextY() const;

  /// Next object anchored on the same special run.
  _W_SPEC_DRAW_ITEM* NextLinked() const { return next_linked_.get(); }
  /// Appends `item` to the chain that starts here.
  void Link(Ref<_W_SPEC_DRAW_ITEM> item);

  int32_t key = -1;  // CP of the anchoring character
  int32_t draw_x = 0, draw_y = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t descent = 0;
  int32_t font_size = 0;
  int32_t layout_word = -1;
  int32_t layout_word2 = 0;
  /// Layout's: the key of the floating table in whose cell the object stands (it then moves
  /// with that table where it follows the text), else -1.
  int32_t carried_by = -1;
  /// Layout's: the pages' object lists that hold the object; above 0 it is on a page, and a
  /// column laid out again leaves it where it was placed.
  int32_t placed = 0;
  WShapeAnchor anchor;

 private:
  Ref<_W_SPEC_DRAW_ITEM> next_linked_;
};

/// Floating objects of a row, a header or footer set or a page, in ascending z-order.
class _W_SPEC_DRAW_ARRAY final : public _REF_CLASS {
 public:
  static Ref<_W_SPEC_DRAW_ARRAY> New(void* app, int* err) { return Make<_W_SPEC_DRAW_ARRAY>(app, err); }
  /// The objects placed on a page: each object counts the pages' lists that hold it.
  static Ref<_W_SPEC_DRAW_ARRAY> NewPlaced(void* app, int* err) {
    Ref<_W_SPEC_DRAW_ARRAY> array = New(app, err);
    if (array) array->counts_places_ = true;
    return array;
  }
  void destruct() override;

  /// An object with z-order below 1 goes to the end; others keep the order ascending.
  void Add(_W_SPEC_DRAW_ITEM* item, int* err);
  /// Adds every object of `other` in its order; stops at the first failure.
  void Add(const _W_SPEC_DRAW_ARRAY& other, int* err);
  void RemoveAt(int i) {
    if (i < 0 || i >= items_.Size()) return;
    if (counts_places_) --items_[i]->placed;
    items_.RemoveAt(i);
  }
  int Count() const { return items_.Size(); }
  _W_SPEC_DRAW_ITEM* At(int i) const { return i >= 0 && i < items_.Size() ? items_[i].get() : nullptr; }
  /// The frame object that holds `para`; none when no object here does.
  _W_KEEP_PARA* FindAbsolutePara(const _W_BASE_PARA* para) const;
  /// The floating table whose rows include `row`; none when no object here has it.
  _W_TABLE* FindTable(const _W_BASE_PARA* row) const;

 private:
  Array<Ref<_W_SPEC_DRAW_ITEM>> items_;
  bool counts_places_ = false;
};

/// The picture header of a .doc picture.
struct WPictureFields {
  int32_t brc[4] = {};               // borders top, left, bottom, right: 1-based border indexes, 0 none
  int32_t dxaGoal = 0, dyaGoal = 0;  // natural size, twips
  int32_t mx = 0, my = 0;            // scale, 1/1000
  int32_t dxaCropLeft = 0, dyaCropTop = 0, dxaCropRight = 0, dyaCropBottom = 0;
  int16_t mm = 0, xExt = 0, yExt = 0, hMF = 0;
  int16_t reserved16[2] = {};
  uint8_t flags = 0;
  uint8_t pad_[3] = {};
};

class _W_PICTURE_STYLE final : public _STYLE_ITEM, public WPictureFields {
 public:
  static Ref<_W_PICTURE_STYLE> New(void* app, int* err) { return Make<_W_PICTURE_STYLE>(app, err); }
  int HashKey() override { return mm; }
  int Compare(_HASH_ITEM* other) override;
  /// The scaled size in document units.
  int Width() const;
  int Height() const;
};

/// A framed paragraph placed by its position.
class _W_KEEP_PARA final : public _W_SPEC_DRAW_ITEM {
 public:
  static Ref<_W_KEEP_PARA> New(void* app, _W_BASE_PARA* para, int x, int y, int width, int height, int xcode,
                               int ycode, int* err);
  int Type() const override { return kObjKeepPara; }
  bool PosAbsolute() const override { return true; }
  bool WrapObject() const override { return wrap == 1; }
  void Move(int dx, int dy) override;
  bool HasPara(const _W_BASE_PARA* p) const { return p == para_; }
  _W_BASE_PARA* Para() const { return para_; }
  /// Position on the given page side: the alternate one for the inside and outside codes.
  int XPos(int side) const;
  int YPos(int side) const;

  int32_t xcode = -1, ycode = -1;
  uint8_t wrap = 0;  // 1: text wraps around the frame (the .doc `wr`, not keep-with-next)
  int32_t alt_x[2] = {-1, -1};
  int32_t alt_y[2] = {-1, -1};

 private:
  _W_BASE_PARA* para_ = nullptr;  // lives in its story
};

/// A floating table: a run of rows placed as one box.
class _W_TABLE final : public _W_SPEC_DRAW_ITEM {
 public:
  static Ref<_W_TABLE> New(void* app, _W_TABLE_PARA* row, int x, int y, int width, int xcode, int ycode,
                           int* err);
  int Type() const override { return kObjTable; }
  bool PosAbsolute() const override { return true; }
  bool WrapObject() const override { return true; }
  int WrapFlag() const override { return wrap_flag; }
  void Move(int dx, int dy) override;
  /// The table now ends with `row`, whose laid-out height joins the box.
  void SetEndTable(_W_TABLE_PARA* row);
  /// Whether `row` lies between the first and the last row.
  bool HasPara(const _W_BASE_PARA* row) const;
  int EndPos() const;
  int XPos(int side) const;
  _W_TABLE_PARA* FirstRow() const { return first_; }
  _W_TABLE_PARA* LastRow() const { return last_; }

  int32_t xcode = -1, ycode = -1;
  int32_t alt_x[2] = {-1, -1};
  int32_t wrap_flag = 0;  // 1: text only before and after it, as for a table in the flow

 private:
  _W_TABLE_PARA* first_ = nullptr;  // live in their story
  _W_TABLE_PARA* last_ = nullptr;
};

/// Position codes of the inside and outside of facing pages.
constexpr int kPosInsideX = -16, kPosOutsideX = -12, kPosInsideY = -20, kPosOutsideY = -16;

}  // namespace zq

namespace zq {

/// An inline picture: its picture header, the job that decodes its picture and, once that has
/// run, the decoded picture itself. Drawings of several pages take the picture while a loading
/// turn or the host drops it: both go under the viewer's drawing mutex.
class _W_PICTURE final : public _W_SPEC_DRAW_ITEM {
 public:
  static Ref<_W_PICTURE> New(void* app, _W_PICTURE_STYLE* style, _IMG_PARSE_ITEM* image, int image_id,
                             int* err);
  void Construct(_W_PICTURE_STYLE* style, _IMG_PARSE_ITEM* image, int image_id, int* err);
  void destruct() override;
  int Type() const override { return kObjPicture; }

  _W_PICTURE_STYLE* Style() const { return style_.get(); }
  int ImageId() const { return image_id_; }
  /// The decoded picture; none while it decodes, when it failed, or once dropped. The first
  /// call after the job has finished takes its result over and lets the job go.
  Ref<_IMG_DRAW_ITEM> DrawItem(_MS_VIEWER* viewer);
  /// A job still decodes the picture: a page that shows it is drawn again when it is done.
  bool IsDecoding(_MS_VIEWER* viewer);
  /// Drops the job and the decoded picture, giving their memory back; the picture then draws
  /// as missing.
  void DeleteImage(_MS_VIEWER* viewer);
  /// A metafile: by the decoded picture once there is one, else by its job's kind.
  bool IsEMF(_MS_VIEWER* viewer);

 private:
  Ref<_W_PICTURE_STYLE> style_;
  Ref<_IMG_PARSE_ITEM> job_;
  Ref<_IMG_DRAW_ITEM> decoded_;
  int image_id_ = 0;
};

/// A shape of the drawing layer placed in the text: floating by its anchor record (`_W_DRAW`), or
/// inline in a line in place of a picture (`_W_EMBED_DRAW`, WordArt).
class _W_SHAPE_OBJECT : public _W_SPEC_DRAW_ITEM {
 public:
  void destruct() override;
  _DRAW_BASE* Shape() const override { return shape_.get(); }

 protected:
  void SetShape(_DRAW_BASE* shape);

 private:
  Ref<_DRAW_BASE> shape_;
};

/// Wrap kinds of anchor records.
enum WWrapKind : int {
  kWrapAround = 0,
  kWrapTopBottomKind = 1,
  kWrapSquare = 2,
  kWrapNone = 3,
  kWrapTight = 4,
  kWrapThrough = 5
};

class _W_DRAW final : public _W_SHAPE_OBJECT {
 public:
  /// The shape placed by `fspa`, sized from it (document units).
  static Ref<_W_DRAW> New(void* app, _DRAW_BASE* shape, _W_FSPA* fspa, int* err);
  void Construct(_DRAW_BASE* shape, _W_FSPA* fspa, int* err);
  void destruct() override;
  int Type() const override { return kObjDraw; }
  bool PosAbsolute() const override { return true; }
  bool BehindText() const override;
  bool WrapObject() const override;
  bool IsOverlap() const override;
  /// A shape anchored to the text that text wraps around (top and bottom, square, tight) is
  /// kept on its page; one placed against the page or its margins, or over the text, may reach
  /// past the edge.
  bool IsPageIn() const override;
  int WrapFlag() const override;
  int ZOrder() const override { return z_order; }
  int WrapMargin() const override { return wrap_margin; }
  _W_FSPA* Fspa() const { return fspa_.get(); }
  /// A shape that grew to fit its text (and is neither a group nor turned) gives the object its
  /// new size, so that the page clips and hit-tests the box it draws.
  void ReSize_TxboxSizeChanged();
  /// Lets a shape that is not a group make room for a least amount of text, where its text asks
  /// it to grow to fit; answers whether it grew. The caller places it again at its new size.
  static bool SizeShapeToText(_DRAW_BASE* shape);
  /// The place on a page of `side` (1: even): an inside or outside alignment has a second
  /// position for even pages.
  int XPos(int side) const { return side && anchor.alt_x != -1 ? anchor.alt_x : x; }
  int YPos(int side) const { return side && anchor.alt_y != -1 ? anchor.alt_y : y; }
  void Move(int dx, int dy) override;

  /// Text keeps 1/12 inch from a floating .doc shape; a .docx anchor gives its own distances.
  static constexpr int kDrawWrapMargin = 50;
  /// A floating shape that grows to fit its text holds at least this much text across and down
  /// (document units, about a sixth of an inch).
  static constexpr int kLeastTextSize = 104;

  int32_t z_order = 0;
  int32_t wrap_margin = 0;  // on every side, document units
  /// Where the shape is drawn from the box's corner: its placed box stands centred in the box.
  int32_t shape_dx = 0, shape_dy = 0;

 private:
  Ref<_W_FSPA> fspa_;
};

class _W_EMBED_DRAW final : public _W_SHAPE_OBJECT {
 public:
  /// An inline shape drawn at the size of `style`'s picture; `picture` stays as its fallback.
  static Ref<_W_EMBED_DRAW> New(void* app, _DRAW_BASE* shape, _W_PICTURE_STYLE* style, _W_PICTURE* picture,
                                int* err);
  /// An inline shape at the size of its anchor's rectangle.
  static Ref<_W_EMBED_DRAW> New2(void* app, _DRAW_BASE* shape, const _W_FSPA* fspa, int* err);
  void Construct(_DRAW_BASE* shape, _W_PICTURE_STYLE* style, _W_PICTURE* picture, int* err);
  void destruct() override;
  int Type() const override { return kObjEmbedDraw; }
  _W_PICTURE* Picture() const { return picture_.get(); }
  /// The shape to draw. With a picture, the shape shows it where its fill asks for the picture
  /// given by its host: the shape is marked so, and takes the picture's raster image once that
  /// is decoded. Drawings of several pages may ask at once: the shape guards the hand-over.
  _DRAW_BASE* SetEmbedImage(_MS_VIEWER* viewer);

 private:
  Ref<_W_PICTURE_STYLE> style_;
  Ref<_W_PICTURE> picture_;
};

}  // namespace zq
