#include "tools/tgftool/TGFWriter.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "tools/pmxtool/PMXWriter.h"

namespace TGFWrite {

using PMXWrite::ChunkWriter;
using PMXWrite::Id;

std::vector<uint8_t> GlyphPayload(const Glyph& glyph)
{
    ChunkWriter w;
    w.u16(glyph.code);
    w.i32(glyph.page);
    w.u32(glyph.x);
    w.u32(glyph.y);
    w.u32(glyph.width);
    w.u32(glyph.height);
    w.f32(glyph.xOffset);
    w.u32(0);
    w.f32(glyph.advance);
    w.f32(glyph.yOffset);
    w.u32(0);
    w.u32(0);
    const uint8_t flags = 0;
    w.bytes(&flags, 1);
    return w.finish();
}

std::vector<uint8_t> Write(const Font& font)
{
    ChunkWriter w;
    w.beginForm(Id("FONT"));
    w.beginChunk(Id("NAME"));
    w.string(font.name);
    w.end();
    w.beginChunk(Id("ATTR"));
    w.u16(font.number);
    const uint8_t flags[3] = {uint8_t(font.bold), uint8_t(font.italic), uint8_t(font.underline)};
    w.bytes(flags, 3);
    w.end();
    for (const Face& face : font.faces) {
        w.beginForm(Id("TYPE"));
        w.beginChunk(Id("NAME"));
        w.string(face.name);
        w.end();
        w.beginChunk(Id("ATTR"));
        w.string("tgftool");
        w.end();
        for (size_t p = 0; p < face.pages.size(); ++p) {
            const Page& page = face.pages[p];
            w.beginForm(Id("IMAG"));
            w.beginChunk(Id("NAME"));
            w.string(face.name + "_page" + std::to_string(p));
            w.end();
            w.beginChunk(Id("ATTR"));
            w.u32(page.type);
            w.u32(page.width);
            w.u32(page.height);
            w.u32(page.declaredSize < 0 ? static_cast<uint32_t>(page.pixels.size())
                                        : static_cast<uint32_t>(page.declaredSize));
            w.end();
            w.beginChunk(Id("DATA"));
            w.bytes(page.pixels.data(), page.pixels.size());
            w.end();
            w.end();
        }
        for (const Glyph& glyph : face.glyphs) {
            w.beginChunk(Id("GLPH"));
            const std::vector<uint8_t> payload = GlyphPayload(glyph);
            w.bytes(payload.data(), payload.size());
            w.end();
        }
        w.end();
    }
    w.end();
    return w.finish();
}

std::vector<uint16_t> Latin1Codes()
{
    std::vector<uint16_t> codes;
    for (uint16_t c = 32; c <= 126; ++c)
        codes.push_back(c);
    for (uint16_t c = 160; c <= 255; ++c)
        codes.push_back(c);
    return codes;
}

namespace {

struct Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library()
    {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

}  // namespace

Face Rasterise(const std::string& fontFile, const std::string& faceName, unsigned pixels,
               const std::vector<uint16_t>& codes, unsigned pageSize, std::string* error, bool cells)
{
    Face out;
    Library ft;
    auto fail = [&](const std::string& why) {
        if (error != nullptr)
            *error = fontFile + ": " + why;
        return Face{};
    };
    if (FT_Init_FreeType(&ft.library) != 0)
        return fail("FreeType did not start");
    if (FT_New_Face(ft.library, fontFile.c_str(), 0, &ft.face) != 0)
        return fail("not a font file FreeType reads");
    if (FT_Set_Pixel_Sizes(ft.face, 0, pixels) != 0)
        return fail("no size of " + std::to_string(pixels) + " pixels");
    out.name = faceName;
    const int ascender = static_cast<int>((ft.face->size->metrics.ascender + 63) >> 6);
    const int descender = static_cast<int>((-ft.face->size->metrics.descender + 63) >> 6);
    const unsigned lineHeight = static_cast<unsigned>(std::max(1, ascender + descender));

    // Shelf packing: glyphs left to right in rows as tall as the row's tallest glyph, one pixel
    // apart so that linear filtering does not bleed a neighbour in.
    unsigned penX = 1, penY = 1, rowHeight = 0;
    // A full page keeps its size; the last is cut below its last row of glyphs.
    auto trimLast = [&] {
        Page& page = out.pages.back();
        page.height = std::min(pageSize, penY + rowHeight + 1);
        page.pixels.resize(size_t(page.width) * page.height);
    };
    auto newPage = [&] {
        Page page;
        page.type = 1;
        page.width = page.height = pageSize;
        page.pixels.assign(size_t(pageSize) * pageSize, 0);
        out.pages.push_back(std::move(page));
        penX = penY = 1;
        rowHeight = 0;
    };
    newPage();
    for (const uint16_t code : codes) {
        const FT_UInt index = FT_Get_Char_Index(ft.face, code);
        if (index == 0 && code != ' ')
            continue;
        if (FT_Load_Glyph(ft.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
            continue;
        const FT_GlyphSlot slot = ft.face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // A glyph without ink (the space) gets a blank cell as wide as its advance and one row
        // high: text is measured by glyph boxes, so a space at the end of a run keeps its width.
        const bool blank = bitmap.width == 0 || bitmap.rows == 0;
        const unsigned advance = static_cast<unsigned>(std::max<FT_Pos>(1, (slot->advance.x + 32) >> 6));
        const unsigned w = cells ? advance : blank ? advance : bitmap.width;
        const unsigned h = cells ? lineHeight : blank ? 1u : bitmap.rows;
        if (w + 2 > pageSize || h + 2 > pageSize)
            return fail("a glyph does not fit on a page of " + std::to_string(pageSize));
        if (penX + w + 1 > pageSize) {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        if (penY + h + 1 > pageSize)
            newPage();
        Page& page = out.pages.back();
        // The ink's place in the box: at its top left, or where it stands in a whole-line cell.
        const int inkX = cells ? slot->bitmap_left : 0, inkY = cells ? ascender - slot->bitmap_top : 0;
        for (unsigned row = 0; row < bitmap.rows && !blank; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int x = inkX + int(col), y = inkY + int(row);
                if (x < 0 || y < 0 || unsigned(x) >= w || unsigned(y) >= h)
                    continue;
                page.pixels[size_t(penY + unsigned(y)) * pageSize + penX + unsigned(x)] =
                    bitmap.buffer[static_cast<ptrdiff_t>(row) * bitmap.pitch + col];
            }
        Glyph glyph;
        glyph.code = code;
        glyph.page = static_cast<int32_t>(out.pages.size() - 1);
        glyph.x = penX;
        glyph.y = penY;
        glyph.width = w;
        glyph.height = h;
        glyph.xOffset = blank || cells ? 0.0f : static_cast<float>(slot->bitmap_left);
        glyph.advance = cells ? static_cast<float>(w) : static_cast<float>(slot->advance.x) / 64.0f;
        glyph.yOffset = cells ? 0.0f : static_cast<float>(std::max(0, ascender - slot->bitmap_top));
        out.glyphs.push_back(glyph);
        penX += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    trimLast();
    return out;
}

}  // namespace TGFWrite
