// The legacy edition's typefaces: one style of a font as glyph pages (textures) and a table of
// glyph records, printed at once through the renderer table or compiled into a CompiledText.
//
// Positions and sizes are screen units (1.0 is the whole reference width or height); the reference
// screen (ms_screenWidth, ms_screenHeight) is one pair for all typefaces, set by every constructor.
// A typeface owns its page textures (one reference each, given back when it goes). The glyph table
// is a cache: a typeface that builds glyphs (TypefaceExtended) fills it as characters are first
// asked for, measuring included, so it is kept mutable. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/CompiledText.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

class IFF;
class Texture;
struct rndTable;

// One glyph: its character, page and rectangle in texels, the six values and flag font files
// carry (zero for built glyphs), its texture rectangle and its size in screen units (the width is
// also the advance). The offsets in screen units are the reader's; printing does not use them.
struct Glyph {
    uint16_t code = 0;
    int32_t page = 0;
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float xOffset = 0.0f;
    uint32_t unused1 = 0;
    float advance = 0.0f;
    float yOffset = 0.0f;
    uint32_t unused2 = 0, unused3 = 0;
    uint8_t flags = 0;
    float texLeft = 0.0f, texTop = 0.0f, texWidth = 0.0f, texHeight = 0.0f;
    float screenWidth = 0.0f, screenHeight = 0.0f;
    float screenXOffset = 0.0f, screenYOffset = 0.0f;
    float screenAdvance = 0.0f;
};

class Typeface {
public:
    // The glyphs by character (the integer hash of the compatible map).
    using GlyphMap = stdext::MSVC2012::hash_map<wchar_t, Glyph>;

    // The attributes of the page image read last (the reader sizes glyphs of a missing page by it).
    struct PageAttr {
        uint32_t type = 0, width = 0, height = 0, size = 0;
    } lastPage;

    Typeface(float screenWidth, float screenHeight);
    virtual ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    // Reads the typeface's form (the reader stands at its chunks); true.
    bool load(IFF* iff);
    // Appends a page (its size that of the page image read last); the page count after it.
    int addTexture(Texture* texture) const { return addPage(texture, lastPage); }
    int addPage(Texture* texture, const PageAttr& attr) const;
    // Stores a copy under its character (replacing one) and raises the height to the glyph's.
    void addGlyph(const Glyph& glyph) const { storeGlyph(static_cast<wchar_t>(glyph.code), glyph); }
    // The same under a key of its own (a built glyph's character may not fit the record's 16 bits).
    const Glyph* storeGlyph(wchar_t key, const Glyph& glyph) const;
    // The glyph of the character, else the one buildGlyph gives, else that of '?', else null.
    const Glyph* getGlyph(wchar_t code);
    const Glyph* getGlyph(wchar_t code) const;
    float getHeight() const { return m_height; }
    // Up to `count` characters or the terminating 0; characters without a glyph add nothing.
    void getPrintSize(float& width, float& height, const wchar_t* text, int count) const;
    void print(rndTable* table, float x, float y, vector4 colour, const wchar_t* text, int count) const;
    void compile(CompiledText& out, float x, float y, vector4& colour, const wchar_t* text, int count) const;
    // Draws this typeface's part of a compiled text: a bind per page, a colour per run.
    void print(rndTable* table, CompiledText::Pages& pages) const;

    // A glyph the table lacks; the base builds none.
    virtual const Glyph* buildGlyph(wchar_t code, unsigned int screenWidth, unsigned int screenHeight) const;
    // A character's size in texels; the base knows none.
    virtual bool queryLetterSize(wchar_t code, unsigned int& width, unsigned int& height) const;

    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    Texture* page(int index) const;
    // A page's size in texels as its attributes gave it; false for a page the typeface lacks.
    bool pageSize(int index, uint32_t& width, uint32_t& height) const;
    size_t glyphCount() const { return m_glyphs.size(); }

    static float ms_screenWidth;
    static float ms_screenHeight;


private:
    std::string m_name;
    mutable std::vector<Texture*> m_pages;
    mutable std::vector<PageAttr> m_pageAttrs;
    mutable GlyphMap m_glyphs;
    mutable float m_height = 0.0f;
};
