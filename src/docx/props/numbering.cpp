/*
 * Turns the XML of the numbering part into list definitions and list instances in the document's
 * tables. Each handler's Parse passes nested elements to a child handler, which it makes on first
 * use and begins again for every further element. Level handlers write straight into a level owned
 * by the list or override being read; lists and instances are added to the document in the root
 * handler's Update_Child. Run properties are not evaluated while reading: a level saves their
 * tags, and NumberCharStyle replays them later over the style it is given.
 */
#include "docx/props/numbering.h"

#include "docx/props/word_names.h"
#include "framework/viewer/viewer.h"

namespace zq {

using namespace w7;

// ---- levels

void _W_LIST_LEVEL_Ver7::Construct(_7_W_PROPS* props, int* err) {
  props_ = Ref<_7_W_PROPS>(props);
  saved_.SetApp(app());
}

// Placeholders are stored as the raw values 0 to 8 among ordinary characters: "%1.%2)" becomes 0,
// '.', 1, ')'. "%%" gives one '%' and "%0" the character '0', since only 1 to 9 name a level. A
// null text counts as empty.
void _W_LIST_LEVEL_Ver7::SetUserNumberChars(const _STRING* text, int* err) {
  *err = ERR_OK;
  const int n = text ? text->Length() : 0;
  Array<uint16_t> units(app());
  units.Reserve(n, err);
  if (*err) return;
  for (int i = 0; i < n; ++i) {
    int ch = text->GetAt(i);
    if (ch == '%' && i + 1 < n) {
      const int next = text->GetAt(++i);
      ch = next >= '1' && next <= '9' ? next - '1' : next;
    }
    units.Add(static_cast<uint16_t>(ch), err);
  }
  SetNumberText(units.Data(), units.Size(), err);
}

void _W_LIST_LEVEL_Ver7::SetUserNullChars(int* err) {
  const uint16_t space = ' ';
  SetNumberText(&space, 1, err);
}

// Replays the saved tags into a character reader begun on `base` and keeps its result. When the
// replay fails or yields nothing, the caller gets `base` and nothing is cached, so the next call
// tries again.
Ref<_W_CHAR_STYLE> _W_LIST_LEVEL_Ver7::NumberCharStyle(_W_CHAR_STYLE* base, int* err) {
  *err = ERR_OK;
  if (saved_.Empty() || !props_) return Ref<_W_CHAR_STYLE>(base);
  // Matches by the address of the base, not by its contents. cached_base_ holds a reference, so
  // that address cannot pass to another style while the entry stands.
  if (cached_ && cached_base_.get() == base) return cached_;
  if (!reader_) reader_ = _7_W_Char_P_Hcy::New(app(), props_.get(), err);
  if (*err) return Ref<_W_CHAR_STYLE>(base);
  reader_->Begin(base, err);
  if (!*err) ReplayTags(reader_.get(), saved_.Span(), err);
  Ref<_W_CHAR_STYLE> result(reader_->Result());
  reader_->Close();
  if (*err || !result) return Ref<_W_CHAR_STYLE>(base);
  cached_base_ = Ref<_W_CHAR_STYLE>(base);
  cached_ = result;
  return result;
}

uint16_t _W_LIST_LEVEL_Ver7::TransBulletChar(_W_CHAR_STYLE* props, uint16_t ch) const {
  const _STRING* face = props ? props->AsciiFontName() : nullptr;
  if (nfc != kNfcBullet || !face || face->Length() == 0) return ch;
  uint16_t name[64];
  // The name is cut at 64 units to fit the buffer and is passed with its length, as no terminator
  // is written.
  const int n = face->Length() < 64 ? face->Length() : 64;
  for (int i = 0; i < n; ++i) name[i] = static_cast<uint16_t>(face->GetAt(i));
  return static_cast<uint16_t>(_VIEWER::TransBulletChar(name, n, ch));
}

// Fills every level slot at once, so that the list handler can fetch level 0 to 8 by number
// whichever of them the part describes. The first failure ends the loop and the unfinished list is
// dropped.
Ref<_W_LIST_SHEET> NewWordListSheet(void* app, _7_W_PROPS* props, int lsid, int* err) {
  Ref<_W_LIST_SHEET> list = _W_LIST_SHEET::New(app, lsid, err);
  for (int i = 0; i < kListLevels && !*err; ++i) {
    Owned<_W_LIST_LEVEL_Ver7> level = _W_LIST_LEVEL_Ver7::New(app, props, err);
    if (!*err) list->AddLevel(Owned<_W_LIST_LEVEL>(std::move(level)), err);
  }
  return *err ? nullptr : list;
}

// ---- handlers

namespace {

enum LevelElement : int {
  kStart,
  kNumFmt,
  kRestart,
  kText,
  kJustify,
  kSuffix,
  kPicture,
  kLegacy,
  kParaProps,
  kParaStyle,
  kRunProps,
  kLegal,
};

ZQ_NAMES(kLevelElements, {"start", kStart}, {"numFmt", kNumFmt}, {"lvlRestart", kRestart}, {"lvlText", kText},
         {"lvlJc", kJustify}, {"suff", kSuffix}, {"lvlPicBulletId", kPicture}, {"legacy", kLegacy},
         {"pPr", kParaProps}, {"pStyle", kParaStyle}, {"rPr", kRunProps}, {"isLgl", kLegal});

// Number formats that do not fit the model's byte fall back to decimal; "none", and an element
// that names no format, are 255.
uint8_t LevelFormat(AttrText value) {
  const int code = _XML_W_Value::ToNumberFormat(value, -1);
  if (code == -1) return 255;
  // A code of 255 becomes 0 as well, because 255 is kept for the cases without a format: 254 stays
  // 254, while 255 and 300 give 0.
  return code >= 0 && code < 255 ? static_cast<uint8_t>(code) : 0;
}

// Reads the children of one "w:lvl" into the level given to Begin. One handler serves level after
// level, in list definitions and in overrides, and holds the level by plain pointer, so its owner
// must keep it alive during the reading.
class _7_W_Level_P_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_W_PROPS* props, int* err) { props_ = props; }
  void Begin(_W_LIST_LEVEL_Ver7* level) { level_ = level; }
  void Close() override { level_ = nullptr; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    const int element = ElementCode(kLevelElements, tag);
    _W_LIST_LEVEL_Ver7* l = level_;
    if (!l || element < 0) return Start_NoDefinition(tag, err);
    switch (element) {
      case kStart:
        l->iStartAt = ClampListStart(_XML_Value::ToInt(Val(tag), 0));
        break;
      case kNumFmt:
        l->nfc = LevelFormat(Val(tag));
        break;
      case kRestart:
        l->ilvlRestartLim = _XML_Value::ToInt(Val(tag), 0);
        break;
      case kText:
        // "w:null" is tested first and wins over "w:val". When it is off and "w:val" is absent,
        // the level keeps the text it had.
        if (_XML_Value::ToBool(AttrOf(tag, "w:null"), 0)) {
          l->SetUserNullChars(err);
        } else if (tag->HasAttr("w:val")) {
          Ref<_STRING> text(tag->Attr_Value("w:val", err));
          if (!*err) l->SetUserNumberChars(text.get(), err);
        }
        break;
      case kJustify:
        // A bare element is justified (3), which places the number as a centred one; "start" and
        // "end", as in paragraphs, are left and right.
        l->jc = static_cast<uint8_t>(WordParaAlign(Val(tag)));
        break;
      case kSuffix:
        l->ixchFollow = static_cast<uint8_t>(_XML_W_Value::ToLevelSuffix(Val(tag), 0));
        break;
      case kPicture:
        l->pbiIBullet = _XML_Value::ToInt(Val(tag), -1);
        break;
      case kLegacy:
        l->fIndentSav = _XML_Value::ToBool(AttrOf(tag, "w:legacy"), 0);
        l->dxaIndentSav = Int(tag, "w:legacyIndent", 0);
        l->dxaSpace = Int(tag, "w:legacySpace", 0);
        break;
      case kLegal:
        l->fLegal = On(tag) ? 1 : 0;
        break;
      case kParaProps:
        if (!para_) para_ = _7_W_Para_P_Hcy::New(app(), props_, err);
        if (*err) return this;
        // Begin clones the level's present paragraph properties, so a record shared with a style
        // through "w:pStyle" is not altered by this element. A level that has none yet starts from
        // the document defaults.
        para_->Begin(l->ParaStyle(), err);
        return Begin_Child(para_, tag, err);
      case kParaStyle: {
        const AttrText id = Val(tag);
        _7_W_STYLE* style = id ? props_->Style(*id) : nullptr;
        // The level shares the style's own record here instead of copying it. An unknown id or a
        // style of another type leaves the level as it was.
        if (style && style->Type() == k7StylePara && style->ParaStyle()) {
          l->SetParaStyle(Ref<_W_PARA_STYLE>(style->ParaStyle()));
          l->ParseLevelPos(*style->ParaStyle());
        }
        break;
      }
      case kRunProps:
        if (tag->IsEmptyTag()) break;
        if (!save_) save_ = _7_W_CStyle_Save_Hcy::New(app(), err);
        if (*err) return this;
        // The cached style was made from the old tags, so it is dropped before the save handler
        // changes them.
        l->ClearCache();
        save_->Begin(l->SavedTags(), tag, err);
        return Begin_Child(save_, tag, err);
      default:
        break;
    }
    return Start_NoDefinition(tag, err);
  }

  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    // The level takes a reference of its own. The handler's next Begin releases the handler's
    // reference and clones a fresh record, so levels read one after another do not write into each
    // other's properties.
    if (child == para_.get() && level_ && para_->Result()) {
      level_->SetParaStyle(Ref<_W_PARA_STYLE>(para_->Result()));
      level_->ParseLevelPos(*para_->Result());
    }
    if (child == save_.get()) save_->Close();
  }

 private:
  _7_W_PROPS* props_ = nullptr;
  _W_LIST_LEVEL_Ver7* level_ = nullptr;  // held by the list definition being read
  Ref<_7_W_Para_P_Hcy> para_;
  Ref<_7_W_CStyle_Save_Hcy> save_;
};

/// "w:abstractNum".
class _7_W_List_P_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_W_PROPS* props, int* err) { props_ = props; }
  void Begin(Ref<_W_LIST_SHEET> list) { list_ = std::move(list); }
  Ref<_W_LIST_SHEET> Take() { return std::move(list_); }
  void Close() override { list_.reset(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    const std::string_view name = LocalName(tag);
    if (!list_) return Start_NoDefinition(tag, err);
    if (name == "multiLevelType") {
      // Only type code 1 marks a one-level list. The flag filters just the "w:lvl" elements that
      // follow it, as each is tested when it is met.
      list_->fSimpleList = _XML_W_Value::ToLevelType(Val(tag), 0) == 1 ? 1 : 0;
      return Start_NoDefinition(tag, err);
    }
    if (name != "lvl") return Start_NoDefinition(tag, err);
    int32_t ilvl = -1;
    // A level outside 0-8, or a further level of a one-level list, is passed over.
    if (!tag->AttrInt("w:ilvl", &ilvl) || ilvl < 0 || ilvl >= kListLevels || (list_->fSimpleList && ilvl > 0))
      return Start_NoDefinition(tag, err);
    if (!level_) level_ = Make<_7_W_Level_P_Hcy>(app(), err, props_);
    if (*err) return this;
    // The cast relies on the list coming from NewWordListSheet, which puts only _W_LIST_LEVEL_Ver7
    // objects into it.
    level_->Begin(static_cast<_W_LIST_LEVEL_Ver7*>(list_->LevelItem(ilvl)));
    return Begin_Child(level_, tag, err);
  }

 private:
  _7_W_PROPS* props_ = nullptr;
  Ref<_W_LIST_SHEET> list_;
  Ref<_7_W_Level_P_Hcy> level_;
};

/// "w:lvlOverride": a level of an instance restarted at "w:startOverride", or formatted by a
/// "w:lvl" of its own that takes the list's level's place.
class _7_W_LfoLevel_P_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_W_PROPS* props, int* err) { props_ = props; }
  void Begin(_W_LFO_LEVEL* over) { over_ = over; }
  void Close() override { over_ = nullptr; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    const std::string_view name = LocalName(tag);
    if (!over_) return Start_NoDefinition(tag, err);
    if (name == "startOverride") {
      over_->iStartAt = ClampListStart(_XML_Value::ToInt(Val(tag), 0));
      over_->flags |= _W_LFO_LEVEL::kStartAt;
    } else if (name == "lvl" && !over_->level) {
      Owned<_W_LIST_LEVEL_Ver7> level = _W_LIST_LEVEL_Ver7::New(app(), props_, err);
      if (!*err && !level_) level_ = Make<_7_W_Level_P_Hcy>(app(), err, props_);
      if (*err) return this;
      // The plain pointer stays good across the move below, since moving the owner does not move
      // the level. A second "w:lvl" in the same override fails the test above and is skipped.
      level_->Begin(level.get());
      over_->level = Owned<_W_LIST_LEVEL>(std::move(level));
      over_->flags |= _W_LFO_LEVEL::kFormatting;
      return Begin_Child(level_, tag, err);
    }
    return Start_NoDefinition(tag, err);
  }

 private:
  _7_W_PROPS* props_ = nullptr;
  _W_LFO_LEVEL* over_ = nullptr;  // held by the instance being read
  Ref<_7_W_Level_P_Hcy> level_;
};

/// "w:num".
class _7_W_Lfo_P_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_W_PROPS* props, int* err) { props_ = props; }
  void Begin(Ref<_W_LIST_LFO> lfo) { lfo_ = std::move(lfo); }
  Ref<_W_LIST_LFO> Take() { return std::move(lfo_); }
  void Close() override { lfo_.reset(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    const std::string_view name = LocalName(tag);
    if (lfo_ && name == "abstractNumId") lfo_->lsid = _XML_Value::ToInt(Val(tag), -1);
    int32_t ilvl = -1;
    // One override a level; an override of a level outside 0-8 is passed over.
    if (lfo_ && name == "lvlOverride" && tag->AttrInt("w:ilvl", &ilvl) && ilvl >= 0 && ilvl < kListLevels &&
        !lfo_->LfoLevel(ilvl)) {
      Owned<_W_LFO_LEVEL> over = _W_LFO_LEVEL::New(app(), err);
      if (!*err && !level_) level_ = Make<_7_W_LfoLevel_P_Hcy>(app(), err, props_);
      if (*err) return this;
      // flags starts as the bare level number, and the override handler ORs its own bits in
      // afterwards. Assigning the number any later would wipe those bits.
      over->flags = ilvl;
      lfo_->AddLfoLevel(std::move(over), err);
      if (*err) return this;
      // `over` has been moved from, so the override is fetched back from the instance that now
      // owns it.
      level_->Begin(lfo_->LfoLevel(ilvl));
      return Begin_Child(level_, tag, err);
    }
    return Start_NoDefinition(tag, err);
  }

 private:
  _7_W_PROPS* props_ = nullptr;
  Ref<_W_LIST_LFO> lfo_;
  Ref<_7_W_LfoLevel_P_Hcy> level_;
};

}  // namespace

/// "w:numbering": definitions and instances into the document's tables.
class _7_W_Numbering_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_W_PROPS* props, int* err) { props_ = props; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    const std::string_view name = LocalName(tag);
    int32_t id = -1;
    if (name == "abstractNum" && tag->AttrInt("w:abstractNumId", &id) && id >= 0) {
      if (!list_) list_ = Make<_7_W_List_P_Hcy>(app(), err, props_);
      Ref<_W_LIST_SHEET> list = *err ? nullptr : NewWordListSheet(app(), props_, id, err);
      if (*err) return this;
      list_->Begin(std::move(list));
      return Begin_Child(list_, tag, err);
    }
    if (name == "num" && tag->AttrInt("w:numId", &id) && id > 0) {
      if (!lfo_) lfo_ = Make<_7_W_Lfo_P_Hcy>(app(), err, props_);
      Ref<_W_LIST_LFO> lfo = *err ? nullptr : _W_LIST_LFO::New(app(), id, err);
      if (*err) return this;
      lfo->lsid = -1;
      lfo_->Begin(std::move(lfo));
      return Begin_Child(lfo_, tag, err);
    }
    return Start_NoDefinition(tag, err);
  }

  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    _W_DOCUMENT* doc = props_->Document();
    // Take empties the handler, so a list or instance is handed to the document once, after its
    // element has been read.
    if (child == list_.get()) {
      if (Ref<_W_LIST_SHEET> list = list_->Take()) doc->AddList(list.get());
    } else if (child == lfo_.get()) {
      if (Ref<_W_LIST_LFO> lfo = lfo_->Take()) doc->AddLfo(lfo.get());
    }
  }

 private:
  _7_W_PROPS* props_ = nullptr;
  Ref<_7_W_List_P_Hcy> list_;
  Ref<_7_W_Lfo_P_Hcy> lfo_;
};

// ---- the part

void _W_NUMBER_PARSE::Construct(_7_W_PROPS* props, int* err) {
  props_ = props;
  parser_ = _XML_Parse::New(app(), err);
}

void _W_NUMBER_PARSE::Begin(_XML_Reader* part, int* err) {
  *err = ERR_OK;
  ResetLoop();
  parser_->Begin(part, err);
}

_XML_Prog_Hcy* _W_NUMBER_PARSE::Parse_Root(_XML_Element_Tag* tag, int* err) {
  // A part with another root element gets no handler. The root handler is made once and used again
  // for later parts.
  if (LocalName(tag) != "numbering") return nullptr;
  if (!root_) root_ = Make<_7_W_Numbering_Hcy>(app(), err, props_);
  return *err ? nullptr : root_.get();
}

}  // namespace zq
