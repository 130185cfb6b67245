// The part of Google Benchmark's interface that bench/engine_bench.cpp uses, for the Windows
// build (Debian ships the library for Linux only). Times are wall-clock from the steady clock;
// a run lasts at least --benchmark_min_time seconds (0.5 by default), as Google Benchmark's do,
// and the JSON output carries the fields tools/engine_bench_table.py reads.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace benchmark {

class Counter {
 public:
  enum Flags : uint32_t {
    kDefaults = 0,
    kIsRate = 1u << 0,
    kIsIterationInvariant = 1u << 2,
    kIsIterationInvariantRate = kIsRate | kIsIterationInvariant,
    kInvert = 1u << 31,
  };
  Counter(double v = 0.0, uint32_t f = kDefaults) : value(v), flags(f) {}
  double value;
  uint32_t flags;
};

class State {
 public:
  explicit State(int64_t iterations) : remaining_(iterations), iterations_(iterations) {}

  // The loop variable is never used: its type says so.
  struct [[maybe_unused]] Value {};
  struct Iterator {
    State* state;
    bool operator!=(const Iterator&) const { return state->KeepRunning(); }
    void operator++() {}
    Value operator*() const { return {}; }
  };
  Iterator begin() {
    Start();
    return Iterator{this};
  }
  Iterator end() { return Iterator{this}; }

  void SkipWithError(const char* message) {
    error_ = message;
    remaining_ = 0;
  }

  int64_t iterations() const { return iterations_; }
  std::map<std::string, Counter> counters;

  // For the runner.
  bool KeepRunning();
  void Start();
  double Seconds() const { return seconds_; }
  const std::string& Error() const { return error_; }

 private:
  int64_t remaining_;
  int64_t iterations_;
  int64_t startNs_ = 0;
  double seconds_ = 0.0;
  bool started_ = false;
  std::string error_;
};

// Registers a benchmark that calls fn(state, args...).
void RegisterFunction(const std::string& name, std::function<void(State&)> run);

template <typename Fn, typename... Args>
void RegisterBenchmark(const char* name, Fn&& fn, Args&&... args) {
  RegisterFunction(name, [fn, args...](State& state) { fn(state, args...); });
}

template <typename T>
inline void DoNotOptimize(T const& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

inline void ClobberMemory() {
  asm volatile("" : : : "memory");
}

}  // namespace benchmark
