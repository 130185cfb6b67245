// Process-wide editor settings, the documents folder and its settings file "ui.cfg".
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace ostrel {

// One copy per loaded module, shared by every instance.
// any thread (atomic byte): the audio thread reads it once per block.
extern std::atomic<bool> HighQualityOversampling;
// UI thread: editor scale 0.75..2.
extern float UiScale;
// UI thread: 0..6; 1 is the dark theme.
extern int32_t ThemeSetting;
// UI thread: panel lettering in Latin (true) or Cyrillic (false).
extern bool LatinLettering;

// The documents folder "<profile>/Documents/Quillworks Ostrel" (at most 699 bytes). The first
// call fills the cache and, when nothing exists there yet, moves the sibling product's folder
// "<profile>/Documents/Quillworks Tembrix" over in one rename. The folder is not created here.
// Without a profile folder the base is "C:"; a folder whose base is not absolute is never
// created, written or moved. UI thread.
const char* GetDocumentsFolder();
// True when the documents folder may be created and written (its base is absolute). UI thread.
bool DocumentsFolderUsable();
// Creates the documents folder and every folder above it; failures pass silently. UI thread.
void CreateDocumentsFolder();
// "<documents>/Presets" (at most 699 bytes), not created here. UI thread.
const char* GetPresetsFolder();

// Reads "ui.cfg" and applies its fields one by one; a missing file changes nothing. UI thread.
void LoadUiConfig();
// LoadUiConfig on the first call in the process only; the first instance's construction calls
// it so that a saved quality choice holds even when no editor is ever opened. UI thread.
void LoadUiConfigOnce();
// Creates the folder and writes "ui.cfg"; failures are silent. UI thread.
void SaveUiConfig();

// Test only: forgets both folder caches, the once-flag and every setting (back to load time).
void ResetSettingsForTest();

}  // namespace ostrel
