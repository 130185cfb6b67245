// SortedMidiQueue: offset order, stable ties, fixed capacity, block flushing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/plug/sorted_midi_queue.h"

namespace {

// Exercises a queue of MIDI messages ordered by sample offset. The helpers build note-ons whose
// data1 serves as a tag and pop everything below a bound, so the tests compare plain lists of
// tags. A block's cycle is to add, drain below the block length, then flush.
iplug::IMidiMsg Msg(int offset, uint8_t data1) {
  return {offset, 0x90, data1, 100};
}

std::vector<int> Drain(iplug::SortedMidiQueue& q, int below) {
  std::vector<int> seen;
  while (!q.Empty() && q.Front().offset < below) {
    seen.push_back(q.Front().data1);
    q.Pop();
  }
  return seen;
}

TEST(SortedMidiQueue, KeepsOffsetOrderAndArrivalOrderForTies) {
  iplug::SortedMidiQueue q(16);
  q.MidiQueueAdd(Msg(30, 1));
  q.MidiQueueAdd(Msg(10, 2));
  q.MidiQueueAdd(Msg(30, 3));
  q.MidiQueueAdd(Msg(0, 4));
  q.MidiQueueAdd(Msg(10, 5));
  EXPECT_EQ(Drain(q, 1000), (std::vector<int>{4, 2, 5, 1, 3}));
}

TEST(SortedMidiQueue, FlushDropsTakenAndCarriesTheRestIntoTheNextBlock) {
  iplug::SortedMidiQueue q(16);
  q.MidiQueueAdd(Msg(5, 1));
  q.MidiQueueAdd(Msg(300, 2));
  q.MidiQueueAdd(Msg(256, 3));
  EXPECT_EQ(Drain(q, 256), (std::vector<int>{1}));
  // The flush subtracts the block length from what still waits: 256 becomes 0 and 300 becomes 44.
  q.MidiQueueFlushBlock(256);
  ASSERT_EQ(q.Size(), 2);
  EXPECT_EQ(q.Front().offset, 0);
  EXPECT_EQ(q.Front().data1, 3);
  q.Pop();
  EXPECT_EQ(q.Front().offset, 44);
}

TEST(SortedMidiQueue, FullQueueRefusesWithoutGrowing) {
  iplug::SortedMidiQueue q(4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(q.MidiQueueAdd(Msg(i, static_cast<uint8_t>(i))));
  EXPECT_FALSE(q.MidiQueueAdd(Msg(1, 99)));
  EXPECT_EQ(q.Capacity(), 4);
  EXPECT_EQ(q.Size(), 4);
  // Room taken by consumed messages is reused.
  q.Pop();
  EXPECT_TRUE(q.MidiQueueAdd(Msg(2, 50)));
  // After the pop, offsets 1, 2 and 3 wait; the new message at 2 goes behind the older one at 2,
  // so tag 50 comes third.
  EXPECT_EQ(Drain(q, 100), (std::vector<int>{1, 2, 50, 3}));
}

TEST(SortedMidiQueue, GrowKeepsWaitingMessages) {
  iplug::SortedMidiQueue q(2);
  q.MidiQueueAdd(Msg(7, 1));
  q.MidiQueueAdd(Msg(3, 2));
  q.MidiQueueGrow(64);
  EXPECT_EQ(q.Capacity(), 64);
  EXPECT_EQ(Drain(q, 100), (std::vector<int>{2, 1}));
}

}  // namespace
