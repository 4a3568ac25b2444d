// Character and paragraph formatting of presentation text, and the text master styles of
// slides and masters. Every property carries a presence bit, so that a style can be laid over
// another property by property: a text box points at the master style of its kind and its runs
// hold only the differences.
//
// Colours are 32-bit words: 0xFE in the top byte marks a plain 0x00BBGGRR colour, a top byte
// below 0xFE (with 0 below it) a scheme entry, 0xFF no colour. Tab positions and the default
// tab are held in 1/1152 inch; margins and indents in 1/576 inch.
#pragma once
#include <cstdint>

#include "base/containers/array.h"
#include "base/io/byte_cursor.h"
#include "base/objects/object.h"
#include "drawing/style/hyperlink.h"
#include "framework/viewer/styles.h"

namespace zq {

class PptTextHost;

namespace ppt_colour {
constexpr uint32_t kUnset = 0xFF000000u;
/// A colour the Open XML viewer computes at drawing time: its number in the low 24 bits.
constexpr uint32_t kComputed = 0xFD000000u;
constexpr uint32_t Rgb(uint32_t bgr) { return 0xFE000000u | (bgr & 0xFFFFFFu); }
constexpr uint32_t Scheme(int index) { return static_cast<uint32_t>(index & 0xFF) << 24; }
constexpr bool IsScheme(uint32_t c) { return (c >> 24) < 0xFD; }
constexpr int SchemeIndex(uint32_t c) { return static_cast<int>(c >> 24); }
/// The device's form: 0x08000000 | index for a scheme entry, 0x04000000 | number for a computed
/// colour, the plain colour, -1 for none.
constexpr int ToDevice(uint32_t c) {
  return c == kUnset          ? -1
         : IsScheme(c)        ? static_cast<int>(0x08000000u | (c >> 24))
         : (c >> 24) == 0xFDu ? static_cast<int>(0x04000000u | (c & 0xFFFFFFu))
                              : static_cast<int>(c & 0xFFFFFFu);
}
/// An Open XML colour word (-1 none, 0x00BBGGRR, 0x08000000 | scheme index, 0x04000000 |
/// computed colour) in this model's form.
constexpr uint32_t FromOpenXml(int word) {
  const uint32_t w = static_cast<uint32_t>(word);
  return word == -1           ? kUnset
         : (w >> 24) == 0x08u ? Scheme(static_cast<int>(w & 0xFFu))
         : (w >> 24) == 0x04u ? kComputed | (w & 0xFFFFFFu)
                              : Rgb(w);
}
/// A colour word as a .ppt record stores it, in this model's form; `ok` is false for one that
/// names nothing (0xFF or an index beyond the scheme).
uint32_t FromRecord(uint32_t raw, bool* ok);
}  // namespace ppt_colour

/// Presence bits of a character style.
enum PptCharBits : uint32_t {
  PPT_CF_STYLE = 0x1,
  PPT_CF_FONT = 0x2,
  PPT_CF_SIZE = 0x4,
  PPT_CF_COLOUR = 0x8,
  PPT_CF_UNDERLINE_COLOUR = 0x10,
  PPT_CF_POSITION = 0x20,
  PPT_CF_ANSI_FONT = 0x40,
  PPT_CF_EA_FONT = 0x80,
  PPT_CF_SYMBOL_FONT = 0x100,
  PPT_CF_RUN_ID = 0x200,
  PPT_CF_SPACING = 0x400,
  PPT_CF_CAPS = 0x800,
  PPT_CF_UNDERLINE_KIND = 0x1000,
  PPT_CF_STRIKE_KIND = 0x2000,
  PPT_CF_LANGUAGE = 0x4000,
  PPT_CF_BOLD = 0x1000000,
  PPT_CF_ITALIC = 0x2000000,
  PPT_CF_UNDERLINE = 0x4000000,
  PPT_CF_GRADIENT = 0x10000000,
  PPT_CF_HYPERLINK = 0x20000000,
};

/// Style bits of a character style.
enum PptCharStyleBits : uint32_t {
  PPT_BOLD = 0x1,
  PPT_ITALIC = 0x2,
  PPT_UNDERLINE = 0x4,
  PPT_SHADOW = 0x10,
  PPT_EMBOSS = 0x200,
};

/// The character as drawn under a capitalisation kind: kind 2 (all capitals) draws the small
/// letters of the Latin alphabets as capitals; other kinds draw it unchanged.
constexpr uint16_t PptCapsChar(uint16_t ch, uint8_t caps) {
  if (caps != 2) return ch;
  if (ch >= 'a' && ch <= 'z') return static_cast<uint16_t>(ch - 32);
  if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return static_cast<uint16_t>(ch - 32);
  return ch;
}

class _PPT_CHAR_STYLE : public _CHAR_STYLE {
 public:
  static Ref<_PPT_CHAR_STYLE> New(void* app, int* err) { return Make<_PPT_CHAR_STYLE>(app, err); }

  /// Reads one .ppt character-property record at the cursor. A field that does not fit sets
  /// ERR_CORRUPT; what was read before it stays.
  void Parse(ByteCursor& in, int* err);
  /// Reads the extra character properties (the extra run id).
  void Style9Atom(ByteCursor& in);

  /// Lays every property present in `other` over this one.
  virtual void Merge(const _PPT_CHAR_STYLE* other);
  Ref<_PPT_CHAR_STYLE> Merge_Create(const _PPT_CHAR_STYLE* other, int* err);
  /// Copies every field; mode 1 halves and mode 2 quarters the size.
  virtual void CopyFrom(const _PPT_CHAR_STYLE* other, int mode);
  /// Back to the defaults, nothing present.
  virtual void Close();
  Ref<_CHAR_STYLE> Clone(int* err) override;
  void Set_Hyperlink(_MS_Hyperlink* link);
  /// Size, weight, slant, shift and colour for measuring (no device) or drawing on `dc`: the
  /// size `given` in document units, or with -1 the style's own, scaled by the font scale of
  /// `text` when there is one.
  void ToFontStyle(_VIEWER* viewer, _DC* dc, _FontStyle* font, _TEXT_STYLE* text, char latin, int* err,
                   int given) override;
  /// The face name of the first of the style's fonts that `host` knows, tried in the order the
  /// text asks for (`latin` text or other); none when it knows none of them.
  const _STRING* FaceName(PptTextHost* host, bool latin) const;

  /// The drawn size in document units; shifted text is drawn at 65 percent.
  int FontSize_UseIss() const {
    return static_cast<int>(position != 0 ? int64_t{size} * 650 / 12000 : size / 12);
  }
  bool Has(uint32_t bits) const { return (presence & bits) != 0; }
  /// The text colour on `dc`; -1 without a device or colour.
  virtual int Color(_DC* dc) const;
  /// The underline colour on `dc`, the text colour when it has none of its own.
  int UnderLineColor(_DC* dc) const;
  /// Whether glyphs are drawn in the text colour; when not, `Set_UserPalette` selects their
  /// fill on the device for a stretch in the box (x, y, w, h), and false means plain colour.
  virtual bool UseTextColor() const { return true; }
  virtual bool Set_UserPalette(_DC* /*dc*/, _VIEWER* /*viewer*/, int /*x*/, int /*y*/, int /*w*/, int /*h*/,
                               int* err) {
    *err = ERR_OK;
    return false;
  }

  uint32_t style_bits = 0;
  int font = -1;
  int size = 1000;  // hundredths of a point
  uint32_t colour = ppt_colour::Scheme(1);
  uint32_t underline_colour = ppt_colour::kUnset;
  int position = 0;  // baseline shift in percent
  int ansi_font = -1;
  int ea_font = -1;
  int symbol_font = -1;
  uint32_t run_id = 0;
  int spacing = 0;  // hundredths of a point
  uint8_t caps = 0;
  uint8_t underline_kind = 1;
  uint8_t strike_kind = 0;
  int language = -1;
  uint32_t presence = 0;
  uint8_t symbol_first = 0;  // tried before the other fonts; not a property
  Ref<_MS_Hyperlink> hyperlink;

 protected:
  template <class T>
  Ref<_CHAR_STYLE> CloneAs(int* err);
  /// Embossed .ppt text is drawn white over its grey relief; Open XML inner shadows keep the
  /// text colour.
  virtual bool EmbossesWhite() const { return true; }
  void destruct() override;
};

/// The character style of Open XML text, which may fill its glyphs with a gradient.
class _PPT_CHAR_STYLE_7 final : public _PPT_CHAR_STYLE {
 public:
  static Ref<_PPT_CHAR_STYLE_7> New(void* app, int* err) {
    auto style = Make<_PPT_CHAR_STYLE_7>(app, err);
    if (style) style->colour = ppt_colour::kUnset;
    return style;
  }
  void Merge(const _PPT_CHAR_STYLE* other) override;
  void CopyFrom(const _PPT_CHAR_STYLE* other, int mode) override;
  void Close() override;
  Ref<_CHAR_STYLE> Clone(int* err) override;
  /// Linked text takes the scheme's hyperlink colour.
  int Color(_DC* dc) const override;
  void SetGradientFill(_STYLE_ITEM* fill);
  bool UseTextColor() const override { return !gradient; }
  bool Set_UserPalette(_DC* dc, _VIEWER* viewer, int x, int y, int w, int h, int* err) override;

  Ref<_STYLE_ITEM> gradient;

 protected:
  bool EmbossesWhite() const override { return false; }

 private:
  void destruct() override;
};

/// Tab stops: position in the low 24 bits (1/1152 inch), kind in the top 8.
class _PPT_TABS final {
 public:
  static uint32_t Stop(int position, int kind) {
    return (static_cast<uint32_t>(position) & 0xFFFFFFu) | (static_cast<uint32_t>(kind & 0xFF) << 24);
  }
  static int Position(uint32_t stop) { return static_cast<int>(stop & 0xFFFFFFu); }
  static int Kind(uint32_t stop) { return static_cast<int>(stop >> 24); }

  /// A 16-bit count, then per stop a 16-bit position (1/576 inch) and a 16-bit kind; the old
  /// stops are dropped.
  void Parse(ByteCursor& in, int* err);
  void AddTabItem(int position, int kind, int* err) { stops.Add(Stop(position, kind), err); }
  void CopyFrom(const _PPT_TABS* other, int* err);
  void Close() { stops.Clear(); }
  /// This list becomes `a` and `b` merged in position order; at equal positions `b` wins.
  void MergeTabs(const _PPT_TABS* a, const _PPT_TABS* b, int* err);
  int Count() const { return stops.Size(); }
  void SetApp(void* app) {
    app_ = app;
    stops.SetApp(app);
  }

  Array<uint32_t> stops;

 private:
  void* app_ = nullptr;
};

class _PPT_PARA_STYLE final : public _PARA_STYLE {
 public:
  static Ref<_PPT_PARA_STYLE> New(void* app, int* err) { return Make<_PPT_PARA_STYLE>(app, err); }
  void Construct(int*) { tabs.SetApp(app()); }

  /// Reads one .ppt paragraph-property record. Every record, master levels included, keeps the
  /// file format's order of fields; `mode` is not used.
  void Parse(int mode, ByteCursor& in, int* err);
  /// Reads the extra paragraph properties (bullet picture and numbering).
  void Style9Atom(ByteCursor& in);
  /// Copies every field and the tab stops; mode 1 halves and mode 2 quarters the bullet size.
  void CopyFrom(const _PPT_PARA_STYLE* other, int* err, int mode);
  void Close();
  Ref<_PARA_STYLE> Clone(int* err) override;

  _PPT_TABS tabs;
  uint8_t has_bullet = 0;
  uint8_t bullet_has_font = 0;
  uint8_t bullet_has_colour = 0;
  uint8_t bullet_has_size = 0;
  uint8_t char_wrap = 0;
  uint8_t word_wrap = 0;
  uint8_t overflow = 0;
  uint8_t right_to_left = 0;  // the paragraph's reading order
  int bullet_font = -1;
  int bullet_size = 0;  // percent when positive; hundredths of a point with bit 31
  uint32_t bullet_colour = ppt_colour::Scheme(1);
  uint32_t bullet_char = 0;
  int margin_left_x = 0;  // Open XML
  int margin_right_x = 0;
  int indent_x = 0;
  int alignment = 0;  // 0 left, 1 centre, 2 right, 3 justify
  int line_spacing = 100;
  int space_before = 0;
  int space_after = 0;
  int default_tab = 0;  // 1/1152 inch
  int indent = -1;      // .ppt, 1/576 inch
  int margin_left = -1;
  uint32_t break_flags = 5;
  int bullet_picture = -1;
  uint32_t has_numbering = 0;
  uint32_t numbering_scheme = 3;
  uint32_t numbering_start = 1;
};

/// One outline level of a text master style.
class _PPT_STYLE_LEVEL final : public _REF_CLASS {
 public:
  /// `open_xml` makes its character style the Open XML kind.
  static Ref<_PPT_STYLE_LEVEL> New(void* app, int level, bool open_xml, int* err);
  void Construct(int level, bool open_xml, int* err);

  /// Paragraph record, then character record.
  void Parse(int mode, ByteCursor& in, int* err);
  void MasterStyle9Atom(ByteCursor& in);
  void CopyFrom(const _PPT_STYLE_LEVEL* other, int* err, int mode);

  int level = 0;
  Ref<_PPT_PARA_STYLE> para;
  Ref<_PPT_CHAR_STYLE> chars;

 private:
  void destruct() override;
};

/// A text master style: its outline levels by number and an optional default level.
class _PPT_STYLE final : public _REF_CLASS {
 public:
  static constexpr int kMaxLevels = 9;
  static Ref<_PPT_STYLE> New(void* app, int key, int* err) { return Make<_PPT_STYLE>(app, err, key); }
  void Construct(int key, int*) { key_ = key; }

  int Key() const { return key_; }
  /// The style's key in a list (Open XML styles get theirs from the element they came from).
  void SetKey(int key) { key_ = key; }
  /// The level with that number; none outside 0-8 or when not set.
  _PPT_STYLE_LEVEL* Level(int number) const {
    return number >= 0 && number < kMaxLevels ? levels_[number].get() : nullptr;
  }
  /// Puts a level in its slot; levels outside 0-8 are refused.
  bool SetLevel(_PPT_STYLE_LEVEL* level);
  void SetDefault(_PPT_STYLE_LEVEL* level) { default_ = Ref<_PPT_STYLE_LEVEL>(level); }
  _PPT_STYLE_LEVEL* Default() const { return default_.get(); }

  /// Reads a .ppt text master style record; each level starts from the level before it (keys
  /// 0-4) and from `parent`'s level of the same number.
  void Parse(const _PPT_STYLE* parent, ByteCursor& in, int* err);
  /// Applies the extra master text properties to levels 0, 1, ...
  void MasterStyle9Atom(ByteCursor& in);

 private:
  void destruct() override;
  int key_ = 0;
  Ref<_PPT_STYLE_LEVEL> levels_[kMaxLevels];
  Ref<_PPT_STYLE_LEVEL> default_;
};

/// The text master styles of one slide, master or document, by key.
class _PPT_STYLE_LIST final : public _REF_CLASS {
 public:
  static Ref<_PPT_STYLE_LIST> New(void* app, int* err) { return Make<_PPT_STYLE_LIST>(app, err); }
  void Construct(int*) { styles_.SetApp(app()); }

  _PPT_STYLE* Find(int key) const;
  /// Adds or replaces the style of its key.
  void Put(_PPT_STYLE* style, int* err);
  int Count() const { return styles_.Size(); }

  /// Reads a .ppt text master style record of that key. Centred body (5), half body (7) and
  /// quarter body (8) derive from body (1), centred title (6) from title (0): first from
  /// `parent`'s style, else from this list's. A style that does not read is dropped and the
  /// status stays 0; only a shortage of memory is reported.
  _PPT_STYLE* NewStyleItem(const _PPT_STYLE_LIST* parent, int key, ByteCursor& in, int* err);

 private:
  Array<Ref<_PPT_STYLE>> styles_;
};

}  // namespace zq
