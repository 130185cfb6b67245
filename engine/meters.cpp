// Meters [audio-thread]: nothing allocated, no system call.
#include "engine/meters.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace ostrel {

// Times each host block against real time, and measures K-weighted loudness, mean power and held
// peaks. StartCpuMeasure records where and when a measurement began, and MeasureCpuLoad reads that
// back to update the load. SetupLoudnessMeter must run before any audio is fed, since it derives
// the filter coefficients and the block length. FeedLoudnessMeter then filters each sample, adds
// it to the open block and closes full blocks into two rings, which supply the short-term loudness
// and PeakHoldDb.
void StartCpuMeasure(CpuMeter& meter, CpuLoad& destination, int32_t frames, double sampleRate,
                     int64_t nowNs) {
  meter.destination = &destination;
  meter.frames = frames;
  meter.sampleRate = sampleRate;
  meter.startNs = nowNs;
}

void MeasureCpuLoad(CpuMeter& meter, int64_t nowNs) {
  // The destination is null until a measurement has been started. The negated comparison also
  // rejects a NaN sample rate.
  if (meter.destination == nullptr || meter.frames <= 0 || !(meter.sampleRate > 0.0)) return;
  const double elapsedSeconds = static_cast<double>(nowNs - meter.startNs) * 1e-9;
  const double blockSeconds = meter.frames / meter.sampleRate;
  // 512 frames at 48 kHz last 10.67 ms, so 2 ms of rendering gives 0.1875.
  const double ratio = elapsedSeconds / blockSeconds;
  // Time constant of 0.6 s of audio, whatever the block size.
  const double alpha = std::exp(-meter.frames / (meter.sampleRate * 0.6));
  CpuLoad& load = *meter.destination;
  // For 512 frames at 48 kHz alpha is about 0.982, so one block closes about 1.8 % of the gap;
  // longer blocks close more.
  load.load += (1.0 - alpha) * (ratio - load.load);
  load.percent = static_cast<float>(load.load * 100.0);
}

void SetupLoudnessMeter(LoudnessMeter& meter, double sampleRateHz) {
  meter.sampleRate = sampleRateHz;
  {
    const double f0 = 1681.974450955533;
    const double gainDb = 3.999843853973347;
    const double q = 0.7071752369554196;
    // The tangent prewarps the corner, so the bilinear transform leaves it at f0 at any rate above
    // twice f0.
    const double k = std::tan(std::numbers::pi * f0 / sampleRateHz);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    // Dividing by a0 lets the recursion run without a leading feedback factor. The shelf has gain
    // 1 at DC and vh, about 1.585, at the top.
    meter.shelfB0 = (vh + vb * k / q + k * k) / a0;
    meter.shelfB1 = 2.0 * (k * k - vh) / a0;
    meter.shelfB2 = (vh - vb * k / q + k * k) / a0;
    meter.shelfA1 = 2.0 * (k * k - 1.0) / a0;
    meter.shelfA2 = (1.0 - k / q + k * k) / a0;
  }
  {
    const double f0 = 38.13547087602444;
    const double q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / sampleRateHz);
    const double a0 = 1.0 + k / q + k * k;
    // These three sum to zero, so a constant input settles to zero output; only the feedback terms
    // depend on the rate.
    meter.highPassB0 = 1.0;
    meter.highPassB1 = -2.0;
    meter.highPassB2 = 1.0;
    meter.highPassA1 = 2.0 * (k * k - 1.0) / a0;
    meter.highPassA2 = (1.0 - k / q + k * k) / a0;
  }
  const double blockSamples = std::round(0.1 * sampleRateHz);  // halves away from zero
  // 44.1 kHz gives 4410 samples. The cap keeps the cast within int32, and a tiny or NaN rate falls
  // back to 1.
  meter.blockLength = blockSamples >= 1.0 ? static_cast<int32_t>(std::min(blockSamples, 1e9)) : 1;
  meter.powerSmoothing = 1.0 - std::exp(-1.0 / (0.3 * sampleRateHz));
  meter.history[0] = {};
  meter.history[1] = {};
  std::fill(std::begin(meter.powerRing), std::end(meter.powerRing), 0.0);
  std::fill(std::begin(meter.peakRing), std::end(meter.peakRing), 0.0);
  meter.blockPowerSum = 0.0;
  meter.blockPeak = 0.0;
  meter.samplesInBlock = 0;
  meter.ringIndex = 0;
  meter.smoothedPower = 0.0;
  meter.shortTermLufs = -120.0f;
}

namespace {

// One biquad step in direct form I: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
double TickDirectFormOne(double b0, double b1, double b2, double a1, double a2, double& x1,
                         double& x2, double& y1, double& y2, double x) {
  const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  // The older value moves first; the other order would lose it.
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}

}  // namespace

// Advances the filter state, so call it exactly once per sample, in time order. Any channel other
// than 1 uses the first history.
double KWeightSample(LoudnessMeter& meter, int channel, double sample) {
  LoudnessMeter::ChannelHistory& h = meter.history[channel == 1 ? 1 : 0];
  const double shelf =
      TickDirectFormOne(meter.shelfB0, meter.shelfB1, meter.shelfB2, meter.shelfA1, meter.shelfA2,
                        h.shelfX1, h.shelfX2, h.shelfY1, h.shelfY2, sample);
  return TickDirectFormOne(meter.highPassB0, meter.highPassB1, meter.highPassB2, meter.highPassA1,
                           meter.highPassA2, h.highPassX1, h.highPassX2, h.highPassY1, h.highPassY2,
                           shelf);
}

void EndLoudnessBlock(LoudnessMeter& meter) {
  const double samples = meter.samplesInBlock > 0 ? meter.samplesInBlock : 1;
  meter.powerRing[meter.ringIndex] = meter.blockPowerSum / samples;
  meter.peakRing[meter.ringIndex] = meter.blockPeak;
  // Wraps after 30 blocks, so the next block overwrites the oldest.
  meter.ringIndex = (meter.ringIndex + 1) % kLoudnessRingSize;
  meter.blockPowerSum = 0.0;
  meter.samplesInBlock = 0;
  meter.blockPeak = 0.0;
  double sum = 0.0;
  for (double power : meter.powerRing) sum += power;
  // Always over the whole window, so the first 3 s read low.
  const double mean = sum / kLoudnessRingSize;
  // A mean of 0.1 reads -10.69. The threshold keeps log10 away from zero, and a NaN mean also
  // reads -120.
  meter.shortTermLufs =
      mean > 1e-12 ? static_cast<float>(10.0 * std::log10(mean) - 0.691) : -120.0f;
}

void FeedLoudnessMeter(LoudnessMeter& meter, const double* const* channels, int32_t channelCount,
                       int32_t frames) {
  if (channels == nullptr || channels[0] == nullptr || frames <= 0) return;
  // A missing second channel falls back to mono.
  const bool stereo = channelCount >= 2 && channels[1] != nullptr;
  for (int32_t i = 0; i < frames; ++i) {
    if (stereo) {
      const double left = channels[0][i];
      const double right = channels[1][i];
      const double kLeft = KWeightSample(meter, 0, left);
      const double kRight = KWeightSample(meter, 1, right);
      // Channel powers add here but are averaged in smoothedPower: the same signal on both
      // channels reads 3 dB louder than in mono, with equal smoothed power.
      meter.blockPowerSum += kLeft * kLeft + kRight * kRight;
      meter.blockPeak = std::max({meter.blockPeak, std::fabs(left), std::fabs(right)});
      meter.smoothedPower +=
          ((left * left + right * right) / 2.0 - meter.smoothedPower) * meter.powerSmoothing;
    } else {
      const double mono = channels[0][i];
      const double k = KWeightSample(meter, 0, mono);
      meter.blockPowerSum += k * k;
      meter.blockPeak = std::max(meter.blockPeak, std::fabs(mono));
      meter.smoothedPower += (mono * mono - meter.smoothedPower) * meter.powerSmoothing;
    }
    meter.samplesInBlock += 1;
    // The count carries over between calls, so host block size doesn't matter: at 48 kHz,
    // 512-frame calls close the first 4800-sample block during the tenth.
    if (meter.samplesInBlock >= meter.blockLength) EndLoudnessBlock(meter);
  }
}

float PeakHoldDb(const LoudnessMeter& meter) {
  // Starting from the open block shows a new peak before its block closes.
  double peak = std::max(0.0, meter.blockPeak);
  for (int back = 1; back <= kPeakHoldBlocks; ++back) {
    // ringIndex is the next slot to write, so one back is the newest block. C++ remainders can be
    // negative, hence the added size: index 0, one back, gives 29.
    const int index =
        ((meter.ringIndex - back) % kLoudnessRingSize + kLoudnessRingSize) % kLoudnessRingSize;
    peak = std::max(peak, meter.peakRing[index]);
  }
  // A peak of 1e-6 is exactly -120 dB, so the floor joins without a jump; 0.5 reads -6.02.
  return peak > 1e-6 ? static_cast<float>(20.0 * std::log10(peak)) : -120.0f;
}

}  // namespace ostrel
