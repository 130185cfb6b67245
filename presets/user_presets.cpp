// The user preset store: the scan of the "User" folder, the sort and the lookups.
#include "presets/user_presets.h"

#include <algorithm>

#include "core/settings.h"
#include "platform/os/files.h"
#include "platform/os/folder_listing.h"
#include "presets/preset_file.h"

namespace ostrel {

namespace {

// Fills a UserPresetStore from the preset files on disk, orders it, and answers lookups by index
// into it. RescanUserPresets empties the store, lets ScanPresetFolder append what it finds in the
// User folder and one level of subfolders, then sorts both lists. IsUserPresetSavePath accepts the
// same two depths for saving, so a saved preset turns up in the next scan. The extension is
// written in lower case because HasPresetExtension folds only the file's name.
constexpr std::string_view kPresetExtension = ".ostrel";

// Changes A to Z only; the bytes of multi-byte UTF-8 characters pass through, whatever the locale.
unsigned char FoldAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool HasPresetExtension(const std::string& name) {
  if (name.size() <= kPresetExtension.size()) return false;
  const size_t start = name.size() - kPresetExtension.size();
  for (size_t i = 0; i < kPresetExtension.size(); ++i)
    if (FoldAscii(static_cast<unsigned char>(name[start + i])) != kPresetExtension[i]) return false;
  return true;
}

// A name Windows keeps for a device in every folder ("CON", "NUL", "COM1", ...), with any
// extension and any case: a file of that name would reach the device instead.
bool IsDeviceName(std::string_view name) {
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (stem == device) return true;
  if (stem.size() < 4 || (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0))
    return false;
  // COM1..COM9 and LPT1..LPT9, also with the superscript digits Windows counts among them.
  const std::string_view number = std::string_view(stem).substr(3);
  if (number.size() == 1) return number[0] >= '0' && number[0] <= '9';
  return number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

// A folder or file name a save may create, the same on every system so that a preset folder
// moves between them: no separator, no character Windows refuses in a name (":" would even name
// a hidden stream of another file), no device name, no leading dot (a hidden file, or "..") and
// no trailing dot or space (Windows drops them, so the file would not have the name asked for).
bool IsPlainName(std::string_view name) {
  if (name.empty() || name[0] == '.' || name.back() == '.' || name.back() == ' ') return false;
  for (const char c : name) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return false;
    if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  return !IsDeviceName(name);
}

// "<presets folder>/User", empty when there is no usable documents folder.
std::string UserFolderPath() {
  return DocumentPath("Presets/User", PathKind::kFolder);
}

}  // namespace

const std::vector<std::string>& UserCategories() {
  static const std::vector<std::string> categories = {"BASS",  "LEAD", "PLUCK", "PAD",   "KEYS",
                                                      "BRASS", "ARP",  "FX",    "DRUMS", "OTHER"};
  return categories;
}

// Ignores ASCII case first and uses it only to break ties, so 0 means identical bytes. "Pad" comes
// before "pad", and both come before "Pad 2".
int ComparePresetText(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const unsigned char x = FoldAscii(static_cast<unsigned char>(a[i]));
    const unsigned char y = FoldAscii(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Equal once folded: the raw bytes decide (upper case first).
  for (size_t i = 0; i < common; ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// Appends to the store without clearing or sorting it; a folder that cannot be listed adds
// nothing.
void ScanPresetFolder(UserPresetStore& store, const std::string& folderPath,
                      const std::string& folderName, bool recurse) {
  std::vector<iplug::FolderEntry> entries;
  if (!iplug::ListFolderUtf8(folderPath.c_str(), entries)) return;
  for (const iplug::FolderEntry& entry : entries) {
    if (entry.name.empty() || entry.name[0] == '.') continue;
    const std::string fullPath = folderPath + "/" + entry.name;
    if (entry.kind == iplug::FolderEntryKind::Folder) {
      // Stops at one level: the nested call passes false, so folders inside a subfolder are
      // ignored.
      if (!recurse) continue;
      // Recorded before its contents are read, so a folder without presets is listed too.
      store.folders.push_back(entry.name);
      ScanPresetFolder(store, fullPath, entry.name, false);
      continue;
    }
    if (!HasPresetExtension(entry.name)) continue;
    UserPreset preset;
    preset.path = fullPath;
    preset.name = entry.name.substr(0, entry.name.size() - kPresetExtension.size());
    preset.folder = folderName;
    // A file without trailers still becomes a preset, with empty texts.
    ReadPresetTrailers(preset.path.c_str(), preset.description, preset.category);
    store.presets.push_back(std::move(preset));
  }
}

// Indices obtained earlier may point at other presets afterwards, so look them up again.
void RescanUserPresets(UserPresetStore& store) {
  store.presets.clear();
  store.folders.clear();
  const std::string user = UserFolderPath();
  if (!user.empty()) ScanPresetFolder(store, user, std::string(), true);
  std::sort(store.folders.begin(), store.folders.end(),
            [](const std::string& a, const std::string& b) { return ComparePresetText(a, b) < 0; });
  std::sort(store.presets.begin(), store.presets.end(),
            [](const UserPreset& a, const UserPreset& b) {
              // Presets directly in the User folder have an empty folder name and therefore come
              // first.
              const int byFolder = ComparePresetText(a.folder, b.folder);
              return byFolder != 0 ? byFolder < 0 : ComparePresetText(a.name, b.name) < 0;
            });
}

// Matches exact bytes, including case; an empty folder means the User folder itself. Gives -1 when
// nothing matches.
int FindUserPreset(const UserPresetStore& store, std::string_view name, std::string_view folder) {
  for (size_t i = 0; i < store.presets.size(); ++i)
    if (store.presets[i].name == name && store.presets[i].folder == folder)
      return static_cast<int>(i);
  return -1;
}

// With equal names in several folders the first in store order wins.
int FindUserPresetByName(const UserPresetStore& store, std::string_view name) {
  for (size_t i = 0; i < store.presets.size(); ++i)
    if (store.presets[i].name == name) return static_cast<int>(i);
  return -1;
}

bool IsUserPresetSavePath(std::string_view path) {
  const std::string folder = UserFolderPath();
  if (folder.empty()) return false;
  // The added slash keeps a sibling such as "User2" from passing the prefix test.
  const std::string user = folder + "/";
  if (path.size() <= user.size() || path.substr(0, user.size()) != user) return false;
  std::string_view rest = path.substr(user.size());
  // Case matters here, unlike in the scan: "A.OSTREL" is listed but refused as a save path.
  if (rest.size() <= kPresetExtension.size() ||
      rest.substr(rest.size() - kPresetExtension.size()) != kPresetExtension)
    return false;
  rest.remove_suffix(kPresetExtension.size());
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return IsPlainName(rest);
  // "Bass/Deep" splits into two plain names; in "a/b/c" the second part is "b/c", whose slash
  // IsPlainName refuses.
  return IsPlainName(rest.substr(0, slash)) && IsPlainName(rest.substr(slash + 1));
}

void EnsurePresetFolders() {
  CreateDocumentsFolder();
  const std::string presets = GetPresetsFolder();
  const std::string user = UserFolderPath();
  if (presets.empty() || user.empty()) return;
  // The outer folder comes first, so that it exists when User is created inside it.
  iplug::CreateFolderUtf8(presets.c_str());
  iplug::CreateFolderUtf8(user.c_str());
}

}  // namespace ostrel
