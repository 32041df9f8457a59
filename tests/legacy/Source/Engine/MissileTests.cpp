// The legacy missile: construction (missile or mine, launcher, weapon, visibility, controller),
// impacts, proximity detonation, its die time, the spiral-limit warning and the missile types'
// defaults over an empty definition; and in flight over the world's ticks: homing on a moving
// ship, a mine's watch, detonation by proximity, a defense field, and a missile in flight through
// a save, a load in a fresh process and a second save. Missile and weapon types are made in code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/WeaponFire/WeaponFireEvent.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Ship/MissileController.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Engine/gameSettings.h"
#include "tests/legacy/Source/Engine/ScarHitRecorder.h"
#include "tests/legacy/Source/Engine/TrailWordRecorder.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Support/Sim/SimKitSave.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

// The report handler is a plain function with no argument for its own data, so it finds the
// current collector through this pointer. Null means that nobody is collecting and reports are
// dropped.
std::vector<std::string>* gMissileReports = nullptr;

// A report arrives in pieces, which are joined into one string so that a search can match across
// their borders. A null piece counts as empty text.
void KeepMissileReport(const char** pieces, uint32_t count, uint32_t)
{
    if (gMissileReports == nullptr)
        return;
    std::string text;
    for (uint32_t i = 0; i < count; ++i)
        text += pieces[i] != nullptr ? pieces[i] : "";
    gMissileReports->push_back(text);
}

// The reports made while it lives.
class ReportsKept {
public:
    // The pointer is set before the handler is added, so the first report already has a place to
    // go. One collector may live at a time: a second would take over the pointer, and its end
    // would set it to null for the first as well.
    ReportsKept()
    {
        gMissileReports = &m_reports;
        dbOutputHandlerAdd(&KeepMissileReport);
    }
    // The handler is taken off before the pointer is cleared, the reverse of the constructor, and
    // before m_reports is destroyed.
    ~ReportsKept()
    {
        dbOutputHandlerRmv(&KeepMissileReport);
        gMissileReports = nullptr;
    }
    // The text is searched for anywhere within a single report, so a caller need not know what
    // stands around it. Text spread over two reports is not found.
    bool any(const std::string& piece) const
    {
        for (const std::string& report : m_reports) {
            if (report.find(piece) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    std::vector<std::string> m_reports;
};

// The common ground is a world of three players, a missile type "dart" and its weapon "dartGun",
// both made in code. A test sets the weapon's rows with setResults, places hulls or ships,
// launches a missile and then calls the missile's own methods; tests directly on this fixture
// never tick the world, so nothing moves between those calls.
class LegacyMissile : public ::testing::Test {
protected:
    // The settings get the same player count as the world, so players 0 to 2 are valid in both.
    LegacyMissile() : world(3) { GameSettings::Instance()->setMaxPlayers(3); }
    // The weapon record is kept by name and outlasts the test, so its rows are emptied here;
    // otherwise the next test would start with this one's damage.
    ~LegacyMissile() override { setResults({}, {}); }

    using Row = WeaponStatic::WeaponResult;
    // A damage row of a fixed amount, and a latching row.
    static Row damage(float amount) { return Row{WeaponStatic::DamageHealth, WeaponStatic::Target, amount, amount, ""}; }
    // Its amounts are 0, so a latching row adds nothing to the damage a test counts.
    static Row latch() { return Row{WeaponStatic::LatchWithTarget, WeaponStatic::Target, 0.0f, 0.0f, ""}; }
    // The rows of the weapon "dartGun" that the missile type names.
    static void setResults(std::vector<Row> hit, std::vector<Row> miss)
    {
        // Asking for a name that is already registered gives the record kept under it, which is
        // how rows set here reach a missile launched later. Both lists are replaced, not added to.
        WeaponStatic* weapon = WeaponStatic::Register("dartGun");
        weapon->hitResults = std::move(hit);
        weapon->missResults = std::move(miss);
    }

    // A missile type "dart" that applies the weapon "dartGun" (lifeTime 4 s, proximity 50).
    MissileStatic& dartType()
    {
        // This may be called again and again: other fields that a test has set stay as they are,
        // but lifeTime goes back to 4 and the proximity distance to 50 each time. Since launch
        // calls it too, a test using launch cannot change those two beforehand.
        auto* type = dynamic_cast<MissileStatic*>(SimKit::kitMeshStatic(EntType::Missile, "dart"));
        type->weaponName = "dartGun";
        WeaponStatic::Register("dartGun");
        type->lifeTime = 4.0f;
        type->proximityDetonationDist = 50.0f;
        return *type;
    }
    // The ship type "Frigate" of health 1000, read from its definition.
    static bool frigateType(LegacyDefinitionKit::ShipDefinitions& definitions)
    {
        // Failure is reported by the return value because googletest's fatal assertions work only
        // in functions that return void; the callers wrap the call in ASSERT_TRUE.
        if (!definitions.ready())
            return false;
        definitions.ship("Frigate");
        auto* frigate = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Frigate", false));
        if (frigate == nullptr)
            return false;
        // The health is set on the type after its definition was read and before ships are made
        // from it, so the definition's own value does not matter.
        frigate->maxhealth = 1000.0f;
        return true;
    }
    // A hull is a Salvage object and not a ship, so it serves as a launcher or target where the
    // behaviour special to ships must stay out.
    SimKit::KitHull* hull(int32_t player, const vector3& at, const vector3& velocity = vector3::zero)
    {
        SimKit::kitMeshStatic(EntType::Salvage, "hull", 1000.0f);
        return SimKit::file(new SimKit::KitHull(EntType::Salvage, "hull", world.u().getPlayer(player)), at, velocity);
    }
    static WeaponTargetInfo at(Ent* object)
    {
        // Without an object the target info is left empty, and that is what turns the launched
        // missile into a mine. With one, it records the object's position at the time of the call.
        return object != nullptr ? WeaponTargetInfo(object, vector3::zero, vector3::zero, object->getPosition())
                                 : WeaponTargetInfo();
    }
    // The type is prepared first, then the factory makes the missile and the kit files it in the
    // world at the same place. The player given counts when there is no launcher; otherwise the
    // launcher's owner wins. Null is handed on, so callers assert the result.
    Missile* launch(Ent* launcher, Ent* target, int32_t player = 0, const vector3& from = vector3::zero,
                    const vector3& velocity = vector3::zero)
    {
        dartType();
        Missile* missile = EntFactory::instance()->createMissile("dart", from, matrix3::ident, launcher, nullptr,
                                                                 at(target), world.u().getPlayer(player));
        if (missile != nullptr)
            SimKit::file(missile, from, velocity);
        return missile;
    }

    // The world is still alive while the destructor's body empties the weapon rows, since members
    // are destroyed after it.
    SimKit::World world;
};

// The launcher is player 1's while the cases that use it pass player 0, so an owner of 1 can only
// have come from the launcher.
TEST_F(LegacyMissile, AMissileFiredAtNothingIsAMineSeenOnlyByItsOwner)
{
    SimKit::KitHull* launcher = hull(1, vector3(0.0f, 0.0f, -100.0f));
    SimKit::KitHull* enemy = hull(2, vector3(0.0f, 0.0f, 500.0f));
    struct Case {
        const char* name;
        Ent* launcher;
        Ent* target;
        int32_t player;
        bool mine;
        int32_t playerIndex;
        // One level for each player: a mine of player 1 reads 0, 2, 0, while a missile with a
        // target reads 2 for all three.
        uint8_t seen[3];
    };
    const Case cases[] = {
        // The launcher's owner wins over the player given.
        {"a mine from a launcher", launcher, nullptr, 0, true, 1, {0, 2, 0}},
        {"a mine without a launcher", nullptr, nullptr, 2, true, 2, {0, 0, 2}},
        {"a missile at an enemy", launcher, enemy, 0, false, 1, {2, 2, 2}},
        {"a missile without a launcher", nullptr, enemy, 0, false, 0, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Missile* missile = launch(c.launcher, c.target, c.player);
        ASSERT_NE(missile, nullptr);
        EXPECT_EQ(missile->isMine(), c.mine);
        EXPECT_EQ(missile->createdWithoutTarget(), c.mine);
        EXPECT_EQ(missile->getPlayerIndex(), c.playerIndex);
        // A default EntID stands for having no launcher.
        EXPECT_EQ(missile->getLauncher(), c.launcher != nullptr ? c.launcher->getEntID() : EntID());
        for (int32_t player = 0; player < 3; ++player)
            EXPECT_EQ(missile->getVisibility().getLevel(player), c.seen[player]) << "player " << player;
        // Its life and weapon come from the missile data when the launcher gives none.
        EXPECT_FLOAT_EQ(missile->getExpireTime(), 4.0f);
        EXPECT_EQ(missile->getWeaponName(), "dartGun");
        ASSERT_NE(missile->getWeaponStatic(), nullptr);
        EXPECT_EQ(missile->getWeaponStatic()->getName(), "dartGun");
        EXPECT_FLOAT_EQ(missile->getDamageMultiplier(), 1.0f);
        ShipController* controller = missile->getController();
        ASSERT_NE(controller, nullptr);
        // The two casts are checked as opposites, so a missile has exactly one of the two
        // controllers: a mine watches, a missile with a target homes.
        EXPECT_EQ(dynamic_cast<MineController*>(controller) != nullptr, c.mine);
        EXPECT_EQ(dynamic_cast<MissileController*>(controller) != nullptr, !c.mine);
        EXPECT_TRUE(controller->isControllingRigidBody());
    }
}

TEST_F(LegacyMissile, TheControllerTakesItsRatesFromTheMissileData)
{
    MissileStatic& type = dartType();
    type.thrusterMaxSpeed = 40.0f;
    type.thrusterAccelTime = 2.0f;
    // This value differs from the acceleration time on purpose of the check below: used as a brake
    // time it would give 40 / 0.1 = 400 instead of 20.
    type.thrusterBrakeTime = 0.1f;
    type.mainEngineMaxSpeed = 300.0f;
    type.mainEngineAccelTime = 1.5f;
    type.rotationMaxSpeed = 3.0f;
    type.rotationAccelTime = 0.5f;
    type.goalReachEpsilon = 4.0f;
    type.thrusterUsage = 0.25f;
    Missile* missile = launch(nullptr, hull(2, vector3(0.0f, 0.0f, 100.0f)));
    ASSERT_NE(missile, nullptr);
    const ShipController& c = *missile->getController();
    // Braking is as quick as accelerating: the brake times are not used.
    EXPECT_FLOAT_EQ(c.m_thrusterAccel, 20.0f);
    EXPECT_FLOAT_EQ(c.m_thrusterBrake, 20.0f);
    EXPECT_FLOAT_EQ(c.m_mainEngineAccel, 200.0f);
    EXPECT_FLOAT_EQ(c.m_mainEngineBrake, 200.0f);
    EXPECT_FLOAT_EQ(c.m_rotationAccel, 6.0f);
    EXPECT_FLOAT_EQ(c.m_rotationBrake, 6.0f);
    EXPECT_FLOAT_EQ(c.m_mainEngineMaxSpeed, 300.0f);
    EXPECT_FLOAT_EQ(c.m_thrusterUsage, 0.25f);
    EXPECT_FLOAT_EQ(c.m_positionEpsilonSqr, 16.0f);
}

// hitsEnt returns whether the missile is used up. With two damage rows 100 + 50 = 150 is dealt, it
// returns true and the missile is hidden with its 4 seconds untouched; with a latching row it
// returns false, stays visible and its remaining life becomes 3.
TEST_F(LegacyMissile, ImpactsApplyTheHitResultsOnceAndNeverToTheLauncher)
{
    struct Case {
        const char* name;
        std::vector<Row> hit;
        bool usedUp;
        bool hidden;
        float expire;
        float damage;
    };
    const Case cases[] = {
        {"plain damage: hidden at once", {damage(100.0f), damage(50.0f)}, true, true, 4.0f, 150.0f},
        {"a latching row: stays 3 s", {damage(100.0f), latch()}, false, false, 3.0f, 100.0f},
        {"no results: used up all the same", {}, true, true, 4.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setResults(c.hit, {});
        // Fresh hulls are made for every round, so the damage of one case is not carried into the
        // next.
        SimKit::KitHull* launcher = hull(0, vector3(0.0f, 0.0f, -50.0f));
        SimKit::KitHull* target = hull(2, vector3(0.0f, 0.0f, 100.0f));
        Missile* missile = launch(launcher, target);
        ASSERT_NE(missile, nullptr);
        const float launcherHealth = launcher->getCurrentHealth();
        // The recorder is made after the launch, so it holds nothing but what the touches below
        // cause.
        TrailWordRecorder trails;
        // The launcher is touched first, while the missile is still unused: the touch must be
        // refused without changing the state, or the real hit that follows would count as a second
        // one.
        EXPECT_FALSE(missile->hitsEnt(launcher, launcher->getPosition(), vector3(0.0f, 0.0f, 1.0f)));
        EXPECT_EQ(missile->getState(), 0);
        EXPECT_FLOAT_EQ(launcher->getCurrentHealth(), launcherHealth);

        const float health = target->getCurrentHealth();
        EXPECT_EQ(missile->hitsEnt(target, target->getPosition(), vector3(0.0f, 0.0f, -1.0f)), c.usedUp);
        EXPECT_EQ(missile->getState(), Missile::kStateHit);
        EXPECT_EQ(missile->isLocalFlagSet(Ent::LF_Hidden), c.hidden);
        EXPECT_FLOAT_EQ(missile->getExpireTime(), c.expire);
        EXPECT_FLOAT_EQ(health - target->getCurrentHealth(), c.damage);
        // Its trail ends with the hit, latched or not; the touch on the launcher said nothing.
        const TrailWordRecorder::Words ended = {{missile, 2}};
        // Taking the words also empties the recorder, which is why the check after the second
        // touch expects none.
        EXPECT_EQ(trails.take(), ended);
        // A second touch does nothing.
        EXPECT_FALSE(missile->hitsEnt(target, target->getPosition(), vector3(0.0f, 0.0f, -1.0f)));
        EXPECT_FLOAT_EQ(health - target->getCurrentHealth(), c.damage);
        EXPECT_TRUE(trails.take().empty());
    }
}

// A latching hit on the side facing -x: the missile sits its radius off the surface, faces into it
// (up falls back to +z where heading x first row is zero), rides on the target and stays latched;
// a second latching row changes nothing.
// A hit is offered to the battle scars with its total damage, along the missile's third axis (a
// turned frame tells its column from its row), only while the view allows new scars; the
// damage dealt is the same either way.
TEST_F(LegacyMissile, AHitOffersItsScarAlongTheMissilesThirdAxisOnlyWhileScarsAreAllowed)
{
    // Read in groups of three, the last group is (1, 0, 0), while the third entries of the groups
    // form (0, 1, 0), the direction expected below. With the identity both would be (0, 0, 1) and
    // a mix-up would go unseen.
    const matrix3 turned(0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "scars allowed" : "no new scars");
        ScarHitRecorder recorder(allowed);
        setResults({damage(100.0f), damage(50.0f)}, {});
        SimKit::KitHull* launcher = hull(0, vector3(0.0f, 0.0f, -50.0f));
        SimKit::KitHull* target = hull(2, vector3(0.0f, 0.0f, 100.0f));
        Missile* missile = launch(launcher, target);
        ASSERT_NE(missile, nullptr);
        missile->setCoordSys(turned);
        // The health is read for each round and the damage is checked before the branch on
        // allowed, so both rounds prove the same 150.
        const float health = target->getCurrentHealth();
        const vector3 point(1.0f, 2.0f, 99.0f), normal(0.0f, 0.0f, -1.0f);
        EXPECT_TRUE(missile->hitsEnt(target, point, normal));
        EXPECT_FLOAT_EQ(health - target->getCurrentHealth(), 150.0f);
        // A second touch offers nothing more.
        missile->hitsEnt(target, point, normal);
        if (!allowed) {
            EXPECT_TRUE(recorder.hits.empty());
            // Without a recorded hit there is no first entry to look at, so this round ends here.
            continue;
        }
        // There is one offer for the whole hit and not one per row; it carries the sum, 100 + 50 =
        // 150.
        ASSERT_EQ(recorder.hits.size(), 1u) << "no ship: the hit object alone";
        const ScarHitRecorder::Hit& hit = recorder.hits[0];
        EXPECT_EQ(hit.ent, target);
        EXPECT_EQ(hit.scarType, "default");
        EXPECT_EQ(hit.position, point);
        EXPECT_EQ(hit.direction, vector3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(hit.normal, normal);
        EXPECT_FLOAT_EQ(hit.damage, 150.0f);
        EXPECT_FLOAT_EQ(hit.time, world.u().getTotalTime());
    }
}

// The surface point is at x = 80 with its normal towards -x, so the centre has to lie at 80 -
// radius; a radius of 2 would put it at 78. The result is false because a latched missile is not
// used up.
TEST_F(LegacyMissile, ALatchingHitSitsTheMissileItsRadiusOffTheSurfaceFacingIn)
{
    // The row is given twice, so the position and axes checked below also show that latching a
    // second time does not move the missile again.
    setResults({latch(), latch()}, {});
    SimKit::KitHull* target = hull(2, vector3(100.0f, 0.0f, 0.0f));
    Missile* missile = launch(nullptr, target);
    ASSERT_NE(missile, nullptr);
    const float radius = missile->GetAOESphere().Radius;
    const vector3 point(80.0f, 0.0f, 0.0f);
    EXPECT_FALSE(missile->hitsEnt(target, point, vector3(-1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(missile->isLatched());
    EXPECT_EQ(missile->getWhatWeAreLatchedTo(), target);
    const vector3 at = missile->getPosition();
    EXPECT_NEAR(at.x, 80.0f - radius, 1e-4f);
    EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    const matrix3 rows = missile->getCoordSys();
    // The third row is the heading, +x, opposite to the normal. The second is up, +z, and the
    // first is their cross product, up x heading = +y.
    const vector3 expected[3] = {vector3(0.0f, 1.0f, 0.0f), vector3(0.0f, 0.0f, 1.0f), vector3(1.0f, 0.0f, 0.0f)};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_NEAR(rows.GetRow(r).x, expected[r].x, 1e-4f);
        EXPECT_NEAR(rows.GetRow(r).y, expected[r].y, 1e-4f);
        EXPECT_NEAR(rows.GetRow(r).z, expected[r].z, 1e-4f);
    }
    // A latched missile gets this stay in place of the 4 seconds its type gave it.
    EXPECT_FLOAT_EQ(missile->getExpireTime(), Missile::kLatchedStay);
}

// A missile's damage multiplier scales its damage but never its pushes, on impact and on a
// proximity detonation alike. The push's speed limit is far off, so the force is the strength.
TEST_F(LegacyMissile, ItsDamageMultiplierScalesDamageButNotPushes)
{
    LegacyDefinitionKit::ShipDefinitions definitions;
    ASSERT_TRUE(frigateType(definitions));
    // The amount, 40, is the strength of the push, and the second number is its speed limit.
    const Row push{WeaponStatic::Push, WeaponStatic::Target, 40.0f, 1.0e9f, ""};
    for (bool impact : {true, false}) {
        SCOPED_TRACE(impact ? "impact" : "proximity");
        // The same rows go into the hit list for an impact and into the miss list for a proximity
        // detonation, with the other list empty, so neither path can borrow the other's rows.
        if (impact)
            setResults({damage(10.0f), push}, {});
        else
            setResults({}, {damage(10.0f), push});
        Ship* launcher = SimKit::file(new Ship("Frigate", world.u().getPlayer(0)), vector3(0.0f, 0.0f, -500.0f));
        // At (10, 0, -20) the target lies behind a missile flying along +z from the origin and
        // about 22.4 away, which is within the proximity distance of 50, so the second round can
        // go off.
        Ship* target = SimKit::file(new Ship("Frigate", world.u().getPlayer(2)), vector3(10.0f, 0.0f, -20.0f));
        ASSERT_NE(target->getRigidBody(), nullptr);
        Missile* missile = launch(launcher, target, 0, vector3::zero, vector3(0.0f, 0.0f, 100.0f));
        ASSERT_NE(missile, nullptr);
        missile->setDamageMultiplier(2.0f);
        const float health = target->getCurrentHealth();
        // The force is compared as a difference, so whatever was already pending on the body does
        // not count.
        const vector3 before = target->getRigidBody()->pendingForce();
        if (impact)
            missile->hitsEnt(target, target->getPosition(), vector3(0.0f, 0.0f, -1.0f));
        else
            missile->checkSpawnWeaponFire(target);
        // The multiplier of 2 turns 10 damage into 20, while the push checked next stays at 40 and
        // does not become 80.
        EXPECT_FLOAT_EQ(health - target->getCurrentHealth(), 20.0f);
        EXPECT_NEAR((target->getRigidBody()->pendingForce() - before).length(), 40.0f, 1e-2f);
    }
}

// The combat events the bus carried: kind, player, squadron and the selection's first object.
// Of several candidates a missile picks by its launcher's attack priorities when the launcher's
// type attacks (a listed family first), else by its own ranking, which keeps the farther of two
// candidates 800 or more apart (such distances never draw from the random stream).
TEST_F(LegacyMissile, ItPicksItsTargetByItsLaunchersAttackPrioritiesElseTheNearest)
{
    LegacyDefinitionKit::ShipDefinitions definitions;
    ASSERT_TRUE(frigateType(definitions));
    auto* frigate = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Frigate", false));
    ASSERT_NE(frigate, nullptr);
    // The two hull types differ in attack family, 0 for the near one and 1 for the far one,
    // because the launcher's priorities are listed by family.
    SimKit::kitMeshStatic(EntType::Salvage, "nearHull", 1000.0f)->AttackFamily = 0;
    SimKit::kitMeshStatic(EntType::Salvage, "farHull", 1000.0f)->AttackFamily = 1;
    auto* nearHull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "nearHull", world.u().getPlayer(2)),
                                  vector3(0.0f, 0.0f, 100.0f));
    auto* farHull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "farHull", world.u().getPlayer(2)),
                                 vector3(0.0f, 0.0f, 5000.0f));
    // The same two candidates are offered in both orders, so a choice that merely took the first
    // or the last entry would fail one of the checks.
    Selection candidates;
    candidates.push_back(nearHull);
    candidates.push_back(farHull);
    Selection reversed;
    reversed.push_back(farHull);
    reversed.push_back(nearHull);
    Ship* launcher = SimKit::file(new Ship("Frigate", world.u().getPlayer(0)), vector3(0.0f, 0.0f, -500.0f));
    struct Case {
        const char* what;
        bool attacks;
        Ent* launcher;
        Ent* expected;
    };
    // The hulls are 100 and 5000 away from the missile, 4900 apart in distance, far over the 800
    // from which the choice no longer depends on chance. The case without a launcher keeps the
    // attack data on the ship type, to show that it counts through a launcher and not by itself.
    const Case cases[] = {
        {"launcher without attack data", false, launcher, farHull},
        {"no launcher", true, nullptr, farHull},
        {"launcher ranking the near family first", true, launcher, nearHull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.attacks) {
            // There is room for two families, and the first entry in the list of priorities names
            // family 0 or 1; the 1 set here is what makes the launcher favour the near hull. The
            // data is handed to the ship type and this test does not delete it.
            auto* tuning = new AttackCommandStaticInfo(2);
            tuning->m_priorities[0] = 1;
            frigate->setCommandData(LCOMMAND_Attack, tuning);
        } else {
            frigate->setCommandData(LCOMMAND_Attack, nullptr);
        }
        Missile* missile = launch(c.launcher, nullptr);
        ASSERT_NE(missile, nullptr);
        EXPECT_EQ(missile->bestTarget(candidates), c.expected);
        EXPECT_EQ(missile->bestTarget(reversed), c.expected) << "whatever the order";
    }
    // An empty selection gives no target, even with a launcher that has attack data.
    EXPECT_EQ(launch(launcher, nullptr)->bestTarget(Selection()), nullptr);
    // The attack data is taken off again because the ship type is shared by name and may be used
    // after this test.
    frigate->setCommandData(LCOMMAND_Attack, nullptr);
}

// This listener keeps a flat record of each combat event, so a test can compare fields after the
// event itself has gone.
struct MineHits : GameEventSys::Listener {
    struct Entry {
        int32_t kind;
        Player* player;
        Squadron* squadron;
        Ent* first;
    };
    void OnEvent(const GameEventSys::Event& event) override
    {
        // The kind has to be checked before the cast below, since a static_cast does not check
        // that the event really is a combat event.
        if (event.m_kind != GameEventKind::Combat)
            return;
        const auto& combat = static_cast<const GameEvent_ShipCombat&>(event);
        // An event with an empty selection is recorded with a null object, which avoids reading a
        // first entry that is not there.
        entries.push_back({combat.m_status, combat.m_player, combat.m_squadron,
                           combat.m_selection.count() > 0 ? combat.m_selection[0] : nullptr});
    }
    std::vector<Entry> entries;
};

TEST_F(LegacyMissile, AMineThatStrikesAShipTellsItsOwner)
{
    LegacyDefinitionKit::ShipDefinitions definitions;
    ASSERT_TRUE(frigateType(definitions));
    // The event system is started by this test itself, and the listener is a local object, so it
    // has to be unregistered before the shutdown and before it goes out of scope.
    ASSERT_TRUE(GameEventSys::Initialize());
    MineHits hits;
    GameEventSys::Instance()->RegisterClient(&hits);
    setResults({damage(10.0f)}, {});
    struct Case {
        const char* name;
        bool mine;
        bool ship;
        bool told;
    };
    const Case cases[] = {
        {"a mine on a ship", true, true, true},
        {"a missile on a ship", false, true, false},
        {"a mine on another object", true, false, false},
    };
    // The three cases change one condition at a time: mine and ship together give an event, while
    // a missile at a ship or a mine at a hull gives none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is emptied for each round, because the listener stays registered through all of
        // them.
        hits.entries.clear();
        Ent* struck = nullptr;
        Squadron* squadron = nullptr;
        if (c.ship) {
            Ship* ship = SimKit::file(new Ship("Frigate", world.u().getPlayer(2)), vector3(0.0f, 0.0f, 100.0f));
            Selection ships;
            ships.push_back(ship);
            // The position of the case in the array is added to 1000, so every squadron gets a
            // number of its own: 1000 for the first case and 1001 for the second.
            squadron = SimKit::fileSquadron(ships, 1000u + static_cast<uint32_t>(&c - cases), "struck");
            ASSERT_NE(squadron, nullptr);
            struck = ship;
        } else {
            struck = hull(2, vector3(0.0f, 0.0f, 100.0f));
        }
        // Leaving out the target makes the missile a mine; the touch itself is then made by hand,
        // so the mine need not find the ship.
        Missile* missile = launch(nullptr, c.mine ? nullptr : struck);
        ASSERT_NE(missile, nullptr);
        ASSERT_EQ(missile->isMine(), c.mine);
        EXPECT_TRUE(missile->hitsEnt(struck, struck->getPosition(), vector3(0.0f, 0.0f, -1.0f)));
        // The count is asserted, since the checks below read the first entry.
        ASSERT_EQ(hits.entries.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(hits.entries[0].kind, 7);
            // The player told is the owner of the struck ship, player 2, and not the mine's owner,
            // player 0; the squadron is the struck ship's as well, while the selection holds the
            // missile.
            EXPECT_EQ(hits.entries[0].player, world.u().getPlayer(2));
            EXPECT_EQ(hits.entries[0].squadron, squadron);
            EXPECT_EQ(hits.entries[0].first, missile);
        }
    }
    GameEventSys::Instance()->UnregisterClient(&hits);
    GameEventSys::Shutdown();
}

// The first two targets are about 22.4 away and behind the missile, the third is just as near but
// still ahead, and the last is behind but 60 away, over the 50 allowed. So each refusal has a
// single cause.
TEST_F(LegacyMissile, ProximityDetonationNeedsMissResultsAPassedTargetAndTheDistance)
{
    struct Case {
        const char* name;
        bool missResults;
        vector3 target;
        bool detonates;
    };
    // The missile flies along +z from the origin; proximity 50.
    const Case cases[] = {
        {"passed, near, with miss results", true, vector3(10.0f, 0.0f, -20.0f), true},
        {"passed, near, no miss results", false, vector3(10.0f, 0.0f, -20.0f), false},
        {"still ahead", true, vector3(10.0f, 0.0f, 20.0f), false},
        {"passed beyond the distance", true, vector3(0.0f, 0.0f, -60.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hit row of 10 is always there: a detonation that applied the wrong list would deal
        // 10 instead of 30.
        setResults({damage(10.0f)}, c.missResults ? std::vector<Row>{damage(30.0f)} : std::vector<Row>{});
        SimKit::KitHull* target = hull(2, c.target);
        Missile* missile = launch(nullptr, target, 0, vector3::zero, vector3(0.0f, 0.0f, 100.0f));
        ASSERT_NE(missile, nullptr);
        const float health = target->getCurrentHealth();
        TrailWordRecorder trails;
        // The check is called directly with the target, so the missile is judged exactly where it
        // was launched.
        missile->checkSpawnWeaponFire(target);
        EXPECT_EQ(missile->isDead(), c.detonates);
        const TrailWordRecorder::Words ended = {{missile, 2}};
        // A detonation ends the trail with a single word, as a hit does; when nothing goes off,
        // nothing is said.
        EXPECT_EQ(trails.take(), c.detonates ? ended : TrailWordRecorder::Words());
        EXPECT_FLOAT_EQ(health - target->getCurrentHealth(), c.detonates ? 30.0f : 0.0f);
    }
}

// The life starts at 4: taking 1 leaves 3 and returns true, and taking 3 more leaves nothing and
// returns false, so reaching zero already counts as the end. After that the die time is no longer
// the -0.1 given while life remains.
TEST_F(LegacyMissile, ItDiesAtOnceWhileItsLifeRunsAndCountsItDown)
{
    Missile* missile = launch(nullptr, hull(2, vector3(0.0f, 0.0f, 1000.0f)));
    ASSERT_NE(missile, nullptr);
    EXPECT_FLOAT_EQ(missile->getEntDieTime(), -0.1f);
    EXPECT_TRUE(missile->updateTimeOfDeath(1.0f));
    EXPECT_FLOAT_EQ(missile->getExpireTime(), 3.0f);
    EXPECT_FALSE(missile->updateTimeOfDeath(3.0f));
    EXPECT_NE(missile->getEntDieTime(), -0.1f);
}

TEST_F(LegacyMissile, InvertedSpiralLimitsWarnAndStillSwayBetweenThem)
{
    MissileStatic& type = dartType();
    type.spiralsPerSecondMin = 2.0f;
    type.spiralsPerSecondMax = 1.0f;
    SimKit::KitHull* enemy = hull(2, vector3(0.0f, 0.0f, 500.0f));
    // Several shots are fired so that the limits are tried on more than one value.
    for (int shot = 0; shot < 8; ++shot) {
        SCOPED_TRACE(shot);
        // Each shot has its own collector, so every launch has to give the warning itself. It also
        // ends with the round, before the collector further down is made.
        ReportsKept reports;
        Missile* missile = launch(nullptr, enemy);
        ASSERT_NE(missile, nullptr);
        EXPECT_TRUE(reports.any("Missile dart has a higher minimum spirals per second than it's maximum! this needs "
                                "to be turned around!"));
        auto* controller = dynamic_cast<MissileController*>(missile->getController());
        ASSERT_NE(controller, nullptr);
        // The size is checked without its sign; with the limits swapped it still has to lie from 1
        // to 2.
        EXPECT_GE(std::fabs(controller->m_addedAngle), 1.0f);
        EXPECT_LE(std::fabs(controller->m_addedAngle), 2.0f);
    }
    // Ordered limits and mines say nothing.
    type.spiralsPerSecondMin = 1.0f;
    type.spiralsPerSecondMax = 2.0f;
    ReportsKept reports;
    ASSERT_NE(launch(nullptr, enemy), nullptr);
    // The limits are swapped again once the ordered launch is done, so the launch that follows
    // tests a mine with inverted limits. launch leaves these two fields alone.
    type.spiralsPerSecondMin = 2.0f;
    type.spiralsPerSecondMax = 1.0f;
    ASSERT_NE(launch(nullptr, nullptr), nullptr);
    EXPECT_FALSE(reports.any("spirals per second"));
}

// The missile and the mine are saved, their originals dropped, and both loaded and saved a second
// time. Equal bytes show that nothing saved was lost or changed on the way.
TEST_F(LegacyMissile, AMissileAndAMineSaveLoadAndSaveTheSameBytes)
{
    // The kit's classes are registered before anything is saved, as the hulls in this file are of
    // a kit class and have to be made again on loading.
    SimKit::registerKitClasses();
    dartType();
    SimKit::kitMeshStatic(EntType::Salvage, "hull", 1000.0f);
    LegacySaveRoundTrip trip;
    auto* launcher = trip.keep(new SimKit::KitHull(EntType::Salvage, "hull", world.u().getPlayer(1)));
    auto* target = trip.keep(new SimKit::KitHull(EntType::Salvage, "hull", world.u().getPlayer(2)));
    launcher->setTransform(vector3(0.0f, 0.0f, -100.0f), matrix3::ident);
    target->setTransform(vector3(0.0f, 40.0f, 900.0f), matrix3::ident);
    // The objects are built directly and given to the round trip instead of going through launch,
    // so they are never filed in the world by the kit.
    Missile* missile = trip.keep(new Missile("dart", launcher, nullptr, at(target), world.u().getPlayer(1)));
    missile->setTransform(vector3(1.0f, 2.0f, 3.0f), matrix3::ident);
    // Values away from the defaults are chosen, so a field that was not restored would show: 1.5
    // in place of 1, and 4 - 0.25 = 3.75 in place of 4.
    missile->setDamageMultiplier(1.5f);
    missile->updateTimeOfDeath(0.25f);
    Missile* mine = trip.keep(new Missile("dart", launcher, nullptr, WeaponTargetInfo(), world.u().getPlayer(1)));
    mine->setTransform(vector3(-5.0f, 0.0f, 0.0f), matrix3::ident);
    ASSERT_TRUE(trip.save()) << trip.refusal();
    // The bytes are copied before the originals are dropped, because they are compared with the
    // second save at the end.
    const std::string first = trip.savedBytes();
    trip.dropMade();
    std::vector<Missile*> back;
    for (SaveObject* object : trip.load()) {
        if (auto* found = dynamic_cast<Missile*>(object))
            back.push_back(found);
    }
    ASSERT_FALSE(trip.failed()) << trip.refusal();
    ASSERT_EQ(back.size(), 2u);
    // The order in which objects come back is not relied on: the two are told apart by isMine, and
    // the checks below catch the case of both being of the same kind.
    const Missile* loadedMissile = back[0]->isMine() ? back[1] : back[0];
    const Missile* loadedMine = back[0]->isMine() ? back[0] : back[1];
    EXPECT_FALSE(loadedMissile->isMine());
    EXPECT_TRUE(loadedMine->isMine());
    EXPECT_FLOAT_EQ(loadedMissile->getExpireTime(), 3.75f);
    EXPECT_FLOAT_EQ(loadedMissile->getDamageMultiplier(), 1.5f);
    EXPECT_EQ(loadedMissile->getPlayerIndex(), 1);
    EXPECT_EQ(loadedMissile->getWeaponName(), "dartGun");
    ASSERT_NE(loadedMissile->getWeaponStatic(), nullptr);
    EXPECT_EQ(loadedMissile->getWeaponStatic()->getName(), "dartGun");
    ASSERT_NE(loadedMissile->getTarget().getObject(), nullptr);
    // The loaded target is a new object, so it is recognised by its place: z = 900, where the
    // launcher has -100.
    EXPECT_FLOAT_EQ(loadedMissile->getTarget().getObject()->getPosition().z, 900.0f);
    ASSERT_NE(loadedMissile->getLauncher().getEntPtr(), nullptr);
    EXPECT_NE(dynamic_cast<MissileController*>(loadedMissile->getController()), nullptr);
    EXPECT_NE(dynamic_cast<MineController*>(loadedMine->getController()), nullptr);
    LegacySaveRoundTrip again;
    ASSERT_TRUE(again.save()) << again.refusal();
    // The comparison is made first and only its result is checked, so a failure does not print
    // both binary saves.
    EXPECT_TRUE(again.savedBytes() == first) << "the second save differs from the first";
}

// ---- In flight -------------------------------------------------------------------------------

// Missiles flying over the world's ticks among ships: the "dart" homes at 300 a second and turns
// at 3 radians a second; every ship is a 20-unit sphere.
class LegacyMissileFlight : public LegacyMissile {
protected:
    // The ship type is adjusted before any ship is made from it: 1000 health, a top speed of 100
    // and a sphere of 20 units, whatever its definition says.
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.ship("Frigate");
        m_frigate = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Frigate", false));
        ASSERT_NE(m_frigate, nullptr);
        m_frigate->maxhealth = 1000.0f;
        m_frigate->mainEngineMaxSpeed = 100.0f;
        m_frigate->boundingSphere = Collision::Sphere(vector3::zero, 20.0f);
        // flies has to come after dartType, which sets the life to 4 seconds. A test that calls
        // dartType again has 4 seconds instead of 10, and a proximity distance of 50, unless it
        // sets them itself; the flight rates stay.
        flies(dartType());
        setResults({damage(100.0f)}, {});
    }
    static void flies(MissileStatic& type)
    {
        type.lifeTime = 10.0f;
        type.launchTime = 0.2f;
        type.mainEngineMaxSpeed = 300.0f;
        type.mainEngineAccelTime = 0.5f;
        type.thrusterMaxSpeed = 60.0f;
        type.thrusterAccelTime = 0.5f;
        type.rotationMaxSpeed = 3.0f;
        type.rotationAccelTime = 0.2f;
        type.boundingSphere = Collision::Sphere(vector3::zero, 2.0f);
    }
    // A ship flies in a squadron of its own, which steps it.
    Ship* ship(int32_t player, const vector3& at, const vector3& velocity = vector3::zero)
    {
        // The ship is put in a squadron of one with a fresh number, counted up from 501, so that
        // no two squadrons of a test share one.
        Ship* made = SimKit::file(new Ship("Frigate", world.u().getPlayer(player)), at, velocity);
        Selection ships;
        ships.push_back(made);
        SimKit::fileSquadron(ships, ++m_squadrons, "wing");
        // tickUntil goes through this list after every tick and nothing is ever taken out of it,
        // so a ship made here has to last as long as the test still ticks.
        m_ships.push_back(made);
        return made;
    }
    // Launched as a launcher fires one: placed, given its first goal and filed as a newborn.
    Missile* fire(Ent* launcher, Ent* target, int32_t player, const vector3& from, const vector3& velocity)
    {
        Missile* missile = EntFactory::instance()->createMissile("dart", from, matrix3::ident, launcher, nullptr,
                                                                 at(target), world.u().getPlayer(player));
        if (missile == nullptr)
            return nullptr;
        // Unlike launch, this does not prepare the type again, so changes a test made to the life
        // or the proximity distance hold. The first goal is given after the missile has been
        // filed.
        SimKit::fileNewborn(missile, from, velocity);
        missile->SetInitialGoal(from);
        return missile;
    }
    // Ticks until `done` says so or `ticks` have run; the ticks it took (ticks + 1 when never).
    template <class Done>
    int tickUntil(int ticks, Done done)
    {
        // The condition is asked after each tick and never before the first, so the smallest
        // result is 1. With 20 ticks, a result of 21 means that it never came true. A condition
        // that is always false makes this a plain wait.
        for (int i = 1; i <= ticks; ++i) {
            world.tick();
            // The kit's squadrons fly no formation that would step their ships: their broad-phase
            // boxes follow them here.
            for (Ship* ship : m_ships) {
                // Zombie ships are passed over; the others have their place in the broad phase
                // renewed, without which the missile could be tested against where they used to
                // be.
                if (!ship->isZombie())
                    ship->changedPosition();
            }
            if (done())
                return i;
        }
        return ticks + 1;
    }

    LegacyDefinitionKit::ShipDefinitions m_definitions;
    ShipStatic* m_frigate = nullptr;
    uint32_t m_squadrons = 500;
    std::vector<Ship*> m_ships;
};

// Ten ticks make a second here. The missile has 2 seconds to close in by a tenth of the distance
// and 8 more to strike, which keeps it within its life of 10 seconds.
TEST_F(LegacyMissileFlight, AMissileHomesOnAMovingShipAndHitsItOnceNeverItsLauncher)
{
    struct Case {
        const char* name;
        vector3 target, targetVelocity;
    };
    // The missile leaves along +z from inside its launcher's sphere.
    const Case cases[] = {
        {"ahead, crossing", vector3(0.0f, 0.0f, 900.0f), vector3(40.0f, 0.0f, 0.0f)},
        {"off to the side, receding", vector3(500.0f, 100.0f, 600.0f), vector3(0.0f, 0.0f, 30.0f)},
    };
    // Each round is played 20000 units further along x, so that the ships left over from one round
    // are out of reach in the next.
    float offset = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vector3 base(offset, 0.0f, 0.0f);
        offset += 20000.0f;
        Ship* launcher = ship(0, base);
        Ship* target = ship(2, base + c.target, c.targetVelocity);
        const float launcherHealth = launcher->getCurrentHealth();
        const float targetHealth = target->getCurrentHealth();
        // It starts 5 units from the launcher's centre, well inside the 20-unit sphere, so a
        // missile that could strike its launcher would do so at once.
        Missile* missile = fire(launcher, target, 0, base + vector3(0.0f, 0.0f, 5.0f), vector3::zero);
        ASSERT_NE(missile, nullptr);
        // The missile leaves the world after the hit, so its number is kept: looking that up gives
        // null once the object is gone, where the plain pointer may not be used any more.
        const EntID id = missile->getEntID();
        const float start = (target->getPosition() - missile->getPosition()).length();
        // It closes in: a tenth of the way gone within the first two seconds.
        const int closing = tickUntil(20, [&] {
            return (target->getPosition() - missile->getPosition()).length() < start * 0.9f;
        });
        EXPECT_LE(closing, 20);
        const int hit = tickUntil(80, [&] { return target->getCurrentHealth() < targetHealth; });
        ASSERT_LE(hit, 80) << "the missile never reached the ship";
        // The state is read on the very tick of the hit, before the further ticks in which the
        // missile disappears.
        EXPECT_EQ(missile->getState(), Missile::kStateHit);
        // Used up: it leaves the world; the hit is dealt once.
        const int gone = tickUntil(5, [&] { return id.getEntPtr() == nullptr; });
        EXPECT_LE(gone, 5);
        // One more second passes before the damage is counted, so a second hit would show as 200
        // instead of 100.
        tickUntil(10, [] { return false; });
        EXPECT_FLOAT_EQ(targetHealth - target->getCurrentHealth(), 100.0f);
        EXPECT_FLOAT_EQ(launcher->getCurrentHealth(), launcherHealth);
    }
}

// The speeches the bus carried: code, player, speaker and the other object named.
struct Speeches : GameEventSys::Listener {
    struct Entry {
        int32_t code;
        Player* player;
        const Ship* speaker;
        const Ent* other;
    };
    void OnEvent(const GameEventSys::Event& event) override
    {
        // Other kinds are dropped before the cast, which is valid for speeches alone.
        if (event.m_kind != GameEventKind::SpecialSpeech)
            return;
        const auto& speech = static_cast<const GameEvent_SpecialSpeech&>(event);
        entries.push_back({speech.m_status, speech.m_player, speech.m_speaker, speech.m_other});
    }
    std::vector<Entry> entries;
};

// Once its launch is over and it flies at its target, a missile aimed at a ship tells that ship's
// owner, naming the ship and the launcher; nothing is said before, nor after, nor of a missile at
// another object or of a mine.
TEST_F(LegacyMissileFlight, AMissileAtAShipTellsItsOwnerOnceWhenItsLaunchEnds)
{
    // The listener hears every round, so its list is emptied at the start of each and it is
    // unregistered before the event system is shut down.
    ASSERT_TRUE(GameEventSys::Initialize());
    Speeches heard;
    GameEventSys::Instance()->RegisterClient(&heard);
    SimKit::kitMeshStatic(EntType::Salvage, "hull", 1000.0f);
    const struct {
        const char* name;
        int target;  // 0 a ship, 1 another object, 2 none (a mine)
    } cases[] = {{"at a ship", 0}, {"at another object", 1}, {"a mine", 2}};
    float offset = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.entries.clear();
        const vector3 base(offset, 0.0f, 0.0f);
        offset += 20000.0f;
        Ship* launcher = ship(0, base);
        Ent* target = nullptr;
        // The target is 3000 units away. At 300 a second that is about ten seconds of flight, so
        // the launch ends and the speech is made long before a hit could interfere.
        if (c.target == 0)
            target = ship(2, base + vector3(0.0f, 0.0f, 3000.0f));
        else if (c.target == 1)
            target = SimKit::file(new SimKit::KitHull(EntType::Salvage, "hull", world.u().getPlayer(2)),
                                  base + vector3(0.0f, 0.0f, 3000.0f));
        Missile* missile = fire(launcher, target, 0, base + vector3(0.0f, 0.0f, 5.0f), vector3::zero);
        ASSERT_NE(missile, nullptr);
        // The wait ends when the missile homes, or when it takes a state outside the launch, so
        // that a mine, which does not home, does not use up all 30 ticks.
        const int launched = tickUntil(30, [&] {
            if (missile->getState() != Missile::MS_Homing && missile->getState() != Missile::MS_Launched &&
                missile->getState() != Missile::MS_Launching)
                return true;
            return missile->getState() == Missile::MS_Homing;
        });
        if (c.target == 2) {
            EXPECT_TRUE(heard.entries.empty());
            // The mine is deleted while still in the world, so it cannot add a speech to a later
            // round.
            delete missile;
            continue;
        }
        ASSERT_LE(launched, 30);
        ASSERT_EQ(missile->getState(), Missile::MS_Homing);
        // The count is asserted at the moment homing begins, and checked again half a second later
        // to show that the speech is not repeated.
        ASSERT_EQ(heard.entries.size(), c.target == 0 ? 1u : 0u);
        if (c.target == 0) {
            EXPECT_EQ(heard.entries[0].code, 0);
            EXPECT_EQ(heard.entries[0].player, world.u().getPlayer(2));
            EXPECT_EQ(heard.entries[0].speaker, target);
            EXPECT_EQ(heard.entries[0].other, launcher);
        }
        tickUntil(5, [] { return false; });
        EXPECT_EQ(heard.entries.size(), c.target == 0 ? 1u : 0u) << "told once";
        // Its target is still far off, so the missile is removed here and does not go on flying
        // through the next round.
        delete missile;
    }
    GameEventSys::Instance()->UnregisterClient(&heard);
    GameEventSys::Shutdown();
}

TEST_F(LegacyMissileFlight, AMineWaitsWhereItIsLaidAndStrikesAnEnemyThatComesNear)
{
    // dartType sets the life back to 4 seconds, so the longer life has to be set after this call.
    // The test needs about 42 seconds: 2 of waiting and up to 40 for the ship's approach.
    MissileStatic& type = dartType();
    type.detectionDistance = 600.0f;
    type.mainEngineMaxSpeed = 200.0f;
    // A mine outlasts its watch.
    type.lifeTime = 100.0f;
    struct Case {
        const char* name;
        int32_t shipPlayer;
        bool struck;
    };
    // Players 0 and 1 are allies: a mine of player 0 lets its ally's ship pass.
    const Case cases[] = {
        {"an enemy", 2, true},
        {"an ally", 1, false},
    };
    float offset = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vector3 base(offset, 0.0f, 0.0f);
        offset += 20000.0f;
        // With neither launcher nor target the missile is a mine, owned by the player given, 0.
        Missile* mine = fire(nullptr, nullptr, 0, base, vector3::zero);
        ASSERT_NE(mine, nullptr);
        ASSERT_TRUE(mine->isMine());
        // It sits: after two seconds it is still where it was laid, waiting.
        tickUntil(20, [] { return false; });
        EXPECT_LT((mine->getPosition() - base).length(), 1.0f);
        EXPECT_EQ(mine->getState(), Missile::MS_Stopped);
        // A ship coasting in from 900 units off and coming to rest within the mine's reach.
        Ship* passer = ship(c.shipPlayer, base + vector3(150.0f, 0.0f, -780.0f), vector3(0.0f, 0.0f, 60.0f));
        // The ship starts about 794 units away, the root of 150² + 780², so it is outside the 600
        // the mine can detect, and a strike can only follow from its coming nearer.
        EXPECT_GT((passer->getPosition() - mine->getPosition()).length(), type.detectionDistance);
        // Shown to every player, so that the fog of war keeps it in the mine owner's sight.
        passer->setFOWVisible(true);
        const float health = passer->getCurrentHealth();
        // 400 ticks are 40 seconds, in which a ship at a steady 60 a second would cover 2400
        // units, more than enough to bring it within reach.
        const int struck = tickUntil(400, [&] { return passer->getCurrentHealth() < health; });
        if (c.struck) {
            ASSERT_LE(struck, 400) << "the mine never struck";
            EXPECT_FLOAT_EQ(health - passer->getCurrentHealth(), 100.0f);
        } else {
            // 401 is one more than the ticks allowed, meaning that the ally was not struck, and
            // the mine must still be waiting afterwards.
            EXPECT_EQ(struck, 401);
            EXPECT_EQ(mine->getState(), Missile::MS_Stopped);
        }
    }
}

// The ship's centre is 35 units off the path: more than the two spheres together, 20 + 2 = 22, so
// they do not touch, and less than the proximity distance of 50.
TEST_F(LegacyMissileFlight, APassedShipWithinTheProximityDistanceSetsOffTheMissResultsOnly)
{
    // A missile that cannot turn flies straight along +z past a ship 35 units off its path (the
    // ship's sphere is 20): it never touches it.
    MissileStatic& type = dartType();
    // With no turning and no sideways thrust the missile cannot home, so its path stays on the
    // line it was fired along.
    type.rotationMaxSpeed = 0.0f;
    type.thrusterMaxSpeed = 0.0f;
    type.proximityDetonationDist = 50.0f;
    struct Case {
        const char* name;
        std::vector<Row> miss;
        float damage;
        bool detonates;
    };
    const Case cases[] = {
        {"with miss results", {damage(30.0f), damage(5.0f)}, 35.0f, true},
        {"without miss results", {}, 0.0f, false},
    };
    float offset = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hit row of 100 is there to tell the causes apart: a touch would deal 100, while the
        // miss results deal 30 + 5 = 35.
        setResults({damage(100.0f)}, c.miss);
        const vector3 base(offset, 0.0f, 0.0f);
        offset += 20000.0f;
        Ship* target = ship(2, base + vector3(35.0f, 0.0f, 400.0f));
        const float health = target->getCurrentHealth();
        // It leaves at its full 300 a second, so the ship 400 units ahead is passed in under a
        // second and a half.
        Missile* missile = fire(nullptr, target, 0, base, vector3(0.0f, 0.0f, 300.0f));
        ASSERT_NE(missile, nullptr);
        const EntID id = missile->getEntID();
        // Three seconds: far past the ship unless it went off.
        const int gone = tickUntil(30, [&] { return id.getEntPtr() == nullptr; });
        EXPECT_EQ(gone <= 30, c.detonates);
        if (!c.detonates) {
            // The missile still exists in this case, so it can be read, and being 450 units on
            // shows that it has passed the ship at 400.
            EXPECT_GT(missile->getPosition().z, base.z + 450.0f);
        }
        EXPECT_FLOAT_EQ(health - target->getCurrentHealth(), c.damage);
    }
}

// At 10 units off the line the slab reaches 3 units from its middle and the missile's sphere 2,
// together 5, so the boxes are missed; the ship's sphere of 20 is hit from the same place. No miss
// results are set, so passing near does not set the missile off.
TEST_F(LegacyMissileFlight, AShipWithCollisionBoxesIsMetByThemAndOneWithoutByItsSphere)
{
    // A missile that cannot turn flies straight along +z at a ship standing across its line. With
    // a joint tree the ship is a slab 6 wide (x) inside its 20-unit sphere; without one, the sphere.
    MissileStatic& type = dartType();
    type.rotationMaxSpeed = 0.0f;
    type.thrusterMaxSpeed = 0.0f;
    struct Case {
        const char* name;
        bool boxes;
        float off;
        bool hit;
    };
    const Case cases[] = {
        {"boxes, through the slab", true, 0.0f, true},
        {"boxes, inside the sphere beside the slab", true, 10.0f, false},
        {"sphere, as far off the line", false, 10.0f, true},
    };
    // The type's own tree is remembered because the ship type is shared, and it is put back after
    // the last round.
    HierarchyStatic* const before = m_frigate->hierarchy;
    float offset = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_frigate->hierarchy = c.boxes ? &SimKit::kitSlabTree() : before;
        const vector3 base(offset, 0.0f, 0.0f);
        offset += 20000.0f;
        Ship* target = ship(2, base + vector3(c.off, 0.0f, 400.0f));
        // The tree is set on the type before the ship is made; this confirms that the ship really
        // took it, without which the case would test the wrong shape.
        ASSERT_EQ(target->getHierarchy()->hasCollisionShapes(), c.boxes);
        const float health = target->getCurrentHealth();
        Missile* missile = fire(nullptr, target, 0, base, vector3(0.0f, 0.0f, 300.0f));
        ASSERT_NE(missile, nullptr);
        // Three seconds: far past the ship unless it hit.
        const int hit = tickUntil(30, [&] { return target->getCurrentHealth() < health; });
        EXPECT_EQ(hit <= 30, c.hit);
        // Damage is checked in both directions: a full 100 for a hit, and exactly nothing when the
        // missile flew by.
        EXPECT_FLOAT_EQ(health - target->getCurrentHealth(), c.hit ? 100.0f : 0.0f);
        if (!c.hit) {
            EXPECT_GT(missile->getPosition().z, base.z + 450.0f);
        }
    }
    m_frigate->hierarchy = before;
}

TEST_F(LegacyMissileFlight, AnEnemyFieldStopsTheMissileAndAnAlliedOneLetsItThrough)
{
    struct Case {
        const char* name;
        int32_t fieldPlayer;
        float penetration;
        bool stopped;
    };
    // The missiles are player 0's; player 1 is its ally. The target is an enemy's; the field is
    // thrown by a ship beside its path, of the target's side or of the ally's. A weapon whose
    // missiles always get through passes an enemy's field too.
    const Case cases[] = {
        {"an enemy's field", 2, 0.0f, true},
        {"an ally's field", 1, 0.0f, false},
        {"an enemy's field, a weapon that always gets through", 2, 100.0f, false},
    };
    float offset = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The weapon record is shared by all rounds, so every case sets its own value, including
        // 0.
        WeaponStatic::Register("dartGun")->penetration = c.penetration;
        const vector3 base(offset, 0.0f, 0.0f);
        offset += 20000.0f;
        Ship* target = ship(2, base + vector3(0.0f, 0.0f, 800.0f));
        // The ship that throws the field stands 150 units beside the path, so its own 20-unit
        // sphere is clear of the missile.
        Ship* thrower = ship(c.fieldPlayer, base + vector3(150.0f, 0.0f, 650.0f));
        auto* field = new DefenseField(thrower->getEntID());
        field->m_playerIndex = c.fieldPlayer;
        SimKit::file(field, thrower->getPosition());
        // With 200 as its radius and its centre 150 off the path, the field covers about 132 units
        // of the line to either side of z = 650. It begins near z = 518, well before the target's
        // sphere at 780.
        field->Set(thrower->getPosition(), 200.0f);
        field->changedPosition();
        const float health = target->getCurrentHealth();
        Missile* missile = fire(nullptr, target, 0, base, vector3::zero);
        ASSERT_NE(missile, nullptr);
        const EntID id = missile->getEntID();
        // The missile disappears in every case, either at the field or at the target, so its end
        // says nothing by itself; the target's health tells which it was.
        const int gone = tickUntil(80, [&] { return id.getEntPtr() == nullptr; });
        ASSERT_LE(gone, 80);
        if (c.stopped) {
            EXPECT_FLOAT_EQ(target->getCurrentHealth(), health);
        } else {
            EXPECT_FLOAT_EQ(health - target->getCurrentHealth(), 100.0f);
        }
    }
    // The fixture's destructor empties the weapon's rows but does not touch this value, so it is
    // put back here for the tests that follow.
    WeaponStatic::Register("dartGun")->penetration = 0.0f;
}

// The carrier and its parts share one weapon of 100 damage, so the total tells who struck: three
// parts deal 300, and a carrier that hit as well would make it 400.
TEST_F(LegacyMissileFlight, AClusterMissileSplitsNearItsTargetAndEachPartHitsOnce)
{
    // "cluster" carries three darts and lets them go within 300 of its target.
    auto* cluster = dynamic_cast<MissileStatic*>(SimKit::kitMeshStatic(EntType::Missile, "cluster"));
    ASSERT_NE(cluster, nullptr);
    // The carrier gets the same flight rates as the dart; its own fields for splitting are set
    // after that.
    flies(*cluster);
    cluster->weaponName = "dartGun";
    cluster->numberSubMunitions = 3;
    cluster->clusterDistance = 300.0f;
    cluster->clusterAngle = 0.2f;
    cluster->subMunitionName = "dart";
    Ship* target = ship(2, vector3(0.0f, 0.0f, 1200.0f));
    const float health = target->getCurrentHealth();
    // The fixture's fire makes nothing but darts, so the carrier goes through the same steps by
    // hand: made, filed as a newborn, then given its first goal.
    Missile* carrier = EntFactory::instance()->createMissile("cluster", vector3::zero, matrix3::ident, nullptr,
                                                             nullptr, at(target), world.u().getPlayer(0));
    ASSERT_NE(carrier, nullptr);
    SimKit::fileNewborn(carrier, vector3::zero);
    carrier->SetInitialGoal(vector3::zero);
    const EntID carrierID = carrier->getEntID();
    // The carrier is a missile as well, so the parts are told from it by their type's name, and
    // those already dead are not counted.
    const auto darts = [] {
        uint32_t count = 0;
        for (Ent* ent : universe->getAwakeEntsOfType(EntType::Missile))
            count += !ent->isDead() && ent->getEntName() == "dart" ? 1u : 0u;
        return count;
    };
    const int split = tickUntil(60, [&] { return darts() > 0; });
    ASSERT_LE(split, 60) << "the cluster never split";
    EXPECT_EQ(darts(), 3u);
    // The carrier goes at once, neither hitting nor setting anything off.
    EXPECT_TRUE(carrierID.getEntPtr() == nullptr || carrierID.getEntPtr()->isDead());
    EXPECT_FLOAT_EQ(target->getCurrentHealth(), health);
    // The lower limit used below is cos(0.2) squared, about 0.96, which leaves room for a turn of
    // up to 0.2 radians about each of two axes.
    for (Ent* ent : universe->getAwakeEntsOfType(EntType::Missile)) {
        if (ent->isDead() || ent->getEntName() != "dart")
            continue;
        // Each part leaves turned within the cluster's angle, homing on the carrier's target.
        EXPECT_GE(ent->getCoordSys().GetRow(2).z, std::cos(0.2f) * std::cos(0.2f) - 1e-4f);
        EXPECT_EQ(static_cast<Missile*>(ent)->getTarget().m_entID, target->getEntID());
    }
    const int hits = tickUntil(80, [&] { return darts() == 0; });
    ASSERT_LE(hits, 80);
    // Half a second more passes after the last part has gone, so any late damage is included in
    // the sum.
    tickUntil(5, [] { return false; });
    EXPECT_FLOAT_EQ(health - target->getCurrentHealth(), 300.0f);
}

// ---- In flight through a save -----------------------------------------------------------------

// The kit's world with the data services (the "save:" folder) and the flight's types made in code,
// the same in both processes.
struct MissileGame {
    // The folder is handed to the data services, which are built before the world; the types are
    // made last, once the world exists.
    explicit MissileGame(const std::string& saves) : services(saves)
    {
        SimKit::registerKitClasses();
        SimKit::kitMeshStatic(EntType::Salvage, "hull", 1000.0f);
        auto* type = dynamic_cast<MissileStatic*>(SimKit::kitMeshStatic(EntType::Missile, "dart"));
        type->weaponName = "dartGun";
        type->lifeTime = 10.0f;
        type->launchTime = 0.2f;
        type->mainEngineMaxSpeed = 250.0f;
        type->mainEngineAccelTime = 0.5f;
        type->thrusterMaxSpeed = 50.0f;
        type->thrusterAccelTime = 0.5f;
        type->rotationMaxSpeed = 2.0f;
        type->rotationAccelTime = 0.2f;
        type->targetAngle = 0.3f;
        // The limits are not zero, so the missile sways in flight and the comparison between the
        // processes covers that motion too.
        type->spiralsPerSecondMin = 1.0f;
        type->spiralsPerSecondMax = 2.0f;
    }
    ~MissileGame()
    {
        // The weapon is kept by name beyond the life of this game, so its rows are emptied for
        // whatever runs next in the process.
        WeaponStatic* weapon = WeaponStatic::Register("dartGun");
        weapon->hitResults.clear();
        weapon->missResults.clear();
    }
    // The services are declared before the world, so they are built before it and destroyed after
    // it.
    LegacyDataServices services;
    SimKit::World world{3};
};

// The missile's position, velocity and expiry as exact bits.
std::string MissileBits(const Missile& missile)
{
    // Seven numbers become 56 hexadecimal digits. Exact bits are used because printed decimals are
    // rounded and could hide a small drift between the two flights.
    const float values[] = {missile.getPosition().x, missile.getPosition().y, missile.getPosition().z,
                            missile.getVelocity().x, missile.getVelocity().y, missile.getVelocity().z,
                            missile.getExpireTime()};
    std::string out;
    for (float value : values) {
        uint32_t bits = 0;
        // Copying the bytes is the defined way to read a float's bits; a cast of the pointer would
        // break the language's aliasing rules.
        std::memcpy(&bits, &value, sizeof bits);
        char word[12];
        std::snprintf(word, sizeof word, "%08x", bits);
        out += word;
    }
    return out;
}

// Both halves fly this many ticks after the save, a second and a half, and have to use the same
// number for their results to be comparable.
constexpr int kTicksAfterSave = 15;

// The restoring half: loads the file named in the environment, saves it again, flies the missile
// on and prints where it got to.
TEST(LegacyMissileSave, FreshProcessSide)
{
    // The variable is set by the test below when it starts this one in its own process; in an
    // ordinary run it is absent and the test is skipped.
    const char* saves = std::getenv("QV_LEGACY_MISSILE_SAVES");
    if (saves == nullptr)
        GTEST_SKIP() << "run by LegacyMissileSave.AMissileInFlightSavesAgainByteForByteAndFliesOnTheSameInAFreshProcess";
    MissileGame game(saves);
    ASSERT_TRUE(game.services.servicesReady());
    std::string refusal;
    ASSERT_TRUE(SimKit::loadWorld("save:missile.sav", refusal)) << refusal;
    // The second save is made before any tick, since the first was written at the same moment of
    // the game and flying on would change the bytes.
    ASSERT_TRUE(SimKit::saveWorld("save:again.sav"));
    const std::vector<Ent*>& missiles = universe->getAwakeEntsOfType(EntType::Missile);
    ASSERT_EQ(missiles.size(), 1u);
    auto* missile = dynamic_cast<Missile*>(missiles[0]);
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->getState(), Missile::MS_Homing);
    game.world.tick(kTicksAfterSave);
    // The parent looks for this exact text in the output, so its wording and spacing have to stay
    // in step with the strings built there.
    std::printf("MISSILE %s\n", MissileBits(*missile).c_str());
    for (const WeaponFireEvent* watch : universe->getWeaponFireEvents())
        std::printf("WATCH %u %u %s %d\n", watch->m_entFiring.getID(), watch->m_entBeingShot.getID(),
                    watch->m_weaponName.c_str(), watch->m_eventTriggered ? 1 : 0);
}

// The parent saves in mid-flight, flies on and notes where the missile gets to. A new process then
// loads that file, so nothing left in memory can stand in for something the save failed to hold.
TEST(LegacyMissileSave, AMissileInFlightSavesAgainByteForByteAndFliesOnTheSameInAFreshProcess)
{
    QvTest::TempDir dir;
    std::string bits, watches;
    {
        // The game lives in an inner block and is gone before the child starts; the two strings
        // declared outside carry its results to the comparison.
        MissileGame game(dir.Path());
        ASSERT_TRUE(game.services.servicesReady());
        // The target moves and starts over 3000 units away, so the missile is still homing on it
        // at the save and for the ticks after it.
        auto* target = SimKit::file(new SimKit::KitHull(EntType::Salvage, "hull", universe->getPlayer(2)),
                                    vector3(400.0f, 50.0f, 3000.0f), vector3(-20.0f, 0.0f, 10.0f));
        Missile* missile = EntFactory::instance()->createMissile(
            "dart", vector3::zero, matrix3::ident, nullptr, nullptr,
            WeaponTargetInfo(target, vector3::zero, vector3::zero, target->getPosition()), universe->getPlayer(0));
        ASSERT_NE(missile, nullptr);
        SimKit::fileNewborn(missile, vector3::zero);
        missile->SetInitialGoal(vector3::zero);
        // Mid-flight: launched, homing, swaying round its line of sight.
        game.world.tick(12);
        ASSERT_EQ(missile->getState(), Missile::MS_Homing);
        ASSERT_GT(missile->getPosition().length(), 10.0f);
        // The universe's weapon-fire watches go with the game, each with its mark.
        universe->addWeaponFireEvent(new WeaponFireEvent(target->getEntID(), missile->getEntID(), "Lance"));
        // This has to come before the second watch is added: the first is still the only one in
        // the list, so front() is sure to be it.
        universe->getWeaponFireEvents().front()->m_eventTriggered = true;
        universe->addWeaponFireEvent(new WeaponFireEvent(missile->getEntID(), target->getEntID(), "dartGun"));
        // The watches are expected with the later one first, so the order of the list is part of
        // what the loaded game has to restore. The last number is the mark: 0 for the second
        // watch, 1 for the first.
        watches = "WATCH " + std::to_string(missile->getID()) + " " + std::to_string(target->getID()) +
                  " dartGun 0\nWATCH " + std::to_string(target->getID()) + " " + std::to_string(missile->getID()) +
                  " Lance 1\n";
        ASSERT_TRUE(SimKit::saveWorld("save:missile.sav"));
        game.world.tick(kTicksAfterSave);
        bits = MissileBits(*missile);
    }
    // The path /proc/self/exe is the running test program itself on Linux. The first argument
    // takes the place of the program's name, and the filter picks the single test that plays the
    // other half.
    const QvTest::ProcessResult child =
        QvTest::Run("/proc/self/exe", {"prevel_sim_tests", "--gtest_filter=LegacyMissileSave.FreshProcessSide"},
                    {{"QV_LEGACY_MISSILE_SAVES", dir.Path()}}, 60);
    ASSERT_EQ(child.exitCode, 0) << child.output << child.errors;
    // A skipped test also ends with exit code 0, so the line about one passed test is needed to
    // show that the child really ran its half.
    ASSERT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;
    const std::string first = SimKit::fileBytes(dir / "missile.sav");
    // Without this check, two files that could not be read might compare as equal.
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(SimKit::fileBytes(dir / "again.sav") == first) << "the second save differs from the first";
    EXPECT_NE(child.output.find("MISSILE " + bits), std::string::npos) << bits << "\n" << child.output;
    EXPECT_NE(child.output.find(watches), std::string::npos) << watches << "\n" << child.output;
}

TEST(LegacyMissileStatic, AnEmptyDefinitionKeepsTheDefaultsAndAFailingOneIsReportedByName)
{
    SimKit::World world(1);
    LegacyDefinitionKit::ShipDefinitions definitions;
    ASSERT_TRUE(definitions.ready());
    // The path is turned into one the definitions kit can write: everything up to the first colon
    // is cut off and backslashes become slashes, so "x:a\b" gives "a/b". Without a colon find
    // returns npos, adding 1 gives 0, and the whole path stays.
    const auto relative = [](const std::string& name) {
        std::string path = solDefinitionPath(EntType::Missile, name);
        path = path.substr(path.find(':') + 1);
        for (char& c : path)
            c = c == '\\' ? '/' : c;
        return path;
    };
    definitions.file(relative("quiet"), "s = StartMissileConfig()\n");
    // The fault is placed on the second line so that the check on the reported line number has a
    // known answer.
    definitions.file(relative("broken"), "s = StartMissileConfig()\nthis is not lua\n");

    EntStatic* made = MissileStatic::Create("quiet", nullptr);
    auto* quiet = dynamic_cast<MissileStatic*>(made);
    ASSERT_NE(quiet, nullptr);
    struct Value {
        const char* name;
        float value;
        float expected;
    };
    const Value values[] = {
        {"lifeTime", quiet->lifeTime, 1.2f},
        {"detectionDistance", quiet->detectionDistance, 4000.0f},
        {"launchTime", quiet->launchTime, 0.4f},
        {"proximityDetonationDist", quiet->proximityDetonationDist, 0.0f},
        {"clusterDistance", quiet->clusterDistance, 0.0f},
        {"clusterAngle", quiet->clusterAngle, 0.3926991f},
        {"slowdownFactor", quiet->slowdownFactor, 0.5f},
        {"accelerationAngle", quiet->accelerationAngle, 0.0f},
        {"tumbleSpeed", quiet->tumbleSpeed, 0.0f},
        {"trackingSpeedMultiplier", quiet->trackingSpeedMultiplier, 5.0f},
        {"targetAngle", quiet->targetAngle, 0.0f},
        {"spiralsPerSecondMin", quiet->spiralsPerSecondMin, 0.0f},
        {"spiralsPerSecondMax", quiet->spiralsPerSecondMax, 0.0f},
    };
    // The name is printed with a failure, since all values pass through the same comparison.
    for (const Value& v : values)
        EXPECT_FLOAT_EQ(v.value, v.expected) << v.name;
    EXPECT_EQ(quiet->numberSubMunitions, 0u);
    EXPECT_TRUE(quiet->weaponName.empty());
    // Refilling the record keeps it.
    EXPECT_EQ(MissileStatic::Create("quiet", quiet), quiet);
    // The test owns the record that Create made. It is deleted once, as filling it again returned
    // the same pointer.
    delete quiet;

    // The script's own fatal report names the file and line; the missile's trace names the type.
    QvTest::FatalReportsExpected fatal;
    ReportsKept reports;
    // A definition that fails to run gives null, not a record holding the defaults, which sets it
    // apart from an empty one.
    EXPECT_EQ(MissileStatic::Create("broken", nullptr), nullptr);
    EXPECT_TRUE(reports.any("broken.miss"));
    // Either way of writing the position is accepted, so the check depends on the line being named
    // and not on the form of the message.
    EXPECT_TRUE(reports.any(":2:") || reports.any("line 2"));
    EXPECT_TRUE(reports.any("MISSILE ERROR: could not load data for broken"));
}

}  // namespace
