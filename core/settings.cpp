// Process-wide settings and the documents folder, shared by every instance in the module.
#include "core/settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/files.h"
#include "platform/os/user_folder.h"

namespace ostrel {

// Holds the settings all instances share and moves them to and from ui.cfg in the documents
// folder. GetDocumentsFolder works out that folder once and caches the answer; DocumentPath builds
// on it and returns an empty path when there is no usable place, which loading and saving take as
// a reason to do nothing. The file is one line of five integers, so SaveUiConfig and LoadUiConfig
// must agree on their order.
std::atomic<bool> HighQualityOversampling{true};
// A factor, where 1.0 is 100 %; the file holds it as a whole percentage.
float UiScale = 1.0f;
int32_t ThemeSetting = 0;
bool LatinLettering = false;

namespace {

// [ui-thread] filled on first use.
std::string documentsFolder;
bool documentsFolderKnown = false;
bool documentsFolderWritable = false;
std::string presetsFolder;
std::atomic<bool> uiConfigLoaded{false};

// A folder path under the profile, whole; empty when it would pass the folder limit.
std::string ProfileFolderPath(const std::string& base, const char* tail) {
  std::string path = base + tail;
  if (path.size() > kMaxFolderPathBytes) path.clear();
  return path;
}

// A relative path that stays inside the folder it is joined to: no empty, "." or ".."
// component and no leading "/".
bool StaysInside(std::string_view relative) {
  if (relative.empty()) return false;
  size_t start = 0;
  // The <= gives a trailing "/" one more pass: "a/" yields "a" and then an empty part, which is
  // refused.
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view part = relative.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

// Returns how many integers were read before the first thing that is not one: "12 7 x 5" gives 2.
// Entries past that count keep what the caller put there.
int ReadIntegers(const char* text, int64_t* values, int count) {
  int read = 0;
  const char* p = text;
  while (read < count) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') break;
    int64_t value = 0;
    while (*p >= '0' && *p <= '9') {
      // Digits stop counting once the value reaches 2^40 but are still consumed, so a very long
      // number cannot overflow and its tail is not read as the next field.
      if (value < (int64_t{1} << 40)) value = value * 10 + (*p - '0');
      ++p;
    }
    values[read++] = negative ? -value : value;
  }
  return read;
}

const char* GetDocumentsFolder() {
  if (documentsFolderKnown) return documentsFolder.c_str();
  // Set before the work, so a failed lookup is remembered too and not repeated.
  documentsFolderKnown = true;
  std::string base = iplug::GetProfileFolder();
  if (base.empty()) base = "C:";
  documentsFolder = ProfileFolderPath(base, "/Documents/Quillworks Ostrel");
  // The whole path decides: on Windows "C:" alone is relative, "C:/Documents/..." is not.
  documentsFolderWritable =
      !documentsFolder.empty() && iplug::IsAbsolutePath(documentsFolder.c_str());
  // The sibling folder is renamed only when this one does not exist yet, so existing contents are
  // never replaced.
  if (documentsFolderWritable && !iplug::PathExistsUtf8(documentsFolder.c_str())) {
    const std::string sibling = ProfileFolderPath(base, "/Documents/Quillworks Tembrix");
    if (!sibling.empty() && iplug::PathExistsUtf8(sibling.c_str()))
      iplug::RenamePathUtf8(sibling.c_str(), documentsFolder.c_str());
  }
  return documentsFolder.c_str();
}

bool DocumentsFolderUsable() {
  GetDocumentsFolder();
  return documentsFolderWritable;
}

void CreateDocumentsFolder() {
  const std::string path = GetDocumentsFolder();
  if (!documentsFolderWritable) return;
  // Creates each parent in turn, for "/a/b/c" first "/a", then "/a/b". Starting at 1 skips an
  // empty name for a leading "/".
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] == '/') iplug::CreateFolderUtf8(path.substr(0, i).c_str());
  }
  iplug::CreateFolderUtf8(path.c_str());
}

std::string DocumentPath(std::string_view relative, PathKind kind) {
  // The usability check must come first: it also fills documentsFolder, which the next line
  // copies.
  if (!DocumentsFolderUsable() || !StaysInside(relative)) return {};
  std::string path = documentsFolder;
  path += '/';
  path += relative;
  const bool fits = kind == PathKind::kFolder ? path.size() <= kMaxFolderPathBytes
                                              : iplug::FitsFilePath(path.c_str());
  if (!fits) path.clear();
  return path;
}

const char* GetPresetsFolder() {
  if (presetsFolder.empty()) presetsFolder = DocumentPath("Presets", PathKind::kFolder);
  return presetsFolder.c_str();
}

void LoadUiConfig() {
  const std::string path = DocumentPath("ui.cfg");
  if (path.empty()) return;
  std::FILE* file = iplug::OpenFileUtf8(path.c_str(), "rb");
  if (file == nullptr) return;
  char text[512];
  // One byte is kept back for the terminator ReadIntegers relies on; text past 511 bytes is
  // ignored.
  const size_t size = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[size] = '\0';

  int64_t fields[5] = {};
  // "0 3 1 125 0" gives theme 3, Latin lettering on, scale 1.25 and high quality off. A shorter
  // line leaves the later settings alone.
  const int n = ReadIntegers(text, fields, 5);
  // Field 1 is never used; an out-of-range field leaves its setting as it was.
  if (n >= 2 && fields[1] >= 0 && fields[1] <= 6) ThemeSetting = static_cast<int32_t>(fields[1]);
  if (n >= 3) LatinLettering = fields[2] != 0;
  if (n >= 4 && fields[3] >= 75 && fields[3] <= 200)
    UiScale = static_cast<float>(fields[3]) / 100.0f;
  if (n >= 5) HighQualityOversampling.store(fields[4] != 0);
}

void LoadUiConfigOnce() {
  // Only the first call reads the file, even if it was absent, so a later instance does not
  // overwrite settings changed since.
  if (!uiConfigLoaded.exchange(true)) LoadUiConfig();
}

void SaveUiConfig() {
  const std::string path = DocumentPath("ui.cfg");
  if (path.empty()) return;
  CreateDocumentsFolder();
  // Rounded because a float may lie just below its percentage: 1.15f times 100 is about
  // 114.999998, which truncation would save as 114.
  const long scalePercent = std::lround(static_cast<double>(UiScale) * 100.0);
  char line[96];
  const int n =
      std::snprintf(line, sizeof line, "%d %d %d %ld %d\n", 0, static_cast<int>(ThemeSetting),
                    LatinLettering ? 1 : 0, scalePercent, HighQualityOversampling.load() ? 1 : 0);
  if (n <= 0 || n >= static_cast<int>(sizeof line)) return;
  // Replaced, never written through: a link planted under the name is replaced, not followed.
  iplug::ReplaceFileUtf8(path.c_str(), line, n);
}

// The values must match the initialisers at the top. Pointers obtained earlier from
// GetDocumentsFolder or GetPresetsFolder must not be used afterwards.
void ResetSettingsForTest() {
  documentsFolder.clear();
  documentsFolderKnown = false;
  documentsFolderWritable = false;
  presetsFolder.clear();
  uiConfigLoaded.store(false);
  HighQualityOversampling.store(true);
  UiScale = 1.0f;
  ThemeSetting = 0;
  LatinLettering = false;
}

}  // namespace ostrel
