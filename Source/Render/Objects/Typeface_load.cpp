// The typeface's form: its name, page images and glyphs. Both editions read it with this body;
// how a page image becomes a texture is each edition's own (Typeface_pages.cpp).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/PMXRead.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/Typeface.h"
#include "Source/Render/Objects/TypefacePages.h"

namespace {

// A packed record: a 16-bit code, eleven 32-bit fields and one flag byte, 2 + 44 + 1. It is
// decoded by offset, as the Glyph struct has its own layout and extra fields.
constexpr uint32_t kGlyphBytes = 47;

// Shared by the handlers of one page image through their user pointer. The appended flag records
// whether the typeface has taken over the texture's reference.
struct FontPageReading {
    Typeface* face = nullptr;
    Texture* texture = nullptr;
    bool appended = false;
};

// Reads into a local first, so a short chunk leaves lastPage as it was. The values stored here are
// used by the pixel data, addTexture and the glyphs that follow.
int HandleFontPageAttr(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto& page = *static_cast<FontPageReading*>(user);
    Typeface::PageAttr attr;
    if (!PMX::ReadU32(chunk, attr.type) || !PMX::ReadU32(chunk, attr.width) || !PMX::ReadU32(chunk, attr.height) ||
        !PMX::ReadU32(chunk, attr.size))
        return 1;
    page.face->lastPage = attr;
    return 0;
}

// Depends on the attributes chunk having been read first, since it takes its type and size from
// lastPage; the initial zero width and height are refused.
int HandleFontPageData(IFF*, IFFChunk* chunk, void* user, void*)
{
    auto& page = *static_cast<FontPageReading*>(user);
    const Typeface::PageAttr& attr = page.face->lastPage;
    if (attr.type > 1 || attr.width == 0 || attr.height == 0)
        return 1;
    // The pixels must be all there: the attributes' size, and at least a whole page of them.
    const uint64_t needed = uint64_t(attr.width) * attr.height * (attr.type == 0 ? 4u : 1u);
    // A 256 by 128 page needs 131072 bytes as type 0 and 32768 as type 1. A larger stated size is
    // accepted, and all of it is read.
    if (attr.size < needed || attr.size > PMX::BytesLeft(chunk) || needed > 0x7FFFFFFFu)
        return 1;
    std::vector<uint8_t> pixels(attr.size);
    if (!PMX::ReadBytes(chunk, pixels.data(), attr.size))
        return 1;
    if (!TypefaceUploadPage(*page.texture, attr, pixels.data()))
        return 1;
    // Done after the upload succeeds, so a refused image does not take a page index. From here on
    // the typeface owns the reference, and the flag stops HandleFontImage from releasing it.
    page.face->addTexture(page.texture);
    page.appended = true;
    return 0;
}

int HandleFontImage(IFF* iff, IFFChunk*, void* user, void*)
{
    auto* face = static_cast<Typeface*>(user);
    Texture* texture = TypefaceCreatePage();
    if (texture == nullptr)
        return 0;
    // Lives on the stack while the handlers hold its address, so parse has to run before this
    // function returns.
    FontPageReading page;
    page.face = face;
    page.texture = texture;
    iff->addHandler(IFF_ID("NAME"), IFF_CHUNK, TypefaceSkipString, nullptr, nullptr, 0);
    iff->addHandler(IFF_ID("ATTR"), IFF_CHUNK, HandleFontPageAttr, &page, nullptr, 0);
    iff->addHandler(IFF_ID("DATA"), IFF_CHUNK, HandleFontPageData, &page, nullptr, 0);
    iff->parse();
    if (page.appended)
        return 0;
    // A page that did not load ends the typeface: glyphs after it would name the wrong pages.
    texture->release();
    return 1;
}

// Stores the name as read; style and nominal size are not derived from it here.
int HandleTypeName(IFF*, IFFChunk* chunk, void* user, void*)
{
    std::string text;
    if (!PMX::ReadString(chunk, text))
        return 1;
    static_cast<Typeface*>(user)->setName(text);
    return 0;
}

// Turns one record into a Glyph with texture and screen metrics. Page images have to come before
// the glyphs, because their pixel sizes are needed for the division. A short record adds nothing.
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
    // The result can be ignored: for a page the typeface lacks, width and height keep the lastPage
    // values set above.
    face->pageSize(g.page, width, height);
    const float pageWidth = static_cast<float>(width), pageHeight = static_cast<float>(height);
    // A page size of 0 (no page read at all) leaves the texture coordinates at 0 rather than
    // dividing by it.
    const float invW = pageWidth > 0.0f ? 1.0f / pageWidth : 0.0f;
    const float invH = pageHeight > 0.0f ? 1.0f / pageHeight : 0.0f;
    // Pixels become fractions of the page: x 64 on a page 256 wide gives 0.25.
    g.texLeft = static_cast<float>(g.x) * invW;
    g.texTop = static_cast<float>(g.y) * invH;
    g.texWidth = static_cast<float>(g.width) * invW;
    g.texHeight = static_cast<float>(g.height) * invH;
    // These use the screen size instead of the page size: a glyph 16 pixels wide on a 1024 screen
    // gets 0.015625. They are fixed at load, so a new screen size does not alter them.
    g.screenWidth = static_cast<float>(g.width) / Typeface::ms_screenWidth;
    g.screenHeight = static_cast<float>(g.height) / Typeface::ms_screenHeight;
    g.screenXOffset = g.xOffset / Typeface::ms_screenWidth;
    g.screenYOffset = g.yOffset / Typeface::ms_screenHeight;
    g.screenAdvance = g.advance / Typeface::ms_screenWidth;
    // Comes last because addGlyph copies the glyph and takes the line height from its screen
    // fields.
    face->addGlyph(g);
    return 0;
}

}  // namespace

// Serves both the page's name and the typeface's own attribute chunk. The string is still read in
// full, so that a short chunk is reported.
int TypefaceSkipString(IFF*, IFFChunk* chunk, void*, void*)
{
    std::string text;
    return PMX::ReadString(chunk, text) ? 0 : 1;
}

bool Typeface::load(IFF* iff)
{
    // The handlers receive this typeface as their user pointer and fill it while parse runs. The
    // result is true whatever the chunks held; pageCount and glyphCount tell what was loaded.
    iff->addHandler(IFF_ID("NAME"), IFF_CHUNK, HandleTypeName, this, nullptr, 0);
    iff->addHandler(IFF_ID("ATTR"), IFF_CHUNK, TypefaceSkipString, this, nullptr, 0);
    iff->addHandler(IFF_ID("IMAG"), IFF_FORM, HandleFontImage, this, nullptr, 0);
    iff->addHandler(IFF_ID("GLPH"), IFF_CHUNK, HandleGlyph, this, nullptr, 0);
    iff->parse();
    return true;
}

// The pointer normally leads into the typeface's own table, so callers must not free it. It is
// null when neither the code, buildGlyph nor the question mark yields a glyph, and the layout and
// measuring loops then skip the character.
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

// The cast selects the const overload; without it this function would call itself endlessly.
const Glyph* Typeface::getGlyph(wchar_t code) { return static_cast<const Typeface*>(this)->getGlyph(code); }
