// A legacy player: a human, a computer player or the neutral player (index -1). It holds its
// resource units, its squadrons (awake, asleep, and those whose lead ship builds) and their ships,
// its allies and shared-vision masks, its research and build managers, name, race and team colour.
// A legacy squadron holds several ships and counts once against the unit caps of its lead ship's
// family and ship type; there are no sub-flags, supply values or race properties. The universe owns
// the players and ticks each once a step; each is an object of the saved game, whose record carries
// its lists and managers (Player_save.cpp). Game thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/PlayerResources.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SquadronList.h"

class Ent;
class SaveGameData;
class Ship;
class Squadron;
class SubSystem;

class Player : public SaveObject {
public:
    using Observer = PlayerResourceObserver;

    // A player of the game or the neutral player (-1): start units (not for -1) and, for every
    // player, its race's research and build scripts.
    Player(int32_t index, uint32_t race);
    // The defaults only, for restore: no start units, no scripts (the record brings both).
    explicit Player(SaveGameData* data);
    // Its object group over the awake squadrons goes with it.
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void setName(const wchar_t* name);
    const std::wstring& getName() const { return m_name; }
    int32_t getPlayerIndex() const { return m_playerIndex; }
    int32_t getRace() const { return static_cast<int32_t>(m_raceID); }
    // The race's research and build scripts; nothing for a race without a name.
    void LoadScripts();

    // ---- Squadrons and ships ----
    // A new squadron starts asleep.
    void addSquadron(Squadron* squadron);
    // A ship of one of the player's squadrons: into the sleeping or awake ships as its squadron is,
    // the research upgrades applied, event 12 published.
    void addSquadronShip(Ship* ship);
    // Takes the squadron and its ships out of every list of the player.
    void removeSquadron(Squadron* squadron);
    void anesthetizeSquadronOnly(Squadron* squadron);
    void rouseSquadronOnly(Squadron* squadron);
    void anesthetizeSingleShip(Ship* ship);
    void rouseSingleShip(Ship* ship);
    void transferOneOfOurSquadronsTo(Squadron* squadron, Player* receiver);
    // A ship leaving the simulation leaves the awake and sleeping ships.
    void forgetShip(const Ent* ship);
    const Selection& getAwakeShips() const { return m_ownedShips; }
    const Selection& getSleepingShips() const { return m_sleepingShips; }
    ResearchManager& getResearchManager() { return m_ResearchManager; }
    BuildManager& getBuildManager() { return m_BuildManager; }

    // ---- Allies and vision (16 players) ----
    void setAllies(uint16_t allies);
    uint16_t getAllies() const { return m_allies; }
    // A player indexed 0 to 15 whose bit is set; the neutral player is nobody's ally.
    bool isAlliedWith(const Player* other) const
    {
        return other != nullptr && other->m_playerIndex >= 0 && other->m_playerIndex < 16 &&
               (m_allies & (1u << other->m_playerIndex)) != 0;
    }
    void purgeFriendliesFromAttackingMeLists();
    void setSharedVisionMask(uint16_t mask) { m_sharedVision = mask; }
    uint16_t getSharedVisionMask() const { return m_sharedVision; }

    // ---- Resource units ----
    int32_t getNumResourceUnits() const { return m_resourceUnits.Whole(); }
    const QV2_Fixed<10>& getNumResourceUnitsFixedPoint() const { return m_resourceUnits; }
    void setNumResourceUnits(const QV2_Fixed<10>& amount) { m_resourceUnits = amount; }
    void increaseResourceUnits(const QV2_Fixed<10>& amount, int32_t type);
    void decreaseResourceUnits(const QV2_Fixed<10>& amount);
    void AddObserver(Observer* observer) const;
    void RemoveObserver(Observer* observer) const;
    bool hasHarvestBonus() const { return m_harvestBonus; }

    // ---- Unit caps, counted in squadrons by their lead ship ----
    int32_t getCurrentUnitsUsedByFamily(int32_t family) const;
    void getCurrentUnitsUsedByShip(int32_t family, int32_t shipType, int32_t& byFamily, int32_t& byShipType) const;
    // min(family cap - family count, ship-type cap - ship-type count), never below 0.
    uint32_t getUnitCapsLeftForShip(int32_t family, int32_t shipType) const;
    // One record of the unit caps the player is shown: a unit-caps family and a unit-caps ship type
    // (-1 for none).
    struct UnitCapRecord {
        int32_t family;
        int32_t shipType;
    };
    // The unit caps the player is shown, in order (the unit-cap popup reads them): the records put
    // in m_unitCapList, else one per family of the unit-caps family list, without a ship type.
    std::vector<UnitCapRecord> getUnitCapList() const;

    // ---- Subsystems ----
    // The player's working subsystems, each once (research and production gates read them).
    void SubSystemActivated(SubSystem* subSystem);
    void SubSystemDeactivated(SubSystem* subSystem);
    bool isSubSystemActive(const SubSystem* subSystem) const;
    bool SubSystemTypeIsActive(uint32_t typeId) const;
    // 1 plus the working research subsystems: the research speed-up.
    uint32_t getNumberOfResearchSubSystems() const;

    // ---- Elimination and tick ----
    void KillPlayer();
    bool isAlive() const { return m_playerAlive; }
    void setAlive(bool alive) { m_playerAlive = alive; }
    // Research only.
    void update(float dt);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    // After a load: the player's ships and their subsystems have it as their owner again (their
    // records do not carry it), then it enters its ship group and reads its slot's resource bonus.
    void postRestore() override;
    // The object group "Player_Ships%d" over the awake squadrons (Player_groups.cpp).
    void enterShipsGroup();
    const char* saveToken() const override { return "Player"; }
    bool isDeterministic() const override { return true; }

    QV2_Fixed<10> m_resourceUnits;
    int32_t m_playerIndex = 0;
    uint32_t m_raceID = 0;
    SquadronList m_ownedSquadrons;
    SquadronList m_sleepingSquadrons;
    SquadronList m_buildQueueSquadrons;
    Selection m_ownedShips;
    Selection m_sleepingShips;
    ResearchManager m_ResearchManager{this};
    BuildManager m_BuildManager{this};
    std::wstring m_name;
    uint16_t m_allies = 0;
    uint16_t m_sharedVision = 0;
    uint32_t m_teamColourHandle = 0xFFFFFFFFu;
    // What destroying the player's ships is worth, as mission scripts set it; nothing reads it yet
    // and the saved record does not carry it.
    float m_bounty = 0.0f;
    bool m_playerAlive = true;
    // A mission may switch the player's jumps off (never saved yet).
    bool m_hyperspacing = true;
    // The working subsystems, in the order they started working; saved by reference.
    std::vector<SubSystem*> m_activeSubSystems;
    // The unit caps the player is shown, when given (not saved; nothing gives them yet).
    std::vector<UnitCapRecord> m_unitCapList;

private:
    // After a load, once every object's post-restore has run (a subsystem's hardpoint finds it by
    // its id only then): the subsystems of the player's ships get their owner back.
    class SubSystemOwners : public Saveable {
    public:
        explicit SubSystemOwners(Player* player) : m_player(player) {}
        bool save(SaveGameData*, SaveType) override { return true; }
        bool restore(SaveGameData*) override { return true; }
        void postRestore() override;
        const char* saveToken() const override { return "PlayerSubSystemOwners"; }
        bool isDeterministic() const override { return true; }

    private:
        Player* m_player;
    };

    friend struct PlayerSaveAccess;
    // What a made and a loaded player both do: the ship group, and the resource bonus of a
    // computer slot above level 2.
    void joinGame();
    // The resource-bonus flag: harvested income of a computer player above level 2 is scaled.
    bool m_harvestBonus = false;
    mutable std::set<Observer*> m_observers;
    SubSystemOwners m_subSystemOwners{this};
};

// Whether a squadron's lead ship is of one unit-caps family.
struct FamilyCmp {
    explicit FamilyCmp(int32_t family) : m_family(family) {}
    bool operator()(const Squadron* squadron) const;
    int32_t m_family;
};
