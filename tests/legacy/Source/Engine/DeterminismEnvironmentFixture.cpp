// The legacy driver's environment fixture (DeterminismEnvironmentFixture.h). Per period, after the
// "T" line: "D" per dust cloud (id, charge, hit by lightning, jump timer, group), "N" per nebula
// (id, dead, fade, group, 0), "G" per group (name, then squadron id and seconds left for each
// squadron inside) and "H" per ship (squadron id, health, sensors hidden, marked by a charged
// cloud, speed multiplier, cloak lent). The types are the fixture's own, written by the definition kit each
// run. The local player (the perturbation's) decides only the cloud events, which nothing of the
// simulation hears; the display streams only the clouds' looks.
#include "tests/legacy/Source/Engine/DeterminismEnvironmentFixture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace EnvironmentFixture {
namespace {

uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct Made {
    const char* name;
    const char* type;
    int32_t owner;
    uint32_t ships;
    vector3 position;
};

// Crossers fly through the clouds and the nebula along x; the frail ones sit in the storm.
const Made kMade[] = {
    {"crossersA", "Crosser", 0, 2, vector3(-1500.0f, 0.0f, 0.0f)},
    {"crossersB", "Crosser", 1, 2, vector3(-1500.0f, 0.0f, 4000.0f)},
    {"frailC", "Frail", 1, 2, vector3(300.0f, 200.0f, 0.0f)},
};

const char* const kCrosserBody = "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 300\ns.thrusterMaxSpeed = 100\n"
                                 "s.rotationMaxSpeed = 4\ns.maxhealth = 2000\n";
const char* const kFrailBody = "s.controllerType = \"Ship\"\ns.mainEngineMaxSpeed = 300\ns.thrusterMaxSpeed = 100\n"
                               "s.rotationMaxSpeed = 4\ns.maxhealth = 60\n"
                               "SpawnDustCloudOnDeath(s, \"Haze\", 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 180, 120, "
                               "200, 300, 50)\n";

std::string gLoadRefusal;

class Run : public DeterminismFixtureKit::FixtureRun {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load) : FixtureRun(perturbation, 2)
    {
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        m_started = m_definitions.ready();
        m_definitions.file("scripts/tuning.lua", "DustCloud = { dissipationTime = 20 }\n");
        m_started = m_started && m_services.start() && MakeTypes();
        if (!m_started) {
            m_refusal = "the environment fixture's services did not start";
            return;
        }
        DustCloudGroupManager::startup();
        NebulaGroupManager::startup();
        if (load.any) {
            m_started = SimKit::loadWorldThroughItsFolder(load.file, m_refusal);
            if (!m_started)
                gLoadRefusal = m_refusal;
        } else {
            m_started = MakeWorld();
        }
        if (m_started)
            m_definitions.dropAlias();
        if (m_started && perturbation.streamSeed != 0)
            DeterminismFixtureKit::SeedDisplayStreams(perturbation.streamSeed);
    }
    ~Run() override
    {
        m_world.reset();
        DustCloudGroupManager::shutdown();
        NebulaGroupManager::shutdown();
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
        for (Ent* ent : universe->getAwakeEntsOfType(EntType::DustCloud)) {
            const auto* cloud = static_cast<const DustCloud*>(ent);
            std::fprintf(out, "D %d %u %08x %d %08x %s\n", tick, cloud->getID(), FloatBits(cloud->getCurrentCharge()),
                         cloud->isHitByLightning() ? 1 : 0, FloatBits(cloud->getLightningTimer()),
                         cloud->getGroup() != nullptr ? cloud->getGroup()->getName().c_str() : "-");
        }
        for (Ent* ent : universe->getAwakeEntsOfType(EntType::Nebula)) {
            const auto* nebula = static_cast<const Nebula*>(ent);
            std::fprintf(out, "N %d %u %d %08x %s %u\n", tick, nebula->getID(), nebula->isDead() ? 1 : 0,
                         FloatBits(nebula->getFading()),
                         nebula->getGroup() != nullptr ? nebula->getGroup()->getName().c_str() : "-", 0u);
        }
        const auto group = [&](const std::string& name, const NebulaGroupBase& base) {
            std::fprintf(out, "G %d %s", tick, name.c_str());
            for (const auto& entry : base.squadronsInside())
                std::fprintf(out, " %u:%08x", entry.first, FloatBits(entry.second));
            std::fprintf(out, "\n");
        };
        for (const auto& entry : DustCloudGroupManager::instance()->groups())
            group(entry.first, *entry.second);
        for (const auto& entry : NebulaGroupManager::instance()->groups())
            group(entry.first, *entry.second);
        for (const auto& entry : universe->getSquadronIDMap()) {
            for (uint32_t i = 0; i < entry.second->m_Ships.count(); ++i) {
                const Ship* ship = DeterminismFixtureKit::ShipOf(entry.second, i);
                if (ship == nullptr)
                    continue;
                std::fprintf(out, "H %d %u %08x %d %d %08x %d\n", tick, entry.first, FloatBits(ship->getCurrentHealth()),
                             ship->isSensorsHidden() ? 1 : 0, ship->isInChargedDustCloud() ? 1 : 0,
                             FloatBits(ship->getMultiplier(SPEED)), ship->getTempAbilityActive(AB_Cloak) ? 1 : 0);
            }
        }
    }

private:
    bool MakeTypes()
    {
        m_definitions.define(EntType::DustCloud, "Haze", "s.chargeable = 1\ns.damageMultiplier = 1");
        // The nebula slows the ships inside and lends them a cloak while they are there.
        m_definitions.define(EntType::Nebula, "Veil",
                             "s.damageMultiplier = 1\n"
                             "AddNebulaMultiplier(s, \"SPEED\", \"ThisShipOnly\", \"None\", 0.6, 0.6, 0)\n"
                             "AddNebulaAbility(s, \"Cloak\", 1, \"ThisShipOnly\", 0)");
        m_definitions.ship("Crosser", kCrosserBody);
        m_definitions.ship("Frail", kFrailBody);
        for (const char* name : {"Crosser", "Frail"}) {
            auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, name, false));
            if (type == nullptr)
                return false;
            type->SquadronSize = 2;
            // Health per second inside a charged cloud and a damaging nebula.
            type->dustCloudDamageTime = 150.0f;
            type->nebulaDamageTime = 40.0f;
            // A ship leaves its debris (and its dust clouds) at the end of its die time.
            type->entDieTime = 0.5f;
        }
        return staticGet(EntType::DustCloud, "Haze", false) != nullptr &&
               staticGet(EntType::Nebula, "Veil", false) != nullptr;
    }

    bool MakeWorld()
    {
        const vector4 grey(0.5f, 0.5f, 0.5f, 1.0f);
        if (DustCloud::Spawn("storm", "Haze", vector3(0.0f, 0.0f, 0.0f), vector3::zero, grey, 30.0f, 700.0f) == nullptr ||
            DustCloud::Spawn("storm", "Haze", vector3(1000.0f, 0.0f, 0.0f), vector3::zero, grey, -60.0f, 700.0f) ==
                nullptr ||
            Nebula::Spawn("veil", "Veil", vector3(0.0f, 0.0f, 4000.0f), grey, 10.0f, 900.0f) == nullptr ||
            Nebula::Spawn("veil", "Veil", vector3(900.0f, 0.0f, 4000.0f), grey, 20.0f, 900.0f) == nullptr) {
            m_refusal = "the environment fixture's clouds were not made";
            return false;
        }
        DustCloudGroupManager::recomputeDustCloudGroups();
        for (const Made& made : kMade) {
            Squadron* squadron = EntFactory::instance()->createSquadron(made.name, made.type, made.owner, made.ships);
            if (squadron == nullptr || squadron->m_Ships.count() == 0) {
                m_refusal = std::string("the environment fixture's ") + made.name + " was not made";
                return false;
            }
            for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i) {
                squadron->m_Ships[i]->setPosition(Lane(made, i));
                // The frail ones carry resources: a ship dies into dust clouds only with a whole
                // unit aboard.
                if (std::strcmp(made.type, "Frail") == 0)
                    if (Ship* ship = DeterminismFixtureKit::ShipOf(squadron, i))
                        ship->increaseResources(QV2_Fixed<10>(5), 0);
            }
            squadron->rouse();
        }
        return true;
    }

    static vector3 Lane(const Made& made, uint32_t i) { return made.position + vector3(0.0f, 0.0f, 80.0f * static_cast<float>(i)); }

    Squadron* Named(const char* name) const { return DeterminismFixtureKit::Named(m_world->u(), name); }

    void Play(int tick)
    {
        // The crossers are carried across along x, 40 a tick, each in its lane (their own flight
        // would take them elsewhere): through the storm and the nebula, out of the far side by
        // tick 90.
        for (const Made& made : kMade) {
            if (std::strcmp(made.type, "Crosser") != 0)
                continue;
            const Squadron* squadron = Named(made.name);
            for (uint32_t i = 0; squadron != nullptr && i < squadron->m_Ships.count(); ++i) {
                Ship* ship = DeterminismFixtureKit::ShipOf(squadron, i);
                if (ship == nullptr || ship->isDead())
                    continue;
                ship->setPosition(Lane(made, i) + vector3(40.0f * static_cast<float>(tick), 0.0f, 0.0f));
                ship->setVelocity(vector3::zero);
            }
        }
        // Weapon hits on the first cloud while the crossers pass it, charging it as a hit does
        // (the damage × damageToChargeFactor); the charge jumps on to its neighbour.
        if (tick >= 5 && tick <= 40 && tick % 3 == 0) {
            const auto& clouds = universe->getAwakeEntsOfType(EntType::DustCloud);
            if (!clouds.empty())
                static_cast<DustCloud*>(clouds[0])->charge(0.6f * DustCloud::tuning().damageToChargeFactor);
        }
        if (tick == 30) {
            if (NebulaGroup* veil = NebulaGroupManager::instance()->findGroup("veil"))
                veil->fadeNebula(6.0f);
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

}  // namespace EnvironmentFixture
