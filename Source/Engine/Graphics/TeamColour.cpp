#include "Source/Engine/Graphics/TeamColour.h"

#include <cstring>

#include <zlib.h>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/StandIn.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/GL/gfxIdent.h"

TeamColourRegistry* TeamColourRegistry::s_instance = nullptr;

namespace {

void AppendFloats(unsigned char* out, const vector4& v)
{
    const float values[4] = {v.x, v.y, v.z, v.w};
    std::memcpy(out, values, sizeof values);
}

}  // namespace

TeamColour::TeamColour(int) { computeCRC(); }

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
    vector4 out = colour;
    HLSConversion::HLSToRGB(h, l, sat, out.x, out.y, out.z);
    return out;
}

void TeamColour::setTrailColour(const vector4& colour)
{
    TrailTuning tuning;
    if (const ITweak* tweak = ITweak::i()) {
        const ITweak::EngineTrailInfoTweaks& t = tweak->EngineTrailInfo;
        tuning = TrailTuning{t.TrailColourLuminanceMin, t.BlackLimit, t.BlackTrailHue, t.BlackTrailSat, t.BlackTrailLum};
    }
    m_teamTrailColour = adjustTrailColour(colour, tuning);
    m_colourisedTrailColour = m_teamTrailColour;
}

void TeamColour::setBadgeTexture(const char* name)
{
    m_badgeTextureName = name != nullptr ? name : "";
    computeCRC();
}

void TeamColour::computeCRC()
{
    unsigned char bytes[36];
    AppendFloats(bytes, m_teamBaseColour);
    AppendFloats(bytes + 16, m_teamStripeColour);
    const uint32_t badge = m_badgeTextureName.empty() ? 0u : GFX_identGenStr(m_badgeTextureName.c_str(), true);
    std::memcpy(bytes + 32, &badge, 4);
    m_checksum = static_cast<uint32_t>(crc32(0L, bytes, sizeof bytes));
}

// stand-in: qv_gamerender
bool TeamColourRegistry::Startup()
{
    if (!StandIn::succeeds("TeamColourRegistry::Startup"))
        return false;
    if (s_instance != nullptr)
        return false;
    s_instance = new TeamColourRegistry;
    return true;
}

// stand-in: qv_gamerender
bool TeamColourRegistry::Shutdown()
{
    if (!StandIn::succeeds("TeamColourRegistry::Shutdown"))
        return false;
    if (s_instance == nullptr)
        return false;
    delete s_instance;
    s_instance = nullptr;
    return true;
}

// stand-in: qv_gamerender
bool TeamColourRegistry::SaveSingleton(SaveGameData*, SaveType) { return StandIn::succeeds("TeamColourRegistry::SaveSingleton"); }
// stand-in: qv_gamerender
bool TeamColourRegistry::RestoreSingleton(SaveGameData*) { return StandIn::succeeds("TeamColourRegistry::RestoreSingleton"); }

TeamColourRegistry::~TeamColourRegistry() { clear(); }

uint32_t TeamColourRegistry::AddTeamColour(const TeamColour& colour)
{
    m_teamColours.push_back(new TeamColour(colour));
    return static_cast<uint32_t>(m_teamColours.size() - 1);
}

const TeamColour& TeamColourRegistry::GetTeamColour(uint32_t handle) const
{
    return handle < m_teamColours.size() ? *m_teamColours[handle] : neutral();
}

bool TeamColourRegistry::ModifyTeamColour(uint32_t handle, const TeamColour& colour)
{
    if (handle >= m_teamColours.size())
        return false;
    *m_teamColours[handle] = colour;
    return true;
}

void TeamColourRegistry::clear()
{
    for (TeamColour* colour : m_teamColours)
        delete colour;
    m_teamColours.clear();
}

const TeamColour& TeamColourRegistry::neutral()
{
    static const TeamColour white;
    return white;
}
