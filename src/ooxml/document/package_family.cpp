/*
 * Decides which document family a package belongs to and finds that family's main part.
 * OpenPackage opens the archive and asks Family, which goes first by the application named in the
 * extended properties, then by the fixed main part names, and last by the package relationships.
 * Damaged XML counts as no answer along the way, while ERR_NO_MEMORY ends the search and reaches
 * the caller.
 */
#include "ooxml/document/package_family.h"

#include "ooxml/package/entry_reader.h"
#include "ooxml/package/relationships.h"
#include "ooxml/xml/names.h"

namespace zq {
namespace {

struct Application {
  std::string_view name;
  int family;
};
// Names are compared whole and with case: "Microsoft Excel" gives the workbook family, while
// "microsoft excel" gives PACKAGE_UNDECIDED and leaves the choice to the main parts.
constexpr Application kApplications[] = {
    {"Microsoft Office Word", PACKAGE_WORD},
    {"Microsoft Office Outlook", PACKAGE_WORD},
    {"Microsoft Office PowerPoint", PACKAGE_PRESENTATION},
    {"Microsoft PowerPoint", PACKAGE_PRESENTATION},
    {"Microsoft Excel", PACKAGE_WORKBOOK},
};

int FamilyOfApplication(std::string_view name) {
  for (const Application& application : kApplications)
    if (application.name == name) return application.family;
  return PACKAGE_UNDECIDED;
}

/// Walks the part to its "Application" element and answers the family its text names.
int ReadApplication(_XML_Parse* parser, int* err) {
  for (;;) {
    parser->Parsing(err);
    if (*err || parser->IsEnd()) return PACKAGE_UNDECIDED;
    _XML_Element_Tag* tag = AsTag(parser->CurElement());
    // End tags are passed over as well, so a match is a start tag, the one whose text comes next.
    if (!tag || tag->IsEndTag() || !tag->IsTag(_XML_CStr::c_Application)) continue;
    if (tag->IsEmptyTag()) return PACKAGE_UNDECIDED;
    // The text must be the very next item; an element that closes without text leaves the family
    // undecided.
    parser->Parsing(err);
    _XML_Element_Value* text = *err ? nullptr : AsValue(parser->CurElement());
    return text ? FamilyOfApplication(text->View()) : PACKAGE_UNDECIDED;
  }
}

// The order settles packages that hold main parts of several families: with both
// ppt/presentation.xml and xl/workbook.xml, the answer is a presentation.
constexpr int kFamilyOrder[] = {PACKAGE_PRESENTATION, PACKAGE_WORD, PACKAGE_WORKBOOK};
constexpr std::string_view kPackageRelationships = "_rels/.rels";
// Only the end of the type is compared, which accepts both the transitional and the strict form of
// the relationship. A type with this word merely in the middle, such as the one for extended
// properties, does not match.
constexpr std::string_view kOfficeDocumentType = "/officeDocument";

// The view borrows the array's bytes, so it is good only until the array is changed or freed.
std::string_view View(const Array<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size())};
}

/// The entry that the package relationships name as the office document; null when they name
/// none that is there. Damaged relationships name nothing; only a shortage of memory is a status.
_ZIP_Stream* OfficeDocument(void* app, _ZIP_READER* archive, int* err) {
  _ZIP_Stream* rels = archive->Stream(kPackageRelationships);
  if (!rels) return nullptr;
  Ref<_XML_Parse> parser = _XML_Parse::New(app, err);
  if (*err) return nullptr;
  BeginPart(parser.get(), rels, false, err);
  Array<uint8_t> path(app);
  _ZIP_Stream* found = nullptr;
  while (!*err && !found) {
    parser->Parsing(err);
    if (*err || parser->IsEnd()) break;
    _XML_Element_Tag* tag = AsTag(parser->CurElement());
    if (!tag || tag->IsEndTag() || !tag->IsTag(_XML_CStr::c_Relationship)) continue;
    if (!tag->AttrView(_XML_CStr::c_Type).ends_with(kOfficeDocumentType)) continue;
    // A target that names no entry leaves `found` null, and the loop goes on to the next
    // relationship.
    if (ResolvePackagePath("", tag->AttrView(_XML_CStr::c_Target), &path, err) && !*err)
      found = archive->Stream(View(path));
  }
  parser->Close();
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
  return *err ? nullptr : found;
}

/// Whether a part lies in the folder of the family's main part ("word/", "ppt/", "xl/").
bool InFamilyFolder(std::string_view path, int family) {
  const std::string_view main = _MS2007Filter::MainPart(family);
  // For "word/document.xml" the slash is at 4 and the prefix is "word/"; keeping the slash stops
  // "words/a.xml" from matching. An undecided family has an empty main part, hence no slash, and
  // matches no folder.
  const size_t slash = main.find('/');
  return slash != std::string_view::npos && path.starts_with(main.substr(0, slash + 1));
}

}  // namespace

_ZIP_Stream* _MS2007Filter::MainEntry(void* app, _ZIP_READER* archive, int family, int* err) {
  *err = ERR_OK;
  if (_ZIP_Stream* entry = archive->Stream(MainPart(family))) return entry;
  _ZIP_Stream* named = OfficeDocument(app, archive, err);
  // The folder test keeps one family from getting another's document: a part under "ppt/" is
  // refused for PACKAGE_WORD.
  return named && InFamilyFolder(named->Path(), family) ? named : nullptr;
}

std::string_view _MS2007Filter::MainPart(int family) {
  switch (family) {
    case PACKAGE_WORD:
      return c_word_document;
    case PACKAGE_PRESENTATION:
      return c_ppt_presentation;
    case PACKAGE_WORKBOOK:
      return c_xl_workbook;
    default:
      return {};
  }
}

int _MS2007Filter::Doc_Type(void* app, _ZIP_READER* archive, int* err) {
  *err = ERR_OK;
  _ZIP_Stream* entry = archive->Stream(c_app_properties);
  if (!entry) return PACKAGE_UNDECIDED;
  Ref<_XML_Parse> parser = _XML_Parse::New(app, err);
  int family = PACKAGE_UNDECIDED;
  if (!*err) BeginPart(parser.get(), entry, true, err);
  if (!*err) family = ReadApplication(parser.get(), err);
  // Damaged properties leave the family to the main parts; only memory is worth a status.
  if (*err != ERR_NO_MEMORY) *err = ERR_OK;
  return *err ? PACKAGE_UNDECIDED : family;
}

int _MS2007Filter::Family(void* app, _ZIP_READER* archive, int* err) {
  const int named = Doc_Type(app, archive, err);
  if (*err) return PACKAGE_UNDECIDED;
  // A named family is binding. If the properties say Excel but the package holds only
  // word/document.xml, the result is ERR_UNKNOWN_FORMAT and the other families are not tried.
  if (named != PACKAGE_UNDECIDED) {
    const bool found = MainEntry(app, archive, named, err) != nullptr;
    if (*err) return PACKAGE_UNDECIDED;
    return found ? named : Fail(err, ERR_UNKNOWN_FORMAT, int{PACKAGE_UNDECIDED});
  }
  for (const int family : kFamilyOrder)
    if (archive->Stream(MainPart(family))) return family;
  // A package may keep its main part under another name: its relationships say which.
  if (_ZIP_Stream* main = OfficeDocument(app, archive, err))
    for (const int family : kFamilyOrder)
      if (InFamilyFolder(main->Path(), family)) return family;
  // Tested before Fail, so that a memory shortage in OfficeDocument is not overwritten by
  // ERR_UNKNOWN_FORMAT.
  if (*err) return PACKAGE_UNDECIDED;
  return Fail(err, ERR_UNKNOWN_FORMAT, int{PACKAGE_UNDECIDED});
}

Ref<_ZIP_READER> _MS2007Filter::OpenPackage(void* app, _File* file, int* family, int* err) {
  *family = PACKAGE_UNDECIDED;
  Ref<_ZIP_READER> archive = _ZIP_READER::Open(app, file, err);
  if (*err) return nullptr;
  *family = Family(app, archive.get(), err);
  return *err ? nullptr : archive;
}

}  // namespace zq
