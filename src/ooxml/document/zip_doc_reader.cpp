/*
 * Reads a package-based document one step per call of Reading, through the summary, header and
 * body phases to failed or done. BeginReading starts the sequence, BeginBody moves it from header
 * to body, and EndReading is the one way into the two end phases. The family readers supply the
 * header and body steps. Beside this, package pictures are listed once per entry and queued for
 * decoding.
 */
#include "ooxml/document/zip_doc_reader.h"

#include "framework/viewer/viewer.h"
#include "graphics/image/decoder.h"
#include "graphics/image/image_types.h"
#include "ooxml/document/properties.h"
#include "ooxml/package/entry_reader.h"

namespace zq {

void _XML_IMAGE_ITEM::Construct(_ZIP_Stream* entry, int image_id, int* err) {
  if (!entry) return Fail(err, ERR_BAD_ARGUMENT);
  // The item holds the archive as well as the entry, so the package stays open to it for as long
  // as the item lives.
  archive_ = Ref<_ZIP_READER>(entry->Archive());
  entry_ = Ref<_ZIP_Stream>(entry);
  image_id_ = image_id;
}

int _XML_IMAGE_ITEM::ImageType() const {
  const std::string_view name = entry_->Name();
  const size_t dot = name.rfind('.');
  // At least three characters must follow the dot, since the lambda reads up to name[dot + 3].
  // "a.wmf" has size 5 and its dot at 1, a difference of 4, which just passes.
  if (dot == std::string_view::npos || name.size() - dot < 4) return IMAGE_FILE_RASTER;
  auto is = [&](const char* extension) {
    for (int i = 0; i < 3; ++i) {
      const char c = name[dot + 1 + static_cast<size_t>(i)];
      if ((c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) != extension[i]) return false;
    }
    return true;
  };
  if (is("WMF")) return IMAGE_FILE_WMF_FILE;
  if (is("EMF")) return IMAGE_FILE_EMF_FILE;
  return IMAGE_FILE_RASTER;
}

_XML_IMAGE_ITEM* _XML_IMAGE_LIST::Find(const _ZIP_Stream* entry) const {
  const int* index = by_entry_.Find(entry);
  return index ? items_[*index].get() : nullptr;
}

_XML_IMAGE_ITEM* _XML_IMAGE_LIST::Add(Ref<_XML_IMAGE_ITEM> item, int* err) {
  // Read before `item` is moved from. The address can serve as a key because the listed item holds
  // its entry.
  const _ZIP_Stream* entry = item->Entry();
  if (_XML_IMAGE_ITEM* known = Find(entry)) return known;
  // The size before the append is the index the item is about to get; items are not taken out
  // again, so stored indexes stay right.
  by_entry_.Put(entry, items_.Size(), err);
  if (*err) return nullptr;
  Ref<_XML_IMAGE_ITEM>* slot = items_.Add(std::move(item), err);
  if (!slot) {
    // Otherwise the map would keep an index past the end of items_, and a later Find would use it.
    by_entry_.Remove(entry);
    return nullptr;
  }
  return slot->get();
}

void _DOC_USE_ZIP_READER::ZipConstruct(_ZIP_READER* archive, int* err) {
  if (!archive) return Fail(err, ERR_BAD_ARGUMENT);
  DocConstruct(err);
  if (*err) return;
  archive_ = Ref<_ZIP_READER>(archive);
  SetTotalBytes(archive->FileLength());
}

void _DOC_USE_ZIP_READER::destruct() {
  archive_.reset();
  _DOC_READER::destruct();
}

void _DOC_USE_ZIP_READER::BeginReading() {
  // A reader that has begun or ended cannot be started again.
  if (phase_ != ZIP_PHASE_NONE) return;
  phase_ = ZIP_PHASE_SUMMARY;
  step_ = 1;
}

void _DOC_USE_ZIP_READER::Reading(int* err) {
  *err = ERR_OK;
  switch (phase_) {
    case ZIP_PHASE_SUMMARY: {
      // If reading is ended during Read, for example through LowMem_Process, the phase test below
      // keeps ZIP_PHASE_FAILED from being replaced by the header phase.
      Ref<_SUMMARY_PARSE> properties = _SUMMARY_PARSE::New(app(), err);
      if (!*err && SummaryInfo()) properties->Read(archive_.get(), SummaryInfo(), err);
      // The properties never stop a document: whatever failed here, a shortage of memory too,
      // the family's parts are read next.
      if (phase_ == ZIP_PHASE_SUMMARY) phase_ = ZIP_PHASE_HEADER;
      *err = ERR_CONTINUE;
      break;
    }
    case ZIP_PHASE_HEADER:
      Reading_Header(err);
      break;
    case ZIP_PHASE_BODY:
      Reading_Body(err);
      break;
    default:
      break;
  }
  // Loading progress follows the package bytes read (parts, relationships and pictures).
  if (!IsAlignDone() && archive_) {
    // Only the difference is added: 5000 bytes consumed against 3000 reported adds 2000.
    const int64_t behind = archive_->ConsumedBytes() - ProcessedBytes();
    if (behind > 0) AddProcessedBytes(behind);
  }
}

void _DOC_USE_ZIP_READER::EndReading(int phase) {
  // The first ending stands, so ReadingFail after ReadingDone changes nothing. A failed document
  // is marked drawable too, which lets the part already read be shown.
  if (phase_ == ZIP_PHASE_FAILED || phase_ == ZIP_PHASE_DONE) return;
  phase_ = phase;
  SetReadingEnded();
  if (Viewer()) Viewer()->SetDocFlag(DOC_FLAG_READ_DONE | DOC_FLAG_DRAWABLE);
}

void _DOC_USE_ZIP_READER::ReadingFail() { EndReading(ZIP_PHASE_FAILED); }
void _DOC_USE_ZIP_READER::ReadingDone() { EndReading(ZIP_PHASE_DONE); }

void _DOC_USE_ZIP_READER::LowMem_Process() {
  _DOC_READER::LowMem_Process();
  StopReading();
}

void _DOC_USE_ZIP_READER::CreateImageDecoder(_XML_IMAGE_ITEM* item, int* err) {
  *err = ERR_OK;
  if (!item || !Viewer() || !Viewer()->Images() || !ImageLoader()) return Fail(err, ERR_FAILED);
  Ref<_ZIP_DATA_READER> data = _ZIP_DATA_READER::New(app(), item->Entry(), true, err);
  if (*err) return;
  Ref<_IMG_DECODER> job =
      _IMG_DECODER::New(app(), Viewer()->Images(), item->ImageId(), item->ImageType(), data.get(), err);
  if (*err) return;
  Ref<_IMG_PARSE_ITEM> queued = _IMG_PARSE_ITEM::New(app(), job.get(), err);
  if (!*err) ImageLoader()->AddItem(queued.get(), err);
}

}  // namespace zq
