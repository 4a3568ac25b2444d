// Reads small presentation packages written in the tests: one master with its theme, one layout,
// and the slides given, each part's XML built from a few strings.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../../ooxml/package/package_fixture.h"
#include "present/pptx/pptx_doc.h"
#include "support/package_builder.h"

namespace zq::testing {

inline const char* kPresentationNs =
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";

/// A relationship part: (kind, target) pairs, with ids rId1, rId2, ...
inline std::string Rels(const std::vector<std::pair<std::string, std::string>>& targets) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  int n = 1;
  for (const auto& [kind, target] : targets) {
    out += "<Relationship Id=\"rId" + std::to_string(n++) +
           "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + kind +
           "\" Target=\"" + target + "\"/>";
  }
  return out + "</Relationships>";
}

/// A page part: its root with `attrs`, a shape tree holding `tree`, and `extra` after `p:cSld`.
inline std::string Page(const std::string& root, const std::string& tree, const std::string& extra = "",
                        const std::string& attrs = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:" + root + " " + kPresentationNs + attrs +
         "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
         "<p:grpSpPr/>" +
         tree + "</p:spTree></p:cSld>" + extra + "</p:" + root + ">";
}

/// A shape at (x, y) of w x h EMU; `ph` the attributes of its placeholder (none when empty).
inline std::string Shape(const std::string& ph, const std::string& body, int64_t x = 0, int64_t y = 0,
                         int64_t w = 914400, int64_t h = 914400) {
  std::string out = "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"s\"/><p:cNvSpPr/><p:nvPr>";
  if (!ph.empty()) out += "<p:ph " + ph + "/>";
  out += "</p:nvPr></p:nvSpPr><p:spPr>";
  if (w || h)
    out += "<a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><a:ext cx=\"" +
           std::to_string(w) + "\" cy=\"" + std::to_string(h) + "\"/></a:xfrm><a:prstGeom prst=\"rect\"/>";
  out += "</p:spPr>";
  if (!body.empty()) out += "<p:txBody><a:bodyPr/>" + body + "</p:txBody>";
  return out + "</p:sp>";
}

/// A graphic frame at (x, y) of w x h EMU around `graphic` (an "a:graphic" element).
inline std::string GraphicFrame(const std::string& graphic, int64_t x, int64_t y, int64_t w, int64_t h) {
  return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"3\" name=\"g\"/><p:cNvGraphicFramePr/><p:nvPr/>"
         "</p:nvGraphicFramePr><p:xfrm><a:off x=\"" +
         std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><a:ext cx=\"" + std::to_string(w) +
         "\" cy=\"" + std::to_string(h) + "\"/></p:xfrm>" + graphic + "</p:graphicFrame>";
}

inline const char* kTheme =
    "<?xml version=\"1.0\"?><a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
    "<a:themeElements><a:clrScheme name=\"t\">"
    "<a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1>"
    "<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
    "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1><a:accent2><a:srgbClr val=\"C0504D\"/></a:accent2>"
    "<a:accent3><a:srgbClr val=\"9BBB59\"/></a:accent3><a:accent4><a:srgbClr val=\"8064A2\"/></a:accent4>"
    "<a:accent5><a:srgbClr val=\"4BACC6\"/></a:accent5><a:accent6><a:srgbClr val=\"F79646\"/></a:accent6>"
    "<a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink><a:folHlink><a:srgbClr val=\"800080\"/></a:folHlink>"
    "</a:clrScheme></a:themeElements></a:theme>";

inline const char* kMasterMap =
    "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
    "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
    "folHlink=\"folHlink\"/>";

/// The parts of a deck: the master (tree and what follows its shape tree), the layout, slides.
struct DeckParts {
  std::string master_tree;
  std::string master_extra = kMasterMap;
  std::string layout_tree;
  std::vector<std::string> slides;  // whole slide parts
  std::string presentation_extra = "<p:sldSz cx=\"9144000\" cy=\"6858000\"/>";
  std::map<std::string, std::string> more;  // further entries, by path
  bool theme = true;
};

inline std::map<std::string, std::string> Parts(const DeckParts& deck) {
  std::map<std::string, std::string> parts;
  std::string ids;
  std::vector<std::pair<std::string, std::string>> rels;
  for (size_t i = 0; i < deck.slides.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    ids += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"rId" + n + "\"/>";
    rels.push_back({"slide", "slides/slide" + n + ".xml"});
    parts["ppt/slides/slide" + n + ".xml"] = deck.slides[i];
    parts["ppt/slides/_rels/slide" + n + ".xml.rels"] =
        Rels({{"slideLayout", "../slideLayouts/slideLayout1.xml"}});
  }
  parts["ppt/presentation.xml"] = std::string("<?xml version=\"1.0\"?><p:presentation ") + kPresentationNs +
                                  "><p:sldIdLst>" + ids + "</p:sldIdLst>" + deck.presentation_extra +
                                  "</p:presentation>";
  parts["ppt/_rels/presentation.xml.rels"] = Rels(rels);
  parts["ppt/slideLayouts/slideLayout1.xml"] = Page("sldLayout", deck.layout_tree);
  parts["ppt/slideLayouts/_rels/slideLayout1.xml.rels"] =
      Rels({{"slideMaster", "../slideMasters/slideMaster1.xml"}});
  parts["ppt/slideMasters/slideMaster1.xml"] = Page("sldMaster", deck.master_tree, deck.master_extra);
  if (deck.theme) {
    parts["ppt/slideMasters/_rels/slideMaster1.xml.rels"] = Rels({{"theme", "../theme/theme1.xml"}});
    parts["ppt/theme/theme1.xml"] = kTheme;
  }
  for (const auto& [path, data] : deck.more) parts[path] = data;
  return parts;
}

struct ReadPptx {
  OpenedPackage package;
  Ref<_7_P_DOC> reader;
  int status = 0;
  _7_P_VIEWER* Viewer() const { return reader ? reader->PViewer() : nullptr; }
  _PPT_SLIDE* Slide(int page) const { return static_cast<_PPT_SLIDE*>(Viewer()->GetPage(page)); }
};

/// Reads a package whole; with `font`, a font file, the text laid out while reading is
/// measured in that font.
inline ReadPptx ReadParts(const std::map<std::string, std::string>& parts, int max_steps = 100000,
                          const char* font = nullptr) {
  ReadPptx read;
  PackageBuilder builder;
  for (const auto& [path, data] : parts) builder.Add(path, data);
  read.package = OpenPackage(builder.Build());
  int err = read.package.status;
  if (!err) read.reader = _7_P_DOC::New(nullptr, read.package.archive.get(), &err);
  if (!err && font) read.reader->PViewer()->SetFontPath(font, &err);
  read.status = err;
  for (int steps = 0; !err && steps < max_steps && read.reader->Phase() != ZIP_PHASE_DONE &&
                      read.reader->Phase() != ZIP_PHASE_FAILED;
       ++steps) {
    read.reader->Reading(&err);
    if (err == ERR_CONTINUE) err = ERR_OK;
    read.status = err;
  }
  return read;
}

inline ReadPptx ReadDeck(const DeckParts& deck) { return ReadParts(Parts(deck)); }

/// The slide part around shapes.
inline std::string SlideOf(const std::string& tree, const std::string& extra = "",
                           const std::string& attrs = "") {
  return Page("sld", tree, extra, attrs);
}

/// The first shape of a slide (or master) and its text.
inline _DRAW_ITEM* FirstItem(const _PPT_SLIDE* slide) {
  const _PPT_DRAW_ITEM* item = slide ? slide->Shapes().At(0) : nullptr;
  _DRAW_BASE* object = item ? item->Object() : nullptr;
  return object && object->Drawtype() == DRAW_TYPE_ITEM ? static_cast<_DRAW_ITEM*>(object) : nullptr;
}

inline std::string BoxText(const _PPT_TxBx* box) {
  std::string out;
  for (int i = 0; box && box->String() && i < box->Length(); ++i) {
    const int c = box->String()->GetAt(i);
    out += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : "<" + std::to_string(c) + ">";
  }
  return out;
}

/// The text of the first shape of a slide.
inline std::string TextOf(const _PPT_SLIDE* slide) {
  _DRAW_ITEM* item = FirstItem(slide);
  return BoxText(item ? static_cast<_PPT_TxBx*>(item->ClientTextbox()) : nullptr);
}

}  // namespace zq::testing
