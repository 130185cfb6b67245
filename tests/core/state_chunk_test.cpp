// The state chunk: what is written reads back, and damaged chunks change nothing they should not.
#include "core/state_chunk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/params.h"

namespace ostrel {
namespace {

// Each test gets a fresh fixture: a full set of declared parameters at their starting values and
// the name "Before". That name is a marker. If it is still there after a parse, the parser left
// the name alone, which differs from emptying it.
class StateChunkTest : public ::testing::Test {
 protected:
  StateChunkTest() : params_(ParamCount) { DeclareParameters(params_); }

  // Copies the values out, so a snapshot taken before a parse can be compared with one taken after
  // it, and a change to any parameter shows.
  std::vector<double> Values() const {
    std::vector<double> values;
    for (const auto& param : params_) values.push_back(param.Value());
    return values;
  }

  std::vector<iplug::IParam> params_;
  std::string name_ = "Before";
};

// A chunk built field by field, so damaged forms are easy to state.
iplug::IByteChunk Chunk(int32_t count, const std::vector<double>& values, int32_t nameLength,
                        const std::string& nameBytes) {
  iplug::IByteChunk chunk;
  chunk.Put(kStateChunkMagic);
  // The count and the name length are written as given, not taken from the vector and the string,
  // so a test can make them disagree with the data that follows.
  chunk.Put(count);
  for (double v : values) chunk.Put(v);
  chunk.Put(nameLength);
  chunk.PutBytes(nameBytes.data(), static_cast<int64_t>(nameBytes.size()));
  return chunk;
}

TEST_F(StateChunkTest, WrittenStateReadsBackWithTheBypassFlagAfterIt) {
  params_[kCutoff].SetParamValue(0.3141);
  params_[kLfoShape].SetParamValue(3);
  params_[kBendRange].SetParamValue(7.25);
  params_[kPowerOff].SetParamValue(1);
  params_[kUnit].SetParamValue(9);
  iplug::IByteChunk chunk;
  ASSERT_TRUE(WriteStateChunk(chunk, params_.data(), "Brass Ü"));
  const int32_t bypass = 1;
  chunk.Put(bypass);
  // Magic and count take 8 bytes, the 55 doubles 440, the name length 4, the name 8 because Ü is
  // two bytes in UTF-8, and the bypass flag 4: 464 in total.
  EXPECT_EQ(chunk.Size(), 8 + 8 * 55 + 4 + 8 + 4);
  // Compared with literal bytes, not with the constant. If the constant or the byte order changed,
  // writing and reading would still agree with each other, but states saved earlier would no
  // longer load.
  const uint8_t magicBytes[] = {0x6C, 0x74, 0x73, 0x4F};
  EXPECT_EQ(std::memcmp(chunk.Data(), magicBytes, 4), 0);

  std::vector<iplug::IParam> other(ParamCount);
  DeclareParameters(other);
  std::string name;
  bool valuesRead = false;
  // The returned position is 460 here, just after the name. The caller reads its own bypass flag
  // from there.
  const int64_t end = ParseStateChunk(chunk, 0, other.data(), name, &valuesRead);
  EXPECT_TRUE(valuesRead);
  for (int i = 0; i < ParamCount; ++i) EXPECT_EQ(other[i].Value(), params_[i].Value()) << i;
  EXPECT_EQ(name, "Brass Ü");
  int32_t flag = 0;
  ASSERT_TRUE(chunk.Get(end, flag));
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(end + 4, chunk.Size());
}

TEST_F(StateChunkTest, ChunksThatChangeNothing) {
  const std::vector<double> before = Values();
  iplug::IByteChunk wrongMagic = Chunk(1, {0.5}, 0, "");
  wrongMagic.Data()[0] = 'X';
  iplug::IByteChunk shortChunk;
  shortChunk.Put(kStateChunkMagic);
  // Six bytes in total, two short of the eight that magic and count need.
  shortChunk.Put(int16_t{1});
  iplug::IByteChunk tiny;
  tiny.Put(int16_t{1});
  struct Case {
    const char* what;
    iplug::IByteChunk chunk;
    int64_t start;
    int64_t expected;  // -1: the chunk size
  };
  // The refused chunks with a bad count or magic still carry readable values, so wrongly accepting
  // one would show up in the parameters. Count 0 is the exception in the result: parsing stops at
  // 8, right after the count, and the "Abc" behind it is not read.
  const Case cases[] = {
      {"magic and count 0", Chunk(0, {}, 3, "Abc"), 0, 8},
      {"count 513", Chunk(513, {0.1, 0.2}, 0, ""), 0, -1},
      {"count -1", Chunk(-1, {0.1, 0.2}, 0, ""), 0, -1},
      {"wrong magic", wrongMagic, 0, -1},
      {"no room for the count", shortChunk, 0, -1},
      {"fewer than 4 bytes", tiny, 0, -1},
      {"empty", iplug::IByteChunk{}, 0, -1},
      {"negative start", Chunk(1, {0.5}, 0, ""), -4, -1},
      {"start past the end", Chunk(1, {0.5}, 0, ""), 1000, -1},
  };
  for (const Case& c : cases) {
    // The parser takes the name by reference, so each case works on its own copy.
    std::string name = name_;
    EXPECT_EQ(ParseStateChunk(c.chunk, c.start, params_.data(), name),
              c.expected < 0 ? c.chunk.Size() : c.expected)
        << c.what;
    EXPECT_EQ(Values(), before) << c.what;
    EXPECT_EQ(name, name_) << c.what;
  }
}

TEST_F(StateChunkTest, ValuesAreClampedSkippedOrReadPast) {
  std::vector<double> values(60, 0.0);
  // Starts from the current values, so the parameters that are not overridden below get back what
  // they already had.
  for (int i = 0; i < 55; ++i) values[i] = params_[i].Value();
  const double cutoffBefore = params_[kCutoff].Value();
  values[kCutoff] = std::numeric_limits<double>::quiet_NaN();
  values[kVolume] = std::numeric_limits<double>::infinity();
  values[kVco1Range] = 7.0;
  values[kTune] = -3.0;
  values[kPolyVoices] = 4.5;
  // A fraction survives here, while 4.5 voices must come out as 5: rounding depends on the
  // parameter.
  values[kBendRange] = 3.5;
  for (int i = 55; i < 60; ++i) values[i] = 1e300;  // past the last parameter: ignored
  const iplug::IByteChunk chunk = Chunk(60, values, 4, "Lead");
  const int64_t end = ParseStateChunk(chunk, 0, params_.data(), name_);
  // The position counts the 60 values in the chunk, not the 55 parameters: 8 + 480 + 4 + 4 = 496.
  // Stopping after 55 would read the name length out of the middle of the values.
  EXPECT_EQ(end, 8 + 8 * 60 + 4 + 4);
  EXPECT_EQ(params_[kCutoff].Value(), cutoffBefore);
  EXPECT_EQ(params_[kVolume].Value(), 0.7);
  EXPECT_EQ(params_[kVco1Range].Value(), 4.0);
  EXPECT_EQ(params_[kTune].Value(), -1.0);
  EXPECT_EQ(params_[kPolyVoices].Value(), 5.0);
  EXPECT_EQ(params_[kBendRange].Value(), 3.5);
  EXPECT_EQ(name_, "Lead");
}

TEST_F(StateChunkTest, TruncatedValuesKeepWhatWasRead) {
  iplug::IByteChunk chunk;
  chunk.Put(kStateChunkMagic);
  chunk.Put(int32_t{3});
  chunk.Put(0.25);        // Volume
  chunk.Put(0.5);         // LFO Rate
  chunk.Put(int32_t{0});  // half of the third value
  const double shapeBefore = params_[kLfoShape].Value();
  // Starts as true, so the false below proves that the parser wrote it.
  bool valuesRead = true;
  // The third value would start at byte 24 and need 8 bytes, but the chunk ends at 28. The two
  // complete values stay applied and the rest counts as consumed.
  EXPECT_EQ(ParseStateChunk(chunk, 0, params_.data(), name_, &valuesRead), chunk.Size());
  EXPECT_FALSE(valuesRead);
  EXPECT_EQ(params_[kVolume].Value(), 0.25);
  EXPECT_EQ(params_[kLfoRate].Value(), 0.5);
  EXPECT_EQ(params_[kLfoShape].Value(), shapeBefore);
  EXPECT_EQ(name_, "Before");
}

TEST_F(StateChunkTest, NameLengths) {
  const std::string long300(300, 'n');
  struct Case {
    const char* what;
    iplug::IByteChunk chunk;
    int64_t expected;
    const char* name;
  };
  // The expected position follows the declared length even where the bytes are not there: "Short"
  // ends at byte 25, yet a length of 50 gives 70. The largest length gives 2147483667, which does
  // not fit 32 bits, so positions are 64-bit. A null name stands for the 255 letters k.
  const int64_t q = 8 + 8;  // one value, then the name length field
  const Case cases[] = {
      {"plain", Chunk(1, {0.5}, 3, "Pad"), q + 4 + 3, "Pad"},
      {"300 bytes: ignored, consumed", Chunk(1, {0.5}, 300, long300), q + 4 + 300, "Before"},
      {"255 bytes: kept", Chunk(1, {0.5}, 255, std::string(255, 'k')), q + 4 + 255, nullptr},
      {"runs past the end: emptied", Chunk(1, {0.5}, 50, "Short"), q + 4 + 50, ""},
      {"zero byte ends the text", Chunk(1, {0.5}, 5, std::string("Ab\0cd", 5)), q + 4 + 5, "Ab"},
      {"length 0", Chunk(1, {0.5}, 0, ""), q + 4, ""},
      {"negative: empty, just past the length", Chunk(1, {0.5}, -8, "Abcdefgh"), q + 4, ""},
      {"most negative", Chunk(1, {0.5}, INT32_MIN, ""), q + 4, ""},
      {"largest: runs past the end", Chunk(1, {0.5}, INT32_MAX, "x"), q + 4 + int64_t{INT32_MAX},
       ""},
  };
  for (const Case& c : cases) {
    std::string name = name_;
    EXPECT_EQ(ParseStateChunk(c.chunk, 0, params_.data(), name), c.expected) << c.what;
    EXPECT_EQ(name, c.name ? std::string(c.name) : std::string(255, 'k')) << c.what;
  }
  // No room for the length: the name is not read.
  iplug::IByteChunk noLength;
  noLength.Put(kStateChunkMagic);
  noLength.Put(int32_t{1});
  noLength.Put(0.5);
  std::string name = name_;
  EXPECT_EQ(ParseStateChunk(noLength, 0, params_.data(), name), q);
  EXPECT_EQ(name, name_);
}

// A negative name length must not move the bypass flag back into the values.
TEST_F(StateChunkTest, BypassFlagAfterANegativeNameLength) {
  // Adding -12 to position 20 would give 8, the start of the value, and the flag would be read
  // from there. The expected position is 20, where the flag is.
  iplug::IByteChunk chunk = Chunk(1, {0.5}, -12, "");
  chunk.Put(int32_t{1});
  const int64_t end = ParseStateChunk(chunk, 0, params_.data(), name_);
  int32_t flag = 0;
  ASSERT_TRUE(chunk.Get(end, flag));
  EXPECT_EQ(flag, 1);
}

TEST_F(StateChunkTest, ChunkAtAnOffset) {
  iplug::IByteChunk chunk;
  // Writing appends behind these 8 bytes. The start passed to the parser and the position it
  // returns both count from the beginning of the chunk, not from the start of the state.
  chunk.Put(int64_t{-1});  // a preceding field
  params_[kGlide].SetParamValue(0.4);
  WriteStateChunk(chunk, params_.data(), "At 8");
  std::vector<iplug::IParam> other(ParamCount);
  DeclareParameters(other);
  std::string name;
  EXPECT_EQ(ParseStateChunk(chunk, 8, other.data(), name), chunk.Size());
  EXPECT_EQ(other[kGlide].Value(), 0.4);
  EXPECT_EQ(name, "At 8");
}

}  // namespace
}  // namespace ostrel
