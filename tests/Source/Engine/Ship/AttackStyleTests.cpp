// The attack styles over ship definitions and attack style scripts the tests write: loading the
// scripts (and their bad forms), the choice of a style per family, the action selection (lists,
// budget, heat, stance, weights and draws from stream 8), a short engagement per style with its
// state sequence, and each style saved, loaded and saved again.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FormationCommands/AttackRunAttackStyle.h"
#include "Source/Engine/FormationCommands/CircleStrafeAttackStyle.h"
#include "Source/Engine/FormationCommands/FaceTargetAttackStyle.h"
#include "Source/Engine/FormationCommands/FlyRoundAttackStyle.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/FormationCommands/MoveToTargetAndShootAttackStyle.h"
#include "Source/Engine/FormationCommands/SmallAttackStyles.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Source/Engine/Ship/WeaponsKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/TestProgram.h"

namespace {

using WeaponsKit::StartWeapon;

constexpr float kTick = 0.05f;

// The state number of any style.
int32_t StateOf(const AttackStyle* style)
{
    if (const auto* s = dynamic_cast<const CircleStrafeBase*>(style))
        return s->m_State;
    if (const auto* s = dynamic_cast<const FlyRoundAttackStyle*>(style))
        return s->m_State;
    if (const auto* s = dynamic_cast<const MoveToTargetAndShootAttackStyle*>(style))
        return s->m_nState;
    if (const auto* s = dynamic_cast<const FaceTargetAttackStyle*>(style))
        return s->m_State;
    if (const auto* s = dynamic_cast<const AttackRunAttackStyle*>(style))
        return s->m_State;
    if (const auto* s = dynamic_cast<const JustShootAttackStyle*>(style))
        return s->m_State;
    if (const auto* s = dynamic_cast<const DogFightAttackStyle*>(style))
        return s->m_State;
    if (const auto* s = dynamic_cast<const KamikazeAttackStyle*>(style))
        return s->m_State;
    return -1;
}

// The draws stream 8 made since `before`: stepped one draw at a time until it matches (at most
// `limit`); -1 when it never does.
int32_t DrawsSince(const RandomStream& before, int32_t limit = 64)
{
    RandomStream probe = before;
    uint32_t now[5];
    randomStreams->stream(AttackStyle::kRandomStream).parametersGet(&now[0], &now[1], &now[2], &now[3], &now[4]);
    for (int32_t draws = 0; draws <= limit; ++draws) {
        uint32_t p[5];
        probe.parametersGet(&p[0], &p[1], &p[2], &p[3], &p[4]);
        if (p[0] == now[0] && p[1] == now[1] && p[2] == now[2] && p[3] == now[3] && p[4] == now[4])
            return draws;
        probe.hashRandom();
    }
    return -1;
}

RandomStream Stream8() { return randomStreams->stream(AttackStyle::kRandomStream); }

// The formation a ship's squadron flies.
Formation* FormationOf(const Ship* ship)
{
    return ship != nullptr && ship->getSquadron() != nullptr ? ship->getSquadron()->m_formation : nullptr;
}

// A style whose tuning the test hands it, to drive the selection alone.
class TunedStyle : public JustShootAttackStyle {
public:
    TunedStyle(Formation* formation, const Selection& targets, const AttackStyleStatic* tuning)
        : JustShootAttackStyle(nullptr, formation, targets, 0)
    {
        m_static = tuning;
    }
};

class AttackStyleTest : public WeaponsKit::World {
protected:
    void SetUp() override
    {
        WeaponsKit::World::SetUp();
        Write("Scripts/WeaponFire/Shell/Shell.wf", "bulletfx = 'shell'\n");
        Write("Weapon/Gun/Gun.wepn", StartWeapon("Shell", 1.0f, 1000.0f, false));
        Plain("TARGET", "s.AttackFamily = 'Fighter'\ns.maxhealth = 100000\n");
        Plain("FRIGATE", "s.AttackFamily = 'Frigate'\ns.maxhealth = 100000\n");
    }
    void Script(const std::string& name, const std::string& text) { Write("scripts/attack/" + name + ".lua", text); }
    // A ship as the kit spawns it, seen by every player: an attack only goes for what its player
    // sees.
    Ship* Spawn(const char* type, const vector3& at, int32_t player = 0)
    {
        Ship* ship = WeaponsKit::World::Spawn(type, at, player);
        for (uint32_t p = 0; ship != nullptr && p < 3; ++p)
            ship->getVisibility().inherentlyVisible(p, VisFull);
        return ship;
    }
    // One engagement of a table, far from the others (one slot each): a hunter of `type` at the
    // slot's origin, a target `distance` ahead of it, the hunter's formation attacking it.
    std::pair<Ship*, Ship*> Duel(const std::string& type, int slot, float distance)
    {
        const float x = 50000.0f * static_cast<float>(slot);
        Ship* hunter = Spawn(type.c_str(), vector3(x, 0, 0));
        Ship* target = Spawn("TARGET", vector3(x, 0, distance), 2);
        if (hunter != nullptr && target != nullptr)
            Engage(hunter, target);
        return {hunter, target};
    }
    // An attacker type with one gun (range 1000) whose default attack style script is `style`,
    // and `perFamily` lines of family = style pairs after it.
    void Attacker(const std::string& type, const std::string& style, const std::string& perFamily = "",
                  const std::string& extra = "")
    {
        Model("Ship/" + type + "/" + type + ".pmx", {{"J_Position", vector3(0, 0, 5)}});
        Write("Ship/" + type + "/" + type + ".ship",
              "s = StartShipConfig()\nLoadModel(s)\ns.CollisionFamily = 'Small'\ns.maxhealth = 1000\n"
              "s.AttackFamily = 'Fighter'\ns.mainEngineMaxSpeed = 100\n"
              "StartShipWeaponConfig(s, 'Gun', 'J', '')\naddAbility(s, 'MoveCommand', 1, 0)\n"
              "addAbility(s, 'CanAttack', 1, 0, 0, 0, 0, 1, 'Fighter, Frigate', '" +
                  style + "'" + perFamily + ")\n" + extra);
    }
    // The attacker's formation attacking the target with a fresh formation attack command (after
    // a first tick, so that the squadron's idle command has settled its formation).
    FormationAttackCommand* Engage(Ship* attacker, Ship* target)
    {
        Formation* formation = FormationOf(attacker);
        // The formation takes the ship's place (a spawned ship leaves its formation where it was).
        formation->setPositionAndOrientation(attacker->getPosition(), attacker->getCoordSys());
        world.tick(1);
        Selection targets;
        targets.push_back(target);
        auto* command = new FormationAttackCommand(formation, targets, false);
        formation->setFormationCommand(command);
        return command;
    }
    // The formation's running style, null when none.
    static AttackStyle* StyleOf(Ship* attacker)
    {
        auto* command = dynamic_cast<FormationAttackCommand*>(FormationOf(attacker)->getFormationCommand());
        return command != nullptr ? command->m_pAttackStyle : nullptr;
    }
    // The states of the style after each of `ticks` ticks.
    std::vector<int32_t> States(Ship* attacker, int ticks)
    {
        std::vector<int32_t> states;
        for (int i = 0; i < ticks; ++i) {
            world.tick(1);
            states.push_back(StateOf(StyleOf(attacker)));
        }
        return states;
    }
    const AttackCommandStaticInfo* AttackInfo(const char* type)
    {
        return static_cast<const AttackCommandStaticInfo*>(
            static_cast<const ShipStatic*>(staticGet(EntType::Ship, type, false))->commandData[COMMAND_Attack].get());
    }
};

// ---- Loading the scripts ----

// What a ship type's tables hold after loading one script for the default (every family) and one
// for a family, and what the loaders answer for the bad forms.
TEST_F(AttackStyleTest, LoadingScriptsFillsTheFamiliesAndReportsBadScripts)
{
    Script("Strafe", "AttackStyleName = CircleStrafe\nData = { rangeMin = 0.5, rangeMinEv = 0.3, faceTarget = 1,\n"
                     "  RandomActions = { {Type = StrafeReRange, Weighting = 2, minParam = 1, stance = 'Ag'},\n"
                     "                    {Weighting = 1}, {Type = PickNewTarget} } }\n");
    Script("Run", "AttackStyleName = AttackRun\nData = { coordSysToUse = Attacker, distanceFromTargetToBreak = {400, 100, 1} }\n");
    Script("Bare", "AttackStyleName = DogFight\n");
    Script("Broken", "AttackStyleName = = 3\n");
    Script("Wrong", "AttackStyleName = 12\nData = {}\n");
    Script("Facing", "AttackStyleName = JustShoot\nData = { strikeGroupFacingPolicy = 'sideways', howToBreakFormation = 7 }\n");
    Script("Faced", "AttackStyleName = JustShoot\nData = { strikeGroupFacingPolicy = 'targetfacing', howToBreakFormation = BreakImmediately }\n");

    AttackCommandStaticInfo info(2);
    struct Case {
        const char* script;
        int32_t family;
        int32_t result;
        bool fatal;
        const char* message;
    };
    const Case cases[] = {
        {"Strafe", -1, AttackStyle::CircleStrafe, false, ""},
        {"Run", 1, AttackStyle::AttackRun, false, ""},
        {"Bare", 1, AttackStyle::DogFight, false, "No data found in attack style file \"Bare\" for attack style \"DogFight\""},
        {"Missing", 0, 8, true, "Unable to load attack style script Missing, the file does not exist"},
        {"Broken", 0, 8, false, "Unable to load attack style script Broken, there were errors in the file"},
        {"Wrong", 0, 8, false, "Unable to load attack style script \"Wrong\", bad attack style type \"12\""},
    };
    for (const Case& c : cases) {
        diagnostics.clear();
        QvTest::FatalReportsExpected expected;
        EXPECT_EQ(info.loadAttackStyle(c.script, c.family), c.result) << c.script;
        EXPECT_EQ(diagnostics.fatalCount(), c.fatal ? 1u : 0u) << c.script;
        if (c.message[0] != '\0') {
            EXPECT_TRUE(diagnostics.contains(c.message)) << c.script;
        }
    }
    // The default script filled both families; the family script took family 1; the script
    // without data left family 1 as it was.
    const AttackStyleStatic* strafe = info.m_styleTables.tuningFor(0);
    ASSERT_NE(strafe, nullptr);
    EXPECT_EQ(strafe->GetType(), AttackStyle::CircleStrafe);
    ASSERT_NE(info.m_styleTables.tuningFor(1), nullptr);
    EXPECT_EQ(info.m_styleTables.tuningFor(1)->GetType(), AttackStyle::AttackRun);
    EXPECT_EQ(info.m_styleTables.m_owned.size(), 2u);

    const auto* circle = static_cast<const CircleStrafeStatic*>(strafe);
    EXPECT_FLOAT_EQ(circle->rangeMin[0], 0.5f) << "aggressive takes the plain key";
    EXPECT_FLOAT_EQ(circle->rangeMin[1], 0.3f) << "evasive its own";
    EXPECT_FLOAT_EQ(circle->rangeMin[2], 0.5f) << "neutral the plain key";
    EXPECT_FLOAT_EQ(circle->rangeMax[2], 0.95f);
    EXPECT_TRUE(circle->faceTarget);
    // The actions without a type or a weighting are dropped, traced.
    ASSERT_EQ(circle->randomActions.size(), 1u);
    EXPECT_EQ(circle->randomActions[0].type, AttackAction::StrafeReRange);
    EXPECT_EQ(circle->randomActions[0].weighting, 2);
    EXPECT_EQ(circle->randomActions[0].stanceMask, 0xFFFFF1u);

    const auto* run = static_cast<const AttackRunStatic*>(info.m_styleTables.tuningFor(1));
    EXPECT_EQ(run->coordSysToUse, AttackStyle::Attacker);
    EXPECT_FLOAT_EQ(run->distanceFromTargetToBreak[2].base, 400.0f);
    EXPECT_FLOAT_EQ(run->distanceFromTargetToBreak[2].extra, 100.0f);
    EXPECT_FLOAT_EQ(run->distanceFromTargetToBreak[0].base, 320.0f) << "aggressive from neutral × 0.8";
    EXPECT_FLOAT_EQ(run->distanceFromTargetToBreak[1].base, 480.0f) << "evasive from neutral × 1.2";
    EXPECT_FLOAT_EQ(run->safeDistanceFromTargetToDoActions[0].base, 1680.0f);

    // Unknown facing names and break styles: fatal, the defaults kept; known ones in any case.
    struct Policy {
        const char* script;
        int32_t facing;
        int32_t breakStyle;
        size_t fatals;
    };
    const Policy policies[] = {{"Facing", AttackStyle::LeaderFacing, AttackStyle::ClimbAndPeelOff, 2},
                               {"Faced", AttackStyle::TargetFacing, AttackStyle::BreakImmediately, 0}};
    for (const Policy& p : policies) {
        AttackCommandStaticInfo one(1);
        diagnostics.clear();
        QvTest::FatalReportsExpected expected;
        EXPECT_EQ(one.loadAttackStyle(p.script, 0), AttackStyle::JustShoot);
        ASSERT_NE(one.m_styleTables.tuningFor(0), nullptr);
        EXPECT_EQ(one.m_styleTables.tuningFor(0)->strikeGroupFacingPolicy, p.facing) << p.script;
        EXPECT_EQ(one.m_styleTables.tuningFor(0)->howToBreakFormation, p.breakStyle) << p.script;
        EXPECT_EQ(one.getHowToBreakFormation(0), p.breakStyle) << p.script;
        EXPECT_EQ(one.getHowToBreakFormation(1), AttackStyle::StraightAndScatter) << p.script << ": a family without tuning";
        EXPECT_EQ(diagnostics.fatalCount(), p.fatals) << p.script;
        if (p.fatals > 0) {
            EXPECT_TRUE(diagnostics.contains("could not match \"sideways\" to a known strike group facing type"));
            EXPECT_TRUE(diagnostics.contains("Unknown break style 7"));
        }
    }
}

// The demo data's eight scripts load without a report, each naming the style it is called after.
TEST_F(AttackStyleTest, TheDemoScriptsLoad)
{
    const char* const styles[] = {"JustShoot", "MoveToTargetAndShoot", "DogFight", "CircleStrafe",
                                  "FlyRound",  "FaceTarget",           "Kamikaze", "AttackRun"};
    for (int32_t type = 0; type < 8; ++type) {
        const std::string name = styles[type];
        std::ifstream in(std::string(QV_TEST_SOURCE_ROOT) + "/data/scripts/attack/" + name + ".lua");
        ASSERT_TRUE(in.good()) << name;
        std::stringstream text;
        text << in.rdbuf();
        Script(name, text.str());
        diagnostics.clear();
        AttackCommandStaticInfo info(2);
        EXPECT_EQ(info.loadAttackStyle(name, -1), type) << name;
        ASSERT_NE(info.m_styleTables.tuningFor(1), nullptr) << name;
        EXPECT_EQ(info.m_styleTables.tuningFor(1)->GetType(), type) << name;
        EXPECT_EQ(std::string(AttackStyle::getStringForAttackStyle(type)), name);
        EXPECT_TRUE(diagnostics.lines().empty()) << name << ": " << (diagnostics.lines().empty() ? "" : diagnostics.lines()[0]);
    }
}

// The "stance" strings of actions.
TEST_F(AttackStyleTest, StanceStringsBecomeMasks)
{
    struct Case {
        const char* text;
        uint32_t mask;
    };
    const Case cases[] = {
        {"", 0xFFFFFFu}, {"Aggressive", 0xFFFFF1u}, {"Evasive", 0xFFFFF2u}, {"Defensive", 0xFFFFF2u},
        {"Passive", 0xFFFFF4u}, {"Neutral", 0xFFFFF4u}, {"AgEvNe", 0xFFFFF7u}, {"none of them", 0xFFFFF0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttackAction::stanceMaskFrom(c.text), c.mask) << c.text;
}

// ---- Choosing a style ----

// The attacker's style per target family: its family script where it has one, else the default;
// a kamikaze attack command makes it 6 whatever the family.
TEST_F(AttackStyleTest, StylesArePickedPerTargetFamily)
{
    Script("Shoot", "AttackStyleName = JustShoot\nData = {}\n");
    Script("Strafe", "AttackStyleName = CircleStrafe\nData = {}\n");
    Attacker("HUNTER", "Shoot", ", {Frigate = 'Strafe'}");
    Ship* hunter = Spawn("HUNTER", vector3::zero);
    Ship* fighter = Spawn("TARGET", vector3(0, 0, 500), 2);
    Ship* frigate = Spawn("FRIGATE", vector3(0, 0, 600), 2);
    ASSERT_NE(hunter, nullptr);
    ASSERT_NE(fighter, nullptr);
    ASSERT_NE(frigate, nullptr);
    EXPECT_EQ(AttackStyle::getAttackStyleTypeFor(hunter, fighter), AttackStyle::JustShoot);
    EXPECT_EQ(AttackStyle::getAttackStyleTypeFor(hunter, frigate), AttackStyle::CircleStrafe);
    // The family's tuning is the record the family's script loaded.
    const AttackCommandStaticInfo* info = AttackInfo("HUNTER");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_styleTables.tuningFor(0)->GetType(), AttackStyle::JustShoot);
    EXPECT_EQ(info->m_styleTables.tuningFor(1)->GetType(), AttackStyle::CircleStrafe);
    Selection both;
    both.push_back(frigate);
    both.push_back(fighter);
    AttackStyle* made = AttackStyle::CreateAttackStyle(nullptr, FormationOf(hunter), both, false);
    ASSERT_NE(made, nullptr);
    // Both families unlisted in priority order alike: the earlier of equals, the frigate, decides.
    EXPECT_EQ(made->GetType(), made->m_targetAttackFamily == 0 ? AttackStyle::JustShoot : AttackStyle::CircleStrafe);
    delete made;
}

// A family whose script names a style but gives no data keeps the default script's tuning, of
// another style: that record is no tuning for the family's style, which then runs without one
// (and gives up at once) rather than reading another style's record as its own.
TEST_F(AttackStyleTest, AnotherStylesTuningIsNoTuning)
{
    Script("Round", "AttackStyleName = FlyRound\nData = { circleHeight = 40 }\n");
    Script("BareChase", "AttackStyleName = MoveToTargetAndShoot\n");
    Attacker("MIXED", "Round", ", {Frigate = 'BareChase'}");
    Ship* hunter = Spawn("MIXED", vector3::zero);
    Ship* frigate = Spawn("FRIGATE", vector3(0, 0, 500), 2);
    ASSERT_NE(hunter, nullptr);
    world.tick(1);
    const AttackCommandStaticInfo* info = AttackInfo("MIXED");
    ASSERT_NE(info->m_styleTables.tuningFor(1), nullptr);
    EXPECT_EQ(info->m_styleTables.tuningFor(1)->GetType(), AttackStyle::FlyRound) << "the family kept the default's record";
    Selection one;
    one.push_back(frigate);
    AttackStyle* style = AttackStyle::CreateAttackStyle(nullptr, FormationOf(hunter), one, false);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetType(), AttackStyle::MoveToTargetAndShoot);
    EXPECT_EQ(style->getStaticInfo(), nullptr);
    EXPECT_EQ(style->update(kTick), AttackStyle::RunOver);
    delete style;
}

// A style made for one family gives up (0) once its current target is of another.
TEST_F(AttackStyleTest, ATargetOfAnotherFamilyEndsTheRun)
{
    Script("Shoot", "AttackStyleName = JustShoot\nData = {}\n");
    Attacker("HUNTER", "Shoot");
    Ship* hunter = Spawn("HUNTER", vector3::zero);
    Ship* fighter = Spawn("TARGET", vector3(0, 0, 500), 2);
    Selection one;
    one.push_back(fighter);
    world.tick(1);
    AttackStyle* style = AttackStyle::CreateAttackStyle(nullptr, FormationOf(hunter), one, false);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->update(kTick), AttackStyle::Running);
    style->m_targetAttackFamily = 1;
    EXPECT_EQ(style->update(kTick), AttackStyle::RunOver);
    delete style;
}

// ---- The action selection ----

// Which action the selection takes and how many numbers it draws, case by case: the list by what
// happened, the budget and heat gates at their edges, the stance bits, and one draw for several
// candidates against none for one.
TEST_F(AttackStyleTest, TheActionSelectionTable)
{
    Script("Shoot", "AttackStyleName = JustShoot\n");
    Attacker("HUNTER", "Shoot");
    Ship* hunter = Spawn("HUNTER", vector3::zero);
    ASSERT_NE(hunter, nullptr);
    Ship* fighter = Spawn("TARGET", vector3(0, 0, 500), 2);
    Selection one;
    one.push_back(fighter);

    const auto action = [](int32_t type, int32_t weight) {
        AttackAction a;
        a.type = type;
        a.weighting = weight;
        return a;
    };
    enum List { Random, BeingAttacked, Firing };
    struct Case {
        const char* what;
        List list;               // the list the cases's actions go into
        bool otherLists;         // the other lists hold a NoAction of their own
        bool healthChanged;
        float budget;
        float cooldown;
        float budgetCost;        // of the first action
        float heatThresh;        // of the first action
        uint32_t stanceMask;     // of the first action
        uint32_t callerMask;
        int32_t second;          // type of a second action, -1 none
        int32_t expected;        // the type chosen (-1: none), before any draw decides
        int32_t draws;
    };
    const Case cases[] = {
        {"one candidate takes no draw", Random, false, false, 0, 0, 0, -1, 0xFFFFFF, 1, -1, AttackAction::PickNewTarget, 0},
        {"an empty list gives none", Random, false, false, 0, 0, 0, -1, 0xFFFFFF, 1, -2, -1, 0},
        {"health changed: the being-attacked list", BeingAttacked, true, true, 0, 0, 0, -1, 0xFFFFFF, 1, -1,
         AttackAction::PickNewTarget, 0},
        {"health steady, not fired: the random list", Random, true, false, 0, 0, 0, -1, 0xFFFFFF, 1, -1, AttackAction::PickNewTarget, 0},
        {"budget 4.9 refuses a cost of 5", Random, false, false, 4.9f, 0, 5, -1, 0xFFFFFF, 1, -1, -1, 0},
        {"budget 5 takes a cost of 5", Random, false, false, 5.0f, 0, 5, -1, 0xFFFFFF, 1, -1, AttackAction::PickNewTarget, 0},
        {"heat 2.1 refuses a threshold of 2", Random, false, false, 0, 2.1f, 0, 2, 0xFFFFFF, 1, -1, -1, 0},
        {"heat 2 takes a threshold of 2", Random, false, false, 0, 2.0f, 0, 2, 0xFFFFFF, 1, -1, AttackAction::PickNewTarget, 0},
        {"an aggressive action for an evasive caller", Random, false, false, 0, 0, 0, -1, 0xFFFFF1, 2, -1, -1, 0},
        {"an aggressive action for every stance", Random, false, false, 0, 0, 0, -1, 0xFFFFF1, 0xFFFFFF, -1,
         AttackAction::PickNewTarget, 0},
        {"a stance-less action for an evasive caller", Random, false, false, 0, 0, 0, -1, 0xFFFFF0, 2, -1, -1, 0},
        {"two candidates draw once", Random, false, false, 0, 0, 0, -1, 0xFFFFFF, 1, AttackAction::NoAction, -2, 1},
    };
    for (const Case& c : cases) {
        AttackStyleStatic tuning;
        std::vector<AttackAction>* lists[3] = {&tuning.randomActions, &tuning.beingAttackedActions, &tuning.firingActions};
        if (c.second != -2) {
            AttackAction first = action(AttackAction::PickNewTarget, 1);
            first.budgetCost = c.budgetCost;
            first.heatThresh = c.heatThresh;
            first.heatCost = 0.25f;
            first.stanceMask = c.stanceMask;
            lists[c.list]->push_back(first);
            if (c.second >= 0)
                lists[c.list]->push_back(action(c.second, 3));
        }
        if (c.otherLists) {
            for (int l = 0; l < 3; ++l) {
                if (l != c.list)
                    lists[l]->push_back(action(AttackAction::MoveRoundTarget, 1));
            }
        }
        TunedStyle style(FormationOf(hunter), one, &tuning);
        style.m_actionBudget = c.budget;
        style.m_cooldown = c.cooldown;
        style.m_nLastRecordedHealth = hunter->getCurrentHealth() + (c.healthChanged ? 1.0f : 0.0f);
        const RandomStream before = Stream8();
        AttackAction* chosen = style.SelectAction(c.callerMask);
        EXPECT_EQ(DrawsSince(before), c.draws) << c.what;
        if (c.expected == -1) {
            EXPECT_EQ(chosen, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(chosen, nullptr) << c.what;
        if (c.expected >= 0) {
            EXPECT_EQ(chosen->type, c.expected) << c.what;
        }
        // The choice is charged: its budget cost spent, its heat added.
        EXPECT_FLOAT_EQ(style.m_actionBudget, c.budget - chosen->budgetCost) << c.what;
        EXPECT_FLOAT_EQ(style.m_cooldown, c.cooldown + chosen->heatCost) << c.what;
    }
}

// After the formation fired in the last turn (and without a change of health) the firing list is
// the one chosen from.
TEST_F(AttackStyleTest, TheFiringListFollowsAShot)
{
    Script("Shoot", "AttackStyleName = JustShoot\nData = {}\n");
    Attacker("SHOOTER", "Shoot");
    Ship* hunter = Spawn("SHOOTER", vector3::zero);
    Ship* target = Spawn("TARGET", vector3(0, 0, 300), 2);
    Engage(hunter, target);
    int ticks = 0;
    while (!hunter->weaponsFiredLastTurn() && ticks < 200) {
        world.tick(1);
        ++ticks;
    }
    ASSERT_TRUE(hunter->weaponsFiredLastTurn()) << "no shot within " << ticks << " ticks";
    AttackStyleStatic tuning;
    AttackAction random;
    random.type = AttackAction::MoveRoundTarget;
    random.weighting = 1;
    AttackAction firing = random;
    firing.type = AttackAction::PickNewTarget;
    tuning.randomActions = {random};
    tuning.firingActions = {firing};
    Selection one;
    one.push_back(target);
    TunedStyle style(FormationOf(hunter), one, &tuning);
    style.m_nLastRecordedHealth = hunter->getCurrentHealth();
    AttackAction* chosen = style.SelectAction(1);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->type, AttackAction::PickNewTarget);
}

// Weights 1 and 3 (sum 4): the draw's remainder modulo 5 picks the first for 0 and 1, the second
// for 2 to 4. Each selection is checked against the remainder of the number it drew.
TEST_F(AttackStyleTest, WeightsSplitTheRemaindersOfTheDraw)
{
    Script("Shoot", "AttackStyleName = JustShoot\n");
    Attacker("HUNTER", "Shoot");
    Ship* hunter = Spawn("HUNTER", vector3::zero);
    Ship* fighter = Spawn("TARGET", vector3(0, 0, 500), 2);
    Selection one;
    one.push_back(fighter);
    AttackStyleStatic tuning;
    AttackAction first;
    first.type = AttackAction::PickNewTarget;
    first.weighting = 1;
    AttackAction second = first;
    second.type = AttackAction::MoveRoundTarget;
    second.weighting = 3;
    tuning.randomActions = {first, second};
    TunedStyle style(FormationOf(hunter), one, &tuning);
    style.m_nLastRecordedHealth = hunter->getCurrentHealth();
    int32_t firsts = 0;
    int32_t seconds = 0;
    for (int i = 0; i < 200; ++i) {
        RandomStream probe = Stream8();
        const uint32_t remainder = probe.hashRandom() % 5u;
        AttackAction* chosen = style.SelectAction(1);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->type, remainder <= 1 ? AttackAction::PickNewTarget : AttackAction::MoveRoundTarget) << remainder;
        (remainder <= 1 ? firsts : seconds)++;
    }
    EXPECT_GT(firsts, 0);
    EXPECT_GT(seconds, firsts) << "three weights against one";
}

// Weightings that sum to 2^32 - 1 (one of -1 read from a script) still select, drawing once.
TEST_F(AttackStyleTest, AWeightingOfMinusOneSelectsWithoutFault)
{
    Script("Shoot", "AttackStyleName = JustShoot\n");
    Attacker("HUNTER", "Shoot");
    Ship* hunter = Spawn("HUNTER", vector3::zero);
    Ship* fighter = Spawn("TARGET", vector3(0, 0, 500), 2);
    Selection one;
    one.push_back(fighter);
    AttackStyleStatic tuning;
    AttackAction negative;
    negative.type = AttackAction::PickNewTarget;
    negative.weighting = -1;
    AttackAction none;
    none.weighting = 0;
    tuning.randomActions = {negative, none};
    TunedStyle style(FormationOf(hunter), one, &tuning);
    style.m_nLastRecordedHealth = hunter->getCurrentHealth();
    const RandomStream before = Stream8();
    EXPECT_NE(style.SelectAction(1), nullptr);
    EXPECT_EQ(DrawsSince(before), 1);
}

// ---- Engagements ----

// A short engagement per style, the style's state after each tick.
TEST_F(AttackStyleTest, EachStyleRunsItsStateSequence)
{
    // An action that goes on for one update (a maneuver that names nothing).
    const std::string maneuver = "RandomActions = { {Type = FlightManeuver, Weighting = 1} }";
    struct Case {
        const char* what;
        const char* style;
        std::string script;
        float distance;
        std::vector<int32_t> states;
    };
    const Case cases[] = {
        {"just shoot faces the target every other update", "JustShoot", "AttackStyleName = JustShoot\nData = {}\n", 500,
         {1, 0, 1, 0}},
        {"dog fight: fly, act, fly again", "DogFight", "AttackStyleName = DogFight\nData = {" + maneuver + "}\n", 500,
         {1, 2, 0, 1, 2, 0}},
        {"kamikaze: fly, act, fly again", "Kamikaze", "AttackStyleName = Kamikaze\nData = {" + maneuver + "}\n", 500,
         {1, 2, 0, 1, 2, 0}},
        {"circle strafe in range: start circling, circle", "CircleStrafe", "AttackStyleName = CircleStrafe\nData = {}\n", 500,
         {2, 3, 3, 3}},
        // Taking its first target starts the style deciding: out of circle range it flies to
        // intercept and keeps approaching.
        {"circle strafe out of range: approach", "CircleStrafe", "AttackStyleName = CircleStrafe\nData = {}\n", 3000,
         {1, 1, 1}},
        {"fly round: a point ordered and flown to", "FlyRound", "AttackStyleName = FlyRound\nData = {}\n", 500, {1, 1, 1}},
        {"move to target in range: stays", "MoveToTargetAndShoot", "AttackStyleName = MoveToTargetAndShoot\nData = {}\n", 500,
         {0, 0, 0}},
        {"move to target out of range: chases at once", "MoveToTargetAndShoot",
         "AttackStyleName = MoveToTargetAndShoot\nData = {}\n", 3000, {1, 2, 2}},
        {"move to target debounced: the third request chases", "MoveToTargetAndShoot",
         "AttackStyleName = MoveToTargetAndShoot\nData = { flyToTargetBecauseItsFarOutOfRangeDelay = 0.3 }\n", 3000,
         {0, 0, 1, 2}},
        {"face target within the ideal range: stops and faces", "FaceTarget", "AttackStyleName = FaceTarget\nData = {}\n",
         500, {5, 6, 6}},
        {"face target far out: flies to it", "FaceTarget", "AttackStyleName = FaceTarget\nData = {}\n", 3000, {1, 2, 2}},
        {"attack run: approach, fire, break", "AttackRun", "AttackStyleName = AttackRun\nData = {}\n", 500,
         {2, 3, 4, 5, 6, 7}},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string script = std::string("S") + std::to_string(index);
        const std::string type = "HUNTER" + std::to_string(index++);
        Script(script, c.script);
        Attacker(type, script);
        // Each engagement far from the others.
        const auto [hunter, target] = Duel(type, index, c.distance);
        ASSERT_NE(hunter, nullptr) << c.what;
        ASSERT_NE(target, nullptr) << c.what;
        EXPECT_EQ(States(hunter, static_cast<int>(c.states.size())), c.states) << c.what;
        EXPECT_EQ(StyleOf(hunter) != nullptr ? StyleOf(hunter)->GetType() : -1, AttackStyle::getAttackStyleTypeFor(hunter, target))
            << c.what;
    }
}

// Circle strafe: a new circle takes exactly three draws (radius, height, direction), a StrafeRe
// action outside the circle is charged but does nothing, and inside it with minParam 1 and
// maxParam 0 the circle jumps to the largest radius.
TEST_F(AttackStyleTest, CircleStrafeDrawsThreePerCircleAndStrafesOnlyWhileCircling)
{
    Script("Strafe", "AttackStyleName = CircleStrafe\nData = { RandomActions = { {Type = StrafeReRange, Weighting = 1, "
                     "minParam = 1, maxParam = 0, heatCost = 0.5} } }\n");
    Attacker("STRAFER", "Strafe");
    struct Case {
        const char* what;
        float distance;
        int32_t stateAfterSecond;
        bool circling;
    };
    const Case cases[] = {{"far: approaching, the action charged only", 3000, CircleStrafeBase::Approaching, false},
                          {"near: circling, the circle at its largest", 500, CircleStrafeBase::Circling, true}};
    int index = 0;
    for (const Case& c : cases) {
        const auto [hunter, target] = Duel("STRAFER", index++, c.distance);
        world.tick(1);
        RandomStream before = Stream8();
        world.tick(1);
        auto* style = dynamic_cast<CircleStrafeBase*>(StyleOf(hunter));
        ASSERT_NE(style, nullptr) << c.what;
        EXPECT_EQ(style->m_State, c.stateAfterSecond) << c.what;
        // The second update: a circle begun near (three draws), nothing far; the single action
        // never draws.
        EXPECT_EQ(DrawsSince(before), c.circling ? 3 : 0) << c.what;
        EXPECT_FLOAT_EQ(style->m_cooldown, 2.0f * (0.5f - kTick)) << c.what << ": charged on both updates, cooled by each tick";
        Formation* formation = FormationOf(hunter);
        EXPECT_EQ(formation->isCircleStrafing(), c.circling) << c.what;
        float radius = -1.0f;
        EXPECT_EQ(formation->queryStrafe(&radius, nullptr), c.circling) << c.what;
        if (c.circling) {
            EXPECT_FLOAT_EQ(radius, 1000.0f * 0.95f) << c.what;
        }
    }
}

// Fly round: with axisRotation 0 the axis stays straight up; every new point draws the two axis
// angles, the radius, the segment and the chance of cutting (five; the chance is drawn at 0 %
// too), and a cut at 100 % one more for the number of points skipped.
TEST_F(AttackStyleTest, FlyRoundDrawsPerPointAndKeepsAnUnrotatedAxis)
{
    struct Case {
        const char* what;
        const char* chance;
        int32_t draws;
    };
    const Case cases[] = {{"never cuts", "0", 5}, {"always cuts", "100", 6}};
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "Round" + std::to_string(index);
        const std::string type = "ROUNDER" + std::to_string(index);
        Script(name, std::string("AttackStyleName = FlyRound\nData = { axisRotation = 0, percentChanceOfCutting = ") + c.chance +
                         " }\n");
        Attacker(type, name);
        const auto [hunter, target] = Duel(type, index++, 500);
        RandomStream before = Stream8();
        world.tick(1);
        auto* style = dynamic_cast<FlyRoundAttackStyle*>(StyleOf(hunter));
        ASSERT_NE(style, nullptr) << c.what;
        // The new style drew its direction, then its first point.
        EXPECT_EQ(DrawsSince(before), 1 + c.draws) << c.what;
        EXPECT_EQ(style->m_State, FlyRoundAttackStyle::FlyingToPoint) << c.what;
        EXPECT_EQ(style->m_Axis, vector3(0, 1, 0)) << c.what;
        EXPECT_EQ(style->m_circleStrafeTarget, target->getEntID()) << c.what;
    }
}

// Attack run: per-member factors of 0 draw nothing for the cached distances; a positive factor
// draws one number for its value.
TEST_F(AttackStyleTest, AttackRunDrawsOnlyForPerMemberFactors)
{
    struct Case {
        const char* what;
        const char* data;
        int32_t draws;
    };
    const Case cases[] = {{"every factor 0", "", 0}, {"one factor", "distanceFromTargetToBreak = {300, 100, 1}", 1}};
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "Run" + std::to_string(index);
        const std::string type = "RUNNER" + std::to_string(index);
        Script(name, std::string("AttackStyleName = AttackRun\nData = { ") + c.data + " }\n");
        Attacker(type, name);
        const auto [hunter, target] = Duel(type, index++, 3000);
        RandomStream before = Stream8();
        world.tick(1);
        auto* style = dynamic_cast<AttackRunAttackStyle*>(StyleOf(hunter));
        ASSERT_NE(style, nullptr) << c.what;
        EXPECT_EQ(style->m_State, AttackRunAttackStyle::StartApproach) << c.what;
        EXPECT_EQ(DrawsSince(before), c.draws) << c.what;
        EXPECT_EQ(style->m_lastStance, 2) << c.what;
    }
}

// A kamikaze formation never fires, even with its target well in range; a just-shoot one does.
TEST_F(AttackStyleTest, AKamikazeNeverFires)
{
    Write("Scripts/WeaponFire/Shell/Shell.wf", "bulletfx = 'shell'\n");
    struct Case {
        const char* style;
        bool fires;
    };
    const Case cases[] = {{"Kamikaze", false}, {"JustShoot", true}};
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = std::string("Fire") + c.style;
        const std::string type = "FIRER" + std::to_string(index);
        Script(name, std::string("AttackStyleName = ") + c.style + "\nData = {}\n");
        Attacker(type, name);
        const auto [hunter, target] = Duel(type, index++, 300);
        bool fired = false;
        for (int tick = 0; tick < 60; ++tick) {
            world.tick(1);
            fired = fired || hunter->weaponsFiredLastTurn();
        }
        EXPECT_EQ(fired, c.fires) << c.style;
    }
}

// Face target: the ideal range is f × the longest weapon range, but never below 1.1 × the
// shortest range × f², clamped to [1.2 × own radius, 1.2 × own radius + target radius].
TEST_F(AttackStyleTest, FaceTargetIdealRangeKeepsItsFloor)
{
    Script("Face", "AttackStyleName = FaceTarget\nData = {}\n");
    Attacker("FACER", "Face");
    Ship* hunter = Spawn("FACER", vector3::zero);
    Ship* target = Spawn("TARGET", vector3(0, 0, 500), 2);
    Selection one;
    one.push_back(target);
    world.tick(1);
    FaceTargetAttackStyle style(nullptr, FormationOf(hunter), one, 0);
    const auto* info = AttackInfo("FACER");
    ASSERT_NE(info, nullptr);
    auto* tuning = const_cast<FaceTargetStatic*>(static_cast<const FaceTargetStatic*>(info->m_styleTables.tuningFor(0)));
    ASSERT_NE(tuning, nullptr);
    const double own = hunter->getBoundingSphere().Radius;
    const double theirs = target->getBoundingSphere().Radius;
    const double range = hunter->getMaxActiveWeaponRange(false);
    for (float f : {0.9f, 0.5f, 0.01f, 0.0001f}) {
        tuning->inRangeFactor[2] = f;
        double m = range * f * f;
        m = std::min(std::max(m, 1.2 * own), 1.2 * own + theirs);
        const double expected = std::max(f * (m > range ? 1.1 * m : range), 1.1 * m);
        const float ideal = style.getIdealRangeFromTarget(hunter, target);
        EXPECT_NEAR(ideal, expected, 1e-3 * expected) << f;
        EXPECT_GE(ideal, static_cast<float>(1.1 * 1.2 * own) * 0.9999f) << f;
    }
}

// A move order while attacking: within weapon range × moveAttackMaxDistanceMultiplier of the
// target the move-to-target style flies it (state 7) and keeps attacking; once the flight takes
// the formation beyond that, the formation attack ends (2) and the squadron is handed a move
// command to the point. Out of that reach the style refuses move requests.
TEST_F(AttackStyleTest, MoveOrdersWhileAttackingEndTheAttackFarAway)
{
    Script("Chase", "AttackStyleName = MoveToTargetAndShoot\nData = { moveAttackMaxDistanceMultiplier = 1.2 }\n");
    Attacker("CHASER", "Chase");
    Ship* hunter = Spawn("CHASER", vector3::zero);
    Ship* target = Spawn("TARGET", vector3(0, 0, 500), 2);
    FormationAttackCommand* attack = Engage(hunter, target);
    world.tick(2);
    Formation* formation = FormationOf(hunter);
    auto* style = dynamic_cast<MoveToTargetAndShootAttackStyle*>(StyleOf(hunter));
    ASSERT_NE(style, nullptr);
    ASSERT_TRUE(attack->canHandleMoveRequests());
    const vector3 point(0, 0, -3000);
    EXPECT_TRUE(attack->handleMoveRequest(point));
    EXPECT_EQ(style->m_nState, MoveToTargetAndShootAttackStyle::MovingOnOrder);
    EXPECT_EQ(style->m_moveDestination, point);
    world.tick(1);
    EXPECT_EQ(StyleOf(hunter), style) << "still within reach: the attack goes on";

    // The flight has taken it out of reach (1000 × 1.2 from the aim point).
    formation->setPositionAndOrientation(vector3(0, 0, -1500), hunter->getCoordSys());
    hunter->setPosition(vector3(0, 0, -1500));
    world.tick(1);
    EXPECT_EQ(dynamic_cast<FormationAttackCommand*>(formation->getFormationCommand()), nullptr)
        << "the formation attack is over (the move flies the formation now)";
    const Command* command = hunter->getSquadron()->getActiveCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getCommandType(), COMMAND_Move);
    EXPECT_EQ(hunter->getSquadron()->getDestinationDtrm(), point);
}

// A MoveRoundTarget action with minParam = maxParam = π/2 sends the formation a quarter turn round
// the target in the horizontal plane: two draws, the angle's and the direction's parity.
TEST_F(AttackStyleTest, MoveRoundTargetTurnsAQuarterRoundTheTarget)
{
    Script("Round", "AttackStyleName = MoveToTargetAndShoot\nData = { RandomActions = { {Type = MoveRoundTarget, "
                    "Weighting = 1, minParam = 1.5707963, maxParam = 1.5707963} } }\n");
    Attacker("CIRCLER", "Round");
    Ship* hunter = Spawn("CIRCLER", vector3::zero);
    Ship* target = Spawn("TARGET", vector3(0, 0, 500), 2);
    Engage(hunter, target);
    RandomStream probe = Stream8();
    const RandomStream before = probe;
    probe.hashRandom();
    const bool negated = (probe.hashRandom() & 1u) != 0;
    world.tick(1);
    EXPECT_EQ(DrawsSince(before), 2);
    auto* style = dynamic_cast<MoveToTargetAndShootAttackStyle*>(StyleOf(hunter));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->m_nState, MoveToTargetAndShootAttackStyle::MovingOnOwnMove);
    // From the target the hunter lies at (0, 0, -500); a turn of +90° about y takes it to
    // (-500, 0, 0), of -90° to (500, 0, 0).
    const vector3 expected = target->getPosition() + vector3(negated ? 500.0f : -500.0f, 0.0f, 0.0f);
    EXPECT_NEAR(style->m_moveDestination.x, expected.x, 0.05f);
    EXPECT_NEAR(style->m_moveDestination.y, expected.y, 0.05f);
    EXPECT_NEAR(style->m_moveDestination.z, expected.z, 0.05f);
}

// A target out of range and faster than the formation: a style that has been attacking it holds
// its place and fires until the target has been out of range for tooLongOutOfRange, then chases.
TEST_F(AttackStyleTest, AFasterTargetIsChasedOnlyAfterTooLongOutOfRange)
{
    Script("Patient", "AttackStyleName = MoveToTargetAndShoot\nData = { tooLongOutOfRange = 0.5 }\n");
    Attacker("STILL", "Patient", "", "s.mainEngineMaxSpeed = 0\n");
    Ship* hunter = Spawn("STILL", vector3::zero);
    Ship* target = Spawn("TARGET", vector3(0, 0, 3000), 2);
    Engage(hunter, target);
    const auto step = [&] {
        target->setVelocity(vector3(0, 0, 50));
        world.tick(1);
    };
    step();
    auto* style = dynamic_cast<MoveToTargetAndShootAttackStyle*>(StyleOf(hunter));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->m_nState, MoveToTargetAndShootAttackStyle::StartMovingToTarget) << "a new style chases at once";
    ASSERT_GT(target->getLastSpeed(), hunter->getMaxSpeedWithFormation());
    // As if it had been attacking a while: in position, the target only now out of range.
    style->m_nState = style->m_desiredState = MoveToTargetAndShootAttackStyle::InPosition;
    style->m_outOfRangeTime = 0.0f;
    // The updates it waits: the time out of range summed tick by tick as the style sums it.
    int waits = 0;
    for (float out = 0.0f; out < 0.5f; out += kTick)
        ++waits;
    for (int i = 0; i < waits; ++i) {
        step();
        EXPECT_EQ(style->m_nState, MoveToTargetAndShootAttackStyle::InPosition) << "update " << i;
    }
    step();
    EXPECT_EQ(style->m_nState, MoveToTargetAndShootAttackStyle::StartMovingToTarget);
}

// The retaliation scan: with its squadron's attack command retaliating, a style adds the
// squadron's retaliation targets (here the ship attacking it) to its own, on the frames where the
// frame number plus the lead ship's number is a multiple of the scan period (20); a command that
// is not retaliating adds none.
TEST_F(AttackStyleTest, RetaliatingAttacksScanForAttackersOnTheirFrames)
{
    // The squadron's attack command hands its formation the attack at once.
    Script("Shoot", "AttackStyleName = JustShoot\nData = { howToBreakFormation = BreakImmediately }\n");
    Attacker("GUARD", "Shoot");
    struct Case {
        const char* what;
        bool retaliating;
    };
    const Case cases[] = {{"retaliating", true}, {"ordered", false}};
    int index = 0;
    for (const Case& c : cases) {
        const float x = 50000.0f * static_cast<float>(index++);
        Ship* hunter = Spawn("GUARD", vector3(x, 0, 0));
        Ship* target = Spawn("TARGET", vector3(x, 0, 500), 2);
        Ship* attacker = Spawn("TARGET", vector3(x + 300, 0, 0), 2);
        Selection one;
        one.push_back(target);
        hunter->getSquadron()->orderAttackCommand(one, 0, Command::CO_Internal, c.retaliating, false, vector3::zero, false);
        ASSERT_NE(hunter->tryToGetCommand(COMMAND_Attack), nullptr) << c.what;
        Engage(hunter, target);
        const uint32_t number = hunter->getEntID().getNumberPartOfID();
        int grewAt = -1;
        uint32_t frame = 0;
        for (int tick = 0; tick < 40 && grewAt < 0; ++tick) {
            hunter->addAttacker(attacker);
            world.tick(1);
            const AttackStyle* style = StyleOf(hunter);
            ASSERT_NE(style, nullptr) << c.what;
            if (style->m_Targets.has(attacker)) {
                grewAt = tick;
                frame = universe->m_frameCount;
            }
        }
        if (!c.retaliating) {
            EXPECT_EQ(grewAt, -1) << c.what;
            continue;
        }
        ASSERT_GE(grewAt, 0) << c.what << ": never scanned";
        EXPECT_EQ((frame + number) % 20u, 0u) << c.what << ": scanned off its frame";
    }
}

// Face target's InterpolateTarget: on a type with the sixth "CanAttack" parameter it sweeps the
// aim (state 11 for a drawn time between minParam and maxParam); without it the aim point is only
// picked again and the action ends at once.
TEST_F(AttackStyleTest, FaceTargetInterpolatesOnlyWithTheSixthParameter)
{
    Script("Sweep", "AttackStyleName = FaceTarget\nData = { RandomActions = { {Type = InterpolateTarget, Weighting = 1, "
                    "minParam = 1, maxParam = 3} } }\n");
    struct Case {
        const char* what;
        const char* sixth;
        int32_t state;
    };
    const Case cases[] = {{"without", "0", FaceTargetAttackStyle::StoppedAndFacing},
                          {"with", "1", FaceTargetAttackStyle::ActionInProgress}};
    int index = 0;
    for (const Case& c : cases) {
        const std::string type = "SWEEPER" + std::to_string(index);
        Attacker(type, "Sweep", "",
                 std::string("addAbility(s, 'CanAttack', 1, 0, 0, ") + c.sixth + ", 0, 1, 'Fighter, Frigate', 'Sweep')\n");
        const auto [hunter, target] = Duel(type, index++, 500);
        EXPECT_EQ(States(hunter, 3), (std::vector<int32_t>{FaceTargetAttackStyle::StartStoppingToFace,
                                                           FaceTargetAttackStyle::StoppedAndFacing, c.state}))
            << c.what;
        const AttackStyle* style = StyleOf(hunter);
        ASSERT_NE(style, nullptr) << c.what;
        if (c.state == FaceTargetAttackStyle::ActionInProgress) {
            EXPECT_EQ(style->m_currentActionType, AttackAction::InterpolateTarget) << c.what;
            EXPECT_GE(style->m_Time, 1.0f - kTick) << c.what;
            EXPECT_LE(style->m_Time, 3.0f) << c.what;
        } else {
            EXPECT_EQ(style->m_currentActionType, AttackAction::NoAction) << c.what;
        }
    }
}

// A target latched to one of the formation's own ships never makes the move-to-target style move,
// out of range or not.
TEST_F(AttackStyleTest, ATargetLatchedToUsIsNeverChased)
{
    Script("Chase", "AttackStyleName = MoveToTargetAndShoot\nData = {}\n");
    Attacker("HOLDER", "Chase");
    Ship* hunter = Spawn("HOLDER", vector3::zero);
    Ship* target = Spawn("TARGET", vector3(0, 0, 3000), 2);
    target->setLatched(hunter->getEntID());
    Engage(hunter, target);
    EXPECT_EQ(States(hunter, 5), (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

// Styles per command: a kamikaze attack command makes the style 6 whatever the families say.
TEST_F(AttackStyleTest, AKamikazeAttackFliesTheKamikazeStyle)
{
    Script("Shoot", "AttackStyleName = JustShoot\nData = {}\n");
    Attacker("DIVER", "Shoot", "", "addAbility(s, 'CanAttack', 1, 0, 1, 0, 0, 1, 'Fighter, Frigate', 'Shoot')\n");
    Ship* diver = Spawn("DIVER", vector3::zero);
    Ship* target = Spawn("TARGET", vector3(0, 0, 500), 2);
    ASSERT_NE(diver, nullptr);
    EXPECT_EQ(AttackStyle::getAttackStyleTypeFor(diver, target), AttackStyle::JustShoot);
    Selection one;
    one.push_back(target);
    diver->getSquadron()->orderAttackCommand(one, 0, Command::CO_Order, false, false, vector3::zero, true);
    const auto* attack = dynamic_cast<const AttackCommand*>(diver->tryToGetCommand(COMMAND_Attack));
    ASSERT_NE(attack, nullptr);
    // The command takes up its kamikaze run on its first update.
    world.tick(1);
    ASSERT_EQ(diver->tryToGetCommand(COMMAND_Attack), attack);
    ASSERT_TRUE(attack->isKamikaze());
    EXPECT_EQ(AttackStyle::getAttackStyleTypeFor(diver, target), AttackStyle::Kamikaze);
}

// Each style saved mid-engagement, loaded and saved again gives the same bytes, and the loaded game
// runs on as the saved one did (the same digest ten ticks later, stream 8 included). One world per
// style.
class AttackStyleSaveTest : public AttackStyleTest, public ::testing::WithParamInterface<const char*> {
};

TEST_P(AttackStyleSaveTest, SavedLoadedAndSavedAgainRunsOnAlike)
{
    const char* style = GetParam();
    const std::string actions = "RandomActions = { {Type = FlightManeuver, Weighting = 1}, {Type = PickNewTarget, "
                                "Weighting = 2}, {Type = MoveRoundTarget, Weighting = 1, minParam = 0.5, maxParam = 1} }";
    QvTest::TempDir dir;
    // Disk paths outside the mounted data folder are read through an alias of their own.
    QvTest::AliasFolder saves("StyleSaves", dir.Path());
    const std::string script = std::string("Saved") + style;
    Script(script, std::string("AttackStyleName = ") + style + "\nData = { budgetInit = 3, budgetRate = 1, " + actions + " }\n");
    Attacker("SAVER", script);
    Ship* hunter = Spawn("SAVER", vector3(0, 0, 0));
    Ship* target = Spawn("TARGET", vector3(200, 0, 700), 2);
    ASSERT_NE(hunter, nullptr);
    ASSERT_NE(target, nullptr);
    Engage(hunter, target);
    world.tick(12);
    ASSERT_NE(StyleOf(hunter), nullptr);
    EXPECT_EQ(StyleOf(hunter)->GetType(), AttackStyle::getAttackStyleTypeFor(hunter, target));
    const uint32_t hunterId = hunter->getSquadron()->m_id;
    const std::string bytes = SimKit::SavedUniverseBytes();
    ASSERT_TRUE(SimKit::SaveUniverseToFile(dir / "style.sav", L"Style"));
    // The game's save keeps the random streams beside the universe; so does this one.
    std::vector<RandomStream> streams;
    for (int32_t i = 0; i < GameRandomStreams::kStreamCount; ++i)
        streams.push_back(randomStreams->stream(i));
    world.tick(10);
    const uint64_t ranOn = SimKit::digest(*universe);

    Universe::Shutdown();
    {
        SaveGameData load("StyleSaves:style.sav", SM_Read, SST_ReadFile, SSWM_Binary);
        ASSERT_TRUE(load.restoreIDMap() && Universe::Restore(&load) && load.loadObjectDatabase());
    }
    for (int32_t i = 0; i < GameRandomStreams::kStreamCount; ++i)
        randomStreams->stream(i) = streams[static_cast<size_t>(i)];
    Squadron* loaded = universe->findSquadron(hunterId);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->getLeadShip(), nullptr);
    const AttackStyle* restored = StyleOf(loaded->getLeadShip());
    ASSERT_NE(restored, nullptr) << "the style came back with its command";
    EXPECT_STREQ(restored->saveToken(), (std::string(style) + "AttackStyle").c_str());
    EXPECT_TRUE(bytes == SimKit::SavedUniverseBytes()) << "the second save differs";
    world.tick(10);
    EXPECT_EQ(SimKit::digest(*universe), ranOn) << "the loaded game ran on differently";
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, AttackStyleSaveTest,
                         ::testing::Values("JustShoot", "MoveToTargetAndShoot", "DogFight", "CircleStrafe", "FlyRound",
                                           "FaceTarget", "Kamikaze", "AttackRun"));

// Loading a fly-round style must not advance stream 8: the restoring constructor draws nothing,
// a new style draws its direction once.
TEST_F(AttackStyleTest, TheRestoredFlyRoundDrawsNothing)
{
    Selection none;
    RandomStream before = Stream8();
    {
        FlyRoundAttackStyle restored(static_cast<SaveGameData*>(nullptr));
        EXPECT_EQ(DrawsSince(before), 0);
        EXPECT_EQ(restored.m_State, FlyRoundAttackStyle::Choose);
        EXPECT_EQ(restored.m_Axis, vector3(0, 1, 0));
    }
    before = Stream8();
    RandomStream probe = before;
    FlyRoundAttackStyle made(nullptr, nullptr, none, 0);
    EXPECT_EQ(DrawsSince(before), 1);
    EXPECT_EQ(made.m_bClockWise, (probe.hashRandom() & 1u) != 0);
}

}  // namespace
