// Screenshots of the editor hosts as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ostrel::host {

// Writes ARGB32 pixels as a PNG; false on failure.
bool WritePngArgb(const std::string& path, const std::vector<uint32_t>& argb, int width,
                  int height);

}  // namespace ostrel::host
