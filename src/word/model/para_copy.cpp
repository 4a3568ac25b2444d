#include "word/model/para_copy.h"

#include "base/limits.h"

namespace zq {
namespace {

_W_BASE_PARA* CopyChain(void* app, const _W_BASE_PARA* first, const _W_BASE_PARA* last, _W_TEXT_AREA* story,
                        _W_CELL_PARA* into, int depth, int* err);

Ref<_W_CELL_PARA> CopyCell(void* app, const _W_CELL_PARA& source, _W_TEXT_AREA* story, int depth, int* err) {
  Ref<_W_CELL_PARA> cell = _W_CELL_PARA::New(app, err);
  if (*err) return nullptr;
  cell->SetParaStyle(Ref<_W_PARA_STYLE>(source.ParaStyle()));
  cell->SetTC(Ref<_W_TC>(source.TC()));
  cell->span = source.span;
  cell->shd = source.shd;
  if (source.FirstPara())
    CopyChain(app, source.FirstPara(), source.LastPara(), story, cell.get(), depth, err);
  return *err ? nullptr : cell;
}

Ref<_W_TABLE_PARA> CopyRow(void* app, const _W_TABLE_PARA& source, _W_TEXT_AREA* story, int depth, int* err) {
  if (depth >= limits::kTableDepth) return Fail(err, ERR_FAILED, Ref<_W_TABLE_PARA>());
  Ref<_W_TABLE_PARA> row = _W_TABLE_PARA::New(app, Ref<_W_PARA_STYLE>(source.ParaStyle()), err);
  if (*err) return nullptr;
  for (const _W_CELL_PARA* cell = source.BeginCell(); cell && !*err; cell = cell->NextCell()) {
    Ref<_W_CELL_PARA> copy = CopyCell(app, *cell, story, depth + 1, err);
    if (copy) row->AppendCell(copy.get());
  }
  if (*err) return nullptr;
  row->SetCellPara();
  return row;
}

_W_BASE_PARA* CopyChain(void* app, const _W_BASE_PARA* first, const _W_BASE_PARA* last, _W_TEXT_AREA* story,
                        _W_CELL_PARA* into, int depth, int* err) {
  *err = ERR_OK;
  if (!first) return Fail(err, ERR_BAD_ARGUMENT, static_cast<_W_BASE_PARA*>(nullptr));
  // The copies join the destination only once all of them are made.
  Array<Ref<_W_BASE_PARA>> copies(app);
  for (const _W_BASE_PARA* para = first; para && !*err; para = para->Next()) {
    Ref<_W_BASE_PARA> copy;
    if (para->Type() == kParaText) {
      copy = WCopyTextPara(app, *static_cast<const _W_TEXT_PARA*>(para), story, err);
    } else if (para->Type() == kParaRow) {
      copy = CopyRow(app, *static_cast<const _W_TABLE_PARA*>(para), story, depth, err);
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
      story->AppendPara(copy.get());
    }
  }
  return copies.Empty() ? nullptr : copies[0].get();
}

}  // namespace

Ref<_W_TEXT_PARA> WCopyTextPara(void* app, const _W_TEXT_PARA& source, _W_TEXT_AREA* story, int* err) {
  *err = ERR_OK;
  Ref<_W_TEXT_PARA> para = _W_TEXT_PARA::New(app, Ref<_W_PARA_STYLE>(source.ParaStyle()), err);
  if (*err) return nullptr;
  para->SetNumbering(Ref<_W_Numbering>(source.Numbering()));
  for (const _W_BASE_CHAR* run = source.FirstRun(); run; run = run->Next()) {
    const bool first = run == source.FirstRun(), last = run == source.LastRun();
    if (run->Type() != kRunBookmark) {
      const int from = first ? source.FirstOffset() : 0;
      const int to = last ? source.EndOffset() : -1;
      Ref<_W_BASE_CHAR> copy = _W_BASE_CHAR::New(app, run, from, to, err);
      if (*err) return nullptr;
      story->AppendRun(copy.get());
      para->AssignText(copy.get(), 0, -1);
    }
    if (last) break;
  }
  return para;
}

Ref<_W_TABLE_PARA> WCopyRow(void* app, const _W_TABLE_PARA& source, _W_TEXT_AREA* story, int* err) {
  *err = ERR_OK;
  return CopyRow(app, source, story, 0, err);
}

_W_BASE_PARA* WCopyParas(void* app, const _W_BASE_PARA* first, const _W_BASE_PARA* last, _W_TEXT_AREA* story,
                         _W_CELL_PARA* into, int* err) {
  return CopyChain(app, first, last, story, into, 0, err);
}

}  // namespace zq
