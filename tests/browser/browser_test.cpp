// The preset browser on the real instrument and store: keys, deleting, saving, hostile names and
// the frame-counted status and caret, as tables of event scripts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/params.h"
#include "core/settings.h"
#include "platform/text/utf8.h"
#include "presets/preset_file.h"
#include "tests/browser/browser_rig.h"

namespace ostrel::test {
namespace {

namespace fs = std::filesystem;

// Runs event scripts on a fresh rig and compares what they leave behind: browser fields, the bar,
// the undo count and the files in the User folder. The larger tests are tables whose cases differ
// in presets, script and expected state, while the single tests act between two scripts or read
// state the tables do not cover. A second Run on the same rig carries on from the state the first
// one left, which is how a test changes the disk or takes a count halfway through.
bool Exists(const std::string& path) {
  return fs::exists(fs::u8path(path));
}

// The decoder returns the replacement character for a broken sequence, but that character can also
// stand in the text itself. Comparing the bytes just read tells the two apart: "\xFF" fails, a
// genuine "\xEF\xBF\xBD" passes. Empty text is valid.
bool IsValidUtf8(const std::string& text) {
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    if (iplug::DecodeUtf8(text, pos, iplug::Utf8Errors::Replace) == iplug::kReplacementChar &&
        text.compare(start, pos - start, "\xEF\xBF\xBD") != 0)
      return false;
  }
  return true;
}

// "Bright Tone" typed with the pointer anywhere: the letters B and T are shortcuts outside the
// browser, text inside it.
TEST(BrowserKeys, Table) {
  std::vector<std::string> forty;
  // Starting at 100 keeps three digits in each name, so sorting by text is also sorting by number
  // and row 14 is p114.
  for (int i = 0; i < 40; ++i) forty.push_back("Many/p" + std::to_string(100 + i));
  const struct Case {
    const char* what;
    std::vector<std::string> presets;
    const char* script;
    bool open;
    int selectedRow;
    // The first row on show. In the Page Down case row 14 is the last visible one at scroll 1, so
    // the list shows the 14 rows 1 to 14.
    int listScroll;
    int loadsAfterSetUp;  // loads answered by the last step
    const char* barName;  // the bar's user preset afterwards ("" for none)
  } cases[] = {
      {"typing then Enter loads the first match and closes",
       {"Bright Tone", "Dull"},
       "browse; type bright tone; key Enter",
       false,
       0,
       0,
       1,
       "Bright Tone"},
      {"Down on the last row stays and reloads",
       {"a", "b"},
       "browse; click entry1; click row1; key Down",
       true,
       1,
       0,
       1,
       "b"},
      {"Up on the first row stays and reloads",
       {"a", "b"},
       "browse; click entry1; click row0; key Up",
       true,
       0,
       0,
       1,
       "a"},
      {"Page Down from row 0 of 40 selects row 14 as the last visible row", forty,
       "browse; click entry2; key PgDn", true, 14, 1, 1, "p114"},
      {"Esc disarms first",
       {"a"},
       "browse; click entry1; click row0; click b1; key Esc",
       true,
       0,
       0,
       0,
       "a"},
      {"then closes",
       {"a"},
       "browse; click entry1; click row0; click b1; key Esc; key Esc",
       false,
       0,
       0,
       0,
       "a"},
      {"Shift-click loads and closes",
       {"a", "b"},
       "browse; click entry1; shift row1",
       false,
       1,
       0,
       1,
       "b"},
      // The first click of the two loads already.
      {"a double click loads and closes",
       {"a", "b"},
       "browse; click entry1; dclick row1",
       false,
       1,
       0,
       2,
       "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BrowserRig rig(c.presets);
    // Everything but the last step, then count the loads of the last one.
    std::string script = c.script;
    // Each script needs at least two steps for this split. "browse; click entry1; click row1; key
    // Down" runs up to the row click first, and that click's own load is then left out of the
    // count.
    const size_t last = script.rfind(';');
    rig.Run(script.substr(0, last));
    // Taken between the two runs because a click on a row already loads it; counting from the
    // start would add those loads to the last step's.
    const size_t before = rig.UndoSteps();
    rig.Run(script.substr(last + 1));
    OstrelBrowser& b = rig.Browser();
    EXPECT_EQ(b.open, c.open);
    EXPECT_EQ(b.IsHidden(), !c.open);
    EXPECT_EQ(b.selectedRow, c.selectedRow);
    EXPECT_EQ(b.listScroll, c.listScroll);
    EXPECT_EQ(rig.UndoSteps() - before, static_cast<size_t>(c.loadsAfterSetUp));
    EXPECT_EQ(rig.Bar().Current().name, c.barName);
    // Holds for each case, including the two that press b1 and then Esc: neither leaves a delete
    // waiting for its second press.
    EXPECT_FALSE(b.deleteArmed);
  }
}

TEST(BrowserKeys, TextReachesTheOpenBrowserWhereverThePointerIs) {
  for (const char* where : {"outside", "b0", "row0"}) {
    SCOPED_TRACE(where);
    BrowserRig rig({"Bright Tone"});
    // The pointer step only moves the place where keys are pressed, without a click, so the search
    // field keeps the focus even over a button or a row.
    rig.Run(std::string("browse; pointer ") + where + "; type Bright Tone. &(!");
    EXPECT_EQ(rig.Browser().searchText, "Bright Tone. &(!");
    // These two values are what the shortcuts would have changed, so they must still be at their
    // starting values after a text with both letters in it.
    EXPECT_EQ(rig.Plug().GetParam(kPowerOff)->NormalisedValue(), 0.0) << "B is no shortcut here";
    EXPECT_EQ(rig.Plug().CurrentSlot, 0) << "nor T";
    EXPECT_TRUE(rig.Browser().open);
  }
}

TEST(BrowserKeys, CtrlAndAltTypeNothing) {
  BrowserRig rig;
  rig.Run("browse; type ab");
  // Both keys carry the text "c" along with their modifier, so the browser has to look at the
  // modifier and not just at the text. The key must still count as handled.
  for (const iplug::IKeyPress& key :
       {iplug::IKeyPress('C', "c", false, true), iplug::IKeyPress('C', "c", false, false, true)})
    EXPECT_TRUE(rig.H().Key(-5, -5, key)) << "taken, so no shortcut runs";
  EXPECT_EQ(rig.Browser().searchText, "ab");
}

TEST(BrowserDelete, Table) {
  const struct Case {
    const char* what;
    std::vector<std::string> presets;
    const char* script;
    // Matched to presets by index, so both lists need the same length and order.
    std::vector<bool> stillThere;  // per preset
    const char* status;
  } cases[] = {
      {"two presses remove the file",
       {"a", "b"},
       "browse; click entry1; click row0; click b1; click b1",
       {false, true},
       kStatusDeleted},
      {"DELETE, Down, DELETE deletes nothing",
       {"a", "b"},
       "browse; click entry1; click row0; click b1; key Down; click b1",
       {true, true},
       ""},
      {"a double click deletes nothing",
       {"a", "b"},
       "browse; click entry1; click row0; dclick b1",
       {true, true},
       ""},
      {"a search in between disarms",
       {"a", "b"},
       "browse; click entry1; click row0; click b1; type a; click b1",
       {true, true},
       ""},
      {"a factory row is never deleted",
       {"a"},
       "browse; click entry0; click row0; click b1; click b1",
       {true},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BrowserRig rig(c.presets);
    rig.Run(c.script);
    // The preset spec doubles as the file name here, so specs in this table must not carry a "|"
    // part.
    for (size_t i = 0; i < c.presets.size(); ++i)
      EXPECT_EQ(Exists(rig.UserFolder() + "/" + c.presets[i] + ".ostrel"), c.stillThere[i]) << i;
    // The text counts as shown only while frames remain; with the countdown at 0 a case that
    // expects no status passes whatever statusText holds.
    EXPECT_STREQ(rig.Browser().statusFrames > 0 ? rig.Browser().statusText : "", c.status);
  }
}

TEST(BrowserDelete, AFailedRemovalSaysSoAndKeepsTheRow) {
  BrowserRig rig({"a"});
  rig.Run("browse; click entry1; click row0");
  // The file turns into a folder that is not empty: it cannot be removed as a file.
  const std::string path = rig.UserFolder() + "/a.ostrel";
  fs::remove(path);
  fs::create_directory(path);
  // The temporary stream closes at the end of this statement, so the file is in place before the
  // delete is pressed.
  std::ofstream(path + "/keep") << "x";
  rig.Run("click b1; click b1");
  EXPECT_STREQ(rig.Browser().statusText, kStatusCouldNotDelete);
  EXPECT_EQ(rig.Browser().statusFrames, kFailureStatusFrames);
  // The row must outlive the failed removal. The check on "keep" below also proves that the
  // folder's content was not removed along the way.
  ASSERT_EQ(rig.Browser().rows.size(), 1u);
  EXPECT_TRUE(Exists(path + "/keep"));
}

TEST(BrowserDelete, DeletingAPresetSortedBeforeTheCurrentKeepsItsMarkAndPrefill) {
  BrowserRig rig({"aq1", "bq2"});
  rig.Run("browse; click entry1; click row1");  // bq2 is current
  ASSERT_EQ(rig.Bar().Current().name, "bq2");
  // A search selects its first row without loading it: aq1 goes, bq2 moves to index 0.
  rig.Run("type aq1; click b1; click b1");
  ASSERT_STREQ(rig.Browser().statusText, kStatusDeleted);
  OstrelBrowser& b = rig.Browser();
  ASSERT_EQ(b.store.presets.size(), 1u);
  // With aq1 gone, bq2 moves from index 1 to 0. The browser and the bar each hold an index of
  // their own, so both have to be moved; a stale 1 would point past the end of the one-item list.
  EXPECT_EQ(b.currentUser, 0);
  EXPECT_EQ(rig.Bar().Current().userIndex, 0);
  rig.Run("click b0");
  EXPECT_EQ(b.formName, "bq2") << "the prefill is the current preset, not a neighbour";
}

TEST(BrowserDelete, DeletingTheCurrentPresetClearsItsMark) {
  BrowserRig rig({"a", "b"});
  rig.Run("browse; click entry1; click row0; click b1; click b1");
  // Deleting the file does not clear the name in the bar: only the index turns to -1. Code that
  // asks whether the current preset still has a file must go by the index, not by the name.
  EXPECT_EQ(rig.Browser().currentUser, -1);
  EXPECT_EQ(rig.Bar().Current().userIndex, -1);
  EXPECT_EQ(rig.Bar().Current().name, "a");
}

std::string Cyrillic32() {
  std::string s;
  // Two bytes each, 64 in all. With the "A" typed in front the name has 65 bytes, so a cut at 64
  // would fall inside the last letter; dropping that letter whole leaves 1 + 31 * 2 = 63.
  for (int i = 0; i < 32; ++i) s += "\xD0\x96";  // Ж
  return s;
}

TEST(BrowserSave, Table) {
  // The cases with a taken name pin down one rule: the second SAVE replaces a file only if neither
  // name nor folder was touched since the question. Typing "x" and erasing it again is enough to
  // be asked anew, though the name is the same.
  const struct Case {
    const char* what;
    std::vector<std::string> presets;
    // A std::string rather than a pointer because one script is put together at run time from
    // Cyrillic32().
    std::string script;
    const char* file;  // relative to User, "" when nothing new is expected
    const char* status;
    const char* formName;  // nullptr: not checked
  } cases[] = {
      {"unsafe bytes become spaces, ends are trimmed",
       {},
       "save; erase; type   a/b:c?  ; click b0",
       "a b c.ostrel",
       kStatusSaved,
       nullptr},
      {"Backspace takes a whole character", {}, "save; erase; type \xC3\xA9; key Back", "", "", ""},
      {"the cut keeps whole characters",
       {},
       "save; erase; type A" + Cyrillic32() + "; click b0",
       "",
       kStatusSaved,
       nullptr},
      {"dots and spaces only: no name",
       {},
       "save; erase; type . . ..; click b0",
       "",
       kStatusNameItFirst,
       nullptr},
      {"an empty new folder",
       {},
       "save; click folder; erase; click b0",
       "",
       kStatusFolderNeedsName,
       nullptr},
      {"a taken name asks first",
       {"Growl"},
       "save; erase; type Growl; click b0",
       "",
       kStatusNameTaken,
       nullptr},
      {"asked, SAVE replaces",
       {"Growl"},
       "save; erase; type Growl; click b0; click b0",
       "Growl.ostrel",
       kStatusSaved,
       nullptr},
      {"asked, Enter in the description replaces",
       {"Growl"},
       "save; erase; type Growl; click b0; click desc; key Enter",
       "Growl.ostrel",
       kStatusSaved,
       nullptr},
      {"typing in between asks again",
       {"Growl"},
       "save; erase; type Growl; click b0; type x; key Back; click b0",
       "",
       kStatusNameTaken,
       nullptr},
      {"another folder's taken name asks again",
       {"Growl", "Bass/Growl"},
       "save; erase; type Growl; click b0; click folder; click b0",
       "",
       kStatusNameTaken,
       nullptr},
      {"a new folder is made and saved into",
       {"Bass/x"},
       "save; click folder; click folder; type Pads; click name; erase; type Warm; click b0",
       "Pads/Warm.ostrel",
       kStatusSaved,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BrowserRig rig(c.presets);
    rig.Run(c.script);
    OstrelBrowser& b = rig.Browser();
    EXPECT_STREQ(b.statusFrames > 0 ? b.statusText : "", c.status);
    if (c.formName != nullptr) {
      EXPECT_EQ(b.formName, c.formName);
    }
    if (*c.file != '\0') {
      const std::string path = rig.UserFolder() + "/" + c.file;
      // An ASSERT leaves the whole test function, so a failure here also skips the cases after it.
      ASSERT_TRUE(Exists(path));
      std::string description, category;
      ReadPresetTrailers(path.c_str(), description, category);
      // WritePreset gave the old Growl the description "about Growl", so an empty one proves that
      // the file was really rewritten and not just left in place.
      EXPECT_EQ(description, "") << "the current sound's (empty) description, not the old file's";
      ASSERT_GE(b.currentUser, 0);
      EXPECT_EQ(b.store.presets[static_cast<size_t>(b.currentUser)].path, path);
      // Follows the selection back to the store: selectedRow picks a row, its index picks the
      // preset, and that must be the one just saved. The sidebar has to stand on that preset's
      // folder too, with "MY PRESETS" for files directly in User.
      EXPECT_EQ(b.rows[static_cast<size_t>(b.selectedRow)].index, b.currentUser);
      const std::string folder = b.store.presets[static_cast<size_t>(b.currentUser)].folder;
      EXPECT_EQ(b.sidebar[static_cast<size_t>(b.selectedEntry)].label,
                folder.empty() ? "MY PRESETS" : folder);
    }
    // Picked out by the label of its case, so the two strings have to be changed together.
    if (std::string(c.what) == "the cut keeps whole characters") {
      ASSERT_GE(b.currentUser, 0);
      const std::string& name = b.store.presets[static_cast<size_t>(b.currentUser)].name;
      EXPECT_EQ(name.size(), 63u);
      EXPECT_TRUE(IsValidUtf8(name));
    }
  }
}

TEST(BrowserSave, AFileOnDiskTheStoreHasNotSeenIsAskedAbout) {
  BrowserRig rig;
  rig.Run("save");
  ASSERT_TRUE(rig.WritePreset("Shadow"));  // behind the browser's back
  // The form was opened before the file was made and nothing rescans in between, so a check
  // against the store's list alone would find the name free. SAVE has to look at the disk as well.
  rig.Run("erase; type Shadow; click b0");
  EXPECT_STREQ(rig.Browser().statusText, kStatusNameTaken);
}

TEST(BrowserSave, WithoutADocumentsFolderNothingIsWritten) {
  BrowserRig rig;
  rig.Run("save");
  // UserFolder() asks for the presets folder at each call, so the path is kept before the
  // environment changes under it.
  const std::string user = rig.UserFolder();
  setenv("USERPROFILE", "relative/profile", 1);
  ResetSettingsForTest();
  rig.Run("click b0");
  EXPECT_STREQ(rig.Browser().statusText, kStatusCouldNotSave);
  EXPECT_TRUE(fs::is_empty(user));
  // A relative path would be resolved against the working directory, so a folder of that name here
  // would mean the save had used it.
  EXPECT_FALSE(fs::exists("relative"));
}

// Whatever a hostile name or folder becomes, it lands in User or one folder below, is listed and
// selected, and its names are valid UTF-8 of at most 64 bytes.
TEST(BrowserSave, HostileNames) {
  std::string euros;
  // Three bytes each, so 22 make 66, just over the 64-byte limit, and 64 is no multiple of three:
  // at most 21 whole characters, 63 bytes, can remain.
  for (int i = 0; i < 22; ++i) euros += "\xE2\x82\xAC";
  const std::vector<std::string> hostile = {
      "../../x", "..", ".x", "con", std::string(200, 'n'), euros, "a/b", "\xFF\xFEz"};
  for (bool asFolder : {false, true}) {
    for (const std::string& h : hostile) {
      SCOPED_TRACE((asFolder ? "folder " : "name ") + h);
      // A fresh rig for each name keeps User empty at the start, which the count of exactly one
      // file relies on.
      BrowserRig rig;
      rig.Run("save; erase");
      // No folder exists yet, so a single click on the folder box reaches the new-folder entry.
      // The name then becomes a plain "p", leaving the folder as the only hostile part.
      if (asFolder)
        rig.Run("click folder; type " + h + "; click name; erase; type p; click b0");
      else
        rig.Run("type " + h + "; click b0");
      OstrelBrowser& b = rig.Browser();
      const std::string status = b.statusText;
      if (h == "con") {
        // A Windows device name in every folder: refused on every system, nothing written.
        EXPECT_EQ(status, kStatusCouldNotSave);
        EXPECT_TRUE(fs::is_empty(rig.UserFolder()));
        continue;
      }
      // A name such as ".." has nothing left once dots and spaces are trimmed. Being refused is
      // then a valid outcome, but only with one of these two messages and with nothing written,
      // not even a folder.
      if (status != kStatusSaved) {
        EXPECT_TRUE(status == kStatusNameItFirst || status == kStatusFolderNeedsName) << status;
        EXPECT_TRUE(fs::is_empty(rig.UserFolder()));
        continue;
      }
      int files = 0;
      for (auto it = fs::recursive_directory_iterator(rig.UserFolder());
           it != fs::recursive_directory_iterator(); ++it) {
        // Depth 0 is User itself and depth 1 a folder directly below it; anything deeper means a
        // slash in the name was taken as a path.
        EXPECT_LE(it.depth(), 1);
        if (!it->is_regular_file()) continue;
        ++files;
        const std::string file = it->path().filename().string();
        EXPECT_NE(file[0], '.');
        // Cuts off ".ostrel", which is 7 bytes long.
        const std::string name = file.substr(0, file.size() - 7);
        EXPECT_TRUE(IsValidUtf8(name));
        EXPECT_LE(name.size(), 64u);
      }
      EXPECT_EQ(files, 1);
      ASSERT_EQ(b.store.presets.size(), 1u) << "listed";
      EXPECT_EQ(b.currentUser, 0) << "selected";
      EXPECT_TRUE(IsValidUtf8(b.store.presets[0].folder));
      EXPECT_LE(b.store.presets[0].folder.size(), 64u);
    }
  }
}

TEST(BrowserFrames, SavedIsGoneAfterSeventyPaints) {
  BrowserRig rig;
  rig.Run("save; click b0");
  OstrelBrowser& b = rig.Browser();
  ASSERT_STREQ(b.statusText, kStatusSaved);
  // Checks both sides of the limit: 70 - 69 leaves 1 with the text still on show, and the next
  // paint ends it.
  rig.Run("frames 69");
  EXPECT_EQ(b.statusFrames, 1);
  rig.Run("frames 1");
  EXPECT_EQ(b.statusFrames, 0);
}

TEST(BrowserFrames, TheCaretBlinksTwentySixFramesOnAndOff) {
  BrowserRig rig;
  rig.Run("browse");
  OstrelBrowser& b = rig.Browser();
  const iplug::igraphics::IRECT s = b.SearchBox();
  // The caret of the empty search field, 1.6 units wide from the text's left edge plus 1.5.
  const int px = static_cast<int>(s.L + 24.f + 1.5f + 0.8f), py = static_cast<int>(s.MH());
  std::vector<bool> on;
  uint32_t first = 0;
  for (int i = 0; i < 130; ++i) {
    rig.H().Frames(1);  // the caret asks for every next frame by itself
    cairo_surface_t* t = rig.H().G().TargetSurface();
    // Cairo may still hold back drawing, so the surface is flushed before its memory is read
    // directly.
    cairo_surface_flush(t);
    // The stride is in bytes and may include padding, so the row is found on the byte pointer and
    // cast to 32-bit pixels afterwards.
    const auto* row = cairo_image_surface_get_data(t) + py * cairo_image_surface_get_stride(t);
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[px];
    if (i == 0) first = pixel;  // the first frame shows the caret
    on.push_back(pixel == first);
  }
  // Lengths of the stretches of equal frames, starting at 1 because frame 0 is already counted:
  // on, on, off gives {2, 1}.
  std::vector<int> runs{1};
  for (size_t i = 1; i < on.size(); ++i) {
    if (on[i] == on[i - 1])
      ++runs.back();
    else
      runs.push_back(1);
  }
  // The first run may be short, since the blink can have started before the first frame read, and
  // the last may be cut off at frame 130. Even after a full first run, four runs take 4 * 26 = 104
  // frames, so runs 1 to 3 are complete.
  ASSERT_GE(runs.size(), 4u);
  EXPECT_EQ(runs[1], 26);
  EXPECT_EQ(runs[2], 26);
  EXPECT_EQ(runs[3], 26);
}

}  // namespace
}  // namespace ostrel::test
