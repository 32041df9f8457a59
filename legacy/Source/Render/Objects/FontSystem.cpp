/*
 * Loads fonts by name and sends text through the current typeface, either straight to the renderer
 * or into labels that are printed later. A font has to be loaded first; until then there is no
 * typeface, and measuring gives 0 while printing does nothing. The current typeface, colour and
 * shadow settings are shared by both paths, and the markup walk changes the typeface and colour as
 * it meets tags. Drawing is meant to sit between setAll(true) and setAll(false). Freeing the fonts
 * clears the labels and the pointers that refer to them.
 */
#include "Source/Render/Objects/FontSystem.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Draw.h"
#include "src/Shared/Cross/Debug/Debug.h"

FontSystem* FontSystem::s_instance = nullptr;
const char* const FontSystem::s_defaultFilename = "data:UI\\Font\\default.tgf";
vector4 FontSystem::s_lastColour{1.0f, 1.0f, 1.0f, 1.0f};
// Points into a loaded font without owning it, so freeBitmaps has to null it with the others.
Typeface* FontSystem::s_lastTypeface = nullptr;

namespace {

constexpr int kPlainCount = 2048;
// Renderer capabilities and values text is drawn with.
constexpr unsigned int kCapDepthTest = 1, kCapCull = 3, kCapLighting = 4, kCapBlend = 6, kCapTexture2D = 8;
constexpr unsigned int kSrcAlpha = 772, kInvSrcAlpha = 773, kModulate = 1281;

// Going through unsigned char keeps bytes above 127 positive: 0xE9 becomes character 233 and not a
// negative value. Null gives an empty string.
std::wstring WidenBytes(const char* text)
{
    std::wstring wide;
    for (; text != nullptr && *text != 0; ++text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*text)));
    return wide;
}

// Equal sizes are settled first, so one index is valid in both strings. Only case is ignored; a
// path written with other separators counts as another file.
bool SameFileName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// `lower` has to be a lower-case ASCII letter: 'c' (99) less 32 is 'C' (67).
bool IsLetter(wchar_t c, wchar_t lower) { return c == lower || c == lower - (L'a' - L'A'); }

int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Opaque white stands in when there is no renderer table or it lacks this entry, so markup can be
// parsed without a renderer.
vector4 RendererColour()
{
    return Core::m_gl != nullptr && Core::m_gl->getVertexColour != nullptr ? Core::m_gl->getVertexColour()
                                                                          : vector4(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace

// ---- life ----

bool FontSystem::Startup()
{
    instance();
    return true;
}

bool FontSystem::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

FontSystem* FontSystem::instance()
{
    if (s_instance == nullptr)
        s_instance = new FontSystem;
    return s_instance;
}

FontSystem::~FontSystem()
{
    // Comes before the labels are deleted, because freeBitmaps walks them to clear their text.
    freeBitmaps();
    for (Label* l : m_labels)
        delete l;
}

// ---- fonts ----

void FontSystem::setResolution(int width, int height)
{
    // Only stored here. The size reaches a font when loadBitmapFont loads it, so fonts already
    // loaded keep the typefaces they have.
    m_resolutionWidth = width;
    m_resolutionHeight = height;
}

void FontSystem::setFontNameMap(const FontNameMap* map)
{
    // The same name may lead to another file in the new map, so the old fonts cannot stay; names
    // must be loaded again before setFont finds them.
    m_nameMap = map;
    freeBitmaps();
}

BitmapFont* FontSystem::getLoadedFont(const char* file) const
{
    for (const auto& [name, font] : m_fonts)
        if (file != nullptr && SameFileName(font->getFilename(), file))
            return font;
    return nullptr;
}

bool FontSystem::loadBitmapFont(const std::string& name)
{
    if (m_fonts.count(name) != 0)
        return true;
    std::string file = s_defaultFilename;
    // Without a map the iterator is an empty one that must not be compared or read, which is why
    // the next test checks the map first.
    const auto mapped = m_nameMap != nullptr ? m_nameMap->find(name) : FontNameMap::const_iterator();
    if (m_nameMap != nullptr && mapped != m_nameMap->end()) {
        file = mapped->second;
    } else {
        dbTracefAux("No mapping for font '%s' - using 'default'", name.c_str());
        if (m_nameMap != nullptr) {
            const auto fallback = m_nameMap->find("default");
            if (fallback != m_nameMap->end())
                file = fallback->second;
        }
    }
    // Two names mapped to one file share a font: the second name finds it here and only gains an
    // entry in m_fonts.
    BitmapFont* font = getLoadedFont(file.c_str());
    if (font == nullptr) {
        font = new BitmapFont;
        font->load(file, m_resolutionWidth, m_resolutionHeight);
        // The font keeps the name it was first loaded under, even when more names come to share
        // it; setFont compares against this one.
        font->setFontname(name);
    }
    m_fonts[name] = font;
    if (m_font == nullptr) {
        m_font = font;
        m_typeface = font->getNormalTypeface();
        m_style = Normal;
    }
    return true;
}

void FontSystem::freeBitmaps()
{
    // A shared font appears in m_fonts once for each of its names. The set reduces that to one
    // pointer each, so no font is deleted twice.
    std::set<BitmapFont*> owned;
    for (const auto& entry : m_fonts)
        owned.insert(entry.second);
    // Labels hold quads of the typefaces that go.
    for (Label* l : m_labels) {
        l->text.clear();
        l->shadow.clear();
    }
    for (BitmapFont* font : owned)
        delete font;
    m_fonts.clear();
    m_font = nullptr;
    m_typeface = nullptr;
    s_lastTypeface = nullptr;
    // The saved settings hold raw pointers too. A stateSaver(false) after this brings back the
    // other settings, but with no font or typeface.
    m_saved.font = nullptr;
    m_saved.typeface = nullptr;
}

bool FontSystem::setFont(const std::string& name)
{
    // False here means nothing had to change, so a caller cannot read it as a missing font. The
    // style also stays as it was, whereas a real switch resets it to Normal.
    if (m_font != nullptr && m_font->getFontname() == name)
        return false;
    const auto found = m_fonts.find(name);
    if (found == m_fonts.end())
        return false;
    m_font = found->second;
    m_typeface = m_font->getNormalTypeface();
    m_style = Normal;
    return true;
}

bool FontSystem::setFont(const char* name)
{
    m_nameScratch = name != nullptr ? name : "";
    return setFont(m_nameScratch);
}

bool FontSystem::hasStyle(Style style) const
{
    if (m_font == nullptr)
        return false;
    switch (style) {
    case Normal:
        return m_font->hasNormal();
    case Bold:
        return m_font->hasBold();
    case Italic:
        return m_font->hasItalic();
    case Underline:
        return m_font->hasUnderline();
    }
    return false;
}

bool FontSystem::setStyle(Style style)
{
    // Also guards the pointer: hasStyle is false without a font, so m_font can be used below.
    if (!hasStyle(style))
        return false;
    m_style = style;
    switch (style) {
    case Normal:
        m_typeface = m_font->getNormalTypeface();
        break;
    case Bold:
        m_typeface = m_font->getBoldTypeface();
        break;
    case Italic:
        m_typeface = m_font->getItalicTypeface();
        break;
    case Underline:
        m_typeface = m_font->getUnderlineTypeface();
        break;
    }
    return true;
}

// ---- settings ----

void FontSystem::stateSaver(bool save)
{
    // There is one slot, so a second save replaces the first. Restoring leaves the slot filled and
    // may be repeated; restoring before any save changes nothing.
    if (save) {
        m_saved = Saved{true,         m_font,        m_typeface,    m_style,    m_colour,
                        m_justification, m_dropShadow, m_shadowColour, m_shadowDx, m_shadowDy};
    } else if (m_saved.set) {
        m_font = m_saved.font;
        m_typeface = m_saved.typeface;
        m_style = m_saved.style;
        m_colour = m_saved.colour;
        m_justification = m_saved.justification;
        m_dropShadow = m_saved.dropShadow;
        m_shadowColour = m_saved.shadowColour;
        m_shadowDx = m_saved.shadowDx;
        m_shadowDy = m_saved.shadowDy;
    }
}

void FontSystem::setProjection(bool on)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    // Both branches start in projection mode, so the matrix read or written next is the
    // projection, and both end in model-view mode.
    gl->setMatrixMode(projectionMatrix);
    if (on) {
        // The projection is kept in a single member while the model-view goes on the renderer's
        // stack. Turning this on twice in a row would overwrite the outer projection.
        gl->getMatrix(m_savedProjection);
        gl->setIdentity();
        const vector4* rect = Draw::getInstance()->rect();
        if (rect != nullptr)
            gl->multOrthographic2D(rect->x, rect->y, rect->z, rect->w);
        else
            gl->multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
        gl->setMatrixMode(modelviewMatrix);
        gl->pushMatrix();
        gl->setIdentity();
    } else {
        gl->setMatrix(m_savedProjection);
        gl->setMatrixMode(modelviewMatrix);
        gl->popMatrix();
    }
}

void FontSystem::setAll(bool on)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    setProjection(on);
    if (on) {
        // What setCap returns is kept as the earlier state and handed back in the other branch. As
        // m_states holds one set, on and off calls must alternate.
        m_states.blend = gl->setCap(kCapBlend, true);
        m_states.srcBlend = gl->getSrcBlend();
        m_states.destBlend = gl->getDestBlend();
        // With these factors a texel of alpha 0.25 gives a quarter of the text colour over three
        // quarters of what is behind it. The old factors are read just before, since they would be
        // lost otherwise.
        gl->setSrcBlend(kSrcAlpha);
        gl->setDestBlend(kInvSrcAlpha);
        m_states.depthTest = gl->setCap(kCapDepthTest, false);
        m_states.cull = gl->setCap(kCapCull, false);
        m_states.lighting = gl->setCap(kCapLighting, false);
        m_states.texture = gl->setCap(kCapTexture2D, true);
        m_states.unitMode = gl->getTextureUnitMode();
        gl->setTextureUnitMode(kModulate);
    } else {
        gl->setCap(kCapBlend, m_states.blend);
        gl->setSrcBlend(m_states.srcBlend);
        gl->setDestBlend(m_states.destBlend);
        gl->setCap(kCapDepthTest, m_states.depthTest);
        gl->setCap(kCapCull, m_states.cull);
        gl->setCap(kCapLighting, m_states.lighting);
        gl->setCap(kCapTexture2D, m_states.texture);
        gl->setTextureUnitMode(m_states.unitMode);
    }
}

// ---- plain text ----

float FontSystem::getFontHeight() const { return m_typeface != nullptr ? m_typeface->getHeight() : 0.0f; }

// Either output may be null when the caller wants only one. Both are 0 without a typeface.
void FontSystem::getSubStringPrintSize(const wchar_t* text, int count, float* width, float* height) const
{
    float w = 0.0f, h = 0.0f;
    if (m_typeface != nullptr)
        m_typeface->getPrintSize(w, h, text, count);
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

void FontSystem::getPrintSize(const wchar_t* text, float* width, float* height) const
{
    getSubStringPrintSize(text, kPlainCount, width, height);
}

void FontSystem::getPrintSize(const char* text, float* width, float* height) const
{
    const std::wstring wide = WidenBytes(text);
    getSubStringPrintSize(wide.c_str(), kPlainCount, width, height);
}

// Gives the left edge to print from. For x = 0.5 and a text 0.2 wide, Right gives 0.3 and Centre
// 0.4.
float FontSystem::justify(float x, const wchar_t* text) const
{
    if (m_justification == Left || m_typeface == nullptr)
        return x;
    float width = 0.0f, height = 0.0f;
    m_typeface->getPrintSize(width, height, text, kPlainCount);
    return m_justification == Right ? x - width : x - width * 0.5f;
}

void FontSystem::print(float x, float y, const wchar_t* text)
{
    if (m_typeface == nullptr || text == nullptr)
        return;
    // Counts calls that have something to print with, once each, whether or not a shadow is drawn
    // as well.
    ++m_printCount;
    x = justify(x, text);
    if (m_dropShadow) {
        // A copy, so the set shadow colour survives. Text that is partly transparent passes its
        // alpha on: at 0.5, an opaque shadow is drawn at 0.5 too and does not stand out behind
        // fading text.
        vector4 shadow = m_shadowColour;
        if (m_colour.w < 1.0f)
            shadow.w = m_colour.w;
        // Drawn before the text, so that the text covers it where they overlap; with the depth
        // test off, order alone decides.
        m_typeface->print(Core::m_gl, x + m_shadowDx, y + m_shadowDy, shadow, text, kPlainCount);
    }
    m_typeface->print(Core::m_gl, x, y, m_colour, text, kPlainCount);
}

void FontSystem::print(float x, float y, const char* text)
{
    const std::wstring wide = WidenBytes(text);
    print(x, y, wide.c_str());
}

// ---- labels ----

FontSystem::Label* FontSystem::label(unsigned long id) { return id < m_labels.size() ? m_labels[id] : nullptr; }

// The id freed last is handed out first. Its Label object is used again, with text and shadow
// already emptied by labelDestroy.
unsigned long FontSystem::labelCreate()
{
    if (!m_freeLabels.empty()) {
        const unsigned long id = m_freeLabels.back();
        m_freeLabels.pop_back();
        return id;
    }
    m_labels.push_back(new Label);
    return m_labels.size() - 1;
}

// The Label object is kept, because ids are positions in m_labels and removing one would shift
// those after it. Only its text goes, and the id becomes free for reuse.
void FontSystem::labelDestroy(unsigned long id)
{
    Label* l = label(id);
    if (l == nullptr)
        return;
    // An id freed twice would be handed out twice.
    if (std::find(m_freeLabels.begin(), m_freeLabels.end(), id) == m_freeLabels.end())
        m_freeLabels.push_back(id);
    l->text.clear();
    l->shadow.clear();
}

// Does not clear the label: compileFancy calls this once for each run of the same label, so
// clearing is left to the callers.
void FontSystem::compileText(Label& l, float x, float y, const wchar_t* text, int count)
{
    if (m_typeface == nullptr)
        return;
    if (m_dropShadow) {
        vector4 shadow = m_shadowColour;
        if (m_colour.w < 1.0f)
            shadow.w = m_colour.w;
        m_typeface->compile(l.shadow, x + m_shadowDx, y + m_shadowDy, shadow, text, count);
    }
    m_typeface->compile(l.text, x, y, m_colour, text, count);
}

void FontSystem::compile(unsigned long id, float x, float y, const vector4& clip, const wchar_t* text)
{
    Label* l = label(id);
    if (l == nullptr)
        return;
    l->text.clear();
    l->shadow.clear();
    if (text != nullptr) {
        x = justify(x, text);
        // Stored with the label, so that printing follows the setting at compile time even if the
        // drop shadow is switched later.
        l->dropShadow = m_dropShadow;
        compileText(*l, x, y, text, kPlainCount);
    }
    // Set for null text too, which leaves an empty label with a valid clip rectangle.
    l->clip.Set(clip.x, clip.y, clip.z, clip.w);
}

// Walks the text with `start` at the first character not yet compiled and `pen` at the place it
// will go. In "ab<b>c</b>" the tag flushes "ab" at x, the pen moves by its width, and "c" follows
// in the bold typeface. Each line feed or recognised tag flushes first, so a run is compiled with
// the colour and typeface that held before it.
void FontSystem::compileFancy(unsigned long id, float x, float y, const vector4& clip, const wchar_t* text)
{
    Label* l = label(id);
    if (l == nullptr)
        return;
    l->text.clear();
    l->shadow.clear();
    Typeface* const remembered = m_typeface;
    float pen = x;
    const wchar_t* start = text;
    // The pending run compiled at the pen, which then moves past it.
    auto flush = [&](const wchar_t* end) {
        const int count = static_cast<int>(end - start);
        // Tags side by side, or one at the start of a line, leave an empty run, which is skipped.
        if (count > 0 && m_typeface != nullptr) {
            compileText(*l, pen, y, start, count);
            float width = 0.0f, height = 0.0f;
            m_typeface->getPrintSize(width, height, start, count);
            pen += width;
        }
    };
    const wchar_t* p = text;
    while (p != nullptr && *p != 0) {
        if (*p == L'\n') {
            flush(p);
            pen = x;
            // The remembered typeface's height as it is now: one that builds its glyphs as they are
            // first printed has none before its first line.
            y -= remembered != nullptr ? remembered->getHeight() : 0.0f;
            start = ++p;
            continue;
        }
        if (*p == L'<') {
            vector4 colour = m_colour;
            // Colour has to be tried before style: parseStyle takes any character between "</" and
            // ">", so it would accept "</c>" as a closing style tag and switch the typeface.
            const int colourLength = parseColour(p, colour);
            if (colourLength > 0) {
                flush(p);
                m_colour = colour;
                start = p += colourLength;
                continue;
            }
            Typeface* named = nullptr;
            const int styleLength = parseStyle(p, &named);
            if (styleLength > 0) {
                flush(p);
                // Null with a length above 0 is a known tag whose style the font lacks: the tag is
                // dropped from the text and the typeface stays.
                if (named != nullptr) {
                    // The typeface being left is remembered for the closing tag. For "<b>x</b>"
                    // from normal, "<b>" stores normal and the closing tag then finds it.
                    s_lastTypeface = m_typeface;
                    m_typeface = named;
                }
                start = p += styleLength;
                continue;
            }
        }
        // Reached by a '<' that starts no known tag as well, so it stays in the pending run and is
        // drawn as an ordinary character.
        ++p;
    }
    // The last run has no tag or line feed after it to flush it. For null text there is no run at
    // all.
    if (p != nullptr)
        flush(p);
    // The walk used m_typeface for its runs, so the caller's typeface is put back for the printing
    // that follows.
    m_typeface = remembered;
    l->clip.Set(clip.x, clip.y, clip.z, clip.w);
    l->dropShadow = m_dropShadow;
}

void FontSystem::print(unsigned long id)
{
    Label* l = label(id);
    if (l == nullptr)
        return;
    // The unknown id is turned away before this, so each ClipBegin meets its ClipEnd.
    l->clip.ClipBegin();
    if (l->dropShadow)
        l->shadow.print(Core::m_gl);
    l->text.print(Core::m_gl);
    l->clip.ClipEnd();
}

// ---- markup ----

int FontSystem::parseColour(const wchar_t* text, vector4& colour)
{
    if (text == nullptr || text[0] != L'<' || text[1] == 0)
        return 0;
    if (text[1] == L'/') {
        // Tested from left to right, so text[3] is read only when text[2] is not the end of the
        // string.
        if (text[2] == 0 || !IsLetter(text[2], L'c') || text[3] != L'>')
            return 0;
        colour = s_lastColour;
        return 4;
    }
    if (!IsLetter(text[1], L'c') || text[2] == 0)
        return 0;
    // Up to eight digits from the fourth character; nothing past the text's end is read.
    uint32_t value = 0;
    // In "<c=FF8000>" the six digits give 0xFF8000 and the '>' ends the loop. Eight digits at most
    // also keep the value within 32 bits.
    for (int i = 3; i < 11 && text[i] != 0; ++i) {
        const int digit = HexValue(text[i]);
        if (digit < 0)
            break;
        value = value * 16u + static_cast<uint32_t>(digit);
    }
    // The tag is ten characters: '<', the letter, one more, six digits and '>'.
    for (int i = 3; i < 10; ++i)
        if (text[i] == 0)
            return 0;
    if (text[9] != L'>')
        return 0;
    // The colour saved for "</c>" is the renderer's at this moment, not the one passed in. Its
    // alpha carries over, since the tag names only red, green and blue.
    const vector4 current = RendererColour();
    s_lastColour = current;
    // Each byte is scaled to 0 to 1: 0xFF8000 becomes red 1.0, green 128 / 255 or about 0.5, and
    // blue 0.
    colour = vector4(static_cast<float>((value >> 16) & 255u) / 255.0f, static_cast<float>((value >> 8) & 255u) / 255.0f,
                     static_cast<float>(value & 255u) / 255.0f, current.w);
    return 10;
}

// The length tells whether a tag was recognised, and `typeface` is written only when there is one
// to switch to. The caller therefore sets it to null beforehand and checks both.
int FontSystem::parseStyle(const wchar_t* text, Typeface** typeface)
{
    // Ruling out an end at text[2] here makes the read of text[3] below stay within the string.
    if (text == nullptr || text[0] != L'<' || text[1] == 0 || text[2] == 0)
        return 0;
    if (text[1] == L'/') {
        if (text[3] != L'>')
            return 0;
        if (s_lastTypeface != nullptr)
            *typeface = s_lastTypeface;
        return 4;
    }
    if (text[2] != L'>')
        return 0;
    if (IsLetter(text[1], L'b')) {
        if (m_font != nullptr && m_font->hasBold())
            *typeface = m_font->getBoldTypeface();
    } else if (IsLetter(text[1], L'i')) {
        if (m_font != nullptr && m_font->hasItalic())
            *typeface = m_font->getItalicTypeface();
    } else if (IsLetter(text[1], L'u')) {
        if (m_font != nullptr && m_font->hasUnderline())
            *typeface = m_font->getUnderlineTypeface();
    } else {
        return 0;
    }
    return 3;
}
