// The editor opened and closed again and again, at odd sizes, while another thread renders.
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#ifdef _WIN32
#include "tools/editor-host-win/editor_host_win.h"
#else
#include "tools/editor-host/editor_host.h"
#endif
#include "tools/validate/check.h"

namespace ostrel::validate {
namespace {

// Lets the editor's messages or run loop run for a while, as the host's GUI thread would.
void RunFor(host::EditorSession& session, double seconds) {
#ifdef _WIN32
  (void)session;
  host::PumpMessages(seconds);
#else
  session.Loop().RunFor(seconds);
#endif
}

}  // namespace

using namespace Steinberg;
using namespace Steinberg::Vst;

// This thread plays the host's GUI thread, opening, resizing and closing the editor, while a
// second thread renders the same instance without pause. Both work on `inst`, so each way out
// after the thread has started must stop and join it before `loaded` is destroyed.
void CheckEditor(const Options& options, Tally& tally) {
#ifndef _WIN32
  // An empty DISPLAY counts as none, and the check is skipped rather than failed.
  if (std::getenv("DISPLAY") == nullptr || std::getenv("DISPLAY")[0] == '\0') {
    tally.Skip("no DISPLAY and no Xvfb to start; install xvfb or run under a display");
    return;
  }
#endif
  Loaded loaded;
  if (!loaded.Load(options, tally, 48000.0, 256)) return;
  host::HostInstance& inst = *loaded.inst;
  // The audio thread plays on for the whole check.
  std::atomic<bool> stop{false};
  // Written by the audio thread and read here after it has been joined.
  std::atomic<int64_t> blocks{0}, nonFinite{0};
  std::thread audio([&] {
    std::vector<double> left(256), right(256);
    int n = 0;
    while (!stop.load()) {
      // A note starts on every 50th block, beginning with the first. As n has already been raised,
      // the first three keys are 49, 51 and 53 (n = 1, 51, 101); the range is 48 to 71.
      if (n++ % 50 == 0) {
        Event on = host::MakeNoteOn(0, 48 + n % 24, 0.8f);
        inst.NextEvents().addEvent(on);
      }
      inst.Process(256, left.data(), right.data());
      SampleFaults faults;
      faults.Scan(left.data(), 256);
      faults.Scan(right.data(), 256);
      nonFinite += faults.nonFinite;
      ++blocks;
    }
  });
  // Empty, negative and huge rectangles stand beside ordinary ones, and one does not start at the
  // origin.
  static const ViewRect kSizes[] = {{0, 0, 1, 1},           {0, 0, 0, 0},        {0, 0, -50, -50},
                                    {0, 0, 100000, 100000}, {0, 0, 1116, 510},   {0, 0, 2976, 1360},
                                    {0, 0, 777, 333},       {10, 10, 1498, 690}, {0, 0, 1489, 681}};
  const int cycles = options.Count(10, 100);
#ifdef _WIN32
  // One frame window for every cycle, as a Windows host keeps its own.
  std::string frameError;
  auto frame = host::HostWindow::Create(1488, 680, frameError);
  if (!frame) {
    tally.Fail("no host window: " + frameError);
    // A std::thread destroyed while still joinable ends the whole program, so this early return
    // joins first.
    stop = true;
    audio.join();
    return;
  }
#endif
  for (int c = 0; c < cycles; ++c) {
    std::string error;
#ifdef _WIN32
    auto session = host::EditorSession::Open(inst, error, 0.f, frame.get());
#else
    auto session = host::EditorSession::Open(inst, error);
#endif
    if (!session) {
      tally.Fail("the editor did not open: " + error);
      // Leaves the loop rather than the function, so that the stop and join below still run.
      break;
    }
    RunFor(*session, 0.02);
    for (int s = 0; s < 3; ++s) {
      // Three sizes a cycle walk through the nine in turn: cycle 0 takes entries 0 to 2, cycle 2
      // takes 6 to 8, and cycle 3 starts over.
      ViewRect rect = kSizes[(c * 3 + s) % std::size(kSizes)];
      session->View()->checkSizeConstraint(&rect);
      // A fresh copy, since checkSizeConstraint may have altered `rect`: the view must cope with
      // the odd size itself, not the corrected one.
      ViewRect asked = kSizes[(c * 3 + s) % std::size(kSizes)];
      session->View()->onSize(&asked);
      RunFor(*session, 0.01);
      tally.Add("odd sizes");
    }
    // Starts as all zeros, so a view that reports success without filling it in fails too.
    ViewRect now{};
    if (session->View()->getSize(&now) != kResultOk || now.right - now.left <= 0 ||
        now.bottom - now.top <= 0)
      tally.Fail("the editor reports no size after odd sizes");
    session->Close();
    tally.Add("open/close cycles");
  }
  stop = true;
  audio.join();
  tally.Add("audio blocks meanwhile", blocks.load());
  if (nonFinite.load() > 0) tally.Fail("non-finite output while the editor came and went");
}

}  // namespace ostrel::validate
