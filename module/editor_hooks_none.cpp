// A module built without its editor: no hooks, so the host's createView answers null and the
// idle tick has no editor to serve.
#include "module/plugin_entry.h"

namespace ostrel {

void InstallEditorHooks(Ostrel&) {}

}  // namespace ostrel
