#include "Source/Render/Objects/Typeface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Source/FileIO/IFF.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/PMXRead.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"

float Typeface::ms_screenWidth = 1024.0f;
float Typeface::ms_screenHeight = 768.0f;

namespace {

// Position, colour, first texture coordinate, second texture coordinate.
constexpr int kTextRaw = 209;
constexpr uint32_t kGlyphBytes = 47;
constexpr float kMaxPixelHeight = 65535.0f;

// The pool that drawing at once shares between all typefaces.
std::vector<float> gPoolVertices;
std::vector<uint16_t> gPoolIndices;

// The page in use. It becomes the surface instance's "glyphs" texture, so that each layer binds
// it (in place of the surface's placeholder) to the unit the glyph sampler reads.
dynHandle gPoolPage = kInvalidHandle;

void BindPage(dynHandle page)
{
    const dynHandle instance = gG3WS.currentSurfaceInstance;
    const namedData* current = GFX_surfInstanceFindValue(instance, GFX_identGenStr("glyphs", false));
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

void DrawTypefaceLayers(PrimitiveType kind, const float* vertices, int count, const uint16_t* indices, int indexCount)
{
    for (int next = GFX_surfInstanceNextLayer(0, 0); next != -1; next = GFX_surfInstanceNextLayer(next, 0))
        GFX_drawDynamicRaw(kind, vertices, count, indices, indexCount, kTextRaw);
}

void FlushPool()
{
    const int quads = static_cast<int>(gPoolVertices.size() / (4 * TextVAO::kFloats));
    if (quads == 0)
        return;
    gPoolIndices.clear();
    for (int q = 0; q < quads; ++q) {
        const auto base = static_cast<uint16_t>(4 * q);
        for (const int i : {0, 1, 2, 0, 2, 3})
            gPoolIndices.push_back(static_cast<uint16_t>(base + i));
    }
    DrawTypefaceLayers(PRIM_Triangles, gPoolVertices.data(), 4 * quads, gPoolIndices.data(),
               static_cast<int>(gPoolIndices.size()));
    gPoolVertices.clear();
}

// ---- reading ----

struct PageReading {
    Typeface* face = nullptr;
    Texture* texture = nullptr;
    bool appended = false;
};

int HandleIgnoredString(IFF*, IFFChunk* chunk, void*, void*)
{
    std::string text;
    return PMX::ReadString(chunk, text) ? 0 : 1;
}

int HandleTypeName(IFF*, IFFChunk* chunk, void* user, void*)
{
    std::string text;
    if (!PMX::ReadString(chunk, text))
        return 1;
    static_cast<Typeface*>(user)->setName(text);
    return 0;
}

int HandlePageAttr(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto& page = *static_cast<PageReading*>(user);
    Typeface::PageAttr attr;
    if (!PMX::ReadU32(chunk, attr.type) || !PMX::ReadU32(chunk, attr.width) || !PMX::ReadU32(chunk, attr.height) ||
        !PMX::ReadU32(chunk, attr.size))
        return 1;
    page.face->lastPage = attr;
    return 0;
}

// The page and its mip chain down to 1 x 1, each level the 2 x 2 box average of the one above,
// made here rather than by the device: a device without hardware (llvmpipe) would compile a blit
// program for every new format the first time it makes a chain, which slows the start-up.
bool UploadWithChain(Texture& texture, texFormat format, int bytesPerPixel, uint32_t width, uint32_t height,
                     const uint8_t* pixels)
{
    std::vector<std::vector<uint8_t>> levels;
    std::vector<int> widths{static_cast<int>(width)}, heights{static_cast<int>(height)};
    levels.emplace_back(pixels, pixels + size_t(width) * height * size_t(bytesPerPixel));
    uint64_t bytes = levels.back().size();
    while (widths.back() > 1 || heights.back() > 1) {
        const int w = widths.back(), h = heights.back();
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        const std::vector<uint8_t>& above = levels.back();
        std::vector<uint8_t> level(size_t(nw) * size_t(nh) * size_t(bytesPerPixel));
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < bytesPerPixel; ++c) {
                    const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                    auto at = [&](int px, int py) {
                        return above[(size_t(py) * size_t(w) + size_t(px)) * size_t(bytesPerPixel) + size_t(c)];
                    };
                    level[(size_t(y) * size_t(nw) + size_t(x)) * size_t(bytesPerPixel) + size_t(c)] =
                        static_cast<uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
                }
        bytes += level.size();
        levels.push_back(std::move(level));
        widths.push_back(nw);
        heights.push_back(nh);
    }
    if (!texture.setByteSize(static_cast<uint32_t>(std::min<uint64_t>(bytes, 0xFFFFFFFFu))))
        return false;
    std::vector<void*> data;
    for (auto& level : levels)
        data.push_back(level.data());
    texture.setMIPData(format, widths.data(), heights.data(), data.data(), static_cast<int>(data.size()));
    return true;
}

int HandlePageData(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto& page = *static_cast<PageReading*>(user);
    const Typeface::PageAttr& attr = page.face->lastPage;
    if (attr.type > 1 || attr.width == 0 || attr.height == 0)
        return 1;
    // The pixels must be all there: the attributes' size, and at least a whole page of them.
    const uint64_t needed = uint64_t(attr.width) * attr.height * (attr.type == 0 ? 4u : 1u);
    if (attr.size < needed || attr.size > PMX::BytesLeft(chunk) || needed > 0x7FFFFFFFu)
        return 1;
    std::vector<uint8_t> pixels(attr.size);
    if (!PMX::ReadBytes(chunk, pixels.data(), attr.size))
        return 1;
    const texFormat format = attr.type == 0 ? TF_RGBA8 : TF_Alpha8;
    if (!UploadWithChain(*page.texture, format, attr.type == 0 ? 4 : 1, attr.width, attr.height, pixels.data()))
        return 1;
    page.texture->setFilter(TFILT_Trilinear, TFILT_Linear);
    page.texture->setWrap(TWRAP_ClampEdge, TWRAP_ClampEdge, TWRAP_ClampEdge);
    page.face->addTexture(page.texture);
    page.appended = true;
    return 0;
}

int HandleImage(IFF* iff, IFFChunk*, void* user, void*)
{
    auto* face = static_cast<Typeface*>(user);
    TextureRegistry* registry = TextureRegistry::instance();
    Texture* texture = registry->createBlank(registry->genTextureName(), TEX_2D, true, "def");
    if (texture == nullptr)
        return 0;
    PageReading page;
    page.face = face;
    page.texture = texture;
    iff->addHandler(IFF_ID("NAME"), IFF_CHUNK, HandleIgnoredString, nullptr, nullptr, 0);
    iff->addHandler(IFF_ID("ATTR"), IFF_CHUNK, HandlePageAttr, &page, nullptr, 0);
    iff->addHandler(IFF_ID("DATA"), IFF_CHUNK, HandlePageData, &page, nullptr, 0);
    iff->parse();
    if (page.appended)
        return 0;
    // A page that did not load ends the typeface: glyphs after it would name the wrong pages.
    texture->release();
    return 1;
}

int HandleGlyph(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto* face = static_cast<Typeface*>(user);
    uint8_t raw[kGlyphBytes];
    if (!PMX::ReadBytes(chunk, raw, kGlyphBytes))
        return 1;
    Glyph g;
    g.code = PMX::LoadU16(raw);
    g.page = static_cast<int32_t>(PMX::LoadU32(raw + 2));
    g.x = PMX::LoadU32(raw + 6);
    g.y = PMX::LoadU32(raw + 10);
    g.width = PMX::LoadU32(raw + 14);
    g.height = PMX::LoadU32(raw + 18);
    g.xOffset = PMX::LoadF32(raw + 22);
    g.unused1 = PMX::LoadU32(raw + 26);
    g.advance = PMX::LoadF32(raw + 30);
    g.yOffset = PMX::LoadF32(raw + 34);
    g.unused2 = PMX::LoadU32(raw + 38);
    g.unused3 = PMX::LoadU32(raw + 42);
    g.flags = raw[46];
    // The size of the glyph's own page; for a page the typeface lacks, the page read last.
    uint32_t width = face->lastPage.width, height = face->lastPage.height;
    face->pageSize(g.page, width, height);
    const float pageWidth = static_cast<float>(width), pageHeight = static_cast<float>(height);
    // A page size of 0 (no page read at all) leaves the texture coordinates at 0 rather than
    // dividing by it.
    const float invW = pageWidth > 0.0f ? 1.0f / pageWidth : 0.0f;
    const float invH = pageHeight > 0.0f ? 1.0f / pageHeight : 0.0f;
    g.texLeft = static_cast<float>(g.x) * invW;
    g.texTop = static_cast<float>(g.y) * invH;
    g.texWidth = static_cast<float>(g.width) * invW;
    g.texHeight = static_cast<float>(g.height) * invH;
    g.screenWidth = static_cast<float>(g.width) / Typeface::ms_screenWidth;
    g.screenHeight = static_cast<float>(g.height) / Typeface::ms_screenHeight;
    g.screenXOffset = g.xOffset / Typeface::ms_screenWidth;
    g.screenYOffset = g.yOffset / Typeface::ms_screenHeight;
    g.screenAdvance = g.advance / Typeface::ms_screenWidth;
    face->addGlyph(g);
    return 0;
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
    TextVAO*& slot = m_faces[typeface][page];
    if (slot == nullptr)
        slot = new TextVAO;
    return slot;
}

void CompiledText::clear()
{
    for (auto& [face, pages] : m_faces)
        for (auto& [page, vao] : pages)
            delete vao;
    m_faces.clear();
}

void CompiledText::print()
{
    for (auto& [face, pages] : m_faces)
        face->print(pages);
}

void CompiledText::measure(float& minX, float& minY, float& maxX, float& maxY) const
{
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
                vao->vertices[v] = vao->vertices[v] * scale + dx;
                vao->vertices[v + 1] = vao->vertices[v + 1] * scale + dy;
            }
}

// ---- Typeface ----

Typeface::Typeface(float screenWidth, float screenHeight)
{
    ms_screenWidth = screenWidth;
    ms_screenHeight = screenHeight;
}

bool Typeface::bindSurface()
{
    // Made at the first draw: loading the surface compiles its program, which a font that is only
    // measured (or loaded at start-up long before any text shows) need not wait for.
    if (!m_instance.isValid())
        m_instance = GFX_surfInstanceCreate(GFX_surfLoad("ui_font", false));
    return GFX_surfInstanceBind(m_instance);
}

Typeface::~Typeface()
{
    if (m_instance.isValid())
        GFX_surfInstanceDestroy(&m_instance);
    for (Texture* texture : m_pages)
        texture->release();
}

bool Typeface::load(IFF* iff)
{
    iff->addHandler(IFF_ID("NAME"), IFF_CHUNK, HandleTypeName, this, nullptr, 0);
    iff->addHandler(IFF_ID("ATTR"), IFF_CHUNK, HandleIgnoredString, this, nullptr, 0);
    iff->addHandler(IFF_ID("IMAG"), IFF_FORM, HandleImage, this, nullptr, 0);
    iff->addHandler(IFF_ID("GLPH"), IFF_CHUNK, HandleGlyph, this, nullptr, 0);
    iff->parse();
    return true;
}

int Typeface::addTexture(Texture* texture)
{
    m_pages.push_back(texture);
    m_pageAttrs.push_back(lastPage);
    return static_cast<int>(m_pages.size());
}

bool Typeface::pageSize(int index, uint32_t& width, uint32_t& height) const
{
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
    m_glyphs[static_cast<wchar_t>(glyph.code)] = glyph;
    m_lineHeight = std::max(m_lineHeight, glyph.screenHeight + glyph.screenYOffset);
    // A damaged file's offsets may be anything: the pixel height stays a number it can hold.
    const float pixels = std::min(static_cast<float>(glyph.height) + glyph.yOffset, kMaxPixelHeight);
    if (pixels > static_cast<float>(m_pixelHeight))
        m_pixelHeight = static_cast<uint32_t>(pixels);
}

const Glyph* Typeface::buildGlyph(wchar_t, unsigned, unsigned) const { return nullptr; }

const Glyph* Typeface::getGlyph(wchar_t code) const
{
    auto found = m_glyphs.lower_bound(code);
    if (found != m_glyphs.end())
        return &found->second;
    if (const Glyph* built = buildGlyph(code, static_cast<unsigned>(ms_screenWidth), static_cast<unsigned>(ms_screenHeight)))
        return built;
    found = m_glyphs.lower_bound(L'?');
    return found != m_glyphs.end() ? &found->second : nullptr;
}

const Glyph* Typeface::getGlyph(wchar_t code) { return static_cast<const Typeface*>(this)->getGlyph(code); }

void Typeface::getPrintSize(float& width, float& height, float scale, const wchar_t* text, int count) const
{
    height = m_lineHeight * scale;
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
    x = std::floor(x * ms_screenWidth) / ms_screenWidth;
    y = std::floor(y * ms_screenHeight) / ms_screenHeight;
    float pen = x;
    bool first = true;
    for (int i = 0; text != nullptr && i < count && text[i] != 0; ++i) {
        const Glyph* g = getGlyph(text[i]);
        if (g == nullptr)
            continue;
        if (first) {
            pen -= g->screenXOffset * scale;
            first = false;
        }
        const float left = pen + g->screenXOffset * scale;
        const float right = left + g->screenWidth * scale;
        const float top = y + (m_lineHeight - g->screenYOffset) * scale;
        const float bottom = top - g->screenHeight * scale;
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
    bool bound = false;
    layout(x, y, colour, scale, text, count, [&](int pageIndex, const Quad& quad) {
        if (!bound || pageIndex != current) {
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
    FlushPool();
}

void Typeface::compile(CompiledText& out, float x, float y, const vector4& colour, float scale, const wchar_t* text,
                       int count)
{
    layout(x, y, colour, scale, text, count, [&](int pageIndex, const Quad& quad) {
        TextVAO* vao = out.getVertices(this, pageIndex);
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
    const std::string part = cut == std::string::npos ? name : name.substr(0, cut);
    nominalSize = cut == std::string::npos ? 0 : static_cast<int32_t>(std::atoi(name.c_str() + cut + 1));
    static const char* const kWords[4] = {"Normal", "Bold", "Italic", "Underline"};
    style = TS_Normal;
    for (int s = 0; s < 4; ++s) {
        const size_t length = part.size();
        if (length > std::strlen(kWords[s]))
            continue;
        bool match = true;
        for (size_t i = 0; i < length && match; ++i)
            match = std::tolower(static_cast<unsigned char>(part[i])) == std::tolower(static_cast<unsigned char>(kWords[s][i]));
        if (match)
            style = static_cast<TypeStyle>(s);
    }
}
