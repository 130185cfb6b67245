// How long the GEN tests wait for a generation to come back.
#pragma once

namespace ostrel::test {

// Idle ticks of 2 ms: two minutes. A poly sound takes well under a second in the release tree,
// but many seconds in the sanitizer tree on a loaded machine.
inline constexpr int kMaxGenTicks = 60000;

}  // namespace ostrel::test
