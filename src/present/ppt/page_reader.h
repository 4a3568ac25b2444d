// Reads the records of one .ppt container (the document, a master or a slide). Presentation
// records are handled here; the OfficeArt drawing records go to the shared walker, which calls
// back for the client data and client text box of each shape.
#pragma once

#include <cstdint>
#include <span>

#include "base/containers/array.h"
#include "drawing/records/drawobj_reader.h"
#include "present/model/slide.h"
#include "present/ppt/hyperlinks.h"
#include "present/view/ppt_viewer.h"

namespace zq {

enum PptRecord : int {
  PPT_RECORD_DOCUMENT_ATOM = 1001,
  PPT_RECORD_SLIDE_ATOM = 1007,
  PPT_RECORD_ENVIRONMENT = 1010,
  PPT_RECORD_SLIDE_PERSIST = 1011,
  PPT_RECORD_SLIDE_SHOW_INFO = 1017,
  PPT_RECORD_DRAWING_GROUP = 1035,
  PPT_RECORD_DRAWING = 1036,
  PPT_RECORD_LIST = 2000,
  PPT_RECORD_FONT_COLLECTION = 2005,
  PPT_RECORD_CONTAINER = 2006,
  PPT_RECORD_COLOUR_SCHEME = 2032,
  PPT_RECORD_BULLET_PICTURES = 2040,
  PPT_RECORD_BULLET_PICTURE = 2041,
  PPT_RECORD_PLACEHOLDER = 3011,
  PPT_RECORD_EXTRA_TEXT_PROPS = 4012,
  PPT_RECORD_OUTLINE_TEXT_REF = 3998,
  PPT_RECORD_TEXT_HEADER = 3999,
  PPT_RECORD_TEXT_CHARS = 4000,
  PPT_RECORD_TEXT_PROPS_IN_LIST = 4001,
  PPT_RECORD_TEXT_MASTER_STYLE = 4003,
  PPT_RECORD_TEXT_BYTES = 4008,
  PPT_RECORD_TEXT_SPECIAL_INFO = 4009,
  PPT_RECORD_TEXT_MASTER_STYLE9 = 4013,
  PPT_RECORD_FONT_ENTITY = 4023,
  PPT_RECORD_STRING = 4026,
  PPT_RECORD_KINSOKU = 4040,
  PPT_RECORD_HEADERS_FOOTERS = 4057,
  PPT_RECORD_HEADERS_FOOTERS_ATOM = 4058,
  PPT_RECORD_SLIDE_LIST = 4080,
  PPT_RECORD_PROG_TAGS = 5000,
  PPT_RECORD_PROG_BINARY_TAG = 5002,
  PPT_RECORD_BINARY_TAG_DATA = 5003,
};

/// One text of a slide list: its text type and characters, which shapes name by index.
struct PptListText {
  int type = -1;
  Ref<_STRING> text;
  Ref<_PPT_StyleTxProp> runs;
};

/// A slide or master listed by the document, with the container offset and the texts the list
/// holds for it.
struct PptListEntry {
  Ref<_SlidePersistAtom> atom;
  bool master = false;
  int64_t offset = -1;
  bool visited = false;  // taken for reading
  Array<PptListText> texts;
};

/// The slide and master lists of the document container, in file order.
class PptSlideLists {
 public:
  void SetApp(void* app) {
    app_ = app;
    entries_.SetApp(app);
  }
  /// A 20-byte entry of list `instance` (0 slides, 1 masters; notes are ignored). Status 256 for
  /// another length.
  void AddEntry(int instance, std::span<const uint8_t> body, int64_t (*offset_of)(void*, uint32_t),
                void* owner, int* err);
  /// Text type (exactly 4 bytes) and text (UTF-16 or one byte a character) of the current entry.
  void AddTextHeader(std::span<const uint8_t> body, int* err);
  void AddText(bool wide, std::span<const uint8_t> body, int* err);
  /// The runs of the current text; damaged runs are dropped, the text stays.
  void AddTextProps(std::span<const uint8_t> body, int* err);

  int Count() const { return entries_.Size(); }
  PptListEntry* At(int i) { return entries_.At(i); }

 private:
  void* app_ = nullptr;
  Array<PptListEntry> entries_;
  int current_ = -1;
};

/// Makes a string of a text record.
Ref<_STRING> PptTextString(void* app, bool wide, std::span<const uint8_t> body, int* err);

class _PPT_PAGE_READER final : public _DRAWOBJ_READER {
 public:
  static Owned<_PPT_PAGE_READER> New(void* app, int* err) { return Make<_PPT_PAGE_READER>(app, err); }
  void Construct(int* err);

  /// Starts a container: the viewer, the lists to fill (document container only), the slide
  /// being read (none for the document) and its list entry.
  void Begin(_PPT_VIEWER* viewer, PptSlideLists* lists, _PPT_SLIDE* slide, PptListEntry* entry,
             _DOC_READER* document, int* err);
  void End();
  _PPT_SLIDE* Slide() const { return slide_; }
  /// The document's external hyperlinks by id; none for an unknown id.
  _MS_Hyperlink* HyperlinkAt(int id) const { return links_.Find(id); }

  int64_t (*offset_of)(void*, uint32_t) = nullptr;
  void* offset_owner = nullptr;

  int64_t ParseRecordData(const _MS_RECORD& record, std::span<const uint8_t> data, int* err) override;
  void ClientAddDrawObject(_DRAW_BASE* object, int* err) override;
  Ref<_CLIENT_ANCHOR> ReadClientAnchor(std::span<const uint8_t> data, int* err) override;
  Ref<_CLIENT_DATA> ReadClientData(std::span<const uint8_t> data, int* err) override;
  Ref<_CLIENT_TEXTBOX> ReadClientTextbox(std::span<const uint8_t> data, int* err) override;
  _DRAW_BASE* FindMasterDrawItem(_CLIENT_DATA* data) override;
  /// A record of a slide, master or document container that claims more than the container
  /// holds is damage: reading ends with what was read before it.
  bool CutsOverlongRecords() const override { return false; }

 private:
  /// The text id given to shapes whose text is only in their client text box.
  static constexpr int kOwnTextId = 1;
  /// The instance of interactive records that act on a click (1 acts on the mouse passing over).
  static constexpr int kMouseClick = 0;
  /// Gives the shape, or each shape of a group, its text style and its master style.
  void GiveStyles(_DRAW_BASE* object, int* err);
  void GiveTextStyle(_DRAW_BASE* object, int* err);
  void GiveMasterTextStyle(_DRAW_BASE* object);
  /// A text master style record: of the document (no slide), or of the master being read.
  void AddMasterStyle(int key, std::span<const uint8_t> data, int* err);
  /// Containers of presentation records the walker enters.
  static bool IsEntered(int type);
  void Enter(const _MS_RECORD& record, int64_t length, int* err);
  /// The text master style of that key: the slide's own, its masters', then the document's.
  _PPT_STYLE* FindStyle(int key) const;
  /// The hyperlink id of an interactive-info container, or -1.
  static int InteractiveLink(std::span<const uint8_t> body);
  void ParseTextboxRecord(_PPT_TxBx* box, const _MS_RECORD& record, std::span<const uint8_t> body, int* err);

  _PPT_VIEWER* viewer_ = nullptr;
  PptSlideLists* lists_ = nullptr;
  _PPT_SLIDE* slide_ = nullptr;
  PptListEntry* entry_ = nullptr;
  _DOC_READER* document_ = nullptr;
  PptHyperlinks links_;
};

}  // namespace zq
