// The legacy driver's economy fixture (DeterminismEconomyFixture.h). Per period, after the "T"
// line: a "U" line per player (its account, raw), an "R" line per resource (id, kind, value raw,
// resourcing spaces) and an "H" line per harvester (squadron, ship id, carried raw, latched, the
// kind of what it took last, the object it works). The types are the fixture's own, written by the
// definition kit each run (a loaded game finds them again by name); their resourcing spaces are set
// by hand, two to an asteroid and one to a piece of salvage. With the hooks perturbation every
// resource is drawn every period, which must change nothing.
#include "tests/legacy/Source/Engine/DeterminismEconomyFixture.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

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
    {"minersA", "Miner", 0, 2, vector3(0.0f, 80.0f, 0.0f)},
    {"minersB", "Miner", 1, 2, vector3(2000.0f, 80.0f, 0.0f)},
    {"haulerC", "Miner", 0, 1, vector3(0.0f, 0.0f, 900.0f)},
    {"depotD", "Depot", 0, 1, vector3(0.0f, 0.0f, 1500.0f)},
    {"wrecksE", "Wreck", 1, 2, vector3(-1500.0f, 0.0f, 0.0f)},
};

const char* const kShipBody = "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 200\ns.thrusterMaxSpeed = 60\n"
                              "s.rotationMaxSpeed = 2\ns.maxhealth = 400\n";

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

class Run : public DeterminismFixtureKit::FixtureRun {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load) : FixtureRun(perturbation, 2)
    {
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        m_started = m_definitions.ready();
        m_definitions.file("scripts/tuning.lua", "-- untuned\n");
        m_definitions.file("scripts/formations/delta.lua", "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n");
        m_started = m_started && m_services.start() && MakeTypes();
        if (!m_started) {
            m_refusal = "the economy fixture's services did not start";
            return;
        }
        if (load.any)
            m_started = Load(load.file);
        else
            m_started = MakeWorld();
        if (m_started)
            m_definitions.dropAlias();
        if (m_started && perturbation.streamSeed != 0)
            DeterminismFixtureKit::SeedDisplayStreams(perturbation.streamSeed);
    }
    ~Run() override
    {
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
        for (const Resource* resource : Resources())
            std::fprintf(out, "R %d %u %d %d %d\n", tick, resource->getID(), static_cast<int32_t>(resource->getEntType()),
                         static_cast<int32_t>(resource->getResourceValue().Raw()),
                         resource->getTotalNumberOfResourcingSpaces());
        for (const char* name : {"minersA", "minersB", "haulerC"}) {
            const Squadron* squadron = DeterminismFixtureKit::Named(m_world->u(), name);
            for (uint32_t i = 0; squadron != nullptr && i < squadron->m_Ships.count(); ++i) {
                const Ship* ship = DeterminismFixtureKit::ShipOf(squadron, i);
                if (ship == nullptr)
                    continue;
                const auto* harvest =
                    dynamic_cast<const ResourceCommand*>(squadron->tryToGetCommand(LCOMMAND_Resource));
                const Ent* target = harvest != nullptr ? harvest->getResourceTarget() : nullptr;
                std::fprintf(out, "H %d %s %u %d %d %d %u\n", tick, name, ship->getID(), ship->getResources().Raw(),
                             ship->isLatched() ? 1 : 0, ship->getLastResourceTypeCollected(),
                             target != nullptr ? target->getID() : 0u);
            }
        }
    }

private:
    static ShipStatic* Type(const char* name) { return dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false)); }

    // The types anew each run: miners holding 20 units taking 2.5 a second, a depot, wrecks that
    // leave two pieces of scrap each, an asteroid of 200 units and scrap of 50.
    bool MakeTypes()
    {
        m_definitions.ship("Miner", std::string(kShipBody) + "addAbility(s, \"Harvest\", 1, 20, 2.5, 1)\n");
        m_definitions.ship("Depot", kShipBody);
        m_definitions.ship("Wreck", kShipBody);
        m_definitions.define(EntType::Asteroid, "Rock", "s.resourceValue = 200\ns.maxAngularVelocity = 0.2\n");
        m_definitions.define(EntType::Salvage, "Scrap", "s.resourceValue = 50\ns.salvageSpeedFraction = 0.5\n");
        for (const char* name : {"Miner", "Depot", "Wreck"}) {
            ShipStatic* type = Type(name);
            if (type == nullptr)
                return false;
            type->SquadronSize = 2;
        }
        ShipStatic* wreck = Type("Wreck");
        wreck->buildCost = 500;
        wreck->entDieTime = 0.5f;
        ShipStatic::spawnSalvage scrap;
        scrap.name = "Scrap";
        scrap.count = 2;
        scrap.percentage = 1.0f;
        scrap.posRandom = 20.0f;
        scrap.velRandom = 2.0f;
        wreck->salvageToSpawn = {scrap};
        for (EntType kind : {EntType::Asteroid, EntType::Salvage}) {
            auto* type = dynamic_cast<ResourceStatic*>(staticGet(kind, kind == EntType::Asteroid ? "Rock" : "Scrap", false));
            if (type == nullptr)
                return false;
            type->latchPoints.clear();
            LatchManager::LatchPoint point;
            point.position = vector3(0.0f, 20.0f, 0.0f);
            type->latchPoints.push_back(point);
            if (kind == EntType::Asteroid) {
                point.position = vector3(0.0f, -20.0f, 0.0f);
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
            squadron->rouse();
        }
        // A full rock, one of a twentieth (10 units) and a piece of salvage worth 37 units.
        const bool made =
            SpawnAsteroid("Rock", vector3::zero, vector3::zero, matrix3::ident, vector3(0.0f, 0.05f, 0.0f), 100, false) !=
                nullptr &&
            SpawnAsteroidRandomRotationSpeed("Rock", vector3(2000.0f, 0.0f, 0.0f), vector3::zero, matrix3::ident, 5,
                                             false) != nullptr &&
            SpawnSalvage("Scrap", vector3(0.0f, 0.0f, 1000.0f), vector3(0.0f, 0.5f, 0.0f), matrix3::ident, vector3::zero,
                         37, false, false) != nullptr;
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

    // The squadron is sent to the resource: its harvest command, and every ship registered.
    void Send(const char* name, Resource* target, bool latch)
    {
        Squadron* squadron = Named(name);
        if (squadron == nullptr || target == nullptr)
            return;
        Selection targets;
        targets.push_back(target);
        squadron->setActiveCommand(new ResourceCommand(squadron, targets, Command::CO_Order));
        for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i) {
            Ship* ship = DeterminismFixtureKit::ShipOf(squadron, i);
            if (ship != nullptr && target->registerShip(ship) && latch)
                target->latchShip(ship);
        }
    }

    void Play(int tick)
    {
        switch (tick) {
        case 2:
            Send("minersA", Near(EntType::Asteroid, vector3::zero), true);
            break;
        case 4: {
            // The first latches at once; the second waits unlatched until the rock is emptied.
            Send("minersB", Near(EntType::Asteroid, vector3(2000.0f, 0.0f, 0.0f)), false);
            Resource* rock = Near(EntType::Asteroid, vector3(2000.0f, 0.0f, 0.0f));
            const Squadron* squadron = Named("minersB");
            if (rock != nullptr && squadron != nullptr)
                rock->latchShip(DeterminismFixtureKit::ShipOf(squadron, 0));
            break;
        }
        case 6:
            Send("haulerC", Near(EntType::Salvage, vector3(0.0f, 0.0f, 1000.0f)), false);
            break;
        case 10:
            if (Resource* piece = Near(EntType::Salvage, vector3(0.0f, 0.0f, 1000.0f))) {
                if (Ship* ship = DeterminismFixtureKit::ShipOf(Named("haulerC"), 0))
                    piece->latchShip(ship);
            }
            break;
        case 15:
            if (Squadron* wrecks = Named("wrecksE")) {
                for (uint32_t i = 0; i < wrecks->m_Ships.count(); ++i) {
                    if (Ship* ship = DeterminismFixtureKit::ShipOf(wrecks, i))
                        ship->takeDamage(3000.0f, nullptr, 0, Ent::RD_Damage);
                }
            }
            break;
        case 30:
            // The hauler heads for the depot: its harvest command waits beside the dock command.
            if (Squadron* hauler = Named("haulerC")) {
                const Squadron* depot = Named("depotD");
                const Ship* home = DeterminismFixtureKit::ShipOf(depot, 0);
                hauler->makeCurrentCommandInactive(
                    new DockCommand(hauler, home != nullptr ? home->getEntID() : EntID(), false, Command::CO_Order));
            }
            break;
        case 70:
            if (Squadron* hauler = Named("haulerC")) {
                // The depot takes the hauler in at once, wherever its flight there has got to.
                if (auto* dock = dynamic_cast<DockCommand*>(hauler->tryToGetCommand(LCOMMAND_Dock))) {
                    dock->m_dockState = DockCommand::kStart;
                    dock->setAsDocked();
                }
            }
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

}  // namespace EconomyFixture
