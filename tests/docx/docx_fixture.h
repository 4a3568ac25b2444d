// Reads small .docx packages written in the tests and shows what the Word model got.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../ooxml/package/package_fixture.h"
#include "docx/viewer/docx_reader.h"
#include "support/package_builder.h"

namespace zq::testing {

inline const char* kWordNs =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

/// A main part around `body` (the content of "w:body").
inline std::string Document(const std::string& body) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document ") +
         kWordNs + "><w:body>" + body + "</w:body></w:document>";
}

inline std::string Para(const std::string& text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; }

struct ReadDocx {
  OpenedPackage package;
  Ref<_7_W_DOC> reader;
  int status = 0;  // the status reading ended with
  int steps = 0;

  int layout_status = 0;

  _W_DOCUMENT* Doc() const { return reader->WViewer()->Document(); }
  /// Up to `slices` layout slices while layout runs.
  void Layout(int slices) {
    _7_W_VIEWER* viewer = reader->WViewer();
    for (int i = 0; i < slices && viewer->AlignJob() && !viewer->IsAlignDone() && !layout_status; ++i) {
      int err = 0;
      viewer->DoProgress(&err);
      if (err && err != ERR_CONTINUE) layout_status = err;
    }
  }
};

/// Builds the package from `parts` and runs the reader to its end (never more than `max_steps`).
/// With `layout`, a layout slice follows every reading step once layout has started, as the
/// loading thread runs them, and layout is run to its end after reading; its first failure is
/// kept in `layout_status`.
inline ReadDocx ReadPackage(PackageBuilder builder, int max_steps = 100000, bool layout = false) {
  ReadDocx read;
  read.package = OpenPackage(builder.Build());
  int err = read.package.status;
  if (!err) read.reader = _7_W_DOC::New(nullptr, read.package.archive.get(), &err);
  read.status = err;
  if (err) return read;
  while (read.steps < max_steps && read.reader->Phase() != ZIP_PHASE_DONE &&
         read.reader->Phase() != ZIP_PHASE_FAILED) {
    ++read.steps;
    err = 0;
    read.reader->Reading(&err);
    if (err && err != ERR_CONTINUE) {
      read.status = err;
      break;
    }
    if (layout) read.Layout(1);
  }
  if (layout) read.Layout(100000);
  return read;
}

inline ReadDocx ReadPackage(const std::map<std::string, std::string>& parts, int max_steps = 100000,
                            bool layout = false) {
  PackageBuilder builder;
  for (const auto& [path, data] : parts) builder.Add(path, data);
  return ReadPackage(std::move(builder), max_steps, layout);
}

inline ReadDocx ReadBody(const std::string& body) {
  return ReadPackage({{"word/document.xml", Document(body)}});
}

/// The text of a text paragraph: its characters, with marks and specials shown as "<n>".
inline std::string ParaText(const _W_BASE_PARA* para) {
  std::string out;
  if (!para || !para->IsTextPara()) return out;
  const _W_TEXT_PARA* text = static_cast<const _W_TEXT_PARA*>(para);
  for (int i = 0; i < text->Length(); ++i) {
    const int c = text->CharAt(i);
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      out += "<" + std::to_string(c) + ">";
    }
  }
  return out;
}

/// The texts of a chain of blocks; a row shows its cells as "[a|b]".
inline std::vector<std::string> Blocks(const _W_BASE_PARA* first) {
  std::vector<std::string> out;
  for (const _W_BASE_PARA* para = first; para; para = para->Next()) {
    if (para->IsTable()) {
      std::string row = "[";
      const auto* r = static_cast<const _W_TABLE_PARA*>(para);
      for (const _W_CELL_PARA* cell = r->BeginCell(); cell; cell = cell->NextCell()) {
        if (row.size() > 1) row += "|";
        bool first_para = true;
        for (const std::string& text : Blocks(cell->FirstPara())) {
          if (!first_para) row += "/";
          row += text;
          first_para = false;
        }
      }
      out.push_back(row + "]");
    } else {
      out.push_back(ParaText(para));
    }
  }
  return out;
}

}  // namespace zq::testing
