#include "Source/Render/Objects/BitmapFont.h"

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/Objects/FontGlyphRenderer.h"
#include "Source/Render/Objects/PMXRead.h"
#include "Source/Render/Objects/TypefaceExtended.h"
#include "src/Shared/Cross/Debug/Debug.h"

Typeface* const BitmapFont::kDeclared = reinterpret_cast<Typeface*>(~uintptr_t(0));

namespace {

constexpr int32_t kStandardWidths[] = {640, 800, 1024, 1280, 1600, 1920, 2048};

// The window's size as typefaces take it for their reference screen; without a window, the
// reference of the last typeface made.
void WindowSize(float& width, float& height)
{
    width = Typeface::ms_screenWidth;
    height = Typeface::ms_screenHeight;
    // A window not made yet (or of no size) keeps the size the typefaces have: a new typeface
    // sets it for all of them, and a zero one would put every text at infinity.
    if (WindowInterface* window = WindowInterface::i(); window != nullptr && window->getWidth() > 0 &&
                                                        window->getHeight() > 0) {
        width = static_cast<float>(window->getWidth());
        height = static_cast<float>(window->getHeight());
    }
}

}  // namespace

BitmapFont::~BitmapFont()
{
    // Every typeface once: the map's, and the slots' that a later one of an equal name displaced.
    std::set<Typeface*> owned;
    for (auto& entry : m_typefaces)
        owned.insert(entry.second);
    for (Typeface* slot : {m_normal, m_bold, m_italic, m_underline})
        owned.insert(slot);
    owned.erase(nullptr);
    owned.erase(kDeclared);
    for (Typeface* typeface : owned)
        delete typeface;
}

int32_t BitmapFont::resolutionClass(int width)
{
    int32_t chosen = kStandardWidths[0];
    for (const int32_t standard : kStandardWidths)
        if (standard <= width)
            chosen = standard;
    return chosen;
}

int BitmapFont::effectiveWidth(int width, int height) { return std::min(width, height * 4 / 3); }

BitmapFont::SystemFont BitmapFont::parseSystemFontName(const std::string& name)
{
    SystemFont font;
    size_t end = name.size();
    while (end > 0 && !(name[end - 1] >= '0' && name[end - 1] <= '9'))
        --end;
    if (end == 0) {
        font.face = name;
        return font;
    }
    size_t begin = end;
    while (begin > 0 && name[begin - 1] >= '0' && name[begin - 1] <= '9')
        --begin;
    font.face = name.substr(0, begin);
    // A run too long for a size is as good as none of the sizes a font can have.
    const std::string digits = name.substr(begin, std::min<size_t>(end - begin, 9));
    font.size = static_cast<unsigned int>(std::stoul(digits));
    const int charset = FontGlyphRenderer::QueryCharSet(name.substr(end).c_str());
    font.charset = charset >= 0 ? charset : 0;
    return font;
}

void BitmapFont::keep(Typeface* typeface)
{
    Typeface*& entry = m_typefaces[typeface->name()];
    Typeface* old = entry;
    entry = typeface;
    if (old == m_firstRead)
        m_firstRead = typeface;
    // One no slot holds is nobody's once it leaves the map.
    if (old != nullptr && old != typeface && old != m_normal && old != m_bold && old != m_italic && old != m_underline)
        delete old;
}

bool BitmapFont::load(const std::string& file, int screenWidth, int screenHeight)
{
    m_resolution = resolutionClass(effectiveWidth(screenWidth, screenHeight));
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(file.c_str(), SM_Read));
    m_filename = file;
    if (stream == nullptr)
        return true;
    {
        IFF iff;
        if (iff.attach(stream.get())) {
            iff.addHandler(IFF_ID("FONT"), IFF_FORM, handleFONT, this, nullptr, 0);
            iff.parse();
        }
    }
    stream.reset();

    m_normal = findBestTypeface("Normal");
    if (m_normal == nullptr)
        m_normal = m_firstRead;
    if (m_normal == nullptr) {
        // Only nulls: the lookups' records, nothing to keep.
        m_typefaces.clear();
        dbFatalfAux("Error: BitmapFont::load: Could not create normal font from (%s)", file.c_str());
        m_bold = m_italic = m_underline = nullptr;
        return true;
    }
    if (m_bold != nullptr)
        m_bold = findBestTypeface("Bold");
    if (m_italic != nullptr)
        m_italic = findBestTypeface("Italic");
    if (m_underline != nullptr)
        m_underline = findBestTypeface("Underline");

    // The map is made again with the chosen ones: the others (and the lookups' nulls) go.
    std::vector<std::pair<std::string, Typeface*>> chosen;
    for (auto& entry : m_typefaces) {
        Typeface* t = entry.second;
        if (t != nullptr && (t == m_normal || t == m_bold || t == m_italic || t == m_underline))
            chosen.emplace_back(entry.first, t);
        else
            delete t;
    }
    m_typefaces.clear();
    for (const auto& [name, t] : chosen)
        m_typefaces[name] = t;
    m_firstRead = nullptr;
    return true;
}

Typeface* BitmapFont::findBestTypeface(const char* style)
{
    for (int32_t resolution = m_resolution; resolution >= kStandardWidths[0];
         resolution = resolutionClass(resolution - 1)) {
        const std::string name = std::string(style) + "_" + std::to_string(resolution);
        Typeface*& entry = m_typefaces[name];
        if (entry != nullptr)
            return entry;
        if (resolution == kStandardWidths[0])
            break;
    }
    return nullptr;
}

TypefaceExtended* BitmapFont::createExtended(bool bold, bool italic, bool)
{
    const SystemFont system = parseSystemFontName(m_filename);
    float width = 0.0f, height = 0.0f;
    WindowSize(width, height);
    auto* typeface = new TypefaceExtended(width, height);
    if (!typeface->SetSystemFont(system.face.c_str(), system.size, bold, italic,
                                 static_cast<unsigned char>(system.charset))) {
        delete typeface;
        return nullptr;
    }
    keep(typeface);
    return typeface;
}

Typeface* BitmapFont::getNormalTypeface()
{
    if (m_normal == nullptr)
        m_normal = createExtended(false, false, false);
    return m_normal;
}

Typeface* BitmapFont::styled(Typeface*& slot, bool bold, bool italic)
{
    if (slot == nullptr) {
        slot = createExtended(bold, italic, false);
        if (slot == nullptr)
            slot = getNormalTypeface();
    }
    return slot;
}

Typeface* BitmapFont::getBoldTypeface() { return styled(m_bold, true, false); }
Typeface* BitmapFont::getItalicTypeface() { return styled(m_italic, false, true); }
Typeface* BitmapFont::getUnderlineTypeface() { return styled(m_underline, false, false); }

int BitmapFont::handleFONT_ATTR(IFF*, IFFChunk* chunk, void* user1, void*)
{
    auto* font = static_cast<BitmapFont*>(user1);
    uint16_t number = 0;
    uint8_t flags[3] = {};
    if (!PMX::ReadU16(chunk, number) || !PMX::ReadBytes(chunk, flags, 3))
        return 1;
    if (flags[0] != 0)
        font->m_bold = kDeclared;
    if (flags[1] != 0)
        font->m_italic = kDeclared;
    if (flags[2] != 0)
        font->m_underline = kDeclared;
    return 0;
}

int BitmapFont::handleFONT_TYPE(IFF* iff, IFFChunk*, void* user1, void*)
{
    auto* font = static_cast<BitmapFont*>(user1);
    float width = 0.0f, height = 0.0f;
    WindowSize(width, height);
    auto* typeface = new Typeface(width, height);
    // A typeface without a name or page is one the form did not give whole: skipped.
    if (!typeface->load(iff) || typeface->pageCount() == 0) {
        delete typeface;
        return 1;
    }
    font->keep(typeface);
    if (font->m_firstRead == nullptr)
        font->m_firstRead = typeface;
    return 0;
}
