// The edit controller side: parameters for the host, the host's component handler, MIDI mapping,
// units and channel context.
#pragma once

#include <cstddef>

#include "platform/vst3/bstream.h"
#include "platform/vst3/component.h"
#include "platform/vst3/param_changes.h"

namespace Steinberg {
class IPlugView;
}

namespace Steinberg::Vst {

using UnitID = int32;
using ProgramListID = int32;
using KnobMode = int32;
using CtrlNumber = int16;

inline constexpr UnitID kRootUnitId = 0;
inline constexpr UnitID kNoParentUnitId = -1;
inline constexpr ProgramListID kNoProgramListId = -1;

struct ParameterInfo {
  enum ParameterFlags : int32 {
    kNoFlags = 0,
    kCanAutomate = 1,
    kIsReadOnly = 2,
    kIsWrapAround = 4,
    kIsList = 8,
    kIsHidden = 16,
    kIsProgramChange = 1 << 15,
    kIsBypass = 1 << 16,
  };
  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  int32 stepCount;
  ParamValue defaultNormalizedValue;
  UnitID unitId;
  int32 flags;
};
static_assert(sizeof(ParameterInfo) == 792);
static_assert(offsetof(ParameterInfo, stepCount) == 772 &&
              offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788);

struct UnitInfo {
  UnitID id;
  UnitID parentUnitId;
  String128 name;
  ProgramListID programListId;
};
static_assert(sizeof(UnitInfo) == 268);
static_assert(offsetof(UnitInfo, programListId) == 264);

struct ProgramListInfo {
  ProgramListID id;
  String128 name;
  int32 programCount;
};
static_assert(sizeof(ProgramListInfo) == 264);

enum RestartFlags : int32 {
  kReloadComponent = 1,
  kIoChanged = 2,
  kParamValuesChanged = 4,
  kLatencyChanged = 8,
  kParamTitlesChanged = 16,
  kMidiCCAssignmentChanged = 32,
};

// Host side; called by the plug-in. [ui-thread]
class IComponentHandler : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
  virtual tresult beginEdit(ParamID id) = 0;
  virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult endEdit(ParamID id) = 0;
  virtual tresult restartComponent(int32 flags) = 0;
};

class IComponentHandler2 : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);
  virtual tresult setDirty(TBool state) = 0;
  virtual tresult requestOpenEditor(FIDString name) = 0;
  virtual tresult startGroupEdit() = 0;
  virtual tresult finishGroupEdit() = 0;
};

// A host's context menu for one parameter (or the whole editor), asked for by the plug-in.
struct IContextMenuItem {
  enum Flags : int32 {
    kIsSeparator = 1 << 0,
    kIsDisabled = 1 << 1,
    kIsChecked = 1 << 2,
    kIsGroupStart = 1 << 3 | kIsDisabled,
    kIsGroupEnd = 1 << 4 | kIsSeparator,
  };
  String128 name;
  int32 tag;
  int32 flags;
};
static_assert(sizeof(IContextMenuItem) == 264);

using UCoord = int32;

// Called back when the user picks an item the plug-in added. [ui-thread]
class IContextMenuTarget : public FUnknown {
 public:
  virtual tresult executeMenuItem(int32 tag) = 0;
};

// The host's menu object, owned by whoever holds a reference. [ui-thread]
class IContextMenu : public FUnknown {
 public:
  virtual int32 getItemCount() = 0;
  virtual tresult getItem(int32 index, IContextMenuItem& item, IContextMenuTarget** target) = 0;
  virtual tresult addItem(const IContextMenuItem& item, IContextMenuTarget* target) = 0;
  virtual tresult removeItem(const IContextMenuItem& item, IContextMenuTarget* target) = 0;
  // Shows the menu at (x, y) in the view's coordinates and returns when it is closed.
  virtual tresult popup(UCoord x, UCoord y) = 0;
};

// Host side, optional: its context menu for a parameter of the plug-in's view (`paramID` null
// for the view as a whole); null when it has none. The caller releases the menu. [ui-thread]
class IComponentHandler3 : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x69F11617, 0xD26B400D, 0xA4B6B964, 0x7B6EBBAB);
  virtual IContextMenu* createContextMenu(IPlugView* plugView, const ParamID* paramID) = 0;
};

// [ui-thread] setState/getState here are the controller's own slots; a class that is
// also an IComponent gives them other names (only the slot position counts).
class IEditController : public IPluginBase {
 public:
  static constexpr FUID iid = FUID::FromWords(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
  virtual tresult setComponentState(IBStream* state) = 0;
  virtual tresult setControllerState(IBStream* state) = 0;
  virtual tresult getControllerState(IBStream* state) = 0;
  virtual int32 getParameterCount() = 0;
  virtual tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
  virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                        String128 string) = 0;
  virtual tresult getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) = 0;
  virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue getParamNormalized(ParamID id) = 0;
  virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
  virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
  virtual IPlugView* createView(FIDString name) = 0;
};

class IEditController2 : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);
  virtual tresult setKnobMode(KnobMode mode) = 0;
  virtual tresult openHelp(TBool onlyCheck) = 0;
  virtual tresult openAboutBox(TBool onlyCheck) = 0;
};

// [ui-thread] which parameter a MIDI controller drives.
class IMidiMapping : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
  virtual tresult getMidiControllerAssignment(int32 busIndex, int16 channel,
                                              CtrlNumber midiControllerNumber, ParamID& id) = 0;
};

class IUnitInfo : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
  virtual int32 getUnitCount() = 0;
  virtual tresult getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
  virtual int32 getProgramListCount() = 0;
  virtual tresult getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
  virtual tresult getProgramName(ProgramListID listId, int32 programIndex, String128 name) = 0;
  virtual tresult getProgramInfo(ProgramListID listId, int32 programIndex, const char8* attributeId,
                                 String128 attributeValue) = 0;
  virtual tresult hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
  virtual tresult getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                      String128 name) = 0;
  virtual UnitID getSelectedUnit() = 0;
  virtual tresult selectUnit(UnitID unitId) = 0;
  virtual tresult getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                               UnitID& unitId) = 0;
  virtual tresult setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) = 0;
};

// Host side.
class IUnitHandler : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x4B5147F8, 0x4654486B, 0x8DAB30BA, 0x163A3C56);
  virtual tresult notifyUnitSelection(UnitID unitId) = 0;
  virtual tresult notifyProgramListChange(ProgramListID listId, int32 programIndex) = 0;
};

// An attribute list the host passes with channel context; we read none of it.
class IAttributeList;

// [ui-thread] the track's name and colour changed.
class IInfoListener : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x0F194781, 0x8D984ADA, 0xBBA0C1EF, 0xC011D8D0);
  virtual tresult setChannelContextInfos(IAttributeList* list) = 0;
};

}  // namespace Steinberg::Vst
