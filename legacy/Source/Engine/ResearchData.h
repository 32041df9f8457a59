// The research and build items of a legacy player over their prerequisites (DependencyData.h):
// research items that upgrade the player's ships once researched (ResearchData), build items that
// carry the unit-caps family and ship type of what they build (BuildData), and the job types a
// build queue makes of them (BuildJobType). The player's research and build managers own the
// items; a queue owns its job types. Game thread only; every amount is fixed point.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/DependencyData.h"
#include "Source/Engine/Saveable.h"
#include "Source/Mathlib/QV2_Fixed.h"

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

    // Whether the upgrade applies to the ship: never without an upgrade; every ship, the ships of
    // one type or those of one display family as the target says.
    virtual bool doWeUpgradeThisShip(const Ship* ship) const;
    bool isRestricted() const { return m_isRestricted; }
    bool isDone() const { return m_State == Done; }

    // Under "ResearchData" its sixteen fields (the texts and icon only in full saves), then the
    // base chunk; the research id is computed again after a load.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "ResearchData"; }

    int32_t m_researchId = -1;
    bool m_isRestricted = false;
    int32_t m_nCost = 0;
    int32_t m_nTime = 0;
    int32_t m_nMoneySpent = 0;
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

    // The base test; a subsystem is not offered to a ship that carries one of its type already.
    bool allDependenciesMet(Ship* ship) override;

    // Under "BuildData" its eleven fields (the texts only in full saves), then the base chunk; the
    // type id and the subsystem's type are computed again after a load.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override;
    const char* saveToken() const override { return "BuildData"; }

    int32_t m_nDisplayPriority = 0;
    std::wstring m_DisplayedName;
    std::wstring m_Description;
    int32_t m_TypeToBuild = BuildShip;
    std::string m_ThingToBuild;
    int32_t m_SubSystemType = 3;
    int32_t m_displayFamilyIndex = -1;
    int32_t m_buildFamilyIndex = -1;
    int32_t m_ucFamilyIndex = -1;
    int32_t m_ucShipTypeIndex = -1;
    uint32_t m_typeid = 0;
    // A subsystem's type-string id (0 for a ship); not saved.
    uint32_t m_subSystemTypeId = 0;
};

// One kind of thing a build queue builds: its price, the rate it is paid at and, for a ship, the
// unit caps it counts against.
class BuildJobType : public SaveObject {
public:
    BuildJobType(BuildData* data, int32_t originalCost, const QV2_Fixed<10>& costPerSecond, bool useUnitCaps,
                 int32_t ucFamilyIndex, int32_t ucShipTypeIndex)
        : SaveObject(true), typeIdToBuild(data != nullptr ? data->m_typeid : 0),
          entNameToBuild(data != nullptr ? data->m_ThingToBuild : std::string()), originalCost(originalCost),
          costPerSecond(costPerSecond), m_pBuildData(data), m_useUnitCaps(useUnitCaps), m_UCFamilyIndex(ucFamilyIndex),
          m_UCShipTypeIndex(ucShipTypeIndex)
    {
    }
    explicit BuildJobType(SaveGameData*) : SaveObject(true) {}

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore() override {}
    const char* saveToken() const override { return "BuildJobType"; }
    bool isDeterministic() const override { return true; }

    uint32_t typeIdToBuild = 0;
    std::string entNameToBuild;
    int32_t originalCost = 0;
    QV2_Fixed<10> costPerSecond;
    int32_t numShipsInBatch = 0;
    int32_t numShipsRemaining = 0;
    BuildData* m_pBuildData = nullptr;  // not owned
    bool m_useUnitCaps = false;
    int32_t m_UCFamilyIndex = 0;
    int32_t m_UCShipTypeIndex = 0;
};
