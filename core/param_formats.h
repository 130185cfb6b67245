// Display texts of the parameter values and the readings of those texts back into values.
#pragma once

#include <string>

namespace ostrel {

// Each formatter writes the display text of a real value v (at most 32 characters). [ui-thread]
void FormatScaleSix(double v, std::string& text);     // the 0..6 panel scale: "4.5"
void FormatPercent(double v, std::string& text);      // "62 %"
void FormatSemitones(double v, std::string& text);    // +-4 semitones: "+4.00 st"
void FormatCents(double v, std::string& text);        // +-200 cents: "-200 ct"
void FormatGlideTime(double v, std::string& text);    // "off", "6 ms" .. "1.80 s"
void FormatAttackTime(double v, std::string& text);   // 2 ms .. 8.00 s
void FormatDecayTime(double v, std::string& text);    // 10 ms .. 10.00 s
void FormatReleaseTime(double v, std::string& text);  // 5 ms .. 10.00 s
void FormatCutoff(double v, std::string& text);       // 30 Hz .. 18.00 kHz
void FormatLfoRate(double v, std::string& text);      // 0.70 Hz .. 40 Hz

// The inverse readings, for the host's text-to-value. Each takes what its formatter writes and
// also a bare number (in the unit the text shows: panel scale, percent, semitones, cents,
// seconds, hertz), blanks around it and any letter case of the unit ("ms", "s", "Hz", "kHz",
// "%", "st", "ct"); values beyond the display's range are clamped into 0..1 (or -1..1). False
// when the text holds no number or a unit that does not belong. [ui-thread]
bool ParseScaleSix(const char* text, double& v);
bool ParsePercent(const char* text, double& v);
bool ParseSemitones(const char* text, double& v);
bool ParseCents(const char* text, double& v);
bool ParseGlideTime(const char* text, double& v);  // also "off"
bool ParseAttackTime(const char* text, double& v);
bool ParseDecayTime(const char* text, double& v);
bool ParseReleaseTime(const char* text, double& v);
bool ParseCutoff(const char* text, double& v);
bool ParseLfoRate(const char* text, double& v);

}  // namespace ostrel
