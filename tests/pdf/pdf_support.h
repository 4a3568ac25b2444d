// Opening, loading and drawing PDF documents in the tests, without the host.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/io/file.h"
#include "framework/reader/doc_reader.h"
#include "graphics/device/image_dc.h"
#include "pdf/reader/pdf_doc.h"
#include "pdf_builder.h"

namespace zq::testing {

/// Keeps the bytes alive for the memory file.
struct OpenedPdf {
  std::string bytes;
  Ref<_PDF_DOC> doc;
};

inline OpenedPdf OpenPdf(std::string bytes, int* err, const char* type = "pdf") {
  OpenedPdf out{std::move(bytes), nullptr};
  Ref<_File> file = Mem_File::Open(nullptr, reinterpret_cast<const uint8_t*>(out.bytes.data()),
                                   static_cast<int32_t>(out.bytes.size()), false, err);
  if (*err) return out;
  out.doc = _PDF_DOC::OpenFile(nullptr, file.get(), type, err);
  return out;
}

/// Runs loading slices until reading has finished; the statuses reported, or'ed.
inline int LoadAll(_PDF_DOC* doc, int max_slices = 10000) {
  int all = 0;
  for (int i = 0; i < max_slices && !doc->IsReadingFinished(); ++i) {
    int err = 0;
    DocumentLock::Turn turn(doc->DocLock());
    doc->IdleProgress(100, &err);
    all |= err;
  }
  return all;
}

/// An RGBA picture of a page, drawn the way the host draws it.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  int status = 0;
  const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  bool IsDark(int x, int y) const { return At(x, y)[0] < 80 && At(x, y)[1] < 80 && At(x, y)[2] < 80; }
  bool IsWhite(int x, int y) const { return At(x, y)[0] > 240 && At(x, y)[1] > 240 && At(x, y)[2] > 240; }
};

/// Draws `page` at `zoom` percent and 72 dpi into a `width` x `height` picture at offset (x, y).
inline Picture DrawPage(_PDF_DOC* doc, int page, double zoom, int width, int height, int x = 0, int y = 0,
                        bool rotated = false, int colour_type = 11 /* R, G, B, A */) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<size_t>(width) * height * 4, 0x55);
  int err = 0;
  Ref<_IMAGE_DC> dc =
      _IMAGE_DC::NewDC_User(nullptr, picture.pixels.data(), width * 4, width, height, colour_type, &err);
  if (err) {
    picture.status = err;
    return picture;
  }
  dc->SetDevideDPI(72, &err);
  Ref<_DRAW_PROGRESS> job;
  {
    // As the host does: a final page does not wait for layout's turn.
    _VIEWER* viewer = doc->Viewer();
    DocumentLock::ReadHold hold(doc->DocLock(),
                                viewer->DrawsFinalPagesDuringLayout() && viewer->IsPageFinal(page));
    job = viewer->Create_DrawProgress(&err);
  }
  if (err) {
    picture.status = err;
    return picture;
  }
  job->SetDC(dc.get());
  job->page = page;
  job->x_origin = -x;
  job->y_origin = -y;
  job->zoom = zoom;
  job->watch_stop = false;
  job->rotated = rotated;
  dc->Start();
  job->Start();
  while (doc->DrawStep(job.get(), &err) && !err) {
  }
  if (!err && job->IsFail()) err = ERR_FAILED;
  picture.status = err;
  return picture;
}

}  // namespace zq::testing
