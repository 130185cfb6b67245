// Parameter declaration, constraint, normalisation and display.
#include "platform/plug/iparam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace iplug {

// Holds a parameter's range, step and texts and converts between real, normalised and displayed
// values. The enumeration variants end in InitParamFull, and the conversions meet in
// ClampParamValue, so host values and typed numbers follow one rule for rounding and range. A
// value that comes from a custom parser or a label is handed back without that clamp.
void IParam::InitParamFull(const char* name, double defaultValue, double minValue, double maxValue,
                           double step, const char* unitLabel, ParamKind kind, bool stepped,
                           ParamFormatter formatter, ParamParser parser) {
  name_ = name ? name : "";
  unitLabel_ = unitLabel ? unitLabel : "";
  kind_ = kind;
  stepped_ = stepped;
  min_ = minValue;
  // A maximum below the minimum collapses the range to one value, which keeps std::clamp's bounds
  // in order.
  max_ = std::max(minValue, maxValue);
  step_ = step > 0.0 ? step : 0.001;
  formatter_ = std::move(formatter);
  parser_ = std::move(parser);
  labels_.clear();
  // Needs the range, step and stepped flag set above, because the clamp reads them.
  default_ = ClampParamValue(defaultValue);
  value_.store(default_, std::memory_order_relaxed);
}

void IParam::InitParamEnumList(const char* name, int defaultValue, int count) {
  // Five entries give 0..4; none give 0..0.
  InitParamFull(name, defaultValue, 0.0, std::max(0, count - 1), 1.0, "", ParamKind::Enum, true);
}

void IParam::InitParamEnumLabels(const char* name, int defaultValue,
                                 const std::vector<const char*>& labels) {
  InitParamEnumList(name, defaultValue, static_cast<int>(labels.size()));
  for (size_t i = 0; i < labels.size(); ++i) AddParamValueLabel(static_cast<int>(i), labels[i]);
}

void IParam::AddParamValueLabel(int value, const char* label) {
  for (auto& entry : labels_) {
    if (entry.value == value) {
      entry.text = label ? label : "";
      return;
    }
  }
  labels_.push_back({value, label ? label : ""});
}

double IParam::ClampParamValue(double value) const {
  if (std::isnan(value)) value = default_;
  // Whole steps from zero, halves away from zero (-1.5 -> -2 with step 1).
  if (stepped_) value = std::round(value / step_) * step_;
  // Comes after the rounding, so the range wins: with step 1 and maximum 2.5, a value of 2.7
  // rounds to 3 and returns as 2.5.
  return std::clamp(value, min_, max_);
}

double IParam::ParamValueToUnit(double value) const {
  const double range = max_ - min_;
  // A one-value range would divide by zero.
  if (range <= 0.0) return 0.0;
  return (ClampParamValue(value) - min_) / range;
}

double IParam::ParamUnitToValue(double normalised) const {
  if (std::isnan(normalised)) normalised = 0.0;
  normalised = std::clamp(normalised, 0.0, 1.0);
  // With -12..12 in steps of 1, 0.52 gives 0.48 and is rounded to 0.
  return ClampParamValue(min_ + normalised * (max_ - min_));
}

int IParam::HostStepCount() const {
  switch (kind_) {
    case ParamKind::Enum:
    case ParamKind::Int:
      return static_cast<int>(std::lround(max_ - min_));
    case ParamKind::Bool:
      return 1;
    case ParamKind::Double:
      return 0;
  }
  return 0;
}

const char* IParam::ValueLabel(int value) const {
  for (const auto& entry : labels_)
    if (entry.value == value) return entry.text.c_str();
  return nullptr;
}

void IParam::FormatParamValue(double value, std::string& text) const {
  text.clear();
  if (formatter_) {
    formatter_(value, text);
    return;
  }
  if (!labels_.empty()) {
    if (const char* label = ValueLabel(static_cast<int>(std::lround(ClampParamValue(value))))) {
      text = label;
      return;
    }
  }
  int decimals = 0;
  // Multiplies the step by ten until it is whole: 0.25 goes to 2.5, then 25, so two decimals. The
  // tolerance absorbs binary rounding error.
  for (double s = step_; decimals < 6 && std::fabs(s - std::round(s)) > 1e-9; s *= 10.0) ++decimals;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  text = buffer;
}

bool IParam::ParseParamText(const char* text, double& value) const {
  if (!text) return false;
  if (parser_ && parser_(text, value)) return true;
  for (const auto& entry : labels_) {
    if (entry.text == text) {
      value = entry.value;
      return true;
    }
  }
  char* end = nullptr;
  const double number = std::strtod(text, &end);
  // Text after the number is ignored, so "12 dB" reads as 12.
  if (end == text || !std::isfinite(number)) return false;
  value = ClampParamValue(number);
  return true;
}

}  // namespace iplug
