// The fixed tags under which the layout attaches controls, the message tags the plug-in sends
// to them and those the editor sends to the plug-in, so both sides find each other without
// holding pointers.
#pragma once

namespace ostrel {

// Controls attached under a tag; every other control is attached untagged.
enum ControlTag : int {
  TagPresetField = 4,  // the preset field: load result and preset name
  TagBrowser = 5,      // the preset browser
  TagUndo = 6,         // undo button: redrawn after an undo step
  TagRedo = 7,         // redo button
  TagSlotA = 12,       // A/B compare buttons: the current slot
  TagSlotB = 13,
  TagWelcome = 40,    // the welcome card
  TagKeyboard = 41,   // the on-screen keyboard: held keys from the idle tick
  TagRearPanel = 42,  // the rear panel, shown and hidden by its button
};

// Message tags of the plug-in's messages to tagged controls.
enum ControlMessageTag : int {
  MsgCurrentSlot = 0,     // to the A/B buttons: the current slot, a 32-bit int
  MsgPresetResult = 112,  // to the preset field: 32-bit int, 1 success, 0 failure
  MsgPresetName = 113,    // both ways: NUL-terminated UTF-8 name
};

// Message tags of the editor's messages to the plug-in (SendEditorMessage).
enum EditorMessageTag : int {
  MsgLoadPreset = 110,  // NUL-terminated path, or "factory://" and a bank index
  MsgSavePreset = 111,  // three NUL-terminated texts: path, description, category
  MsgSelectSlot = 114,  // 32-bit int: 0 or 1 that slot, negative the other, 2 or more slot 1
  MsgUndo = 117,        // no payload
  MsgRedo = 118,        // no payload
  MsgInitPatch = 120,   // no payload
  MsgGenerate = 121,    // 32-bit int GenKind
};

}  // namespace ostrel
