// The checks a build without the editor, or a system without the preloaded probe, cannot run:
// each says why it is skipped.
#include "tools/validate/check.h"

namespace ostrel::validate {

#ifndef OSTREL_WITH_EDITOR
void CheckEditor(const Options&, Tally& tally) {
  tally.Skip("this build has no editor");
}
#endif

#ifdef _WIN32
void CheckAudioThread(const Options&, Tally& tally) {
  tally.Skip("on Windows: the probe is preloaded with LD_PRELOAD, which only Linux has");
}
#endif

}  // namespace ostrel::validate
