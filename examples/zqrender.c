/*
 * zqrender: a small host of libzqViewerJni. It opens a document, shows loading progress on the
 * terminal, asks for a password when the document needs one, and writes the chosen pages as PNG
 * files. It uses nothing of the library but zqviewer.h.
 */
#include <png.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zqviewer.h"

/* PrintStatus walks this table from top to bottom, so combined conditions are printed in the order
   given here. An entry may stand for more than one bit, and a status that matches no entry is
   reported as unknown. */
static const struct {
  int status;
  const char* text;
} kStatusTexts[] = {
    {ZQ_ERR_FAILED, "the request cannot be carried out now"},
    {ZQ_ERR_NO_MEMORY, "the memory budget is spent"},
    {ZQ_ERR_NO_IMAGE_MEMORY, "a picture could not be decoded for lack of memory"},
    {ZQ_ERR_BAD_ARGUMENT, "an argument is out of range (no such page, or a bad zoom or size)"},
    {ZQ_ERR_FILE_OPEN, "the file cannot be opened"},
    {ZQ_ERR_UNKNOWN_FORMAT, "this is not a kind of document the library reads"},
    {ZQ_ERR_OLD_FILE_VERSION, "this version of the format is not supported"},
    {ZQ_ERR_CORRUPT, "the document is damaged"},
    {ZQ_ERR_NOT_SUPPORTED, "not supported"},
    {ZQ_ERR_PASSWORD_REQUIRED, "the document is encrypted and needs a (correct) password"},
    {ZQ_ERR_FONT_ENGINE, "the font engine failed"},
    {ZQ_ERR_FONT_FILE, "a font file cannot be used"},
    {ZQ_ERR_ENCRYPTED, "the document holds encrypted parts that cannot be read"},
    {ZQ_ERR_FILE_CREATE, "a swap file cannot be written"},
    {ZQ_ERR_BUSY, "the document is busy"},
    {ZQ_ERR_THREAD_CREATE, "a worker thread cannot be started"},
    {ZQ_ERR_PAGE_INCOMPLETE, "drawing stopped before the page was finished"},
    {ZQ_ERR_NO_VIEWER_SLOT, "too many documents are open"},
    {ZQ_ERR_TOO_MANY_RENDERERS, "too many pages are being drawn at once"},
};

/* Says in words what a status means; several conditions may be combined. */
static void PrintStatus(const char* what, int status) {
  fprintf(stderr, "zqrender: %s failed (status %d):", what, status);
  int known = 0;
  for (size_t i = 0; i < sizeof kStatusTexts / sizeof kStatusTexts[0]; ++i) {
    const int bits = kStatusTexts[i].status;
    /* 12 carries the bit of 4: name it alone when it is there. */
    if (bits == ZQ_ERR_NO_MEMORY && (status & ZQ_ERR_NO_IMAGE_MEMORY) == ZQ_ERR_NO_IMAGE_MEMORY) continue;
    /* All bits of an entry must be set, not just one of them: a status of 4 gives 4 & 12 = 4,
       which is not 12, so the picture text stays out. */
    if ((status & bits) == bits) {
      fprintf(stderr, "%s %s", known ? ";" : "", kStatusTexts[i].text);
      known = 1;
    }
  }
  fprintf(stderr, "%s\n", known ? "" : " an unknown condition");
}

/* What the library's threads report, for the main thread to wait on. */
static struct {
  /* Guards the fields below; the callbacks and main both hold it while they touch them. */
  pthread_mutex_t mutex;
  pthread_cond_t changed;
  int percent;
  /* Once nonzero it stays so, and it is what ends the wait in main. */
  int finished;
  int status;
  /* Set by OnPassword and cleared by main before it answers, so a further request shows up as a
     new one. */
  int password_asked;
  /* Feeds the progress line; the number of pages to draw comes from _PageCount after loading. */
  int pages;
} g_load = {PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, 0, 0, 0, 0, 0};

static void OnLoad(void* user, int percent, int finished, int status) {
  (void)user;
  pthread_mutex_lock(&g_load.mutex);
  g_load.percent = percent;
  /* Finished and status are gathered with OR, so a later report carrying zeros cannot wipe out the
     end of loading or an earlier error bit. */
  g_load.finished |= finished;
  g_load.status |= status;
  pthread_cond_broadcast(&g_load.changed);
  pthread_mutex_unlock(&g_load.mutex);
}

static void OnPageCount(void* user, int count) {
  (void)user;
  pthread_mutex_lock(&g_load.mutex);
  g_load.pages = count;
  pthread_cond_broadcast(&g_load.changed);
  pthread_mutex_unlock(&g_load.mutex);
}

/* Notes the request and returns; main does the asking, so the calling thread is not held up while
   somebody types. */
static void OnPassword(void* user) {
  (void)user;
  pthread_mutex_lock(&g_load.mutex);
  g_load.password_asked = 1;
  pthread_cond_broadcast(&g_load.changed);
  pthread_mutex_unlock(&g_load.mutex);
}

/* Expects rows from top to bottom, four bytes a pixel, with no padding between rows. Returns 1
   when the whole file was written and 0 otherwise; a failure midway leaves a partial file behind. */
static int WritePng(const char* path, const uint8_t* rgba, int width, int height) {
  FILE* file = fopen(path, "wb");
  if (!file) return 0;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  png_infop info = png ? png_create_info_struct(png) : NULL;
  /* libpng reports errors by jumping back to this setjmp, which then returns nonzero, so a failure
     in any png call below also ends in this cleanup. The null tests must come first because
     png_jmpbuf needs a live png struct. */
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(file);
    return 0;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  /* The cast makes the whole product size_t: row 20000 of an image 30000 pixels wide starts at
     byte 2,400,000,000, more than a 32-bit int holds. */
  for (int y = 0; y < height; ++y) png_write_row(png, (png_const_bytep)(rgba + (size_t)y * width * 4));
  png_write_end(png, NULL);
  png_destroy_write_struct(&png, &info);
  /* Buffered bytes may reach the disk as late as fclose, so its result decides too. */
  return fclose(file) == 0;
}

/* Whether `page` is in the list "1,3-5" (an empty list chooses every page). */
static int Chosen(const char* list, int page) {
  /* With "1,3-5" and page 4, the item 1 does not match, the comma is skipped, and 3-5 does.
     Reading stops with "no" at the first thing that is not a number, but items before it have
     already had their chance to match. */
  if (!list || !*list) return 1;
  const char* at = list;
  while (*at) {
    char* end;
    long first = strtol(at, &end, 10), last = first;
    if (end == at) return 0;
    if (*end == '-') {
      at = end + 1;
      last = strtol(at, &end, 10);
      /* Nothing after the dash leaves the range open: "3-" means page 3 and all that follow, up to
         2^30. */
      if (end == at) last = 1L << 30;
    }
    if (page >= first && page <= last) return 1;
    at = *end == ',' ? end + 1 : end;
    if (*end && *end != ',') return 0;
  }
  return 0;
}

/* main sends this to stdout for --help and to stderr, with exit code 2, for arguments it cannot
   use. */
static void Usage(FILE* out) {
  fprintf(out,
          "usage: zqrender [options] FILE\n"
          "Opens a document and writes pages as PNG files (PREFIX-N.png).\n\n"
          "  --pages LIST     pages to write, such as 1,3-5 (default: 1; \"all\" for every page)\n"
          "  --zoom PERCENT   zoom, 1-1000 (default 100)\n"
          "  --dpi N          device pixels per inch (default 96)\n"
          "  --fonts LIST     font files, separated by ';'\n"
          "  --out PREFIX     where the images go (default: page)\n"
          "  --password TEXT  password of an encrypted PDF (asked on the terminal otherwise)\n"
          "  --encoding CP    code page of text files without a byte-order mark (default 0)\n"
          "  --quiet          no progress on the terminal\n"
          "  --help           this text\n");
}

/* Reads a password from the terminal; null when there is none. */
static char* AskPassword(char* buffer, size_t size) {
  fprintf(stderr, "\nThe document is protected. Password: ");
  fflush(stderr);
  /* End of input gives null, which main turns into ZQ_ERR_PASSWORD_REQUIRED instead of asking
     again. */
  if (!fgets(buffer, (int)size, stdin)) return NULL;
  /* Cuts the line end off; without one, strcspn lands on the terminator and nothing changes. */
  buffer[strcspn(buffer, "\r\n")] = 0;
  return buffer;
}

static int GivePassword(ZqViewer* viewer, const char* text) {
  /* Takes up to 255 characters and drops the rest. The length goes along as a count, so no
     terminator is stored. The unsigned char cast below keeps byte 0xE9 as 0x00E9 where a signed
     char would give 0xFFE9. */
  uint16_t units[256];
  int count = 0;
  /* ASCII passwords as UTF-16; other bytes are passed through as Latin-1. */
  for (; text[count] && count < 255; ++count) units[count] = (unsigned char)text[count];
  int status = 0;
  _SetPassword(viewer, units, count, &status);
  return status;
}

int main(int argc, char** argv) {
  const char* path = NULL;
  const char* pages = "1";
  const char* fonts = NULL;
  const char* prefix = "page";
  const char* password = NULL;
  int zoom = 100, dpi = 96, encoding = 0, quiet = 0;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    /* Null for the last argument, so an option that lacks its value falls through to the
       "unexpected argument" branch. */
    const char* value = i + 1 < argc ? argv[i + 1] : NULL;
    if (!strcmp(arg, "--help") || !strcmp(arg, "-h")) {
      Usage(stdout);
      return 0;
    } else if (!strcmp(arg, "--quiet")) {
      quiet = 1;
    } else if (value && !strcmp(arg, "--pages")) {
      /* Chosen takes an empty list as every page, so "all" is stored as one. */
      pages = strcmp(value, "all") ? value : "";
      ++i;
    } else if (value && !strcmp(arg, "--zoom")) {
      /* Text that is not a number becomes 0, which the range check below turns away. */
      zoom = atoi(value);
      ++i;
    } else if (value && !strcmp(arg, "--dpi")) {
      dpi = atoi(value);
      ++i;
    } else if (value && !strcmp(arg, "--fonts")) {
      fonts = value;
      ++i;
    } else if (value && !strcmp(arg, "--out")) {
      prefix = value;
      ++i;
    } else if (value && !strcmp(arg, "--password")) {
      password = value;
      ++i;
    } else if (value && !strcmp(arg, "--encoding")) {
      encoding = atoi(value);
      ++i;
    } else if (arg[0] == '-' || path) {
      /* A second file name ends up here too, since path is already set. */
      fprintf(stderr, "zqrender: unexpected argument '%s'\n", arg);
      Usage(stderr);
      return 2;
    } else {
      path = arg;
    }
  }
  if (!path) {
    Usage(stderr);
    return 2;
  }
  if (zoom < 1 || zoom > 1000) {
    fprintf(stderr, "zqrender: the zoom must be 1-1000\n");
    return 2;
  }

  int status = 0;
  ZqViewer* viewer = _CreateViewer(NULL, &status);
  if (!viewer) {
    PrintStatus("creating a viewer", status);
    return 1;
  }
  _SetDisplayDPI(viewer, dpi, &status);
  if (fonts) _SetFontPath(viewer, fonts, &status);
  /* A zero status means loading has begun, not that it is over; the end arrives through OnLoad.
     The callbacks work on g_load, so no user pointer is passed. */
  _OpenFile(viewer, (char*)path, encoding, OnLoad, OnPageCount, OnPassword, NULL, NULL, &status);
  if (status) {
    PrintStatus("opening the document", status);
    _DeleteViewer(viewer, &status);
    return 1;
  }

  /* Wait for loading to end, answering a password request on the way. */
  pthread_mutex_lock(&g_load.mutex);
  /* Tested again after each wake-up, because a wait may return without cause and one broadcast may
     stand for several changes. */
  while (!g_load.finished) {
    if (g_load.password_asked) {
      /* Cleared before the lock is let go, so a request that comes in while this one is being
         answered is kept. */
      g_load.password_asked = 0;
      /* The callbacks need this mutex, so holding it through the prompt or _SetPassword would
         block the library's reports. */
      pthread_mutex_unlock(&g_load.mutex);
      char buffer[256];
      const char* text = password ? password : AskPassword(buffer, sizeof buffer);
      const int answer = text ? GivePassword(viewer, text) : ZQ_ERR_PASSWORD_REQUIRED;
      if (answer) {
        PrintStatus("opening the protected document", answer);
        _DeleteViewer(viewer, &status);
        return 1;
      }
      password = NULL; /* a wrong one given on the command line is not tried twice */
      pthread_mutex_lock(&g_load.mutex);
      /* Back to the test without waiting: loading may have finished while the lock was free, and
         that broadcast is already gone. */
      continue;
    }
    if (!quiet) fprintf(stderr, "\rloading %3d%%, %d pages", g_load.percent, g_load.pages);
    pthread_cond_wait(&g_load.changed, &g_load.mutex);
  }
  const int load_status = g_load.status;
  pthread_mutex_unlock(&g_load.mutex);
  const int count = _PageCount(viewer);
  /* The trailing blanks cover what is left of the longer progress line that the carriage return
     goes back over. */
  if (!quiet) fprintf(stderr, "\rloaded: %d page%s          \n", count, count == 1 ? "" : "s");
  /* Errors met during loading are reported but do not stop the run or change the exit code; the
     pages that were read are still written. */
  if (load_status) PrintStatus("reading part of the document", load_status);

  int failed = count < 1;
  if (count < 1) fprintf(stderr, "zqrender: the document has no pages to draw\n");
  for (int page = 1; page <= count; ++page) {
    if (!Chosen(pages, page)) continue;
    int width = 0, height = 0;
    _PageImageSize(viewer, page, zoom, &width, &height, &status);
    /* A size below 1 that comes without a status is reported as a bad argument, so that calloc and
       libpng never see it. */
    if (status || width < 1 || height < 1) {
      PrintStatus("measuring a page", status ? status : ZQ_ERR_BAD_ARGUMENT);
      failed = 1;
      continue;
    }
    /* Zero bytes are transparent black, which is what pixels left undrawn would show. */
    uint8_t* pixels = calloc((size_t)width * height, 4);
    if (!pixels) {
      PrintStatus("allocating a page image", ZQ_ERR_NO_MEMORY);
      failed = 1;
      /* Ends the run, where the other failures move on to the next page. */
      break;
    }
    /* Asks for the whole page from its top left corner; the row length of width * 4 is the layout
       WritePng reads. */
    _Create_PageImage2(viewer, page, zoom, 0, 0, width, height, width * 4, pixels, &status);
    char name[4096];
    snprintf(name, sizeof name, "%s-%d.png", prefix, page);
    if (status) {
      PrintStatus("drawing a page", status);
      failed = 1;
    } else if (!WritePng(name, pixels, width, height)) {
      fprintf(stderr, "zqrender: cannot write %s\n", name);
      failed = 1;
    } else if (!quiet) {
      fprintf(stderr, "wrote %s (%d x %d)\n", name, width, height);
    }
    free(pixels);
  }
  _DeleteViewer(viewer, &status);
  return failed ? 1 : 0;
}
