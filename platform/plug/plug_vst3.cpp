// The framework's VST 3 plug-in: buses, processing, parameters for the host, state.
#include "platform/plug/plug_vst3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/plug/controller_midi.h"
#include "platform/plug/host_samples.h"
#include "platform/plug/string_utils.h"

namespace iplug {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int64_t kMaxStateBytes = 64 << 20;  // a state bigger than this is no state of ours

// Reads the rest of a host stream. False when memory ran out or the stream is too long.
bool ReadWholeStream(IBStream* stream, IByteChunk& chunk) {
  // Zeroed: a stream that claims more than it copied hands over known bytes, never old stack.
  uint8_t buffer[4096] = {};
  // Reads until the stream hands over nothing or answers something other than kResultOk: 5000
  // bytes can arrive as 4096, then 904, then 0. The size is checked before each append, so the
  // chunk never grows past the limit.
  for (;;) {
    int32 got = 0;
    const tresult result = stream->read(buffer, static_cast<int32>(sizeof buffer), &got);
    // Some streams answer kResultFalse for the read that reaches the end yet hand over its
    // bytes: keep them, or the tail of the state (its bypass flag) is lost.
    got = std::clamp(got, 0, static_cast<int32>(sizeof buffer));
    if (chunk.Size() + got > kMaxStateBytes) return false;
    chunk.PutBytes(buffer, got);
    if (result != kResultOk || got == 0) break;
  }
  return true;
}

// Hands over pieces of at most 1 MiB, as the stream counts in 32 bits, and advances by what the
// stream says it took, so a short write goes on from there. A write that takes nothing fails
// instead of looping for ever; an empty chunk succeeds without a call.
bool WriteWholeStream(IBStream* stream, const IByteChunk& chunk) {
  int64_t done = 0;
  while (done < chunk.Size()) {
    const int32 piece = static_cast<int32>(std::min<int64_t>(chunk.Size() - done, 1 << 20));
    int32 written = 0;
    if (stream->write(const_cast<uint8_t*>(chunk.Data() + done), piece, &written) != kResultOk ||
        written <= 0)
      return false;
    done += written;
  }
  return true;
}

// The idle timer ticks on the host's run loop when the object handed to us offers one.
void UseHostRunLoop(FUnknown* from, PeriodicTimer* timer) {
  // The query returns a reference that is ours to release; the timer takes its own in
  // SetHostRunLoop, so the loop outlives this release for as long as the timer needs it.
  if (auto* loop = QueryInterfaceOf<Linux::IRunLoop>(from)) {
    if (timer != nullptr) timer->SetHostRunLoop(loop);
    loop->release();
  }
}

}  // namespace

IPlugVST3::IPlugVST3(const Config& config) : IPlugAPIBase(config) {
  ConstructVst3ProcessorBase();
  ConstructSingleComponent();
  CreatePeriodicTimer(20);
  // getLatencySamples casts this to an unsigned number, where a configured -1 would reach the host
  // as 4294967295 samples.
  latency_ = std::max(config.latency, 0);
}

IPlugVST3::~IPlugVST3() {
  DestroyVst3PluginBase();
}

// Runs from terminate and again from the destructor, so each pointer is nulled after its release
// and the second run finds nothing to do. The timer lets go of its run loops first, while the host
// objects they came from are still held.
void IPlugVST3::DestroyVst3PluginBase() {
  if (PeriodicTimer* timer = IdleTimer()) timer->DetachAll();
  if (handler2_ != nullptr) handler2_->release();
  if (handler_ != nullptr) handler_->release();
  handler2_ = nullptr;
  handler_ = nullptr;
  if (context_ != nullptr) context_->release();
  context_ = nullptr;
}

// ---- FUnknown ----

tresult IPlugVST3::queryInterface(const TUID iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  void* found = nullptr;
  // Several bases derive from FUnknown, so a plain cast to it would be ambiguous. It is answered
  // through IComponent each time, which gives the host one stable pointer to compare for identity.
  if (FUnknown::iid.Matches(iid) || Steinberg::IPluginBase::iid.Matches(iid) ||
      IComponent::iid.Matches(iid))
    found = static_cast<IComponent*>(this);
  else if (IAudioProcessor::iid.Matches(iid))
    found = static_cast<IAudioProcessor*>(this);
  else if (IEditController::iid.Matches(iid))
    found = static_cast<IEditController*>(this);
  else if (IUnitInfo::iid.Matches(iid))
    found = static_cast<IUnitInfo*>(this);
  else if (IProcessContextRequirements::iid.Matches(iid))
    found = static_cast<IProcessContextRequirements*>(this);
  else if (IMidiMapping::iid.Matches(iid))
    found = static_cast<IMidiMapping*>(this);
  else if (IInfoListener::iid.Matches(iid))
    found = static_cast<IInfoListener*>(this);
  *obj = found;
  if (found == nullptr) return kNoInterface;
  addRef();
  return kResultOk;
}

uint32 IPlugVST3::addRef() {
  return refs_.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32 IPlugVST3::release() {
  // The acquire-release order makes what other threads did before dropping their references
  // visible to the thread that deletes. The count is kept in a local because no member may be
  // touched after the delete.
  const uint32 left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

// ---- IPluginBase ----

tresult IPlugVST3::initialize(FUnknown* context) {
  try {
    // The new context gets its reference before the old one loses its own. The same context handed
    // in twice takes no second reference.
    if (context != nullptr && context != context_) {
      context->addRef();
      if (context_ != nullptr) context_->release();
      context_ = context;
      UseHostRunLoop(context, IdleTimer());
    }
    // The host parameters are built once and survive terminate, so a second initialize does not
    // add them again. The flag is set last: if the set-up throws, the next initialize starts over
    // from an emptied container.
    if (!hostParamsReady_) {
      InitHostParamContainer(NParams() + 8);
      SetupControllerParameters();
      hostParamsReady_ = true;
    }
    return kResultOk;
  } catch (...) {
    return kOutOfMemory;
  }
}

tresult IPlugVST3::terminate() {
  DestroyVst3PluginBase();
  return kResultOk;
}

// Each framework parameter gets its index as its host ID. The tests of `id < NParams()` in the
// rest of this class rest on that, so other parameters need IDs from NParams() up.
void IPlugVST3::SetupControllerParameters() {
  AddUnit(kRootUnitId, kNoParentUnitId, "Root");
  for (int i = 0; i < NParams(); ++i)
    AddHostParam(WrapParamForHost(*GetParam(i), static_cast<ParamID>(i), kRootUnitId));
}

// Maps nothing, so getMidiControllerAssignment answers kResultFalse unless an override supplies a
// mapping.
bool IPlugVST3::MapMidiController(int, int, int, uint32_t&) {
  return false;
}

// ---- host edits ----

void IPlugVST3::BeginHostEdit(int paramIdx) {
  if (handler_ != nullptr) handler_->beginEdit(static_cast<ParamID>(paramIdx));
}

void IPlugVST3::InformHostParamValue(int paramIdx, double normalised) {
  if (handler_ != nullptr) handler_->performEdit(static_cast<ParamID>(paramIdx), normalised);
}

void IPlugVST3::EndHostEdit(int paramIdx) {
  if (handler_ != nullptr) handler_->endEdit(static_cast<ParamID>(paramIdx));
}

void IPlugVST3::DirtyAllParamsFromEditor() {
  // The group is finished only if the host agreed to start it, which keeps the start and finish
  // calls paired; without a group the edits go out one by one.
  const bool grouped = handler2_ != nullptr && handler2_->startGroupEdit() == kResultOk;
  IPlugAPIBase::DirtyAllParamsFromEditor();
  if (grouped) handler2_->finishGroupEdit();
}

void IPlugVST3::RequestLatencyRestart() {
  if (handler_ != nullptr) handler_->restartComponent(kLatencyChanged);
}

// ---- IComponent ----

int32 IPlugVST3::getBusCount(MediaType type, BusDirection dir) {
  if (type == kAudio) return dir == kOutput ? 1 : 0;
  if (type == kEvent) return dir == kInput ? 1 : 0;
  return 0;
}

tresult IPlugVST3::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) {
  if (index != 0) return kInvalidArgument;
  if (type == kAudio && dir == kOutput) {
    bus = BusInfo{};
    bus.mediaType = kAudio;
    bus.direction = kOutput;
    bus.channelCount = 2;
    Utf8ToUtf16Field("Output", bus.name, 128);
    bus.busType = kMain;
    bus.flags = BusInfo::kDefaultActive;
    return kResultOk;
  }
  if (type == kEvent && dir == kInput) {
    bus = BusInfo{};
    bus.mediaType = kEvent;
    bus.direction = kInput;
    // For an event bus this is the number of MIDI channels; DeliverEvents masks the channel to the
    // same 16.
    bus.channelCount = 16;
    Utf8ToUtf16Field("MIDI Input", bus.name, 128);
    bus.busType = kMain;
    bus.flags = BusInfo::kDefaultActive;
    return kResultOk;
  }
  return kInvalidArgument;
}

tresult IPlugVST3::activateBus(MediaType type, BusDirection dir, int32 index, TBool state) {
  if (index != 0) return kInvalidArgument;
  // The output bus is always rendered; only the event bus gates what reaches the synth.
  if (type == kEvent && dir == kInput)
    eventBusActive_ = state != 0;
  else if (type != kAudio || dir != kOutput)
    return kInvalidArgument;
  return kResultOk;
}

// Assumes the host's contract: setActive never runs while process() does (the reset rewrites
// the decimators and voices the audio thread renders from); no lock guards it.
tresult IPlugVST3::setActive(TBool state) {
  try {
    // Only the step from inactive to active resets; a repeated setActive(1) leaves the sounding
    // state alone. If the reset throws, active_ keeps its old value, so the next activation tries
    // again.
    if (state != 0 && !active_) ResetForPlayback();
    active_ = state != 0;
    return kResultOk;
  } catch (...) {
    return kOutOfMemory;
  }
}

// getState and setState run on the host's UI thread, one at a time; two at once could mix
// two states and race on the preset name.
tresult IPlugVST3::getState(IBStream* state) {
  if (state == nullptr) return kInvalidArgument;
  try {
    IByteChunk chunk;
    if (!WriteState(chunk)) return kResultFalse;
    // The bypass flag goes behind the plug-in's own state as one 32-bit word. setState looks for
    // it exactly where ReadState stopped, so both sides must keep this order.
    chunk.Put(static_cast<int32_t>(IsBypassed() ? 1 : 0));
    return WriteWholeStream(state, chunk) ? kResultOk : kResultFalse;
  } catch (...) {
    return kOutOfMemory;
  }
}

tresult IPlugVST3::setState(IBStream* state) {
  if (state == nullptr) return kInvalidArgument;
  try {
    IByteChunk chunk;
    if (!ReadWholeStream(state, chunk)) return kResultFalse;
    const int64_t end = ReadState(chunk, 0);
    int32_t bypass = 0;
    const bool haveBypass = chunk.Get(end, bypass);
    if (haveBypass) bypassed_ = bypass != 0;
    // Runs even when the bypass flag was missing, since ReadState may already have changed
    // parameters that the controls have to show.
    PushAllParamsToControls();
    return haveBypass ? kResultOk : kResultFalse;
  } catch (...) {
    return kOutOfMemory;
  }
}

// ---- IAudioProcessor ----

tresult IPlugVST3::setBusArrangements(SpeakerArrangement*, int32 numIns,
                                      SpeakerArrangement* outputs, int32 numOuts) {
  // Accepts nothing but no inputs and one stereo output. After a refusal the host can ask
  // getBusArrangement, which names the layout that is accepted.
  if (numIns != 0 || numOuts != 1 || outputs == nullptr) return kResultFalse;
  return outputs[0] == SpeakerArr::kStereo ? kResultTrue : kResultFalse;
}

tresult IPlugVST3::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) {
  if (dir != kOutput || index != 0) return kInvalidArgument;
  arr = SpeakerArr::kStereo;
  return kResultOk;
}

tresult IPlugVST3::canProcessSampleSize(int32 symbolicSampleSize) {
  return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue
                                                                            : kResultFalse;
}

uint32 IPlugVST3::getLatencySamples() {
  return static_cast<uint32>(GetLatency());
}

// Everything that can be refused is checked before the members are written, so a rejected set-up
// leaves the earlier rate and block size in force.
tresult IPlugVST3::setupProcessing(ProcessSetup& setup) {
  if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue) return kInvalidArgument;
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // too.
  if (!(setup.sampleRate > 0.0) || !std::isfinite(setup.sampleRate) ||
      setup.maxSamplesPerBlock <= 0)
    return kInvalidArgument;
  if (!AcceptsSampleRate(setup.sampleRate)) return kResultFalse;
  if (!PrepareScratch(setup.maxSamplesPerBlock)) return kOutOfMemory;
  sampleRate_ = setup.sampleRate;
  blockSize_ = setup.maxSamplesPerBlock;
  renderingOffline_ = setup.processMode == kOffline;
  try {
    // An inactive plug-in is reset later by setActive, which then sees the new rate and block
    // size; an active one gets no such call and must be reset here.
    if (active_) ResetForPlayback();
  } catch (...) {
    return kOutOfMemory;
  }
  return kResultOk;
}

tresult IPlugVST3::setProcessing(TBool) {
  return kResultOk;
}

// Takes just the last point of each queue, so a parameter moves once per block: points at 0, 100
// and 300 give one change with the value and offset of the third. The value is stored for the
// audio side first, then announced to the plug-in, then queued for the editor.
void IPlugVST3::ApplyParameterChanges(IParameterChanges* changes, int nFrames) {
  if (changes == nullptr) return;
  const int32 count = changes->getParameterCount();
  for (int32 q = 0; q < count; ++q) {
    IParamValueQueue* queue = changes->getParameterData(q);
    if (queue == nullptr) continue;
    const int32 points = queue->getPointCount();
    if (points <= 0) continue;
    int32 offset = 0;
    ParamValue value = 0.0;
    if (queue->getPoint(points - 1, offset, value) != kResultOk || !std::isfinite(value)) continue;
    value = std::clamp(value, 0.0, 1.0);
    // Keeps the offset inside the block, 0..nFrames-1; in a block of no frames it becomes 0.
    offset = std::clamp(offset, 0, std::max(nFrames - 1, 0));
    const ParamID id = queue->getParameterId();
    if (id < static_cast<ParamID>(NParams())) {
      IParam* param = GetParam(static_cast<int>(id));
      param->SetParamValue(param->ParamUnitToValue(value));
      OnParamChange(static_cast<int>(id), EParamSource::Host, offset);
      QueueParamForEditor(static_cast<int>(id));
    } else if (id == kBypassParamId) {
      // Takes effect at once: controller changes in later queues of this same block already see
      // the new bypass state, and so do the note and render steps in process.
      bypassed_ = value >= 0.5;
    } else if (!IsBypassed()) {
      IMidiMsg msg;
      if (ControllerValueToMidi(id, value, offset, msg)) AcceptMidiMessage(msg);
    }
  }
}

// Turns the host's notes into short MIDI messages, in the order of the list. A note-on for pitch
// 60 on channel 2 becomes status 0x92 with data1 60. Other event types and other buses are passed
// over.
void IPlugVST3::DeliverEvents(IEventList* events, int nFrames) {
  if (events == nullptr) return;
  const int32 count = events->getEventCount();
  for (int32 i = 0; i < count; ++i) {
    Event e{};
    if (events->getEvent(i, e) != kResultOk || e.busIndex != 0) continue;
    IMidiMsg msg;
    msg.offset = std::clamp(e.sampleOffset, 0, std::max(nFrames - 1, 0));
    if (e.type == Event::kNoteOnEvent) {
      // The pitch is narrowed to a byte below, where 316 would wrap to 60 and play a wrong note;
      // such events are dropped instead.
      if (e.noteOn.pitch < 0 || e.noteOn.pitch > 127) continue;
      const uint8_t velocity = NoteVelocityToMidi(e.noteOn.velocity);
      const int channel = e.noteOn.channel & 0x0F;
      // A note-on whose velocity rounds to 0 is a note-off.
      msg.status = static_cast<uint8_t>((velocity == 0 ? 0x80 : 0x90) | channel);
      msg.data1 = static_cast<uint8_t>(e.noteOn.pitch);
      msg.data2 = velocity;
    } else if (e.type == Event::kNoteOffEvent) {
      if (e.noteOff.pitch < 0 || e.noteOff.pitch > 127) continue;
      msg.status = static_cast<uint8_t>(0x80 | (e.noteOff.channel & 0x0F));
      msg.data1 = static_cast<uint8_t>(e.noteOff.pitch);
      msg.data2 = NoteVelocityToMidi(e.noteOff.velocity);
    } else {
      continue;
    }
    AcceptMidiMessage(msg);
  }
}

void IPlugVST3::ZeroOutputs(ProcessData& data) {
  if (data.outputs == nullptr) return;
  for (int32 b = 0; b < data.numOutputs; ++b) {
    AudioBusBuffers& bus = data.outputs[b];
    // The 32-bit and 64-bit channel pointers share a union in AudioBusBuffers, so this one test
    // covers both sample sizes.
    if (bus.channelBuffers32 == nullptr || bus.numChannels <= 0) continue;
    for (int32 c = 0; c < bus.numChannels; ++c) {
      if (data.symbolicSampleSize == kSample64) {
        if (double* ch = bus.channelBuffers64[c]) std::fill(ch, ch + data.numSamples, 0.0);
      } else {
        if (float* ch = bus.channelBuffers32[c]) std::fill(ch, ch + data.numSamples, 0.0f);
      }
    }
    // One bit per silent channel: two channels give (1 << 2) - 1 = 3. Shifting a 64-bit number by
    // 64 is undefined, hence the separate case.
    bus.silenceFlags = bus.numChannels >= 64 ? ~uint64{0} : ((uint64{1} << bus.numChannels) - 1);
  }
}

// Renders the block in runs no longer than the scratch buffers. Connected 64-bit channels are
// rendered straight into the host's memory and flushed in place; 32-bit ones go through the
// scratch and are converted afterwards. A channel the host left out still gets scratch to write
// to, so ProcessBlock has two valid outputs.
void IPlugVST3::Render(ProcessData& data) {
  const int n = data.numSamples;
  AudioBusBuffers* bus =
      data.outputs != nullptr && data.numOutputs > 0 ? &data.outputs[0] : nullptr;
  const bool is64 = data.symbolicSampleSize == kSample64;
  // The host's channels 0 and 1, null where not connected.
  void* host[2] = {nullptr, nullptr};
  if (bus != nullptr && bus->channelBuffers32 != nullptr) {
    for (int c = 0; c < std::min<int32>(bus->numChannels, 2); ++c)
      host[c] = is64 ? static_cast<void*>(bus->channelBuffers64[c])
                     : static_cast<void*>(bus->channelBuffers32[c]);
  }
  // Counted up to the last connected channel: a plug-in that renders mono for one channel must
  // not leave a connected channel 1 unwritten because channel 0 came without a buffer.
  outChansConnected_ = host[1] != nullptr ? 2 : (host[0] != nullptr ? 1 : 0);

  const int step = ScratchFrames();
  // With 512 scratch frames a block of 1200 runs as 512, 512 and 176. The position is added to the
  // host pointers only, as the scratch is used from its start in each run.
  for (int pos = 0; pos < n; pos += step) {
    const int frames = std::min(step, n - pos);
    double* out[2];
    for (int c = 0; c < 2; ++c)
      out[c] = is64 && host[c] != nullptr ? static_cast<double*>(host[c]) + pos : Scratch(c);
    ProcessBlock(inputPtrs_, out, frames);
    for (int c = 0; c < 2; ++c) {
      if (host[c] == nullptr) continue;
      if (is64)
        FlushHostDoubles(out[c], frames);
      else
        WriteHostFloats(static_cast<float*>(host[c]) + pos, out[c], frames);
    }
  }
  if (bus != nullptr) {
    // Channels past the stereo pair carry nothing.
    for (int32 c = 2; c < bus->numChannels && bus->channelBuffers32 != nullptr; ++c) {
      if (is64) {
        if (double* ch = bus->channelBuffers64[c]) std::fill(ch, ch + n, 0.0);
      } else if (float* ch = bus->channelBuffers32[c]) {
        std::fill(ch, ch + n, 0.0f);
      }
    }
    // No channel is declared silent, because the rendered samples are not examined; a flag set on
    // a channel that sounds could make the host skip it.
    bus->silenceFlags = 0;
  }
}

tresult IPlugVST3::process(ProcessData& data) {
  if (data.numSamples < 0) return kInvalidArgument;
  if (data.symbolicSampleSize != kSample32 && data.symbolicSampleSize != kSample64)
    return kInvalidArgument;
  // Taken again for each block, as the process mode arrives with the block's data as well as with
  // setupProcessing.
  renderingOffline_ = data.processMode == kOffline;
  const int n = data.numSamples;

  // Parameters come before all notes, so the notes of this block start with the new values and a
  // bypass change already decides whether they are delivered.
  ApplyParameterChanges(data.inputParameterChanges, n);
  IMidiMsg msg;
  // The queue is emptied even while bypassed; otherwise notes played in the editor would pile up
  // and sound when the bypass ends.
  while (PopEditorMidi(msg))
    if (!IsBypassed()) AcceptMidiMessage(msg);
  if (!IsBypassed() && eventBusActive_) DeliverEvents(data.inputEvents, n);

  if (IsBypassed()) {
    ZeroOutputs(data);
    return kResultOk;
  }
  // A block of no frames is how a host hands over parameter changes without audio: they are
  // applied above and nothing is rendered.
  if (n > 0) Render(data);
  return kResultOk;
}

// ---- IEditController ----

tresult IPlugVST3::setComponentState(IBStream* state) {
  // One object: the component state is already applied, and the parameters hold the only copy.
  if (state == nullptr) return kInvalidArgument;
  return kResultOk;
}

int32 IPlugVST3::getParameterCount() {
  return HostParams().Count();
}

tresult IPlugVST3::getParameterInfo(int32 paramIndex, ParameterInfo& info) {
  const HostParam* p = HostParams().At(paramIndex);
  if (p == nullptr) return kInvalidArgument;
  info = p->info;
  return kResultOk;
}

tresult IPlugVST3::getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) {
  if (string == nullptr) return kInvalidArgument;
  try {
    if (!std::isfinite(valueNormalized)) valueNormalized = 0.0;
    valueNormalized = std::clamp(valueNormalized, 0.0, 1.0);
    std::string text;
    // Framework parameters use their own formatter or labels on the real value; the other host
    // parameters have no real unit and show the normalised value with two decimals, 0.5 as "0.50".
    if (id < static_cast<ParamID>(NParams())) {
      const IParam* param = GetParam(static_cast<int>(id));
      param->FormatParamValue(param->ParamUnitToValue(valueNormalized), text);
    } else if (FindHostParam(id) != nullptr) {
      char buffer[32];
      FormatStringCapped(buffer, sizeof buffer, "%.2f", valueNormalized);
      text = buffer;
    } else {
      return kInvalidArgument;
    }
    Utf8ToUtf16Field(text.c_str(), string, 128);
    return kResultOk;
  } catch (...) {
    return kOutOfMemory;
  }
}

tresult IPlugVST3::getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) {
  if (string == nullptr) return kInvalidArgument;
  try {
    // A String128 holds 128 UTF-16 units, each at most 3 bytes in UTF-8, so 384 bytes and the
    // terminator fit.
    char text[512];
    Utf16ToUtf8(string, kString128Units, text, sizeof text);
    if (id < static_cast<ParamID>(NParams())) {
      const IParam* param = GetParam(static_cast<int>(id));
      double value = 0.0;
      if (!param->ParseParamText(text, value)) return kResultFalse;
      valueNormalized = param->ParamValueToUnit(value);
      return kResultOk;
    }
    if (FindHostParam(id) == nullptr) return kInvalidArgument;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // strtod leaves `end` at the start when it read no number, which tells an unreadable text from
    // a real 0. It also reads "inf" and "nan", and these are refused here.
    if (end == text || !std::isfinite(v)) return kResultFalse;
    valueNormalized = std::clamp(v, 0.0, 1.0);
    return kResultOk;
  } catch (...) {
    return kOutOfMemory;
  }
}

// A host's value outside 0..1 is taken at the nearer end, one that is not a number as 0.
ParamValue IPlugVST3::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
  const double unit = std::isnan(valueNormalized) ? 0.0 : std::clamp(valueNormalized, 0.0, 1.0);
  if (id < static_cast<ParamID>(NParams()))
    return GetParam(static_cast<int>(id))->ParamUnitToValue(unit);
  return unit;  // the host-side controller parameters are plain 0..1
}

// An infinite value for a framework parameter falls through to the last line as well and becomes 1
// or 0 by its sign; NaN becomes 0.
ParamValue IPlugVST3::plainParamToNormalized(ParamID id, ParamValue plainValue) {
  if (id < static_cast<ParamID>(NParams()) && std::isfinite(plainValue))
    return GetParam(static_cast<int>(id))->ParamValueToUnit(plainValue);
  return std::isnan(plainValue) ? 0.0 : std::clamp(plainValue, 0.0, 1.0);
}

ParamValue IPlugVST3::getParamNormalized(ParamID id) {
  if (id < static_cast<ParamID>(NParams()))
    return GetParam(static_cast<int>(id))->NormalisedValue();
  // These values come from setParamNormalized only; controller changes that arrive in process go
  // to the plug-in as MIDI and do not alter them. An unknown ID reads as 0.
  if (const HostParam* p = FindHostParam(id)) return p->controllerValue;
  return 0.0;
}

// The UI-thread counterpart of ApplyParameterChanges: it stores the value the same way but updates
// the controls directly instead of through the editor queue. Unlike the conversion methods it
// refuses a value that is not finite, so no state changes.
tresult IPlugVST3::setParamNormalized(ParamID id, ParamValue value) {
  if (!std::isfinite(value)) return kInvalidArgument;
  value = std::clamp(value, 0.0, 1.0);
  HostParam* hostParam = FindHostParam(id);
  if (id < static_cast<ParamID>(NParams())) {
    IParam* param = GetParam(static_cast<int>(id));
    param->SetParamValue(param->ParamUnitToValue(value));
    OnParamChangeUI(static_cast<int>(id), EParamSource::Host);
    PushParamToControls(static_cast<int>(id));
    return kResultOk;
  }
  if (hostParam == nullptr) return kInvalidArgument;
  hostParam->controllerValue = value;
  return kResultOk;
}

tresult IPlugVST3::setComponentHandler(IComponentHandler* handler) {
  // Setting the same handler again must not take another reference or query it a second time.
  if (handler == handler_) return kResultOk;
  if (handler2_ != nullptr) handler2_->release();
  handler2_ = nullptr;
  if (handler != nullptr) handler->addRef();
  if (handler_ != nullptr) handler_->release();
  handler_ = handler;
  // handler2_ stays null when the host lacks that interface, and edits then go ungrouped. A new
  // handler without a run loop leaves the one the timer already has.
  if (handler_ != nullptr) {
    handler2_ = QueryInterfaceOf<IComponentHandler2>(handler_);
    UseHostRunLoop(handler_, IdleTimer());
  }
  return kResultOk;
}

bool IPlugVST3::OpenParamContextMenu(int paramIdx, float x, float y) {
  if (handler_ == nullptr || paramIdx < 0 || paramIdx >= NParams()) return false;
  auto* handler3 = QueryInterfaceOf<IComponentHandler3>(handler_);
  if (handler3 == nullptr) return false;
  const ParamID id = static_cast<ParamID>(paramIdx);
  IContextMenu* menu = handler3->createContextMenu(EditorView(), &id);
  // The menu is an object of its own with its own reference, so the handler interface can be let
  // go before the popup opens.
  handler3->release();
  if (menu == nullptr) return false;
  // The popup returns once the host's menu is closed; the menu is ours to release.
  menu->popup(static_cast<UCoord>(std::lround(x)), static_cast<UCoord>(std::lround(y)));
  menu->release();
  return true;
}

IPlugView* IPlugVST3::createView(FIDString name) {
  // Only the standard editor name is served, and only when a view factory has been set; in other
  // cases the null answer tells the host there is no such view.
  if (name == nullptr || std::strcmp(name, kEditorViewName) != 0 || !MakeEditorView) return nullptr;
  try {
    return MakeEditorView(*this);
  } catch (...) {
    return nullptr;
  }
}

int32 IPlugVST3::getUnitCount() {
  return HostParams().UnitCount();
}

tresult IPlugVST3::getUnitInfo(int32 unitIndex, UnitInfo& info) {
  const HostUnitRecord* unit = HostParams().UnitAt(unitIndex);
  if (unit == nullptr) return kInvalidArgument;
  info = unit->info;
  return kResultOk;
}

tresult IPlugVST3::selectUnit(UnitID unitId) {
  // An ID that matches no unit leaves the earlier selection in place.
  for (int i = 0; i < HostParams().UnitCount(); ++i) {
    if (HostParams().UnitAt(i)->info.id == unitId) {
      selectedUnit_ = unitId;
      return kResultOk;
    }
  }
  return kResultFalse;
}

tresult IPlugVST3::getMidiControllerAssignment(int32 busIndex, int16 channel,
                                               CtrlNumber midiControllerNumber, ParamID& id) {
  uint32_t mapped = 0;
  // `id` is written only on success, so the host's variable stays as it was for a controller
  // without a mapping.
  if (!MapMidiController(busIndex, channel, midiControllerNumber, mapped)) return kResultFalse;
  id = mapped;
  return kResultTrue;
}

tresult IPlugVST3::setChannelContextInfos(IAttributeList*) {
  return kResultOk;
}

}  // namespace iplug
