#include "docx/read/body.h"

#include <optional>

#include "docx/read/context.h"
#include "docx/read/names.h"
#include "docx/read/stories.h"
#include "drawing/model/draw_object.h"
#include "drawing/style/fill_style.h"
#include "drawing/style/geometry_style.h"
#include "ooxml/values/tag_attr.h"
#include "ooxml/values/xml_value.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "ooxml/vml/vml_shape.h"

namespace zq {

namespace {

/// The pre-scan reads this much further per body step: raw bytes, far cheaper than parsing, so
/// it stays ahead of the body.
constexpr int64_t kScanBytes = 4 * _W_BODY_PARSE::kStepBytes;

}  // namespace

void _W_BODY_PARSE::Begin(_ZIP_Stream* entry, int* err) {
  Close();
  finder_ = _W_SEC_FINDER::New(app(), context_, entry, err);
  if (!*err) part_ = _XML_Rship_Parse::New(app(), err);
  if (!*err) part_->Begin(entry, err);
  // Blocks read before their section is known still find their pictures and links.
  if (!*err) context_->SetRelationship(part_.get());
  if (!*err) blocks_reader_ = _W_Paras_Hcy::New(app(), context_, err);
  if (*err) return Close();
  state_ = kBeforeBody;
}

void _W_BODY_PARSE::Close() {
  if (part_) part_->Close();
  if (context_ && context_->CurrentRelationship() == part_.get()) context_->SetRelationship(nullptr);
  part_.reset();
  finder_.reset();
  current_ = nullptr;
  if (blocks_reader_) blocks_reader_->Close();
  section_.reset();
  last_section_.reset();
  section_end_ = -1;
  skip_depth_ = -1;
  state_ = kAfterBody;
}

bool _W_BODY_PARSE::BeginSection(int* err) {
  WFoundSection found;
  if (!finder_->Next(&found)) {
    if (!finder_->Done()) return Fail(err, ERR_FAILED, false);
    // Content after the last section found: a closing section with the defaults.
    found.section = _W_SEC_FINDER::ReadSection(app(), context_, nullptr, 0, err);
    found.end = INT64_MAX;
    if (*err) return false;
  }
  section_ = std::move(found.section);
  section_end_ = found.end;
  ReadHeaders(section_.get(), err);
  if (*err) return false;
  context_->Document()->AddSection(section_, err);
  // The body's own relationships again, for hyperlinks and pictures of the section.
  context_->SetRelationship(part_.get());
  return !*err;
}

void _W_BODY_PARSE::ReadHeaders(_W_SEC_SHEET* section, int* err) {
  // Headers are read whole inside the body's step, and so are their charts.
  std::optional<ScopedWholeParts> whole;
  if (_7_VIEWER* viewer = context_->Viewer()) whole.emplace(viewer->NestedParts());
  Ref<_W_HEADER_PARSE> reader;
  for (int kind = 0; kind < kHdFtKinds && !*err; ++kind) {
    _STRING* id = section->RelationId(kind);
    if (!id) continue;
    // Relationship ids are XML names; the finder keeps them as they were written.
    char name[256];
    int n = 0;
    for (; n < id->Length() && n < static_cast<int>(sizeof name); ++n)
      name[n] = static_cast<char>(id->GetAt(n));
    _ZIP_Stream* entry = part_->RelationshipStream(std::string_view(name, static_cast<size_t>(n)));
    if (!entry) continue;  // a missing part is no header
    if (!reader) reader = _W_HEADER_PARSE::New(app(), context_, err);
    if (*err) return;
    reader->BeginHeader(section, kind, entry, err);
    if (!*err) reader->ReadToEnd(err);
    // A damaged header costs the header, not the document.
    if (*err && *err != ERR_NO_MEMORY) *err = ERR_OK;
  }
  section->headers_read = 1;
}

void _W_BODY_PARSE::EndSection() {
  if (!section_) return;
  section_->complete = 1;
  may_align_ = true;
  last_section_ = std::move(section_);
  section_end_ = -1;
}

void _W_BODY_PARSE::TakePara(_W_BASE_PARA* para, int* err) {
  if (!section_ && !BeginSection(err)) return;
  context_->Document()->Story(kStoryMain)->AppendPara(para);
  section_->AssignPara2(para);
  if (++blocks_ > kEarlyLayoutBlocks) may_align_ = true;
  // The block that held the section's properties was the section's last.
  if (part_->Parser()->CurPosition() > section_end_) EndSection();
}

void _W_BODY_PARSE::Parse_User(int* err) {
  *err = ERR_OK;
  if (!part_) return;
  if (finder_ && !finder_->Done()) {
    finder_->Scan(kScanBytes, err);
    if (*err) return Close();
  }
  _XML_Parse* parser = part_->Parser();
  const int64_t start = parser->CurPosition();
  while (parser->CurPosition() - start <= kStepBytes) {
    // Blocks wait until their section is known; a closing section is made only for blocks
    // that come after the last one found.
    if (state_ == kInBody && !section_) {
      if (finder_->HasFound()) {
        if (!BeginSection(err)) return Close();
      } else if (!finder_->Done()) {
        return Fail(err, ERR_CONTINUE);
      }
    }
    parser->Parsing(err);
    if (*err) return Close();
    if (parser->IsEnd()) return Finish(err);
    Step(parser->CurElement(), err);
    if (*err) return Close();
    // A chart part met here is read in the reader's next steps; the body resumes after it.
    if (_7_VIEWER* viewer = context_->Viewer(); viewer && viewer->NestedParts()->Reading()) {
      return Fail(err, ERR_CONTINUE);
    }
    if (state_ == kAfterBody) return Finish(err);
  }
  *err = ERR_CONTINUE;
}

void _W_BODY_PARSE::Step(_XML_Element* item, int* err) {
  if (!item) return Fail(err, ERR_CORRUPT);
  if (state_ == kInBody) {
    current_ = current_->Progress(item, err);
    if (!current_ && !*err) {
      EndSection();
      state_ = kAfterBody;
    }
    return;
  }
  // Before the body: only the page background is read.
  _XML_Element_Tag* tag = AsTag(item);
  if (!tag) return;
  if (skip_depth_ >= 0) {
    if (tag->IsEndTag() && tag->Depth() == skip_depth_) skip_depth_ = -1;
    return;
  }
  if (background_depth_ >= 0) return BackgroundItem(tag, err);
  if (!tag->IsEndTag() && tag->IsTag(_W_CStr::c_w_background)) {
    Background(tag, err);
    if (*err || background_depth_ >= 0) return;
  }
  if (tag->IsEndTag() || !tag->IsTag(_W_CStr::c_w_body)) {
    if (!tag->IsClosed() && tag->Depth() > 0) skip_depth_ = tag->Depth();
    return;
  }
  // The first section is begun before the first block, once the scan has found it.
  state_ = kInBody;
  blocks_reader_->Begin(context_->Creater(kRangeBody), this, 0);
  current_ = blocks_reader_->Enter(nullptr, tag, err);
  if (!current_ && !*err) {
    EndSection();
    state_ = kAfterBody;
  }
}

void _W_BODY_PARSE::Background(_XML_Element_Tag* tag, int* err) {
  // The page's colour: a page-sized shape filled with it, drawn where backgrounds are shown.
  constexpr int kBackgroundShape = 0x400;
  const int colour = _XML_Value::ToColor(AttrOf(tag, "w:color"), -1);
  if (!context_->Viewer() || (colour < 0 && tag->IsClosed())) return;
  void* a = app();
  Ref<_DRAW_ITEM> shape = _DRAW_ITEM::New(a, err);
  Ref<_GEOMETRY_STYLE> geometry = *err ? nullptr : _GEOMETRY_STYLE::New(a, err);
  Ref<_MS_FILL_STYLE> fill = *err ? nullptr : _MS_FILL_STYLE::New(a, err);
  if (*err) return;
  if (colour >= 0) {
    fill->colour = colour;
    fill->mask |= FILL_MASK_COLOR | FILL_MASK_BOOLEANS;
  } else {
    fill->booleans = 0;  // only a picture read below fills the page
  }
  shape->shape_type = 1;
  shape->SetGeometryStyle(geometry.get());
  shape->SetFillStyle(fill.get());
  shape->SetShapePrty(context_->NextShapeID(), kBackgroundShape);
  background_ = std::move(shape);
  if (tag->IsClosed()) return EndBackground(err);
  background_depth_ = tag->Depth();
}

void _W_BODY_PARSE::BackgroundItem(_XML_Element_Tag* tag, int* err) {
  if (tag->IsEndTag()) {
    if (tag->Depth() <= background_depth_) EndBackground(err);
    return;
  }
  if (!background_) return;
  auto* fill = static_cast<_MS_FILL_STYLE*>(background_->FillStyle());
  if (tag->IsTag("v:background")) {
    // The shape's own colour stands in for a missing "w:color".
    const int colour = _XML_Value::ToColor(AttrOf(tag, "fillcolor"), -1);
    if (colour < 0 || (fill->mask & FILL_MASK_COLOR)) return;
    fill->colour = colour;
    fill->booleans = 0x120012;
    fill->mask |= FILL_MASK_COLOR | FILL_MASK_BOOLEANS;
    return;
  }
  if (!tag->IsTag("v:fill")) return;
  // The page is filled as a shape is: gradients, patterns and pictures over the colour, with
  // their second colours, stops, angles and opacities.
  const int colour = fill->colour;
  const bool has_colour = (fill->mask & FILL_MASK_COLOR) != 0;
  ReadVmlFill(background_.get(), tag, true, err);
  if (*err) return;
  // The page's own colour is the fill's first one.
  if (has_colour) fill->colour = colour;
  const int type = fill->fill_type;
  const bool needs_picture = type == FILL_PICTURE || type == FILL_TEXTURE || type == FILL_PATTERN;
  const AttrText id = AttrOf(tag, "r:id");
  int picture = 0;
  if (needs_picture && id) {
    picture = context_->Viewer()->RelationBlipID(*id, err);
    // A picture that cannot be had leaves the colour; only a shortage stops the body.
    if (*err != ERR_NO_MEMORY) *err = ERR_OK;
    if (*err) return;
  }
  if (needs_picture && picture <= 0) {
    fill->fill_type = FILL_SOLID;
    return;
  }
  const AttrText on = AttrOf(tag, "on");
  if (type == FILL_SOLID || (on && !_XML_Value::ToBool(on, 1))) return;
  if (picture > 0) {
    fill->blip = picture;
    fill->mask |= FILL_MASK_BLIP;
  }
  fill->booleans |= 0x10;
  fill->mask |= FILL_MASK_TYPE | FILL_MASK_BOOLEANS;
}

void _W_BODY_PARSE::EndBackground(int* err) {
  background_depth_ = -1;
  Ref<_DRAW_ITEM> shape = std::move(background_);
  auto* fill = shape ? static_cast<_MS_FILL_STYLE*>(shape->FillStyle()) : nullptr;
  if (!fill || (fill->fill_type == FILL_SOLID && !(fill->mask & FILL_MASK_COLOR))) return;
  context_->Viewer()->AddDrawObject(shape.get(), err);
}

void _W_BODY_PARSE::Finish(int* err) {
  const bool had_body = state_ != kBeforeBody;
  *err = ERR_OK;
  // A body without a block still shows its page (with its headers): one empty paragraph.
  if (had_body && !context_->Document()->Story(kStoryMain)->FirstPara() && finder_) {
    while (!finder_->Done() && !*err) finder_->Scan(kScanBytes, err);
    _W_Char_Creater* creater = context_->Creater(kRangeBody);
    Ref<_W_TEXT_PARA> para;
    if (!*err) creater->BeginPara(Ref<_W_PARA_STYLE>(context_->DefaultParaStyle()), err);
    Ref<_W_CHAR_STYLE> mark = context_->InternRun(context_->DefaultRunStyle());
    if (!*err) para = creater->EndPara(mark.get(), kCharParaMark, err);
    if (!section_ && last_section_) section_ = std::move(last_section_);  // the section it ends
    if (!*err) TakePara(para.get(), err);
    if (*err) return Close();
  }
  EndSection();
  Close();
  *err = had_body ? ERR_OK : ERR_CORRUPT;
}

}  // namespace zq
