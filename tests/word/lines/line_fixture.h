// A paragraph, a fixed-width measuring engine and an aligner for line-builder tests.
#pragma once

#include <string>

#include "../model_fixture.h"
#include "word/lines/line_builder.h"

namespace zq::testing_support {

/// Every character is 100 units wide (spaces 50); fonts are 80 high above the baseline, 100 in all.
class FixedMeasure final : public WTextMeasure {
 public:
  // Null props, or `sized` left false, give the base size. Multiplying before dividing keeps the
  // integer result exact for ordinary sizes: with `sized` set and an hps of 30, ascent is 80 * 30
  // / 20 = 120 and height 150.
  void SelectFont(const _W_CHAR_STYLE* props, int, int* ascent, int* height, int* err) override {
    const int size = sized && props ? props->hps : kBaseSize;
    *ascent = 80 * size / kBaseSize;
    *height = 100 * size / kBaseSize;
    *err = ERR_OK;
    ++selects;
  }
  // The advance ignores the selected font, so `sized` changes line heights but leaves line widths
  // alone.
  float CharAdvance(int ch) override { return ch == ' ' ? 50.0f : 100.0f; }
  // Derived through `SelectFont`, so it follows `sized` (20 at the base size, 30 at an hps of 30)
  // and also adds one to `selects`.
  int DescenderHeight(_W_CHAR_STYLE* props, int* err) override {
    int ascent = 0, height = 0;
    SelectFont(props, 0, &ascent, &height, err);
    return height - ascent;
  }
  int DefaultTab() const override { return 720; }
  static constexpr int kBaseSize = 20;
  /// When set, a font's measures grow with its size (those above at 10 points).
  bool sized = false;
  int selects = 0;
};

/// A source whose reader may still be filling one run.
class ReadingSource final : public _W_SOURCE {
 public:
  bool IsCurrentReading() const override { return reading; }
  bool NamesFonts() const override { return false; }
  bool IsBrcStyleNone(const _W_BRC& brc) const override { return brc.brcType == 0; }
  // Both conditions are needed: setting `growing` has no effect until `reading` is true as well.
  bool IsReadingRun(const _W_BASE_CHAR* run) const override { return reading && run == growing; }
  int CurrentNoteNumber() const override { return note_number; }
  int CurrentPageNumber() const override { return page_number; }
  /// Pictures of 200 x 100 units when `makes_pictures` is set; else none can be made.
  Ref<_W_SPEC_DRAW_ITEM> CreatePic(_W_SPEC_CHAR*, int, int* err) override {
    *err = makes_pictures ? ERR_OK : ERR_FAILED;
    if (!makes_pictures) return nullptr;
    Ref<_W_PICTURE_STYLE> props = _W_PICTURE_STYLE::New(nullptr, err);
    props->dxaGoal = 480;
    props->dyaGoal = 240;
    props->mx = props->my = 1000;
    return _W_PICTURE::New(nullptr, props.get(), nullptr, 0, err);
  }
  bool makes_pictures = false;
  bool reading = false;
  const _W_BASE_CHAR* growing = nullptr;
  int note_number = 1;
  int page_number = 1;
};

class TestAligner final : public _W_LInfo_Align {
 public:
  _ALIGN_Hcy* DoAlign(int*, int* err) override {
    *err = ERR_OK;
    return nullptr;
  }
  bool IsCheckWrapping() const override { return wrapping; }
  void CreateFootnote(int cp, int*, int* err) override {
    *err = ERR_OK;
    // Just records the position, in the order of the requests, so a test can check which notes
    // were asked for.
    notes_asked.push_back(cp);
  }
  int Class_TypeInt() override { return type; }
  /// Every line fits; the line numbered `mark_line` (from 0) is marked as it is closed.
  int Check_ColumnYPos(int, int* err) override {
    *err = ERR_OK;
    // The counter is compared before it is incremented, so a `mark_line` of 2 matches the third
    // call, and the default -1 matches none. The count is not reset between paragraphs.
    if (fit_tests++ == mark_line) marked = MarkLineStart(CurPara(), &mark);
    return 0;
  }
  int type = kSectionAlignerType;
  bool wrapping = false;
  std::vector<int> notes_asked;
  int mark_line = -1;
  int fit_tests = 0;
  bool marked = false;
  LineStart mark;
};

// Member order matters: destruction runs in reverse, so the aligner goes before the document, and
// both go before the source and measure whose addresses they were given.
struct LineDoc {
  ReadingSource source;
  FixedMeasure measure;
  Owned<_W_DOCUMENT> doc;
  _W_TEXT_AREA* story = nullptr;
  Owned<TestAligner> aligner;
  // Position at which the next run starts; `Text` and `Spec` move it on, `Mark` does not.
  int cp = 0;

  // The default width equals ten non-space characters of `FixedMeasure`, or twenty spaces.
  explicit LineDoc(int column_width = 1000) {
    int err = ERR_OK;
    doc = _W_DOCUMENT::New(nullptr, &source, &err);
    story = doc->Story(kStoryMain);
    aligner = Make<TestAligner>(nullptr, &err);
    aligner->ConstructLineInfoAlign(doc.get(), &measure, &err);
    aligner->SetColumn(column_width, 10000);
  }

  // Returns a clone, so a test can change paragraph properties without altering the document's
  // base style.
  Ref<_W_PARA_STYLE> Props() {
    int err = ERR_OK;
    Ref<_W_PARA_STYLE> props = doc->BasePStyle()->CloneRecord(&err);
    return props;
  }
  _W_TEXT_CHAR* Text(const std::string& text, _W_CHAR_STYLE* props = nullptr) {
    _W_TEXT_CHAR* run = AddRun(story, props ? props : doc->BaseCStyle(), text, cp);
    // Counts one position per byte, so text should be single-byte characters: after "abc" at 0,
    // the next run starts at 3.
    cp += static_cast<int>(text.size());
    return run;
  }
  _W_SPEC_CHAR* Spec(std::initializer_list<int> chars, _W_CHAR_STYLE* props = nullptr) {
    int err = ERR_OK;
    Ref<_W_SPEC_CHAR> run =
        _W_SPEC_CHAR::New(nullptr, Ref<_W_CHAR_STYLE>(props ? props : doc->BaseCStyle()), cp, &err);
    run->CreateStr(kStrUnicode, &err);
    for (int c : chars) run->AddChar(c, &err);
    cp += static_cast<int>(chars.size());
    story->AppendRun(run.get());
    return run.get();
  }
  // The run's string is empty and `cp` stays put, so the run added next starts at the same
  // position.
  _W_BMK_CHAR* Mark(_W_CHAR_STYLE* props = nullptr) {
    int err = ERR_OK;
    Ref<_W_BMK_CHAR> run = _W_BMK_CHAR::New(nullptr, Ref<_W_CHAR_STYLE>(props ? props : doc->BaseCStyle()),
                                            cp, _STRING::New(nullptr, kStrUnicode, &err), &err);
    story->AppendRun(run.get());
    return run.get();
  }
  /// A paragraph over every run from `first` to the story's last run.
  _W_TEXT_PARA* Para(_W_BASE_CHAR* first, Ref<_W_PARA_STYLE> props = nullptr) {
    int err = ERR_OK;
    Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(nullptr, props ? props : Props(), &err);
    para->AssignBeginText(first, 0);
    para->AssignText(first, 0, -1);
    // Skipped when `first` is also the last run, which would otherwise be assigned twice. The last
    // run is read at this moment, so add all the runs before calling.
    if (story->LastRun() != first) para->AssignText(story->LastRun(), 0, -1);
    story->AppendPara(para.get());
    return para.get();
  }
  /// Lays the paragraph out; answers the last status.
  int Layout(_W_TEXT_PARA* para, bool begin = true) {
    int err = ERR_OK, steps = 0;
    // Pass `begin` as false to carry on with the paragraph the aligner already has, instead of
    // starting it again.
    if (begin) aligner->BeginPara(para, &err);
    if (err) return err;
    aligner->DoLineinfoAlign(&steps, &err);
    return err;
  }
};

inline std::string LineText(const _W_LINE_REC* rec) {
  uint16_t buffer[256];
  const int n = static_cast<const _W_P_Line*>(rec)->Query_Strings(buffer, 256);
  // Each 16-bit unit is narrowed to a char, so ASCII text compares as expected, while a unit such
  // as 0x2014 keeps just its low byte, 0x14.
  return std::string(buffer, buffer + n);
}

// Follows the chain from the first line; a paragraph with no lines yet gives an empty vector.
inline std::vector<std::string> Lines(const _W_TEXT_PARA* para) {
  std::vector<std::string> out;
  for (const _W_LINE_REC* line = para->Line(); line; line = line->Next()) out.push_back(LineText(line));
  return out;
}

}  // namespace zq::testing_support
