// Text boxes built in memory and laid out with a fixed font, for the presentation text tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawing/viewer/ms_viewer.h"
#include "graphics/device/image_dc.h"
#include "present/text/txbox_align.h"
#include "present/text/txbox_draw.h"

namespace zq::testing_support {

constexpr const char* kTextFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextViewer final : public _MS_VIEWER {
 public:
  // Builds the viewer in steps that each need the one before, checking err after every step. A
  // failure at any of them gives null with the cause left in *err.
  static Ref<TextViewer> New(int* err) {
    Ref<TextViewer> viewer = Make<TextViewer>(nullptr, err);
    if (*err) return nullptr;
    viewer->MSConstruct(err);
    if (*err) return nullptr;
    viewer->SetFontPath(kTextFont, err);
    return *err ? nullptr : viewer;
  }
  int ViewerType() override { return VIEWER_TYPE_PPTX; }
};

struct LinkArea {
  _MS_Hyperlink* link;
  int left, top, right, bottom;
};

class TestHost final : public PptTextHost {
 public:
  explicit TestHost(_MS_VIEWER* v) : viewer(v) {}
  _MS_VIEWER* Viewer() override { return viewer; }
  // With the default of -1 no ordinary picture id matches; a test gives its host a bullet picture
  // by setting `picture` to that id.
  bool HasBulletPicture(int id) override { return id == picture; }
  bool DrawBulletPicture(_DC*, int, int, int, int, int, int* err) override {
    *err = ERR_OK;
    // False comes back together with ERR_OK, so a picture that is not ready can be told apart from
    // one that failed.
    return picture_ready;
  }
  int PageNumber(_DC*) override { return page; }
  // Leaving found.box null means nothing is found, so a test sets the box to switch the find block
  // on.
  const PptFindBlock* FindBlock() override { return found.box ? &found : nullptr; }
  void AddLinkArea(_DRAW_Hcy*, _MS_Hyperlink* link, int l, int t, int r, int b, int* err) override {
    *err = ERR_OK;
    areas.push_back({link, l, t, r, b});
  }
  _MS_VIEWER* viewer;
  int picture = -1;
  bool picture_ready = true;
  int page = -1;
  std::vector<LinkArea> areas;
  PptFindBlock found;
};

/// One paragraph of a built box: its text (a final '\r' is added) and its style.
struct Para {
  Para(std::u16string t, Ref<_PPT_PARA_STYLE> s = nullptr, int l = 0)
      : text(std::move(t)), style(std::move(s)), level(l) {}
  std::u16string text;
  Ref<_PPT_PARA_STYLE> style;
  int level = 0;
};

struct TextBox {
  // The viewer is made first because the host keeps a bare pointer to it.
  TextBox() {
    viewer = TextViewer::New(&err);
    host = std::make_unique<TestHost>(viewer.get());
    box = _PPT_TxBx::New7(nullptr, &err);
    chars = _PPT_CHAR_STYLE_7::New(nullptr, &err);
    chars->size = 2400;  // 24 points: 200 document units
    chars->colour = ppt_colour::Rgb(0);
  }

  static Ref<_PPT_PARA_STYLE> Style(int alignment = 0) {
    int err = 0;
    Ref<_PPT_PARA_STYLE> s = _PPT_PARA_STYLE::New(nullptr, &err);
    s->alignment = alignment;
    return s;
  }

  /// Paragraphs in one character run; the last one gets no paragraph mark. Characters already
  /// in the box (fields) belong to the first paragraph.
  void Build(const std::vector<Para>& paras) {
    int pos = 0;
    // Characters added before Build count towards the first paragraph. With one field already in
    // the box, {"ab", "c"} gives "ab\r" a count of 3 + 1 = 4, so the paragraph runs are 0-4 and
    // 4-5, and the character run covers all 5.
    int held = box->Length();
    for (size_t p = 0; p < paras.size(); ++p) {
      std::u16string t = paras[p].text;
      if (p + 1 < paras.size()) t += u'\r';
      for (char16_t c : t) box->Add_Char(static_cast<uint16_t>(c), &err);
      const int count = static_cast<int>(t.size()) + held;
      // Cleared after the first paragraph, or every later run would be too long by the same
      // amount.
      held = 0;
      box->TextProp()->Add_Para(pos, count, paras[p].level,
                                paras[p].style ? paras[p].style.get() : Style().get(), &err);
      pos += count;
    }
    box->TextProp()->Add_Char(0, pos, chars.get(), &err);
  }

  int Align(int width, int height = 2000, int slide = -1, int type = CHAR_WIDTH_HORZ) {
    PptAlignRequest r;
    r.width_type = type;
    r.host = host.get();
    r.width = width;
    r.height = height;
    r.slide_number = slide;
    // Layout reports into its own status, so a failed layout can be tested without disturbing the
    // box's err.
    int status = 0;
    TxboxAlign(box.get(), nullptr, r, &status);
    return status;
  }

  _PPT_ParaLines* Lines(int para) const {
    // Needs a layout first: the cast is unchecked and Line() uses the result at once.
    return static_cast<_PPT_ParaLines*>(box->TextProp()->Para(para)->lines.get());
  }
  _PPT_LInfo* Line(int para, int line) const { return Lines(para)->Line(line); }
  /// The text of the string items of a line.
  std::u16string LineText(int para, int line) const {
    std::u16string s;
    const _PPT_LInfo* l = Line(para, line);
    for (int i = 0; i < l->Count(); ++i) {
      // Only string items may be cast to _PPT_LInfo_Str below, so items of other types add nothing
      // to the text.
      if (l->Item(i)->Type() != PPT_ITEM_STRING) continue;
      const auto* it = static_cast<const _PPT_LInfo_Str*>(l->Item(i));
      for (int c = it->first; c < it->end; ++c) s += static_cast<char16_t>(box->String()->GetAt(c));
    }
    return s;
  }
  /// The laid-out width of the box's first s.size() characters (which must be `s`).
  int Width(const std::u16string& s) {
    // Without widths the box is laid out here at a width of 1000000, which keeps short text from
    // wrapping. Widths from an earlier layout are used as they are.
    if (box->widths.Size() == 0) Align(1000000);
    EXPECT_LE(static_cast<int>(s.size()), box->widths.Size());
    // EXPECT_LE records a failure but does not stop the function, so this return keeps the loop
    // from reading past the widths.
    if (static_cast<int>(s.size()) > box->widths.Size()) return 0;
    int w = 0;
    // Only the length of `s` counts here; its characters are not compared with the box's.
    for (size_t i = 0; i < s.size(); ++i) w += box->widths[static_cast<int>(i)];
    return w;
  }

  int err = 0;
  // Declared before the host so that it is destroyed after it, as the host's pointer to the viewer
  // does not own it.
  Ref<TextViewer> viewer;
  std::unique_ptr<TestHost> host;
  Ref<_PPT_TxBx> box;
  Ref<_PPT_CHAR_STYLE_7> chars;
};

// Copies each unit into a single char, so it is meant for ASCII text.
inline std::string Utf8(const std::u16string& s) { return std::string(s.begin(), s.end()); }

}  // namespace zq::testing_support
