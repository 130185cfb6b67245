// The preset browser's model: geometry, sidebar, rows, search, selection and scrolling.
#include "browser/preset_browser.h"

#include <algorithm>
#include <unordered_map>

#include "platform/graphics/igraphics.h"
#include "presets/factory_presets.h"

namespace ostrel {

namespace {

using iplug::igraphics::IRECT;

// These heights serve both the count of what fits and the mapping from a point to an entry or row,
// so a change here moves both together.
constexpr float kEntryHeight = 22.f;
constexpr float kEntryTopInset = 6.f;
constexpr float kRowHeight = 34.f;

// Bytes above 127 pass through unchanged, so UTF-8 text stays intact but accented letters keep
// their case in a search.
unsigned char LowerAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

const FactoryPreset* Bank(int& count) {
  return FactoryPresets(count);
}

}  // namespace

// Reads the store directly and not through RescanStore, as there is no current preset to find
// again and no callback yet. The sidebar and rows stay empty until ShowBrowser builds them.
OstrelBrowser::OstrelBrowser(const IRECT& bounds) : IControl(bounds) {
  RescanUserPresets(store);
  SetHidden(true);
  MarkDirty(false);
}

// Any of these may be empty, since each is tested before it is called. The pick functions answer
// whether the preset loaded.
void OstrelBrowser::SetCallbacks(PickFunction pickFactoryRow, PickFunction pickUserRow,
                                 SaveFunction saveRequested, std::function<void()> changed,
                                 std::function<void()> rescanned) {
  pickFactoryRow_ = std::move(pickFactoryRow);
  pickUserRow_ = std::move(pickUserRow);
  saveRequested_ = std::move(saveRequested);
  changed_ = std::move(changed);
  rescanned_ = std::move(rescanned);
}

// ---- Geometry ----

IRECT OstrelBrowser::PanelRect() const {
  const IRECT& b = Bounds();
  // Bounds of 1000 by 700 give a panel of 846 by 602. Below the lower limits the panel stops
  // shrinking and can reach past the bounds.
  const float pw = std::clamp(b.W() - 154.f, 560.f, 846.f);
  const float ph = std::clamp(b.H() - 98.f, 340.f, 626.f);
  const float mid = (b.L + b.R) / 2.f;
  return IRECT(mid - pw / 2.f, b.T + 60.f, mid + pw / 2.f, b.T + 60.f + ph);
}
IRECT OstrelBrowser::PanelInterior() const {
  // Six units in: past the half-pixel snap of the panel's edge and inside its 10-unit corners.
  const IRECT p = PanelRect();
  return IRECT(p.L + 6.f, p.T + 6.f, p.R - 6.f, p.B - 6.f);
}
IRECT OstrelBrowser::HeaderRect() const {
  const IRECT p = PanelRect();
  return IRECT(p.L, p.T, p.R, p.T + 54.f);
}
IRECT OstrelBrowser::FooterRect() const {
  const IRECT p = PanelRect();
  return IRECT(p.L, p.B - 52.f, p.R, p.B);
}
// What the 54-unit header and the 52-unit footer leave over. The sidebar, the list and both hit
// tests are measured from here.
IRECT OstrelBrowser::BodyRect() const {
  const IRECT p = PanelRect();
  return IRECT(p.L, p.T + 54.f, p.R, p.B - 52.f);
}
IRECT OstrelBrowser::SidebarColumn() const {
  const IRECT b = BodyRect();
  return IRECT(b.L + 18.f, b.T, b.L + 186.f, b.B);
}
IRECT OstrelBrowser::ListColumn() const {
  const IRECT b = BodyRect();
  return IRECT(b.L + 192.f, b.T, b.R - 18.f, b.B);
}
// Index 0 is the rightmost button and any other value the one to its left, both 84 wide with 8
// between them.
IRECT OstrelBrowser::FooterButton(int index) const {
  const IRECT p = PanelRect();
  const float ft = FooterRect().T;
  return index == 0 ? IRECT(p.R - 102.f, ft + 13.f, p.R - 18.f, ft + 39.f)
                    : IRECT(p.R - 194.f, ft + 13.f, p.R - 110.f, ft + 39.f);
}
IRECT OstrelBrowser::StatusLineRect() const {
  const IRECT p = PanelRect();
  return IRECT(p.L + 18.f, FooterRect().T, p.R - 206.f, p.B);
}
// A 12-unit strip under the form's boxes, which end 39 units into the footer, so a status can show
// while the form is up.
IRECT OstrelBrowser::SaveStatusRect() const {
  const IRECT p = PanelRect();
  return IRECT(p.L + 18.f, FooterRect().T + 39.f, p.R - 206.f, p.B - 1.f);
}
IRECT OstrelBrowser::NameBox() const {
  const IRECT p = PanelRect();
  const float ft = FooterRect().T;
  return IRECT(p.L + 18.f, ft + 13.f, p.L + 208.f, ft + 39.f);
}
IRECT OstrelBrowser::DescriptionBox() const {
  const IRECT p = PanelRect();
  const float ft = FooterRect().T;
  return IRECT(p.L + 216.f, ft + 13.f, p.R - 416.f, ft + 39.f);
}
IRECT OstrelBrowser::TypeBox() const {
  const IRECT p = PanelRect();
  const float ft = FooterRect().T;
  return IRECT(p.R - 408.f, ft + 13.f, p.R - 324.f, ft + 39.f);
}
IRECT OstrelBrowser::FolderBox() const {
  const IRECT p = PanelRect();
  const float ft = FooterRect().T;
  return IRECT(p.R - 316.f, ft + 13.f, p.R - 204.f, ft + 39.f);
}
IRECT OstrelBrowser::SearchBox() const {
  const IRECT p = PanelRect();
  return IRECT(p.L + 110.f, p.T + 14.f, p.R - 48.f, p.T + 40.f);
}
IRECT OstrelBrowser::CloseBox() const {
  const IRECT p = PanelRect();
  return IRECT(p.R - 42.f, p.T + 14.f, p.R - 16.f, p.T + 40.f);
}
// Never below 1. The tallest panel, 626, leaves a body of 520: (520 - 12) / 22 gives 23 entries,
// and 520 / 34 gives 15 rows.
int OstrelBrowser::FittingEntries() const {
  return std::max(1, static_cast<int>((BodyRect().H() - 12.f) / kEntryHeight));
}
int OstrelBrowser::FittingRows() const {
  return std::max(1, static_cast<int>(BodyRect().H() / kRowHeight));
}
// The result is not checked against the sidebar's length: a point below the last entry gives an
// index past the end, which CountForEntry answers with 0.
int OstrelBrowser::EntryAt(float y) const {
  return sidebarScroll + static_cast<int>((y - BodyRect().T - kEntryTopInset) / kEntryHeight);
}
// May likewise lie past the last row; ActivateRow refuses such an index.
int OstrelBrowser::RowAt(float y) const {
  return listScroll + static_cast<int>((y - BodyRect().T) / kRowHeight);
}

// ---- Search ----

bool MatchesSearch(std::string_view text, std::string_view query) {
  // Needed as a case of its own: in an empty text std::search returns its end even for an empty
  // query, which would read as no match.
  if (query.empty()) return true;
  if (query.size() > text.size()) return false;
  const auto equal = [](char a, char b) {
    return LowerAscii(static_cast<unsigned char>(a)) == LowerAscii(static_cast<unsigned char>(b));
  };
  return std::search(text.begin(), text.end(), query.begin(), query.end(), equal) != text.end();
}

std::string OstrelBrowser::FactoryPresetLabel(int index) {
  int count = 0;
  const FactoryPreset* bank = Bank(count);
  if (index < 0 || index >= count) return std::string();
  return std::string(bank[index].category) + " / " + bank[index].name;
}

// ---- Sidebar and rows ----

void OstrelBrowser::RebuildSidebar() {
  int count = 0;
  const FactoryPreset* bank = Bank(count);
  const int32_t stored = static_cast<int32_t>(store.presets.size());
  sidebar.clear();
  // The first two positions are fixed: RebuildRows takes the tag of an unfiled preset from entry 1
  // and falls back to entry 0 when the selection is out of range.
  sidebar.push_back({SidebarAll, "ALL", count + stored});
  sidebar.push_back({SidebarMyPresets, "MY PRESETS", stored});
  for (const std::string& folder : store.folders) sidebar.push_back({SidebarUserFolder, folder, 0});
  firstCategoryEntry = static_cast<int32_t>(sidebar.size());
  std::string_view lastCategory;
  bool anyCategory = false;
  for (int i = 0; i < count; ++i) {
    // Compares with the previous record only, so the bank has to keep a category's presets
    // together to get one entry for it.
    if (anyCategory && lastCategory == bank[i].category) continue;
    sidebar.push_back({SidebarFactoryCategory, bank[i].category, 0});
    lastCategory = bank[i].category;
    anyCategory = true;
  }
  for (size_t e = static_cast<size_t>(firstCategoryEntry); e < sidebar.size(); ++e)
    sidebar[e].count =
        static_cast<int32_t>(std::count_if(bank, bank + count, [&](const FactoryPreset& f) {
          return sidebar[e].label == f.category;
        }));
  // Folders: one pass over the store, which keeps a folder's presets together, so the name is
  // looked up once a run of them.
  std::unordered_map<std::string_view, int32_t> perFolder;
  std::string_view runFolder;
  int32_t* runCount = nullptr;
  for (const UserPreset& u : store.presets) {
    // The map's keys are views of the store's own strings, and a pointer to a value in an
    // unordered_map survives later insertions, so `runCount` stays good for the whole run.
    if (runCount == nullptr || u.folder != runFolder) {
      runFolder = u.folder;
      runCount = &perFolder[runFolder];
    }
    ++*runCount;
  }
  // Folder entries sit between the two fixed ones and the first category. A folder without presets
  // is not in the map and keeps its 0.
  for (size_t e = 2; e < static_cast<size_t>(firstCategoryEntry); ++e)
    if (auto it = perFolder.find(sidebar[e].label); it != perFolder.end())
      sidebar[e].count = it->second;
}

// Lists what the selected entry covers or, while there is search text, every match in the whole
// library whatever entry is selected. Callers change the entry, search or store first, then call
// this.
void OstrelBrowser::RebuildRows() {
  RebuildSidebar();
  if (selectedEntry < 0 || selectedEntry >= static_cast<int32_t>(sidebar.size())) selectedEntry = 0;
  // A new list is a new selection: an armed delete would otherwise hit whatever row lands here.
  deleteArmed = false;
  // Rows are written over the last list's, whose strings keep their storage: a keystroke over a
  // large library allocates nothing once the list has been that long.
  size_t n = 0;
  const auto add = [this, &n](bool user, int32_t index, std::string_view tag, std::string_view name,
                              std::string_view description) {
    if (n == rows.size()) rows.emplace_back();
    BrowserRow& row = rows[n++];
    row.user = user;
    row.index = index;
    row.tag.assign(tag);
    row.name.assign(name);
    row.description.assign(description);
  };
  // Stays valid because nothing below changes the sidebar; RebuildSidebar has to run before this
  // line.
  const SidebarEntry& e = sidebar[static_cast<size_t>(selectedEntry)];
  const std::string& s = searchText;
  int count = 0;
  const FactoryPreset* bank = Bank(count);
  std::string haystack;
  if (!s.empty() || e.kind == SidebarAll || e.kind == SidebarFactoryCategory) {
    for (int i = 0; i < count; ++i) {
      const FactoryPreset& f = bank[i];
      if (s.empty() && e.kind == SidebarFactoryCategory && e.label != f.category) continue;
      if (!s.empty()) {
        // The fields are joined with spaces, so a query can run from the end of one into the next:
        // category "BASS" and name "Deep" match "bass deep".
        haystack.assign(f.category);
        haystack.append(" ").append(f.name).append(" ").append(f.description);
        if (!MatchesSearch(haystack, s)) continue;
      }
      add(false, i, f.category, f.name, f.description);
    }
  }
  if (!s.empty() || e.kind == SidebarAll || e.kind == SidebarMyPresets ||
      e.kind == SidebarUserFolder) {
    for (size_t j = 0; j < store.presets.size(); ++j) {
      const UserPreset& u = store.presets[j];
      if (!s.empty()) {
        haystack.assign(u.folder);
        haystack.append(" ")
            .append(u.category)
            .append(" ")
            .append(u.name)
            .append(" ")
            .append(u.description);
        if (!MatchesSearch(haystack, s)) continue;
      }
      if (s.empty() && e.kind == SidebarUserFolder && u.folder != e.label) continue;
      // The tag is the preset's category, else its folder, else the label of entry 1. All three
      // outlive the loop, so a reference is enough.
      const std::string& tag = !u.category.empty() ? u.category
                               : !u.folder.empty() ? u.folder
                                                   : sidebar[1].label;
      add(true, static_cast<int32_t>(j), tag, u.name, u.description);
    }
  }
  // A category also lists the user presets filed under the same word, after the factory ones. A
  // search skips this, having gone through the user presets above.
  if (s.empty() && e.kind == SidebarFactoryCategory) {
    for (size_t j = 0; j < store.presets.size(); ++j) {
      const UserPreset& u = store.presets[j];
      if (u.category.empty() || u.category != e.label) continue;
      add(true, static_cast<int32_t>(j), u.category, u.name, u.description);
    }
  }
  // Cuts off what remains of a longer previous list.
  rows.resize(n);
  const int32_t listed = static_cast<int32_t>(n);
  // Keeps the selection on a row: with 5 rows, 9 becomes 4 and -1 becomes 0. An empty list leaves
  // -1, which PressDelete and ActivateRow both refuse.
  if (selectedRow >= listed) selectedRow = listed - 1;
  if (selectedRow < 0 && listed > 0) selectedRow = 0;
  ClampListScroll();
}

void OstrelBrowser::SelectEntryForFactory(int index) {
  int count = 0;
  const FactoryPreset* bank = Bank(count);
  // The answer is a position in the sidebar, so the sidebar must match the store before the
  // search. Without a match the first entry stays selected.
  RebuildSidebar();
  selectedEntry = 0;
  if (index < 0 || index >= count) return;
  for (size_t i = 0; i < sidebar.size(); ++i)
    if (sidebar[i].kind == SidebarFactoryCategory && sidebar[i].label == bank[index].category) {
      selectedEntry = static_cast<int32_t>(i);
      return;
    }
}

// An empty folder means the top of "User" and selects the entry for all user presets, as that
// level has no entry of its own.
void OstrelBrowser::SelectEntryForFolder(std::string_view folder) {
  RebuildSidebar();
  selectedEntry = 0;
  for (size_t i = 0; i < sidebar.size(); ++i) {
    const bool match = folder.empty()
                           ? sidebar[i].kind == SidebarMyPresets
                           : sidebar[i].kind == SidebarUserFolder && sidebar[i].label == folder;
    if (match) {
      selectedEntry = static_cast<int32_t>(i);
      return;
    }
  }
}

int32_t OstrelBrowser::CountForEntry(int entry) const {
  if (entry < 0 || entry >= static_cast<int>(sidebar.size())) return 0;
  return sidebar[static_cast<size_t>(entry)].count;
}

void OstrelBrowser::ClampListScroll() {
  const int v = FittingRows();
  // The inner max keeps the upper limit at 0 when everything fits; std::clamp requires it not to
  // be below the lower one.
  listScroll = std::clamp(listScroll, 0, std::max(0, static_cast<int>(rows.size()) - v));
}

void OstrelBrowser::ScrollToCurrent() {
  for (size_t i = 0; i < rows.size(); ++i) {
    const BrowserRow& row = rows[i];
    // A factory row counts as current only while no user preset is, because both kinds of row
    // number from 0 and their indices overlap.
    const bool current =
        row.user ? row.index == currentUser : currentUser < 0 && row.index == currentFactory;
    if (current) {
      selectedRow = static_cast<int32_t>(i);
      break;
    }
  }
  // Puts the row near the middle: with 15 rows fitting, row 40 gives 33. In a list of 50, row 48
  // would give 41 and is held at 35. If no row is current, the existing selection is used.
  listScroll = std::max(0, selectedRow - FittingRows() / 2);
  ClampListScroll();
}

// Indices do not survive a rescan, so the name and folder are copied out first and looked up
// afterwards; a preset that is gone leaves -1.
void OstrelBrowser::RescanStore() {
  std::string name, folder;
  const bool hadCurrent =
      currentUser >= 0 && currentUser < static_cast<int32_t>(store.presets.size());
  if (hadCurrent) {
    name = store.presets[static_cast<size_t>(currentUser)].name;
    folder = store.presets[static_cast<size_t>(currentUser)].folder;
  }
  RescanUserPresets(store);
  if (hadCurrent)
    currentUser = FindUserPreset(store, name, folder);
  else if (currentUser >= static_cast<int32_t>(store.presets.size()))
    currentUser = -1;
  // Called last, when the store and `currentUser` agree again, so the listener can look up its own
  // presets.
  if (rescanned_) rescanned_();
}

void OstrelBrowser::ShowBrowser(bool save) {
  // Comes first because everything below reads the store through `currentUser`, including the save
  // form.
  RescanStore();
  open = true;
  SetHidden(false);
  saveMode = save;
  searchText.clear();
  focus = save ? FocusName : FocusSearch;
  if (save) PrefillSaveForm();
  if (currentUser < 0)
    SelectEntryForFactory(currentFactory);
  else if (currentUser < static_cast<int32_t>(store.presets.size()))
    SelectEntryForFolder(store.presets[static_cast<size_t>(currentUser)].folder);
  else
    SelectEntryForFactory(currentFactory);
  // The entry is chosen before the rows are built from it, and scrolling needs the finished rows.
  RebuildRows();
  ScrollToCurrent();
  MarkDirty(false);
}

bool OstrelBrowser::ActivateRow(int row, bool close) {
  if (row < 0 || row >= static_cast<int>(rows.size())) return false;
  selectedRow = row;
  deleteArmed = false;
  // A copy, because the callback may lead to a rescan or a rebuild of the rows before `picked` is
  // last used.
  const BrowserRow picked = rows[static_cast<size_t>(row)];
  bool loaded = true;
  if (picked.user) {
    if (pickUserRow_) loaded = pickUserRow_(picked.index);
  } else if (pickFactoryRow_) {
    loaded = pickFactoryRow_(picked.index);
  }
  // Closes even when the preset did not load; the caller learns of that from the return value.
  if (close) CloseBrowser();
  RepaintPanel();
  return loaded;
}

// The marks, search text and selection are left alone; ShowBrowser clears the text and chooses the
// entry again on the next opening.
void OstrelBrowser::CloseBrowser() {
  open = false;
  saveMode = false;
  deleteArmed = false;
  SetHidden(true);
  MarkDirty(false);
}

void OstrelBrowser::RepaintPanel() {
  // While open only the panel's inside changes; its edge, its shadow and the dimmed editor around
  // it stay as they were painted.
  if (open && Graphics() != nullptr)
    Graphics()->MarkAreaDirty(PanelInterior());
  else
    MarkDirty(false);
}

void OstrelBrowser::ShowStatus(const char* text, int frames) {
  statusText = text;
  statusFrames = frames;
  RepaintPanel();
}

}  // namespace ostrel
