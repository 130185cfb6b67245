// On Windows cairo guards its caches with critical sections that only its own DllMain
// initialises. Linked statically into the module that DllMain is left out, and a font face made
// before any surface would wait on a critical section nobody set up. The set-up is called here
// instead, once, before the canvas or a font face touches cairo.
#include "platform/graphics/cairo_setup.h"

#ifdef _WIN32
#include <mutex>

// cairo's own initialiser of its mutex list (cairo-mutex.c); idempotent but not thread-safe.
extern "C" void _cairo_mutex_initialize(void);
#endif

namespace iplug::igraphics {

void EnsureCairoReady() {
#ifdef _WIN32
  static std::once_flag once;
  std::call_once(once, [] { _cairo_mutex_initialize(); });
#endif
}

}  // namespace iplug::igraphics
