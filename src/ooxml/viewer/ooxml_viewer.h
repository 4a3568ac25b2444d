// `_7_VIEWER`, the base of the three Office Open XML viewers. It holds what every part reader
// needs while it builds the family's model: the relationship table of the part being read, the
// package's pictures with their ids, the document theme, and the colours whose transforms wait
// for drawing time (scheme colours of presentations, whose colour maps differ per slide).
//
// Colour words of the Open XML models (`_7_COLOR_TOKEN`): -1 none, 0x00BBGGRR plain,
// `kThemeColorToken` + a scheme index, `kTransColorToken` + a transformed colour of this viewer,
// `kColorMapToken` + a colour-map slot; the family's colour table resolves them when drawing.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/objects/object.h"
#include "base/platform/mutex.h"
#include "drawing/style/hyperlink.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/colour/index_color.h"
#include "ooxml/document/zip_doc_reader.h"
#include "ooxml/package/relationships.h"
#include "ooxml/values/presentation_value.h"
#include "ooxml/values/xml_value.h"
#include "ooxml/viewer/colour_transforms.h"
#include "ooxml/viewer/sub_parts.h"
#include "ooxml/viewer/theme.h"
#include "ooxml/xml/handler.h"

namespace zq {

class _7_VIEWER;
class _DRAW_ITEM;
class _DRAW_BASE;

/// A transformed colour number n is this token + n.
constexpr int kTransColorToken = 0x04000000;
/// Content the viewer shows a placeholder for (bit of the image state).
constexpr int IMAGE_STATE_UNSUPPORTED = 0x10;

/// One deferred transform of a colour: a `COLOR_TRANS` code with its file value.
struct ColorTrans {
  int code = 0;
  int value = 0;
};

/// A scheme colour with the transforms that wait until its slot is known.
class _7_Color final : public _REF_CLASS {
 public:
  /// `base`: the scheme index (the low 24 bits of a theme token).
  static Ref<_7_Color> New(void* app, int base, int* err) { return Make<_7_Color>(app, err, base); }
  void Construct(int base, int* err) {
    base_ = base;
    transforms_.SetApp(app());
  }

  void AddTrans(int code, int value, int* err) { transforms_.Add({code, value}, err); }
  /// The colour under `table` (its colour of the base index, -1 without a table), transformed.
  /// Nothing is stored, so threads drawing under different tables never meet.
  int Color(_IndexColor* table) const;
  /// `colour` through every transform in document order.
  int Trans(int colour) const;
  int Base() const { return base_; }
  int TransCount() const { return transforms_.Size(); }

 private:
  int base_ = -1;
  Array<ColorTrans> transforms_;
};

/// The text body of a shape as the family reads it (the viewer makes the handler). The host begins
/// it with the shape and the colour its style gives text (0x80000000 when none).
class _7_TextBody_Hcy : public _XML_Prog_Hcy {
 public:
  virtual void Begin(_DRAW_ITEM* shape, _XML_Element_Tag* tag, int fontColour, int* err) = 0;
};

class _7_VIEWER : public _MS_VIEWER, public _ColorSource {
 public:
  /// The family viewers' construction step: `MSConstruct`, then the picture list.
  void Construct_2007(int* err);
  void destruct() override;
  _MS_VIEWER* MSViewer() override { return this; }

  // ---- Relationships and pictures

  /// The table of the part being read (null clears it). Every part reader installs its own.
  void SetRelationship(_XML_Rship_Parse* table) { rships_ = Ref<_XML_Rship_Parse>(table); }
  _XML_Rship_Parse* CurrentRelationship() const { return rships_.get(); }
  _Rship* Relationship(std::string_view id) const { return rships_ ? rships_->Relationship(id) : nullptr; }
  _ZIP_Stream* RelationshipStream(const _Rship* rship) const {
    return rships_ ? rships_->RelationshipStream(rship) : nullptr;
  }
  /// The reader that queues the decoding of pictures.
  void SetPackageReader(_DOC_USE_ZIP_READER* reader) {
    SetDocReader(reader);
    package_reader_ = reader;
  }

  /// The picture id of a package entry: a known entry its id, a new one the next id (from 1),
  /// with its decoding queued. 0 with the status when the entry cannot be listed; a decoder that
  /// cannot be queued keeps the id, marks the image state and leaves the status.
  int RelationBlipID(_ZIP_Stream* entry, int* err);
  /// The same for the target of relationship `id` in the current table; 0 and no status when
  /// there is no table or the target is absent.
  int RelationBlipID(std::string_view id, int* err);
  int ImageCount() const { return images_ ? images_->Count() : 0; }

  /// Picture-crop units (1/1000 %) of Open XML files to document units.
  int crop_unit(int v) override { return static_cast<int>(int64_t{v} * 600 / 26000); }

  // ---- Theme

  void Set_Theme(_Theme* theme) { theme_ = Ref<_Theme>(theme); }
  _Theme* Theme() const { return theme_.get(); }
  /// The theme's colour of scheme index n; the token `kThemeColorToken` + n without a theme, so
  /// that the colour table resolves it when drawing. Presentations always answer the token.
  virtual int ThemeColor(int n);
  int Theme_Color(int token, int variant) override;
  _FILL_STYLE* Theme_FillStyle(int i) override { return theme_ ? theme_->FillStyle(i) : nullptr; }
  _LINE_STYLE* Theme_LineStyle(int i) override { return theme_ ? theme_->LineStyle(i) : nullptr; }
  _FILL_STYLE* Theme_BackgroundStyle(int i) override { return theme_ ? theme_->BackgroundStyle(i) : nullptr; }
  _FontScheme* Theme_FontScheme(std::string_view key) const {
    return theme_ ? theme_->FontScheme(key) : nullptr;
  }
  _FontScheme* Theme_FontScheme(const _STRING* key) const {
    return theme_ ? theme_->FontScheme(key) : nullptr;
  }

  // ---- Transformed colours

  /// Registers `colour` and answers its token; -1 once the token space is full.
  int Add_TransColor(_7_Color* colour, int* err);
  /// Transformed colour `id` under `table`; `fallback` when there is none.
  int TransColor(_IndexColor* table, int id, int fallback);
  int TransColorCount() const { return trans_count_.load(std::memory_order_acquire); }

  // `_ColorSource`, for the family's colour table.
  int IndexColor(int index) override;
  int TransColor(int n) override { return TransColor(getIndexColor(), n, n | kTransColorToken); }
  int TransColor(_IndexColor* table, int n) override { return TransColor(table, n, n | kTransColorToken); }

  // ---- Text fonts and hyperlinks of DrawingML text

  /// The id of the typeface of a font element ("typeface"); one id per name, numbered from 0.
  /// -1 without a name.
  virtual int CreateFont(_XML_Element_Tag* tag, int* err);
  /// The face name of a font id of `CreateFont`; null when unknown.
  const _STRING* TextFontName(int id) const {
    return id >= 0 && id < text_fonts_.Size() ? text_fonts_[id].get() : nullptr;
  }
  /// The link made for that relationship, if any; relationships are held, so a key is never
  /// reused by another part.
  _MS_Hyperlink* FindHyperlink(const _Rship* rship) const;
  void AddHyperlink(_Rship* rship, _MS_Hyperlink* link, int* err);
  /// The link of a shape's "a:hlinkClick": to its relationship's target (current table), with
  /// its "action"; one link per relationship. Null when it has neither. A family whose actions
  /// name their targets in their own way (slide jumps) passes its namer.
  using LinkTargetNamer = Ref<_STRING> (*)(void* app, AttrText action, std::string_view target, int* err);
  Ref<_MS_Hyperlink> ShapeClickLink(const _XML_Element_Tag* tag, int* err, LinkTargetNamer namer = nullptr);

  // ---- What the families add

  /// The handler that reads a shape's text body in this family; null when the family reads none.
  virtual Ref<_7_TextBody_Hcy> NewTextBodyHandler(int* err) {
    *err = ERR_OK;
    return nullptr;
  }
  /// The id of the next shape the shared readers make (diagram drawings, charts and their user
  /// shapes); -1 where the family does not number them with its own shapes.
  virtual int NextShapeID() { return -1; }
  /// The parts that handlers meet inside the part being read (charts), read in the package
  /// reader's steps where it steps them.
  _7_SubParts* NestedParts() { return &nested_parts_; }

 private:
  _7_SubParts nested_parts_;
  Ref<_XML_Rship_Parse> rships_;
  Owned<_XML_IMAGE_LIST> images_;
  int next_image_id_ = 1;
  _DOC_USE_ZIP_READER* package_reader_ = nullptr;
  Ref<_Theme> theme_;
  // Transformed colours by id. Drawing threads read while the loader appends: the list is
  // guarded, and each colour is computed into a local.
  Mutex trans_mutex_;
  Array<Ref<_7_Color>> trans_;
  std::atomic<int> trans_count_{0};
  struct Link {
    Ref<_Rship> rship;
    Ref<_MS_Hyperlink> link;
  };
  Array<Ref<_STRING>> text_fonts_;
  Array<Link> links_;
  HashMap<const _Rship*, int> link_index_;
};

/// Installs a part's relationship table as the viewer's current one for a scope, and puts the
/// previous one back on every way out.
class ScopedRelationship {
 public:
  ScopedRelationship(_7_VIEWER* viewer, _XML_Rship_Parse* table)
      : viewer_(viewer), saved_(viewer ? viewer->CurrentRelationship() : nullptr) {
    if (viewer_) viewer_->SetRelationship(table);
  }
  ~ScopedRelationship() {
    if (viewer_) viewer_->SetRelationship(saved_.get());
  }
  ScopedRelationship(const ScopedRelationship&) = delete;
  ScopedRelationship& operator=(const ScopedRelationship&) = delete;

 private:
  _7_VIEWER* viewer_;
  Ref<_XML_Rship_Parse> saved_;
};

}  // namespace zq
