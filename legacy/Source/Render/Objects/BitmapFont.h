// A legacy bitmap font: up to four typefaces (normal, bold, italic, underline) chosen from a TGF
// file for the screen's resolution class, or, for a style the file lacks (or a file that does not
// exist), rasterised from the system font its file name describes ("Verdana14RUSSIAN": face,
// point size, character set).
//
// The font owns its typefaces (the map holds every one it keeps; null entries record names looked
// up and missing). Between the ATTR chunk and the end of load a style slot may hold kDeclared, the
// file's word that it has that style. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Render/Objects/Typeface.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

class IFF;
class IFFChunk;
class TypefaceExtended;

class BitmapFont {
public:
    // The typefaces by name (the string hash of the compatible map).
    using TypefaceMap = stdext::MSVC2012::hash_map<std::string, Typeface*>;

    BitmapFont() = default;
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Reads the file for a window of that size; a file that does not open leaves the font
    // without typefaces (system-font ones are made on demand). True.
    bool load(const std::string& file, int screenWidth, int screenHeight);
    // The style's typeface for the resolution class or the next smaller class down to 640; null
    // when none (each name looked up is remembered, null when missing).
    Typeface* findBestTypeface(const char* style);
    // A system-font typeface from the file name, kept under its name; null when it cannot be made.
    TypefaceExtended* createExtended(bool bold, bool italic, bool underline);

    Typeface* getNormalTypeface();
    Typeface* getBoldTypeface();
    Typeface* getItalicTypeface();
    Typeface* getUnderlineTypeface();
    bool hasNormal() const { return m_normal != nullptr; }
    bool hasBold() const { return m_bold != nullptr; }
    bool hasItalic() const { return m_italic != nullptr; }
    bool hasUnderline() const { return m_underline != nullptr; }

    const std::string& getFilename() const { return m_filename; }
    const std::string& getFontname() const { return m_fontname; }
    void setFontname(const std::string& name) { m_fontname = name; }
    int32_t resolution() const { return m_resolution; }
    // Entries of the map, null ones included.
    size_t typefaceCount() const { return m_typefaces.size(); }

    // The largest standard width (640, 800, 1024, 1280, 1600, 1920, 2048) not above `width`; 640 below.
    static int32_t resolutionClass(int width);
    // The smaller of the width and four thirds of the height.
    static int effectiveWidth(int width, int height);
    // Face, size and character set of a system-font name: the size is the last run of digits, the
    // face what comes before it, the set what follows ("ANSI" when empty or unknown); without
    // digits the whole name is the face, size 12.
    struct SystemFont {
        std::string face;
        unsigned int size = 12;
        int charset = 0;
    };
    static SystemFont parseSystemFontName(const std::string& name);

    static int handleFONT(IFF* iff, IFFChunk* chunk, void* font, void* unused);
    static int handleFONT_NAME(IFF* iff, IFFChunk* chunk, void* font, void* unused);
    static int handleFONT_ATTR(IFF* iff, IFFChunk* chunk, void* font, void* unused);
    static int handleFONT_TYPE(IFF* iff, IFFChunk* chunk, void* font, void* unused);

private:
    static Typeface* const kDeclared;
    Typeface* styled(Typeface*& slot, bool bold, bool italic);
    // Stores under the typeface's name; an entry there before is dropped from the map, not destroyed.
    void keep(Typeface* typeface);

    TypefaceMap m_typefaces;
    std::string m_filename;
    std::string m_fontname;
    int32_t m_resolution = 640;
    Typeface* m_normal = nullptr;
    Typeface* m_bold = nullptr;
    Typeface* m_italic = nullptr;
    Typeface* m_underline = nullptr;
    // The first typeface the file gave: the normal one when none is named so.
    Typeface* m_firstRead = nullptr;
};
