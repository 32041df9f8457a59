// The legacy team colours as far as the mesh objects' drawing asks them: a registry of colours by
// handle. The liveries' defaults file, badges, trail colours and textures and the registry's save
// come with the legacy game-side rendering. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/vector4.h"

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

private:
    static TeamColourRegistry* s_instance;
    std::vector<TeamColour> m_teamColours;
};
