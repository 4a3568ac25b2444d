/*
 * Turns the `p:timing` element of a slide into a tree of time nodes, using one small handler for
 * each kind of element. A parent handler creates the model object, hangs it in the tree or keeps
 * it for its list, points a child handler at it through Begin, and hands the element over with
 * Begin_Child. The reading recurses from a node list to a node, to its `p:cTn` and from there to
 * the next node list. Inner handlers are made on first use and then aimed at the next sibling, so
 * Begin must run before every hand-over. The slide receives the tree in End, not while it is being
 * built.
 */
#include "present/pptx/timing/timing.h"

#include <string_view>

#include "drawing/style/fill_style.h"
#include "ooxml/drawingml/colour.h"
#include "ooxml/values/name_table.h"
#include "ooxml/values/presentation_value.h"
#include "ooxml/values/tag_attr.h"

namespace zq {

namespace {

// Element names that start a time node, with the node's type. An element that is not in this table
// gets no node in the tree.
ZQ_NAMES(kNodes, {"p:par", _A_TnBase::kParallel}, {"p:seq", _A_TnBase::kSequence},
         {"p:excl", _A_TnBase::kExclusive}, {"p:anim", _A_TnBase::kAnim},
         {"p:animEffect", _A_TnBase::kAnimEffect}, {"p:animMotion", _A_TnBase::kAnimMotion},
         {"p:animRot", _A_TnBase::kAnimRot}, {"p:animScale", _A_TnBase::kAnimScale},
         {"p:cmd", _A_TnBase::kCommand}, {"p:set", _A_TnBase::kSet});

ZQ_NAMES(kTargets, {"p:inkTgt", _A_TgEl::kInk}, {"p:sldTgt", _A_TgEl::kSlide}, {"p:sndTgt", _A_TgEl::kSound},
         {"p:spTgt", _A_TgEl::kShape});

// Gives 0 for an element that is not in `kNodes`; _P_TnLst_Hcy takes that as "not a time node", so
// no type in the table may be 0.
int NodeType(const _XML_Element_Tag* tag) { return kNodes.Find(tag->NameView()).value_or(0); }

// The three container kinds hold their `p:cTn` directly, while the other kinds hold it inside
// `p:cBhvr`. This split decides whether _P_TnLst_Hcy makes the common time up front and whether
// _P_TimeNode_Hcy accepts a `p:cBhvr`.
bool HasCommonTime(int type) {
  return type == _A_TnBase::kParallel || type == _A_TnBase::kSequence || type == _A_TnBase::kExclusive;
}

// A missing attribute gives null with `*err` at ERR_OK, so callers must tell failure by `*err` and
// not by the result. `*err` is reset on entry, which wipes an earlier failure unless the caller
// has checked it before.
Ref<_STRING> AttrString(void* app, _XML_Element_Tag* tag, std::string_view name, int* err) {
  *err = ERR_OK;
  const AttrText text = AttrOf(tag, name);
  if (!text) return nullptr;
  XmlTextCache cache;
  return Ref<_STRING>(cache.Make(app, {reinterpret_cast<const uint8_t*>(text->data()), text->size()},
                                 XML_DECODING_UTF8, err));
}

/// Makes the handler in `slot` on first use.
template <class H, class... Args>
H* Slot(void* app, Ref<_XML_Prog_Hcy>* slot, int* err, Args... args) {
  // The cast trusts that a slot is used with one handler class throughout. An error already in
  // `*err` also gives null, even when the slot is filled.
  if (!*slot) *slot = Ref<_XML_Prog_Hcy>(Make<H>(app, err, args...).get());
  return *err ? nullptr : static_cast<H*>(slot->get());
}

/// A value element's content (`p:val`, `p:progress`, `p:to` of a set).
class _P_Value_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int*) { viewer_ = viewer; }
  // The value is written in place in its owner (a node or a time-value pair), which must outlive
  // the reading. Clearing first lets a repeated element replace the earlier value instead of
  // mixing with it.
  void Begin(TimeValue* value) {
    value_ = value;
    value_->Clear();
  }

 protected:
  // The name of the child element picks the kind and its `val` gives the content: `p:intVal` with
  // `val` 5 stores kInt and 5 in `number`. Bool, int and colour share `number`, so a reader has to
  // look at `kind` first.
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    const AttrText val = AttrOf(tag, "val");
    if (tag->IsTag("p:boolVal")) {
      value_->kind = TimeValue::kBool;
      value_->number = _XML_Value::ToBool(val, 0);
    } else if (tag->IsTag("p:intVal")) {
      value_->kind = TimeValue::kInt;
      value_->number = _XML_Value::ToInt(val, 0);
    } else if (tag->IsTag("p:fltVal")) {
      value_->kind = TimeValue::kFloat;
      value_->real = _XML_Value::ToFloat(val);
    } else if (tag->IsTag("p:strVal")) {
      // A `p:strVal` without `val` still becomes kString, with a null text.
      value_->text = AttrString(app(), tag, "val", err);
      value_->kind = TimeValue::kString;
    } else if (tag->IsTag("p:clrVal")) {
      // The colour is spread over nested elements, so it can't be read here; Update_Child fetches
      // it when the colour handler is done.
      if (!colour_) colour_ = _7_Color_Hcy::New(app(), viewer_, err);
      if (*err) return this;
      colour_->Begin();
      return Begin_Child(colour_, tag, err);
    }
    return Start_NoDefinition(tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int*) override {
    if (child != colour_.get()) return;
    value_->kind = TimeValue::kColour;
    value_->number = colour_->Colour();
    colour_->Close();
  }

 private:
  _7_VIEWER* viewer_ = nullptr;
  TimeValue* value_ = nullptr;
  Ref<_7_Color_Hcy> colour_;
};

/// `p:tgtEl`.
class _P_tgEl_Hcy final : public _XML_Prog_Hcy {
 public:
  void Begin(_A_TgEl* target) { target_ = target; }

 protected:
  // Ink and shape targets are the two kinds identified by `spid`, with -1 when it is missing.
  // Slide and sound targets leave `shape_id` as it was.
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (const std::optional<int> kind = kTargets.Find(tag->NameView())) {
      target_->kind = *kind;
      if (*kind == _A_TgEl::kInk || *kind == _A_TgEl::kShape)
        target_->shape_id = _XML_Value::ToInt(AttrOf(tag, "spid"), -1);
    }
    return Start_NoDefinition(tag, err);
  }

 private:
  _A_TgEl* target_ = nullptr;
};

/// One condition (`p:cond`).
class _P_Cond_Hcy final : public _XML_Prog_Hcy {
 public:
  // `cond` is borrowed: _P_CondLst_Hcy holds the reference in `cond_` while this handler writes to
  // it.
  void Begin(_A_Cond* cond, _XML_Element_Tag* tag) {
    cond_ = cond;
    cond->delay = _XML_Value::ToInt(AttrOf(tag, "delay"), 0);
    cond->event = _XML_P_Value::ToTriggerEvent(AttrOf(tag, "evt"));
  }

 protected:
  // `p:rtn` and `p:tn` are complete in their `val` attribute and need no handler, so they fall
  // through to Start_NoDefinition. `p:tgtEl` has content and gets a handler of its own.
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (tag->IsTag("p:rtn")) cond_->runtime_node = _XML_P_Value::ToTriggerRuntimeNode(AttrOf(tag, "val"));
    if (tag->IsTag("p:tn")) cond_->time_node = _XML_Value::ToInt(AttrOf(tag, "val"), -1);
    if (!tag->IsTag("p:tgtEl")) return Start_NoDefinition(tag, err);
    // The condition owns the target before the child handler fills it, so the raw pointer given to
    // Begin stays valid.
    cond_->target = _A_TgEl::New(app(), err);
    _P_tgEl_Hcy* target = *err ? nullptr : Slot<_P_tgEl_Hcy>(app(), &target_, err);
    if (!target) return this;
    target->Begin(cond_->target.get());
    return Begin_Child(target_, tag, err);
  }

 private:
  _A_Cond* cond_ = nullptr;
  Ref<_XML_Prog_Hcy> target_;
};

/// A condition list (`p:stCondLst`, `p:endCondLst`, `p:nextCondLst`, `p:prevCondLst`).
class _P_CondLst_Hcy final : public _XML_Prog_Hcy {
 public:
  void Begin(_A_CondList* list) { list_ = list; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    // An empty condition adds nothing.
    if (!tag->IsTag("p:cond") || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
    // Kept aside until Update_Child, so that a condition joins the list after its content has been
    // read.
    cond_ = _A_Cond::New(app(), err);
    _P_Cond_Hcy* handler = *err ? nullptr : Slot<_P_Cond_Hcy>(app(), &handler_, err);
    if (!handler) return this;
    handler->Begin(cond_.get(), tag);
    return Begin_Child(handler_, tag, err);
  }
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    // The move leaves `cond_` null, so the same condition can't be added twice.
    if (child == handler_.get() && cond_) list_->conds.Add(std::move(cond_), err);
  }

 private:
  _A_CondList* list_ = nullptr;
  Ref<_A_Cond> cond_;
  Ref<_XML_Prog_Hcy> handler_;
};

/// `p:cTn`: a node's common timing, with its child and sub-node lists.
class _P_Ctn_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int*) { viewer_ = viewer; }
  void Begin(_A_CommonTime* time, _XML_Element_Tag* tag) {
    time_ = time;
    time->node_type = _XML_P_Value::ToTimeNodeType(AttrOf(tag, "nodeType"));
  }

 protected:
  // Defined below _P_TnLst_Hcy, because the two classes refer to each other and Slot needs the
  // complete type.
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;

 private:
  _7_VIEWER* viewer_ = nullptr;
  _A_CommonTime* time_ = nullptr;
  // Each slot serves two elements: `list_` the child and the sub-node lists, `conds_` the start
  // and the end conditions. Sharing works because siblings are read one after the other and Begin
  // aims the handler anew.
  Ref<_XML_Prog_Hcy> list_, conds_;
};

/// `p:cBhvr`.
class _P_cBhvr_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int*) { viewer_ = viewer; }
  void Begin(_A_cBhvr* behaviour) { behaviour_ = behaviour; }

 protected:
  // Reads the three parts shared by all animation effects: timing, target and the names of the
  // animated attributes. Each part gets a new model object, so a repeated element replaces the
  // earlier one. After a failure the method returns `this` with `*err` set and no child is
  // started, as the other handlers here do.
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (tag->IsTag("p:cTn")) {
      behaviour_->time = _A_CommonTime::New(app(), err);
      _P_Ctn_Hcy* time = *err ? nullptr : Slot<_P_Ctn_Hcy>(app(), &time_, err, viewer_);
      if (!time) return this;
      time->Begin(behaviour_->time.get(), tag);
      return Begin_Child(time_, tag, err);
    }
    if (tag->IsTag("p:tgtEl")) {
      behaviour_->target = _A_TgEl::New(app(), err);
      _P_tgEl_Hcy* target = *err ? nullptr : Slot<_P_tgEl_Hcy>(app(), &target_, err);
      if (!target) return this;
      target->Begin(behaviour_->target.get());
      return Begin_Child(target_, tag, err);
    }
    if (tag->IsTag("p:attrNameLst")) {
      behaviour_->names = _A_attrNameLst::New(app(), err);
      return *err ? this : Start_Names(tag, err);
    }
    return Start_NoDefinition(tag, err);
  }

 private:
  /// `p:attrNameLst`: the text of each `p:attrName`.
  class Names final : public _XML_Prog_Hcy {
   public:
    void Begin(_A_attrNameLst* list) { list_ = list; }

   protected:
    _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
      if (!tag->IsTag("p:attrName")) return Start_NoDefinition(tag, err);
      // One text handler serves all names of the list; Update_Child closes it after each name so
      // that the next can begin.
      if (!text_) text_ = _XML_Text_Hcy::New(app(), err);
      if (*err) return this;
      text_->Begin();
      return Begin_Child(text_, tag, err);
    }
    void Update_Child(_XML_Prog_Hcy* child, int* err) override {
      // The string has to be taken before Close ends the use of the text handler.
      Ref<_STRING> name = text_->NewString(err);
      text_->Close();
      // A name that yields no string is left out, so the list holds no null entries.
      if (!*err && name) list_->names.Add(std::move(name), err);
    }

   private:
    _A_attrNameLst* list_ = nullptr;
    Ref<_XML_Text_Hcy> text_;
  };
  _XML_Prog_Hcy* Start_Names(_XML_Element_Tag* tag, int* err) {
    Names* names = Slot<Names>(app(), &names_, err);
    if (!names) return this;
    names->Begin(behaviour_->names.get());
    return Begin_Child(names_, tag, err);
  }

  _7_VIEWER* viewer_ = nullptr;
  _A_cBhvr* behaviour_ = nullptr;
  Ref<_XML_Prog_Hcy> time_, target_, names_;
};

/// `p:tav`: one time-value pair.
class _P_tav_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int*) { viewer_ = viewer; }
  // `given` keeps a missing or unusable `tm` apart from a real time of 0: settm gets the flag
  // together with the number.
  void Begin(_A_tav* tav, _XML_Element_Tag* tag) {
    tav_ = tav;
    unsigned int given = 0;
    const int time = _XML_P_Value::ToTimeValue(AttrOf(tag, "tm"), given);
    tav->settm(given != 0, time);
  }

 protected:
  // The value handler writes straight into the pair's own `value`; _P_tavLst_Hcy then looks at its
  // kind to decide whether the pair is kept.
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (!tag->IsTag("p:val")) return Start_NoDefinition(tag, err);
    _P_Value_Hcy* value = Slot<_P_Value_Hcy>(app(), &value_, err, viewer_);
    if (!value) return this;
    value->Begin(&tav_->value);
    return Begin_Child(value_, tag, err);
  }

 private:
  _7_VIEWER* viewer_ = nullptr;
  _A_tav* tav_ = nullptr;
  Ref<_XML_Prog_Hcy> value_;
};

/// `p:tavLst`: the time-value pairs of an animation; a pair without a value is dropped.
class _P_tavLst_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int*) { viewer_ = viewer; }
  void Begin(_A_tavLst* list) { list_ = list; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    if (!tag->IsTag("p:tav") || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
    // Held here until its element ends, since whether it joins the list depends on the `p:val`
    // inside it.
    tav_ = _A_tav::New(app(), err);
    _P_tav_Hcy* handler = *err ? nullptr : Slot<_P_tav_Hcy>(app(), &handler_, err, viewer_);
    if (!handler) return this;
    handler->Begin(tav_.get(), tag);
    return Begin_Child(handler_, tag, err);
  }
  // A kind still at kNone means that no known value was read. The reset clears a dropped pair, so
  // it can't be taken for the next one.
  void Update_Child(_XML_Prog_Hcy* child, int* err) override {
    if (child == handler_.get() && tav_ && tav_->value.kind != TimeValue::kNone)
      list_->items.Add(std::move(tav_), err);
    tav_.reset();
  }

 private:
  _7_VIEWER* viewer_ = nullptr;
  _A_tavLst* list_ = nullptr;
  Ref<_A_tav> tav_;
  Ref<_XML_Prog_Hcy> handler_;
};

/// One time node of any kind.
class _P_TimeNode_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int*) { viewer_ = viewer; }
  void Begin(_A_TimeNode* node, _XML_Element_Tag* tag, int* err);

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;

 private:
  // Fills x into [0] and y into [1]; a missing coordinate is 0.
  static void ReadPoint(_XML_Element_Tag* tag, int* point) {
    point[0] = _XML_Value::ToInt(AttrOf(tag, "x"), 0);
    point[1] = _XML_Value::ToInt(AttrOf(tag, "y"), 0);
  }

  _7_VIEWER* viewer_ = nullptr;
  _A_TimeNode* node_ = nullptr;
  // These handlers belong to this instance, and a nested node is read by an instance further down
  // the chain. An inner node therefore can't redirect the handlers of the outer node that is still
  // open.
  Ref<_XML_Prog_Hcy> time_, conds_, behaviour_, values_, value_;
};

/// A list of time nodes (`p:tnLst`, `p:childTnLst`, `p:subTnLst`).
class _P_TnLst_Hcy final : public _XML_Prog_Hcy {
 public:
  void Construct(_7_VIEWER* viewer, int*) { viewer_ = viewer; }
  void Begin(_A_TnList* list) { list_ = list; }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override {
    const int type = NodeType(tag);
    if (!type) return Start_NoDefinition(tag, err);
    // This reference ends with the method while the handler goes on writing through a raw pointer,
    // so the list must hold its own reference to the node.
    Ref<_A_TimeNode> node = _A_TimeNode::New(app(), type, err);
    // Must come before the node's children are read: _P_TimeNode_Hcy accepts a `p:cTn` just when
    // `time` exists.
    if (!*err && HasCommonTime(type)) node->time = _A_CommonTime::New(app(), err);
    if (*err) return this;
    _P_TimeNode_Hcy* handler = Slot<_P_TimeNode_Hcy>(app(), &node_, err, viewer_);
    if (!handler) return this;
    handler->Begin(node.get(), tag, err);
    // An empty node joins the list as it is.
    list_->Add(node.get(), err);
    // The attributes are already read by Begin, so an empty node lacks nothing but children and
    // needs no child handler.
    if (*err || tag->IsEmptyTag()) return Start_NoDefinition(tag, err);
    return Begin_Child(node_, tag, err);
  }

 private:
  _7_VIEWER* viewer_ = nullptr;
  _A_TnList* list_ = nullptr;
  Ref<_XML_Prog_Hcy> node_;
};

// Closes the recursion: a `p:par` inside the `p:childTnLst` of another `p:par` comes back here
// through _P_TnLst_Hcy and _P_TimeNode_Hcy, with a fresh set of handlers for the deeper level.
_XML_Prog_Hcy* _P_Ctn_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  const bool children = tag->IsTag("p:childTnLst");
  if (children || tag->IsTag("p:subTnLst")) {
    // A reference to the member itself, so the assignment puts the new list into the tree at once
    // and replaces any earlier one.
    Ref<_A_TnList>& list = children ? time_->children : time_->sub_nodes;
    list = _A_TnList::New(app(), err);
    _P_TnLst_Hcy* handler = *err ? nullptr : Slot<_P_TnLst_Hcy>(app(), &list_, err, viewer_);
    if (!handler) return this;
    handler->Begin(list.get());
    return Begin_Child(list_, tag, err);
  }
  const bool start = tag->IsTag("p:stCondLst");
  if (start || tag->IsTag("p:endCondLst")) {
    Ref<_A_CondList>& list = start ? time_->start : time_->end;
    list = _A_CondList::New(app(), err);
    _P_CondLst_Hcy* handler = *err ? nullptr : Slot<_P_CondLst_Hcy>(app(), &conds_, err);
    if (!handler) return this;
    handler->Begin(list.get());
    return Begin_Child(conds_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

// Reads what the node's own tag carries. The meaning of `mode` depends on the type: calculation
// mode, effect transition, motion origin or command type, so it must not be read without checking
// Type(). Containers and `p:set` take nothing here.
void _P_TimeNode_Hcy::Begin(_A_TimeNode* node, _XML_Element_Tag* tag, int* err) {
  node_ = node;
  switch (node->Type()) {
    case _A_TnBase::kAnim:
      node->mode = _XML_P_Value::ToCalculationMode(AttrOf(tag, "calcmode"));
      node->value_type = _XML_P_Value::ToValueType(AttrOf(tag, "valueType"));
      break;
    case _A_TnBase::kAnimEffect:
      node->mode = _XML_P_Value::ToAnimEffectTransition(AttrOf(tag, "transition"));
      node->filter = AttrString(app(), tag, "filter", err);
      // The check matters because AttrString resets `*err` and would hide a failure of the
      // `filter` string.
      if (!*err) node->properties = AttrString(app(), tag, "prLst", err);
      break;
    case _A_TnBase::kAnimMotion:
      node->mode = _XML_P_Value::ToAnimMotionOrigin(AttrOf(tag, "origin"));
      node->angle = _XML_Value::ToInt(AttrOf(tag, "rAng"), 0);
      break;
    case _A_TnBase::kAnimRot:
      // A rotation is a single angle, kept in element 0; motion and scale use both elements of the
      // same arrays as x and y.
      node->by[0] = _XML_Value::ToInt(AttrOf(tag, "by"), 0);
      node->from[0] = _XML_Value::ToInt(AttrOf(tag, "from"), 0);
      node->to[0] = _XML_Value::ToInt(AttrOf(tag, "to"), 0);
      break;
    case _A_TnBase::kAnimScale:
      node->zoom_contents = _XML_Value::ToBool(AttrOf(tag, "zoomContents"), 0) ? 1 : 0;
      break;
    case _A_TnBase::kCommand:
      node->mode = _XML_P_Value::ToACommandType(AttrOf(tag, "type"));
      node->command = AttrString(app(), tag, "cmd", err);
      break;
    default:
      break;
  }
}

// The node's type decides what a child means. A `p:to` is a typed value under `p:set`, a point
// under `p:animMotion` or `p:animScale`, and goes unread under the other kinds.
_XML_Prog_Hcy* _P_TimeNode_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  const int type = node_->Type();
  if (tag->IsTag("p:cTn") && node_->time) {
    _P_Ctn_Hcy* time = Slot<_P_Ctn_Hcy>(app(), &time_, err, viewer_);
    if (!time) return this;
    time->Begin(node_->time.get(), tag);
    return Begin_Child(time_, tag, err);
  }
  const bool next = tag->IsTag("p:nextCondLst");
  // Conditions for moving to the next or previous step are taken from sequences alone; elsewhere
  // they pass to Start_NoDefinition.
  if (type == _A_TnBase::kSequence && (next || tag->IsTag("p:prevCondLst"))) {
    Ref<_A_CondList>& list = next ? node_->next : node_->previous;
    list = _A_CondList::New(app(), err);
    _P_CondLst_Hcy* conds = *err ? nullptr : Slot<_P_CondLst_Hcy>(app(), &conds_, err);
    if (!conds) return this;
    conds->Begin(list.get());
    return Begin_Child(conds_, tag, err);
  }
  if (tag->IsTag("p:cBhvr") && !HasCommonTime(type)) {
    node_->behaviour = _A_cBhvr::New(app(), err);
    _P_cBhvr_Hcy* behaviour = *err ? nullptr : Slot<_P_cBhvr_Hcy>(app(), &behaviour_, err, viewer_);
    if (!behaviour) return this;
    behaviour->Begin(node_->behaviour.get());
    return Begin_Child(behaviour_, tag, err);
  }
  if (type == _A_TnBase::kAnim && tag->IsTag("p:tavLst")) {
    node_->values = _A_tavLst::New(app(), err);
    _P_tavLst_Hcy* values = *err ? nullptr : Slot<_P_tavLst_Hcy>(app(), &values_, err, viewer_);
    if (!values) return this;
    values->Begin(node_->values.get());
    return Begin_Child(values_, tag, err);
  }
  if ((type == _A_TnBase::kAnimEffect && tag->IsTag("p:progress")) ||
      (type == _A_TnBase::kSet && tag->IsTag("p:to"))) {
    // The effect's progress and the target value of a `p:set` share `node_->value`, which can't
    // clash because a node has one type.
    _P_Value_Hcy* value = Slot<_P_Value_Hcy>(app(), &value_, err, viewer_);
    if (!value) return this;
    value->Begin(&node_->value);
    return Begin_Child(value_, tag, err);
  }
  // Points are plain attributes, so they are read on the spot and the element still goes to
  // Start_NoDefinition below.
  if (type == _A_TnBase::kAnimMotion || type == _A_TnBase::kAnimScale) {
    if (tag->IsTag("p:by")) ReadPoint(tag, node_->by);
    if (tag->IsTag("p:from")) ReadPoint(tag, node_->from);
    if (tag->IsTag("p:to")) ReadPoint(tag, node_->to);
    if (tag->IsTag("p:rCtr") && type == _A_TnBase::kAnimMotion) ReadPoint(tag, node_->centre);
  }
  return Start_NoDefinition(tag, err);
}

}  // namespace

// Closing first means that a Begin refused for its arguments leaves no slide or tree from an
// earlier use, and End then does nothing.
void _P_Timing_Hcy::Begin(_PPT_SLIDE* slide, _XML_Element_Tag* tag, int* err) {
  Close();
  *err = ERR_OK;
  if (!slide) return Fail(err, ERR_BAD_ARGUMENT);
  if (tag->IsEmptyTag()) return Fail(err, ERR_CORRUPT);
  slide_ = slide;
  timing_ = _A_Timing::New(app(), err);
}

// `slide_` is borrowed and just forgotten. `list_` stays for the next slide, as its Begin gives it
// a new target.
void _P_Timing_Hcy::Close() {
  slide_ = nullptr;
  timing_.reset();
}

_XML_Prog_Hcy* _P_Timing_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  if (!timing_ || !tag->IsTag("p:tnLst")) return Start_NoDefinition(tag, err);
  timing_->nodes = _A_TnList::New(app(), err);
  _P_TnLst_Hcy* list = *err ? nullptr : Slot<_P_TnLst_Hcy>(app(), &list_, err, viewer_);
  if (!list) return this;
  list->Begin(timing_->nodes.get());
  return Begin_Child(list_, tag, err);
}

void _P_Timing_Hcy::End(int*) {
  // Handing over at the end means that a slide whose timing was not read to its end keeps what it
  // had. `timing_` still holds its reference until Close.
  if (slide_ && timing_) slide_->setTiming(timing_.get());
}

}  // namespace zq
