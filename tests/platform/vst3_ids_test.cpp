// Interface IDs in the Linux byte order, and text fields.
#include <gtest/gtest.h>

#include "platform/vst3/vst3.h"

namespace {

// Compares interface ids with written-out byte sequences, which differ by platform because Windows
// uses COM's layout, and checks that a null id matches nothing. The text test then converts
// between UTF-8 and UTF-16 and fills fields too small for their text.
TEST(Vst3Ids, WordsAreStoredBigEndianInOrder) {
#ifdef _WIN32
  // Windows: COM's layout, the first word and the halves of the second little-endian.
  const unsigned char component[16] = {0x31, 0xFF, 0x31, 0xE8, 0xD5, 0xF2, 0x01, 0x43,
                                       0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
#else
  const unsigned char component[16] = {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01,
                                       0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
#endif
  EXPECT_TRUE(Steinberg::Vst::IComponent::iid.Matches(component));
  const unsigned char unknown[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  EXPECT_TRUE(Steinberg::FUnknown::iid.Matches(unknown));
  EXPECT_FALSE(Steinberg::Vst::IEditController::iid.Matches(component));
  EXPECT_FALSE(Steinberg::FUnknown::iid.Matches(nullptr));
}

TEST(Vst3Text, FieldsAreCutAndTerminated) {
  // Room for three characters and the terminating zero, so "Output" is cut to "Out".
  Steinberg::char16 wide[4];
  Steinberg::Utf8ToUtf16Field("Output", wide, 4);
  EXPECT_EQ(wide[0], u'O');
  EXPECT_EQ(wide[2], u't');
  EXPECT_EQ(wide[3], 0);
  Steinberg::char16 cyr[8];
  // The two bytes of the first letter become a single UTF-16 unit, which puts x at index 1.
  Steinberg::Utf8ToUtf16Field("\xD0\x96x", cyr, 8);  // Cyrillic Zhe
  EXPECT_EQ(cyr[0], 0x0416);
  EXPECT_EQ(cyr[1], u'x');
  char back[8];
  Steinberg::Utf16ToUtf8(cyr, 8, back, sizeof back);
  EXPECT_STREQ(back, "\xD0\x96x");
  char narrow[3];
  Steinberg::CopyCharField("Ostrel", narrow, sizeof narrow);
  EXPECT_STREQ(narrow, "Os");
}

}  // namespace
