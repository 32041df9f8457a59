// The research and build items of a player over their prerequisites (DependencyData.h): research items
// that are paid for over time and upgrade the player's ships (ResearchData) and build items
// (BuildData), and the kinds of thing a build queue builds (BuildJobType). What each edition keeps
// of its own sits in the seams ResearchDataOwn.h, BuildDataOwn.h and BuildJobTypeOwn.h. The
// player's research and build managers own the items and drive them, on the game thread inside the
// simulation step; every amount is fixed point so that all peers agree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/DependencyData.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/QV2_Fixed.h"

class EntStatic;
class LuaConfig;
class Player;
class Ship;

class ResearchData : public DependencyData {
public:
    enum State : int32_t { Idle = 0, Researching = 1, Done = 2 };
    enum TargetType : int32_t { AllShips = 0, DisplayFamily = 1, ShipType = 2 };
    enum UpgradeType : int32_t { Multiplier = 0, Ability = 1, NoUpgrade = 2 };

    ResearchData() = default;
    explicit ResearchData(SaveGameData* data) : DependencyData(data) {}
    // One item from the current table of a research file, added to the player's research manager.
    static ResearchData* CreateResearchData(LuaConfig& config, Player* player);
    // A ship-type target becomes its ship type's id; one naming no ship type is traced and the item
    // upgrades nothing.
    void resolveShipTypeTarget();

    // Paid for over time by the player's research manager; the upgrade applied when done.
    void startResearch(float fraction);
    // One simulation step of dt seconds; true once the item is done.
    bool update(float dt);
    void cancelResearch();
    void instantlyCompleteResearch();
    // Upgrades the player's awake, then sleeping ships; false without an upgrade.
    bool ApplyUpgrade();
    void ApplyUpgradeToShip(Ship* ship);
#include "Source/Engine/ResearchDataOwn.h"
    virtual bool doWeUpgradeThisShip(const Ship* ship) const;
    bool isRestricted() const { return m_isRestricted; }
    bool isDone() const { return m_State == Done; }

    // Under "ResearchData" its own fields (the texts only in full saves), then the base chunk;
    // the research id is computed again after a load.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "ResearchData"; }

    int32_t m_researchId = -1;
    bool m_isRestricted = false;
    int32_t m_nCost = 0;
    int32_t m_nTime = 0;
    QV2_Fixed<10> m_nMoneySpent;
    int32_t m_nDisplayPriority = 0;
    std::wstring m_DisplayedName;
    std::wstring m_ShortDisplayedName;
    std::wstring m_Description;
    std::string m_icon;
    int32_t m_State = Idle;
    int32_t m_TargetType = AllShips;
    std::string m_Target;
    int32_t m_targetId = 0;
    int32_t m_UpgradeType = NoUpgrade;
    int32_t m_upgradeTypeUnion = 1;
    float m_UpgradeValue = 1.0f;
};

class BuildData : public DependencyData {
public:
    enum TypeToBuild : int32_t { BuildShip = 0, BuildSubSystem = 1 };

    BuildData() = default;
    explicit BuildData(SaveGameData* data) : DependencyData(data) {}
    // One item from the current table of a build file, added to the player's build manager.
    static BuildData* CreateBuildData(LuaConfig& config, Player* player);

    // The base test; for a subsystem on a given ship also no fitted subsystem of the same type.
    bool allDependenciesMet(Ship* ship) override;

    // Under "BuildData" its own fields (the texts only in full saves), then the base chunk; what
    // is computed from the thing's name is found again after a load.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override;
    const char* saveToken() const override { return "BuildData"; }

    int32_t m_nDisplayPriority = 0;
    std::wstring m_DisplayedName;
    std::wstring m_Description;
    int32_t m_TypeToBuild = BuildShip;
    std::string m_ThingToBuild;
    int32_t m_displayFamilyIndex = -1;
    int32_t m_buildFamilyIndex = -1;
#include "Source/Engine/BuildDataOwn.h"
};

// A batch in a build queue.
class BuildJobType : public SaveObject {
public:
    explicit BuildJobType(SaveGameData*) : SaveObject(true) {}

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "BuildJobType"; }
    bool isDeterministic() const override { return true; }

    int32_t originalCost = 0;
    QV2_Fixed<10> costPerSecond;
    int32_t numShipsInBatch = 0;
    int32_t numShipsRemaining = 0;
#include "Source/Engine/BuildJobTypeOwn.h"
};
