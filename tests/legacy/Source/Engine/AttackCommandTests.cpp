// The legacy attack command, attack move, guard and special attacks over the program's own Lancers
// and Bastions, read from legacy/data: the target filter; the approach, the break into pairs and
// the ending (at once when retaliating, else at the last known position); a new attack absorbed
// or taking over; the kamikaze split and the run ramming its target; the attack move turning to
// fight; the guard's shuffle from the commands stream, the next guarded object after a death, the
// guard radius and a second guard order; the special attacks' script with every file that cannot
// be had; and each command's record saved, loaded and saved again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/AttackMoveCommand.h"
#include "Source/Engine/Collision/CollisionCallback.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/FormationCommands/FormationMoveCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/ControllerTuning.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipDamageReports.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_attack_commands {
namespace {

// The step handed to update() where a test drives a command directly. Where ships have to fly, the
// tests call m_world->tick() instead, which takes no step.
constexpr float kStep = 0.1f;

// Holds the squadron's place and leaves its formations' commands alone.
class HoldCommand : public Command {
public:
    // Given as a bare pointer to setActiveCommand(), like the other commands here; the tests
    // delete none of them after that.
    explicit HoldCommand(Squadron* squadron) : Command(squadron, CO_Internal) {}
    // True means that the command goes on, false that it has ended, so this one holds its place
    // until another command replaces it.
    bool update(float) override { return true; }
    const char* saveToken() const override { return "HoldCommand"; }
};

// Keeps the status of each combat event in the order of arrival and drops every other event, as
// the cast gives null for them. Tests clear `kinds` just before the step they watch, so that
// comparing the whole vector also proves that nothing else was sent.
struct CombatLog : GameEventSys::Listener {
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (const auto* combat = dynamic_cast<const GameEvent_ShipCombat*>(&event))
            kinds.push_back(combat->m_status);
    }
    std::vector<int32_t> kinds;
};

// The fixture of the command tests: game data, a world over it and a log of combat events. Tests
// make squadrons of player 0 and of an enemy, player 2, install a command and then either call its
// update() for one exact transition or tick the world until the state is reached.
class LegacyAttackCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data services come first: the world and the ship type fetched below need them, and
        // going on without them would fail later in less obvious ways.
        ASSERT_TRUE(m_services.servicesReady());
        m_world = std::make_unique<SimKit::World>(3);
        m_lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
        ASSERT_NE(m_lancer, nullptr);
        GameEventSys::Instance()->RegisterClient(&m_log);
    }
    void TearDown() override
    {
        // The log stops listening before the world goes, so nothing sent while the world is torn
        // down reaches it. The registration is a plain pointer to a member of this fixture and
        // must not outlive it.
        GameEventSys::Instance()->UnregisterClient(&m_log);
        m_world.reset();
    }

    // A squadron of `ships` of the type (0: a full one), 40 apart along x from `at`, awake, holding.
    Squadron* make(const char* name, const char* type, int32_t owner, const vector3& at, uint32_t ships = 0)
    {
        Squadron* squadron = EntFactory::instance()->createSquadron(name, type, owner, ships);
        // Callers have to assert on the result before they use it, as a type that cannot be made
        // comes back as null.
        if (squadron == nullptr)
            return nullptr;
        // A full Lancer squadron has three ships, so made at x = 0 they stand at 0, 40 and 80;
        // `at` is the place of the first ship, not the centre.
        for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i)
            squadron->m_Ships[i]->setPosition(at + vector3(40.0f * static_cast<float>(i), 0.0f, 0.0f));
        // Moving the ships does not go through their formation, so its transform is set to its
        // lead ship's new place. This has to follow the loop above, or the formation would be put
        // where the lead ship was before.
        for (Formation* formation : squadron->getFormations())
            formation->setTransform(formation->getLeadShipPosition(), matrix3::ident);
        squadron->rouse();
        // Installed last, so a new squadron does nothing of its own until a test gives it a
        // command.
        squadron->setActiveCommand(new HoldCommand(squadron));
        return squadron;
    }
    static Selection Of(std::initializer_list<Ent*> objects)
    {
        Selection out;
        for (Ent* object : objects)
            out.push_back(object);
        return out;
    }
    // Installs the attack as the squadron's active command (the hold goes).
    static AttackCommand* attack(Squadron* squadron, const Selection& targets, Command::CommandOrigin origin,
                                 bool retaliating)
    {
        // The last argument is the offset that getOffset() gives back, zero for these tests. The
        // fourth is the retaliating flag, which decides what happens when the target is lost and
        // which new attacks are absorbed.
        auto* command = new AttackCommand(squadron, targets, origin, retaliating, false, vector3(0.0f, 0.0f, 0.0f));
        // Installing does not yet start the approach: the tests make the first update() themselves
        // and check the state after it.
        squadron->setActiveCommand(command);
        return command;
    }
    static bool allAttack(const Squadron* squadron)
    {
        // One formation with another command, or with none, is enough for false, since the cast
        // gives null for both.
        for (const Formation* formation : squadron->getFormations()) {
            if (dynamic_cast<const FormationAttackCommand*>(formation->getFormationCommand()) == nullptr)
                return false;
        }
        // Without this a squadron with no formations would count as attacking, the loop having
        // found nothing to object to.
        return !squadron->getFormations().empty();
    }
    // A tuning for the Lancer with the kamikaze allowed or not (the ship type keeps it).
    void lancerTuning(bool kamikaze)
    {
        // Sized by the number of attack families in the list, as style tables are looked up by the
        // target's family. No style is filled in, so a Lancer with this tuning has just the two
        // values set below.
        auto* tuning = new AttackCommandStaticInfo(
            static_cast<int32_t>(FamilyListMgr::instance()->getList(FamilyListMgr::Attack).size()));
        tuning->m_kamikaze = kamikaze;
        // The factor on the longest active weapon range that gives the break distance: with 1 and
        // a range of 900 the squadron would break at 900, kept squared as 810000.
        tuning->m_value = 1.0f;
        m_lancer->setCommandData(LCOMMAND_Attack, tuning);
    }

    // Declared before the services, which are built from its path. Members go in the reverse
    // order, so the directory also outlasts them.
    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    std::unique_ptr<SimKit::World> m_world;
    // Borrowed from the static data, not owned. It is the type shared by the Lancers, so a change
    // made through it reaches all of them.
    ShipStatic* m_lancer = nullptr;
    CombatLog m_log;
};

// ---- The filter --------------------------------------------------------------------------------

TEST_F(LegacyAttackCommands, TheFilterRefusesTheDeadTheAbsentTheUnseenAndFriendsUnlessForced)
{
    // The attacker and the friend belong to the same player 0; the enemies made in the loop belong
    // to player 2.
    Squadron* ours = make("ours", "Lancer", 0, vector3(0.0f, 0.0f, 0.0f), 1);
    Squadron* friends = make("friends", "Lancer", 0, vector3(0.0f, 0.0f, 600.0f), 1);
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(friends, nullptr);
    // Each row changes one thing on an enemy that is otherwise seen and healthy. The last two rows
    // do the same to the ship and differ in the origin alone: an order needs a visible target, a
    // script does not.
    const struct {
        const char* name;
        std::function<void(Ship*)> prepare;
        Command::CommandOrigin origin;
        bool attackable;
    } cases[] = {
        {"a seen enemy", [](Ship*) {}, Command::CO_Order, true},
        {"dead", [](Ship* s) { s->makeDead(Ent::RD_Damage, 0); }, Command::CO_Order, false},
        {"in hyperspace", [](Ship* s) { s->setInHyperspace(true); }, Command::CO_Order, false},
        {"asleep", [](Ship* s) { s->setSleepingFlag(true); }, Command::CO_Order, false},
        {"no health left", [](Ship* s) { s->setCurrentHealth(0.0f); }, Command::CO_Order, false},
        {"unseen", [](Ship* s) { s->getVisibility().clearVisibilityAndDetectionBy(0); }, Command::CO_Order, false},
        {"unseen, by a script", [](Ship* s) { s->getVisibility().clearVisibilityAndDetectionBy(0); }, Command::CO_Script,
         true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        Squadron* enemy = make(c.name, "Lancer", 2, vector3(1000.0f * static_cast<float>(i), 0.0f, 3000.0f), 1);
        ASSERT_NE(enemy, nullptr);
        Ship* target = enemy->getFirstShip();
        // Spotted first, then prepared: without this every enemy would be unseen by player 0 and
        // the rows expecting a refusal would pass for the wrong reason. The unseen rows take the
        // sighting away again.
        target->getVisibility().visualSpot(0);
        c.prepare(target);
        // Never installed on the squadron. The filter is static and takes from the command what it
        // needs to judge the target, such as the origin and whether the attack is forced.
        AttackCommand command(ours, Of({target}), c.origin, false, false, vector3(0.0f, 0.0f, 0.0f));
        // Naming an enemy does not make an attack forced, so the rows test the ordinary rules.
        EXPECT_FALSE(command.isForceAttack());
        EXPECT_EQ(AttackCommand::isAttackable(target, &command), c.attackable);
    }
    // A friend is refused unless the attack is forced, which an attack naming it is.
    Ship* friendShip = friends->getFirstShip();
    // The friend is seen as well, so the refusal below can come from its owner alone.
    friendShip->getVisibility().visualSpot(0);
    // With no targets nothing makes this attack forced; the one after it names the friend in its
    // list and becomes forced by that, with the same flags passed in.
    AttackCommand plain(ours, Selection(), Command::CO_Order, false, false, vector3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(AttackCommand::isAttackable(friendShip, &plain));
    AttackCommand forced(ours, Of({friendShip}), Command::CO_Order, false, false, vector3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(forced.isForceAttack());
    EXPECT_TRUE(AttackCommand::isAttackable(friendShip, &forced));
    // Null is refused even by a forced attack, so callers may pass a target that has gone.
    EXPECT_FALSE(AttackCommand::isAttackable(nullptr, &forced));
}

// ---- States ------------------------------------------------------------------------------------

// Without style tuning for the target's family the squadron flies straight at it, then breaks into
// micro formations of the type's two ships that all attack.
TEST_F(LegacyAttackCommands, WithoutStyleTuningTheSquadronFliesStraightAtItsTargetThenBreaksIntoPairs)
{
    // No count is given, so this is the full squadron of three, which the break into pairs below
    // depends on.
    Squadron* ours = make("ours", "Lancer", 0, vector3(0.0f, 0.0f, 0.0f));
    Squadron* enemy = make("enemy", "Bastion", 2, vector3(0.0f, 0.0f, 2500.0f), 1);
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(enemy, nullptr);
    ASSERT_EQ(ours->count(), 3u);
    AttackCommand* command = attack(ours, Of({enemy->getFirstShip()}), Command::CO_Script, false);
    // The first update leaves the start state: the one formation gets a move command, and the
    // target and its place are recorded although no shot has been fired.
    EXPECT_TRUE(command->update(kStep));
    EXPECT_EQ(command->getState(), AttackCommand::Approaching);
    ASSERT_EQ(ours->getFormations().size(), 1u);
    EXPECT_NE(dynamic_cast<FormationMoveCommand*>(ours->getFormations()[0]->getFormationCommand()), nullptr);
    EXPECT_EQ(command->getCurrentTargetObject(), enemy->getFirstShip());
    EXPECT_TRUE(command->getLastKnownEnemyPos() == enemy->getFirstShip()->getPosition());
    bool broke = false;
    // The number of ticks is an upper bound that makes a stuck approach fail instead of hanging.
    // The pointer is compared before the state is read, so a command that the squadron has
    // replaced is not touched.
    for (int i = 0; i < 600 && !broke; ++i) {
        m_world->tick();
        broke = ours->getActiveCommand() == command && command->getState() == AttackCommand::AllAttacking;
    }
    ASSERT_TRUE(broke) << "state " << command->getState();
    // Three ships in groups of two: 2 + 1, hence two formations.
    EXPECT_EQ(ours->getFormations().size(), 2u) << "a pair and the one left";
    // The state changes before the formations' commands are checked: one more update is made in
    // the attacking state, and after it each formation must hold its attack.
    EXPECT_TRUE(command->update(kStep));
    EXPECT_TRUE(allAttack(ours));
}

// An approach flown at a target that dies starts again at the next target: the squadron must not
// go on flying at the dead one's place (once it is deleted, at nothing) and wait there for ever.
TEST_F(LegacyAttackCommands, AnApproachWhoseTargetIsReplacedStartsAgainAtTheNextOne)
{
    // The targets stand far off, so the squadron is still approaching when the first one dies, and
    // 3000 apart, so the destination shows which of them it flies at.
    Squadron* ours = make("ours", "Lancer", 0, vector3(0.0f, 0.0f, 0.0f));
    Squadron* a = make("a", "Bastion", 2, vector3(0.0f, 0.0f, 6000.0f), 1);
    Squadron* b = make("b", "Bastion", 2, vector3(3000.0f, 0.0f, 6000.0f), 1);
    ASSERT_TRUE(ours != nullptr && a != nullptr && b != nullptr);
    AttackCommand* command = attack(ours, Of({a->getFirstShip(), b->getFirstShip()}), Command::CO_Script, false);
    ASSERT_TRUE(command->update(kStep));
    ASSERT_EQ(command->getState(), AttackCommand::Approaching);
    auto* first = static_cast<Ship*>(command->getCurrentTargetObject());
    ASSERT_NE(first, nullptr);
    // The test does not rely on which target is picked first; it takes the other one as the next.
    // This has to be worked out here, while `first` still points to a live object.
    Ship* next = first == a->getFirstShip() ? b->getFirstShip() : a->getFirstShip();
    // Three steps: marked dead, taken out of the simulation, then deleted. After the third,
    // `first` dangles and is not used again.
    first->makeDead(Ent::RD_Scuttle, 0);
    universe->makeZombies();
    universe->deleteZombies();
    ASSERT_TRUE(command->update(kStep));
    // Replacing the target takes one update to return to the start and a second to fly again, so
    // both states are checked in turn.
    EXPECT_EQ(command->getState(), AttackCommand::Start) << "the approach starts again";
    EXPECT_EQ(command->getCurrentTargetObject(), next);
    ASSERT_TRUE(command->update(kStep));
    EXPECT_EQ(command->getState(), AttackCommand::Approaching);
    ASSERT_EQ(ours->getFormations().size(), 1u);
    const FormationCommand* move = ours->getFormations()[0]->getFormationCommand();
    ASSERT_NE(move, nullptr);
    // The dead target's place is 3000 from the next one, so a destination within 1000 of the next
    // cannot be the old one. The margin leaves room for a destination that is not exactly on the
    // ship.
    EXPECT_LT((move->getDestinationDtrm() - next->getPosition()).length(), 1000.0f) << "flown at the next target";
}

// A target that leaves the simulation goes off the attack's list and off its formations' lists
// when it becomes a zombie, before it is deleted: the styles made again from those lists and the
// computer players' reads of the first target found freed objects there.
TEST_F(LegacyAttackCommands, ATargetLeavingTheSimulationGoesOffTheAttacksListsBeforeItIsDeleted)
{
    Squadron* ours = make("ours", "Lancer", 0, vector3(0.0f, 0.0f, 0.0f));
    Squadron* first = make("first", "Bastion", 2, vector3(0.0f, 0.0f, 2500.0f), 1);
    Squadron* second = make("second", "Bastion", 2, vector3(600.0f, 0.0f, 2500.0f), 1);
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both pointers are taken now, as `gone` is later looked for in the lists after it has left
    // the simulation.
    Ship* gone = first->getFirstShip();
    Ship* kept = second->getFirstShip();
    AttackCommand* command = attack(ours, Of({gone, kept}), Command::CO_Script, false);
    bool broke = false;
    for (int i = 0; i < 600 && !broke; ++i) {
        m_world->tick();
        broke = ours->getActiveCommand() == command && command->getState() == AttackCommand::AllAttacking;
    }
    ASSERT_TRUE(broke) << "state " << command->getState();
    ASSERT_TRUE(command->update(kStep));
    ASSERT_TRUE(allAttack(ours));
    // The precondition for the check further down: if a formation had not held the target to begin
    // with, its absence later would prove nothing.
    for (const Formation* formation : ours->getFormations())
        ASSERT_TRUE(static_cast<const FormationAttackCommand*>(formation->getFormationCommand())->m_targetList.has(gone));

    gone->makeDead(Ent::RD_Scuttle, 0);
    // Stops short of deleteZombies() on purpose: the object still exists here, and the lists must
    // already be without it. Of the two targets one is left.
    universe->makeZombies();
    EXPECT_EQ(command->getTargets().count(), 1u);
    EXPECT_TRUE(command->getTargets().has(kept));
    for (const Formation* formation : ours->getFormations()) {
        const auto* style = static_cast<const FormationAttackCommand*>(formation->getFormationCommand());
        EXPECT_FALSE(style->m_targetList.has(gone)) << "a formation's list";
        EXPECT_TRUE(style->m_targetList.has(kept));
    }
    // Deleted with the next tick, the attack goes on against what is left.
    m_world->tick();
    // Losing one of its targets must neither end the attack nor have the squadron replace it.
    EXPECT_EQ(ours->getActiveCommand(), command);
    EXPECT_TRUE(command->getTargets().has(kept));

    // A moving formation's retaliation targets, fired at between two scans, lose it too.
    Squadron* mover = make("mover", "Lancer", 0, vector3(5000.0f, 0.0f, 0.0f), 1);
    ASSERT_NE(mover, nullptr);
    // The third argument is false, which gives a plain move; true gives an attack move, as the
    // attack move's test shows.
    mover->orderMoveCommand(vector3(5000.0f, 0.0f, 9000.0f), 0, false, Command::CO_Order);
    // One tick lets the order reach the formation, whose move command is read next.
    m_world->tick();
    ASSERT_EQ(mover->getFormations().size(), 1u);
    auto* move = dynamic_cast<FormationMoveCommand*>(mover->getFormations()[0]->getFormationCommand());
    ASSERT_NE(move, nullptr);
    // Put in by hand, in place of a scan that would find an attacker, so the test does not depend
    // on the scan's timing.
    move->m_Targets.push_back(kept);
    kept->makeDead(Ent::RD_Scuttle, 0);
    universe->makeZombies();
    EXPECT_FALSE(move->m_Targets.has(kept));
    // The same ship was also the attack's last target. No update has run since it died, so the
    // list was emptied by its leaving and not by the command's own clean-up.
    EXPECT_EQ(command->getTargets().count(), 0u);
}

// The target family's style tuning gives the break: straight at the enemy (0), climbing above it
// first even when it is already within the break distance (1, whose first pass has a break
// distance of 0), or at once (2).
TEST_F(LegacyAttackCommands, TheBreakStyleOfTheTargetsFamilyDecidesTheFirstPass)
{
    // The states expected after the first and after the second update. The enemy is already within
    // the break distance, so the approach lasts one update for the two styles that have one, and
    // the third skips it.
    const struct {
        const char* name;
        int32_t style;
        int32_t afterFirst;
        int32_t afterSecond;
    } cases[] = {
        {"straight and scatter", AttackCommand::StraightAndScatter, AttackCommand::Approaching, AttackCommand::AllAttacking},
        {"climb and peel off", AttackCommand::ClimbAndPeelOff, AttackCommand::Approaching, AttackCommand::PeelingOff},
        {"break at once", AttackCommand::BreakImmediately, AttackCommand::AllAttacking, AttackCommand::AllAttacking},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        // The cases stand 8000 apart along x, while each enemy is just 500 from its squadron.
        const vector3 at(8000.0f * static_cast<float>(i), 0.0f, 0.0f);
        Squadron* ours = make(c.name, "Bastion", 0, at, 1);
        Squadron* enemy = make("enemy", "Lancer", 2, at + vector3(0.0f, 0.0f, 500.0f), 1);
        ASSERT_TRUE(ours != nullptr && enemy != nullptr);
        WeaponStatic* gun = WeaponStatic::Find("Autogun");
        ASSERT_NE(gun, nullptr) << "the Bastion's gun";
        // Set on the weapon's shared data, so that the reach, this range times the tuning's
        // factor, is beyond the 500 to the enemy; that is asserted below.
        gun->maxRange = 1200.0f;
        const AttackCommandStaticInfo* tuning = AttackCommand::tuningOf(ours);
        ASSERT_NE(tuning, nullptr);
        const int32_t family = enemy->getFirstShip()->getStatic()->AttackFamily;
        // The tables are read-only to users of the tuning; the cast lets the test edit the row in
        // place. The row is the one for the enemy's family, as the style depends on what is
        // attacked and not just on who attacks.
        auto* style = const_cast<AttackStyleStatic*>(tuning->m_styleTables.tuningFor(family));
        ASSERT_NE(style, nullptr) << "the Bastion's style script has data";
        style->howToBreakFormation = c.style;
        AttackCommand* command = attack(ours, Of({enemy->getFirstShip()}), Command::CO_Script, false);
        ASSERT_TRUE(command->update(kStep));
        EXPECT_EQ(command->getState(), c.afterFirst);
        // Breaking at once has no approach, so its break distance is not checked.
        if (c.style != AttackCommand::BreakImmediately) {
            const float reach = tuning->m_value * ours->getFirstShip()->getMaxActiveWeaponRange();
            EXPECT_GT(reach, 500.0f);
            // The distance is kept squared: a reach of 1200 is held as 1440000. It has to be
            // compared with the square and not with the reach itself.
            EXPECT_EQ(command->getBreakDistanceSqr(), reach * reach);
        }
        ASSERT_TRUE(command->update(kStep));
        EXPECT_EQ(command->getState(), c.afterSecond);
        // The finished case goes back to holding, so its attack does not run on beside the next
        // one.
        ours->setActiveCommand(new HoldCommand(ours));
    }
    // A style value out of range is a fatal report that ends the attack.
    QvTest::FatalReportsExpected fatal;
    Squadron* ours = make("bad", "Bastion", 0, vector3(0.0f, 5000.0f, 0.0f), 1);
    Squadron* enemy = make("enemy", "Lancer", 2, vector3(0.0f, 5000.0f, 500.0f), 1);
    ASSERT_TRUE(ours != nullptr && enemy != nullptr);
    const int32_t family = enemy->getFirstShip()->getStatic()->AttackFamily;
    auto* style = const_cast<AttackStyleStatic*>(AttackCommand::tuningOf(ours)->m_styleTables.tuningFor(family));
    // The styles run from 0 to 2, so 7 names none of them. The first update then returns false
    // instead of choosing a default.
    style->howToBreakFormation = 7;
    AttackCommand* command = attack(ours, Of({enemy->getFirstShip()}), Command::CO_Script, false);
    EXPECT_FALSE(command->update(kStep));
    // The row belongs to shared data and not to this squadron, so the bad value is taken out again
    // before the test ends.
    style->howToBreakFormation = AttackCommand::StraightAndScatter;
    ours->setActiveCommand(new HoldCommand(ours));
}

// A target that is gone ends a retaliation at once; any other attack flies to where the target was
// last seen and ends within 200 of it.
TEST_F(LegacyAttackCommands, ALostTargetEndsARetaliationAtOnceElseTheSquadronFliesToWhereItWasLastSeen)
{
    // The first two rows differ in the retaliating flag alone, the last two in the distance alone,
    // so each pair shows what one of them decides.
    const struct {
        const char* name;
        bool retaliating;
        float distance;   // from the squadron to the target; below 0: beyond half the visual range
        bool endsAtOnce;
    } cases[] = {
        {"retaliating, far", true, -1.0f, true},
        {"ordered, far", false, -1.0f, false},
        {"ordered, within 200", false, 150.0f, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const vector3 at(50000.0f * static_cast<float>(i), 0.0f, 0.0f);
        Squadron* ours = make(c.name, "Lancer", 0, at, 1);
        ASSERT_NE(ours, nullptr);
        // Derived from the ship's own range so that it holds whatever the data says: with a visual
        // range of 4000 the target stands at 2000 + 1000 = 3000.
        const float distance = c.distance >= 0.0f ? c.distance : 0.5f * ours->getFirstShip()->getVisualRange() + 1000.0f;
        Squadron* enemy = make("enemy", "Lancer", 2, at + vector3(0.0f, 0.0f, distance), 1);
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(enemy, nullptr);
        Ship* target = enemy->getFirstShip();
        // Copied before the target is lost, to be compared with the place that the command
        // remembers.
        const vector3 seen = target->getPosition();
        AttackCommand* command = attack(ours, Of({target}), Command::CO_Script, c.retaliating);
        ASSERT_TRUE(command->update(kStep));
        // Cleared after the first update, so that what follows holds just the events of losing the
        // target.
        m_log.kinds.clear();
        // A ship without health is refused by the filter, yet it stays in the world, so the attack
        // loses its target without any object being deleted.
        target->setCurrentHealth(0.0f);
        const bool running = command->update(kStep);
        EXPECT_EQ(running, !c.endsAtOnce);
        if (c.endsAtOnce) {
            // Exactly one event, so an ending that reported twice would fail here too.
            EXPECT_EQ(m_log.kinds, std::vector<int32_t>{AttackCommand::kFinishedCombatKind});
            continue;
        }
        EXPECT_EQ(command->getState(), AttackCommand::ToLastKnownPosition);
        EXPECT_TRUE(command->getLastKnownEnemyPos() == seen);
        // Flying to the last known place still counts as combat; the finish is reported on arrival
        // and not when the target is lost.
        EXPECT_TRUE(m_log.kinds.empty());
        // Arrived within half the visual range, the attack is over.
        for (Ship* ship : ours->getShips())
            ship->setPosition(seen + vector3(10.0f, 0.0f, 0.0f));
        // The ships were set down 10 from the remembered place, well inside the arrival distance,
        // so this one update ends the attack.
        EXPECT_FALSE(command->update(kStep));
        EXPECT_EQ(m_log.kinds, std::vector<int32_t>{AttackCommand::kFinishedCombatKind});
        ours->setActiveCommand(new HoldCommand(ours));
    }
}

// A new attack holding what is being attacked is absorbed; otherwise, for another command, or for
// an order replacing a retaliation, the new command takes over.
TEST_F(LegacyAttackCommands, ANewAttackHoldingTheCurrentTargetIsAbsorbedOtherwiseItTakesOver)
{
    Squadron* ours = make("ours", "Lancer", 0, vector3(0.0f, 0.0f, 0.0f), 1);
    Squadron* a = make("a", "Lancer", 2, vector3(0.0f, 0.0f, 3000.0f), 1);
    Squadron* b = make("b", "Lancer", 2, vector3(300.0f, 0.0f, 3000.0f), 1);
    ASSERT_TRUE(ours != nullptr && a != nullptr && b != nullptr);
    Ent* first = a->getFirstShip();
    Ent* other = b->getFirstShip();
    // `replaced` is what canBeInterrupted() must return: true lets the new command take over,
    // false means that the running attack has absorbed it.
    const struct {
        const char* name;
        bool retaliating;
        bool newRetaliating;
        std::vector<Ent*> newTargets;
        bool replaced;
    } cases[] = {
        {"holding the current target", false, false, {other, first}, false},
        {"without it", false, false, {other}, true},
        {"an order over a retaliation", true, false, {first}, true},
        {"a retaliation over a retaliation", true, true, {first}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh attack for each row, as an absorbed one has changed its targets and its flag.
        AttackCommand* command = attack(ours, Of({first}), Command::CO_Script, c.retaliating);
        ASSERT_TRUE(command->update(kStep));
        ASSERT_EQ(command->getCurrentTargetObject(), first);
        Selection targets;
        for (Ent* target : c.newTargets)
            targets.push_back(target);
        // Asked about, but never installed. On a refusal its targets are what the running attack
        // takes over, so the question itself changes the running command.
        AttackCommand newer(ours, targets, Command::CO_Script, c.newRetaliating, false, vector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(command->canBeInterrupted(LCOMMAND_Attack, &newer), c.replaced);
        if (!c.replaced) {
            EXPECT_TRUE(command->getTargets().equalContents(targets));
            // Absorbing clears the flag even when both attacks are retaliations, so afterwards a
            // lost target no longer ends the attack at once.
            EXPECT_FALSE(command->isRetaliating());
        }
        EXPECT_TRUE(command->canBeInterrupted(LCOMMAND_Move, nullptr));
        // While the flag is set the attack takes a move as its own and stays. It has to be cleared
        // again, or a real move order would be refused in the same way.
        command->setOwnMove(true);
        EXPECT_FALSE(command->canBeInterrupted(LCOMMAND_Move, &newer)) << "a style's own move";
        command->setOwnMove(false);
    }
}

// kamikaze() is a request that the ship type's tuning may turn down. Turned down, it leaves the
// squadron as it was, in one formation on its approach; granted, it splits the squadron on the
// spot, with no further update.
TEST_F(LegacyAttackCommands, AKamikazeRunSplitsTheSquadronIntoOneAttackingFormationPerShipWhenTheTuningAllowsIt)
{
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "not allowed");
        // Set before the attack is made, so that the command finds this tuning on the Lancer type
        // when it is asked to go kamikaze.
        lancerTuning(allowed);
        Squadron* ours = make(allowed ? "yes" : "no", "Lancer", 0, vector3(allowed ? 4000.0f : 0.0f, 0.0f, 0.0f));
        Squadron* enemy = make("enemy", "Bastion", 2, vector3(allowed ? 4000.0f : 0.0f, 0.0f, 3000.0f), 1);
        ASSERT_TRUE(ours != nullptr && enemy != nullptr);
        AttackCommand* command = attack(ours, Of({enemy->getFirstShip()}), Command::CO_Script, false);
        ASSERT_TRUE(command->update(kStep));
        command->kamikaze();
        EXPECT_EQ(command->isKamikaze(), allowed);
        // One formation for each ship, three for the full squadron, where an ordinary break would
        // make pairs.
        EXPECT_EQ(ours->getFormations().size(), allowed ? ours->count() : 1u);
        EXPECT_EQ(allAttack(ours), allowed);
    }
}

// A kamikaze Lancer flies into its target instead of round it, and the impact trades the scaled
// health of the two ships: the target is hurt and the Lancer, far weaker, dies of it. With ship
// collisions off the same run passes through the target unharmed, so the hit is the response's.
TEST_F(LegacyAttackCommands, AKamikazeRunRamsItsTargetAndTheImpactDealsTheCollisionDamage)
{
    struct Case {
        const char* what;
        bool collisions;
        bool hits;
    };
    const Case cases[] = {{"collisions on", true, true}, {"collisions off", false, false}};
    // Collisions are a program-wide switch: on again for the tests after this one, whatever happens.
    struct CollisionsBackOn {
        // A destructor, so the switch is restored even when an ASSERT leaves the test in the
        // middle of the run without collisions.
        ~CollisionsBackOn() { g_shipCollision = true; }
    } backOn;
    int32_t run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lancerTuning(true);
        g_shipCollision = c.collisions;
        // Big enough that the Lancer's pass through its centre is a contact.
        auto* bastion = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Bastion", false));
        ASSERT_NE(bastion, nullptr);
        // The floor is 40 and a larger radius is kept. The same 40 is the limit for the closest
        // approach below, so a run that counts as flown in would have touched the target.
        bastion->boundingSphere.Radius = std::max(bastion->boundingSphere.Radius, 40.0f);
        const vector3 at(6000.0f * static_cast<float>(run++), 0.0f, 0.0f);
        Squadron* ram = make(c.collisions ? "ram" : "ghost", "Lancer", 0, at, 1);
        Squadron* enemy = make(c.collisions ? "rammed" : "passed", "Bastion", 2, at + vector3(0.0f, 0.0f, 600.0f), 1);
        ASSERT_TRUE(ram != nullptr && enemy != nullptr);
        Ship* lancer = ram->getFirstShip();
        Ship* target = enemy->getFirstShip();
        ASSERT_TRUE(lancer != nullptr && target != nullptr);
        // The target's health before the run; a drop below it is how the loop notices the impact.
        const float health = target->getCurrentHealth();
        AttackCommand* command = attack(ram, Of({target}), Command::CO_Script, false);
        ASSERT_TRUE(command->update(kStep));
        command->kamikaze();
        ASSERT_TRUE(command->isKamikaze());
        ASSERT_TRUE(allAttack(ram));

        // The run's ships steer straight in, so the target is left out of their avoidance, yet it
        // is no object they pass through.
        float closest = (target->getPosition() - lancer->getPosition()).length();
        bool rammed = false;
        bool styled = false;
        float lancerHealth = lancer->getCurrentHealth();
        for (int i = 0; i < 1200 && !rammed; ++i) {
            // Read before each tick, because the damage follows from the health that the Lancer
            // brought into the impact, and after the tick it has already lost it.
            lancerHealth = lancer->getCurrentHealth();
            m_world->tick();
            // The style may not be there on the first ticks, so it is looked for until it appears
            // and its properties are then checked once.
            if (!styled && !lancer->isDead()) {
                ASSERT_EQ(ram->getFormations().size(), 1u);
                const Formation* formation = ram->getFormations()[0];
                const auto* run = dynamic_cast<const FormationAttackCommand*>(formation->getFormationCommand());
                ASSERT_NE(run, nullptr);
                styled = run->m_pAttackStyle != nullptr;
                if (styled) {
                    EXPECT_EQ(run->m_pAttackStyle->GetType(), AttackStyle::Kamikaze);
                    EXPECT_EQ(formation->getEntToNotAvoid(), target);
                    EXPECT_EQ(formation->getEntToNotCollideWith(), nullptr);
                }
            }
            // Either sign ends the loop. With collisions off neither comes, so that run uses up
            // all its ticks and has time to fly through the target.
            rammed = lancer->isDead() || target->getCurrentHealth() < health;
            if (!lancer->isDead())
                closest = std::min(closest, (target->getPosition() - lancer->getPosition()).length());
        }
        EXPECT_TRUE(styled) << "the run's formation flies a style";
        EXPECT_EQ(rammed, c.hits) << "closest approach " << closest;
        // For instance, 100 health with multipliers of 2 and 1.5 would cost the target 300. The
        // target must have more health than that for the difference to be the full amount.
        if (c.hits) {
            // The kamikaze trade: the Lancer's whole health, scaled by the kamikaze multiplier and
            // its type's collision multiplier (not the small share of a plain collision).
            EXPECT_FLOAT_EQ(health - target->getCurrentHealth(),
                            lancerHealth * ControllerTuning::kamikazeDamageMultiplier() * m_lancer->collisionMultiplier)
                << "the target takes the impact";
            EXPECT_TRUE(lancer->isDead()) << "the Lancer is spent on it";
        } else {
            // The counterpart of the hit: the ship came as close as in the other run, so the
            // missing damage is down to the switch and not to a miss.
            EXPECT_LT(closest, 40.0f) << "the run still flies into the target";
            EXPECT_EQ(target->getCurrentHealth(), health);
        }
    }
}

// ---- Attack move -------------------------------------------------------------------------------

TEST_F(LegacyAttackCommands, AnAttackMoveTurnsToFightWhatItMeetsAndFliesOnAfterwards)
{
    Squadron* ours = make("ours", "Lancer", 0, vector3(0.0f, 0.0f, 0.0f), 1);
    Squadron* enemy = make("enemy", "Lancer", 2, vector3(0.0f, 0.0f, 300.0f), 1);
    ASSERT_TRUE(ours != nullptr && enemy != nullptr);
    // The third argument asks for the attack move, which the cast below confirms.
    ours->orderMoveCommand(vector3(0.0f, 0.0f, 9000.0f), 0, true, Command::CO_Order);
    auto* move = dynamic_cast<AttackMoveCommand*>(ours->getActiveCommand());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->getCommandType(), LCOMMAND_AttackMove);
    // Both are needed for a target to fight: the enemy is noted as an attacker of the ship, and it
    // is visible to player 0, without which the filter would refuse it.
    ours->getFirstShip()->addAttacker(enemy->getFirstShip());
    enemy->getFirstShip()->getVisibility().visualSpot(0);
    const uint32_t timing = ITweak::i()->TimingInfo.moveScanningForRetaliationTargetsTiming;
    // Ships scan on different frames, spread by their id: the scan falls where frame + id is a
    // multiple of the timing. With a timing of 10 and id 23 that is (10 - 3) % 10 = frame 7, as 7
    // + 23 = 30. The outer remainder turns 10 into 0 when the id is itself a multiple.
    const uint32_t id = ours->getFirstShip()->getEntID().getNumberPartOfID();
    // Off its scanning frame nothing happens.
    m_world->u().m_frameCount = (timing - id % timing) % timing + 1u;
    move->checkAttack();
    EXPECT_EQ(ours->getActiveCommand(), move);
    m_world->u().m_frameCount = (timing - id % timing) % timing;
    m_log.kinds.clear();
    move->checkAttack();
    auto* fight = dynamic_cast<AttackCommand*>(ours->getActiveCommand());
    ASSERT_NE(fight, nullptr);
    EXPECT_TRUE(fight->isRetaliating());
    EXPECT_EQ(fight->getCommandOrigin(), Command::CO_Internal);
    // The move is set aside and not dropped: it stays with the squadron as the inactive command
    // while the fight is the active one.
    EXPECT_EQ(ours->getInactiveCommand(), move);
    EXPECT_EQ(move->m_moveState, 0);
    EXPECT_EQ(m_log.kinds, std::vector<int32_t>{0});
    // The frame count was moved by hand and belongs to the world, so it is put back before the
    // teardown.
    m_world->u().m_frameCount = 0;
}

// ---- Guard -------------------------------------------------------------------------------------

// The guarded objects are shuffled by draws from the commands stream: r mod the number left picks
// the next; every peer guards the same one.
TEST_F(LegacyAttackCommands, TheGuardedObjectsAreShuffledFromTheCommandsStream)
{
    Squadron* ours = make("ours", "Lancer", 0, vector3(0.0f, 0.0f, 0.0f), 1);
    std::vector<Ent*> objects;
    for (int i = 0; i < 4; ++i) {
        Squadron* friendly = make(("f" + std::to_string(i)).c_str(), "Lancer", 0, vector3(500.0f * i, 0.0f, 900.0f), 1);
        ASSERT_NE(friendly, nullptr);
        objects.push_back(friendly->getFirstShip());
    }
    Selection given;
    for (Ent* object : objects)
        given.push_back(object);
    RandomStream& stream = randomStreams->m_diceyCommands;
    // The same five values are set before every use below, which puts the stream back to the same
    // place so that its draws repeat.
    stream.parametersSet(11u, 22u, 33u, 0u, 44u);
    std::vector<Ent*> pool = objects;
    std::vector<Ent*> expected;
    while (!pool.empty()) {
        // With four objects a draw of 10 picks index 10 % 4 = 2; that one leaves the pool and the
        // next draw is taken modulo 3. The order of those left is kept, which the result depends
        // on.
        const size_t pick = stream.hashRandom() % pool.size();
        expected.push_back(pool[pick]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // The draws are made in the constructor, so setting the stream right before it is enough. A
    // second guard from the same state must give the same order.
    for (int run = 0; run < 2; ++run) {
        stream.parametersSet(11u, 22u, 33u, 0u, 44u);
        GuardCommand guard(ours, given, Command::CO_Order, vector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(std::vector<Ent*>(guard.m_entsToGuard.begin(), guard.m_entsToGuard.end()), expected);
        EXPECT_EQ(guard.getTarget(), expected[0]);
        EXPECT_EQ(guard.m_State, GuardCommand::Guarding);
    }
}

// The list and the guarded object are kept apart: a death or an order may change the list, while
// the object being guarded stays as long as it is alive and listed. The first one is chosen by the
// shuffle, so the test reads it and assumes neither.
TEST_F(LegacyAttackCommands, AGuardTakesTheNextObjectWhenTheFirstDiesAndASecondOrderNamingItOnlyReplacesTheList)
{
    Squadron* ours = make("ours", "Lancer", 0, vector3(0.0f, 0.0f, 0.0f), 1);
    Squadron* a = make("a", "Lancer", 0, vector3(0.0f, 0.0f, 900.0f), 1);
    Squadron* b = make("b", "Lancer", 0, vector3(600.0f, 0.0f, 900.0f), 1);
    Squadron* c = make("c", "Lancer", 0, vector3(-600.0f, 0.0f, 900.0f), 1);
    ASSERT_TRUE(ours != nullptr && a != nullptr && b != nullptr && c != nullptr);
    auto* guard = new GuardCommand(ours, Of({a->getFirstShip(), b->getFirstShip()}), Command::CO_Order,
                                   vector3(0.0f, 0.0f, 0.0f));
    ours->setActiveCommand(guard);
    Ent* first = guard->getTarget();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(guard->update(kStep));
    EXPECT_EQ(guard->getTarget(), first);
    EXPECT_GT(guard->getDesiredDistance(), GuardCommand::kDefaultDistance);
    // Dead, but neither a zombie nor deleted, so the pointer can still be compared. The guard has
    // to notice the death in its own update.
    first->makeDead(Ent::RD_Damage, 0);
    EXPECT_TRUE(guard->update(kStep));
    Ent* next = guard->getTarget();
    EXPECT_NE(next, first);
    EXPECT_TRUE(next == a->getFirstShip() || next == b->getFirstShip());
    EXPECT_EQ(guard->m_State, GuardCommand::Guarding);

    // A second order naming the guarded object only replaces the list; one without it takes over.
    GuardCommand naming(ours, Of({c->getFirstShip(), next}), Command::CO_Order, vector3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(guard->canBeInterrupted(LCOMMAND_Guard, &naming));
    EXPECT_TRUE(guard->m_entsToGuard.equalContents(naming.m_entsToGuard));
    // The new list was shuffled when its command was made and may start with the other ship; the
    // guard keeps its object all the same.
    EXPECT_EQ(guard->getTarget(), next);
    GuardCommand elsewhere(ours, Of({c->getFirstShip()}), Command::CO_Order, vector3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(guard->canBeInterrupted(LCOMMAND_Guard, &elsewhere));
    EXPECT_TRUE(guard->canBeInterrupted(LCOMMAND_Move, nullptr));

    // With nothing left to guard the command ends.
    for (Ent* object : guard->m_entsToGuard)
        object->makeDead(Ent::RD_Damage, 0);
    // The list taken over from the second order held the other ship and the guarded one. With both
    // dead there is no next object, and false ends the command.
    EXPECT_FALSE(guard->update(kStep));
}

// Beyond the guard radius an attacking guard squadron goes back to guarding unless one of its
// ships is under attack.
TEST_F(LegacyAttackCommands, BeyondTheRadiusTheGuardKeepsFightingOnlyWhileItIsUnderAttack)
{
    for (const bool underAttack : {false, true}) {
        SCOPED_TRACE(underAttack ? "under attack" : "left alone");
        // The second pass is set 20000 away from the ships of the first, which are still in the
        // world.
        const float x = underAttack ? 20000.0f : 0.0f;
        // The guarded ship is 5000 off on one side and the enemy 500 on the other, so the squadron
        // is fighting beyond the guard radius from the start.
        Squadron* ours = make("ours", "Lancer", 0, vector3(x, 0.0f, 0.0f), 1);
        Squadron* guarded = make("guarded", "Lancer", 0, vector3(x, 0.0f, 5000.0f), 1);
        Squadron* enemy = make("enemy", "Lancer", 2, vector3(x, 0.0f, -500.0f), 1);
        ASSERT_TRUE(ours != nullptr && guarded != nullptr && enemy != nullptr);
        auto* guard = new GuardCommand(ours, Of({guarded->getFirstShip()}), Command::CO_Order, vector3(0.0f, 0.0f, 0.0f));
        ours->setActiveCommand(guard);
        ASSERT_TRUE(guard->update(kStep));
        // The fight is set up by hand, state and formation order together, so that the one update
        // below decides just whether to break off.
        guard->m_State = GuardCommand::Attacking;
        ours->getFormations()[0]->Attack(nullptr, Of({enemy->getFirstShip()}));
        if (underAttack)
            ours->getFirstShip()->addAttacker(enemy->getFirstShip());
        m_world->u().m_frameCount = 1u;
        EXPECT_TRUE(guard->update(kStep));
        EXPECT_EQ(guard->m_State, underAttack ? GuardCommand::Attacking : GuardCommand::Guarding);
        m_world->u().m_frameCount = 0u;
    }
}

// ---- Records -----------------------------------------------------------------------------------

TEST(LegacyAttackCommandRecords, EachCommandLoadsWhatItSavedAndSavesTheSameBytesAgain)
{
    SimKit::Diagnostics quiet;
    {
        LegacySaveRoundTrip trip;
        // Made without a squadron or targets, so the record holds nothing that would have to be
        // found again on loading. The retaliating flag and the offset go in here; the other fields
        // are set below.
        auto* command = trip.keep(new AttackCommand(nullptr, Selection(), Command::CO_Order, true, false,
                                                    vector3(1.0f, 0.0f, -2.0f)));
        // Values unlike a fresh command's and unlike each other, so that a field that is skipped
        // or read in the wrong order shows up in the checks.
        command->m_State = AttackCommand::PeelingOff;
        command->m_Time = 0.25f;
        command->m_BreakDistanceSqr = 9.0e6f;
        command->m_nNumberOfShipsInMicroFormations = 2;
        command->m_lastValidTargetsAttackFamilyID = 3;
        command->m_lastKnownEnemyPos = vector3(4.0f, 5.0f, 6.0f);
        command->m_kamiAttack = true;
        LegacySaveRoundTrip::expectResavedTheSame<AttackCommand>(trip, [](AttackCommand& back) {
            EXPECT_EQ(back.getCommandType(), LCOMMAND_Attack);
            EXPECT_EQ(back.m_State, AttackCommand::PeelingOff);
            EXPECT_EQ(back.m_Time, 0.25f);
            EXPECT_EQ(back.m_BreakDistanceSqr, 9.0e6f);
            EXPECT_EQ(back.m_nNumberOfShipsInMicroFormations, 2);
            EXPECT_EQ(back.m_lastValidTargetsAttackFamilyID, 3);
            EXPECT_TRUE(back.m_lastKnownEnemyPos == vector3(4.0f, 5.0f, 6.0f));
            EXPECT_TRUE(back.isRetaliating() && back.isKamikaze());
            EXPECT_TRUE(back.getOffset() == vector3(1.0f, 0.0f, -2.0f));
        });
    }
    {
        LegacySaveRoundTrip trip;
        // The offset passed here is checked as m_wsOffsetFromTarget after loading, and the
        // movement state set below is a TrailTargetCommand value held beside the guard's own
        // state.
        auto* guard = trip.keep(new GuardCommand(nullptr, Selection(), Command::CO_Script, vector3(0.0f, 3.0f, 0.0f)));
        guard->m_State = GuardCommand::Attacking;
        guard->m_movementState = TrailTargetCommand::Following;
        guard->m_timeForAvoidanceToWork = 7;
        LegacySaveRoundTrip::expectResavedTheSame<GuardCommand>(trip, [](GuardCommand& back) {
            EXPECT_EQ(back.getCommandType(), LCOMMAND_Guard);
            EXPECT_EQ(back.m_State, GuardCommand::Attacking);
            EXPECT_EQ(back.m_movementState, TrailTargetCommand::Following);
            EXPECT_EQ(back.m_timeForAvoidanceToWork, 7);
            EXPECT_TRUE(back.m_wsOffsetFromTarget == vector3(0.0f, 3.0f, 0.0f));
        });
    }
    {
        LegacySaveRoundTrip trip;
        auto* move = trip.keep(new AttackMoveCommand(nullptr, vector3(7.0f, 8.0f, 9.0f), Command::CO_Order));
        move->m_moveState = 1;
        LegacySaveRoundTrip::expectResavedTheSame<AttackMoveCommand>(trip, [](AttackMoveCommand& back) {
            EXPECT_EQ(back.getCommandType(), LCOMMAND_AttackMove);
            EXPECT_EQ(back.m_moveState, 1);
            EXPECT_TRUE(back.m_destination == vector3(7.0f, 8.0f, 9.0f));
        });
    }
}

// ---- Special attacks ---------------------------------------------------------------------------

std::string Windows(std::string path)
{
    // Works on its own copy of the path, so the caller's stays as it is: /tmp/x becomes \tmp\x.
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// Gives each test an empty data directory of its own under the alias "data", into which it writes
// its script or none at all. The manager is a single program-wide instance, so it is shut down on
// both sides of a test.
class LegacySpecialAttacks : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        // An instance left by an earlier test would still hold that test's attacks.
        SpecialAttackManager::shutdown();
        std::filesystem::create_directories(m_dir / "data/scripts");
        // Mapped after the directory has been created, for reading only; the tests write their
        // scripts straight to the disk.
        ASSERT_TRUE(FilePath::AddAlias("data", "special data", 100,
                                       FilePathHD::Create(Windows(m_dir / "data").c_str(), SM_Read)));
    }
    void TearDown() override
    {
        SpecialAttackManager::shutdown();
        FileIOTest::Fixture::TearDown();
    }
    void Write(const std::string& text) { QvTest::WriteFile(m_dir / "data/scripts/SpecialAttacks.lua", text); }
    int ReportsOf(const std::string& text) const
    {
        int count = 0;
        // Looks for the text in a report's first piece alone. The check for an empty report comes
        // first, as there is no first piece to read then.
        for (const FileIOTest::Report& report : FileIOTest::Reports())
            count += !report.pieces.empty() && report.pieces[0].find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    QvTest::TempDir m_dir;
};

// An attack's index is its place in the script, so the order matters to whatever keeps an index.
// Repeated names are all kept, and a look-up gives the earliest.
TEST_F(LegacySpecialAttacks, TheScriptsAttacksAreKeptInOrderAndLookedUpByExactName)
{
    Write("Attacks = {\n  { \"VolleyFire\", \"$1\" },\n  { \"IonSweep\", \"$2\" },\n  { \"IonSweep\", \"$3\" },\n}\n");
    ASSERT_TRUE(SpecialAttackManager::startup()) << AllReports();
    const auto& attacks = SpecialAttackManager::instance()->attacks();
    ASSERT_EQ(attacks.size(), 3u);
    EXPECT_EQ(attacks[0].name, "VolleyFire");
    EXPECT_EQ(attacks[1].name, "IonSweep");
    EXPECT_EQ(SpecialAttackManager::lookUpAttack("IonSweep"), 1) << "the first of that name";
    FileIOTest::Reports().clear();
    // An unknown name gives 0, which is also the index of the first attack, VolleyFire. The result
    // alone does not show a failed look-up; the report does.
    EXPECT_EQ(SpecialAttackManager::lookUpAttack("ionsweep"), 0) << "byte for byte";
    EXPECT_EQ(ReportsOf("Couldn't find special attack ionsweep, check ship tuning and SpecialAttacks.lua"), 1)
        << AllReports();
    // Three attacks have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_TRUE(SpecialAttackManager::getSpecialAttackName(3).empty());
    // Compares addresses, not text: every index out of range gives a reference to the same empty
    // name, so the reference stays valid and is not to a temporary.
    EXPECT_EQ(&SpecialAttackManager::getSpecialAttackName(3), &SpecialAttackManager::getSpecialAttackName(99));
    EXPECT_EQ(FatalCount(), 0) << AllReports();
}

// The three failures differ in how they end: a missing file is fatal, a broken one is reported and
// not loaded, and one without the table counts as loaded with no attacks.
TEST_F(LegacySpecialAttacks, AScriptThatCannotBeHadIsReportedNamingTheFile)
{
    const struct {
        const char* name;
        const char* text;  // null: no file
        const char* report;
        bool loaded;
        int fatal;
    } cases[] = {
        {"missing", nullptr, "Unable to load SpecialAttacks.lua, the file does not exist", false, 1},
        {"broken", "Attacks = { { \"A\", ",
         "Unable to load SpecialAttacks.lua, there were errors in the file, see the qv2.log for details", false, 0},
        {"no Attacks", "Other = {}\n", "Could not find the \"Attacks\" table in SpecialAttacks.lua, no attacks loaded",
         true, 0},
    };
    QvTest::FatalReportsExpected fatal;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpecialAttackManager::shutdown();
        // Takes away the script of the row before; it is no error when there is none, as on the
        // first pass.
        std::filesystem::remove(m_dir / "data/scripts/SpecialAttacks.lua");
        if (c.text != nullptr)
            Write(c.text);
        FileIOTest::Reports().clear();
        EXPECT_EQ(SpecialAttackManager::startup(), c.loaded);
        // The instance exists even after a failed start, with an empty list, so later look-ups can
        // be made without checking whether the script was loaded.
        ASSERT_NE(SpecialAttackManager::instance(), nullptr);
        EXPECT_TRUE(SpecialAttackManager::instance()->attacks().empty());
        EXPECT_EQ(ReportsOf(c.report), 1) << AllReports();
        EXPECT_EQ(FatalCount(), c.fatal) << AllReports();
        EXPECT_EQ(SpecialAttackManager::lookUpAttack("A"), 0);
    }
}

// The program's own script names its attacks.
TEST(LegacyProgramSpecialAttacks, TheProgramsScriptReadsItsAttacks)
{
    QvTest::TempDir saves;
    LegacyDataServices services(saves.Path());
    ASSERT_TRUE(services.servicesReady());
    // Drops any manager that is already up, so that the list read below comes from the startup()
    // made here.
    SpecialAttackManager::shutdown();
    ASSERT_TRUE(SpecialAttackManager::startup());
    const auto& attacks = SpecialAttackManager::instance()->attacks();
    // Tied to the program's data: adding an attack to the script or moving one means changing
    // these lines too.
    ASSERT_EQ(attacks.size(), 3u);
    EXPECT_EQ(attacks[0].name, "VolleyFire");
    EXPECT_EQ(attacks[2].name, "RammingRun");
    // Leaves no instance behind with the program's attacks in it for the tests that follow.
    SpecialAttackManager::shutdown();
}

}  // namespace
}  // namespace legacy_attack_commands
