// The idle timer: runs only on a run loop the host offers, moves to the editor's when attached,
// and is gone from every run loop after terminate.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/test_plug.h"
#include "tests/support/fake_run_loop.h"
#include "tools/host/host_objects.h"

namespace {

using namespace Steinberg;
using ostrel::test::FakeRunLoop;
using ostrel::test::HandlerWithRunLoop;

// A host context that offers its run loop, as a host may before any editor exists.
class ContextWithRunLoop final : public Vst::IHostApplication {
 public:
  // The run loop is a separate object with its own count, so a request for it is passed on and
  // leaves refs here untouched. The tests can therefore check the two counts apart.
  tresult queryInterface(const TUID iid, void** obj) override {
    if (Linux::IRunLoop::iid.Matches(iid)) return loop.queryInterface(iid, obj);
    if (Vst::IHostApplication::iid.Matches(iid) || FUnknown::iid.Matches(iid)) {
      *obj = this;
      addRef();
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 addRef() override { return ++refs; }
  // Reaching zero deletes nothing, because the tests keep this object on the stack.
  uint32 release() override { return --refs; }
  tresult getName(Vst::String128 name) override {
    name[0] = 0;
    return kResultOk;
  }
  tresult createInstance(TUID, TUID, void** obj) override {
    *obj = nullptr;
    return kNotImplemented;
  }
  FakeRunLoop loop;
  // Starts with the test's own reference, so a count of 1 at the end means the plug-in gave back
  // all it took.
  uint32 refs = 1;
};

// Runs once with terminate before release and once with release alone; both ways must remove the
// timer and return the references.
TEST(IdleTimer, TicksOnTheContextsRunLoopUntilTerminateOrRelease) {
  for (bool terminateFirst : {true, false}) {
    ContextWithRunLoop context;
    auto* plug = new testplug::TestPlug();
    ASSERT_EQ(plug->initialize(&context), kResultOk);
    ASSERT_EQ(plug->initialize(&context),
              kResultOk);  // the controller's initialize: no second timer
    ASSERT_EQ(context.loop.timers.size(), 1u);
    context.loop.Fire();
    // One Fire gives one tick; a second timer from the repeated initialize would have made it two.
    EXPECT_EQ(plug->ticks, 1);
    if (terminateFirst) {
      plug->terminate();
      EXPECT_TRUE(context.loop.timers.empty());
    }
    plug->release();
    EXPECT_TRUE(context.loop.timers.empty()) << terminateFirst;
    EXPECT_EQ(context.loop.refs, 1u) << terminateFirst;
    EXPECT_EQ(context.refs, 1u) << terminateFirst;
  }
}

TEST(IdleTimer, NoRunLoopMeansNoTicks) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows hosts offer no run loop: the tick runs on a Win32 timer of its own "
                  "there (test_windows checks it)";
#endif
  auto* plug = new testplug::TestPlug();
  plug->initialize(nullptr);
  // Neither the null context nor this handler offers a run loop, so there is nothing to put a
  // timer on.
  ostrel::host::ComponentHandler plain;
  plug->setComponentHandler(&plain);
  EXPECT_FALSE(plug->IdleTimer()->IsRunning());
  plug->terminate();
  plug->release();
}

// The handler's loop serves until an editor loop is attached and takes over again once that is
// detached. The timer sits on one loop at a time, otherwise ticks would come twice.
TEST(IdleTimer, TicksOnTheHandlersRunLoopAndMovesToTheEditors) {
  auto* plug = new testplug::TestPlug();
  plug->initialize(nullptr);
  HandlerWithRunLoop handler;
  plug->setComponentHandler(&handler);
  ASSERT_EQ(handler.loop.timers.size(), 1u);
  // 20 ms between ticks, or 50 a second.
  EXPECT_EQ(handler.loop.intervalMs, 20u);
  handler.loop.Fire();
  handler.loop.Fire();
  EXPECT_EQ(plug->ticks, 2);

  FakeRunLoop frameLoop;
  plug->AttachIdleRunLoop(&frameLoop);
  EXPECT_TRUE(handler.loop.timers.empty());
  ASSERT_EQ(frameLoop.timers.size(), 1u);
  frameLoop.Fire();
  EXPECT_EQ(plug->ticks, 3);

  plug->DetachIdleRunLoop(&frameLoop);
  EXPECT_TRUE(frameLoop.timers.empty());
  EXPECT_EQ(handler.loop.timers.size(), 1u);
  EXPECT_EQ(frameLoop.refs, 1u);

  plug->terminate();
  EXPECT_TRUE(handler.loop.timers.empty());
  EXPECT_EQ(handler.loop.refs, 1u);
  plug->release();
}

// Follows one host change from process() to the editor controls: the audio call must leave them
// alone, and the next firing of the run loop delivers the value.
TEST(IdleTimer, HostParameterChangesReachTheEditorBeforeTheTick) {
  auto* plug = new testplug::TestPlug();
  plug->initialize(nullptr);
  FakeRunLoop loop;
  plug->AttachIdleRunLoop(&loop);

  struct Controls final : iplug::IEditorControls {
    void SetControlsFromParam(int idx, double n) override { pushed.push_back({idx, n}); }
    void SendControlMessage(int, int, int, const void*) override {}
    float ScreenScaleFactor() const override { return 1.0f; }
    void ResizeEditorArea(int, int, float) override {}
    std::vector<std::pair<int, double>> pushed;
  } controls;
  // Only its address is used, to give OpenEditor a non-null result without a real graphics object.
  static int dummyGraphics;
  plug->MakeGraphicsHook = [&] {
    plug->SetEditorControls(&controls);
    return reinterpret_cast<iplug::igraphics::IGraphics*>(&dummyGraphics);
  };
  ASSERT_NE(plug->OpenEditor(), nullptr);
  // Drops whatever opening the editor pushed, so the counts below cover the host's change alone.
  controls.pushed.clear();

  Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 64, 48000.0};
  plug->setupProcessing(setup);
  plug->setActive(1);
  ostrel::host::ParameterChanges changes;
  // Parameter 1 at sample offset 0, normalised value 1.0, which is the last of its three labels.
  changes.Add(1, 0, 1.0);
  Vst::ProcessData data;
  // A call with no samples carries parameter changes only, so no audio buffers have to be set up.
  data.numSamples = 0;
  data.inputParameterChanges = &changes;
  ASSERT_EQ(plug->process(data), kResultOk);
  EXPECT_TRUE(controls.pushed.empty());  // not from the audio thread
  loop.Fire();
  ASSERT_EQ(controls.pushed.size(), 1u);
  EXPECT_EQ(controls.pushed[0].first, 1);
  EXPECT_DOUBLE_EQ(controls.pushed[0].second, 1.0);
  EXPECT_EQ(plug->ticks, 1);

  // release() gives up ownership, so no deleter runs on the address of a static int.
  EXPECT_NE(plug->CloseEditor().release(), nullptr);  // a stand-in: nothing to destroy
  // The loop lives in this function's frame, so the plug-in must let go of it before the test
  // returns.
  plug->DetachIdleRunLoop(&loop);
  plug->terminate();
  plug->release();
}

}  // namespace
