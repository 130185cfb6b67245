// The welcome card over the whole editor: product and version, what the instrument is, four
// hints, a "Show at start" box and "START PLAYING". It shows at a build while the onboarding
// marker "<documents folder>/.onboarded" is absent; only the marker's existence matters.
// [ui-thread]; several editors share the one marker, so a choice holds for every later build.
#pragma once

#include <string>

#include "platform/graphics/icontrol.h"

namespace ostrel {

// The marker's path; empty without a usable documents folder (nothing is then read or written).
std::string OnboardingMarkerPath();
// True when the marker cannot be opened for reading as a regular file.
bool NeedsWelcome();
// reset: removes the marker (the card shows at the next build); else creates the documents
// folder and writes the marker ("1", no line end). Failures only decide whether the card shows.
void SetOnboarded(bool reset);

// The card's base: a double click is a second press, and it starts hidden when the marker exists.
class OstrelWelcomeCard : public iplug::igraphics::IControl {
 public:
  explicit OstrelWelcomeCard(const iplug::igraphics::IRECT& bounds);
  // Stores the choice, hides the card and repaints everything.
  virtual void Dismiss() = 0;
};

class Qo88Welcome : public OstrelWelcomeCard {
 public:
  enum HoverZone : int { HoverNone = 0, HoverButton = 1, HoverBox = 2 };

  Qo88Welcome(const iplug::igraphics::IRECT& bounds, bool showAtStart);

  // The box toggles "Show at start" and stores it at once; the button dismisses; the rest of the
  // card and the scrim take the press and do nothing.
  void PressAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void HoverAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void Leave() override;
  void Paint(iplug::igraphics::IGraphics& g) override;
  void Dismiss() override;

  bool ShowAtStart() const { return showAtStart_; }
  void SetShowAtStart(bool on) { showAtStart_ = on; }
  int Hover() const { return hoverZone_; }
  // The 780 x 432 card centred on the control, its button and its box zone (box and label).
  iplug::igraphics::IRECT CardRect() const;
  iplug::igraphics::IRECT ButtonRect() const;
  iplug::igraphics::IRECT BoxZone() const;

 private:
  bool showAtStart_;
  int hoverZone_ = HoverNone;
};

}  // namespace ostrel
