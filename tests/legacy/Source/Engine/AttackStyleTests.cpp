// The legacy attack styles: their scripts (every message of a script that cannot be had, the
// enumerations the scripts see, the defaults kept), the weighted draw of an action on stream 8,
// the lists a formation's situation picks, and each style's state table over the program's
// Lancers on the kit's world: delayed state requests, the chase, the circle strafe's start, the
// face target's checks, the attack run's break and the move requests a style refuses; a fatal
// report of an unknown state or action ends the style.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FormationCommands/AttackRunAttackStyle.h"
#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/FormationCommands/CircleStrafeAttackStyle.h"
#include "Source/Engine/FormationCommands/FaceTargetAttackStyle.h"
#include "Source/Engine/FormationCommands/FlyRoundAttackStyle.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/FormationCommands/MoveToTargetAndShootAttackStyle.h"
#include "Source/Engine/FormationCommands/SmallAttackStyles.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_attack_styles {
namespace {

constexpr float kStep = 0.1f;

// ---- The scripts --------------------------------------------------------------------------

// A data folder of the test's own holding the attack scripts it writes.
class LegacyAttackStyleScripts : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        // The folder exists before it becomes the data folder.
        Write("Empty", "");
        ASSERT_TRUE(FilePath::AddAlias("data", "attack data", 100,
                                       FilePathHD::Create(LegacyDataServices::Windows(m_dir / "data").c_str(), SM_Read)));
    }
    void Write(const std::string& name, const std::string& text)
    {
        QvTest::WriteFile(m_dir / ("data/scripts/attack/" + name + ".lua"), text);
    }
    int ReportsOf(const std::string& text) const
    {
        int count = 0;
        for (const FileIOTest::Report& report : FileIOTest::Reports())
            count += !report.pieces.empty() && report.pieces[0].find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    QvTest::TempDir m_dir;
};

// Every way a script fails gives its message naming the file; the tables keep what they had.
TEST_F(LegacyAttackStyleScripts, EachBrokenScriptIsReportedNamingItsFileAndTheTablesKeepWhatTheyHad)
{
    Write("Syntax", "AttackStyleName = = 3\n");
    Write("NoName", "Data = { }\n");
    Write("BadName", "AttackStyleName = 9\nData = { }\n");
    Write("NoData", "AttackStyleName = DogFight\n");
    const struct {
        const char* script;
        int32_t type;
        bool fatal;
        const char* message;
    } cases[] = {
        {"Missing", 8, true, "Unable to load attack style script data:scripts\\attack\\Missing.lua, the file does not exist"},
        {"Syntax", 8, false,
         "Unable to load attack style script data:scripts\\attack\\Syntax.lua, there were errors in the file, see the "
         "qv2.log for details"},
        {"NoName", 8, false, "Unable to load attack style script \"data:scripts\\attack\\NoName.lua\", bad attack style type \"8\""},
        {"BadName", 8, false, "Unable to load attack style script \"data:scripts\\attack\\BadName.lua\", bad attack style type \"9\""},
        {"NoData", AttackStyle::DogFight, false,
         "No data found in attack style file \"data:scripts\\attack\\NoData.lua\" for attack style \"DogFight\", using default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        FileIOTest::Reports().clear();
        std::optional<QvTest::FatalReportsExpected> fatal;
        if (c.fatal)
            fatal.emplace();
        AttackStyleTables tables(3);
        EXPECT_EQ(tables.load(c.script, -1), c.type);
        EXPECT_EQ(ReportsOf(c.message), 1) << AllReports();
        EXPECT_EQ(FatalCount(), c.fatal ? 1 : 0);
        EXPECT_TRUE(tables.m_owned.empty());
        for (int32_t family = 0; family < 3; ++family)
            EXPECT_EQ(tables.tuningFor(family), nullptr);
    }
}

// The enumerations are globals of every script; keys the script leaves out keep their defaults;
// a family index stores the record for that family only, a negative one for every family.
TEST_F(LegacyAttackStyleScripts, ScriptsSeeTheEnumerationsAndKeysLeftOutKeepTheirDefaults)
{
    Write("Face", R"(
AttackStyleName = FaceTarget
Data = {
    tooSlowSpeed = 7,
    facingAngle = 90,
    flyToTargetBecauseItsMovingAwayDelay = 0.25,
    howToBreakFormation = BreakImmediately,
    RandomActions = { { Type = MoveRoundTarget, Weighting = 2, minParam = 0.5, maxParam = 1.5 } },
    FiringActions = { { Type = PickNewTarget, Weighting = 1 }, { Type = InterpolateTarget, Weighting = 4 } },
}
)");
    Write("Run", "AttackStyleName = AttackRun\nData = { coordSysToUse = Attacker, verticalFlip = 0 }\n");
    AttackStyleTables tables(3);
    ASSERT_EQ(tables.load("Face", 1), AttackStyle::FaceTarget) << AllReports();
    EXPECT_EQ(tables.tuningFor(0), nullptr);
    EXPECT_EQ(tables.tuningFor(2), nullptr);
    const auto* face = dynamic_cast<const FaceTargetStatic*>(tables.tuningFor(1));
    ASSERT_NE(face, nullptr);
    EXPECT_FLOAT_EQ(face->tooSlowSpeed, 7.0f);
    EXPECT_NEAR(face->facingAngle, 1.5707963f, 1e-6f);
    EXPECT_FLOAT_EQ(face->delays[3], 0.25f);
    EXPECT_FLOAT_EQ(face->delays[5], 0.0f);
    EXPECT_EQ(face->howToBreakFormation, AttackStyle::BreakImmediately);
    // Left out: the defaults.
    EXPECT_FLOAT_EQ(face->inRangeFactor, 0.9f);
    EXPECT_FLOAT_EQ(face->slideDistanceMultiplier, 2.0f);
    EXPECT_NEAR(face->angleFromUp, std::cos(70.0f * 3.14159265f / 180.0f), 1e-6f);
    EXPECT_FLOAT_EQ(face->moveAttackMaxDistanceMultiplier, 1.2f);
    ASSERT_EQ(face->randomActions.size(), 1u);
    EXPECT_EQ(face->randomActions[0].type, AttackAction::MoveRoundTarget);
    EXPECT_EQ(face->randomActions[0].weighting, 2);
    EXPECT_FLOAT_EQ(face->randomActions[0].maxParam, 1.5f);
    ASSERT_EQ(face->firingActions.size(), 2u);
    EXPECT_EQ(face->firingActions[1].type, AttackAction::InterpolateTarget);
    EXPECT_TRUE(face->beingAttackedActions.empty());

    ASSERT_EQ(tables.load("Run", -1), AttackStyle::AttackRun);
    for (int32_t family = 0; family < 3; ++family) {
        const auto* run = dynamic_cast<const AttackRunStatic*>(tables.tuningFor(family));
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->coordSysToUse, AttackRunStatic::Attacker);
        EXPECT_FALSE(run->verticalFlip);
        EXPECT_TRUE(run->horizontalFlip);
        EXPECT_FLOAT_EQ(run->maxBreakDistance, 0.7f);
        EXPECT_FLOAT_EQ(run->safeDistanceFromTargetToDoActions, 1400.0f);
    }
    EXPECT_EQ(tables.m_owned.size(), 2u);
    EXPECT_EQ(FatalCount(), 0);
}

// An action without a known type or a weighting is skipped with its trace; a weighting below 0
// reads as 0, traced naming the script.
TEST_F(LegacyAttackStyleScripts, ActionsThatCannotBeReadAreSkippedAndANegativeWeightReadsAsZero)
{
    Write("Actions", R"(
AttackStyleName = DogFight
Data = {
    RandomActions = {
        { Weighting = 3 },
        { Type = 5, Weighting = 3 },
        { Type = PickNewTarget },
        { Type = NoAction, Weighting = -4 },
        { Type = PickNewTarget, Weighting = 2 },
    },
}
)");
    AttackStyleTables tables(1);
    ASSERT_EQ(tables.load("Actions", 0), AttackStyle::DogFight);
    const AttackStyleStatic* record = tables.tuningFor(0);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->randomActions.size(), 2u);
    EXPECT_EQ(record->randomActions[0].type, AttackAction::NoAction);
    EXPECT_EQ(record->randomActions[0].weighting, 0);
    EXPECT_EQ(record->randomActions[1].weighting, 2);
    EXPECT_EQ(ReportsOf("Could not find a type for an AttackStyle action"), 2) << AllReports();
    EXPECT_EQ(ReportsOf("Could not read the weighting for AttackStyle action PickNewTarget"), 1);
    EXPECT_EQ(ReportsOf("A weighting of -4 for AttackStyle action NoAction in \"data:scripts\\attack\\Actions.lua\" reads as 0"),
              1);
    EXPECT_EQ(FatalCount(), 0);
}

TEST(LegacyAttackStyleNames, EachTypeHasItsNameAndTheRecordOfItsClass)
{
    const char* const names[8] = {"JustShoot", "MoveToTargetAndShoot", "DogFight", "CircleStrafe",
                                  "FlyRound",  "FaceTarget",           "Kamikaze", "AttackRun"};
    for (int32_t type = 0; type < 8; ++type) {
        EXPECT_STREQ(AttackStyle::getStringForAttackStyle(type), names[type]);
        std::unique_ptr<AttackStyleStatic> record(AttackStyleStatic::createStatic(type));
        EXPECT_NE(record, nullptr) << type;
    }
    EXPECT_STREQ(AttackStyle::getStringForAttackStyle(8), "");
    EXPECT_STREQ(AttackStyle::getStringForAttackStyle(-1), "");
    EXPECT_EQ(AttackStyleStatic::createStatic(8), nullptr);
    EXPECT_NE(dynamic_cast<FlyRoundStatic*>(std::unique_ptr<AttackStyleStatic>(AttackStyleStatic::createStatic(4)).get()),
              nullptr);
}

// ---- The styles on the kit's world ----------------------------------------------------------

// A squadron command that holds the squadron's place, leaves its formations' commands alone and
// keeps every weapon of the ships active (their range is the styles' measure).
class HoldCommand : public Command {
public:
    explicit HoldCommand(Squadron* squadron) : Command(squadron, CO_Internal) {}
    bool update(float) override { return true; }
    int32_t getWeaponActivation() const override { return -1; }
    const char* saveToken() const override { return "HoldCommand"; }
};

class LegacyAttackStyles : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_shipCollision = false;
        ASSERT_TRUE(m_services.servicesReady());
        m_world = std::make_unique<SimKit::World>(3);
        m_lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
        m_bastion = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
        ASSERT_NE(m_lancer, nullptr);
        ASSERT_NE(m_bastion, nullptr);
        // The gun's definition is not read by the kit: the range the styles measure by is set
        // here, as the definition gives it.
        WeaponStatic* gun = WeaponStatic::Find("Autogun");
        ASSERT_NE(gun, nullptr);
        gun->maxRange = 1200.0f;
        m_fighters = make("attackers", "Bastion", 0, vector3::zero, 1);
        m_enemies = make("enemies", "Lancer", 2, vector3(0.0f, 0.0f, 600.0f), 2);
        ASSERT_NE(m_fighters, nullptr);
        ASSERT_NE(m_enemies, nullptr);
        m_family = m_lancer->GetAttackFamilyIndex();
        for (Ship* ship : m_enemies->getShips()) {
            m_targets.push_back(ship);
            // Only what the attackers' player sees may be attacked.
            ship->getVisibility().visualSpot(0);
        }
    }
    void TearDown() override
    {
        m_world.reset();
        g_shipCollision = true;
    }

    Squadron* make(const char* name, const char* type, int32_t owner, const vector3& at, uint32_t ships)
    {
        Squadron* squadron = EntFactory::instance()->createSquadron(name, type, owner, ships);
        if (squadron == nullptr)
            return nullptr;
        for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i)
            squadron->m_Ships[i]->setPosition(at + vector3(40.0f * static_cast<float>(i), 0.0f, 0.0f));
        for (Formation* formation : squadron->getFormations())
            formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
        squadron->rouse();
        squadron->setActiveCommand(new HoldCommand(squadron));
        return squadron;
    }
    Formation* formation() const { return m_fighters->getFormations().front(); }
    Ship* lead() const { return m_fighters->getFirstShip(); }
    Ship* enemy() const { return m_enemies->getFirstShip(); }
    // The attackers' (a Bastion's) record against the Lancers' family becomes `record` (the type's
    // static keeps it).
    template <class Record>
    Record* tune(Record* record)
    {
        auto* info = const_cast<AttackCommandStaticInfo*>(
            dynamic_cast<const AttackCommandStaticInfo*>(m_bastion->getCommandData(LCOMMAND_Attack)));
        EXPECT_NE(info, nullptr);
        if (info != nullptr)
            info->m_styleTables.add(record, m_family);
        return record;
    }
    template <class Style>
    std::unique_ptr<Style> style()
    {
        return std::make_unique<Style>(nullptr, formation(), m_targets, m_family);
    }
    void placeEnemy(const vector3& at)
    {
        for (uint32_t i = 0; i < m_enemies->m_Ships.count(); ++i)
            m_enemies->m_Ships[i]->setPosition(at + vector3(40.0f * static_cast<float>(i), 0.0f, 0.0f));
    }

    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    std::unique_ptr<SimKit::World> m_world;
    ShipStatic* m_lancer = nullptr;
    ShipStatic* m_bastion = nullptr;
    Squadron* m_fighters = nullptr;
    Squadron* m_enemies = nullptr;
    int32_t m_family = -1;
    Selection m_targets;
};

// Over weights 1 and 3 the second is taken when 1 < (r mod 4) + 1: three times in four, the draw
// predicted from a copy of stream 8. Zero weights never divide: an action that keeps the sum at 0
// is passed over, the first staying taken, and draws nothing.
TEST_F(LegacyAttackStyles, TheWeightedDrawTakesEachActionByItsShareOfTheStream)
{
    auto* record = tune(new JustShootStatic());
    record->randomActions = {AttackAction{AttackAction::NoAction, 0, 0, 0, 1}, AttackAction{AttackAction::PickNewTarget, 0, 0, 0, 3}};
    auto shoot = style<JustShootAttackStyle>();
    shoot->m_nLastRecordedHealth = shoot->getHealthOfOurShips();
    RandomStream& stream = randomStreams->stream(AttackStyle::kRandomStream);
    stream.seedSet(1234u);
    int second = 0;
    for (int i = 0; i < 4000; ++i) {
        uint32_t s[5];
        stream.parametersGet(&s[0], &s[1], &s[2], &s[3], &s[4]);
        RandomStream copy(true);
        copy.parametersSet(s[0], s[1], s[2], s[3], s[4]);
        const bool predicted = 1u < (copy.hashRandom() % 4u) + 1u;
        const AttackAction* taken = shoot->SelectAction();
        ASSERT_NE(taken, nullptr);
        ASSERT_EQ(taken == &record->randomActions[1], predicted) << "draw " << i;
        second += predicted ? 1 : 0;
    }
    EXPECT_NEAR(second / 4000.0, 0.75, 0.02);

    const struct {
        const char* name;
        std::vector<int32_t> weights;
        int32_t taken;
        int32_t draws;
    } cases[] = {
        {"all zero", {0, 0, 0}, 0, 0},
        {"a zero first", {0, 5}, 1, 1},
        {"zero after", {2, 0}, 0, 1},
        {"one action", {7}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record->randomActions.clear();
        for (int32_t weight : c.weights)
            record->randomActions.push_back(AttackAction{AttackAction::NoAction, 0, 0, 0, weight});
        uint32_t before[5], after[5];
        stream.parametersGet(&before[0], &before[1], &before[2], &before[3], &before[4]);
        RandomStream copy(true);
        copy.parametersSet(before[0], before[1], before[2], before[3], before[4]);
        for (int32_t i = 0; i < c.draws; ++i)
            copy.hashRandom();
        EXPECT_EQ(shoot->SelectAction(), &record->randomActions[static_cast<size_t>(c.taken)]);
        stream.parametersGet(&after[0], &after[1], &after[2], &after[3], &after[4]);
        uint32_t expected[5];
        copy.parametersGet(&expected[0], &expected[1], &expected[2], &expected[3], &expected[4]);
        EXPECT_EQ(std::memcmp(after, expected, sizeof after), 0) << "the draws taken";
    }
}

// Damage since the last update picks the being-attacked list even when the formation also fired;
// an empty list picks the next; no record, no action.
TEST_F(LegacyAttackStyles, ADamagedFormationDrawsFromItsBeingAttackedActions)
{
    auto* record = tune(new JustShootStatic());
    record->randomActions = {AttackAction{AttackAction::NoAction, 0, 0, 0, 1}};
    record->beingAttackedActions = {AttackAction{AttackAction::PickNewTarget, 0, 0, 0, 1}};
    record->firingActions = {AttackAction{AttackAction::MoveRoundTarget, 0, 0, 0, 1}};
    auto shoot = style<JustShootAttackStyle>();
    shoot->m_nLastRecordedHealth = shoot->getHealthOfOurShips();
    EXPECT_EQ(shoot->SelectAction(), &record->randomActions[0]) << "unhurt";
    shoot->m_nLastRecordedHealth += 10.0f;
    EXPECT_EQ(shoot->SelectAction(), &record->beingAttackedActions[0]) << "hurt";
    record->beingAttackedActions.clear();
    EXPECT_EQ(shoot->SelectAction(), &record->randomActions[0]) << "hurt, nothing for it";

    auto* info = const_cast<AttackCommandStaticInfo*>(
        dynamic_cast<const AttackCommandStaticInfo*>(m_bastion->getCommandData(LCOMMAND_Attack)));
    info->m_styleTables.m_byFamily[static_cast<size_t>(m_family)] = nullptr;
    EXPECT_EQ(shoot->getStaticInfo(), nullptr);
    EXPECT_EQ(shoot->SelectAction(), nullptr);
    EXPECT_FALSE(shoot->PerformActions()) << "a family without a record performs no actions";
}

// With delays 0 a request moves in the call that asks; with 0.25 on the third call in a row for
// the same state (each call counts 0.1); asking for another state starts the count again.
TEST_F(LegacyAttackStyles, DelayedStateRequestsMoveOnTheCallThatReachesTheDelay)
{
    const struct {
        const char* name;
        float delay;
        int calls;
    } cases[] = {{"no delay", 0.0f, 1}, {"a quarter", 0.25f, 3}, {"exactly two tenths", 0.2f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* chase = tune(new MoveToTargetAndShootStatic());
        chase->delays[MoveToTargetAndShootAttackStyle::StartChasing] = c.delay;
        auto mover = style<MoveToTargetAndShootAttackStyle>();
        for (int call = 1; call <= c.calls; ++call) {
            EXPECT_EQ(mover->m_nState, MoveToTargetAndShootAttackStyle::Decide) << "before call " << call;
            mover->transitionToState(MoveToTargetAndShootAttackStyle::StartChasing);
        }
        EXPECT_EQ(mover->m_nState, MoveToTargetAndShootAttackStyle::StartChasing);
        EXPECT_FLOAT_EQ(mover->m_stateTransitionTime, -0.1f);

        auto* face = tune(new FaceTargetStatic());
        face->delays[FaceTargetAttackStyle::StartSliding] = c.delay;
        auto facer = style<FaceTargetAttackStyle>();
        for (int call = 1; call <= c.calls; ++call) {
            EXPECT_EQ(facer->m_State, FaceTargetAttackStyle::Decide) << "before call " << call;
            facer->transitionToState(FaceTargetAttackStyle::StartSliding);
        }
        EXPECT_EQ(facer->m_State, FaceTargetAttackStyle::StartSliding);
        // Asking for another state in between starts the count again.
        face->delays[FaceTargetAttackStyle::StartFacing] = 10.0f;
        auto again = style<FaceTargetAttackStyle>();
        again->transitionToState(FaceTargetAttackStyle::StartSliding);
        again->transitionToState(FaceTargetAttackStyle::StartFacing);
        for (int call = 1; call < c.calls; ++call)
            again->transitionToState(FaceTargetAttackStyle::StartSliding);
        EXPECT_EQ(again->m_State, c.calls == 1 ? FaceTargetAttackStyle::StartSliding : FaceTargetAttackStyle::Decide);
    }
}

// A new chaser's out-of-range timer starts at its limit, so it chases at once; once it waits
// behind a faster target it stays stopped until the timer reaches the limit again.
TEST_F(LegacyAttackStyles, TheChaserChasesAtOnceAndWaitsBehindAFasterTarget)
{
    auto* chase = tune(new MoveToTargetAndShootStatic());
    chase->tooLongOutOfRange = 0.5f;
    placeEnemy(vector3(0.0f, 0.0f, lead()->getMaxActiveWeaponRange() * 3.0f + 500.0f));
    auto mover = style<MoveToTargetAndShootAttackStyle>();
    EXPECT_FLOAT_EQ(mover->m_outOfRangeTime, 0.5f);
    for (Ship* ship : m_enemies->getShips())
        ship->setVelocity(vector3(0.0f, 0.0f, lead()->getMaxSpeedWithFormation() * 2.0f + 100.0f));
    EXPECT_EQ(mover->update(kStep), AttackStyle::Continue);
    EXPECT_EQ(mover->m_nState, MoveToTargetAndShootAttackStyle::StartChasing) << "out of range, timer at its limit";
    EXPECT_EQ(mover->update(kStep), AttackStyle::Continue);
    EXPECT_EQ(mover->m_nState, MoveToTargetAndShootAttackStyle::Chasing);
    // The faster target ends the chase only while the timer is below the limit.
    mover->m_outOfRangeTime = 0.0f;
    EXPECT_EQ(mover->update(kStep), AttackStyle::Continue);
    EXPECT_EQ(mover->m_nState, MoveToTargetAndShootAttackStyle::Decide);
    EXPECT_FLOAT_EQ(mover->m_outOfRangeTime, 0.0f);
    int waited = 0;
    while (mover->m_nState == MoveToTargetAndShootAttackStyle::Decide && waited < 20) {
        mover->update(kStep);
        ++waited;
    }
    // 0.1 a call up to 0.5: five calls waiting, the sixth chases.
    EXPECT_EQ(waited, 6);
    EXPECT_EQ(mover->m_nState, MoveToTargetAndShootAttackStyle::StartChasing);
}

// A move request is taken only within the weapon range × moveAttackMaxDistanceMultiplier of the
// target; beyond it the style refuses, so the squadron's move replaces the attack.
TEST_F(LegacyAttackStyles, AMoveRequestBeyondTheStylesReachIsRefused)
{
    tune(new MoveToTargetAndShootStatic());
    const float range = lead()->getMaxActiveWeaponRange();
    const struct {
        const char* name;
        float distance;
        bool taken;
    } cases[] = {{"near", range * 0.5f, true}, {"just within", range * 1.15f, true}, {"beyond", range * 1.3f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        placeEnemy(vector3(0.0f, 0.0f, c.distance));
        auto mover = style<MoveToTargetAndShootAttackStyle>();
        mover->GetAndUpdateCurrentTarget();
        EXPECT_EQ(mover->canHandleMoveRequests(), c.taken) << mover->m_rangeToCurrentTarget;
        EXPECT_EQ(mover->handleMoveRequest(vector3(500.0f, 0.0f, 0.0f)), c.taken);
        EXPECT_EQ(mover->m_nState, c.taken ? MoveToTargetAndShootAttackStyle::RequestedMove : MoveToTargetAndShootAttackStyle::Decide);
        mover->m_canHandleMoveRequests = false;
        EXPECT_FALSE(mover->handleMoveRequest(vector3(500.0f, 0.0f, 0.0f))) << "the style's own refusal";
    }
}

// A circle strafe starts in state 1, and its first update's fresh target puts it back to 0: within
// range it circles on its second update; farther away it intercepts and waits in 1.
TEST_F(LegacyAttackStyles, ACircleStrafeCirclesOnItsSecondUpdateWhenCreatedInRange)
{
    tune(new CircleStrafeStatic());
    const float range = lead()->getMaxActiveWeaponRange();
    placeEnemy(vector3(0.0f, 0.0f, range * 0.5f));
    auto circle = style<CircleStrafeAttackStyle>();
    EXPECT_EQ(circle->m_State, 1);
    ASSERT_GT(range, 0.0f);
    EXPECT_EQ(circle->update(kStep), AttackStyle::Continue);
    EXPECT_EQ(circle->m_State, 2);
    EXPECT_FALSE(formation()->isCircleStrafing());
    EXPECT_EQ(circle->update(kStep), AttackStyle::Continue);
    EXPECT_EQ(circle->m_State, 3);
    EXPECT_TRUE(formation()->isCircleStrafing());
    circle->SetStateToStart();
    EXPECT_EQ(circle->m_State, 0);

    placeEnemy(vector3(0.0f, 0.0f, range * 2.0f));
    auto far = style<CircleStrafeAttackStyle>();
    formation()->stop();
    EXPECT_EQ(far->update(kStep), AttackStyle::Continue);
    EXPECT_EQ(far->m_State, 1);
    EXPECT_FALSE(formation()->isCircleStrafing());
}

// A target slower than tooSlowSpeed, or faster than our formation speed × tooFastMultiplier, is
// never heading away; one in between going away from us is.
TEST_F(LegacyAttackStyles, ATargetTooSlowOrTooFastIsNeverHeadingAway)
{
    auto* face = tune(new FaceTargetStatic());
    face->tooSlowSpeed = 3.0f;
    auto facer = style<FaceTargetAttackStyle>();
    const float top = lead()->getMaxSpeedWithFormation();
    ASSERT_GT(top, 3.0f);
    const struct {
        const char* name;
        float speed;
        bool away;
    } cases[] = {{"still", 0.0f, false},
                 {"just too slow", 2.9f, false},
                 {"moving away", top * 0.5f, true},
                 {"moving towards", -top * 0.5f, false},
                 {"too fast", top * 1.3f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enemy()->setVelocity(vector3(0.0f, 0.0f, c.speed));
        EXPECT_EQ(facer->twoHeadingAwayFromOne(lead(), enemy()), c.away);
    }
}

// The break lasts (1.2 + w × 0.19999993) × maxBreakDistance / S in single precision, 3 seconds
// for a ship that cannot move.
TEST_F(LegacyAttackStyles, TheAttackRunsBreakTimeIsTakenInSinglePrecision)
{
    EXPECT_EQ(1.4f - 1.2f, 0.19999993f);
    const struct {
        float distance, speed, unit;
    } cases[] = {{0.7f, 300.0f, 0.0f}, {1500.0f, 450.0f, 0.5f}, {1500.0f, 333.3f, 0.99999994f}, {2.0f, 7.0f, 0.3f}};
    for (const auto& c : cases) {
        const volatile float span = 0.19999993f;
        const volatile float factor = 1.2f + c.unit * span;
        const volatile float per = c.distance / c.speed;
        const float expected = factor * per;
        EXPECT_EQ(AttackRunAttackStyle::breakTime(c.distance, c.speed, c.unit), expected);
    }
    EXPECT_EQ(AttackRunAttackStyle::breakTime(1500.0f, 0.0f, 0.5f), 3.0f);
    EXPECT_EQ(AttackRunAttackStyle::breakTime(1500.0f, -1.0f, 0.5f), 3.0f);
}

// A run that starts on its command's first update with the lead ship attacking breaks at once;
// otherwise it runs in.
TEST_F(LegacyAttackStyles, ARunStartingOnTheCommandsFirstUpdateWhileAttackingBreaksAtOnce)
{
    tune(new AttackRunStatic())->maxBreakDistance = 1500.0f;
    FormationAttackCommand command(formation(), m_targets);
    auto run = std::make_unique<AttackRunAttackStyle>(&command, formation(), m_targets, m_family);
    EXPECT_EQ(run->update(kStep), AttackStyle::Continue);
    EXPECT_EQ(run->m_State, 2) << "not attacking yet";
    run->SetStateToStart();
    lead()->attackingPlayer(2);
    EXPECT_EQ(run->update(kStep), AttackStyle::Continue);
    EXPECT_EQ(run->m_State, 6);
    EXPECT_EQ(run->update(kStep), AttackStyle::Continue);
    EXPECT_EQ(run->m_State, 7);
    EXPECT_GT(run->m_Time, 0.0f);
}

// The cut skips the minimum plus the draw modulo the span; bounds that give no span cut the
// minimum exactly, a negative minimum none.
TEST(LegacyFlyRound, ACutSkipsBetweenItsBoundsAndBadBoundsCutTheMinimum)
{
    const struct {
        int32_t least, most;
        uint32_t r;
        int32_t skipped;
    } cases[] = {{2, 4, 0u, 2},  {2, 4, 7u, 3},          {2, 4, 0xFFFFFFFFu, 2}, {3, 3, 12345u, 3},
                 {4, 2, 9u, 4},  {-1, 3, 6u, 2},         {-2, -5, 9u, 0},        {0, 0, 5u, 0}};
    for (const auto& c : cases) {
        FlyRoundStatic tuning;
        tuning.minSegmentsToCut = c.least;
        tuning.maxSegmentsToCut = c.most;
        EXPECT_EQ(FlyRoundAttackStyle::segmentsToCut(tuning, c.r), c.skipped) << c.least << ".." << c.most << " r " << c.r;
    }
}

// A fatal report of an unknown action kind or state ends the style on that update, reported once.
TEST_F(LegacyAttackStyles, AnUnknownActionOrStateEndsTheStyleAfterOneReport)
{
    QvTest::FatalReportsExpected fatal;
    tune(new DogFightStatic());
    auto dog = style<DogFightAttackStyle>();
    EXPECT_EQ(dog->update(kStep), AttackStyle::Continue);
    dog->m_currentActionType = 9;
    EXPECT_EQ(dog->update(kStep), AttackStyle::RunOver);
    auto lost = style<DogFightAttackStyle>();
    EXPECT_EQ(lost->update(kStep), AttackStyle::Continue);
    lost->m_State = 7;
    EXPECT_EQ(lost->update(kStep), AttackStyle::RunOver);
}

// The formation's command makes the style its lead ship's type names for the best target's
// family; a family without a record still gets its style.
TEST_F(LegacyAttackStyles, TheCommandMakesTheStyleTheLeadShipsTypeNames)
{
    FormationAttackCommand command(formation(), m_targets);
    std::unique_ptr<AttackStyle> made(AttackStyle::CreateAttackStyle(&command, formation(), m_targets));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), AttackStyle::MoveToTargetAndShoot) << "the Bastion's default style";
    EXPECT_EQ(made->m_targetAttackFamily, m_family);
    EXPECT_EQ(AttackStyle::CreateAttackStyle(&command, formation(), Selection()), nullptr);
    for (int32_t type = 0; type < 8; ++type) {
        std::unique_ptr<AttackStyle> one(AttackStyle::createOfType(type, &command, formation(), m_targets, m_family));
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(one->GetType(), type);
    }
    EXPECT_EQ(AttackStyle::createOfType(8, &command, formation(), m_targets, m_family), nullptr);
}

// A target whose type has no attack family is a fatal report: no style (8) is chosen for it and
// the command gets none to fly.
TEST_F(LegacyAttackStyles, ATargetWithoutAnAttackFamilyGetsNoStyle)
{
    FormationAttackCommand command(formation(), m_targets);
    Ship* lead = formation()->getLeadShip();
    ASSERT_NE(lead, nullptr);
    const int32_t family = m_lancer->AttackFamily;
    m_lancer->AttackFamily = -1;
    {
        QvTest::FatalReportsExpected fatal;
        EXPECT_EQ(AttackStyle::getAttackStyleTypeFor(lead, m_targets[0]), AttackStyle::NoStyle);
        EXPECT_EQ(AttackStyle::CreateAttackStyle(&command, formation(), m_targets), nullptr);
    }
    m_lancer->AttackFamily = family;
    std::unique_ptr<AttackStyle> made(AttackStyle::CreateAttackStyle(&command, formation(), m_targets));
    EXPECT_NE(made, nullptr) << "the family back, the style comes back";
}

// A face-target style whose target is latched to one of its own ships stays in state 0 with its
// formation stopped, whatever the range.
TEST_F(LegacyAttackStyles, AFaceTargetStyleStaysStoppedWhileItsTargetIsLatchedToItsOwnShip)
{
    tune(new FaceTargetStatic());
    placeEnemy(vector3(0.0f, 0.0f, 5000.0f));
    enemy()->setLatched(lead()->getEntID());
    auto facer = style<FaceTargetAttackStyle>();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(facer->update(kStep), AttackStyle::Continue);
        EXPECT_EQ(facer->m_State, FaceTargetAttackStyle::Decide) << "update " << i;
        m_world->tick();
    }
    EXPECT_EQ(facer->m_desiredState, FaceTargetAttackStyle::Decide);
    enemy()->unSetLatched();
    facer->update(kStep);
    EXPECT_EQ(facer->m_State, FaceTargetAttackStyle::StartFlyingToTarget) << "far beyond the slide distance";
}

// Every style's record saved, loaded and saved again: the same bytes, its state back.
TEST(LegacyAttackStyleRecords, EveryStylesRecordIsResavedTheSame)
{
    SimKit::Diagnostics quiet;
    {
        LegacySaveRoundTrip trip;
        auto* mover = trip.keep(new MoveToTargetAndShootAttackStyle(nullptr, nullptr, Selection(), 1));
        mover->m_nState = MoveToTargetAndShootAttackStyle::Levelling;
        mover->m_moveDestination = vector3(1.0f, 2.0f, 3.0f);
        mover->m_outOfRangeTime = 0.4f;
        mover->m_canHandleMoveRequests = false;
        mover->m_Time = 2.5f;
        LegacySaveRoundTrip::expectResavedTheSame<MoveToTargetAndShootAttackStyle>(trip, [](MoveToTargetAndShootAttackStyle& back) {
            EXPECT_EQ(back.m_nState, MoveToTargetAndShootAttackStyle::Levelling);
            EXPECT_TRUE(back.m_moveDestination == vector3(1.0f, 2.0f, 3.0f));
            EXPECT_FLOAT_EQ(back.m_outOfRangeTime, 0.4f);
            EXPECT_FALSE(back.m_canHandleMoveRequests);
            EXPECT_FLOAT_EQ(back.m_Time, 2.5f);
            EXPECT_EQ(back.m_targetAttackFamily, 1);
        });
    }
    {
        LegacySaveRoundTrip trip;
        // The save constructor: no draw for the direction, which the record gives.
        auto* round = trip.keep(new FlyRoundAttackStyle(static_cast<SaveGameData*>(nullptr)));
        round->m_State = 2;
        round->m_circlestrafeRadius = 321.0f;
        round->m_Axis = vector3(0.0f, 0.8f, 0.6f);
        round->m_circleStrafeCurrent = quat(0.5f, 0.5f, 0.5f, 0.5f);
        round->m_bClockWise = true;
        LegacySaveRoundTrip::expectResavedTheSame<FlyRoundAttackStyle>(trip, [](FlyRoundAttackStyle& back) {
            EXPECT_EQ(back.m_State, 2);
            EXPECT_FLOAT_EQ(back.m_circlestrafeRadius, 321.0f);
            EXPECT_FLOAT_EQ(back.m_Axis.z, 0.6f);
            EXPECT_FLOAT_EQ(back.m_circleStrafeCurrent.w, 0.5f);
            EXPECT_TRUE(back.m_bClockWise);
        });
    }
    {
        LegacySaveRoundTrip trip;
        auto* face = trip.keep(new FaceTargetAttackStyle(nullptr, nullptr, Selection(), 0));
        face->m_State = FaceTargetAttackStyle::Clearing;
        face->m_desiredState = FaceTargetAttackStyle::Decide;
        face->m_timeToSucceed = 3.0f;
        LegacySaveRoundTrip::expectResavedTheSame<FaceTargetAttackStyle>(trip, [](FaceTargetAttackStyle& back) {
            EXPECT_EQ(back.m_State, FaceTargetAttackStyle::Clearing);
            EXPECT_FLOAT_EQ(back.m_timeToSucceed, 3.0f);
        });
    }
    const auto small = [](auto* made, int32_t state) {
        LegacySaveRoundTrip trip;
        using Style = std::remove_pointer_t<decltype(made)>;
        trip.keep(made)->m_State = state;
        LegacySaveRoundTrip::expectResavedTheSame<Style>(trip, [state](Style& back) { EXPECT_EQ(back.m_State, state); });
    };
    small(new JustShootAttackStyle(nullptr, nullptr, Selection(), 0), 1);
    small(new DogFightAttackStyle(nullptr, nullptr, Selection(), 0), 2);
    small(new KamikazeAttackStyle(nullptr, nullptr, Selection(), 0), 1);
    small(new CircleStrafeAttackStyle(nullptr, nullptr, Selection(), 0), 3);
    small(new AttackRunAttackStyle(nullptr, nullptr, Selection(), 0), 7);
}

}  // namespace
}  // namespace legacy_attack_styles
