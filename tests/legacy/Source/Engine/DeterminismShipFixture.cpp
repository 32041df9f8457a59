// The legacy driver's ship fixture (DeterminismShipFixture.h). Per period, after the "T" line: an
// "S" line per ship (health, shields and their timers, special death, dead, steering disabled,
// angular velocity), an "S" line per hardpoint of every living ship (DeterminismSubSystems.h) and a
// "D" line per salvage piece or dust cloud spawned (the spawns' record, and the universe's dust
// clouds in the order they were made). The frigates are the program's own Bastion, read from
// legacy/data with its two sensors arrays on their hardpoints, held by their players as the
// factory's squadrons are. A saved game of the fixture plays on in another process: its ships are
// found by their ids. The perturbations are the tick fixture's but the drawing passes.
#include "tests/legacy/Source/Engine/DeterminismShipFixture.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/ShuffledListing.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Source/Engine/DeterminismSubSystems.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace ShipFixture {
namespace {

std::string gLoadRefusal;

uint32_t Bits(float f)
{
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The fixture's ships: name, owner, squadron, position, velocity.
struct Place {
    const char* name;
    int32_t owner;
    uint32_t squadron;
    vector3 position;
    vector3 velocity;
};

const Place kShips[] = {
    {"frigateA", 0, 11, vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 10.0f)},
    {"frigateB", 0, 11, vector3(60.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 10.0f)},
    {"frigateC", 1, 12, vector3(-400.0f, 50.0f, 300.0f), vector3(0.0f, 0.0f, 55.0f)},
    {"frigateD", 1, 13, vector3(400.0f, -50.0f, 300.0f), vector3(5.0f, 0.0f, 0.0f)},
    {"frigateE", 2, 14, vector3(0.0f, 200.0f, -300.0f), vector3(50.0f, 0.0f, 0.0f)},
    {"frigateF", 2, 15, vector3(-200.0f, -100.0f, -300.0f), vector3(0.0f, 45.0f, 0.0f)},
    {"frigateG", 0, 16, vector3(300.0f, 100.0f, 100.0f), vector3(-60.0f, 0.0f, 0.0f)},
};

class Run : public DriverProtocol::Run {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load) : m_perturbation(perturbation)
    {
        if (perturbation.heapSeed != 0) {
            for (uint32_t i = 0; i < 64; ++i)
                m_heapNoise.push_back(std::malloc(16 + (i * 37 + perturbation.heapSeed) % 4000));
        }
        if (perturbation.listingSeed != 0)
            m_listing = FilePath::AddAlias("data", SimKit::ShuffledListing::kName, 50,
                                           new SimKit::ShuffledListing(perturbation.listingSeed));
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        // The program's data below the fixture's own folder, whose tuning wins.
        std::string data = LEGACY_DATA_FOLDER;
        for (char& c : data)
            c = c == '/' ? '\\' : c;
        m_aliased = FilePath::AddAlias("data", "fixture game data", 5, FilePathHD::Create(data.c_str(), SM_Read));
        m_started = m_aliased && m_definitions.ready();
        m_definitions.file("scripts/tuning.lua", "Formation = { VelocityMultiplier = 1 }\n");
        m_started = m_started && (m_tuning = ITweak::initialize());
        m_started = m_started && (m_families = FamilyListMgr::startup());
        m_started = m_started && (m_ids = Qv2Identify::Initialize());
        m_started = m_started && (m_events = GameEventSys::Initialize());
        m_type = m_started ? dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false)) : nullptr;
        if (m_type == nullptr) {
            m_refusal = "the ship fixture's frigate type (Bastion) did not load";
            m_started = false;
            return;
        }
        Type(*m_type);
        resourceSpawnCalls().clear();
        for (const Place& place : kShips)
            m_names.push_back(place.name);
        m_started = load.any ? Load(load.file) : Make();
        // The data aliases stay while the run lives: a subsystem fitted anew finds its mesh file.
        if (!m_started)
            return;
        // The display streams' seeds are not the simulation's.
        if (perturbation.streamSeed != 0) {
            for (int32_t i = 12; i < 18; ++i)
                randomStreams->stream(i).seedSet(perturbation.streamSeed + static_cast<uint32_t>(i) * 7919u);
        }
    }
    ~Run() override
    {
        resourceSpawnCalls().clear();
        m_world.reset();
        staticClose();
        staticModelsClear();
        if (m_events)
            GameEventSys::Shutdown();
        if (m_ids)
            Qv2Identify::Shutdown();
        if (m_families)
            FamilyListMgr::shutdown();
        if (m_tuning)
            ITweak::shutdown();
        DropAliases();
        for (void* block : m_heapNoise)
            std::free(block);
    }

    bool started() const override { return m_started; }

    uint64_t step(int tick) override
    {
        Events(tick);
        FixtureSubSystems::play(tick);
        m_world->period();
        // Heap traffic between the ticks too.
        if (m_perturbation.heapSeed != 0)
            m_heapNoise.push_back(std::malloc(8 + (static_cast<uint32_t>(tick) * 2654435761u >> 20) % 512));
        return SimKit::digest(m_world->u());
    }

    void dump(std::FILE* out, int tick) override
    {
        for (size_t i = 0; i < m_ships.size(); ++i) {
            Ent* ent = m_ships[i].getEntPtr();
            if (ent == nullptr || ent->getEntType() != EntType::Ship)
                continue;
            const auto* ship = static_cast<const Ship*>(ent);
            const vector3 spin = ship->getAngularVelocity();
            std::fprintf(out, "S %d %s %08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %d %d %08" PRIx32
                              " %08" PRIx32 " %08" PRIx32 " %08" PRIx32 "\n",
                         tick, m_names[i].c_str(), Bits(ship->getCurrentHealth()), Bits(ship->getShield(Ship::Bullet)),
                         Bits(ship->getShield(Ship::EMP)), Bits(ship->getShieldDamageTimer(Ship::Bullet)),
                         ship->isDoingSpecialDeath() ? 1 : 0, ship->isDead() ? 1 : 0,
                         Bits(ship->getDisabledSteeringTime()), Bits(spin.x), Bits(spin.y), Bits(spin.z));
        }
        FixtureSubSystems::dump(out, tick);
        for (; m_spawnsShown < resourceSpawnCalls().size(); ++m_spawnsShown) {
            const ResourceSpawnCall& call = resourceSpawnCalls()[m_spawnsShown];
            std::fprintf(out, "D %d %s %s %s %d %08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32 "\n", tick,
                         call.function.c_str(), call.name.empty() ? "-" : call.name.c_str(), call.type.c_str(),
                         call.amount, Bits(call.position.x), Bits(call.position.y), Bits(call.position.z),
                         Bits(call.size));
        }
        // The dust clouds the dying ships spawned, in the order they were made.
        const std::vector<Ent*>& clouds = universe->getAwakeEntsOfType(EntType::DustCloud);
        for (; m_cloudsShown < clouds.size(); ++m_cloudsShown) {
            const auto* cloud = static_cast<const DustCloud*>(clouds[m_cloudsShown]);
            const DustCloudGroup* group = cloud->getGroup();
            std::fprintf(out, "D %d DustCloud::Spawn %s %s 0 %08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32 "\n",
                         tick, group != nullptr && !group->getName().empty() ? group->getName().c_str() : "-",
                         cloud->getEntName().c_str(), Bits(cloud->getPosition().x), Bits(cloud->getPosition().y),
                         Bits(cloud->getPosition().z), Bits(cloud->getRadius()));
        }
    }

    const std::vector<std::string>& diagnostics() const override
    {
        m_lines = m_quiet.lines();
        if (!m_refusal.empty())
            m_lines.push_back(m_refusal);
        return m_lines;
    }

private:
    // The fixture's ships, filed in their squadrons. They must take the first ship ids in their
    // order, so that a loaded game finds them by id again (Load).
    bool Make()
    {
        Selection wing;
        for (const Place& place : kShips) {
            Ship* ship = SimKit::file(new Ship("Bastion", universe->getPlayer(place.owner)), place.position,
                                      place.velocity);
            m_ships.push_back(ship->getEntID());
            if (ship->getEntID().getID() != ShipId(m_ships.size() - 1)) {
                m_refusal = std::string("the ship fixture's ") + place.name + " did not take its ship id";
                return false;
            }
            // A squadron's ships are listed one after another; each squadron is made from them
            // once its last one is filed, and flies them in one formation.
            wing.push_back(ship);
            const bool last = &place == &kShips[std::size(kShips) - 1] || (&place + 1)->squadron != place.squadron;
            if (last) {
                Player* owner = universe->getPlayer(place.owner);
                Squadron* squadron = SimKit::fileSquadron(wing, place.squadron);
                // Its player holds it and its ships, as the factory's squadrons are held: a loaded
                // game gives the ships their owner back from the player's lists.
                owner->addSquadron(squadron);
                for (Ship* member : squadron->getShips())
                    owner->addSquadronShip(member);
                squadron->rouse();
                wing.clear();
            }
        }
        return true;
    }

    // A saved game of the fixture: its ships come back under their ids (those gone stay empty
    // handles); the dust clouds it holds were shown before it was saved. A refusal is kept for the
    // driver's line.
    bool Load(const std::string& file)
    {
        if (!SimKit::loadWorldThroughItsFolder(file, m_refusal)) {
            gLoadRefusal = m_refusal;
            return false;
        }
        for (size_t i = 0; i < std::size(kShips); ++i)
            m_ships.emplace_back(ShipId(i));
        m_cloudsShown = universe->getAwakeEntsOfType(EntType::DustCloud).size();
        return true;
    }

    // The id of the fixture's i-th ship: ships are numbered from 1 in the order they are made.
    static uint32_t ShipId(size_t i)
    {
        return (static_cast<uint32_t>(i + 1) << 4) | static_cast<uint32_t>(toIndex(EntType::Ship));
    }

    void DropAliases()
    {
        m_definitions.dropAlias();
        if (m_aliased)
            FilePath::RemoveAlias("data", "fixture game data");
        m_aliased = false;
        if (m_listing)
            FilePath::RemoveAlias("data", SimKit::ShuffledListing::kName);
        m_listing = false;
        // An alias emptied of its sources stays registered, and while any is, plain paths are no
        // disk paths.
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
    }

    // What the Bastion's definition leaves out: shields that regenerate, a special death above 30
    // with even odds, a tumble, a die time; and salvage of a plain share (its own pieces are worth
    // 100 shares, more than twice the share, so only the "bunny" option spawns them). Its health
    // and dust cloud are its own.
    static void Type(ShipStatic& type)
    {
        type.shieldMax[0] = 50.0f;
        type.shieldRechargeTime[0] = 5.0f;
        type.shieldMax[1] = 20.0f;
        type.shieldRechargeTime[1] = 8.0f;
        type.specialDeathSpeed = 30.0f;
        type.chanceOfSpecialDeath = 0.5f;
        type.entDieTime = 1.0f;
        type.entSpecialDieTime = 2.5f;
        type.tumbleStaticX = 0.2f;
        type.tumbleStaticY = 0.1f;
        type.tumbleStaticZ = 0.3f;
        type.tumbleDynamicX = 0.5f;
        type.tumbleSpecialDynamicY = 1.5f;
        ShipStatic::spawnSalvage scrap;
        scrap.name = "Scrap";
        scrap.count = 2;
        scrap.percentage = 1.0f;
        scrap.posX = 10.0f;
        scrap.posRandom = 5.0f;
        scrap.velRandom = 2.0f;
        type.salvageToSpawn = {scrap};
    }

    Ship* Named(const char* name) const
    {
        for (size_t i = 0; i < m_ships.size(); ++i) {
            Ent* ent = m_ships[i].getEntPtr();
            if (m_names[i] == name && ent != nullptr && ent->getEntType() == EntType::Ship && !ent->isZombie())
                return static_cast<Ship*>(ent);
        }
        return nullptr;
    }

    void Events(int tick)
    {
        Ship* ship = nullptr;
        switch (tick) {
        case 10:
            if ((ship = Named("frigateA")) != nullptr)
                ship->takeDamage(150.0f, nullptr, 1, Ent::RD_Damage);
            break;
        case 15:
            if ((ship = Named("frigateA")) != nullptr)
                ship->takeDamageToShield(Ship::Bullet, 35.0f);
            break;
        case 20:
            if ((ship = Named("frigateB")) != nullptr)
                ship->setDisabledSteeringTime(3.0f);
            break;
        case 30:
            // Fast (its controller has braked it: it is given the speed again): the stream decides
            // between the death trail and the plain death.
            if ((ship = Named("frigateC")) != nullptr) {
                ship->setVelocity(vector3(0.0f, 0.0f, 55.0f));
                ship->takeDamage(3000.0f, "plainDeath", 2, Ent::RD_Damage);
            }
            break;
        case 40:
            // Slow and carrying a whole resource unit: never the trail; salvage and a dust cloud.
            if ((ship = Named("frigateD")) != nullptr) {
                ship->increaseResources(QV2_Fixed<10>::FromRaw(1024), 2);
                ship->takeDamage(3000.0f, "plainDeath", 0, Ent::RD_Damage);
            }
            break;
        case 50:
            if ((ship = Named("frigateA")) != nullptr)
                ship->increaseHealth(60.0f);
            break;
        case 60:
        case 70:
        case 80:
            // Three more fast ones.
            if ((ship = Named(tick == 60 ? "frigateE" : (tick == 70 ? "frigateF" : "frigateG"))) != nullptr) {
                ship->setVelocity(vector3(45.0f + static_cast<float>(tick - 60), 0.0f, 0.0f));
                ship->takeDamage(3000.0f, "plainDeath", 0, Ent::RD_Damage);
            }
            break;
        default: break;
        }
    }

    const DriverProtocol::Perturbation m_perturbation;
    std::vector<void*> m_heapNoise;
    SimKit::Diagnostics m_quiet;
    std::unique_ptr<SimKit::World> m_world = std::make_unique<SimKit::World>(3);
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    ShipStatic* m_type = nullptr;
    bool m_aliased = false, m_listing = false, m_tuning = false, m_families = false, m_ids = false, m_events = false;
    std::vector<std::string> m_names;
    std::vector<EntID> m_ships;
    size_t m_spawnsShown = 0;
    size_t m_cloudsShown = 0;
    bool m_started = false;
    std::string m_refusal;
    mutable std::vector<std::string> m_lines;
};

}  // namespace

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

const std::string& loadRefusal() { return gLoadRefusal; }

}  // namespace ShipFixture
