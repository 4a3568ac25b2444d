#include "present/ppt/text_records.h"

#include <algorithm>

#include "base/io/byte_cursor.h"
#include "present/text/styles.h"

namespace zq {

namespace {

// A paragraph run of the file may cover several paragraphs; each gets a run of its own with the
// run's properties, so that every paragraph has its bullet, number and first-line indent. The
// mark that ends the run closes its last paragraph.
void AddParagraphs(_PPT_StyleTxProp* runs, const _STRING* text, int first, int count, int level,
                   std::span<const uint8_t> record, int* err) {
  const int end = first + count;
  const int marks_end = std::min(end - 1, text ? text->Length() : 0);
  int start = first;
  for (int i = first; i < marks_end; ++i) {
    if (text->GetAt(i) != kParagraphMark) continue;
    runs->Add_Para97(start, i + 1 - start, level, record, err);
    if (*err) return;
    start = i + 1;
  }
  runs->Add_Para97(start, end - start, level, record, err);
}

}  // namespace

Ref<_PPT_StyleTxProp> PptReadTextRuns(void* app, const _STRING* text, std::span<const uint8_t> body,
                                      int* err) {
  const int total = (text ? text->Length() : 0) + 1;
  Ref<_PPT_StyleTxProp> runs = _PPT_StyleTxProp::New(app, false, err);
  if (*err) return nullptr;
  Ref<_PPT_PARA_STYLE> para = _PPT_PARA_STYLE::New(app, err);
  if (*err) return nullptr;
  Ref<_PPT_CHAR_STYLE> chars = _PPT_CHAR_STYLE::New(app, err);
  if (*err) return nullptr;
  ByteCursor in(body);
  // Each run says how many characters it covers (unsigned: one past the rest ends at the end);
  // a count of 0 covers nothing but still takes its record, so every turn moves on through the
  // bytes and the next run is read after it.
  const auto covers = [&](int count, int covered) {
    return count < 0 || count > total - covered ? total - covered : count;
  };
  for (int covered = 0; covered < total;) {
    if (!in.Has(6)) return Fail(err, ERR_CORRUPT, Ref<_PPT_StyleTxProp>());
    const int count = in.I32();
    const int level = in.U16();
    const size_t start = in.Offset();
    para->Parse(0, in, err);
    if (*err) return nullptr;
    const std::span<const uint8_t> record = body.subspan(start, in.Offset() - start);
    const int n = covers(count, covered);
    if (n > 0) AddParagraphs(runs.get(), text, covered, n, level, record, err);
    if (*err) return nullptr;
    covered += n;
  }
  if (*err) return nullptr;
  for (int covered = 0; covered < total;) {
    if (!in.Has(4)) {
      // Writers may leave the character runs out: the text keeps the master's.
      break;
    }
    const int count = in.I32();
    const size_t start = in.Offset();
    chars->Parse(in, err);
    if (*err) return nullptr;
    const std::span<const uint8_t> record = body.subspan(start, in.Offset() - start);
    const int n = covers(count, covered);
    if (n > 0) runs->Add_Char97(covered, n, record, err);
    if (*err) return nullptr;
    covered += n;
  }
  runs->ClampRuns(total);
  return runs;
}

void PptReadRuler(_PPT_StyleTxProp* runs, std::span<const uint8_t> body, int* err) {
  ByteCursor in(body);
  if (!in.Has(4)) return Fail(err, ERR_CORRUPT);
  const uint32_t mask = in.U32();
  auto field = [&](uint32_t bit, auto apply) {
    if (*err || !(mask & bit)) return;
    if (!in.Has(2)) return Fail(err, ERR_CORRUPT);
    apply(static_cast<int>(in.I16()));
  };
  field(0x2, [&](int n) { runs->AllocLevels(n); });
  // Positions in the file are 1/576 inch; tab positions are kept in 1/1152.
  field(0x1, [&](int v) { runs->default_tab = v * 2; });
  if (!*err && (mask & 0x4)) {
    runs->tabs.Parse(in, err);
    if (*err) return;
  }
  constexpr uint32_t kMargins[5] = {0x8, 0x10, 0x20, 0x40, 0x80};
  constexpr uint32_t kIndents[5] = {0x100, 0x200, 0x400, 0x800, 0x1000};
  for (int level = 0; level < 5 && !*err; ++level) {
    field(kMargins[level], [&](int v) { runs->SetLevelMargin(level, v); });
    field(kIndents[level], [&](int v) { runs->SetLevelIndent(level, v); });
  }
}

void PptReadField(_PPT_TxBx* box, int type, std::span<const uint8_t> body, int* err) {
  const bool any_length = type == PPT_RECORD_DATE_TIME_FIELD;
  if (any_length ? body.size() < 4 : body.size() != 4) return Fail(err, ERR_CORRUPT);
  const int position = ByteCursor(body).I32();
  if (position < 0 || position >= box->Length()) return;  // a field outside the text is dropped
  box->AddField(type, position, err);
}

}  // namespace zq
