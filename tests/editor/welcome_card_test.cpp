// The welcome card on the real instrument: the onboarding marker's life, profiles where it cannot
// be written, and the header and card drawn in every look.
#include "editor/welcome_card.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/control_tags.h"
#include "core/editor_requests.h"
#include "core/ostrel.h"
#include "core/params.h"
#include "core/settings.h"
#include "editor/gen_button.h"
#include "editor/header_actions.h"
#include "editor/palette.h"
#include "editor/settings_menu.h"
#include "tests/editor/header_fixture.h"
#include "tests/editor/panel_editor.h"
#include "tests/graphics/pixel_probe.h"
#include "tests/support/scratch_profile.h"

namespace ostrel::test {
namespace {

namespace fs = std::filesystem;
using iplug::igraphics::IColor;
using iplug::igraphics::IGraphics;

// The card over the 1488 x 680 editor is (354, 124, 1134, 556).
constexpr float kBoxX = 400, kBoxY = 500;       // "Show at start"
// Both points are in editor units, not pixels, so they hold at 200 % as well.
constexpr float kStartX = 1000, kStartY = 503;  // "START PLAYING"

// The profile is declared before the editor, so it is built first and destroyed last: the editor
// lives wholly inside it.
struct Card {
  ScratchProfile profile;
  std::unique_ptr<PanelEditor> e =
      std::make_unique<PanelEditor>(PanelLook{1.f, false, false, true});
  // Looked up by tag on each call, so a test can go on using it after a rebuild. With no control
  // under the tag the cast gives null, which Visible() counts as not visible.
  Qo88Welcome* Get() { return dynamic_cast<Qo88Welcome*>(e->G().ControlByTag(TagWelcome)); }
  bool Visible() { return Get() != nullptr && !Get()->IsHidden(); }
  // The request is only stored here; the idle tick that follows carries it out, so both lines are
  // needed.
  void Rebuild() {
    PendingRebuild = &e->Plug();
    e->Plug().TickIdle();
  }
  // Spelled out here instead of asking OnboardingMarkerPath(), so the test also checks where the
  // marker goes.
  fs::path Marker() const {
    return fs::path(profile.Folder()) / "Documents" / "Quillworks Ostrel" / ".onboarded";
  }
};

// The marker means "do not show at the next build". It follows the tick box, not the dismissal:
// START PLAYING with the box ticked hides the card but leaves no marker, so the next build shows
// it again. Each row plays its steps, checks the marker and the card, then rebuilds and checks the
// card once more.
TEST(WelcomeCard, TheMarkersLife) {
  enum class Step { BoxClick, BoxDoubleClick, Start, MenuToggle, LetteringRebuild };
  const struct Row {
    const char* what;
    std::vector<Step> steps;
    bool marker;     // afterwards
    bool visible;    // afterwards, in this editor
    bool nextBuild;  // at the next build
  } rows[] = {
      {"absent", {}, false, true, true},
      {"unticked", {Step::BoxClick}, true, true, false},
      {"ticked again", {Step::BoxDoubleClick}, false, true, true},
      {"dismissed ticked", {Step::Start}, false, false, true},
      {"dismissed unticked", {Step::BoxClick, Step::Start}, true, false, false},
      {"off from the menu", {Step::MenuToggle}, true, true, false},
      {"lettering rebuild", {Step::Start, Step::LetteringRebuild}, false, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Card c;
    ASSERT_TRUE(c.Visible());
    EXPECT_TRUE(c.Get()->ShowAtStart());
    for (Step s : r.steps) {
      switch (s) {
        case Step::BoxClick:
          c.e->H().Click(kBoxX, kBoxY);
          break;
        case Step::BoxDoubleClick:
          // Counts as two toggles, off and on again, so the row expects no marker at the end.
          c.e->H().DoubleClick(kBoxX, kBoxY);
          break;
        case Step::Start:
          c.e->H().Click(kStartX, kStartY);
          break;
        case Step::MenuToggle:
          // Writes the marker but leaves the card that is already open, so this row ends with both
          // marker and card present.
          RunMenuAction(c.e->Plug(), c.e->G(), MenuWelcomeAtStart);
          break;
        case Step::LetteringRebuild:
          // The rebuild comes with the idle tick. The card returns after its dismissal because the
          // box was still ticked and no marker was written.
          ToggleLettering(c.e->Plug());
          c.e->Plug().TickIdle();
          break;
      }
    }
    EXPECT_EQ(fs::exists(c.Marker()), r.marker);
    EXPECT_EQ(c.Visible(), r.visible);
    if (r.marker) {
      // The marker must hold exactly one character, with no line end.
      std::ifstream in(c.Marker(), std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "1");
    }
    c.Rebuild();
    EXPECT_EQ(c.Visible(), r.nextBuild);
    if (r.nextBuild) {
      EXPECT_TRUE(c.Get()->ShowAtStart());
    }
    // The lettering is global state: left on, it would carry over into the next row's editor.
    LatinLettering = false;
  }
}

TEST(WelcomeCard, ThePanelUnderneathTakesNoPressWhileItShows) {
  Card c;
  iplug::igraphics::IControl* cutoff = c.e->ControlOf(kCutoff);
  const double before = c.e->Plug().GetParam(kCutoff)->NormalisedValue();
  const float x = cutoff->Bounds().MW(), y = cutoff->Bounds().MH();
  // An upward drag that would turn the cutoff knob if the card did not take the press.
  c.e->H().Drag(x, y, x, y - 60);
  c.e->H().Click(kStartX - 300, kStartY);  // on the card, off its button
  EXPECT_EQ(c.e->Plug().GetParam(kCutoff)->NormalisedValue(), before);
  EXPECT_TRUE(c.Visible());
  c.e->H().Click(kStartX, kStartY);
  // The same drag must now change the value, which proves that the first one failed because of the
  // card and not because it missed the knob.
  c.e->H().Drag(x, y, x, y - 60);
  EXPECT_NE(c.e->Plug().GetParam(kCutoff)->NormalisedValue(), before);
}

TEST(WelcomeCard, ARelativeProfileWritesNothingAndShowsTheCardEveryTime) {
  ScratchProfile scratch;
  // The settings are reset after the variable changes, so the code under test starts afresh with
  // the relative folder.
  setenv("USERPROFILE", "relative-profile", 1);
  ResetSettingsForTest();
  const fs::path cwd = fs::current_path();
  // Sorted because a directory is listed in no fixed order; the lists before and after could
  // otherwise differ with nothing written.
  const auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& d : fs::directory_iterator(cwd)) names.push_back(d.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = entries();
  EXPECT_EQ(OnboardingMarkerPath(), "");
  {
    // The inner block destroys the editor before the folder is listed again, so anything written
    // on closing would be caught as well.
    PanelEditor e({1.f, false, false, true});
    auto* card = dynamic_cast<Qo88Welcome*>(e.G().ControlByTag(TagWelcome));
    EXPECT_FALSE(card->IsHidden());
    // Unticking and the menu action below would both write the marker under a usable profile. Here
    // they must leave no file, while the card can still be dismissed.
    e.H().Click(kBoxX, kBoxY);
    e.H().Click(kStartX, kStartY);
    EXPECT_TRUE(card->IsHidden());
    RunMenuAction(e.Plug(), e.G(), MenuWelcomeAtStart);
  }
  EXPECT_TRUE(NeedsWelcome());
  EXPECT_EQ(entries(), before);
  PanelEditor again({1.f, false, false, true});
  EXPECT_FALSE(again.G().ControlByTag(TagWelcome)->IsHidden());
}

// A folder at the marker's path does not count as a marker, so the card still shows. The file
// inside keeps the folder from being removed as an empty one, and must survive every click.
TEST(WelcomeCard, AFolderNamedLikeTheMarkerOnlyKeepsTheCardShowing) {
  Card c;
  fs::create_directories(c.Marker());
  std::ofstream(c.Marker() / "keep") << "x";
  c.Rebuild();
  ASSERT_TRUE(c.Visible());
  c.e->H().Click(kBoxX, kBoxY);  // would write the marker
  c.e->H().Click(kBoxX, kBoxY);  // would remove it
  c.e->H().Click(kBoxX, kBoxY);
  // Dismissal must work even though the choice cannot be stored.
  c.e->H().Click(kStartX, kStartY);
  EXPECT_FALSE(c.Visible());
  EXPECT_TRUE(fs::exists(c.Marker() / "keep"));
  c.Rebuild();
  EXPECT_TRUE(c.Visible());
}

// ---- Pictures ----

// What one picture shows.
enum class Scene { SettingsMenu, GenMenu, HoveredUndo, Welcome };

// The names become part of the picture file names. The last return is reached only by a value
// outside the enum.
const char* SceneName(Scene s) {
  switch (s) {
    case Scene::SettingsMenu:
      return "settings-menu";
    case Scene::GenMenu:
      return "gen-menu";
    case Scene::HoveredUndo:
      return "hovered-undo";
    case Scene::Welcome:
      return "welcome";
  }
  return "";
}

// Draws 32 pictures: two scales, two themes, two letterings and four scenes, each in a new editor
// so that no menu or hover carries over.
TEST(HeaderPictures, EveryLookWithItsMenusButtonsAndCard) {
  ScratchProfile scratch;
  for (float scale : {1.f, 2.f}) {
    for (bool dark : {false, true}) {
      for (bool latin : {false, true}) {
        for (Scene scene :
             {Scene::SettingsMenu, Scene::GenMenu, Scene::HoveredUndo, Scene::Welcome}) {
          const PanelLook look{scale, dark, latin, scene == Scene::Welcome};
          // Drops the first six characters of the panel picture's name and puts the header prefix
          // and the scene in their place.
          const std::string name =
              std::string("header-") + SceneName(scene) + "-" + PanelPngName(look).substr(6);
          SCOPED_TRACE(name);
          PanelEditor e(look);
          EditorHarness& h = e.H();
          IGraphics& g = e.G();
          // Global, so it is set before any frame is drawn and put back to 0 after each picture.
          CurrentGenKind = 5;  // the longest name
          switch (scene) {
            case Scene::SettingsMenu: {
              h.Click(1240, 30);
              // Hovering the first cell of the first panel opens a submenu beside it, hence two
              // panels after the frames have run.
              auto& m = g.PopupMenuControl();
              const auto size = m.CellRect(0, 0);
              h.Move(size.MW(), size.MH());
              h.Frames(12);
              EXPECT_EQ(m.PanelCount(), 2);
              break;
            }
            case Scene::GenMenu:
              h.Click(1040, 30);
              h.Frames(12);
              EXPECT_EQ(g.PopupMenuControl().PanelCount(), 1);
              break;
            case Scene::HoveredUndo:
              // An empty entry is enough to give the undo button a step to offer.
              e.Plug().UndoStack.emplace_back();
              h.Move(879, 30);
              h.Frames(12);
              break;
            case Scene::Welcome:
              h.Move(kStartX, kStartY);
              h.Frames(2);
              break;
          }
          const std::string path = TestOutputFolder() + "/" + name;
          ASSERT_TRUE(h.WritePng(path));
          // The head strip's surface at its free middle, in the look's palette.
          if (scene != Scene::Welcome) {
            // The tolerance of 2 allows for small rounding in the drawn colour.
            EXPECT_TRUE(Near(CanvasPixel(g, 300, 30), CurrentPalette.surface, 2));
          } else {
            // The hovered button is ink; the card's face is the surface.
            EXPECT_TRUE(Near(CanvasPixel(g, 1080, 490), CurrentPalette.ink, 2));
            EXPECT_TRUE(Near(CanvasPixel(g, 740, 240), CurrentPalette.surface, 2));
          }
          CurrentGenKind = 0;
        }
      }
    }
  }
}

}  // namespace
}  // namespace ostrel::test
