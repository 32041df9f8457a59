// The reactive fleet of a legacy campaign mission: compares player 0's fleet with the mission's
// reference fleet. A weaker player gets asteroids in the level's resource slots and the rest as a
// boost of the resources that may be topped up; a stronger one faces reinforcement squadrons at the
// level's slots, and the enemy players get the surplus RUs. The mission's files lie in the running
// campaign's folder.
//
// Ownership: the singleton (made by the game start-up entry "reactive fleet") owns its slots, each
// slot its reinforcement list. Game thread only, at level load; nothing here is saved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/ReactiveFleetScore.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class Player;
class ResourceStatic;

// A place for one asteroid.
struct ReactiveFleetResourceSlot {
    bool placed = false;
    vector3 position;
    matrix3 orientation;
    // Null when the level named a type that does not exist: such a slot never places anything.
    const ResourceStatic* asteroidType = nullptr;

    // Places the slot's asteroid once, holding `ru` RUs at most (the whole type from its full
    // amount on); the RUs it holds, 0 when the slot was placed already or has no type. A spawn
    // that fails still uses the slot up.
    uint32_t placeResource(uint32_t ru);
};

class ReactiveFleet {
public:
    // The "reactive fleet" entry of the game start-up list.
    static bool initialise();
    static bool shutdown();
    // Null outside a game.
    static ReactiveFleet* instance();

    // Ignored outside a game. Angles in degrees.
    static void addReactiveFleetSlot(const char* group, int32_t player, bool despawn, const vector3& position, float rx,
                                     float ry, float rz, const char* types);
    // Ignored outside a game. The angles are radians, used as they are.
    static void addReactiveFleetResourceSlot(const char* asteroidType, const vector3& position, float rx, float ry,
                                             float rz);

    // The evaluation, once per mission load after the carried-over fleet is placed. Without a
    // reference fleet file, or with one that fails, nothing happens.
    void loadReactiveFleet();

    // The parts of the evaluation, public for the suites.
    // "<campaign folder>\referencefleet.lua": false when missing; a file that fails or lacks
    // "Fleet" is reported fatally.
    bool scoreReferenceFleet(ReactiveFleetScore& out);
    static ReactiveFleetScore scorePlayersFleet(const Player* player);
    void createSquadronsForPlayer(Player* player, const ReactiveFleetScore& target, const ReactiveFleetScore& current,
                                  const ReactiveFleetScore& opponent);
    // One squadron of the type at the slot, in the slot's object group.
    void createSquadronForPlayer(Player* player, const std::string& typeName, const ReactiveFleetSlot& slot);
    // Fills free resource slots from a random start with about `ru` RUs, then spreads what is left
    // over the asteroids and salvage that may be topped up (dropped when there are none).
    void raiseResourcesForPlayer(float ru);

    float getReferenceScoreTotal() const { return m_referenceScoreTotal; }
    float getReferenceRU() const { return m_referenceRU; }
    float getPlayerScoreTotal() const { return m_playerScoreTotal; }
    float getPlayerRU() const { return m_playerRU; }
    float getMultiplierForExtraShips() const { return m_multiplierForExtraShips; }
    float getMultiplierForExtraRU() const { return m_multiplierForExtraRU; }
    const std::vector<std::unique_ptr<ReactiveFleetSlot>>& slots() const { return m_shipSlots; }
    const std::vector<std::unique_ptr<ReactiveFleetResourceSlot>>& resourceSlots() const { return m_resourceSlots; }

private:
    float m_multiplierForExtraShips = 1.0f;
    float m_multiplierForExtraRU = 1.0f;
    std::vector<std::unique_ptr<ReactiveFleetSlot>> m_shipSlots;
    std::vector<std::unique_ptr<ReactiveFleetResourceSlot>> m_resourceSlots;
    float m_referenceScoreTotal = 0.0f;
    float m_referenceRU = 0.0f;
    float m_playerScoreTotal = 0.0f;
    float m_playerRU = 0.0f;
};
