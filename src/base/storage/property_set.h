// Document properties (title, author, dates, counts) and the reader of the two property-set
// streams of a compound file that hold them.
#pragma once

#include <cstdint>

#include "base/codepages/charset_convert.h"
#include "base/numbers/date_time.h"
#include "base/objects/object.h"
#include "base/storage/compound_file.h"
#include "base/strings/string.h"

namespace zq {

/// The properties of one document; strings and dates are null and counts -1 until known.
class _Summary_Info final : public _REF_CLASS {
 public:
  static Ref<_Summary_Info> New(void* app, int* err) { return Make<_Summary_Info>(app, err); }

  void SetAuthor(Ref<_STRING> text) { author_ = std::move(text); }
  void SetLasterAuthor(Ref<_STRING> text) { last_author_ = std::move(text); }
  void SetTitle(Ref<_STRING> text) { title_ = std::move(text); }
  void SetSubject(Ref<_STRING> text) { subject_ = std::move(text); }
  void SetCategory(Ref<_STRING> text) { category_ = std::move(text); }
  void SetKeyword(Ref<_STRING> text) { keywords_ = std::move(text); }
  void SetState(Ref<_STRING> text) { status_ = std::move(text); }
  void SetComments(Ref<_STRING> text) { comments_ = std::move(text); }
  void SetCreateDate(Owned<_DateTime> date) { created_ = std::move(date); }
  void SetLastSaveDate(Owned<_DateTime> date) { last_saved_ = std::move(date); }
  void SetLastPrintDate(Owned<_DateTime> date) { last_printed_ = std::move(date); }

  _STRING* Author() const { return author_.get(); }
  _STRING* LastAuthor() const { return last_author_.get(); }
  _STRING* Title() const { return title_.get(); }
  _STRING* Subject() const { return subject_.get(); }
  _STRING* Category() const { return category_.get(); }
  _STRING* Keywords() const { return keywords_.get(); }
  _STRING* State() const { return status_.get(); }
  _STRING* Comments() const { return comments_.get(); }
  const _DateTime* CreateDate() const { return created_.get(); }
  const _DateTime* LastSaveDate() const { return last_saved_.get(); }
  const _DateTime* LastPrintDate() const { return last_printed_.get(); }

  int32_t line_count = -1;
  int32_t word_count = -1;
  int32_t char_count = -1;

 private:
  Ref<_STRING> author_, last_author_, title_, subject_, category_, keywords_, status_, comments_;
  Owned<_DateTime> created_, last_saved_, last_printed_;
};

/// Reads property-set streams into a `_Summary_Info`. Every count in the stream is bounded by the
/// bytes that follow it; a property that does not fit is skipped, a string ends at its first zero.
class _Summary_Reader final : public _BASE_CLASS {
 public:
  static Owned<_Summary_Reader> New(void* app, int* err) { return Make<_Summary_Reader>(app, err); }

  /// Reads one stream: the summary stream, or with `document_summary` the document summary stream.
  void Parsing(_Stream* stream, _Summary_Info* info, int* err, bool document_summary);
  /// Reads both streams of `storage` that exist; a missing one is no error.
  void ParseStorage(_Storage* storage, _Summary_Info* info, int* err);
  void Close();
  void destruct() override { Close(); }

 private:
  Ref<_STRING> ReadString(const uint8_t* bytes, int32_t count, int* err);

  int codepage_ = -1;
  Owned<_CHARSET_CONVERT> converter_;
};

}  // namespace zq
