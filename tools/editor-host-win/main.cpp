// ostrel-editor-host-win: opens a bundle's editor in a Win32 window and runs the steps given, in
// order, as a Windows host's GUI thread would (input arrives through SendInput, so it takes the
// system's own way to the plug-in's window).
//   ostrel-editor-host-win --bundle PATH [--scale S] STEP...
// Steps: --wait SECONDS | --shot OUT.png | --click X Y | --rclick X Y | --drag X Y DX DY
//        | --wheel X Y NOTCHES [ctrl] | --key VK [ctrl] [shift] | --text UTF8 | --size W H
//        | --param ID (prints the controller's normalised value) | --reopen | --close
// X and Y are pixels in the host window's client area.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/os/wide_path_win32.h"
#include "tools/editor-host-win/editor_host_win.h"

namespace {

using ostrel::host::EditorSession;
using ostrel::host::PumpMessages;

// Runs a scripted session against one plug-in editor: loads the bundle, opens the editor, then
// walks the remaining arguments as steps. Input steps place the real cursor and queue system
// input, and each such action is followed by a short message pump so the plug-in can react before
// the next. The session may be absent after a close step, and steps that need it are then refused.
// Exit code 2 stands for a bad command line, 1 for something that failed while running.
void Send(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  PumpMessages(0.05);
}

using ostrel::host::KeyInput;
using ostrel::host::MouseInput;

void MoveTo(EditorSession& s, int x, int y) {
  POINT p{x, y};
  // Steps give client coordinates while SetCursorPos wants screen ones. The pump afterwards lets
  // the window see the move before a button goes down.
  ClientToScreen(static_cast<HWND>(s.Window().Handle()), &p);
  SetCursorPos(p.x, p.y);
  PumpMessages(0.03);
}

// Reads the words after a step's arguments up to the next one that starts with "-", and leaves i
// on the last word taken. In "--key S ctrl shift --wait 1" it takes ctrl and shift and stops
// before --wait. Words it does not know are consumed without effect.
std::vector<WORD> Modifiers(int& i, int argc, char** argv) {
  std::vector<WORD> mods;
  while (i + 1 < argc && argv[i + 1][0] != '-') {
    const std::string m = argv[++i];
    if (m == "ctrl") mods.push_back(VK_CONTROL);
    if (m == "shift") mods.push_back(VK_SHIFT);
    if (m == "alt") mods.push_back(VK_MENU);
  }
  return mods;
}

}  // namespace

int main(int argc, char** argv) {
  std::string bundle;
  float scale = 0.f;
  int first = 1;
  // Options must come before the steps: the first word that is neither option ends the loop, and
  // first then marks where the steps begin.
  for (; first < argc; ++first) {
    const std::string a = argv[first];
    if (a == "--bundle" && first + 1 < argc) {
      bundle = argv[++first];
    } else if (a == "--scale" && first + 1 < argc) {
      // Text that is not a number gives 0, which Open takes as no scale to set.
      scale = static_cast<float>(std::atof(argv[++first]));
    } else {
      break;
    }
  }
  if (bundle.empty()) {
    std::fprintf(stderr, "usage: %s --bundle PATH [--scale S] STEP...\n", argv[0]);
    return 2;
  }
  std::string error;
  auto module = ostrel::host::HostModule::Load(bundle, error);
  if (!module) {
    std::fprintf(stderr, "load failed: %s\n", error.c_str());
    return 1;
  }
  auto instance = ostrel::host::HostInstance::CreateFirstAudio(*module, error);
  if (!instance || !instance->Prepare(48000.0, 512, false)) {
    std::fprintf(stderr, "instance failed: %s\n", error.c_str());
    return 1;
  }
  // Used for the first opening and for --reopen. The time covers the whole of Open: creating the
  // view, its window and attaching.
  const auto openEditor = [&]() -> std::unique_ptr<EditorSession> {
    const auto t0 = std::chrono::steady_clock::now();
    auto s = EditorSession::Open(*instance, error, scale);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (s) {
      std::printf("editor open: %dx%d in %.1f ms, child %s\n", s->Window().Width(),
                  s->Window().Height(), ms, s->Window().Child() != nullptr ? "yes" : "no");
      std::fflush(stdout);
    }
    return s;
  };
  auto session = openEditor();
  if (!session) {
    std::fprintf(stderr, "editor failed: %s\n", error.c_str());
    return 1;
  }
  // Gives the new editor time to paint before the first step acts on it.
  PumpMessages(0.3);
  // A branch moves i to the last argument it used, and the loop's ++i then reaches the next step.
  // A step that lacks arguments matches no branch and ends in the error at the bottom.
  for (int i = first; i < argc; ++i) {
    const std::string a = argv[i];
    // Counts from the current i, so a branch has to read its numbers before it advances i.
    const auto num = [&](int k) { return std::atoi(argv[i + k]); };
    if (a == "--wait" && i + 1 < argc) {
      PumpMessages(std::atof(argv[++i]));
    } else if (a == "--shot" && i + 1 < argc) {
      const std::string out = argv[++i];
      // Lets pending repaints reach the screen, since Grab copies what is shown there.
      PumpMessages(0.1);
      std::vector<uint32_t> px;
      int w = 0, h = 0;
      // The order matters: with no session the test stops before Window() is used, and a failed
      // grab writes no file.
      if (!session || !session->Window().Grab(px, w, h) ||
          !ostrel::host::WritePngArgb(out, px, w, h)) {
        std::fprintf(stderr, "screenshot failed\n");
        return 1;
      }
      std::printf("screenshot: %s %dx%d\n", out.c_str(), w, h);
    } else if ((a == "--click" || a == "--rclick") && i + 2 < argc && session) {
      const bool right = a == "--rclick";
      MoveTo(*session, num(1), num(2));
      Send({MouseInput(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN)});
      Send({MouseInput(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP)});
      i += 2;
    } else if (a == "--drag" && i + 4 < argc && session) {
      MoveTo(*session, num(1), num(2));
      Send({MouseInput(MOUSEEVENTF_LEFTDOWN)});
      const int steps = 10;
      // Moves in ten stages so that the plug-in sees a drag and not one jump. Multiplying before
      // dividing makes the last stage exact: for DX 25 the first offset is 2 and the tenth is 25.
      for (int k = 1; k <= steps; ++k)
        MoveTo(*session, num(1) + num(3) * k / steps, num(2) + num(4) * k / steps);
      Send({MouseInput(MOUSEEVENTF_LEFTUP)});
      i += 4;
    } else if (a == "--wheel" && i + 3 < argc && session) {
      MoveTo(*session, num(1), num(2));
      const int notches = num(3);
      i += 3;
      const auto mods = Modifiers(i, argc, argv);
      std::vector<INPUT> in;
      for (WORD m : mods) in.push_back(KeyInput(m, false));
      // The wheel amount is signed but travels in a DWORD: -2 notches become -240, whose bits the
      // system reads back as a signed value.
      in.push_back(MouseInput(MOUSEEVENTF_WHEEL, static_cast<DWORD>(notches * WHEEL_DELTA)));
      for (WORD m : mods) in.push_back(KeyInput(m, true));
      Send(in);
    } else if (a == "--key" && i + 1 < argc && session) {
      const std::string k = argv[++i];
      // One character stands for itself, as the virtual keys of capital letters and digits equal
      // their character codes: "A" is 0x41. Anything longer is a number, with 0x for hexadecimal,
      // so Tab is written 0x09 and not 9, which would be the digit key.
      const WORD vk =
          k.size() == 1 ? static_cast<WORD>(k[0]) : static_cast<WORD>(std::stoi(k, nullptr, 0));
      const auto mods = Modifiers(i, argc, argv);
      Send(ostrel::host::KeyStroke(vk, mods));
    } else if (a == "--text" && i + 1 < argc && session) {
      Send(ostrel::host::TextInputs(iplug::win32::WideText(std::string(argv[++i]))));
    } else if (a == "--size" && i + 2 < argc && session) {
      Steinberg::ViewRect given;
      session->HostResize(num(1), num(2), &given);
      std::printf("size: asked %dx%d, given %dx%d\n", num(1), num(2), given.getWidth(),
                  given.getHeight());
      i += 2;
    } else if (a == "--param" && i + 1 < argc) {
      // Needs no open editor, as the controller belongs to the instance; a value can be read after
      // --close.
      const auto id = static_cast<Steinberg::Vst::ParamID>(std::atoi(argv[++i]));
      std::printf("param %u: %.6f\n", static_cast<unsigned>(id),
                  instance->Controller()->getParamNormalized(id));
    } else if (a == "--close") {
      // The view's removal, then the host's window (which a host may keep).
      const auto ms = [](auto from) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from)
            .count();
      };
      const auto t0 = std::chrono::steady_clock::now();
      // Closing first splits the two times: the destructor run by reset() finds the view already
      // gone, so the second figure is the window's alone.
      session->Close();
      const double removed = ms(t0);
      const auto t1 = std::chrono::steady_clock::now();
      session.reset();
      std::printf("editor closed in %.1f ms, host window gone in %.1f ms\n", removed, ms(t1));
    } else if (a == "--reopen") {
      // The old editor must be gone before the new one opens; assigning the result directly would
      // keep both alive during openEditor.
      session.reset();
      session = openEditor();
      if (!session) {
        std::fprintf(stderr, "reopen failed: %s\n", error.c_str());
        return 1;
      }
      PumpMessages(0.3);
    } else {
      std::fprintf(stderr, "unknown or incomplete step: %s\n", a.c_str());
      return 2;
    }
    // Piped output is buffered in blocks, so this lets a reader follow the steps as they finish.
    std::fflush(stdout);
  }
  // The view came from the instance's controller, so the session goes before the instance. The
  // module, declared first, is destroyed last.
  session.reset();
  instance.reset();
  return 0;
}
