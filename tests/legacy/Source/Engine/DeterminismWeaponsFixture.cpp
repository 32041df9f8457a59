// The legacy driver's weapons fixture (DeterminismWeaponsFixture.h). Per period, after the "T"
// line: a "W" line per weapon of each frigate in fleet order (tick, ship, weapon index, the bits of
// its reload, pause and burst timers, burst state, on target, locked, its target's id and the bits
// of its turret angles), then "F tick fire missiles" (the awake weapon fire, the awake and sleeping
// missiles and mines) and every 50th period the objects' fields. The frigates are the program's own
// Bastion, read from legacy/data; their mounts are made here in code, and every weapon, fire and
// missile type is read from the definition files the fixture writes. The perturbations are the ship fixture's; under the hooks perturbation the fire's
// effect words go to noisy hooks (the view's part), which must change nothing.
#include "tests/legacy/Source/Engine/DeterminismFixtureKit.h"
#include "tests/legacy/Source/Engine/DeterminismWeaponsFixture.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "Source/Engine/WeaponFire/WeaponTargetInfo.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Support/Sim/ShuffledListing.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Support/Sim/SimKitDigest.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace WeaponsFixture {
namespace {

std::string gLoadRefusal;

// The view's part under the hooks perturbation: the fire's effect words are taken and answered
// with handles of a noisy generator, which the simulation must never read.
uint32_t gHookNoise = 0;
uint32_t Noise()
{
    gHookNoise = gHookNoise * 1664525u + 1013904223u;
    return gHookNoise;
}
void InstallNoisyEffects(uint32_t seed)
{
    gHookNoise = seed;
    SimHooks::Effects& hooks = SimHooks::effects();
    hooks.muzzle = [](const WeaponFireStatic*, Ent*, const vector3&, const vector3&) { Noise(); };
    hooks.fireEvent = [](WeaponFire*, float, Ent*, const char*) { Noise(); };
    hooks.bullet = [](WeaponFire*) -> uint32_t { return 1 + (Noise() >> 16); };
    hooks.beam = [](WeaponFire*, Ent*) -> uint32_t { return 1 + (Noise() >> 16); };
    hooks.bulletEnded = [](WeaponFire*, float) { Noise(); };
    hooks.fireLength = [](WeaponFire*, float) { Noise(); };
    hooks.fireFadeT = [](WeaponFire*, float) { Noise(); };
    hooks.fireScale = [](WeaponFire*, float) { Noise(); };
    hooks.blowthrough = [](const WeaponFire*, Ent*, float, const vector3&, const vector3&) { Noise(); };
    hooks.hit = [](const WeaponFireStatic*, Ent*, float, const vector3&, const vector3&) { Noise(); };
}

struct GunDesc {
    const char* name;
    int32_t mount;
    int32_t fire;
    const char* fireName;
    int32_t activation;
    float fireTime;
    vector3 position;
    int32_t slaveOf;
};

// Every mount kind with the fire kinds it is given, and a slave barrel following its master half a
// second later.
const GunDesc kGuns[] = {
    {"wpns_cannon", WeaponStatic::kFixed, WFT_Bullet, "wpns_shell", WA_Both, 1.9f, vector3(0, 0, 30), -1},
    {"wpns_cannon", WeaponStatic::kFixed, WFT_Bullet, "wpns_shell", WA_Both, 1.9f, vector3(10, 0, 30), 0},
    {"wpns_beam", WeaponStatic::kGimble, WFT_InstantHit, "wpns_ray", WA_Both, 1.7f, vector3(0, 8, 20), -1},
    {"wpns_flak", WeaponStatic::kAnimatedTurret, WFT_SphereBurst, "wpns_burst", WA_Both, 2.3f, vector3(0, 10, 0), -1},
    {"wpns_autogun", WeaponStatic::kAnimatedTurret, WFT_Bullet, "wpns_slug", WA_Both, 0.7f, vector3(0, -10, 0), -1},
    {"wpns_launcher", WeaponStatic::kFixed, WFT_Missile, "wpns_missile", WA_Both, 3.1f, vector3(-10, 0, 20), -1},
    {"wpns_mines", WeaponStatic::kFixed, WFT_Mine, "wpns_mine", WA_Dropped, 4.0f, vector3(0, 0, -30), -1},
};

const char* MountWord(int32_t mount)
{
    return mount == WeaponStatic::kGimble ? "Gimble" : mount == WeaponStatic::kAnimatedTurret ? "AnimatedTurret" : "Fixed";
}

const char* FireWord(int32_t fire)
{
    switch (fire) {
    case WFT_InstantHit:
        return "InstantHit";
    case WFT_Missile:
        return "Missile";
    case WFT_SphereBurst:
        return "SphereBurst";
    case WFT_Mine:
        return "Mine";
    default:
        return "Bullet";
    }
}

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The gun's weapon definition, as a level's data gives it: fire, reach, timing and the turret's
// turns (degrees), arcs, slave offset and accuracy.
std::string WeaponDefinition(const GunDesc& gun)
{
    constexpr float kDegrees = 57.2957795f;
    const bool launched = gun.fire == WFT_Missile || gun.fire == WFT_Mine;
    const bool autogun = std::strcmp(gun.name, "wpns_autogun") == 0;
    std::string text = std::string("StartWeaponConfig(nil, '") + MountWord(gun.mount) + "', '" + FireWord(gun.fire) +
                       "', '" + gun.fireName + "', '" + (gun.activation == WA_Dropped ? "Dropped" : "Normal") + "', ";
    const float values[] = {launched ? 150.0f : 900.0f, 2600.0f, gun.fire == WFT_SphereBurst ? 60.0f : 0.0f, 4.0f};
    for (float value : values)
        text += Number(value) + ", ";
    // Misc, axis, effects, prediction, line of fire, fire time, burst, secondaries, surroundings.
    text += "0, 0, 1, 1, " + std::string(gun.mount == WeaponStatic::kFixed ? "1" : "0") + ", " + Number(gun.fireTime) +
            ", " + (autogun ? "1.5, 1, " : "0, 0, ") + "1, " + (autogun ? "1" : "0") + ", ";
    // Turret turns, the pointing speed, then out-of-arc tracking, code red and blow-through.
    text += Number(0.4f * kDegrees) + ", " + Number(0.3f * kDegrees) + ", 0.5, 0, 0, 0)\n";
    text += "setAngles(nil, 60, -180, 180, " + Number(-1.2f * kDegrees) + ", " + Number(1.2f * kDegrees) + ")\n";
    text += "setMiscValues(nil, 0, 0.5)\n";
    text += "setAccuracy(nil, 0.75)\n";
    return text;
}

// The definition of the gun's missile or mine type, as a level's data gives it: its health, its
// life (a mine lies for longer) and the weapon whose results its hit applies.
std::string MissileDefinition(const GunDesc& gun)
{
    return std::string("s = StartMissileConfig()\ns.maxhealth = 20\ns.lifeTime = ") +
           (gun.fire == WFT_Mine ? "30" : "8") + "\ns.weaponName = \"" + gun.name + "\"\n";
}

// A definition file's place below the data folder, in the file system's spelling.
std::string DefinitionFile(EntType kind, const std::string& name)
{
    std::string path = kind == EntType::WeaponFire ? WeaponFireStatic::path(name) : solDefinitionPath(kind, name);
    path = path.substr(path.find(':') + 1);
    for (char& c : path)
        c = c == '\\' ? '/' : c;
    return path;
}

// The gun's weapon type, and the type of its fire or its missiles, from their definition files;
// the fire's and the missiles' types are loaded now, as a level's are before the game (a shot
// reads its type, and the data is gone by then). False when one did not load.
bool MakeWeaponType(LegacyDefinitionKit::ShipDefinitions& definitions, const GunDesc& gun)
{
    definitions.file(DefinitionFile(EntType::Weapon, gun.name), WeaponDefinition(gun));
    if (gun.fire == WFT_Missile || gun.fire == WFT_Mine) {
        definitions.file(DefinitionFile(EntType::Missile, gun.fireName), MissileDefinition(gun));
        return dynamic_cast<MissileStatic*>(staticGet(EntType::Missile, gun.fireName, false)) != nullptr;
    }
    // A fire type's file gives its effects and sounds: this fire has none.
    definitions.file(DefinitionFile(EntType::WeaponFire, gun.fireName), "-- no effects or sounds\n");
    return dynamic_cast<WeaponFireStatic*>(staticGet(EntType::WeaponFire, gun.fireName, false)) != nullptr;
}

// The fleets face each other this far apart along z; a side's frigates stand in rows of ten.
constexpr float kFleetGap = 1200.0f;
constexpr int kRow = 10;
// Where the fighters fight, beyond every frigate weapon's range of either fleet.
const vector3 kDuel(-4000.0f, 0.0f, 600.0f);

std::string FrigateName(int side, int i) { return (side == 0 ? "red" : "blue") + std::to_string(i + 1); }

class Run : public DriverProtocol::Run {
public:
    Run(const DriverProtocol::Perturbation& perturbation, const DriverProtocol::Load& load, int perSide = 4)
        : m_perturbation(perturbation), m_perSide(perSide), m_heapNoise(perturbation.heapSeed)
    {
        if (perturbation.listingSeed != 0)
            FilePath::AddAlias("data", SimKit::ShuffledListing::kName, 50,
                               new SimKit::ShuffledListing(perturbation.listingSeed));
        universe->setCurrentPlayerIndex(static_cast<int32_t>(perturbation.localPlayer));
        // The kit's first two players are allies: here they are enemies, each its own side.
        for (int32_t i = 0; i < 2; ++i)
            universe->getPlayer(i)->setAllies(static_cast<uint16_t>(1u << i));
        // The rams are what the collisions are here for: the frigates stand far apart.
        g_shipCollision = true;
        std::string data = LEGACY_DATA_FOLDER;
        for (char& c : data)
            c = c == '/' ? '\\' : c;
        m_aliased = FilePath::AddAlias("data", "fixture game data", 5, FilePathHD::Create(data.c_str(), SM_Read));
        m_started = m_aliased && m_definitions.ready();
        m_started = m_started && m_services.start();
        m_started = m_started && makeTypes(m_definitions);
        if (!m_started) {
            m_refusal = "the weapons fixture's services or types did not start";
            return;
        }
        if (load.any)
            m_started = Load(load.file);
        else
            Make();
        if (m_started)
            DropAliases();
        if (m_started)
            FindFleets();
        if (m_started && perturbation.streamSeed != 0) {
            for (int32_t i = 12; i < 18; ++i)
                randomStreams->stream(i).seedSet(perturbation.streamSeed + static_cast<uint32_t>(i) * 7919u);
        }
        if (m_started && perturbation.hookSeed != 0)
            InstallNoisyEffects(perturbation.hookSeed);
    }
    ~Run() override
    {
        SimHooks::effects() = SimHooks::Effects();
        m_world.reset();
        EntFactory::shutdown();
        staticClose();
        staticModelsClear();
        WeaponStatic::Clear();
        m_services.stop();
        DropAliases();
    }

    bool started() const override { return m_started; }

    uint64_t step(int tick) override
    {
        play(tick);
        m_heapNoise.tick(tick);
        return SimKit::digest(m_world->u());
    }

    // The period's orders, then the period.
    void play(int tick)
    {
        Orders(tick);
        m_world->period();
    }

    void dump(std::FILE* out, int tick) override
    {
        const auto bits = [](float f) {
            uint32_t b;
            std::memcpy(&b, &f, 4);
            return b;
        };
        for (const Selection& fleet : {Fleet(0), Fleet(1)}) {
            for (const Ent* ent : fleet) {
                const auto* ship = static_cast<const Ship*>(ent);
                for (const Weapon* w : ship->getWeapons()) {
                    std::fprintf(out, "W %d %u %d %08x %08x %08x %d %d %d %u %08x %08x\n", tick, ship->getID(),
                                 w->getIndex(), bits(w->m_timeTillNextFire), bits(w->m_pauseBeforeFiring),
                                 bits(w->m_burstTimer), w->m_burstState, w->m_isTargeted ? 1 : 0,
                                 w->m_bLockedOn ? 1 : 0, w->m_ActualTarget.m_entID.getID(), bits(w->getAzimuthOffset()),
                                 bits(w->getDeclinationOffset()));
                }
            }
        }
        const Universe& u = m_world->u();
        std::fprintf(out, "F %d %u %u\n", tick, static_cast<uint32_t>(u.getAwakeEntsOfType(EntType::WeaponFire).size()),
                     static_cast<uint32_t>(u.getAwakeEntsOfType(EntType::Missile).size() +
                                           u.getSleepingEntsOfType(EntType::Missile).size()));
        if (tick % 50 == 0)
            SimKit::dumpObjects(out, m_world->u(), tick);
    }

    const std::vector<std::string>& diagnostics() const override
    {
        m_lines = m_quiet.lines();
        if (!m_refusal.empty())
            m_lines.push_back(m_refusal);
        return m_lines;
    }

private:
    static Squadron* Named(const char* name)
    {
        for (const auto& entry : universe->getSquadronIDMap()) {
            if (entry.second->getName() == name)
                return entry.second;
        }
        return nullptr;
    }
    static Ship* Flagship(const char* name)
    {
        const Squadron* squadron = Named(name);
        return squadron != nullptr ? squadron->getFirstShip() : nullptr;
    }
    // A side's frigates are found by name once (a loaded game's squadrons keep their ids), then
    // by id each period.
    void FindFleets()
    {
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < m_perSide; ++i) {
                if (const Squadron* squadron = Named(FrigateName(side, i).c_str()))
                    m_fleets[side].push_back(squadron->getID());
            }
        }
    }
    Selection Fleet(int side) const
    {
        Selection ships;
        for (uint32_t id : m_fleets[side]) {
            const Squadron* squadron = universe->findSquadron(id);
            if (Ship* ship = squadron != nullptr ? squadron->getFirstShip() : nullptr)
                ships.push_back(ship);
        }
        return ships;
    }

    // The fleets face each other kFleetGap apart, each frigate with its Targeting able; a fighter
    // of each side flies at the other's, and a field stands around the blue flagship.
    void Make()
    {
        matrix3 facingBack = matrix3::ident;
        facingBack.PutVector3InRow(0, vector3(-1.0f, 0.0f, 0.0f));
        facingBack.PutVector3InRow(2, vector3(0.0f, 0.0f, -1.0f));
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < m_perSide; ++i) {
                const std::string name = FrigateName(side, i);
                Squadron* squadron = EntFactory::instance()->createSquadron(name.c_str(), "Bastion", side, 1);
                Ship* ship = squadron != nullptr ? squadron->getFirstShip() : nullptr;
                if (ship == nullptr) {
                    m_refusal = "the weapons fixture's " + name + " was not made";
                    m_started = false;
                    return;
                }
                // Rows of ten 700 apart, each row 400 further back (and up for the blue side).
                const float row = static_cast<float>(i / kRow);
                const vector3 at(-1050.0f + 700.0f * static_cast<float>(i % kRow),
                                 (side == 0 ? 0.0f : 60.0f * (i % 2 == 0 ? 1.0f : -1.0f)) + 200.0f * row,
                                 side == 0 ? -400.0f * row : kFleetGap + 400.0f * row);
                ship->resetTransform(at, side == 0 ? matrix3::ident : facingBack);
                ship->setAbilityActive(AB_Targeting, true);
                Hold(*squadron, side == 0 ? matrix3::ident : facingBack);
                squadron->rouse();
            }
        }
        for (int side = 0; side < 2; ++side) {
            Squadron* fighter = EntFactory::instance()->createSquadron(side == 0 ? "ramR" : "ramB", "Lancer", side, 1);
            Ship* ship = fighter != nullptr ? fighter->getFirstShip() : nullptr;
            if (ship == nullptr) {
                m_refusal = "the weapons fixture's fighters were not made";
                m_started = false;
                return;
            }
            // The two meet at kDuel, out of the frigates' reach: fighters between the fleets would
            // draw the missiles and mines onto themselves, and none would be left in flight.
            const matrix3& facing = side == 0 ? matrix3::ident : facingBack;
            ship->resetTransform(kDuel + vector3(0.0f, 0.0f, side == 0 ? -300.0f : 300.0f), facing);
            ship->setVelocity(vector3(0.0f, 0.0f, side == 0 ? 30.0f : -30.0f));
            for (Formation* formation : fighter->getFormations())
                formation->setTransform(kDuel, facing);
            fighter->rouse();
        }
        m_started = true;
        // The universe owns the field from here, and a save keeps it.
        auto* field = new DefenseField(Flagship("blue1")->getEntID());
        field->m_playerIndex = 1;
        field->Set(Flagship("blue1")->getPosition(), 400.0f);
        SimKit::file(field, Flagship("blue1")->getPosition());
    }

    // A squadron's formations stand where its ship is, facing as it faces: the frigates hold their
    // places while they fire.
    static void Hold(Squadron& squadron, const matrix3& facing)
    {
        for (Formation* formation : squadron.getFormations())
            formation->setTransform(formation->getLeadShipPosition(), facing);
    }

    // Each frigate fires at an enemy that changes every 150 periods, the enemy fleet its
    // secondaries; every 200 periods from 100 the mine layers drop. The red fighter attacks the
    // blue one on a kamikaze run.
    void Orders(int tick) const
    {
        const Selection red = Fleet(0);
        const Selection blue = Fleet(1);
        for (const auto& [ours, theirs] : {std::pair<const Selection*, const Selection*>{&red, &blue},
                                           std::pair<const Selection*, const Selection*>{&blue, &red}}) {
            if (theirs->empty())
                continue;
            for (uint32_t i = 0; i < ours->count(); ++i) {
                auto* ship = static_cast<Ship*>((*ours)[i]);
                Ent* target = (*theirs)[(i + static_cast<uint32_t>(tick / 150)) % theirs->count()];
                const WeaponTargetInfo info(target, vector3(0.0f, 0.0f, 10.0f), vector3(0.0f, 0.0f, 1.0f),
                                            target->getPosition());
                ship->fireWeaponsAtTarget(info, *theirs);
                if (tick % 200 == 100) {
                    for (Weapon* weapon : ship->getWeapons())
                        weapon->blindFire(WA_Dropped, ship->getPosition());
                }
            }
        }
        Squadron* ram = Named("ramR");
        Ship* victim = Flagship("ramB");
        // Only what its player sees may be attacked; the red player keeps the victim in sight
        // every period (a loaded game does not carry the spot over).
        if (victim != nullptr)
            victim->getVisibility().visualSpot(0);
        if (tick == 0 && ram != nullptr && victim != nullptr) {
            Selection targets;
            targets.push_back(victim);
            ram->orderAttackCommand(targets, 0, Command::CO_Order, false, false, vector3::zero);
        }
        // The real kamikaze run, one attacking formation per ship, from the second period on: the
        // command's first update forms the squadron anew. The flag alone would leave the unarmed
        // fighter approaching for ever (its break distance is its weapons' range, none).
        if (Ship* rammer = tick > 0 && ram != nullptr ? ram->getFirstShip() : nullptr) {
            if (auto* attack = dynamic_cast<AttackCommand*>(rammer->tryToGetCommand(LCOMMAND_Attack)))
                attack->kamikaze();
        }
    }

    // A refusal is kept for the driver's line.
    bool Load(const std::string& file)
    {
        const bool loaded = SimKit::loadWorldThroughItsFolder(file, m_refusal);
        if (!loaded)
            gLoadRefusal = m_refusal;
        return loaded;
    }

    void DropAliases()
    {
        if (m_aliasesDropped)
            return;
        m_aliasesDropped = true;
        if (m_aliased)
            FilePath::RemoveAlias("data", "fixture game data");
        if (m_perturbation.listingSeed != 0)
            FilePath::RemoveAlias("data", SimKit::ShuffledListing::kName);
        m_definitions.dropAlias();
    }

    const DriverProtocol::Perturbation m_perturbation;
    const int m_perSide;
    std::vector<uint32_t> m_fleets[2];
    DeterminismFixtureKit::HeapNoise m_heapNoise;
    SimKit::Diagnostics m_quiet;
    std::unique_ptr<SimKit::World> m_world = std::make_unique<SimKit::World>(2);
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    bool m_aliasesDropped = false;
    bool m_aliased = false;
    DeterminismFixtureKit::Services m_services;
    bool m_started = false;
    std::string m_refusal;
    mutable std::vector<std::string> m_lines;
};

}  // namespace

bool makeTypes(LegacyDefinitionKit::ShipDefinitions& definitions)
{
    auto* frigate = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
    if (frigate == nullptr)
        return false;
    for (const GunDesc& gun : kGuns) {
        if (!MakeWeaponType(definitions, gun))
            return false;
    }
    // Turrets aiming at a frigate meet its random target box, the middle of its model's box.
    frigate->useTargetRandom = true;
    frigate->targetRandomPointXMin = frigate->targetRandomPointYMin = frigate->targetRandomPointZMin = -0.5f;
    frigate->targetRandomPointXMax = frigate->targetRandomPointYMax = frigate->targetRandomPointZMax = 0.5f;
    frigate->weaponInfo.weapons.clear();
    // The fighters ram: their type's attack tuning allows a kamikaze run, as a level's may.
    auto* fighter = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
    auto* attack = fighter != nullptr
                       ? const_cast<AttackCommandStaticInfo*>(
                             dynamic_cast<const AttackCommandStaticInfo*>(fighter->getCommandData(LCOMMAND_Attack)))
                       : nullptr;
    if (attack == nullptr)
        return false;
    attack->m_kamikaze = true;
    for (const GunDesc& gun : kGuns) {
        auto mount = std::make_unique<WeaponClassSpecificInfo>();
        mount->weaponName = gun.name;
        mount->jointName = gun.name;
        mount->fireEventName = "Fire";
        mount->position = gun.position;
        mount->side = vector3(1.0f, 0.0f, 0.0f);
        mount->bindStaticCoordSys();
        mount->slaveDriverIndex = gun.slaveOf;
        mount->fireOffsetIndex = gun.slaveOf;
        frigate->weaponInfo.weapons.push_back(std::move(mount));
    }
    return true;
}

std::unique_ptr<DriverProtocol::Run> start(const DriverProtocol::Perturbation& perturbation,
                                           const DriverProtocol::Load& load)
{
    return std::make_unique<Run>(perturbation, load);
}

const std::string& loadRefusal() { return gLoadRefusal; }

Battle::Battle(int perSide) : m_run(std::make_unique<Run>(DriverProtocol::Perturbation(), DriverProtocol::Load(), perSide))
{
}

Battle::~Battle() = default;

bool Battle::started() const { return m_run->started(); }

void Battle::play(int tick) { static_cast<Run&>(*m_run).play(tick); }

}  // namespace WeaponsFixture
