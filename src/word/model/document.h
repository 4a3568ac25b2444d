// `_W_DOCUMENT`: the Word document that the .doc and the .docx viewer both hold. It owns the
// stories, the shared record tables (borders, shading, cell descriptors), the interned property
// records, the style sheet and the base properties; what differs by file format it asks of its
// source, which the format's reader implements.
#pragma once

#include <cstdint>

#include "base/containers/hash_list.h"
#include "word/model/paragraphs.h"
#include "word/model/records.h"
#include "word/model/style_sheet.h"

namespace zq {

/// What the model needs of the reader that fills it.
class _W_SOURCE {
 public:
  /// Whether the reader still adds text to the document.
  virtual bool IsCurrentReading() const = 0;
  /// Whether a border record means "no border given here", so that the table's applies. .doc
  /// files answer this for type 0 only: a nil border removes the line.
  virtual bool IsBrcStyleNone(const _W_BRC& brc) const = 0;

 protected:
  ~_W_SOURCE() = default;
};

class _W_DOCUMENT final : public _BASE_CLASS {
 public:
  static Owned<_W_DOCUMENT> New(void* app, _W_SOURCE* source, int* err) {
    return Make<_W_DOCUMENT>(app, err, source);
  }
  void Construct(_W_SOURCE* source, int* err);

  _W_SOURCE* Source() const { return source_; }
  _W_TEXT_AREA* Story(int kind) const;

  // Shared small records: 1-based indexes, 0 none; an equal record among the last 20 is reused.
  int AddBrc(_W_BRC* brc, int* err) { return brc_->AddItem(brc, err); }
  int AddShd(_W_SHD* shd, int* err) { return shd_->AddItem(shd, err); }
  int AddTc(_W_TC* tc, int* err) { return tc_->AddItem(tc, err); }
  int AddTcd(_W_TCD* tcd, int* err) { return tcd_->AddItem(tcd, err); }
  _W_BRC* BrcAt(int index) const { return static_cast<_W_BRC*>(brc_->ItemAt(index)); }
  _W_SHD* ShdAt(int index) const { return static_cast<_W_SHD*>(shd_->ItemAt(index)); }
  _W_TC* TcAt(int index) const { return static_cast<_W_TC*>(tc_->ItemAt(index)); }
  _W_TCD* TcdAt(int index) const { return static_cast<_W_TCD*>(tcd_->ItemAt(index)); }
  /// Whether border `index` gives no border of its own (none, or the source says so).
  bool IsBrcStyleNone(int index) const;

  /// The interned record equal to `props` (which is held from then on when it is new).
  Ref<_W_CHAR_STYLE> InternChar(_W_CHAR_STYLE* props);
  Ref<_W_PARA_STYLE> InternPara(_W_PARA_STYLE* props);
  Ref<_W_TABLE_STYLE> InternTable(_W_TABLE_STYLE* props);
  int InternedCount() const { return chars_->Count() + paras_->Count() + tables_->Count(); }

  // Style sheet, by style index.
  void AddStyle(_W_STYLE_SHEET* style) { styles_->AddItem(style); }
  _W_STYLE_SHEET* StyleAt(int istd) const { return static_cast<_W_STYLE_SHEET*>(styles_->FindItem(istd)); }

  /// Properties of text that states none: defaults until a reader sets its own.
  _W_CHAR_STYLE* BaseCStyle() const { return base_char_.get(); }
  _W_PARA_STYLE* BasePStyle() const { return base_para_.get(); }
  void SetBaseStyles(Ref<_W_CHAR_STYLE> chars, Ref<_W_PARA_STYLE> paras);

  /// The paragraph's own properties when they are text properties, else the base ones.
  _W_PARA_STYLE* QueryPStyle(const _W_BASE_PARA* para) const;
  /// The first run's properties of a text paragraph unless special, else the base ones.
  _W_CHAR_STYLE* QueryCStyle(const _W_BASE_PARA* para) const;

 private:
  static constexpr int kInternBuckets = 1024;
  static constexpr int kStyleBuckets = 64;

  _W_SOURCE* source_ = nullptr;
  Ref<_W_TEXT_AREA> stories_[kStoryCount];
  Owned<_ARRAY_HASH_LIST> brc_, shd_, tc_, tcd_;
  Owned<_HASH_LIST> chars_, paras_, tables_;
  Ref<_ID_HASH_LIST> styles_;
  Ref<_W_CHAR_STYLE> base_char_;
  Ref<_W_PARA_STYLE> base_para_;
};

}  // namespace zq
