// Typefaces of bitmap fonts: one style of a font (normal, bold, italic, underline) drawn for one
// screen size, as glyph pages (textures) and a table of glyph metrics; text drawn at once through
// one shared vertex pool, or compiled into vertex arrays that are uploaded once and drawn again
// every frame.
//
// Positions and sizes are screen units: x 0 to 1 from the left, y 0 to 1 from the bottom, of the
// device size that was current when the typeface was made (Typeface::ms_screenWidth/Height, one
// pair for all typefaces: fonts are reloaded when it changes). A text position is the bottom of
// its line box; glyphs hang from the top of the box by their y offset.
//
// Ownership: a typeface owns its page textures (one reference each, given back when it goes) and
// its surface instance (made at its first draw); a compiled text owns its vertex arrays. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/gfxHeap.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

class IFF;
class Texture;
class Typeface;

enum TypeStyle : int32_t { TS_Normal = 0, TS_Bold = 1, TS_Italic = 2, TS_Underline = 3 };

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
    // Texture coordinates of the glyph's first column and row, and its size on the page.
    float texLeft = 0.0f, texTop = 0.0f, texWidth = 0.0f, texHeight = 0.0f;
    // Screen units.
    float screenWidth = 0.0f, screenHeight = 0.0f;
    float screenXOffset = 0.0f, screenYOffset = 0.0f;
    float screenAdvance = 0.0f;
};

// One typeface's quads on one page of a compiled text: 48-byte text vertices (position xyzw,
// colour rgba, uv, a second uv of 0), six indices a quad, and the vertex array made at the first
// draw.
struct TextVAO {
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    bool uploaded = false;
    dynHandle vao = kInvalidHandle;

    ~TextVAO();
    int vertexCount() const { return static_cast<int>(vertices.size() / kFloats); }
    static constexpr int kFloats = 12;
};

class CompiledText {
public:
    CompiledText() = default;
    ~CompiledText() { clear(); }
    CompiledText(const CompiledText&) = delete;
    CompiledText& operator=(const CompiledText&) = delete;

    // Created empty when missing.
    TextVAO* getVertices(Typeface* typeface, int page);
    void clear();
    void print();
    // Widens the four values by every vertex; the caller starts them at the extremes.
    void measure(float& minX, float& minY, float& maxX, float& maxY) const;
    // Before the first print only: uploaded arrays are not refreshed.
    void transform(float dx, float dy, float scale);

    bool empty() const { return m_faces.empty(); }
    const std::map<Typeface*, std::map<int, TextVAO*>>& faces() const { return m_faces; }

    bool dropShadow = false;

private:
    std::map<Typeface*, std::map<int, TextVAO*>> m_faces;
};

class Typeface {
public:
    Typeface(float screenWidth, float screenHeight);
    virtual ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    // Reads the typeface's form (the reader stands at its chunks); true.
    bool load(IFF* iff);
    int addTexture(Texture* texture);
    void addGlyph(const Glyph& glyph);
    // The glyph of the code, else the one buildGlyph supplies, else that of "?", else null.
    const Glyph* getGlyph(wchar_t code);
    const Glyph* getGlyph(wchar_t code) const;
    float getHeight(float scale) const { return m_lineHeight * scale; }
    // At most `count` characters, stopping at a zero character.
    void getPrintSize(float& width, float& height, float scale, const wchar_t* text, int count) const;
    void print(float x, float y, const vector4& colour, float scale, const wchar_t* text, int count);
    void compile(CompiledText& out, float x, float y, const vector4& colour, float scale, const wchar_t* text,
                 int count);
    // Draws one typeface's pages of a compiled text, uploading each page's array at its first draw.
    void print(std::map<int, TextVAO*>& pages);

    // A glyph the table lacks; this typeface has none to give.
    virtual const Glyph* buildGlyph(wchar_t code, unsigned screenWidth, unsigned screenHeight) const;

    // Style and nominal size from a name "<style>_<size>" (see BitmapFont::addTypeface).
    static void parseName(const std::string& name, TypeStyle& style, int32_t& nominalSize);

    TypeStyle style = TS_Normal;
    int32_t nominalSize = 0;
    float scale = 0.0f;
    uint32_t targetHeight = 0;

    float lineHeight() const { return m_lineHeight; }
    uint32_t pixelHeight() const { return m_pixelHeight; }
    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    Texture* page(int index) const;
    // A page's size in pixels as its attributes gave it; false for a page the typeface lacks.
    bool pageSize(int index, uint32_t& width, uint32_t& height) const;
    size_t glyphCount() const { return m_glyphs.size(); }
    dynHandle surfaceInstance() const { return m_instance; }

    static float ms_screenWidth;
    static float ms_screenHeight;

    // The attributes of the page read last: glyphs of pages that did not load take their size.
    struct PageAttr {
        uint32_t type = 0, width = 0, height = 0, size = 0;
    } lastPage;

private:
    // One quad: four vertices (left-bottom, right-bottom, right-top, left-top) of 12 floats.
    using Quad = float[4][TextVAO::kFloats];
    // Lays out the text as the drawing and compiling share it (snapping, first-glyph shift);
    // `emit` is called per glyph with its page and quad.
    // Binds the typeface's instance of the surface "ui_font", made on first use.
    bool bindSurface();
    template <class Emit>
    void layout(float x, float y, const vector4& colour, float scale, const wchar_t* text, int count, Emit emit);

    float m_lineHeight = 0.0f;
    uint32_t m_pixelHeight = 0;
    std::string m_name;
    dynHandle m_instance = kInvalidHandle;
    std::vector<Texture*> m_pages;
    std::vector<PageAttr> m_pageAttrs;
    stdext::MSVC2012::hash_map<wchar_t, Glyph> m_glyphs;
};
