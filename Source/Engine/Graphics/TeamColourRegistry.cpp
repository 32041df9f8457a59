#include "Source/Engine/Graphics/TeamColourRegistry.h"

#include <string>
#include <vector>

#include "Source/Saga/TeamColourHooks.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

TeamColourRegistry* TeamColourRegistry::s_instance = nullptr;

namespace {

bool ReadPersistentColour(LuaConfig& config, const char* item, vector4& out)
{
    std::vector<float> rgb;
    if (!config.GetFloatArray(item, rgb) || rgb.size() != 3)
        return false;
    out = vector4(rgb[0], rgb[1], rgb[2], 1.0f);
    return true;
}

}  // namespace

namespace {

// The mission scripts' colour changes, made on the registry (see Source/Saga/TeamColourHooks.h).
vector4 Opaque(const vector3& c) { return vector4(c.x, c.y, c.z, 1.0f); }

uint32_t ScriptAdd(const vector3& base, const vector3& stripe, const char* badge)
{
    TeamColourRegistry* registry = TeamColourRegistry::Instance();
    if (registry == nullptr)
        return TeamColourRegistry::INVALID_HANDLE;
    TeamColour colour(0);
    colour.setTeamColours(Opaque(base), Opaque(stripe));
    colour.setTrailColour(Opaque(base));
    colour.setBadgeTexture(badge);
    return registry->AddTeamColour(colour);
}

// The entry at `handle` changed by `change` and written back; a handle the registry does not hold
// gets a new entry (a player that had no colour yet).
template <class Change>
uint32_t ScriptModify(uint32_t handle, Change&& change)
{
    TeamColourRegistry* registry = TeamColourRegistry::Instance();
    if (registry == nullptr)
        return handle;
    TeamColour colour(registry->GetTeamColour(handle));
    change(colour);
    if (registry->ModifyTeamColour(handle, colour))
        return handle;
    return registry->AddTeamColour(colour);
}

uint32_t ScriptSetTheme(uint32_t handle, const vector3& base, const vector3& stripe, const char* badge,
                        const char* trailTexture)
{
    return ScriptModify(handle, [&](TeamColour& colour) {
        colour.setTeamColours(Opaque(base), Opaque(stripe));
        colour.setTrailColour(Opaque(base));
        colour.setBadgeTexture(badge);
        colour.setTrailColourTexture(trailTexture);
    });
}

uint32_t ScriptSetBadge(uint32_t handle, const char* badge)
{
    return ScriptModify(handle, [&](TeamColour& colour) { colour.setBadgeTexture(badge); });
}

}  // namespace

bool TeamColourRegistry::Startup()
{
    TeamColourHooks::Table hooks;
    hooks.add = &ScriptAdd;
    hooks.setTheme = &ScriptSetTheme;
    hooks.setBadge = &ScriptSetBadge;
    TeamColourHooks::install(hooks);
    if (s_instance != nullptr)
        return false;
    s_instance = new TeamColourRegistry;
    return true;
}

bool TeamColourRegistry::Shutdown()
{
    if (s_instance == nullptr)
        return false;
    delete s_instance;
    s_instance = nullptr;
    return true;
}

namespace {

const SaveData kRegistryRows[1] = {
    SaveRow::Pointers<std::vector<TeamColour*>>("m_teamColours", 0, SDT_VectorPtrs, SDF_None),
};

}  // namespace

bool TeamColourRegistry::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "TeamColourRegistry", &m_teamColours, kRegistryRows, type);
}

bool TeamColourRegistry::restore(SaveGameData* data)
{
    if (data->isDeterministic())
        return true;
    // The colours of the load replace those held; the held ones go only once the list is read.
    std::vector<TeamColour*> held;
    held.swap(m_teamColours);
    if (!data->readChunksOf(*this, "TeamColourRegistry", &m_teamColours, kRegistryRows)) {
        m_teamColours.swap(held);
        return false;
    }
    for (TeamColour* colour : held)
        delete colour;
    // A missing entry (an id the load could not make) would leave a hole; a white colour fills it.
    for (TeamColour*& colour : m_teamColours) {
        if (colour == nullptr)
            colour = new TeamColour(-1);
    }
    return true;
}

bool TeamColourRegistry::SaveSingleton(SaveGameData* data, SaveType type)
{
    if (s_instance != nullptr)
        return s_instance->save(data, type);
    TeamColourRegistry empty;
    return empty.save(data, type);
}

bool TeamColourRegistry::RestoreSingleton(SaveGameData* data)
{
    if (s_instance == nullptr)
        Startup();
    return s_instance->restore(data);
}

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
    // Not a colour of the game: never saved.
    static TeamColour white;
    static const bool unlisted = (white.Unlink(), white.setSaveable(false), true);
    (void)unlisted;
    return white;
}

void TeamColourRegistry::SavePersistentData(LuaConfig& config) const
{
    config.AddTable("TeamColours");
    for (size_t i = 0; i < m_teamColours.size(); ++i) {
        const TeamColour& colour = *m_teamColours[i];
        const std::string position = std::to_string(i + 1);
        config.AddTable(position.c_str());
        const auto setColour = [&config](const char* key, const vector4& c) {
            const double rgb[3] = {c.x, c.y, c.z};
            config.SetNumberArray(key, rgb, 3);
        };
        setColour("baseColour", colour.getTeamBaseColour());
        setColour("stripeColour", colour.getTeamStripeColour());
        setColour("trailColour", colour.getTeamTrailColour());
        config.SetString("badgeTexName", colour.getBadgeTextureName().c_str());
        config.PopTable();
    }
    config.PopTable();
}

void TeamColourRegistry::LoadPersistentData(LuaConfig& config)
{
    if (config.GetType("TeamColours") != LuaConfig::LT_Table)
        return;
    m_loadedCount = count();
    config.PushTable("TeamColours");
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table)
            continue;
        config.PushTable(it.name.c_str());
        vector4 base(1.0f, 1.0f, 1.0f, 1.0f);
        vector4 stripe(1.0f, 1.0f, 1.0f, 1.0f);
        vector4 trail(1.0f, 1.0f, 1.0f, 1.0f);
        ReadPersistentColour(config, "baseColour", base);
        ReadPersistentColour(config, "stripeColour", stripe);
        ReadPersistentColour(config, "trailColour", trail);
        std::string badge;
        config.GetString("badgeTexName", badge);
        config.PopTable();
        TeamColour colour(-1);
        colour.setTeamColours(base, stripe);
        colour.setTrailColour(trail);
        colour.setBadgeTexture(badge.c_str());
        AddTeamColour(colour);
    }
    config.PopTable();
}
