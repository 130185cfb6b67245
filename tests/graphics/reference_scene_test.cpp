// The reference scene at 1x and 2x against the committed images, within a small tolerance.
#include "tests/graphics/reference_scene.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/graphics/pixel_probe.h"

namespace {

using namespace iplug::igraphics;

// Draws the reference scene at each scale and compares it pixel by pixel with the committed PNG of
// that scale. The source folder may come from the environment, with a compiled-in path as the
// fallback. A picture is written out only when a build folder is given.
TEST(ReferenceScene, MatchesTheReferenceImagesAtOneAndTwoTimes) {
  const char* source = std::getenv("OSTREL_SOURCE_DIR");
  if (source == nullptr) source = OSTREL_TEST_SOURCE_DIR;
  const char* build = std::getenv("OSTREL_BUILD_DIR");
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    ICanvas g(ostrel::test::kSceneWidth, ostrel::test::kSceneHeight, float(scale));
    ASSERT_TRUE(ostrel::test::DrawReferenceScene(g));
    const std::string name = "scene_" + std::to_string(scale) + "x.png";
    if (build != nullptr) {
      // Written before the checks, so the picture is there to look at even when the reference
      // cannot be loaded.
      cairo_surface_write_to_png(g.TargetSurface(), (std::string(build) + "/" + name).c_str());
    }
    cairo_surface_t* ref = cairo_image_surface_create_from_png(
        (std::string(source) + "/tests/graphics/reference/" + name).c_str());
    ASSERT_EQ(cairo_surface_status(ref), CAIRO_STATUS_SUCCESS) << name;
    // The loops below use the canvas size for both images, so a smaller reference would be read
    // out of bounds.
    ASSERT_EQ(cairo_image_surface_get_width(ref), g.TargetPixelWidth());
    ASSERT_EQ(cairo_image_surface_get_height(ref), g.TargetPixelHeight());
    // Antialiasing may move by a step between library versions; shapes and text may not.
    int off = 0;
    for (int y = 0; y < g.TargetPixelHeight(); ++y) {
      for (int x = 0; x < g.TargetPixelWidth(); ++x) {
        if (!ostrel::test::Near(ostrel::test::PixelAt(ref, x, y),
                                ostrel::test::PixelAt(g.TargetSurface(), x, y), 24)) {
          ++off;
        }
      }
    }
    cairo_surface_destroy(ref);
    // One pixel in a thousand may differ: 109 of 109200 at 1x and 436 of 436800 at 2x.
    EXPECT_LE(off, g.TargetPixelWidth() * g.TargetPixelHeight() / 1000)
        << off << " pixels differ; the rendering is in the build folder as " << name;
  }
}

}  // namespace
