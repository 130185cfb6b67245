// The default sound.
#include "engine/patch.h"

namespace ostrel {

void PatchDefaults(Patch& patch) {
  patch = Patch{};
}

}  // namespace ostrel
