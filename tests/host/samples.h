// One small document of every format the engine reads, built in memory, and a handle that opens
// one through the C interface, loads it to the end and draws its pages.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "docx/docx_fixture.h"
#include "pdf/pdf_builder.h"
#include "present/ppt/ppt_fixture.h"
#include "present/pptx/pptx_fixture.h"
#include "support.h"
#include "support/biff_builder.h"
#include "support/doc_builder.h"
#include "support/hwp_builder.h"
#include "support/package_builder.h"
#include "support/ppt_builder.h"
#include "xlsx/xlsx_fixture.h"
#include "zqviewer.h"

namespace zq::test {

using Bytes = std::vector<uint8_t>;

inline constexpr const char* kSampleFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// A few lines of text for page `page` of a sample; `line` numbers them.
inline std::string SampleLine(int page, int line) {
  return "Page " + std::to_string(page) + " line " + std::to_string(line) + " of the sample";
}
inline std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Each builder makes a document of about `pages` pages, with text on every one of them.
constexpr int kLinesPerPage = 60;

inline Bytes TextSample(int pages) {
  std::string text;
  for (int p = 1; p <= pages; ++p)
    for (int l = 0; l < kLinesPerPage; ++l) text += SampleLine(p, l) + "\n";
  return Bytes(text.begin(), text.end());
}

inline Bytes PdfSample(int pages) {
  std::vector<zq::testing::PdfTestPage> list;
  for (int p = 1; p <= pages; ++p)
    list.push_back(
        {300, 300, zq::testing::BlackBox(20, 150, 100, 60) + zq::testing::TextAt(20, 40, SampleLine(p, 0))});
  const std::string pdf = zq::testing::BuildPdf(list);
  return Bytes(pdf.begin(), pdf.end());
}

inline Bytes DocSample(int pages) {
  zq::testing::DocBuilder doc;
  for (int p = 1; p <= pages; ++p)
    for (int l = 0; l < kLinesPerPage; ++l) doc.Para(Wide(SampleLine(p, l)));
  return doc.Build();
}

inline Bytes Zip(const std::map<std::string, std::string>& parts) {
  zq::testing::PackageBuilder builder;
  for (const auto& [path, data] : parts) builder.Add(path, data);
  return builder.Build();
}

inline Bytes DocxSample(int pages) {
  std::string body;
  for (int p = 1; p <= pages; ++p)
    for (int l = 0; l < kLinesPerPage; ++l) body += zq::testing::Para(SampleLine(p, l));
  return Zip({{"word/document.xml", zq::testing::Document(body)}});
}

inline Bytes XlsSample(int pages) {
  zq::testing::BiffBuilder book;
  const int sheet = book.AddSheet(u"Data");
  for (int row = 0; row < pages * kLinesPerPage; ++row) {
    book.Label(sheet, row, 0, Wide(SampleLine(1 + row / kLinesPerPage, row)));
    book.Number(sheet, row, 1, row * 1.5);
  }
  return book.Build();
}

/// An OfficeArt record: version and instance, type, then the body.
inline zq::testing::BiffBody Art(int ver_inst, int type, const zq::testing::BiffBody& body) {
  zq::testing::BiffBody b;
  b.U16(ver_inst).U16(type).U32(static_cast<uint32_t>(body.Size())).Raw(body.bytes);
  return b;
}

/// The body of a sheet's drawing record (MSODRAWING) whose one shape (id 1025) has the records
/// `shape`, beginning with its FSP.
inline zq::testing::BiffBody SheetDrawing(const zq::testing::BiffBody& shape) {
  using zq::testing::BiffBody;
  BiffBody patriarch;
  patriarch.Raw(Art(0x0001, 0xF009, BiffBody().U32(0).U32(0).U32(0).U32(0)).bytes);
  patriarch.Raw(Art(0x0002, 0xF00A, BiffBody().U32(1024).U32(0x5)).bytes);
  BiffBody group;
  group.Raw(Art(0x000F, 0xF004, patriarch).bytes).Raw(Art(0x000F, 0xF004, shape).bytes);
  BiffBody dg;
  dg.Raw(Art(0x0010, 0xF008, BiffBody().U32(2).U32(1025)).bytes).Raw(Art(0x000F, 0xF003, group).bytes);
  return Art(0x000F, 0xF002, dg);
}

/// Sheet 1 of a workbook, with a number in A1, gets a drawing part holding `object` (a shape or
/// a frame) in one anchor from B2 to the corner (`to_col`, `to_row`), both counted from 0.
inline void AddSheetDrawing(std::map<std::string, std::string>* parts, const std::string& object, int to_col,
                            int to_row) {
  (*parts)["xl/worksheets/sheet1.xml"] = zq::testing::Worksheet(
      "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData><drawing r:id=\"rId1\"/>");
  (*parts)["xl/worksheets/_rels/sheet1.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>";
  (*parts)["xl/drawings/drawing1.xml"] =
      "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><xdr:twoCellAnchor>"
      "<xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff>"
      "</xdr:from><xdr:to><xdr:col>" +
      std::to_string(to_col) + "</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" + std::to_string(to_row) +
      "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>" + object +
      "<xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>";
}

inline Bytes XlsxSample(int pages) {
  std::map<std::string, std::string> parts;
  zq::testing::AddWorkbook(&parts, {"Data"});
  std::string rows;
  for (int row = 1; row <= pages * kLinesPerPage; ++row) {
    const std::string n = std::to_string(row);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>" + SampleLine(1, row) +
            "</t></is></c><c r=\"B" + n + "\"><v>" + n + "</v></c></row>";
  }
  parts["xl/worksheets/sheet1.xml"] = zq::testing::Worksheet("<sheetData>" + rows + "</sheetData>");
  return Zip(parts);
}

inline Bytes PptSample(int pages) {
  using zq::testing_support::OfficeArtBuilder;
  zq::testing_support::PptBuilder deck;
  const int master = deck.AddMaster();
  for (int p = 1; p <= pages; ++p) {
    OfficeArtBuilder drawing;
    zq::testing_support::BeginTextShape(drawing);
    drawing.Begin(0xF00D).Atom(4000, 0, OfficeArtBuilder::Utf16(SampleLine(p, 0).c_str(), false)).End();
    drawing.End().End().End();
    deck.AddSlide(master, drawing.Bytes());
  }
  return deck.Build();
}

inline Bytes PptxSample(int pages) {
  zq::testing::DeckParts deck;
  for (int p = 1; p <= pages; ++p)
    deck.slides.push_back(zq::testing::Page(
        "sld", zq::testing::Shape("", "<a:p><a:r><a:t>" + SampleLine(p, 0) + "</a:t></a:r></a:p>", 914400,
                                  914400, 6096000, 1828800)));
  return Zip(zq::testing::Parts(deck));
}

inline Bytes HwpSample(int pages) {
  zq::testing::HwpDocInfoBuilder info;
  info.CharShape(1000, 0).ParaShape(1 << 2, 0, 0);
  Bytes section;
  const int count = pages * kLinesPerPage;
  for (int i = 0; i < count; ++i) {
    zq::testing::HwpParaBuilder para(Wide(SampleLine(1 + i / kLinesPerPage, i)));
    para.Shape(0, 0).Last(i == count - 1);
    const Bytes built = para.Build();
    section.insert(section.end(), built.begin(), built.end());
  }
  zq::testing::HwpFileBuilder file;
  file.DocInfo(info.Build()).Section(section);
  return file.Build();
}

struct Sample {
  const char* name;
  Bytes (*build)(int pages);
};

inline constexpr Sample kSamples[] = {
    {"txt", &TextSample},  {"pdf", &PdfSample},   {"doc", &DocSample},
    {"docx", &DocxSample}, {"xls", &XlsSample},   {"xlsx", &XlsxSample},
    {"ppt", &PptSample},   {"pptx", &PptxSample}, {"hwp", &HwpSample},
};

/// The pixels of one page drawn at a small zoom, with the drawing's status.
struct Picture {
  int status = -1;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

/// Pixels whose channels lie far apart: coloured marks such as chart bars.
inline int ColouredPixels(const Picture& picture) {
  int n = 0;
  for (uint32_t p : picture.pixels) {
    const int a = p & 0xFF, b = (p >> 8) & 0xFF, c = (p >> 16) & 0xFF;
    if (std::max({a, b, c}) - std::min({a, b, c}) > 60) ++n;
  }
  return n;
}

/// Pixels dark in every channel: black text.
inline int InkPixels(const Picture& picture) {
  int n = 0;
  for (uint32_t p : picture.pixels)
    if ((p & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && ((p >> 16) & 0xFF) < 100) ++n;
  return n;
}

/// A handle on the built-in readers with one document open from memory, or from a scratch file
/// ending in `file_name` when one is given (XPS is known by its file's ending only).
class OpenDocument {
 public:
  /// `settings`, when given, configures the handle before the document is opened.
  explicit OpenDocument(Bytes bytes, const std::function<void(ZqViewer*)>& settings = {},
                        const char* file_name = nullptr)
      : bytes_(std::move(bytes)) {
    viewer_ = _CreateViewer(nullptr, &status_);
    if (status_) return;
    _SetFontPath(viewer_, kSampleFont, &status_);
    if (status_) return;
    if (settings) settings(viewer_);
    if (file_name) {
      scratch_ = WriteFile(ScratchName(file_name), std::string(bytes_.begin(), bytes_.end()));
      _OpenFile(viewer_, scratch_.data(), 0, &Events::Load, &Events::Count, nullptr, nullptr, &events_,
                &status_);
      return;
    }
    _OpenFileFromBuffer(viewer_, bytes_.data(), static_cast<unsigned>(bytes_.size()), 0, &Events::Load,
                        &Events::Count, nullptr, nullptr, &events_, &status_);
  }
  ~OpenDocument() {
    int status = -1;
    if (viewer_) _DeleteViewer(viewer_, &status);
    // The document reads its file until the handle is gone.
    if (!scratch_.empty()) std::remove(scratch_.c_str());
  }
  OpenDocument(const OpenDocument&) = delete;
  OpenDocument& operator=(const OpenDocument&) = delete;

  /// The status of creating the handle and opening the document.
  int status() const { return status_; }
  ZqViewer* viewer() const { return viewer_; }
  bool Finished() const { return events_.finished.load() == 1; }
  /// Waits until loading has ended; false when it never did.
  bool WaitLoaded() const {
    return WaitFor([&] { return Finished(); });
  }
  int LoadStatus() const { return events_.load_status.load(); }
  /// The page count the host heard last; 0 before any.
  int LastCount() {
    std::lock_guard<std::mutex> hold(events_.mutex);
    return events_.counts.empty() ? 0 : events_.counts.back();
  }

  static constexpr int kZoom = 20;
  Picture Draw(int page, int zoom = kZoom) const {
    Picture picture;
    _PageImageSize(viewer_, page, zoom, &picture.width, &picture.height, &picture.status);
    if (picture.status) return picture;
    if (picture.width <= 0 || picture.height <= 0 || picture.width > 4000 || picture.height > 4000) {
      picture.status = -1;
      return picture;
    }
    picture.pixels.assign(size_t(picture.width) * picture.height, 0);
    _Create_PageImage2(viewer_, page, zoom, 0, 0, picture.width, picture.height, picture.width * 4,
                       picture.pixels.data(), &picture.status);
    return picture;
  }

 private:
  /// Unique to this process and this handle, so that handles and test programs running side by
  /// side never write over a file that another is still reading.
  static std::string ScratchName(const char* file_name) {
    static std::atomic<int> next{0};
    return std::to_string(getpid()) + "-" + std::to_string(next++) + "-" + file_name;
  }

  Bytes bytes_;
  std::string scratch_;
  ZqViewer* viewer_ = nullptr;
  Events events_;
  int status_ = -1;
};

/// The first page of a document loaded to its end, drawn at half size; `type` receives the file
/// type the handle reports.
inline Picture DrawFirstPage(Bytes bytes, int* type = nullptr) {
  OpenDocument document(std::move(bytes));
  EXPECT_EQ(document.status(), 0);
  EXPECT_TRUE(document.WaitLoaded());
  if (type) *type = _FileType(document.viewer());
  Picture picture = document.Draw(1, 50);
  EXPECT_EQ(picture.status, 0);
  return picture;
}

}  // namespace zq::test
