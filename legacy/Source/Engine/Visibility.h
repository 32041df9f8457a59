// The legacy object's visibility record as far as the object core, the universe and the fog of
// war's spotting reach it: the object it belongs to, one level per player (0 none, 1 secondary
// sensors, 2 seen), the cloak's strength against each player and each player's detection of it.
// How cloaks are cast and end, the levels' finishing per update and their save come with the legacy
// fog of war. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Saveable.h"

enum VisibilityLevel : int32_t {
    VisNone = 0,
    VisSecondary = 1,
    VisFull = 2,
};

class Visibility : public Saveable {
public:
    void setManagedEntID(const EntID& id) { m_managedEntID = id; }
    const EntID& getManagedEntID() const { return m_managedEntID; }
    static constexpr int32_t kPlayers = 8;
    static constexpr uint8_t kSecondary = 1;
    static constexpr uint8_t kSeen = 2;
    // The level the player has of the object; 0 for a player outside the slots.
    uint8_t getLevel(int32_t player) const { return InSlots(player) ? m_levels[player] : 0; }
    void setLevel(int32_t player, uint8_t level)
    {
        if (InSlots(player))
            m_levels[player] = level;
    }
    // The player's one level (the fog of war's questions).
    VisibilityLevel getVisibility(uint32_t player) const
    {
        return static_cast<VisibilityLevel>(getLevel(static_cast<int32_t>(player)));
    }
    void visualSpot(int32_t player) { setLevel(player, kSeen); }
    void primarySensorsSpot(int32_t player) { setLevel(player, kSeen); }
    void secondarySensorsSpot(int32_t player)
    {
        if (getLevel(player) < kSecondary)
            setLevel(player, kSecondary);
    }
    void clearVisibilityAndDetectionBy(int32_t player)
    {
        if (InSlots(player)) {
            m_levels[player] = 0;
            m_detection[player] = 0.0f;
        }
    }
    // Every player's cloak level becomes at least `level`, and the cloaking player detects it.
    void cloakByPlayer(int32_t player, float level)
    {
        for (float& cloak : m_cloak)
            cloak = cloak > level ? cloak : level;
        detectByPlayer(player, level);
    }
    void detectByPlayer(int32_t player, float level)
    {
        if (InSlots(player) && m_detection[player] < level)
            m_detection[player] = level;
    }
    // An object without a cloak counts as detected.
    bool isCloakDetected(int32_t player) const
    {
        return !InSlots(player) || m_detection[player] >= m_cloak[player];
    }
    void clearCloaking()
    {
        for (float& cloak : m_cloak)
            cloak = 0.0f;
    }
    bool isCloaked() const
    {
        for (float cloak : m_cloak) {
            if (cloak > 0.0f)
                return true;
        }
        return false;
    }
    // After a fog-of-war update: a ship that attacks (or a subsystem of one) loses its cloak; then
    // every player that does not detect the cloak left loses sight of the object.
    void finaliseVisibilityForThisUpdate();

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "Visibility"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct VisibilitySaveAccess;
    static bool InSlots(int32_t player) { return player >= 0 && player < kPlayers; }

    EntID m_managedEntID;
    uint8_t m_levels[kPlayers] = {};
    float m_cloak[kPlayers] = {};
    float m_detection[kPlayers] = {};
};
