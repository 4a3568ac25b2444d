#include "word/model/para_copy.h"

#include "base/limits.h"

namespace zq {
namespace {

// Each copy step puts the runs it makes into `runs`, a scratch story of its own. Only a copy that
// has succeeded hands them to the destination story, so one that fails leaves it as it was.

Ref<_W_TEXT_PARA> CopyTextPara(void* app, const _W_TEXT_PARA& source, _W_TEXT_AREA* runs, int* err) {
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(app, Ref<_W_PARA_STYLE>(source.ParaStyle()), err);
  if (*err) return nullptr;
  para->SetNumbering(Ref<_W_Numbering>(source.Numbering()));
  for (const _W_BASE_CHAR* run = source.FirstRun(); run; run = run->Next()) {
    if (run->Type() != kRunBookmark) {
      Ref<_W_BASE_CHAR> copy = _W_BASE_CHAR::New(app, run, source.SliceBegin(run), source.SliceEnd(run), err);
      if (*err) return nullptr;
      runs->AppendRun(copy.get());
      para->AssignText(copy.get(), 0, -1);
    }
    if (run == source.LastRun()) break;
  }
  return para;
}

_W_BASE_PARA* CopyChain(void* app, const _W_BASE_PARA* first, const _W_BASE_PARA* last, _W_TEXT_AREA* runs,
                        _W_CELL_PARA* into, int depth, int* err);

Ref<_W_CELL_PARA> CopyCell(void* app, const _W_CELL_PARA& source, _W_TEXT_AREA* runs, int depth, int* err) {
  Ref<_W_CELL_PARA> cell = _W_CELL_PARA::New(app, err);
  if (*err) return nullptr;
  cell->SetParaStyle(Ref<_W_PARA_STYLE>(source.ParaStyle()));
  cell->SetTC(Ref<_W_TC>(source.TC()));
  cell->span = source.span;
  cell->shd = source.shd;
  if (source.FirstPara()) CopyChain(app, source.FirstPara(), source.LastPara(), runs, cell.get(), depth, err);
  return *err ? nullptr : cell;
}

Ref<_W_TABLE_PARA> CopyRow(void* app, const _W_TABLE_PARA& source, _W_TEXT_AREA* runs, int depth, int* err) {
  if (depth >= limits::kTableDepth) return Fail(err, ERR_FAILED, Ref<_W_TABLE_PARA>());
  Ref<_W_TABLE_PARA> row = _W_TABLE_PARA::New(app, Ref<_W_PARA_STYLE>(source.ParaStyle()), err);
  if (*err) return nullptr;
  for (const _W_CELL_PARA* cell = source.BeginCell(); cell && !*err; cell = cell->NextCell()) {
    Ref<_W_CELL_PARA> copy = CopyCell(app, *cell, runs, depth + 1, err);
    if (copy) row->AppendCell(copy.get());
  }
  if (*err) return nullptr;
  row->SetCellPara();
  return row;
}

/// Copies first..last to the end of `into` (a cell), or else of the scratch story's paragraphs.
_W_BASE_PARA* CopyChain(void* app, const _W_BASE_PARA* first, const _W_BASE_PARA* last, _W_TEXT_AREA* runs,
                        _W_CELL_PARA* into, int depth, int* err) {
  *err = ERR_OK;
  if (!first) return Fail(err, ERR_BAD_ARGUMENT, static_cast<_W_BASE_PARA*>(nullptr));
  // The copies join the destination only once all of them are made.
  Array<Ref<_W_BASE_PARA>> copies(app);
  for (const _W_BASE_PARA* para = first; para && !*err; para = para->Next()) {
    Ref<_W_BASE_PARA> copy;
    if (para->Type() == kParaText) {
      copy = CopyTextPara(app, *static_cast<const _W_TEXT_PARA*>(para), runs, err);
    } else if (para->Type() == kParaRow) {
      copy = CopyRow(app, *static_cast<const _W_TABLE_PARA*>(para), runs, depth, err);
    } else {
      Fail(err, ERR_FAILED);
    }
    if (!*err) copies.Add(std::move(copy), err);
    if (para == last) break;
  }
  if (*err) return nullptr;
  for (const Ref<_W_BASE_PARA>& copy : copies.Span()) {
    if (into) {
      into->AppendPara(copy.get());
    } else {
      runs->AppendPara(copy.get());
    }
  }
  return copies.Empty() ? nullptr : copies[0].get();
}

/// A story to collect the runs of one copy in.
Ref<_W_TEXT_AREA> Scratch(void* app, const _W_TEXT_AREA* story, int* err) {
  *err = ERR_OK;
  if (!story) return Fail(err, ERR_BAD_ARGUMENT, Ref<_W_TEXT_AREA>());
  return _W_TEXT_AREA::New(app, story->Kind(), err);
}

/// Hands the runs of a copy that succeeded to `story`.
template <class T>
T Commit(T copy, _W_TEXT_AREA* runs, _W_TEXT_AREA* story, int* err) {
  if (*err) return nullptr;
  story->AppendStory(runs);
  return copy;
}

}  // namespace

Ref<_W_TEXT_PARA> WCopyTextPara(void* app, const _W_TEXT_PARA& source, _W_TEXT_AREA* story, int* err) {
  Ref<_W_TEXT_AREA> runs = Scratch(app, story, err);
  if (*err) return nullptr;
  return Commit(CopyTextPara(app, source, runs.get(), err), runs.get(), story, err);
}

Ref<_W_TABLE_PARA> WCopyRow(void* app, const _W_TABLE_PARA& source, _W_TEXT_AREA* story, int* err) {
  Ref<_W_TEXT_AREA> runs = Scratch(app, story, err);
  if (*err) return nullptr;
  return Commit(CopyRow(app, source, runs.get(), 0, err), runs.get(), story, err);
}

_W_BASE_PARA* WCopyParas(void* app, const _W_BASE_PARA* first, const _W_BASE_PARA* last, _W_TEXT_AREA* story,
                         _W_CELL_PARA* into, int* err) {
  Ref<_W_TEXT_AREA> runs = Scratch(app, story, err);
  if (*err) return nullptr;
  // Paragraphs copied to the story's end gather in the scratch story too and move with its runs.
  return Commit(CopyChain(app, first, last, runs.get(), into, 0, err), runs.get(), story, err);
}

}  // namespace zq
