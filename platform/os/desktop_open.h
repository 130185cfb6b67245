// Opening links and folders with the desktop's opener, never through a shell.
#pragma once

#include <string>
#include <string_view>

namespace iplug {

// True for an address the desktop opener may be handed: "http://", "https://" (with something
// after the scheme) or "mailto:" followed by an address. Schemes are matched case-insensitively.
bool IsOpenableWebLink(std::string_view address);

// True for an absolute path naming an existing folder.
bool IsOpenableFolder(const std::string& path);

// Finds the desktop opener ("xdg-open") on PATH; empty when there is none.
std::string FindDesktopOpener();

// [ui-thread] Starts the desktop opener with the address as its one argument (no shell, so no
// character of the address is interpreted). Returns true when the opener was started; false,
// doing nothing, for an address IsOpenableWebLink refuses or when no opener exists.
bool OpenWebLink(std::string_view address);

// [ui-thread] Shows a folder in the file manager the same way; only for IsOpenableFolder paths.
bool ShowInFileExplorer(const std::string& folder);

// Starts `program` (an absolute path) with `argument` and does not wait for it. The child runs
// detached (a double fork), so it is reaped without any SIGCHLD handling in the host.
bool SpawnDetached(const std::string& program, const std::string& argument);

}  // namespace iplug
