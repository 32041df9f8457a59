// How the font system's members that both editions compile reach a typeface and a label in the
// legacy edition: typefaces have one size (no scale), measure a glyph by its width (printing puts
// it at the pen, without an offset) and draw through the core's renderer table; a typeface that
// builds its glyphs as they are first asked for grows taller as it does, so a line's height is
// read when the line ends. A label keeps its shadow flag beside its texts. A font without
// typefaces still becomes current: it builds them from the system font its name describes.
// Included by the font system's sources only.
#pragma once

#include "Source/Render/Objects/FontSystem.h"

inline float FontSystem::faceHeight(const Typeface* face) const { return face->getHeight(); }
inline void FontSystem::faceSize(const wchar_t* s, int n, float& w, float& h) const
{
    m_typeface->getPrintSize(w, h, s, n);
}
inline float FontSystem::glyphLead(const Glyph&) const { return 0.0f; }
inline float FontSystem::glyphAdvance(const Glyph& g) const { return g.screenWidth; }

inline void FontSystem::facePrint(float x, float y, const vector4& c, const wchar_t* s, int n)
{
    m_typeface->print(Core::m_gl, x, y, c, s, n);
}

// The legacy typeface takes the run's colour by reference.
inline void FontSystem::faceCompile(CompiledText& out, float x, float y, const vector4& c, const wchar_t* s, int n)
{
    vector4 run = c;
    m_typeface->compile(out, x, y, run, s, n);
}

inline void FontSystem::switchFace(Typeface* face) { s_lastTypeface = m_typeface, m_typeface = face; }

inline void FontSystem::makeCurrent(BitmapFont* font)
{
    m_font = font;
    m_typeface = font->getNormalTypeface();
    m_style = Normal;
}

inline BitmapFont* FontSystem::openFont(const std::string& file)
{
    auto* font = new BitmapFont;
    font->load(file, m_screenWidth, m_screenHeight);
    return font;
}

inline void FontSystem::finishLabel(Label& l, const vector4& clip)
{
    l.dropShadow = m_dropShadow;
    l.clip.Set(clip.x, clip.y, clip.z, clip.w);
}

// The typeface of a marked-up walk, put back at its end; its height now is a line's.
struct FontSystem::FaceRestore {
    explicit FaceRestore(FontSystem& f) : fonts(f), face(f.m_typeface) {}
    ~FaceRestore() { fonts.m_typeface = face; }
    float lineHeight() const { return face->getHeight(); }
    FontSystem& fonts;
    Typeface* const face;
};
