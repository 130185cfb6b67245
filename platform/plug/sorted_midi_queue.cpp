// The sorted MIDI queue.
#include "platform/plug/sorted_midi_queue.h"

namespace iplug {

void SortedMidiQueue::MidiQueueGrow(int capacity) {
  if (capacity <= Capacity()) return;
  // Compact first so the taken messages do not hold room.
  std::vector<IMidiMsg> grown(static_cast<size_t>(capacity));
  for (int i = head_; i < count_; ++i)
    grown[static_cast<size_t>(i - head_)] = items_[static_cast<size_t>(i)];
  count_ -= head_;
  head_ = 0;
  items_.swap(grown);
}

bool SortedMidiQueue::MidiQueueAdd(const IMidiMsg& msg) {
  if (count_ >= Capacity()) {
    if (head_ == 0) return false;
    MidiQueueFlushBlock(0);  // reclaim the room of taken messages
  }
  int at = count_;
  while (at > head_ && items_[static_cast<size_t>(at - 1)].offset > msg.offset) {
    items_[static_cast<size_t>(at)] = items_[static_cast<size_t>(at - 1)];
    --at;
  }
  items_[static_cast<size_t>(at)] = msg;
  ++count_;
  return true;
}

void SortedMidiQueue::MidiQueueFlushBlock(int frames) {
  int out = 0;
  for (int i = head_; i < count_; ++i) {
    IMidiMsg m = items_[static_cast<size_t>(i)];
    m.offset -= frames;
    items_[static_cast<size_t>(out++)] = m;
  }
  head_ = 0;
  count_ = out;
}

}  // namespace iplug
