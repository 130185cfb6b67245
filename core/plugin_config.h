// The product's configuration record: the one place for its name, maker, version and editor size
// limits. Every instance is built with it and the factory's class record is made from it.
#pragma once

#include "platform/plug/plug_config.h"

namespace ostrel {

// [any-thread] a fresh copy of constant fields.
iplug::Config OstrelConfig();

}  // namespace ostrel
