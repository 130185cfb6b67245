// Factory records played through the built bundle as a host plays them, and the measurements
// that tell whether a record sounds like its name: brightness, hiss, onsets, tremolo depth,
// the pitch of its partials, and how far apart two records are in values and in spectrum.
// Shared by bank_render, bank_measure and the bank's sound tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/params.h"
#include "engine/synth_engine.h"
#include "generator/audition.h"
#include "presets/factory_presets.h"
#include "tools/host/plugin_host.h"

namespace ostrel::bank {

constexpr double kSoundRate = 48000.0;
constexpr int kSoundBlock = 512;
constexpr int kSoundVelocity = 100;
// Silence before the first note: the host's parameter changes settle in it.
constexpr double kLeadIn = 0.1;

struct NoteEvent {
  double onSeconds;
  double offSeconds;
  int32_t key;
};

struct Phrase {
  const char* kind;
  std::vector<NoteEvent> notes;
  double seconds;
};

// A phrase that fits the record's sound: poly sounds play two chords; latched ones a long drone;
// periodic envelopes two long notes; percussive ones a row of hits (low keys in the low
// register); low-register ones a bass line; the rest a melody.
inline Phrase ChoosePhrase(const Patch& patch, bool low) {
  if (IsPolyMode(patch)) {
    Phrase p{"chords", {}, 7.0};
    for (int32_t key : {48, 52, 55, 59}) p.notes.push_back({0.0, 2.5, key});
    for (int32_t key : {45, 52, 57, 60}) p.notes.push_back({3.0, 5.5, key});
    return p;
  }
  if (patch.gateHold != 0) return {"drone", {{0.0, 0.5, low ? 36 : 48}}, 6.0};
  if (patch.vcaEnvMode == ostrel::kPeriodic || patch.vcfEnvMode == ostrel::kPeriodic) {
    const int32_t base = low ? 36 : 57;
    return {"pattern", {{0.0, 2.4, base}, {2.6, 5.0, base + 5}}, 5.5};
  }
  if (IsPercussive(patch)) {
    Phrase p{"hits", {}, 4.0};
    const int32_t base = low ? 36 : 60;
    const int32_t keys[] = {base, base, base + 7, base, base + 12, base};
    for (int i = 0; i < 6; ++i) p.notes.push_back({0.5 * i, 0.5 * i + 0.12, keys[i]});
    return p;
  }
  if (low) {
    Phrase p{"bass line", {}, 5.0};
    const int32_t keys[] = {36, 36, 43, 39, 36, 48, 46, 43};
    for (int i = 0; i < 8; ++i) p.notes.push_back({0.45 * i, 0.45 * i + 0.33, keys[i]});
    return p;
  }
  Phrase p{"melody", {}, 6.0};
  const int32_t keys[] = {57, 60, 64, 62, 60, 67};
  const double lengths[] = {0.5, 0.5, 0.9, 0.4, 0.5, 1.6};
  double t = 0.0;
  for (int i = 0; i < 6; ++i) {
    p.notes.push_back({t, t + lengths[i] - 0.05, keys[i]});
    t += lengths[i];
  }
  return p;
}

// One key held for `hold` seconds, then `tail` seconds of release.
inline Phrase HeldNote(int32_t key, double hold, double tail = 0.5) {
  return {"held", {{0.0, hold, key}}, hold + tail};
}

struct Stereo {
  std::vector<double> left;
  std::vector<double> right;
  std::vector<double> Mono() const {
    std::vector<double> m(left.size());
    for (size_t i = 0; i < m.size(); ++i) m[i] = 0.5 * (left[i] + right[i]);
    return m;
  }
};

// Plays the record on a fresh instance of the bundle's audio class: every sound parameter sent
// as a host would (the record's value, or the default where it names none) in the first block,
// the phrase's notes at their exact samples after the lead-in. The lead-in is cut from the
// result. Empty when the instance could not be made.
inline Stereo PlayThroughBundle(const host::HostModule& module, const FactoryPreset& preset,
                                const Phrase& phrase) {
  Stereo out;
  std::string error;
  std::unique_ptr<host::HostInstance> inst = host::HostInstance::CreateFirstAudio(module, error);
  if (!inst || !inst->Prepare(kSoundRate, kSoundBlock, false)) return out;
  Patch defaults;
  PatchDefaults(defaults);
  double plain[SoundParamCount];
  for (int i = 0; i < SoundParamCount; ++i) plain[i] = PatchFieldValue(defaults, i);
  for (const FactoryPresetValue& pair : preset.values)
    if (pair.param >= 0 && pair.param < SoundParamCount) plain[pair.param] = pair.value;
  Steinberg::Vst::IEditController* controller = inst->Controller();
  for (int i = 0; i < SoundParamCount; ++i) {
    const auto id = static_cast<Steinberg::Vst::ParamID>(i);
    const double normalised = controller->plainParamToNormalized(id, plain[i]);
    controller->setParamNormalized(id, normalised);
    inst->NextChanges().Add(id, 0, normalised);
  }
  struct Event {
    int64_t sample;
    bool on;
    int32_t key;
  };
  const int64_t leadIn = static_cast<int64_t>(kLeadIn * kSoundRate);
  std::vector<Event> events;
  for (const NoteEvent& n : phrase.notes) {
    events.push_back({leadIn + static_cast<int64_t>(n.onSeconds * kSoundRate), true, n.key});
    events.push_back({leadIn + static_cast<int64_t>(n.offSeconds * kSoundRate), false, n.key});
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.sample < b.sample; });
  const int64_t length = leadIn + static_cast<int64_t>(phrase.seconds * kSoundRate);
  std::vector<double> l(kSoundBlock), r(kSoundBlock);
  size_t next = 0;
  for (int64_t pos = 0; pos < length; pos += kSoundBlock) {
    const int n = static_cast<int>(std::min<int64_t>(kSoundBlock, length - pos));
    while (next < events.size() && events[next].sample < pos + n) {
      const int offset = static_cast<int>(events[next].sample - pos);
      const float velocity = static_cast<float>(kSoundVelocity) / 127.0f;
      Steinberg::Vst::Event e = events[next].on
                                    ? host::MakeNoteOn(offset, events[next].key, velocity)
                                    : host::MakeNoteOff(offset, events[next].key);
      inst->NextEvents().addEvent(e);
      ++next;
    }
    if (inst->Process(n, l.data(), r.data()) != Steinberg::kResultOk) return Stereo{};
    for (int i = 0; i < n; ++i) {
      if (pos + i < leadIn) continue;
      out.left.push_back(l[static_cast<size_t>(i)]);
      out.right.push_back(r[static_cast<size_t>(i)]);
    }
  }
  return out;
}

// ---- Measurements ----

inline void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2.0 * M_PI / static_cast<double>(len);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0);
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k];
        const std::complex<double> v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

// Power per bin (0..size/2) of Hann-windowed frames of `size`, hop size/2, summed over the signal.
inline std::vector<double> PowerSpectrum(const std::vector<double>& x, size_t size = 4096) {
  std::vector<double> power(size / 2 + 1, 0.0);
  std::vector<double> window(size);
  for (size_t i = 0; i < size; ++i)
    window[i] =
        0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(size));
  std::vector<std::complex<double>> frame(size);
  for (size_t start = 0; start + size <= x.size(); start += size / 2) {
    for (size_t i = 0; i < size; ++i) frame[i] = x[start + i] * window[i];
    Fft(frame);
    for (size_t k = 0; k <= size / 2; ++k) power[k] += std::norm(frame[k]);
  }
  return power;
}

// Share of the signal's energy above `hz` (0..1), DC left out.
inline double EnergyShareAbove(const std::vector<double>& x, double hz) {
  const std::vector<double> power = PowerSpectrum(x);
  const double binHz = kSoundRate / 4096.0;
  double above = 0.0;
  double total = 0.0;
  for (size_t k = 1; k < power.size(); ++k) {
    total += power[k];
    if (static_cast<double>(k) * binHz >= hz) above += power[k];
  }
  return total > 0.0 ? above / total : 0.0;
}

// RMS level in dB of 20 ms windows every 5 ms, floored at -100 dB.
inline std::vector<double> EnvelopeDb(const std::vector<double>& x, double from = 0.0,
                                      double to = 1e9) {
  const size_t window = static_cast<size_t>(0.020 * kSoundRate);
  const size_t hop = window / 4;
  const size_t first = static_cast<size_t>(from * kSoundRate);
  const size_t last = std::min(x.size(), static_cast<size_t>(std::min(to, 1e6) * kSoundRate));
  std::vector<double> env;
  for (size_t start = first; start + window <= last; start += hop) {
    double sum = 0.0;
    for (size_t i = start; i < start + window; ++i) sum += x[i] * x[i];
    env.push_back(10.0 * std::log10(std::max(sum / static_cast<double>(window), 1e-10)));
  }
  return env;
}

// Articulations heard: the level rises at least 6 dB above where it fell to (and above -60 dB)
// after having dropped at least 6 dB below its last peak. 20 ms windows: a low bass's own
// period makes no onsets.
inline int OnsetCount(const std::vector<double>& x) {
  const std::vector<double> env = EnvelopeDb(x);
  int onsets = 0;
  bool sounding = false;
  double low = -100.0;  // the render starts from silence
  double peak = 0.0;
  for (double e : env) {
    if (!sounding) {
      low = std::min(low, e);
      if (e > std::max(low + 6.0, -60.0)) {
        ++onsets;
        sounding = true;
        peak = e;
      }
    } else {
      peak = std::max(peak, e);
      if (e < peak - 6.0) {
        sounding = false;
        low = e;
      }
    }
  }
  return onsets;
}

// How far the level swings between `from` and `to` seconds: the 95th minus the 5th percentile
// of the 20 ms envelope, in dB.
inline double LevelSwingDb(const std::vector<double>& x, double from, double to) {
  std::vector<double> env = EnvelopeDb(x, from, to);
  if (env.size() < 20) return 0.0;
  std::sort(env.begin(), env.end());
  return env[env.size() * 95 / 100] - env[env.size() * 5 / 100];
}

struct Partials {
  double loudestHz = 0.0;
  double lowestHz = 0.0;  // the lowest peak within 20 dB of the loudest, above `floorHz`
};

// The partials of a held sound between `from` seconds and the next 65536 samples (0.73 Hz bins,
// peaks interpolated), from floorHz to 8 kHz.
inline Partials FindPartials(const std::vector<double>& x, double from, double floorHz) {
  constexpr size_t kSize = 65536;
  Partials p;
  const size_t first = static_cast<size_t>(from * kSoundRate);
  if (first + kSize > x.size()) return p;
  std::vector<std::complex<double>> frame(kSize);
  for (size_t i = 0; i < kSize; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / kSize);
    frame[i] = x[first + i] * w;
  }
  Fft(frame);
  const double binHz = kSoundRate / static_cast<double>(kSize);
  std::vector<double> db(kSize / 2);
  for (size_t k = 0; k < db.size(); ++k) db[k] = 10.0 * std::log10(std::norm(frame[k]) + 1e-30);
  const size_t lo = std::max<size_t>(2, static_cast<size_t>(floorHz / binHz));
  const size_t hi = static_cast<size_t>(8000.0 / binHz);
  auto interpolated = [&](size_t k) {
    const double a = db[k - 1], b = db[k], c = db[k + 1];
    const double denom = a - 2.0 * b + c;
    const double shift = denom != 0.0 ? 0.5 * (a - c) / denom : 0.0;
    return (static_cast<double>(k) + shift) * binHz;
  };
  size_t loudest = lo;
  for (size_t k = lo; k < hi; ++k)
    if (db[k] > db[loudest]) loudest = k;
  p.loudestHz = interpolated(loudest);
  for (size_t k = lo; k < hi; ++k) {
    if (db[k] >= db[loudest] - 20.0 && db[k] >= db[k - 1] && db[k] >= db[k + 1]) {
      p.lowestHz = interpolated(k);
      break;
    }
  }
  return p;
}

inline double KeyHz(double key) {
  return 440.0 * std::pow(2.0, (key - 69.0) / 12.0);
}

// Semitones from the key's nearest octave (-6..6).
inline double SemitonesFromKeyOctave(double hz, int32_t key) {
  if (hz <= 0.0) return 12.0;
  double s = 12.0 * std::log2(hz / KeyHz(key));
  s = std::fmod(s, 12.0);
  if (s > 6.0) s -= 12.0;
  if (s < -6.0) s += 12.0;
  return s;
}

// Third-octave band levels (dB) of the long-term spectrum, 40 Hz to 16 kHz, relative to the
// signal's whole energy: the shape of the sound, its level left out.
inline std::vector<double> BandShapeDb(const std::vector<double>& x) {
  const std::vector<double> power = PowerSpectrum(x);
  const double binHz = kSoundRate / 4096.0;
  double total = 0.0;
  for (size_t k = 1; k < power.size(); ++k) total += power[k];
  std::vector<double> bands;
  for (double centre = 40.0; centre <= 16000.0; centre *= std::pow(2.0, 1.0 / 3.0)) {
    const double lo = centre * std::pow(2.0, -1.0 / 6.0);
    const double hi = centre * std::pow(2.0, 1.0 / 6.0);
    double sum = 0.0;
    for (size_t k = 1; k < power.size(); ++k) {
      const double f = static_cast<double>(k) * binHz;
      if (f >= lo && f < hi) sum += power[k];
    }
    bands.push_back(10.0 * std::log10(std::max(sum / std::max(total, 1e-30), 1e-12)));
  }
  return bands;
}

// RMS over the bands of the difference of two band shapes, in dB; bands more than 50 dB under
// both loudest bands are left out.
inline double SpectralDifferenceDb(const std::vector<double>& a, const std::vector<double>& b) {
  const double topA = *std::max_element(a.begin(), a.end());
  const double topB = *std::max_element(b.begin(), b.end());
  double sum = 0.0;
  int n = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] < topA - 50.0 && b[i] < topB - 50.0) continue;
    const double d = std::max(a[i], topA - 50.0) - std::max(b[i], topB - 50.0);
    sum += d * d;
    ++n;
  }
  return n ? std::sqrt(sum / n) : 0.0;
}

// Sum over the 50 sound parameters of how far apart two loaded records are, each parameter on
// its own range scaled to 0..1.
inline double ParameterDistance(const FactoryPreset& a, const FactoryPreset& b) {
  const Patch pa = FactoryPresetPatch(a);
  const Patch pb = FactoryPresetPatch(b);
  double sum = 0.0;
  for (int i = 0; i < SoundParamCount; ++i) {
    const ParamInfo& info = GetParamInfo(i);
    const double range = info.maxValue - info.minValue;
    if (range > 0.0) sum += std::abs(PatchFieldValue(pa, i) - PatchFieldValue(pb, i)) / range;
  }
  return sum;
}

}  // namespace ostrel::bank
