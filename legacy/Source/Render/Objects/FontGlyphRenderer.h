// Glyph images of the system's fonts through the porting layer's GDI: a memory context with a
// 100 x 100 bitmap, a record per font made (face, size, bold and italic flags, handle, text height),
// and a character drawn white on black and read back as one coverage byte a pixel.
//
// One instance, made on first use by i() and kept to the end of the process; its records are
// never removed, only their fonts deleted. Another glyph source (a test's) may be installed in its
// place. Where the porting layer draws no text, NewFont gives -1 and every query fails. Game
// thread only.
#pragma once

#include <cstdint>
#include <vector>

class FontGlyphRenderer {
public:
    static FontGlyphRenderer* i();
    // Puts `source` in the place of the system one (null gives the system one back).
    static void install(FontGlyphRenderer* source);

    FontGlyphRenderer() = default;
    virtual ~FontGlyphRenderer();
    FontGlyphRenderer(const FontGlyphRenderer&) = delete;
    FontGlyphRenderer& operator=(const FontGlyphRenderer&) = delete;

    // The new record's index, or -1 when the font cannot be made.
    virtual int NewFont(const char* face, unsigned long size, bool bold, bool italic, unsigned int charset,
                        unsigned long& ascent, unsigned long& descent);
    virtual void DeleteFont(int font);
    virtual bool QueryGlyphSize(int font, wchar_t code, unsigned long& width, unsigned long& height);
    // width x height bytes, rows from the top.
    virtual bool BuildGlyphImage(int font, wchar_t code, unsigned char* out);

    // The character set's value by name (case aside), or -1.
    static int QueryCharSet(const char* name);

    static constexpr unsigned long kMaxGlyphWidth = 100;
    static constexpr unsigned long kMaxGlyphHeight = 100;

private:
    struct FontRecord {
        char face[64] = {};
        unsigned long size = 0;
        bool bold = false;
        bool italic = false;
        void* handle = nullptr;
        long textHeight = 0;
    };
    bool ensureContext();
    bool select(int font);

    void* m_dc = nullptr;
    void* m_bitmap = nullptr;
    std::vector<FontRecord> m_fonts;
};
