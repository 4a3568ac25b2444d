#include "ooxml/vml/shape_pictures.h"

#include "base/containers/array.h"
#include "ooxml/vml/vml_names.h"

namespace zq {
namespace {

std::string_view ViewOf(const Array<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size())};
}

void Assign(Array<uint8_t>* out, std::string_view text, int* err) {
  out->Clear();
  out->Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), err);
}

std::string_view FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// The shape whose first picture is still to come.
struct PendingShape {
  explicit PendingShape(void* app) : id(app), resolved(app), target(app) {}
  Array<uint8_t> id;
  Array<uint8_t> resolved, target;  // scratch for the picture's package path
  Ref<_STRING> style;
  bool open = false;
};

}  // namespace

void _VML_Rship_Parse::Begin(_ZIP_Stream* part, int* err) {
  _XML_Rship_Parse::Begin(part, err);
  if (*err) return;
  ReadShapePictures(err);
  if (*err == ERR_NO_MEMORY) return Close();
  *err = ERR_OK;
}

void _VML_Rship_Parse::ReadShapePictures(int* err) {
  _ZIP_Stream* drawing = RelationshipStream(Relationship_F_Type(SCHEMA_VML_DRAWING));
  if (!drawing) return;
  // The drawing's own relationships name the pictures; its parser then reads the shapes.
  Ref<_XML_Rship_Parse> vml = _XML_Rship_Parse::New(app(), err);
  if (*err) return;
  vml->Begin(drawing, err);
  if (*err) return;
  const std::string_view folder = FolderOf(drawing->Path());
  PendingShape shape(app());
  _XML_Parse* parser = vml->Parser();
  while (!*err) {
    parser->Parsing(err);
    if (*err || parser->IsEnd()) break;
    _XML_Element_Tag* tag = AsTag(parser->CurElement());
    if (!tag) continue;
    if (tag->IsTag(_VML_CStr::c_v_shape)) {
      shape.open = !tag->IsClosed();
      shape.style.reset();
      if (!shape.open) continue;
      const int spid = tag->FindAttr(_VML_CStr::c_o_spid);
      Assign(&shape.id, spid >= 0 ? tag->AttrView(spid) : tag->AttrView(_VML_CStr::c_id), err);
      if (tag->HasAttr(_VML_CStr::c_style))
        shape.style = Ref<_STRING>(tag->Attr_Value(_VML_CStr::c_style, err));
      shape.open = !shape.id.Empty();
      continue;
    }
    if (!shape.open || tag->IsEndTag() || !tag->IsTag(_VML_CStr::c_v_imagedata)) continue;
    const int relid = tag->FindAttr(_VML_CStr::c_o_relid);
    const _Rship* picture = relid >= 0 ? vml->Relationship(tag->AttrView(relid)) : nullptr;
    if (!picture) continue;  // a reference that names nothing leaves room for the shape's next picture
    shape.open = false;      // only the first picture of a shape counts
    // Targets are written from the drawing's folder, which need not be the part's.
    if (!ResolvePackagePath(folder, picture->Target(), &shape.resolved, err)) continue;
    Assign(&shape.target, "/", err);
    shape.target.Append(shape.resolved.Span(), err);
    Ref<_Rship> added = _Rship::New(app(), ViewOf(shape.id), ViewOf(shape.target),
                                    picture->HasType() ? std::optional(picture->Type()) : std::nullopt, err);
    if (*err) break;
    added->SetUserString(shape.style);
    AddRelationship(std::move(added), err);
  }
}

}  // namespace zq
