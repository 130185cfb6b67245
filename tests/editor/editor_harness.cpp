// The headless editor harness.
#include "tests/editor/editor_harness.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/plug/iparam.h"

namespace ostrel::test {

using iplug::igraphics::IGraphics;
using iplug::igraphics::MouseMods;

// Opens an off-screen editor, plays pointer, wheel and key input into it, and logs what the editor
// asks of the plug-in. Opening runs through the delegate's hooks, which make the graphics and lay
// out the controls, after which the parameter values are pushed to them. The input methods use the
// graphics pointer unchecked, so they need an open editor; closing clears that pointer. The
// harness keeps its own clock, which decides whether two presses form a double click.
RecordingDelegate::RecordingDelegate(int paramCount) {
  for (int i = 0; i < paramCount; ++i) {
    auto p = std::make_unique<iplug::IParam>();
    // Parameter i: 0..10 in steps of 0.01, default i / 10 of the range. The name is appended
    // to, not built by "P" + string, which GCC 12 at -O3 misreads as an overlapping copy.
    std::string name = "P";
    name += std::to_string(i);
    // The remainder keeps the default inside the range when there are more than ten parameters:
    // number 12 starts at 2.
    p->InitParamFull(name.c_str(), static_cast<double>(i % 10), 0.0, 10.0, 0.01, "",
                     iplug::ParamKind::Double, false);
    params_.push_back(std::move(p));
  }
  depth_.assign(static_cast<size_t>(paramCount), 0);
}

iplug::IParam* RecordingDelegate::GetParam(int paramIdx) {
  // SetParamFromEditor relies on this null to log an unknown index without storing anything.
  if (paramIdx < 0 || paramIdx >= NParams()) return nullptr;
  return params_[static_cast<size_t>(paramIdx)].get();
}

void RecordingDelegate::BeginEditGesture(int paramIdx) {
  // Logged before the range check, so a gesture on a bad index still shows in the log although no
  // depth is counted for it.
  log.push_back("begin " + std::to_string(paramIdx));
  if (paramIdx >= 0 && paramIdx < NParams()) ++depth_[static_cast<size_t>(paramIdx)];
}

void RecordingDelegate::SetParamFromEditor(int paramIdx, double normalised) {
  char line[64];
  // Always four decimals, so a value of 0.25 is logged as "set 3 0.2500".
  std::snprintf(line, sizeof line, "set %d %.4f", paramIdx, normalised);
  log.push_back(line);
  if (iplug::IParam* p = GetParam(paramIdx)) p->SetParamValue(p->ParamUnitToValue(normalised));
}

void RecordingDelegate::EndEditGesture(int paramIdx) {
  log.push_back("end " + std::to_string(paramIdx));
  if (paramIdx >= 0 && paramIdx < NParams()) --depth_[static_cast<size_t>(paramIdx)];
}

bool RecordingDelegate::SendMidiFromEditor(const iplug::IMidiMsg& msg) {
  char line[64];
  std::snprintf(line, sizeof line, "midi %02x %02x %02x", msg.status, msg.data1, msg.data2);
  log.push_back(line);
  return true;
}

void RecordingDelegate::HandleEditorOpened() {
  log.push_back("opened");
  PushAllParamsToControls();
}

void RecordingDelegate::HandleEditorClosing() {
  log.push_back("closing");
}

int RecordingDelegate::OpenGestures() const {
  int open = 0;
  for (int d : depth_) open += d;
  return open;
}

EditorHarness::EditorHarness(Layout layout, float scale, int paramCount) : delegate_(paramCount) {
  // The scale and the layout are captured by value because the hooks are kept after the
  // constructor's arguments are gone.
  delegate_.MakeGraphicsHook = [this, scale]() {
    return iplug::igraphics::CreateWindowGraphics(delegate_, 1488, 680, 60, scale);
  };
  delegate_.LayoutHook = [layout](IGraphics* g) {
    if (layout) layout(*g);
  };
  graphics_ = delegate_.OpenEditor();
}

EditorHarness::EditorHarness(iplug::igraphics::IGEditorDelegate& plugin) : owner_(&plugin) {
  // Closing goes through owner_, so it reaches the plug-in whose editor was opened here and not
  // the unused delegate.
  graphics_ = plugin.OpenEditor();
}

EditorHarness::~EditorHarness() {
  Close();
}

void EditorHarness::Close() {
  // Makes a second call harmless, so the destructor can run after a test has closed the editor
  // itself.
  if (graphics_ == nullptr) return;
  // Done while the controls still exist, so that one being held can end its gesture before it is
  // destroyed.
  graphics_->ReleaseMouseCapture();
  owner_->CloseEditor();
  graphics_ = nullptr;
}

void EditorHarness::DestroyGraphics() {
  if (graphics_ == nullptr) return;
  owner_->CloseEditor();  // the graphics go with the returned pointer
  graphics_ = nullptr;
}

int EditorHarness::Frames(int n) {
  int painted = 0;
  // Counts only frames that painted: three frames with a change before the first give 1.
  for (int i = 0; i < n; ++i) painted += graphics_->TickFrame() ? 1 : 0;
  return painted;
}

void EditorHarness::IdleTickReleasingCapture() {
  graphics_->ReleaseMouseCapture();
}

void EditorHarness::Press(float x, float y, MouseMods mods) {
  clock_ += 1.0;
  graphics_->OnMouseMove(x, y, MouseMods{});
  graphics_->OnMouseDown(x, y, mods, clock_);
}

void EditorHarness::Release(float x, float y, MouseMods mods) {
  graphics_->OnMouseUp(x, y, mods);
}

void EditorHarness::Click(float x, float y, MouseMods mods) {
  Press(x, y, mods);
  Release(x, y, mods);
}

void EditorHarness::DoubleClick(float x, float y, MouseMods mods) {
  // The second press comes 0.1 s after the first, with no move between them.
  Click(x, y, mods);
  clock_ += 0.1;
  graphics_->OnMouseDown(x, y, mods, clock_);
  graphics_->OnMouseUp(x, y, mods);
}

void EditorHarness::Drag(float x0, float y0, float x1, float y1, int steps, MouseMods mods) {
  Press(x0, y0, mods);
  for (int i = 1; i <= steps; ++i) {
    // The last step has t = 1, so the pointer reaches the end point before the release. From y 100
    // to 60 in four steps it visits 90, 80, 70 and 60.
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    graphics_->OnMouseMove(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, mods);
  }
  Release(x1, y1, mods);
}

void EditorHarness::Move(float x, float y) {
  graphics_->OnMouseMove(x, y, MouseMods{});
}

void EditorHarness::Wheel(float x, float y, float delta, MouseMods mods) {
  graphics_->OnMouseWheel(x, y, mods, delta);
}

bool EditorHarness::Key(float x, float y, const iplug::IKeyPress& key) {
  return graphics_->OnKeyDown(x, y, key);
}

bool EditorHarness::WritePng(const std::string& path) {
  graphics_->MarkAllControlsDirty();
  graphics_->TickFrame();
  return cairo_surface_write_to_png(graphics_->TargetSurface(), path.c_str()) ==
         CAIRO_STATUS_SUCCESS;
}

std::string TestOutputFolder() {
  const char* build = std::getenv("OSTREL_BUILD_DIR");
  std::string folder =
      build != nullptr ? std::string(build) + "/test-output" : "/tmp/ostrel-test-output";
  folder += "/editor";
  std::error_code ignored;
  // An existing folder is no error, and a real failure shows up later when an image cannot be
  // written.
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

}  // namespace ostrel::test
