// The legacy build queue panel's update of a frame over 50 production ships with 20 jobs each (ships
// of two items in runs of three) and a research row, loaded from its shipped screen file: the
// current panel's figure is about 0.1 ms a frame. Device-free; the rows are made once, as in a
// game, and each frame refreshes their texts, bars and buttons from the queues.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/BuildQueueMenu.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/region.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// Together these queue 1000 jobs. kShips also sets the row count checked before timing: 50 ship
// rows and one research row, 51 in all.
constexpr int kShips = 50, kJobs = 20;

// The cast gives null when no ship type answers to the name, and the callers use the result
// unchecked, so a name must have gone through definitions.ship first.
ShipStatic* Type(const char* name) { return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false)); }

struct Panel {
    // Members are destroyed in reverse order after the destructor body has run, so the world and
    // the definitions still stand while the ships and squadrons are deleted.
    SimKit::World world{2};
    LegacyDefinitionKit::ShipDefinitions definitions;
    UI::BuildQueueMenu* menu = nullptr;
    std::vector<Ship*> ships;
    std::vector<Squadron*> squadrons;
    // Stays false on every early return of the constructor; the benchmark reads it before it
    // touches the menu.
    bool ready = false;

    Panel()
    {
        // The checks run left to right and stop at the first failure. Returning here still leaves
        // a complete object, so the destructor runs for a panel that is not ready too.
        if (!definitions.ready() || !GameEventSys::Initialize() || !Qv2Identify::Initialize() || !regStartup() ||
            !UI::NewUIScreenManager::Create() || !GameSettings::Started())
            return;
        GameSettings::Instance()->setMaxPlayers(2);
        GameSettings::Instance()->slot(0).type = GameSettings::PST_Human;
        GameSettings::Instance()->slot(0).hostId = 0;
        FamilyListMgr* families = FamilyListMgr::instance();
        // Adds the family unless the list has it already, so a name is not entered twice, and
        // returns its index either way.
        const auto family = [](FamilyList& list, const char* name) {
            if (!list.DoesExist(name))
                list.AddFamily(name).numParam = 0;
            return list.GetFamilyIndex(name);
        };
        const int32_t lineIndex = family(families->buildFamily, "BQBENCH");
        const int32_t caps = family(families->unitcapsFamily, "Fighter");
        definitions.ship("Yard", "s.maxhealth = 5000\n");
        for (const char* name : {"Skiff", "Cutter"})
            definitions.ship(name, "s.maxhealth = 100\n");
        ShipStatic* yard = Type("Yard");
        yard->abilities[AB_Builder] = true;
        yard->buildData = std::make_unique<BuildQueueStatic>();
        // The same index goes into BuildFamily of both items below; that match is what ties them
        // to the yard.
        yard->buildData->m_buildableFamilies = {lineIndex};
        int32_t shipType = 0;
        for (const char* name : {"Skiff", "Cutter"}) {
            ShipStatic* type = Type(name);
            type->BuildFamily = lineIndex;
            type->UnitCapsFamily = caps;
            // Skiff gets 0 and Cutter 1, the two keys filled in m_shipTypeUnitCaps below.
            type->UnitCapsShipType = shipType++;
            type->buildCost = 400;
            type->buildTime = 40;
            LuaConfig config("");
            if (!config.RunString((std::string("item = { Type = 0, ThingToBuild = \"") + name + "\", DisplayedName = \"" +
                                   name + "\", DisplayPriority = 1 }")
                                      .c_str(),
                                  false))
                return;
            // The script leaves its table in the global "item"; CreateBuildData reads it from the
            // pushed position, and the pop balances the push.
            config.PushTable("item");
            BuildData::CreateBuildData(config, universe->getPlayer(0));
            config.PopTable();
        }
        UnitCaps& unitCaps = world.u().getUnitCaps();
        unitCaps.m_familyUnitCaps.assign(3, {});
        unitCaps.m_shipTypeUnitCaps.assign(3, {});
        for (int race = 0; race < 3; ++race) {
            // 5000 lies well above the 1000 jobs queued, so the caps leave room for the full load.
            unitCaps.m_familyUnitCaps[race][caps] = 5000;
            for (int type = 0; type < 2; ++type)
                unitCaps.m_shipTypeUnitCaps[race][type] = 5000;
        }
        const uint32_t skiff = Qv2Identify::GetEntStaticId("Skiff"), cutter = Qv2Identify::GetEntStaticId("Cutter");
        for (int s = 0; s < kShips; ++s) {
            auto* ship = new Ship("Yard", universe->getPlayer(0));
            ships.push_back(ship);
            // A squadron is made from a selection, so each ship gets a selection of one and a
            // squadron of its own.
            Selection one;
            one.push_back(ship);
            squadrons.push_back(new Squadron(one, "Yard"));
            universe->getPlayer(0)->addSquadron(squadrons.back());
            universe->getPlayer(0)->addSquadronShip(ship);
            BuildQueue* queue = ship->getBuildQueue();
            // Runs once the build items, the caps and the ship's squadron are in place, and before
            // the first job is added.
            queue->UpdateWhatJobsCanBeDone();
            // Jobs 0 to 2 are skiffs, 3 to 5 cutters, and so on; 20 does not divide by three, so
            // the last run is two skiffs, jobs 18 and 19.
            for (int j = 0; j < kJobs; ++j)
                queue->addJobToBuildQueue((j / 3) % 2 == 0 ? skiff : cutter, false, false, false);
        }
        menu = new UI::BuildQueueMenu("BuildQueueMenu");
        {
            // The alias object lives for this block alone, around the one call that reads a
            // "data:" path.
            const LegacyAliasFolder data("data", LEGACY_DATA_FOLDER);
            if (!menu->Load("data:UI\\NewUI\\BuildQueueMenu.lua", "BuildQueueMenu", true))
                return;
        }
        UI::NewUIScreenManager::i()->LoadScreen(menu);
        // The benchmark walks the children of this frame, so a screen without it does not count as
        // ready.
        ready = menu->m_buildQueueFrame != nullptr;
    }
    ~Panel()
    {
        // The screens go first, while the ships their rows refer to still exist; then the
        // squadrons, then the ships, last made first.
        UI::NewUIScreenManager::Destroy();
        regShutdown();
        for (Squadron* squadron : squadrons)
            delete squadron;
        for (auto it = ships.rbegin(); it != ships.rend(); ++it)
            delete *it;
        Qv2Identify::Shutdown();
        GameEventSys::Shutdown();
    }
};

void BM_LegacyBuildQueuePanelUpdate(benchmark::State& state)
{
    Panel panel;
    if (!panel.ready) {
        state.SkipWithError("the panel's world or screen file could not be set up");
        return;
    }
    // This first update makes the rows. Done outside the loop, it keeps that one-time cost out of
    // the measured figure.
    panel.menu->Update(16);
    size_t rows = 0;
    for (UI::InterfaceElement* child : panel.menu->m_buildQueueFrame->GetChildren())
        rows += child->m_customData != 0 ? 1 : 0;
    if (rows != kShips + 1) {
        state.SkipWithError("the panel did not make a row per ship and the research row");
        return;
    }
    // Nothing but the panel is updated, so the queues stay the same and every pass refreshes the
    // same texts, bars and buttons.
    for (auto _ : state)
        panel.menu->Update(16);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LegacyBuildQueuePanelUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
