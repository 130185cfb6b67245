// Measurements of rendered signals that several test programs share.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ostrel::test {

inline double Rms(const std::vector<double>& x, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, x.size());
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += x[i] * x[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

inline double Mean(const std::vector<double>& x, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, x.size());
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += x[i];
  return to > from ? sum / static_cast<double>(to - from) : 0.0;
}

// The first index at which the two signals differ, over their common length; -1 when none.
inline int FirstDifference(const std::vector<double>& a, const std::vector<double>& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return static_cast<int>(i);
  return -1;
}

inline double PeakAbs(const std::vector<double>& x) {
  double peak = 0.0;
  for (double v : x) peak = std::max(peak, std::abs(v));
  return peak;
}

// Frequency from upward zero crossings (linearly interpolated) from sample `from` on.
inline double ZeroCrossingHz(const std::vector<double>& x, double sampleRate, size_t from = 0) {
  double first = -1.0;
  double last = -1.0;
  int crossings = 0;
  for (size_t i = std::max<size_t>(from, 1); i < x.size(); ++i) {
    if (x[i - 1] < 0.0 && x[i] >= 0.0) {
      const double t = static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
      if (first < 0.0) {
        first = t;
      } else {
        ++crossings;
      }
      last = t;
    }
  }
  return crossings > 0 ? crossings * sampleRate / (last - first) : 0.0;
}

}  // namespace ostrel::test
