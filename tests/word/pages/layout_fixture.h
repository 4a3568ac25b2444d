// Word documents built in the model, a Word viewer over them and a line builder of fixed
// metrics, so that layout can be checked line by line: every line holds up to `kPerLine`
// characters (a line ends after a page or column break character) and is `height` units high.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../model_fixture.h"
#include "word/lines/line_builder.h"
#include "word/pages/block_layout.h"
#include "word/pages/section_layout.h"
#include "word/pages/table_lines.h"
#include "word/viewer/word_viewer.h"

namespace zq::testing_support {

/// A line of characters [from, to) of its paragraph.
class RangeLine final : public _W_LINE_REC {
 public:
  static Owned<RangeLine> New(int height, int from, int to) {
    int err = ERR_OK;
    Owned<RangeLine> line = Make<RangeLine>(nullptr, &err);
    if (!line) return line;
    line->SetHeight(height);
    line->from = from;
    line->to = to;
    return line;
  }
  int from = 0;
  int to = 0;
};

/// A reader that has the notes the test gives it.
class LayoutSource final : public _W_SOURCE {
 public:
  bool IsCurrentReading() const override { return reading; }
  bool NamesFonts() const override { return false; }
  bool IsBrcStyleNone(const _W_BRC& brc) const override { return brc.brcType == 0; }
  _W_Footnote_Item* NoteOfReference(int cp, bool* endnote) override {
    asked.push_back(cp);
    auto it = notes.find(cp);
    *endnote = it != notes.end() && it->second.second;
    return it == notes.end() ? nullptr : it->second.first.get();
  }
  bool reading = false;
  std::map<int, std::pair<Ref<_W_Footnote_Item>, bool>> notes;
  std::vector<int> asked;  // the reference CPs asked for, in order
};

/// A "*" in the text is a note reference.
class FixedLineBuilder final : public WLineBuilder {
 public:
  static constexpr int kPerLine = 10;

  void Begin(_W_TEXT_PARA* para, int first, int* err) override {
    para_ = para;
    pos_ = first;
    para->DeleteLines(0);
    waited_ = false;
    *err = ERR_OK;
  }
  bool Build(WLineFrame* frame, int* steps, int* err) override {
    *err = ERR_OK;
    WPageFrame page;
    if (frame->PageFrame(&page)) {
      last_page_ = page;
      if (frames) (*frames)[para_] = page;
    }
    if (policies && viewer) (*policies)[para_] = viewer->CharWidthAlgorismType();
    if (wait_once && !waited_) {
      waited_ = true;
      *err = ERR_CONTINUE;
      return false;
    }
    for (int n = 0; n < lines_per_call; ++n) {
      const int length = para_->Length();
      if (pos_ >= length) return true;
      int end = pos_;
      int brk = 0;
      while (end < length && end - pos_ < kPerLine) {
        const int c = para_->CharAt(end++);
        if (c == '*') frame->CreateFootnote(para_->first_cp + end - 1, err);
        if (c == '@' || c == '^') PlaceShape(frame, c == '@', err);
        // An object over the lines the column holds: they are laid out again.
        if (c == '!') frame->Wraping_AlignedLine(frame->CurColumnX(), frame->CurColumnY() - 1, 50, 1, err);
        if (c == kCharPageBreak || c == 14) {
          brk = c == kCharPageBreak ? kBreakPage : kBreakColumn;
          break;
        }
      }
      const int h = HeightOf(para_);
      frame->Check_ColumnYPos(h, err);
      if (*err) return false;
      PlaceMetShapes(frame, err);
      if (*err) return false;
      Owned<RangeLine> line = RangeLine::New(h, pos_, end);
      if (!line) {
        *err = ERR_NO_MEMORY;
        return false;
      }
      para_->AddLine(Owned<_W_LINE_REC>(std::move(line)));
      frame->UserLineHeight(h, err);
      ++*steps;
      pos_ = end;
      if (pos_ >= length && space_after > 0) frame->UserLineHeight(space_after, err);
      if (brk) frame->DoBreakChar(brk, err);
      if (*err) return false;
    }
    return pos_ >= para_->Length();
  }
  /// Paragraphs whose space-after field is set take that as their line height.
  static int HeightOf(const _W_TEXT_PARA* para) {
    return para->ParaStyle() && para->ParaStyle()->dyaAfter > 0 ? para->ParaStyle()->dyaAfter : 100;
  }

  /// A "@" anchors a 50-unit shape at the line's place and the column's left (following the
  /// paragraph and the column); a "^" one 300 below the page's top. As the line builder does, the drawing is
  /// recorded for search when it is met and goes on the page once its line has found its column. Shape ids
  /// count from 1.
  void PlaceShape(WLineFrame* frame, bool follows_text, int* err) {
    Ref<_DRAW_ITEM> drawing = _DRAW_ITEM::New(nullptr, err);
    if (*err) return;
    drawing->id = ++shapes_made;
    Ref<_W_DRAW> shape = _W_DRAW::New(nullptr, drawing.get(), nullptr, err);
    if (*err) return;
    // As the builder does, a frame that tells no page leaves the one seen last.
    WPageFrame page = last_page_;
    if (frame->PageFrame(&page)) last_page_ = page;
    shape->anchor.set = 1;
    shape->anchor.v_rel = follows_text ? 2 : 1;
    shape->width = shape->height = 50;
    shape->y = page.page_y + 300;
    if (follows_text) {
      // At the left of the column, as the builder places a shape against it.
      shape->anchor.h_rel = 2;
      shape->x = page.column_left;
    }
    frame->AddObjFindinfo(shape.get(), true, err);
    if (!*err) met_.push_back(shape);
  }
  /// Puts the shapes met on the line on the page, at the line's final place.
  void PlaceMetShapes(WLineFrame* frame, int* err) {
    for (const Ref<_W_DRAW>& shape : met_) {
      if (shape->anchor.v_rel == 2) shape->y = frame->CurColumnY();
      if (!*err) frame->AddAbsoluteObjectToPage(shape.get(), err);
    }
    met_.clear();
  }

  int lines_per_call = 3;
  bool wait_once = false;
  int space_after = 0;  // counted in the column after a paragraph's last line, in none of its lines
  std::map<const _W_TEXT_PARA*, WPageFrame>* frames = nullptr;  // the page each paragraph saw
  std::map<const _W_TEXT_PARA*, int>* policies = nullptr;
  _VIEWER* viewer = nullptr;
  int shapes_made = 0;

 private:
  _W_TEXT_PARA* para_ = nullptr;
  int pos_ = 0;
  WPageFrame last_page_;
  bool waited_ = false;
  std::vector<Ref<_W_DRAW>> met_;  // on the line being built
};

class FixedMaker final : public WLineBuilderMaker {
 public:
  Owned<WLineBuilder> NewLineBuilder(int* err) override {
    Owned<FixedLineBuilder> builder = Make<FixedLineBuilder>(nullptr, err);
    if (!builder) return nullptr;
    builder->lines_per_call = lines_per_call;
    builder->wait_once = wait_once;
    builder->space_after = space_after;
    builder->frames = &frames;
    builder->policies = &policies;
    builder->viewer = viewer;
    return Owned<WLineBuilder>(std::move(builder));
  }
  int lines_per_call = 3;
  bool wait_once = false;
  int space_after = 0;
  std::map<const _W_TEXT_PARA*, WPageFrame> frames;
  _VIEWER* viewer = nullptr;
  std::map<const _W_TEXT_PARA*, int> policies;  // the width policy each paragraph was built with
};

/// A Word viewer over a document that the test fills paragraph by paragraph.
struct LayoutDoc {
  LayoutSource source;
  FixedMaker maker;
  Ref<_W_VIEWER> viewer;
  _W_DOCUMENT* doc = nullptr;
  _W_TEXT_AREA* main = nullptr;
  int cp = 0;

  explicit LayoutDoc(bool reading = false) {
    int err = ERR_OK;
    source.reading = reading;
    viewer = _W_VIEWER::New(nullptr, &source, &err);
    viewer->SetLineBuilderMaker(&maker);
    maker.viewer = viewer.get();
    doc = viewer->Document();
    main = doc->Story(kStoryMain);
  }
  ~LayoutDoc() {
    if (viewer) viewer->DeleteAllPages();
  }

  /// A section of `columns` columns on a page of `width` x `height` twips with 1440 margins.
  _W_SEC_SHEET* AddSection(int columns = 1, int bkc = 2, int width = 12240, int height = 15840) {
    int err = ERR_OK;
    Ref<_W_SEC_STYLE> style = _W_SEC_STYLE::New(nullptr, &err);
    style->ccolM1 = static_cast<int16_t>(columns - 1);
    style->bkc = static_cast<int8_t>(bkc);
    style->xaPage = static_cast<int16_t>(width);
    style->yaPage = static_cast<int16_t>(height);
    style->dxaLeft = style->dxaRight = style->dyaTop = style->dyaBottom = 1440;
    Ref<_W_SEC_SHEET> sheet = _W_SEC_SHEET::New(nullptr, &err);
    sheet->SetSecStyle(style);
    _W_SEC_SHEET* raw = sheet.get();
    doc->AddSection(std::move(sheet), &err);
    return raw;
  }

  /// A text paragraph of `text` (a paragraph mark is added) over a new run of the main story.
  Ref<_W_TEXT_PARA> MakePara(const std::string& text, Ref<_W_PARA_STYLE> props = nullptr) {
    int err = ERR_OK;
    if (!props) props = Ref<_W_PARA_STYLE>(doc->BasePStyle());
    _W_TEXT_CHAR* run = AddRun(main, doc->BaseCStyle(), text + "\r", cp);
    Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, props, &err);
    para->first_cp = cp;
    para->AssignText(run, 0, -1);
    para->end_cp = cp + static_cast<int>(text.size()) + 1;
    cp = para->end_cp;
    return para;
  }
  _W_TEXT_PARA* AddPara(_W_SEC_SHEET* sec, const std::string& text, Ref<_W_PARA_STYLE> props = nullptr) {
    Ref<_W_TEXT_PARA> para = MakePara(text, std::move(props));
    main->AppendPara(para.get());
    sec->AssignPara2(para.get());
    return para.get();
  }
  /// Makes `paragraphs` (appended to the headers story) the header or footer set `kind` of
  /// `sec`, from the first paragraph's CP.
  void SetHeader(_W_SEC_SHEET* sec, int kind, const std::vector<_W_BASE_PARA*>& paragraphs) {
    int err = ERR_OK;
    for (_W_BASE_PARA* p : paragraphs) doc->Story(kStoryHeaders)->AppendPara(p);
    const _W_BASE_PARA* first = paragraphs.front();
    sec->AssignHdFooter(kind, paragraphs.back(), first->first_cp, first->end_cp, &err);
  }
  /// A note of `paragraphs` for the reference "*" at `cp`.
  void AddNote(int cp, const std::vector<std::string>& paragraphs, bool endnote = false) {
    int err = ERR_OK;
    Ref<_W_Footnote_Item> note = _W_Footnote_Item::NewOwning(nullptr, cp, &err);
    for (const std::string& text : paragraphs) note->AppendPara(MakePara(text).get());
    source.notes[cp] = {note, endnote};
    WNoteRef ref;
    ref.cp = cp;
    (endnote ? doc->Endnotes() : doc->Footnotes()).Add(ref, &err);
  }
  /// A paragraph whose text holds note references, each with a note of `lines` lines.
  _W_TEXT_PARA* AddParaWithNotes(_W_SEC_SHEET* sec, const std::string& text, int lines, char letter,
                                 bool endnote = false) {
    _W_TEXT_PARA* para = AddPara(sec, text);
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '*')
        AddNote(para->first_cp + static_cast<int>(i),
                {std::string(static_cast<size_t>(lines * 10 - 1), letter)}, endnote);
    return para;
  }

  Ref<_W_PARA_STYLE> Style(int line_height, uint32_t flags = 0) {
    int err = ERR_OK;
    Ref<_W_PARA_STYLE> props = _W_PARA_STYLE::New(nullptr, &err);
    props->dyaAfter = line_height;
    props->grfPap |= flags;
    return props;
  }

  /// Steps the viewer until layout has ended; answers the slices taken.
  int RunToEnd(int max_slices = 100000) {
    int err = ERR_OK;
    viewer->AlignStart(&err);
    int slices = 0;
    // Without a job (it could not be made) the framework's idle slice ends loading.
    while (viewer->AlignJob() && !viewer->IsAlignFinished() && slices < max_slices) {
      viewer->DoProgress(&err);
      ++slices;
    }
    return slices;
  }
  void Slices(int n) {
    int err = ERR_OK;
    viewer->AlignStart(&err);
    for (int i = 0; i < n; ++i) viewer->DoProgress(&err);
  }
  _W_PAGE* Page(int n) { return static_cast<_W_PAGE*>(viewer->GetPage(n)); }
  int Pages() { return viewer->PageCount(); }
};

/// The lines of a paragraph that lie in [fromY, toY) of it (-1: from the start, to the end).
inline std::vector<const RangeLine*> LinesIn(const _W_TEXT_PARA* para, int fromY, int toY) {
  std::vector<const RangeLine*> lines;
  for (const _W_LINE_REC* line = para->Line(); line; line = line->Next()) {
    if (fromY >= 0 && line->Top() < fromY) continue;
    if (toY >= 0 && line->Top() >= toY) break;
    lines.push_back(static_cast<const RangeLine*>(line));
  }
  return lines;
}

/// The text a column shows, walking its paragraphs' lines between its marks; "|" separates
/// paragraphs.
inline std::string ColumnText(const _PAGE_COLUMN* column) {
  std::string out;
  for (const _W_BASE_PARA* p = column->firstPara.get(); p; p = p->Next()) {
    if (p->IsTextPara()) {
      const auto* para = static_cast<const _W_TEXT_PARA*>(p);
      const int from = p == column->firstPara.get() ? column->firstY : -1;
      const int to = p == column->lastPara.get() ? column->lastY : -1;
      for (const RangeLine* line : LinesIn(para, from, to)) {
        for (int i = line->from; i < line->to; ++i) {
          const int c = para->CharAt(i);
          out += c == kCharParaMark ? '|' : static_cast<char>(c);
        }
      }
    }
    if (p == column->lastPara.get()) break;
  }
  return out;
}

/// Everything the text columns of all pages show, in page order.
inline std::string AllText(LayoutDoc& d) {
  std::string out;
  for (int n = 1; n <= d.Pages(); ++n) {
    const WColumnList& columns = d.Page(n)->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
      if (columns.At(i)->IsColumn()) out += ColumnText(columns.At(i));
    }
  }
  return out;
}

/// The text of a range of paragraphs from (first, fromY) to (last, toY).
inline std::string RangeText(const _W_BASE_PARA* first, int fromY, const _W_BASE_PARA* last, int toY) {
  std::string out;
  for (const _W_BASE_PARA* p = first; p; p = p->Next()) {
    const auto* para = static_cast<const _W_TEXT_PARA*>(p);
    for (const RangeLine* line : LinesIn(para, p == first ? fromY : -1, p == last ? toY : -1))
      for (int i = line->from; i < line->to; ++i) {
        const int c = para->CharAt(i);
        out += c == kCharParaMark ? '|' : static_cast<char>(c);
      }
    if (p == last) break;
  }
  return out;
}

/// Everything the footnote blocks of all pages show, in page order.
inline std::string AllNotes(LayoutDoc& d) {
  std::string out;
  for (int n = 1; n <= d.Pages(); ++n) {
    for (int b = 0; b < d.Page(n)->FootnoteBlockCount(); ++b) {
      const _PAGE_COLUMN_FTN* block = d.Page(n)->FootnoteBlock(b);
      for (int i = 0; i < block->ItemCount(); ++i) {
        const _COLUMN_FTN_ITEM* item = block->ItemAt(i);
        out += RangeText(item->firstPara.get(), item->firstY, item->lastPara.get(), item->lastY);
      }
    }
  }
  return out;
}

/// A signature of the pages: per column its index, geometry and marks.
inline std::string PageSignature(LayoutDoc& d) {
  std::string out;
  for (int n = 1; n <= d.Pages(); ++n) {
    _W_PAGE* page = d.Page(n);
    out += "page " + std::to_string(page->shown_number) + ":";
    for (int i = 0; i < page->Columns().Count(); ++i) {
      const _PAGE_COLUMN* c = page->Columns().At(i);
      out += " [" + std::to_string(c->index) + " " + std::to_string(c->x) + "," + std::to_string(c->y) + " " +
             std::to_string(c->firstPara ? c->firstPara->first_cp : -1) + "+" + std::to_string(c->firstY) +
             ".." + std::to_string(c->lastPara ? c->lastPara->first_cp : -1) + "+" +
             std::to_string(c->lastY) + "]";
    }
    out += "\n";
  }
  return out;
}

/// One cell of a built row: its paragraphs and how they are laid out.
struct CellSpec {
  std::vector<std::string> paragraphs;
  int line_height = 0;    // 0: the builder's 100
  int vmerge = 0;         // 1 starts a vertical merge, 2 continues one
  bool vertical = false;  // the cell's text runs down it
};

/// A row of cells 1440 twips (600 units) wide, with `margin` twips above and below each cell.
/// A floating row sits at (`x`, `y`) twips; 255 in `pcVert` keeps it inline.
struct FloatAt {
  int x = -1, y = -1;
  uint8_t pcVert = 255;
};

inline Ref<_W_TABLE_PARA> MakeRow(LayoutDoc& d, const std::vector<CellSpec>& cells, int margin = 0,
                                  FloatAt at = {}) {
  int err = ERR_OK;
  Ref<_W_TABLE_STYLE> table = _W_TABLE_STYLE::New(nullptr, &err);
  table->pcVert = at.pcVert;
  table->dxaAbs = static_cast<int16_t>(at.x);
  table->dyaAbs = static_cast<int16_t>(at.y);
  table->AllocTableInfo(static_cast<int>(cells.size()), &err);
  for (int i = 0; i <= static_cast<int>(cells.size()); ++i) table->SetDxaCenter(i, 1440 * i, &err);
  table->dyaCellTop = table->dyaCellBottom = static_cast<int16_t>(margin);
  Ref<_W_PARA_STYLE> props = _W_PARA_STYLE::New(nullptr, &err);
  props->SetTableStyle(table);
  Ref<_W_TABLE_PARA> row = _W_TABLE_PARA::New(nullptr, props, &err);
  for (const CellSpec& spec : cells) {
    Ref<_W_CELL_PARA> cell = _W_CELL_PARA::New(nullptr, &err);
    if (spec.vmerge || spec.vertical) {
      Ref<_W_TC> tc = _W_TC::New(nullptr, &err);
      tc->f.fVertMerge = spec.vmerge ? 1 : 0;
      tc->f.fVertRestart = spec.vmerge == 1;
      tc->f.fVertical = spec.vertical ? 1 : 0;
      cell->SetTC(tc);
      cell->CalcColSpan();
    }
    for (const std::string& text : spec.paragraphs)
      cell->AppendPara(d.MakePara(text, spec.line_height ? d.Style(spec.line_height) : nullptr).get());
    row->AppendCell(cell.get());
  }
  row->SetCellPara();
  return row;
}

/// The objects of a page or header set, the floating table apart from the rest.
struct TableAndShapes {
  const _W_SPEC_DRAW_ITEM* table = nullptr;
  std::vector<const _W_SPEC_DRAW_ITEM*> shapes;  // in their order
};
inline TableAndShapes SplitObjects(const _W_SPEC_DRAW_ARRAY* objects) {
  TableAndShapes split;
  for (int i = 0; i < objects->Count(); ++i) {
    if (objects->At(i)->Type() == kObjTable)
      split.table = objects->At(i);
    else
      split.shapes.push_back(objects->At(i));
  }
  return split;
}

inline _W_TABLE_PARA* AddRow(LayoutDoc& d, _W_SEC_SHEET* sec, const std::vector<CellSpec>& cells,
                             int margin = 0, FloatAt at = {}) {
  Ref<_W_TABLE_PARA> row = MakeRow(d, cells, margin, at);
  d.main->AppendPara(row.get());
  sec->AssignPara2(row.get());
  return row.get();
}

}  // namespace zq::testing_support
