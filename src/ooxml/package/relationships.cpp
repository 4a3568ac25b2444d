/*
 * Loads the relationships of a package part and resolves their targets to entries of the same
 * archive. One parser does both jobs in turn: it runs through the relationships part to the end,
 * is closed, and is then started on the part itself. The relationships sit in a list that keeps
 * document order, while a hash map leads from an Id to its list index; the map's keys point into
 * the Ids owned by the list, which fixes the order of adding and clearing. Type URIs are reduced
 * to codes by their root and last segment.
 */
#include "ooxml/package/relationships.h"

#include "ooxml/package/entry_reader.h"
#include "ooxml/xml/names.h"

namespace zq {
namespace {

constexpr std::string_view kOpenXmlRoot = "http://schemas.openxmlformats.org/";
constexpr std::string_view kOfficeRoot = "http://schemas.microsoft.com/";

struct Code {
  std::string_view segment;
  int code;
};
// Matching is exact and case-sensitive, hence the two spellings of the dialog sheet.
constexpr Code kOpenXmlCodes[] = {
    {"slideLayout", SCHEMA_SLIDE_LAYOUT},
    {"slideMaster", SCHEMA_SLIDE_MASTER},
    {"theme", SCHEMA_THEME},
    {"vmlDrawing", SCHEMA_VML_DRAWING},
    {"worksheet", SCHEMA_WORKSHEET},
    {"chartsheet", SCHEMA_CHARTSHEET},
    {"dialogSheet", SCHEMA_DIALOGSHEET},
    {"dialogsheet", SCHEMA_DIALOGSHEET},
    {"table", SCHEMA_TABLE},
    {"diagram", SCHEMA_DIAGRAM},
    {"chart", SCHEMA_CHART},
    {"comments", SCHEMA_COMMENTS},
    {"tableStyles", SCHEMA_TABLE_STYLES},
    {"ole", SCHEMA_OLE},
};
constexpr Code kOfficeCodes[] = {
    {"wordprocessingShape", SCHEMA_WORDPROCESSING_SHAPE},
    {"wordprocessingGroup", SCHEMA_WORDPROCESSING_GROUP},
};

template <size_t N>
int Lookup(const Code (&codes)[N], std::string_view segment) {
  for (const Code& code : codes)
    if (code.segment == segment) return code.code;
  return SCHEMA_UNKNOWN;
}

void Copy(std::string_view text, Array<uint8_t>* out, int* err) {
  if (text.empty()) return;
  // Array sizes are int, so a longer text is refused before its length could be cut down.
  if (text.size() > INT32_MAX) return Fail(err, ERR_NO_MEMORY);
  out->Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), err);
}

std::string_view FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

}  // namespace

// The root selects the table and the last segment the code: "theme" under the Open XML root gives
// SCHEMA_THEME, but under the Microsoft root it gives SCHEMA_UNKNOWN, as that table does not list
// it.
int SchemaType(std::string_view uri) {
  const size_t slash = uri.rfind('/');
  const std::string_view segment = slash == std::string_view::npos ? uri : uri.substr(slash + 1);
  if (uri.starts_with(kOpenXmlRoot)) return Lookup(kOpenXmlCodes, segment);
  if (uri.starts_with(kOfficeRoot)) return Lookup(kOfficeCodes, segment);
  return SCHEMA_UNKNOWN;
}

// Starts from the folder and applies the target one component at a time. Folder "ppt/slides" with
// target "../media/a.png" shrinks to "ppt", then grows to "ppt/media" and "ppt/media/a.png". A
// target with a leading slash starts from an empty path, and its empty first component is passed
// over. An empty target gives the folder itself.
bool ResolvePackagePath(std::string_view folder, std::string_view target, Array<uint8_t>* out, int* err) {
  out->Clear();
  if (!target.starts_with('/')) Copy(folder, out, err);
  size_t at = 0;
  while (at <= target.size() && !*err) {
    size_t end = at;
    while (end < target.size() && target[end] != '/' && target[end] != '\\') ++end;
    const std::string_view component = target.substr(at, end - at);
    // Stepping past the separator also ends the loop: when the component reaches the end of the
    // target, `at` becomes size + 1.
    at = end + 1;
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (out->Empty()) return false;  // above the package root
      // The path is cut at its last slash, which goes too. A single component such as "ppt" has no
      // slash, so the cut lands at 0 and leaves the root; one more ".." then fails.
      int cut = out->Size() - 1;
      while (cut > 0 && (*out)[cut] != '/') --cut;
      out->Resize(cut, err);
      continue;
    }
    if (!out->Empty()) out->Add('/', err);
    Copy(component, out, err);
  }
  return !*err;
}

void _Rship::Construct(std::string_view id, std::string_view target, std::optional<std::string_view> type,
                       int* err) {
  id_.SetApp(app());
  target_.SetApp(app());
  type_.SetApp(app());
  Copy(id, &id_, err);
  Copy(target, &target_, err);
  Copy(type.value_or(std::string_view()), &type_, err);
  has_type_ = type.has_value();
}

int _Rship::SchemaType() const {
  // The code is worked out once and kept. The zq:: qualifier is needed because this member hides
  // the free function of the same name.
  if (code_ == -2) code_ = has_type_ ? zq::SchemaType(Type()) : -1;
  return code_;
}

void _XML_Rship_Parse::Construct(int* err) {
  list_.SetApp(app());
  by_id_.SetApp(app());
  parser_ = _XML_Parse::New(app(), err);
}

void _XML_Rship_Parse::Close() {
  if (parser_) parser_->Close();
  // The map goes before the list, since its keys point into the Ids that the list keeps alive.
  by_id_.Clear();
  list_.Clear();
  part_.reset();
  archive_.reset();
}

void _XML_Rship_Parse::Begin(_XML_Reader* reader, int* err) {
  Close();
  parser_->Begin(reader, err);
}

void _XML_Rship_Parse::Begin(_ZIP_Stream* part, int* err) {
  Close();
  *err = ERR_OK;
  if (!part) return Fail(err, ERR_BAD_ARGUMENT);
  part_ = Ref<_ZIP_Stream>(part);
  archive_ = Ref<_ZIP_READER>(part->Archive());
  // Relationships have to be complete before the part starts: both use the same parser, and
  // handlers look up Ids while the part is read.
  ReadRelationships(part, err);
  if (!*err) BeginPart(parser_.get(), part, true, err);
  if (*err) Close();
}

void _XML_Rship_Parse::ReadRelationships(_ZIP_Stream* part, int* err) {
  *err = ERR_OK;
  Array<uint8_t> rels(app());
  Make_Rship_Path(part->Path(), &rels, err);
  if (*err) return;
  _ZIP_Stream* entry = part->Archive()->Stream(
      std::string_view(reinterpret_cast<const char*>(rels.Data()), static_cast<size_t>(rels.Size())));
  if (!entry) return;
  BeginPart(parser_.get(), entry, true, err);
  while (!*err) {
    parser_->Parsing(err);
    if (*err || parser_->IsEnd()) break;
    _XML_Element_Tag* tag = AsTag(parser_->CurElement());
    if (!tag || tag->IsEndTag() || !tag->IsTag(_XML_CStr::c_Relationship)) continue;
    const int id = tag->FindAttr(_XML_CStr::c_Id), target = tag->FindAttr(_XML_CStr::c_Target);
    // An element without an Id or a Target cannot be followed and is passed over; a missing Type
    // is accepted.
    if (id < 0 || target < 0) continue;
    const int type = tag->FindAttr(_XML_CStr::c_Type);
    Ref<_Rship> relationship = _Rship::New(app(), tag->AttrView(id), tag->AttrView(target),
                                           type < 0 ? std::nullopt : std::optional(tag->AttrView(type)), err);
    if (!*err) AddRelationship(std::move(relationship), err);
  }
  parser_->Close();
}

// For a part at the root, "document.xml" gives "_rels/document.xml.rels". An empty path gives
// "_rels/.rels", the relationships of the package itself.
void _XML_Rship_Parse::Make_Rship_Path(std::string_view part_path, Array<uint8_t>* out, int* err) {
  out->Clear();
  const std::string_view folder = FolderOf(part_path);
  const size_t slash = part_path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? part_path : part_path.substr(slash + 1);
  Copy(folder, out, err);
  if (!folder.empty()) out->Add('/', err);
  Copy("_rels/", out, err);
  Copy(name, out, err);
  Copy(".rels", out, err);
}

void _XML_Rship_Parse::AddRelationship(Ref<_Rship> relationship, int* err) {
  const std::string_view id = relationship->Id();
  const ZipPathKey key{reinterpret_cast<const uint8_t*>(id.data()), static_cast<uint32_t>(id.size())};
  if (by_id_.Contains(key)) return;
  // The list's size before the addition is the index the new entry will get, so the map and the
  // list agree only if both additions succeed.
  by_id_.Put(key, list_.Size(), err);
  // The key points into the relationship's id, so the list takes a reference of its own and a
  // failed addition leaves the id alive to take the key out again.
  if (!*err) list_.Add(Ref<_Rship>(relationship), err);
  if (*err) by_id_.Remove(key);
}

_Rship* _XML_Rship_Parse::Relationship(std::string_view id) const {
  const int* index =
      by_id_.Find(ZipPathKey{reinterpret_cast<const uint8_t*>(id.data()), static_cast<uint32_t>(id.size())});
  return index ? list_[*index].get() : nullptr;
}

_Rship* _XML_Rship_Parse::Relationship_F_Type(int code) const {
  // A relationship without a Type has code -1, so asking for SCHEMA_UNKNOWN finds only those whose
  // Type is present but not known.
  for (const Ref<_Rship>& relationship : list_)
    if (relationship->SchemaType() == code) return relationship.get();
  return nullptr;
}

_ZIP_Stream* _XML_Rship_Parse::RelationshipStream(const _Rship* relationship) const {
  return relationship ? Stream(relationship->Target()) : nullptr;
}

_ZIP_Stream* _XML_Rship_Parse::Stream(std::string_view path) const {
  // There is no part when the parser was started over a plain reader, so there is no folder or
  // archive to resolve against.
  if (!part_) return nullptr;
  Array<uint8_t> resolved(app());
  int err = ERR_OK;
  if (!ResolvePackagePath(FolderOf(part_->Path()), path, &resolved, &err)) return nullptr;
  return part_->Archive()->Stream(
      std::string_view(reinterpret_cast<const char*>(resolved.Data()), static_cast<size_t>(resolved.Size())));
}

}  // namespace zq
