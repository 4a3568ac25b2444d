// `_VML_Rship_Parse` opens a part whose objects show pictures of VML shapes (OLE objects and
// controls on slides and sheets). The part names such an object only by its VML shape id, while
// the picture is a relationship of the part's VML drawing; so the reader adds to the part's own
// table one relationship per picture, whose Id is the shape id, and the part's handlers then find
// the picture by shape id like any other relationship.
#pragma once

#include "ooxml/package/relationships.h"

namespace zq {

class _VML_Rship_Parse final : public _XML_Rship_Parse {
 public:
  static Ref<_VML_Rship_Parse> New(void* app, int* err) { return Make<_VML_Rship_Parse>(app, err); }

  /// Reads the part's relationships and the pictures of its VML drawing (its first relationship
  /// of that type), then starts the parser on the part. Each added relationship carries the
  /// shape's style text as its user string and targets the picture from the package root. A
  /// damaged or missing VML drawing only leaves pictures out; out of memory fails.
  void Begin(_ZIP_Stream* part, int* err) override;

 private:
  void ReadShapePictures(int* err);
};

}  // namespace zq
