/*
 * Turns characters into coverage bytes through one GDI memory context that all fonts share.
 * NewFont adds a record and gives out its index, and the other font calls take that index. Because
 * the context holds one font at a time, each size query goes through select, which puts the bitmap
 * and the wanted font back in. BuildGlyphImage relies on that: its call to QueryGlyphSize both
 * measures the character and leaves the context ready to draw it.
 */
#include "Source/Render/Objects/FontGlyphRenderer.h"

#include <cctype>
#include <cstring>

#include "VRK3/Private/Emu/Win/VRK.WinGDI.h"

namespace {

// Not owned: install only stores the pointer, so an installed source has to outlive its use
// through i().
FontGlyphRenderer* gInstalled = nullptr;

struct CharSetName {
    const char* name;
    int value;
};
constexpr CharSetName kCharSets[] = {
    {"ANSI", 0},         {"DEFAULT", 1},     {"SYMBOL", 2},      {"SHIFTJIS", 128}, {"HANGEUL", 129},
    {"HANGUL", 129},     {"GB2312", 134},    {"CHINESEBIG5", 136}, {"OEM", 255},    {"JOHAB", 130},
    {"HEBREW", 177},     {"ARABIC", 178},    {"GREEK", 161},     {"TURKISH", 162},  {"VIETNAMESE", 163},
    {"THAI", 222},       {"EASTEUROPE", 238}, {"RUSSIAN", 204},  {"MAC", 77},       {"BALTIC", 186},
};

// The loop stops at the end of the shorter name, and the last test then holds only when both ended
// together: "GREE" against "GREEK" compares 0 with 'K' and fails.
bool SameCharSetName(const char* a, const char* b)
{
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

}  // namespace

FontGlyphRenderer* FontGlyphRenderer::i()
{
    if (gInstalled != nullptr)
        return gInstalled;
    static FontGlyphRenderer system;
    return &system;
}

void FontGlyphRenderer::install(FontGlyphRenderer* source) { gInstalled = source; }

FontGlyphRenderer::~FontGlyphRenderer()
{
    for (FontRecord& record : m_fonts)
        if (record.handle != nullptr)
            DeleteObject(record.handle);
}

// The whole name must match, so "ANSI_CHARSET" gives -1. Failure is -1 because 0 is a real value,
// that of ANSI.
int FontGlyphRenderer::QueryCharSet(const char* name)
{
    if (name == nullptr)
        return -1;
    for (const CharSetName& entry : kCharSets)
        if (SameCharSetName(entry.name, name))
            return entry.value;
    return -1;
}

bool FontGlyphRenderer::ensureContext()
{
    if (m_dc == nullptr) {
        m_dc = CreateCompatibleDC(nullptr);
        if (m_dc != nullptr)
            m_bitmap = CreateCompatibleBitmap(static_cast<HDC>(m_dc), int(kMaxGlyphWidth), int(kMaxGlyphHeight));
    }
    return m_dc != nullptr && m_bitmap != nullptr;
}

int FontGlyphRenderer::NewFont(const char* face, unsigned long size, bool bold, bool italic, unsigned int charset,
                               unsigned long& ascent, unsigned long& descent)
{
    // Quality 4 is anti-aliased; bold and italic are kept in the record but not asked of the font.
    HFONT font = CreateFontA(int(size), 0, 0, 0, 0, 0, 0, 0, charset, 0, 0, 4, 0, face);
    if (font == nullptr || !ensureContext())
        return -1;
    SelectObject(static_cast<HDC>(m_dc), font);
    // Zeroed first, so the height, ascent and descent read as 0 if the metrics call fills nothing
    // in.
    TEXTMETRICA metrics{};
    GetTextMetricsA(static_cast<HDC>(m_dc), &metrics);
    ascent = static_cast<unsigned long>(metrics.tmAscent);
    descent = static_cast<unsigned long>(metrics.tmDescent);
    FontRecord record;
    // The record's face is zero-filled and at most 63 characters are copied, so a longer name is
    // cut and still ends in a zero.
    std::strncpy(record.face, face != nullptr ? face : "", sizeof(record.face) - 1);
    record.size = size;
    record.bold = bold;
    record.italic = italic;
    record.handle = font;
    record.textHeight = metrics.tmHeight;
    m_fonts.push_back(record);
    // Records stay in the vector for good, so an index given out here keeps its meaning after
    // other fonts are deleted.
    return static_cast<int>(m_fonts.size()) - 1;
}

void FontGlyphRenderer::DeleteFont(int font)
{
    if (font < 0 || font >= static_cast<int>(m_fonts.size()))
        return;
    FontRecord& record = m_fonts[static_cast<size_t>(font)];
    if (record.handle != nullptr)
        DeleteObject(record.handle);
    // The null handle marks the slot as deleted: select then refuses the index, and a second
    // DeleteFont or the destructor passes over it.
    record.handle = nullptr;
}

bool FontGlyphRenderer::select(int font)
{
    if (font < 0 || font >= static_cast<int>(m_fonts.size()) || m_fonts[static_cast<size_t>(font)].handle == nullptr ||
        !ensureContext())
        return false;
    // A new memory context starts with a one-pixel bitmap, so text has nowhere to land until this
    // one is selected.
    SelectObject(static_cast<HDC>(m_dc), m_bitmap);
    SelectObject(static_cast<HDC>(m_dc), m_fonts[static_cast<size_t>(font)].handle);
    return true;
}

bool FontGlyphRenderer::QueryGlyphSize(int font, wchar_t code, unsigned long& width, unsigned long& height)
{
    if (!select(font))
        return false;
    int w = 0;
    const auto c = static_cast<UINT>(code);
    // The narrow query is a second try with the same code, for when the wide one fails.
    if (!GetCharWidthW(static_cast<HDC>(m_dc), c, c, &w) && !GetCharWidthA(static_cast<HDC>(m_dc), c, c, &w))
        return false;
    // A negative width would become a huge unsigned number, so it is taken as 0.
    width = static_cast<unsigned long>(w > 0 ? w : 0);
    height = static_cast<unsigned long>(m_fonts[static_cast<size_t>(font)].textHeight);
    return true;
}

bool FontGlyphRenderer::BuildGlyphImage(int font, wchar_t code, unsigned char* out)
{
    unsigned long width = 0, height = 0;
    // The caller sizes `out` from QueryGlyphSize beforehand. Anything larger than the bitmap is
    // refused, so an image is at most 100 * 100 = 10000 bytes.
    if (out == nullptr || !QueryGlyphSize(font, code, width, height) || width > kMaxGlyphWidth ||
        height > kMaxGlyphHeight)
        return false;
    const auto dc = static_cast<HDC>(m_dc);
    if (SetTextColor(dc, 0xffffff) == CLR_INVALID || SetBkColor(dc, 0) == CLR_INVALID ||
        SetTextAlign(dc, 0) == static_cast<UINT>(-1))
        return false;
    const WCHAR text[1] = {static_cast<WCHAR>(code)};
    if (!TextOutW(dc, 0, 0, text, 1))
        return false;
    // Rows are packed at the glyph's own width, not the bitmap's: with a width of 10, pixel (3, 2)
    // goes to byte 23. The low byte of the pixel is its red part, which is enough for white text
    // on black.
    for (unsigned long y = 0; y < height; ++y)
        for (unsigned long x = 0; x < width; ++x)
            out[y * width + x] = static_cast<unsigned char>(GetPixel_Win32(dc, int(x), int(y)) & 0xff);
    return true;
}
