// Nesting and size limits that stand between a document and the engine's stack or memory.
// Each has its reason; a walk over file data that reaches one stops with ERR_CORRUPT.
#pragma once

#include <cstdint>

namespace zq::limits {

/// Compound files: a directory walk deeper than this is a damaged or hostile tree
/// (real files nest storages two or three deep).
constexpr int kStorageDepth = 32;

/// Compound files: directory entries are red-black tree nodes; more than this many is damage.
constexpr int kStorageEntries = 1 << 20;

/// Property sets: sections and properties beyond this are not in any real file.
constexpr int kPropertySets = 16;
constexpr int kPropertiesPerSet = 4096;

/// A single decoded picture may not exceed this many pixels (64 Mpixel, 256 MiB as RGBA).
constexpr int64_t kImagePixels = int64_t{1} << 26;

/// A picture in a file may not claim more than this many pixels (256 Mpixel): decoding more would
/// hold a loading turn for minutes even when the result is reduced to the size limit.
constexpr int64_t kImageSourcePixels = int64_t{1} << 28;

/// XML parts: elements open inside each other. Real parts nest a few dozen deep (nested tables
/// and groups included); the open chain and the handlers that follow it must stay small.
constexpr int kXmlDepth = 512;

/// Numbers in documents: decimal exponents beyond this are already 0 or infinity.
constexpr int kDecimalExponent = 400;

/// Drawings: groups of shapes may nest this deep. Placing, sizing, cloning, drawing and freeing a
/// tree recurse once per level; real documents nest a handful of levels.
constexpr int kGroupDepth = 64;

/// Formulas: a formula cell that reads another formula cell evaluates it first, one stack level
/// per cell. Beyond this depth a cell keeps the result its file stored (a long column of
/// formulas that each read the cell above would otherwise exhaust the stack).
constexpr int kFormulaDepth = 64;

/// Word tables: the nesting depth a paragraph states (itap). Building, laying out, drawing and
/// freeing a table recurse once per level; real documents nest a few tables deep.
constexpr int kTableDepth = 64;

/// Word fields: fields open inside each other's instructions and results. Each open field is one
/// entry of layout's field stack; real documents nest a few levels (an IF holding a MERGEFIELD).
/// Deeper begin marks are still counted, so their end marks close nothing outside them.
constexpr int kFieldDepth = 64;

/// Word fields: characters of one instruction that are kept for parsing. Real instructions are
/// a keyword, a target or picture and a few switches; the rest of a longer one is still hidden.
constexpr int kFieldInstruction = 4096;

/// Binary workbooks: substreams nested in a sheet (an embedded chart and what it holds). Real
/// files nest one level; deeper nesting is damage and ends the sheet.
constexpr int kSubstreamDepth = 8;

/// .ppt records: containers of presentation and drawing records nest this deep before a file is
/// refused; real files nest about a dozen, and every open container costs a stack entry.
constexpr int kPptRecordDepth = 64;

/// HWP documents: paragraph lists nested in each other (cells, text boxes, notes, captions). Each
/// level is one step of reading's recursion; real documents nest a few tables deep.
constexpr int kHwpListDepth = 32;

/// Charts: the points of one series and the series of one chart. A chart's data lies on a sheet,
/// so it never has more points than a sheet has rows, nor more series than it has columns;
/// larger counts in a file are damage and would only size arrays and loops.
constexpr int kChartPoints = 1 << 20;
constexpr int kChartSeries = 1 << 14;

/// Charts: cached cells kept for one chart in all (16 MiB of cells). Real caches hold a few
/// thousand; a file that declares more keeps what fits and draws from that. Drawing derives
/// values, labels and positions from the cells of the longest series, so the cells and those
/// together must still fit the memory budget: one full series and its categories would not.
constexpr int64_t kChartCachedCells = int64_t{1} << 20;

/// Metafiles: drawing states saved and not yet restored. Real pictures save a few dozen deep;
/// deeper saves are only counted, so that their restores still pair with them.
constexpr int kMetafileSaveDepth = 1024;

}  // namespace zq::limits
