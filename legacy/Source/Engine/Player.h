// The legacy player as far as the mesh objects and the universe reach it: its index, race, name,
// allies and shared vision, its awake squadrons, the team-colour handle its objects take and its
// step. Families, resources, unit caps, research and the save come with the legacy players. Game
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/ResearchManager.h"

// stand-in: qv_players_prevel
class Player {
public:
    explicit Player(int32_t index) : m_playerIndex(index), m_sharedVision(OwnBit(index)) {}
    Player(int32_t index, int32_t race) : m_playerIndex(index), m_race(race), m_sharedVision(OwnBit(index)) {}

    int32_t getPlayerIndex() const { return m_playerIndex; }
    int32_t getRace() const { return m_race; }
    void setName(const std::wstring& name) { m_name = name; }
    const std::wstring& getName() const { return m_name; }
    // Allies as a mask of player indices (bit i for player i).
    void setAllies(uint32_t allies) { m_allies = allies; }
    uint32_t getAllies() const { return m_allies; }
    // Whether the other player is an ally: a player indexed from 0 to 31 whose bit is set. The
    // neutral player (index -1) is nobody's ally.
    bool isAlliedWith(const Player* other) const
    {
        return other != nullptr && other->m_playerIndex >= 0 && other->m_playerIndex < 32 &&
               (m_allies & (1u << other->m_playerIndex)) != 0;
    }
    // The players this one's vision is shared with, as a mask (bit i for player i); a player sees
    // what it sees itself from the start. Alliance is its writer.
    void setSharedVisionMask(uint32_t mask) { m_sharedVision = mask; }
    uint32_t getSharedVisionMask() const { return m_sharedVision; }
    // The player's awake squadrons by id, in the order they woke (the universe owns them).
    void addAwakeSquadron(uint32_t id) { m_awakeSquadrons.push_back(id); }
    const std::vector<uint32_t>& getAwakeSquadrons() const { return m_awakeSquadrons; }
    // A new squadron of the player's starts asleep, by id in the order they were made.
    void addSleepingSquadron(uint32_t id) { m_sleepingSquadrons.push_back(id); }
    const std::vector<uint32_t>& getSleepingSquadrons() const { return m_sleepingSquadrons; }
    ResearchManager& getResearchManager() { return m_research; }
    void update(float dt);
    bool isAlive() const { return m_alive; }
    void setAlive(bool alive) { m_alive = alive; }

    int32_t m_playerIndex = 0;
    int32_t m_race = 0;
    uint32_t m_teamColourHandle = 0;

private:
    static uint32_t OwnBit(int32_t index) { return index >= 0 && index < 32 ? 1u << index : 0u; }

    std::wstring m_name;
    uint32_t m_allies = 0;
    uint32_t m_sharedVision = 0;
    std::vector<uint32_t> m_awakeSquadrons;
    std::vector<uint32_t> m_sleepingSquadrons;
    ResearchManager m_research;
    bool m_alive = true;
};
