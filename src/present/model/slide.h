// Slides and masters of a presentation, read from .ppt files or PresentationML packages alike.
// A slide owns its shapes, its text master styles, its colour scheme and its header and footer
// settings; placeholder shapes of masters are kept apart as master draw styles, from which
// slide shapes inherit position and text style. Positions are in document units (1/600 inch).
#pragma once
#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "base/objects/object.h"
#include "base/platform/mutex.h"
#include "base/strings/string.h"
#include "drawing/model/draw_object.h"
#include "drawing/style/hyperlink.h"
#include "framework/viewer/pages.h"
#include "framework/viewer/styles.h"
#include "ooxml/viewer/theme.h"
#include "present/model/master_chain.h"
#include "present/model/timing.h"
#include "present/text/styles.h"
#include "present/text/text_box.h"

namespace zq {

/// The placeholder a shape stands for.
struct PPT_OeplaceAtom {
  int position = -1;         // .ppt placeholder position; PresentationML placeholder type
  int index = -1;            // PresentationML idx
  uint8_t placement = 0;     // .ppt placeholder id; PresentationML type on masters and layouts
  uint8_t master_index = 0;  // PresentationML idx on masters and layouts
  uint8_t size = 0;
};

/// The presentation data of a shape: its placeholder, extra text properties and click action.
/// The presentation readers give every shape of a slide this kind of client data.
class _PPT_CLIENT_DATA final : public _CLIENT_DATA {
 public:
  static Ref<_PPT_CLIENT_DATA> New(void* app, int* err) { return Make<_PPT_CLIENT_DATA>(app, err); }
  void Construct(int*) { text_props9.SetApp(app()); }

  const PPT_OeplaceAtom* Placeholder() const { return has_placeholder ? &placeholder : nullptr; }
  void SetPlaceholder(const PPT_OeplaceAtom& atom) {
    placeholder = atom;
    has_placeholder = true;
  }

  PPT_OeplaceAtom placeholder;
  bool has_placeholder = false;
  Array<uint8_t> text_props9;  // bytes of a .ppt extra text-properties record
  Ref<_MS_Hyperlink> hyperlink;
};

/// Something placed on a slide, with its rectangle in document units.
class _PPT_DRAW_ITEM : public _REF_CLASS {
 public:
  enum Kind { kBase = 0, kShape = 1, kMasterStyle = 2 };
  virtual int Type() const { return kBase; }
  virtual int ZOrder() const { return 0; }
  virtual bool IsTextbox() const { return false; }
  /// Places the wrapped object into the box (document units) and keeps the box.
  void SetSize(_VIEWER* viewer, int x, int y, int w, int h, int* err);
  /// The wrapped drawing object.
  _DRAW_BASE* Object() const { return object_.get(); }
  /// The wrapped object's text box when it is a shape with one.
  _PPT_TxBx* Txbox() const;

  int left = 0, top = 0, width = 0, height = 0;

 protected:
  void Construct(_DRAW_BASE* object, int*) { object_ = Ref<_DRAW_BASE>(object); }
  void destruct() override { object_.reset(); }
  Ref<_DRAW_BASE> object_;
};

/// One shape of a slide.
class _PPT_DRAW final : public _PPT_DRAW_ITEM {
 public:
  static Ref<_PPT_DRAW> New(void* app, _DRAW_BASE* object, int* err) {
    return Make<_PPT_DRAW>(app, err, object);
  }
  void Construct(_DRAW_BASE* object, int* err) { _PPT_DRAW_ITEM::Construct(object, err); }
  int Type() const override { return kShape; }
  /// The drawing order the shape reader gave the object.
  int ZOrder() const override { return object_ ? object_->order : 0; }
  /// A shape whose text box holds at least one character.
  bool IsTextbox() const override;
};

/// One placeholder shape of a master.
class _PPT_DRAW_STYLE final : public _PPT_DRAW_ITEM {
 public:
  static Ref<_PPT_DRAW_STYLE> New(void* app, _DRAW_BASE* object, int* err) {
    return Make<_PPT_DRAW_STYLE>(app, err, object);
  }
  void Construct(_DRAW_BASE* object, int* err) { _PPT_DRAW_ITEM::Construct(object, err); }
  int Type() const override { return kMasterStyle; }
  const PPT_OeplaceAtom* Placeholder() const;
  /// The text master style of the wrapped shape's text box.
  _PPT_STYLE* Style() const;
  /// Gives the wrapped shape's text box that style (none is ignored).
  void UpdateStyle(_PPT_STYLE* style);
};

/// Shapes in drawing order: those without an order in reading order, the others sorted.
class _PPT_DRAW_ARRAY final {
 public:
  void SetApp(void* app) { items_.SetApp(app); }
  void Add(_PPT_DRAW_ITEM* item, int* err);
  int Count() const { return items_.Size(); }
  _PPT_DRAW_ITEM* At(int i) const { return i >= 0 && i < items_.Size() ? items_[i].get() : nullptr; }
  void Clear() { items_.Free(); }

 private:
  Array<Ref<_PPT_DRAW_ITEM>> items_;
};

/// Header and footer settings of a slide or of the document.
class _PPT_HdFooters final : public _REF_CLASS {
 public:
  enum Flag : uint32_t {
    kDate = 0x1,
    kToday = 0x2,
    kUserDate = 0x4,
    kSlideNumber = 0x8,
    kHeader = 0x10,
    kFooter = 0x20
  };
  enum Text { kDateText = 0, kHeaderText = 1, kFooterText = 2 };
  static constexpr uint32_t kNotSet = 0xFFFFFFFFu;
  static Ref<_PPT_HdFooters> New(void* app, int* err) { return Make<_PPT_HdFooters>(app, err); }

  /// 2 for today's date, 1 for a date the user typed, else 0.
  int DateType() const { return flags & kToday ? 2 : flags & kUserDate ? 1 : 0; }
  _STRING* Text(int kind) const { return kind >= 0 && kind < 3 ? texts[kind].get() : nullptr; }

  int format_id = 0;
  uint32_t flags = kDate | kFooter;
  Ref<_STRING> texts[3];

 private:
  void destruct() override {
    for (auto& t : texts) t.reset();
  }
};

/// The list entry that introduced a slide in a .ppt file.
class _SlidePersistAtom final : public _REF_CLASS {
 public:
  static Ref<_SlidePersistAtom> New(void* app, int* err) { return Make<_SlidePersistAtom>(app, err); }
  /// Reads the 20-byte entry: persist reference, flags, text count, slide id; status 256 when
  /// shorter.
  void Read(std::span<const uint8_t> record, int* err);
  uint32_t persist_ref = 0;
  uint32_t flags = 0;
  int text_count = 0;
  int slide_id = -1;
};

/// Slide-show transition settings of a .ppt slide; kept, not interpreted.
struct PptSlideShowInfo {
  int32_t slide_time = 0;
  int32_t sound_id = 0;
  uint16_t effect = 0;
  uint16_t flags = 0;
  uint8_t speed = 0;
};

/// A slide or master: one page object with its shapes and styles.
class _PPT_SLIDE : public _PAGE_STYLE {
 public:
  enum Kind { kSlideBase = 0, kMaster = 1, kPage = 2 };
  virtual int Type() const { return kSlideBase; }
  virtual void AddMasterDrawStyle(_PPT_DRAW_ITEM*, int*) {}
  virtual _PPT_DRAW_STYLE* FindMasterDrawStyle(int) const { return nullptr; }
  virtual _PPT_DRAW_STYLE* FindMasterDrawStyle(const PPT_OeplaceAtom*) const { return nullptr; }

  /// The 24-byte slide atom: layout, master id, notes id and flags; status 256 otherwise.
  void SetSlideInfo(std::span<const uint8_t> record, int* err);
  /// Eight colours in a 32-byte record; status 256 otherwise, the scheme unchanged.
  void AddColorScheme(std::span<const uint8_t> record, int* err);
  /// n from 8 to 12: the scheme becomes n + 1 unset entries; status 16 for another n.
  void Alloc_ColorScheme(int n, int* err);
  int SchemeCount() const { return scheme.Size(); }
  /// The scheme entry, or the unset colour outside the scheme.
  uint32_t SchemeColour(int index) const {
    return index >= 0 && index < scheme.Size() ? scheme[index] : ppt_colour::kUnset;
  }
  /// Transition settings: more than 12 bytes, else status 256.
  void SSSetSlideInfo(std::span<const uint8_t> record, int* err);
  /// The slide's own header and footer settings: format id and flags (4 bytes at least; a
  /// shorter atom is ignored), and texts of the three kinds.
  void AddHeadersFootersAtom(std::span<const uint8_t> record, int* err);
  void AddHeadersFootersString(int kind, std::span<const uint8_t> record, int* err);
  /// The slide's settings, completed from the document's where the slide did not set them;
  /// the document's when the slide has none.
  _PPT_HdFooters* HeaderFooter(_PPT_HdFooters* document);
  _PPT_HdFooters* OwnHeaderFooter() const { return headers_.get(); }

  /// Whether a shape with that client data is a master placeholder (date, number, footer...).
  static bool IsMasterStyle(const _CLIENT_DATA* data);
  /// Adds a top-level .ppt shape: placeholders go to the master draw styles, a background
  /// shape becomes the background, the rest joins the shapes. Its rectangle comes from the
  /// .ppt anchor in 576ths of an inch.
  void AddDrawItem(_VIEWER* viewer, _DRAW_BASE* object, int* err);
  /// The same for a PresentationML shape, placed at its own position.
  void AddDrawItem2(_VIEWER* viewer, _DRAW_BASE* object, int* err);
  /// Among the shapes with text, the topmost; the first wins a tie.
  _PPT_DRAW_ITEM* QueryFirstTextbox() const;

  /// Extra master text properties for the style of that text type, if the slide has it.
  void MasterStyle9Atom(int type, std::span<const uint8_t> record);

  /// Records the hit areas of a link found while drawing. Every drawing of the slide finds its
  /// links again, so a hyperlink already recorded, or one without a target, is not added;
  /// renderers may call this at the same time.
  void AddHyperlink(_MS_HLink* link, int* err);
  /// A hit rectangle of `link` found while drawing the slide. The slide keeps one area per link
  /// and each rectangle once, however often and on however many threads the slide is drawn.
  void AddLinkArea(_MS_Hyperlink* link, const HitRect& rect, int* err);
  bool IsHasHyperlink(const _MS_Hyperlink* link) const;
  /// The first recorded link whose areas meet the box, or null.
  _MS_HLink* Hyperlink(int x, int y, int w, int h) const;
  int HyperlinkCount() const;

  void SetBackgroundDraw(_PPT_DRAW_ITEM* item) { background_ = Ref<_PPT_DRAW_ITEM>(item); }
  _PPT_DRAW_ITEM* Background() const { return background_.get(); }
  const _PPT_DRAW_ARRAY& Shapes() const { return shapes_; }
  _PPT_STYLE_LIST* Styles() const { return styles_.get(); }
  _SlidePersistAtom* PersistAtom() const { return persist_.get(); }

  Array<uint32_t> scheme;
  /// The theme of an Open XML master (none on other pages, which take their master's).
  Ref<_Theme> theme;
  /// The slide's animation timing, kept as read.
  void setTiming(_A_Timing* tree) { timing = Ref<_A_Timing>(tree); }
  Ref<_A_Timing> timing;
  PptSlideShowInfo show_info;
  bool has_show_info = false;
  uint8_t read_complete = 0;
  int slide_id = -1;
  int instance = 0;
  int layout = -1;
  int master_id = -1;
  int notes_id = -1;
  uint32_t slide_flags = 0;

 protected:
  void Setup(_SlidePersistAtom* persist, int instance, int* err);
  void destruct() override;
  void AddPlaced(_DRAW_BASE* object, int left, int top, int width, int height, bool ppt, bool place,
                 _VIEWER* viewer, int* err);

  bool HasLinkLocked(const _MS_Hyperlink* link) const;

  _PPT_DRAW_ARRAY shapes_;
  Ref<_PPT_STYLE_LIST> styles_;
  mutable Mutex links_mutex_;
  Array<Ref<_MS_HLink>> links_;
  Ref<_PPT_DRAW_ITEM> background_;
  Ref<_PPT_HdFooters> headers_;
  Ref<_SlidePersistAtom> persist_;
};

/// An ordinary slide: one page of the viewer.
class _PPT_PAGE_SLIDE final : public _PPT_SLIDE {
 public:
  static Owned<_PPT_PAGE_SLIDE> New(void* app, _SlidePersistAtom* persist, int instance, int* err) {
    return Make<_PPT_PAGE_SLIDE>(app, err, persist, instance);
  }
  void Construct(_SlidePersistAtom* persist, int instance, int* err) { Setup(persist, instance, err); }
  int Type() const override { return kPage; }
};

/// A main master or a layout.
class _PPT_MASTER_SLIDE final : public _PPT_SLIDE {
 public:
  static Owned<_PPT_MASTER_SLIDE> New(void* app, _SlidePersistAtom* persist, int instance, int* err) {
    return Make<_PPT_MASTER_SLIDE>(app, err, persist, instance);
  }
  void Construct(_SlidePersistAtom* persist, int instance, int* err);
  int Type() const override { return kMaster; }

  void AddMasterDrawStyle(_PPT_DRAW_ITEM* item, int* err) override;
  /// The first placeholder of that placement id.
  _PPT_DRAW_STYLE* FindMasterDrawStyle(int id) const override;
  /// The best match for a PresentationML placeholder, by type and index.
  _PPT_DRAW_STYLE* FindMasterDrawStyle(const PPT_OeplaceAtom* asked) const override;
  /// Gives the title and body placeholders the title (key 1) and body (key 2) styles.
  void Update_Master_Styles();
  /// A further 32-byte colour scheme; status 256 for another length.
  void AddExtColorScheme(std::span<const uint8_t> record, int* err);
  int ExtSchemeCount() const { return ext_schemes_.Size() / 8; }
  const _PPT_DRAW_ARRAY& MasterDrawStyles() const { return draw_styles_; }

 private:
  void destruct() override;
  _PPT_DRAW_ARRAY draw_styles_;
  Array<uint32_t> ext_schemes_;
};

/// Text master style keys of .ppt files.
enum PptTextType : int {
  PPT_TEXT_TITLE = 0,
  PPT_TEXT_BODY = 1,
  PPT_TEXT_NOTES = 2,
  PPT_TEXT_OTHER = 4,
  PPT_TEXT_CENTRE_BODY = 5,
  PPT_TEXT_CENTRE_TITLE = 6,
  PPT_TEXT_HALF_BODY = 7,
  PPT_TEXT_QUARTER_BODY = 8,
};

/// The masters of a document by slide id, and the searches along their chains.
class PptMasterFinder {
 public:
  virtual ~PptMasterFinder() = default;
  virtual _PPT_SLIDE* Master(int id) const = 0;

  /// The master placeholder a .ppt slide shape with placeholder `id` inherits from, walking
  /// from the master `master_id`; subtitles fall back on the body, centred titles on the title.
  _PPT_DRAW_STYLE* FindMasterDrawItem(int master_id, int id) const;
  /// The text master style of a .ppt placeholder without one of its own (ids 13-18), or null:
  /// master placeholders first, then the masters' style lists, then `title` for centred
  /// titles and subtitles, else `document`'s style of the kind.
  _PPT_STYLE* FindTextStyle(int master_id, int id, _PPT_STYLE* title, const _PPT_STYLE_LIST* document) const;
  /// A master that follows another master is a layout; one that follows none (or itself) is a
  /// main master.
  bool IsLayout(const _PPT_SLIDE* master) const;

  /// Walks the chain of masters from the master `master_id` (layout, its master...) until
  /// `visit(master)` returns true; see `WalkMasterChain`.
  template <class Visit>
  _PPT_SLIDE* WalkMasters(int master_id, Visit visit, _PPT_SLIDE** last = nullptr) const;
};

template <class Visit>
_PPT_SLIDE* PptMasterFinder::WalkMasters(int master_id, Visit visit, _PPT_SLIDE** last) const {
  return WalkMasterChain<_PPT_SLIDE>(
      master_id, [this](int id) { return Master(id); }, [](_PPT_SLIDE* m) { return m->master_id; }, visit,
      last);
}

}  // namespace zq
