// Weapon fire, missiles and mines in flight across a saved game: loading and saving again gives the
// same bytes, the loaded game goes on as the saved one did, and a save cut inside the fire's
// records does not load.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/WeaponStatic.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitRecords.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestProgram.h"

namespace {

// Looks the name up before making anything, so calling Types() a second time leaves a registered
// weapon type and its numbers as they were. A new one goes into the static table that
// WeaponStatic::Find reads.
WeaponStatic* Gun(const char* name, int32_t fireType, const char* fire)
{
    if (WeaponStatic* known = WeaponStatic::Find(name))
        return known;
    auto* gun = new WeaponStatic(name);
    gun->m_fireType = fireType;
    gun->m_weaponFireName = fire;
    gun->m_fireSpeed = 100.0f;
    gun->m_range = 5000.0f;
    gun->m_lifetime = 5.0f;
    gun->m_radius = 40.0f;
    WeaponStatic::m_weaponStatics[name] = gun;
    return gun;
}

// The types a loaded game finds again by name.
void Types()
{
    Gun("SaveSlug", WeaponStatic::Bullet, "Slug");
    Gun("SaveBeam", WeaponStatic::InstantHit, "Ray");
    Gun("SaveBurst", WeaponStatic::SphereBurst, "Blast");
    Gun("SaveRocket", WeaponStatic::Missile, "SAVEROCKET");
    SimKit::flyerRecord("SAVESHIP", 200.0f, 50.0f, 1.0f);
    for (const char* fire : {"Slug", "Ray", "Blast"})
        SimKit::kitStaticGet(EntType::WeaponFire, fire);
    auto* rocket = dynamic_cast<MissileStatic*>(SimKit::kitStaticGet(EntType::Missile, "SAVEROCKET"));
    // The cast gives null for a missing type as well as for one of another class; the numbers
    // below are then left unset.
    if (rocket != nullptr) {
        // These numbers are set by hand, so they have to be set again before a load: with other
        // values the loaded missiles would fly differently and the later saves would not match.
        rocket->lifeTime = 10.0f;
        rocket->launchTime = 0.2f;
        rocket->detectionDistance = 4000.0f;
        rocket->noCollisionTime = 1.5f;
        rocket->trackingSpeedMultiplier = 5.0f;
        rocket->mainEngineMaxSpeed = 300.0f;
    }
}

// Every kind in flight between two ships.
void Volley()
{
    Types();
    Ship* a = EntFactory::instance()->createSquadron("a", "SAVESHIP", 0, 0)->getLeadShip();
    Ship* b = EntFactory::instance()->createSquadron("b", "SAVESHIP", 1, 0)->getLeadShip();
    universe->rouseEnt(a);
    // The ship is moved before the target is taken, because reset() is given the position b has at
    // that moment, (0, 0, 3000).
    b->setTransform(vector3(0, 0, 3000), matrix3::ident);
    universe->rouseEnt(b);
    WeaponTargetInfo target;
    target.reset(b, vector3::zero, vector3::zero, b->getPosition());
    const vector3 muzzle(0, 0, 30);
    wfSpawnWeaponFire(a, nullptr, nullptr, "", WeaponStatic::Bullet, "Slug", muzzle, matrix3::ident,
                      WeaponStatic::Find("SaveSlug"), target, 1.0f);
    wfSpawnWeaponFire(a, nullptr, nullptr, "", WeaponStatic::InstantHit, "Ray", muzzle, matrix3::ident,
                      WeaponStatic::Find("SaveBeam"), target, 1.0f);
    wfSpawnWeaponFire(a, nullptr, nullptr, "", WeaponStatic::SphereBurst, "Blast", vector3(500, 0, 0), matrix3::ident,
                      WeaponStatic::Find("SaveBurst"), target, 1.0f);
    wfSpawnMissile(a, a->getPlayerOwner(), 0, "", WeaponStatic::Missile, "SAVEROCKET", muzzle, matrix3::ident,
                   vector3::zero, WeaponStatic::Find("SaveRocket"), target, a->getPosition());
    // A mine: no target object.
    wfSpawnMissile(a, a->getPlayerOwner(), 0, "", WeaponStatic::Mine, "SAVEROCKET", vector3(0, 0, -30),
                   matrix3::ident, vector3::zero, WeaponStatic::Find("SaveRocket"), WeaponTargetInfo::zero,
                   vector3(0, 0, -400));
}

// Counts the awake weapon fire and missiles by save token. A kind with nothing in flight has no
// entry at all, so comparing two of these maps also compares which kinds exist.
std::map<std::string, int> Census()
{
    std::map<std::string, int> kinds;
    for (EntType type : {EntType::WeaponFire, EntType::Missile}) {
        for (Ent* ent : universe->getAwakeEntsOfType(type))
            ++kinds[ent->saveToken()];
    }
    return kinds;
}

// The first game saves on its third frame and again ten frames later. The second loads the first
// save and must give the same bytes at both moments.
TEST(WeaponFireSaveTest, FireAndMissilesInFlightSaveLoadAndGoOn)
{
    std::string full, determ, later;
    std::map<std::string, int> census;
    {
        // The braces end the first game before the second one is started, so what the second holds
        // comes from the save and from Types().
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        Volley();
        app.frame(3);
        // Taken on the same frame as the two saves below, which makes it comparable with a count
        // made right after loading.
        census = Census();
        full = SimKit::saveRunningGame(SaveType_Full);
        determ = SimKit::saveRunningGame(SaveType_Deterministic);
        app.frame(10);
        later = SimKit::saveRunningGame(SaveType_Full);
    }
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(census["Bullet"], 1);
    EXPECT_EQ(census["InstantHit"], 1);
    EXPECT_EQ(census["SphereBurst"], 1);
    EXPECT_EQ(census["Missile"], 2) << "the missile and the mine";
    {
        SimKit::GameApp app(2);
        // The types come before the load, since the records refer to them by name.
        Types();
        ASSERT_TRUE(SimKit::loadGame(full));
        EXPECT_EQ(Census(), census);
        // Both saves are compared before a frame runs; one frame would already move the fire on.
        EXPECT_EQ(SimKit::saveRunningGame(SaveType_Full), full) << "save, load and save again: the same bytes";
        EXPECT_EQ(SimKit::saveRunningGame(SaveType_Deterministic), determ);
        // Ten frames, as many as the first game ran between its two full saves.
        app.frame(10);
        EXPECT_EQ(SimKit::saveRunningGame(SaveType_Full), later) << "the loaded game goes on as the saved one did";
    }
    WeaponStatic::Clear();
}

TEST(WeaponFireSaveTest, ASaveCutInsideTheFireDoesNotLoad)
{
    std::string full;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        Volley();
        app.frame(2);
        full = SimKit::saveRunningGame(SaveType_Full);
    }
    ASSERT_FALSE(full.empty());
    // Each cut ends the save a few bytes into the first member of a kind's record ("<token>:<chunk>:"),
    // its checksum made to match: the load meets the end where it lies.
    for (const std::string token : {"Bullet", "InstantHit", "SphereBurst", "Missile"}) {
        const std::string record = token + ":" + token + ":";
        // This finds the first record of the kind; the missile and the mine share the token
        // "Missile", and the cut falls in the earlier of them.
        const size_t found = full.find(record);
        ASSERT_NE(found, std::string::npos) << token;
        // For "Bullet" the record text "Bullet:Bullet:" is 14 characters long, so the save is cut
        // 26 bytes after the record starts, 12 of them past the text.
        const size_t cut = found + record.size() + 12;
        // Each cut gets a game of its own, so a load that failed halfway leaves nothing behind for
        // the next token.
        SimKit::GameApp app(2);
        Types();
        SimKit::Diagnostics diagnostics;
        {
            QvTest::FatalReportsExpected reports;
            EXPECT_FALSE(SimKit::loadGame(SimKit::resealed(full.substr(0, cut)))) << token;
        }
        EXPECT_TRUE(diagnostics.contains("Savegame truncated: chunk " + token)) << token;
        EXPECT_TRUE(diagnostics.contains("save.bin")) << token << ": the message names the file";
    }
    WeaponStatic::Clear();
}

}  // namespace
