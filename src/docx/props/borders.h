// Border lines and shading of WordprocessingML properties, and the handler of a border group
// ("w:pBdr", "w:tblBorders", "w:tcBorders", "w:pgBorders").
#pragma once

#include "docx/props/styles.h"
#include "ooxml/xml/handler.h"

namespace zq {

/// A border line from the attributes of "w:top", "w:bdr" and the like; "none" and "nil" give
/// records that draw nothing.
Ref<_W_BRC> NewWordBorder(void* app, const _XML_Element_Tag* tag, int* err);
/// Shading from the attributes of "w:shd".
Ref<_W_SHD> NewWordShading(void* app, const _XML_Element_Tag* tag, int* err);
/// A colour attribute as the model keeps it: "auto" is not set (the palette's automatic colour);
/// `keep` when the attribute is absent or no colour.
int WordColor(AttrText text, int keep);

/// The sides of a border group, in the order the handler keeps them.
enum W7BorderSide : int {
  k7BrcTop = 0,
  k7BrcLeft,
  k7BrcBottom,
  k7BrcRight,
  k7BrcBetween,
  k7BrcBar,
  k7BrcInsideH,
  k7BrcInsideV,
  k7BrcTl2br,
  k7BrcTr2bl,
  k7BrcSides,
};

class _7_W_Border_P_Hcy final : public _XML_Prog_Hcy {
 public:
  static Ref<_7_W_Border_P_Hcy> New(void* app, int* err) { return Make<_7_W_Border_P_Hcy>(app, err); }

  /// Clears every side for the next group.
  void Begin() { Close(); }
  void Close() override;
  /// The side's border as the group states it; null when it states none.
  _W_BRC* Side(int side) const { return side >= 0 && side < k7BrcSides ? sides_[side].get() : nullptr; }
  /// The side interned in the document's border table: its 1-based index, or `keep` when the
  /// group states no such side.
  int Intern(_7_W_PROPS* props, int side, int keep, int* err) const;

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;

 private:
  Ref<_W_BRC> sides_[k7BrcSides];
};

/// Where a record keeps the border index of one side of a group.
template <class Fields>
struct BorderSlot {
  int32_t Fields::*field;
  int side;
};

/// Interns each side of `group` that a slot names into the record; sides the group does not
/// state keep what the record holds.
template <class Fields, size_t N>
void InternBorders(const _7_W_Border_P_Hcy& group, _7_W_PROPS* props, const BorderSlot<Fields> (&slots)[N],
                   Fields* record, int* err) {
  for (const BorderSlot<Fields>& s : slots) {
    record->*s.field = group.Intern(props, s.side, record->*s.field, err);
    if (*err) return;
  }
}

}  // namespace zq
