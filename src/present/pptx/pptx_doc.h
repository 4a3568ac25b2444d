// `_7_P_DOC`: the reader of PresentationML packages. The header phase reads the presentation
// part (slide list, slide size, default text style) and the package's table styles; the body
// phase reads the slides in order. Before a slide it reads the layout and master the slide
// depends on (and the master's theme), each once for the whole presentation, so that slides
// appear one by one while reading goes on. Every part is read in steps of about 8 KB of text.
#pragma once

#include <string_view>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "ooxml/document/zip_doc_reader.h"
#include "ooxml/drawingml/theme_reader.h"
#include "ooxml/smartart/smartart.h"
#include "ooxml/xml/part_reader.h"
#include "present/pptx/pptx_viewer.h"
#include "present/pptx/slide_parts.h"
#include "present/pptx/table/table_styles.h"

namespace zq {

class _7_P_DOC;

/// One part of the presentation with its relationships, read by a root handler.
class PptxPart final : public _XML_Part_Reader {
 public:
  /// What the part holds: the presentation, the table styles, or a page of `PptxPageKind`.
  enum Kind { kPresentation = 0, kTableStyles = 4 };
  static Ref<PptxPart> New(void* app, _7_P_DOC* doc, int kind, int* err) {
    return Make<PptxPart>(app, err, doc, kind);
  }
  void Construct(_7_P_DOC* doc, int kind, int* err);
  /// Opens `entry` with its relationships.
  void Begin(_ZIP_Stream* entry, int* err);
  /// Opens a document held in memory (a built-in style).
  void BeginReader(_XML_Reader* reader, int* err);
  /// The page made from the part gets `page_id` and its parent's id.
  void SetIds(int page_id, int parent_id) {
    page_id_ = page_id;
    parent_id_ = parent_id;
  }
  /// One step with the part's relationships current.
  void Step(int* err);
  void Close();
  _XML_Rship_Parse* Rels() const { return rels_.get(); }
  /// The target of the part's first relationship of that kind, or null.
  _ZIP_Stream* Target(int schema) const;

 protected:
  _XML_Parse* Parser() override { return rels_ ? rels_->Parser() : nullptr; }
  _XML_Prog_Hcy* Parse_Root(_XML_Element_Tag* tag, int* err) override;
  void Root_Ended(int* err) override;
  bool Paused() const override;

 private:
  _7_P_DOC* doc_ = nullptr;
  int kind_ = kPresentation;
  int page_id_ = -1;
  int parent_id_ = 0;
  Ref<_XML_Rship_Parse> rels_;
  Ref<_XML_Prog_Hcy> root_;
};

class _7_P_DOC final : public _DOC_USE_ZIP_READER, public PptxSubParts {
 public:
  static Ref<_7_P_DOC> New(void* app, _ZIP_READER* archive, int* err) {
    return Make<_7_P_DOC>(app, err, archive);
  }
  void Construct(_ZIP_READER* archive, int* err);
  void destruct() override;

  _7_P_VIEWER* PViewer() const { return viewer_; }

  void Reading_Header(int* err) override;
  void Reading_Body(int* err) override;
  void ReadingFail() override;
  void ReadingDone() override;
  /// Lays a text box out at once, with the page number of the slide being read.
  int AddTextboxReader(_DRAW_ITEM* item, _TEXT_STYLE* style, int width, int height, int* err) override;

  /// Queues a slide of the slide list.
  void AddSlideID(int id, _ZIP_Stream* part, int* err);
  /// The page id given to a layout or master part, -1 when it was not read.
  int MasterPageId(const _ZIP_Stream* part) const;
  int AddMasterPageId(const _ZIP_Stream* part, int* err);
  /// The theme read for the master being read.
  _Theme* MasterTheme() const { return theme_parse_ ? theme_parse_->Theme() : nullptr; }

  _P_Slide_Hcy* PageHandler(int* err);
  _P_TableStyle_List* TableStyles() const { return table_styles_.get(); }
  /// A table style by id: the package's, else a built-in one loaded once; null if none.
  _P_TableStyle* Create_TableStyle(std::string_view id, int* err);

  bool Start_Diagram(_Rship* data, int* err) override;
  Ref<_DRAW_BASE> TakeSubShape() override { return std::move(sub_shape_); }
  /// A diagram or chart part is being read: the page part that named it waits.
  bool ReadingSubPart() const;

  static constexpr std::string_view c_table_styles = "ppt/tableStyles.xml";
  /// Page ids of layouts and masters start here, beyond any slide id.
  static constexpr int kFirstMasterId = 0x1000000;

 private:
  enum HeaderStep : int { kStepPresentation = 1, kStepTableStyles = 2 };
  /// Where the slide being read stands: its layout and master are found, the master's theme,
  /// the master, the layout and the slide itself are read.
  enum Stage : int { kFindParts, kTheme, kMaster, kLayout, kSlide };
  struct SlideEntry {
    Ref<_ZIP_Stream> part;
    int id = -1;
  };

  /// One step of `part`: true once it has ended (status 0) or failed (the status).
  bool PartStep(PptxPart* part, int* err);
  void BeginSlide(int* err);
  void FindParts(int* err);
  void StartLayout(int* err);
  void StartSlide();
  /// One step of the diagram part being read.
  void DiagramStep(int* err);
  /// One step of the viewer's nested part (a chart) being read.
  void NestedStep(int* err);
  void EndReading();

  _7_P_VIEWER* viewer_ = nullptr;  // held through the base
  Ref<PptxPart> header_;
  Ref<PptxPart> slide_part_, layout_part_, master_part_;
  Ref<_THEME_PARSE> theme_parse_;
  Ref<_SMART_ART_PARSE> diagram_;
  Ref<_DRAW_BASE> sub_shape_;
  Ref<_XML_Rship_Parse> diagram_rels_;  // of the page that names the diagram
  bool in_diagram_ = false;
  Ref<_P_Slide_Hcy> page_handler_;
  Ref<_P_TableStyle_List> table_styles_;
  Array<SlideEntry> slides_;
  HashMap<const _ZIP_Stream*, int> page_ids_;
  int next_master_id_ = kFirstMasterId;
  int slide_ = 0;
  int stage_ = kFindParts;
  bool begun_ = false;
  int layout_parent_ = 0;
  int slide_parent_ = 0;
  Ref<_ZIP_Stream> layout_entry_, master_entry_;
};

}  // namespace zq
