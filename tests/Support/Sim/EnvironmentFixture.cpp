/*
 * Plays six squadrons of two players through dust clouds and nebulae on a fixed schedule and
 * prints the resulting state as text that runs can be compared by. The constructor makes the ship,
 * dust and nebula types, then starts an in-memory level whose script places them by name. Orders
 * picks its moves, cloud charges and the veil's fading by tick number, and dump prints what came
 * of them. The script's names and coordinates are repeated in Orders, so the two must be changed
 * together.
 */
#include "tests/Support/Sim/EnvironmentFixture.h"

#include <bit>
#include <cstdlib>
#include <memory>

#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKitRecords.h"

namespace SimKit {

namespace {

// Falls between the moves of ticks 600 and 1500, so B0, sent at 600 to the point midway between
// the veil's two nebulae, has 300 ticks under way before the fading starts.
constexpr int kFadeTick = 900;

void MakeEnvironmentTypes()
{
    ShipStatic* flyer = flyerRecord("env_flyer", 120.0f, 40.0f, 0.8f, vector3(10.0f, 5.0f, 20.0f));
    ableToMove(flyer, false);
    // Large enough to outlast long stays: at 300 health a second, 50000 lasts about 166 seconds.
    flyer->maxhealth = 50000.0f;
    // Health a second inside: 300 in charged dust, 40 in an irradiating nebula.
    flyer->dustCloudDamageTime = 300.0f;
    flyer->nebulaDamageTime = 40.0f;

    // The cast gives null for a record of another class, and the settings are then skipped without
    // any report; the same holds for the three records below.
    if (auto* dust = dynamic_cast<DustCloudStatic*>(plainRecord(EntType::DustCloud, "env_dust", 100.0f))) {
        dust->chargeable = true;
        dust->damageMultiplier = 1.5f;
        dust->lightningEffectName = "env_bolt";
        dust->chargedLightningEffectName = "env_spark";
    }
    if (auto* inert = dynamic_cast<DustCloudStatic*>(plainRecord(EntType::DustCloud, "env_inert", 100.0f)))
        inert->chargeable = false;
    if (auto* fog = dynamic_cast<NebulaStatic*>(plainRecord(EntType::Nebula, "env_fog", 100.0f)))
        fog->damageMultiplier = 1.0f;
    if (auto* calm = dynamic_cast<NebulaStatic*>(plainRecord(EntType::Nebula, "env_calm", 100.0f))) {
        calm->damageMultiplier = 0.0f;
        // Only an empty applier gets the effect, so a record that already carries one does not
        // have a second 0.7 speed multiplier added.
        if (calm->modifierApplier.empty())
            calm->modifierApplier.addEffect(new ModifierMultiplier(SPEED, THISSHIPONLY, AR_NONE, 0.7f, 0.7f, 0.0f));
    }
}

// Red (player 0) in the west, blue (player 1) in the east; the haze chain across the middle, the
// murk to the north, the veil (linked by a tendril) and the calm to the south.
const char* const kEnvironmentLevelScript =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {20000, 6000, 20000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addDustCloud('haze', 'env_dust', {-600, 0, 0}, {1, 1, 1, 1}, 0, 300)\n"
    "  addDustCloud('haze', 'env_dust', {-200, 0, 0}, {1, 1, 1, 1}, 30, 300)\n"
    "  addDustCloud('haze', 'env_dust', {200, 0, 0}, {1, 1, 1, 1}, 60, 300)\n"
    "  addDustCloud('haze', 'env_dust', {600, 0, 0}, {1, 1, 1, 1}, 90, 300)\n"
    "  addDustCloudWithResources('murk', 'env_inert', {0, 0, 1500}, 40, {1, 1, 1, 1}, 0, 400, 1)\n"
    "  addNebula('veil', 'env_fog', {-300, 0, -1500}, {1, 1, 1, 1}, 0, 400)\n"
    "  addNebula('veil', 'env_fog', {300, 0, -1500}, {1, 1, 1, 1}, 0, 400)\n"
    "  addNebula('calm', 'env_calm', {0, 0, -3000}, {1, 1, 1, 1}, 0, 500)\n"
    "  addTendrils({-300, 0, -1500}, {300, 0, -1500})\n"
    "  addSquadron('R0', 'env_flyer', {-1500, 0, 0}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('R1', 'env_flyer', {-1500, 0, 100}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('R2', 'env_flyer', {-1500, 0, -1500}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('B0', 'env_flyer', {1500, 0, 0}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('B1', 'env_flyer', {1500, 0, 1500}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('B2', 'env_flyer', {1500, 0, -1500}, 1, {0, -90, 0}, 1, 0)\n"
    "end\n";

// Sends one order for all the named squadrons, so they share a destination. The names must be
// those the level script gives: R0 to R2 for player 0, B0 to B2 for player 1.
void Move(uint32_t player, std::initializer_list<const char*> names, const vector3& to)
{
    sendOrder(std::make_unique<MoveOrder>(player, namedSquadrons(names), to, vector3::zero, false, false));
}

// The haze cloud nearest that x (the level places them along the x axis).
DustCloud* HazeAt(float x)
{
    // The group is looked up again on each call, so no cloud pointer is kept from one tick to the
    // next.
    DustCloudGroup* haze = DustCloudGroupManager::instance()->findGroup("haze");
    if (haze == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < haze->clouds().count(); ++i) {
        Ent* cloud = haze->clouds()[i];
        // The comparison is exact: -600 and 600 match because a float holds these whole numbers
        // exactly and the script uses the same ones, while 599 would find nothing. Moving a cloud
        // in the script means changing the callers too.
        if (cloud != nullptr && cloud->getPosition().x == x)
            return static_cast<DustCloud*>(cloud);
    }
    return nullptr;
}

}  // namespace

EnvironmentFixture::EnvironmentFixture(const FixturePerturbation& perturbation, const std::string& save)
    : PlayedFixture(perturbation, kPlayers)
{
    LuaLoadLevelLib::Install();
    // Has to come before the start, since the level script refers to the env_ types by name. It
    // runs for a loaded game as well.
    MakeEnvironmentTypes();
    start(levelInMemory("Environment Fixture", "kit:environmentfixture.level", kPlayers, &scriptBytes(kEnvironmentLevelScript)),
          save);
}

// Keeps no state of its own between calls: what happens follows from the tick and from the groups
// found, so play can be taken up at a later tick without replaying the earlier calls.
void EnvironmentFixture::Orders(int tick)
{
    // The charges a volley's hits would give, on the clouds the fleets fly through: held above the
    // limit across a jump check, so the charge is thrown on along the chain.
    if (tick % 150 >= 40 && tick % 150 < 90 && tick % 3 == 0) {
        // 150 is a multiple of 3, so each window charges on the same offsets, 42, 45 and so on to
        // 87: 16 calls of 2.0.
        if (DustCloud* west = HazeAt(-600.0f))
            west->charge(2.0f);
    }
    if (tick % 330 >= 100 && tick % 330 < 160 && tick % 4 == 0) {
        // 330 is not a multiple of 4, so the offsets shift between windows (ticks 100 to 156, then
        // 432 to 488), but each window still makes 15 calls. The differing periods, 150 and 330,
        // vary how the two ends' charges overlap.
        if (DustCloud* east = HazeAt(600.0f))
            east->charge(1.5f);
    }
    switch (tick) {
    case 2:
        // Through the haze both ways, through the veil and then the calm.
        Move(0, {"R0", "R1"}, vector3(1800, 0, 50));
        Move(1, {"B0"}, vector3(-1800, 0, 0));
        Move(0, {"R2"}, vector3(200, 0, -1500));
        Move(1, {"B2"}, vector3(0, 0, -3000));
        // B1 ends at the murk's position, the one dust cloud that is not chargeable.
        Move(1, {"B1"}, vector3(0, 0, 1500));
        break;
    case 600:
        Move(0, {"R0", "R1"}, vector3(-1800, 0, 0));
        Move(1, {"B0"}, vector3(0, 0, -1500));
        Move(0, {"R2"}, vector3(0, 0, -3000));
        break;
    case kFadeTick:
        // The mission script's call: the veil fades over 10 s and goes.
        if (NebulaGroup* veil = NebulaGroupManager::instance()->findGroup("veil"))
            veil->fadeNebula(10.0f);
        break;
    case 1500:
        // Brings both sides into the haze: x = 0 lies midway between the clouds at -200 and 200,
        // and x = 200 is on a cloud.
        Move(1, {"B0", "B1", "B2"}, vector3(0, 0, 0));
        Move(0, {"R0", "R1", "R2"}, vector3(200, 0, 0));
        break;
    default:
        break;
    }
}

void EnvironmentFixture::dump(std::FILE* out, int tick) const
{
    printSyncWords(out, tick);
    if (universe == nullptr)
        return;
    Selection& clouds = universe->getAwakeEntsOfType(EntType::DustCloud);
    for (uint32_t i = 0; i < clouds.count(); ++i) {
        const auto* cloud = static_cast<const DustCloud*>(clouds[i]);
        // Floats are printed as their bit patterns, 1.5 as 3fc00000, so a difference in the last
        // bit shows where rounded decimals could hide it.
        std::fprintf(out, "D %d %u %08x %d %08x %s\n", tick, cloud->getID(), floatBits(cloud->getCurrentCharge()),
                     cloud->isHitByLightning() ? 1 : 0, floatBits(cloud->getLightningTimer()),
                     cloud->getGroup() != nullptr ? cloud->getGroup()->getName().c_str() : "-");
    }
    Selection& nebulae = universe->getAwakeEntsOfType(EntType::Nebula);
    for (uint32_t i = 0; i < nebulae.count(); ++i) {
        const auto* nebula = static_cast<const Nebula*>(nebulae[i]);
        // A missing group prints as "-" and a missing tendril as 0, which keeps the number of
        // columns constant.
        std::fprintf(out, "N %d %u %d %08x %s %u\n", tick, nebula->getID(), nebula->isDead() ? 1 : 0,
                     floatBits(nebula->getFading()), nebula->getGroup() != nullptr ? nebula->getGroup()->getName().c_str() : "-",
                     nebula->getTendrilNext() != nullptr ? nebula->getTendrilNext()->getID() : 0);
    }
    // Serves dust and nebula groups alike through their common base. A group with nobody inside
    // still gets its line, ending after the name.
    auto group = [&](const std::string& name, const NebulaGroupBase& base) {
        std::fprintf(out, "G %d %s", tick, name.c_str());
        for (const auto& entry : base.squadronsInside())
            std::fprintf(out, " %u:%08x", entry.first, floatBits(entry.second));
        std::fprintf(out, "\n");
    };
    for (const auto& entry : DustCloudGroupManager::instance()->groups())
        group(entry.first, *entry.second);
    for (const auto& entry : NebulaGroupManager::instance()->groups())
        group(entry.first, *entry.second);
    for (const auto& entry : universe->getSquadronIDMap()) {
        // Only the lead ship speaks for its squadron, and the id printed is the squadron's, not
        // the ship's. A squadron without a lead ship has no line that tick.
        const Ship* ship = entry.second->getLeadShip();
        if (ship == nullptr)
            continue;
        std::fprintf(out, "H %d %u %08x %d %d %08x\n", tick, entry.first, floatBits(ship->getCurrentHealth()),
                     ship->isSensorsHidden() ? 1 : 0, ship->isInChargedDustCloud() ? 1 : 0,
                     floatBits(ship->getMultiplier(SPEED)));
    }
    // Setting ENV_ALL to any value, even an empty one, dumps the objects every tick, which helps
    // to find the first tick where two runs part.
    if (tick % 50 == 0 || std::getenv("ENV_ALL") != nullptr)
        dumpObjects(out, tick);
}

}  // namespace SimKit
