// Small workbooks written by hand, zipped and read the way the loading thread reads them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../ooxml/package/package_fixture.h"
#include "support/package_builder.h"
#include "xlsx/workbook/xlsx_doc.h"

namespace zq::testing {

inline const char* kSheetNs =
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

/// A workbook part listing `sheets` (names), each at xl/worksheets/sheetN.xml, with its
/// relationships; `pr` goes inside the workbook before the sheet list.
inline void AddWorkbook(std::map<std::string, std::string>* parts, const std::vector<std::string>& sheets,
                        const std::string& pr = "") {
  std::string list, rels;
  for (size_t i = 0; i < sheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    list += "<sheet name=\"" + sheets[i] + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet" +
            n + ".xml\"/>";
  }
  (*parts)["xl/workbook.xml"] = std::string("<workbook ") + kSheetNs + ">" + pr + "<sheets>" + list +
                                "</sheets><definedNames/></workbook>";
  (*parts)["xl/_rels/workbook.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels +
      "</Relationships>";
}

inline std::string Worksheet(const std::string& inner) {
  return std::string("<worksheet ") + kSheetNs + ">" + inner + "</worksheet>";
}

struct ReadXlsx {
  OpenedPackage package;
  Ref<_7_X_DOC> reader;
  int status = 0;
  int steps = 0;

  _X_WORKBOOK* Book() const { return reader->Book(); }
  /// The cell text as the host reads it; "<none>" without one.
  std::u16string Cell(int sheet, int col, int row) const {
    uint16_t text[256] = {};
    const int n = Book()->GetCellString(sheet, col, row, text, 256);
    if (n < 0) return u"<none>";
    std::u16string out(text, text + n);
    while (!out.empty() && out.back() == 0) out.pop_back();
    return out;
  }
  /// The cell as its format shows it.
  std::u16string Shown(int sheet, int col, int row) const {
    _Xls_Sheet* s = Book()->SheetAt(sheet);
    const XlsCell* cell = s ? s->FindCell(row, col) : nullptr;
    if (!cell) return u"<none>";
    int err = 0;
    Owned<_XLS_FMT_STR> out = _XLS_FMT_STR::New(nullptr, &err);
    Book()->FormatCell(s, row, *cell, out.get(), &err);
    return std::u16string(out->Units().begin(), out->Units().end());
  }
};

/// Reads the package whole; with `font`, the viewer measures text with that font file.
inline ReadXlsx ReadWorkbook(const std::map<std::string, std::string>& parts, const char* font = nullptr) {
  ReadXlsx read;
  PackageBuilder builder;
  for (const auto& [path, data] : parts) builder.Add(path, data);
  read.package = OpenPackage(builder.Build());
  int err = read.package.status;
  if (!err) read.reader = _7_X_DOC::New(nullptr, read.package.archive.get(), &err);
  if (!err && font) read.reader->XViewer()->SetFontPath(font, &err);
  read.status = err;
  if (err) return read;
  while (read.steps < 100000 && read.reader->Phase() != ZIP_PHASE_DONE &&
         read.reader->Phase() != ZIP_PHASE_FAILED) {
    ++read.steps;
    err = 0;
    read.reader->Reading(&err);
    if (err && err != ERR_CONTINUE) {
      read.status = err;
      break;
    }
  }
  return read;
}

}  // namespace zq::testing
