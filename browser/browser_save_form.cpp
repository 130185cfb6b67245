// The browser's save-as form, the DELETE button and the small text entry of its fields.
#include <algorithm>
#include <cstring>

#include "browser/preset_browser.h"
#include "core/settings.h"
#include "platform/os/files.h"
#include "platform/text/utf8.h"
#include "presets/factory_presets.h"

namespace ostrel {

namespace {

// Bytes after the first in a multi-byte UTF-8 character have the top bits 10: 0xA9 answers true,
// while the lead byte 0xC3 or an ASCII letter answers false.
bool IsContinuationByte(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// The valid UTF-8 of `text` without its control bytes; `spaceFor` lists bytes that become
// spaces.
std::string CleanText(std::string_view text, std::string_view spaceFor) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    // The decoder moves `pos` past what it read, so `bytes` is this character's exact source and
    // can be copied without encoding it again.
    const char32_t cp = iplug::DecodeUtf8(text, pos, iplug::Utf8Errors::Replace);
    const std::string_view bytes = text.substr(start, pos - start);
    // Damage also decodes to the replacement character. Comparing the source bytes keeps a U+FFFD
    // the text really contains.
    if (cp == iplug::kReplacementChar && bytes != "\xEF\xBF\xBD") continue;  // not UTF-8
    if (cp < 32) continue;
    if (cp < 128 && spaceFor.find(static_cast<char>(cp)) != std::string_view::npos)
      out.push_back(' ');
    else
      out.append(bytes);
  }
  return out;
}

// Cut to at most `limit` bytes without splitting a character (the text is valid UTF-8).
void CutAtCharacter(std::string& text, size_t limit) {
  // With a limit of 4 and the five bytes of "abcé", text[4] is the second byte of the é, so the
  // cut steps back to 3 and "abc" remains. Past this test, text[limit] is always in range.
  if (text.size() <= limit) return;
  size_t cut = limit;
  while (cut > 0 && IsContinuationByte(static_cast<unsigned char>(text[cut]))) --cut;
  text.resize(cut);
}

void TrimFront(std::string& text, std::string_view chars) {
  const size_t first = text.find_first_not_of(chars);
  // Text made of nothing but `chars` becomes empty, which is how a name of dots and spaces ends up
  // rejected as missing.
  text.erase(0, first == std::string::npos ? text.size() : first);
}

void TrimBack(std::string& text, std::string_view chars) {
  const size_t last = text.find_last_not_of(chars);
  text.resize(last == std::string::npos ? 0 : last + 1);
}

std::string UpperAscii(std::string_view word) {
  std::string out(word);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

// The order matters: leading dots go before the cut so they use none of the byte limit, and the
// end is trimmed after it because the cut can expose a space or dot. "../My:Take. " becomes ".. My
// Take. " and then "My Take". The result may be empty, so callers must check.
std::string SanitizePresetName(std::string_view text) {
  std::string name = CleanText(text, "/\\:*?\"<>|");
  // Leading dots too: a dot name would be saved but hidden from the scan, ".." would climb out.
  TrimFront(name, " .");
  CutAtCharacter(name, kPresetNameMaxBytes);
  TrimBack(name, " .");
  return name;
}

// No character is turned into a space here and dots survive at both ends, since a description
// never becomes part of a path.
std::string SanitizeDescription(std::string_view text) {
  std::string description = CleanText(text, {});
  TrimFront(description, " ");
  CutAtCharacter(description, kDescriptionMaxBytes);
  TrimBack(description, " ");
  return description;
}

void RemoveLastCharacter(std::string& text) {
  if (text.empty()) return;
  size_t start = text.size() - 1;
  // Steps back over at most three continuation bytes, the most a UTF-8 character can have.
  while (start > 0 && text.size() - start < 4 &&
         IsContinuationByte(static_cast<unsigned char>(text[start])))
    --start;
  // For "aé" (three bytes) the walk stops at index 1, whose lead byte announces two bytes; 1 + 2
  // is the size, so both go and "a" remains.
  const size_t length = iplug::Utf8SequenceLength(static_cast<unsigned char>(text[start]));
  // A sequence that runs to the end goes whole; anything else is a stray byte and goes alone.
  text.resize(start + length == text.size() ? start : text.size() - 1);
}

// Ignores ASCII case and accepts a final S missing or extra on either side, so "pad" finds a
// listed "PADS" and "pads" a listed "PAD". An empty answer means no category.
std::string MapToUserCategory(std::string_view word) {
  const std::string w = UpperAscii(word);
  for (const std::string& c : UserCategories())
    if (w == c || w + "S" == c || c + "S" == w) return c;
  if (w == "SCREAM" || w == "CLASSIC") return "LEAD";
  if (w == "WEIRD" || w == "RHYTHM") return "FX";
  return std::string();
}

// The sources rank user preset, then suggested name, then factory preset. It reads the store
// through `currentUser`, so a rescan has to come before it, as in ShowBrowser.
void OstrelBrowser::PrefillSaveForm() {
  int count = 0;
  const FactoryPreset* bank = FactoryPresets(count);
  const bool haveUser =
      currentUser >= 0 && currentUser < static_cast<int32_t>(store.presets.size());
  const bool haveFactory = currentFactory >= 0 && currentFactory < count;
  std::string name = "My Preset", category;
  if (haveUser) {
    name = store.presets[static_cast<size_t>(currentUser)].name;
    category = store.presets[static_cast<size_t>(currentUser)].category;
  } else if (!suggestedName.empty()) {
    // The part before the first dash is tried as the category: "Bass-Deep" offers "Bass". Without
    // a dash the whole name is tried.
    name = suggestedName;
    category =
        MapToUserCategory(std::string_view(suggestedName).substr(0, suggestedName.find('-')));
  } else if (haveFactory) {
    if (bank[currentFactory].name[0] != '\0') name = bank[currentFactory].name;
    category = MapToUserCategory(bank[currentFactory].category);
  }
  formName = name;
  formCategory = category;
  if (haveUser)
    formDescription = store.presets[static_cast<size_t>(currentUser)].description;
  else if (haveFactory)
    formDescription = bank[currentFactory].description;
  else
    formDescription.clear();
  formFolder = haveUser ? store.presets[static_cast<size_t>(currentUser)].folder : std::string();
  newFolderName.clear();
  // A fresh form must not inherit a confirmation given for an earlier one.
  overwriteArmed = false;
}

void OstrelBrowser::CycleCategory(int step) {
  const std::vector<std::string>& words = UserCategories();
  // One position more than there are words: position 0 is "no category", and word i - 1 sits at
  // position i. A category outside the list also counts as position 0.
  const int n = static_cast<int>(words.size()) + 1;
  int position = 0;
  for (int i = 1; i < n; ++i)
    if (words[static_cast<size_t>(i - 1)] == formCategory) position = i;
  // Adding n keeps the sum from going negative for a step of -1: with four words n is 5, and from
  // position 0 the step gives 4, the last word.
  const int next = (n + step + position) % n;
  formCategory = next == 0 ? std::string() : words[static_cast<size_t>(next - 1)];
  RepaintPanel();
}

void OstrelBrowser::CycleFolder(int step) {
  std::vector<std::string> cycle;
  // The cycle runs from the top of "User" (the empty string) through the stored folders to the
  // new-folder marker, then wraps. A folder no longer in the store is not found and counts as
  // position 0.
  cycle.push_back(std::string());
  cycle.insert(cycle.end(), store.folders.begin(), store.folders.end());
  cycle.push_back(std::string(NewFolderMarker));
  const int n = static_cast<int>(cycle.size());
  int position = 0;
  for (int i = 0; i < n; ++i)
    if (cycle[static_cast<size_t>(i)] == formFolder) {
      position = i;
      break;
    }
  formFolder = cycle[static_cast<size_t>((n + step + position) % n)];
  // Typing goes to the new-folder field as soon as the marker is reached, and back to the name on
  // leaving it.
  focus = formFolder == NewFolderMarker ? FocusNewFolder : FocusName;
  RepaintPanel();
}

// Validates, asks once before overwriting, then hands the save to the callback. Each early return
// leaves the form open with its text intact.
void OstrelBrowser::SubmitSaveForm() {
  const std::string name = SanitizePresetName(formName);
  if (name.empty()) {
    ShowStatus(kStatusNameItFirst, kCheckStatusFrames);
    return;
  }
  std::string folder = formFolder;
  if (formFolder == NewFolderMarker) {
    // The folder becomes a path component, so it goes through the same cleaning as the name, which
    // also removes any slash.
    folder = SanitizePresetName(newFolderName);
    if (folder.empty()) {
      ShowStatus(kStatusFolderNeedsName, kCheckStatusFrames);
      return;
    }
  }
  // The path is built whole and must name a file in "User" or one folder below it.
  const std::string presets = GetPresetsFolder();
  const std::string directory = presets + "/User" + (folder.empty() ? std::string() : "/" + folder);
  const std::string path = directory + "/" + name + ".ostrel";
  // With no presets folder the path would start at "/User", hence the test for an empty one.
  if (presets.empty() || !IsUserPresetSavePath(path) || !iplug::FitsFilePath(path.c_str())) {
    ShowStatus(kStatusCouldNotSave, kFailureStatusFrames);
    return;
  }
  // The question belongs to the (folder, name) it asked about; a file the store has not seen yet
  // counts as taken too.
  const bool taken =
      FindUserPreset(store, name, folder) >= 0 || iplug::PathExistsUtf8(path.c_str());
  // If "Pad" is taken, the first press asks and a second one saves. Changing the name to another
  // taken one in between asks again, because the pair no longer matches.
  const bool askedAboutThis = overwriteArmed && overwriteFolder == folder && overwriteName == name;
  if (taken && !askedAboutThis) {
    overwriteArmed = true;
    overwriteFolder = folder;
    overwriteName = name;
    ShowStatus(kStatusNameTaken, kNameTakenStatusFrames);
    return;
  }
  // Folders are created after the question is settled, so an unconfirmed overwrite leaves nothing
  // new on disk.
  EnsurePresetFolders();
  if (!folder.empty()) iplug::CreateFolderUtf8(directory.c_str());  // an existing folder is fine
  overwriteArmed = false;
  // These must be set before the callback: the answer can arrive inside it, and both RequestSave
  // and FinishSave read them.
  pendingName = name;
  pendingFolder = folder;
  saveMode = false;
  focus = FocusSearch;
  searchText.clear();
  // Shown before the callback, so that a result arriving inside it replaces this text and not the
  // other way round.
  ShowStatus(kStatusSaving, kSavingStatusFrames);
  if (saveRequested_)
    saveRequested_(path, name, SanitizeDescription(formDescription), formCategory);
  RepaintPanel();
}

// A failure leaves the store, the marks and the list as they were. Success rescans first, because
// the new file has no index until then.
void OstrelBrowser::FinishSave(bool ok) {
  if (!ok) {
    pendingName.clear();
    ShowStatus(kStatusCouldNotSave, kFailureStatusFrames);
    return;
  }
  RescanStore();
  currentUser = FindUserPreset(store, pendingName, pendingFolder);
  currentFactory = -1;
  SelectEntryForFolder(pendingFolder);
  RebuildRows();
  ScrollToCurrent();
  // Cleared after its last use; while it is non-empty the preset bar takes a result from the
  // plug-in as the answer to a save.
  pendingName.clear();
  ShowStatus(kStatusSaved, kShortStatusFrames);
  if (changed_) changed_();
  RepaintPanel();
}

// Two presses delete: the first arms, the second acts on the selected row. RebuildRows,
// ActivateRow and CloseBrowser disarm it.
void OstrelBrowser::PressDelete() {
  if (!deleteArmed) {
    deleteArmed = true;
    RepaintPanel();
    return;
  }
  if (selectedRow < 0 || selectedRow >= static_cast<int32_t>(rows.size()) ||
      !rows[static_cast<size_t>(selectedRow)].user)
    return;  // a factory row: stays armed, deletes nothing
  const int32_t index = rows[static_cast<size_t>(selectedRow)].index;
  if (index < 0 || index >= static_cast<int32_t>(store.presets.size())) return;
  // Disarmed before the removal, so a failed delete also needs two new presses.
  deleteArmed = false;
  if (!iplug::RemoveFileUtf8(store.presets[static_cast<size_t>(index)].path.c_str())) {
    ShowStatus(kStatusCouldNotDelete, kFailureStatusFrames);
    return;
  }
  // Only the current preset's own file loses the mark; any other keeps it through the rescan.
  if (index == currentUser) currentUser = -1;
  RescanStore();
  RebuildRows();
  ShowStatus(kStatusDeleted, kShortStatusFrames);
  if (changed_) changed_();
  RepaintPanel();
}

// Never null. The new-folder field counts while the marker is chosen; otherwise its keys fall back
// to the search text.
std::string* OstrelBrowser::FocusedField() {
  switch (focus) {
    case FocusName:
      return &formName;
    case FocusDescription:
      return &formDescription;
    case FocusNewFolder:
      return formFolder == NewFolderMarker ? &newFolderName : &searchText;
    case FocusSearch:
      break;
  }
  return &searchText;
}

void OstrelBrowser::EditText(const iplug::IKeyPress& key) {
  std::string* field = FocusedField();
  const bool search = field == &searchText;
  if (key.vk == iplug::kVK_BACK || key.vk == iplug::kVK_DELETE) {
    // Backspace and Delete act alike, since there is no caret: text is edited at its end.
    RemoveLastCharacter(*field);
    if (search) {
      listScroll = 0;
      RebuildRows();
    }
    RepaintPanel();
    return;
  }
  // Ctrl and Alt keys are commands, not text (AltGr, which types characters, is neither).
  if (key.ctrl || key.alt) return;
  // Bounded by the array, so text that fills it without a terminator is still read correctly.
  const size_t length = strnlen(key.text, sizeof key.text);
  if (length == 0 || static_cast<unsigned char>(key.text[0]) < 32) return;
  const size_t limit = field == &formDescription ? kDescriptionMaxBytes : kPresetNameMaxBytes;
  // Tested before appending, so one key may carry a field past the limit by a few bytes; the
  // sanitizers cut names and descriptions on submit.
  if (field->size() >= limit) return;
  field->append(key.text, length);
  if (search) {
    listScroll = 0;
    // A narrower search starts again at its first match.
    selectedRow = 0;
    RebuildRows();
  }
  RepaintPanel();
}

}  // namespace ostrel
