// How the font system's members that both editions compile reach a typeface and a label. This
// edition's typefaces are measured and drawn at the font system's scale (the chosen typeface's,
// or the one a requested pixel height gives); a label keeps the extent of its quads. Included by
// the font system's sources only.
#pragma once

#include "Source/Render/Objects/FontSystem.h"

inline float FontSystem::faceHeight(const Typeface* face) const { return face->getHeight(m_scale); }

inline void FontSystem::faceSize(const wchar_t* text, int count, float& width, float& height) const
{
    m_typeface->getPrintSize(width, height, m_scale, text, count);
}

inline float FontSystem::glyphLead(const Glyph& glyph) const { return glyph.screenXOffset * m_scale; }

inline float FontSystem::glyphAdvance(const Glyph& glyph) const { return glyph.screenAdvance * m_scale; }

inline void FontSystem::facePrint(float x, float y, const vector4& colour, const wchar_t* text, int count)
{
    m_typeface->print(x, y, colour, m_scale, text, count);
}

inline void FontSystem::faceCompile(CompiledText& out, float x, float y, const vector4& colour, const wchar_t* text,
                                    int count)
{
    m_typeface->compile(out, x, y, colour, m_scale, text, count);
}

inline void FontSystem::switchFace(Typeface* face)
{
    s_lastTypeface = m_typeface;
    m_typeface = face;
    m_scale = face->scale;
}

inline void FontSystem::makeCurrent(BitmapFont* font)
{
    // A font without typefaces (its file did not open or held none) is never selected.
    if (font == nullptr || !font->usable())
        return;
    m_font = font;
    m_typeface = font->getNormalTypeface();
    if (m_typeface != nullptr)
        m_scale = m_typeface->scale;
}

inline BitmapFont* FontSystem::openFont(const std::string& file)
{
    BitmapFont::settings.pixelHeight = m_pixelHeight;
    auto* font = new BitmapFont;
    font->load(file, m_screenWidth, m_screenHeight);
    return font;
}

inline void FontSystem::finishLabel(Label& label, const vector4& clip)
{
    label.text.dropShadow = m_dropShadow;
    label.UpdateTextRect();
    label.clip.Set(clip.x, clip.y, clip.z, clip.w);
}

// The typeface, scale and requested pixel height of a marked-up walk, put back at its end; a line
// is as high as that typeface at that scale.
struct FontSystem::FaceRestore {
    explicit FaceRestore(FontSystem& fonts)
        : m_fonts(fonts), m_typeface(fonts.m_typeface), m_scale(fonts.m_scale), m_pixelHeight(fonts.m_pixelHeight)
    {
    }
    ~FaceRestore()
    {
        m_fonts.m_typeface = m_typeface;
        m_fonts.m_scale = m_scale;
        m_fonts.m_pixelHeight = m_pixelHeight;
    }
    FaceRestore(const FaceRestore&) = delete;
    FaceRestore& operator=(const FaceRestore&) = delete;
    float lineHeight() const { return m_typeface->getHeight(m_scale); }

private:
    FontSystem& m_fonts;
    Typeface* m_typeface;
    float m_scale;
    int m_pixelHeight;
};
