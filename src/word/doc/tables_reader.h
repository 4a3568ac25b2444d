// Readers of the shared tables of a Word 97-2003 file: the style sheet, the font table and the
// list tables. Each reads its table whole from the table stream into the document.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "word/model/document.h"

namespace zq {

/// The character modifiers each style states itself, by style index: a run's character style
/// applies them over its paragraph's properties, base styles first.
class WStyleChpx {
 public:
  void SetApp(void* app) {
    app_ = app;
    own_.SetApp(app);
  }
  void Put(int istd, std::span<const uint8_t> grpprl, int* err);
  std::span<const uint8_t> Of(int istd) const;

  /// The character styles of note reference marks (built-in style numbers 38 and 42); -1 when
  /// the file has none.
  int footnote_reference = -1;
  int endnote_reference = -1;

 private:
  void* app_ = nullptr;
  HashMap<int32_t, Array<uint8_t>> own_;
};

/// The style sheet. Styles are resolved base first, whatever their order in the file; a base
/// chain that loops is cut where it closes.
void ReadStyleSheet(_W_DOCUMENT* doc, std::span<const uint8_t> stsh, WStyleChpx* own, int* err);

/// Applies the modifiers of character style `istd` and its bases, base-most first.
void ApplyCharStyleChain(_W_DOCUMENT* doc, const WStyleChpx& own, int istd, _W_CHAR_STYLE* props, int* err);

/// The font table: face names by font id.
void ReadFonts(_W_DOCUMENT* doc, std::span<const uint8_t> sttbf, int* err);

/// The list definitions (`lst` of the table stream, whose level records follow it) and the list
/// overrides (`lfo`).
void ReadLists(_W_DOCUMENT* doc, std::span<const uint8_t> table, uint32_t lst_fc, uint32_t lst_lcb,
               std::span<const uint8_t> lfo, int* err);

}  // namespace zq
