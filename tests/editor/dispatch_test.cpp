// Pointer, wheel and key dispatch of the graphics context, edit gestures and the capture mend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "tests/editor/editor_harness.h"
#include "tests/editor/test_controls.h"

namespace ostrel::test {
namespace {

using iplug::IKeyPress;

// Three overlapping controls: "back" (0,0)-(200,200), "mid" (50,50)-(150,150) on parameter 2,
// "top" (100,100)-(200,200).
struct Scene {
  // Declared before the harness, so it is destroyed after it. The controls write into this list,
  // and may still do so while the graphics go down.
  std::vector<std::string> events;
  LoggingControl* back = nullptr;
  LoggingControl* mid = nullptr;
  LoggingControl* top = nullptr;
  std::unique_ptr<EditorHarness> h;

  explicit Scene(float scale = 1.f) {
    // The harness runs this function to fill the editor. The graphics context takes ownership of
    // the controls, so the three pointers are borrowed and end with the control they point to.
    h = std::make_unique<EditorHarness>(
        [this](IGraphics& g) {
          g.EnableHoverTracking();
          // The order of attaching is the stacking order: "back" lies at the bottom and "top"
          // above the others.
          back = static_cast<LoggingControl*>(g.AttachUntaggedControl(
              std::make_unique<LoggingControl>("back", IRECT(0, 0, 200, 200), events)));
          mid = static_cast<LoggingControl*>(g.AttachTaggedControl(
              std::make_unique<LoggingControl>("mid", IRECT(50, 50, 150, 150), events, 2), 7));
          top = static_cast<LoggingControl*>(g.AttachUntaggedControl(
              std::make_unique<LoggingControl>("top", IRECT(100, 100, 200, 200), events)));
        },
        scale);
    // Attaching may already have logged something. Clearing both logs lets a test compare them
    // with exactly what it caused.
    events.clear();
    h->Delegate().log.clear();
  }
  bool Has(const std::string& e) const {
    return std::find(events.begin(), events.end(), e) != events.end();
  }
};

TEST(Dispatch, PressGoesToTheLastAttachedVisibleControlThatTakesTheMouse) {
  struct Case {
    const char* name;
    float x, y;
    bool hideTop, topIgnoresMouse;
    const char* receiver;  // null: nobody
  };
  // The point (120, 120) lies in all three rectangles and (20, 20) only in "back". Hiding "top" or
  // making it ignore the mouse must let the press through to "mid", the next one down.
  const Case cases[] = {
      {"overlap of all three", 120, 120, false, false, "top"},
      {"top hidden", 120, 120, true, false, "mid"},
      {"top ignores the mouse", 120, 120, false, true, "mid"},
      {"only back", 20, 20, false, false, "back"},
      {"outside all", 400, 400, false, false, nullptr},
  };
  for (const Case& c : cases) {
    Scene s;
    s.top->SetHidden(c.hideTop);
    s.top->SetIgnoresMouse(c.topIgnoresMouse);
    s.h->Press(c.x, c.y);
    std::vector<std::string> presses;
    // An entry begins with the control's name, as in "top press 120 120", so the text up to the
    // first space tells who got it.
    for (const auto& e : s.events)
      if (e.find(" press ") != std::string::npos) presses.push_back(e.substr(0, e.find(' ')));
    if (c.receiver == nullptr) {
      EXPECT_TRUE(presses.empty()) << c.name;
    } else {
      ASSERT_EQ(presses.size(), 1u) << c.name;
      EXPECT_EQ(presses[0], c.receiver) << c.name;
    }
  }
}

TEST(Dispatch, ResizeHandleComesBeforeControlsAndRescalesTheEditor) {
  std::vector<std::string> events;
  EditorHarness h([&](IGraphics& g) {
    g.InstallResizeHandle(20.f);
    g.SetEditorScaleLimits(0.75f, 2.f);
    // The panel covers the whole editor, so it would log the drags if the handle did not come
    // first.
    g.AttachUntaggedControl(std::make_unique<LoggingControl>("panel", g.EditorBounds(), events));
  });
  // Dragged from the corner to (1116, 520): the smaller ratio (0.75) decides.
  h.Drag(1484, 676, 1116, 520, 6);
  EXPECT_TRUE(events.empty());
  EXPECT_FLOAT_EQ(h.G().GetDrawScale(), 0.75f);
  EXPECT_EQ(h.G().TargetPixelWidth(), 1116);
  EXPECT_EQ(h.G().TargetPixelHeight(), 510);
  // Beyond the limits the scale stops at them.
  h.Drag(1484, 676, 5000, 5000, 6);
  EXPECT_FLOAT_EQ(h.G().GetDrawScale(), 2.f);
  // Off the handle's triangle the press goes to the control beneath.
  h.Click(1470, 662);
  const std::vector<std::string> expected = {"panel press 1470 662", "panel release 1470 662"};
  EXPECT_EQ(events, expected);
}

TEST(Dispatch, PressAndReleaseOfAParameterControlAreFramedInOneGesture) {
  Scene s;
  // Ends at y = 30, above the control's top edge at 50, so the last drag and the release depend on
  // the capture.
  s.h->Drag(60, 60, 60, 30, 3);
  const auto& log = s.h->Delegate().log;
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "begin 2");
  EXPECT_EQ(log.back(), "end 2");
  EXPECT_EQ(std::count(log.begin(), log.end(), "begin 2"), 1);
  EXPECT_EQ(s.h->Delegate().OpenGestures(), 0);
  // The press reached the control after the gesture opened; drags and release went to it.
  EXPECT_TRUE(s.Has("mid press 60 60"));
  EXPECT_TRUE(s.Has("mid drag 60 30"));
  EXPECT_TRUE(s.Has("mid release 60 30"));
}

TEST(Dispatch, ControlWithoutParameterOpensNoGesture) {
  Scene s;
  // At this point only "back" is under the pointer, and it was made without a parameter.
  s.h->Click(20, 20);
  EXPECT_TRUE(s.Has("back press 20 20"));
  EXPECT_TRUE(s.h->Delegate().log.empty());
}

TEST(Dispatch, RightPressOnAParameterControlDoesNotReachIt) {
  Scene s;
  s.h->Click(60, 60, EditorHarness::Right());
  EXPECT_FALSE(s.Has("mid press 60 60 right"));
  // The refused press must leave no capture behind, or later motion would be sent to the control
  // as drags.
  EXPECT_EQ(s.h->G().CapturedControl(), nullptr);
  EXPECT_TRUE(s.h->Delegate().log.empty());
  // Controls without a parameter take any button.
  s.h->Click(20, 20, EditorHarness::Right());
  EXPECT_TRUE(s.Has("back press 20 20 right"));
}

TEST(Dispatch, DragsAndReleaseFollowTheCaptureWhereverThePointerGoes) {
  Scene s;
  s.h->Press(20, 20);
  s.h->G().OnMouseMove(170, 170, EditorHarness::Left());  // over "top"
  s.h->G().OnMouseMove(900, 500, EditorHarness::Left());  // outside every control
  s.h->Release(900, 500);
  EXPECT_TRUE(s.Has("back drag 170 170"));
  EXPECT_TRUE(s.Has("back drag 900 500"));
  EXPECT_TRUE(s.Has("back release 900 500"));
  EXPECT_FALSE(s.Has("top press 170 170"));
  // rfind with position 0 matches only at the start of the text, so this says that no entry begins
  // with "top drag".
  for (const auto& e : s.events) EXPECT_NE(e.rfind("top drag", 0), 0u) << e;
}

TEST(Dispatch, DoubleClickIsDetectedFromTimeAndDistance) {
  struct Case {
    double gapSeconds;
    float dx;
    bool isDouble;
  };
  // The limits lie between these cases: 0.39 s still counts and 0.5 s does not, 3 units apart
  // still counts and 6 does not. Both conditions must hold, as the last two rows each break one.
  const Case cases[] = {{0.1, 0, true}, {0.39, 3, true}, {0.5, 0, false}, {0.1, 6, false}};
  for (const Case& c : cases) {
    Scene s;
    IGraphics& g = s.h->G();
    // The time is passed in, so the test needs no waiting and does not depend on the speed of the
    // machine.
    g.OnMouseDown(20, 20, EditorHarness::Left(), 10.0);
    g.OnMouseUp(20, 20, EditorHarness::Left());
    g.OnMouseDown(20 + c.dx, 20, EditorHarness::Left(), 10.0 + c.gapSeconds);
    g.OnMouseUp(20 + c.dx, 20, EditorHarness::Left());
    const bool sawDouble = std::any_of(s.events.begin(), s.events.end(), [](const std::string& e) {
      return e.rfind("back double", 0) == 0;
    });
    EXPECT_EQ(sawDouble, c.isDouble) << c.gapSeconds << " s, " << c.dx << " units";
  }
}

TEST(Dispatch, DoubleClickGivesASecondPressOnlyToControlsFlaggedSo) {
  {
    Scene s;
    // With the flag, the second click arrives as a normal press, so quick clicks on such a control
    // each count.
    s.mid->SetDoubleClickAsPress(true);
    s.h->DoubleClick(60, 60);
    EXPECT_EQ(std::count(s.events.begin(), s.events.end(), "mid press 60 60"), 2);
    EXPECT_FALSE(s.Has("mid double 60 60"));
    // Each press is its own gesture.
    const auto& log = s.h->Delegate().log;
    EXPECT_EQ(std::count(log.begin(), log.end(), "begin 2"), 2);
    EXPECT_EQ(s.h->Delegate().OpenGestures(), 0);
  }
  {
    Scene s;
    s.h->DoubleClick(60, 60);
    EXPECT_EQ(std::count(s.events.begin(), s.events.end(), "mid press 60 60"), 1);
    EXPECT_TRUE(s.Has("mid double 60 60"));
    // The double click holds no capture: the following motion is hover, not drag.
    EXPECT_EQ(s.h->G().CapturedControl(), nullptr);
    // The button goes up twice, but the second release finds no capture and reaches nobody.
    EXPECT_EQ(std::count(s.events.begin(), s.events.end(), "mid release 60 60"), 1);
    // Only the first press was framed in a gesture.
    const auto& log = s.h->Delegate().log;
    EXPECT_EQ(std::count(log.begin(), log.end(), "begin 2"), 1);
    EXPECT_EQ(s.h->Delegate().OpenGestures(), 0);
  }
}

TEST(Dispatch, WheelGoesToTheControlUnderThePointer) {
  Scene s;
  s.h->Wheel(120, 120, 2);
  s.h->Wheel(60, 60, -1);
  s.h->Wheel(900, 600, 1);
  // The turn at (900, 600) is over no control and leaves no entry. The whole list is compared, so
  // an extra receiver would fail the test too.
  const std::vector<std::string> expected = {"top wheel 2", "mid wheel -1"};
  EXPECT_EQ(s.events, expected);
}

TEST(Dispatch, HoverFollowsThePointerAndLeaveComesOnlyOnChange) {
  Scene s;
  s.h->Move(20, 20);
  s.h->Move(25, 25);
  s.h->Move(25, 25);  // no motion: nothing
  s.h->Move(120, 120);
  s.h->Move(900, 600);
  // The old control hears its leave before the new one hears its hover. Moving from 20 to 25 stays
  // inside "back" and causes no leave.
  const std::vector<std::string> expected = {"back hover 20 20", "back hover 25 25", "back leave",
                                             "top hover 120 120", "top leave"};
  EXPECT_EQ(s.events, expected);
}

TEST(Dispatch, WithoutHoverTrackingNoHoverEventsArrive) {
  Scene s;
  // The scene switches tracking on while it is built, so it is switched off here before the first
  // motion.
  s.h->G().EnableHoverTracking(false);
  s.h->Move(20, 20);
  s.h->Move(120, 120);
  EXPECT_TRUE(s.events.empty());
}

TEST(Dispatch, KeysGoToThePointerControlThenTheHandlerThenBackToTheHost) {
  struct Case {
    bool controlTakes;
    bool handlerTakes;
    bool handled;
    const char* firstEvent;
  };
  // The key counts as handled when the control or the handler takes it. When both decline, false
  // goes back, so the host can use the key itself. The code 66 is the letter B.
  const Case cases[] = {
      {true, true, true, "top key 66"},
      {false, true, true, "top key 66"},
      {false, false, false, "top key 66"},
  };
  for (const Case& c : cases) {
    Scene s;
    std::vector<std::string> handler;
    s.top->takesKeys = c.controlTakes;
    s.h->G().InstallKeyHandler([&](const IKeyPress& key, bool up) {
      handler.push_back(std::string(up ? "up " : "down ") + std::to_string(key.vk));
      return c.handlerTakes;
    });
    EXPECT_EQ(s.h->Key(120, 120, IKeyPress('B', "b")), c.handled);
    ASSERT_FALSE(s.events.empty());
    EXPECT_EQ(s.events.front(), c.firstEvent);
    // The handler is asked only after the control has declined.
    EXPECT_EQ(handler.size(), c.controlTakes ? 0u : 1u);
  }
  // Key releases go to the handler only, marked as such.
  Scene s;
  std::vector<bool> ups;
  s.h->G().InstallKeyHandler([&](const IKeyPress&, bool up) {
    ups.push_back(up);
    return false;
  });
  EXPECT_FALSE(s.h->G().OnKeyUp(120, 120, IKeyPress('B', "b")));
  EXPECT_EQ(ups, std::vector<bool>{true});
  EXPECT_TRUE(s.events.empty());
}

// The capture mend: however a held capture ends, the control hears its release and the edit
// gesture closes.
TEST(Dispatch, DroppedCaptureStillReleasesTheControlAndClosesTheGesture) {
  // A motion with no button held means the release went elsewhere (the window lost the grab).
  enum class Drop { IdleTick, RemoveEvery, RemoveCaptured, Close, Destroy, ButtonlessMotion };
  // Each way of losing the capture gets a new scene, since some of them remove the controls or the
  // graphics.
  for (Drop drop : {Drop::IdleTick, Drop::RemoveEvery, Drop::RemoveCaptured, Drop::Close,
                    Drop::Destroy, Drop::ButtonlessMotion}) {
    Scene s;
    s.h->Press(60, 60);
    // Moves to a point outside the control. The release that is made up later must carry this last
    // known position, (70, 40), not the point of the press.
    s.h->G().OnMouseMove(70, 40, EditorHarness::Left());
    // Makes sure that a capture and a gesture are really open, otherwise the checks after the drop
    // would prove little.
    ASSERT_EQ(s.h->G().CapturedControl(), s.mid);
    ASSERT_EQ(s.h->Delegate().OpenGestures(), 1);
    switch (drop) {
      case Drop::IdleTick:
        s.h->IdleTickReleasingCapture();
        break;
      case Drop::RemoveEvery:
        s.h->G().RemoveEveryControl();
        break;
      case Drop::RemoveCaptured:
        s.h->G().RemoveControl(s.mid);
        break;
      case Drop::Close:
        s.h->Close();
        break;
      case Drop::Destroy:
        s.h->DestroyGraphics();
        break;
      case Drop::ButtonlessMotion:
        s.h->G().OnMouseMove(70, 40, MouseMods{});
        break;
    }
    // Looks at the log in the scene and not at the control, which may have been destroyed by now.
    EXPECT_TRUE(s.Has("mid release 70 40")) << static_cast<int>(drop);
    EXPECT_EQ(s.h->Delegate().OpenGestures(), 0) << static_cast<int>(drop);
    // After these two there is no open editor left to ask, so the remaining checks are skipped.
    if (drop == Drop::Close || drop == Drop::Destroy) continue;
    EXPECT_EQ(s.h->G().CapturedControl(), nullptr);
    // The real release that follows goes nowhere and closes nothing twice.
    const size_t logSize = s.h->Delegate().log.size();
    s.h->Release(70, 40);
    EXPECT_EQ(s.h->Delegate().log.size(), logSize);
  }
}

TEST(Dispatch, CaptureReleaseShowsAHiddenCursorAgain) {
  Scene s;
  s.h->Press(60, 60);
  // Hidden while the control holds the capture, as during a knob drag. A drag cut short must not
  // leave the user without a cursor.
  s.h->G().HideCursorForDrag(true);
  s.h->IdleTickReleasingCapture();
  EXPECT_FALSE(s.h->G().IsCursorHidden());
}

TEST(Controls, TagsAreTakenOnceAndFoundAgain) {
  std::vector<std::string> events;
  EditorHarness h([&](IGraphics& g) {
    EXPECT_NE(g.AttachTaggedControl(
                  std::make_unique<LoggingControl>("a", IRECT(0, 0, 10, 10), events), 4),
              nullptr);
    // A tag already in use gets a null result and the control is not kept, so three of the four
    // stay attached.
    EXPECT_EQ(g.AttachTaggedControl(
                  std::make_unique<LoggingControl>("b", IRECT(0, 0, 10, 10), events), 4),
              nullptr);
    g.AttachTaggedControl(std::make_unique<LoggingControl>("c", IRECT(0, 0, 10, 10), events, 3), 5);
    g.AttachUntaggedControl(std::make_unique<LoggingControl>("d", IRECT(0, 0, 10, 10), events, 3));
  });
  EXPECT_EQ(h.G().ControlCount(), 3);
  ASSERT_NE(h.ByTag(4), nullptr);
  EXPECT_EQ(h.ByTag(4)->Bounds(), IRECT(0, 0, 10, 10));
  EXPECT_EQ(h.ByTag(99), nullptr);
  int bound = 0;
  // Finds controls by parameter, whether tagged ("c") or not ("d").
  h.G().ForEachControlOfParam(3, [&](IControl&) { ++bound; });
  EXPECT_EQ(bound, 2);
  // After removing everything the tag is free again.
  h.G().RemoveEveryControl();
  EXPECT_EQ(h.ByTag(4), nullptr);
  EXPECT_NE(h.G().AttachTaggedControl(std::make_unique<LoggingControl>("e", IRECT(), events), 4),
            nullptr);
}

TEST(Controls, ValuesTravelBetweenControlsAndThePlugIn) {
  Scene s;
  // Attach picked up the parameter's value (default 2 of 0..10).
  EXPECT_NEAR(s.mid->Value(), 0.2, 1e-9);
  // A push from the plug-in reaches every bound control without echoing back.
  s.h->Delegate().GetParam(2)->SetParamValue(7.5);
  s.h->Delegate().PushParamToControls(2);
  EXPECT_NEAR(s.mid->Value(), 0.75, 1e-9);
  EXPECT_TRUE(s.h->Delegate().log.empty());
  // MarkDirty with trigger sends the stored value; the default comes back with the reset.
  s.mid->StoreControlValue(0.5);
  s.mid->MarkDirty(true);
  s.mid->ResetControlToDefault();
  // Exactly two entries: storing 0.5 sends nothing by itself, MarkDirty(true) sends it, and the
  // reset both stores and sends the default 0.2.
  const std::vector<std::string> expected = {"set 2 0.5000", "set 2 0.2000"};
  EXPECT_EQ(s.h->Delegate().log, expected);
  // Values are clamped and a NaN is ignored.
  s.mid->StoreControlValue(3.0);
  EXPECT_EQ(s.mid->Value(), 1.0);
  s.mid->StoreControlValue(std::nan(""));
  EXPECT_EQ(s.mid->Value(), 1.0);
}

TEST(Controls, MessagesReachTheTaggedControl) {
  struct Receiver : IControl {
    Receiver() : IControl(IRECT(0, 0, 5, 5)) {}
    void ReceiveMessage(int tag, int size, const void* data) override {
      lastTag = tag;
      // Copies only a payload of the expected size. memcpy avoids assuming that the sender's data
      // is aligned for an int.
      if (size == 4) std::memcpy(&value, data, 4);
    }
    int lastTag = -1;
    int value = 0;
  };
  Receiver* r = nullptr;
  EditorHarness h([&](IGraphics& g) {
    r = static_cast<Receiver*>(g.AttachTaggedControl(std::make_unique<Receiver>(), 12));
  });
  const int slot = 1;
  h.Delegate().SendControlMessage(12, 0, 4, &slot);
  h.Delegate().SendControlMessage(13, 0, 4, &slot);  // no such control: nothing
  // lastTag starts at -1, so the 0 shows that the message really arrived.
  EXPECT_EQ(r->lastTag, 0);
  EXPECT_EQ(r->value, 1);
}

TEST(Controls, KnobBaseDragMovesByTheRectangleAndGearing) {
  struct Knob : iplug::igraphics::IKnobControlBase {
    Knob() : IKnobControlBase(IRECT(0, 0, 50, 100), 1) {}
  };
  Knob* k = nullptr;
  EditorHarness h([&](IGraphics& g) {
    k = static_cast<Knob*>(g.AttachUntaggedControl(std::make_unique<Knob>()));
  });
  // Sets a known start, because attaching gives the control its parameter's value.
  k->StoreControlValue(0.0);
  // 100 units tall, gearing 4: 400 units of upward travel cover the range; it stops at 1.
  h.Drag(25, 90, 25, 90 - 200, 8);
  EXPECT_NEAR(k->Value(), 0.5, 1e-6);
  // Starts from the 0.5 reached before and would end at 1.5 without the limit.
  h.Drag(25, 90, 25, 90 - 400, 8);
  EXPECT_NEAR(k->Value(), 1.0, 1e-6);
  // The cursor was hidden during the drag and is back after it.
  EXPECT_FALSE(h.G().IsCursorHidden());
  EXPECT_EQ(h.Delegate().OpenGestures(), 0);
}

}  // namespace
}  // namespace ostrel::test
