/*
 * Plays a two-player level where two fighters fly head-on at each other, a third heads for a point
 * beyond a rock, and a distant carrier makes and repairs small ships. The constructor registers
 * the unit types first and then starts the level, because the level script names those types. From
 * then on the per-tick orders find squadrons by the names the script gave them, so script, orders
 * and lookups must agree on spelling. Tick 0 gives commands and flights, and later ticks add
 * damaged ships to the carrier and kill one fighter.
 */
#include "tests/Support/Sim/CollisionFixture.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/FileIO/FilePath.h"
#include "tests/Support/Sim/FixtureSupport.h"

namespace SimKit {

// Red starts at x -600 and Blue at x 600, so each one's goal is the other's start and their paths
// meet near the origin. Green flies along z from -1500 to 300, and the rock at -700 lies right on
// that line. The rock's position is written a second time in the script below, so the two must
// change together.
const vector3 CollisionFixture::kRedGoal(600.0f, 0.0f, 0.0f);
const vector3 CollisionFixture::kBlueGoal(-600.0f, 0.0f, 0.0f);
const vector3 CollisionFixture::kGreenGoal(0.0f, 0.0f, 300.0f);
const vector3 CollisionFixture::kRockPosition(0.0f, 0.0f, -700.0f);

namespace {

const char* const kCollisionLevelScript =
    "maxPlayers = 2\n"
    "function NonDetermChunk()\n"
    "  setWorldBoundsInner({0, 0, 0}, {20000, 5000, 20000})\n"
    "end\n"
    "function DetermChunk()\n"
    "  addSquadron('Red', 'fix_fighter', {-600, 0, 0}, 0, {0, 90, 0}, 1, 0)\n"
    "  addSquadron('Blue', 'fix_fighter', {600, 0, 0}, 1, {0, -90, 0}, 1, 0)\n"
    "  addSquadron('Green', 'fix_fighter', {0, 0, -1500}, 0, {0, 0, 0}, 1, 0)\n"
    "  addAsteroid('fix_rock', {0, 0, -700}, 100, 0, 0, 0, 0)\n"
    "  addSquadron('Carrier', 'fix_carrier', {0, 0, 6000}, 0, {0, 0, 0}, 1, 0)\n"
    "end\n";

LevelDesc CollisionFixtureLevel() { return levelInMemory("Collision Fixture", "kit:collisionfixture.level", 2, &scriptBytes(kCollisionLevelScript)); }

void MakeCollisionTypes()
{
    ShipStatic* fighter = flyerRecord("fix_fighter", 150.0f, 50.0f, 1.2f, vector3(10.0f, 5.0f, 20.0f));
    fighter->maxhealth = 800.0f;
    fighter->entDieTime = 1.0f;
    fighter->explosiveDamageOnDeath = 150.0f;
    fighter->minFalloffDamageDist = 50.0f;
    fighter->maxFalloffDamageDist = 2000.0f;
    fighter->tumbleStaticX = fighter->tumbleStaticY = fighter->tumbleStaticZ = 0.5f;
    fighter->tumbleDynamicX = fighter->tumbleDynamicY = fighter->tumbleDynamicZ = 1.0f;
    fighter->specialDeathSpeed = 10000.0f;
    // A rock of 500 RUs with two latch points, so the level holds resources.
    auto* rock = static_cast<AsteroidStatic*>(plainRecord(EntType::Asteroid, "fix_rock", 5000.0f, vector3(60.0f, 60.0f, 60.0f)));
    rock->resourceValue = 500;
    rock->latchPoints.assign(2, LatchManager::LatchPoint());
    rock->latchPoints[0].position = vector3(0.0f, 60.0f, 0.0f);
    rock->latchPoints[1].position = vector3(0.0f, -60.0f, 0.0f);

    // A carrier far from the collisions with a dock and a launch path for small ships that
    // repairs 100 health a second, and the small ships it makes inside.
    FamilyList& dock = FamilyListMgr::instance()->dockFamily;
    // The family list belongs to a manager shared by the whole process and may already hold the
    // name from an earlier fixture; adding it just when it is absent keeps one entry per name.
    if (!dock.DoesExist("Fighter", false))
        dock.AddFamily("Fighter");
    // The avoidance family launches compare with (the tuning's default name).
    FamilyList& avoidance = FamilyListMgr::instance()->avoidanceFamily;
    if (!avoidance.DoesExist("SmallRock", false))
        avoidance.AddFamily("SmallRock");
    // The cast is unchecked: it holds because the record was asked for as EntType::Ship.
    auto* carrier = static_cast<ShipStatic*>(plainRecord(EntType::Ship, "fix_carrier", 20000.0f, vector3(100, 60, 300)));
    carrier->abilities[AB_AcceptDocking] = true;
    auto* hold = new ShipHoldStatic();
    hold->m_defaultRepairRate = 100.0f;
    for (PathType type : {PathType_Dock, PathType_Launch}) {
        DockPathStatic* path = DockPathStatic::create(type, false, "Fighter", false, false, false, 0, nullptr);
        for (float z : {0.0f, 400.0f})
            path->addPoint(DockPathPointStatic::create(vector3(0, 0, z), matrix3::ident, false, 10.0f, 0.0f, false, false));
        hold->m_staticDockPaths.push_back(path);
    }
    carrier->setShipHoldStatic(hold);
    ShipStatic* small = flyerRecord("fix_dockfighter", 150.0f, 50.0f, 1.2f, vector3(5.0f, 2.0f, 8.0f));
    // The index is looked up after the family was added above; the name must be in the list by
    // then.
    small->DockFamily = dock.GetFamilyIndex("Fighter", false, true);
    small->commandData[COMMAND_Launch] = commandRecord(COMMAND_Launch);
    small->commandData[COMMAND_Move] = commandRecord(COMMAND_Move);
}

// Squadrons made inside the carrier (docked at once), the later ones damaged: they launch once
// the docking time has run, the damaged ones one repair at a time.
void MakeInsideCarrier(Ship* carrier, int count, float health)
{
    if (carrier == nullptr || carrier->getShipHold() == nullptr)
        return;
    // A squadron that could not be made is skipped and the loop goes on, so fewer than count may
    // end up inside. Health is set on the lead ship.
    for (int i = 0; i < count; ++i) {
        Squadron* squadron = carrier->getShipHold()->createSquadron("fix_dockfighter", 0, false, nullptr);
        if (squadron != nullptr && squadron->getLeadShip() != nullptr)
            squadron->getLeadShip()->setCurrentHealth(health);
    }
}

void FlyToForCollision(Ship* ship, const vector3& goal)
{
    if (ship == nullptr)
        return;
    // The command's own update does nothing but keep it running, so this direct flight order is
    // what moves the ship.
    DynamicPoint point;
    point.UseVector(goal);
    ship->flyShipToDynamicPosition(point, 0.0f);
}

}  // namespace

// The 2 has to agree with the script's maxPlayers and with the player count in the level
// description.
CollisionFixture::CollisionFixture(const FixturePerturbation& perturbation) : PlayedFixture(perturbation, 2)
{
    LuaLoadLevelLib::Install();
    MakeCollisionTypes();
    start(CollisionFixtureLevel());
}

Ship* CollisionFixture::ship(const char* squadronName) const
{
    if (universe == nullptr)
        return nullptr;
    // A linear search by name: with two squadrons of one name, the first in the map's order is
    // taken.
    for (const auto& entry : universe->getSquadronIDMap()) {
        if (entry.second->m_name == squadronName)
            return entry.second->getLeadShip();
    }
    return nullptr;
}

FixtureMoveCommand* CollisionFixture::command(const char* squadronName) const
{
    if (universe == nullptr)
        return nullptr;
    for (const auto& entry : universe->getSquadronIDMap()) {
        // Null also comes back when the squadron's active command is of another kind, for instance
        // after a real order replaced the fixture's.
        if (entry.second->m_name == squadronName)
            return dynamic_cast<FixtureMoveCommand*>(entry.second->getActiveCommand());
    }
    return nullptr;
}

void CollisionFixture::Orders(int tick)
{
    // All commands are set before the three flights below begin, so the choice to avoid or ram
    // already holds when the ships start to move.
    if (tick == 0) {
        for (const char* name : {"Red", "Blue", "Green"}) {
            if (Ship* s = ship(name)) {
                // Red and Blue ram each other; Green flies round what is in its way.
                s->getSquadron()->setActiveCommand(
                    new FixtureMoveCommand(s->getSquadron(), std::strcmp(name, "Green") == 0));
                // Ids are kept in the order Red, Blue, Green; a ship that is not found leaves no
                // gap, so the later ones move up.
                m_shipIds.push_back(s->getID());
            }
        }
        FlyToForCollision(ship("Red"), kRedGoal);
        FlyToForCollision(ship("Blue"), kBlueGoal);
        FlyToForCollision(ship("Green"), kGreenGoal);
    }
    if (tick == 0)
        MakeInsideCarrier(ship("Carrier"), 3, 800.0f);
    // The first three ships got 800 health; these two get 400, which gives the hold repair work
    // while the game runs.
    if (tick == 200)
        MakeInsideCarrier(ship("Carrier"), 2, 400.0f);
    // By now the collision may have killed Blue or removed it from the world, hence both checks.
    // The damage is 125 times the type's 800 health, so what health it has left makes no
    // difference.
    if (tick == kDeathTick) {
        if (Ship* blue = ship("Blue"); blue != nullptr && !blue->isDead())
            blue->takeDamage(100000.0f, nullptr, 0, Ent::RD_Damage, false);
    }
}

void CollisionFixture::dump(std::FILE* out, int tick) const { dumpObjects(out, tick); }

}  // namespace SimKit
