// Tests of the real layout see the panel, not the welcome card: before any test runs, the
// program's own profile gets the onboarding marker. Tests of the card make their own profile.
#include <gtest/gtest.h>

#include "editor/welcome_card.h"

namespace {

class Onboarded : public ::testing::Environment {
 public:
  void SetUp() override { ostrel::SetOnboarded(false); }
};

[[maybe_unused]] ::testing::Environment* const kOnboarded =
    ::testing::AddGlobalTestEnvironment(new Onboarded);

}  // namespace
