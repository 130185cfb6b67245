// Text and buffer helpers: cut to fit, never throw.
#include "platform/plug/string_utils.h"

#include <gtest/gtest.h>

namespace {

// Checks that the text and buffer helpers give a defined result for tight, null and negative
// input.
TEST(StringUtils, FormatStringCappedCutsAndTerminates) {
  char out[6];
  // The full text gen-007 needs eight bytes with its terminator; six hold five characters, and the
  // result counts those written.
  EXPECT_EQ(iplug::FormatStringCapped(out, sizeof out, "%s-%03d", "gen", 7), 5);
  EXPECT_STREQ(out, "gen-0");
  EXPECT_EQ(iplug::FormatStringCapped(out, sizeof out, "%d", 42), 2);
  EXPECT_STREQ(out, "42");
  EXPECT_EQ(iplug::FormatStringCapped(nullptr, 0, "%d", 1), 0);
}

TEST(StringUtils, SetStringTextAndResizeHeapBuffer) {
  std::string s = "old";
  EXPECT_TRUE(iplug::SetStringText(s, nullptr));
  EXPECT_EQ(s, "");
  std::vector<uint8_t> buffer(3, 7);
  // A refused size leaves the buffer as it was.
  EXPECT_FALSE(iplug::ResizeHeapBuffer(buffer, -1));
  EXPECT_EQ(buffer.size(), 3u);
  EXPECT_TRUE(iplug::ResizeHeapBuffer(buffer, 4096));
  EXPECT_EQ(buffer.size(), 4096u);
}

}  // namespace
