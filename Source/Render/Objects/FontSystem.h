// The text renderer: bitmap fonts loaded by name through the application's map of font names to
// files, a current font, typeface, scale, colour, justification and drop shadow; plain and
// marked-up text measured, drawn at once or compiled into labels (drawn every frame inside their
// clip rectangle); word wrapping and markup stripping. Also the clip rectangle of labels and the
// interface, and the outline drawer `Draw`.
//
// Positions and sizes are screen units (x 0 to 1 from the left, y 0 to 1 from the bottom). The
// font system owns its fonts, each once however many names share it; the font name map stays the
// application's. Game thread only.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxState.h"
#include "Source/Render/GL/gfxTypes.h"
#include "Source/Render/Objects/BitmapFont.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/Typeface.h"

class ClipRect : public Core {
public:
    ClipRect() = default;
    void Set(float l, float t, float r, float b)
    {
        left = l, top = t, right = r, bottom = b;
    }
    // An empty extent, ready to be widened: (largest, largest, lowest, lowest) as (left, top, right,
    // bottom).
    void PreBuild();
    // The scissor rectangle of this rectangle in the current viewport (each edge rounded).
    void ClipBegin() const;
    static void ClipEnd();
    // The scissor rectangle ClipBegin sets for a viewport.
    displayRect Scissor(const displayRect& viewport) const;

    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

// Rectangle outlines through an instance of the surface "ui_flat".
class Draw : public Core {
public:
    static Draw* getInstance();
    bool release() override;
    // The outline of (x, y) to (x + w, y + h) as a line loop; the width is not used.
    void rectOutline(float x, float y, float w, float h, const vector4& colour, float width);
    // Any rectangle of x, y, width and height (the interface's PrimRectangle).
    template <class Rect>
    void rectOutline(const Rect& rect, const vector4& colour, float width)
    {
        rectOutline(rect.x, rect.y, rect.width, rect.height, colour, width);
    }

private:
    Draw();
    ~Draw() override;
    dynHandle m_instance = kInvalidHandle;
    static Draw* s_instance;
    friend void Draw_releaseInstance();
};
void Draw_releaseInstance();

class FontSystem : public Core {
public:
    typedef std::map<std::string, std::string> FontNameMap;
    enum Justification { Left = 0, Right = 1, Centre = 2 };

    struct Label {
        CompiledText text;
        CompiledText shadow;
        ClipRect clip;
        // (minimum x, minimum y, maximum x, maximum y) of the vertices.
        ClipRect bounds;
        void UpdateTextRect();
    };

    static bool Startup();
    static bool Shutdown();
    // The instance, made on first use (the application hands over its font map before the render
    // objects start).
    static FontSystem* instance();
    bool release() override { return false; }

    // Fonts.
    int setResolution(int width, int height);
    // The map stays owned by the caller; every font is freed.
    void setFontNameMap(const FontNameMap* map);
    const FontNameMap* getFontNameMap() const { return m_nameMap; }
    bool loadBitmapFont(const std::string& name);
    BitmapFont* getLoadedFont(const char* file) const;
    bool reloadAllBitmapFonts();
    void freeBitmaps();
    bool setFont(const std::string& name, int pixelHeight);
    bool setFont(const char* name, int pixelHeight);

    // Settings.
    void setColour(float r, float g, float b, float a) { m_colour = vector4(r, g, b, a); }
    void setColour(const vector4& colour) { m_colour = colour; }
    void setJustification(Justification j) { m_justification = j; }
    void setDropShadow(bool on) { m_dropShadow = on; }
    void setDropShadowOffset(float dx, float dy) { m_shadowDx = dx, m_shadowDy = dy; }
    void setShadowColour(float r, float g, float b, float a) { m_shadowColour = vector4(r, g, b, a); }
    void stateSaver(bool save);
    void setAll(bool enter);

    // Plain text: one line, at most 2048 characters.
    float getFontHeight() const;
    void getPrintSize(const wchar_t* text, float* width, float* height) const;
    void getPrintSize(const char* text, float* width, float* height) const;
    void getSubStringPrintSize(const wchar_t* text, int count, float* width, float* height) const;
    void getPrintCharOffset(const wchar_t* text, int count, float* x) const;
    void print(float x, float y, const wchar_t* text);
    void print(float x, float y, const char* text);

    // Labels.
    unsigned long labelCreate();
    void labelDestroy(unsigned long id);
    void clear(unsigned long id);
    void compile(unsigned long id, float x, float y, const vector4& clip, const wchar_t* text);
    void measure(unsigned long id, float& minX, float& minY, float& maxX, float& maxY) const;
    void transform(unsigned long id, float dx, float dy, float scale);
    void print(unsigned long id);
    Label* label(unsigned long id);

    // Markup.
    static int parseColour(const wchar_t* text, vector4& colour);
    int parseStyle(const wchar_t* text, Typeface** typeface);
    void printFancy(float x, float y, const wchar_t* text);
    void printFancy(float x, float y, const char* text);
    void compileFancy(unsigned long id, float x, float y, const vector4& clip, const wchar_t* text);
    void getPrintFancySize(const wchar_t* text, float* width, float* height);
    void getPrintFancyCharOffset(const wchar_t* text, int count, float* x, float* y);
    void wrapStringFancy(const wchar_t* text, float width, wchar_t* out, unsigned long outSize);
    static void makeNotFancy(wchar_t* out, unsigned int outSize, const wchar_t* text);

    // State.
    int getResolution() const { return m_resolution; }
    BitmapFont* currentFont() const { return m_font; }
    Typeface* currentTypeface() const { return m_typeface; }
    float currentScale() const { return m_scale; }
    int requestedPixelHeight() const { return m_pixelHeight; }
    const vector4& colour() const { return m_colour; }
    const std::map<std::string, BitmapFont*>& loadedFonts() const { return m_fonts; }

    static const char* const s_defaultFilename;
    static vector4 s_lastColour;
    static Typeface* s_lastTypeface;

    ~FontSystem() override;

private:
    // Characters of a plain text at most.
    static constexpr int kPlainCount = 2048;
    FontSystem() = default;
    // Justification applied to x for a text of the current typeface.
    float justify(float x, const wchar_t* text) const;
    vector4 shadowColour() const;
    void compileText(Label& label, float x, float y, const wchar_t* text, int count);
    // Selects a font (and its normal typeface) as current, when it has any typeface.
    inline void makeCurrent(BitmapFont* font);
    // What the members both editions share ask of a typeface and of a label, defined by
    // FontSystemFaces.h: this edition's typefaces are measured and drawn at the font system's scale.
    struct FaceRestore;
    inline float faceHeight(const Typeface* face) const;
    inline void faceSize(const wchar_t* text, int count, float& width, float& height) const;
    inline float glyphLead(const Glyph& glyph) const;
    inline float glyphAdvance(const Glyph& glyph) const;
    inline void facePrint(float x, float y, const vector4& colour, const wchar_t* text, int count);
    inline void faceCompile(CompiledText& out, float x, float y, const vector4& colour, const wchar_t* text,
                            int count);
    // A style code's typeface made current, the one before remembered for its closing code.
    inline void switchFace(Typeface* face);
    inline BitmapFont* openFont(const std::string& file);
    // A compiled label's shadow flag, bounds and clip rectangle.
    inline void finishLabel(Label& label, const vector4& clip);
    // A code's hexadecimal digit (-1 for none) and letter in either case.
    static int codeDigit(wchar_t c);
    static bool codeLetter(wchar_t c, wchar_t lower);
    // A markup code at a "<": its length (0 for none), the colour it sets or restores, the
    // typeface it names.
    struct Code {
        int length = 0;
        bool isColour = false;
        vector4 colour;
        Typeface* typeface = nullptr;
    };
    Code readCode(const wchar_t* at);
    // A style code switches the typeface (remembering the one before); a colour code sets the
    // colour when asked.
    void applyCode(const Code& code, bool applyColour);
    // The marked-up walk shared by drawing, compiling and measuring.
    template <class Run, class Break>
    void walkFancy(const wchar_t* text, Run run, Break lineBreak);

    std::map<std::string, BitmapFont*> m_fonts;
    const FontNameMap* m_nameMap = nullptr;
    int m_screenWidth = 1024;
    int m_screenHeight = 768;
    int m_resolution = 1024;
    BitmapFont* m_font = nullptr;
    Typeface* m_typeface = nullptr;
    float m_scale = 1.0f;
    int m_pixelHeight = -1;
    vector4 m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    Justification m_justification = Left;
    bool m_dropShadow = false;
    vector4 m_shadowColour{0.0f, 0.0f, 0.0f, 1.0f};
    float m_shadowDx = 0.0f, m_shadowDy = 0.0f;

    struct Saved {
        bool set = false;
        BitmapFont* font = nullptr;
        Typeface* typeface = nullptr;
        float scale = 1.0f;
        int pixelHeight = -1;
        vector4 colour;
        Justification justification = Left;
        bool dropShadow = false;
        vector4 shadowColour;
        float shadowDx = 0.0f, shadowDy = 0.0f;
    } m_saved;

    contextState m_textState;
    std::string m_fontNameBuffer;
    std::vector<Label*> m_labels;
    std::list<unsigned long> m_freeLabels;

    static FontSystem* s_instance;
};
