// The small actions the header buttons bind: undo and redo, the lettering toggle and the rear
// panel toggle. [ui-thread]
#pragma once

namespace iplug::igraphics {
class IGEditorDelegate;
class IGraphics;
}  // namespace iplug::igraphics

namespace ostrel {

// SaveUiConfig from an editor action: nothing that goes wrong there reaches the host; the
// settings stay in memory for the rest of the process.
void SaveUiConfigQuietly();
// Sends MsgUndo (MsgRedo) to the plug-in, from no control, with no data.
void SendUndo(iplug::igraphics::IGEditorDelegate& plugin);
void SendRedo(iplug::igraphics::IGEditorDelegate& plugin);
// Whether the plug-in has an undo (redo) step; false for a plug-in that keeps no history.
bool CanUndo(const iplug::igraphics::IGEditorDelegate& plugin);
bool CanRedo(const iplug::igraphics::IGEditorDelegate& plugin);
// Flips LatinLettering, saves "ui.cfg" and asks for this editor's rebuild at the next idle tick.
// A file that cannot be written leaves the new lettering in memory; the rebuild still comes.
void ToggleLettering(iplug::igraphics::IGEditorDelegate& plugin);
// Shows the rear panel when hidden and hides it when shown, then repaints everything; nothing
// when there is no rear panel.
void ToggleRearPanel(iplug::igraphics::IGraphics& g);

}  // namespace ostrel
