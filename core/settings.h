// Process-wide editor settings, the documents folder and its settings file "ui.cfg".
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel {

// One copy per loaded module, shared by every instance.
// [any-thread] (atomic byte): the audio thread reads it once per block.
extern std::atomic<bool> HighQualityOversampling;
// [ui-thread] editor scale 0.75..2.
extern float UiScale;
// [ui-thread] 0..6; 1 is the dark theme.
extern int32_t ThemeSetting;
// [ui-thread] panel lettering in Latin (true) or Cyrillic (false).
extern bool LatinLettering;

// The longest folder path the system keeps (the documents and presets folders), in bytes.
inline constexpr size_t kMaxFolderPathBytes = 699;

// The documents folder "<profile>/Documents/Quillworks Ostrel". The first call fills the cache
// and, when nothing exists there yet, moves the sibling product's folder
// "<profile>/Documents/Quillworks Tembrix" over in one rename. The folder is not created here.
// Without a profile folder the base is "C:"; a folder whose base is not absolute is never
// created, written or moved. A path longer than kMaxFolderPathBytes is never cut: the text is
// empty and there is no documents folder. Build paths in it with DocumentPath only. [ui-thread]
const char* GetDocumentsFolder();
// True when the documents folder may be created and written (whole, with an absolute base).
// [ui-thread]
bool DocumentsFolderUsable();
// Creates the documents folder and every folder above it; failures pass silently. [ui-thread]
void CreateDocumentsFolder();

// Up to `count` integers as "%d %d ..." reads them: blanks skipped, a sign, digits; the first
// text that is not a number ends the reading. A number beyond 32 bits reads as out of range
// (its value past the int32 limits). Returns how many were read. [any-thread]
int ReadIntegers(const char* text, int64_t* values, int count);

enum class PathKind { kFile, kFolder };
// The one way every path in the documents folder is made ("ui.cfg", "gen.cfg", ".onboarded",
// "Presets", preset files): "<documents folder>/<relative>", built whole, never cut. Empty, and
// so never created, read or written, when there is no usable documents folder, when `relative`
// would leave the folder (empty, ".", ".." or a leading "/"), or when the whole path is longer
// than kMaxFolderPathBytes (a folder) or than FitsFilePath takes (a file). [ui-thread]
std::string DocumentPath(std::string_view relative, PathKind kind = PathKind::kFile);
// DocumentPath("Presets") as a folder, cached; empty without one. Not created here. [ui-thread]
const char* GetPresetsFolder();

// Reads "ui.cfg" and applies its fields one by one; a missing file changes nothing. [ui-thread]
void LoadUiConfig();
// LoadUiConfig on the first call in the process only; the first instance's construction calls
// it so that a saved quality choice holds even when no editor is ever opened. [ui-thread]
void LoadUiConfigOnce();
// Creates the folder and writes "ui.cfg"; failures are silent. [ui-thread]
void SaveUiConfig();

// Test only: forgets both folder caches, the once-flag and every setting (back to load time).
void ResetSettingsForTest();

}  // namespace ostrel
