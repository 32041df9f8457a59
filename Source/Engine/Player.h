// One player of a game. Stand-in of what the universe uses: index, race, allies, name and the
// per-tick update; the players issue completes it in place (resources, research, squadrons).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Mathlib/QV2_Fixed.h"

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
    const Selection& getAwakeShips() const { return m_ownedShips; }
    // The player's sleeping ships (stand-in: none).
    const Selection& getSleepingShips() const;

    // The player's active subsystems (each at most once), which research prerequisites and the
    // research-module count read.
    void SubSystemActivated(SubSystem* subSystem);
    void SubSystemDeactivated(SubSystem* subSystem);
    bool isSubSystemActive(const SubSystem* subSystem) const;
    const std::vector<SubSystem*>& getActiveSubSystems() const { return m_activeSubSystems; }
    // The player's resource units (stand-in: one kind, the amounts the ships pay back).
    QV2_Fixed<10> getNumResourceUnitsFixedPoint() const { return m_resourceUnits; }
    void setResourceUnits(QV2_Fixed<10> units) { m_resourceUnits = units; }
    void increaseResourceUnits(QV2_Fixed<10> amount, int32_t resourceType)
    {
        (void)resourceType;
        m_resourceUnits += amount;
    }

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
    Selection m_ownedShips;
    QV2_Fixed<10> m_resourceUnits;
    ResearchManager m_ResearchManager;

private:
    std::vector<SubSystem*> m_activeSubSystems;
};
