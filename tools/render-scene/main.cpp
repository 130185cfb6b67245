// render-scene: writes the reference scene as PNG at 1x and 2x (scene_1x.png, scene_2x.png)
// into the folder given, by default the current one. Usage: render-scene [folder]
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/graphics/reference_scene.h"

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  if (std::getenv("OSTREL_BUILD_DIR") == nullptr)
    iplug::igraphics::SetFontFolder(OSTREL_BUNDLE_RESOURCES);
  for (int scale : {1, 2}) {
    iplug::igraphics::ICanvas g(ostrel::test::kSceneWidth, ostrel::test::kSceneHeight,
                                float(scale));
    if (!ostrel::test::DrawReferenceScene(g)) {
      std::fprintf(stderr, "render-scene: fonts missing in %s\n",
                   iplug::igraphics::FontFolder().c_str());
      return 1;
    }
    const std::string path = folder + "/scene_" + std::to_string(scale) + "x.png";
    if (cairo_surface_write_to_png(g.TargetSurface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "render-scene: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
