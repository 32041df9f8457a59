// This edition's choice of fonts: the font resolution of a screen size, a font by name and
// requested pixel height, and the saved settings.
#include "Source/Render/Objects/FontSystem.h"

#include <algorithm>

int FontSystem::setResolution(int width, int height)
{
    m_screenWidth = width;
    m_screenHeight = height;
    // The longer side, but at most 4/3 of the shorter one, so wide screens do not enlarge the
    // fonts: 1920 by 1080 gives min(1920, 1440) = 1440, and 1024 by 768 gives 1024. Turning the
    // screen changes nothing.
    m_resolution = std::min(std::max(width, height), std::min(width, height) * 4 / 3);
    BitmapFont::settings.resolution = m_resolution;
    return m_resolution;
}

bool FontSystem::setFont(const std::string& name, int pixelHeight)
{
    if (pixelHeight == m_pixelHeight && m_font != nullptr && m_font->getFontname() == name)
        return true;
    // Dropped before the lookup: if the name is not found, a new height leaves no font selected,
    // while the same height keeps the old one.
    if (pixelHeight != m_pixelHeight)
        m_font = nullptr;
    const auto found = m_fonts.find(name);
    if (found == m_fonts.end() || !found->second->usable())
        return false;
    m_font = found->second;
    m_pixelHeight = pixelHeight;
    BitmapFont::settings.pixelHeight = pixelHeight;
    m_typeface = m_font->getNormalTypeface();
    // Replaces whatever scale was in force with the typeface's own.
    if (m_typeface != nullptr)
        m_scale = m_typeface->scale;
    return true;
}

bool FontSystem::setFont(const char* name, int pixelHeight)
{
    // Null is looked up as an empty name.
    m_fontNameBuffer = name != nullptr ? name : "";
    return setFont(m_fontNameBuffer, pixelHeight);
}

// There is one slot: a second save overwrites the first. Restoring does not empty it, so it can be
// repeated, and does nothing before the first save.
void FontSystem::stateSaver(bool save)
{
    if (save) {
        m_saved.set = true;
        m_saved.font = m_font;
        m_saved.typeface = m_typeface;
        m_saved.scale = m_scale;
        m_saved.pixelHeight = m_pixelHeight;
        m_saved.colour = m_colour;
        m_saved.justification = m_justification;
        m_saved.dropShadow = m_dropShadow;
        m_saved.shadowColour = m_shadowColour;
        m_saved.shadowDx = m_shadowDx;
        m_saved.shadowDy = m_shadowDy;
    } else if (m_saved.set) {
        m_font = m_saved.font;
        m_typeface = m_saved.typeface;
        m_scale = m_saved.scale;
        m_pixelHeight = m_saved.pixelHeight;
        // The height is also held in the shared settings, which must agree with m_pixelHeight.
        BitmapFont::settings.pixelHeight = m_pixelHeight;
        m_colour = m_saved.colour;
        m_justification = m_saved.justification;
        m_dropShadow = m_saved.dropShadow;
        m_shadowColour = m_saved.shadowColour;
        m_shadowDx = m_saved.shadowDx;
        m_shadowDy = m_saved.shadowDy;
    }
}
