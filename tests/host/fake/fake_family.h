// A small family for the host's tests: its "documents" are text files starting with
// "FAKE" and a few settings ("FAKE pages=4 slices=12 password=1 undrawn=1 burn=800 imageoom=1"). Loading
// burns processor time in every slice; a page's pixels depend only on the page and the position,
// so a page drawn during loading equals the page drawn alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "host/detect/openers.h"
#include "host/document/document.h"

namespace zq::fake {

struct Spec {
  int pages = 3;
  int slices = 8;
  bool password = false;
  bool undrawn = false;
  int burn_us = 500;             // processor time of one slice
  bool out_of_memory = false;    // every slice reports ERR_NO_MEMORY
  int out_of_memory_slices = 0;  // the first this many slices report ERR_NO_MEMORY
  bool record_oom = false;       // a page drawn whole ends with ERR_NO_MEMORY, as a failed record
  bool image_oom = false;        // once read, a picture of the document failed for lack of memory
};

/// While held, page jobs wait before each step (to keep many renders busy at once).
void HoldDrawing(bool hold);

/// The settings of a fake document, from its first bytes.
Spec ParseSpec(std::span<const uint8_t> head);

/// The pixel a fake page has at (x, y) of its image at `zoom`.
uint32_t PixelAt(int page, int x, int y, double zoom);

/// Page sizes in 1/600 inch: odd pages portrait, even pages landscape.
constexpr int kPortraitWidth = 5100, kPortraitHeight = 6600;

/// The fake family's opener line.
Ref<HostDocument> Open(void* app, const DocumentSource& source, std::span<const uint8_t> head, int* err);
extern const Opener kOpeners[1];

/// Faults the fake saw: a slice entered twice at once, or work on a closed document.
int Faults();
/// Fake documents and page jobs alive now.
int LiveObjects();
/// Slices run since the process started.
int SlicesRun();
/// Times a fake document was told that memory ran short.
int LowMemoryCalls();

}  // namespace zq::fake
