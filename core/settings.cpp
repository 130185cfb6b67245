// Process-wide settings and the documents folder, shared by every instance in the module.
#include "core/settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/files.h"
#include "platform/os/user_folder.h"

namespace ostrel {

std::atomic<bool> HighQualityOversampling{true};
float UiScale = 1.0f;
int32_t ThemeSetting = 0;
bool LatinLettering = false;

namespace {

constexpr size_t kFolderTextBytes = 700;  // 699 bytes and the terminator

// UI thread: filled on first use.
char documentsFolder[kFolderTextBytes] = {};
bool documentsFolderKnown = false;
bool documentsFolderWritable = false;
std::string presetsFolder;
std::atomic<bool> uiConfigLoaded{false};

void FormatCapped(char (&out)[kFolderTextBytes], const char* base, const char* tail) {
  std::snprintf(out, sizeof out, "%s%s", base, tail);
}

// Up to `count` integers as "%d %d ..." reads them: blanks skipped, a sign, digits; the first
// text that is not a number ends the reading. A number beyond 32 bits reads as out of range.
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
      if (value < (int64_t{1} << 40)) value = value * 10 + (*p - '0');
      ++p;
    }
    values[read++] = negative ? -value : value;
  }
  return read;
}

}  // namespace

const char* GetDocumentsFolder() {
  if (documentsFolderKnown) return documentsFolder;
  documentsFolderKnown = true;
  std::string base = iplug::GetProfileFolder();
  if (base.empty()) base = "C:";
  documentsFolderWritable = iplug::IsAbsolutePath(base.c_str());
  FormatCapped(documentsFolder, base.c_str(), "/Documents/Quillworks Ostrel");
  if (documentsFolderWritable && !iplug::PathExistsUtf8(documentsFolder)) {
    char sibling[kFolderTextBytes];
    FormatCapped(sibling, base.c_str(), "/Documents/Quillworks Tembrix");
    if (iplug::PathExistsUtf8(sibling)) iplug::RenamePathUtf8(sibling, documentsFolder);
  }
  return documentsFolder;
}

bool DocumentsFolderUsable() {
  GetDocumentsFolder();
  return documentsFolderWritable;
}

void CreateDocumentsFolder() {
  const std::string path = GetDocumentsFolder();
  if (!documentsFolderWritable) return;
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] == '/') iplug::CreateFolderUtf8(path.substr(0, i).c_str());
  }
  iplug::CreateFolderUtf8(path.c_str());
}

const char* GetPresetsFolder() {
  if (presetsFolder.empty()) {
    char text[kFolderTextBytes];
    FormatCapped(text, GetDocumentsFolder(), "/Presets");
    presetsFolder = text;
  }
  return presetsFolder.c_str();
}

void LoadUiConfig() {
  if (!DocumentsFolderUsable()) return;
  char path[kFolderTextBytes + 16];
  std::snprintf(path, sizeof path, "%s/ui.cfg", GetDocumentsFolder());
  std::FILE* file = iplug::OpenFileUtf8(path, "rb");
  if (file == nullptr) return;
  char text[512];
  const size_t size = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[size] = '\0';

  int64_t fields[5] = {};
  const int n = ReadIntegers(text, fields, 5);
  // Field 1 is never used; an out-of-range field leaves its setting as it was.
  if (n >= 2 && fields[1] >= 0 && fields[1] <= 6) ThemeSetting = static_cast<int32_t>(fields[1]);
  if (n >= 3) LatinLettering = fields[2] != 0;
  if (n >= 4 && fields[3] >= 75 && fields[3] <= 200)
    UiScale = static_cast<float>(fields[3]) / 100.0f;
  if (n >= 5) HighQualityOversampling.store(fields[4] != 0);
}

void LoadUiConfigOnce() {
  if (!uiConfigLoaded.exchange(true)) LoadUiConfig();
}

void SaveUiConfig() {
  CreateDocumentsFolder();
  if (!DocumentsFolderUsable()) return;
  char path[kFolderTextBytes + 16];
  std::snprintf(path, sizeof path, "%s/ui.cfg", GetDocumentsFolder());
  std::FILE* file = iplug::OpenFileUtf8(path, "wb");
  if (file == nullptr) return;
  const long scalePercent = std::lround(static_cast<double>(UiScale) * 100.0);
  std::fprintf(file, "%d %d %d %ld %d\n", 0, static_cast<int>(ThemeSetting), LatinLettering ? 1 : 0,
               scalePercent, HighQualityOversampling.load() ? 1 : 0);
  std::fclose(file);
}

void ResetSettingsForTest() {
  documentsFolder[0] = '\0';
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
