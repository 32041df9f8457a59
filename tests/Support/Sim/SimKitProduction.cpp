/*
 * Sets up a small economy on top of plainRecord's ship types. The types come first: a fighter and
 * a carrier are tied together by the family name "Fighter", which is entered in the build, dock
 * and unit-caps lists. The players' catalogues and the supply limits then refer to that type and
 * that family. The players' parts act on the global universe, so it has to exist with its players
 * before they are called.
 */
#include "tests/Support/Sim/SimKitProduction.h"

#include <memory>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKit.h"

namespace SimKit {

int32_t familyIndex(FamilyListMgr::ListKind kind, const char* name)
{
    // Added only when missing, so repeated calls with one name do not add it again.
    FamilyList& families = FamilyListMgr::instance()->getList(kind);
    if (!families.DoesExist(name, false))
        families.AddFamily(name);
    return families.GetFamilyIndex(name, false, true);
}

void makeFighterAndCarrier(const char* fighterName, const char* carrierName)
{
    auto* fighter = static_cast<ShipStatic*>(plainRecord(EntType::Ship, fighterName, 900.0f, vector3(10.0f, 5.0f, 20.0f)));
    fighter->buildCost = 100;
    fighter->buildTime = 1;
    // The carrier's addBuildableFamily below names the same family; that match is what makes the
    // fighter buildable there.
    fighter->BuildFamily = familyIndex(FamilyListMgr::Build, "Fighter");
    fighter->DockFamily = familyIndex(FamilyListMgr::Dock, "Fighter");
    fighter->supplyCount = 1;
    fighter->supplyFamilies[0] = familyIndex(FamilyListMgr::UnitCaps, "Fighter");
    fighter->supplyValues[0] = 1.0f;
    auto* carrier = static_cast<ShipStatic*>(plainRecord(EntType::Ship, carrierName, 20000.0f, vector3(100, 60, 300)));
    carrier->abilities[AB_Builder] = true;
    carrier->buildData = std::make_unique<BuildQueueStatic>();
    carrier->buildData->addBuildableFamily("Fighter");
    carrier->setShipHoldStatic(new ShipHoldStatic());
}

// The fighter type should exist already: its id and its record are looked up by name here.
void giveProduction(int32_t index, const char* fighter, std::initializer_list<KitStudy> studies, int32_t units)
{
    Player* player = universe->getPlayer(index);
    auto* item = new BuildData;
    item->m_TypeToBuild = BuildData::BuildShip;
    item->m_ThingToBuild = fighter;
    item->m_Name = item->m_ThingToBuild;
    item->m_thingId = Qv2Identify::GetEntStaticId(fighter);
    item->m_static = staticGet(EntType::Ship, item->m_ThingToBuild, false);
    item->m_buildFamilyIndex = familyIndex(FamilyListMgr::Build, "Fighter");
    item->m_pPlayer = player;
    player->m_BuildManager.AddBuildItem(item);
    for (const KitStudy& s : studies) {
        auto* study = new ResearchData;
        study->m_Name = s.name;
        study->m_researchId = static_cast<int32_t>(Qv2Identify::GetResearchId(s.name));
        study->m_nCost = s.cost;
        study->m_nTime = s.time;
        study->m_pPlayer = player;
        study->SetDependencies("", "", "");
        player->m_ResearchManager.AddResearchItem(study);
    }
    // Ten fraction bits make one unit 1024 raw: 500 units become 512000. The product is 32-bit, so
    // `units` can be at most 2097151.
    player->setNumResourceUnits(QV2_Fixed<10>::FromRaw(units * 1024));
}

// Call it after makeFighterAndCarrier, which enters "Fighter" in the unit-caps list: the rows are
// sized from that list before the family is looked up. The other families get a supply of 0.
void capFighters(int32_t players, float cap)
{
    const int32_t families = FamilyListMgr::instance()->getList(FamilyListMgr::UnitCaps).size();
    std::vector<std::vector<float>> supplies(static_cast<size_t>(players), std::vector<float>(static_cast<size_t>(families)));
    for (auto& player : supplies)
        player[static_cast<size_t>(familyIndex(FamilyListMgr::UnitCaps, "Fighter"))] = cap;
    universe->getUnitCaps().SetPlayerSupplies(players, supplies);
}

}  // namespace SimKit
