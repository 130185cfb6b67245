// A headless editor for tests: an off-screen graphics context on a recording stand-in for the
// plug-in, with pointer, wheel and key input in editor units, frames, idle ticks and PNG output.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/igraphics.h"
#include "platform/plug/editor_delegate.h"
#include "platform/plug/midi_message.h"

namespace ostrel::test {

// The plug-in side as the editor sees it, recording every call from the editor as a line:
// "begin 3", "set 3 0.25", "end 3", "midi 90 3c 64", "opened", "closing".
class RecordingDelegate : public iplug::igraphics::IGEditorDelegate {
 public:
  explicit RecordingDelegate(int paramCount = 8);

  iplug::IParam* GetParam(int paramIdx) override;
  int NParams() const override { return static_cast<int>(params_.size()); }
  void BeginEditGesture(int paramIdx) override;
  void SetParamFromEditor(int paramIdx, double normalised) override;
  void EndEditGesture(int paramIdx) override;
  bool SendMidiFromEditor(const iplug::IMidiMsg& msg) override;
  void HandleEditorOpened() override;
  void HandleEditorClosing() override;

  // Open gestures per parameter (begin minus end).
  int OpenGestures() const;
  std::vector<std::string> log;

 private:
  std::vector<std::unique_ptr<iplug::IParam>> params_;
  std::vector<int> depth_;
};

class EditorHarness {
 public:
  using Layout = std::function<void(iplug::igraphics::IGraphics&)>;

  // An editor of the base size at `scale`, laid out by `layout`, opened through the delegate's
  // hooks (make-graphics, layout, opened).
  explicit EditorHarness(Layout layout, float scale = 1.f, int paramCount = 8);
  // The editor of a real plug-in, opened through the plug-in's own hooks; Delegate() is then
  // unused. The plug-in must outlive the harness.
  explicit EditorHarness(iplug::igraphics::IGEditorDelegate& plugin);
  ~EditorHarness();

  iplug::igraphics::IGraphics& G() { return *graphics_; }
  RecordingDelegate& Delegate() { return delegate_; }

  // Runs `n` frames; returns how many painted anything.
  int Frames(int n = 1);
  // One plug-in idle tick that asks the graphics to let go of the mouse (as opening a link does).
  void IdleTickReleasingCapture();
  // Closes the editor as the host's view removal does (capture released, closing hook, then
  // destruction).
  void Close();
  // Destroys the graphics without releasing anything first (the context must mend it).
  void DestroyGraphics();

  // Pointer input in editor units. The clock advances one second between separate actions, so
  // only DoubleClick makes a double click.
  void Press(float x, float y, iplug::igraphics::MouseMods mods = Left());
  void Release(float x, float y, iplug::igraphics::MouseMods mods = Left());
  void Click(float x, float y, iplug::igraphics::MouseMods mods = Left());
  void DoubleClick(float x, float y, iplug::igraphics::MouseMods mods = Left());
  // Press at (x0, y0), move to (x1, y1) in `steps` equal moves, release.
  void Drag(float x0, float y0, float x1, float y1, int steps = 4,
            iplug::igraphics::MouseMods mods = Left());
  void Move(float x, float y);
  void Wheel(float x, float y, float delta, iplug::igraphics::MouseMods mods = {});
  bool Key(float x, float y, const iplug::IKeyPress& key);

  iplug::igraphics::IControl* ByTag(int tag) { return graphics_->ControlByTag(tag); }
  // Paints a full frame and writes the target as PNG; true on success.
  bool WritePng(const std::string& path);

  static iplug::igraphics::MouseMods Left() { return {true, false, false, false, false}; }
  static iplug::igraphics::MouseMods Right() { return {false, true, false, false, false}; }

 private:
  RecordingDelegate delegate_;
  iplug::igraphics::IGEditorDelegate* owner_ = &delegate_;
  iplug::igraphics::IGraphics* graphics_ = nullptr;
  double clock_ = 100.0;
};

// A folder under the build tree (or /tmp) for images tests write; created on demand.
std::string TestOutputFolder();

}  // namespace ostrel::test
