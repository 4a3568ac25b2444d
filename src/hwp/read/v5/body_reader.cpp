#include "hwp/read/v5/body_reader.h"

#include "hwp/read/v5/paragraph_reader.h"

namespace zq {

void _H50_BODY_READER::Construct(_H50_F_Reader* file, _HWP_BODY* body, int* err) {
  if (!file || !body) return Fail(err, ERR_BAD_ARGUMENT);
  file_ = file;
  body_ = Ref<_HWP_BODY>(body);
}

void _H50_BODY_READER::Finish(State state) {
  if (!Reading()) return;
  state_ = state;
  file_->Records()->Close();
  body_->SetReadingEnded();
}

void _H50_BODY_READER::Step(int* err) {
  if (state_ == kOpenSection)
    OpenSection(err);
  else if (state_ == kParagraph)
    ReadParagraph(err);
  if (*err) Finish(kFailed);
}

void _H50_BODY_READER::OpenSection(int* err) {
  // The stated section count may be wrong either way; the streams present decide.
  int status = ERR_OK;
  file_->SecDataReader(section_, &status);
  if (status == ERR_FAILED) return Finish(kDone);
  if (status) return Fail(err, status);
  Ref<_HWP_SEC> section = _HWP_SEC::New(app(), err);
  if (*err) return;
  body_->LinkSec(std::move(section));
  ++section_;
  state_ = kParagraph;
}

void _H50_BODY_READER::ReadParagraph(int* err) {
  _HWP_R_Reader* records = file_->Records();
  const int tag = records->PeekRecord(err);
  if (*err) return;
  // The stream ends before the paragraph marked last: the section is cut off. What was read
  // stays; reading ends there.
  if (tag < 0) return Fail(err, ERR_CORRUPT);
  if (tag != kTagParaHeader) {
    // Records between top-level paragraphs that nothing reads.
    records->ReadRecord(err);
    if (!*err) records->SkipLevel(records->Level(), err);
    return;
  }
  const HwpBodyContext ctx{app(), file_->Info(), records};
  Ref<_HWP_PARA> para = _HWP_PARA::New(app(), err);
  if (*err) return;
  const bool more = ReadHwpParagraph(ctx, para.get(), 0, err);
  if (*err) return;  // a paragraph that failed is not linked
  body_->LinkPara(std::move(para), err);
  if (!more && !*err) state_ = kOpenSection;
}

}  // namespace zq
