// The layout of plain text into pages of lines, without a viewer: the page flow fills pages of a
// fixed size, the reflow flow fills one page that grows downwards, and the upper flow lays out the
// text above a point in a chain of blocks of its own, to be joined in front of a reflow page.
//
// Each flow advances in steps while the converter may still be appending runs; what it needs of its
// surroundings (is the text complete, measure a run, take a page) goes through `TextFlowHost`.
#pragma once

#include "text/layout/line_breaker.h"
#include "text/model/text_lines.h"

namespace zq {

/// What a flow needs of the viewer that runs it.
class TextFlowHost {
 public:
  /// True once no further text will arrive.
  virtual bool TextComplete() const = 0;
  /// Measures the widths of `run` at font size 10000.
  virtual void MeasureRun(_TEXT_STRING* run, int* err) = 0;
  /// Page flow: a page is full, or the text ended. Reflow: the one page, when it is made.
  virtual void TakePage(Owned<TextPageLines> page, int* err) = 0;
  /// Reflow: the page grew (a block was filled, the text ended, or text above it was joined).
  virtual void PageGrown(TextPageLines* /*page*/, int /*joined_above*/) {}
  /// A line holding the target was placed on `page` at this rectangle (document units).
  virtual void TargetPlaced(TextPageLines* /*page*/, int /*left*/, int /*top*/, int /*right*/,
                            int /*bottom*/) {}

 protected:
  ~TextFlowHost() = default;
};

enum class TextFlowKind { kPages, kReflow, kUpper };

/// Geometry and metrics of one layout, document units.
struct TextFlowConfig {
  TextLineMetrics line;
  int line_height = 1;
  int baseline = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  int width = 0, height = 0;  // height only in page mode
  int text_height = 1;        // page mode: height less top and bottom margins
  int block_capacity = 256;
};

enum class TextFlowStep { kMore, kWaiting, kEnded };

class TextFlow final : public _BASE_CLASS {
 public:
  static constexpr int kReflowBlockLines = 256;

  /// Page and reflow flows. A target names the character to bring into view once it is placed.
  static Owned<TextFlow> New(void* app, TextFlowKind kind, const TextFlowConfig& config, _TEXT_STRING* first,
                             _TEXT_STRING* target_run, int target_offset, int* err) {
    return Make<TextFlow>(app, err, kind, config, first, target_run, target_offset);
  }
  /// The flow of the text from `first` up to character `end_offset` of `end_run`, in its own blocks.
  static Owned<TextFlow> NewUpper(void* app, const TextFlowConfig& config, _TEXT_STRING* first,
                                  _TEXT_STRING* end_run, int end_offset, int* err) {
    return Make<TextFlow>(app, err, TextFlowKind::kUpper, config, first, end_run, end_offset);
  }
  // For the upper flow the last two values are its end.
  void Construct(TextFlowKind kind, const TextFlowConfig& config, _TEXT_STRING* first,
                 _TEXT_STRING* target_run, int target_offset, int* err);

  /// Lays out at most `max_lines` lines. kWaiting: the text is not converted far enough yet.
  TextFlowStep Step(TextFlowHost& host, int max_lines, int* err);

  bool Ended() const { return state_ == kEnded; }

  /// Upper flow: the blocks laid out, handed over once the flow has ended, and their height.
  Owned<TextPageLines> TakeUpperLines() { return std::move(page_); }
  int UpperHeight() const { return upper_height_; }

 private:
  enum State { kNewPage, kMeasure, kLines, kEnded };

  void SplitForTarget(int* err);
  void NewPage(TextFlowHost& host, int* err);
  void NewBlock(int* err);
  void PlaceLine(TextFlowHost& host, int* err);
  void BlockFilled(TextFlowHost& host);
  void PageFull(TextFlowHost& host, int* err);
  bool Finish(TextFlowHost& host, int* err);
  TextPageLines* Page() const { return kind_ == TextFlowKind::kReflow ? reflow_page_ : page_.get(); }
  bool AtUpperEnd() const;
  void StepUpper(TextFlowHost& host, int max_lines, int* err);

  TextFlowKind kind_ = TextFlowKind::kPages;
  TextFlowConfig config_;
  State state_ = kNewPage;
  TextLineBreaker breaker_;
  int y_ = 0;
  Owned<TextPageLines> page_;             // being filled, not yet handed over (page and upper flows)
  TextPageLines* reflow_page_ = nullptr;  // the reflow page, held by the host
  int pages_made_ = 0;
  int upper_height_ = 0;
  _TEXT_STRING* end_run_ = nullptr;  // upper flow: stop at this character
  int end_offset_ = 0;
  _TEXT_STRING* target_run_ = nullptr;
  int target_offset_ = -1;
  Owned<TextFlow> upper_;
};

}  // namespace zq
