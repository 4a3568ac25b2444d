/*
 * Runs one nested part at a time, to its end inside `Start` or one step per `Step` call, and keeps
 * its drawing until that is taken.
 */
#include "ooxml/viewer/sub_parts.h"

#include "base/status.h"

namespace zq {

void _7_SubParts::Start(Ref<_7_SubPart_Reader> reader, int* err) {
  *err = ERR_OK;
  if (!reader || reader_) return;
  shape_.reset();
  reader_ = std::move(reader);
  if (stepped_) return;
  while (reader_ && !*err) Step(err);
}

void _7_SubParts::Step(int* err) {
  *err = ERR_OK;
  if (!reader_) return;
  int status = ERR_OK;
  reader_->Progress(&status);
  if (status == ERR_CONTINUE) return;
  End(status, err);
}

void _7_SubParts::End(int status, int* err) {
  // `Finish` writes to the same status, so its failure drops the drawing too.
  if (!status) shape_ = reader_->Finish(&status);
  reader_->Close();
  reader_.reset();
  if (status) shape_.reset();
  if (status == ERR_NO_MEMORY) *err = status;
}

void _7_SubParts::Close() {
  if (reader_) reader_->Close();
  reader_.reset();
  shape_.reset();
}

}  // namespace zq
