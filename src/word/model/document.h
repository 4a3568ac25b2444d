// `_W_DOCUMENT`: the Word document that the .doc and the .docx viewer both hold. It owns the
// stories, the shared record tables (borders, shading, cell descriptors), the interned property
// records, the style sheet and the base properties; what differs by file format it asks of its
// source, which the format's reader implements.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/containers/hash_list.h"
#include "word/model/anchors_notes.h"
#include "word/model/document_properties.h"
#include "word/model/lists.h"
#include "word/model/notes_bookmarks.h"
#include "word/model/paragraphs.h"
#include "word/model/records.h"
#include "word/model/sections.h"
#include "word/model/style_sheet.h"

namespace zq {

/// What the model needs of the reader that fills it.
class _W_SOURCE {
 public:
  /// Whether the reader still adds text to the document.
  virtual bool IsCurrentReading() const = 0;
  /// Whether the format names fonts by name (.docx) rather than by font-table id (.doc).
  virtual bool NamesFonts() const = 0;
  /// Whether a border record means "no border given here", so that the table's applies. .doc
  /// files answer this for type 0 only: a nil border removes the line.
  virtual bool IsBrcStyleNone(const _W_BRC& brc) const = 0;

  // What layout asks of the reader; the defaults answer as a reader that has none of it.

  /// The picture of special character `cp` of `run`; none with a status when it cannot be made.
  virtual Ref<_W_SPEC_DRAW_ITEM> CreatePic(_W_SPEC_CHAR* /*run*/, int /*cp*/, int* err) {
    *err = ERR_FAILED;
    return nullptr;
  }
  /// The drawn object anchored at `cp` of `run`; none with a status when it cannot be made.
  virtual Ref<_W_SPEC_DRAW_ITEM> CreateDraw(_W_SPEC_CHAR* /*run*/, int /*cp*/, int* err) {
    *err = ERR_FAILED;
    return nullptr;
  }
  /// The note whose reference mark sits at `cp`, and whether it is an endnote; none when `cp`
  /// holds no reference.
  virtual _W_Footnote_Item* NoteOfReference(int /*cp*/, bool* endnote) {
    *endnote = false;
    return nullptr;
  }
  /// The number and number format the reference mark being laid out shows.
  virtual int CurrentNoteNumber() const { return 1; }
  virtual int CurrentNoteFormat() const { return 0; }
  /// The page number shown on the page being laid out.
  virtual int CurrentPageNumber() const { return 1; }
  /// Whether the reader is still filling `run` (so its text may grow).
  virtual bool IsReadingRun(const _W_BASE_CHAR* /*run*/) const { return false; }
  /// Records that a picture could not be made (`status` ERR_NO_MEMORY or another failure).
  virtual void NoteImageFailure(int /*status*/) {}
  /// Adds to the queued chains of linked text boxes the boxes that layout has met since; called
  /// between the chains' steps.
  virtual void ExtendLinkedChains(int* err) { *err = ERR_OK; }

 protected:
  ~_W_SOURCE() = default;
};

/// The search hit the pages highlight (written by search and read by drawing, both under the
/// document's lock): from the character at (first_run, first_offset) on the
/// paragraph's line whose top is first_line_top to the one at (last_run, last_offset), both
/// included. Drawing only compares these with what it meets and never follows them, so a hit
/// left over from an earlier layout cannot make it read freed lines.
struct WFindHit {
  const _W_TEXT_PARA* para = nullptr;
  const _W_BASE_CHAR* first_run = nullptr;
  int first_offset = 0;
  int first_line_top = 0;
  const _W_BASE_CHAR* last_run = nullptr;
  int last_offset = 0;
  int last_line_top = 0;
};

/// One font of a .doc font table: its face and what the file says of it.
struct _W_FFN {
  Ref<_STRING> name;
  uint8_t prq = 0;  // pitch request
  uint8_t fTrueType = 0;
  uint8_t ff = 0;  // family
  int16_t wWeight = 0;
  uint8_t chs = 0;  // character set
  uint8_t panose[10] = {};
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
  /// The descriptor of a cell that neither it nor its row gives one: every value its default.
  _W_TC* DefaultTc() const { return default_tc_.get(); }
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

  // Lists by list id, overrides by their 1-based `ilfo`.
  void AddList(_W_LIST_SHEET* list) { lists_->AddItem(list); }
  _W_LIST_SHEET* ListAt(int lsid) const { return static_cast<_W_LIST_SHEET*>(lists_->FindItem(lsid)); }
  void AddLfo(_W_LIST_LFO* lfo) { lfos_->AddItem(lfo); }
  _W_LIST_LFO* LfoAt(int ilfo) const { return static_cast<_W_LIST_LFO*>(lfos_->FindItem(ilfo)); }
  /// The override a paragraph's properties name, with its list looked up; none when not listed.
  _W_LIST_LFO* ListOf(const _W_PARA_STYLE* props) const;

  // Sections in document order.
  void AddSection(Ref<_W_SEC_SHEET> section, int* err) { sections_.Add(std::move(section), err); }
  int SectionCount() const { return sections_.Size(); }
  _W_SEC_SHEET* SectionAt(int i) const {
    return i >= 0 && i < sections_.Size() ? sections_[i].get() : nullptr;
  }
  /// The section whose CP range holds `cp`; binary search over the ordered sections.
  _W_SEC_SHEET* SectionOfCp(int cp) const;

  // Document settings and the position-keyed registries.
  _W_DOP* Dop() const { return dop_.get(); }
  int AddDttm(_W_DTTM* dttm, int* err) { return dttm_->AddItem(dttm, err); }
  _W_DTTM* DttmAt(int index) const { return static_cast<_W_DTTM*>(dttm_->ItemAt(index)); }
  WNoteTable& Footnotes() { return footnotes_; }
  WNoteTable& Endnotes() { return endnotes_; }
  WCommentTable& Comments() { return comments_; }
  _W_BOOKMARK* Bookmarks() const { return bookmarks_.get(); }
  WBookmarkNames& BookmarkNames() { return bookmark_names_; }
  WTextBoxShapes& TextBoxShapes() { return text_box_shapes_; }
  void AddTextBox(_W_TXTBOX_INFO* info) { text_boxes_->AddItem(info); }
  _W_TXTBOX_INFO* TextBoxAt(int id) const { return static_cast<_W_TXTBOX_INFO*>(text_boxes_->FindItem(id)); }
  /// Laid-out drawings for search; a shape laid out again replaces its entry.
  void AddFindObject(_W_FIND_OBJINFO* info) { find_objects_->AddItem(info); }
  _W_FIND_OBJINFO* FindObjectInfo(int id) const {
    return static_cast<_W_FIND_OBJINFO*>(find_objects_->FindItem(id));
  }
  const _ID_HASH_LIST* FindObjects() const { return find_objects_.get(); }
  /// Keeps a picture that other records name by id (a picture bullet) under the next id, 0 first;
  /// an embedded drawing is kept as the picture it holds.
  void AddRsObject(_W_SPEC_DRAW_ITEM* object, int* err);
  /// The object kept under `id`; none when no such id was given.
  _W_SPEC_DRAW_ITEM* FindRsObject(int id) const;
  /// The stacking orders of the floating objects layout has placed: the smallest and the largest
  /// seen (both 0 until one is placed).
  void WidenZOrderRange(int z) {
    z_min_ = z_seen_ ? std::min(z_min_, z) : z;
    z_max_ = z_seen_ ? std::max(z_max_, z) : z;
    z_seen_ = true;
  }
  int ZOrderMin() const { return z_min_; }
  int ZOrderMax() const { return z_max_; }
  void AddNote(_W_Footnote_Item* note) { notes_->AddItem(note); }
  _W_Footnote_Item* NoteAt(int id) const { return static_cast<_W_Footnote_Item*>(notes_->FindItem(id)); }
  /// Endnote contents by id, apart from the footnotes: the two kinds number their ids alike.
  void AddEndnote(_W_Footnote_Item* note) { endnote_items_->AddItem(note); }
  _W_Footnote_Item* EndnoteAt(int id) const {
    return static_cast<_W_Footnote_Item*>(endnote_items_->FindItem(id));
  }

  // Font table of .doc files by font id.
  void AddFont(int id, _W_FFN font, int* err) { fonts_.Put(id, std::move(font), err); }
  void AddFont(int id, Ref<_STRING> name, int* err) {
    _W_FFN font;
    font.name = std::move(name);
    AddFont(id, std::move(font), err);
  }
  const _W_FFN* FontRecordAt(int id) const { return fonts_.Find(id); }
  _STRING* FontAt(int id) const {
    const _W_FFN* font = fonts_.Find(id);
    return font ? font->name.get() : nullptr;
  }
  /// The face a run's properties ask for in `script` (0 East Asian, 1 other, 2 symbol); none when
  /// the document names none, so that the default face applies.
  const _STRING* FaceName(const _W_CHAR_STYLE& props, int script) const;

  /// Properties of text that states none: defaults until a reader sets its own.
  _W_CHAR_STYLE* BaseCStyle() const { return base_char_.get(); }
  _W_PARA_STYLE* BasePStyle() const { return base_para_.get(); }
  void SetBaseStyles(Ref<_W_CHAR_STYLE> chars, Ref<_W_PARA_STYLE> paras);

  /// The last search hit, highlighted where its lines are drawn; `para` null for none.
  const WFindHit& FindHit() const { return find_hit_; }
  void SetFindHit(const WFindHit& hit) { find_hit_ = hit; }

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
  Ref<_W_TC> default_tc_;
  Owned<_HASH_LIST> chars_, paras_, tables_;
  Ref<_ID_HASH_LIST> styles_;
  Ref<_ID_HASH_LIST> lists_, lfos_;
  Array<Ref<_W_SEC_SHEET>> sections_;
  Owned<_W_DOP> dop_;
  Owned<_ARRAY_HASH_LIST> dttm_;
  WNoteTable footnotes_;
  WNoteTable endnotes_;
  WCommentTable comments_;
  Owned<_W_BOOKMARK> bookmarks_;
  WBookmarkNames bookmark_names_;
  WTextBoxShapes text_box_shapes_;
  Ref<_ID_HASH_LIST> text_boxes_, notes_, endnote_items_, find_objects_, rs_objects_;
  int32_t rs_next_id_ = 0;
  int32_t z_min_ = 0, z_max_ = 0;
  bool z_seen_ = false;
  HashMap<int32_t, _W_FFN> fonts_;
  Ref<_W_CHAR_STYLE> base_char_;
  Ref<_W_PARA_STYLE> base_para_;
  WFindHit find_hit_;
};

}  // namespace zq
