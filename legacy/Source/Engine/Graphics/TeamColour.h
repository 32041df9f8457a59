// The legacy team colours as far as the mesh objects' drawing asks them: a registry of colours by
// handle, the colours a persistent fleet brings and the handles it saved turned into this game's. The liveries' defaults file, badges, trail colours and textures and the registry's save
// come with the legacy game-side rendering. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/vector4.h"

class LuaConfig;

// stand-in: qv_gamerender_prevel
class TeamColour {
public:
    vector4 m_baseColour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 m_stripeColour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
};

// stand-in: qv_gamerender_prevel
class TeamColourRegistry {
public:
    // The handle of no colour.
    static constexpr uint32_t INVALID_HANDLE = 0xFFFFFFFFu;

    // Creates the registry; false when it exists. Shutdown deletes it; false when there is none.
    static bool Startup();
    static bool Shutdown();
    // The registry, or null before Startup.
    static TeamColourRegistry* Instance() { return s_instance; }

    // Appends a copy; its handle.
    uint32_t AddTeamColour(const TeamColour& colour);
    // The colour of a handle; one the registry does not hold gives a neutral white colour.
    const TeamColour& GetTeamColour(uint32_t handle) const;
    uint32_t count() const { return static_cast<uint32_t>(m_teamColours.size()); }

    // Appends the base and stripe colours of the fleet file's table `TeamColours` (each entry's
    // "baseColour" and "stripeColour", r, g, b; white where missing; entries that are no table
    // skipped); the count before them becomes the persistent-handle base. A file without the
    // table changes nothing, the base included.
    void LoadPersistentData(LuaConfig& config);
    // A team-colour handle saved with a persistent fleet as the handle it has in this game: the
    // handle + the count before the last persistent load (0 is that load's first colour).
    uint32_t AdjustPersistentHandle(uint32_t handle) const { return handle + m_persistentHandleBase; }
    uint32_t persistentHandleBase() const { return m_persistentHandleBase; }
    // The registry keeps nothing a restore would have to bind again.
    void postRestore() {}

private:
    static TeamColourRegistry* s_instance;
    std::vector<TeamColour> m_teamColours;
    uint32_t m_persistentHandleBase = 0;
};
