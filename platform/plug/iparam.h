// One plug-in parameter: its declaration, its atomic value in real units and its display.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace iplug {

enum class ParamKind { Double, Int, Enum, Bool };

// Writes the display text of a real value (at most 32 characters). [ui-thread]
using ParamFormatter = std::function<void(double value, std::string& text)>;
// Reads a display text back into a real value; false when the text means nothing. [ui-thread]
using ParamParser = std::function<bool(const char* text, double& value)>;

// [ui-thread] declared once before the host sees it; afterwards only the value changes.
// [any-thread] the value, an atomic 64-bit float, which any thread may read or store.
class IParam {
 public:
  IParam() = default;
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  // Declares the parameter. `stepped` parameters round every constrained value to a whole
  // number of steps (halves away from zero); others keep their exact value and use the step
  // only for the number of decimals shown.
  void InitParamFull(const char* name, double defaultValue, double minValue, double maxValue,
                     double step, const char* unitLabel, ParamKind kind, bool stepped,
                     ParamFormatter formatter = {}, ParamParser parser = {});
  // An enumeration 0..count-1, step 1, stepped, without labels yet.
  void InitParamEnumList(const char* name, int defaultValue, int count);
  // An enumeration with one label per value.
  void InitParamEnumLabels(const char* name, int defaultValue,
                           const std::vector<const char*>& labels);
  // The text shown for a whole value of an enumeration or the bool.
  void AddParamValueLabel(int value, const char* label);

  // Real value to normalised 0..1: constrained (rounded when stepped, clamped), then scaled.
  double ParamValueToUnit(double value) const;
  // Normalised 0..1 to real value, constrained.
  double ParamUnitToValue(double normalised) const;
  // Rounded to the step when stepped (halves away from zero), clamped to the range.
  double ClampParamValue(double value) const;
  double ParamDefaultValue() const { return default_; }
  double ParamDefaultNormalised() const { return ParamValueToUnit(default_); }

  // Constrained store. [any-thread]
  void SetParamValue(double value) {
    value_.store(ClampParamValue(value), std::memory_order_relaxed);
  }
  // Stores a value as it is; the caller has constrained it.
  void StoreRawValue(double value) { value_.store(value, std::memory_order_relaxed); }
  double Value() const { return value_.load(std::memory_order_relaxed); }
  double NormalisedValue() const { return ParamValueToUnit(Value()); }

  // Display text of a real value: the formatter, else the value's label, else the number with
  // as many decimals as the step has.
  void FormatParamValue(double value, std::string& text) const;
  // Text to real value: the parser, else a value label, else a number. False when unreadable.
  bool ParseParamText(const char* text, double& value) const;
  // The unit label ("st"), empty for none.
  const char* CurrentParamLabel() const { return unitLabel_.c_str(); }

  const char* Name() const { return name_.c_str(); }
  ParamKind Kind() const { return kind_; }
  bool IsStepped() const { return stepped_; }
  double Min() const { return min_; }
  double Max() const { return max_; }
  double Step() const { return step_; }
  // Steps the host sees: enumeration n-1, integer max-min, bool 1, continuous 0.
  int HostStepCount() const;
  // The label of a whole value, or null.
  const char* ValueLabel(int value) const;
  int ValueLabelCount() const { return static_cast<int>(labels_.size()); }

 private:
  struct ValueLabelEntry {
    int value;
    std::string text;
  };

  std::atomic<double> value_{0.0};
  std::string name_;
  std::string unitLabel_;
  ParamKind kind_ = ParamKind::Double;
  bool stepped_ = false;
  double min_ = 0.0;
  double max_ = 1.0;
  double step_ = 0.001;
  double default_ = 0.0;
  ParamFormatter formatter_;
  ParamParser parser_;
  std::vector<ValueLabelEntry> labels_;
};

static_assert(std::atomic<double>::is_always_lock_free, "parameter values must be lock-free");

}  // namespace iplug
