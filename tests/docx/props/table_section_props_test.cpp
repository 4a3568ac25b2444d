/*
 * Checks the handlers for table grids, rows, tables, cells and sections by feeding each one a
 * snippet and reading the style object it fills. Handlers are begun before every read, and some
 * tests reuse one handler to show that a new begin drops the earlier state. The grid handler
 * writes straight into the table it is given, while the row handler works on properties of its own
 * that start from the table's. Borders are kept as indexes and looked up in the fixture's
 * document.
 */
#include "base/platform/memory.h"
#include "docx/props/section_props.h"
#include "docx/props/table_props.h"
#include "props_fixture.h"

namespace zq::testing_support {
namespace {

// Grid() supplies the starting table for the grid and row tests; the table and cell tests begin
// their handlers with null instead.
class TablePropsTest : public PropsTest {
 protected:
  /// Grid boundaries of `<w:tblGrid>cols</w:tblGrid>` over a table of one 999-twip cell.
  Ref<_W_TABLE_STYLE> Grid(const std::string& cols) {
    Ref<_W_TABLE_STYLE> table = _W_TABLE_STYLE::New(nullptr, &err_);
    // One cell has two boundaries, 0 and 1, and in general n cells have n + 1. The odd width of
    // 999 makes it visible whether a grid replaced them.
    table->AllocTableInfo(1, &err_);
    table->SetDxaCenter(0, 0, &err_);
    table->SetDxaCenter(1, 999, &err_);
    Ref<_W_Table_Grid_Hcy> grid = _W_Table_Grid_Hcy::New(nullptr, &err_);
    // The handler fills this very table, so the table itself is returned and not a result of the
    // handler.
    grid->Begin(table.get());
    EXPECT_EQ(Feed(grid.get(), "<w:tblGrid>" + cols + "</w:tblGrid>"), ERR_OK);
    return table;
  }
};

// Boundaries are running sums of the column widths: 2000, then 2000 + 3000 = 5000, then 5000 +
// 1000 = 6000. Index 3 is the right edge of the third cell.
TEST_F(TablePropsTest, GridSetsBoundariesAndAnEmptyOneKeepsThem) {
  Ref<_W_TABLE_STYLE> t = Grid("<w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"1000\"/>");
  ASSERT_EQ(t->ItcMac(), 3);
  EXPECT_EQ(t->DxaCenterAt(1), 2000);
  EXPECT_EQ(t->DxaCenterAt(2), 5000);
  EXPECT_EQ(t->DxaCenterAt(3), 6000);
  Ref<_W_TABLE_STYLE> empty = Grid("");
  EXPECT_EQ(empty->ItcMac(), 1);
  EXPECT_EQ(empty->DxaCenterAt(1), 999);
}

TEST_F(TablePropsTest, GridReadEndsCleanlyWhenMemoryRunsShort) {
  // Each round moves the failing allocation one further into the read. Once it lies past the last
  // one needed, the read succeeds, so both outcomes are accepted, but no other status and no
  // half-filled grid reported as success.
  for (int n = 1; n < 60; ++n) {
    SCOPED_TRACE(n);
    Ref<_W_TABLE_STYLE> table = _W_TABLE_STYLE::New(nullptr, &err_);
    Ref<_W_Table_Grid_Hcy> grid = _W_Table_Grid_Hcy::New(nullptr, &err_);
    ASSERT_EQ(err_, ERR_OK);
    grid->Begin(table.get());
    // Switched on only after the table and the handler exist, so a failure can only come from
    // Feed, which also makes the parser and the reader.
    testing::FailAllocationAfter(n);
    const int status =
        Feed(grid.get(), "<w:tblGrid><w:gridCol w:w=\"100\"/><w:gridCol w:w=\"200\"/></w:tblGrid>");
    // Switched off before the checks, so that neither they nor the next round's setup run with
    // failing allocations.
    testing::FailAllocationAfter(0);
    if (status) {
      EXPECT_EQ(status, ERR_NO_MEMORY);
    } else {
      EXPECT_EQ(table->DxaCenterAt(2), 300);
    }
  }
}

TEST_F(TablePropsTest, RowPropertiesAndGridTrim) {
  // The boundaries are 0, 100, 300, 600 and 1000, for four cells.
  Ref<_W_TABLE_STYLE> table = Grid(
      "<w:gridCol w:w=\"100\"/><w:gridCol w:w=\"200\"/><w:gridCol w:w=\"300\"/>"
      "<w:gridCol w:w=\"400\"/>");
  Ref<_W_Table_Row_Style_Hcy> row = _W_Table_Row_Style_Hcy::New(nullptr, props_.get(), &err_);
  row->BeginRow(table.get(), &err_);
  // gridBefore takes the first cell away, leaving boundaries 100 to 1000: they keep their place
  // and do not move back to 0. A header switch of 0 is read as off. Where cnfStyle names both the
  // first row and the last column, the last column is the code kept.
  ASSERT_EQ(
      Feed(row.get(),
           "<w:trPr><w:gridBefore w:val=\"1\"/><w:tblHeader w:val=\"0\"/><w:cantSplit/>"
           "<w:trHeight w:val=\"480\" w:hRule=\"exact\"/><w:cnfStyle w:firstRow=\"1\" w:lastColumn=\"1\"/>"
           "<w:jc w:val=\"center\"/></w:trPr>"),
      ERR_OK);
  _W_TABLE_STYLE* r = row->Result();
  ASSERT_EQ(r->ItcMac(), 3);
  EXPECT_EQ(r->DxaCenterAt(0), 100);
  EXPECT_EQ(r->DxaCenterAt(3), 1000);
  EXPECT_EQ(r->fTableHeader, 0);
  EXPECT_EQ(r->fCantSplit, 1);
  EXPECT_EQ(r->dyaRowHeight, -480) << "an exact height is kept as minus its twips";
  EXPECT_EQ(r->cnfStyle, k7CondLastCol);
  EXPECT_EQ(r->jc, 1);
  EXPECT_EQ(table->ItcMac(), 4) << "the table's own properties stay";

  // The same handler begins again from the untouched table, so the cell trimmed by the first read
  // is back.
  row->BeginRow(table.get(), &err_);
  ASSERT_EQ(Feed(row.get(),
                 "<w:trPr><w:gridAfter w:val=\"4\"/><w:tblHeader/><w:trHeight w:val=\"480\" "
                 "w:hRule=\"auto\"/></w:trPr>"),
            ERR_OK);
  // Taking four cells off a grid of four would leave none, so the trim is not applied and the
  // count stays 4.
  EXPECT_EQ(row->Result()->ItcMac(), 4) << "a row keeps at least one cell";
  EXPECT_EQ(row->Result()->fTableHeader, 1);
  EXPECT_EQ(row->Result()->dyaRowHeight, 0) << "an automatic height is the content's";
}

TEST_F(TablePropsTest, RowHeightRules) {
  struct Case {
    const char* height;
    int twips;
  };
  // The sign carries the rule: positive is a minimum height, negative an exact one, 0 automatic.
  // 99999 is held to INT16_MAX before the sign is turned, giving -32767. A negative exact height
  // becomes 0, since turning its sign would make it a minimum of 300.
  const Case cases[] = {
      {"<w:trHeight w:val=\"300\"/>", 300},
      {"<w:trHeight w:val=\"300\" w:hRule=\"atLeast\"/>", 300},
      {"<w:trHeight w:val=\"300\" w:hRule=\"exact\"/>", -300},
      {"<w:trHeight w:val=\"99999\" w:hRule=\"exact\"/>", -INT16_MAX},
      {"<w:trHeight w:val=\"-300\" w:hRule=\"exact\"/>", 0},
      {"<w:trHeight w:val=\"300\" w:hRule=\"auto\"/>", 0},
  };
  Ref<_W_TABLE_STYLE> table = Grid("<w:gridCol w:w=\"100\"/>");
  Ref<_W_Table_Row_Style_Hcy> row = _W_Table_Row_Style_Hcy::New(nullptr, props_.get(), &err_);
  for (const Case& c : cases) {
    // Begun for each case, so a height from the previous row cannot remain.
    row->BeginRow(table.get(), &err_);
    ASSERT_EQ(Feed(row.get(), std::string("<w:trPr>") + c.height + "</w:trPr>"), ERR_OK) << c.height;
    EXPECT_EQ(row->Result()->dyaRowHeight, c.twips) << c.height;
  }
}

TEST_F(TablePropsTest, ConditionalFormatCodes) {
  struct Case {
    const char* attrs;
    int code;
  };
  // The format comes either as named switches or as a string of twelve digits, where the place of
  // the 1 picks the code: the first digit is the first row, the seventh the first horizontal band,
  // the ninth the north-west cell. A switch set to 0 gives no code.
  const Case cases[] = {
      {"w:firstRow=\"1\" w:lastColumn=\"1\"", k7CondLastCol},
      {"w:oddHBand=\"1\"", k7CondBand1Horz},
      {"w:val=\"100000000000\"", k7CondFirstRow},
      {"w:val=\"000000100000\"", k7CondBand1Horz},
      {"w:val=\"000000001000\"", k7CondNwCell},
      {"w:firstRow=\"0\"", k7CondNone},
  };
  for (const Case& c : cases) {
    const std::string xml = std::string("<w:cnfStyle ") + c.attrs + "/>";
    Ref<_XML_Parse> parser = _XML_Parse::New(nullptr, &err_);
    Ref<_XML_Buffer_Reader> reader = _XML_Buffer_Reader::New(
        nullptr, reinterpret_cast<const uint8_t*>(xml.data()), static_cast<int64_t>(xml.size()), &err_);
    parser->Begin(reader.get(), &err_);
    // One step is enough to make the start tag the current element, so neither a handler nor Feed
    // is needed.
    parser->Parsing(&err_);
    EXPECT_EQ(WordCnfStyle(AsTag(parser->CurElement())), c.code) << c.attrs;
  }
}

TEST_F(TablePropsTest, TableStyleThenOwnBorders) {
  Ref<_W_TABLE_STYLE> style_props = _W_TABLE_STYLE::New(nullptr, &err_);
  style_props->jc = 2;
  Ref<_W_BRC> thick = _W_BRC::New(nullptr, &err_);
  thick->brcType = 2;
  // AddBrc answers an index, and the top and left sides can share it. Only the top is overridden
  // below, so the two sides show which border won.
  style_props->brcTop = doc_->AddBrc(thick.get(), &err_);
  style_props->brcLeft = style_props->brcTop;
  Ref<_7_W_STYLE> style = _7_W_STYLE::New(nullptr, k7StyleTable, "Grid", &err_);
  style->SetTableStyle(style_props);
  props_->AddStyle(style, &err_);

  Ref<_7_W_Table_P_Hcy> tbl = _7_W_Table_P_Hcy::New(nullptr, props_.get(), &err_);
  tbl->Begin(nullptr, &err_);
  // Order matters here: jc comes before tblStyle, so the style's 2 replaces the centring, while
  // the borders come after it and win. w:start fills the left cell margin.
  ASSERT_EQ(
      Feed(
          tbl.get(),
          "<w:tblPr><w:jc w:val=\"center\"/><w:tblStyle w:val=\"Grid\"/><w:tblOverlap w:val=\"never\"/>"
          "<w:tblBorders><w:top w:val=\"single\"/></w:tblBorders><w:tblCellMar><w:start w:w=\"80\"/>"
          "</w:tblCellMar><w:tblpPr w:tblpXSpec=\"right\" w:tblpY=\"200\" w:horzAnchor=\"page\"/></w:tblPr>"),
      ERR_OK);
  _W_TABLE_STYLE* t = tbl->Result();
  EXPECT_EQ(t->jc, 2) << "the style replaces what came before it";
  EXPECT_EQ(Utf8(t->Style()), "Grid");
  EXPECT_EQ(doc_->BrcAt(t->CellBrcTop(doc_.get(), nullptr, true))->brcType, 1) << "own border wins";
  EXPECT_EQ(doc_->BrcAt(t->CellBrcLeft(doc_.get(), nullptr, true))->brcType, 2) << "the style's stays";
  EXPECT_EQ(t->fNoAllowOverlap, 1);
  EXPECT_EQ(t->dxaCellLeft, 80);
  EXPECT_EQ(t->dxaCellRight, 0);
  // 3 is bit 1 for a horizontal position and bit 2 for a vertical one. The named place "right" is
  // kept as the code -8, the plain offset as its 200 twips.
  EXPECT_EQ(t->grfPos, 3);
  EXPECT_EQ(t->dxaAbs, -8);
  EXPECT_EQ(t->dyaAbs, 200);
  EXPECT_EQ(t->pcHorz, 2);
}

TEST_F(TablePropsTest, AlignmentAndFloatingPosition) {
  struct Case {
    const char* xml;
    int jc, grf_pos, x, y;
  };
  // Named places are kept as negative codes in the same fields as offsets: center is -4, bottom
  // -12, outside -20. In the third row they replace the offsets 300 and 90.
  const Case cases[] = {
      // A justification without a value is justified (3), laid out at the left.
      {"<w:jc/>", 3, 0, 0, 0},
      {"<w:jc w:val=\"end\"/>", 2, 0, 0, 0},
      // Word lets the named place win over the offset when a file gives both.
      {"<w:tblpPr w:tblpX=\"300\" w:tblpXSpec=\"center\" w:tblpY=\"90\" w:tblpYSpec=\"bottom\"/>", 0, 3, -4,
       -12},
      {"<w:tblpPr w:tblpX=\"300\"/>", 0, 1, 300, 0},
      {"<w:tblpPr w:tblpYSpec=\"outside\"/>", 0, 2, 0, -20},
  };
  for (const Case& c : cases) {
    Ref<_7_W_Table_P_Hcy> tbl = _7_W_Table_P_Hcy::New(nullptr, props_.get(), &err_);
    tbl->Begin(nullptr, &err_);
    ASSERT_EQ(Feed(tbl.get(), std::string("<w:tblPr>") + c.xml + "</w:tblPr>"), ERR_OK) << c.xml;
    const _W_TABLE_STYLE* t = tbl->Result();
    EXPECT_EQ(t->jc, c.jc) << c.xml;
    EXPECT_EQ(t->grfPos, c.grf_pos) << c.xml;
    // An offset means something only when its bit in grfPos is set, so x and y are compared only
    // then.
    if (c.grf_pos & 1) {
      EXPECT_EQ(t->dxaAbs, c.x) << c.xml;
    }
    if (c.grf_pos & 2) {
      EXPECT_EQ(t->dyaAbs, c.y) << c.xml;
    }
  }
}

TEST_F(TablePropsTest, CellProperties) {
  Ref<_W_Cell_Tc_P_Hcy> cell = _W_Cell_Tc_P_Hcy::New(nullptr, props_.get(), &err_);
  cell->Begin(nullptr, &err_);
  ASSERT_NE(cell->Result(), nullptr) << "a cell has a descriptor before any property";
  ASSERT_EQ(Feed(cell.get(),
                 "<w:tcPr><w:tcW w:w=\"2400\" w:type=\"dxa\"/><w:gridSpan w:val=\"2\"/><w:vMerge/>"
                 "<w:tcBorders><w:end w:val=\"dotted\"/></w:tcBorders><w:tcMar><w:left w:w=\"50\"/></w:tcMar>"
                 "<w:shd w:fill=\"FF0000\"/><w:shd w:fill=\"00FF00\"/><w:vAlign w:val=\"bottom\"/>"
                 "<w:textDirection w:val=\"btLr\"/><w:noWrap/></w:tcPr>"),
            ERR_OK);
  // This refers into the current descriptor; after the second Begin below, the result is fetched
  // anew.
  const _W_TC::Fields& f = cell->Result()->f;
  EXPECT_EQ(f.wWidth, 2400);
  EXPECT_EQ(cell->GridSpan(), 2);
  EXPECT_EQ(f.fVertMerge, 1);
  EXPECT_EQ(f.fVertRestart, 0) << "a merge without value continues";
  EXPECT_EQ(doc_->BrcAt(f.brcRight)->brcType, 6);
  EXPECT_EQ(f.marginLeft, 50);
  // -1 marks a margin that was not stated, which differs from a margin of 0.
  EXPECT_EQ(f.marginTop, -1);
  ASSERT_NE(cell->Shading(), nullptr);
  EXPECT_EQ(cell->Shading()->cvBack, 0x0000FF) << "the first shading counts";
  EXPECT_EQ(f.vertAlign, 2);
  EXPECT_EQ(f.textFlow, 3);
  EXPECT_EQ(f.fNoWrap, 1);

  // Beginning again clears what the first read left: GridSpan() answers -1 at the end, not the
  // earlier 2.
  cell->Begin(nullptr, &err_);
  ASSERT_EQ(Feed(cell.get(),
                 "<w:tcPr><w:tcW w:w=\"500\" w:type=\"pct\"/><w:vMerge w:val=\"restart\"/>"
                 "<w:hMerge w:val=\"continue\"/></w:tcPr>"),
            ERR_OK);
  EXPECT_EQ(cell->Result()->f.wWidth, -1) << "a percentage is no width in twips";
  EXPECT_EQ(cell->Result()->f.fVertRestart, 1);
  EXPECT_EQ(cell->Result()->f.fMerged, 1);
  EXPECT_EQ(cell->GridSpan(), -1);
}

class SectionPropsTest : public PropsTest {
 protected:
  // Answers the handler and not just its style, because the header and footer ids and ApplyTo()
  // belong to the handler. A caller that keeps the raw Result() must keep this Ref as well.
  Ref<_7_W_Sec_P_Hcy> Read(const std::string& body) {
    Ref<_7_W_Sec_P_Hcy> sec = _7_W_Sec_P_Hcy::New(nullptr, props_.get(), &err_);
    sec->Begin(&err_);
    // An empty body is written as a self-closing element, so that form is read too.
    EXPECT_EQ(Feed(sec.get(), body.empty() ? "<w:sectPr/>" : "<w:sectPr>" + body + "</w:sectPr>"), ERR_OK);
    return sec;
  }
};

TEST_F(SectionPropsTest, PageSizeMarginsAndNumbering) {
  Ref<_7_W_Sec_P_Hcy> empty = Read("");
  const _W_SEC_STYLE* d = empty->Result();
  EXPECT_EQ(d->PageWidth(), 12240);
  EXPECT_EQ(d->PageHeight(), 15840);
  EXPECT_EQ(d->nfcPgn, 0);
  EXPECT_EQ(d->fEndnote, 0);
  // Without margins a section has an inch on every side, as a part without properties does.
  Ref<_W_SEC_STYLE> none = _7_W_Sec_P_Hcy::NewDefault(nullptr, &err_);
  // Runs the same checks on a section read from an empty element and on one made by NewDefault, so
  // the two cannot drift apart.
  for (const _W_SEC_STYLE* m : {d, static_cast<const _W_SEC_STYLE*>(none.get())}) {
    EXPECT_EQ(m->dxaLeft, 1440);
    EXPECT_EQ(m->dxaRight, 1440);
    EXPECT_EQ(m->dyaTop, 1440);
    EXPECT_EQ(m->dyaBottom, 1440);
  }

  // A pgMar that gives only top and bottom leaves the left margin at 0: the inch is for sections
  // with no pgMar at all. The negative bottom margin keeps its sign. The width of 70000 is more
  // than the field holds and becomes 32767.
  Ref<_7_W_Sec_P_Hcy> sec = Read(
      "<w:pgSz w:w=\"70000\" w:h=\"16838\" w:orient=\"landscape\" w:code=\"9\"/>"
      "<w:pgMar w:top=\"1440\" w:bottom=\"-1440\"/><w:pgNumType w:start=\"5\"/><w:type w:val=\"oddPage\"/>"
      "<w:titlePg/><w:noEndnote/><w:docGrid w:type=\"lines\" w:linePitch=\"360\"/><w:vAlign "
      "w:val=\"center\"/>");
  const _W_SEC_STYLE* s = sec->Result();
  EXPECT_EQ(s->xaPage, 32767) << "sizes are held to the model's field";
  EXPECT_EQ(s->yaPage, 16838);
  EXPECT_EQ(s->paper_code, 9) << "the paper code is kept beside a stated size";
  EXPECT_EQ(s->dmOrientPage, 2);
  EXPECT_EQ(s->dyaTop, 1440);
  EXPECT_EQ(s->dyaBottom, -1440);
  EXPECT_EQ(s->dxaLeft, 0);
  EXPECT_EQ(s->pgnStart, 5);
  EXPECT_EQ(s->fPgnRestart, 1);
  EXPECT_EQ(s->bkc, 4);
  EXPECT_EQ(s->fTitlePage, 1);
  EXPECT_EQ(s->fEndnote, 1);
  EXPECT_EQ(s->clm, 2);
  EXPECT_EQ(s->dyaLinePitch, 360);
  EXPECT_EQ(s->vjc, 1);

  // A paper code alone does not change the page size, which stays at the default 12240. A number
  // format without a start does not restart the numbering.
  Ref<_7_W_Sec_P_Hcy> coded = Read("<w:pgSz w:code=\"9\"/><w:pgNumType w:fmt=\"upperRoman\"/>");
  EXPECT_EQ(coded->Result()->paper_code, 9);
  EXPECT_EQ(coded->Result()->PageWidth(), 12240);
  EXPECT_EQ(coded->Result()->nfcPgn, 1);
  EXPECT_EQ(coded->Result()->fPgnRestart, 0);

  // A break kind without its value is the default new page; one not known is continuous.
  EXPECT_EQ(Read("<w:type/>")->Result()->bkc, 2);
  EXPECT_EQ(Read("<w:type w:val=\"sideways\"/>")->Result()->bkc, 0);
}

TEST_F(SectionPropsTest, Columns) {
  struct Case {
    const char* xml;
    int columns;
    int even;
    int first_width;  // 0 for evenly spaced columns, whose width layout computes
  };
  // The count is held to 44; 65536 would be 0 in sixteen bits. Unequal widths take effect only
  // with more than one column and with column entries to give them: one column, or two without
  // entries, stays evenly spaced.
  const Case cases[] = {
      {"<w:cols w:num=\"3\" w:space=\"360\"/>", 3, 1, 0},
      {"<w:cols w:num=\"65536\"/>", 44, 1, 0},
      {"<w:cols w:num=\"1\" w:equalWidth=\"0\"/>", 1, 1, 0},
      {"<w:cols w:num=\"2\" w:equalWidth=\"0\"><w:col w:w=\"3000\" w:space=\"200\"/><w:col "
       "w:w=\"5000\"/></w:cols>",
       2, 0, 3000},
      {"<w:cols w:num=\"2\" w:equalWidth=\"0\"></w:cols>", 2, 1, 0},
      // A column entry without attributes is a column of width 0, not a broken section: the
      // section and the text after it are kept.
      {"<w:cols w:num=\"2\" w:equalWidth=\"0\"><w:col/><w:col w:w=\"5000\"/></w:cols>", 2, 0, 0},
  };
  for (const Case& c : cases) {
    Ref<_7_W_Sec_P_Hcy> sec = Read(c.xml);
    EXPECT_EQ(sec->Result()->Columns(), c.columns) << c.xml;
    EXPECT_EQ(sec->Result()->fEvenlySpaced, c.even) << c.xml;
    EXPECT_EQ(sec->Result()->ColumnWidthAt(0), c.first_width) << c.xml;
  }
}

TEST_F(SectionPropsTest, ReferencesNotesAndBorders) {
  // Two default headers are given and the later one, rId3, is kept. "odd" is not a known type, so
  // rId5 replaces nothing.
  Ref<_7_W_Sec_P_Hcy> sec = Read(
      "<w:headerReference w:type=\"first\" r:id=\"rId1\"/><w:headerReference w:type=\"default\" "
      "r:id=\"rId2\"/>"
      "<w:headerReference w:type=\"default\" r:id=\"rId3\"/><w:footerReference w:type=\"even\" "
      "r:id=\"rId4\"/>"
      "<w:headerReference w:type=\"odd\" r:id=\"rId5\"/><w:footnotePr><w:numFmt w:val=\"lowerRoman\"/>"
      "<w:numRestart w:val=\"eachPage\"/><w:numStart w:val=\"3\"/></w:footnotePr><w:endnotePr><w:pos "
      "w:val=\"sectEnd\"/></w:endnotePr>"
      "<w:pgBorders><w:left w:val=\"single\" w:sz=\"4\"/></w:pgBorders>");
  EXPECT_EQ(Utf8(sec->HeaderId(k7RefFirst)), "rId1");
  EXPECT_EQ(Utf8(sec->HeaderId(k7RefDefault)), "rId3");
  EXPECT_EQ(sec->HeaderId(k7RefEven), nullptr);
  EXPECT_EQ(Utf8(sec->FooterId(k7RefEven)), "rId4");
  const _W_SEC_STYLE* s = sec->Result();
  EXPECT_EQ(s->nfcFtnRef, 2);
  EXPECT_EQ(s->rncFtn, 2);
  EXPECT_EQ(s->nFtn, 3);
  // -1 and 255 both mark a setting that the section leaves open; which of them is used depends on
  // the field.
  EXPECT_EQ(s->nEdn, -1);
  EXPECT_EQ(s->epc, 0);
  // What the section's note settings leave out is the document's.
  EXPECT_EQ(s->fpc, 255);
  EXPECT_EQ(s->rncEdn, 255);
  EXPECT_EQ(s->nfcEdnRef, -1);
  EXPECT_EQ(doc_->BrcAt(s->brcLeft)->dptLineWidth, 4);

  Ref<_W_SEC_SHEET> section = _W_SEC_SHEET::New(nullptr, &err_);
  sec->ApplyTo(section.get());
  // The section takes the handler's style object itself, not a copy. The default header goes into
  // the odd-page place.
  EXPECT_EQ(section->SecStyle(), s);
  EXPECT_EQ(Utf8(section->RelationId(kOddHeader)), "rId3");
  EXPECT_EQ(Utf8(section->RelationId(kFirstHeader)), "rId1");
  EXPECT_EQ(Utf8(section->RelationId(kEvenFooter)), "rId4");
}

}  // namespace
}  // namespace zq::testing_support
