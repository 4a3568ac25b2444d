// The fonts a presentation names, by id: the face name and the attribute bytes of each.
#pragma once
#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/strings/string.h"

namespace zq {

class _PPT_FontEntity final : public _REF_CLASS {
 public:
  static constexpr int kMaxFaceName = 32;
  static Ref<_PPT_FontEntity> New(void* app, int id, int* err) { return Make<_PPT_FontEntity>(app, err, id); }
  void Construct(int font_id, int*) { id = font_id; }

  /// Reads a 68-byte font record: a face name of up to 32 UTF-16 characters ending at the first
  /// 0, then character set, embedding, type and pitch-and-family bytes; status 256 for another
  /// length.
  void Read(std::span<const uint8_t> record, int* err);
  /// Replaces the face name; status 16 for none or an empty name.
  void SetFacename(const _STRING* name, int* err);
  /// Replaces the face name with `length` UTF-16 units of `text`; -1 takes them up to the first 0
  /// within 64. Status 16 for no text or no units.
  void SetFacename(const uint16_t* text, int* err, int length);
  _STRING* Facename() const { return face_.get(); }

  int id = 0;
  uint8_t charset = 0;
  uint8_t embedding = 0;
  uint8_t font_type = 0;
  uint8_t pitch_family = 0;

 private:
  void destruct() override { face_.reset(); }
  Ref<_STRING> face_;
};

/// The fonts of a document; ids are small and dense, so they index the table directly.
class _PPT_FontEntityList final : public _REF_CLASS {
 public:
  /// Ids above this are refused: real files number their fonts from 0 in order.
  static constexpr int kMaxFontId = 0xFFFF;
  static Ref<_PPT_FontEntityList> New(void* app, int* err) { return Make<_PPT_FontEntityList>(app, err); }
  void Construct(int*) { fonts_.SetApp(app()); }

  /// Reads a font record for that id; a later record of the same id replaces the earlier one.
  _PPT_FontEntity* NewFontEntity(int id, std::span<const uint8_t> record, int* err);
  /// Adds or replaces a font.
  void Put(_PPT_FontEntity* font, int* err);
  _PPT_FontEntity* Find(int id) const { return id >= 0 && id < fonts_.Size() ? fonts_[id].get() : nullptr; }

 private:
  Array<Ref<_PPT_FontEntity>> fonts_;
};

}  // namespace zq
