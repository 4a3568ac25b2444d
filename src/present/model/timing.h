// The animation timing tree of a slide: time nodes (parallel, sequence, exclusive and the
// behaviours that animate, set or command a shape), their start and end conditions and their
// animated values. It is kept as read; nothing plays it.
#pragma once

#include <cstdint>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/strings/string.h"

namespace zq {

/// An animated value: nothing, a boolean, a colour word, a float, an integer or a string.
class TimeValue {
 public:
  enum Kind : int { kNone = 0, kBool = 1, kColour = 2, kFloat = 3, kInt = 4, kString = 5 };
  int kind = kNone;
  int32_t number = 0;  // the boolean, integer or colour
  float real = 0;
  Ref<_STRING> text;

  void Clear() {
    kind = kNone;
    number = 0;
    real = 0;
    text.reset();
  }
};

class _A_TnList;
class _A_CondList;

/// What a condition or behaviour aims at: ink, the slide, a sound or a shape.
class _A_TgEl final : public _REF_CLASS {
 public:
  enum Kind : int { kNone = 0, kInk = 1, kSlide = 2, kSound = 3, kShape = 4 };
  static Ref<_A_TgEl> New(void* app, int* err) { return Make<_A_TgEl>(app, err); }
  int kind = kNone;
  int shape_id = -1;
};

class _A_Cond final : public _REF_CLASS {
 public:
  static Ref<_A_Cond> New(void* app, int* err) { return Make<_A_Cond>(app, err); }
  int runtime_node = -1;
  int time_node = -1;
  int delay = 0;
  int event = 0;
  Ref<_A_TgEl> target;
};

class _A_CondList final : public _REF_CLASS {
 public:
  static Ref<_A_CondList> New(void* app, int* err) { return Make<_A_CondList>(app, err); }
  void Construct(int*) { conds.SetApp(app()); }
  Array<Ref<_A_Cond>> conds;
};

/// The timing shared by every time node.
class _A_CommonTime final : public _REF_CLASS {
 public:
  static Ref<_A_CommonTime> New(void* app, int* err) { return Make<_A_CommonTime>(app, err); }
  int node_type = 0;
  Ref<_A_TnList> children;
  Ref<_A_TnList> sub_nodes;
  Ref<_A_CondList> start;
  Ref<_A_CondList> end;
};

class _A_attrNameLst final : public _REF_CLASS {
 public:
  static Ref<_A_attrNameLst> New(void* app, int* err) { return Make<_A_attrNameLst>(app, err); }
  void Construct(int*) { names.SetApp(app()); }
  Array<Ref<_STRING>> names;
};

/// The common part of a behaviour: its target, its timing and the attributes it changes.
class _A_cBhvr final : public _REF_CLASS {
 public:
  static Ref<_A_cBhvr> New(void* app, int* err) { return Make<_A_cBhvr>(app, err); }
  Ref<_A_TgEl> target;
  Ref<_A_CommonTime> time;
  Ref<_A_attrNameLst> names;
};

class _A_tav final : public _REF_CLASS {
 public:
  static Ref<_A_tav> New(void* app, int* err) { return Make<_A_tav>(app, err); }
  /// The time in the low 31 bits, bit 31 for the value's flag.
  void settm(bool flag, int value) {
    time = static_cast<uint32_t>(value) & 0x7FFFFFFFu;
    if (flag) time |= 0x80000000u;
  }
  uint32_t time = 0;
  TimeValue value;
};

class _A_tavLst final : public _REF_CLASS {
 public:
  static Ref<_A_tavLst> New(void* app, int* err) { return Make<_A_tavLst>(app, err); }
  void Construct(int*) { items.SetApp(app()); }
  Array<Ref<_A_tav>> items;
};

/// One time node; `Type` tells which kind, and the kind's fields are those of `_A_TimeNode`.
class _A_TnBase : public _REF_CLASS {
 public:
  enum Type : int {
    kAnim = 1,
    kAnimEffect = 3,
    kAnimMotion = 4,
    kAnimRot = 5,
    kAnimScale = 6,
    kCommand = 8,
    kExclusive = 9,
    kParallel = 10,
    kSequence = 11,
    kSet = 12,
  };
  virtual int Type() const { return 0; }
};

/// Every kind of time node in one class: the kinds differ only in the fields they use.
class _A_TimeNode final : public _A_TnBase {
 public:
  static Ref<_A_TimeNode> New(void* app, int type, int* err) { return Make<_A_TimeNode>(app, err, type); }
  void Construct(int type, int*) { type_ = type; }
  int Type() const override { return type_; }

  Ref<_A_CommonTime> time;          // parallel, sequence, exclusive
  Ref<_A_CondList> next, previous;  // sequence
  Ref<_A_cBhvr> behaviour;          // the behaviours
  int mode = 0;           // anim: calculation mode; effect: transition; motion: origin; command: type
  int value_type = 0;     // anim
  Ref<_A_tavLst> values;  // anim
  Ref<_STRING> filter, properties, command;  // effect; command
  TimeValue value;                           // effect: progress; set: to
  int angle = 0;                             // motion: rotation angle
  int by[2] = {0, 0}, from[2] = {0, 0}, to[2] = {0, 0},
      centre[2] = {0, 0};     // motion, rotation (x only), scale
  uint8_t zoom_contents = 0;  // scale

 private:
  int type_ = 0;
};

class _A_TnList final : public _REF_CLASS {
 public:
  static Ref<_A_TnList> New(void* app, int* err) { return Make<_A_TnList>(app, err); }
  void Construct(int*) { nodes.SetApp(app()); }
  void Add(_A_TnBase* node, int* err) { nodes.Add(Ref<_A_TnBase>(node), err); }
  Array<Ref<_A_TnBase>> nodes;
};

class _A_Timing final : public _REF_CLASS {
 public:
  static Ref<_A_Timing> New(void* app, int* err) { return Make<_A_Timing>(app, err); }
  Ref<_A_TnList> nodes;
};

}  // namespace zq
