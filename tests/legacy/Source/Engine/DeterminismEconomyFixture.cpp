// The legacy driver's economy fixture (DeterminismEconomyFixture.h). Per period, after the "T"
// line: a "U" line per player (its account, raw), an "R" line per resource (id, kind, value raw,
// resourcing spaces, the object carrying it or 0, its position), an "H" line per harvester (squadron, ship id, carried raw, latched, the kind
// of what it took last, the object its harvest command works, that command's state, the active
// command's type) and an "E" line per harvest event published since the last period (the ship and
// the code). The types are the fixture's own, written by the definition kit each run (a loaded
// game finds them again by name); their resourcing spaces, the depot's paths and the harvesters'
// dock data are set by hand. With the hooks perturbation every resource is drawn every period,
// which must change nothing.
#include "tests/legacy/Source/Engine/DeterminismEconomyFixture.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/legacy/Source/Engine/DeterminismEconomyLatchFixture.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"

namespace EconomyFixture {
namespace {

// The fixture's squadrons: name, type, owner, ships and where the first ship is (the others 60
// apart along x).
struct Made {
    const char* name;
    const char* type;
    int32_t owner;
    uint32_t ships;
    vector3 position;
};

const Made kMade[] = {
    {"depotD", "Depot", 0, 1, vector3(0.0f, 0.0f, 1500.0f)},
    {"minersA", "Miner", 0, 1, vector3(0.0f, 80.0f, 600.0f)},
    {"waitB1", "Miner", 0, 1, vector3(-1500.0f, 0.0f, 700.0f)},
    {"waitB2", "Miner", 0, 1, vector3(-1440.0f, 0.0f, 760.0f)},
    {"haulerC", "Miner", 0, 1, vector3(0.0f, 0.0f, 900.0f)},
    {"earlyE", "Miner", 0, 1, vector3(300.0f, 0.0f, 1900.0f)},
    {"wrecksW", "Wreck", 1, 2, vector3(-2500.0f, 0.0f, 2500.0f)},
    {"depotF", "Depot", 1, 1, vector3(20000.0f, 0.0f, 1500.0f)},
    {"lastF", "Miner", 1, 1, vector3(20000.0f, 80.0f, 600.0f)},
};
// The harvesters the "H" lines follow, in this order.
const char* const kHarvesters[] = {"minersA", "waitB1", "waitB2", "haulerC", "earlyE", "lastF"};

const char* const kShipBody = "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 300\ns.thrusterMaxSpeed = 150\n"
                              "s.rotationMaxSpeed = 90\ns.thrusterUsage = 1\ns.mass = 20\ns.maxhealth = 400\n";

// The docking and latching the harvesters fly by; every other value keeps its default.
const char* const kTuning = "Docking = { FlyBehindQueueDistance = 600, dockQueueSelectionQueueMultiplier = 2,\n"
                            "  dockQueueSelectionOccupiedMultiplier = 4, approachDistanceMultiplier = 1.5,\n"
                            "  minDockingTime = 1, dockingDistanceBandSize = 500, timeForReChoosingDockShip = 1.5,\n"
                            "  timeForLatchInterpolation = 1 }\n"
                            "LatchInfo = { flyingToLatchPointTolerance = 10, flyingAboveLatchPointDistance = 30,\n"
                            "  initialOffsetFromLatchPoint = 70, tooFarFromPointSqr = 1000 }\n";

std::string gLoadRefusal;

// Draws nothing: the hooks perturbation goes through the resources' drawing members only.
class NoProxy : public MeshRenderProxy {
public:
    void Render(SubMesh*, const matrix4&, const MeshInstance*, uint32_t, float, const vector4&, bool) override {}
};

std::vector<Resource*> Resources()
{
    std::vector<Resource*> out;
    for (EntType kind : {EntType::Asteroid, EntType::Salvage}) {
        for (Ent* ent : universe->getAwakeEntsOfType(kind)) {
            if (auto* resource = dynamic_cast<Resource*>(ent))
                out.push_back(resource);
        }
    }
    return out;
}

// The harvest events as they are published: the ship's id and the code, printed at the period's
// end and forgotten (a run from a save prints those after it).
class HarvestEvents : public GameEventSys::Listener {
public:
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (event.m_kind != GameEventKind::ResourceCollection)
            return;
        const auto& news = static_cast<const GameEvent_ShipResourceCollection&>(event);
        lines.push_back({news.m_ship != nullptr ? news.m_ship->getID() : 0u, news.m_status});
    }
    struct Line {
        uint32_t ship;
        int32_t code;
    };
    std::vector<Line> lines;
};

// The scenarios other fixtures' authors add, each by one line below.
std::vector<std::unique_ptr<Scenario>> Scenarios(const DriverProtocol::Perturbation& perturbation)
{
    std::vector<std::unique_ptr<Scenario>> out;
    // further scenarios: one line each
    out.push_back(EconomyLatchFixture::scenario(perturbation));
    return out;
}

class Run : public DeterminismFixtureKit::FixtureRun {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load)
        : FixtureRun(perturbation, 3), m_scenarios(Scenarios(perturbation))
    {
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        m_started = m_definitions.ready();
        m_definitions.file("scripts/tuning.lua", kTuning);
        m_definitions.file("scripts/formations/delta.lua", "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n");
        m_started = m_started && m_services.start() && MakeTypes();
        for (auto& scenario : m_scenarios)
            m_started = m_started && scenario->types(m_definitions);
        if (!m_started) {
            m_refusal = "the economy fixture's services did not start";
            return;
        }
        if (load.any)
            m_started = Load(load.file);
        else
            m_started = MakeWorld();
        for (auto& scenario : m_scenarios)
            m_started = m_started && (load.any || scenario->world(m_refusal));
        for (auto& scenario : m_scenarios) {
            if (m_started)
                scenario->ready();
        }
        if (m_started)
            m_definitions.dropAlias();
        if (m_started && perturbation.streamSeed != 0)
            DeterminismFixtureKit::SeedDisplayStreams(perturbation.streamSeed);
        if (m_started && GameEventSys::Instance() != nullptr)
            GameEventSys::Instance()->RegisterClient(&m_events);
    }
    ~Run() override
    {
        if (GameEventSys::Instance() != nullptr)
            GameEventSys::Instance()->UnregisterClient(&m_events);
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        m_services.stop();
        m_definitions.dropAlias();
    }

    uint64_t step(int tick) override
    {
        Play(tick);
        for (auto& scenario : m_scenarios)
            scenario->play(*m_world, tick);
        m_world->period();
        // The view's step: every resource drawn, which the simulation never hears of.
        if (m_perturbation.hookSeed != 0) {
            NoProxy proxy;
            for (Resource* resource : Resources())
                resource->render(nullptr, proxy);
        }
        m_heapNoise.tick(tick);
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override
    {
        for (int32_t p = 0; p < 2; ++p) {
            const Player* player = universe->getPlayer(p);
            if (player != nullptr)
                std::fprintf(out, "U %d %d %d\n", tick, p, player->getNumResourceUnitsFixedPoint().Raw());
        }
        for (const Resource* resource : Resources()) {
            const Ent* carrier = resource->getWhatWeAreLatchedTo();
            const vector3 at = resource->getPosition();
            std::fprintf(out, "R %d %u %d %d %d %u %a %a %a\n", tick, resource->getID(),
                         static_cast<int32_t>(resource->getEntType()),
                         static_cast<int32_t>(resource->getResourceValue().Raw()),
                         resource->getTotalNumberOfResourcingSpaces(), carrier != nullptr ? carrier->getID() : 0u, at.x,
                         at.y, at.z);
        }
        for (const char* name : kHarvesters) {
            const Squadron* squadron = DeterminismFixtureKit::Named(m_world->u(), name);
            const Ship* ship = DeterminismFixtureKit::ShipOf(squadron, 0);
            if (ship == nullptr)
                continue;
            const auto* harvest = dynamic_cast<const ResourceCommand*>(squadron->tryToGetCommand(LCOMMAND_Resource));
            const Ent* target = harvest != nullptr ? harvest->getResourceTarget() : nullptr;
            const Command* active = squadron->getActiveCommand();
            const Formation* formation = squadron->getFormations().empty() ? nullptr : squadron->getFormations().front();
            const vector3 at = ship->getPosition();
            std::fprintf(out, "H %d %s %u %d %d %d %u %d %d %d %a %a %a\n", tick, name, ship->getID(),
                         ship->getResources().Raw(), ship->isLatched() ? 1 : 0, ship->getLastResourceTypeCollected(),
                         target != nullptr ? target->getID() : 0u, harvest != nullptr ? harvest->getResourcingState() : -1,
                         active != nullptr ? static_cast<int32_t>(active->getCommandType()) : -1,
                         active != nullptr && active->getCommandType() == LCOMMAND_Dock
                             ? static_cast<const DockCommand*>(active)->getState()
                             : (formation != nullptr ? formation->getFormationCommandType() : -1),
                         static_cast<double>(at.x),
                         static_cast<double>(at.y), static_cast<double>(at.z));
        }
        for (const HarvestEvents::Line& line : m_events.lines)
            std::fprintf(out, "E %d %u %d\n", tick, line.ship, line.code);
        m_events.lines.clear();
        for (auto& scenario : m_scenarios)
            scenario->dump(out, *m_world, tick);
    }

private:
    static ShipStatic* Type(const char* name) { return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false)); }

    // The types anew each run: miners holding 20 units taking 5 a second (their thrusters carry
    // them straight up and down, as the climb away from a rock needs), which move, dock, launch
    // and parade; a depot taking 10 units a second off them through a dock path and a
    // launch path; wrecks that leave two pieces of scrap each; rocks of 200 units with two places,
    // pebbles of 30 with one, and scrap of 50.
    bool MakeTypes()
    {
        m_definitions.ship("Miner", std::string(kShipBody) + "addAbility(s, \"Harvest\", 1, 20, 5, 1)\n");
        m_definitions.ship("Depot", std::string(kShipBody) +
                                        "s.shipHoldActive = 1\naddAbility(s, \"ShipHold\", 1, 10, 6, \"dock\", \"\")\n");
        m_definitions.ship("Wreck", kShipBody);
        m_definitions.define(EntType::Asteroid, "Rock", "s.resourceValue = 200\ns.maxAngularVelocity = 0.2\n");
        m_definitions.define(EntType::Asteroid, "Pebble", "s.resourceValue = 30\n");
        m_definitions.define(EntType::Salvage, "Scrap", "s.resourceValue = 50\ns.salvageSpeedFraction = 0.5\n");
        for (const char* name : {"Miner", "Depot", "Wreck"}) {
            if (Type(name) == nullptr)
                return false;
        }
        ShipStatic* miner = Type("Miner");
        miner->SquadronSize = 1;
        miner->DockFamily = 0;
        for (int32_t ability : {AB_Move, AB_Dock, AB_Parade})
            miner->abilities[ability] = true;
        miner->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        miner->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo());
        miner->setCommandData(LCOMMAND_Launch, new LaunchCommandStaticInfo());
        miner->setCommandData(LCOMMAND_Parade, new ParadeCommandStaticInfo());
        miner->dockNrOfShipsInDockFormation = 1;
        miner->launchNrOfShipsInDockFormation = 1;
        ShipHoldStatic* hold = Type("Depot")->getShipHoldStatic();
        if (hold == nullptr)
            return false;
        hold->deleteDockPaths();
        const struct {
            PathType type;
            vector3 a, b;
        } paths[] = {
            {PathType_Dock, vector3(0.0f, 0.0f, -400.0f), vector3(0.0f, 0.0f, -150.0f)},
            {PathType_Launch, vector3(0.0f, 0.0f, 150.0f), vector3(0.0f, 0.0f, 600.0f)},
        };
        for (const auto& p : paths) {
            DockPathStatic* path = DockPathStatic::create(p.type, false, "", false, nullptr);
            path->m_families.push_back(0);
            for (const vector3& at : {p.a, p.b})
                path->addPoint(DockPathPointStatic::create(at, matrix3::ident, false, 20.0f, 100.0f, false, false));
            path->m_releaseIndex = 1;
            hold->addDockPath(path);
        }
        Type("Depot")->abilities[AB_Move] = true;
        Type("Depot")->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        ShipStatic* wreck = Type("Wreck");
        wreck->SquadronSize = 2;
        wreck->buildCost = 500;
        wreck->entDieTime = 0.5f;
        ShipStatic::spawnSalvage scrap;
        scrap.name = "Scrap";
        scrap.count = 2;
        scrap.percentage = 1.0f;
        scrap.posRandom = 20.0f;
        scrap.velRandom = 2.0f;
        wreck->salvageToSpawn = {scrap};
        const struct {
            EntType kind;
            const char* name;
            uint32_t places;
        } resources[] = {{EntType::Asteroid, "Rock", 2}, {EntType::Asteroid, "Pebble", 1}, {EntType::Salvage, "Scrap", 1}};
        for (const auto& r : resources) {
            auto* type = dynamic_cast<ResourceStatic*>(staticGet(r.kind, r.name, false));
            if (type == nullptr)
                return false;
            type->latchPoints.clear();
            LatchManager::LatchPoint point;
            point.position = vector3(0.0f, 400.0f, 0.0f);
            type->latchPoints.push_back(point);
            if (r.places > 1) {
                point.position = vector3(0.0f, -400.0f, 0.0f);
                type->latchPoints.push_back(point);
            }
        }
        return true;
    }

    bool MakeWorld()
    {
        for (const Made& made : kMade) {
            Squadron* squadron = EntFactory::instance()->createSquadron(made.name, made.type, made.owner, made.ships);
            if (squadron == nullptr || squadron->m_Ships.count() == 0) {
                m_refusal = std::string("the economy fixture's ") + made.name + " was not made";
                return false;
            }
            for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i)
                squadron->m_Ships[i]->setPosition(made.position + vector3(60.0f * static_cast<float>(i), 0.0f, 0.0f));
            for (Formation* formation : squadron->getFormations())
                formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
            squadron->rouse();
        }
        // The early docker comes back with 12 of its 20 units.
        if (Ship* early = DeterminismFixtureKit::ShipOf(Named("earlyE"), 0))
            early->increaseResources(QV2_Fixed<10>(12), 2);
        // The field by the depot, the two pebbles of the waiting pair, a far rock for the early
        // docker, a piece of salvage worth 37 units, and the far player's last small rock.
        const bool made =
            SpawnAsteroid("Rock", vector3::zero, vector3::zero, matrix3::ident, vector3(0.0f, 0.05f, 0.0f), 100, false) !=
                nullptr &&
            SpawnAsteroid("Rock", vector3(400.0f, 0.0f, 0.0f), vector3::zero, matrix3::ident, vector3::zero, 100,
                          false) != nullptr &&
            SpawnAsteroid("Pebble", vector3(-1500.0f, 0.0f, 0.0f), vector3::zero, matrix3::ident, vector3::zero, 100,
                          false) != nullptr &&
            SpawnAsteroid("Pebble", vector3(-2300.0f, 0.0f, 0.0f), vector3::zero, matrix3::ident, vector3::zero, 100,
                          false) != nullptr &&
            SpawnAsteroidRandomRotationSpeed("Rock", vector3(4000.0f, 0.0f, 4000.0f), vector3::zero, matrix3::ident,
                                             100, false) != nullptr &&
            SpawnSalvage("Scrap", vector3(0.0f, 0.0f, 1000.0f), vector3(0.0f, 0.5f, 0.0f), matrix3::ident, vector3::zero,
                         37, false, false) != nullptr &&
            SpawnAsteroid("Rock", vector3(20000.0f, 0.0f, 0.0f), vector3::zero, matrix3::ident, vector3::zero, 5,
                          false) != nullptr;
        if (!made)
            m_refusal = "the economy fixture's resources were not made";
        return made;
    }

    bool Load(const std::string& file)
    {
        const bool loaded = SimKit::loadWorldThroughItsFolder(file, m_refusal);
        if (!loaded)
            gLoadRefusal = m_refusal;
        return loaded;
    }

    Squadron* Named(const char* name) const { return DeterminismFixtureKit::Named(m_world->u(), name); }

    // The resource of that kind nearest the point (the lowest id on a tie), or null.
    static Resource* Near(EntType kind, const vector3& at)
    {
        Resource* best = nullptr;
        float nearest = 0.0f;
        for (Resource* resource : Resources()) {
            if (resource->getEntType() != kind || resource->isDead())
                continue;
            const float d = (resource->getPosition() - at).lengthSquared();
            if (best == nullptr || d < nearest || (d == nearest && resource->getID() < best->getID())) {
                best = resource;
                nearest = d;
            }
        }
        return best;
    }

    // The squadron's owner orders it to harvest the resources named.
    void Order(const char* name, std::initializer_list<Resource*> resources)
    {
        Squadron* squadron = Named(name);
        const Ship* ship = DeterminismFixtureKit::ShipOf(squadron, 0);
        if (ship == nullptr)
            return;
        Selection targets;
        for (Resource* resource : resources) {
            if (resource != nullptr)
                targets.push_back(resource);
        }
        const Player* owner = ship->getPlayerOwner();
        squadron->orderResourceCommand(targets, owner != nullptr ? static_cast<uint32_t>(owner->getPlayerIndex()) : 0u,
                                       Command::CO_Order);
    }

    void Play(int tick)
    {
        switch (tick) {
        case 2:
            Order("minersA", {Near(EntType::Asteroid, vector3::zero)});
            Order("lastF", {Near(EntType::Asteroid, vector3(20000.0f, 0.0f, 0.0f))});
            break;
        case 4: {
            // Both to the near pebble, naming the far one too: the second waits, then moves on.
            Resource* nearPebble = Near(EntType::Asteroid, vector3(-1500.0f, 0.0f, 0.0f));
            Resource* farPebble = Near(EntType::Asteroid, vector3(-2300.0f, 0.0f, 0.0f));
            Order("waitB1", {nearPebble, farPebble});
            Order("waitB2", {nearPebble, farPebble});
            break;
        }
        case 6:
            Order("haulerC", {Near(EntType::Salvage, vector3(0.0f, 0.0f, 1000.0f))});
            Order("earlyE", {Near(EntType::Asteroid, vector3(4000.0f, 0.0f, 4000.0f))});
            break;
        case 15:
            if (Squadron* wrecks = Named("wrecksW")) {
                for (uint32_t i = 0; i < wrecks->m_Ships.count(); ++i) {
                    if (Ship* ship = DeterminismFixtureKit::ShipOf(wrecks, i))
                        ship->takeDamage(3000.0f, nullptr, 0, Ent::RD_Damage);
                }
            }
            break;
        default: break;
        }
    }

    std::vector<std::unique_ptr<Scenario>> m_scenarios;
    HarvestEvents m_events;
};

}  // namespace

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

const std::string& loadRefusal() { return gLoadRefusal; }

}  // namespace EconomyFixture
