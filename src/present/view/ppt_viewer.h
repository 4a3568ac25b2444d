// The viewers of presentations: slides are their pages, masters a list of their own. Layout is
// no background job: each text box is laid out by the reader once it is whole, so the layout
// operations answer at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "drawing/viewer/ms_viewer.h"
#include "graphics/image/draw_item.h"
#include "present/model/slide.h"
#include "present/text/fonts.h"
#include "present/text/styles.h"
#include "present/text/text_host.h"

namespace zq {

/// The document atom: slide and notes sizes in master units (576 per inch) and the
/// presentation-wide flags.
struct PptDocInfo {
  static constexpr int kSize = 40;
  /// Reads a body of exactly 40 bytes; false otherwise.
  bool Read(std::span<const uint8_t> body);

  int32_t slide_width = 0;
  int32_t slide_height = 0;
  int32_t notes_width = 0;
  int32_t notes_height = 0;
  int32_t notes_master = 0;
  int32_t handout_master = 0;
  int16_t first_slide_number = 1;
  int16_t slide_size_kind = 0;
  uint8_t save_with_fonts = 0;
  uint8_t omit_title_place = 0;
  uint8_t right_to_left = 0;
  uint8_t show_comments = 0;
};

/// Record kinds of the containers that make a slide or a master.
enum PptContainerKind : int { PPT_CONTAINER_SLIDE = 1006, PPT_CONTAINER_MAIN_MASTER = 1016 };

/// The presentation both viewers share: slides as pages, masters, document text styles, header
/// and footer settings, the find block and the state one page image shares with its text
/// drawers. It reaches its viewer through `Viewer()`; the drawers, the search and the readers work
/// on it, whichever format the viewer shows.
class _MS_TEXT_STYLE;

class PptDeck : public PptMasterFinder, public PptTextHost {
 public:
  /// Pages without a document atom or slide size: 10 x 7.5 inches.
  static constexpr int kDefaultWidth = 6000;
  static constexpr int kDefaultHeight = 4500;
  /// Pixels kept beside a found text the view scrolls to.
  static constexpr int kFindMargin = 10;

  // ---- What the family viewers hand over

  /// Draws the shape's laid-out text in its rotated frame, to the end, inside this call.
  void DrawDeckText(_DRAW_Hcy* caller, _DC* dc, _TEXT_STYLE* style, _DRAW_ITEM* item, int x, int y, int w,
                    int h, int* err);
  bool DeckHasString(_DRAW_ITEM* item) const;
  /// No layout job: a turn steps a running search, whose results it reports in its flags.
  void DeckProgress(int* err);
  void DeckDrawer(_DC* dc, int* err);
  Ref<_DRAW_PROGRESS> DeckDrawProgress(int* err);
  void DeckFindProgress(int* err);
  int DeckFirstLine(int page, uint16_t* buffer, int size, int* err);
  static bool DeckFindFlag(int flag);
  /// A line is drawn only with its "line" bit (0x8) set.
  static bool DeckNullLine(_MS_LINE_STYLE* style);
  /// Only shapes carry a click link, in their client data; groups have none.
  static _MS_Hyperlink* DeckShapeLink(_DRAW_BASE* object);

  // ---- What the formats answer differently

  /// The colour table a page image installs on its device (each drawing its own).
  virtual Ref<_IndexColor> NewColourTable(int* err);
  /// Puts the scheme of `scheme` (the slide whose colours a page shows) into `table`.
  virtual void InstallScheme(_IndexColor* table, const _PPT_SLIDE* scheme);
  /// Whether the slide drawer lays out the master's date, footer and number placeholders for each
  /// slide (.ppt); Open XML slides carry their own.
  virtual bool DrawsMasterFooters() const { return true; }

  // ---- What the text code asks

  bool PairsVerticalDigits() override { return true; }
  int PageNumber(_DC* dc) override;
  const PptFindBlock* FindBlock() override { return found_page_ > 0 ? &find_block_ : nullptr; }
  const _STRING* FontName(int id) override;
  bool HasBulletPicture(int id) override;
  bool DrawBulletPicture(_DC* dc, int id, int x, int y, int w, int h, int* err) override;
  void AddLinkArea(_DRAW_Hcy* drawer, _MS_Hyperlink* link, int left, int top, int right, int bottom,
                   int* err) override;

  // ---- Search

  /// The found text `block`, in the text of shape `item` on `page` whose drawing the slide places
  /// at (x, y), becomes the highlight; the found page becomes the current page and is drawn again.
  void SetFindBlock(int page, _DRAW_ITEM* item, int x, int y, const PptFindBlock& block);
  void CleanDeckFindBlock();
  int FoundPage() const { return found_page_; }
  /// Where the found text lies on its page, in document units, as drawn without the shape's
  /// turn; all -1 without a found text or when it is not laid out.
  const HitRect& FoundRect() const { return found_rect_; }

  // ---- Slides

  /// Makes the slide or master of a container of `kind` listed by `atom`: none without an atom
  /// or for another kind (status 0). A page slide is numbered, sized and added as the next page;
  /// the host hears a count one short of the pages until reading ends.
  _PPT_SLIDE* CreateSlide(_SlidePersistAtom* atom, bool master, int kind, int instance, int* err);
  void CalcPageSize(_PPT_SLIDE* slide) const;
  _PPT_SLIDE* Master(int id) const override { return FindMaster(id); }
  _PPT_SLIDE* FindMaster(int id) const;
  int MasterCount() const { return masters_.Size(); }
  _PPT_SLIDE* MasterAt(int i) const { return i >= 0 && i < masters_.Size() ? masters_[i].get() : nullptr; }
  /// The slide with that page number (counted from the first slide number).
  _PPT_SLIDE* Slide(int page);
  /// Header and footer placeholders are hidden on the first slide when the document says so.
  bool IsHideTitleSlide(int page) const;
  /// The master of the slide drawn last (none before any slide is drawn).
  void SetCurrentMaster(_PPT_SLIDE* master) { current_master_.store(master, std::memory_order_relaxed); }
  _PPT_SLIDE* CurrentMaster() const { return current_master_.load(std::memory_order_relaxed); }
  /// Pages of that size (document units) from now on.
  void SetPageSize(int width, int height) {
    page_width_ = width;
    page_height_ = height;
  }

  // ---- Fonts and picture bullets

  /// Picture bullets are numbered by a record instance, which has 12 bits.
  static constexpr int kMaxBulletPicture = 0xFFF;

  /// The fonts the document names, by id.
  _PPT_FontEntityList* Fonts() const { return fonts_.get(); }
  /// A font record for font `id`. A damaged record is dropped: text falls back on the default
  /// face, so only a shortage of memory is reported.
  void AddFontEntity(int id, std::span<const uint8_t> body, int* err);
  /// A picture bullet of index `index`: a picture-kind byte, a reserved byte, then a picture
  /// record, decoded at once. A picture that cannot be decoded is dropped (the paragraph then
  /// shows its character bullet); only a shortage of memory is reported. Picture bullets are
  /// part of the document container, so they are all in place before the first slide is read
  /// or drawn.
  void AddBulletPicture(int index, std::span<const uint8_t> body, int* err);

  // ---- Document values

  /// The document atom; status 256 for a body that is not 40 bytes (the previous one stays).
  void SetDocumentInfo(std::span<const uint8_t> body, int* err);
  const PptDocInfo* DocInfo() const { return has_info_ ? &info_ : nullptr; }
  /// The default language of the text special-info atom.
  void SetTxSpecialInfoAtom(std::span<const uint8_t> body, int* err);
  /// The centred, bullet-free title style derived once from the body style's first level.
  void MakeTitleStyle(_PPT_STYLE* body, int* err);
  _PPT_STYLE* TitleStyle() const { return title_style_.get(); }
  _PPT_STYLE_LIST* DocumentStyles() const { return styles_.get(); }
  int FirstSlideNumber() const { return first_slide_number_; }
  int DefaultLanguage() const { return default_language_; }

  /// Which pages a document's header and footer settings are for.
  enum HeadersKind : int { kSlideHeaders = 3, kNotesHeaders = 4 };
  /// The document's header and footer settings of slides.
  _PPT_HdFooters* SlideHeaders() const { return slide_headers_.get(); }
  /// The settings of that kind; none for another kind.
  _PPT_HdFooters* Headers(int kind) const;
  /// The atom of the settings of that kind (format id and flags; shorter than 4 bytes ignored)
  /// and their texts of kinds 0-2; other kinds are ignored.
  void SetHeadersAtom(int kind, std::span<const uint8_t> body);
  void SetHeadersString(int kind, int text_kind, std::span<const uint8_t> body, int* err);
  /// Held for the whole re-layout and drawing of one master header or footer placeholder,
  /// whose text box every slide shares.
  Mutex& PlaceholderMutex() { return placeholder_mutex_; }

 protected:
  void DeckConstruct(void* app, int* err);
  void DeckClose();
  /// Draws `picture` into the box (document units); nothing for none or an empty box.
  void DrawPicture(_DC* dc, _IMG_DRAW_ITEM* picture, int x, int y, int w, int h, int* err);

 private:
  HitRect FindRect(int page, _DRAW_ITEM* item, int x, int y, const _PPT_TxBx* box, const PptFindBlock& block);

  Array<Owned<_PPT_SLIDE>> masters_;
  std::atomic<_PPT_SLIDE*> current_master_{nullptr};
  Ref<_PPT_STYLE_LIST> styles_;
  Ref<_PPT_STYLE> title_style_;
  Ref<_PPT_HdFooters> slide_headers_;
  Ref<_PPT_HdFooters> notes_headers_;
  Ref<_PPT_FontEntityList> fonts_;
  Array<Ref<_IMG_DRAW_ITEM>> bullet_pictures_;  // by index
  Mutex placeholder_mutex_;
  PptFindBlock find_block_;
  int found_page_ = -1;
  HitRect found_rect_{-1, -1, -1, -1};
  PptDocInfo info_;
  bool has_info_ = false;
  int page_width_ = kDefaultWidth;
  int page_height_ = kDefaultHeight;
  int first_slide_number_ = 1;
  int default_language_ = -1;
};

/// What a presentation viewer adds to its format's viewer base: the framework's hooks for
/// layout, text boxes, drawing and search go to the shared presentation. `Base` is `_MS_VIEWER`
/// or a class derived from it.
template <class Base>
class PptViewer : public Base, public PptDeck {
 public:
  void destruct() override {
    DeckClose();
    Base::destruct();
  }
  _MS_VIEWER* Viewer() override { return this; }
  PptTextHost* PresentationText() override { return this; }

  void DoProgress(int* err) override { DeckProgress(err); }
  void AlignStart(int* err) override { *err = ERR_OK; }
  void StopAligning(int* err) override { *err = ERR_OK; }
  bool HasString(_TEXT_STYLE*, _DRAW_ITEM* item) override { return DeckHasString(item); }
  void DrawTxtbox(_DRAW_Hcy* caller, _DC* dc, _TEXT_STYLE* style, _DRAW_ITEM* item, int x, int y, int w,
                  int h, int* err) override {
    DrawDeckText(caller, dc, style, item, x, y, w, h, err);
  }
  bool isRotateTxbx() override { return true; }
  /// Each slide drawing has its own colour table, scheme and background copy; link areas are
  /// added under the drawing mutex.
  bool DrawsFinishedPagesAtOnce() const override { return true; }
  bool RotatedShapeToggle() override { return true; }
  bool SupportFindFlag(int flag) override { return DeckFindFlag(flag); }
  void CreatDrawer(_DC* dc, int* err) override { DeckDrawer(dc, err); }
  Ref<_DRAW_PROGRESS> Create_DrawProgress(int* err) override { return DeckDrawProgress(err); }
  int CapturePageFirstLine(int page, uint16_t* buffer, int size, int* err) override {
    return DeckFirstLine(page, buffer, size, err);
  }
  bool IsNullLine(_MS_LINE_STYLE* style) override { return DeckNullLine(style); }
  _MS_Hyperlink* ShapeHyperlink(_DRAW_BASE* object) override { return DeckShapeLink(object); }
  void CreateFindProgress(int* err) override { DeckFindProgress(err); }
  void CleanFindBlock() override { CleanDeckFindBlock(); }
};

/// The viewer of PowerPoint 97-2003 presentations.
class _PPT_VIEWER final : public PptViewer<_MS_VIEWER> {
 public:
  static Ref<_PPT_VIEWER> New(void* app, int* err) { return Make<_PPT_VIEWER>(app, err); }
  void Construct(int* err) {
    MSConstruct(err);
    if (!*err) DeckConstruct(app(), err);
  }
  int ViewerType() override { return VIEWER_TYPE_PPT; }
};

}  // namespace zq
