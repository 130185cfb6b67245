// Meters: K-weighting at any rate, short-term loudness of known signals, peak hold, CPU load.
#include "engine/meters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace ostrel {
namespace {

// Feeds `seconds` of a sine of peak `amplitude` on one or two channels, in host blocks of 512.
void FeedSine(LoudnessMeter& meter, double sampleRate, double hz, double amplitude, double seconds,
              int channels) {
  const int total = static_cast<int>(seconds * sampleRate);
  std::vector<double> left(512), right(512);
  for (int start = 0; start < total; start += 512) {
    const int frames = std::min(512, total - start);
    for (int i = 0; i < frames; ++i) {
      left[i] = amplitude * std::sin(2.0 * std::numbers::pi * hz * (start + i) / sampleRate);
      right[i] = left[i];
    }
    const double* buffers[] = {left.data(), right.data()};
    FeedLoudnessMeter(meter, buffers, channels, frames);
  }
}

// Magnitude of the K-weighting at hz, measured by running a sine through KWeightSample.
double KWeightGainDb(double sampleRate, double hz) {
  LoudnessMeter meter;
  SetupLoudnessMeter(meter, sampleRate);
  const int settle = static_cast<int>(sampleRate);  // 1 s for the 38 Hz high-pass to settle
  const int measure = static_cast<int>(sampleRate);
  double in = 0.0, out = 0.0;
  for (int i = 0; i < settle + measure; ++i) {
    const double x = std::sin(2.0 * std::numbers::pi * hz * i / sampleRate);
    const double y = KWeightSample(meter, 0, x);
    if (i >= settle) {
      in += x * x;
      out += y * y;
    }
  }
  return 10.0 * std::log10(out / in);
}

TEST(LoudnessMeter, BlockLengthsAndCoefficientsAt48k) {
  LoudnessMeter meter;
  SetupLoudnessMeter(meter, 48000.0);
  EXPECT_EQ(meter.blockLength, 4800);
  // The published 48 kHz K-weighting coefficients.
  EXPECT_NEAR(meter.shelfB0, 1.53512485958697, 1e-9);
  EXPECT_NEAR(meter.shelfB1, -2.69169618940638, 1e-9);
  EXPECT_NEAR(meter.shelfB2, 1.19839281085285, 1e-9);
  EXPECT_NEAR(meter.shelfA1, -1.69065929318241, 1e-9);
  EXPECT_NEAR(meter.shelfA2, 0.73248077421585, 1e-9);
  EXPECT_NEAR(meter.highPassA1, -1.99004745483398, 1e-9);
  EXPECT_NEAR(meter.highPassA2, 0.99007225036621, 1e-9);
  SetupLoudnessMeter(meter, 44100.0);
  EXPECT_EQ(meter.blockLength, 4410);
}

TEST(LoudnessMeter, KWeightingResponseAtEveryRate) {
  for (double rate : {44100.0, 48000.0, 96000.0, 192000.0}) {
    LoudnessMeter meter;
    SetupLoudnessMeter(meter, rate);
    // Both stages stable: poles inside the unit circle.
    for (auto [a1, a2] :
         {std::pair{meter.shelfA1, meter.shelfA2}, std::pair{meter.highPassA1, meter.highPassA2}}) {
      EXPECT_LT(std::fabs(a2), 1.0) << rate;
      EXPECT_LT(std::fabs(a1), 1.0 + a2) << rate;
    }
    EXPECT_NEAR(KWeightGainDb(rate, 1000.0), 0.691, 0.03) << rate;  // what -0.691 undoes
    EXPECT_NEAR(KWeightGainDb(rate, 10000.0), 4.0, 0.3) << rate;    // the +4 dB shelf
    EXPECT_LT(KWeightGainDb(rate, 20.0), -10.0) << rate;            // the high-pass
  }
}

TEST(LoudnessMeter, ShortTermLoudnessOfASine) {
  struct Case {
    double rate;
    int channels;
    double amplitude;
    double lufs;
  };
  const Case cases[] = {
      {48000.0, 2, 1.0, 0.0},    // full scale 1 kHz on both channels
      {48000.0, 1, 1.0, -3.01},  // one channel
      {44100.0, 2, 0.1, -20.0},
      {96000.0, 2, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    LoudnessMeter meter;
    SetupLoudnessMeter(meter, c.rate);
    FeedSine(meter, c.rate, 1000.0, c.amplitude, 4.0, c.channels);
    EXPECT_NEAR(meter.shortTermLufs, c.lufs, 0.05) << c.rate << " Hz, " << c.channels << " ch";
    const double rmsDb = 10.0 * std::log10(meter.smoothedPower);
    EXPECT_NEAR(rmsDb, 20.0 * std::log10(c.amplitude / std::sqrt(2.0)), 0.1) << c.rate;
    EXPECT_NEAR(PeakHoldDb(meter), 20.0 * std::log10(c.amplitude), 0.01) << c.rate;
  }
}

TEST(LoudnessMeter, ReadsLowUntilTheWindowHasFilled) {
  LoudnessMeter meter;
  SetupLoudnessMeter(meter, 48000.0);
  FeedSine(meter, 48000.0, 1000.0, 1.0, 1.5, 2);  // 15 of 30 blocks
  EXPECT_NEAR(meter.shortTermLufs, -3.01, 0.1);
}

TEST(LoudnessMeter, SilenceReadsMinus120) {
  LoudnessMeter meter;
  SetupLoudnessMeter(meter, 48000.0);
  FeedSine(meter, 48000.0, 1000.0, 0.0, 3.5, 2);
  EXPECT_EQ(meter.shortTermLufs, -120.0f);
  EXPECT_EQ(PeakHoldDb(meter), -120.0f);
}

TEST(LoudnessMeter, PeakHoldLastsTheBlockAndTheNextTen) {
  LoudnessMeter meter;
  SetupLoudnessMeter(meter, 48000.0);
  std::vector<double> block(4800, 0.0);
  const double* one[] = {block.data()};
  block[100] = 1.0;
  FeedLoudnessMeter(meter, one, 1, 200);  // inside the first block
  EXPECT_FLOAT_EQ(PeakHoldDb(meter), 0.0f);
  block[100] = 0.0;
  FeedLoudnessMeter(meter, one, 1, 4600);  // closes the first block
  for (int completed = 1; completed <= 10; ++completed) {
    EXPECT_FLOAT_EQ(PeakHoldDb(meter), 0.0f) << completed << " blocks completed";
    FeedLoudnessMeter(meter, one, 1, 4800);
  }
  EXPECT_EQ(PeakHoldDb(meter), -120.0f);
}

TEST(LoudnessMeter, SetupClearsHistory) {
  LoudnessMeter meter;
  SetupLoudnessMeter(meter, 48000.0);
  FeedSine(meter, 48000.0, 1000.0, 1.0, 3.2, 2);
  SetupLoudnessMeter(meter, 44100.0);
  EXPECT_EQ(PeakHoldDb(meter), -120.0f);
  EXPECT_EQ(meter.smoothedPower, 0.0);
  FeedSine(meter, 44100.0, 1000.0, 0.0, 0.2, 2);
  EXPECT_EQ(meter.shortTermLufs, -120.0f);
}

TEST(CpuMeter, SmoothedLoadOfABlock) {
  CpuLoad load;
  CpuMeter meter;
  // 480 frames at 48 kHz last 10 ms; rendering took 5 ms.
  StartCpuMeasure(meter, load, 480, 48000.0, 1'000'000'000);
  MeasureCpuLoad(meter, 1'005'000'000);
  const double alpha = std::exp(-480.0 / (48000.0 * 0.6));
  EXPECT_NEAR(load.load, (1.0 - alpha) * 0.5, 1e-12);
  EXPECT_FLOAT_EQ(load.percent, static_cast<float>(load.load * 100.0));
  // A steady 50 % load converges there with a 0.6 s time constant: 3 s of blocks reach 99 %.
  for (int block = 0; block < 300; ++block) {
    StartCpuMeasure(meter, load, 480, 48000.0, 0);
    MeasureCpuLoad(meter, 5'000'000);
  }
  EXPECT_NEAR(load.load, 0.5, 0.5 * std::exp(-3.0 / 0.6) + 1e-9);
}

TEST(CpuMeter, EmptyBlocksAndNoRateChangeNothing) {
  CpuLoad load{0.25, 25.0f};
  CpuMeter meter;
  StartCpuMeasure(meter, load, 0, 48000.0, 0);
  MeasureCpuLoad(meter, 1'000'000);
  StartCpuMeasure(meter, load, 256, 0.0, 0);
  MeasureCpuLoad(meter, 1'000'000);
  EXPECT_EQ(load.load, 0.25);
  EXPECT_EQ(load.percent, 25.0f);
}

}  // namespace
}  // namespace ostrel
