// TTF text drawn into the framebuffer. Text is Shift-JIS; the font file path is
// set once at start-up.
#pragma once
#include <string>
#include "platform/types.h"

namespace platform {

// Registers the font file used by createFont. False when it cannot be opened.
bool registerFontFile(const std::string& sjisPath);
void unregisterFontFile();
// A font handle of the registered face in a pixel size; -1 when none is registered.
FontHandle createFont(int sizePx, int thickness);
void deleteFont(FontHandle font);
// Draw text (Shift-JIS) with its top-left at (x, y) in the colour, blended with
// the current blend mode. A font of -1 draws with a default size-16 face.
void drawString(int x, int y, const std::string& sjisText, Color color, FontHandle font);
int drawStringWidth(const std::string& sjisText, FontHandle font);
// Called with every text drawString is given, drawn or not (tests read what
// a screen says through it); null for none.
void setDrawnTextObserver(void (*observer)(const std::string& sjisText));
// True when the face has a glyph for every character of the text (-1: the default face).
bool fontCoversText(const std::string& sjisText, FontHandle font);

}  // namespace platform
