// render-panel: writes the whole editor as PNG in every look (75, 100 and 200 %, light and dark,
// Cyrillic and Latin) into the folder given, by default the current one; the four committed
// references are among them. Usage: render-panel [folder]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/graphics/canvas.h"
#include "tests/editor/panel_editor.h"

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  // A profile of its own: the editor's settings and welcome marker never touch the real one.
  char profile[] = "/tmp/render-panel-XXXXXX";
  if (mkdtemp(profile) == nullptr) return 1;
  setenv("USERPROFILE", profile, 1);
  struct RemoveProfile {
    const char* path;
    ~RemoveProfile() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } removeProfile{profile};
  if (std::getenv("OSTREL_BUILD_DIR") == nullptr)
    iplug::igraphics::SetFontFolder(OSTREL_BUNDLE_RESOURCES);
  for (float scale : {0.75f, 1.f, 2.f}) {
    for (bool dark : {false, true}) {
      for (bool latin : {false, true}) {
        const ostrel::test::PanelLook look{scale, dark, latin};
        const std::string path = folder + "/" + ostrel::test::PanelPngName(look);
        if (!ostrel::test::RenderPanelPng(look, path)) {
          std::fprintf(stderr, "render-panel: cannot write %s\n", path.c_str());
          return 1;
        }
        std::printf("%s\n", path.c_str());
      }
    }
  }
  return 0;
}
