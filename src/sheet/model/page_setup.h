// Page setup of a sheet: the file's, the host's copy, and the window settings. The sheet's
// getters decide which one is in force; pagination and drawing use only those.
#pragma once

#include <cstdint>

#include "base/objects/object.h"

namespace zq {

/// The file's page setup.
struct PageInfo {
  uint8_t left_to_right = 0;
  uint8_t portrait = 1;
  uint8_t no_printer_data = 1;  // paper, scale and orientation are not valid
  uint8_t black_white = 0, draft = 0, print_notes = 0, no_orientation = 0, use_first_page = 0;
  uint8_t notes_at_end = 0, error_printing = 0;
  int paper = 9;  // BIFF paper code, 9 = A4
  int scale = 100;
  int first_page = 1;
  int fit_width = 1, fit_height = 1;
  int options = 2;
  int h_resolution = 600, v_resolution = 600;
  int copies = 1;
  double header_margin = 0.5, footer_margin = 0.5;

  /// Splits the BIFF options word into the switches.
  void SetOptions(int word);
};

/// The host's page setup of one sheet.
struct UserPageInfo {
  enum Set : int { kSize = 1, kMargins = 2, kFit = 4, kCenter = 8, kScale = 0x10 };
  int set = 0;
  int width = 0, height = 0;  // document units
  uint8_t portrait = 1;
  double left = 0, top = 0, right = 0, bottom = 0;  // inches
  uint8_t fit = 0, center_h = 0, center_v = 0;
  int scale = 10000;  // hundredths of a percent

  bool ActiveSize() const { return (set & kSize) && width && height; }
};

/// The sheet window.
struct WindowInfo {
  static constexpr uint8_t kUndecided = 2;
  uint8_t show_formulas = 0;
  uint8_t show_grid = kUndecided;
  uint8_t show_headings = kUndecided;
  uint8_t frozen = 0, show_zeros = 0, default_header_colour = 1, right_to_left = 0;
  uint8_t outline_symbols = 0, frozen_no_split = 0, selected = 0, shown = 0, page_break_preview = 0;
  int top_row = 0, left_col = 0;
  int preview_zoom = 0, zoom = 0;
  int header_rgb = -1, header_index = 0;

  /// Splits the BIFF window options word (bit 11 only for BIFF8).
  void SetOptions(int word, int biff);
};

/// Paper sizes of BIFF page setups, in twips; codes outside the table give A4.
int PaperWidth(int code);
int PaperHeight(int code);

}  // namespace zq
