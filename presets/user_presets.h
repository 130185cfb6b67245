// The user's preset files: the sorted store of them, its scan and lookups, the category words
// and the folders they live in. [ui-thread] everything here; nothing takes a lock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// One user preset file; texts are UTF-8.
struct UserPreset {
  std::string path;         // the folder path, "/" and the file name, as the scan built it
  std::string name;         // the file name without its last seven characters (".ostrel")
  std::string folder;       // empty at the top of "User", else the sub-folder's name
  std::string description;  // the description trailer, empty when none
  std::string category;     // the category trailer, empty when none
};

// What the scan found, sorted. An index into presets stays valid until the next rescan.
struct UserPresetStore {
  std::vector<UserPreset> presets;   // by folder, then name (top level first)
  std::vector<std::string> folders;  // the sub-folders of "User"
};

// The ten category words the save form offers, in their order. [any-thread] built once.
const std::vector<std::string>& UserCategories();

// The preset sort: bytes compared unsigned after mapping A..Z to lower case, a prefix first.
// Texts equal under that folding are ordered by their raw bytes, so names that differ only in
// case (which a Linux folder holds side by side) still sort the same way every time.
// Negative, zero or positive like strcmp.
int ComparePresetText(std::string_view a, std::string_view b);

// Appends the presets of one folder (and, with recurse, the names and presets of its
// sub-folders, one level only). Entries beginning with "." are skipped; a file is a preset when
// its name is longer than seven characters and ends with ".ostrel" in any case. An unreadable
// folder adds nothing.
void ScanPresetFolder(UserPresetStore& store, const std::string& folderPath,
                      const std::string& folderName, bool recurse);

// Empties the store, scans "<presets folder>/User" and sorts both lists.
void RescanUserPresets(UserPresetStore& store);

// Index of the first preset whose name and folder equal these bytes exactly, or -1.
int FindUserPreset(const UserPresetStore& store, std::string_view name, std::string_view folder);
// Index of the first preset whose name equals these bytes exactly, or -1 (so the top-level one
// when there is one).
int FindUserPresetByName(const UserPresetStore& store, std::string_view name);

// True when path may be written by a save: "<presets folder>/User/" then an optional folder
// and "/", then a name and ".ostrel". The folder and the name are not empty, hold no "/" and no
// control character (below 0x20, or 0x7F) and do not begin with "."; so a typed name never
// reaches outside "User" or deeper than one folder, and never makes a hidden file. On every
// system they also hold none of \ : * ? " < > |, do not end in "." or " " and are no Windows
// device name (CON, PRN, AUX, NUL, COM1..9, LPT1..9, with or without an extension).
bool IsUserPresetSavePath(std::string_view path);

// Creates the documents folder, the presets folder and its "User" folder where missing;
// failures pass silently.
void EnsurePresetFolders();

}  // namespace ostrel
