/*
 * Holds one player's colours, badge and engine-trail texture, and derives what follows from them.
 * Defaults come from a Lua script, read on first need into a table shared by all team colours;
 * construction, copying and loading a saved game then pass the values through the same setters.
 * Textures are fetched by name from the registry, one reference per object, and released on
 * replacement or destruction. Static helpers compute the adjusted trail colour and the trail
 * texture's pixels. The checksum covers the base and stripe colours and the badge name, so it has
 * to be recomputed whenever one of them changes.
 */
#include "Source/Engine/Graphics/TeamColour.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <cstring>

#include <zlib.h>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/Render/GL/gfxIdent.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Writes exactly 16 bytes, in x, y, z, w order whatever the layout of vector4.
void AppendFloats(unsigned char* out, const vector4& v)
{
    const float values[4] = {v.x, v.y, v.z, v.w};
    std::memcpy(out, values, sizeof values);
}

}  // namespace

namespace {

TeamColour::Defaults gDefaults[TeamColour::kDefaultRecords];
bool gDefaultsRead = false;

}  // namespace

// Leaves `out` untouched when the item is missing or does not have exactly three numbers, so the
// caller's default stands. Alpha becomes 1.
bool TeamColour::readScriptColour(LuaConfig& config, const char* item, vector4& out)
{
    std::vector<float> rgb;
    if (!config.GetFloatArray(item, rgb) || rgb.size() != 3)
        return false;
    out = vector4(rgb[0], rgb[1], rgb[2], 1.0f);
    return true;
}

void TeamColour::resetDefaults()
{
    for (Defaults& record : gDefaults)
        record = Defaults();
    gDefaultsRead = false;
}

bool TeamColour::loadDefaults(const char* path)
{
    resetDefaults();
    // Set before the file is opened, so that a failed load is not tried again by each later
    // defaultsFor(); the records then keep their initial values.
    gDefaultsRead = true;
    LuaConfig config("");
    if (!config.LoadFile(path)) {
        dbFatalfAux("Error: could not find file scripts/teamcolour.lua file");
        return false;
    }
    // A script without the table is no error: the records stay as reset.
    if (!config.DoesExist("teamcolours") || config.GetType("teamcolours") != LuaConfig::LT_Table)
        return true;
    config.PushTable("teamcolours");
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table)
            continue;
        char* end = nullptr;
        const long index = std::strtol(it.name.c_str(), &end, 10);
        // The whole key has to be a number in range: "3" passes, while "3a" stops at the 'a', "x"
        // converts nothing and "-1" is below the range.
        if (end == it.name.c_str() || *end != '\0' || index < 0 || index >= kDefaultRecords) {
            dbWarningfAux(0, "'%s': team colour key '%s' is not a player index 0 to 8; it is ignored.", path,
                          it.name.c_str());
            continue;
        }
        Defaults& record = gDefaults[index];
        config.PushTable(it.name.c_str());
        readScriptColour(config, "1", record.base);
        readScriptColour(config, "2", record.stripe);
        config.GetString("3", record.badge);
        // Without a trail colour of its own a player gets the base colour, which therefore has to
        // be read first.
        if (!readScriptColour(config, "4", record.trail))
            record.trail = record.base;
        config.GetString("5", record.trailTexture);
        config.PopTable();
    }
    config.PopTable();
    return true;
}

const TeamColour::Defaults& TeamColour::defaultsFor(int index)
{
    if (!gDefaultsRead)
        loadDefaults("Data:scripts/teamcolour.lua");
    // Players 0 to 7 have their own record; any other index, such as 12 or a negative one, gets
    // record 8.
    return gDefaults[index >= 0 && index < 8 ? index : 8];
}

TeamColour::TeamColour(int index) : SaveObject(true)
{
    // Index -1 skips the script defaults altogether: the members keep their initial values and
    // just the checksum is computed.
    if (index == -1) {
        computeCRC();
        return;
    }
    const Defaults& record = defaultsFor(index);
    m_teamBaseColour = record.base;
    m_teamStripeColour = record.stripe;
    computeCRC();
    setTrailColour(record.trail);
    setBadgeTexture(record.badge.c_str());
    setTrailColourTexture(record.trailTexture.c_str());
}

// Textures are copied by name rather than by pointer, because the destructor of each object
// releases the textures it holds.
TeamColour::TeamColour(const TeamColour& other)
    : SaveObject(true), m_teamBaseColour(other.m_teamBaseColour), m_teamStripeColour(other.m_teamStripeColour)
{
    computeCRC();
    setTrailColour(other.m_teamTrailColour);
    // Taken from the source after setTrailColour, which was given m_teamTrailColour and not this
    // value.
    m_trailColourAsSet = other.m_trailColourAsSet;
    setBadgeTexture(other.m_badgeTextureName.c_str());
    setTrailColourTexture(other.m_trailColourTextureName.c_str());
}

TeamColour::TeamColour(SaveGameData*) : SaveObject(true) {}

// Just the three colours and two texture names are saved; the texture pointers and the checksum
// are rebuilt by postRestore. The rows are static, so the returned span stays valid. save and
// restore both use them, which keeps the two in step.
std::span<const SaveData> TeamColour::saveRows()
{
    static const SaveData rows[5] = {
    SaveRow::Plain("m_teamBaseColour", QV_SAVE_OFFSET(TeamColour, m_teamBaseColour), 16, 1, SDF_None),
    SaveRow::Plain("m_teamStripeColour", QV_SAVE_OFFSET(TeamColour, m_teamStripeColour), 16, 1, SDF_None),
    SaveRow::Plain("m_teamTrailColour", QV_SAVE_OFFSET(TeamColour, m_teamTrailColour), 16, 1, SDF_None),
    SaveRow::Kind("m_badgeTextureName", QV_SAVE_OFFSET(TeamColour, m_badgeTextureName), SDT_String, 1,
                  sizeof(std::string), SDF_None),
    SaveRow::Kind("m_trailColourTextureName", QV_SAVE_OFFSET(TeamColour, m_trailColourTextureName), SDT_String, 1,
                  sizeof(std::string), SDF_None),
    };
    return rows;
}

bool TeamColour::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "TeamColour", this, saveRows(), type);
}

bool TeamColour::restore(SaveGameData* data) { return data->readChunksOf(*this, "TeamColour", this, saveRows()); }

void TeamColour::postRestore(PostRestoreArg)
{
    computeCRC();
    // Local copies, because the setters are about to replace the members these values come from.
    const vector4 trail = m_teamTrailColour;
    const std::string badge = m_badgeTextureName;
    const std::string trailTexture = m_trailColourTextureName;
    setTrailColour(trail);
    // The saved colour is adjusted already; a second pass through hue, lightness and saturation
    // could move its last bits, and a save after a load must write what the load read.
    m_teamTrailColour = trail;
    setBadgeTexture(badge.c_str());
    setTrailColourTexture(trailTexture.c_str());
}

SaveObject* saveGameConstructTeamColour(SaveGameData* data) { return new TeamColour(data); }

namespace {

// The saved-game registry knows team colours from the program's start: a load builds the objects
// of its id map before the registry's entry of the game's list restores it.
const bool kTeamColourRegistered = [] {
    SaveGameObjectRegistry::registerClass("TeamColour", &saveGameConstructTeamColour);
    return true;
}();

}  // namespace

TeamColour& TeamColour::operator=(const TeamColour& other)
{
    // Assigning an object to itself would otherwise release and refetch its own textures from its
    // own name strings.
    if (this == &other)
        return *this;
    m_teamBaseColour = other.m_teamBaseColour;
    m_teamStripeColour = other.m_teamStripeColour;
    computeCRC();
    setTrailColour(other.m_teamTrailColour);
    m_trailColourAsSet = other.m_trailColourAsSet;
    setBadgeTexture(other.m_badgeTextureName.c_str());
    setTrailColourTexture(other.m_trailColourTextureName.c_str());
    return *this;
}

TeamColour::~TeamColour()
{
    if (m_trailColourTexture != nullptr)
        m_trailColourTexture->release();
    if (m_badgeTexture != nullptr)
        m_badgeTexture->release();
}

namespace {

struct StreamCloser {
    void operator()(ByteStream* stream) const { delete stream; }
};


// Truncates rather than rounds: 0.5 gives 127, and only 1 or more gives 255.
uint8_t ColourByte(float x) { return static_cast<uint8_t>(static_cast<int>(std::clamp(x, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// `required` decides only whether a missing file is reported; an unreadable or empty image is
// reported either way. Both cases return null, and the stream is closed on every path.
std::unique_ptr<ImageTGA> TeamColour::readTrailImage(const char* path, bool required)
{
    std::unique_ptr<ByteStream, StreamCloser> stream(FilePath::OpenStream(path, SM_Read));
    if (stream == nullptr) {
        if (required)
            dbFatalfAux("Error: missing trail colour reference image '%s'", path);
        return nullptr;
    }
    std::unique_ptr<ImageTGA> image(imageReadTarga(*stream));
    if (image == nullptr || image->pixels == nullptr || image->width <= 0 || image->height <= 0) {
        dbFatalfAux("Error: invalid TGA trail colour reference image '%s'", path);
        return nullptr;
    }
    return image;
}

// Recolours the first row of the reference image in the hue of `c` and repeats it downwards. Each
// pixel scales the lightness and saturation of `c` by its ratio to the tuning's reference colour,
// and the hue-shift image, when given, moves its hue along a table read from the hue image. The
// pixel arrays are read as four bytes each, and the shift image's first row has to be at least as
// wide as the reference.
std::vector<uint8_t> TeamColour::trailTexturePixels(const vector4& c, const ImageTGA& reference, const ImageTGA& hue,
                                                    const ImageTGA* hueShift, int& width, int& rows,
                                                    vector4& colourised)
{
    float H = 0.0f;
    float L = 0.0f;
    float S = 0.0f;
    HLSConversion::RGBToHLS(c.x, c.y, c.z, H, L, S);
    // A hue outside 0 to 1 marks a grey, which has no column in the hue image.
    const bool hasHue = H >= 0.0f && H <= 1.0f;
    // The hue table: the hue image's column of c's hue, bottom row first, its first entry c's hue.
    std::vector<float> table(static_cast<size_t>(hue.height), -1.0f);
    if (hasHue) {
        // The clamp matters for a hue of exactly 1: with a width of 256 the product is 256, one
        // past the last column.
        const int column = std::min(static_cast<int>(static_cast<float>(hue.width) * H), hue.width - 1);
        for (int j = 0; j < hue.height; ++j) {
            const uint8_t* p = &hue.pixels[(static_cast<size_t>(j) * hue.width + column) * 4];
            float h = 0.0f;
            float l = 0.0f;
            float s = 0.0f;
            HLSConversion::RGBToHLS(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, h, l, s);
            table[static_cast<size_t>(hue.height - 1 - j)] = h;
        }
        if (!table.empty())
            table[0] = H;
    }
    colourised = c;
    if (hasHue && !table.empty()) {
        // The reported colour is the table's far end at half lightness and full saturation; a grey
        // `c` is reported unchanged.
        HLSConversion::HLSToRGB(table.back(), 0.5f, 1.0f, colourised.x, colourised.y, colourised.z);
        colourised.w = 1.0f;
    }
    float ref[3] = {1.0f, 1.0f, 1.0f};
    float limit = 1.0f;
    if (const ITweak* tweak = ITweak::i()) {
        ref[0] = tweak->EngineTrailInfo.RefTextureColour[0];
        ref[1] = tweak->EngineTrailInfo.RefTextureColour[1];
        ref[2] = tweak->EngineTrailInfo.RefTextureColour[2];
        limit = tweak->EngineTrailInfo.TrailSaturationLimit;
    }
    float refH = 0.0f;
    float refL = 0.0f;
    float refS = 0.0f;
    HLSConversion::RGBToHLS(ref[0], ref[1], ref[2], refH, refL, refS);
    width = reference.width;
    rows = width / 8;
    // A width of 256 gives 32 rows. Below 8 the row count is 0, yet the buffer keeps room for the
    // one row that the loop below writes.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(std::max(rows, 1)) * 4);
    const size_t entries = table.size();
    for (int x = 0; x < width; ++x) {
        const uint8_t* p = &reference.pixels[static_cast<size_t>(x) * 4];
        float ph = 0.0f;
        float pl = 0.0f;
        float ps = 0.0f;
        HLSConversion::RGBToHLS(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, ph, pl, ps);
        const float shift = hueShift != nullptr ? hueShift->pixels[static_cast<size_t>(x) * 4] / 255.0f : 0.0f;
        // A reference colour without lightness or saturation (the default tuning's white has no
        // saturation) scales nothing: its factor is 1 rather than a division by zero.
        const float lightFactor = refL > 0.0f ? pl / refL : 1.0f;
        const float satFactor = refS > 0.0f ? ps / refS : 1.0f;
        float h = H;
        if (shift > 0.0f && entries >= 2) {
            if (shift >= 1.0f) {
                h = table.back();
            } else {
                const float n = static_cast<float>(entries - 1);
                // Finds the table segment for the shift. With 5 entries and a shift of 0.6, n is 4
                // and 2.4 truncates to i = 2; m is 0.5 and step 0.25, so the hue lies 0.4 of the
                // way from entry 2 to entry 3. The factor just below 1 keeps i + 1 inside the
                // table.
                const int i = static_cast<int>(shift * n * 0.9999f);
                const float m = static_cast<float>(i) / n;
                const float step = static_cast<float>(i + 1) / n - m;
                if (step > 0.001f) {
                    const float o = table[static_cast<size_t>(i)];
                    float t = table[static_cast<size_t>(i) + 1];
                    // Hue is a circle, so going from 0.9 to 0.1 is shorter through 1: t becomes
                    // 1.1. Three quarters of the way gives 1.05, which the wrap below turns into
                    // 0.05.
                    if (std::fabs(t + 1.0f - o) < std::fabs(t - o))
                        t += 1.0f;
                    h = (t - o) * ((shift - m) / step) + o;
                }
            }
            if (h < 0.0f)
                h += 1.0f;
            else if (h > 2.0f)
                h -= 2.0f;
            else if (h > 1.0f)
                h -= 1.0f;
        }
        const float lightness = std::clamp(L * lightFactor, 0.0f, 1.0f);
        const float saturation = std::min(std::max(S * satFactor, 0.0f), limit);
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        HLSConversion::HLSToRGB(std::clamp(h, 0.0f, 1.0f), lightness, saturation, r, g, b);
        uint8_t* out = &pixels[static_cast<size_t>(x) * 4];
        out[0] = ColourByte(r), out[1] = ColourByte(g), out[2] = ColourByte(b), out[3] = 255;
    }
    // All rows are equal, so the finished first one is copied.
    for (int row = 1; row < rows; ++row)
        std::copy(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(width) * 4,
                  pixels.begin() + static_cast<std::ptrdiff_t>(row) * width * 4);
    return pixels;
}

void TeamColour::setTeamColours(const vector4& base, const vector4& stripe)
{
    m_teamBaseColour = base;
    m_teamStripeColour = stripe;
    computeCRC();
}

vector4 TeamColour::adjustTrailColour(const vector4& colour, const TrailTuning& tuning)
{
    float h = 0.0f;
    float l = 0.0f;
    float sat = 0.0f;
    HLSConversion::RGBToHLS(colour.x, colour.y, colour.z, h, l, sat);
    if (l < tuning.luminanceMin) {
        const bool grey = h < 0.0f || h > 1.0f;
        if (grey && l < tuning.blackLimit) {
            h = tuning.blackHue;
            sat = tuning.blackSat;
            l = tuning.blackLum;
        } else {
            l = tuning.luminanceMin;
        }
    }
    // Starts from the input so that its alpha survives; the conversion writes only x, y and z.
    vector4 out = colour;
    HLSConversion::HLSToRGB(h, l, sat, out.x, out.y, out.z);
    return out;
}

namespace {

constexpr size_t kMaxTextureName = 254;
constexpr uint32_t kWarnTEAM = 0x5445414D;  // 'TEAM'

bool SameIgnoringCase(const std::string& a, const char* b)
{
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts are needed because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

// Lists the names to try, in order: the given one first, then the same stem with each other
// extension. "flag.TGA" yields "flag.TGA", "flag.ntx", "flag.dds". The last four characters count
// as the extension, so a name of four or fewer has no alternatives, and an empty or null one
// yields nothing.
std::vector<std::string> TeamColour::badgeCandidates(const char* name)
{
    std::vector<std::string> out;
    if (name == nullptr || *name == '\0')
        return out;
    const std::string given(name, std::min(std::strlen(name), kMaxTextureName));
    out.push_back(given);
    if (given.size() <= 4)
        return out;
    const std::string stem = given.substr(0, given.size() - 4);
    const std::string own = given.substr(given.size() - 4);
    for (const char* extension : {".tga", ".ntx", ".dds"}) {
        if (!SameIgnoringCase(own, extension))
            out.push_back(stem + extension);
    }
    return out;
}

// The result tells whether a texture registry exists, not whether the badge was found. When no
// candidate loads, the previous texture and name both stay.
bool TeamColour::keepBadge(const char* name)
{
    if (TextureRegistry::current() == nullptr) {
        // No textures here: the name alone identifies the badge.
        m_badgeTextureName = name != nullptr ? std::string(name, std::min(std::strlen(name), kMaxTextureName)) : "";
        return false;
    }
    // Filled by the callback as a side effect, so after the search it holds the texture of the
    // candidate that worked.
    Texture* found = nullptr;
    const std::string worked = findBadgeName(name, [&found](const std::string& candidate) {
        found = TextureRegistry::find(candidate, true, true, false, "def");
        return found != nullptr;
    });
    if (found != nullptr) {
        if (m_badgeTexture != nullptr)
            m_badgeTexture->release();
        m_badgeTexture = found;
        m_badgeTextureName = worked;
    }
    return true;
}

// Null has several meanings: an empty name changes nothing, a missing registry still records the
// name, and a failed load keeps the old name and texture. The old texture is released only once
// the new one has been found.
Texture* TeamColour::keepTrailColourTexture(const char* name)
{
    if (name == nullptr || *name == '\0')
        return nullptr;
    if (TextureRegistry::current() == nullptr) {
        m_trailColourTextureName = name;
        return nullptr;
    }
    Texture* texture = TextureRegistry::find(name, true, true, false, "def");
    if (texture == nullptr) {
        dbWarningfAux(kWarnTEAM, "Warning: trail colour texture '%s' could not be loaded.\n", name);
        return nullptr;
    }
    m_trailColourTextureName = name;
    if (m_trailColourTexture != nullptr)
        m_trailColourTexture->release();
    m_trailColourTexture = texture;
    return texture;
}

// Lays out 16 bytes of base colour, 16 of stripe and 4 of badge identifier, 36 in all, with 0 for
// an empty badge name. The trail colour and texture are left out, so two teams that differ only
// there share a checksum.
void TeamColour::computeCRC()
{
    unsigned char bytes[36];
    AppendFloats(bytes, m_teamBaseColour);
    AppendFloats(bytes + 16, m_teamStripeColour);
    const uint32_t badge = m_badgeTextureName.empty() ? 0u : GFX_identGenStr(m_badgeTextureName.c_str(), true);
    std::memcpy(bytes + 32, &badge, 4);
    m_checksum = static_cast<uint32_t>(crc32(0L, bytes, sizeof bytes));
}
