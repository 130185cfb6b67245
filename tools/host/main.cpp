// ostrel-host: prints a VST 3 bundle's view as a host sees it, or renders it to a WAV file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/host/plugin_host.h"

namespace {

using namespace ostrel::host;
using namespace Steinberg;
using namespace Steinberg::Vst;

// Runs a plug-in from the command line without an audio device. main checks the options and loads
// the bundle once, then PrintInfo and Render each create their own instance of its first audio
// class and drop it before the module goes. Notes stay in seconds until Render turns them into
// sample offsets inside a block, so one list fits any sample rate. A bad command line exits with
// 2, a failed load, plug-in or write with 1.
struct Note {
  int pitch;
  double startSeconds;
  double lengthSeconds;
  float velocity;
};

void Usage() {
  std::fprintf(
      stderr,
      "usage: ostrel-host --bundle PATH.vst3 --info\n"
      "       ostrel-host --bundle PATH.vst3 --render OUT.wav [--seconds S] [--rate HZ]\n"
      "                   [--block N] [--64bit] [--notes PITCH@START:LENGTH[:VELOCITY],...]\n");
}

// "60@0.25:0.5,64@0.75:0.5:0.9" -> notes; false when a part cannot be read.
bool ParseNotes(const char* text, std::vector<Note>& notes) {
  std::string all(text);
  size_t pos = 0;
  // The <= lets pos equal the length after a trailing comma; substr then gives an empty part and
  // the loop ends. Empty parts are skipped, so "60@0," gives one note.
  while (pos <= all.size()) {
    const size_t comma = all.find(',', pos);
    const std::string part =
        all.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    if (!part.empty()) {
      Note n{60, 0.0, 0.5, 0.8f};
      float velocity = 0.8f;
      // sscanf returns how many fields it filled, so the defaults stay for the rest: "60@1" gives
      // 2 and keeps length 0.5 and velocity 0.8.
      const int got = std::sscanf(part.c_str(), "%d@%lf:%lf:%f", &n.pitch, &n.startSeconds,
                                  &n.lengthSeconds, &velocity);
      // Pitch and start are required. The negated comparisons also refuse NaN, which %lf can read
      // and which a plain "< 0.0" test would let through.
      if (got < 2 || n.pitch < 0 || n.pitch > 127 || !(n.startSeconds >= 0.0) ||
          !(n.lengthSeconds > 0.0))
        return false;
      n.velocity = got >= 4 ? velocity : 0.8f;
      notes.push_back(n);
    }
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  return true;
}

// Each word brings its own leading space, so the caller can print the result straight after the
// unit number, and no flags add nothing.
std::string FlagsText(int32 flags) {
  std::string t;
  if (flags & ParameterInfo::kCanAutomate) t += " automate";
  if (flags & ParameterInfo::kIsReadOnly) t += " read-only";
  if (flags & ParameterInfo::kIsList) t += " list";
  if (flags & ParameterInfo::kIsHidden) t += " hidden";
  if (flags & ParameterInfo::kIsBypass) t += " bypass";
  return t;
}

// Factory and class data come from the module itself, so they are printed even when no instance
// can be created afterwards.
int PrintInfo(const HostModule& module) {
  const PFactoryInfo f = module.FactoryInfo();
  std::printf("factory: vendor \"%s\" url \"%s\" email \"%s\" flags %d\n", f.vendor, f.url, f.email,
              f.flags);
  for (const PClassInfo2& c : module.Classes()) {
    std::printf(
        "class: \"%s\" category \"%s\" sub-categories \"%s\" version \"%s\" sdk \"%s\" flags %u "
        "id ",
        c.name, c.category, c.subCategories, c.version, c.sdkVersion, c.classFlags);
    // Without the cast, a signed char such as 0xAB would be sign-extended and print as FFFFFFAB.
    for (int i = 0; i < 16; ++i) std::printf("%02X", static_cast<unsigned char>(c.cid[i]));
    std::printf("\n");
  }
  std::string error;
  auto inst = HostInstance::CreateFirstAudio(module, error);
  if (!inst) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Indexed by media type and then direction, so the rows and columns must follow the values of
  // kAudio, kEvent, kInput and kOutput.
  const char* kinds[2][2] = {{"audio inputs", "audio outputs"}, {"event inputs", "event outputs"}};
  for (MediaType type : {kAudio, kEvent})
    for (BusDirection dir : {kInput, kOutput}) {
      const auto buses = inst->Buses(type, dir);
      std::printf("%s: %zu\n", kinds[type][dir], buses.size());
      for (const BusView& b : buses)
        std::printf("  \"%s\" %d channels%s\n", b.name.c_str(), b.channels,
                    b.defaultActive ? " default-active" : "");
    }
  std::printf("latency: %u samples\n", inst->Processor()->getLatencySamples());
  const auto params = inst->Params();
  std::printf("parameters: %zu\n", params.size());
  for (const ParamView& p : params)
    std::printf("  %6u \"%s\"%s%s steps %d default %.4f \"%s\" unit %d%s\n", p.info.id,
                p.title.c_str(), p.units.empty() ? "" : " units ", p.units.c_str(),
                p.info.stepCount, p.info.defaultNormalizedValue, p.defaultText.c_str(),
                p.info.unitId, FlagsText(p.info.flags).c_str());
  return 0;
}

int Render(const HostModule& module, const char* out, double seconds, double rate, int block,
           bool use64, const std::vector<Note>& notes) {
  std::string error;
  auto inst = HostInstance::CreateFirstAudio(module, error);
  if (!inst || !inst->Prepare(rate, block, use64, true)) {
    std::fprintf(stderr, "cannot prepare the plug-in: %s\n", error.c_str());
    return 1;
  }
  // Rounding keeps a product that lands just under a whole number from losing a sample. 2 s at
  // 48000 Hz gives 96000.
  const int64_t total = static_cast<int64_t>(std::llround(seconds * rate));
  std::vector<float> left(static_cast<size_t>(total)), right(static_cast<size_t>(total));
  // The plug-in's output is received as double whatever use64 says, and narrowed to float when it
  // is stored.
  std::vector<double> l(static_cast<size_t>(block)), r(static_cast<size_t>(block));
  for (int64_t pos = 0; pos < total; pos += block) {
    // The last block may be shorter: 96000 samples in blocks of 512 leave 256 at position 95744.
    const int frames = static_cast<int>(std::min<int64_t>(block, total - pos));
    // Every block scans all notes, and the half-open range puts each event in one block only. A
    // start at 0.25 s and 48000 Hz is sample 12000, which falls in the block at 11776 with offset
    // 224. An end at or past the total length gets no note-off.
    for (const Note& n : notes) {
      const int64_t on = std::llround(n.startSeconds * rate);
      const int64_t off = std::llround((n.startSeconds + n.lengthSeconds) * rate);
      if (on >= pos && on < pos + frames) {
        Event e = MakeNoteOn(static_cast<int>(on - pos), n.pitch, n.velocity);
        // Events must be queued before the Process call for the block their offsets refer to.
        inst->NextEvents().addEvent(e);
      }
      if (off >= pos && off < pos + frames) {
        Event e = MakeNoteOff(static_cast<int>(off - pos), n.pitch);
        inst->NextEvents().addEvent(e);
      }
    }
    if (inst->Process(frames, l.data(), r.data()) != kResultOk) {
      std::fprintf(stderr, "process failed\n");
      return 1;
    }
    for (int i = 0; i < frames; ++i) {
      left[static_cast<size_t>(pos + i)] = static_cast<float>(l[static_cast<size_t>(i)]);
      right[static_cast<size_t>(pos + i)] = static_cast<float>(r[static_cast<size_t>(i)]);
    }
  }
  if (!WriteWavFloat(out, left, right, static_cast<int>(rate))) {
    std::fprintf(stderr, "cannot write %s\n", out);
    return 1;
  }
  // Measured on the float samples handed to the writer. Nothing here clips, so a peak above 1.0 is
  // shown as it is.
  double peak = 0.0;
  for (int64_t i = 0; i < total; ++i)
    peak = std::max({peak, std::fabs(static_cast<double>(left[static_cast<size_t>(i)])),
                     std::fabs(static_cast<double>(right[static_cast<size_t>(i)]))});
  std::printf("rendered %s: %.2f s at %.0f Hz, %s, %zu notes, peak %.6f\n", out, seconds, rate,
              use64 ? "64-bit" : "32-bit", notes.size(), peak);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* bundle = nullptr;
  const char* render = nullptr;
  bool info = false, use64 = false;
  double seconds = 2.0, rate = 48000.0;
  int block = 512;
  std::vector<Note> notes;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    // An option that needs a value but stands last fails its test and ends in the usage branch.
    if (a == "--bundle" && hasValue)
      bundle = argv[++i];
    else if (a == "--info")
      info = true;
    else if (a == "--render" && hasValue)
      render = argv[++i];
    else if (a == "--seconds" && hasValue)
      seconds = std::atof(argv[++i]);
    else if (a == "--rate" && hasValue)
      rate = std::atof(argv[++i]);
    else if (a == "--block" && hasValue)
      block = std::atoi(argv[++i]);
    else if (a == "--64bit")
      use64 = true;
    else if (a == "--notes" && hasValue) {
      if (!ParseNotes(argv[++i], notes)) {
        std::fprintf(stderr, "cannot read the notes \"%s\"\n", argv[i]);
        return 2;
      }
    } else {
      Usage();
      return 2;
    }
  }
  // atof gives 0 for text that is not a number, and the negated tests also catch NaN. At the upper
  // limits a render has 3600 * 768000 = 2764800000 samples per channel, more than an int32 holds,
  // so Render's positions must stay 64-bit.
  if (bundle == nullptr || (!info && render == nullptr) || !(seconds > 0.0) || seconds > 3600.0 ||
      !(rate >= 8000.0) || rate > 768000.0 || block < 1 || block > 65536) {
    Usage();
    return 2;
  }
  std::string error;
  auto module = HostModule::Load(bundle, error);
  if (!module) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  int rc = 0;
  if (info) rc = PrintInfo(*module);
  // --info and --render may be given together; the render then runs only if the info succeeded.
  if (rc == 0 && render != nullptr)
    rc = Render(*module, render, seconds, rate, block, use64, notes);
  return rc;
}
