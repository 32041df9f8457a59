// One player of a game: a human, a computer player, or the world player (index -1) that owns what
// belongs to nobody. It holds the player's resource units, the squadrons and ships it owns (awake
// and asleep), its allies and shared-vision masks, its active subsystems, its research and build
// managers, its name and race.
//
// Resource units are fixed point (value x 1024, signed 32 bits) and never clamped: callers test
// affordability; every change that goes through increase/decrease is told to the observers.
// Harvested income (types 2 and up) of a computer player of difficulty 3 or more is scaled by
// 1433/1024. The universe owns the players and ticks each once a step. Game thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Mathlib/QV2_Fixed.h"

class EntStatic;
class Ship;
class Squadron;
class SubSystem;

// Where income comes from. 0 and 1 are paid as they are; 2 and up count as harvested.
enum PlayerResourceType : int32_t {
    PRT_Refund = 0,
    PRT_Gift = 1,
    PRT_Harvest = 2,
    PRT_DustCloud = 3,
    PRT_Salvage = 4,
    PRT_Nebula = 5,
};

class Player : public SaveObject {
public:
    // Told of every change of a player's units that goes through increase or decrease (not
    // owned; a listener removes itself before it goes).
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void OnIncResource(const Player* player, const QV2_Fixed<10>& amount, PlayerResourceType type) = 0;
        virtual void OnDecResource(const Player* player, const QV2_Fixed<10>& amount) = 0;
    };

    // A player of the game (start units and its race's build and research files for a real slot)
    // or the world player (index -1).
    Player(int32_t index, uint32_t race);
    // Empty, for a restore: no units set, no files read.
    explicit Player(SaveGameData* data);
    // Takes its ship group out of the universe's groups.
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void setName(const wchar_t* name);
    // Reads the race's build and research files; a file that fails is traced and skipped.
    void LoadScripts();

    // ---- Squadrons and ships ----
    // A new squadron starts asleep: it and its ship go to the sleeping lists.
    void addSquadron(Squadron* squadron);
    void removeSquadron(Squadron* squadron);
    // removeSquadron, only when the squadron is one of the awake ones.
    void conditionalRemoveSquadron(Squadron* squadron);
    // Moves between the awake and sleeping lists (taken out by value, appended at the end).
    void anesthetizeSquadronOnly(Squadron* squadron);
    void rouseSquadronOnly(Squadron* squadron);
    void anesthetizeSingleShip(Ship* ship);
    void rouseSingleShip(Ship* ship);
    // Hands one of this player's squadrons to `newOwner`; nothing when it already owns it.
    void transferOneOfOurSquadronsTo(Squadron* squadron, Player* newOwner);
    const Selection& getAwakeShips() const { return m_ownedShips; }
    const Selection& getSleepingShips() const { return m_sleepingShips; }

    // ---- Allies ----
    void setAllies(uint16_t allies);
    void purgeFriendliesFromAttackingMeLists();

    // ---- Resource units ----
    int32_t getNumResourceUnits() const { return m_resourceUnits.Whole(); }
    const QV2_Fixed<10>& getNumResourceUnitsFixedPoint() const { return m_resourceUnits; }
    // Overwrites the account; no observer is told.
    void setNumResourceUnits(const QV2_Fixed<10>& amount) { m_resourceUnits = amount; }
    // `type` is a PlayerResourceType.
    void increaseResourceUnits(const QV2_Fixed<10>& amount, int32_t type);
    void decreaseResourceUnits(const QV2_Fixed<10>& amount);
    void AddObserver(Observer* observer) const;
    void RemoveObserver(Observer* observer) const;
    // Whether harvested income is scaled (a computer player of difficulty 3 or more).
    bool hasHarvestBonus() const { return m_harvestBonus; }

    // ---- Subsystems and research ----
    // The player's active subsystems, each at most once.
    void SubSystemActivated(SubSystem* subSystem);
    void SubSystemDeactivated(SubSystem* subSystem);
    bool isSubSystemActive(const SubSystem* subSystem) const;
    const Selection& getActiveSubSystems() const { return m_ActiveSubSystems; }
    // Whether an active subsystem is of the type with that static id.
    bool SubSystemTypeIsActive(uint32_t typeId) const;
    // 1 plus the active subsystems whose type does research.
    uint32_t getNumberOfResearchSubSystems() const;

    // ---- Supply ----
    // The supply the player's ships use in one supply family (a batch counts once).
    float getCurrentUnitsUsedByFamily(int32_t family) const;
    // Supply units left for one more ship of the type: the smallest (limit - use) over the type's
    // families; the largest float for a type without supply families. May be negative.
    float getUnitCapsLeftForShip(const EntStatic* type) const;
    // Adds the supply used per family into `sums` (as many entries as the supply family list).
    void accumUnitCaps(float* sums) const;

    // ---- Elimination and tick ----
    void KillPlayer();
    void update(float dt);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // Enters the player's ship group, and sets the harvest bonus from the game's slot.
    void postRestore(SaveGameData* data) override;
    const char* saveToken() const override { return "Player"; }
    bool isDeterministic() const override { return true; }

    // The members, in the order the save stream stores them.
    QV2_Fixed<10> m_resourceUnits;
    int32_t m_playerIndex = 0;
    SquadronList m_ownedSquadrons;
    SquadronList m_sleepingSquadrons;
    SquadronList m_buildQueueSquadrons;
    Selection m_ownedShips;
    Selection m_sleepingShips;
    uint32_t m_connectionStatus = 0;
    int32_t m_outOfSyncFrame = -1;
    bool m_playerAlive = true;
    bool m_hyperspacing = true;
    uint16_t m_allies = 0;
    uint16_t m_sharedVision = 0;
    Selection m_ActiveSubSystems;
    ResearchManager m_ResearchManager{this};
    BuildManager m_BuildManager{this};
    float m_bounty = 0.0f;
    uint32_t m_raceID = 0;
    std::wstring m_name;
    uint32_t m_teamColourHandle = 0;
    uint32_t m_subFlags = 0;
    // The local player's ship-substitution flags from the profile's options, which the game's
    // settings hand to the player's slot; 0 at start.
    static uint32_t s_defaultEntSubstitutions;

private:
    friend struct PlayerSaveAccess;
    // Visits the squadrons that count for supply, a batch once.
    template <class Fn>
    void forEachCountedShipType(Fn fn) const;

    bool m_harvestBonus = false;
    // Ordered by pointer value: the observers watch, they never feed the simulation.
    mutable std::set<Observer*> m_observers;
};
