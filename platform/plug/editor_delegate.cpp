// Default editor hooks and the graphics hand-over.
#include "platform/plug/editor_delegate.h"

namespace iplug {

// Supplies neutral defaults for the editor hooks and runs the editor's life: OpenEditor creates
// and lays out the graphics, CloseEditor gives them up, and in between parameter values and
// messages are passed to the registered controls. Editor messages go straight to the virtual
// handler, whose answer is returned.
bool IEditorDelegate::SendEditorMessage(int msgTag, int ctrlTag, int dataSize, const void* data) {
  return HandleEditorMessage(msgTag, ctrlTag, dataSize, data);
}

bool IEditorDelegate::HandleEditorMessage(int, int, int, const void*) {
  return false;
}

bool IEditorDelegate::SnapEditorSize(int&, int&) {
  return true;
}

void IEditorDelegate::HandleHostWindowResize(int, int) {}

void IEditorDelegate::OnParamChangeUI(int, EParamSource) {}

namespace igraphics {

IGraphics* IGEditorDelegate::OpenEditor() {
  // A repeated open returns the same graphics without running the hooks again.
  if (ui_ != nullptr) return ui_;
  if (!MakeGraphicsHook) return nullptr;
  // Called from the host's attach: nothing may escape. Graphics made before a failure stay
  // open so the view's removal closes and destroys them.
  try {
    // Still null while this hook runs, but set before the layout hook, which can therefore push
    // values to the controls.
    ui_ = MakeGraphicsHook();
    if (ui_ == nullptr) return nullptr;
    if (LayoutHook) LayoutHook(ui_);
    HandleEditorOpened();
  } catch (...) {
  }
  return ui_;
}

GraphicsPtr IGEditorDelegate::CloseEditor() {
  if (ui_ == nullptr) return nullptr;
  // Runs before the pointers are cleared, so the handler can still reach the controls.
  HandleEditorClosing();
  IGraphics* closed = ui_;
  ui_ = nullptr;
  // The controls live in the graphics, so this pointer would dangle once the caller destroys them.
  controls_ = nullptr;
  return GraphicsPtr(closed);
}

void IGEditorDelegate::RunLayoutHook() {
  if (ui_ != nullptr && LayoutHook) LayoutHook(ui_);
}

void IGEditorDelegate::PushParamToControls(int paramIdx) {
  if (ui_ == nullptr || controls_ == nullptr) return;
  if (IParam* p = GetParam(paramIdx))
    controls_->SetControlsFromParam(paramIdx, p->NormalisedValue());
}

void IGEditorDelegate::PushAllParamsToControls() {
  for (int i = 0; i < NParams(); ++i) PushParamToControls(i);
}

void IGEditorDelegate::SendControlMessage(int ctrlTag, int msgTag, int dataSize, const void* data) {
  if (ui_ == nullptr || controls_ == nullptr) return;
  controls_->SendControlMessage(ctrlTag, msgTag, dataSize, data);
}

}  // namespace igraphics
}  // namespace iplug
