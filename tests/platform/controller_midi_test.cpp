// Host controller parameters to MIDI, and host note velocities.
#include "platform/plug/controller_midi.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace {

// Checks the conversion of host controller parameter ids to MIDI messages and of float velocities
// to 0..127. ControllerCase rows feed the parameterised test; the plain tests cover refused ids
// and velocity rounding. Ids start at 65538, with 130 per channel, so 65538 + 130 + 1 is
// controller 1 on the second channel, status 0xB1.
struct ControllerCase {
  const char* what;
  uint32_t id;
  double value;
  uint8_t status, data1, data2;
};

class ControllerToMidi : public ::testing::TestWithParam<ControllerCase> {};

TEST_P(ControllerToMidi, Converts) {
  const ControllerCase& c = GetParam();
  iplug::IMidiMsg msg;
  ASSERT_TRUE(iplug::ControllerValueToMidi(c.id, c.value, 17, msg)) << c.what;
  EXPECT_EQ(msg.offset, 17) << c.what;
  EXPECT_EQ(msg.status, c.status) << c.what;
  EXPECT_EQ(msg.data1, c.data1) << c.what;
  EXPECT_EQ(msg.data2, c.data2) << c.what;
}

// Bend is 14 bits, low seven first: one step above centre is 8193 = 64 * 128 + 1, hence data 1,
// 64. Pressure 0.5 * 127 = 63.5 becomes 63, while the damper's 0.5 must give 64.
INSTANTIATE_TEST_SUITE_P(
    Table, ControllerToMidi,
    ::testing::Values(ControllerCase{"bend centre", 65667, 0.5, 0xE0, 0, 64},
                      ControllerCase{"bend top", 65667, 1.0, 0xE0, 127, 127},
                      ControllerCase{"bend bottom", 65667, 0.0, 0xE0, 0, 0},
                      ControllerCase{"bend just above centre", 65667, 0.5 + 1.0 / 16384, 0xE0, 1,
                                     64},
                      ControllerCase{"damper half is down", 65602, 0.5, 0xB0, 64, 64},
                      ControllerCase{"damper 0.49 is up", 65602, 0.49, 0xB0, 64, 62},
                      ControllerCase{"mod wheel full", 65539, 1.0, 0xB0, 1, 127},
                      ControllerCase{"value above 1 clamps", 65539, 3.0, 0xB0, 1, 127},
                      ControllerCase{"all notes off", 65661, 0.0, 0xB0, 123, 0},
                      ControllerCase{"channel pressure truncates", 65666, 0.5, 0xD0, 63, 0},
                      ControllerCase{"second channel", 65538 + 130 + 1, 1.0, 0xB1, 1, 127}),
    ostrel::test::NameFromWhat());

TEST(ControllerToMidi, RefusesIdsThatAreNoControllers) {
  iplug::IMidiMsg msg;
  // Both edges of the range: 65537 lies just below the first controller, and the last id is one
  // past channel 16.
  for (uint32_t id : {0u, 54u, 65536u, 65537u, 65538u + 16u * 130u})
    EXPECT_FALSE(iplug::ControllerValueToMidi(id, 0.5, 0, msg)) << id;
}

TEST(NoteVelocity, RoundsToMidiRange) {
  const struct {
    float in;
    // The rounding boundary: 0.003 * 127 = 0.38 gives 0, 0.004 * 127 = 0.51 gives 1.
    int out;
  } cases[] = {{0.0f, 0},   {0.003f, 0}, {0.004f, 1}, {0.5f, 64},
               {1.0f, 127}, {1.5f, 127}, {-1.0f, 0}};
  for (const auto& c : cases) EXPECT_EQ(iplug::NoteVelocityToMidi(c.in), c.out) << c.in;
}

}  // namespace
