// The runner behind bench/windows/benchmark/benchmark.h: filter, repetitions, console or JSON.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

namespace benchmark {
namespace {

// Times registered functions and prints nanoseconds per iteration, as text or JSON.
// RegisterFunction appends to the list that Registry owns, and main walks that list in
// registration order once the arguments are read. For a name the filter matches, RunOne calls the
// function with a fresh State and a growing iteration count until a run is long enough or reports
// an error. State::Start and State::KeepRunning take the time inside the function, and
// CounterValue turns the stored counters into printed figures.
struct Entry {
  std::string name;
  std::function<void(State&)> run;
};

// A function-local static is built on the first call, so a registration made while another source
// file's statics are initialized still finds the list ready.
std::vector<Entry>& Registry() {
  static std::vector<Entry> entries;
  return entries;
}

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Result {
  std::string name;
  std::string error;
  int64_t iterations = 0;
  double seconds = 0.0;
  std::map<std::string, Counter> counters;
};

// The flags combine in this order: scale by iterations, divide by seconds, invert. A value of 512
// over 1000 iterations in 0.5 s becomes 512000, then 1024000 per second.
double CounterValue(const Counter& c, const Result& r) {
  double v = c.value;
  if (c.flags & Counter::kIsIterationInvariant) v *= static_cast<double>(r.iterations);
  if (c.flags & Counter::kIsRate) v /= r.seconds;
  if (c.flags & Counter::kInvert) v = 1.0 / v;
  return v;
}

// Grows the iteration count until a run lasts the minimum time, as Google Benchmark does.
Result RunOne(const Entry& entry, double minSeconds) {
  int64_t iterations = 1;
  while (true) {
    // A new State for each attempt keeps counters and time of the shorter runs out of the result.
    State state(iterations);
    entry.run(state);
    Result r{entry.name, state.Error(), iterations, state.Seconds(), state.counters};
    if (!r.error.empty() || r.seconds >= minSeconds || iterations >= (int64_t{1} << 40)) return r;
    // Aims 40 % past the minimum but grows at most tenfold: with a minimum of 0.5 s, 100
    // iterations in 0.1 s lead to about 700.
    const double multiplier =
        r.seconds <= 0.0 ? 10.0 : std::min(10.0, 1.4 * minSeconds / r.seconds);
    // The +1 guarantees progress, since a small count times 1.4 can truncate back to itself.
    iterations = std::max<int64_t>(iterations + 1, static_cast<int64_t>(iterations * multiplier));
  }
}

}  // namespace

void State::Start() {
  started_ = true;
  startNs_ = NowNs();
}

bool State::KeepRunning() {
  if (remaining_ > 0) {
    --remaining_;
    return true;
  }
  // Clearing started_ stops the clock once, so a further call after the end leaves seconds_ as it
  // is.
  if (started_) {
    seconds_ = static_cast<double>(NowNs() - startNs_) * 1e-9;
    started_ = false;
  }
  return false;
}

void RegisterFunction(const std::string& name, std::function<void(State&)> run) {
  Registry().push_back({name, std::move(run)});
}

}  // namespace benchmark

int main(int argc, char** argv) {
  using namespace benchmark;
  std::string filter = ".";
  int repetitions = 1;
  bool json = false;
  double minSeconds = 0.5;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Gives the text after the key, or null when the argument does not begin with it. The pointer
    // looks into a, so it is valid only within this pass of the loop.
    auto value = [&](const char* key) -> const char* {
      const size_t n = std::strlen(key);
      return a.compare(0, n, key) == 0 ? a.c_str() + n : nullptr;
    };
    if (const char* v = value("--benchmark_filter="))
      filter = v;
    else if (const char* v = value("--benchmark_repetitions="))
      repetitions = std::atoi(v);
    else if (const char* v = value("--benchmark_format="))
      json = std::strcmp(v, "json") == 0;
    else if (const char* v = value("--benchmark_min_time="))
      minSeconds = std::atof(v);
    else {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  const std::regex pattern(filter);
  bool first = true;
  if (json)
    std::printf("{\n  \"context\": {\"library\": \"bench/windows\"},\n  \"benchmarks\": [\n");
  for (const auto& entry : Registry()) {
    // A search, not a full match: the filter "Fill" also selects "BM_Fill/8".
    if (!std::regex_search(entry.name, pattern)) continue;
    for (int rep = 0; rep < std::max(1, repetitions); ++rep) {
      const auto r = RunOne(entry, minSeconds);
      const double ns = r.iterations > 0 ? r.seconds * 1e9 / static_cast<double>(r.iterations) : 0;
      // The record stays open until its closing brace, so the error and the counters can be
      // appended as further members.
      if (json) {
        std::printf(
            "%s    {\"name\": \"%s\", \"run_name\": \"%s\", \"run_type\": \"iteration\", "
            "\"repetition_index\": %d, \"iterations\": %lld, \"real_time\": %.6g, "
            "\"cpu_time\": %.6g, \"time_unit\": \"ns\"",
            first ? "" : ",\n", r.name.c_str(), r.name.c_str(), rep,
            static_cast<long long>(r.iterations), ns, ns);
        if (!r.error.empty())
          std::printf(", \"error_occurred\": true, \"error_message\": \"%s\"", r.error.c_str());
        for (const auto& [key, counter] : r.counters)
          std::printf(", \"%s\": %.9g", key.c_str(), CounterValue(counter, r));
        std::printf("}");
        // The separator goes before a record, not after it, which leaves no trailing comma at the
        // end of the array.
        first = false;
      } else {
        std::printf("%-60s %12.0f ns %10lld", r.name.c_str(), ns,
                    static_cast<long long>(r.iterations));
        for (const auto& [key, counter] : r.counters)
          std::printf(" %s=%.4g", key.c_str(), CounterValue(counter, r));
        if (!r.error.empty()) std::printf(" ERROR: %s", r.error.c_str());
        std::printf("\n");
      }
      std::fflush(stdout);
    }
  }
  if (json) std::printf("\n  ]\n}\n");
  return 0;
}
