// The incoming MIDI of one block and beyond, kept in sample-offset order.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/plug/midi_message.h"

namespace iplug {

// Fixed capacity after MidiQueueGrow; adding, taking and flushing never allocate.
// Messages with equal offsets keep the order in which they were added.
// [audio-thread] for everything but MidiQueueGrow, which runs when processing is prepared.
class SortedMidiQueue {
 public:
  explicit SortedMidiQueue(int capacity = 0) { MidiQueueGrow(capacity); }

  // Makes room for at least `capacity` messages; keeps what is queued. [not-processing]
  void MidiQueueGrow(int capacity);
  // Inserts after every queued message with an offset at or below the new one's. A full queue
  // drops the new message and returns false.
  bool MidiQueueAdd(const IMidiMsg& msg);
  // Drops the messages taken with Pop and lowers the offsets of the rest by `frames`.
  void MidiQueueFlushBlock(int frames);
  void Clear() { head_ = count_ = 0; }

  bool Empty() const { return head_ == count_; }
  // The first message not yet taken; only when not Empty.
  const IMidiMsg& Front() const { return items_[static_cast<size_t>(head_)]; }
  void Pop() {
    if (!Empty()) ++head_;
  }
  // Messages not yet taken.
  int Size() const { return count_ - head_; }
  int Capacity() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<IMidiMsg> items_;  // [0, head_) taken, [head_, count_) waiting
  int head_ = 0;
  int count_ = 0;
};

}  // namespace iplug
