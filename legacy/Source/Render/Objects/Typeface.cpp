/*
 * Lays out text as textured quads, one per glyph, either drawn at once or stored for later. Both
 * ways snap the starting pen to a pixel, look up each glyph, append its quad and advance by its
 * width. Printing at once flushes its shared vertex pool whenever the glyph page changes, while
 * compile sorts quads into runs by page and colour that the second print draws. Pages and their
 * attributes sit in parallel lists under one index.
 */
#include "Source/Render/Objects/Typeface.h"

#include <algorithm>
#include <cmath>

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Texture.h"

// Shared by all typefaces: each construction replaces both values, and the newest ones decide the
// snapping.
float Typeface::ms_screenWidth = 1024.0f;
float Typeface::ms_screenHeight = 768.0f;

namespace {

// The renderer takes at most 2047 vertices a call (its index pool): 511 quads is the most a batch
// may hold, so a longer run is drawn in several.
constexpr size_t kBatchQuads = 511;
constexpr unsigned int kQuadFormat = kVertexPosition2 | kVertexUV0;

// The vertex pool that printing at once shares between all typefaces.
std::vector<FatVertex>& GlyphQuadPool()
{
    static std::vector<FatVertex> pool;
    return pool;
}

void DrawGlyphQuads(rndTable* table, const FatVertex* vertices, size_t count)
{
    // 600 quads are 2400 vertices, drawn as 2044 and then 356. An empty run makes no call at all.
    for (size_t done = 0; done < count; done += 4 * kBatchQuads) {
        const size_t n = std::min(count - done, 4 * kBatchQuads);
        table->renderPrimitive(quadPrim, static_cast<int>(n), vertices + done, kQuadFormat);
    }
}

FatVertex GlyphCorner(float x, float y, float s, float t)
{
    FatVertex v{};
    v.values[kFatPosition + 0] = x;
    v.values[kFatPosition + 1] = y;
    v.values[kFatPosition + 2] = 0.0f;
    v.values[kFatPosition + 3] = 1.0f;
    v.values[kFatUV + 0] = s;
    v.values[kFatUV + 1] = t;
    return v;
}

// The glyph's quad at the pen: bottom-left first, texture rows turned so the page's top is up.
void AppendGlyphQuad(std::vector<FatVertex>& out, const Glyph& g, float x, float y)
{
    out.push_back(GlyphCorner(x, y, g.texLeft, g.texTop + g.texHeight));
    out.push_back(GlyphCorner(x + g.screenWidth, y, g.texLeft + g.texWidth, g.texTop + g.texHeight));
    out.push_back(GlyphCorner(x + g.screenWidth, y + g.screenHeight, g.texLeft + g.texWidth, g.texTop));
    out.push_back(GlyphCorner(x, y + g.screenHeight, g.texLeft, g.texTop));
}

// Positions are fractions of the screen: 0.5004 at width 1024 is 512.4 pixels, floored to 512,
// which gives 0.5.
float SnapToPixel(float value, float size) { return std::floor(value * size) / size; }

}  // namespace

Typeface::Typeface(float screenWidth, float screenHeight)
{
    ms_screenWidth = screenWidth;
    ms_screenHeight = screenHeight;
}

Typeface::~Typeface()
{
    // Gives back one reference for each page added, so whoever adds a page hands over a reference
    // with it.
    for (Texture* texture : m_pages)
        texture->release();
}

int Typeface::addPage(Texture* texture, const PageAttr& attr) const
{
    m_pages.push_back(texture);
    m_pageAttrs.push_back(attr);
    // This is the page count after the add, so the first page returns 1, whereas page() and
    // pageSize() count from 0.
    return static_cast<int>(m_pages.size());
}

const Glyph* Typeface::storeGlyph(wchar_t key, const Glyph& glyph) const
{
    Glyph& stored = m_glyphs[key];
    stored = glyph;
    // Only ever grows: storing a shorter glyph over a taller one leaves the height as it was.
    m_height = std::max(m_height, glyph.screenHeight);
    return &stored;
}

Texture* Typeface::page(int index) const
{
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(index)] : nullptr;
}

bool Typeface::pageSize(int index, uint32_t& width, uint32_t& height) const
{
    if (index < 0 || index >= static_cast<int>(m_pageAttrs.size()))
        return false;
    width = m_pageAttrs[static_cast<size_t>(index)].width;
    height = m_pageAttrs[static_cast<size_t>(index)].height;
    return true;
}

const Glyph* Typeface::buildGlyph(wchar_t, unsigned int, unsigned int) const { return nullptr; }

bool Typeface::queryLetterSize(wchar_t, unsigned int&, unsigned int&) const { return false; }

void Typeface::getPrintSize(float& width, float& height, const wchar_t* text, int count) const
{
    width = 0.0f;
    for (int i = 0; text != nullptr && i < count && text[i] != 0; ++i)
        if (const Glyph* g = getGlyph(text[i]))
            width += g->screenWidth;
    // The tallest glyph stored so far, not the tallest in this text. It is read after the loop, so
    // a glyph stored during the lookups counts, and an empty text still has this height.
    height = m_height;
}

void Typeface::print(rndTable* table, float x, float y, vector4 colour, const wchar_t* text, int count) const
{
    if (table == nullptr)
        return;
    // Only the start is snapped; the pen then moves by unrounded glyph widths.
    x = SnapToPixel(x, ms_screenWidth);
    y = SnapToPixel(y, ms_screenHeight);
    const vector4 saved = table->getVertexColour();
    table->setVertexColour(colour);
    table->setTextureUnit(0);
    std::vector<FatVertex>& pool = GlyphQuadPool();
    pool.clear();
    int current = -1;
    for (int i = 0; text != nullptr && i < count && text[i] != 0; ++i) {
        const Glyph* g = getGlyph(text[i]);
        if (g == nullptr)
            continue;
        if (g->page != current) {
            // The waiting quads belong to the page bound until now, so they must be drawn before
            // the next one is bound. For pages 0, 0, 1 this draws nothing, then two quads, and the
            // draw after the loop brings the third.
            DrawGlyphQuads(table, pool.data(), pool.size());
            pool.clear();
            current = g->page;
            if (Texture* texture = page(current))
                texture->bind(0);
        }
        AppendGlyphQuad(pool, *g, x, y);
        x += g->screenWidth;
    }
    DrawGlyphQuads(table, pool.data(), pool.size());
    pool.clear();
    // Only the vertex colour is put back; unit 0 stays selected with the last page bound.
    table->setVertexColour(saved);
}

void Typeface::compile(CompiledText& out, float x, float y, vector4& colour, const wchar_t* text, int count) const
{
    if (count < 1 || text == nullptr || text[0] == 0)
        return;
    x = SnapToPixel(x, ms_screenWidth);
    y = SnapToPixel(y, ms_screenHeight);
    std::vector<FatVertex>* run = nullptr;
    int current = -1;
    for (int i = 0; i < count && text[i] != 0; ++i) {
        const Glyph* g = getGlyph(text[i]);
        if (g == nullptr)
            continue;
        // The run is fetched again only when the page changes, since the colour is the same for
        // the whole call. A character without a glyph adds no quad and does not move the pen.
        if (run == nullptr || g->page != current) {
            current = g->page;
            run = &out.getVertices(const_cast<Typeface*>(this), current, colour);
        }
        AppendGlyphQuad(*run, *g, x, y);
        x += g->screenWidth;
    }
}

void Typeface::print(rndTable* table, CompiledText::Pages& pages) const
{
    if (table == nullptr)
        return;
    const vector4 saved = table->getVertexColour();
    table->setTextureUnit(0);
    // Each page is bound once for all its colours, so quads are drawn page by page and not in the
    // order of the text.
    for (auto& [pageIndex, runs] : pages) {
        if (Texture* texture = page(pageIndex))
            texture->bind(0);
        for (auto& [colour, vertices] : runs) {
            table->setVertexColour(colour);
            DrawGlyphQuads(table, vertices.data(), vertices.size());
            table->setVertexColour(saved);
        }
    }
}
