// The browser's drawing: the dimmed editor, the panel, header, sidebar, list and footer.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "browser/preset_browser.h"
#include "editor/fonts.h"
#include "editor/palette.h"
#include "editor/themed_painters.h"
#include "platform/graphics/igraphics.h"

namespace ostrel {

namespace {

using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::IColor;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using iplug::igraphics::TextStyle;

// Black with alpha a in the light theme, white with alpha b in the dark one.
IColor Shade(int a, int b) {
  // IColor takes alpha first. Shade(28, 14) is therefore black at alpha 28 in the light theme and
  // white at alpha 14 in the dark one.
  return LightThemeActive ? IColor(a, 0, 0, 0) : IColor(b, 255, 255, 255);
}

// Each channel p + (q - p) t, truncated toward zero.
IColor Mix(const IColor& p, const IColor& q, float t) {
  // Halfway between 100 and 103 is 101.5, which becomes 101. Alpha is blended like the colour
  // channels.
  const auto channel = [t](int a, int b) {
    return static_cast<int>(static_cast<float>(a) + static_cast<float>(b - a) * t);
  };
  return IColor(channel(p.A, q.A), channel(p.R, q.R), channel(p.G, q.G), channel(p.B, q.B));
}

// Puts the edges on half units, so that a one-unit stroke centred on them covers one whole unit
// instead of straddling two. A left edge of 10.3 becomes 10.5 and a right edge of 50.7 becomes
// 49.5.
IRECT Snapped(const IRECT& r) {
  return IRECT(std::floor(r.L) + 0.5f, std::floor(r.T) + 0.5f, std::floor(r.R) - 0.5f,
               std::floor(r.B) - 0.5f);
}

// TextScale is applied here, so callers pass unscaled sizes, and measuring and drawing through the
// same Label agree on the width.
TextStyle Label(float size, const IColor& color, EAlign align = EAlign::Near) {
  return TextStyle(size * TextScale, color, FontOfRole(LabelFont), align, EVAlign::Middle);
}

// A text too wide for its rectangle ends in an ellipsis.
void Text(IGraphics& g, std::string_view text, const IRECT& r, float size, const IColor& color,
          EAlign align = EAlign::Near) {
  if (text.empty()) return;
  const TextStyle style = Label(size, color, align);
  g.DrawTextInBox(style, g.ElideText(style, text, r.W()), r);
}

// The text of a field being typed into: when too wide, its end is shown against the caret
// (which stops 2 units inside the right edge) and its start gives way to an ellipsis.
void TypedText(IGraphics& g, std::string_view text, const IRECT& r, float size,
               const IColor& color) {
  if (text.empty()) return;
  const TextStyle style = Label(size, color);
  // The 3.5 is the caret's 2 units from the right edge plus the 1.5 that DrawCaret leaves after
  // the text. Changing either there means changing this too.
  const float room = r.W() - 3.5f;
  if (g.MeasureTextBox(style, text) <= room) {
    g.DrawTextInBox(style, text, r);
    return;
  }
  // Aligned to the far side, so the last typed character stays beside the caret however the
  // ellipsis changes the width.
  g.DrawTextInBox(Label(size, color, EAlign::Far), g.ElideText(style, text, room, true),
                  IRECT(r.L, r.T, r.L + room, r.B));
}

// Letter-spaced text, cut with an ellipsis to the rectangle's width, spacing included.
void Spaced(IGraphics& g, std::string_view text, const IRECT& r, float size, const IColor& color,
            float spacing, bool centred) {
  if (text.empty()) return;
  const TextStyle style = Label(size, color);
  const auto spacedWidth = [&](std::string_view t) {
    size_t glyphs = 0;
    // Counts characters of UTF-8, not bytes, by skipping the continuation bytes 10xxxxxx. An "é"
    // of two bytes thus adds one glyph, and n glyphs have n - 1 gaps: seven at a spacing of 2.2
    // add 13.2.
    for (unsigned char c : t) glyphs += (c & 0xC0) != 0x80;
    return g.MeasureTextBox(style, t) + static_cast<float>(glyphs > 0 ? glyphs - 1 : 0) * spacing;
  };
  std::string shown(text);
  // ElideText does not know about the spacing, so the room it is given shrinks until the spaced
  // result fits. Each pass cuts the full text again, not the already shortened one, so ellipses do
  // not pile up. The step of at least 1 ends the loop even when the spacing is zero.
  for (float room = r.W(); spacedWidth(shown) > r.W() && room > 0.f;) {
    room -= std::max(spacing, 1.f);
    shown = g.ElideText(style, text, room);
  }
  DrawSpacedText(g, style, shown, r, spacing, centred);
}

// Draws a small downward arrow between 13 and 5 units from the right edge. The text boxes beside
// it end 18 units from that edge to stay clear of it.
void DrawChevron(IGraphics& g, const IRECT& box) {
  const float mid = box.MH();
  g.PathReset();
  g.PathBeginAt(box.R - 13.f, mid - 2.f);
  g.PathSegmentTo(box.R - 9.f, mid + 2.5f);
  g.PathSegmentTo(box.R - 5.f, mid - 2.f);
  iplug::igraphics::IStrokeOptions options;
  options.cap = iplug::igraphics::ELineCap::Round;
  options.join = iplug::igraphics::ELineJoin::Round;
  g.PathStrokeOutline(UiColors.textFaint, 1.4f, options);
}

}  // namespace

// Paints from back to front: dimming, shadow, panel, then the contents. Painting also drives the
// timed parts, since the status message counts down here and the caret blinks by counting its own
// draws.
void OstrelBrowser::Paint(IGraphics& g) {
  if (!open) return;
  const IRECT p = PanelRect();
  // The dimming and the shadow lie under the opaque panel; a frame inside it never sees them.
  if (!g.FrameClipWithin(OpaqueBounds())) {
    g.FillBox(IColor(LightThemeActive ? 120 : 168, 0, 0, 0), Bounds());
    g.FillRoundedBox(IColor(LightThemeActive ? 40 : 110, 0, 0, 0),
                     IRECT(p.L - 2.f, p.T + 6.f, p.R + 2.f, p.B + 6.f), 10.f);
  }
  DrawThemedPanel(g, p, 10.f, 1.f);
  const IColor accent = UiColors.accent;
  DrawBrowserHeader(g, accent);
  DrawSidebar(g, accent);
  DrawPresetList(g, accent);
  DrawBrowserFooter(g, accent);
  // The count falls after the footer has been drawn, so a value of 1 still shows the message once.
  // The repaint asked for at that last step brings the usual footer line back.
  if (statusFrames > 0) {
    --statusFrames;
    RepaintPanel();
  }
}

// Empty when the browser is closed or the panel colour is at all transparent, because whatever
// lies beneath then shows through and has to be painted.
IRECT OstrelBrowser::OpaqueBounds() const {
  return open && UiColors.panel.A == 255 ? PanelInterior() : IRECT();
}

void OstrelBrowser::DrawBrowserHeader(IGraphics& g, const IColor&) {
  const IRECT p = PanelRect();
  const UiColorSet& c = UiColors;
  Spaced(g, "PRESETS", IRECT(p.L + 18.f, p.T, p.L + 108.f, p.T + 52.f), 10.f, c.textMuted, 2.2f,
         false);
  const IRECT s = SearchBox();
  // In the save form the typing goes to the form's fields, so the search box neither lights up nor
  // shows a caret.
  const bool focused = !saveMode && focus == FocusSearch;
  DrawThemedButtonFrame(g, s, 4.f, focused);
  const float cx = s.L + 13.f, cy = s.MH();
  const IColor glyph = c.textFaint.WithAlpha(focused ? 200 : 140);
  g.StrokeCircleOutline(glyph, cx, cy, 4.2f, nullptr, 1.3f);
  g.StrokeLine(glyph, cx + 3.1f, cy + 3.1f, cx + 6.2f, cy + 6.2f, nullptr, 1.3f);
  const IRECT textBox(s.L + 24.f, s.T, s.R - 8.f, s.B);
  // While focused, a long search shows its end, where the caret is; otherwise it shows its
  // beginning.
  if (!searchText.empty() && focused)
    TypedText(g, searchText, textBox, 10.f, c.text);
  else if (!searchText.empty())
    Text(g, searchText, textBox, 10.f, c.text);
  else
    Text(g, "Search", textBox, 10.f, c.textFaint.WithAlpha(170));
  if (focused) DrawCaret(g, textBox, searchText, c.text, 10.f);
  const float xc = p.R - 18.f, yc = p.T + 27.f;
  // This box is worked out here, while PressAt tests CloseBox, so moving the drawn button means
  // checking that the two still agree.
  const IRECT x = Snapped(IRECT(xc - 24.f, yc - 13.f, xc + 2.f, yc + 13.f));
  // Uses the position last stored by DragBy, not the hover fields that HoverAt sets.
  const bool hot = x.Contains(dragX, dragY);
  if (hot) g.FillRoundedBox(Shade(28, 14), x, 5.f);
  g.StrokeRoundedBox(hot ? Mix(c.line, c.text, 0.35f) : c.line,
                     IRECT(x.L + 0.5f, x.T + 0.5f, x.R - 0.5f, x.B - 0.5f), 5.f);
  const float mx = x.MW(), my = x.MH();
  const IColor cross = hot ? c.text : c.textMuted;
  g.StrokeLine(cross, mx - 4.f, my - 4.f, mx + 4.f, my + 4.f);
  g.StrokeLine(cross, mx + 4.f, my - 4.f, mx - 4.f, my + 4.f);
  g.StrokeLine(c.field, p.L + 1.f, p.T + 54.f, p.R - 1.f, p.T + 54.f);
}

void OstrelBrowser::DrawSidebar(IGraphics& g, const IColor& accent) {
  const IRECT b = BodyRect();
  const UiColorSet& c = UiColors;
  g.StrokeLine(c.field, b.L + 189.f, b.T + 4.f, b.L + 189.f, b.B - 4.f);
  const int fitting = FittingEntries();
  // Starts at the scroll position and stops at the end of the entries or after as many as fit,
  // whichever comes first.
  for (int i = std::max(sidebarScroll, 0), drawn = 0;
       i < static_cast<int>(sidebar.size()) && drawn < fitting; ++i, ++drawn) {
    // Entries are 22 units high, counted from the scroll position: entry 5 with a scroll of 3
    // starts at 6 + 44 = 50 below the body's top. EntryAt has to follow the same layout for
    // presses to reach the entry that is drawn.
    const float y0 = b.T + 6.f + 22.f * static_cast<float>(i - sidebarScroll), y1 = y0 + 22.f;
    // A search hides the sidebar selection, and PressAt clears the search when an entry is picked,
    // so the mark then returns.
    const bool selected = i == selectedEntry && searchText.empty();
    const bool hovered = i == hoverEntry;
    const IRECT band(b.L + 19.f, y0 + 1.f, b.L + 181.f, y1 - 1.f);
    if (selected) {
      g.FillRoundedBox(accent.WithAlpha(30), band, 6.f);
      g.FillRoundedBox(accent, IRECT(b.L + 18.f, y0 + 4.f, b.L + 20.5f, y1 - 4.f), 1.2f);
    } else if (hovered) {
      g.FillRoundedBox(Shade(28, 14), band, 6.f);
    }
    // The dividing line is left out when the categories start the list, as nothing stands above
    // them.
    if (i == firstCategoryEntry && i >= 1)
      g.StrokeLine(c.field, b.L + 26.f, y0 - 1.f, b.L + 174.f, y0 - 1.f);
    const SidebarEntry& e = sidebar[static_cast<size_t>(i)];
    const bool mine = e.kind == SidebarMyPresets || e.kind == SidebarUserFolder;
    const IColor labelColor = selected || hovered ? c.text
                              : mine              ? Mix(c.textMuted, accent, 0.35f)
                                                  : c.textMuted;
    Spaced(g, e.label, IRECT(b.L + 30.f, y0, b.L + 156.f, y1), 9.5f, labelColor, 1.3f, false);
    char count[16];
    // Sixteen bytes hold any 32-bit int, which needs at most 11 characters and the terminator.
    std::snprintf(count, sizeof count, "%d", CountForEntry(i));
    // Right-aligned up to 176, while the label is cut at 156, which keeps 20 units free for the
    // number.
    Text(g, count, IRECT(b.L + 18.f, y0, b.L + 176.f, y1), 8.5f,
         (selected ? c.text : c.textFaint).WithAlpha(200), EAlign::Far);
  }
}

void OstrelBrowser::DrawPresetList(IGraphics& g, const IColor& accent) {
  const IRECT b = BodyRect();
  const IRECT column = ListColumn();
  const UiColorSet& c = UiColors;
  const float x0 = column.L, x1 = column.R;
  // An empty list is explained by its cause: a search without matches, or an entry without
  // presets.
  if (rows.empty()) {
    Text(g, searchText.empty() ? "Nothing saved here yet" : "No preset matches that", column, 10.f,
         c.textFaint, EAlign::Center);
    return;
  }
  const int v = FittingRows();
  // Tags show during a search or under the SidebarAll entry. The range tests come before the
  // lookup because selectedEntry is used as an index.
  const bool showTags = !searchText.empty() ||
                        (selectedEntry >= 0 && selectedEntry < static_cast<int>(sidebar.size()) &&
                         sidebar[static_cast<size_t>(selectedEntry)].kind == SidebarAll);
  for (int i = std::max(listScroll, 0), drawn = 0; i < static_cast<int>(rows.size()) && drawn < v;
       ++i, ++drawn) {
    const BrowserRow& row = rows[static_cast<size_t>(i)];
    // Rows are 34 units high and placed relative to the scroll position: row 7 with a scroll of 5
    // starts 68 below the top. RowAt must use the same layout.
    const float y0 = b.T + 34.f * static_cast<float>(i - listScroll), y1 = y0 + 34.f;
    // User and factory presets are numbered separately, so equal indices can mean different
    // presets. A factory row counts as current only while no user preset is, whatever
    // currentFactory still holds.
    const bool current =
        row.user ? row.index == currentUser : currentUser < 0 && row.index == currentFactory;
    const bool selected = i == selectedRow;
    const bool hovered = i == hoverRow;
    const IRECT box(x0 + 1.f, y0 + 1.f, x1 - 1.f, y1 - 1.f);
    // Selection takes precedence over hovering, and is stronger when the selected row is also the
    // current preset.
    if (selected)
      g.FillRoundedBox(accent.WithAlpha(current ? 46 : 26), box, 6.f);
    else if (hovered)
      g.FillRoundedBox(Shade(24, 12), box, 6.f);
    if (current) g.FillDisc(accent, x0 + 9.f, (y0 + y1) / 2.f, 3.f);
    const bool described = !row.description.empty();
    // With a description the name moves to the upper half of the row; without one it is centred in
    // the full 34 units.
    const float nameTop = described ? y0 + 2.f : y0;
    const float nameBottom = described ? y0 + 18.7f : y1;
    float nameStart = x0 + 20.f;
    // The tag is measured first because the name starts after it. A tag 40 units wide is drawn in
    // a box ending at x0 + 62, and the name begins at x0 + 70. Without a tag the name starts at x0
    // + 20.
    if (showTags && !row.tag.empty()) {
      const TextStyle tagStyle = Label(9.f, (row.user ? accent : c.textFaint).WithAlpha(190));
      IRECT measured(x0 + 20.f, nameTop, x1, nameBottom);
      g.MeasureTextBox(tagStyle, row.tag, measured);
      const float w = measured.R - measured.L;
      g.DrawTextInBox(tagStyle, row.tag, IRECT(x0 + 20.f, nameTop, x0 + 22.f + w, nameBottom));
      nameStart = x0 + 30.f + w;
    }
    Text(g, row.name, IRECT(nameStart, nameTop, x1 - 46.f, nameBottom), 10.5f,
         selected || current || hovered ? c.text : Mix(c.textMuted, c.text, 0.45f));
    if (described)
      Text(g, row.description, IRECT(x0 + 20.f, y0 + 17.f, x1 - 46.f, y1 - 2.f), 8.5f,
           c.textFaint.WithAlpha(selected || hovered ? 235 : 175));
    // Sits in the 46 units that the name and the description leave free at the right.
    if (row.user)
      Text(g, "MINE", IRECT(x0, nameTop, x1 - 8.f, nameBottom), 8.f, accent.WithAlpha(150),
           EAlign::Far);
  }
  const int n = static_cast<int>(rows.size());
  if (n > v) {
    const float h = b.H();
    // The thumb's share of the height is the visible share of the rows, but no less than 24 units
    // so it stays visible in long lists. With 10 of 40 rows shown in 340 units it is 85 high.
    const float t = std::max(static_cast<float>(v) * h / static_cast<float>(n), 24.f);
    // The scroll range maps onto the height the thumb leaves over, so the last position puts its
    // lower edge on the body's bottom. In that example a scroll of 15 out of 30 gives half of 255,
    // or 127.5.
    const float top =
        b.T + static_cast<float>(listScroll) * (h - t) / static_cast<float>(std::max(n - v, 1));
    g.FillRoundedBox(Shade(32, 16), IRECT(x1 - 4.f, b.T, x1 - 1.f, b.B), 1.5f);
    g.FillRoundedBox(Shade(140, 70), IRECT(x1 - 4.f, top, x1 - 1.f, top + t), 1.5f);
  }
}

void OstrelBrowser::DrawSaveForm(IGraphics& g, const IColor& accent) {
  const UiColorSet& c = UiColors;
  const IColor placeholder = c.textFaint.WithAlpha(170);
  const IColor chosen = Mix(c.text, accent, 0.4f);
  // Both text fields are drawn by one loop. The table refers to the member strings instead of
  // copying them, so it must not outlive this call.
  const struct {
    IRECT box;
    TextFocus field;
    const std::string& text;
    const char* placeholder;
    float size;
  } fields[] = {{NameBox(), FocusName, formName, "Preset name", 10.5f},
                {DescriptionBox(), FocusDescription, formDescription,
                 "What is it for?  (enter to save)", 9.5f}};
  for (const auto& f : fields) {
    const bool focused = focus == f.field;
    DrawThemedButtonFrame(g, f.box, 4.f, focused);
    const IRECT inside(f.box.L + 9.f, f.box.T, f.box.R - 9.f, f.box.B);
    if (!f.text.empty() && focused)
      TypedText(g, f.text, inside, f.size, c.text);
    else if (!f.text.empty())
      Text(g, f.text, inside, f.size, c.text);
    else
      Text(g, f.placeholder, inside, f.size, placeholder);
    if (focused) DrawCaret(g, inside, f.text, c.text, f.size);
  }
  const IRECT type = TypeBox();
  g.FillRoundedBox(c.raised, type, 4.f);
  g.StrokeRoundedBox(c.field, Snapped(type), 4.f);
  const IRECT typeText(type.L + 9.f, type.T, type.R - 18.f, type.B);
  if (!formCategory.empty())
    Text(g, formCategory, typeText, 9.5f, chosen);
  else
    Text(g, "TYPE", typeText, 9.5f, placeholder);
  DrawChevron(g, type);
  const IRECT folder = FolderBox();
  // NewFolderMarker in formFolder stands for a folder still to be named; its name is kept apart in
  // newFolderName. An empty formFolder means the top level, shown as MY PRESETS.
  const bool newFolder = formFolder == NewFolderMarker;
  // Both conditions are needed: the box takes typing only for a new folder that also has the
  // focus, and otherwise merely shows the choice.
  const bool highlighted = newFolder && focus == FocusNewFolder;
  DrawThemedButtonFrame(g, folder, 4.f, highlighted);
  const IRECT folderText(folder.L + 9.f, folder.T, folder.R - 18.f, folder.B);
  if (newFolder && newFolderName.empty())
    Text(g, "New folder", folderText, 9.5f, placeholder);
  else if (highlighted)
    TypedText(g, newFolderName, folderText, 9.5f, chosen);
  else
    Text(g,
         newFolder            ? newFolderName
         : formFolder.empty() ? std::string("MY PRESETS")
                              : formFolder,
         folderText, 9.5f, chosen);
  if (highlighted) DrawCaret(g, folderText, newFolderName, c.text, 9.5f);
  DrawChevron(g, folder);
  // The same two rectangles and hover numbers serve SAVE AS and DELETE while browsing. PressAt
  // tells them apart by saveMode, so the labels here must match its branches.
  DrawFooterButton(g, FooterButton(0), "SAVE", accent, true, hoverButton == 0, false);
  DrawFooterButton(g, FooterButton(1), "CANCEL", accent, false, hoverButton == 1, false);
}

void OstrelBrowser::DrawBrowserFooter(IGraphics& g, const IColor& accent) {
  const IRECT p = PanelRect();
  const UiColorSet& c = UiColors;
  const float ft = FooterRect().T;
  g.StrokeLine(c.field, p.L + 1.f, ft, p.R - 1.f, ft);
  // The form takes the place of the whole browsing footer, so the preset line and its buttons are
  // not drawn under it.
  if (saveMode) {
    DrawSaveForm(g, accent);
    // The form's warnings read under its boxes, where the status line of browse mode is taken.
    if (statusFrames >= 1) Spaced(g, statusText, SaveStatusRect(), 9.5f, accent, 1.6f, false);
    return;
  }
  if (statusFrames >= 1) {
    Spaced(g, statusText, StatusLineRect(), 9.5f, accent, 1.6f, false);
  } else {
    std::string line;
    // An index that is negative or beyond the stored presets falls back to the factory label, so
    // the lookup below stays in range. A user preset in a folder reads "folder / name".
    if (currentUser >= 0 && currentUser < static_cast<int32_t>(store.presets.size())) {
      const UserPreset& u = store.presets[static_cast<size_t>(currentUser)];
      line = u.folder.empty() ? u.name : u.folder + " / " + u.name;
    } else {
      line = FactoryPresetLabel(currentFactory);
    }
    Text(g, line, StatusLineRect(), 9.5f, c.textMuted.WithAlpha(220));
  }
  DrawFooterButton(g, FooterButton(0), "SAVE AS", accent, true, hoverButton == 0, false);
  // DELETE is drawn as disabled unless the selected row is one of the user's presets; with no
  // valid selection it is disabled as well.
  const bool userRow = selectedRow >= 0 && selectedRow < static_cast<int32_t>(rows.size()) &&
                       rows[static_cast<size_t>(selectedRow)].user;
  DrawFooterButton(g, FooterButton(1), deleteArmed ? "SURE?" : "DELETE",
                   deleteArmed ? IColor(255, 255, 122, 110) : accent, false, hoverButton == 1,
                   !userRow);
}

void OstrelBrowser::DrawFooterButton(IGraphics& g, const IRECT& r, const char* label,
                                     const IColor& color, bool primary, bool hot, bool disabled) {
  const UiColorSet& c = UiColors;
  const IRECT inset(r.L + 0.5f, r.T + 0.5f, r.R - 0.5f, r.B - 0.5f);
  // Tested first, so a disabled button shows neither the hover highlight nor its filled form.
  if (disabled) {
    g.StrokeRoundedBox(Shade(44, 22), inset, 4.f);
    Spaced(g, label, r, 9.f, c.textFaint.WithAlpha(140), 1.4f, true);
  } else if (primary) {
    // Hovering brightens the fill by 10 per channel, stopped at 255 so that no channel overflows.
    const int lift = hot ? 10 : 0;
    g.FillRoundedBox(IColor(color.A, std::min(color.R + lift, 255), std::min(color.G + lift, 255),
                            std::min(color.B + lift, 255)),
                     r, 4.f);
    // Picks a label colour that can be read on the fill. An accent of (255, 160, 40) gives about
    // 175, above 96, and takes onAccent; (40, 60, 120) gives about 61 and takes near white. The
    // brightness ignores the hover lift, so the label does not change colour under the pointer.
    const float luma = 0.299f * static_cast<float>(color.R) + 0.587f * static_cast<float>(color.G) +
                       0.114f * static_cast<float>(color.B);
    Spaced(g, label, r, 9.5f, luma > 96.f ? c.onAccent : IColor(255, 250, 250, 252), 1.5f, true);
  } else {
    g.StrokeRoundedBox(hot ? color.WithAlpha(200) : Shade(80, 40), inset, 4.f);
    Spaced(g, label, r, 9.f, hot ? c.text : Mix(c.textMuted, color, 0.5f), 1.4f, true);
  }
}

// The text and size must be those the field was drawn with, since the caret's place comes from
// measuring them again.
void OstrelBrowser::DrawCaret(IGraphics& g, const IRECT& r, std::string_view text,
                              const IColor& color, float size) {
  ++caretTick;
  // Visible for 26 draws, then hidden for 26: ticks 26 to 51 hide it and 52 shows it again. The
  // pace follows the number of draws, not a clock.
  const bool showing = (caretTick / 26) % 2 == 0;
  const float width = text.empty() ? 0.f : g.MeasureTextBox(Label(size, color), text);
  // In a box from 0 to 100, text 30 wide puts the caret at 31.5, and text 120 wide holds it at 98,
  // beside the end that TypedText shows.
  const float x = std::min(r.R - 2.f, r.L + width + 1.5f);
  if (showing) g.FillBox(color.WithAlpha(210), IRECT(x, r.MH() - 8.f, x + 1.6f, r.MH() + 8.f));
  // Requested in the hidden phase too, otherwise no further draw would advance the tick and the
  // caret would stay hidden.
  RepaintPanel();
}

}  // namespace ostrel
