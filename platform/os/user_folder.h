// The user's profile folder, under which the plug-in keeps its documents.
#pragma once

#include <string>

namespace iplug {

// "USERPROFILE" when set and not empty (tests point it at a temporary folder), else HOME, else
// the home folder of the password database; empty when none of them is known. The text is returned
// as found: the caller decides whether it is usable (see IsAbsolutePath). [ui-thread]
std::string GetProfileFolder();

// True for a path that starts at the root ("/..."). A relative folder would resolve against
// the host's working directory, so nothing is ever created or written under one.
bool IsAbsolutePath(const char* path);

}  // namespace iplug
