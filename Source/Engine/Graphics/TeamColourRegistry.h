// The registry that holds every team colour in use by handle (see TeamColour.h). A saved singleton
// (token "TeamColourRegistry"), not part of deterministic saves; the fleet file carries it as the
// table `TeamColours`. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/SaveGameData.h"

class LuaConfig;

class TeamColourRegistry : public Saveable {
public:
    // The handle of no colour.
    static constexpr uint32_t INVALID_HANDLE = 0xFFFFFFFFu;

    // Creates the registry; false when it exists.
    static bool Startup();
    // Deletes it with every colour; false when there is none.
    static bool Shutdown();
    // Saves the registry (an empty one when none is started).
    static bool SaveSingleton(SaveGameData* data, SaveType type);
    // Starts the registry when needed, then restores it; a full load replaces every colour.
    static bool RestoreSingleton(SaveGameData* data);
    // The registry, or null before Startup.
    static TeamColourRegistry* Instance() { return s_instance; }

    // Appends a copy; its handle.
    uint32_t AddTeamColour(const TeamColour& colour);
    // The colour of a handle. A handle the registry does not hold (INVALID_HANDLE among them)
    // gives a neutral white colour without a badge instead of reading past the list.
    const TeamColour& GetTeamColour(uint32_t handle) const;
    // Replaces the colour of a handle; false for a handle the registry does not hold.
    bool ModifyTeamColour(uint32_t handle, const TeamColour& colour);
    void clear();
    uint32_t count() const { return static_cast<uint32_t>(m_teamColours.size()); }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "TeamColourRegistry"; }
    bool isDeterministic() const override { return false; }

    // The fleet file's table `TeamColours`: per entry in handle order base, stripe and trail
    // colours (r, g, b) and the badge name.
    void SavePersistentData(LuaConfig& config) const;
    // Appends the colours of `TeamColours` (nothing when the table is missing); the count before
    // them is kept as loadedCount().
    void LoadPersistentData(LuaConfig& config);
    uint32_t loadedCount() const { return m_loadedCount; }
    // A team-colour handle saved with a persistent fleet as the handle it has in this game: the
    // handle + the count before the last persistent load (0 is that load's first colour).
    uint32_t AdjustPersistentHandle(uint32_t handle) const { return handle + m_loadedCount; }

    // The white colour given for unknown handles (also without a registry).
    static const TeamColour& neutral();

private:
    TeamColourRegistry() = default;
    ~TeamColourRegistry() override;

    std::vector<TeamColour*> m_teamColours;
    uint32_t m_loadedCount = 0;
    static TeamColourRegistry* s_instance;
};
