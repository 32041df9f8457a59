// The registry's start and end: the mission scripts' colour changes are made on it while it exists.
#include "Source/Engine/Graphics/TeamColourRegistry.h"

#include "Source/Saga/TeamColourHooks.h"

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
