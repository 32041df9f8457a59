// Legacy weapon fire's base: its record saved, loaded and saved again byte for byte with the weapon
// type found again from its name, a mission's fire watch the same, a shot decided to miss passing
// what is no ship, and the spawn refusing the types it cannot make (the shot skipped, the game on).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponStatic.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Source/Engine/ScarHitRecorder.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_weapon_fire {
namespace {

// The least fire kind: no flight and no hit test of its own.
class Spark : public WeaponFire {
public:
    Spark(const char* name, int32_t player) : WeaponFire(name, WFT_Bullet, player) {}
    explicit Spark(SaveGameData* data) : WeaponFire(data) {}
    const char* saveToken() const override { return "LegacyTestSpark"; }
    void PerformCollisionDetection() override {}
};

class LegacyWeaponFire : public ::testing::Test {
protected:
    void SetUp() override
    {
        EntID::Initialize();
        universe = SimKit::newUniverse();
        EntStatic* record = EntStatic::Create("Probe", EntType::WeaponFire);
        record->boundingSphere = Collision::Sphere(vector3::zero, 1.0f);
        SaveGameObjectRegistry::registerClass("LegacyTestSpark", [](SaveGameData* d) -> SaveObject* { return new Spark(d); });
    }
    void TearDown() override
    {
        delete universe;
        universe = nullptr;
        WeaponStatic::Clear();
        staticClose();
        PhysicsEngine::shutdown();
        EntID::Shutdown();
        SaveGameData::m_saveables.clear();
    }
};

TEST_F(LegacyWeaponFire, LiveFireAndFireWatchesComeBackAndSaveAgainByteForByte)
{
    LegacySaveRoundTrip trip;
    WeaponStatic* gun = WeaponStatic::Register("Kinetic_Cannon");
    Spark* owner = trip.keep(new Spark("Probe", 0));
    const struct {
        int32_t type, player, weaponIndex;
        bool accurate;
        float life, multiplier;
    } shots[] = {{WFT_Bullet, 1, 2, false, 1.25f, 0.5f}, {WFT_SphereBurst, 0, 0, true, 0.0f, 3.0f}};
    std::vector<uint32_t> ids;
    for (const auto& shot : shots) {
        Spark* s = trip.keep(new Spark("Probe", shot.player));
        s->m_type = shot.type;
        s->initialize(gun);
        s->setOwner(owner, shot.weaponIndex);
        s->setAccurate(shot.accurate);
        s->setExpireTime(shot.life);
        s->setGlobalDamageMultiplier(shot.multiplier);
        s->setPosition(vector3(1.0f, 2.0f, 3.0f));
        ids.push_back(s->getID());
    }
    trip.keep(new WeaponFireEvent(owner->getEntID(), EntID(ids[0]), "Kinetic_Cannon"))->m_eventTriggered = true;
    const uint32_t ownerId = owner->getID();

    ASSERT_TRUE(trip.save()) << trip.refusal();
    const std::string first = trip.savedBytes();
    trip.dropMade();
    WeaponStatic::Clear();  // a fresh game: the type is found again by the saved name
    WeaponStatic::Register("Kinetic_Cannon");
    const std::vector<SaveObject*> loaded = trip.load();
    ASSERT_FALSE(trip.failed()) << trip.refusal();

    std::vector<Spark*> sparks;
    WeaponFireEvent* watch = nullptr;
    for (SaveObject* object : loaded) {
        if (auto* s = dynamic_cast<Spark*>(object))
            sparks.push_back(s);
        if (auto* w = dynamic_cast<WeaponFireEvent*>(object))
            watch = w;
    }
    ASSERT_EQ(sparks.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& shot = shots[i];
        Spark* s = sparks[i + 1];
        SCOPED_TRACE(i);
        EXPECT_EQ(s->getID(), ids[i]);
        EXPECT_EQ(s->m_type, shot.type);
        EXPECT_EQ(s->m_playerIndex, shot.player);
        EXPECT_EQ(s->getOwnerID().getID(), ownerId);
        EXPECT_EQ(s->getWeaponOwnerID(), shot.weaponIndex);
        EXPECT_EQ(s->getAccurate(), shot.accurate);
        EXPECT_EQ(s->getExpireTime(), shot.life);
        EXPECT_EQ(s->getDamageMultiplier(), shot.multiplier);
        EXPECT_EQ(s->getWeaponName(), "Kinetic_Cannon");
        ASSERT_NE(s->getWeaponStatic(), nullptr);
        EXPECT_EQ(s->getWeaponStatic(), WeaponStatic::Find("Kinetic_Cannon"));
    }
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->m_entFiring.getID(), ownerId);
    EXPECT_EQ(watch->m_entBeingShot.getID(), ids[0]);
    EXPECT_EQ(watch->m_weaponName, "Kinetic_Cannon");
    EXPECT_TRUE(watch->m_eventTriggered);

    ASSERT_TRUE(trip.save()) << trip.refusal();
    EXPECT_EQ(trip.savedBytes(), first);
}

TEST_F(LegacyWeaponFire, AMissedShotPassesWhatIsNoShipAndAnAccurateOneHits)
{
    Spark target("Probe", 1);
    for (bool accurate : {false, true}) {
        Spark shot("Probe", 0);
        shot.setAccurate(accurate);
        EXPECT_EQ(shot.hitsEnt(&target, vector3::zero, vector3::zero), accurate) << accurate;
        EXPECT_FALSE(shot.hitsEnt(nullptr, vector3::zero, vector3::zero));
    }
}

// A shot that hits is offered to the battle scars along the fire's third axis (a turned frame
// tells its column from its row) while the view allows new scars; a missed shot, a fire without a
// weapon type and a disallowed view offer none.
TEST_F(LegacyWeaponFire, AHitOffersItsScarAlongTheFiresThirdAxisOnlyWhileScarsAreAllowed)
{
    WeaponStatic* gun = WeaponStatic::Register("Kinetic_Cannon");
    const matrix3 turned(0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    const struct {
        const char* name;
        bool allowed, accurate, armed;
        size_t offered;
    } cases[] = {{"allowed hit", true, true, true, 1},
                 {"no new scars", false, true, true, 0},
                 {"missed shot", true, false, true, 0},
                 {"no weapon type", true, true, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScarHitRecorder recorder(c.allowed);
        Spark target("Probe", 1);
        Spark shot("Probe", 0);
        if (c.armed)
            shot.initialize(gun);
        shot.setAccurate(c.accurate);
        shot.setCoordSys(turned);
        ++universe->m_frameCount;  // the frame is read once a frame: the turn shows from the next one
        const vector3 point(4.0f, 5.0f, 6.0f), normal(1.0f, 0.0f, 0.0f);
        shot.hitsEnt(&target, point, normal);
        ASSERT_EQ(recorder.hits.size(), c.offered);
        if (c.offered == 0)
            continue;
        const ScarHitRecorder::Hit& hit = recorder.hits[0];
        EXPECT_EQ(hit.ent, &target);
        EXPECT_EQ(hit.scarType, "default");
        EXPECT_EQ(hit.position, point);
        EXPECT_EQ(hit.direction, vector3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(hit.normal, normal);
        EXPECT_FLOAT_EQ(hit.damage, 0.0f) << "the weapon has no results";
    }
}

TEST_F(LegacyWeaponFire, TheOwnerAndNothingElseIsIgnored)
{
    Spark owner("Probe", 0);
    Spark other("Probe", 1);
    Spark shot("Probe", 0);
    shot.setOwner(&owner, 0);
    EXPECT_TRUE(shot.ShouldIgnore(&owner));
    EXPECT_FALSE(shot.ShouldIgnore(&other));
    EXPECT_TRUE(shot.ShouldIgnore(nullptr));
}

TEST_F(LegacyWeaponFire, SpawningAMissileMineOrUnknownTypeGivesNoneAndTheGameGoesOn)
{
    WeaponStatic* gun = WeaponStatic::Register("Torpedo_Launcher");
    const struct {
        int32_t type;
        bool made;
    } cases[] = {{WFT_Bullet, true}, {WFT_InstantHit, true}, {WFT_SphereBurst, true}, {WFT_Missile, false},
                 {WFT_Mine, false},  {7, false},           {-1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(wfFireTypeSpawnable(c.type, gun), c.made) << c.type;
    EXPECT_FALSE(wfFireTypeSpawnable(WFT_Mine, nullptr));
    // A result's spawn makes the kind its weapon fires, for the player given, and none of a
    // missile's or without a weapon.
    WeaponFire* made = wfSpawnWeaponFireWithoutWeapon(gun, vector3::zero, vector3(0.0f, 0.0f, 1.0f), matrix3::ident, 2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_type, WFT_Bullet);
    EXPECT_EQ(made->m_playerIndex, 2);
    gun->weaponFireType = WFT_Missile;
    EXPECT_EQ(wfSpawnWeaponFireWithoutWeapon(gun, vector3::zero, vector3(0.0f, 0.0f, 1.0f), matrix3::ident, 0), nullptr);
    EXPECT_EQ(wfSpawnWeaponFireWithoutWeapon(nullptr, vector3::zero, vector3(0.0f, 0.0f, 1.0f), matrix3::ident, 0),
              nullptr);
}

}  // namespace
}  // namespace legacy_weapon_fire
