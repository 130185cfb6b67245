// An Xvfb server of our own on a free display, for programs that embed editors without a screen.
#pragma once

#include <sys/types.h>

namespace ostrel::host {

class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer() { Stop(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Starts Xvfb and points DISPLAY at it; false when it cannot be started. Xvfb picks a free
  // display itself and tells us its number, so parallel programs never share one.
  bool Start();
  void Stop();

 private:
  pid_t pid_ = -1;
};

}  // namespace ostrel::host
