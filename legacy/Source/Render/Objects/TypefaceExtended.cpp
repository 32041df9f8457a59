/*
 * Builds glyphs of a system font on demand: a character is measured, drawn into a byte image,
 * packed into a page with room or a new one, and recorded through the base class's storeGlyph.
 * SetSystemFont has to succeed first, because the renderer calls here pass the font number it
 * stores. Packers and pages run in parallel, so packer 2 hands out the rectangles of page 2.
 */
#include "Source/Render/Objects/TypefaceExtended.h"

#include <vector>

#include "Source/Render/Objects/FontGlyphRenderer.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"

TypefaceExtended::TypefaceExtended(float screenWidth, float screenHeight) : Typeface(screenWidth, screenHeight) {}

TypefaceExtended::~TypefaceExtended()
{
    // -1 means that no font was made, so there is nothing to give back.
    if (m_font != -1)
        FontGlyphRenderer::i()->DeleteFont(m_font);
}

bool TypefaceExtended::SetSystemFont(const char* face, unsigned int size, bool bold, bool italic, unsigned char charset)
{
    unsigned long ascent = 0, descent = 0;
    m_font = FontGlyphRenderer::i()->NewFont(face, size, bold, italic, charset, ascent, descent);
    return m_font != -1;
}

bool TypefaceExtended::queryLetterSize(wchar_t code, unsigned int& width, unsigned int& height) const
{
    unsigned long w = 0, h = 0;
    if (!FontGlyphRenderer::i()->QueryGlyphSize(m_font, code, w, h))
        return false;
    width = static_cast<unsigned int>(w);
    height = static_cast<unsigned int>(h);
    return true;
}

const Glyph* TypefaceExtended::buildGlyph(wchar_t code, unsigned int screenWidth, unsigned int screenHeight) const
{
    unsigned int w = 0, h = 0;
    if (!queryLetterSize(code, w, h))
        return nullptr;
    // Everything that can refuse the glyph is asked before a page is made for it: a glyph that
    // cannot be drawn must not leave an empty page behind.
    if (w > kPageSize || h > kPageSize || w > FontGlyphRenderer::kMaxGlyphWidth ||
        h > FontGlyphRenderer::kMaxGlyphHeight)
        return nullptr;
    // The extra byte keeps the buffer from being empty for a glyph without area, as data() of an
    // empty vector may be null.
    std::vector<unsigned char> image(size_t(w) * size_t(h) + 1u);
    if (!FontGlyphRenderer::i()->BuildGlyphImage(m_font, code, image.data()))
        return nullptr;

    unsigned long x = 0, y = 0;
    int pageIndex = -1;
    // The first page with room wins, and its packer sets x and y.
    for (size_t p = 0; p < m_packers.size() && pageIndex < 0; ++p)
        if (m_packers[p].AddRectangle(w, h, x, y))
            pageIndex = static_cast<int>(p);
    if (pageIndex < 0) {
        TextureRegistry* registry = TextureRegistry::instance();
        Texture* texture = registry->createBlank(registry->genTextureName(), texture2DTarget, true, "def");
        if (texture == nullptr)
            return nullptr;
        texture->setFilter(nearestFilter, nearestFilter);
        texture->setWrap(clampToEdgeWrap, clampToEdgeWrap, clampToEdgeWrap);
        texture->setData(alpha, 0, int(kPageSize), int(kPageSize), 0, nullptr);
        // addPage returns the new page count, so the index is one less: the third page returns 3
        // and has index 2. The packer must follow at once to keep both lists aligned.
        pageIndex = addPage(texture, {1, kPageSize, kPageSize, kPageSize * kPageSize}) - 1;
        m_packers.emplace_back(kPageSize, kPageSize);
        m_packers.back().AddRectangle(w, h, x, y);
    }
    Texture* texture = page(pageIndex);
    texture->bind();
    texture->setSubData(alpha, 0, int(x), int(y), 0, int(w), int(h), 0, image.data());

    Glyph g;
    // Where wchar_t is wider, U+1F600 leaves 0xF600 here, so the glyph is stored under the full
    // code below.
    g.code = static_cast<uint16_t>(code);
    g.page = pageIndex;
    g.x = static_cast<uint32_t>(x);
    g.y = static_cast<uint32_t>(y);
    g.width = w;
    g.height = h;
    const float pageSide = static_cast<float>(kPageSize);
    g.texLeft = static_cast<float>(x) / pageSide;
    g.texTop = static_cast<float>(y) / pageSide;
    g.texWidth = static_cast<float>(w) / pageSide;
    g.texHeight = static_cast<float>(h) / pageSide;
    // A glyph 16 texels wide on a screen of 1280 gets 0.0125; a zero screen size gives 0 instead
    // of a division by zero.
    g.screenWidth = screenWidth > 0 ? static_cast<float>(w) / static_cast<float>(screenWidth) : 0.0f;
    g.screenHeight = screenHeight > 0 ? static_cast<float>(h) / static_cast<float>(screenHeight) : 0.0f;
    g.screenAdvance = g.screenWidth;
    return storeGlyph(code, g);
}
