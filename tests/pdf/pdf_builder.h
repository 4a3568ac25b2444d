// Writes small PDF files by hand: pages of a given size with their content streams, Helvetica (or
// a font given) as font F1, a correct cross-reference table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/deflate.h"

namespace zq::testing {

struct PdfTestPage {
  int width = 612, height = 792;  // points
  std::string content;            // the page's content stream
  std::string attributes = {};    // more entries of the page object (/Rotate 90)
  std::string resources = {};     // more entries of its resources (/Shading << ... >>)
};

constexpr char kHelvetica[] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

/// `more` are objects after the pages' own, numbered from 4 + 2 x the page count (a picture that a
/// page's resources name).
inline std::string BuildPdf(const std::vector<PdfTestPage>& pages, const std::string& font = kHelvetica,
                            const std::vector<std::string>& more = {}) {
  std::vector<std::string> objects;  // object n is objects[n - 1]
  const int count = static_cast<int>(pages.size());
  // 1 catalog, 2 page tree, 3 font, then a page and its contents for each page.
  std::string kids;
  for (int i = 0; i < count; ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
  objects.push_back(font);
  for (int i = 0; i < count; ++i) {
    const PdfTestPage& p = pages[i];
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(p.width) + " " +
                      std::to_string(p.height) + "] " + p.attributes +
                      " /Resources << /Font << /F1 3 0 R >> " + p.resources + " >> /Contents " +
                      std::to_string(5 + 2 * i) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(p.content.size()) + " >>\nstream\n" + p.content +
                      "\nendstream");
  }
  objects.insert(objects.end(), more.begin(), more.end());
  std::string out = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

/// Text at (x, y) points from the bottom-left corner, 24 points high.
inline std::string TextAt(int x, int y, const std::string& text) {
  return "BT /F1 24 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" + text + ") Tj ET\n";
}

/// A black rectangle, in points from the bottom-left corner.
inline std::string BlackBox(int x, int y, int w, int h) {
  return "0 0 0 rg " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
         std::to_string(h) + " re f\n";
}

/// An RGB JPEG picture object of `width` x `height` pixels.
inline std::string JpegObject(int width, int height, const std::string& jpeg) {
  return "<< /Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
         std::to_string(height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " +
         std::to_string(jpeg.size()) + " >>\nstream\n" + jpeg + "\nendstream";
}

/// A picture of 8-bit `samples` in `space` (/DeviceRGB, /DeviceGray), deflated.
inline std::string DeflatedPicture(int width, int height, const std::string& space,
                                   const std::vector<uint8_t>& samples) {
  const std::vector<uint8_t> packed = Deflate(samples, 15);
  return "<< /Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
         std::to_string(height) + " /ColorSpace " + space +
         " /BitsPerComponent 8 /Filter /FlateDecode /Length " + std::to_string(packed.size()) +
         " >>\nstream\n" + std::string(packed.begin(), packed.end()) + "\nendstream";
}

/// A grey picture 64 pixels wide of `height` rows, each wholly black or white as `black` says, in
/// one-dimensional fax coding (a row is its white run, then its black run; 64 is one make-up code and
/// a terminating code of 0).
inline std::string FaxPicture(int height, bool (*black)(int row)) {
  static constexpr char kWhite64[] = "11011", kWhite0[] = "00110101";
  static constexpr char kBlack64[] = "0000001111", kBlack0[] = "0000110111";
  std::string bits;
  for (int row = 0; row < height; ++row)
    bits += black(row) ? std::string(kWhite0) + kBlack64 + kBlack0 : std::string(kWhite64) + kWhite0;
  std::string bytes((bits.size() + 7) / 8, '\0');
  for (size_t i = 0; i < bits.size(); ++i)
    if (bits[i] == '1') bytes[i / 8] = static_cast<char>(bytes[i / 8] | (0x80 >> (i % 8)));
  const std::string rows = std::to_string(height);
  return "<< /Type /XObject /Subtype /Image /Width 64 /Height " + rows +
         " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode"
         " /DecodeParms << /K 0 /Columns 64 /Rows " +
         rows + " >> /Length " + std::to_string(bytes.size()) + " >>\nstream\n" + bytes + "\nendstream";
}

// A gray 2 x 2 picture over the point box (x, y, 10, 10).
inline std::string InlinePicture(int x, int y) {
  return "q 10 0 0 10 " + std::to_string(x) + " " + std::to_string(y) +
         " cm BI /W 2 /H 2 /CS /G /BPC 8 ID \x80\x80\x80\x80 EI Q\n";
}

}  // namespace zq::testing
