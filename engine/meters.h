// Meters [audio-thread]: CPU load of a host block, K-weighted loudness, RMS and peak hold.
#pragma once

#include <cstdint>

namespace ostrel {

// The plug-in's CPU load record, smoothed over about 0.6 s of audio.
struct CpuLoad {
  double load = 0.0;  // rendering time / block duration
  float percent = 0.0f;
};

// One block's measurement. The caller reads the steady clock; the meter makes no system call.
struct CpuMeter {
  CpuLoad load;  // the instance's own record, which the driver measures into
  CpuLoad* destination = nullptr;
  int32_t frames = 0;
  double sampleRate = 0.0;
  int64_t startNs = 0;
};

// Starts a measurement at the top of a block. [audio-thread]
void StartCpuMeasure(CpuMeter& meter, CpuLoad& destination, int32_t frames, double sampleRate,
                     int64_t nowNs);
// Ends it: folds the block's load ratio into the destination. Nothing changes when the frames
// or the sample rate are not above 0. [audio-thread]
void MeasureCpuLoad(CpuMeter& meter, int64_t nowNs);

constexpr int kLoudnessRingSize = 30;  // 30 blocks of 100 ms: 3 s short-term window
constexpr int kPeakHoldBlocks = 10;    // about 1 s of held peaks

struct LoudnessMeter {
  double sampleRate = 0.0;
  double shelfB0 = 0.0, shelfB1 = 0.0, shelfB2 = 0.0, shelfA1 = 0.0, shelfA2 = 0.0;
  double highPassB0 = 1.0, highPassB1 = -2.0, highPassB2 = 1.0, highPassA1 = 0.0, highPassA2 = 0.0;
  struct ChannelHistory {
    double shelfX1 = 0.0, shelfX2 = 0.0, shelfY1 = 0.0, shelfY2 = 0.0;
    double highPassX1 = 0.0, highPassX2 = 0.0, highPassY1 = 0.0, highPassY2 = 0.0;
  } history[2];
  int32_t blockLength = 1;  // samples in 100 ms
  int32_t samplesInBlock = 0;
  int32_t ringIndex = 0;  // next entry to write
  double blockPowerSum = 0.0;
  double blockPeak = 0.0;
  double powerSmoothing = 0.0;
  double smoothedPower = 0.0;  // unweighted mean square, 0.3 s time constant
  double powerRing[kLoudnessRingSize] = {};
  double peakRing[kLoudnessRingSize] = {};
  float shortTermLufs = -120.0f;
};

// K-weighting for any sample rate by the bilinear transform, block length and smoothing;
// clears every history. Called when playback is prepared.
void SetupLoudnessMeter(LoudnessMeter& meter, double sampleRateHz);
// Feeds one host block; channels beyond the first two are not measured. [audio-thread]
void FeedLoudnessMeter(LoudnessMeter& meter, const double* const* channels, int32_t channelCount,
                       int32_t frames);
// The shelf then the high-pass on one sample of channel 0 or 1.
double KWeightSample(LoudnessMeter& meter, int channel, double sample);
// Closes a 100 ms block and updates the short-term loudness.
void EndLoudnessBlock(LoudnessMeter& meter);
// Peak of the current block and the last ten completed ones in dB; -120 for silence.
float PeakHoldDb(const LoudnessMeter& meter);

}  // namespace ostrel
