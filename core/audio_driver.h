// The audio path of an instance: preparing the engine, queueing MIDI, rendering host blocks
// split at the MIDI offsets, and publishing the meters.
#pragma once

#include "platform/plug/midi_message.h"

namespace ostrel {

class Ostrel;
struct MeterSnapshot;

// The host prepared processing (sample rate and block size set): prepares and resets the engine
// for blocks of at least 64, sets up the loudness meter, reports no latency and empties the
// MIDI queue. [not-processing]
void DriverResetForPlayback(Ostrel& plug);

// Queues note off, note on, control change and pitch bend at their sample offset; every other
// message is dropped. [audio-thread] no lock, no allocation
void DriverAcceptMidiMessage(Ostrel& plug, const iplug::IMidiMsg& msg);

// Renders one host block of nFrames into outputs[0] and, when the host connected two
// channels, outputs[1]; applies each queued message at its offset, then feeds the scope and
// the meters and publishes a MeterSnapshot. Before the first reset the block is silent but
// still measured. [audio-thread] no lock, no allocation, no system call
void DriverProcessBlock(Ostrel& plug, double** outputs, int nFrames);

// Applies one MIDI message to the engine now. [audio-thread]
void ApplyMidiMessage(Ostrel& plug, const iplug::IMidiMsg& msg);

// The reader's side of MeterSequence: copies the published snapshot into `out` and returns true
// only when the audio thread was not writing it meanwhile; otherwise `out` is left as it was.
// [ui-thread] (the idle tick).
bool CopyMeterSnapshot(Ostrel& plug, MeterSnapshot& out);

}  // namespace ostrel
