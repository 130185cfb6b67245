// What the editor's undo and redo buttons ask the plug-in: whether a step is there to take.
#pragma once

namespace ostrel {

// Offered by the plug-in to its editor. [ui-thread]
class UndoAvailability {
 public:
  virtual bool HasUndoStep() const = 0;
  virtual bool HasRedoStep() const = 0;

 protected:
  ~UndoAvailability() = default;
};

}  // namespace ostrel
