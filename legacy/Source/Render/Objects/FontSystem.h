// The legacy text renderer: bitmap fonts loaded by name through the application's font name map,
// a current font, typeface and style, colour, justification and drop shadow; text printed at once
// or compiled into labels (drawn inside their clip rectangle), measured and wrapped, colour and
// style markup, the render states text is drawn with (setAll), and narrow strings read byte for
// character. The members the current edition has too are its bodies (FontSystem.cpp,
// FontSystemMarkup.cpp) over this header and FontSystemFaces.h.
//
// Positions are screen units (0 to 1 of the reference screen, y upward). The font system owns its
// fonts, each once however many names share it; the name map stays the application's. Game thread
// only.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/BitmapFont.h"
#include "Source/Render/Objects/ClipRect.h"
#include "Source/Render/Objects/CompiledText.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/Typeface.h"

class FontSystem : public Core {public:
    typedef std::map<std::string, std::string> FontNameMap;
    enum Justification { Left = 0, Right = 1, Centre = 2 };
    enum Style { Normal = 0, Bold = 1, Italic = 2, Underline = 3 };
    struct Label {
        Label() = default;
        CompiledText text;
        bool dropShadow = false;
        CompiledText shadow;
        ClipRect clip;
    };
    // The instance is made by Startup (Core::startup) or the first instance(), gone with Shutdown.
    static bool Startup();
    static bool Shutdown();
    static FontSystem* instance();
    bool release() override { return false; }
    ~FontSystem() override;
    // Fonts.
    // The window size fonts choose their typefaces for (1024 x 768 at first).
    void setResolution(int width, int height);
    // The map stays the caller's; every loaded font goes.
    void setFontNameMap(const FontNameMap* map);
    // True at once for a loaded name; otherwise through the map ("default", or the default file,
    // when the name has no entry), sharing a font loaded from the same file; the first becomes current.
    bool loadBitmapFont(const std::string& name);
    BitmapFont* getLoadedFont(const char* file) const;
    // Every loaded name loaded again (after the resolution changed).
    bool reloadAllBitmapFonts();
    void freeBitmaps();
    // False when the font is current already or not loaded.
    bool setFont(const std::string& name);
    bool setFont(const char* name);
    bool setStyle(Style style);
    bool hasStyle(Style style) const;
    // Settings.
    void setColour(float r, float g, float b, float a) { m_colour = vector4(r, g, b, a); }
    void setColour(const vector4& colour) { m_colour = colour; }
    void setJustification(Justification j) { m_justification = j; }
    void setDropShadow(bool on) { m_dropShadow = on; }
    void setDropShadowOffset(float dx, float dy) { m_shadowDx = dx, m_shadowDy = dy; }
    void setShadowColour(const vector4& colour) { m_shadowColour = colour; }
    void stateSaver(bool save);
    // The 2D projection over the drawing area, and back (paired).
    void setProjection(bool on);
    // Projection, blending, depth, culling, lighting, texturing and unit mode for text, and back (paired).
    void setAll(bool on);
    void resetStatCount() { m_printCount = 0; }
    // Plain text, at most 2048 characters.
    float getFontHeight() const;
    void getPrintSize(const wchar_t* text, float* width, float* height) const;
    void getPrintSize(const char* text, float* width, float* height) const;
    void getSubStringPrintSize(const wchar_t* text, int count, float* width, float* height) const;
    // How far the pen is after `count` characters.
    void getPrintCharOffset(const wchar_t* text, int count, float* x) const;
    // Justified, its shadow first, through the current typeface; a narrow string's bytes are
    // characters 0 to 255.
    void print(float x, float y, const wchar_t* text);
    void print(float x, float y, const char* text);
    // Labels.
    unsigned long labelCreate();
    void labelDestroy(unsigned long id);
    Label* label(unsigned long id);
    void clear(unsigned long id);
    // Justified plain text; clip is (left, top, right, bottom).
    void compile(unsigned long id, float x, float y, const vector4& clip, const wchar_t* text);
    // Marked-up text, unjustified; a line feed moves down by the typeface's height.
    void compileFancy(unsigned long id, float x, float y, const vector4& clip, const wchar_t* text);
    // Inside its clip rectangle, the shadow first.
    void print(unsigned long id);
    // Markup: the tag's length at a '<', or 0.
    // "<c=RRGGBB>" (at the renderer's alpha, saving its colour) or "</c>" (the saved one).
    static int parseColour(const wchar_t* text, vector4& colour);
    // "<b>", "<i>", "<u>" (the font's typeface of that style, when it has one) or "</x>" (the last).
    int parseStyle(const wchar_t* text, Typeface** typeface);
    // Marked-up text drawn at once, measured, wrapped to a width (line feeds put in, as far as `out`
    // holds) and stripped of its codes.
    void printFancy(float x, float y, const wchar_t* text);
    void printFancy(float x, float y, const char* text);
    void getPrintFancySize(const wchar_t* text, float* width, float* height);
    void getPrintFancyCharOffset(const wchar_t* text, int count, float* x, float* y);
    void wrapStringFancy(const wchar_t* text, float width, wchar_t* out, unsigned long outSize);
    static void makeNotFancy(wchar_t* out, unsigned int outSize, const wchar_t* text);
    // State.
    BitmapFont* currentFont() const { return m_font; }
    Typeface* currentTypeface() const { return m_typeface; }
    Style currentStyle() const { return m_style; }
    const vector4& colour() const { return m_colour; }
    Justification justification() const { return m_justification; }
    bool dropShadow() const { return m_dropShadow; }
    int printCount() const { return m_printCount; }
    const std::map<std::string, BitmapFont*>& loadedFonts() const { return m_fonts; }
    static const char* const s_defaultFilename;
    // The colour a closing colour tag restores; the typeface a closing style tag restores.
    static vector4 s_lastColour;
    static Typeface* s_lastTypeface;
private:
    // Characters of a plain text at most.
    static constexpr int kPlainCount = 2048;
    FontSystem() = default;
    float justify(float x, const wchar_t* text) const;
    // The shadow colour, its alpha lowered to the text's when that is below 1.
    vector4 shadowColour() const;
    void compileText(Label& label, float x, float y, const wchar_t* text, int count);
    // The first font loaded is current, with its normal typeface.
    inline void makeCurrent(BitmapFont* font);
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
    void applyCode(const Code& code, bool applyColour);
    template <class Run, class Break>
    void walkFancy(const wchar_t* text, Run run, Break lineBreak);
    // What the members both editions share ask of a typeface and of a label, defined by
    // FontSystemFaces.h: this edition's typefaces have one size and draw through the core's table.
    struct FaceRestore;
    inline float faceHeight(const Typeface* face) const;
    inline void faceSize(const wchar_t* text, int count, float& width, float& height) const;
    inline float glyphLead(const Glyph& glyph) const;
    inline float glyphAdvance(const Glyph& glyph) const;
    inline void facePrint(float x, float y, const vector4& colour, const wchar_t* text, int count);
    inline void faceCompile(CompiledText& out, float x, float y, const vector4& colour, const wchar_t* text,
                            int count);
    inline void switchFace(Typeface* face);
    inline BitmapFont* openFont(const std::string& file);
    inline void finishLabel(Label& label, const vector4& clip);
    std::map<std::string, BitmapFont*> m_fonts;
    const FontNameMap* m_nameMap = nullptr;
    BitmapFont* m_font = nullptr;
    Typeface* m_typeface = nullptr;
    std::string m_fontNameBuffer;
    Style m_style = Normal;
    vector4 m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    vector4 m_shadowColour{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_dropShadow = false;
    float m_shadowDx = 0.0f, m_shadowDy = 0.0f;
    Justification m_justification = Left;
    int m_screenWidth = 1024, m_screenHeight = 768;
    int m_printCount = 0;
    matrix4 m_savedProjection = matrix4::ident;
    // What setAll(true) found, put back by setAll(false).
    struct RenderStates {
        bool blend = false;
        unsigned int srcBlend = 0, destBlend = 0;
        bool depthTest = false, cull = false, lighting = false, texture = false;
        unsigned int unitMode = 0;
    } m_states;
    struct Saved {
        bool set = false;
        BitmapFont* font = nullptr;
        Typeface* typeface = nullptr;
        Style style = Normal;
        vector4 colour;
        Justification justification = Left;
        bool dropShadow = false;
        vector4 shadowColour;
        float shadowDx = 0.0f, shadowDy = 0.0f;
    } m_saved;
    std::vector<Label*> m_labels;
    std::list<unsigned long> m_freeLabels;
    static FontSystem* s_instance;
};
