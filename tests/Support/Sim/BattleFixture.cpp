/*
 * Sets up a small two-player battle for simulation tests, with its own ship types, weapon and
 * level, so that it needs no ship or level files. The constructor makes the types first and then
 * starts the level, whose script names them. Once the game runs, Orders sends the orders due at a
 * given tick, finding squadrons by the names the script gave them, and dump writes the state after
 * a tick as text that two runs can be compared by. The ship types, squadron names and tick numbers
 * depend on each other, so a change to one usually needs a look at the others.
 */
#include "tests/Support/Sim/BattleFixture.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponStatic.h"
#include "tests/Support/Sim/SimKitRecords.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace SimKit {

namespace {

// One kind of ship of the fixture: its name, flight figures, size, health, attack family, the
// attack style it flies against every family with that tuning's break style, and whether it may
// ram.
struct Kind {
    const char* type;
    float mainSpeed, thrusterSpeed, rotationSpeed;
    // The z figure also places the gun: MakeBattleTypes mounts it that far forward of the ship's
    // centre.
    vector3 halfExtents;
    float health;
    const char* family;
    // Used twice in the attack record: as the default style and as the style of its one tuning
    // entry.
    int32_t style;
    int32_t breakStyle;
    // Sets both the ship's kamikaze ability and the flag in its attack record, so the two cannot
    // disagree.
    bool kamikaze;
};

// The type names are repeated as plain strings in the level script, so a rename has to be made in
// both places. The rammer shares the "Fighter" family with btf_fighter, and therefore its target
// priorities too; only its style, its ability and its slightly different figures set it apart.
const Kind kKinds[] = {
    {"btf_fighter", 260.0f, 70.0f, 1.4f, vector3(8.0f, 4.0f, 15.0f), 300.0f, "Fighter", AttackStyle::DogFight,
     AttackCommand::BreakImmediately, false},
    {"btf_frigate", 150.0f, 40.0f, 0.8f, vector3(20.0f, 10.0f, 45.0f), 1500.0f, "Frigate",
     AttackStyle::MoveToTargetAndShoot, AttackCommand::StraightAndScatter, false},
    {"btf_capital", 70.0f, 20.0f, 0.3f, vector3(60.0f, 30.0f, 150.0f), 8000.0f, "Capital", AttackStyle::JustShoot,
     AttackCommand::ClimbAndPeelOff, false},
    {"btf_rammer", 280.0f, 70.0f, 1.5f, vector3(8.0f, 4.0f, 15.0f), 400.0f, "Fighter", AttackStyle::Kamikaze,
     AttackCommand::BreakImmediately, true},
};

// Serves as the weapon's key in the static table and as both the weapon name and the joint name of
// each mount.
constexpr const char* kBeam = "btf_beam";

// Fills in the one weapon the fixture's ships carry and enters it in the static weapon table. An
// entry already there is kept as it is, so building a second fixture in the same process neither
// leaks nor replaces a record that ships may point to.
void MakeBeam()
{
    if (WeaponStatic::Find(kBeam) != nullptr)
        return;
    auto* type = new WeaponStatic(kBeam);
    type->m_weaponType = WeaponStatic::Gimble;
    type->m_fireType = WeaponStatic::InstantHit;
    type->m_weaponFireName = "btf_ray";
    type->m_activation = WA_Both;
    type->m_fireSpeed = 900.0f;
    type->m_range = 1600.0f;
    // Each stance gets the same range as m_range, so a change of tactics does not alter how far
    // the beam reaches.
    for (float& range : type->m_stanceRanges)
        range = 1600.0f;
    type->m_lifetime = 4.0f;
    type->m_fireTime = 1.5f;
    // A cosine, not an angle: 0.5 stands for 60 degrees.
    type->m_cosMaxAngleFromNormal = 0.5f;
    // Radians: a full circle of azimuth, and about 69 degrees of declination either way.
    type->m_minAzimuth = -3.1415926f;
    type->m_maxAzimuth = 3.1415926f;
    type->m_minDeclination = -1.2f;
    type->m_maxDeclination = 1.2f;
    type->m_azimuthPerStep = 0.05f;
    type->m_declinationPerStep = 0.04f;
    type->m_frustratedTimeOut = 6.0f;
    WeaponStatic::WeaponResult hit;
    hit.type = WeaponStatic::DamageHealth;
    hit.parameter1 = 20.0f;
    hit.parameter2 = 30.0f;
    type->hitResults.push_back(hit);
    // The table holds the raw pointer from here on; nothing in this function deletes it.
    WeaponStatic::m_weaponStatics[kBeam] = type;
    // The name has to match m_weaponFireName above.
    kitStaticGet(EntType::WeaponFire, "btf_ray");
}

// Makes or refreshes the ship records from kKinds. It may run once per fixture: figures and
// command records are simply written again, while the weapon list, which would grow, is guarded at
// the end of the loop.
void MakeBattleTypes()
{
    MakeBeam();
    // Priorities: fighters go for fighters, the rest for capital ships first.
    const int32_t fighter = kitAttackFamily("Fighter");
    const int32_t frigate = kitAttackFamily("Frigate");
    const int32_t capital = kitAttackFamily("Capital");
    // Read after the three lookups above, so that a family added by a lookup is counted. The
    // family numbers index m_priorities below and must stay under this count.
    const int32_t families = static_cast<int32_t>(FamilyListMgr::instance()->getList(FamilyListMgr::Attack).size());
    for (const Kind& kind : kKinds) {
        ShipStatic* type = flyerRecord(kind.type, kind.mainSpeed, kind.thrusterSpeed, kind.rotationSpeed, kind.halfExtents);
        type->maxhealth = kind.health;
        type->AttackFamily = kitAttackFamily(kind.family);
        type->supplyCount = 1;
        type->supplyFamilies[0] = kitSupplyFamily();
        type->supplyValues[0] = 1.0f;
        for (int32_t ability : {AB_Move, AB_Attack, AB_Guard, AB_Sensors})
            type->abilities[ability] = true;
        // Written for each kind, false included, so that only btf_rammer can take the kamikaze
        // order of tick 60.
        type->abilities[AB_Kamikaze] = kind.kamikaze;
        for (CommandType command : {COMMAND_Move, COMMAND_MoveToEnt, COMMAND_AttackMove})
            type->commandData[command] = commandRecord(command);
        auto attack = std::make_unique<AttackCommandStaticInfo>(families);
        attack->m_value = 1.0f;
        attack->m_kamikaze = kind.kamikaze;
        attack->m_defaultStyle = kind.style;
        attack->m_styleTables.add(AttackStyleStatic::createStatic(kind.style), -1)->howToBreakFormation = kind.breakStyle;
        // Decided by family, not by type name. For btf_frigate this is false: capital ships get
        // priority 1, frigates 2, and fighters keep the record's default. For btf_rammer it is
        // true: fighters 1, frigates 2, capital ships the default.
        const bool hunter = std::strcmp(kind.family, "Fighter") == 0;
        attack->m_priorities[static_cast<size_t>(hunter ? fighter : capital)] = 1;
        attack->m_priorities[static_cast<size_t>(frigate)] = 2;
        // The record changes owner here and `attack` is empty afterwards, so its fields have to be
        // set before this line.
        type->commandData[COMMAND_Attack] = std::move(attack);
        // Guard range 2500, trailing 300 beyond the guarded ship.
        auto guard = std::make_unique<GuardCommandStaticInfo>();
        guard->m_guardRange = 2500.0f;
        guard->m_guardDistance = 300.0f;
        type->commandData[COMMAND_Guard] = std::move(guard);
        // A record that already has a weapon keeps it. Without this check a second call would give
        // each ship another gun.
        if (!type->weaponInfo.weapons.empty())
            continue;
        auto mount = std::make_unique<WeaponClassSpecificInfo>();
        mount->weaponName = kBeam;
        mount->jointName = kBeam;
        // At the bow: z is 15 for a fighter and 150 for the capital ship, with the muzzle offset
        // adding 2 along z.
        mount->position = vector3(0.0f, 0.0f, kind.halfExtents.z);
        mount->muzzleOffset = vector3(0.0f, 0.0f, 2.0f);
        mount->slaveLinks[0] = mount->slaveLinks[1] = -1;
        type->weaponInfo.weapons.push_back(std::move(mount));
    }
}

// Red (player 0) in the west facing east, blue (player 1) in the east facing west.
const char* const kBattleLevelScript =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {30000, 8000, 30000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('RF0', 'btf_fighter', {-3000, 0, -400}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RF1', 'btf_fighter', {-3000, 0, -200}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RF2', 'btf_fighter', {-3000, 0, 0}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RF3', 'btf_fighter', {-3000, 0, 200}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RF4', 'btf_fighter', {-3200, 0, 600}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RF5', 'btf_fighter', {-3200, 0, 800}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RG0', 'btf_frigate', {-3600, 0, -800}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RG1', 'btf_frigate', {-3600, 0, -1100}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RG2', 'btf_frigate', {-4200, 0, 300}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RG3', 'btf_frigate', {-4200, 0, -300}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RC0', 'btf_capital', {-4600, 0, 0}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RK0', 'btf_rammer', {-3400, 200, 1400}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RK1', 'btf_rammer', {-3400, 200, 1600}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('RK2', 'btf_rammer', {-3400, 200, 1800}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('BF0', 'btf_fighter', {3000, 0, -300}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('BF1', 'btf_fighter', {3000, 0, -100}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('BF2', 'btf_fighter', {3000, 0, 100}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('BF3', 'btf_fighter', {3000, 0, 300}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('BG0', 'btf_frigate', {3600, 0, 900}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('BG1', 'btf_frigate', {3600, 0, 1200}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('BG2', 'btf_frigate', {4200, 0, 300}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('BG3', 'btf_frigate', {4200, 0, -300}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('BG4', 'btf_frigate', {3600, 0, -900}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('BC0', 'btf_capital', {4600, 0, 0}, 1, {0, -90, 0}, 1, 0)\n"
    "end\n";

// Lets Orders write a braced list of level script names wherever an order wants its targets as a
// Selection.
Selection Ships(std::initializer_list<const char*> names) { return namedShips(names); }

}  // namespace

// The order of steps matters: the level library, ship types and formations have to be in place
// before start, because both the level script and a loaded game refer to them by name. If the
// start fails, the maneuver step is skipped and the caller can tell from started().
BattleFixture::BattleFixture(const FixturePerturbation& perturbation, const SavedGame& save)
    : PlayedFixture(perturbation, kPlayers)
{
    LuaLoadLevelLib::Install();
    MakeBattleTypes();
    // The strike-group formations are there before the game starts, as the game's data gives them:
    // a loaded game's groups find theirs by name while they are restored.
    kitStrikeGroupFormations();
    start(levelInMemory("Battle Fixture", "kit:battlefixture.level", kPlayers, &scriptBytes(kBattleLevelScript)), save);
    if (started()) {
        // The maneuver a kamikaze run starts with, as the demo data's file gives it (the kit's data
        // folder has no maneuvers).
        if (FlightManeuverManager::instance()->count() == 0) {
            // The maneuver's text is run from memory. The path handed to loadManeuver is only an
            // argument beside it; no file is read through this config. An already filled manager
            // is left alone.
            LuaConfig config("BattleFixture");
            config.RunString("name = 'Empty' points = { { timeDelay = 0.1 } }", false);
            FlightManeuverManager::instance()->loadManeuver(config, "DATA:scripts\\flightmaneuvers\\Empty.lua");
        }
    }
}

// Sends the orders of exactly this tick. Cases match single numbers, so a tick that is skipped
// loses its orders and a tick passed twice sends them twice. The first argument of an order is the
// player, and it has to fit the squadron names: 0 for R, 1 for B.
void BattleFixture::Orders(int tick)
{
    const vector3 zero = vector3::zero;
    switch (tick) {
    case 2:
        // A red fighter wing and a blue frigate line, each a strike group.
        sendOrder(std::make_unique<FormStrikeGroupOrder>(0, namedSquadrons({"RF0", "RF1", "RF2", "RF3"}), kitFormationIndex(0)));
        sendOrder(std::make_unique<FormStrikeGroupOrder>(1, namedSquadrons({"BG2", "BG3", "BG4"}), kitFormationIndex(0)));
        break;
    case 5:
        // Guards round each capital ship; passive blue fighters 2 and 3.
        sendOrder(std::make_unique<GuardOrder>(0, namedSquadrons({"RG2", "RG3"}), Ships({"RC0"})));
        // At the level's start BG0 is about 1345 from BC0 and BG1 about 1562, both well inside the
        // guard range of 2500.
        sendOrder(std::make_unique<GuardOrder>(1, namedSquadrons({"BG0", "BG1"}), Ships({"BC0"})));
        // Sent before the attack-move of tick 10, so that these two receive that order while
        // already passive.
        sendOrder(std::make_unique<SetTacticsOrder>(1, namedSquadrons({"BF2", "BF3"}), static_cast<uint32_t>(PASSIVE)));
        break;
    case 10:
        // The red wing attacks the blue frigates; red frigates attack-move east; blue fighters
        // (passive ones among them) attack-move west; the blue frigate line attack-moves as a group.
        sendOrder(std::make_unique<AttackOrder>(0, namedSquadrons({"RF0", "RF1", "RF2", "RF3"}),
                                           Ships({"BG2", "BG3", "BG4"}), false));
        sendOrder(std::make_unique<MoveOrder>(0, namedSquadrons({"RG0", "RG1"}), vector3(2500, 0, -900), zero, true, false));
        sendOrder(std::make_unique<MoveOrder>(1, namedSquadrons({"BF0", "BF1", "BF2", "BF3"}), vector3(-2500, 0, 0), zero, true,
                                         false));
        // These three are the strike group formed at tick 2, and also the targets of the red
        // wing's attack order just above.
        sendOrder(std::make_unique<MoveOrder>(1, namedSquadrons({"BG2", "BG3", "BG4"}), vector3(-1500, 0, -300), zero, true,
                                         false));
        break;
    case 60:
        // The kamikaze wing dives at the blue capital ship.
        sendOrder(std::make_unique<KamikazeOrder>(0, namedSquadrons({"RK0", "RK1", "RK2"}), Ships({"BC0"})));
        break;
    case 200:
        // Loose red fighters attack the blue capital ship and its guards.
        sendOrder(std::make_unique<AttackOrder>(0, namedSquadrons({"RF4", "RF5"}), Ships({"BC0", "BG0", "BG1"}), false));
        break;
    // The same three names as at tick 200 in another order, with BC0 moved from first to second
    // place.
    case 260:
        // Again on a list that still holds their target: merged, not restarted.
        sendOrder(std::make_unique<AttackOrder>(0, namedSquadrons({"RF4", "RF5"}), Ships({"BG1", "BC0", "BG0"}), false));
        break;
    case 400:
        // A second guard order on the same capital ship takes a longer list.
        sendOrder(std::make_unique<GuardOrder>(1, namedSquadrons({"BG0", "BG1"}), Ships({"BC0", "BG4"})));
        // The red capital ship joins in.
        sendOrder(std::make_unique<AttackOrder>(0, namedSquadrons({"RC0"}), Ships({"BF0", "BF1", "BF2", "BF3"}), false));
        break;
    case 900:
        // Moves the ship that BG0 and BG1 were told to guard, so their guard command has to follow
        // a ship under way.
        sendOrder(std::make_unique<MoveOrder>(1, namedSquadrons({"BC0"}), vector3(0, 0, 2000), zero, true, false));
        sendOrder(std::make_unique<SetTacticsOrder>(0, namedSquadrons({"RG2", "RG3"}), static_cast<uint32_t>(AGGRESSIVE)));
        break;
    case 1400:
        // Whoever is left of both sides attack-moves through the middle.
        sendOrder(std::make_unique<MoveOrder>(0, namedSquadrons({"RF0", "RF1", "RF2", "RF3", "RF4", "RF5", "RG0", "RG1"}),
                                         vector3(3000, 0, 500), zero, true, false));
        // The guards, the capital ships and the rammers are left out of both lists and keep
        // whatever command they have.
        sendOrder(std::make_unique<MoveOrder>(1, namedSquadrons({"BF0", "BF1", "BF2", "BF3", "BG2", "BG3", "BG4"}),
                                         vector3(-3000, 0, -500), zero, true, false));
        break;
    default:
        break;
    }
}

// Writes one tick's state: sync words, one "A" line per squadron, squadron slots and, on some
// ticks, the objects. With no universe only the "A" lines are left out here.
void BattleFixture::dump(std::FILE* out, int tick) const
{
    printSyncWords(out, tick);
    if (universe != nullptr) {
        for (const auto& entry : universe->getSquadronIDMap()) {
            const Squadron* squadron = entry.second;
            const Command* active = squadron->getActiveCommand();
            int32_t state = -1;
            uint32_t target = 0;
            uint32_t listed = 0;
            // A null command fails both casts, so an idle squadron keeps the defaults of -1, 0 and
            // 0.
            if (const auto* attack = dynamic_cast<const AttackCommand*>(active)) {
                state = attack->m_State;
                target = attack->m_CurrentTarget.getID();
                listed = attack->m_targetList.count();
            } else if (const auto* guard = dynamic_cast<const GuardCommand*>(active)) {
                // Attack and guard commands number their states separately, so this column means
                // something only beside the command type.
                state = guard->m_State;
                target = guard->m_GuardTarget.getID();
                listed = guard->m_entsToGuard.count();
            }
            const Ship* lead = squadron->getLeadShip();
            // Health is printed as the float's raw bits, so that a difference too small for
            // rounded decimals still shows: 300.0 gives 43960000. Squadron 12 with no command and
            // no lead ship at tick 7 prints "A 7 12 -1 -1 0 0 00000000".
            std::fprintf(out, "A %d %u %d %d %u %u %08x\n", tick, squadron->m_id,
                         active != nullptr ? static_cast<int>(active->getCommandType()) : -1, state, target, listed,
                         std::bit_cast<uint32_t>(lead != nullptr ? lead->getCurrentHealth() : 0.0f));
        }
    }
    printSquadronSlots(out, tick);
    // The long object dump comes at ticks 0, 50, 100 and so on. BTF_ALL turns it on for each tick
    // by merely being set; its value is not looked at, so "0" turns it on too.
    if (tick % 50 == 0 || std::getenv("BTF_ALL") != nullptr)
        dumpObjects(out, tick);
}

}  // namespace SimKit
