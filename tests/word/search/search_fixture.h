// Laid-out Word text for search tests: paragraphs of one run each, cut into lines of string
// items 10 units wide per character, built straight into the model.
#pragma once

#include <string>
#include <vector>

#include "../model_fixture.h"
#include "word/lines/line_items.h"
#include "word/search/word_find.h"

namespace zq::testing_support {

class SearchDoc {
 public:
  SearchDoc() {
    int err = ERR_OK;
    doc = _W_DOCUMENT::New(nullptr, &source, &err);
    props = _W_CHAR_STYLE::New(nullptr, &err);
  }

  /// A paragraph whose lines hold `lines` (the last gets the paragraph mark); characters between
  /// "[" and "]" are in the run but in no item that carries text (a hidden instruction).
  _W_TEXT_PARA* Para(const std::vector<std::u16string>& lines, int story = kStoryMain,
                     _W_CELL_PARA* cell = nullptr) {
    int err = ERR_OK;
    Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, &err);
    Ref<_W_TEXT_CHAR> run = _W_TEXT_CHAR::New(nullptr, props, -1, &err);
    run->CreateStr(kStrUnicode, &err);
    doc->Story(story)->AppendRun(run.get());
    struct Piece {
      int from, to;
      bool hidden;
    };
    std::vector<std::vector<Piece>> pieces;
    for (size_t l = 0; l < lines.size(); ++l) {
      std::u16string text = lines[l] + (l + 1 == lines.size() ? u"\r" : u"");
      pieces.emplace_back();
      bool hidden = false;
      for (char16_t c : text) {
        if (c == '[' || c == ']') {
          hidden = c == '[';
          continue;
        }
        const int at = run->Length();
        run->AddChar(c == u'\r' ? int{kCharParaMark} : int{c}, &err);
        run->AddWidth(10, &err);
        if (pieces.back().empty() || pieces.back().back().hidden != hidden)
          pieces.back().push_back({at, at, hidden});
        pieces.back().back().to = at + 1;
      }
    }
    para->AssignText(run.get(), 0, -1);
    for (auto& line_pieces : pieces) {
      Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
      float x = 0;
      for (const Piece& p : line_pieces) {
        Owned<_W_P_L_Item> item;
        if (p.hidden) {
          item = _W_P_L_Item::New(nullptr, run.get(), p.from, x, &err);
        } else {
          Owned<_W_LInfo_Str> str = _W_LInfo_Str::New(nullptr, run.get(), p.from, x, kClassWord, &err);
          str->UpdateEnd(run.get(), p.to);
          str->width = 10.0f * (p.to - p.from);
          x += str->width;
          item = std::move(str);
        }
        line->Items().Append(std::move(item));
      }
      line->SetLineHeight(100);
      para->AddLine(Owned<_W_LINE_REC>(std::move(line)));
    }
    if (cell)
      cell->AppendPara(para.get());
    else
      doc->Story(story)->AppendPara(para.get());
    return para.get();
  }

  /// Lays `para` out again as one line over all of its run, freeing its old lines.
  void Relayout(_W_TEXT_PARA* para) {
    int err = ERR_OK;
    para->DeleteLines(0);
    _W_BASE_CHAR* run = para->FirstRun();
    Owned<_W_P_Line> line = _W_P_Line::New(nullptr, &err);
    Owned<_W_LInfo_Str> str = _W_LInfo_Str::New(nullptr, run, 0, 0, kClassWord, &err);
    str->UpdateEnd(run, run->Length());
    str->width = 10.0f * run->Length();
    line->Items().Append(std::move(str));
    line->SetLineHeight(100);
    para->AddLine(Owned<_W_LINE_REC>(std::move(line)));
  }

  /// A row of cells, each holding paragraphs of one line; in a story, or nested in `in`.
  _W_TABLE_PARA* Row(const std::vector<std::vector<std::u16string>>& cells, _W_CELL_PARA* in = nullptr,
                     int story = kStoryMain) {
    int err = ERR_OK;
    Ref<_W_PARA_STYLE> style = _W_PARA_STYLE::New(nullptr, &err);
    Ref<_W_TABLE_PARA> row = _W_TABLE_PARA::New(nullptr, doc->InternPara(style.get()), &err);
    for (const auto& texts : cells) {
      Ref<_W_CELL_PARA> cell = _W_CELL_PARA::New(nullptr, &err);
      for (const std::u16string& t : texts) Para({t}, story, cell.get());
      row->AppendCell(cell.get());
    }
    if (in)
      in->AppendPara(row.get());
    else
      doc->Story(story)->AppendPara(row.get());
    return row.get();
  }

  DocSource source;
  Owned<_W_DOCUMENT> doc;
  Ref<_W_CHAR_STYLE> props;
};

}  // namespace zq::testing_support
