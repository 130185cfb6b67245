// One Xvfb server for a whole test program, with the settings in a scratch profile.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "tests/support/xvfb_server.h"

namespace ostrel::test {

// Starts the server once and points HOME and USERPROFILE at a scratch profile whose documents
// folder says the welcome card was seen, so the bundle's editor opens on its panel. The server
// stops and the profile is removed at exit. False when the server could not be started.
inline bool XvfbWithScratchProfileUp() {
  struct ScratchHome {
    std::string folder;
    ~ScratchHome() {
      std::error_code ignored;
      if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
  };
  static ScratchHome home;  // made before the server, so removed after it
  static XvfbServer server;
  static const bool up = [] {
    char tmpl[] = "/tmp/ostrel-xvfb-home-XXXXXX";
    if (mkdtemp(tmpl) != nullptr) {
      home.folder = tmpl;
      setenv("HOME", tmpl, 1);
      setenv("USERPROFILE", tmpl, 1);
      const std::filesystem::path docs =
          std::filesystem::path(tmpl) / "Documents" / "Quillworks Ostrel";
      std::error_code ignored;
      std::filesystem::create_directories(docs, ignored);
      std::ofstream(docs / ".onboarded") << "1";
    }
    return server.Start();
  }();
  return up;
}

}  // namespace ostrel::test
