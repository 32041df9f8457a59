// The legacy registry of team colours by handle: the colours players and fleets bring, the colours
// a persistent fleet appends and the handles it saved turned into this game's. The registry's save
// comes with the legacy saved games. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Engine/Graphics/TeamColour.h"

class LuaConfig;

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
    // The colour of a handle; one the registry does not hold gives the neutral white colour.
    const TeamColour& GetTeamColour(uint32_t handle) const;
    uint32_t count() const { return static_cast<uint32_t>(m_teamColours.size()); }
    // White, without a badge, never saved (also without a registry).
    static const TeamColour& neutral();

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
    std::vector<std::unique_ptr<TeamColour>> m_teamColours;
    uint32_t m_persistentHandleBase = 0;
};
