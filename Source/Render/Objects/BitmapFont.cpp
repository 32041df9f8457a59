/*
 * Reads a font file into memory, parses its chunks into typefaces keyed by name, and picks for a
 * style the face and scale that suit a target pixel height. Parsing runs from read through the
 * FONT handler to the ATTR and TYPE handlers, which get the font back as user1. The choice of
 * styles follows the parse, since it needs the whole map and the flags. A choice writes
 * targetHeight and scale into the Typeface itself, and the getters search again on each call, so
 * they follow changes of the static settings.
 */
#include "Source/Render/Objects/BitmapFont.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/Objects/PMXRead.h"
#include "src/Shared/Cross/Debug/Debug.h"

BitmapFont::Settings BitmapFont::settings;

BitmapFont::~BitmapFont()
{
    // The four style pointers only alias entries of this map, so deleting its values frees each
    // face once.
    for (auto& entry : m_typefaces)
        delete entry.second;
}

Typeface* BitmapFont::typeface(const std::string& name) const
{
    const auto found = m_typefaces.lower_bound(name);
    return found != m_typefaces.end() ? found->second : nullptr;
}

bool BitmapFont::load(const std::string& path, int width, int height)
{
    m_resolution = settings.resolution;
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path.c_str(), SM_Read));
    // Set before the open is checked, so getFilename() names the file even when it did not open.
    // In that case read never runs, nor does its report of a font without typefaces.
    m_filename = path;
    if (stream == nullptr)
        return true;
    dbTracefAux("Font Load: %s, %d,%d\n", path.c_str(), width, height);
    // Read whole first: the reader's many small reads then come from memory.
    const uint32_t length = stream->GetLen();
    std::vector<uint8_t> bytes(length);
    stream->SetPos(0);
    // A short read drops everything, so that read gets an empty stream and parses nothing rather
    // than a truncated font.
    if (length > 0 && stream->Read(bytes.data(), length) != length)
        bytes.clear();
    stream.reset();
    // Gives Attach a real address for a length of 0, as data() of an empty vector may be null.
    uint8_t none = 0;
    RamStream memory;
    memory.Attach(bytes.empty() ? &none : bytes.data(), static_cast<uint32_t>(bytes.size()), false, SM_Read);
    memory.SetStreamName(path.c_str());
    return read(memory, path);
}

bool BitmapFont::read(ByteStream& stream, const std::string& path)
{
    m_resolution = settings.resolution;
    m_filename = path;
    // An empty file holds nothing to parse.
    if (stream.GetLen() > 0) {
        IFF iff;
        if (iff.attach(&stream)) {
            iff.addHandler(IFF_ID("FONT"), IFF_FORM, handleFONT, this, nullptr, 0);
            iff.parse();
        }
    }

    m_normal = findBestTypeface(TS_Normal);
    if (m_normal == nullptr && !m_typefaces.empty()) {
        m_normal = m_typefaces.begin()->second;
        // Drawn at its own size rather than at a scale of 0.
        if (m_normal->scale == 0.0f) {
            m_normal->scale = 1.0f;
            m_normal->targetHeight = m_normal->pixelHeight();
        }
    }
    if (m_typefaces.empty()) {
        dbFatalfAux("Error: BitmapFont::load: Could not create normal font from (%s)", path.c_str());
        return true;
    }
    // A flagged style without a face leaves its pointer null. If the fallback above took a bold
    // face as the normal one, this search sets that same face's scale again.
    if (m_boldFlag)
        m_bold = findBestTypeface(TS_Bold);
    if (m_italicFlag)
        m_italic = findBestTypeface(TS_Italic);
    if (m_underlineFlag)
        m_underline = findBestTypeface(TS_Underline);
    return true;
}

void BitmapFont::addTypeface(Typeface* typeface)
{
    Typeface::parseName(typeface->name(), typeface->style, typeface->nominalSize);
    Typeface*& slot = m_typefaces[typeface->name()];
    if (slot != nullptr && slot != typeface) {
        // The old face may be a current choice, so pointers to it are cleared before the delete;
        // they stay null until the next search. Adding the same pointer twice deletes nothing.
        for (Typeface** chosen : {&m_normal, &m_bold, &m_italic, &m_underline})
            if (*chosen == slot)
                *chosen = nullptr;
        delete slot;
    }
    slot = typeface;
}

// The first pass turns the settings into a target height T, the second picks a face around T. Null
// comes back only when the style has no face.
Typeface* BitmapFont::findBestTypeface(TypeStyle style)
{
    m_resolution = settings.resolution;
    const int32_t R = m_resolution;
    const int32_t F = settings.pixelHeight;

    int64_t T = 0;
    if (F > 0) {
        T = F;
    } else {
        Typeface *exact = nullptr, *below = nullptr, *above = nullptr;
        for (const auto& entry : m_typefaces) {
            Typeface* t = entry.second;
            if (t->style != style)
                continue;
            if (t->nominalSize == R)
                exact = t;
            else if (t->nominalSize < R && (below == nullptr || t->nominalSize > below->nominalSize))
                below = t;
            else if (t->nominalSize > R && (above == nullptr || t->nominalSize < above->nominalSize))
                above = t;
        }
        if (exact != nullptr) {
            T = exact->pixelHeight();
        } else if (below != nullptr && above != nullptr) {
            // Linear between the two neighbours; below < R < above keeps the divisor from being 0.
            // For R 1000, with 800 at 20 pixels and 1200 at 31, step is 11 * 200 / 400 = 5.5, and
            // adding 0.4999 truncates to 5, so T is 25: an exact half rounds down.
            const float span = static_cast<float>(static_cast<int64_t>(above->pixelHeight()) - below->pixelHeight());
            const float step = span * static_cast<float>(R - below->nominalSize) /
                               static_cast<float>(above->nominalSize - below->nominalSize);
            T = static_cast<int64_t>(below->pixelHeight()) + static_cast<int64_t>(step + 0.4999f);
        } else if (below != nullptr) {
            T = below->pixelHeight();
        } else if (above != nullptr) {
            T = above->pixelHeight();
        }
    }

    // Far beyond any screen: keeps a damaged file's sizes from overflowing what follows.
    T = std::clamp<int64_t>(T, 0, 1 << 20);
    Typeface *smaller = nullptr, *larger = nullptr, *equal = nullptr;
    for (const auto& entry : m_typefaces) {
        Typeface* t = entry.second;
        if (t->style != style)
            continue;
        const int64_t P = t->pixelHeight();
        if (P < T && (smaller == nullptr || P > smaller->pixelHeight()))
            smaller = t;
        else if (P > T && (larger == nullptr || P < larger->pixelHeight()))
            larger = t;
        else if (P == T && equal == nullptr)
            equal = t;
    }
    // Shrinking a larger face is preferred to enlarging a smaller one: heights 16 and 24 with T 20
    // give the 24 at a scale of 20 / 24, about 0.83.
    Typeface* chosen = larger != nullptr ? larger : smaller;
    if (chosen == nullptr) {
        // Every face of the style has exactly the target height (one face and no requested
        // height, say): that face at its own size is the best fit, not none.
        if (equal == nullptr)
            return nullptr;
        chosen = equal;
    }
    // With no face below T the chosen one keeps its own height: heights 16 and 24 with T 12 give
    // the 16 at scale 1.
    chosen->targetHeight = smaller != nullptr ? static_cast<uint32_t>(T) : chosen->pixelHeight();
    chosen->scale = chosen->pixelHeight() > 0
                        ? static_cast<float>(chosen->targetHeight) / static_cast<float>(chosen->pixelHeight())
                        : 1.0f;
    return chosen;
}

Typeface* BitmapFont::getNormalTypeface()
{
    Typeface* best = findBestTypeface(TS_Normal);
    // A font without a normal-style face draws with its first face, never without one.
    if (best == nullptr && !m_typefaces.empty()) {
        best = m_typefaces.begin()->second;
        // A scale set by an earlier search, such as a bold one that chose this face, is kept.
        if (best->scale == 0.0f) {
            best->scale = 1.0f;
            best->targetHeight = best->pixelHeight();
        }
    }
    m_normal = best;
    return best;
}

Typeface* BitmapFont::getStyled(TypeStyle style, Typeface*& slot)
{
    // The fallback is stored in the slot as well, so hasBold() and its like answer true after such
    // a call.
    slot = findBestTypeface(style);
    if (slot == nullptr)
        slot = getNormalTypeface();
    return slot;
}

Typeface* BitmapFont::getBoldTypeface() { return getStyled(TS_Bold, m_bold); }
Typeface* BitmapFont::getItalicTypeface() { return getStyled(TS_Italic, m_italic); }
Typeface* BitmapFont::getUnderlineTypeface() { return getStyled(TS_Underline, m_underline); }

int BitmapFont::handleFONT_ATTR(IFF*, IFFChunk* chunk, void* user1, void*)
{
    auto* font = static_cast<BitmapFont*>(user1);
    uint16_t number = 0;
    uint8_t flags[3] = {};
    if (!PMX::ReadU16(chunk, number) || !PMX::ReadBytes(chunk, flags, 3))
        return 1;
    dbTracefAux("Font Attr: %d, %s%s%s\n", number, flags[0] ? "B" : "b", flags[1] ? "I" : "i", flags[2] ? "U" : "u");
    // Flags add up over several ATTR chunks, and a later one cannot clear them. They are used only
    // after the parse, so ATTR may stand before or after the TYPE forms.
    font->m_boldFlag = font->m_boldFlag || flags[0] != 0;
    font->m_italicFlag = font->m_italicFlag || flags[1] != 0;
    font->m_underlineFlag = font->m_underlineFlag || flags[2] != 0;
    return 0;
}

int BitmapFont::handleFONT_TYPE(IFF* iff, IFFChunk*, void* user1, void*)
{
    auto* font = static_cast<BitmapFont*>(user1);
    // Without a device the size of the last typeface made stands.
    int width = static_cast<int>(Typeface::ms_screenWidth), height = static_cast<int>(Typeface::ms_screenHeight);
    GFX_displayGetDeviceDims(width, height);
    auto* typeface = new Typeface(static_cast<float>(width), static_cast<float>(height));
    // Must come before addTypeface, which takes the map key, style and nominal size from the
    // face's name.
    typeface->load(iff);
    font->addTypeface(typeface);
    return 0;
}
