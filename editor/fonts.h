// The editor's font resources, the process-wide font-role variables, font choice by script and
// the panel lettering in use.
#pragma once

#include <string>
#include <string_view>

namespace iplug::igraphics {
class ICanvas;
}

namespace ostrel {

// A font role's id, or "Roboto-Regular" while the role is unset.
const std::string& FontOfRole(const std::string& role);

// Font roles: process-wide font ids, rebound at every editor build. [ui-thread] only
extern std::string CyrillicFont;  // PickFontForText for Cyrillic text
extern std::string CjkFont;       // PickFontForText for CJK text ("cjk-sc" until the first build)
extern std::string MenuFont;      // PickFontForText default: popup menu items
extern std::string LabelFont;     // browser texts, readout caption
extern std::string BoldFont;      // readout value
extern std::string SansFont;      // welcome card
extern std::string HeadingFont;   // header strip
extern std::string MonoFont;      // header buttons, preset field, GEN button, welcome card
extern std::string MonoBoldFont;  // their selected or bold texts
// Factor on the popup-menu and browser text sizes; 1 after every build. [ui-thread]
extern float TextScale;

// Which registrations succeeded at one build.
struct FontLoadResults {
  bool roboto = false;    // "Roboto-Regular"
  bool text = false;      // "OstrelText-Regular"
  bool textBold = false;  // "OstrelText-Bold"
  bool label = false;     // "OstrelLabel-Regular"
  bool sans = false;      // "ZrSans"
  bool sansBold = false;  // "ZrSansBold"
  bool mono = false;      // "ZrMono"
  bool monoBold = false;  // "ZrMonoBold"
};

// The start of every build, before anything is made: MenuFont and LabelFont take the label face
// and BoldFont the bold text face, as the last build bound them, so the popup menu made before
// the fonts are registered measures with the label face at every build. [ui-thread]
void ResetTextRolesToLastFaces();
// Rebinds the font roles from one build's registration results (after
// ResetTextRolesToLastFaces, which it repeats); a face that failed is replaced by the nearest
// loaded one, and with no text face at all the text roles keep their values.
void BindFontRoles(const FontLoadResults& loaded);
// Registers the nine font files under their ids (the panel faces last) and binds the roles.
// Returns what loaded. [ui-thread]
FontLoadResults RegisterEditorFonts(iplug::igraphics::ICanvas& g);

// The font for a UTF-8 text by its first CJK or Cyrillic character: CjkFont, CyrillicFont, or
// MenuFont when it has neither. A sequence cut short by the end of the text ends the search.
const std::string& PickFontForText(std::string_view text);

// The panel lettering in use: the Latin form when LatinLettering is set, else the Cyrillic one.
// [ui-thread]
const char* PanelLettering(const char* cyrillic, const char* latin);

// Test only: every font role back to its value at load.
void ResetFontRolesForTest();

}  // namespace ostrel
