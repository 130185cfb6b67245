// All of our VST 3 interface declarations in one include.
#pragma once

#include "platform/vst3/audio_processor.h"
#include "platform/vst3/bstream.h"
#include "platform/vst3/component.h"
#include "platform/vst3/edit_controller.h"
#include "platform/vst3/events.h"
#include "platform/vst3/funknown.h"
#include "platform/vst3/host_application.h"
#include "platform/vst3/param_changes.h"
#include "platform/vst3/plug_view.h"
#include "platform/vst3/plugin_factory.h"
#include "platform/vst3/run_loop.h"
