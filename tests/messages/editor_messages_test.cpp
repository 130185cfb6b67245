// Editor messages on a real instance: factory and file loads, saves, the name and INIT, with
// their payload checks and answers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "core/params.h"
#include "presets/factory_presets.h"
#include "presets/preset_file.h"
#include "tests/messages/message_fixture.h"
#include "tests/presets/preset_test_support.h"

namespace ostrel::test {
namespace {

namespace fs = std::filesystem;
using ostrel::testing::ReadBytes;
using ostrel::testing::Trailer;
using ostrel::testing::WriteBytes;

// A state chunk: magic, count, the values (only the first `keepValues` when given, and then no
// name), the name.
std::string Chunk(int32_t count, const std::vector<double>& values, const std::string& name,
                  int keepValues = -1) {
  iplug::IByteChunk c;
  c.Put(int32_t{0x4F73746C});
  c.Put(count);
  const size_t kept = keepValues < 0 ? values.size() : static_cast<size_t>(keepValues);
  for (size_t i = 0; i < kept && i < values.size(); ++i) c.Put(values[i]);
  if (keepValues < 0) c.PutString(name);
  return std::string(reinterpret_cast<const char*>(c.Data()), static_cast<size_t>(c.Size()));
}

class EditorMessages : public MessageTest {
 protected:
  // 55 values a file might hold: every parameter a third of the way up its range.
  std::vector<double> FileValues() const {
    std::vector<double> v(ParamCount);
    for (int i = 0; i < ParamCount; ++i) {
      const iplug::IParam& p = *plug_->GetParam(i);
      v[i] = p.ClampParamValue(p.Min() + (p.Max() - p.Min()) / 3.0);
    }
    return v;
  }
  // What a factory record loads as: defaults, then its pairs for the sound parameters.
  // What a load stores for x: constrained, then through its normalised value (a -1..1
  // parameter may move by an ulp on the way).
  double Stored(int param, double x) const {
    const iplug::IParam* p = plug_->GetParam(param);
    return p->ParamUnitToValue(p->ParamValueToUnit(x));
  }
  Values FactoryValues(int index, const Values& before) const {
    int count = 0;
    const FactoryPreset& record = FactoryPresets(count)[index];
    Values v = before;
    for (int i = 0; i < SoundParamCount; ++i) v[i] = ParamDefault(i);
    for (const FactoryPresetValue& pair : record.values)
      if (pair.param < SoundParamCount) v[pair.param] = Stored(pair.param, pair.value);
    return v;
  }
};

TEST_F(EditorMessages, FactoryIndicesAreReadWholeAndRangeChecked) {
  const struct Case {
    const char* text;
    int loads;  // the record it loads, or -1 for none
  } cases[] = {
      {"factory://", 0},
      {"factory://7", 7},
      {"factory://+3", 3},
      {"factory://12abc", 12},
      {"factory://x", 0},
      {"factory:// 7", 0},  // a space is no digit
      {"factory://\t-1", 0},
      {"factory://256", 256},
      {"factory://257", -1},
      {"factory://999", -1},
      {"factory://-1", -1},
      {"factory://4294967303", -1},  // 2^32 + 7 must not wrap to 7
      {"factory://99999999999999999999", -1},
      {"factory://-99999999999999999999", -1},
  };
  for (const Case& c : cases) {
    MoveUnitSettings();
    Set(kCutoff, 0.123);
    const Values before = Current();
    const size_t steps = UndoSteps();
    field_->results.clear();
    EXPECT_TRUE(SendText(MsgLoadPreset, c.text)) << c.text;
    ASSERT_EQ(field_->results.size(), 1u) << c.text;
    EXPECT_EQ(field_->results[0], c.loads >= 0 ? 1 : 0) << c.text;
    EXPECT_EQ(UndoSteps(), steps + (c.loads >= 0 ? 1 : 0)) << c.text;
    EXPECT_EQ(Current(), c.loads >= 0 ? FactoryValues(c.loads, before) : before) << c.text;
    EXPECT_EQ(plug_->LastEditedParam, -1);
  }
}

TEST_F(EditorMessages, BadPayloadsAreNeitherHandledNorAnswered) {
  const Values before = Current();
  const struct Case {
    const char* what;
    int tag;
    std::string bytes;
    bool nullData;
  } cases[] = {
      {"load of size 1", MsgLoadPreset, std::string(1, '\0'), false},
      {"load without a zero byte", MsgLoadPreset, "factory://1", false},
      {"load without data", MsgLoadPreset, "", true},
      {"save of size 1", MsgSavePreset, std::string(1, '\0'), false},
      {"save without a zero byte", MsgSavePreset, user_ + "/x.ostrel", false},
      {"name without a zero byte", MsgPresetName, "name", false},
      {"name of size 0", MsgPresetName, "", false},
      {"slot of 3 bytes", MsgSelectSlot, std::string(3, '\1'), false},
      {"slot without data", MsgSelectSlot, "", true},
      {"unused tag 116", 116, "", false},
      {"unused tag 115", 115, std::string(4, '\0'), false},
  };
  for (const Case& c : cases) {
    const bool handled = plug_->SendEditorMessage(
        c.tag, TagPresetField, c.nullData ? 16 : static_cast<int>(c.bytes.size()),
        c.nullData ? nullptr : c.bytes.data());
    EXPECT_FALSE(handled) << c.what;
  }
  EXPECT_TRUE(field_->results.empty());
  EXPECT_EQ(Current(), before);
  EXPECT_EQ(UndoSteps(), 0u);
  EXPECT_FALSE(fs::exists(user_ + "/x.ostrel"));
}

TEST_F(EditorMessages, AnUntaggedSenderIsNotAnswered) {
  const std::string text = "factory://3";
  EXPECT_TRUE(
      plug_->SendEditorMessage(MsgLoadPreset, -1, static_cast<int>(text.size() + 1), text.c_str()));
  EXPECT_TRUE(field_->results.empty());
  EXPECT_EQ(UndoSteps(), 1u);
}

TEST_F(EditorMessages, AFileLoadsOnlyTheSoundAndTheName) {
  MoveUnitSettings();
  const Values before = Current();
  const std::vector<double> file = FileValues();
  const std::string path = user_ + "/Good.ostrel";
  WriteBytes(path, Chunk(ParamCount, file, "Good one") + Trailer(kCategoryTag, "PAD"));
  EXPECT_TRUE(SendText(MsgLoadPreset, path));
  EXPECT_EQ(field_->results, std::vector<int32_t>{1});
  EXPECT_EQ(UndoSteps(), 1u);
  const Values after = Current();
  for (int i = 0; i < SoundParamCount; ++i) EXPECT_EQ(after[i], file[i]) << i;
  for (int i = SoundParamCount; i < ParamCount; ++i) EXPECT_EQ(after[i], before[i]) << i;
  EXPECT_EQ(plug_->PresetName, "Good one");
  EXPECT_EQ(plug_->LastEditedParam, -1);
  SendText(MsgUndo, "");
  EXPECT_EQ(Current(), before);
}

TEST_F(EditorMessages, DamagedFilesChangeNothingAndTakeNoStep) {
  const std::vector<double> file = FileValues();
  std::vector<double> withNan = file;
  withNan[kCutoff] = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> withInf = file;
  withInf[kVolume] = std::numeric_limits<double>::infinity();
  const std::string magic = Chunk(0, {}, "").substr(0, 4);
  const struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"8 bytes with the magic", magic + std::string(4, '\0')},
      {"no magic", std::string(500, 'x')},
      {"count 0", Chunk(0, {}, "named")},
      {"count 1000", Chunk(1000, file, "x")},
      {"count -1", Chunk(-1, file, "x")},
      {"cut values", Chunk(ParamCount, file, "x", 30)},
      {"a NaN value", Chunk(ParamCount, withNan, "x")},
      {"an infinite value", Chunk(ParamCount, withInf, "x")},
      {"65 KiB", Chunk(ParamCount, file, std::string(65 * 1024, 'n'))},
  };
  MoveUnitSettings();
  plug_->PresetName = "kept";
  const Values before = Current();
  for (const Case& c : cases) {
    const std::string path = user_ + "/Damaged.ostrel";
    WriteBytes(path, c.bytes);
    field_->results.clear();
    EXPECT_TRUE(SendText(MsgLoadPreset, path)) << c.what;
    EXPECT_EQ(field_->results, std::vector<int32_t>{0}) << c.what;
    EXPECT_EQ(Current(), before) << c.what;
    EXPECT_EQ(UndoSteps(), 0u) << c.what;
    EXPECT_EQ(plug_->PresetName, "kept") << c.what;
  }
  // Nothing that is not a regular file is read; a FIFO would otherwise wait for a writer.
  // (Windows has no FIFOs and no device links in a folder: there only the missing file and the
  // folder are tried.)
#ifndef _WIN32
  ASSERT_EQ(mkfifo((user_ + "/Pipe.ostrel").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", user_ + "/Zero.ostrel");
  fs::create_symlink(user_ + "/nowhere", user_ + "/Dangling.ostrel");
  for (const std::string name : {"Pipe.ostrel", "Zero.ostrel", "Dangling.ostrel", "None.ostrel"}) {
#else
  for (const std::string name : {"None.ostrel"}) {
#endif
    field_->results.clear();
    EXPECT_TRUE(SendText(MsgLoadPreset, user_ + "/" + name)) << name;
    EXPECT_EQ(field_->results, std::vector<int32_t>{0}) << name;
  }
  field_->results.clear();
  EXPECT_TRUE(SendText(MsgLoadPreset, user_));  // a folder
  EXPECT_EQ(field_->results, std::vector<int32_t>{0});
  EXPECT_EQ(Current(), before);
  EXPECT_EQ(UndoSteps(), 0u);
}

TEST_F(EditorMessages, AShortButCompleteChunkLoadsWhatItHolds) {
  // Ten values read whole: they load, the rest of the sound stays.
  const std::vector<double> file = FileValues();
  const std::vector<double> ten(file.begin(), file.begin() + 10);
  const Values before = Current();
  const std::string path = user_ + "/Short.ostrel";
  WriteBytes(path, Chunk(10, ten, "short"));
  EXPECT_TRUE(SendText(MsgLoadPreset, path));
  EXPECT_EQ(field_->results, std::vector<int32_t>{1});
  const Values after = Current();
  for (int i = 0; i < ParamCount; ++i) EXPECT_EQ(after[i], i < 10 ? file[i] : before[i]) << i;
}

TEST_F(EditorMessages, SavesOnlyInsideTheUserFolder) {
  fs::create_directories(user_ + "/Bass");
  fs::create_directories(user_ + "/Bass/Deep");
  const std::string presets = GetPresetsFolder();
  const struct Case {
    std::string path;
    bool saved;
  } cases[] = {
      {user_ + "/Lead.ostrel", true},
      {user_ + "/Bass/Growl.ostrel", true},
      {user_ + "/New Folder/Growl.ostrel", false},  // the folder must exist
      {user_ + "/Bass/Deep/Sub.ostrel", false},     // two folder levels
      {user_ + "/../x.ostrel", false},
      {user_ + "/Bass/../../x.ostrel", false},
      {user_ + "/.x.ostrel", false},
      {user_ + "/.ostrel", false},
      {user_ + "/.Bass/x.ostrel", false},
      {user_ + "/x.txt", false},
      {user_ + "/x.OSTREL", false},
      {user_ + "/a\x01"
               "b.ostrel",
       false},
      {user_ + "/Bass\x7f/b.ostrel", false},
      {user_ + "//x.ostrel", false},
      {user_ + "/x.ostrel/", false},
      {presets + "/x.ostrel", false},
      {"../x.ostrel", false},
      {"x.ostrel", false},
      {"/tmp/x.ostrel", false},
      // Names Windows refuses or takes for something else, refused on every system.
      {user_ + "/CON.ostrel", false},
      {user_ + "/nul.ostrel", false},
      {user_ + "/Com1.ostrel", false},
      {user_ + "/LPT9.ostrel", false},
      {user_ + "/con.backup.ostrel", false},
      {user_ + "/Bass/aux.ostrel", false},
      {user_ + "/a:b.ostrel", false},
      {user_ + "/a\\b.ostrel", false},
      {user_ + "/a?.ostrel", false},
      {user_ + "/a*b.ostrel", false},
      {user_ + "/a\"b.ostrel", false},
      {user_ + "/a<b>.ostrel", false},
      {user_ + "/a|b.ostrel", false},
      {user_ + "/dot..ostrel", false},
      {user_ + "/space .ostrel", false},
      {user_ + "/Bass./x.ostrel", false},
      {user_ + "/Console.ostrel", true},
      {user_ + "/COM10.ostrel", true},
      {user_ + "/\xD0\x9F\xD1\x80\xD0\xB5\xD1\x81\xD0\xB5\xD1\x82.ostrel", true},
  };
  for (const Case& c : cases) {
    field_->results.clear();
    EXPECT_TRUE(SendText(MsgSavePreset, c.path)) << c.path;
    EXPECT_EQ(field_->results, std::vector<int32_t>{c.saved ? 1 : 0}) << c.path;
    EXPECT_EQ(fs::exists(PathOf(c.path)), c.saved) << c.path;
  }
  EXPECT_FALSE(fs::exists(presets + "/x.ostrel"));
  EXPECT_FALSE(fs::exists(user_ + "/../x.ostrel"));
  EXPECT_EQ(UndoSteps(), 0u);
}

TEST_F(EditorMessages, SaveTextsAreReadInsideThePayload) {
  Set(kCutoff, 0.31);
  plug_->PresetName = "Mine";
  const std::string path = user_ + "/Mine.ostrel";
  const struct Case {
    const char* what;
    std::string payload;
    const char* description;
    const char* category;
  } cases[] = {
      {"three texts", path + '\0' + "bright" + '\0' + "LEAD" + '\0', "bright", "LEAD"},
      {"path only", path + '\0', "", ""},
      {"unterminated description", path + '\0' + "bright", "", ""},
      {"unterminated category", path + '\0' + "bright" + '\0' + "LEAD", "bright", ""},
      {"empty description", path + '\0' + '\0' + "PAD" + '\0', "", "PAD"},
  };
  for (const Case& c : cases) {
    field_->results.clear();
    fs::remove(path);
    EXPECT_TRUE(Send(MsgSavePreset, c.payload)) << c.what;
    EXPECT_EQ(field_->results, std::vector<int32_t>{1}) << c.what;
    EXPECT_EQ(ReadPresetTag(path.c_str(), kDescriptionTag), c.description) << c.what;
    EXPECT_EQ(ReadPresetTag(path.c_str(), kCategoryTag), c.category) << c.what;
  }
  // The file begins with the sound's state chunk, exactly as the host state holds it.
  iplug::IByteChunk state;
  ASSERT_TRUE(plug_->WriteState(state));
  const std::string bytes = ReadBytes(path);
  ASSERT_GE(bytes.size(), static_cast<size_t>(state.Size()));
  EXPECT_EQ(std::memcmp(bytes.data(), state.Data(), static_cast<size_t>(state.Size())), 0);
}

TEST_F(EditorMessages, ATooLongDescriptionFailsAndKeepsTheOldPreset) {
  const std::string path = user_ + "/Keep.ostrel";
  ASSERT_TRUE(SendText(MsgSavePreset, path));
  const std::string old = ReadBytes(path);
  field_->results.clear();
  Set(kCutoff, 0.9);
  EXPECT_TRUE(Send(MsgSavePreset, path + '\0' + std::string(513, 'd') + '\0'));
  EXPECT_EQ(field_->results, std::vector<int32_t>{0});
  EXPECT_EQ(ReadBytes(path), old);
}

TEST_F(EditorMessages, SavedPresetLoadsBackToTheSameSound) {
  const std::vector<double> file = FileValues();
  for (int i = 0; i < SoundParamCount; ++i) Set(i, file[i]);
  plug_->PresetName = "Round trip";
  const Values saved = Current();
  const std::string path = user_ + "/Round trip.ostrel";
  ASSERT_TRUE(Send(MsgSavePreset, path + '\0' + "desc" + '\0' + "FX" + '\0'));
  SendText(MsgInitPatch, "");
  EXPECT_NE(Current(), saved);
  EXPECT_TRUE(SendText(MsgLoadPreset, path));
  EXPECT_EQ(field_->results, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(Current(), saved);
  EXPECT_EQ(plug_->PresetName, "Round trip");
}

TEST_F(EditorMessages, InitSetsTheSoundDefaultsAndUndoBringsItBack) {
  MoveUnitSettings();
  Set(kVolume, 0.2);
  Set(kPolyVoices, 3);
  plug_->PresetName = "Old";
  const Values before = Current();
  EXPECT_TRUE(plug_->SendEditorMessage(MsgInitPatch, -1, 0, nullptr));
  EXPECT_EQ(plug_->GetParam(kVolume)->Value(), 0.7);
  EXPECT_EQ(plug_->GetParam(kPolyVoices)->Value(), 6.0);
  EXPECT_EQ(plug_->GetParam(kUnit)->Value(), 7.0);
  EXPECT_EQ(plug_->GetParam(kPowerOff)->Value(), 1.0);
  EXPECT_EQ(plug_->PresetName, "");
  EXPECT_EQ(UndoSteps(), 1u);
  EXPECT_TRUE(plug_->SendEditorMessage(MsgUndo, -1, 0, nullptr));
  EXPECT_EQ(Current(), before);
}

TEST_F(EditorMessages, NameMessageSetsThePresetName) {
  EXPECT_TRUE(SendText(MsgPresetName, "Warm Pad"));
  EXPECT_EQ(plug_->PresetName, "Warm Pad");
  EXPECT_TRUE(SendText(MsgPresetName, ""));
  EXPECT_EQ(plug_->PresetName, "");
  EXPECT_TRUE(field_->results.empty());
}

}  // namespace
}  // namespace ostrel::test
