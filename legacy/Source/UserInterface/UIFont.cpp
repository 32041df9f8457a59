/*
 * Turns a text's optional style fields into settings of the shared font system, in a fixed order
 * that ends with the font. A cleared flag writes a default instead of skipping the setting, so a
 * text that sets few flags does not inherit the look of the one before.
 */
#include "Source/UserInterface/UIFont.h"

#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/UserInterface/RenderUIPrim.h"

void UIFont::ApplyFontStyle(UIText& t)
{
    FontSystem* fonts = FontSystem::instance();
    if (fonts == nullptr)
        return;
    // With the flag set, a style outside 0 to 3 matches neither branch: 5, for instance, keeps the
    // style set earlier.
    if (!(t.flags & UIText::StyleGiven))
        fonts->setStyle(FontSystem::Normal);
    else if (t.style >= 0 && t.style <= 3)
        fonts->setStyle(static_cast<FontSystem::Style>(t.style));
    if (!(t.flags & UIText::JustificationGiven))
        fonts->setJustification(FontSystem::Left);
    else if (t.justification >= 0 && t.justification <= 2)
        fonts->setJustification(static_cast<FontSystem::Justification>(t.justification));
    if (t.flags & UIText::ColourGiven)
        fonts->setColour(t.colour[0], t.colour[1], t.colour[2], t.colour[3]);
    else
        fonts->setColour(1.0f, 1.0f, 1.0f, 1.0f);
    fonts->setDropShadow((t.flags & UIText::DropShadowGiven) ? t.dropShadow : false);
    if (t.flags & UIText::ShadowColourGiven)
        fonts->setShadowColour(vector4(t.shadowColour[0], t.shadowColour[1], t.shadowColour[2], t.shadowColour[3]));
    else
        fonts->setShadowColour(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    // Interface units to the screen's fractions, y upwards.
    if (t.flags & UIText::ShadowOffsetGiven)
        fonts->setDropShadowOffset(t.shadowOffset[0] / 800.0f, t.shadowOffset[1] / -600.0f);
    else
        fonts->setDropShadowOffset(0.0f, 0.0f);
    if (!(t.flags & UIText::FontGiven)) {
        fonts->setFont("default");
        return;
    }
    // A null name becomes an empty string for the loader. The font is selected only once it has
    // loaded.
    const char* name = t.font != nullptr ? t.font : "";
    if (fonts->loadBitmapFont(name))
        fonts->setFont(name);
}
