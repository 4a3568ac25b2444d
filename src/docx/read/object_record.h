// What the run reader asks of the readers of drawings (DrawingML, VML, embedded objects) and
// what they hand back: the drawing object and where it is anchored in the text.
#pragma once

#include <cstdint>

#include "base/objects/object.h"
#include "drawing/model/draw_object.h"
#include "ooxml/xml/handler.h"

namespace zq {

class _7_W_CONTEXT;

/// How an object stands in the text.
enum WObjectPlacement : int {
  kPlaceNone = 0,
  kPlaceInline = 1,    // in the line, like a character
  kPlaceAnchored = 2,  // floating, positioned against a frame
  kPlaceVml = 3,       // floating, positioned by its VML style
};

/// One object read from a run. Lengths are twips in the anchor's frame.
struct WObjectRecord {
  Ref<_DRAW_BASE> object;
  int32_t placement = kPlaceNone;
  int32_t left = 0, top = 0, width = 0, height = 0;
  uint8_t bx = 0, by = 0;  // anchor frames: 0 margin, 1 page, 2 text
  uint8_t wrap = 0;        // 0 inline, 1 top and bottom, 2 square, 3 none, 4 tight, 5 through
  uint8_t wrap_side = 0;   // 0 both, 1 left, 2 right, 3 largest
  int8_t anchor_lock = 0;
  int8_t allow_overlap = 1;
  int8_t behind_text = 0;
  uint32_t z_order = 0;  // stacking order, unsigned as written
  int32_t position_key = -1;
};

/// Kinds of run elements that hold a drawing.
enum WObjectKind : int {
  kObjectDrawing = 0,    // w:drawing
  kObjectVml = 1,        // w:pict
  kObjectEmbedded = 2,   // w:object
  kObjectAlternate = 3,  // mc:AlternateContent
  kObjectKinds = 4,
};

/// Reads one drawing element of a run. The run sets it up with `BeginObject`, hands it the
/// element as a child and, once the handler has handed control back, takes the object it read.
class _7_W_Object_Hcy : public _XML_Prog_Hcy {
 public:
  virtual void BeginObject(_XML_Element_Tag* tag, int* err) = 0;
  /// Moves the object read into `record`; false when the element gave none.
  virtual bool TakeObject(WObjectRecord* record) = 0;
};

/// Makes the object handlers; the viewer installs the readers of drawings it has.
class WObjectReaders {
 public:
  /// A handler for `kind`; null (and status 0) when drawings of that kind are not read, so that
  /// the element is passed over.
  virtual Ref<_7_W_Object_Hcy> NewObjectHandler(int kind, _7_W_CONTEXT* context, int* err) = 0;

 protected:
  ~WObjectReaders() = default;
};

}  // namespace zq
