// Reads the body of an HWP 5.0 file into the document's sections, one step at a time: opening a
// section stream, or one top-level paragraph with everything nested in it. Loading calls `Step`
// between layout steps, so no step loops over the file by itself.
#pragma once

#include "hwp/model/sections.h"
#include "hwp/read/v5/hwp50_reader.h"

namespace zq {

class _H50_BODY_READER final : public _BASE_CLASS {
 public:
  enum State { kOpenSection, kParagraph, kDone, kFailed };

  /// `file` has checked its header and read its DocInfo; it must outlive the reader.
  static Owned<_H50_BODY_READER> New(void* app, _H50_F_Reader* file, _HWP_BODY* body, int* err) {
    return Make<_H50_BODY_READER>(app, err, file, body);
  }
  void Construct(_H50_F_Reader* file, _HWP_BODY* body, int* err);

  /// One reading step. A failure ends reading with its status; the sections and paragraphs
  /// linked so far stay, and the body is marked as ended either way.
  void Step(int* err);
  /// Ends reading without a status of its own (a stop request, or memory running out).
  void Stop() { Finish(kFailed); }

  State state() const { return state_; }
  bool Reading() const { return state_ == kOpenSection || state_ == kParagraph; }

 private:
  void OpenSection(int* err);
  void ReadParagraph(int* err);
  void Finish(State state);

  _H50_F_Reader* file_ = nullptr;
  Ref<_HWP_BODY> body_;
  State state_ = kOpenSection;
  int section_ = 0;
};

}  // namespace zq
