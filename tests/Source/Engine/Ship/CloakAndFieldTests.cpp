// Cloaks, defense fields and magnetic fields over ship definitions the tests write: the usage
// curves tick by tick, the status events, what switches them and what they do to the fire that
// meets them, the speech, the flags the loader raises on odd data, and the fields' fates in a save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/Ent/MagneticField/MagneticField.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "tests/Source/Engine/Ship/WeaponsKit.h"
#include "tests/Support/Sim/CloakFieldFixture.h"
#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/EffectListener.h"
#include "tests/Support/Sim/SimKitGame.h"

namespace {

// Status events of the cloak (29), the field (37) and the speech (40), in order.
class StatusLog : public GameEventSys::Listener {
public:
    // Registration lasts exactly as long as the object, so a StatusLog hears nothing raised before
    // it is built and must not be copied: a copy would unregister on destruction without ever
    // having registered.
    StatusLog() { GameEventSys::Instance()->RegisterClient(this); }
    ~StatusLog() override { GameEventSys::Instance()->UnregisterClient(this); }
    void OnEvent(const GameEventSys::Event& event) override
    {
        // Events of other types match no cast and are dropped, so one listener can serve every
        // test here.
        if (const auto* cloak = dynamic_cast<const GameEvent_CloakingStatusChange*>(&event)) {
            cloak29.push_back(cloak->m_status);
            ships.push_back(cloak->m_ship);
        } else if (const auto* field = dynamic_cast<const GameEvent_DefenseFieldStatusChange*>(&event)) {
            field37.push_back(field->m_status);
            ships.push_back(field->m_ship);
        } else if (const auto* speech = dynamic_cast<const GameEvent_SpecialSpeech*>(&event)) {
            // Speech adds nothing to ships. That list runs parallel to cloak29 only in a test
            // without field events, and to field37 only in one without cloak events.
            speech40.push_back(speech->m_status);
        }
    }
    std::vector<int32_t> cloak29, field37, speech40;
    std::vector<const Ship*> ships;
};

// The cloak record: strength 1, radius, capacity 100, 4 a tick while on, cost 10, 2 a tick back
// while off, margin 20.
std::string CloakLine(float radius)
{
    return "addAbility(s, 'CloakAbility', 1, 1, " + std::to_string(radius) + ", 100, 4, 10, 2, 20)\n";
}

// The field record: not up at start, radius 300, capacity 100, shut-down minimum, 4 a tick up,
// 2 a tick back, activation maximum 40.
std::string FieldLine(float shutDownMinimum)
{
    return "addAbility(s, 'DefenseFieldAbility', 1, 0, 300, 100, " + std::to_string(shutDownMinimum) +
           ", 4, 2, 40, 'fieldfx')\n";
}

// Each test writes its own ship types with Plain, spawns them, drives the managers directly or
// through orders, and then compares usage, fire and the log with figures worked out from the
// record lines above.
class CloakAndFieldTest : public WeaponsKit::World {
protected:
    void SetUp() override
    {
        World::SetUp();
        // Setting one of the field states clears the other, as the game's data says.
        Write("Scripts/MeshAnimation.lua", "inclusive = {}\nexclusive = {\n"
                                           "  'DefenseFieldActivate', 'DefenseFieldDeActivate',\n"
                                           "  'DefenseFieldDeActivate', 'DefenseFieldActivate',\n}\n");
        // A fatal failure in SetUp makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(MadsSystem::Startup());
        Write("Scripts/WeaponFire/Spark/Spark.wf", "bulletfx = 'spark_trail'\n");
        Plain("TARGET", "s.maxhealth = 1000\n");
        Plain("SHOOTER", "s.maxhealth = 1000\n");
    }
    void TearDown() override
    {
        // The reverse of SetUp: the mads system goes down while the world it was started in still
        // stands.
        MadsSystem::Shutdown();
        World::TearDown();
    }
    // A bullet weapon of that penetration (and magnetic-field penetration for "Storm").
    WeaponStatic* Gun(const char* name, float penetration, float stormPenetration = 0.0f)
    {
        // The weapon is entered in a static table by name, so a test that needs several guns must
        // name them differently; a repeated name would replace the earlier entry.
        auto* w = new WeaponStatic(name);
        w->m_fireType = WeaponStatic::Bullet;
        w->m_weaponFireName = "Spark";
        w->m_fireSpeed = 100.0f;
        w->m_range = 1000.0f;
        w->m_lifetime = 20.0f;
        w->m_ballistic = false;
        w->m_lifetimeMult = 1.0f;
        w->m_familyAccuracy.assign(2, 1.0f);
        w->m_penetration = penetration;
        w->m_magneticFieldPenetration["Storm"] = stormPenetration;
        WeaponStatic::m_weaponStatics[name] = w;
        return w;
    }
    Bullet* Shot(Ship* shooter, WeaponStatic* type, Ent* target)
    {
        // The target must not be null, since its position is read here. The fire kind passed below
        // is fixed to Bullet, which is what makes the unchecked cast to Bullet hold; a null result
        // stays null and can be asserted on.
        WeaponTargetInfo info;
        info.reset(target, vector3::zero, vector3::zero, target->getPosition());
        return static_cast<Bullet*>(wfSpawnWeaponFire(shooter, nullptr, nullptr, "", WeaponStatic::Bullet, "Spark",
                                                      shooter->getPosition(), matrix3::ident, type, info, 1.0f));
    }
    static Collision::QV2_Point At(const vector3& point)
    {
        // The braces zero the rest of the contact, so a collision test supplies nothing but the
        // point of impact.
        Collision::QV2_Point contact{};
        contact.Position = point;
        return contact;
    }
    static SquadronList Alone(Ship* ship)
    {
        // Orders act on squadrons rather than ships, so this wraps the squadron the ship belongs
        // to.
        SquadronList list;
        list.push_back(ship->getSquadron());
        return list;
    }
    // As a member it registers before SetUp and unregisters after TearDown, so status changes
    // caused while a test spawns its ships are logged too.
    StatusLog log;
};

// ---- Cloak ----

TEST_F(CloakAndFieldTest, TheCloakUsageClimbsWarnsOnceFailsAtCapacityAndRecovers)
{
    Plain("CLOAKER", CloakLine(0));
    Ship* ship = Spawn("CLOAKER", vector3::zero);
    CloakManager* cloak = ship->getCloakManager();
    ASSERT_NE(cloak, nullptr);
    // With nothing used the room is the whole 100, which gives -4: a negative time means the
    // margin is already met, with that many seconds to spare.
    EXPECT_FLOAT_EQ(cloak->getTimeToActivate(), (20.0f - 100.0f) / 20.0f) << "(margin - room) at 20 a second";
    CloakOrder(0, Alone(ship), true).Execute();
    ASSERT_TRUE(cloak->cloakingActive());
    EXPECT_EQ(cloak->m_usage, 10.0f) << "the activation cost";
    // A fixed answer while the cloak is on. The formula above would give (20 - 90) / 20 = -3.5
    // here.
    EXPECT_EQ(cloak->getTimeToActivate(), -1.0f);
    // 2 a tick on (4 x 0.5): the warning once, in the tick that would take it past 80.
    std::vector<float> usage;
    // The bound of 50 only keeps a cloak that never fails from looping for ever. Usage is recorded
    // after each tick, so the failing tick has an entry as well.
    for (int tick = 0; tick < 50 && cloak->cloakingActive(); ++tick) {
        world.tick();
        usage.push_back(cloak->m_usage);
    }
    // Tick n leaves 10 + 2n, so the 45th tick (index 44) reaches exactly 100 with the cloak still
    // on. The 46th would make 102 and switches it off instead.
    ASSERT_EQ(usage.size(), 46u) << "from 10 to 100 at 2 a tick, failing on the tick it passes capacity";
    EXPECT_EQ(usage[0], 12.0f);
    EXPECT_EQ(usage[44], 100.0f);
    EXPECT_EQ(usage[45], 100.0f) << "held at capacity";
    EXPECT_EQ(log.cloak29, (std::vector<int32_t>{0, 3, 2})) << "on, about to fail, ran out";
    EXPECT_EQ(log.ships, (std::vector<const Ship*>{ship, ship, ship}));
    EXPECT_FALSE(cloak->canActivateCloaking()) << "no margin left";
    EXPECT_FLOAT_EQ(cloak->getTimeToActivate(), 1.0f) << "20 short at 20 a second";
    // The longest wait starts from full usage, which is where the cloak stands now, so both times
    // agree.
    EXPECT_FLOAT_EQ(cloak->getMaxTimeToActivate(), 1.0f);
    // Off: 1 a tick back (2 x 0.5), never below 0.
    world.tick(20);
    // 100 less 20 ticks at 1 leaves a room of exactly 20. The margin is inclusive: a room equal to
    // it is enough to switch on.
    EXPECT_EQ(cloak->m_usage, 80.0f);
    EXPECT_TRUE(cloak->canActivateCloaking());
    // A hundred ticks would take 80 down to -20, so this reaches the floor at 0.
    world.tick(100);
    EXPECT_EQ(cloak->m_usage, 0.0f);
    EXPECT_EQ(cloak->getCloakingUsage(), 0.0f);
}

// The same run is made twice, once with a plain type and once with a modified one, so the two can
// be compared as well as checked against the formula.
TEST_F(CloakAndFieldTest, ACloakingTimeMultiplierDrainsFasterAndRecoversSlower)
{
    // Five ticks on from the activation cost, then five off: 4 x m x 0.5 a tick up, 2 / m x 0.5
    // down, m the ship's CLOAKINGTIME multiplier (a modifier of 2 on one of them).
    float on[2] = {};
    float off[2] = {};
    float multiplier[2] = {};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Each pass needs its own ship type, because the modifier below is added to the type and
        // would reach every ship that shares it.
        const std::string name = "CLOAK" + std::to_string(i);
        Plain(name, CloakLine(0));
        Ship* ship = Spawn(name.c_str(), vector3(1000.0f * i, 0, 0));
        if (i == 1) {
            auto* type = const_cast<ShipStatic*>(ship->getShipStatic());
            type->modifierApplier.addEffect(new ModifierMultiplier(CLOAKINGTIME, THISSHIPONLY, AR_NONE, 2.0f, 2.0f, 0.0f));
        }
        // The ship's modifiers are searched again on its refresh ticks (every 10): off meanwhile.
        world.tick(10);
        // The multiplier is read back instead of being taken as 2, and the expected figures follow
        // from it. At 1 the usage goes 10, 20, 15; at 2 it would go 10, 30, 27.5.
        multiplier[i] = ship->getMultiplier(CLOAKINGTIME);
        ship->getCloakManager()->activateCloaking();
        world.tick(5);
        on[i] = ship->getCloakManager()->m_usage;
        ship->getCloakManager()->shutDownCloaking();
        world.tick(5);
        off[i] = ship->getCloakManager()->m_usage;
        EXPECT_FLOAT_EQ(on[i], 10.0f + 5 * 4.0f * multiplier[i] * 0.5f);
        EXPECT_FLOAT_EQ(off[i], on[i] - 5 * 2.0f / multiplier[i] * 0.5f);
    }
    EXPECT_EQ(multiplier[0], 1.0f);
    EXPECT_GT(multiplier[1], 1.0f);
    EXPECT_GT(on[1], on[0]) << "drains faster";
    // The amounts given back are compared, not the usage left: 5 for the plain ship against 2.5 at
    // a multiplier of 2.
    EXPECT_LT(on[1] - off[1], on[0] - off[0]) << "recovers more slowly";
}

TEST_F(CloakAndFieldTest, AnOrderOffSaysSoAndLosingTheAbilityDecloaksAtOnce)
{
    Plain("CLOAKER", CloakLine(0));
    Ship* ship = Spawn("CLOAKER", vector3::zero);
    CloakManager* cloak = ship->getCloakManager();
    CloakOrder(0, Alone(ship), true).Execute();
    world.tick();
    CloakOrder(0, Alone(ship), false).Execute();
    EXPECT_FALSE(cloak->cloakingActive());
    // The repeated order must leave no second status 1 in the log.
    CloakOrder(0, Alone(ship), false).Execute();
    EXPECT_EQ(log.cloak29, (std::vector<int32_t>{0, 1})) << "a cloak that is off is not switched off again";
    // Back on once the margin allows, then the ability is taken for a tick.
    world.tick(30);
    // Usage was 12 when the cloak went off, and 30 ticks at 1 a tick bring it to 0, so this
    // activation cannot be refused for want of margin.
    cloak->activateCloaking();
    ASSERT_TRUE(cloak->cloakingActive());
    auto* type = const_cast<ShipStatic*>(ship->getShipStatic());
    type->modifierApplier.addEffect(new ModifierAbility(AB_Cloak, THISSHIPONLY, 0.0f, false));
    // Within the modifiers' refresh period the ability goes, and the cloak with it in that tick.
    for (int tick = 0; tick < 12 && ship->isAbilityAble(AB_Cloak); ++tick) {
        EXPECT_TRUE(cloak->cloakingActive());
        world.tick();
    }
    ASSERT_FALSE(ship->isAbilityAble(AB_Cloak));
    EXPECT_FALSE(cloak->cloakingActive());
    // Losing the ability reports the same status 1 as an order to switch off; it has no code of
    // its own.
    EXPECT_EQ(log.cloak29, (std::vector<int32_t>{0, 1, 0, 1}));
}

TEST_F(CloakAndFieldTest, ARadiusCloaksOwnAndAlliedShipsAroundButNotEnemies)
{
    Plain("GENERATOR", CloakLine(500));
    Ship* generator = Spawn("GENERATOR", vector3::zero, 0);
    Ship* near = Spawn("TARGET", vector3(200, 0, 0), 0);
    Ship* far = Spawn("TARGET", vector3(2000, 0, 0), 0);
    Ship* enemy = Spawn("TARGET", vector3(0, 200, 0), 2);
    // The effect is applied by hand without ticking, so visibility can be read directly before and
    // after the cloak comes on.
    generator->getCloakManager()->applyCloakEffect();
    EXPECT_FALSE(generator->getVisibility().isCloaked()) << "nothing while the cloak is off";
    generator->getCloakManager()->activateCloaking();
    generator->getCloakManager()->applyCloakEffect();
    EXPECT_TRUE(generator->getVisibility().isCloaked());
    EXPECT_TRUE(near->getVisibility().isCloaked());
    EXPECT_FALSE(far->getVisibility().isCloaked());
    // The enemy stands 200 away, as near as the cloaked friend and well within the radius of 500,
    // so it is its side and not its distance that leaves it uncloaked.
    EXPECT_FALSE(enemy->getVisibility().isCloaked());
    EXPECT_TRUE(near->getVisibility().isCloakDetected(0)) << "the cloaking player sees through its own cloak";
    EXPECT_FALSE(near->getVisibility().isCloakDetected(2));
}

// ---- Defense field ----

TEST_F(CloakAndFieldTest, AFieldRaisesOnlyBelowItsMaximumFollowsItsShipAndCollapsesAtCapacity)
{
    Plain("FIELDER", FieldLine(50));
    Ship* ship = Spawn("FIELDER", vector3::zero);
    DefenseFieldManager* manager = ship->getDefenseFieldManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getField(), nullptr) << "not up at start";
    // Usage is set by hand to just above and then exactly at the maximum of 40, which shows that
    // the limit itself still allows the field. The refusal leaves no event: the log at the end
    // holds a single 0.
    manager->m_usage = 41.0f;
    DefenseFieldOrder(0, Alone(ship), true).Execute();
    EXPECT_FALSE(manager->fieldActive()) << "refused above the activation maximum";
    manager->m_usage = 40.0f;
    DefenseFieldOrder(0, Alone(ship), true).Execute();
    ASSERT_TRUE(manager->fieldActive());
    DefenseField* field = manager->getField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->m_playerIndex, 0);
    EXPECT_EQ(field->getOwner().getEntPtr(), ship);
    // Lowered by order before the shut-down minimum: it stays up.
    DefenseFieldOrder(0, Alone(ship), false).Execute();
    // Usage is 40 and the minimum 50, so an ordinary order is ignored, and no status 1 reaches the
    // log either.
    EXPECT_TRUE(manager->fieldActive());
    // It follows the ship every tick.
    ship->setTransform(vector3(500, 0, 0), matrix3::ident);
    world.tick();
    EXPECT_EQ(field->getBoundingSphere().Center, ship->getPosition());
    EXPECT_EQ(field->getBoundingSphere().Radius, 300.0f);
    // 2 a tick: the warning in the tick that would take it past 80, the collapse past 100.
    for (int tick = 0; tick < 40 && manager->fieldActive(); ++tick)
        world.tick();
    // One tick above took usage from 40 to 42. Another 29 reach 100 and the 30th would pass it,
    // well inside the 40 ticks the loop allows.
    EXPECT_FALSE(manager->fieldActive());
    EXPECT_EQ(manager->m_usage, 100.0f);
    EXPECT_EQ(manager->getField(), nullptr);
    EXPECT_TRUE(field->isDead()) << "the field object went with it";
    EXPECT_EQ(log.field37, (std::vector<int32_t>{0, 3, 2}));
    // This is not the raw usage: it reads 0 while m_usage is 100. Take care not to swap the two.
    EXPECT_FLOAT_EQ(manager->getCurrentUsage(), 0.0f);
    // The time counts down to an empty gauge, 5 seconds, and not to the activation maximum of 40,
    // which would take only 3.
    EXPECT_FLOAT_EQ(manager->getTimeToActivate(), 100.0f / 20.0f) << "back to 0 at 20 a second";
    EXPECT_FLOAT_EQ(manager->getMaxTimeToActivate(), 100.0f / 20.0f);
}

TEST_F(CloakAndFieldTest, AShutDownMinimumAboveCapacityKeepsTheFieldUpAtCapacity)
{
    Plain("STUCK", FieldLine(150));
    Ship* ship = Spawn("STUCK", vector3::zero);
    EXPECT_TRUE(diagnostics.contains("shut-down minimum")) << "flagged where the data is read";
    DefenseFieldManager* manager = ship->getDefenseFieldManager();
    manager->activateField();
    // At 2 a tick, 50 ticks fill the gauge and the other 30 press against the limit. Usage is held
    // at 100, can never reach a minimum of 150, and so the collapse never comes.
    world.tick(80);
    EXPECT_TRUE(manager->fieldActive());
    EXPECT_EQ(manager->m_usage, 100.0f);
    // The argument true overrides the minimum; an ordinary order to lower the field respects it.
    manager->shutDownField(true);
    EXPECT_FALSE(manager->fieldActive()) << "forced down";
}

TEST_F(CloakAndFieldTest, ALostAbilityLowersTheFieldOnlyOnceTheMinimumIsReached)
{
    Plain("FIELDER", FieldLine(20));
    Ship* ship = Spawn("FIELDER", vector3::zero);
    DefenseFieldManager* manager = ship->getDefenseFieldManager();
    manager->activateField();
    auto* type = const_cast<ShipStatic*>(ship->getShipStatic());
    type->modifierApplier.addEffect(new ModifierAbility(AB_DefenseField, THISSHIPONLY, 0.0f, false));
    // From 0 at 2 a tick: still up below 20, down on the tick that starts at 20.
    std::vector<bool> up;
    for (int tick = 0; tick < 12; ++tick) {
        world.tick();
        up.push_back(manager->fieldActive());
    }
    // Usage is 2n after tick n, so the tenth tick ends at 20 with the field still up. The eleventh
    // begins there and lowers it, hence ten times true.
    const std::vector<bool> expected = {true, true, true, true, true, true, true, true, true, true, false, false};
    EXPECT_EQ(up, expected);
    EXPECT_EQ(log.field37, (std::vector<int32_t>{0, 1}));
}

TEST_F(CloakAndFieldTest, AFieldUpAtStartDiesWithItsShip)
{
    Plain("RAISED", "addAbility(s, 'DefenseFieldAbility', 1, 1, 300, 100, 50, 1, 1, 40, '')\n");
    Ship* ship = Spawn("RAISED", vector3::zero);
    DefenseField* field = ship->getDefenseFieldManager()->getField();
    ASSERT_NE(field, nullptr) << "raised with the manager";
    const uint32_t id = field->getID();
    ship->kill();
    world.tick(3);
    // The field is looked up again by its number, because the old pointer may no longer be valid
    // after these ticks. Either outcome passes: already removed, or dead and awaiting removal.
    Ent* left = EntID(id).getEntPtr();
    EXPECT_TRUE(left == nullptr || left->isDead());
}

TEST_F(CloakAndFieldTest, AFieldWhoseOwnerIsGoneOrHoldsAnotherMakesItselfDead)
{
    Plain("FIELDER", FieldLine(20));
    Ship* ship = Spawn("FIELDER", vector3::zero);
    // This field names the ship as its owner, but the ship's manager never learns of it, so the
    // manager's own field is a different object.
    DefenseField* stray = EntFactory::instance()->createDefenseField(vector3::zero, 100.0f, ship->getEntID());
    DefenseField* orphan = EntFactory::instance()->createDefenseField(vector3::zero, 100.0f, EntID());
    ship->getDefenseFieldManager()->activateField();
    DefenseField* held = ship->getDefenseFieldManager()->getField();
    // Updating the fields by hand runs just their own check of the owner, with no ship or manager
    // tick that might act on them first.
    for (DefenseField* field : {stray, orphan, held})
        field->update(0.05f);
    EXPECT_TRUE(stray->isDead()) << "its ship's manager holds another";
    EXPECT_TRUE(orphan->isDead()) << "no ship";
    EXPECT_FALSE(held->isDead());
}

TEST_F(CloakAndFieldTest, CloakAndFieldShareTheirStateAndATypeWithBothIsFlagged)
{
    Plain("BOTH", CloakLine(0) + FieldLine(20));
    Ship* ship = Spawn("BOTH", vector3::zero);
    EXPECT_TRUE(diagnostics.contains("both a cloak and a defense field"));
    ship->getDefenseFieldManager()->activateField();
    // Nobody switched the cloak on. The two managers share one state, so a change to either side's
    // handling of it affects the other.
    EXPECT_TRUE(ship->getCloakManager()->cloakingActive()) << "the field shows as the cloak";
}

TEST_F(CloakAndFieldTest, TheShieldAbilityGivesItsModifiersWhileTheFieldIsUp)
{
    Plain("SHIELDER", FieldLine(20) + "addAbility(s, 'DefenseFieldShieldAbility', 1, 1000, 0.5)\n");
    Ship* ship = Spawn("SHIELDER", vector3::zero);
    Ship* own = Spawn("TARGET", vector3(500, 0, 0), 0);
    const ShipStatic* type = ship->getShipStatic();
    ASSERT_NE(type->defenseFieldShieldData, nullptr);
    EXPECT_EQ(type->defenseFieldShieldData->size(), 1u) << "the nebula factor left out makes no modifier";
    // A tick with the field down comes first, to show that the ability alone changes nothing.
    world.tick();
    EXPECT_EQ(own->getMultiplier(DUSTCLOUDSENSITIVITY), 1.0f);
    ship->getDefenseFieldManager()->activateField();
    world.tick();
    EXPECT_EQ(own->getMultiplier(DUSTCLOUDSENSITIVITY), 0.5f);
    // The ship that carries the field gets the modifier too, not just its neighbours.
    EXPECT_EQ(ship->getMultiplier(DUSTCLOUDSENSITIVITY), 0.5f);
}

// ---- What the fields do to fire ----

TEST_F(CloakAndFieldTest, PenetrationThirtyPassesAboutThirtyPercentOnceAndForAll)
{
    Plain("FIELDER", FieldLine(20));
    Ship* owner = Spawn("FIELDER", vector3(0, 0, 3000), 2);
    Ship* shooter = Spawn("SHOOTER", vector3::zero, 0);
    owner->getDefenseFieldManager()->activateField();
    DefenseField* field = owner->getDefenseFieldManager()->getField();
    WeaponStatic* gun = Gun("Pierce30", 30.0f);
    int passed = 0;
    std::vector<Bullet*> shots;
    for (int i = 0; i < 400; ++i) {
        Bullet* bullet = Shot(shooter, gun, owner);
        ASSERT_NE(bullet, nullptr);
        // The collision is called directly, without flying the bullet. The point is where the shot
        // would enter: the centre at 3000 less the radius of 300.
        const bool stopped = field->doCollision(bullet, At(vector3(0, 0, 2700)));
        EXPECT_EQ(stopped, bullet->isDead()) << "a stopped bullet ends";
        EXPECT_EQ(stopped, field->hasBlocked(bullet));
        // The field notes each bullet in exactly one of two lists, blocked or ignored. Later
        // contacts are answered from them.
        EXPECT_EQ(!stopped, field->hasIgnored(bullet));
        passed += stopped ? 0 : 1;
        // Only the bullets that passed are kept for the second round; the stopped ones are dead.
        if (!stopped)
            shots.push_back(bullet);
    }
    // 30 percent of 400 is 120, with a standard deviation of about 9, so the bounds lie some two
    // deviations away. An extra roll taken earlier from the same stream can shift the count.
    EXPECT_GT(passed, 100);
    EXPECT_LT(passed, 140);
    // The same bullets again: the same fate, and nothing rolled.
    uint32_t before[5], after[5];
    // The five values are the state of the random stream. If they are equal before and after,
    // nothing was drawn from it, which a check of the results alone could not show.
    randomStreams->stream(7).parametersGet(&before[0], &before[1], &before[2], &before[3], &before[4]);
    for (Bullet* bullet : shots)
        EXPECT_FALSE(field->doCollision(bullet, At(vector3(0, 0, 2700))));
    randomStreams->stream(7).parametersGet(&after[0], &after[1], &after[2], &after[3], &after[4]);
    EXPECT_EQ(std::vector<uint32_t>(before, before + 5), std::vector<uint32_t>(after, after + 5));
}

TEST_F(CloakAndFieldTest, AlliedFirePassesUnrolledAndAStoppedBeamIsOnlyReported)
{
    Plain("FIELDER", FieldLine(20));
    Ship* owner = Spawn("FIELDER", vector3(0, 0, 3000), 0);
    Ship* ally = Spawn("SHOOTER", vector3::zero, 0);
    owner->getDefenseFieldManager()->activateField();
    DefenseField* field = owner->getDefenseFieldManager()->getField();
    uint32_t before[5], after[5];
    randomStreams->stream(7).parametersGet(&before[0], &before[1], &before[2], &before[3], &before[4]);
    // With no penetration at all, the shot would be stopped if the field treated it as hostile, so
    // its passing is owed to the shared side.
    Bullet* own = Shot(ally, Gun("Blunt", 0.0f), owner);
    EXPECT_FALSE(field->doCollision(own, At(vector3(0, 0, 2700))));
    EXPECT_TRUE(field->hasIgnored(own));
    randomStreams->stream(7).parametersGet(&after[0], &after[1], &after[2], &after[3], &after[4]);
    EXPECT_EQ(std::vector<uint32_t>(before, before + 5), std::vector<uint32_t>(after, after + 5));
    // An enemy beam without penetration is stopped but lives on.
    Ship* enemy = Spawn("SHOOTER", vector3(100, 0, 0), 2);
    WeaponStatic* beamGun = Gun("Ray", 0.0f);
    // Gun makes bullet weapons, so the kind is changed before the beam is spawned to agree with
    // the InstantHit passed below.
    beamGun->m_fireType = WeaponStatic::InstantHit;
    WeaponTargetInfo info;
    info.reset(owner, vector3::zero, vector3::zero, owner->getPosition());
    auto* beam = static_cast<InstantHit*>(wfSpawnWeaponFire(enemy, nullptr, nullptr, "", WeaponStatic::InstantHit,
                                                            "Spark", enemy->getPosition(), matrix3::ident, beamGun,
                                                            info, 1.0f));
    ASSERT_NE(beam, nullptr);
    SimKit::EffectListener effects;
    EXPECT_TRUE(field->doCollision(beam, At(vector3(0, 0, 2700))));
    // A stopped bullet dies at the field, but a beam does not: the caller learns of the stop from
    // the return value.
    EXPECT_FALSE(beam->isDead());
    EXPECT_TRUE(effects.fieldHitsFaceAwayFrom({field}));
}

TEST_F(CloakAndFieldTest, MagneticChancesAreTheFieldShareLessTheWeaponsPenetration)
{
    struct Row {
        float bulletShare;
        float stormPenetration;
        int lowest, highest;  // of 400 let through
    };
    // The bounds fit share x (1 - penetration / 100). A share of 60 with penetration 50 lets
    // through 30 percent, about 120 of 400; with penetration 100, none. Plain subtraction would
    // give 10 percent, about 40, in the middle row.
    const Row rows[] = {{100.0f, 0.0f, 400, 400}, {60.0f, 50.0f, 100, 140}, {60.0f, 100.0f, 0, 0}};
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(index);
        const std::string name = "MAGNET" + std::to_string(index);
        Plain(name, "addMagneticField(s, 'Storm', 400, 100, 'mfx', " + std::to_string(row.bulletShare) +
                        ", 'bfx', 100, 'ifx', 'field')\n");
        // The rows stay in one world, so each pair stands 5000 from the last to keep its fire and
        // field apart from the others.
        Ship* owner = Spawn(name.c_str(), vector3(5000.0f * index, 0, 3000), 2);
        Ship* shooter = Spawn("SHOOTER", vector3(5000.0f * index, 0, 0), 0);
        world.tick();
        auto* field = dynamic_cast<MagneticField*>(owner->getMagneticField().getEntPtr());
        ASSERT_NE(field, nullptr);
        // The ordinary penetration is 100 in every row, yet the last row lets nothing through:
        // only the value stored under the field's own name counts here.
        WeaponStatic* gun = Gun(("Storm" + std::to_string(index)).c_str(), 100.0f, row.stormPenetration);
        int passed = 0;
        for (int i = 0; i < 400; ++i) {
            Bullet* bullet = Shot(shooter, gun, owner);
            passed += field->doCollision(bullet, At(owner->getPosition())) ? 0 : 1;
        }
        // The bounds are inclusive so that the first and last rows can demand an exact count, 400
        // and 0.
        EXPECT_GE(passed, row.lowest);
        EXPECT_LE(passed, row.highest);
        ++index;
    }
}

TEST_F(CloakAndFieldTest, AMagneticFieldWithoutItsShipStopsNothingUntilItsUpdate)
{
    Ship* shooter = Spawn("SHOOTER", vector3::zero, 0);
    Ship* target = Spawn("TARGET", vector3(0, 0, 1000), 2);
    // An empty owner leaves the field without static data, and doCollision has to cope with that
    // until the next update removes the field.
    auto* field = new MagneticField(EntID());
    universe->addAwakeEnt(field);
    // The field is put on the target's side, against the shooter, so the bullet is not let through
    // for being friendly.
    field->m_playerIndex = 2;
    field->Set(vector3(0, 0, 1000), 200.0f);
    EXPECT_EQ(field->getStatic(), nullptr);
    Bullet* bullet = Shot(shooter, Gun("Blunt", 0.0f), target);
    EXPECT_FALSE(field->doCollision(bullet, At(vector3(0, 0, 800))));
    EXPECT_FALSE(bullet->isDead());
    field->update(0.05f);
    EXPECT_TRUE(field->isDead());
}

TEST_F(CloakAndFieldTest, SpeechComesOnFramesWhereTheShootersNumberAndTheFrameMakeATen)
{
    Plain("FIELDER", FieldLine(20));
    Ship* owner = Spawn("FIELDER", vector3(0, 0, 3000), 2);
    Ship* shooter = Spawn("SHOOTER", vector3::zero, 0);
    owner->getDefenseFieldManager()->activateField();
    DefenseField* field = owner->getDefenseFieldManager()->getField();
    const uint32_t number = shooter->getEntID().getNumberPartOfID();
    std::vector<uint32_t> spoken;
    for (uint32_t frame = 100; frame < 120; ++frame) {
        // The frame counter is set directly, since the speech depends on nothing else that ticking
        // would change. Twenty frames in a row hold exactly two matches, whatever the shooter's
        // number.
        universe->m_frameCount = frame;
        const size_t before = log.speech40.size();
        field->callDefenseSpeech(shooter);
        field->callDefenseSpeech(owner);
        field->callDefenseSpeech(nullptr);
        if (log.speech40.size() > before)
            spoken.push_back(frame);
    }
    // The first frame from 100 on where number + frame divides by ten. For number 7 it is 100 +
    // (10 - 7) = 103; for one ending in 0 the outer remainder turns 10 into 0, leaving frame 100
    // itself.
    const uint32_t first = 100 + (10 - (number + 100) % 10) % 10;
    EXPECT_EQ(spoken, (std::vector<uint32_t>{first, first + 10})) << "the owner's own ship never speaks";
    EXPECT_EQ(log.speech40, (std::vector<int32_t>{DefenseField::kSpeechDefenseField, DefenseField::kSpeechDefenseField}));
}

}  // namespace

namespace {

// The cloak-and-field fixture saved with the cloaks on, the field up and fire in flight: loaded in
// a new game it saves the same bytes, and plays on to the same digests.
TEST(CloakAndFieldSave, ASaveWithCloaksOnAndFieldsUpLoadsAndSavesAgainTheSame)
{
    // The save and the digests are all that outlives the block below. The first game must be gone
    // before the second one starts.
    std::string saved;
    std::vector<uint64_t> digests;
    {
        SimKit::CloakFieldFixture fixture;
        ASSERT_TRUE(fixture.started());
        for (int tick = 0; tick <= 120; ++tick)
            fixture.step(tick);
        const Ship* fielder = SimKit::namedShip("RF").getShipPtr();
        ASSERT_NE(fielder, nullptr);
        ASSERT_NE(fielder->getDefenseFieldManager()->getField(), nullptr) << "saved with the field up";
        ASSERT_TRUE(SimKit::namedShip("RC0").getShipPtr()->getCloakManager()->cloakingActive());
        // Saved between ticks 120 and 121. The original then plays 20 more ticks, and its digests
        // are the reference for the loaded game.
        saved = SimKit::saveRunningGame(SaveType_Full);
        ASSERT_FALSE(saved.empty());
        for (int tick = 121; tick <= 140; ++tick)
            digests.push_back(fixture.step(tick));
    }
    SimKit::CloakFieldFixture loaded(SimKit::FixturePerturbation(), saved);
    ASSERT_TRUE(loaded.started());
    // This must come before any step, which would change the state. Comparing inside EXPECT_TRUE
    // keeps a failure from printing both saves in full.
    EXPECT_TRUE(SimKit::saveRunningGame(SaveType_Full) == saved) << "saved again, the same bytes";
    const Ship* fielder = SimKit::namedShip("RF").getShipPtr();
    ASSERT_NE(fielder, nullptr);
    const DefenseField* field = fielder->getDefenseFieldManager()->getField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getOwner().getEntPtr(), fielder);
    EXPECT_EQ(field->m_playerIndex, 0);
    EXPECT_EQ(field->getBoundingSphere().Radius, 250.0f);
    // The remembered fates have to survive the load. A bullet still inside the field would
    // otherwise be rolled for again, and the digests would drift apart.
    EXPECT_GT(field->blockedCount() + field->ignoredCount(), 0u) << "fire in flight remembered";
    auto* magnet = dynamic_cast<MagneticField*>(SimKit::namedShip("BM").getShipPtr()->getMagneticField().getEntPtr());
    EXPECT_NE(magnet, nullptr) << "back as a magnetic field";
    std::vector<uint64_t> after;
    // The tick numbers carry on from the save, 121 to 140, because step is given the number and
    // the digests are compared one by one.
    for (int tick = 121; tick <= 140; ++tick)
        after.push_back(loaded.step(tick));
    EXPECT_EQ(after, digests);
}

}  // namespace
