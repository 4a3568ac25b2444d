/*
 * Wraps a theme XML string in a one-entry package in memory, parses it with the theme reader and
 * checks what comes out. ReadTheme carries the whole path: package bytes, memory file, archive,
 * entry stream, then the parser run to its end. The tests take the theme from the returned parser
 * and, for lookups by index or key, set it on the viewer first. The last test repeats the same
 * read with an allocation failing at a later point each time.
 */
#include <gtest/gtest.h>

#include "base/io/file.h"
#include "base/platform/memory.h"
#include "drawingml_fixture.h"
#include "ooxml/drawingml/theme_reader.h"
#include "support/package_builder.h"

namespace zq {
namespace {

using testing::Rgb;

// The gaps are deliberate and the expected counts rest on them: an empty dk2, an empty solidFill
// between real fills, an empty a:ea typeface, an a:font without a script, and a minor font with no
// a:ea at all.
constexpr const char* kTheme = R"(<?xml version="1.0" encoding="UTF-8"?>
<a:theme xmlns:a="x" name="Office">
  <a:themeElements>
    <a:clrScheme name="Office">
      <a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1>
      <a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1>
      <a:dk2/>
      <a:accent1><a:srgbClr val="4F81BD"/></a:accent1>
      <a:hlink><a:srgbClr val="0000FF"/></a:hlink>
    </a:clrScheme>
    <a:fontScheme name="Office">
      <a:majorFont><a:latin typeface="Cambria"/><a:ea typeface=""/><a:cs typeface="x"/>
        <a:font script="Jpan" typeface="MS Gothic"/><a:font typeface="none"/></a:majorFont>
      <a:minorFont><a:latin typeface="Calibri"/><a:font script="Jpan" typeface="MS Mincho"/></a:minorFont>
    </a:fontScheme>
    <a:fmtScheme name="Office">
      <a:fillStyleLst>
        <a:solidFill><a:schemeClr val="phClr"/></a:solidFill>
        <a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"><a:tint val="50000"/></a:schemeClr></a:gs></a:gsLst><a:lin ang="16200000"/></a:gradFill>
        <a:solidFill/>
        <a:noFill/>
      </a:fillStyleLst>
      <a:lnStyleLst>
        <a:ln w="9525"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>
        <a:ln w="25400"/>
      </a:lnStyleLst>
      <a:effectStyleLst><a:effectStyle/></a:effectStyleLst>
      <a:bgFillStyleLst><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:bgFillStyleLst>
    </a:fmtScheme>
  </a:themeElements>
  <a:objectDefaults/>
</a:theme>)";

// The archive and parser work over bytes, so the three travel together. bytes is declared first
// and is therefore destroyed last.
struct ThemeRead {
  std::vector<uint8_t> bytes;
  Ref<_ZIP_READER> archive;
  Ref<_THEME_PARSE> parse;
  int status = -1;
};

ThemeRead ReadTheme(_7_VIEWER* viewer, const std::string& xml, int64_t fail_after = 0) {
  ThemeRead r;
  testing::PackageBuilder builder;
  builder.Add("word/theme/theme1.xml", xml);
  r.bytes = builder.Build();
  int err = 0;
  Ref<_File> file =
      Mem_File::Open(nullptr, r.bytes.data(), static_cast<int32_t>(r.bytes.size()), false, &err);
  r.archive = _ZIP_READER::Open(nullptr, file.get(), &err);
  r.parse = _THEME_PARSE::New(nullptr, viewer, &err);
  // Armed only once the file, archive and parser exist, so fail_after counts allocations made by
  // Begin and Progress alone. The default 0 is also the value used below to switch the failure
  // off.
  testing::FailAllocationAfter(fail_after);
  r.parse->Begin(r.archive->Stream("word/theme/theme1.xml"), &err);
  // After a failed Begin there is nothing to progress. The countdown is cleared on this path too,
  // or it would run on into the next read.
  if (err) {
    testing::FailAllocationAfter(0);
    r.status = err;
    return r;
  }
  // Parsing goes in steps: ERR_CONTINUE asks for another call, and any other value, 0 included, is
  // the final status.
  do r.parse->Progress(&err);
  while (err == ERR_CONTINUE);
  testing::FailAllocationAfter(0);
  r.status = err;
  return r;
}

TEST(DrawingMLTheme, ReadsSchemeFontsAndStyleLists) {
  int err = 0;
  Ref<testing::TestViewer> viewer = testing::TestViewer::New(&err);
  ThemeRead read = ReadTheme(viewer.get(), kTheme);
  ASSERT_EQ(read.status, 0);
  _Theme* theme = read.parse->Theme();
  ASSERT_TRUE(theme);
  EXPECT_EQ(viewer->CurrentRelationship(), nullptr);  // the viewer's table is back as it was
  viewer->Set_Theme(theme);
  // Indexes do not follow the order in the XML: dk1 comes first there, yet index 0 gives lt1's
  // FFFFFF. Index 4 is accent1, where 4F81BD is 79, 129, 189.
  EXPECT_EQ(viewer->ThemeColor(4), Rgb(79, 129, 189));
  EXPECT_EQ(viewer->ThemeColor(0), 0xFFFFFF);
  EXPECT_EQ(viewer->ThemeColor(3), -1);  // empty dk2
  EXPECT_EQ(viewer->ThemeColor(10), Rgb(0, 0, 255));

  ASSERT_EQ(theme->FillStyleCount(), 3);  // the empty fill added nothing
  auto* first = static_cast<_MS_FILL_STYLE*>(theme->FillStyle(0));
  EXPECT_EQ(first->colour, 0x080001F5);  // the placeholder colour stays a token
  ASSERT_EQ(theme->FillStyle(1)->Type(), FILL_STYLE_SHADE);
  auto* grad = static_cast<_SHADE_FILL_STYLE*>(theme->FillStyle(1));
  ASSERT_EQ(grad->StopCount(), 1);
  // The stop's a:tint is applied to the placeholder, so its colour carries the transformed tag.
  EXPECT_EQ(ColorTagOf(grad->StopAt(0).colour), COLOR_TAG_TRANSFORMED);
  // noFill is the fourth element written but has index 2. Unlike the empty solidFill it counts as
  // a style, one that draws nothing.
  EXPECT_TRUE(theme->FillStyle(2)->IsNull(viewer.get()));
  EXPECT_EQ(viewer->Theme_FillStyle(1), theme->FillStyle(1));
  EXPECT_EQ(viewer->Theme_FillStyle(3), nullptr);
  ASSERT_EQ(theme->LineStyleCount(), 2);
  // The width is kept as written in w, and a line without a fill still takes its place in the
  // list.
  EXPECT_EQ(static_cast<_MS_LINE_STYLE*>(theme->LineStyle(1))->width, 25400);
  EXPECT_EQ(theme->BackgroundStyleCount(), 1);

  // Gives "-" where the key has no font, which keeps that case apart from a font whose typeface is
  // empty.
  auto face = [&](const char* key) -> std::string {
    _FontScheme* f = viewer->Theme_FontScheme(key);
    if (!f) return "-";
    std::string out;
    for (int i = 0; i < f->Typeface()->Length(); ++i) out += static_cast<char>(f->Typeface()->GetAt(i));
    return out;
  };
  EXPECT_EQ(face("major"), "Cambria");
  EXPECT_EQ(face("majorEastAsia"), "");
  EXPECT_EQ(face("majorJpan"), "MS Gothic");
  EXPECT_EQ(face("minorJpan"), "MS Mincho");
  EXPECT_EQ(face("minorEastAsia"), "-");
  // The major font does write an a:cs typeface, but no entry is found under this key.
  EXPECT_EQ(face("majorCs"), "-");
}

TEST(DrawingMLTheme, NoElementsNoTheme) {
  int err = 0;
  Ref<testing::TestViewer> viewer = testing::TestViewer::New(&err);
  ThemeRead bare = ReadTheme(viewer.get(), R"(<a:theme><a:objectDefaults/></a:theme>)");
  // Status 0 does not promise a theme: this XML reads to its end without error and still gives
  // null.
  EXPECT_EQ(bare.status, 0);
  EXPECT_EQ(bare.parse->Theme(), nullptr);
  // 700 characters end inside the font scheme, after a complete colour scheme.
  ThemeRead cut = ReadTheme(viewer.get(), std::string(kTheme).substr(0, 700));
  EXPECT_EQ(cut.parse->Theme(), nullptr);  // a theme cut short is no theme
}

TEST(DrawingMLTheme, ShortageAnywhereIsAStatus) {
  int err = 0;
  Ref<testing::TestViewer> viewer = testing::TestViewer::New(&err);
  // The viewer is shared by all the reads, so each one starts from what a failed read before it
  // left behind.
  for (int64_t n = 1; n < 400; ++n) {
    ThemeRead read = ReadTheme(viewer.get(), kTheme, n);
    // Whatever fails (the entry's inflater among others) ends the part with a status.
    EXPECT_NE(read.status, ERR_CONTINUE) << n;
    if (read.status != 0) {
      EXPECT_EQ(read.parse->Theme(), nullptr) << n;
    }
  }
}

}  // namespace
}  // namespace zq
