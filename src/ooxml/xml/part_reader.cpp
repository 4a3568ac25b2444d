/*
 * Runs a part as a resumable loop. Each item goes to the handler in `current_`, whose answer takes
 * the next item; null means the top-level element is over. Since `current_` and the parser outlive
 * a step, a call after `ERR_CONTINUE` picks up mid-element.
 */
#include "ooxml/xml/part_reader.h"

namespace zq {

void _XML_Part_Reader::ClosePart() {
  current_ = nullptr;
  if (_XML_Parse* parser = Parser()) parser->Close();
}

void _XML_Part_Reader::Progress(int* err) {
  *err = ERR_OK;
  _XML_Parse* parser = Parser();
  if (!parser) return Fail(err, ERR_FAILED);
  const int64_t start = parser->CurPosition();
  for (;;) {
    parser->Parsing(err);
    if (*err) break;
    if (parser->IsEnd()) {
      // A finished part gives back its input and inflate state at once.
      parser->Close();
      return;
    }
    _XML_Element* item = parser->CurElement();
    if (!item) {
      *err = ERR_CORRUPT;
      break;
    }
    if (current_) {
      current_ = current_->Progress(item, err);
      if (!current_ && !skipping_ && !*err) Root_Ended(err);
    } else if (_XML_Element_Tag* tag = AsTag(item); tag && !tag->IsEndTag()) {
      _XML_Prog_Hcy* root = Parse_Root(tag, err);
      if (!root && !*err) {
        if (!skip_) skip_ = _XML_Tag_Hcy::New(parser->app(), err);
        root = skip_.get();
      }
      // Remembered until the next top-level element, because `Root_Ended` must not be called when
      // a skipped one closes.
      skipping_ = root == skip_.get();
      if (root && !*err) current_ = root->Enter(nullptr, tag, err);
      if (!skipping_ && !current_ && !*err) Root_Ended(err);
    }
    if (*err) break;
    // Returns without reaching `ClosePart`, which would drop the handler and the parser's place.
    if (Paused() || parser->CurPosition() - start > XML_SLICE_BYTES) return Fail(err, ERR_CONTINUE);
  }
  ClosePart();
}

void _XML_Part_Reader::ReadToEnd(int* err) {
  do Progress(err);
  while (*err == ERR_CONTINUE);
}

}  // namespace zq
