// `XlsxPart`: the loop every part of a workbook runs. It reads the part's relationships, then
// hands its items to the part's own callbacks in slices of about 8 KB of part text, so that a
// large sheet never holds the loading thread for long. An empty element is a start tag followed
// by its end tag, so no part treats `<x/>` apart from `<x></x>`.
#pragma once

#include <string_view>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "ooxml/package/relationships.h"
#include "sheet/model/x_string.h"

namespace zq {

class XlsxPart : public _REF_CLASS {
 public:
  static constexpr int64_t kSliceBytes = 8192;

  void Construct(int* err);
  void destruct() override;

  /// Starts on `entry` with its relationships; ERR_OK and nothing begun for a null entry.
  void Begin(_ZIP_Stream* entry, int* err);
  bool Begun() const { return begun_; }
  /// One slice: ERR_CONTINUE while the part goes on, ERR_OK at its end; any other status ends
  /// the part, and what was read before stays.
  void Step(int* err);
  /// The whole part in one call.
  void ReadToEnd(int* err);
  void Close();
  _XML_Rship_Parse* Rels() const { return rels_.get(); }

 protected:
  /// The part has been opened: its relationships are read.
  virtual void Begun(int* err) {}
  /// A start tag (or an empty one, which `EndTag` follows at once).
  virtual void StartTag(_XML_Element_Tag* tag, int* err) = 0;
  virtual void EndTag(_XML_Element_Tag* tag, int* err) {}
  virtual void Text(_XML_Element_Value* text, int* err) {}

 private:
  Ref<_XML_Rship_Parse> rels_;
  bool begun_ = false;
};

/// Character data of the format: UTF-8 with `_xHHHH_` escapes for characters XML cannot hold.
/// Collects the bytes of one text and makes it a string with the escapes decoded.
class XlsxText {
 public:
  void SetApp(void* app) { bytes_.SetApp(app); }
  void Clear() { bytes_.Clear(); }
  void Append(std::string_view text, int* err);
  bool Empty() const { return bytes_.Size() == 0; }
  std::span<const uint8_t> Bytes() const { return bytes_.Span(); }
  /// The text collected; an empty string for none.
  Ref<_X_STRING> Make(void* app, int* err) const;
  /// The text collected, decoded onto the end of `out`.
  void AppendTo(void* app, Array<uint16_t>* out, int* err) const;
  static Ref<_X_STRING> Decode(void* app, std::string_view text, int* err);
  static void DecodeInto(void* app, std::string_view text, Array<uint16_t>* out, int* err);

 private:
  Array<uint8_t> bytes_;
};

/// The relationship id of `tag`: its "r:id", or else the "id" of another prefix that the tag or a
/// tag around it binds to the relationships namespace; empty for none.
std::string_view XlsxRelationshipId(const _XML_Element_Tag* tag);

/// A decimal attribute value as a double; false when it is not a number.
bool ParseXlsxNumber(std::string_view text, double* value);
/// A boolean attribute: "1" or "true".
inline bool XlsxBool(std::string_view text) { return text == "1" || text == "true"; }
/// The cached value of a boolean cell: any number but 0 is true, as is "true".
bool XlsxCachedBool(std::string_view text);

}  // namespace zq
