// The legacy driver's production fixture (DeterminismProductionFixture.h). Per period, after the
// "T" line: a "P" line per player and a "J" line per yard. The types and families are the fixture's
// own, written by the definition kit each run (a loaded game finds them again by name); the unit
// caps are set by hand each run, loaded or not. The orders are made and executed on fixed frames
// as the network runs them. With the hooks perturbation the camera sits on the yards, so that
// every paying tick tells the screen that a yard is building, which must change nothing.
#include "tests/legacy/Source/Engine/DeterminismProductionFixture.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace ProductionFixture {
namespace {

const char* const kFamilies = "buildFamily = { { name = \"Line\" }, { name = \"Works\" } }\n"
                              "displayFamily = { { name = \"Craft\", numParam = 1 }, { name = \"Frigate\", numParam = 3 } }\n"
                              "unitcapsFamily = { { name = \"Line\" } }\n"
                              "unitcapsShipType = { { name = \"Skiff\" }, { name = \"Cutter\" } }\n";

const char* const kShipBody = "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 200\ns.thrusterMaxSpeed = 60\n"
                              "s.rotationMaxSpeed = 2\ns.maxhealth = 400\n";

// The yards: squadron name, owner, where it is.
struct Yard {
    const char* name;
    int32_t owner;
    vector3 position;
};
const Yard kYards[] = {
    {"yardA", 0, vector3(0.0f, 0.0f, 0.0f)},
    {"yardB", 1, vector3(4000.0f, 0.0f, 0.0f)},
};

std::string gLoadRefusal;

// The camera of the hooks perturbation: on the first yard.
vector3 CameraOnTheYards(const CameraOrbitTarget*) { return kYards[0].position; }

class Run : public DeterminismFixtureKit::FixtureRun {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load) : FixtureRun(perturbation, 2)
    {
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        m_started = m_definitions.ready();
        m_definitions.file("scripts/tuning.lua", "-- untuned\n");
        m_definitions.file("scripts/FamilyList.lua", kFamilies);
        m_started = m_started && m_services.start() && MakeTypes();
        if (!m_started) {
            m_refusal = "the production fixture's services did not start";
            return;
        }
        if (load.any)
            m_started = Load(load.file);
        else
            m_started = MakeWorld();
        if (m_started) {
            SetCaps();
            m_definitions.dropAlias();
        }
        if (m_started && perturbation.streamSeed != 0)
            DeterminismFixtureKit::SeedDisplayStreams(perturbation.streamSeed);
        if (perturbation.hookSeed != 0)
            SimHooks::camera().position = &CameraOnTheYards;
        // The level-1 word of each tick (the kit's settings give level 1); it draws from no stream.
        m_checker = std::make_unique<SyncChecking>();
    }
    ~Run() override
    {
        m_checker.reset();
        SimHooks::camera() = SimHooks::Camera();
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        m_services.stop();
        m_definitions.dropAlias();
    }

    uint64_t step(int tick) override
    {
        Play(tick);
        m_world->period();
        m_heapNoise.tick(tick);
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override
    {
        std::fprintf(out, "W %d %08x\n", tick, m_checker->process());
        for (int32_t p = 0; p < 2; ++p) {
            const Player* player = universe->getPlayer(p);
            if (player == nullptr)
                continue;
            int32_t byFamily = 0;
            int32_t skiffs = 0;
            int32_t cutters = 0;
            player->getCurrentUnitsUsedByShip(0, 0, byFamily, skiffs);
            player->getCurrentUnitsUsedByShip(0, 1, byFamily, cutters);
            std::fprintf(out, "P %d %d %d %d used %d %d %d\n", tick, p, player->getNumResourceUnitsFixedPoint().Raw(),
                         player->isAlive() ? 1 : 0, byFamily, skiffs, cutters);
        }
        // Each research item: what it has been paid (raw) and its state (0 idle, 1 researching, 2 done).
        for (int32_t p = 0; p < 2; ++p) {
            const Player* player = universe->getPlayer(p);
            if (player == nullptr)
                continue;
            for (const ResearchData* item : player->m_ResearchManager.getResearch())
                std::fprintf(out, "R %d %d %s spent %d state %d\n", tick, p, item->m_Name.c_str(),
                             item->m_nMoneySpent.Raw(), static_cast<int>(item->m_State));
        }
        for (const Yard& yard : kYards) {
            const BuildQueue* queue = QueueOf(yard.name);
            if (queue == nullptr) {
                std::fprintf(out, "J %d %s gone\n", tick, yard.name);
                continue;
            }
            std::string jobs;
            for (const BuildJob* job : queue->getJobs()) {
                jobs += " " + std::to_string(job->m_id) + ":" + std::to_string(job->m_costLeft.Raw()) +
                        (job->m_unitCapsReached ? "c" : "");
            }
            std::fprintf(out, "J %d %s%s paused %d %d owner %d\n", tick, yard.name, jobs.c_str(),
                         queue->isQueuePaused(1) ? 1 : 0, queue->isQueuePaused(2) ? 1 : 0,
                         queue->getShip()->getPlayerOwner() != nullptr ? queue->getShip()->getPlayerOwner()->getPlayerIndex()
                                                                      : -2);
        }
    }

private:
    // Before the load: the caps of races 1 and 2 come back with the universe.
    SimKit::KitRaces m_races;
    std::unique_ptr<SyncChecking> m_checker;

    static ShipStatic* Type(const char* name) { return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false)); }

    // The types anew each run: a yard that builds the "Line" family, with a hold; skiffs (cost 200,
    // 2 seconds) and cutters (300, 3 seconds) of that family, counted against one unit-caps family
    // and a ship type each.
    bool MakeTypes()
    {
        m_definitions.ship("Yard", std::string(kShipBody) + "s.BuildFamily = \"Works\"\n");
        m_definitions.ship("Skiff", std::string(kShipBody) + "s.BuildFamily = \"Line\"\ns.DisplayFamily = \"Craft\"\n"
                                                             "s.UnitCapsFamily = \"Line\"\ns.UnitCapsShipType = \"Skiff\"\n"
                                                             "s.buildCost = 200\ns.buildTime = 2\n");
        m_definitions.ship("Cutter", std::string(kShipBody) +
                                         "s.BuildFamily = \"Line\"\ns.DisplayFamily = \"Frigate\"\n"
                                         "s.UnitCapsFamily = \"Line\"\ns.UnitCapsShipType = \"Cutter\"\n"
                                         "s.buildCost = 300\ns.buildTime = 3\n");
        ShipStatic* yard = Type("Yard");
        if (yard == nullptr || Type("Skiff") == nullptr || Type("Cutter") == nullptr)
            return false;
        yard->abilities[AB_Builder] = true;
        yard->buildData = std::make_unique<BuildQueueStatic>();
        yard->buildData->m_buildableFamilies = {FamilyListMgr::instance()->buildFamily.GetFamilyIndex("Line")};
        yard->setShipHoldStatic(new ShipHoldStatic());
        return true;
    }

    // Both races: five squadrons of the family, three skiffs, two cutters.
    void SetCaps()
    {
        UnitCaps& caps = m_world->u().getUnitCaps();
        caps.m_familyUnitCaps.assign(3, {});
        caps.m_shipTypeUnitCaps.assign(3, {});
        for (size_t race = 0; race < 3; ++race) {
            caps.m_familyUnitCaps[race][0] = 5;
            caps.m_shipTypeUnitCaps[race][0] = 3;
            caps.m_shipTypeUnitCaps[race][1] = 2;
        }
    }

    bool MakeWorld()
    {
        for (const Yard& yard : kYards) {
            Squadron* squadron = EntFactory::instance()->createSquadron(yard.name, "Yard", yard.owner, 1);
            if (squadron == nullptr || squadron->m_Ships.count() == 0) {
                m_refusal = std::string("the production fixture's ") + yard.name + " was not made";
                return false;
            }
            squadron->m_Ships[0]->setPosition(yard.position);
            squadron->rouse();
            Player* owner = universe->getPlayer(yard.owner);
            owner->setNumResourceUnits(QV2_Fixed<10>(3000));
            for (const char* thing : {"Skiff", "Cutter"}) {
                LuaConfig config("");
                const std::string table = std::string("item = { Type = 0, ThingToBuild = \"") + thing +
                                          "\", DisplayPriority = 5 }";
                if (!config.RunString(table.c_str(), false)) {
                    m_refusal = "the production fixture's build items were not made";
                    return false;
                }
                config.PushTable("item");
                BuildData::CreateBuildData(config, owner);
                config.PopTable();
            }
        }
        // The first player's research, ordered at frame 50: 100 units over 10 s, about a unit a tick.
        LuaConfig config("");
        if (!config.RunString("item = { Name = \"Plating\", Cost = 100, Time = 10, UpgradeType = 0, "
                              "UpgradeName = \"MaxHealth\", UpgradeValue = 1.5 }",
                              false)) {
            m_refusal = "the production fixture's research item was not made";
            return false;
        }
        config.PushTable("item");
        ResearchData::CreateResearchData(config, universe->getPlayer(0));
        config.PopTable();
        return true;
    }

    bool Load(const std::string& file)
    {
        const bool loaded = SimKit::loadWorldThroughItsFolder(file, m_refusal);
        if (!loaded)
            gLoadRefusal = m_refusal;
        return loaded;
    }

    BuildQueue* QueueOf(const char* name) const
    {
        const Ship* ship = DeterminismFixtureKit::ShipOf(DeterminismFixtureKit::Named(m_world->u(), name), 0);
        return ship != nullptr ? ship->getBuildQueue() : nullptr;
    }
    EntID YardOf(const char* name) const
    {
        const Ship* ship = DeterminismFixtureKit::ShipOf(DeterminismFixtureKit::Named(m_world->u(), name), 0);
        return ship != nullptr ? ship->getEntID() : EntID();
    }
    static std::string Upper(std::string text)
    {
        for (char& c : text)
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        return text;
    }
    static uint32_t TypeId(const char* name) { return Qv2Identify::GetEntStaticId(name); }

    void Build(uint32_t player, const char* yard, const char* thing, int count)
    {
        for (int i = 0; i < count; ++i)
            BuildOrder(player, YardOf(yard), TypeId(thing), true, EntID()).Execute();
    }

    // The player's squadrons of that type, in id order.
    SquadronList SquadronsOf(int32_t player, const char* type) const
    {
        SquadronList found;
        for (const auto& entry : m_world->u().getSquadronIDMap()) {
            Squadron* squadron = entry.second;
            const Ship* ship = DeterminismFixtureKit::ShipOf(squadron, 0);
            if (ship != nullptr && squadron->getPlayerOwner() == universe->getPlayer(player) &&
                ship->getStatic() != nullptr && Upper(ship->getStatic()->name) == Upper(type))
                found.push_back(squadron);
        }
        return found;
    }

    void Play(int tick)
    {
        switch (tick) {
        case 2:
            // Past the caps: four skiffs and two cutters for the first player, the reverse order
            // for the second.
            Build(0, "yardA", "Skiff", 4);
            Build(0, "yardA", "Cutter", 2);
            Build(1, "yardB", "Cutter", 3);
            Build(1, "yardB", "Skiff", 2);
            break;
        case 5:
            PauseQueueOrder(1, YardOf("yardB"), 1).Execute();
            break;
        case 25:
            PauseQueueOrder(1, YardOf("yardB"), 1).Execute();
            break;
        case 40:
            // The first player's capped skiff is cancelled, its second cutter moved to the top.
            BuildOrder(0, YardOf("yardA"), 4, false, EntID()).Execute();
            MoveToTopOfBuildQueue(0, YardOf("yardA"), 6).Execute();
            break;
        case 50:
            ResearchOrder(0, Qv2Identify::GetResearchId("Plating")).Execute();
            break;
        case 120:
            // The first player's skiffs go to the second, within its caps.
            AllianceTransferOrder(0, 1, 0, SquadronsOf(0, "Skiff")).Execute();
            break;
        case 130:
            Build(1, "yardB", "Skiff", 2);
            break;
        default: break;
        }
    }
};

}  // namespace

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

const std::string& loadRefusal() { return gLoadRefusal; }

}  // namespace ProductionFixture
