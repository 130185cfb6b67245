// Host MIDI-controller parameters: the host's question and the messages their values make.
#include "core/midi_mapping.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/plug/controller_midi.h"

namespace ostrel {
namespace {

// Checks how a host drives MIDI controllers as parameters. The first test asks which ID belongs to
// a bus, channel and controller, the second walks the declared parameters and units, and the third
// turns IDs with normalised values back into MIDI bytes. All three rest on one law: on channel 0
// the ID is 65538 plus the controller number, so controller 64 gives 65602.
TEST(MidiMapping, OnlyTheUsedControllersOnBusAndChannelZero) {
  struct Case {
    int32_t bus, channel, controller;
    bool mapped;
    uint32_t id;
  };
  // Controller 130 must be refused: its ID would be 65668, which the law gives to controller 0 of
  // the next channel.
  const Case cases[] = {
      {0, 0, 1, true, 65539},   {0, 0, 64, true, 65602},  {0, 0, 120, true, 65658},
      {0, 0, 123, true, 65661}, {0, 0, 128, true, 65666}, {0, 0, 129, true, 65667},
      {0, 0, 7, false, 0},      {0, 1, 1, false, 0},      {1, 0, 1, false, 0},
      {0, 0, 130, false, 0},    {0, 0, -1, false, 0},     {0, -1, 64, false, 0},
  };
  for (const Case& c : cases) {
    // A refused question must leave the ID as it was, so a marker that no row expects shows a
    // stray write.
    uint32_t id = 12345;
    EXPECT_EQ(MapMidiController(c.bus, c.channel, c.controller, id), c.mapped)
        << c.bus << "/" << c.channel << "/" << c.controller;
    EXPECT_EQ(id, c.mapped ? c.id : 12345u) << c.controller;
  }
}

TEST(MidiMapping, ControllerParametersAndUnits) {
  const auto params = ControllerParams();
  // Stops here on a wrong count, since the loop indexes the six titles by parameter.
  ASSERT_EQ(params.size(), 6u);
  const char* titles[] = {"Modulation", "Damper Ped",         "Contr. 120",
                          "AllNoteOff", "Channel Aftertouch", "Pitch Bend"};
  for (size_t i = 0; i < params.size(); ++i) {
    EXPECT_STREQ(params[i].title, titles[i]);
    EXPECT_EQ(params[i].id, 65538u + static_cast<uint32_t>(params[i].controller));
    if (i > 0) {
      EXPECT_LT(params[i - 1].id, params[i].id);
    }
    EXPECT_EQ(params[i].defaultNormalised, i == 5 ? 0.5 : 0.0);
    EXPECT_NE(params[i].id, iplug::kBypassParamId);
  }
  const auto units = HostUnits();
  ASSERT_EQ(units.size(), 3u);
  EXPECT_STREQ(units[0].name, "Root");
  EXPECT_EQ(units[0].parentId, -1);
  EXPECT_STREQ(units[1].name, "MIDI CCs");
  EXPECT_EQ(units[1].parentId, units[0].id);
  EXPECT_STREQ(units[2].name, "CH1");
  EXPECT_EQ(units[2].parentId, units[1].id);
  EXPECT_EQ(units[2].id, kChannelUnitId);
}

// The conversion lives in the framework; these are the values the engine depends on.
TEST(MidiMapping, ValuesBecomeMessages) {
  struct Case {
    uint32_t id;
    double value;
    uint8_t status, data1, data2;
  };
  // Bend splits 14 bits with the low seven first: 12288 is 96 * 128 + 0. Controllers round, so 0.5
  // * 127 = 63.5 gives 64, while pressure drops the fraction and gives 63.
  const Case cases[] = {
      {65667, 0.5, 0xE0, 0, 64},     // bend centre
      {65667, 1.0, 0xE0, 127, 127},  // 16383
      {65667, 0.0, 0xE0, 0, 0},
      {65667, 0.75, 0xE0, 0, 96},   // 12288
      {65602, 0.5, 0xB0, 64, 64},   // pedal down
      {65602, 0.49, 0xB0, 64, 62},  // pedal up
      {65539, 1.0, 0xB0, 1, 127},
      {65539, 0.0, 0xB0, 1, 0},
      {65661, 1.0, 0xB0, 123, 127},
      {65658, 0.2, 0xB0, 120, 25},
      {65666, 0.5, 0xD0, 63, 0},  // channel pressure truncates
      {65666, 1.0, 0xD0, 127, 0},
      {65538 + 130 + 1, 1.0, 0xB1, 1, 127},  // channel 2 by the ID law
  };
  for (const Case& c : cases) {
    iplug::IMidiMsg msg;
    ASSERT_TRUE(iplug::ControllerValueToMidi(c.id, c.value, 17, msg)) << c.id;
    EXPECT_EQ(msg.status, c.status) << c.id << " at " << c.value;
    EXPECT_EQ(msg.data1, c.data1) << c.id << " at " << c.value;
    EXPECT_EQ(msg.data2, c.data2) << c.id << " at " << c.value;
    EXPECT_EQ(msg.offset, 17);
  }
  iplug::IMidiMsg msg;
  EXPECT_FALSE(iplug::ControllerValueToMidi(42, 1.0, 0, msg));  // a sound parameter
  EXPECT_FALSE(iplug::ControllerValueToMidi(iplug::kBypassParamId, 1.0, 0, msg));
}

}  // namespace
}  // namespace ostrel
