/*
 * Reads the document settings straight into the document's own `_W_DOP` record. `Begin` first puts
 * in the endnote position that holds when the part is silent, then starts the parser, and the root
 * handler overwrites fields as their elements turn up. Note properties pass through the handler
 * that sections use as well, and are copied over when it ends.
 */
#include "docx/props/settings.h"

#include "docx/props/word_names.h"

namespace zq {

using namespace w7;

namespace {

enum Setting : int { kTabStop, kEndnotes, kFootnotes, kEvenOdd, kGutterAtTop, kPlaceholders };

ZQ_NAMES(kSettings, {"defaultTabStop", kTabStop}, {"endnotePr", kEndnotes}, {"footnotePr", kFootnotes},
         {"evenAndOddHeaders", kEvenOdd}, {"gutterAtTop", kGutterAtTop},
         {"alwaysShowPlaceholderText", kPlaceholders});

// Endnotes of a WordprocessingML document go to its end unless it says otherwise.
constexpr uint8_t kEndnotesAtDocumentEnd = 3;

class _W_Dop_P_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_W_DOP* dop, int* err) { dop_ = dop; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    switch (ElementCode(kSettings, tag)) {
      case kTabStop: {
        const int tab = _XML_Value::ToInt(Val(tag), 0);
        // A tab distance of 0 or less is ignored and the present one stays.
        if (tab > 0) dop_->dxaTab = To16(tab);
        break;
      }
      case kEndnotes:
      case kFootnotes:
        if (!notes_) notes_ = _7_W_Endnote_P_Hcy::New(app(), err);
        if (*err) return this;
        notes_->Begin(ElementCode(kSettings, tag) == kEndnotes);
        return Begin_Child(notes_, tag, err);
      case kEvenOdd:
        dop_->fFacingPages = On(tag) ? 1 : 0;
        break;
      case kGutterAtTop:
        dop_->fGutterAtTop = On(tag) ? 1 : 0;
        break;
      case kPlaceholders:
        dop_->fAlwaysShowPlaceholderText = On(tag) ? 1 : 0;
        break;
      default:
        break;
    }
    return Start_NoDefinition(tag, err);
  }

  // Unlike a section, the document has nothing to fall back on, so the accessors supply the
  // defaults: an empty "w:endnotePr" gives position 3, restart 0 and format 2.
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    if (child != notes_.get()) return;
    // The cast loses nothing, as the value is -1 or was clamped to 16 bits when read. Both -1 and
    // 0 leave the starting number unchanged.
    const int16_t start = static_cast<int16_t>(notes_->start);
    if (notes_->IsEndnotes()) {
      dop_->epc = static_cast<uint8_t>(notes_->Position());
      dop_->rncEdn = static_cast<uint8_t>(notes_->Restart());
      dop_->nfcEdnRef = static_cast<int16_t>(notes_->Format());
      if (start > 0) dop_->nEdn = start;
    } else {
      dop_->fpc = static_cast<uint8_t>(notes_->Position());
      dop_->rncFtn = static_cast<uint8_t>(notes_->Restart());
      dop_->nfcFtnRef = static_cast<int16_t>(notes_->Format());
      if (start > 0) dop_->nFtn = start;
    }
  }

 private:
  _W_DOP* dop_ = nullptr;  // the document's
  Ref<_7_W_Endnote_P_Hcy> notes_;
};

}  // namespace

void _W_DOP_PARSE::Construct(_7_W_PROPS* props, int* err) {
  props_ = props;
  parser_ = _XML_Parse::New(app(), err);
  // The root handler keeps the record's address from here on, so the document must hold on to the
  // same record while this parser is in use.
  if (!*err) root_ = Make<_W_Dop_P_Hcy>(app(), err, props->Document()->Dop());
}

void _W_DOP_PARSE::Begin(_XML_Reader* part, int* err) {
  *err = ERR_OK;
  ResetLoop();
  // Has to come before parsing, so that a position stated in the part can replace it.
  props_->Document()->Dop()->epc = kEndnotesAtDocumentEnd;
  parser_->Begin(part, err);
}

_XML_Prog_Hcy* _W_DOP_PARSE::Parse_Root(_XML_Element_Tag* tag, int* err) {
  // A part with any other root element gets no handler, and nothing is read from it into the
  // record.
  return LocalName(tag) == "settings" ? root_.get() : nullptr;
}

}  // namespace zq
