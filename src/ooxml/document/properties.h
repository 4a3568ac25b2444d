// The document properties of a package ("docProps/core.xml", "docProps/app.xml") read into the
// reader's `_Summary_Info`, the record the compound-file readers fill from their property streams.
#pragma once

#include "base/storage/property_set.h"
#include "ooxml/package/zip_archive.h"
#include "ooxml/xml/handler.h"
#include "ooxml/xml/part_reader.h"

namespace zq {

/// One properties element: each known child's text goes to one field of the record. The core
/// element knows the texts and dates, the extended element the counts.
class _Property_Hcy final : public _XML_Prog_Hcy {
 public:
  enum Field : int {
    kNone,
    kTitle,
    kSubject,
    kAuthor,
    kKeywords,
    kComments,
    kLastAuthor,
    kCategory,
    kState,
    kCreated,
    kModified,
    kPrinted,
    kLines,
    kWords,
    kCharacters,
  };
  static Ref<_Property_Hcy> New(void* app, int* err) { return Make<_Property_Hcy>(app, err); }
  void Begin(_Summary_Info* info, bool extended) {
    info_ = Ref<_Summary_Info>(info);
    extended_ = extended;
  }
  void Close() override { info_.reset(); }

 protected:
  _XML_Prog_Hcy* Parse(_XML_Element_Tag* tag, int* err) override;
  void Update_Child(_XML_Prog_Hcy* child, int* err) override;

 private:
  void Store(std::string_view raw, int* err);
  Ref<_Summary_Info> info_;
  Ref<_XML_Text_Hcy> text_;
  Field pending_ = kNone;
  bool extended_ = false;
};

class _SUMMARY_PARSE final : public _XML_Part_Reader {
 public:
  static Ref<_SUMMARY_PARSE> New(void* app, int* err) { return Make<_SUMMARY_PARSE>(app, err); }
  void Construct(int* err);

  /// Reads both parts whole. A part that is absent or damaged is passed over (what was read of it
  /// stays); only a shortage of memory is a status.
  void Read(_ZIP_READER* archive, _Summary_Info* info, int* err);

 protected:
  _XML_Parse* Parser() override { return parser_.get(); }
  _XML_Prog_Hcy* Parse_Root(_XML_Element_Tag* tag, int* err) override;

 private:
  Ref<_XML_Parse> parser_;
  Ref<_Property_Hcy> handler_;
  Ref<_Summary_Info> info_;
};

/// The date of "2011-03-04T05:06:07Z"; null when a separator is missing.
Owned<_DateTime> ParsePropertyDate(void* app, std::string_view text, int* err);

}  // namespace zq
