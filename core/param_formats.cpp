// Display formats of the parameters: time and frequency laws of the panel controls.
#include "core/param_formats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/control_laws.h"

namespace ostrel {

namespace {

// The glide time shown: about three of the engine's glide time constants.
constexpr ExponentialLaw kGlideDisplayLaw{0.006, 300.0};

// The buffer holds 32 characters and the terminator; snprintf cuts off anything longer. The format
// must consume exactly one double.
void Print(std::string& text, const char* format, double value) {
  char buffer[33];
  std::snprintf(buffer, sizeof buffer, format, value);
  text = buffer;
}

void FormatTime(double seconds, std::string& text) {
  if (seconds < 1.0)
    Print(text, "%.0f ms", 1000.0 * seconds);
  else
    Print(text, "%.2f s", seconds);
}

// Fewer decimals are shown as the number grows: 0.7 gives "0.70 Hz", 440 gives "440 Hz" and 1500
// gives "1.50 kHz".
void FormatFrequency(double hz, std::string& text) {
  if (hz >= 1000.0)
    Print(text, "%.2f kHz", hz / 1000.0);
  else if (hz >= 10.0)
    Print(text, "%.0f Hz", hz);
  else
    Print(text, "%.2f Hz", hz);
}

// A number followed by an optional unit; `unit` receives the unit text in lower case with the
// blanks around it removed.
bool SplitNumber(const char* text, double& number, std::string& unit) {
  if (text == nullptr) return false;
  char* end = nullptr;
  number = std::strtod(text, &end);
  // strtod leaves end at text when it finds no number. It also accepts "inf" and "nan" and
  // overflows to infinity, hence the finite test.
  if (end == text || !std::isfinite(number)) return false;
  unit.clear();
  for (const char* p = end; *p != '\0'; ++p) {
    // Blanks are dropped wherever they stand in the unit. The cast to unsigned char is needed
    // because isspace and tolower are undefined for negative char values.
    if (std::isspace(static_cast<unsigned char>(*p))) continue;
    unit.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
  }
  return true;
}

bool IsOff(const char* text) {
  if (text == nullptr) return false;
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  const char* end = text + std::strlen(text);
  while (end > text && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
  // The length test comes first, so the three character reads stay inside the trimmed text.
  return end - text == 3 && std::tolower(static_cast<unsigned char>(text[0])) == 'o' &&
         std::tolower(static_cast<unsigned char>(text[1])) == 'f' &&
         std::tolower(static_cast<unsigned char>(text[2])) == 'f';
}

// A linear display: value = number / scale, unit optional.
bool ParseLinear(const char* text, double scale, const char* unitText, double minValue, double& v) {
  double number = 0.0;
  std::string unit;
  if (!SplitNumber(text, number, unit)) return false;
  if (!unit.empty() && unit != unitText) return false;
  // With scale 6, "4.5" gives 0.75 and "9" gives 1.5, clamped to 1. The lower bound is -1 for the
  // two-sided displays and 0 for the others. On failure v keeps its old value.
  v = std::clamp(number / scale, minValue, 1.0);
  return true;
}

// A bare number counts as seconds: "250 ms" gives 0.25, but "250" gives 250, which the caller's
// law later clamps.
bool ParseSeconds(const char* text, double& seconds) {
  double number = 0.0;
  std::string unit;
  if (!SplitNumber(text, number, unit)) return false;
  if (unit == "ms")
    seconds = number / 1000.0;
  else if (unit.empty() || unit == "s")
    seconds = number;
  else
    return false;
  return true;
}

bool ParseHertz(const char* text, double& hz) {
  double number = 0.0;
  std::string unit;
  if (!SplitNumber(text, number, unit)) return false;
  // The unit arrives in lower case from SplitNumber, so the comparisons here must be lower case
  // too.
  if (unit == "khz")
    hz = number * 1000.0;
  else if (unit.empty() || unit == "hz")
    hz = number;
  else
    return false;
  return true;
}

// Inverse of base * span^v, clamped to 0..1 (a quantity at or below 0 reads as 0).
double InverseExponential(double quantity, const ExponentialLaw& law) {
  // Written as a negated test so that NaN also takes this exit; the logarithm of a negative number
  // would be NaN, and clamp would let it through.
  if (!(quantity > 0.0)) return 0.0;
  // For the glide display law, 0.006 s gives log 1 = 0, and 1.8 s gives log 300 / log 300 = 1.
  return std::clamp(std::log(quantity / law.base) / std::log(law.span), 0.0, 1.0);
}

bool ParseExponentialTime(const char* text, const ExponentialLaw& law, double& v) {
  double seconds = 0.0;
  if (!ParseSeconds(text, seconds)) return false;
  v = InverseExponential(seconds, law);
  return true;
}

}  // namespace

void FormatScaleSix(double v, std::string& text) {
  Print(text, "%.1f", 6.0 * v);
}
void FormatPercent(double v, std::string& text) {
  Print(text, "%.0f %%", 100.0 * v);
}
void FormatSemitones(double v, std::string& text) {
  Print(text, "%+.2f st", 4.0 * v);
}
// v runs from -1 to 1, so -0.5 shows "-100 ct". The plus flag in the format writes a sign on
// positive values as well.
void FormatCents(double v, std::string& text) {
  Print(text, "%+.0f ct", 200.0 * v);
}

void FormatGlideTime(double v, std::string& text) {
  // The law itself never reaches zero (it gives 6 ms at v = 0), so the bottom of the range is
  // shown as a word instead of a time.
  if (v <= kGlideOffMax) {
    text = "off";
    return;
  }
  FormatTime(kGlideDisplayLaw.At(v), text);
}

void FormatAttackTime(double v, std::string& text) {
  FormatTime(kAttackLaw.At(v), text);
}
void FormatDecayTime(double v, std::string& text) {
  FormatTime(kDecayLaw.At(v), text);
}
void FormatReleaseTime(double v, std::string& text) {
  FormatTime(kReleaseLaw.At(v), text);
}
void FormatCutoff(double v, std::string& text) {
  FormatFrequency(kCutoffHzLaw.At(v), text);
}

void FormatLfoRate(double v, std::string& text) {
  FormatFrequency(LfoRateHz(v), text);
}

// The empty unit text means that only a bare number is accepted; any unit makes the reading fail.
bool ParseScaleSix(const char* text, double& v) {
  return ParseLinear(text, 6.0, "", 0.0, v);
}
bool ParsePercent(const char* text, double& v) {
  return ParseLinear(text, 100.0, "%", 0.0, v);
}
bool ParseSemitones(const char* text, double& v) {
  return ParseLinear(text, 4.0, "st", -1.0, v);
}
bool ParseCents(const char* text, double& v) {
  return ParseLinear(text, 200.0, "ct", -1.0, v);
}

bool ParseGlideTime(const char* text, double& v) {
  // This must come before the number reading, which would reject the word because it holds no
  // digits.
  if (IsOff(text)) {
    v = 0.0;
    return true;
  }
  if (!ParseExponentialTime(text, kGlideDisplayLaw, v)) return false;
  // A time reads just above the off threshold, so "6 ms" stays 6 ms and does not turn off.
  v = std::max(v, kGlideOffMax + 1e-6);
  return true;
}

bool ParseAttackTime(const char* text, double& v) {
  return ParseExponentialTime(text, kAttackLaw, v);
}
bool ParseDecayTime(const char* text, double& v) {
  return ParseExponentialTime(text, kDecayLaw, v);
}
bool ParseReleaseTime(const char* text, double& v) {
  return ParseExponentialTime(text, kReleaseLaw, v);
}

bool ParseCutoff(const char* text, double& v) {
  double hz = 0.0;
  if (!ParseHertz(text, hz)) return false;
  // Frequencies outside the law's range end at 0 or 1 rather than failing.
  v = InverseExponential(hz, kCutoffHzLaw);
  return true;
}

bool ParseLfoRate(const char* text, double& v) {
  double hz = 0.0;
  if (!ParseHertz(text, hz)) return false;
  const double c = InverseExponential(hz, kLfoRateLaw);
  // c is the position on the plain exponential law; the root solves v^kLfoRateCurve = c, so the
  // parsed text lands on the knob position and not on the law's own scale.
  v = std::pow(c, 1.0 / kLfoRateCurve);
  return true;
}

}  // namespace ostrel
