// Research and build items made from the tables of a race's research and build files, with the keys
// this edition reads (no tag on research; the unit-caps indices and type id on build items), and
// which ships a researched upgrade applies to.
#include "Source/Engine/ResearchData.h"

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchDataKeys.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/abilities.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// A displayed name for a report: characters outside ASCII become '?'.
std::string Narrow(const std::wstring& text)
{
    // Each wide character gives exactly one output character, so L"Käfer" becomes "K?fer". The
    // test for c >= 0 matters where wchar_t is signed: a negative value would otherwise pass c <
    // 128 and be cast.
    std::string out;
    for (const wchar_t c : text)
        out.push_back(c >= 0 && c < 128 ? static_cast<char>(c) : '?');
    return out;
}

}  // namespace

// Builds one item from the table currently pushed on config, so the caller pushes the entry first
// and pops it afterwards. With a player, the item goes to that player's ResearchManager, whose
// master list deletes it; with a null player nothing here keeps it and the caller holds the only
// pointer.
ResearchData* ResearchData::CreateResearchData(LuaConfig& config, Player* player)
{
    const std::string research = ResearchDataKeys::StringOf(config, "RequiredResearch");
    const std::string subSystems = ResearchDataKeys::StringOf(config, "RequiredSubSystems");
    const std::wstring displayed =
        ResearchDataKeys::Localized(ResearchDataKeys::StringOf(config, "DisplayedName"), 350);
    const std::wstring shortDisplayed =
        ResearchDataKeys::Localized(ResearchDataKeys::StringOf(config, "ShortDisplayedName"), 350);
    const std::wstring description =
        ResearchDataKeys::Localized(ResearchDataKeys::StringOf(config, "Description"), 1024);

    auto* item = new ResearchData;
    item->m_Name = ResearchDataKeys::StringOf(config, "Name");
    item->SetDependencies(research.c_str(), "", subSystems.c_str());
    // The id is derived from m_Name, so the name has to be read first. ResearchData::postRestore
    // repeats the same computation; change both together.
    item->m_researchId = static_cast<int32_t>(Qv2Identify::GetResearchId(item->m_Name));
    config.GetInt("Cost", item->m_nCost, 0);
    config.GetInt("Time", item->m_nTime, 0);
    config.GetInt("DisplayPriority", item->m_nDisplayPriority, 0);
    // NoUpgrade as the fallback makes doWeUpgradeThisShip refuse every ship, whatever the target
    // type says.
    config.GetInt("UpgradeType", item->m_UpgradeType, NoUpgrade);
    config.GetInt("TargetType", item->m_TargetType, AllShips);
    item->m_Target = ResearchDataKeys::StringOf(config, "TargetName");
    config.GetFloat("UpgradeValue", item->m_UpgradeValue, 1.0f);
    item->m_icon = ResearchDataKeys::StringOf(config, "Icon");
    const std::string upgradeName = ResearchDataKeys::StringOf(config, "UpgradeName");
    // One integer field holds either a multiplier type or an ability type, and only m_UpgradeType
    // tells which. For other upgrade types UpgradeName is read but not used, and the field keeps
    // its constructed value.
    if (item->m_UpgradeType == Multiplier)
        item->m_upgradeTypeUnion = static_cast<int32_t>(getMultiplierTypeFromString(upgradeName));
    else if (item->m_UpgradeType == Ability)
        item->m_upgradeTypeUnion = static_cast<int32_t>(getAbilityTypeFromString(upgradeName.c_str()));
    item->m_DisplayedName = displayed;
    item->m_ShortDisplayedName = shortDisplayed;
    item->m_Description = description;
    item->m_pPlayer = player;
    // AddResearchItem tests the prerequisites at once to choose the pending or the locked list, so
    // SetDependencies must have run by here. The target is resolved only below, so filing an item
    // must not depend on m_targetId.
    if (player != nullptr)
        player->m_ResearchManager.AddResearchItem(item);

    // What m_targetId means depends on m_TargetType: for DisplayFamily it is a family index, for
    // AllShips with a known ship name it is that ship's static id. Never compare it without
    // checking the type first.
    if (item->m_TargetType == ShipType) {
        item->resolveShipTypeTarget();
    } else if (item->m_TargetType == DisplayFamily) {
        item->m_targetId = FamilyListMgr::instance()->displayFamily.GetFamilyIndex(item->m_Target);
    } else if (item->m_TargetType == AllShips && !item->m_Target.empty() &&
               staticGet(EntType::Ship, item->m_Target, false) != nullptr) {
        // This id does not narrow the upgrade: doWeUpgradeThisShip still answers true for any ship
        // when the type is AllShips. An empty or unknown TargetName leaves m_targetId as
        // constructed.
        item->m_targetId = static_cast<int32_t>(Qv2Identify::GetEntStaticId(item->m_Target));
    }
    return item;
}

// Decides by target type alone once the item has an upgrade and the ship is not null; whether the
// research is done is not asked here, so the caller must know that.
bool ResearchData::doWeUpgradeThisShip(const Ship* ship) const
{
    if (m_UpgradeType == NoUpgrade || ship == nullptr)
        return false;
    const EntStatic* record = ship->getStatic();
    switch (m_TargetType) {
    case AllShips:
        return true;
    case ShipType:
        // Both ids are computed from names at the time of the call, so this case does not depend
        // on m_targetId. A ship without a static record does not match.
        return record != nullptr && Qv2Identify::GetEntStaticId(record->name) == Qv2Identify::GetEntStaticId(m_Target);
    case DisplayFamily:
        return record != nullptr && record->GetDisplayFamilyIndex() == m_targetId;
    default:
        // The report's %s takes a narrow string, so the wide displayed name goes through Narrow
        // first.
        dbFatalfAux("Unknown target type for an upgrade found in upgrade %s", Narrow(m_DisplayedName).c_str());
        return false;
    }
}

// The result is never null: even when the static record is missing, the item is returned, and by
// then it is already filed with the player.
BuildData* BuildData::CreateBuildData(LuaConfig& config, Player* player)
{
    const std::string research = ResearchDataKeys::StringOf(config, "RequiredResearch");
    const std::string shipSubSystems = ResearchDataKeys::StringOf(config, "RequiredShipSubSystems");
    const std::string fleetSubSystems = ResearchDataKeys::StringOf(config, "RequiredFleetSubSystems");
    const std::wstring displayed =
        ResearchDataKeys::Localized(ResearchDataKeys::StringOf(config, "DisplayedName"), 350);
    const std::wstring description =
        ResearchDataKeys::Localized(ResearchDataKeys::StringOf(config, "Description"), 1024);

    auto* item = new BuildData;
    config.GetInt("Type", item->m_TypeToBuild, BuildShip);
    config.GetInt("DisplayPriority", item->m_nDisplayPriority, 0);
    item->m_ThingToBuild = ResearchDataKeys::StringOf(config, "ThingToBuild");
    item->m_typeid = Qv2Identify::GetEntStaticId(item->m_ThingToBuild);
    // Build tables are read without a Name key; the item is named after the thing it builds.
    item->m_Name = item->m_ThingToBuild;
    // The ship's and the fleet's subsystems are separate arguments here, while a research item
    // passes an empty string for the ship's and puts its RequiredSubSystems in the last place.
    item->SetDependencies(research.c_str(), shipSubSystems.c_str(), fleetSubSystems.c_str());
    item->m_DisplayedName = displayed;
    item->m_Description = description;
    item->m_pPlayer = player;
    // AddBuildItem runs before the static record is read, so at this moment the family and
    // unit-caps indices are not filled in and the display priority is still the file's own number.
    if (player != nullptr)
        player->m_BuildManager.AddBuildItem(item);

    // Every type other than BuildSubSystem is looked up among the ships.
    const EntType kind = item->m_TypeToBuild == BuildSubSystem ? EntType::SubSystem : EntType::Ship;
    const EntStatic* record = item->m_ThingToBuild.empty() ? nullptr : staticGet(kind, item->m_ThingToBuild, false);
    // Without a record the item keeps its constructed indices, and its priority is not raised by a
    // family. The early return also protects the reads through record below.
    if (record == nullptr) {
        dbFatalfAux("Error: could not find static data for build data (%s)", item->m_ThingToBuild.c_str());
        return item;
    }
    item->m_buildFamilyIndex = record->GetBuildFamilyIndex();
    item->m_displayFamilyIndex = record->GetDisplayFamilyIndex();
    item->m_ucFamilyIndex = record->GetUCFamilyIndex();
    item->m_ucShipTypeIndex = record->GetUCShipTypeIndex();
    // Groups items by display family: a file priority of 25 in a family with numParam 3 becomes 25
    // + 30000 + 1 = 30026. The groups stay apart only while the file's priorities are well below
    // 10000. Without a family the file's priority stands.
    if (const Family* family = FamilyListMgr::instance()->displayFamily.GetFamily(item->m_displayFamilyIndex))
        item->m_nDisplayPriority += family->numParam * 10000 + 1;
    // The static_cast is unchecked; it holds because kind was EntType::SubSystem under this same
    // condition.
    if (item->m_TypeToBuild == BuildSubSystem)
        item->m_subSystemTypeId = static_cast<const SubSystemStatic*>(record)->typeStringId;
    return item;
}

// After a load: the type id and a subsystem's type found again by the thing's name.
void BuildData::postRestore()
{
    m_typeid = Qv2Identify::GetEntStaticId(m_ThingToBuild);
    // Cleared first, so that a ship, an empty name or a subsystem no longer found ends with 0 and
    // not with an earlier value.
    m_subSystemTypeId = 0;
    if (m_TypeToBuild == BuildSubSystem && !m_ThingToBuild.empty()) {
        if (const EntStatic* record = staticGet(EntType::SubSystem, m_ThingToBuild, false))
            m_subSystemTypeId = static_cast<const SubSystemStatic*>(record)->typeStringId;
    }
}
