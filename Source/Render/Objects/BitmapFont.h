// A bitmap font: the typefaces of one .tgf file, and for each style the typeface that best fits
// the font resolution or a requested pixel height, with the scale to draw it at.
//
// The search reads two settings of the font system, the font resolution and the requested pixel
// height (BitmapFont::settings; the font system keeps them up to date). The font owns its
// typefaces. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Render/Objects/Typeface.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

class ByteStream;
class IFF;
class IFFChunk;

class BitmapFont {
public:
    // What the best-typeface search is asked for.
    struct Settings {
        // The larger screen dimension, limited to four thirds of the smaller.
        int32_t resolution = 1024;
        // Above 0: draw at this pixel height; otherwise by the resolution.
        int32_t pixelHeight = -1;
    };
    static Settings settings;

    BitmapFont() = default;
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Reads the file; a file that does not open leaves the font without typefaces. True.
    bool load(const std::string& path, int width, int height);
    // Reads an opened file (named `path` in reports); true.
    bool read(ByteStream& stream, const std::string& path);
    // Style and nominal size from the name; replaces a typeface of an equal name.
    void addTypeface(Typeface* typeface);
    Typeface* findBestTypeface(TypeStyle style);
    Typeface* getNormalTypeface();
    Typeface* getBoldTypeface();
    Typeface* getItalicTypeface();
    Typeface* getUnderlineTypeface();
    bool hasBold() const { return m_bold != nullptr; }
    bool hasItalic() const { return m_italic != nullptr; }
    bool hasUnderline() const { return m_underline != nullptr; }
    // Whether the font has any typeface: one without is never selected or drawn.
    bool usable() const { return !m_typefaces.empty(); }
    size_t typefaceCount() const { return m_typefaces.size(); }
    Typeface* typeface(const std::string& name) const;

    const std::string& getFilename() const { return m_filename; }
    const std::string& getFontname() const { return m_fontname; }
    void setFontname(const std::string& name) { m_fontname = name; }
    int32_t resolution() const { return m_resolution; }

    // The chunk readers.
    static int handleFONT(IFF* iff, IFFChunk* chunk, void* user1, void* user2);
    static int handleFONT_NAME(IFF* iff, IFFChunk* chunk, void* user1, void* user2);
    static int handleFONT_ATTR(IFF* iff, IFFChunk* chunk, void* user1, void* user2);
    static int handleFONT_TYPE(IFF* iff, IFFChunk* chunk, void* user1, void* user2);

private:
    Typeface* getStyled(TypeStyle style, Typeface*& slot);

    stdext::MSVC2012::hash_map<std::string, Typeface*> m_typefaces;
    std::string m_filename;
    std::string m_fontname;
    int32_t m_resolution = 0;
    Typeface* m_normal = nullptr;
    Typeface* m_bold = nullptr;
    Typeface* m_italic = nullptr;
    Typeface* m_underline = nullptr;
    // The attribute flags while the file is read.
    bool m_boldFlag = false, m_italicFlag = false, m_underlineFlag = false;
};
