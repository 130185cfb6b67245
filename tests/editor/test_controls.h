// Small controls for the editor tests: each writes what reaches it into a shared event log.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/graphics/igraphics.h"

namespace ostrel::test {

using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IPopupMenu;
using iplug::igraphics::IRECT;
using iplug::igraphics::MouseMods;

// Writes each event it gets as a text line into a vector the test owns, so controls that share one
// vector show the order of events between them. It holds only a reference, so the vector must
// outlive the control. The public fields set its answers to keys and paints or count the calls it
// gets.
class LoggingControl : public IControl {
 public:
  LoggingControl(std::string name, const IRECT& bounds, std::vector<std::string>& log,
                 int param = iplug::igraphics::kNoParameter)
      : IControl(bounds, param), name_(std::move(name)), log_(log) {}

  void PressAt(float x, float y, const MouseMods& m) override {
    Add("press", x, y, m.right ? " right" : "");
  }
  void ReleaseAt(float x, float y, const MouseMods&) override { Add("release", x, y); }
  void DragBy(float x, float y, float, float, const MouseMods&) override { Add("drag", x, y); }
  void DoubleClickAt(float x, float y, const MouseMods&) override { Add("double", x, y); }
  // The step is cut to a whole number, so 0.5 logs as "wheel 0".
  void WheelAt(float, float, const MouseMods&, float d) override {
    log_.push_back(name_ + " wheel " + std::to_string(static_cast<int>(d)));
  }
  // Logged before the answer, so a declined key appears too; 'B' on a control named "browser"
  // gives "browser key 66".
  bool AcceptKey(float, float, const iplug::IKeyPress& key) override {
    log_.push_back(name_ + " key " + std::to_string(key.vk));
    return takesKeys;
  }
  // logHover silences only the log line; the base class still handles the hover.
  void HoverAt(float x, float y, const MouseMods& m) override {
    if (logHover) Add("hover", x, y);
    IControl::HoverAt(x, y, m);
  }
  void Leave() override {
    log_.push_back(name_ + " leave");
    IControl::Leave();
  }
  void MenuChosen(IPopupMenu* menu, int index) override {
    chosenMenu = menu;
    chosenIndex = index;
    log_.push_back(name_ + " menu " + std::to_string(index));
  }
  void Paint(IGraphics& g) override {
    ++paints;
    if (logPaint) log_.push_back(name_ + " paint");
    g.FillBox(color, Bounds());
    // Each paint asks for another until the count runs out, so animateFrames = 3 marks it dirty on
    // three paints and not on the fourth.
    if (animateFrames > 0) {
      --animateFrames;
      MarkDirty(false);
    }
  }
  bool NeedsRedraw() override {
    ++polls;
    return IControl::NeedsRedraw();
  }
  IRECT OpaqueBounds() const override { return opaque; }

  bool takesKeys = false;
  bool logHover = true;
  bool logPaint = false;
  int animateFrames = 0;
  int paints = 0;
  int polls = 0;
  IPopupMenu* chosenMenu = nullptr;
  // Starts at -2 so that a choice of 0 or -1 can be told from no call.
  int chosenIndex = -2;
  iplug::igraphics::IColor color{255, 90, 120, 160};
  IRECT opaque;

 private:
  void Add(const char* what, float x, float y, const char* extra = "") {
    // Coordinates are rounded: a right press at (10.6, 20.2) logs "name press 11 20 right". A line
    // over 95 characters is cut.
    char line[96];
    std::snprintf(line, sizeof line, "%s %s %.0f %.0f%s", name_.c_str(), what, x, y, extra);
    log_.push_back(line);
  }

  std::string name_;
  std::vector<std::string>& log_;
};

}  // namespace ostrel::test
