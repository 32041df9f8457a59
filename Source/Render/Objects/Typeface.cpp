/*
 * Turns strings into textured quads, measures them and draws them. layout places a quad for each
 * glyph it finds and hands it to a callback: the immediate print gathers quads in a shared pool
 * and draws the pool at each page change, while compile appends them to a CompiledText, which
 * uploads each page's array once and redraws it later. Both ways of drawing bind the typeface's
 * surface instance first, then the page texture, then draw once per layer. Snapping and glyph
 * metrics use the static screen size, so a typeface is constructed, then loaded, then used.
 */
#include "Source/Render/Objects/Typeface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/Texture.h"

float Typeface::ms_screenWidth = 1024.0f;
float Typeface::ms_screenHeight = 768.0f;

namespace {

// Position, colour, first texture coordinate, second texture coordinate.
constexpr int kTextRaw = 209;
// Caps the float before it is converted to uint32_t in addGlyph, since converting a value outside
// the integer's range is undefined.
constexpr float kMaxPixelHeight = 65535.0f;

// The pool that drawing at once shares between all typefaces.
std::vector<float> gPoolVertices;
// Rebuilt from the vertex count at each flush; it is a global so that its storage is reused
// between draws.
std::vector<uint16_t> gPoolIndices;

// The page in use. It becomes the surface instance's "glyphs" texture, so that each layer binds
// it (in place of the surface's placeholder) to the unit the glyph sampler reads.
dynHandle gPoolPage = kInvalidHandle;

// Works on the surface instance that is current, so bindSurface must have succeeded before this is
// called.
void BindPage(dynHandle page)
{
    const dynHandle instance = gG3WS.currentSurfaceInstance;
    const namedData* current = GFX_surfInstanceFindValue(instance, GFX_identGenStr("glyphs", false));
    // Leaves the instance alone when its first handle is already this page, so consecutive draws
    // from one page do not set the data again.
    if (current != nullptr && current->type == DT_Texture && current->data != nullptr &&
        static_cast<const dynHandle*>(current->data)[0] == page)
        return;
    dynHandle handles[2] = {page, GFX_textureGetNamed(GFX_identGenStr("default_white", false))};
    namedData value;
    value.identifier = GFX_identGenStr("glyphs", false);
    value.size = sizeof(handles);
    value.type = DT_Texture;
    value.data = handles;
    std::vector<namedData*> values{&value};
    GFX_surfInstanceSetData(instance, &values);
}

// Submits the same geometry once for each layer of the bound instance; a layer number of -1 ends
// the walk.
void DrawTypefaceLayers(PrimitiveType kind, const float* vertices, int count, const uint16_t* indices, int indexCount)
{
    for (int next = GFX_surfInstanceNextLayer(0, 0); next != -1; next = GFX_surfInstanceNextLayer(next, 0))
        GFX_drawDynamicRaw(kind, vertices, count, indices, indexCount, kTextRaw);
}

void FlushPool()
{
    // A quad is 4 vertices of 12 floats, 48 in all: 96 floats in the pool make 2 quads and 12
    // indices.
    const int quads = static_cast<int>(gPoolVertices.size() / (4 * TextVAO::kFloats));
    if (quads == 0)
        return;
    gPoolIndices.clear();
    for (int q = 0; q < quads; ++q) {
        // The cast loses nothing as long as print keeps the pool to 16384 quads: the last one has
        // base 65532 and its highest index is 65535.
        const auto base = static_cast<uint16_t>(4 * q);
        for (const int i : {0, 1, 2, 0, 2, 3})
            gPoolIndices.push_back(static_cast<uint16_t>(base + i));
    }
    DrawTypefaceLayers(PRIM_Triangles, gPoolVertices.data(), 4 * quads, gPoolIndices.data(),
               static_cast<int>(gPoolIndices.size()));
    // Emptying the pool here lets print go straight on with the next page's quads. The vector
    // keeps its capacity, so later text seldom allocates.
    gPoolVertices.clear();
}

}  // namespace

// ---- TextVAO and CompiledText ----

TextVAO::~TextVAO()
{
    if (vao.isValid())
        GFX_vaoHandleDestroy(&vao);
}

TextVAO* CompiledText::getVertices(Typeface* typeface, int page)
{
    // The map lookups insert a null pointer for a new typeface or page, and the reference lets the
    // new array be stored in that same slot.
    TextVAO*& slot = m_faces[typeface][page];
    if (slot == nullptr)
        slot = new TextVAO;
    return slot;
}

void CompiledText::clear()
{
    // The arrays are owned and deleted here; the typefaces are plain keys, not owned and not
    // dereferenced.
    for (auto& [face, pages] : m_faces)
        for (auto& [page, vao] : pages)
            delete vao;
    m_faces.clear();
}

void CompiledText::print()
{
    // Calls through the stored typeface pointers, so each typeface must outlive the compiled texts
    // that use it, or at least their last print.
    for (auto& [face, pages] : m_faces)
        face->print(pages);
}

void CompiledText::measure(float& minX, float& minY, float& maxX, float& maxY) const
{
    // Floats 0 and 1 of each vertex are x and y. A text without vertices leaves the caller's four
    // values as they were.
    for (const auto& [face, pages] : m_faces)
        for (const auto& [page, vao] : pages)
            for (size_t v = 0; v + TextVAO::kFloats <= vao->vertices.size(); v += TextVAO::kFloats) {
                minX = std::min(minX, vao->vertices[v]);
                maxX = std::max(maxX, vao->vertices[v]);
                minY = std::min(minY, vao->vertices[v + 1]);
                maxY = std::max(maxY, vao->vertices[v + 1]);
            }
}

void CompiledText::transform(float dx, float dy, float scale)
{
    for (auto& [face, pages] : m_faces)
        for (auto& [page, vao] : pages)
            for (size_t v = 0; v + TextVAO::kFloats <= vao->vertices.size(); v += TextVAO::kFloats) {
                // Scales about the screen origin and then moves: x 0.5 with scale 2 and dx 0.1
                // becomes 1.1. Colours and texture coordinates stay as they are.
                vao->vertices[v] = vao->vertices[v] * scale + dx;
                vao->vertices[v + 1] = vao->vertices[v + 1] * scale + dy;
            }
}

// ---- Typeface ----

Typeface::Typeface(float screenWidth, float screenHeight)
{
    // Replaces the size for every typeface, not just this one. It has to be set before load, which
    // divides the glyph metrics by it.
    ms_screenWidth = screenWidth;
    ms_screenHeight = screenHeight;
}

bool Typeface::bindSurface()
{
    // Made at the first draw: loading the surface compiles its program, which a font that is only
    // measured (or loaded at start-up long before any text shows) need not wait for.
    if (!m_instance.isValid())
        m_instance = GFX_surfInstanceCreate(GFX_surfLoad("ui_font", false));
    // While the handle is still invalid, each later draw tries to create the instance again. A
    // false result makes the callers draw nothing.
    return GFX_surfInstanceBind(m_instance);
}

Typeface::~Typeface()
{
    if (m_instance.isValid())
        GFX_surfInstanceDestroy(&m_instance);
    for (Texture* texture : m_pages)
        texture->release();
}

int Typeface::addTexture(Texture* texture)
{
    // Takes over the caller's reference, which the destructor releases. The page's attributes must
    // already be in lastPage, because both vectors grow together and pageSize relies on them
    // sharing an index. The result is the new page count, one more than the new page's index.
    m_pages.push_back(texture);
    m_pageAttrs.push_back(lastPage);
    return static_cast<int>(m_pages.size());
}

bool Typeface::pageSize(int index, uint32_t& width, uint32_t& height) const
{
    // On failure the outputs are left untouched, so a caller can fill them with fallback values
    // beforehand.
    if (index < 0 || index >= static_cast<int>(m_pageAttrs.size()))
        return false;
    width = m_pageAttrs[static_cast<size_t>(index)].width;
    height = m_pageAttrs[static_cast<size_t>(index)].height;
    return true;
}

Texture* Typeface::page(int index) const
{
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(index)] : nullptr;
}

void Typeface::addGlyph(const Glyph& glyph)
{
    // A repeated code replaces the earlier glyph, but the line height and pixel height keep the
    // largest values seen.
    m_glyphs[static_cast<wchar_t>(glyph.code)] = glyph;
    // The lowest reach of any glyph below the top of the line box, which layout uses to hang
    // glyphs so that the deepest one ends at the text position.
    m_lineHeight = std::max(m_lineHeight, glyph.screenHeight + glyph.screenYOffset);
    // A damaged file's offsets may be anything: the pixel height stays a number it can hold.
    const float pixels = std::min(static_cast<float>(glyph.height) + glyph.yOffset, kMaxPixelHeight);
    // The fraction is dropped: height 20 with offset 3.5 gives 23. A NaN or negative sum fails the
    // comparison and changes nothing.
    if (pixels > static_cast<float>(m_pixelHeight))
        m_pixelHeight = static_cast<uint32_t>(pixels);
}

const Glyph* Typeface::buildGlyph(wchar_t, unsigned, unsigned) const { return nullptr; }

void Typeface::getPrintSize(float& width, float& height, float scale, const wchar_t* text, int count) const
{
    height = m_lineHeight * scale;
    // The extent starts at the pen's origin and grows both ways. At scale 1, a single glyph of
    // width 0.02 measures 0.03 with offset 0.01, since the gap counts, and 0.02 with offset -0.01.
    // The last glyph's advance is not part of the width.
    float pen = 0.0f, left = 0.0f, right = 0.0f;
    for (int i = 0; text != nullptr && i < count && text[i] != 0; ++i) {
        const Glyph* g = getGlyph(text[i]);
        if (g == nullptr)
            continue;
        const float l = pen + g->screenXOffset * scale;
        left = std::min(left, l);
        right = std::max(right, l + g->screenWidth * scale);
        pen += g->screenAdvance * scale;
    }
    width = right - left;
}

template <class Emit>
void Typeface::layout(float x, float y, const vector4& colour, float scale, const wchar_t* text, int count, Emit emit)
{
    // Snaps the start to a whole pixel so that texels line up with the screen: at width 1024, x
    // 0.3 is pixel 307.2 and becomes 307/1024. Later pen positions are not snapped.
    x = std::floor(x * ms_screenWidth) / ms_screenWidth;
    y = std::floor(y * ms_screenHeight) / ms_screenHeight;
    float pen = x;
    bool first = true;
    for (int i = 0; text != nullptr && i < count && text[i] != 0; ++i) {
        const Glyph* g = getGlyph(text[i]);
        if (g == nullptr)
            continue;
        // Cancels the first drawn glyph's offset so that its left edge falls exactly on x.
        // Characters without a glyph are passed over and do not use this up.
        if (first) {
            pen -= g->screenXOffset * scale;
            first = false;
        }
        const float left = pen + g->screenXOffset * scale;
        const float right = left + g->screenWidth * scale;
        // With line height 0.04, a glyph of offset 0.01 and height 0.03 has its top at y + 0.03
        // and its bottom at y, at scale 1.
        const float top = y + (m_lineHeight - g->screenYOffset) * scale;
        const float bottom = top - g->screenHeight * scale;
        // Texture rows run downwards while screen y runs upwards, so the bottom corners take
        // texTop + texHeight.
        const float corners[4][4] = {{left, bottom, g->texLeft, g->texTop + g->texHeight},
                                     {right, bottom, g->texLeft + g->texWidth, g->texTop + g->texHeight},
                                     {right, top, g->texLeft + g->texWidth, g->texTop},
                                     {left, top, g->texLeft, g->texTop}};
        Quad quad;
        for (int v = 0; v < 4; ++v) {
            const float vertex[TextVAO::kFloats] = {corners[v][0], corners[v][1], 0.0f,     1.0f,
                                                    colour.x,      colour.y,      colour.z, colour.w,
                                                    corners[v][2], corners[v][3], 0.0f,     0.0f};
            std::memcpy(quad[v], vertex, sizeof(vertex));
        }
        emit(g->page, quad);
        pen += g->screenAdvance * scale;
    }
}

void Typeface::print(float x, float y, const vector4& colour, float scale, const wchar_t* text, int count)
{
    if (!bindSurface())
        return;
    gPoolVertices.clear();
    int current = -1;
    // Needed besides current because a glyph may itself name page -1; without it such a first
    // glyph would look like no change of page.
    bool bound = false;
    layout(x, y, colour, scale, text, count, [&](int pageIndex, const Quad& quad) {
        if (!bound || pageIndex != current) {
            // The waiting quads belong to the previous page and must be drawn before another
            // texture is bound.
            FlushPool();
            current = pageIndex;
            const Texture* texture = page(pageIndex);
            bound = true;
            gPoolPage = texture != nullptr ? texture->getHandle() : kInvalidHandle;
            BindPage(gPoolPage);
        }
        // A glyph of a page the typeface does not have has nothing to show.
        if (page(pageIndex) == nullptr)
            return;
        // The pool's 16-bit indices address at most 16384 quads: draw what it holds first.
        if (gPoolVertices.size() >= size_t(16384) * 4 * TextVAO::kFloats)
            FlushPool();
        gPoolVertices.insert(gPoolVertices.end(), &quad[0][0], &quad[0][0] + 4 * TextVAO::kFloats);
    });
    // Draws the last page's quads, which no page change has flushed.
    FlushPool();
}

void Typeface::compile(CompiledText& out, float x, float y, const vector4& colour, float scale, const wchar_t* text,
                       int count)
{
    layout(x, y, colour, scale, text, count, [&](int pageIndex, const Quad& quad) {
        TextVAO* vao = out.getVertices(this, pageIndex);
        // Taken before anything is appended, as the new quad's indices start here. At n = 65532
        // the last quad still fits, with indices up to 65535.
        const int n = vao->vertexCount();
        // 16-bit indices: a page's array holds at most 16384 glyphs; later ones are left out.
        if (n + 4 > 65536)
            return;
        for (const int i : {0, 1, 2, 0, 2, 3})
            vao->indices.push_back(static_cast<uint16_t>(n + i));
        vao->vertices.insert(vao->vertices.end(), &quad[0][0], &quad[0][0] + 4 * TextVAO::kFloats);
    });
}

void Typeface::print(std::map<int, TextVAO*>& pages)
{
    if (pages.empty() || !bindSurface())
        return;
    for (auto& [pageIndex, vao] : pages) {
        const Texture* texture = page(pageIndex);
        if (texture == nullptr || vao->vertices.empty())
            continue;
        // Uploads once, so text compiled into this array after its first print would not show. The
        // vertices are kept in memory, and measure still works afterwards.
        if (!vao->uploaded) {
            vao->vao = GFX_vaoHandleFromRaw(vao->vertices.data(), vao->vertexCount(), vao->indices.data(),
                                            static_cast<int>(vao->indices.size()), kTextRaw);
            vao->uploaded = true;
        }
        BindPage(texture->getHandle());
        for (int next = GFX_surfInstanceNextLayer(0, 0); next != -1; next = GFX_surfInstanceNextLayer(next, 0))
            GFX_drawVAO(PRIM_Triangles, vao->vao);
    }
}

void Typeface::parseName(const std::string& name, TypeStyle& style, int32_t& nominalSize)
{
    // Without an underscore the whole name is the style part and the size is 0.
    const size_t cut = name.rfind('_');
    // The last underscore splits the name, so the style part may contain others. "Ital_18" gives
    // Italic and 18; text after the underscore that is not a number gives 0.
    const std::string part = cut == std::string::npos ? name : name.substr(0, cut);
    nominalSize = cut == std::string::npos ? 0 : static_cast<int32_t>(std::atoi(name.c_str() + cut + 1));
    static const char* const kWords[4] = {"Normal", "Bold", "Italic", "Underline"};
    style = TS_Normal;
    for (int s = 0; s < 4; ++s) {
        const size_t length = part.size();
        // The part has to be a prefix of a style word, ignoring case, so anything longer than the
        // word cannot match. A part that fits no word leaves the style Normal.
        if (length > std::strlen(kWords[s]))
            continue;
        bool match = true;
        for (size_t i = 0; i < length && match; ++i)
            match = std::tolower(static_cast<unsigned char>(part[i])) == std::tolower(static_cast<unsigned char>(kWords[s][i]));
        if (match)
            style = static_cast<TypeStyle>(s);
    }
}
