// One Ostrel instance with an open editor holding the controls the plug-in answers (preset
// field, undo and redo buttons), in its own profile folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/control_tags.h"
#include "core/ostrel.h"
#include "core/settings.h"
#include "module/plugin_entry.h"
#include "platform/graphics/igraphics.h"
#include "presets/user_presets.h"
#include "tests/support/temp_folder.h"

namespace ostrel::test {

using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;

// Records the 32-bit results sent to it and counts its paints.
class AnswerSink : public IControl {
 public:
  explicit AnswerSink(const IRECT& r) : IControl(r) {}
  void ReceiveMessage(int msgTag, int dataSize, const void* data) override {
    if (msgTag != MsgPresetResult || dataSize != 4) {
      ++otherMessages;
      return;
    }
    int32_t value = 0;
    std::memcpy(&value, data, 4);
    results.push_back(value);
  }
  void Paint(IGraphics&) override { ++paints; }
  std::vector<int32_t> results;
  int otherMessages = 0;
  int paints = 0;
};

using Values = std::array<double, ParamCount>;

struct ReleasePlug {
  void operator()(Ostrel* plug) const { plug->release(); }
};

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = MakeTempFolder("ostrel-messages");
    ASSERT_FALSE(profile_.empty());
    setenv("USERPROFILE", profile_.c_str(), 1);
    ResetSettingsForTest();
    EnsurePresetFolders();
    user_ = std::string(GetPresetsFolder()) + "/User";
    plug_.reset(new Ostrel());
    InstallEditorHooks(*plug_);  // the graphics; the layout below replaces the editor's
    plug_->EditClockSeconds = [this] { return now_; };
    plug_->LayoutHook = [this](IGraphics* g) {
      field_ = static_cast<AnswerSink*>(g->AttachTaggedControl(
          std::make_unique<AnswerSink>(IRECT(0, 0, 100, 20)), TagPresetField));
      undo_ = static_cast<AnswerSink*>(
          g->AttachTaggedControl(std::make_unique<AnswerSink>(IRECT(0, 30, 20, 50)), TagUndo));
      redo_ = static_cast<AnswerSink*>(
          g->AttachTaggedControl(std::make_unique<AnswerSink>(IRECT(30, 30, 50, 50)), TagRedo));
    };
    ASSERT_NE(plug_->OpenEditor(), nullptr);
    plug_->GetUI()->TickFrame();
  }
  void TearDown() override {
    if (plug_) plug_->CloseEditor();
    plug_.reset();
    ResetSettingsForTest();
    std::error_code ignored;
    std::filesystem::remove_all(profile_, ignored);
  }

  Values Current() const {
    Values v;
    for (int i = 0; i < ParamCount; ++i) v[i] = plug_->GetParam(i)->Value();
    return v;
  }
  void Set(int index, double value) { plug_->GetParam(index)->SetParamValue(value); }
  // A text message with its terminating zero, from the preset field.
  bool SendText(int tag, const std::string& text) {
    return plug_->SendEditorMessage(tag, TagPresetField, static_cast<int>(text.size() + 1),
                                    text.c_str());
  }
  bool Send(int tag, const std::string& bytes) {
    return plug_->SendEditorMessage(tag, TagPresetField, static_cast<int>(bytes.size()),
                                    bytes.data());
  }
  // Puts the non-sound parameters away from their defaults, so a change to them shows.
  void MoveUnitSettings() {
    Set(kPowerOff, 1.0);
    Set(kDriftRange, 1.0);
    Set(kWarmUp, 0.4);
    Set(kUncalibrated, 0.3);
    Set(kUnit, 7.0);
  }
  size_t UndoSteps() const { return plug_->UndoStack.size(); }
  // Paints of the undo and redo buttons in the next frame.
  int ButtonPaints() {
    const int before = undo_->paints + redo_->paints;
    plug_->GetUI()->TickFrame();
    return undo_->paints + redo_->paints - before;
  }

  std::unique_ptr<Ostrel, ReleasePlug> plug_;
  AnswerSink* field_ = nullptr;
  AnswerSink* undo_ = nullptr;
  AnswerSink* redo_ = nullptr;
  double now_ = 100.0;
  std::string profile_;
  std::string user_;
};

}  // namespace ostrel::test
