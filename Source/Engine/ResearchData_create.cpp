// Research and build items made from the tables of a race's research and build files: the keys
// each kind reads, which ships an upgrade applies to, and what a build item finds again by its
// thing's name after a load.
#include "Source/Engine/ResearchData.h"

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchDataKeys.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/TagManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Fills an item from the table the config currently stands on, hands it to the player's research
// manager, then resolves which ships it targets. The caller gets the same pointer the manager
// received, not a second item. With a null player the item joins no manager, and the returned
// pointer is the only one to it.
ResearchData* ResearchData::CreateResearchData(LuaConfig& config, Player* player)
{
    auto* item = new ResearchData;
    item->m_Name = ResearchDataKeys::StringOf(config, "Name");
    // The middle list is the one a build item fills from RequiredShipSubSystems. Research belongs
    // to no single ship, so that list stays empty and the required subsystems go into the third,
    // which a build item fills from RequiredFleetSubSystems.
    item->SetDependencies(ResearchDataKeys::StringOf(config, "RequiredResearch").c_str(), "",
                          ResearchDataKeys::StringOf(config, "RequiredSubSystems").c_str());
    item->m_researchId = static_cast<int32_t>(Qv2Identify::GetResearchId(item->m_Name));
    item->m_DisplayedName = ResearchDataKeys::Localized(ResearchDataKeys::StringOf(config, "DisplayedName"), 350);
    item->m_ShortDisplayedName =
        ResearchDataKeys::Localized(ResearchDataKeys::StringOf(config, "ShortDisplayedName"), 350);
    item->m_Description = ResearchDataKeys::Localized(ResearchDataKeys::StringOf(config, "Description"), 1024);
    config.GetInt("Cost", item->m_nCost, 0);
    config.GetInt("Time", item->m_nTime, 0);
    config.GetInt("DisplayPriority", item->m_nDisplayPriority, 0);
    // The fallbacks here equal the members' initial values, so a table without an UpgradeType
    // makes an item that can be researched but changes no ship.
    config.GetInt("UpgradeType", item->m_UpgradeType, NoUpgrade);
    config.GetInt("TargetType", item->m_TargetType, AllShips);
    item->m_Target = ResearchDataKeys::StringOf(config, "TargetName");
    config.GetFloat("UpgradeValue", item->m_UpgradeValue, 1.0f);
    item->m_icon = ResearchDataKeys::StringOf(config, "Icon");
    const std::string tag = ResearchDataKeys::StringOf(config, "RequireTag");
    if (!tag.empty())
        item->m_requireTag = TagManager::TagSetGenCRC(tag.c_str());
    const std::string upgradeName = ResearchDataKeys::StringOf(config, "UpgradeName");
    // What m_upgradeTypeUnion means depends on m_UpgradeType: a multiplier type for Multiplier, an
    // ability type for Ability. Without an upgrade name, or with no upgrade, it keeps its initial
    // 1, so read it only together with m_UpgradeType.
    if (item->m_UpgradeType == Multiplier && !upgradeName.empty())
        item->m_upgradeTypeUnion = getMultiplierTypeFromString(upgradeName);
    else if (item->m_UpgradeType == Ability && !upgradeName.empty())
        item->m_upgradeTypeUnion = getAbilityTypeFromString(upgradeName);
    item->m_pPlayer = player;
    // The item joins the manager before its target is resolved: at this point its name, id and
    // player are set, but m_targetId is still 0.
    if (player != nullptr)
        player->m_ResearchManager.AddResearchItem(item);
    // Only these two target types need an id. AllShips leaves m_targetId at 0, and a ship type
    // that can't be found turns the item into one without an upgrade.
    if (item->m_TargetType == ShipType) {
        item->resolveShipTypeTarget();
    } else if (item->m_TargetType == DisplayFamily) {
        item->m_targetId = FamilyListMgr::instance()->displayFamily.GetFamilyIndex(item->m_Target, false, false);
    }
    return item;
}

// Decides in three steps: the item must have an upgrade and the ship a definition, the definition
// must match the target, and it must hold the required tags. ApplyUpgradeToShip asks this for each
// ship, so a refusal here leaves the ship untouched.
bool ResearchData::doWeUpgradeThisShip(const Ship* ship) const
{
    if (m_UpgradeType == NoUpgrade || ship == nullptr || ship->getStatic() == nullptr)
        return false;
    const EntStatic* record = ship->getStatic();
    if (m_TargetType == ShipType) {
        // Both names go through the same id function, so this match rests on m_Target and not on
        // the stored m_targetId. The family test below does use m_targetId.
        if (Qv2Identify::GetEntStaticId(record->name) != Qv2Identify::GetEntStaticId(m_Target))
            return false;
    } else if (m_TargetType == DisplayFamily) {
        if (record->GetDisplayFamilyIndex() != m_targetId)
            return false;
    } else if (m_TargetType != AllShips) {
        dbFatalfAux("Unknown target type for an upgrade found in upgrade %s", m_Name.c_str());
        return false;
    }
    // The tag test comes on top of the target test, for AllShips too: an item for all ships with a
    // required tag upgrades only the ships whose definition holds it.
    return m_requireTag == 0 || TagManager::TagSetContains(record->tags, m_requireTag);
}

// Works like its research counterpart, but also looks up the definition of the thing to build and
// takes its families and generic subsystem type from there. The item is returned even when that
// lookup fails.
BuildData* BuildData::CreateBuildData(LuaConfig& config, Player* player)
{
    auto* item = new BuildData;
    item->m_DisplayedName = ResearchDataKeys::Localized(ResearchDataKeys::StringOf(config, "DisplayedName"), 350);
    item->m_Description = ResearchDataKeys::Localized(ResearchDataKeys::StringOf(config, "Description"), 1024);
    config.GetInt("Type", item->m_TypeToBuild, BuildShip);
    config.GetInt("DisplayPriority", item->m_nDisplayPriority, 0);
    item->m_ThingToBuild = ResearchDataKeys::StringOf(config, "ThingToBuild");
    item->m_thingId = Qv2Identify::GetEntStaticId(item->m_ThingToBuild);
    // A build item has no name of its own in the table: it goes by the name of the thing it
    // builds.
    item->m_Name = item->m_ThingToBuild;
    item->SetDependencies(ResearchDataKeys::StringOf(config, "RequiredResearch").c_str(),
                          ResearchDataKeys::StringOf(config, "RequiredShipSubSystems").c_str(),
                          ResearchDataKeys::StringOf(config, "RequiredFleetSubSystems").c_str());
    item->m_pPlayer = player;
    if (player != nullptr)
        player->m_BuildManager.AddBuildItem(item);
    // Any type other than BuildSubSystem is looked up as a ship; postRestore makes the same choice
    // and must stay in step with this.
    const EntType kind = item->m_TypeToBuild == BuildSubSystem ? EntType::SubSystem : EntType::Ship;
    item->m_static = item->m_ThingToBuild.empty() ? nullptr : staticGet(kind, item->m_ThingToBuild, false);
    // The item is already with the player's build manager, so it stays there without a definition:
    // both family indices remain -1 and the display priority is the table's own.
    if (item->m_static == nullptr) {
        dbFatalfAux("Error: could not find static data for build data (%s)", item->m_ThingToBuild.c_str());
        return item;
    }
    item->m_buildFamilyIndex = item->m_static->GetBuildFamilyIndex();
    item->m_displayFamilyIndex = item->m_static->GetDisplayFamilyIndex();
    // Groups the items by display family: a family with numParam 3 turns a table priority of 20
    // into 20 + 30000 + 1 = 30021. Families stay apart in the order only while the table's own
    // priorities are below 10000.
    if (const Family* family = FamilyListMgr::instance()->displayFamily.GetFamily(item->m_displayFamilyIndex))
        item->m_nDisplayPriority += family->numParam * 10000 + 1;
    if (const auto* subsystem = dynamic_cast<const SubSystemStatic*>(item->m_static))
        item->m_genericSubSystemType = subsystem->typeStringId;
    return item;
}

// After a load: the thing's identifier, definition and generic type found again by its name.
void BuildData::postRestore(PostRestoreArg)
{
    // Only what has no saved row is found again. The family indices and the display priority come
    // from the save, and the priority already includes its family part, so adding that here would
    // count it twice.
    m_thingId = Qv2Identify::GetEntStaticId(m_ThingToBuild);
    const EntType kind = m_TypeToBuild == BuildSubSystem ? EntType::SubSystem : EntType::Ship;
    m_static = m_ThingToBuild.empty() ? nullptr : staticGet(kind, m_ThingToBuild, false);
    // The cast gives null both for a ship and for a missing definition, so either one ends with
    // generic type 0.
    const auto* subsystem = dynamic_cast<const SubSystemStatic*>(m_static);
    m_genericSubSystemType = subsystem != nullptr ? subsystem->typeStringId : 0;
}
