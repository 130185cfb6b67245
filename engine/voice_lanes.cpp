// The voices' oversampled work in SIMD lanes, compiled once per instruction set (AVX-512,
// AVX2 and a one-lane baseline for any x86-64) and chosen at run time.
//
// Each lane does the reference's operations in the reference's order on IEEE doubles (no fused
// multiply-add), so with the C library's tanh and pow the result is bit-identical; the vector
// tanh and 2^x (lane_math-inl.h) and sqrt(sqrt()) for the limiter's fourth root are within 1 ulp.

#include "engine/lane_targets.h"
#undef HWY_TARGET_INCLUDE
// Highway's foreach_target.h includes this path again for each further instruction set, so it must
// name this very file. The undef above clears any value an earlier include left.
#define HWY_TARGET_INCLUDE "engine/voice_lanes.cpp"
#include <cpuid.h>
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/filter_amplifier.h"
#include "engine/lane_math-inl.h"
#include "engine/scalar_math.h"
#include "engine/sources.h"
#include "engine/voice_lanes.h"

// From here to HWY_AFTER_NAMESPACE the functions are compiled with the current target's
// instructions enabled, each pass in its own HWY_NAMESPACE, so the same names coexist and the
// table at the end can pick one set.
HWY_BEFORE_NAMESPACE();
namespace ostrel::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;
using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;

// tanh on every lane: the vector one, or the C library's lane by lane.
template <bool kLibrary>
HWY_INLINE V TanhV(D d, V x) {
  if constexpr (kLibrary) {
    // MaxLanes is the compile-time bound an array needs, Lanes the count in use. Store and Load
    // need vector alignment, and 64 bytes covers the widest case, eight doubles.
    alignas(64) double values[hn::MaxLanes(D())];
    hn::Store(x, d, values);
    for (size_t i = 0; i < hn::Lanes(d); ++i) values[i] = std::tanh(values[i]);
    return hn::Load(d, values);
  } else {
    return Tanh(d, x);
  }
}

// y / (1 + y^4)^(1/4).
template <bool kLibrary>
HWY_INLINE V LimitV(D d, V y) {
  const V y2 = hn::Mul(y, y);
  const V base = hn::Add(hn::Set(d, 1.0), hn::Mul(y2, y2));
  if constexpr (kLibrary) {
    alignas(64) double values[hn::MaxLanes(D())];
    alignas(64) double bases[hn::MaxLanes(D())];
    hn::Store(y, d, values);
    hn::Store(base, d, bases);
    for (size_t i = 0; i < hn::Lanes(d); ++i) {
      // A base of exactly 1 means y^4 was lost in rounding (|y| below about 0.0001). The root
      // would be 1 and the quotient y itself, so pow is skipped.
      values[i] = bases[i] == 1.0 ? values[i] : values[i] / std::pow(bases[i], 0.25);
    }
    return hn::Load(d, values);
  } else {
    // Large inputs approach -1 or 1 and small ones pass nearly unchanged: y = 1 gives base 2,
    // fourth root 1.189 and result 0.841.
    return hn::Div(y, hn::Sqrt(hn::Sqrt(base)));
  }
}

template <bool kLibrary>
HWY_INLINE V ShaperV(D d, V v) {
  // Dividing by the ceiling before tanh and multiplying after it leaves small signals near their
  // size but bounds large ones. The bias is added before the tanh and the offset taken off after
  // it, so neither may be changed alone.
  const V ceiling = hn::Set(d, kShaperCeiling);
  const V inner = TanhV<kLibrary>(d, hn::Div(hn::Add(v, hn::Set(d, kShaperBias)), ceiling));
  return hn::Mul(ceiling, hn::Sub(inner, hn::Set(d, kShaperOffset)));
}

// PolyBLEP and PolyBLAMP residuals, as the scalar ones, with masks for their branches.
// Mostly no lane is within a step of an edge: then the residual is 0 without the divisions.
HWY_INLINE V BlepV(D d, V x, V dt) {
  // x is a phase in 0..1 and dt the step per sample. With dt = 0.1, x = 0.05 gives t1 = 0.5 and
  // -0.25, while x = 0.95 gives t2 = -0.5 and +0.25; halfway through the cycle it is 0.
  const V one = hn::Set(d, 1.0);
  const auto risingLanes = hn::Lt(x, dt);
  const auto fallingLanes = hn::Gt(x, hn::Sub(one, dt));
  if (hn::AllFalse(d, hn::Or(risingLanes, fallingLanes))) return hn::Zero(d);
  const V two = hn::Set(d, 2.0);
  const V t1 = hn::Div(x, dt);
  const V rising = hn::Sub(hn::Sub(hn::Mul(two, t1), hn::Mul(t1, t1)), one);
  const V t2 = hn::Div(hn::Sub(x, one), dt);
  const V falling = hn::Add(hn::Add(hn::Mul(t2, t2), hn::Mul(two, t2)), one);
  // Both formulas are computed for every lane and the masks choose. Since the caller holds dt at
  // or below 0.45, x < dt and x > 1 - dt cannot both be true.
  return hn::IfThenElse(risingLanes, rising, hn::IfThenElse(fallingLanes, falling, hn::Zero(d)));
}

HWY_INLINE V BlampV(D d, V x, V dt) {
  const V one = hn::Set(d, 1.0);
  const auto risingLanes = hn::Lt(x, dt);
  const auto fallingLanes = hn::Gt(x, hn::Sub(one, dt));
  if (hn::AllFalse(d, hn::Or(risingLanes, fallingLanes))) return hn::Zero(d);
  const V three = hn::Set(d, 3.0);
  // This residual rounds a corner instead of a jump, and is even around the wrap: with dt = 0.1, x
  // = 0.05 and x = 0.95 both give 0.125 / 3, about 0.042, and the peak at x = 0 is 1/3.
  const V t1 = hn::Sub(hn::Div(x, dt), one);
  const V rising = hn::Div(hn::Neg(hn::Mul(hn::Mul(t1, t1), t1)), three);
  const V t2 = hn::Add(hn::Div(hn::Sub(x, one), dt), one);
  const V falling = hn::Div(hn::Mul(hn::Mul(t2, t2), t2), three);
  return hn::IfThenElse(risingLanes, rising, hn::IfThenElse(fallingLanes, falling, hn::Zero(d)));
}

// TickBlepOscillator on every lane; the wave is the same for all.
HWY_INLINE V OscillatorV(D d, V& phase, V& smoothed, int32_t wave, V increment, double sawCoef,
                         double pulseCoef) {
  using namespace oscillator_detail;
  const V one = hn::Set(d, 1.0);
  const V two = hn::Set(d, 2.0);
  const V p = phase;
  // FM can push the increment anywhere. The floor keeps the residuals' divisions by dt finite; the
  // cap keeps the two edge windows apart and lets a single subtraction wrap the phase.
  const V dt = hn::Min(hn::Max(increment, hn::Set(d, 0.0000001)), hn::Set(d, 0.45));
  V value;
  double coef;
  if (wave == kTriangle) {
    const V peak = hn::Set(d, kTrianglePeak);
    const V up = hn::Sub(hn::Div(hn::Mul(two, p), peak), one);
    const V down = hn::Sub(one, hn::Div(hn::Mul(two, hn::Sub(p, peak)), hn::Set(d, 0.48)));
    V r = hn::IfThenElse(hn::Lt(p, peak), up, down);
    // q is the phase measured from the peak, wrapped into 0..1, so the one residual function
    // serves both corners. The corner at phase 0 turns upward and the one at the peak downward,
    // hence the opposite signs.
    V q = hn::Sub(p, peak);
    q = hn::IfThenElse(hn::Lt(q, hn::Zero(d)), hn::Add(q, one), q);
    r = hn::Add(r, hn::Mul(hn::Mul(hn::Sub(BlampV(d, p, dt), BlampV(d, q, dt)), dt),
                           hn::Set(d, 4.006410256410256)));
    // The cubic part keeps -1 and 1 in place, as 1 - 0.14 = 0.86. The squared part makes the
    // halves unequal: r = 1 becomes 1.08 and r = -1 becomes -0.92. A triangle's mean square is
    // 1/3, so subtracting it adds no constant offset.
    const V r2 = hn::Mul(r, r);
    value =
        hn::Add(hn::Div(hn::Mul(r, hn::Sub(one, hn::Mul(hn::Set(d, 0.14), r2))), hn::Set(d, 0.86)),
                hn::Mul(hn::Set(d, 0.12), hn::Sub(r2, hn::Set(d, 1.0 / 3.0))));
    // A coefficient of 1 makes the smoothing below follow the value at once, so the triangle is
    // not low-passed.
    coef = 1.0;
  } else if (wave == kSaw) {
    // The ramp drops from 1 to -1 at the wrap. At p = 0 the residual is -1, so the output is 0,
    // the middle of the jump.
    value = hn::Sub(hn::Sub(hn::Mul(two, p), one), BlepV(d, p, dt));
    coef = sawCoef;
  } else {
    // The wave number indexes this table and kWaveGains directly, so it must already be clamped,
    // as RenderLanes does.
    const double w = kPulseWidths[wave];
    const V width = hn::Set(d, w);
    const V naive = hn::IfThenElse(hn::Lt(p, width), one, hn::Neg(one));
    // q moves the falling edge to phase 0. With a width of 0.25, p = 0.3 gives 1.05, which wraps
    // to 0.05: just past the edge.
    V q = hn::Sub(hn::Add(p, one), width);
    q = hn::IfThenElse(hn::Ge(q, one), hn::Sub(q, one), q);
    // A pulse that is 1 for w of the cycle and -1 for the rest averages 2w - 1. Subtracting that
    // centres it: w = 0.25 gives levels of 1.5 and -0.5.
    value = hn::Sub(hn::Sub(hn::Add(naive, BlepV(d, p, dt)), BlepV(d, q, dt)),
                    hn::Set(d, 2.0 * w - 1.0));
    coef = pulseCoef;
  }
  V next = hn::Add(p, dt);
  next = hn::IfThenElse(hn::Ge(next, one), hn::Sub(next, one), next);
  phase = next;
  // The one-pole state is kept before the wave's gain; only the returned sample is scaled.
  smoothed = hn::Add(smoothed, hn::Mul(hn::Sub(value, smoothed), hn::Set(d, coef)));
  return hn::Mul(smoothed, hn::Set(d, kWaveGains[wave]));
}

template <bool kLibrary>
void RenderLanes(VoiceLanes& lanes, const LaneShared& s) {
  const D d;
  const size_t n = hn::Lanes(d);
  const int32_t wave1 = std::clamp<int32_t>(s.wave1, kTriangle, kNarrowPulse);
  const int32_t wave2 = std::clamp<int32_t>(s.wave2, kTriangle, kNarrowPulse);
  // Each pass loads a full vector from base, so kVoiceCount must be a multiple of the lane count:
  // the eight slots make one group of 8, two of 4 or eight of 1.
  for (size_t base = 0; base < static_cast<size_t>(kVoiceCount); base += n) {
    const auto active = hn::Ne(hn::Load(d, lanes.active + base), hn::Zero(d));
    if (hn::AllFalse(d, active)) continue;
    // Silent lanes copy a sounding one, so that all lanes take the same way through tanh;
    // their results are dropped and their state restored below.
    size_t first = 0;
    while (lanes.active[base + first] == 0.0) ++first;
    // For active = 0, 1, 1, 0 at base 4, first is 1, and lanes 0 and 3 read values[5]. The search
    // for it ends because a group with no sounding lane was skipped above.
    const auto load = [&](const double* values) {
      return hn::IfThenElse(active, hn::Load(d, values + base), hn::Set(d, values[base + first]));
    };
    // These are the stored values without the substitution, kept so that silent slots get exactly
    // their old state back after the loop.
    const V startPhase1 = hn::Load(d, lanes.phase1 + base);
    const V startSmoothed1 = hn::Load(d, lanes.smoothed1 + base);
    const V startPhase2 = hn::Load(d, lanes.phase2 + base);
    const V startSmoothed2 = hn::Load(d, lanes.smoothed2 + base);
    const V startLow = hn::Load(d, lanes.filterLow + base);
    const V startBand = hn::Load(d, lanes.filterBand + base);
    V phase1 = load(lanes.phase1);
    V smoothed1 = load(lanes.smoothed1);
    V phase2 = load(lanes.phase2);
    V smoothed2 = load(lanes.smoothed2);
    V low = load(lanes.filterLow);
    V band = load(lanes.filterBand);
    const V inc1 = load(lanes.inc1);
    const V inc2 = load(lanes.inc2);
    const V g = load(lanes.filterCoef);
    const V gSpread = load(lanes.spreadCoef);
    const V damping = load(lanes.damping);
    // The gains do not affect the tanh inputs, so they are loaded as they are. A silent slot's
    // left and right entries therefore hold a copied sound times its own gain and mean nothing as
    // a voice.
    const V leftGain = hn::Load(d, lanes.leftGain + base);
    const V rightGain = hn::Load(d, lanes.rightGain + base);
    const V feedbackCeiling = hn::Set(d, kFeedbackCeiling);
    const V kFeedback = hn::Mul(feedbackCeiling, hn::Set(d, s.resonanceK));
    const V sharpness = hn::Set(d, kLossSharpness);
    const V two = hn::Set(d, 2.0);
    const V clampLow = hn::Set(d, -kFilterStateLimit);
    const V clampHigh = hn::Set(d, kFilterStateLimit);

    for (int32_t j = 0; j < s.factor; ++j) {
      // Several oversampled steps share one draw: with factor 8 and noiseEvery 2, j = 0..7 reads
      // rows 0,0,1,1,2,2,3,3. The caller must keep the last row below kNoiseDrawsPerHostSample.
      const V noise = load(lanes.noise[j / s.noiseEvery]);
      // VCO II has to run first, since its new sample sets VCO I's increment in this same step.
      const V vco2 = OscillatorV(d, phase2, smoothed2, wave2, inc2, s.sawCoef, s.pulseCoef);
      V inc1Now = inc1;
      if (s.fm && !kLibrary) {
        // Exponential FM by this lane's own VCO II sample.
        const V power = Exp2(d, hn::Mul(vco2, hn::Set(d, s.fmDepthOctaves)));
        // At 440 Hz, a VCO II sample of 1 and a depth of one octave give 880 Hz, or 0.00458 cycles
        // per step at 192000. The increment is rebuilt from freq1 each step, so FM never
        // accumulates.
        inc1Now = hn::Div(hn::Mul(load(lanes.freq1), power), hn::Set(d, s.osr));
      } else if (s.fm) {
        alignas(64) double values[hn::MaxLanes(D())];
        hn::Store(vco2, d, values);
        for (size_t i = 0; i < n; ++i) {
          const double freq1 =
              lanes.active[base + i] != 0.0 ? lanes.freq1[base + i] : lanes.freq1[base + first];
          values[i] = freq1 * std::pow(2.0, values[i] * s.fmDepthOctaves) / s.osr;
        }
        inc1Now = hn::Load(d, values);
      }
      const V vco1 = OscillatorV(d, phase1, smoothed1, wave1, inc1Now, s.sawCoef, s.pulseCoef);
      // Floating-point addition depends on its order, so regrouping this sum would change the last
      // bits and break the match with the reference.
      const V mix = hn::Add(hn::Add(hn::Add(hn::Add(hn::Mul(vco1, hn::Set(d, s.mixVco1)),
                                                    hn::Mul(vco2, hn::Set(d, s.mixVco2))),
                                            hn::Mul(noise, hn::Set(d, s.noiseLevel))),
                                    hn::Set(d, s.clickLevel)),
                            hn::Set(d, s.external));
      const V x = TanhV<kLibrary>(d, hn::Mul(hn::Set(d, s.halfDrive), mix));

      // The saturating state-variable filter, as TickFilter.
      const V b0 = band;
      // Each loss is a tanh scaled by damping, so it grows with a small state but is bounded for a
      // large one. b0 keeps the band state from before this step, which the update below still
      // needs.
      const V b = hn::Sub(b0, hn::Mul(damping, TanhV<kLibrary>(d, hn::Mul(sharpness, b0))));
      const V l = hn::Add(low, hn::Mul(gSpread, ShaperV<kLibrary>(d, b)));
      const V lp = hn::Sub(l, hn::Mul(damping, TanhV<kLibrary>(d, hn::Mul(sharpness, l))));
      // For small b the saturating feedback has slope resonanceK and works against the -2b
      // damping; at 2 they cancel. For large b it levels off at kFeedback while -2b keeps growing,
      // which bounds the resonance.
      const V h = hn::Add(hn::Sub(hn::Sub(hn::Mul(two, x), lp), hn::Mul(two, b)),
                          hn::Mul(kFeedback, TanhV<kLibrary>(d, hn::Div(b, feedbackCeiling))));
      // The integrator adds to b0, not to the damped b, and low below takes l, not lp: the losses
      // reach the output and h but are not written into the state directly.
      band =
          hn::Min(hn::Max(hn::Add(b0, hn::Mul(g, ShaperV<kLibrary>(d, h))), clampLow), clampHigh);
      low = hn::Min(hn::Max(l, clampLow), clampHigh);
      const V y = LimitV<kLibrary>(d, s.bandPass ? b : lp);
      hn::Store(hn::Mul(y, leftGain), d, lanes.left[j] + base);
      hn::Store(hn::Mul(y, rightGain), d, lanes.right[j] + base);
    }
    // The inputs are left alone; only the six state arrays are written back, with silent lanes
    // taking their start values.
    hn::Store(hn::IfThenElse(active, phase1, startPhase1), d, lanes.phase1 + base);
    hn::Store(hn::IfThenElse(active, smoothed1, startSmoothed1), d, lanes.smoothed1 + base);
    hn::Store(hn::IfThenElse(active, phase2, startPhase2), d, lanes.phase2 + base);
    hn::Store(hn::IfThenElse(active, smoothed2, startSmoothed2), d, lanes.smoothed2 + base);
    hn::Store(hn::IfThenElse(active, low, startLow), d, lanes.filterLow + base);
    hn::Store(hn::IfThenElse(active, band, startBand), d, lanes.filterBand + base);
  }
}

// NoteToOscillatorHz on every lane, from the exponent (note - 69) / 12.
template <bool kLibrary>
HWY_INLINE V OscillatorHzV(D d, V exponent) {
  V power;
  if constexpr (kLibrary) {
    alignas(64) double values[hn::MaxLanes(D())];
    hn::Store(exponent, d, values);
    for (size_t i = 0; i < hn::Lanes(d); ++i) values[i] = std::pow(2.0, values[i]);
    power = hn::Load(d, values);
  } else {
    power = Exp2(d, exponent);
  }
  const V one = hn::Set(d, 1.0);
  const V f = hn::Mul(hn::Set(d, kPitchReferenceHz), power);
  // Adding a fixed reset time to each period flattens high notes more than low ones. If it were 1
  // microsecond, 1000 Hz would become 999 Hz but 10000 Hz would become 9901 Hz.
  return hn::Div(one, hn::Add(hn::Div(one, hn::Add(f, hn::Set(d, kOscillatorOffsetHz))),
                              hn::Set(d, kOscillatorResetSeconds)));
}

template <bool kLibrary>
void Frequencies(VoiceLanes& lanes, double osr) {
  const D d;
  const V rate = hn::Set(d, osr);
  for (size_t base = 0; base < static_cast<size_t>(kVoiceCount); base += hn::Lanes(d)) {
    // Every slot is computed, silent ones too. VCO I's hertz are stored besides its increment
    // because FM scales them later; VCO II is not modulated and needs its increment alone.
    const V freq1 = OscillatorHzV<kLibrary>(d, hn::Load(d, lanes.pitchExponent1 + base));
    const V freq2 = OscillatorHzV<kLibrary>(d, hn::Load(d, lanes.pitchExponent2 + base));
    hn::Store(freq1, d, lanes.freq1 + base);
    hn::Store(hn::Div(freq1, rate), d, lanes.inc1 + base);
    hn::Store(hn::Div(freq2, rate), d, lanes.inc2 + base);
  }
}

// f on count values, a vector at a time (the accuracy tests' entry).
template <class Function>
void ApplyToArray(const double* in, double* out, int32_t count, Function f) {
  const D d;
  const size_t n = hn::Lanes(d);
  alignas(64) double buffer[hn::MaxLanes(D())] = {};
  for (int32_t i = 0; i < count; i += static_cast<int32_t>(n)) {
    // The last group may be partial: 10 values in lanes of 4 go as 4, 4 and 2. Unused lanes hold
    // zeros or earlier results and are never copied out. Each group is buffered before it is
    // written, so in and out may be the same array.
    const size_t take = std::min(n, static_cast<size_t>(count - i));
    std::copy(in + i, in + i + take, buffer);
    hn::Store(f(d, hn::Load(d, buffer)), d, buffer);
    std::copy(buffer, buffer + take, out + i);
  }
}

}  // namespace

void FrequenciesVector(VoiceLanes& lanes, double osr) {
  Frequencies<false>(lanes, osr);
}
void FrequenciesLibrary(VoiceLanes& lanes, double osr) {
  Frequencies<true>(lanes, osr);
}
// The scalar 2^x and sine: one lane of this target, whose fused multiply-add (where it has one)
// shortens the exact products; every target gives the same bits.
double Exp2One(double x) {
  // The tag is capped at one lane, so the scalar call runs the same Exp2 code as the lanes without
  // filling a whole vector.
  const hn::CappedTag<double, 1> d;
  return hn::GetLane(Exp2(d, hn::Set(d, x)));
}
double SinOne(double x) {
  const hn::CappedTag<double, 1> d;
  return hn::GetLane(SinShort(d, hn::Set(d, x)));
}
void Exp2Array(const double* in, double* out, int32_t count) {
  ApplyToArray(in, out, count, [](D d, V x) { return Exp2(d, x); });
}

void RenderLanesVector(VoiceLanes& lanes, const LaneShared& shared) {
  RenderLanes<false>(lanes, shared);
}
void RenderLanesLibrary(VoiceLanes& lanes, const LaneShared& shared) {
  RenderLanes<true>(lanes, shared);
}
void TanhArray(const double* in, double* out, int32_t count) {
  ApplyToArray(in, out, count, [](D d, V x) { return Tanh(d, x); });
}

}  // namespace ostrel::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ostrel {

namespace {

using LaneKernel = void (*)(VoiceLanes&, const LaneShared&);
using FrequencyKernel = void (*)(VoiceLanes&, double);
using ArrayKernel = void (*)(const double*, double*, int32_t);
using ScalarKernel = double (*)(double);

// One row per instruction set. Rendering and frequencies come in a vector and a library version,
// chosen at each call; the remaining entries exist in the vector mathematics alone.
struct TargetKernels {
  const char* name;
  LaneIsa isa;
  LaneKernel vector;
  LaneKernel library;
  FrequencyKernel frequenciesVector;
  FrequencyKernel frequenciesLibrary;
  ArrayKernel tanh;
  ArrayKernel exp2;
  ScalarKernel exp2One;
  ScalarKernel sinOne;
};

#define OSTREL_TARGET_KERNELS(name, isa, ns)                                               \
  TargetKernels {                                                                          \
    name, isa, &ns::RenderLanesVector, &ns::RenderLanesLibrary, &ns::FrequenciesVector,    \
        &ns::FrequenciesLibrary, &ns::TanhArray, &ns::Exp2Array, &ns::Exp2One, &ns::SinOne \
  }

// Being constexpr, this row needs no start-up code, so it is ready before any dynamic initialiser
// runs.
constexpr TargetKernels kBaselineKernels =
    OSTREL_TARGET_KERNELS("baseline", LaneIsa::kBaseline, N_SCALAR);

// Read from CPUID itself: not every compiler's __builtin_cpu_supports knows "f16c".
bool HasF16c() {
  // __get_cpuid answers 0 when the processor lacks the leaf, and then ecx is not consulted.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_F16C) != 0;
}

TargetKernels WidestKernels() {
  // This runs from a static initialiser, possibly before the runtime has filled in the CPU data
  // that __builtin_cpu_supports reads.
  __builtin_cpu_init();
#if HWY_TARGETS & HWY_AVX3
  // The compiler may use any extension enabled for the target, so all must be present; one missing
  // falls through to the next narrower set.
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw")) {
    return OSTREL_TARGET_KERNELS("AVX-512", LaneIsa::kAvx512, N_AVX3);
  }
#endif
#if HWY_TARGETS & HWY_AVX2
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") &&
      __builtin_cpu_supports("fma") && HasF16c()) {
    return OSTREL_TARGET_KERNELS("AVX2", LaneIsa::kAvx2, N_AVX2);
  }
#endif
  return kBaselineKernels;
}

// Read on the audio thread once per host sample; written only by tests and benchmarks.
std::atomic<bool> forceBaseline{false};
// Relaxed order is enough, as neither flag publishes other data. Each pairing of the two flags has
// a kernel, so a change between the two loads is harmless.
std::atomic<bool> libraryMath{false};

// Chosen when the module loads, so the audio thread never waits on a first-use guard.
const TargetKernels kWidestKernels = WidestKernels();

const TargetKernels& Kernels() {
  return forceBaseline.load(std::memory_order_relaxed) ? kBaselineKernels : kWidestKernels;
}

}  // namespace

// Copies the running state alone; the caller fills active, increments, coefficients, noise and
// gains.
void LoadVoiceLanes(VoiceLanes& lanes, const SynthEngine& engine) {
  for (int s = 0; s < kVoiceCount; ++s) {
    const SynthVoice& voice = engine.voices[s];
    lanes.phase1[s] = voice.osc1.phase;
    lanes.smoothed1[s] = voice.osc1.smoothed;
    lanes.phase2[s] = voice.osc2.phase;
    lanes.smoothed2[s] = voice.osc2.smoothed;
    lanes.filterLow[s] = voice.filterLow;
    lanes.filterBand[s] = voice.filterBand;
  }
}

// This overwrites the voices' oscillator and filter state, so changes made to those fields in the
// engine since LoadVoiceLanes are lost.
void StoreVoiceLanes(const VoiceLanes& lanes, SynthEngine& engine) {
  for (int s = 0; s < kVoiceCount; ++s) {
    SynthVoice& voice = engine.voices[s];
    voice.osc1.phase = lanes.phase1[s];
    voice.osc1.smoothed = lanes.smoothed1[s];
    voice.osc2.phase = lanes.phase2[s];
    voice.osc2.smoothed = lanes.smoothed2[s];
    voice.filterLow = lanes.filterLow[s];
    voice.filterBand = lanes.filterBand[s];
  }
}

void RenderVoiceLanes(VoiceLanes& lanes, const LaneShared& shared) {
  const TargetKernels& kernels = Kernels();
  (libraryMath.load(std::memory_order_relaxed) ? kernels.library : kernels.vector)(lanes, shared);
}

// Set both pitch exponents before this call, and make it before RenderVoiceLanes whenever they
// change, since rendering reads the stored freq1, inc1 and inc2.
void VoiceLaneFrequencies(VoiceLanes& lanes, double osr) {
  const TargetKernels& kernels = Kernels();
  (libraryMath.load(std::memory_order_relaxed) ? kernels.frequenciesLibrary
                                               : kernels.frequenciesVector)(lanes, osr);
}

// Takes effect at the next kernel call. The lane state is plain doubles in slot order, so it
// carries over between targets of different width.
void SetLaneTarget(LaneTarget target) {
  forceBaseline.store(target == LaneTarget::kBaseline, std::memory_order_relaxed);
}

void SetLaneMath(LaneMath math) {
  libraryMath.store(math == LaneMath::kLibrary, std::memory_order_relaxed);
}

LaneMath ChosenLaneMath() {
  return libraryMath.load(std::memory_order_relaxed) ? LaneMath::kLibrary : LaneMath::kVector;
}

const char* LaneTargetName() {
  return Kernels().name;
}

LaneIsa ChosenLaneIsa() {
  return Kernels().isa;
}

void LaneTanh(const double* in, double* out, int32_t n) {
  Kernels().tanh(in, out, n);
}

// SetLaneMath has no effect here or in Sin: a caller that wants the C library's function must ask
// ChosenLaneMath() and call it itself.
double Exp2(double x) {
  return Kernels().exp2One(x);
}

double Sin(double x) {
  return Kernels().sinOne(x);
}

void LaneExp2(const double* in, double* out, int32_t n) {
  Kernels().exp2(in, out, n);
}

}  // namespace ostrel
#endif  // HWY_ONCE
