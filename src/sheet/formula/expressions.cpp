/*
 * Decodes a BIFF8 formula byte stream into a flat token list and answers questions about that
 * list. ParseFormula reads an id byte, checks that the operand bytes are there, and hands the
 * finished token to AddFormula, so tokens_ keeps stream order. Two side arrays go with it: jumps_
 * holds the choose offsets, which a token finds by its first index, and originals_ is keyed by
 * token position. The formula class also runs RemoveAttr when it is made from a stream; this moves
 * tokens down, so positions taken earlier no longer hold.
 */
#include "sheet/formula/expressions.h"

namespace zq {
namespace {

// A token that the reader recognised but could not finish: the stream is damaged.
constexpr int kCut = -1;

}  // namespace

Ref<_XLS_LINKED_DATA> _XLS_LINKED_DATA::New(void* app, int id, uint8_t reference_type, uint8_t own_format,
                                            int format_index, std::span<const uint8_t> stream, int* err) {
  Ref<_XLS_LINKED_DATA> data = Make<_XLS_LINKED_DATA>(app, err, id, reference_type, own_format, format_index);
  if (!data) return data;
  data->ParseFormula(ByteCursor(stream), err);
  // A failed parse drops the half-filled object. A damaged stream does not count as a failure, so
  // its caller still gets the tokens read up to the damage.
  if (*err) return nullptr;
  return data;
}

Ref<_XLS_LINKED_DATA> _XLS_LINKED_DATA::New(void* app, int id, int* err) {
  return Make<_XLS_LINKED_DATA>(app, err, id, uint8_t{0}, uint8_t{0}, -1);
}

void _XLS_LINKED_DATA::Construct(int link_id, uint8_t type, uint8_t own, int format, int* err) {
  // These are the two arrays that parsing fills. originals_ gets its app in SetOriginal, the one
  // place that adds to it.
  tokens_.SetApp(app());
  jumps_.SetApp(app());
  id = link_id;
  reference_type = type;
  own_format = own;
  format_index = format;
  *err = ERR_OK;
}

void _XLS_LINKED_DATA::ParseFormula(ByteCursor in, int* err) {
  *err = ERR_OK;
  while (!in.AtEnd() && !*err) {
    const size_t start = in.Offset();
    const int id = in.U8();
    // The top three bits are the class, which matters from 0x20 up: 0x24 >> 5 is 1, 0x44 >> 5 is
    // 2.
    const uint8_t cls = static_cast<uint8_t>(id >> 5);
    // Operand bytes of each token are checked before anything is made from them.
    auto need = [&](int64_t n) { return in.Has(n); };
    int step = 0;  // 0 go on, kCut damaged
    if (id == 0x01 || id == 0x02) {
      if (!need(4)) {
        step = kCut;
      } else {
        // Declarators are evaluated left to right, so the row is read before the column, as the
        // stream has them. Written as two arguments of one call, the reads could happen in either
        // order.
        const int row = in.U16(), col = in.U16();
        AddFormula(FormulaToken::Exp(id, row, col), err);
      }
    } else if (id >= 0x03 && id <= 0x16) {
      AddFormula(FormulaToken::Operator(id), err);
    } else if (id == 0x17) {
      // Length byte, option byte (bit 0: 16-bit characters), then the characters.
      const int n = in.Peek();
      // A first refusal before the two header bytes are taken: even at one byte per character, n
      // characters cannot fit when n reaches what is left. The exact test follows once the option
      // byte has told the width.
      if (!need(2) || n >= static_cast<int64_t>(in.Left())) {
        step = kCut;
      } else {
        in.U8();
        const bool wide = in.U8() & 1;
        if (!need(int64_t{n} * (wide ? 2 : 1))) {
          step = kCut;
        } else {
          // The length is a single byte, so at most 255 units are written. Narrow characters are
          // widened here, and one append then serves both forms.
          uint16_t units[256];
          for (int i = 0; i < n; ++i) units[i] = wide ? in.U16() : in.U8();
          Ref<_STRING> text = _STRING::New(app(), 2, err);
          // An empty string skips the append but still gets its token; without it, the operator
          // that follows would be one operand short.
          if (text && n) (*text)->AddUniStr(units, 0, err, n);
          if (!*err) AddFormula(FormulaToken::Str(std::move(text)), err);
        }
      }
    } else if (id == 0x18) {
      // Each accepted subtype has four bytes after the subtype byte, so one check for five covers
      // them all.
      if (!need(5)) {
        step = kCut;
      } else {
        const int sub = in.U8();
        switch (sub) {
          case 0x02:
          case 0x03:
          case 0x06:
          case 0x07:
          case 0x0A:
          case 0x0B:
          case 0x0D:
          case 0x0F: {
            const int row = in.U16(), col = in.U16();
            AddFormula(FormulaToken::ElfRef(sub, row, col), err);
            break;
          }
          case 0x01:
          case 0x10: {
            const int label = in.U16(), word = in.U16();
            AddFormula(FormulaToken::ElfLel(sub, label, word & 1), err);
            break;
          }
          case 0x1D:
            AddFormula(FormulaToken::SxName(static_cast<int>(in.U32())), err);
            break;
          default:
            // The length of an unknown subtype is not known either, so the next token cannot be
            // found and reading has to end.
            step = kCut;
        }
      }
    } else if (id == 0x19) {
      if (!need(3)) {
        step = kCut;
      } else {
        const int bits = in.U8(), data = in.U16();
        if (bits == ATTR_CHOOSE) {
          // The jump offsets, one per choice and one past the last, are kept in stream order.
          if (!need(2 * (int64_t{data} + 1))) {
            step = kCut;
          } else {
            // Marks where this token's run begins in the shared array. With data 2 the stream
            // holds 3 offsets (6 bytes); if earlier tokens left 4 entries, first is 4 and the run
            // is entries 4 to 6. The token is added only after its whole run is stored.
            const int first = jumps_.Size();
            for (int i = 0; i <= data && !*err; ++i) jumps_.Add(static_cast<uint16_t>(in.U16()), err);
            if (!*err) AddFormula(FormulaToken::AttrChoose(data, first), err);
          }
        } else if (bits == 0x01 || bits == 0x02 || bits == 0x08 || bits == 0x10 || bits == 0x20 ||
                   bits == 0x21 || bits == 0x40 || bits == 0x41) {
          AddFormula(FormulaToken::Attr(bits, data), err);
        } else {
          step = kCut;
        }
      }
    } else if (id == 0x1A || id == 0x1B || id == 0x58 || id == 0x78) {
      // Tokens without meaning here: the id alone.
    } else if (id == 0x1C || id == 0x1D) {
      if (!need(1)) {
        step = kCut;
      } else {
        const int v = in.U8();
        AddFormula(id == 0x1C ? FormulaToken::Err(v) : FormulaToken::Bool(v != 0), err);
      }
    } else if (id == 0x1E) {
      if (!need(2))
        step = kCut;
      else
        AddFormula(FormulaToken::Int(in.U16()), err);
    } else if (id == 0x1F) {
      if (!need(8))
        step = kCut;
      else
        AddFormula(FormulaToken::Num(in.F64()), err);
    } else if (id < 0x20 || id > 0x7D) {
      step = kCut;  // 0x00 and above 0x7D
    } else {
      // The classed tokens: 0x20-0x3F, 0x40-0x5F and 0x60-0x7D share one layout per base id.
      const int base = (id & 0x1F) | 0x20;
      // 0x44 reduces to 0x24 with class 2, and 0x65 to 0x25 with class 3, so one case serves a
      // token in each of its classes. 0x58 and 0x78 would both reduce to 0x38 and end the reading,
      // which is why an earlier branch takes them.
      switch (base) {
        case 0x20:  // array constant: 7 reserved bytes; its values after the formula are not read
          if (need(7))
            in.Skip(7);
          else
            step = kCut;
          break;
        case 0x21:
          if (!need(2))
            step = kCut;
          else
            AddFormula(FormulaToken::Func(cls, in.U16()), err);
          break;
        case 0x22:
          if (!need(3)) {
            step = kCut;
          } else {
            // The top bit is split from the function number: 0x8004 gives 1 and 4.
            const int count = in.U8(), word = in.U16();
            AddFormula(FormulaToken::FuncVar(cls, count, word >> 15, word & 0x7FFF), err);
          }
          break;
        case 0x23:
          if (!need(4))
            step = kCut;
          else
            AddFormula(FormulaToken::Name(cls, static_cast<int>(in.U32())), err);
          break;
        case 0x24:
        case 0x2C:
          if (!need(4)) {
            step = kCut;
          } else {
            const int row = in.U16(), col = in.U16();
            AddFormula(FormulaToken::CellRef(base == 0x24 ? PTG_REF : PTG_REFN, cls, row, col), err);
          }
          break;
        case 0x25:
        case 0x2D:
          if (!need(8)) {
            step = kCut;
          } else {
            // The stream has both rows first and then both columns, not one corner after the
            // other.
            const int r1 = in.U16(), r2 = in.U16(), c1 = in.U16(), c2 = in.U16();
            AddFormula(FormulaToken::AreaRef(base == 0x25 ? PTG_AREA : PTG_AREAN, cls, r1, r2, c1, c2), err);
          }
          break;
        case 0x26:
        case 0x27:
        case 0x28:
          // Memory tokens: 4 reserved bytes and the sub-expression's size; the sub-expression that
          // follows is read as ordinary tokens.
          if (need(6))
            in.Skip(6);
          else
            step = kCut;
          break;
        case 0x29:
        case 0x2E:
        case 0x2F:
          // Memory tokens that carry only the sub-expression's size.
          if (need(2))
            in.Skip(2);
          else
            step = kCut;
          break;
        case 0x2A:
          if (!need(4))
            step = kCut;
          else {
            // The coordinates are passed over, but the token stays, so the formula still has an
            // operand in this place.
            in.Skip(4);
            AddFormula(FormulaToken::Deleted(PTG_REFERR, cls), err);
          }
          break;
        case 0x2B:
          if (!need(8))
            step = kCut;
          else {
            in.Skip(8);
            AddFormula(FormulaToken::Deleted(PTG_AREAERR, cls), err);
          }
          break;
        case 0x39:
          if (!need(6)) {
            step = kCut;
          } else {
            const int sheet = in.U16();
            AddFormula(FormulaToken::NameX(cls, sheet, static_cast<int>(in.U32())), err);
          }
          break;
        case 0x3A:
          if (!need(6)) {
            step = kCut;
          } else {
            const int sheet = in.U16(), row = in.U16(), col = in.U16();
            AddFormula(FormulaToken::CellRef(PTG_REF3D, cls, row, col, sheet), err);
          }
          break;
        case 0x3B:
          if (!need(10)) {
            step = kCut;
          } else {
            const int sheet = in.U16(), r1 = in.U16(), r2 = in.U16(), c1 = in.U16(), c2 = in.U16();
            AddFormula(FormulaToken::AreaRef(PTG_AREA3D, cls, r1, r2, c1, c2, sheet), err);
          }
          break;
        case 0x3C:
        case 0x3D: {
          // The size includes the sheet index, which is read first; 4 bytes are then skipped for a
          // cell and 8 for an area.
          const int n = base == 0x3C ? 6 : 10;
          if (!need(n)) {
            step = kCut;
          } else {
            const int sheet = in.U16();
            in.Skip(n - 2);
            AddFormula(FormulaToken::Deleted(base == 0x3C ? PTG_REFERR3D : PTG_AREAERR3D, cls, sheet), err);
          }
          break;
        }
        default:
          step = kCut;  // 0x30-0x38, 0x3E, 0x3F and their other classes
      }
    }
    // Both tests keep the tokens already added. The offset test stops a pass that consumed
    // nothing, which would otherwise repeat forever.
    if (step == kCut || in.Offset() == start) {
      cut_short_ = true;
      break;
    }
  }
  // Only this status is withheld from the caller. Others, such as a shortage of memory, go out and
  // make New return null.
  if (*err == ERR_CORRUPT) *err = ERR_OK;
}

// A negative start means 0, and a start past the end gives -1. Each token visited, the match
// included, gets its own index written into it, so the method cannot be const.
int _XLS_LINKED_DATA::FindFormulaIndex(int kind, int from) {
  for (int i = from < 0 ? 0 : from; i < tokens_.Size(); ++i) {
    tokens_[i].SetPosition(i);
    if (tokens_[i].Type() == kind) return i;
  }
  return -1;
}

// Keeps one entry per index: a second call for the same index replaces the token. RemoveAttr does
// not renumber these entries, so originals should be recorded once the tokens have their final
// places.
void _XLS_LINKED_DATA::SetOriginal(int index, FormulaToken original, int* err) {
  *err = ERR_OK;
  originals_.SetApp(app());
  for (Derived& d : originals_) {
    if (d.index == index) {
      d.original = std::move(original);
      return;
    }
  }
  originals_.Add(Derived{index, std::move(original)}, err);
}

// The pointer leads into originals_, so do not hold it across a SetOriginal call, which can
// overwrite or add entries.
const FormulaToken* _XLS_LINKED_DATA::Original(int index) const {
  for (const Derived& d : originals_) {
    if (d.index == index) return &d.original;
  }
  return nullptr;
}

std::span<const uint16_t> _XLS_LINKED_DATA::JumpOffsets(const FormulaToken& choose) const {
  const int first = choose.FirstJump();
  // Counted in 64 bits so that the sum below cannot overflow. With first 4 and data 2 the run is
  // entries 4, 5 and 6, and jumps_ must hold at least 7; otherwise the answer is an empty span.
  const int64_t n = int64_t{choose.Data()} + 1;
  if (first < 0 || first + n > jumps_.Size()) return {};
  return jumps_.Span().subspan(static_cast<size_t>(first), static_cast<size_t>(n));
}

// The whole formula is searched for an area before any cell is considered, so an area at index 2
// wins over a 3-D cell at index 0. Originals are looked up for the first area only, never for a
// cell. Even with a token found, the result is false if CopyAreaFrom answers false.
bool _XLS_LINKED_DATA::GetArea3D(FormulaToken* area, bool prefer_original) const {
  const FormulaToken* found = nullptr;
  for (int i = 0; i < tokens_.Size(); ++i) {
    if (tokens_[i].Type() == PTG_AREA3D) {
      found = &tokens_[i];
      if (prefer_original && Original(i)) found = Original(i);
      break;
    }
  }
  if (!found) {
    for (const FormulaToken& t : tokens_) {
      if (t.Type() == PTG_REF3D) {
        found = &t;
        break;
      }
    }
  }
  return found && area->CopyAreaFrom(*found);
}

Ref<_XLS_EXPRESSIONS> _XLS_EXPRESSIONS::New(void* app, std::span<const uint8_t> stream, int* err) {
  Ref<_XLS_EXPRESSIONS> formula = Make<_XLS_EXPRESSIONS>(app, err);
  if (!formula) return formula;
  formula->ParseFormula(ByteCursor(stream), err);
  if (*err) return nullptr;
  // Done before the caller sees the object, so indexes the caller takes count only the tokens that
  // stay.
  formula->RemoveAttr();
  return formula;
}

Ref<_XLS_EXPRESSIONS> _XLS_EXPRESSIONS::New(void* app, int* err) { return Make<_XLS_EXPRESSIONS>(app, err); }

// Compacts in place, with kept as the next free slot. A reference, a space attribute and a SUM
// attribute become two tokens: SUM moves from 2 to 1 and the last slot is cut off. Choose tokens
// refer to jumps_ by number, so moving them does not disturb their offsets.
void _XLS_EXPRESSIONS::RemoveAttr() {
  int kept = 0;
  for (int i = 0; i < tokens_.Size(); ++i) {
    const FormulaToken& t = tokens_[i];
    if (t.Type() == PTG_ATTR && t.Index() != ATTR_SUM) continue;
    // The test avoids moving a token onto itself, which could empty it.
    if (kept != i) tokens_[kept] = std::move(tokens_[i]);
    ++kept;
  }
  tokens_.RemoveRange(kept, tokens_.Size() - kept);
}

// Writes positions as FindFormulaIndex does, but tests two kinds in one pass, so FindFunc gets
// whichever function form comes first.
int _XLS_EXPRESSIONS::Find2FormulaIndex(int first_kind, int second_kind, int from) {
  for (int i = from < 0 ? 0 : from; i < tokens_.Size(); ++i) {
    tokens_[i].SetPosition(i);
    const int kind = tokens_[i].Type();
    if (kind == first_kind || kind == second_kind) return i;
  }
  return -1;
}

bool _XLS_EXPRESSIONS::HasCalculater() const {
  for (const FormulaToken& t : tokens_) {
    if (t.IsCalculation()) return true;
  }
  return false;
}

// n is an end index, not a length: HasReference(3, 1) looks at tokens 1 and 2. An n beyond the
// list is cut to its size, and an empty range gives false.
bool _XLS_EXPRESSIONS::HasReference(int n, int from) const {
  const int end = n < tokens_.Size() ? n : tokens_.Size();
  for (int i = from < 0 ? 0 : from; i < end; ++i) {
    if (tokens_[i].IsReference()) return true;
  }
  return false;
}

}  // namespace zq
