/*
 * Fills a _Summary_Info from the two property parts of a package, core first and then extended.
 * _SUMMARY_PARSE drives one parser and one handler over both parts: the root element picks the
 * field table, Parse matches a child to its field and hands it to a shared text handler, and
 * Update_Child stores the collected text. The pending_ field links these two steps, so it is set
 * before the child begins and cleared after it. The record is held only while Read runs.
 */
#include "ooxml/document/properties.h"

#include <span>

#include "base/numbers/saturate.h"
#include "ooxml/document/package_family.h"
#include "ooxml/package/entry_reader.h"
#include "ooxml/xml/names.h"

namespace zq {
namespace {

struct FieldName {
  std::string_view name;
  _Property_Hcy::Field field;
};
// The core part's fields; the extended part knows only its three counts.
constexpr FieldName kCoreFields[] = {
    {_XML_CStr::c_dc_title, _Property_Hcy::kTitle},
    {_XML_CStr::c_dc_subject, _Property_Hcy::kSubject},
    {_XML_CStr::c_dc_creator, _Property_Hcy::kAuthor},
    {_XML_CStr::c_cp_keywords, _Property_Hcy::kKeywords},
    {_XML_CStr::c_dc_description, _Property_Hcy::kComments},
    {_XML_CStr::c_cp_lastModifiedBy, _Property_Hcy::kLastAuthor},
    {_XML_CStr::c_cp_category, _Property_Hcy::kCategory},
    {_XML_CStr::c_cp_contentStatus, _Property_Hcy::kState},
    {_XML_CStr::c_dcterms_created, _Property_Hcy::kCreated},
    {_XML_CStr::c_dcterms_modified, _Property_Hcy::kModified},
    {_XML_CStr::c_cp_lastPrinted, _Property_Hcy::kPrinted},
};
constexpr FieldName kExtendedFields[] = {
    {_XML_CStr::c_Lines, _Property_Hcy::kLines},
    {_XML_CStr::c_Words, _Property_Hcy::kWords},
    {_XML_CStr::c_Characters, _Property_Hcy::kCharacters},
};

/// An optional sign and the leading digits; no digits read as 0.
int32_t LeadingInteger(std::string_view text) {
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  // Digits stop counting once the value reaches INT32_MAX, so 64 bits are enough for a text of any
  // length: the last step starts from at most 2147483646 and gives at most 21474836469, which is
  // then clamped. "12 pages" gives 12, while " 12" gives 0 because blanks are not skipped.
  int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    if (value < INT32_MAX) value = value * 10 + (text[at] - '0');
  return ClampToInt(negative ? -value : value);
}

}  // namespace

Owned<_DateTime> ParsePropertyDate(void* app, std::string_view text, int* err) {
  *err = ERR_OK;
  int fields[6] = {};
  // Each field runs up to its own separator, searched from just after the previous one.
  // "2011-03-04T05:06:07Z" gives 2011, 3, 4, 5, 6 and 7.
  const char separators[5] = {'-', '-', 'T', ':', ':'};
  size_t at = 0;
  for (int i = 0; i < 6; ++i) {
    const size_t end = i < 5 ? text.find(separators[i], at) : text.find('Z', at);
    // A date without a time, such as "2011-03-04", has no 'T' and gives null with the status still
    // ERR_OK.
    if (i < 5 && end == std::string_view::npos) return nullptr;
    // Only the closing 'Z' may be missing; the seconds then take the rest of the text. A fraction
    // is dropped because LeadingInteger stops at the point, so "07.25Z" gives 7.
    fields[i] =
        LeadingInteger(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    at = end == std::string_view::npos ? text.size() : end + 1;
  }
  return _DateTime::FileTime(app, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], err);
}

_XML_Prog_Hcy* _Property_Hcy::Parse(_XML_Element_Tag* tag, int* err) {
  // Cleared first, so that an unknown child does not inherit the field of an earlier one.
  pending_ = kNone;
  for (const FieldName& field :
       extended_ ? std::span<const FieldName>(kExtendedFields) : std::span<const FieldName>(kCoreFields)) {
    if (!tag->IsTag(field.name)) continue;
    // The text handler is made on first need and reused for later fields, so its text has to be
    // stored before the next known child begins.
    if (!text_) text_ = _XML_Text_Hcy::New(app(), err);
    if (*err) return this;
    pending_ = field.field;
    text_->Begin();
    return Begin_Child(text_, tag, err);
  }
  return Start_NoDefinition(tag, err);
}

void _Property_Hcy::Update_Child(_XML_Prog_Hcy* child, int* err) {
  if (child == text_.get() && info_) Store(text_->View(), err);
  pending_ = kNone;
}

void _Property_Hcy::Store(std::string_view raw, int* err) {
  if (raw.empty()) return;  // an empty element sets nothing
  _Summary_Info* info = info_.get();
  switch (pending_) {
    case kLines:
    case kWords:
    case kCharacters: {
      const int32_t value = LeadingInteger(raw);
      // A count of -1 is not stored; the record keeps the value it had.
      if (value == -1) return;
      (pending_ == kLines   ? info->line_count
       : pending_ == kWords ? info->word_count
                            : info->char_count) = value;
      return;
    }
    case kCreated:
    case kModified:
    case kPrinted: {
      Owned<_DateTime> date = ParsePropertyDate(app(), raw, err);
      // Without a date the record keeps the one it had, and a status, if there is one, stays in
      // *err for the caller.
      if (!date) return;
      if (pending_ == kCreated)
        info->SetCreateDate(std::move(date));
      else if (pending_ == kModified)
        info->SetLastSaveDate(std::move(date));
      else
        info->SetLastPrintDate(std::move(date));
      return;
    }
    default:
      break;
  }
  // Only the text fields get this far, so no string is made for a count or a date.
  Ref<_STRING> text = text_->NewString(err);
  if (!text) return;
  switch (pending_) {
    case kTitle:
      return info->SetTitle(std::move(text));
    case kSubject:
      return info->SetSubject(std::move(text));
    case kAuthor:
      return info->SetAuthor(std::move(text));
    case kKeywords:
      return info->SetKeyword(std::move(text));
    case kComments:
      return info->SetComments(std::move(text));
    case kLastAuthor:
      return info->SetLasterAuthor(std::move(text));
    case kCategory:
      return info->SetCategory(std::move(text));
    case kState:
      return info->SetState(std::move(text));
    default:
      return;
  }
}

void _SUMMARY_PARSE::Construct(int* err) {
  parser_ = _XML_Parse::New(app(), err);
  if (!*err) handler_ = _Property_Hcy::New(app(), err);
}

_XML_Prog_Hcy* _SUMMARY_PARSE::Parse_Root(_XML_Element_Tag* tag, int* err) {
  // The root element, not the path of the part, selects the field table; a part with a different
  // root gets no handler.
  const bool extended = tag->IsTag(_XML_CStr::c_Properties);
  if (!extended && !tag->IsTag(_XML_CStr::c_cp_coreProperties)) return nullptr;
  handler_->Begin(info_.get(), extended);
  return handler_.get();
}

void _SUMMARY_PARSE::Read(_ZIP_READER* archive, _Summary_Info* info, int* err) {
  *err = ERR_OK;
  // Without an archive or a record there is nothing to do, and the status stays ERR_OK.
  if (!archive || !info) return;
  info_ = Ref<_Summary_Info>(info);
  for (const std::string_view path : {_MS2007Filter::c_core_properties, _MS2007Filter::c_app_properties}) {
    _ZIP_Stream* entry = archive->Stream(path);
    if (!entry) continue;
    // The parser and handler serve both parts, so the loop state is reset before each part and the
    // parser is closed after it, even when reading failed.
    ResetLoop();
    BeginPart(parser_.get(), entry, false, err);
    if (!*err) ReadToEnd(err);
    parser_->Close();
    // Leaves the loop rather than the method, so that the handler and this object still let go of
    // the record below.
    if (*err == ERR_NO_MEMORY) break;
    *err = ERR_OK;  // damaged properties are passed over
  }
  handler_->Close();
  info_.reset();
}

}  // namespace zq
