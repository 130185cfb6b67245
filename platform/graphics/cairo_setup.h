// cairo's one-time set-up, made before anything of cairo is used.
#pragma once

namespace iplug::igraphics {

// Sets up what cairo needs before its first use; cheap after the first call. Any thread.
void EnsureCairoReady();

}  // namespace iplug::igraphics
