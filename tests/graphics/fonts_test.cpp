// Font roles: choice by script, and the bindings when some font files fail to load.
#include "editor/fonts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics/canvas.h"

namespace {

namespace fs = std::filesystem;

// The roles are global, so they get distinct marker names here and are reset at the end for the
// tests that follow. The first CJK or Cyrillic character decides: "Б then 中" gives cyr although
// CJK comes later. Latin letters, accented ones and emoji are passed over, and a text without a
// deciding character gets the menu font.
TEST(PickFontForText, ChoosesByTheFirstCjkOrCyrillicCharacter) {
  ostrel::CyrillicFont = "cyr";
  ostrel::CjkFont = "cjk";
  ostrel::MenuFont = "menu";
  struct Case {
    const char* text;
    const char* font;
  };
  const Case cases[] = {
      {"ВЫХОД", "cyr"},
      {"ABC", "menu"},
      {"", "menu"},
      {"mix 中文 and Б", "cjk"},
      {"Б then 中", "cyr"},
      {"Ab\xd0", "menu"},        // cut two-byte sequence ends the walk
      {"Б\xe4", "cyr"},          // decided before the cut
      {"\xe3\x80\x80", "cjk"},   // U+3000, first of the range
      {"\xe9\xbf\xbf", "cjk"},   // U+9FFF, last of the range
      {"\xef\xa4\x80", "cjk"},   // U+F900
      {"\xef\xbc\xa1", "cjk"},   // U+FF21 fullwidth A
      {"\xef\xbf\xb0", "menu"},  // U+FFF0, just past the fullwidth forms
      {"\xd4\x80", "menu"},      // U+0500, just past Cyrillic
      {"\xd0\x80", "cyr"},       // U+0400
      {"caf\xc3\xa9", "menu"},
      {"\xf0\x9f\x98\x80 \xd0\x91", "cyr"},  // an emoji is skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ostrel::PickFontForText(c.text), c.font);
  }
  ostrel::ResetFontRolesForTest();
}

// A font folder holding only some of the nine files, so the others fail to register.
class FontFolderFixture : public testing::Test {
 protected:
  // The real folder is read before any test replaces it, since OnlyFiles copies from there. The
  // process id in the path keeps parallel runs apart.
  void SetUp() override {
    source_ = iplug::igraphics::FontFolder();
    ASSERT_TRUE(fs::exists(source_ + "/OstrelText-Regular.ttf")) << source_;
    const char* tmp = std::getenv("TMPDIR");
    root_ = fs::path(tmp != nullptr ? tmp : "/tmp") / ("ostrel-fonts-" + std::to_string(getpid()));
    fs::create_directories(root_);
    ostrel::ResetFontRolesForTest();
  }
  // The font folder and the roles are process-wide, so both are reset for other tests. The
  // error_code overload keeps a failed removal from throwing.
  void TearDown() override {
    iplug::igraphics::SetFontFolder("");
    ostrel::ResetFontRolesForTest();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Points the font folder at a fresh folder with just `files`.
  void OnlyFiles(const std::vector<std::string>& files) {
    // The counter gives a new folder per call, so files of an earlier case cannot leak into the
    // next. copy_file throws if a source file is missing.
    const fs::path dir = root_ / std::to_string(++folders_);
    fs::create_directories(dir);
    for (const std::string& f : files) fs::copy_file(source_ + "/" + f, dir / f);
    iplug::igraphics::SetFontFolder(dir.string());
  }

  std::string source_;
  fs::path root_;
  int folders_ = 0;
};

// The tables below fill this by position, so the order of the fields is part of the contract:
// swapping two would silently change what the rows expect.
struct Roles {
  const char* cyrillic;
  const char* cjk;
  const char* menu;
  const char* label;
  const char* bold;
  const char* sans;
  const char* heading;
  const char* mono;
  const char* monoBold;
};

void ExpectRoles(const Roles& r) {
  EXPECT_EQ(ostrel::CyrillicFont, r.cyrillic);
  EXPECT_EQ(ostrel::CjkFont, r.cjk);
  EXPECT_EQ(ostrel::MenuFont, r.menu);
  EXPECT_EQ(ostrel::LabelFont, r.label);
  EXPECT_EQ(ostrel::BoldFont, r.bold);
  EXPECT_EQ(ostrel::SansFont, r.sans);
  EXPECT_EQ(ostrel::HeadingFont, r.heading);
  EXPECT_EQ(ostrel::MonoFont, r.mono);
  EXPECT_EQ(ostrel::MonoBoldFont, r.monoBold);
}

const std::vector<std::string> kTextFiles = {"OstrelText-Regular.ttf", "OstrelText-Bold.ttf",
                                             "OstrelLabel-Regular.ttf"};

// Rows differ in which files exist, and the roles must settle on what did load. With only the two
// kit bolds, even the mono role takes ZrSansBold, while ZrMonoBold serves monoBold alone. Without
// kit fonts the text and label faces step in. With no files at all the roles keep names that
// nothing backs, cjk-sc among them, so that row skips the check that they can draw.
TEST_F(FontFolderFixture, RolesFallBackToTheNearestLoadedFace) {
  struct Case {
    const char* what;
    std::vector<std::string> kit;
    std::vector<std::string> text;
    Roles roles;
  };
  const std::vector<std::string> allKit = {"ZrSans-Regular.ttf", "ZrSans-Bold.ttf",
                                           "ZrMono-Regular.ttf", "ZrMono-Bold.ttf"};
  const Case cases[] = {
      {"every font",
       allKit,
       kTextFiles,
       {"OstrelText-Regular", "OstrelText-Regular", "ZrSans", "ZrMono", "ZrSansBold", "ZrSans",
        "ZrSansBold", "ZrMono", "ZrMonoBold"}},
      {"only ZrMono of the kit",
       {"ZrMono-Regular.ttf"},
       kTextFiles,
       {"OstrelText-Regular", "OstrelText-Regular", "ZrMono", "ZrMono", "ZrMono", "ZrMono",
        "ZrMono", "ZrMono", "ZrMono"}},
      {"only the kit bold",
       {"ZrSans-Bold.ttf", "ZrMono-Bold.ttf"},
       kTextFiles,
       {"OstrelText-Regular", "OstrelText-Regular", "ZrSansBold", "ZrSansBold", "ZrSansBold",
        "ZrSansBold", "ZrSansBold", "ZrSansBold", "ZrMonoBold"}},
      {"no kit font",
       {},
       kTextFiles,
       {"OstrelText-Regular", "OstrelText-Regular", "OstrelLabel-Regular", "OstrelLabel-Regular",
        "OstrelText-Bold", "OstrelText-Regular", "OstrelText-Regular", "OstrelText-Regular",
        "OstrelText-Regular"}},
      {"only the label face",
       {},
       {"OstrelLabel-Regular.ttf"},
       {"OstrelLabel-Regular", "OstrelLabel-Regular", "OstrelLabel-Regular", "OstrelLabel-Regular",
        "OstrelLabel-Regular", "OstrelLabel-Regular", "OstrelLabel-Regular", "OstrelLabel-Regular",
        "OstrelLabel-Regular"}},
      {"nothing at the first build",
       {},
       {},
       {"OstrelText-Regular", "cjk-sc", "OstrelLabel-Regular", "OstrelLabel-Regular",
        "OstrelText-Bold", "OstrelText-Regular", "OstrelText-Regular", "OstrelText-Regular",
        "OstrelText-Regular"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Roles live on in globals, so without this a row would start from the previous row's choice.
    ostrel::ResetFontRolesForTest();
    std::vector<std::string> files = c.text;
    files.insert(files.end(), c.kit.begin(), c.kit.end());
    OnlyFiles(files);
    // Created and registered after OnlyFiles, as RegisterEditorFonts loads from the folder set
    // there.
    iplug::igraphics::ICanvas g(10, 10, 1);
    const ostrel::FontLoadResults loaded = ostrel::RegisterEditorFonts(g);
    EXPECT_EQ(loaded.mono, g.HasFont("ZrMono"));
    ExpectRoles(c.roles);
    // Every role that names a font this build loaded can draw.
    if (!c.text.empty()) {
      for (const std::string* role : {&ostrel::MenuFont, &ostrel::LabelFont, &ostrel::MonoFont}) {
        EXPECT_TRUE(g.HasFont(*role)) << *role;
      }
    }
  }
}

// Ten ids from nine files: Roboto-Regular has no file of its own here, so registration must bind
// it to one of the others. TextScale is expected to be 1 when the whole set is present.
TEST_F(FontFolderFixture, EveryIdIsRegisteredWithThePanelFacesAndTheDefault) {
  OnlyFiles({"OstrelText-Regular.ttf", "OstrelText-Bold.ttf", "OstrelLabel-Regular.ttf",
             "OstrelPanel-Regular.ttf", "OstrelPanel-SemiBold.ttf", "ZrSans-Regular.ttf",
             "ZrSans-Bold.ttf", "ZrMono-Regular.ttf", "ZrMono-Bold.ttf"});
  iplug::igraphics::ICanvas g(10, 10, 1);
  ostrel::RegisterEditorFonts(g);
  for (const char* id :
       {"Roboto-Regular", "OstrelText-Regular", "OstrelText-Bold", "OstrelLabel-Regular", "ZrSans",
        "ZrSansBold", "ZrMono", "ZrMonoBold", "OstrelPanel-Regular", "OstrelPanel-SemiBold"}) {
    EXPECT_TRUE(g.HasFont(id)) << id;
  }
  EXPECT_EQ(ostrel::TextScale, 1.f);
}

}  // namespace
