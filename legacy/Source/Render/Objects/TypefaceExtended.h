// A typeface rasterised from a system font: each character's glyph is drawn by FontGlyphRenderer
// the first time it is asked for and packed into 256 x 256 alpha pages, one RectanglePacker a page.
// The destructor deletes its font in the renderer. Game thread only.
#pragma once

#include <vector>

#include "Source/Render/Objects/RectanglePacker.h"
#include "Source/Render/Objects/Typeface.h"

class TypefaceExtended : public Typeface {
public:
    TypefaceExtended(float screenWidth, float screenHeight);
    ~TypefaceExtended() override;

    // Makes the font; false when the system has none of that face (the typeface then builds nothing).
    bool SetSystemFont(const char* face, unsigned int size, bool bold, bool italic, unsigned char charset);
    const Glyph* buildGlyph(wchar_t code, unsigned int screenWidth, unsigned int screenHeight) const override;
    bool queryLetterSize(wchar_t code, unsigned int& width, unsigned int& height) const override;

    int fontIndex() const { return m_font; }
    size_t packerCount() const { return m_packers.size(); }

    static constexpr unsigned int kPageSize = 256;

private:
    mutable std::vector<RectanglePacker> m_packers;
    int m_font = -1;
};
