// The font style a text printed straight from a string is drawn in (UIText, RenderUIPrim.h),
// turned into the font system's settings. Game thread only, inside the interface draw.
#pragma once

struct UIText;

class UIFont {
public:
    // Nothing without a font system. Each field counts only with its flag set; a field without
    // its flag gives the font system's default (style and justification 0, white, no shadow, a
    // black shadow without offset, the "default" font). An out-of-range style or justification
    // leaves that setting; a font that does not load leaves the font (the settings before it
    // stay applied).
    static void ApplyFontStyle(UIText& style);
};
