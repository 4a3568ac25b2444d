// `_7_W_CONTEXT`: what the part readers of a .docx document share while they fill the Word
// model: the document, the viewer (drawing objects), the relationship table of the part being
// read, the styles with the defaults that runs and paragraphs start from, the four creaters,
// the object anchors and the hooks through which drawings are read. The viewer owns it.
#pragma once

#include <cstdint>

#include "base/containers/hash_map.h"
#include "base/objects/object.h"
#include "docx/props/styles.h"
#include "docx/read/creater.h"
#include "docx/read/object_record.h"
#include "ooxml/package/relationships.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "word/model/anchors_notes.h"
#include "word/model/document.h"

namespace zq {

class _7_W_CONTEXT final : public _BASE_CLASS {
 public:
  static Owned<_7_W_CONTEXT> New(void* app, _7_VIEWER* viewer, _W_DOCUMENT* doc, int* err) {
    return Make<_7_W_CONTEXT>(app, err, viewer, doc);
  }
  void Construct(_7_VIEWER* viewer, _W_DOCUMENT* doc, int* err);

  _7_VIEWER* Viewer() const { return viewer_; }
  _W_DOCUMENT* Document() const { return doc_; }
  /// Styles, numbering and the property readers' shared state.
  _7_W_PROPS* Props() const { return props_.get(); }

  /// The relationship table of the part being read (null clears it): the viewer's current one,
  /// through which pictures, links and charts are found.
  void SetRelationship(_XML_Rship_Parse* table) {
    if (viewer_) viewer_->SetRelationship(table);
  }
  _XML_Rship_Parse* CurrentRelationship() const { return viewer_ ? viewer_->CurrentRelationship() : nullptr; }
  _Rship* Relationship(std::string_view id) const { return viewer_ ? viewer_->Relationship(id) : nullptr; }
  /// The creater of range `range` (`WCreaterRange`).
  _W_Char_Creater* Creater(int range) const {
    return range >= 0 && range < kRangeCount ? creaters_[range].get() : nullptr;
  }

  /// Whether a creater is still writing `run`.
  bool IsOpenRun(const _W_BASE_CHAR* run) const {
    for (const Owned<_W_Char_Creater>& creater : creaters_)
      if (creater && creater->IsOpenRun(run)) return true;
    return false;
  }

  // ---- Defaults of runs and paragraphs

  /// The paragraph properties of a paragraph that names no style: the default paragraph
  /// style's, else the document's base properties.
  _W_PARA_STYLE* DefaultParaStyle() const { return props_->ParaBase(nullptr); }
  /// The run properties that runs of such a paragraph start from.
  _W_CHAR_STYLE* DefaultRunStyle() const { return props_->RunBase(nullptr); }
  /// `props` interned; the base run properties when `props` is null.
  Ref<_W_CHAR_STYLE> InternRun(_W_CHAR_STYLE* props);
  /// The interned copy of `props` marked as holding special characters.
  Ref<_W_CHAR_STYLE> SpecialStyle(_W_CHAR_STYLE* props, int* err);

  // ---- Anchored objects

  /// Keeps `anchor` under its anchor character's position, replacing one there.
  void AddAnchor(Ref<_W_FSPA> anchor, int cp, int* err) { anchors_.Put(cp, std::move(anchor), err); }
  _W_FSPA* AnchorAt(int cp) const {
    const Ref<_W_FSPA>* anchor = anchors_.Find(cp);
    return anchor ? anchor->get() : nullptr;
  }
  int AnchorCount() const { return anchors_.Size(); }

  void SetObjectReaders(WObjectReaders* readers) { objects_ = readers; }
  WObjectReaders* ObjectReaders() const { return objects_; }
  /// Each drawing object takes the next id.
  int NextShapeID() { return next_shape_id_++; }

 private:
  _7_VIEWER* viewer_ = nullptr;
  _W_DOCUMENT* doc_ = nullptr;
  Ref<_7_W_PROPS> props_;
  Owned<_W_Char_Creater> creaters_[kRangeCount];
  HashMap<int32_t, Ref<_W_FSPA>> anchors_;
  WObjectReaders* objects_ = nullptr;
  int next_shape_id_ = 400;
};

}  // namespace zq
