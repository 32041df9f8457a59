// The legacy edition's choice of fonts: the window size fonts are loaded for, a loaded font by
// name (false when it is current already), its styles, and the saved settings.
#include "Source/Render/Objects/FontSystem.h"

// Fonts already loaded are not touched here; openFont hands these values to load when it next
// runs.
void FontSystem::setResolution(int width, int height)
{
    m_screenWidth = width;
    m_screenHeight = height;
}

bool FontSystem::setFont(const std::string& name)
{
    // False also stands for an unknown name below. In both cases font, typeface and style stay as
    // they were, so asking for the current font again keeps a bold style.
    if (m_font != nullptr && m_font->getFontname() == name)
        return false;
    const auto found = m_fonts.find(name);
    if (found == m_fonts.end())
        return false;
    m_font = found->second;
    m_typeface = m_font->getNormalTypeface();
    m_style = Normal;
    return true;
}

bool FontSystem::setFont(const char* name)
{
    // The null test comes first because a std::string cannot be built from a null pointer.
    m_fontNameBuffer = name != nullptr ? name : "";
    return setFont(m_fontNameBuffer);
}

bool FontSystem::hasStyle(Style style) const
{
    if (m_font == nullptr)
        return false;
    switch (style) {
    case Normal:
        return m_font->hasNormal();
    case Bold:
        return m_font->hasBold();
    case Italic:
        return m_font->hasItalic();
    case Underline:
        return m_font->hasUnderline();
    }
    return false;
}

bool FontSystem::setStyle(Style style)
{
    // hasStyle refuses when no font is current, so m_font is not null below; a refusal keeps the
    // previous style and typeface.
    if (!hasStyle(style))
        return false;
    m_style = style;
    switch (style) {
    case Normal:
        m_typeface = m_font->getNormalTypeface();
        break;
    case Bold:
        m_typeface = m_font->getBoldTypeface();
        break;
    case Italic:
        m_typeface = m_font->getItalicTypeface();
        break;
    case Underline:
        m_typeface = m_font->getUnderlineTypeface();
        break;
    }
    return true;
}

void FontSystem::stateSaver(bool save)
{
    if (save) {
        // There is one slot: a second save overwrites the first, so saves do not nest.
        m_saved = Saved{true,         m_font,        m_typeface,    m_style,    m_colour,
                        m_justification, m_dropShadow, m_shadowColour, m_shadowDx, m_shadowDy};
    } else if (m_saved.set) {
        // The slot stays set after a restore, so the same settings can be put back again.
        m_font = m_saved.font;
        m_typeface = m_saved.typeface;
        m_style = m_saved.style;
        m_colour = m_saved.colour;
        m_justification = m_saved.justification;
        m_dropShadow = m_saved.dropShadow;
        m_shadowColour = m_saved.shadowColour;
        m_shadowDx = m_saved.shadowDx;
        m_shadowDy = m_saved.shadowDy;
    }
}
