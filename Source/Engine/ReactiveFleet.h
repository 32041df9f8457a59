// The reactive fleet: balances a campaign mission against the fleet the player carried over. A
// player weaker than the mission's reference fleet gets extra resources; a stronger one faces
// extra enemy ships that counter its fleet, and the enemies get extra RUs. Level files declare the
// slots where both may appear; the campaign asks for the evaluation once the carried-over fleet is
// in place. Single-player campaigns only; nothing here is saved.
//
// Ownership: the singleton (made by the game start-up entry "reactive fleet") owns its slots, each
// ship slot its reinforcement list. Game thread only, at level load.
//
// The resource group manager's start-up entry lives here too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntType.h"
#include "Source/Engine/ReactiveFleetScore.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/vector3.h"

class Player;
class ResourceStatic;

struct ReactiveFleetResourceSlot {
    bool used = false;
    vector3 position;
    matrix3 orientation;
    EntType type = EntType::Asteroid;
    const ResourceStatic* resourceStatic = nullptr;
    std::string dustCloudName;
    uint32_t flags = 0;
    uint32_t attribute = 0;
    float radius = 0.0f;

    // Spawns the resource holding `amount` RUs at most; returns the amount used (the type's
    // maxhealth ÷ 10), 0 when the slot is used or has no type.
    int32_t placeResource(int32_t amount, uint32_t mask);
};

class ReactiveFleet {
public:
    // The running campaign as the reactive fleet needs it: its name (empty outside a campaign), its
    // level directory and the current difficulty's name. The campaign sets it before a mission loads.
    struct CampaignInfo {
        std::string name;
        std::string levelDirectory;
        std::string difficulty;
    };
    static void setCampaign(const CampaignInfo& info);
    static const CampaignInfo& campaign();

    // The "reactive fleet" entry of the game start-up list.
    static bool initialise();
    static bool shutdown();
    // Null outside a game.
    static ReactiveFleet* instance();

    // The level functions' slots (ignored outside a game). `types`: comma-separated allowed ship
    // type names, or null or empty for any. Angles in degrees.
    static void addReactiveFleetSlot(const char* group, int32_t player, bool despawn, const vector3& position, float rx,
                                     float ry, float rz, const char* types);
    static void addReactiveFleetResourceSlot(EntType type, const char* cloudName, const char* typeName,
                                             const vector3& position, float rx, float ry, float rz, uint32_t flags,
                                             uint32_t attribute, float radius);

    // The evaluation, once per mission load after the carried-over fleet is placed.
    void loadReactiveFleet();

    // The parts of the evaluation, public for the suites.
    // False when there is no reference file; a file that fails or lacks "Fleet" is reported fatally.
    bool scoreReferenceFleet(ReactiveFleetScore& out);
    static ReactiveFleetScore scorePlayersFleet(const Player* player);
    void createSquadronsForPlayer(Player* player, const ReactiveFleetScore& target, const ReactiveFleetScore& current,
                                  const ReactiveFleetScore& opponent);
    void createSquadronForPlayer(Player* player, const std::string& typeName, const ReactiveFleetSlot& slot);
    // Places resources worth `amount` in free slots matching `mask` (0: slots without flags); what
    // is left.
    float raiseResourcesForPlayer(float amount, uint32_t mask);
    // Spreads `amount` over the resources that may be topped up; what could not be spread.
    float boostRemainingResources(float amount);

    // The figures mission scripts read.
    float getReferenceFleetSize() const { return m_referenceFleetSize; }
    float getReferenceRUs() const { return m_referenceRUs; }
    float getPlayerFleetSize() const { return m_playerFleetSize; }
    float getPlayerRUs() const { return m_playerRUs; }
    float getMultiplierForExtraShips() const { return m_multiplierForExtraShips; }
    float getMultiplierForExtraRU() const { return m_multiplierForExtraRU; }
    const std::vector<std::unique_ptr<ReactiveFleetSlot>>& shipSlots() const { return m_shipSlots; }
    const std::vector<std::unique_ptr<ReactiveFleetResourceSlot>>& resourceSlots() const { return m_resourceSlots; }

private:
    std::string referenceFleetPath() const;

    float m_multiplierForExtraShips = 1.0f;
    float m_multiplierForExtraRU = 1.0f;
    std::vector<std::unique_ptr<ReactiveFleetSlot>> m_shipSlots;
    std::vector<std::unique_ptr<ReactiveFleetResourceSlot>> m_resourceSlots;
    float m_referenceFleetSize = 0.0f;
    float m_referenceRUs = 0.0f;
    float m_playerFleetSize = 0.0f;
    float m_playerRUs = 0.0f;
};

// The "ResGroupMan" entry.
bool rgmStartup();
bool rgmShutdown();
