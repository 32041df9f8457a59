// Writes bitmap font files (.tgf) in the layout the engine's font reader takes: a FONT form with
// the font's name and attributes, then one TYPE form per typeface holding its name, its attribute
// string, its glyph pages (IMAG forms: name, attributes, pixels) and one GLPH chunk per glyph.
// Chunk headers are big-endian, payloads little-endian.
//
// The typefaces can be rasterised from a scalable font file with FreeType (Rasterise), which is
// what the tool `tgftool` does; tests write their own pages and glyph records by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TGFWrite {

// One glyph as the file records it: its page, its box in the page and its metrics in pixels.
struct Glyph {
    uint16_t code = 0;
    int32_t page = 0;
    uint32_t x = 0, y = 0, width = 0, height = 0;
    // From the pen to the glyph's left edge; from the top of the line down to its top edge.
    float xOffset = 0.0f;
    float advance = 0.0f;
    float yOffset = 0.0f;
};

// A glyph page: type 0 RGBA (4 bytes a pixel), 1 alpha (1 byte a pixel), rows from the top.
struct Page {
    uint32_t type = 1;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    // The size the attributes claim; the pixel count when negative.
    int64_t declaredSize = -1;
};

struct Face {
    // "Normal_1024": style word, underscore, nominal size.
    std::string name;
    std::vector<Page> pages;
    std::vector<Glyph> glyphs;
};

struct Font {
    std::string name = "font";
    uint16_t number = 1;
    bool bold = false, italic = false, underline = false;
    std::vector<Face> faces;
};

std::vector<uint8_t> Write(const Font& font);
// One GLPH chunk's 47-byte payload.
std::vector<uint8_t> GlyphPayload(const Glyph& glyph);

// A face of the characters `codes` rasterised from the scalable font file at `pixels` pixels
// (the em size), packed onto alpha pages of `pageSize` x `pageSize`. Empty name and no pages when
// the file cannot be read; `error` says why. With `cells`, each glyph's box is a whole line high
// and its advance wide, the ink placed in it and both offsets 0, for readers that draw every box
// from the baseline of the line's bottom without offsets.
Face Rasterise(const std::string& fontFile, const std::string& faceName, unsigned pixels,
               const std::vector<uint16_t>& codes, unsigned pageSize, std::string* error, bool cells = false);

// Printable ASCII (32 to 126) and Latin-1 (160 to 255).
std::vector<uint16_t> Latin1Codes();

}  // namespace TGFWrite
