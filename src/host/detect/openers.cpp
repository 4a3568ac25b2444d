#include "host/detect/openers.h"

#include "base/io/file.h"
#include "base/storage/compound_file.h"
#include "chart/xls/chart_substream.h"
#include "docx/viewer/docx_reader.h"
#include "host/detect/storage_filter.h"
#include "host/document/reader_document.h"
#include "hwp/read/hwp_open.h"
#include "ooxml/document/package_family.h"
#include "pdf/reader/pdf_doc.h"
#include "present/pptx/pptx_doc.h"
#include "text/reading/text_doc.h"
#include "xlsx/workbook/xlsx_doc.h"

namespace zq {
namespace {

/// The file of a source: opened on its path, or over the caller's bytes.
Ref<_File> SourceFile(void* app, const DocumentSource& source, int* err) {
  if (source.file) {
    *err = ERR_OK;
    return Ref<_File>(source.file);
  }
  if (source.path) return F_File::Open(app, source.path, err);
  if (source.length > INT32_MAX) return Fail(err, ERR_BAD_ARGUMENT, nullptr);
  return Mem_File::Open(app, source.data, static_cast<int32_t>(source.length), false, err);
}

/// Plain text: a path must end in ".txt"; a buffer must pass the family's content test.
Ref<_DOC_READER> OpenText(void* app, const DocumentSource& source, std::span<const uint8_t>, int* err) {
  if (source.path && !_TEXT_DOC::IsTextFile(source.path)) return nullptr;
  Ref<_File> file = SourceFile(app, source, err);
  if (*err) return nullptr;
  if (!source.path && !_TEXT_DOC::IsTextString(file.get(), err)) return nullptr;
  if (*err) return nullptr;
  // The host's code page is only a fallback; 0 means none.
  const int hint = source.encoding > 0 ? source.encoding : -1;
  return _TEXT_DOC::OpenFile(app, file.get(), hint, nullptr, err);
}

/// Compound files: the storage filter picks the family by the names of the root's streams.
Ref<_DOC_READER> OpenCompound(void* app, const DocumentSource& source, std::span<const uint8_t>, int* err) {
  Ref<_File> file = SourceFile(app, source, err);
  if (*err) return nullptr;
  Ref<_RootStorage> storage = _RootStorage::OpenStorageFile(app, file.get(), err);
  if (*err) return nullptr;
  return OpenStorageReader(app, storage.get(), err);
}

template <class Doc>
Ref<_DOC_READER> NewPackageReader(void* app, _ZIP_READER* archive, int* err) {
  return Doc::New(app, archive, err);
}

/// The reader of each Open XML package family, by the family its main part names.
constexpr struct {
  int family;
  Ref<_DOC_READER> (*open)(void* app, _ZIP_READER* archive, int* err);
} kPackageOpeners[] = {
    {PACKAGE_WORD, &NewPackageReader<_7_W_DOC>},
    {PACKAGE_WORKBOOK, &NewPackageReader<_7_X_DOC>},
    {PACKAGE_PRESENTATION, &NewPackageReader<_7_P_DOC>},
};

/// Office Open XML packages: the family the package belongs to makes its reader.
Ref<_DOC_READER> OpenPackage(void* app, const DocumentSource& source, std::span<const uint8_t>, int* err) {
  Ref<_File> file = SourceFile(app, source, err);
  if (*err) return nullptr;
  int family = PACKAGE_UNDECIDED;
  Ref<_ZIP_READER> archive = _MS2007Filter::OpenPackage(app, file.get(), &family, err);
  if (*err) return nullptr;
  for (const auto& opener : kPackageOpeners) {
    if (opener.family == family) return opener.open(app, archive.get(), err);
  }
  return Fail(err, ERR_UNKNOWN_FORMAT, nullptr);
}

/// HWP 2.0, 2.1 and 3.0 files: plain files that their signature names.
Ref<_DOC_READER> OpenHwp(void* app, const DocumentSource& source, std::span<const uint8_t> head, int* err) {
  Ref<_File> file = SourceFile(app, source, err);
  if (*err) return nullptr;
  return HwpOpenPlainFile(app, file.get(), head, err);
}

/// PDF files, stand-alone pictures and XPS files: the PDF engine opens all three.
template <const char* kTypeName>
Ref<_DOC_READER> OpenPdf(void* app, const DocumentSource& source, std::span<const uint8_t>, int* err) {
  Ref<_File> file = SourceFile(app, source, err);
  if (*err) return nullptr;
  return _PDF_DOC::OpenFile(app, file.get(), kTypeName, err);
}
constexpr char kPdfType[] = "pdf";
constexpr char kPictureType[] = "jpeg";
constexpr char kXpsType[] = "xps";

// One line per family; a signature without one gives ERR_UNKNOWN_FORMAT.
constexpr Opener kBuiltIn[] = {
    {Signature::kCompound, &ReaderOpener<&OpenCompound>},
    {Signature::kPdf, &ReaderOpener<&OpenPdf<kPdfType>>},
    {Signature::kZip, &ReaderOpener<&OpenPackage>},
    {Signature::kPicture, &ReaderOpener<&OpenPdf<kPictureType>>},
    {Signature::kXps, &ReaderOpener<&OpenPdf<kXpsType>>},
    {Signature::kHwp30, &ReaderOpener<&OpenHwp>},
    {Signature::kHwp21, &ReaderOpener<&OpenHwp>},
    {Signature::kHwp20, &ReaderOpener<&OpenHwp>},
    {Signature::kText, &ReaderOpener<&OpenText>},
};

std::span<const Opener> g_testing;

}  // namespace

std::span<const Opener> Openers() {
  // The workbook reader learns of the chart reader before the first document opens.
  static const bool charts = (InstallXlsChartReader(), true);
  (void)charts;
  if (!g_testing.empty()) return g_testing;
  return kBuiltIn;
}

void SetOpenersForTesting(std::span<const Opener> openers) { g_testing = openers; }

}  // namespace zq
