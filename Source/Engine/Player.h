// One player of a game. Stand-in of what the universe uses: index, race, allies, name and the
// per-tick update; the players issue completes it in place (resources, research, squadrons).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Mathlib/QV2_Fixed.h"

class EntStatic;
class Ship;
class Squadron;
class SubSystem;

class Player : public SaveObject {
public:
    Player(int32_t index, uint32_t race);
    explicit Player(SaveGameData* data);

    void setName(const wchar_t* name) { m_name = name; }
    void setAllies(uint16_t allies) { m_allies = allies; }
    void update(float dt);
    void KillPlayer();
    void conditionalRemoveSquadron(Squadron* squadron);
    // Appends the squadron to the player's squadrons and files its ship with the player's ships
    // (the event comes with the players issue).
    void addSquadron(Squadron* squadron);
    // The player's awake ships (stand-in: the ships filed with the player).
    // stand-in: qv_players
    const Selection& getAwakeShips() const { return m_ownedShips; }
    // The player's sleeping ships (stand-in: those filed there by the caller).
    // stand-in: qv_players
    const Selection& getSleepingShips() const { return m_sleepingShips; }
    // A squadron or a ship moves between the player's awake and sleeping lists (taken out by
    // value, appended at the end).
    void anesthetizeSquadronOnly(Squadron* squadron);
    void rouseSquadronOnly(Squadron* squadron);
    void anesthetizeSingleShip(Ship* ship);
    void rouseSingleShip(Ship* ship);

    // The player's active subsystems (each at most once), which research prerequisites read.
    void SubSystemActivated(SubSystem* subSystem);
    void SubSystemDeactivated(SubSystem* subSystem);
    bool isSubSystemActive(const SubSystem* subSystem) const;
    const std::vector<SubSystem*>& getActiveSubSystems() const { return m_activeSubSystems; }
    // Resource units (stand-in: a plain balance) and the active research subsystems (stand-in: a
    // count the caller sets).
    // stand-in: qv_players
    QV2_Fixed<10> getNumResourceUnitsFixedPoint() const { return m_resourceUnits; }
    int32_t getNumResourceUnits() const { return m_resourceUnits.Whole(); }
    void setNumResourceUnits(QV2_Fixed<10> amount) { m_resourceUnits = amount; }
    void decreaseResourceUnits(QV2_Fixed<10> amount) { m_resourceUnits -= amount; }
    void increaseResourceUnits(QV2_Fixed<10> amount, int32_t) { m_resourceUnits += amount; }
    // stand-in: qv_players
    uint32_t getNumberOfResearchSubSystems() const { return m_researchSubSystems; }

    // ---- Production's needs (build queues) -------------------------------------------------
    // Supply left for one more ship of the type: how many supply units the player may still use
    // in the type's supply families (the largest float for a type in none); a build job of a
    // ship waits unpaid while it is 0 or less. Stand-in: the value the caller set, whatever the
    // type (the largest float by default).
    // stand-in: qv_players
    float getUnitCapsLeftForShip(const EntStatic* type) const;
    float m_unitCapsLeftStandIn = 3.4028235e38f;
    // ---- end of production's needs ----------------------------------------------------------

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "Player"; }
    bool isDeterministic() const override { return true; }

    int32_t m_playerIndex;
    bool m_playerAlive = true;
    uint16_t m_allies = 0;
    uint32_t m_raceID;
    std::wstring m_name;
    uint32_t m_subFlags = 0;
    uint32_t m_teamColourHandle = 0;
    SquadronList m_ownedSquadrons;
    SquadronList m_sleepingSquadrons;
    Selection m_ownedShips;
    ResearchManager m_ResearchManager{this};
    BuildManager m_BuildManager{this};
    Selection m_sleepingShips;
    QV2_Fixed<10> m_resourceUnits;
    uint32_t m_researchSubSystems = 0;

private:
    std::vector<SubSystem*> m_activeSubSystems;
};
