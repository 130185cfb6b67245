// The module (the DLL) that holds this code, for the Windows window classes and the loader.
#pragma once

#include <windows.h>

namespace iplug::win32 {

// [any-thread] Found by an address inside it, without taking a reference.
HMODULE ThisModule();

}  // namespace iplug::win32
