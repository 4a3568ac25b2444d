// The text of a string item: "si" of the shared strings, "is" of a cell's own string. Its plain
// "t" and its runs ("r" with "rPr" and "t") make one text with a font for each run; a run without
// properties has the cell's font. Phonetic runs ("rPh") and their properties ("phoneticPr") make
// the string's phonetic guide, apart from the text. Equal run fonts are one font of the workbook.
#pragma once

#include "base/containers/hash_map.h"
#include "ooxml/viewer/ooxml_viewer.h"
#include "sheet/model/workbook.h"
#include "xlsx/part/part.h"

namespace zq {

class XlsxRichText {
 public:
  void Construct(void* app, _X_WORKBOOK* book, _7_VIEWER* viewer);
  void Free();

  /// Starts an item whose element is at `depth`.
  void Begin(int depth);
  bool Open() const { return depth_ >= 0; }
  int Depth() const { return depth_; }
  /// The elements and texts inside the item.
  void StartTag(_XML_Element_Tag* tag, int* err);
  void EndTag(_XML_Element_Tag* tag, int* err);
  void Text(_XML_Element_Value* text, int* err);
  /// The item's text with its runs; the item is closed.
  Ref<_X_STRING> Finish(int* err);

 private:
  /// The id of a font equal to `font`, registering it when new.
  int InternFont(Ref<_X_FONT> font, int* err);
  void ReadPhoneticProperties(_XML_Element_Tag* tag);
  void StartPhoneticRun(_XML_Element_Tag* tag);
  void EndPhoneticRun(int* err);
  /// Attaches the phonetic guide, when the item has at least one phonetic run.
  void FinishPhonetic(_X_STRING* text, int* err);

  void* app_ = nullptr;
  _X_WORKBOOK* book_ = nullptr;
  _7_VIEWER* viewer_ = nullptr;
  int depth_ = -1;
  XlsxText text_;
  Array<uint16_t> units_;  // the item's text so far
  Array<TextRun> runs_;
  Ref<_X_FONT> run_font_;  // the properties of the run being read
  int run_start_ = 0;
  HashMap<uint64_t, int> fonts_;  // run fonts by their properties' hash
  bool in_text_ = false;
  int phonetic_ = 0;  // open "rPh" elements
  // The phonetic guide: its joined text, its runs, the run being read ("sb", "eb", its text).
  Array<uint16_t> sound_;
  Array<PhoneticRun> sound_runs_;
  XlsxText sound_text_;
  bool in_sound_text_ = false;
  bool has_sound_ = false;  // a phonetic run was seen
  int sound_from_ = -1, sound_to_ = -1;
  int sound_font_ = -1;
  int sound_align_ = PhoneticGuide::kGeneral;
  int sound_type_ = PhoneticGuide::kNoConversion;
};

}  // namespace zq
