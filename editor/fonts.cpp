// Font registration at every build, the role bindings with their fallbacks, PickFontForText and
// the panel lettering.
#include "editor/fonts.h"

#include "core/settings.h"
#include "platform/graphics/canvas.h"
#include "platform/text/utf8.h"

namespace ostrel {

std::string CyrillicFont = "OstrelText-Regular";
std::string CjkFont = "cjk-sc";
std::string MenuFont = "OstrelLabel-Regular";
std::string LabelFont = "OstrelLabel-Regular";
std::string BoldFont = "OstrelText-Bold";
std::string SansFont = "ZrSans";
std::string HeadingFont = "ZrSansBold";
std::string MonoFont = "ZrMono";
std::string MonoBoldFont = "ZrMonoBold";
float TextScale = 1.f;

namespace {

// The label and bold text faces of the last build: the roles start from them.
std::string LabelFace = "OstrelLabel-Regular";
std::string BoldTextFace = "OstrelText-Bold";

}  // namespace

const std::string& FontOfRole(const std::string& role) {
  static const std::string kDefault = "Roboto-Regular";
  return role.empty() ? kDefault : role;
}

void ResetFontRolesForTest() {
  CyrillicFont = "OstrelText-Regular";
  CjkFont = "cjk-sc";
  MenuFont = LabelFont = LabelFace = "OstrelLabel-Regular";
  BoldFont = BoldTextFace = "OstrelText-Bold";
  SansFont = "ZrSans";
  HeadingFont = "ZrSansBold";
  MonoFont = "ZrMono";
  MonoBoldFont = "ZrMonoBold";
  TextScale = 1.f;
}

void ResetTextRolesToLastFaces() {
  MenuFont = LabelFont = LabelFace;
  BoldFont = BoldTextFace;
}

void BindFontRoles(const FontLoadResults& loaded) {
  ResetTextRolesToLastFaces();

  // With no text face the text roles stay; the base is then the last one bound.
  std::string base = CyrillicFont;
  if (loaded.text || loaded.label || loaded.roboto) {
    base = loaded.text    ? "OstrelText-Regular"
           : loaded.label ? "OstrelLabel-Regular"
                          : "Roboto-Regular";
    CyrillicFont = CjkFont = base;
    BoldTextFace = loaded.textBold ? "OstrelText-Bold" : base;
    LabelFace = loaded.label ? "OstrelLabel-Regular" : base;
    BoldFont = BoldTextFace;
    LabelFont = MenuFont = LabelFace;
    TextScale = 1.f;
  }

  if (!loaded.sans && !loaded.mono && !loaded.sansBold) {
    SansFont = HeadingFont = MonoFont = MonoBoldFont = base;
    return;
  }
  const std::string s = loaded.sans ? "ZrSans" : loaded.mono ? "ZrMono" : "ZrSansBold";
  SansFont = s;
  HeadingFont = loaded.sansBold ? "ZrSansBold" : s;
  MonoFont = loaded.mono ? "ZrMono" : s;
  MonoBoldFont = loaded.monoBold ? "ZrMonoBold" : MonoFont;
  BoldFont = HeadingFont;
  LabelFont = MonoFont;
  MenuFont = s;
}

FontLoadResults RegisterEditorFonts(iplug::igraphics::ICanvas& g) {
  FontLoadResults r;
  r.roboto = g.RegisterFont("Roboto-Regular", "OstrelText-Regular.ttf");
  r.text = g.RegisterFont("OstrelText-Regular", "OstrelText-Regular.ttf");
  r.textBold = g.RegisterFont("OstrelText-Bold", "OstrelText-Bold.ttf");
  r.label = g.RegisterFont("OstrelLabel-Regular", "OstrelLabel-Regular.ttf");
  r.sans = g.RegisterFont("ZrSans", "ZrSans-Regular.ttf");
  r.sansBold = g.RegisterFont("ZrSansBold", "ZrSans-Bold.ttf");
  r.mono = g.RegisterFont("ZrMono", "ZrMono-Regular.ttf");
  r.monoBold = g.RegisterFont("ZrMonoBold", "ZrMono-Bold.ttf");
  BindFontRoles(r);
  // The panel faces come last; the painters find them by id, the roles never use them.
  g.RegisterFont("OstrelPanel-Regular", "OstrelPanel-Regular.ttf");
  g.RegisterFont("OstrelPanel-SemiBold", "OstrelPanel-SemiBold.ttf");
  return r;
}

const std::string& PickFontForText(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    // A bad byte reads as U+FFFD, which asks for no face of its own.
    const char32_t cp = iplug::DecodeUtf8(text, pos, iplug::Utf8Errors::Replace);
    if ((cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0xFF00 && cp <= 0xFFEF)) {
      return CjkFont;
    }
    if (cp >= 0x0400 && cp <= 0x04FF) return CyrillicFont;
  }
  return MenuFont;
}

const char* PanelLettering(const char* cyrillic, const char* latin) {
  return LatinLettering ? latin : cyrillic;
}

}  // namespace ostrel
