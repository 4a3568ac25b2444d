/*
 * Turns one page into flat arrays of blocks, lines and UTF-16 units that refer to each other by
 * index, so the result outlives the engine's text page. LoadPageText holds the main opening's
 * document mutex while ExtractText runs the page and CopyText reads what it produced.
 * CaptureFirstLine works on the finished copy alone.
 */
#include "pdf/bridge/pdf_engine.h"

#include <cstdint>

extern "C" {
#include <mupdf/fitz.h>
}

#include "pdf/bridge/engine_state.h"

// A page's text, extracted by the engine and copied into plain arrays.

namespace zq {
namespace {

/// The page's text through the engine's text device; null with the failure mapped as rendering.
fz_stext_page* ExtractText(fz_context* ctx, fz_page* page, fz_rect bounds, fz_matrix ctm, int* failure) {
  // Volatile, since fz_try rests on setjmp: an error jumps back here, and plain locals changed
  // since could hold stale values in the cleanup.
  fz_stext_page* volatile text = nullptr;
  fz_device* volatile device = nullptr;
  fz_try(ctx) {
    text = fz_new_stext_page(ctx, fz_transform_rect(bounds, ctm));
    device = fz_new_stext_device(ctx, text, nullptr);
    fz_run_page(ctx, page, device, ctm, nullptr);
    fz_close_device(ctx, device);
  }
  fz_always(ctx) { fz_drop_device(ctx, device); }
  fz_catch(ctx) {
    fz_drop_stext_page(ctx, text);
    text = nullptr;
    *failure = RenderFailure(fz_caught(ctx));
  }
  return text;
}

PdfBox BoxOf(fz_rect r) { return {r.x0, r.y0, r.x1, r.y1}; }

/// Copies the engine's text page into plain arrays; false on a shortage.
bool CopyText(fz_stext_page* text, PdfTextPage* out, int* err) {
  for (fz_stext_block* block = text->first_block; block; block = block->next) {
    if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
    PdfTextBlock entry{out->lines.Size(), 0};
    for (fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
      // The block is added only after its lines, so the current block count is already the index
      // it will get.
      PdfTextLine row{out->units.Size(), 0, out->blocks.Size(), BoxOf(line->bbox)};
      for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) {
        const PdfBox box = BoxOf(fz_rect_from_quad(ch->quad));
        const uint32_t c = ch->c < 0 ? 0xFFFD : static_cast<uint32_t>(ch->c);
        if (c > 0xFFFF && c <= 0x10FFFF) {
          // A surrogate pair, both halves with the glyph's box: U+1F600 leaves 0xF600, giving
          // 0xD83D and then 0xDE00.
          out->units.Add({static_cast<uint16_t>(0xD800 + ((c - 0x10000) >> 10)), box}, err);
          if (!*err) out->units.Add({static_cast<uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)), box}, err);
        } else {
          out->units.Add({static_cast<uint16_t>(c > 0xFFFF ? 0xFFFD : c), box}, err);
        }
        if (*err) return false;
      }
      row.unit_count = out->units.Size() - row.first_unit;
      out->lines.Add(row, err);
      if (*err) return false;
      ++entry.line_count;
    }
    out->blocks.Add(entry, err);
    if (*err) return false;
  }
  return true;
}

}  // namespace

Owned<PdfTextPage> _pdfInternal::LoadPageText(int index, int* err) {
  Owned<PdfTextPage> out = Make<PdfTextPage>(app(), err);
  if (*err) return nullptr;
  PdfEngineState* const engine = Main();
  Lock hold(engine->document_mutex);
  PageInUse use;
  FindOrLoad(engine, index, false, &use, err);
  if (*err) {
    Finish(engine, &use);
    return nullptr;
  }
  fz_context* ctx = engine->ctx;
  int failure = ERR_OK;
  const Slot& page = use.page;
  // Moves the page's corner to the origin before scaling; in the other order the offset would stay
  // unscaled.
  const fz_matrix ctm =
      fz_concat(fz_translate(-page.bounds.x0, -page.bounds.y0), fz_scale(kPointScale, kPointScale));
  fz_stext_page* text = ExtractText(ctx, page.page, page.bounds, ctm, &failure);
  // A failed extraction leaves text null, so the copy must not run then.
  if (!failure && !CopyText(text, out.get(), err)) failure = *err;
  // Dropped while the mutex is still held, also after a failed copy.
  if (text) fz_drop_stext_page(ctx, text);
  Finish(engine, &use);
  if (failure) return Fail(err, failure, nullptr);
  *err = ERR_OK;
  return out;
}

int _pdfInternal::CaptureFirstLine(int index, uint16_t* buffer, int capacity, int* err) {
  Owned<PdfTextPage> text = LoadPageText(index, err);
  if (*err) return 0;
  for (const PdfTextLine& line : text->lines) {
    if (line.unit_count == 0) continue;
    int written = 0;
    for (int i = 0; i < line.unit_count; ++i) {
      // A line of 12 units with capacity 8 returns 8; without a buffer it returns 12.
      if (buffer && written >= capacity) break;
      if (buffer) buffer[written] = text->units[line.first_unit + i].unit;
      ++written;
    }
    return written;
  }
  return 0;
}

}  // namespace zq
