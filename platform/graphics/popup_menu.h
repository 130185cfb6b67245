// Popup menus: the menu model (`IPopupMenu`) and the control that shows one (`IPopupMenuControl`).
//
// A menu is a list of items (text, optional submenu, enabled and checked flags, tag) and
// separators. A submenu is owned by its item and never moves, so its address identifies it for
// the whole life of the parent menu: MenuChosen receives the (sub)menu the chosen item sits in.
//
// The control lays the menu out inside the editor (below its anchor, above when it does not
// fit, kept within the editor; submenus beside their item), fades it in over painted frames,
// highlights the item under the pointer, opens submenus on hover or press and reports the choice
// on release. It draws through the virtual Draw* slots, which a style (the editor's own)
// overrides.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/icontrol.h"

namespace iplug::igraphics {

class ICanvas;

class IPopupMenu {
 public:
  class Item {
   public:
    Item(std::string text, std::unique_ptr<IPopupMenu> submenu, bool separator);
    const std::string& Text() const { return mText; }
    IPopupMenu* Submenu() const { return mSubmenu.get(); }
    bool IsSeparator() const { return mSeparator; }
    bool IsEnabled() const { return mEnabled && !mSeparator; }
    bool IsChecked() const { return mChecked; }
    int Tag() const { return mTag; }
    void SetEnabled(bool on) { mEnabled = on; }
    void SetChecked(bool on) { mChecked = on; }
    void SetTag(int tag) { mTag = tag; }

   private:
    std::string mText;
    std::unique_ptr<IPopupMenu> mSubmenu;
    bool mSeparator;
    bool mEnabled = true;
    bool mChecked = false;
    int mTag = -1;
  };

  explicit IPopupMenu(std::string title = {}) : mTitle(std::move(title)) {}
  IPopupMenu(const IPopupMenu&) = delete;
  IPopupMenu& operator=(const IPopupMenu&) = delete;

  // Adds an item (taking the submenu, if any) and returns it; the item stays at this address.
  Item* AddMenuItem(std::string text, std::unique_ptr<IPopupMenu> submenu = nullptr, int tag = -1);
  // Adds a separator (never chosen, tag -1).
  void AddMenuSeparator();
  // Removes every item; their submenus are destroyed.
  void ClearMenuItems();

  int ItemCount() const { return static_cast<int>(mItems.size()); }
  // The item at `index`, or null outside 0..ItemCount()-1.
  Item* ItemAt(int index) const;
  // Ticks item `index` and unticks every other (nothing for an index outside the list).
  void CheckItemAlone(int index);
  const std::string& Title() const { return mTitle; }

 private:
  std::string mTitle;
  std::vector<std::unique_ptr<Item>> mItems;
};

// A new, empty menu.
std::unique_ptr<IPopupMenu> NewPopupMenu(std::string title = {});

class IPopupMenuControl : public IControl {
 public:
  // Geometry of one laid-out cell, in editor units.
  struct Cell {
    IRECT rect;
    int index = -1;
  };

  // ConstructPopupMenuControl: the text style the cells are measured with; the remaining
  // arguments of the framework's form (parameter, collapsed and expanded bounds) are unused here,
  // as the menu is placed by the control itself.
  explicit IPopupMenuControl(const TextStyle& style = TextStyle(17.f, IColor(255, 0, 0, 0)));

  // ---- Opening and closing. [ui-thread] called by IGraphics. ----
  // Lays `menu` out at `anchor` (editor units) inside `editorArea` and starts the fade-in.
  void Open(IPopupMenu& menu, IControl* owner, const IRECT& anchor, const IRECT& editorArea);
  // Closes without a choice (the owner gets MenuChosen(null, -1) when `notify`).
  void Dismiss(bool notify);
  bool IsOpen() const { return !mPanels.empty(); }
  IControl* Owner() const { return mOwner; }
  // The owner is about to go away: close without telling it.
  void ForgetOwner(const IControl* owner);

  // Panel rectangles from the root outwards (for tests and hit checks).
  int PanelCount() const { return static_cast<int>(mPanels.size()); }
  IRECT PanelRect(int level) const;
  // The rectangle of item `index` in the panel at `level` (empty when none).
  IRECT CellRect(int level, int index) const;
  // The current fade-in opacity 0..1.
  float Opacity() const { return mOpacity; }
  // Number of painted frames the fade-in takes.
  static constexpr int kFadeFrames = 8;

  // ---- Input, as IGraphics routes it while open. ----
  void PressAt(float x, float y, const MouseMods& mods) override;
  void ReleaseAt(float x, float y, const MouseMods& mods) override;
  void DragBy(float x, float y, float dx, float dy, const MouseMods& mods) override;
  void HoverAt(float x, float y, const MouseMods& mods) override;
  void Leave() override {}
  bool AcceptKey(float x, float y, const IKeyPress& key) override;
  bool Hits(float x, float y) override;
  void Paint(IGraphics& g) override;
  bool NeedsRedraw() override;

  const TextStyle& Style() const { return mStyle; }

 protected:
  // ---- Drawing slots, in the order they are drawn. `opacity` is the fade-in, `blend` carries it
  // for the cell calls. ----
  virtual void DrawMenuPanelShadow(ICanvas& g, const IRECT& panel, float opacity);
  virtual void DrawMenuPanelBackground(ICanvas& g, const IRECT& panel, float opacity);
  virtual void DrawMenuCellBackground(ICanvas& g, const IRECT& cell, const IPopupMenu::Item& item,
                                      bool selected, const IBlend& blend);
  virtual void DrawMenuCellText(ICanvas& g, const IRECT& cell, const IPopupMenu::Item& item,
                                bool selected, const IBlend& blend);
  virtual void DrawMenuCheckMark(ICanvas& g, const IRECT& mark, const IPopupMenu::Item& item,
                                 bool selected, const IBlend& blend);
  virtual void DrawMenuSubmenuArrow(ICanvas& g, const IRECT& arrow, const IPopupMenu::Item& item,
                                    bool selected, const IBlend& blend);
  virtual void DrawMenuSeparator(ICanvas& g, const IRECT& rect, const IBlend& blend);

  TextStyle mStyle;

 private:
  struct Panel {
    IPopupMenu* menu = nullptr;
    IRECT rect;
    std::vector<Cell> cells;
    int highlighted = -1;
  };

  Panel LayOut(IPopupMenu& menu, float x, float y, float altX, bool preferBelow, float anchorTop);
  void OpenSubmenuOf(int level, int index);
  // The panel level and item index under (x, y); level -1 when outside every panel.
  void Locate(float x, float y, int& level, int& index) const;
  void Choose(int level, int index);
  void MarkArea();

  std::vector<Panel> mPanels;
  IControl* mOwner = nullptr;
  IRECT mEditorArea;
  float mOpacity = 0.f;
  int mFramesPainted = 0;
  bool mPressInside = false;
};

}  // namespace iplug::igraphics
