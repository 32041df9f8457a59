// The font system's members both editions compile: its life, fonts by name through the
// application's name map (one font for names that share a file), measuring, justification and
// the shadow's colour, labels and their compiling. What each edition's typefaces are asked goes
// through FontSystemFaces.h; the selection of fonts and the drawing are each edition's own
// (FontSystem_select.cpp, FontSystem_draw.cpp).
#include "Source/Render/Objects/FontSystem.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "Source/Render/Objects/FontSystemFaces.h"
#include "src/Shared/Cross/Debug/Debug.h"

// A font name resolves to a file and a file to one BitmapFont, so m_fonts can hold the same
// pointer under several names. The current font and typeface, the saved state and the compiled
// labels all depend on those fonts, and freeBitmaps cuts them loose together; changing the map,
// reloading and destruction go through it. Measuring works from the current typeface and gives
// zeros while there is none. Labels are addressed by their index in m_labels, and destroyed ones
// are reused through m_freeLabels.
FontSystem* FontSystem::s_instance = nullptr;
const char* const FontSystem::s_defaultFilename = "data:UI\\Font\\default.tgf";

namespace {

// Maps each byte to the character of the same value, with no multi-byte decoding; null gives an
// empty string. The step through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9 even
// where char is signed.
std::wstring Widen(const char* text)
{
    std::wstring wide;
    for (; text != nullptr && *text != 0; ++text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*text)));
    return wide;
}

// Ignores case but not spelling, so the same file written with other slashes counts as different.
// Equal lengths are established first, which keeps b[i] in range.
bool SameFile(const std::string& a, const char* b)
{
    if (b == nullptr || a.size() != std::char_traits<char>::length(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// ---- life ----

bool FontSystem::Startup()
{
    instance();
    return s_instance != nullptr;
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
    // Must run before the labels are deleted, because it walks m_labels to empty them.
    freeBitmaps();
    for (Label* label : m_labels)
        delete label;
    s_lastTypeface = nullptr;
}

// ---- fonts ----

void FontSystem::setFontNameMap(const FontNameMap* map)
{
    // Only the pointer is kept, so the map must outlive its use here. Fonts already loaded were
    // resolved through the previous map, hence the freeing.
    m_nameMap = map;
    freeBitmaps();
}

BitmapFont* FontSystem::getLoadedFont(const char* file) const
{
    for (const auto& [name, font] : m_fonts)
        if (SameFile(font->getFilename(), file))
            return font;
    return nullptr;
}

bool FontSystem::loadBitmapFont(const std::string& name)
{
    if (m_fonts.count(name) != 0)
        return true;
    std::string file;
    // Without a map the iterator is just a placeholder; every use of it is guarded by the null
    // test.
    const auto mapped = m_nameMap != nullptr ? m_nameMap->find(name) : FontNameMap::const_iterator();
    if (m_nameMap != nullptr && mapped != m_nameMap->end()) {
        file = mapped->second;
    } else {
        dbTracefAux("No mapping for font '%s' - using 'default'", name.c_str());
        const auto fallback = m_nameMap != nullptr ? m_nameMap->find("default") : FontNameMap::const_iterator();
        file = m_nameMap != nullptr && fallback != m_nameMap->end() ? fallback->second : s_defaultFilename;
    }
    // If two names map to one file, the second gets the first's pointer; the font keeps the name
    // it was first loaded under.
    if (BitmapFont* shared = getLoadedFont(file.c_str())) {
        m_fonts[name] = shared;
        return true;
    }
    BitmapFont* font = openFont(file);
    // The font is recorded even if its file gave no typefaces, so later calls find the name and do
    // not try the file again.
    m_fonts[name] = font;
    font->setFontname(name);
    // makeCurrent refuses a font without typefaces, so m_font can stay null and the next newly
    // opened font gets its chance.
    if (m_font == nullptr)
        makeCurrent(font);
    return true;
}

bool FontSystem::reloadAllBitmapFonts()
{
    // The names are copied out because freeBitmaps empties m_fonts. Reloading runs in name order,
    // so the first usable font in that order becomes current, whichever was current before.
    std::vector<std::string> names;
    for (const auto& entry : m_fonts)
        names.push_back(entry.first);
    freeBitmaps();
    for (const std::string& name : names)
        loadBitmapFont(name);
    return true;
}

void FontSystem::freeBitmaps()
{
    // The set reduces shared pointers to one entry, so a font known by three names is deleted
    // once.
    std::set<BitmapFont*> owned;
    for (const auto& entry : m_fonts)
        owned.insert(entry.second);
    // Typefaces go with their fonts: nothing may point at them afterwards.
    for (Label* label : m_labels) {
        label->text.clear();
        label->shadow.clear();
    }
    for (BitmapFont* font : owned)
        delete font;
    m_fonts.clear();
    m_font = nullptr;
    m_typeface = nullptr;
    s_lastTypeface = nullptr;
    // The saved scale, colours and other settings remain valid; only the pointers into freed fonts
    // are dropped.
    if (m_saved.set) {
        m_saved.font = nullptr;
        m_saved.typeface = nullptr;
    }
}

// ---- plain text ----

float FontSystem::getFontHeight() const { return m_typeface != nullptr ? faceHeight(m_typeface) : 0.0f; }

void FontSystem::getSubStringPrintSize(const wchar_t* text, int count, float* width, float* height) const
{
    float w = 0.0f, h = 0.0f;
    if (m_typeface != nullptr)
        faceSize(text, count, w, h);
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
    const std::wstring wide = Widen(text);
    getSubStringPrintSize(wide.c_str(), kPlainCount, width, height);
}

void FontSystem::getPrintCharOffset(const wchar_t* text, int count, float* x) const
{
    float pen = 0.0f;
    for (int i = 0; m_typeface != nullptr && text != nullptr && i < count && text[i] != 0; ++i) {
        const Glyph* g = m_typeface->getGlyph(text[i]);
        if (g == nullptr)
            continue;
        // The lead is added before the pen has moved: with lead 0.002 and advances 0.01 and 0.012,
        // two characters end at 0.024. Characters without a glyph add nothing.
        if (pen == 0.0f)
            pen += glyphLead(*g);
        pen += glyphAdvance(*g);
    }
    if (x != nullptr)
        *x = pen;
}

// Returns the left edge to draw from: for x = 0.5 and a text 0.2 wide, Right gives 0.3 and Centre
// 0.4.
float FontSystem::justify(float x, const wchar_t* text) const
{
    if (m_justification == Left || m_typeface == nullptr)
        return x;
    float width = 0.0f, height = 0.0f;
    faceSize(text, kPlainCount, width, height);
    return m_justification == Right ? x - width : x - width * 0.5f;
}

vector4 FontSystem::shadowColour() const
{
    vector4 shadow = m_shadowColour;
    // A translucent text passes its alpha to the shadow, so both fade together; an opaque one
    // leaves the shadow's own alpha.
    if (m_colour.w < 1.0f)
        shadow.w = m_colour.w;
    return shadow;
}

void FontSystem::print(float x, float y, const char* text)
{
    const std::wstring wide = Widen(text);
    print(x, y, wide.c_str());
}

// ---- labels ----

FontSystem::Label* FontSystem::label(unsigned long id)
{
    return id < m_labels.size() ? m_labels[id] : nullptr;
}

unsigned long FontSystem::labelCreate()
{
    if (!m_freeLabels.empty()) {
        // The Label object was kept and emptied on destruction, so reusing its index allocates
        // nothing and leaves other ids unchanged.
        const unsigned long id = m_freeLabels.back();
        m_freeLabels.pop_back();
        return id;
    }
    m_labels.push_back(new Label);
    return m_labels.size() - 1;
}

void FontSystem::labelDestroy(unsigned long id)
{
    Label* l = label(id);
    if (l == nullptr)
        return;
    // An id destroyed twice would be handed out twice.
    if (std::find(m_freeLabels.begin(), m_freeLabels.end(), id) == m_freeLabels.end())
        m_freeLabels.push_back(id);
    l->text.clear();
    l->shadow.clear();
}

void FontSystem::clear(unsigned long id)
{
    if (Label* l = label(id)) {
        l->text.clear();
        l->shadow.clear();
    }
}

void FontSystem::compileText(Label& l, float x, float y, const wchar_t* text, int count)
{
    if (m_typeface == nullptr)
        return;
    if (m_dropShadow)
        faceCompile(l.shadow, x + m_shadowDx, y + m_shadowDy, shadowColour(), text, count);
    faceCompile(l.text, x, y, m_colour, text, count);
}

void FontSystem::compile(unsigned long id, float x, float y, const vector4& clip, const wchar_t* text)
{
    Label* l = label(id);
    if (l == nullptr)
        return;
    // Clearing first means a null text, or no current typeface, leaves the label empty instead of
    // showing its former text.
    l->text.clear();
    l->shadow.clear();
    if (text != nullptr) {
        x = justify(x, text);
        compileText(*l, x, y, text, kPlainCount);
    }
    finishLabel(*l, clip);
}
