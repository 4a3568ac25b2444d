// Relationships: a part names other parts through the relationships part beside it
// ("word/_rels/document.xml.rels" for "word/document.xml"), each with an Id, a Type URI and a
// Target relative to the part's folder. `_XML_Rship_Parse` reads them, then starts its parser on
// the part itself; handlers then follow an Id found in the part to the entry it targets.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "base/objects/object.h"
#include "base/strings/string.h"
#include "ooxml/package/zip_archive.h"
#include "ooxml/xml/parser.h"

namespace zq {

/// Codes of relationship Types and of graphic-frame data uris (the last segment of the URI).
enum SCHEMA_TYPE : int {
  SCHEMA_UNKNOWN = 0,
  SCHEMA_SLIDE_LAYOUT = 1,
  SCHEMA_SLIDE_MASTER = 2,
  SCHEMA_THEME = 3,
  SCHEMA_VML_DRAWING = 4,
  SCHEMA_WORKSHEET = 5,
  SCHEMA_CHARTSHEET = 6,
  SCHEMA_DIALOGSHEET = 7,
  SCHEMA_TABLE = 8,
  SCHEMA_DIAGRAM = 9,
  SCHEMA_CHART = 10,
  SCHEMA_COMMENTS = 11,
  SCHEMA_TABLE_STYLES = 12,
  SCHEMA_OLE = 13,
  SCHEMA_WORDPROCESSING_SHAPE = 14,
  SCHEMA_WORDPROCESSING_GROUP = 15,
};

/// The code of a Type URI or graphic-data uri; 0 when it is not one of the known ones.
int SchemaType(std::string_view uri);

class _Rship final : public _REF_CLASS {
 public:
  /// `type` is absent when the element has no Type; an empty Type is a Type of no known kind.
  static Ref<_Rship> New(void* app, std::string_view id, std::string_view target,
                         std::optional<std::string_view> type, int* err) {
    return Make<_Rship>(app, err, id, target, type);
  }
  void Construct(std::string_view id, std::string_view target, std::optional<std::string_view> type,
                 int* err);

  /// The raw texts (UTF-8 of the relationships part).
  std::string_view Id() const { return View(id_); }
  std::string_view Target() const { return View(target_); }
  std::string_view Type() const { return View(type_); }
  bool HasType() const { return has_type_; }
  /// The code of the Type; -1 when the relationship has none.
  int SchemaType() const;
  /// Any text a reader attaches (the style of a VML shape, for one).
  _STRING* UserString() const { return user_.get(); }
  void SetUserString(Ref<_STRING> text) { user_ = std::move(text); }

 private:
  static std::string_view View(const Array<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size())};
  }
  Array<uint8_t> id_, target_, type_;
  bool has_type_ = false;
  mutable int code_ = -2;  // -2 until first asked
  Ref<_STRING> user_;
};

class _XML_Rship_Parse : public _REF_CLASS {
 public:
  static Ref<_XML_Rship_Parse> New(void* app, int* err) { return Make<_XML_Rship_Parse>(app, err); }
  void Construct(int* err);

  /// Reads the part's relationships, then starts the parser on the part; both count towards
  /// loading progress. A missing relationships part is no error. On failure all is closed.
  virtual void Begin(_ZIP_Stream* part, int* err);
  /// Starts the parser over `reader`: no relationships, no folder.
  void Begin(_XML_Reader* reader, int* err);
  void Close();

  _XML_Parse* Parser() const { return parser_.get(); }
  _ZIP_Stream* Part() const { return part_.get(); }
  int Count() const { return list_.Size(); }
  _Rship* At(int i) const { return list_[i].get(); }

  /// The relationship with exactly this Id, or null.
  _Rship* Relationship(std::string_view id) const;
  /// The first relationship, in the order of the relationships part, with this type code.
  _Rship* Relationship_F_Type(int code) const;
  /// The entry a relationship targets, resolved from the part's folder; null when absent.
  _ZIP_Stream* RelationshipStream(const _Rship* relationship) const;
  _ZIP_Stream* RelationshipStream(std::string_view id) const { return RelationshipStream(Relationship(id)); }
  /// Resolves a path relative to the part's folder ("/..." from the package root); ".." climbs
  /// and "." or empty components are passed over. Null when it leaves the package or names nothing.
  _ZIP_Stream* Stream(std::string_view path) const;
  /// The path of the relationships part of the part at `part_path`: "folder/_rels/name.rels".
  static void Make_Rship_Path(std::string_view part_path, Array<uint8_t>* out, int* err);
  /// Adds a relationship (readers that add the pictures of a VML drawing); a known Id stays.
  void AddRelationship(Ref<_Rship> relationship, int* err);

 protected:
  /// Reads the relationships part of `part` into the table.
  void ReadRelationships(_ZIP_Stream* part, int* err);

 private:
  Ref<_XML_Parse> parser_;
  Ref<_ZIP_READER> archive_;
  Ref<_ZIP_Stream> part_;
  Array<Ref<_Rship>> list_;
  HashMap<ZipPathKey, int> by_id_;
};

/// Resolves `target` against `folder` (a part's folder, '/'-separated, "" at the root) into a
/// package path; false when ".." climbs above the root.
bool ResolvePackagePath(std::string_view folder, std::string_view target, Array<uint8_t>* out, int* err);

}  // namespace zq
