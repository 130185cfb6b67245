// The modal preset browser: one control over the whole editor, hidden until the preset bar opens
// it to browse or to save. It lists the factory bank and its own store of user presets, searches
// them, hands the chosen row to the bar (it never loads anything itself), saves through the bar
// and deletes user preset files. [ui-thread] throughout; the store scan reads the disk there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/icontrol.h"
#include "presets/user_presets.h"

namespace ostrel {

enum SidebarKind : int32_t {
  SidebarAll = 0,
  SidebarFactoryCategory = 1,
  SidebarMyPresets = 2,
  SidebarUserFolder = 3
};

struct SidebarEntry {
  SidebarKind kind = SidebarAll;
  std::string label;
  int32_t count = 0;  // presets under the entry, counted when the sidebar is rebuilt
};

struct BrowserRow {
  bool user = false;
  int32_t index = -1;  // bank index of a factory row, store index of a user row
  std::string tag;
  std::string name;
  std::string description;
};

enum TextFocus : int32_t {
  FocusSearch = 0,
  FocusName = 1,
  FocusDescription = 2,
  FocusNewFolder = 3
};

// The folder selector's "New folder" entry: a byte below 32 first, so no typed name equals it.
inline constexpr std::string_view NewFolderMarker = "\x01NEW";
// Byte limits of the typed texts.
inline constexpr size_t kPresetNameMaxBytes = 64;
inline constexpr size_t kDescriptionMaxBytes = 120;

// Status texts and how many painted frames each shows.
inline constexpr const char* kStatusNameItFirst = "NAME IT FIRST";
inline constexpr const char* kStatusFolderNeedsName = "FOLDER NEEDS A NAME";
inline constexpr const char* kStatusNameTaken = "NAME TAKEN \xC2\xB7 SAVE AGAIN TO REPLACE";
inline constexpr const char* kStatusSaving = "SAVING";
inline constexpr const char* kStatusSaved = "SAVED";
inline constexpr const char* kStatusCouldNotSave = "COULD NOT SAVE";
inline constexpr const char* kStatusDeleted = "DELETED";
inline constexpr const char* kStatusCouldNotDelete = "COULD NOT DELETE";
inline constexpr const char* kStatusCouldNotLoad = "COULD NOT LOAD";
inline constexpr int kShortStatusFrames = 70;
inline constexpr int kCheckStatusFrames = 90;
inline constexpr int kFailureStatusFrames = 160;
inline constexpr int kSavingStatusFrames = 200;
inline constexpr int kNameTakenStatusFrames = 240;

// Preset and folder names: / \ : * ? " < > | become spaces, control bytes and bytes that are
// no valid UTF-8 are dropped, leading spaces and dots go (so no name hides itself or climbs out
// of its folder), the text is cut to 64 bytes at a character boundary, then trailing spaces and
// dots go.
std::string SanitizePresetName(std::string_view text);
// Descriptions: control and invalid bytes dropped, spaces trimmed, cut to 120 bytes at a
// character boundary.
std::string SanitizeDescription(std::string_view text);
// One of the ten user category words the word stands for, or the empty text.
std::string MapToUserCategory(std::string_view word);
// ASCII-case-insensitive substring test; an empty query matches everything.
bool MatchesSearch(std::string_view text, std::string_view query);
// The text without its last character (a whole UTF-8 sequence; a stray byte alone).
void RemoveLastCharacter(std::string& text);

class OstrelBrowser : public iplug::igraphics::IControl {
 public:
  // Answers false when the row's preset could not be loaded.
  using PickFunction = std::function<bool(int32_t)>;
  using SaveFunction =
      std::function<void(const std::string& path, const std::string& name,
                         const std::string& description, const std::string& category)>;

  explicit OstrelBrowser(const iplug::igraphics::IRECT& bounds);

  // pickFactoryRow and pickUserRow: a row was chosen; saveRequested: the form asks for a save;
  // changed: a save or delete finished; rescanned: the store was renumbered.
  void SetCallbacks(PickFunction pickFactoryRow, PickFunction pickUserRow,
                    SaveFunction saveRequested, std::function<void()> changed,
                    std::function<void()> rescanned);

  // ---- Model ----
  void ShowBrowser(bool save);
  void CloseBrowser();
  // Rescans the store and finds the current user preset again by its name and folder.
  void RescanStore();
  static std::string FactoryPresetLabel(int index);
  // The entries and their counts, from the store as it is now.
  void RebuildSidebar();
  void RebuildRows();
  void SelectEntryForFactory(int index);
  void SelectEntryForFolder(std::string_view folder);
  int32_t CountForEntry(int entry) const;
  void ClampListScroll();
  void ScrollToCurrent();
  // Picks the row (and closes when asked); false when there is no such row or its preset did
  // not load.
  bool ActivateRow(int row, bool close);
  void ShowStatus(const char* text, int frames);
  // Asks for the panel to be painted again at the next frame (the whole control while hidden).
  void RepaintPanel();

  // ---- Save form and delete ----
  void PrefillSaveForm();
  void CycleCategory(int step);
  void CycleFolder(int step);
  void SubmitSaveForm();
  void FinishSave(bool ok);
  // The DELETE button: arms on the first press, deletes the selected user preset on the second.
  void PressDelete();
  // A key for the focused text field; true when it changed the field.
  void EditText(const iplug::IKeyPress& key);

  // ---- Geometry (derived from the bounds, nothing cached) ----
  iplug::igraphics::IRECT PanelRect() const;
  // The panel's inside, clear of its rounded corners and edge: every pixel painted opaque.
  iplug::igraphics::IRECT PanelInterior() const;
  iplug::igraphics::IRECT HeaderRect() const;
  iplug::igraphics::IRECT FooterRect() const;
  iplug::igraphics::IRECT BodyRect() const;
  iplug::igraphics::IRECT SidebarColumn() const;
  iplug::igraphics::IRECT ListColumn() const;
  iplug::igraphics::IRECT FooterButton(int index) const;
  iplug::igraphics::IRECT StatusLineRect() const;
  // Where the status reads in save mode: under the form's boxes.
  iplug::igraphics::IRECT SaveStatusRect() const;
  iplug::igraphics::IRECT NameBox() const;
  iplug::igraphics::IRECT DescriptionBox() const;
  iplug::igraphics::IRECT TypeBox() const;
  iplug::igraphics::IRECT FolderBox() const;
  iplug::igraphics::IRECT SearchBox() const;
  iplug::igraphics::IRECT CloseBox() const;
  int FittingEntries() const;
  int FittingRows() const;

  // ---- Events ----
  void PressAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void DragBy(float x, float y, float dx, float dy,
              const iplug::igraphics::MouseMods& mods) override;
  void DoubleClickAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void WheelAt(float x, float y, const iplug::igraphics::MouseMods& mods, float delta) override;
  // Every key while open, wherever the pointer is; none while hidden.
  bool AcceptKey(float x, float y, const iplug::IKeyPress& key) override;
  void HoverAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void Leave() override;
  void Paint(iplug::igraphics::IGraphics& g) override;
  // The panel's inside while open (nothing below it shows there).
  iplug::igraphics::IRECT OpaqueBounds() const override;

  // ---- State (read by the bar, the drawing and tests) ----
  UserPresetStore store;
  std::vector<SidebarEntry> sidebar;
  std::vector<BrowserRow> rows;
  bool open = false;
  bool saveMode = false;
  bool deleteArmed = false;
  int32_t selectedEntry = 0;
  int32_t sidebarScroll = 0;
  int32_t listScroll = 0;
  int32_t selectedRow = 0;
  int32_t firstCategoryEntry = 1;
  int32_t hoverRow = -1, hoverEntry = -1, hoverButton = -1;
  int32_t currentFactory = 0;
  int32_t currentUser = -1;
  int32_t statusFrames = 0;
  int32_t caretTick = 0;
  const char* statusText = "";
  TextFocus focus = FocusSearch;
  std::string searchText;
  std::string formName, formDescription, formFolder, newFolderName, formCategory;
  std::string pendingName, pendingFolder;
  std::string suggestedName;
  // The (folder, name) the last "NAME TAKEN" asked about; only that target is replaced unasked.
  bool overwriteArmed = false;
  std::string overwriteFolder, overwriteName;
  float dragX = -1000000.f, dragY = -1000000.f;

 private:
  // The sidebar entry or list row at a height (may lie past the end).
  int EntryAt(float y) const;
  int RowAt(float y) const;
  std::string* FocusedField();
  void TypeText(const iplug::IKeyPress& key);
  void MoveSelection(int step);
  void DrawBrowserHeader(iplug::igraphics::IGraphics& g, const iplug::igraphics::IColor& accent);
  void DrawSidebar(iplug::igraphics::IGraphics& g, const iplug::igraphics::IColor& accent);
  void DrawPresetList(iplug::igraphics::IGraphics& g, const iplug::igraphics::IColor& accent);
  void DrawBrowserFooter(iplug::igraphics::IGraphics& g, const iplug::igraphics::IColor& accent);
  void DrawSaveForm(iplug::igraphics::IGraphics& g, const iplug::igraphics::IColor& accent);
  void DrawFooterButton(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& r,
                        const char* label, const iplug::igraphics::IColor& color, bool primary,
                        bool hot, bool disabled);
  void DrawCaret(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& r,
                 std::string_view text, const iplug::igraphics::IColor& color, float size);

  PickFunction pickFactoryRow_, pickUserRow_;
  SaveFunction saveRequested_;
  std::function<void()> changed_, rescanned_;
};

}  // namespace ostrel
