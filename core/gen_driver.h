// GEN's request, worker and hand-back: one generation at a time per instance, on its own thread,
// applied at the next idle tick as one undo step with a numbered name kept in "gen.cfg".
//
// Threads: the request and the hand-back are [ui-thread]. The worker, on a thread of its own,
// works on its own Patch and a private engine and meets the instance only through GenState
// (0 idle, 1 running, 2 result ready) and the cancel flag, both [any-thread].
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "generator/kind_recipes.h"

namespace ostrel {

class Ostrel;

// What one worker receives; the request allocates it, the worker frees it when it ends.
struct GenJob {
  Ostrel* plug = nullptr;
  uint64_t seed = 0;
};

// Accepted requests of every instance in the process. [any-thread] (instances may be driven
// from several host threads).
extern std::atomic<uint64_t> GenRequestCount;

// [any-thread] The body of the worker thread: generates, stores the result, then marks it ready
// (release).
void GenWorkerThread(std::unique_ptr<GenJob> job);

// Starts the worker on a job; throws std::system_error when the system refuses the thread (the
// job is freed then). The default starts a std::thread; tests install a refusing one.
using GenThreadStarter = std::thread (*)(std::unique_ptr<GenJob> job);
std::thread StartGenWorkerThread(std::unique_ptr<GenJob> job);

// "gen.cfg": the number of the last sound generated of each kind, 1..999, 0 for none.
using GenCounters = std::array<int32_t, kGenKindCount>;
// Counters not read (no file, junk, fewer than six) are 0; so is a negative one or one beyond
// 32 bits; reading stops at the first text that is not a number. [ui-thread]
GenCounters ReadGenCounters();
// Creates the documents folder and writes the six counters, each as "%d "; a failure keeps
// no numbering and is otherwise silent. [ui-thread]
void WriteGenCounters(const GenCounters& counters);
// The counter after `counter`: 1..999, 999 giving 1.
int32_t NextGenCounter(int32_t counter);
// The kind's name in lower case, a hyphen and three digits: bass-001, sovietwave-120.
std::string GenSoundName(int32_t kind, int32_t counter);

}  // namespace ostrel
