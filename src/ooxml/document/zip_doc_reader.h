// The reader base of the three Office Open XML families: it holds the package, runs the reading
// phases (document properties, then the family's header parts, then its body parts), reports
// loading progress from the package bytes read, and queues the decoding of package pictures.
#pragma once

#include <string_view>

#include "base/containers/array.h"
#include "base/containers/hash_map.h"
#include "framework/reader/doc_reader.h"
#include "framework/viewer/viewer.h"
#include "ooxml/package/zip_archive.h"

namespace zq {

enum ZIP_READING_PHASE : int {
  ZIP_PHASE_NONE = 0,
  ZIP_PHASE_SUMMARY = 1,
  ZIP_PHASE_HEADER = 2,
  ZIP_PHASE_BODY = 3,
  ZIP_PHASE_FAILED = 4,
  ZIP_PHASE_DONE = 5,
};

/// A picture of the package with the id its viewer gave it.
class _XML_IMAGE_ITEM final : public _REF_CLASS {
 public:
  static Ref<_XML_IMAGE_ITEM> New(void* app, _ZIP_Stream* entry, int image_id, int* err) {
    return Make<_XML_IMAGE_ITEM>(app, err, entry, image_id);
  }
  void Construct(_ZIP_Stream* entry, int image_id, int* err);

  _ZIP_Stream* Entry() const { return entry_.get(); }
  int ImageId() const { return image_id_; }
  /// `IMAGE_FILE_TYPE` by the extension: metafiles by name, everything else found by content.
  int ImageType() const;

 private:
  Ref<_ZIP_READER> archive_;
  Ref<_ZIP_Stream> entry_;
  int image_id_ = -1;
};

/// The pictures of one document, keyed by package entry (two "image1.png" in two folders are two).
class _XML_IMAGE_LIST final : public _BASE_CLASS {
 public:
  static Owned<_XML_IMAGE_LIST> New(void* app, int* err) { return Make<_XML_IMAGE_LIST>(app, err); }
  void Construct(int* err) {
    items_.SetApp(app());
    by_entry_.SetApp(app());
  }

  _XML_IMAGE_ITEM* Find(const _ZIP_Stream* entry) const;
  /// Adds `item`; an entry already listed keeps its first item, which is answered.
  _XML_IMAGE_ITEM* Add(Ref<_XML_IMAGE_ITEM> item, int* err);
  int Count() const { return items_.Size(); }

 private:
  Array<Ref<_XML_IMAGE_ITEM>> items_;
  HashMap<const _ZIP_Stream*, int> by_entry_;
};

class _DOC_USE_ZIP_READER : public _DOC_READER {
 public:
  /// Construction step of the family readers: `DocConstruct`, then the package is held and its
  /// length is the loading total. The family reader then makes its viewer and calls `BeginReading`.
  void ZipConstruct(_ZIP_READER* archive, int* err);
  void destruct() override;

  /// One step of the phase that stands.
  void Reading(int* err) override;
  void StopReading() override { ReadingFail(); }
  /// Memory ran short: the document keeps what was read and reading ends.
  void LowMem_Process() override;

  virtual void ReadingFail();
  virtual void ReadingDone();
  /// The family's phases; they move on with `BeginBody` and end with `ReadingDone`/`ReadingFail`.
  virtual void Reading_Header(int* err) { ReadingFail(); }
  virtual void Reading_Body(int* err) { ReadingFail(); }

  /// Phase 1, step 1: the properties are read first.
  void BeginReading();
  void BeginBody() {
    if (phase_ == ZIP_PHASE_HEADER) phase_ = ZIP_PHASE_BODY;
  }
  int Phase() const { return phase_; }
  int UserFlag() const { return step_; }
  /// Sets the step within the phase, unless reading has ended.
  void Set_User_Flag(int step) {
    if (phase_ != ZIP_PHASE_FAILED && phase_ != ZIP_PHASE_DONE) step_ = step;
  }

  _ZIP_READER* Archive() const { return archive_.get(); }
  /// Queues the decoding of a package picture on the reader's picture loader.
  void CreateImageDecoder(_XML_IMAGE_ITEM* item, int* err);

 private:
  void EndReading(int phase);

  Ref<_ZIP_READER> archive_;
  int phase_ = ZIP_PHASE_NONE;
  int step_ = 0;
};

}  // namespace zq
