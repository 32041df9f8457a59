// The legacy squadron lists and the squadron's own orders: a list takes a squadron once and
// registers with it, erases by moving the last element into the gap, keeps its registrations when
// bit 0 of its flags is set, and loses a squadron whose last ship leaves; the object groups over a
// player's list; retaliation targets by level with the targets an ally captures or forms a gate
// with left out; the dock, launch, move, attack and capture orders with the events they publish.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/CaptureCommand.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/MoveToEntCommand.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/ShipAbilityStatics.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/SquadronTactics.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/FileIO/FilePath.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_squadron_lists {
namespace {

// The command-given events the bus carried: the player, the command type, the squadron and the
// objects of the target selection.
struct CommandLog : GameEventSys::Listener {
    // One shape serves both lists. In a hyperspace entry the type field carries the status and the
    // targets stay empty, so an entry means something only together with the list it sits in.
    struct Entry {
        Player* player;
        int32_t type;
        Squadron* squadron;
        std::vector<Ent*> targets;
    };
    // The kind decides the cast: an event is cast to its derived type with static_cast, which
    // checks nothing at run time, so the test of m_kind has to come first. Events of other kinds
    // than the two handled here are dropped, which lets a test count entries exactly.
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (event.m_kind == GameEventKind::HyperspaceStatus) {
            const auto& status = static_cast<const GameEvent_HyperspaceStatus&>(event);
            hyperspace.push_back({event.m_player, status.m_status, status.m_squadron, {}});
            return;
        }
        if (event.m_kind != GameEventKind::CommandGiven)
            return;
        const auto& given = static_cast<const GameEvent_CommandGiven&>(event);
        Entry entry{event.m_player, given.m_commandType, given.m_squadron, {}};
        // An order without targets may carry a null pointer. The entry then has an empty vector,
        // so a test cannot tell null from an empty selection. The pointers are copied out because
        // the log is read after the call that published the event has returned; the ships
        // themselves must still be alive when they are compared.
        if (given.m_targets != nullptr)
            entry.targets.assign(given.m_targets->begin(), given.m_targets->end());
        entries.push_back(entry);
    }
    std::vector<Entry> entries;
    // The hyperspace status events: player, status (in place of the type) and squadron.
    std::vector<Entry> hyperspace;
};

// Tells what a list did: "+" and the squadron's name for an insertion, "-" for a removal.
struct ListWatcher : SquadronList::Observer {
    // The name is read during the call and stored as text, so the record stays readable whatever
    // becomes of the squadron. Insertions and removals go into one vector, which also fixes their
    // order relative to each other.
    void Notify_Insertion(Squadron* squadron) override { seen.push_back("+" + squadron->getName()); }
    void Notify_Removal(Squadron* squadron) override { seen.push_back("-" + squadron->getName()); }
    std::vector<std::string> seen;
};

// A world of four players (0 and 1 allied), fighters of three ships, the event bus listened to.
class LegacySquadronLists : public ::testing::Test {
protected:
    // Prepares the ship types by editing their static data in memory, then starts the event bus.
    // Tests make their squadrons afterwards, so ships are built from the finished types. A test
    // that needs a further ability changes the same static data before it makes its ships.
    void SetUp() override
    {
        ASSERT_TRUE(m_definitions.ready());
        m_definitions.ship("Fighter");
        auto* fighter = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Fighter", false));
        ASSERT_NE(fighter, nullptr);
        fighter->SquadronSize = 3;
        // The fighters move, attack, dock, launch and capture.
        for (int32_t ability : {AB_Move, AB_Attack, AB_Dock, AB_Capture})
            fighter->abilities[ability] = true;
        // Six records stand against four abilities: launching and moving to an object have a
        // record each but no ability of their own in the loop above. The parade record is left out
        // on purpose of the default setup; the parade test sets and clears it case by case.
        fighter->setCommandData(LCOMMAND_Attack, new AttackCommandStaticInfo(1));
        fighter->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
        fighter->setCommandData(LCOMMAND_MoveToEnt, new MoveToEntCommandStaticInfo());
        fighter->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo());
        fighter->setCommandData(LCOMMAND_Launch, new LaunchCommandStaticInfo());
        fighter->setCommandData(LCOMMAND_Capture, new CaptureCommandStaticInfo());
        // One ship whose inhibitor reaches the whole play area.
        m_definitions.ship("Inhibitor");
        auto* inhibitor = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Inhibitor", false));
        ASSERT_NE(inhibitor, nullptr);
        // AB_Move is not set for this type. The move tests rely on that and use it as the squadron
        // that must refuse a move, so giving it the ability would break them as well as the
        // hyperspace test.
        inhibitor->SquadronSize = 1;
        inhibitor->abilities[AB_HyperspaceInhibitor] = true;
        inhibitor->hyperspaceInhibitorData.reset(new HyperspaceInhibitorStatic());
        inhibitor->hyperspaceInhibitorData->m_value = 1.0e6f;
        // The bus must exist before the listener can be registered, because Instance() is used on
        // the next line.
        ASSERT_TRUE(GameEventSys::Initialize());
        GameEventSys::Instance()->RegisterClient(&m_log);
        // The levels are set through a free function and so do not live in the fixture. They are
        // reset here and again in TearDown, so that a level set by one test, such as the 3 left by
        // the retaliation test, does not reach another.
        resetRetaliationLevels();
    }
    void TearDown() override
    {
        resetRetaliationLevels();
        // The log leaves the bus while the bus still exists, and before the fixture destroys
        // m_log. The world is a member and is destroyed after this method, so it is still there
        // while the factory shuts down.
        GameEventSys::Instance()->UnregisterClient(&m_log);
        GameEventSys::Shutdown();
        EntFactory::shutdown();
    }
    // Takes the owner as a player index from 0 to 3, and reorders the arguments for the factory,
    // which wants the type before the owner. The result is passed on unchecked; tests that go on
    // to use the ships assert that it is not null.
    Squadron* make(const char* name, int32_t owner, uint32_t ships = 0, const char* type = "Fighter")
    {
        return EntFactory::instance()->createSquadron(name, type, owner, ships);
    }
    // The cast is unchecked and the index is not compared with the count, so the squadron must
    // have more than i ships.
    static Ship* ship(const Squadron* squadron, uint32_t i) { return static_cast<Ship*>(squadron->m_Ships[i]); }
    // Keeps the order of the list. Comparing the result therefore checks positions as well as
    // membership, which the tests of erasing depend on.
    static std::vector<std::string> names(const SquadronList& list)
    {
        std::vector<std::string> out;
        for (const Squadron* squadron : list)
            out.push_back(squadron->getName());
        return out;
    }
    // Counts the entries instead of stopping at the first match, so a list registered twice shows
    // up as 2 and not merely as present.
    static size_t registrations(const Squadron* squadron, const SquadronList* list)
    {
        size_t count = 0;
        for (const SquadronList* held : squadron->m_lists)
            count += held == list ? 1 : 0;
        return count;
    }

    // Declared first, so it is built before the definitions and the log and destroyed after them.
    SimKit::World m_world{4};
    LegacyDefinitionKit::ShipDefinitions m_definitions;
    CommandLog m_log;
};

// Four pushes, a, b, a and null, must leave two entries. The repeated squadron and the null are
// ignored in the list, in the registrations and towards the observer, so each of the three records
// is checked separately.
TEST_F(LegacySquadronLists, APushTakesASquadronOnceRegistersOnceAndTellsTheObserversOnce)
{
    Squadron* a = make("a", 0);
    Squadron* b = make("b", 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    SquadronList list;
    ListWatcher watcher;
    list.Register_Observer(&watcher);
    list.push_back(a);
    list.push_back(b);
    list.push_back(a);
    list.push_back(nullptr);
    EXPECT_EQ(names(list), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(registrations(a, &list), 1u);
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"+a", "+b"}));
    // The second list holds b, which the first has already. After the append, b is registered with
    // both lists but stands in the first one once.
    SquadronList other;
    other.push_back(b);
    list.append(other);
    EXPECT_EQ(names(list), (std::vector<std::string>{"a", "b"})) << "appending adds no duplicate";
    // The watcher is declared after the list and is destroyed before it. Taking it out here keeps
    // the list from holding a pointer to a dead observer while it is itself destroyed.
    list.Remove_Observer(&watcher);
}

// Erasing costs no shifting, at the price of the order. From a, b, c, d, erasing b puts d in slot
// 1 and gives a, d, c. Erasing d, the last element, moves nothing and gives a, b, c.
TEST_F(LegacySquadronLists, EraseMovesTheLastIntoTheGapAndUnregisters)
{
    std::vector<Squadron*> made;
    for (const char* name : {"a", "b", "c", "d"})
        made.push_back(make(name, 0));
    struct Case {
        const char* erased;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"a", {"d", "b", "c"}},
        {"b", {"a", "d", "c"}},
        {"d", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.erased);
        SquadronList list;
        ListWatcher watcher;
        for (Squadron* squadron : made)
            list.push_back(squadron);
        // Registered after the list is filled, so the insertions are not recorded and the expected
        // record is the single removal.
        list.Register_Observer(&watcher);
        // Turns the first letter into an index, "d" giving 3. This holds while the names are
        // consecutive letters from a and made is filled in that order.
        Squadron* erased = made[static_cast<size_t>(c.erased[0] - 'a')];
        EXPECT_TRUE(list.remove(erased));
        EXPECT_FALSE(list.remove(erased)) << "no longer listed";
        EXPECT_EQ(names(list), c.after);
        EXPECT_EQ(registrations(erased, &list), 0u);
        // One entry after two calls to remove: the second call, which found nothing, returned
        // false and told the observer nothing.
        EXPECT_EQ(watcher.seen, (std::vector<std::string>{std::string("-") + c.erased}));
        list.Remove_Observer(&watcher);
    }
    SquadronList list;
    for (Squadron* squadron : made)
        list.push_back(squadron);
    // A forward walk that erases goes on at the element that moved in.
    for (auto it = list.begin(); it != list.end();)
        it = (*it)->getName() == "a" || (*it)->getName() == "d" ? list.erase(it) : it + 1;
    // Traced from a, b, c, d: erasing a moves d into slot 0, and the iterator returned points at
    // it. Erasing d moves c there, leaving c, b, and both are kept. Stepping forward after an
    // erase would have skipped d. The end is asked for afresh on each turn because every erase
    // shortens the list.
    EXPECT_EQ(names(list), (std::vector<std::string>{"c", "b"}));
}

TEST_F(LegacySquadronLists, Bit0KeepsTheRegistrationUntilTheSquadronAsksAgainOrTheListGoes)
{
    Squadron* a = make("a", 0);
    Squadron* b = make("b", 0);
    {
        // The list lives in a block of its own so that it is destroyed before the checks at the
        // end of the test, which look at what its destruction left behind.
        SquadronList keeping(SquadronList::SL_KeepRegistrations);
        EXPECT_TRUE(keeping.isFlagSet(SquadronList::SL_KeepRegistrations));
        keeping.push_back(a);
        keeping.push_back(b);
        // Membership and registration part ways here: has() turns false at once, while the
        // squadron goes on naming the list in m_lists.
        EXPECT_TRUE(keeping.remove(a));
        EXPECT_FALSE(keeping.has(a));
        EXPECT_EQ(registrations(a, &keeping), 1u) << "bit 0: erasing keeps the registration";
        keeping.push_back(a);
        EXPECT_EQ(registrations(a, &keeping), 1u) << "taken again: still one registration";
        EXPECT_TRUE(keeping.remove(a));
        // The squadron's walk over its lists asks once more: the list lets the registration go.
        EXPECT_FALSE(keeping.remove(a));
        EXPECT_EQ(registrations(a, &keeping), 0u);
        // Removed once, unlike a, so b still has a registration when the block ends. That leaves
        // something for the destruction of the list to clean up; a second remove here would empty
        // the check below of its meaning.
        EXPECT_TRUE(keeping.remove(b));
        EXPECT_EQ(registrations(b, &keeping), 1u);
    }
    // The list went: it took its kept registration with it (b's lists are only the player's).
    Player* owner = m_world.u().getPlayer(0);
    // The entries are compared by address and not dereferenced, so a registration left over from
    // the destroyed list would fail the expectation instead of reading a dead object.
    for (const SquadronList* held : b->m_lists)
        EXPECT_TRUE(held == &owner->m_ownedSquadrons || held == &owner->m_sleepingSquadrons ||
                    held == &owner->m_buildQueueSquadrons);
}

TEST_F(LegacySquadronLists, ASquadronLosingItsLastShipLeavesEveryListThatHoldsIt)
{
    // Three ships are asked for explicitly and the count is asserted, since the test depends on
    // passing through the state with one ship left.
    Squadron* squadron = make("lost", 0, 3);
    ASSERT_NE(squadron, nullptr);
    ASSERT_EQ(squadron->m_Ships.count(), 3u);
    // Three kinds of holder are filled: a plain list, one that keeps registrations, and a group
    // with a list of its own. The player's lists come on top of these, as the squadron is already
    // on the sleeping list when it is made.
    SquadronList plain;
    SquadronList keeping(SquadronList::SL_KeepRegistrations);
    ENTGroup* group = m_world.u().getENTGroupManager().addENTGroup("lost group");
    plain.push_back(squadron);
    keeping.push_back(squadron);
    group->addSquadronToENTGroup(squadron);
    Player* owner = m_world.u().getPlayer(0);
    ASSERT_TRUE(owner->m_sleepingSquadrons.has(squadron));
    // The ships leave one by one; with the last one the squadron is in no list.
    while (squadron->m_Ships.count() > 1)
        squadron->m_Ships.remove(squadron->m_Ships[squadron->m_Ships.count() - 1]);
    // Two ships have gone and the squadron is still listed. Losing a ship is not enough; the step
    // from one ship to none is what takes it out.
    EXPECT_TRUE(plain.has(squadron));
    squadron->m_Ships.remove(squadron->m_Ships[0]);
    EXPECT_FALSE(plain.has(squadron));
    EXPECT_FALSE(keeping.has(squadron));
    EXPECT_FALSE(group->findSquadron(squadron));
    EXPECT_FALSE(owner->m_sleepingSquadrons.has(squadron));
    EXPECT_FALSE(owner->m_ownedSquadrons.has(squadron));
    // A single removal from the keeping list would leave its registration behind, as the test
    // before this one shows. An empty m_lists therefore says more than the has() checks above:
    // that list has let go of the squadron entirely.
    EXPECT_TRUE(squadron->m_lists.empty()) << "no list keeps a registration, bit 0 or not";
}

// The group is found by a name that ends in the player's index, here 2. It has no list of its own
// but refers to the player's, so the tie has to be dropped and made again when the player is
// restored.
TEST_F(LegacySquadronLists, TheObjectGroupOfAPlayerWrapsItsAwakeSquadronsAndIsMadeAgainAfterALoad)
{
    Player* owner = m_world.u().getPlayer(2);
    ENTGroupManager& groups = m_world.u().getENTGroupManager();
    ENTGroup* ships = groups.getENTGroup("Player_Ships2");
    ASSERT_NE(ships, nullptr) << "made with the player";
    // Compares addresses, not contents: the group must hand out the player's own list. A copy with
    // the same squadrons would fail.
    EXPECT_EQ(&ships->getSquadrons(), &owner->m_ownedSquadrons);
    // Brings about the state in which no group wraps the list, without running a real load. The
    // null lookup that follows proves that the group found after postRestore was made by it and is
    // not the earlier one.
    groups.forgetWrappedList(owner->m_ownedSquadrons);
    EXPECT_EQ(groups.getENTGroup("Player_Ships2"), nullptr);
    owner->postRestore();
    // Looked up again, because the earlier pointer belongs to the group that was forgotten.
    ships = groups.getENTGroup("Player_Ships2");
    ASSERT_NE(ships, nullptr) << "a load makes it again";
    EXPECT_EQ(&ships->getSquadrons(), &owner->m_ownedSquadrons);
    // A group's own list: its squadrons by index.
    Squadron* a = make("a", 2);
    Squadron* b = make("b", 2);
    ENTGroup* own = groups.addENTGroup("pair");
    own->addSquadronToENTGroup(a);
    own->addSquadronToENTGroup(b);
    EXPECT_EQ(own->getSquadronFromENTGroup(0), a);
    EXPECT_EQ(own->getSquadronFromENTGroup(1), b);
    // The group holds two squadrons, so 0 and 1 are the valid indices. One past the end and a
    // negative index both give null, so a caller can walk upwards until null comes back.
    EXPECT_EQ(own->getSquadronFromENTGroup(2), nullptr);
    EXPECT_EQ(own->getSquadronFromENTGroup(-1), nullptr);
}

TEST_F(LegacySquadronLists, RetaliationTargetsFollowTheLevelOfTheTactics)
{
    // Only seen objects of an attack family that may be attacked are targets.
    m_definitions.file("scripts/FamilyList.lua", "attackFamily = { { name = 'Fighter', numParam = 1 } }\n");
    // Started after the script has been written, since the families are read from it. AttackFamily
    // 0 on the next line then refers to the one family defined there.
    ASSERT_TRUE(FamilyListMgr::startup());
    dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Fighter", false))->AttackFamily = 0;
    Squadron* mine = make("mine", 0, 2);
    Squadron* enemy = make("enemy", 2, 2);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(enemy, nullptr);
    // Player 0 owns the squadron that retaliates, so it is player 0 who must see the enemy ships.
    for (Ent* seen : enemy->m_Ships)
        seen->getVisibility().visualSpot(0);
    // The targets are asked for through a squadron that has an active command. The end of the test
    // shows that without one the answer is empty, whatever the attackers.
    mine->orderIdleCommand(0, Command::CO_Internal);
    ASSERT_NE(mine->getActiveCommand(), nullptr);
    // The enemy's first ship attacks our second, its second our first; our own first ship is
    // listed as attacking our second too (never an attackable target).
    ship(mine, 1)->addAttacker(ship(enemy, 0));
    ship(mine, 0)->addAttacker(ship(enemy, 1));
    ship(mine, 1)->addAttacker(ship(mine, 0));
    struct Case {
        int32_t level;
        std::vector<Ent*> targets;
    };
    // The order is part of the expectation and follows our own ships. Our ship 0 is attacked by
    // enemy ship 1, which comes first; our ship 1 is attacked by enemy ship 0, which comes second,
    // and by our ship 0, which is dropped. Levels 0 to 2 give this same list, and level 3 gives
    // none.
    const std::vector<Case> cases = {
        {0, {ship(enemy, 1), ship(enemy, 0)}},
        {1, {ship(enemy, 1), ship(enemy, 0)}},
        {2, {ship(enemy, 1), ship(enemy, 0)}},
        {3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The level belongs to one tactic, so it is set for the same tactic that is asked about
        // below.
        setRetaliationLevelFor(DEFENSIVE, c.level);
        // A new selection for each case, so that targets found at one level are not carried into
        // the next.
        Selection out;
        mine->getRetaliationTargets(out, DEFENSIVE);
        EXPECT_EQ(std::vector<Ent*>(out.begin(), out.end()), c.targets);
    }
    // Without an active command nothing.
    mine->killAllCommands();
    Selection none;
    // Asks with the other tactic on purpose. DEFENSIVE is still at level 3 after the loop and
    // would give nothing for that reason alone, which would hide whether the missing command
    // matters.
    mine->getRetaliationTargets(none, AGGRESSIVE);
    EXPECT_EQ(none.count(), 0u);
    FamilyListMgr::shutdown();
}

TEST_F(LegacySquadronLists, AShipAnAllyCapturesOrFormsAGateWithIsNoRetaliationTarget)
{
    // The fighters can be captured (they carry a capture manager).
    auto* fighter = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Fighter", false));
    ASSERT_NE(fighter, nullptr);
    // Set before the squadrons are made, so that their ships are built from a type that can be
    // captured. The assertion below confirms that the enemy ship did get its capture manager.
    fighter->captureData.reset(new CaptureStatic(1.0f, 2.0f));
    Squadron* mine = make("mine", 0, 1);
    Squadron* enemy = make("enemy", 2, 1);
    Squadron* ally = make("ally", 1, 1);     // allied with player 0
    Squadron* other = make("other", 3, 1);   // allied with nobody
    ASSERT_NE(ship(enemy, 0)->getCaptureManager(), nullptr);
    const Player* owner = mine->getPlayerOwner();
    struct Case {
        const char* what;
        Squadron* captor;   // null: none
        Squadron* partner;  // null: no gate
        bool bad;
    };
    // The two reasons are tried separately, each with a squadron of player 1 and one of player 3.
    // Only the alliance with player 0 differs between the rows of a pair, so it is what decides
    // the result.
    const Case cases[] = {
        {"nobody captures it", nullptr, nullptr, false},
        {"an ally captures it", ally, nullptr, true},
        {"another enemy captures it", other, nullptr, false},
        {"it forms a gate with an ally", nullptr, ally, true},
        {"it forms a gate with another enemy", nullptr, other, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptureManager* captors = ship(enemy, 0)->getCaptureManager();
        // The same enemy ship serves every case, so the captor registered by an earlier case must
        // go before the next one is set up.
        captors->detatchAll();
        if (c.captor != nullptr) {
            ASSERT_TRUE(captors->registerShip(ship(c.captor, 0)));
        }
        // The active command is replaced on every turn, with an idle one when there is no partner.
        // Otherwise the gate formed with the ally would still stand in a later case that expects
        // none.
        if (c.partner != nullptr)
            enemy->setActiveCommand(new FormHyperspaceGateCommand(c.partner, enemy, Command::CO_Internal));
        else
            enemy->orderIdleCommand(0, Command::CO_Internal);
        EXPECT_EQ(Squadron::badRetaliationTarget(ship(enemy, 0), owner), c.bad);
        // Asked in the cases with an ally too, where the same ship is bad for player 0. Without a
        // player there is no alliance to compare with, and the answer is false.
        EXPECT_FALSE(Squadron::badRetaliationTarget(ship(enemy, 0), nullptr)) << "no player: nothing is bad";
    }
}

// Three separate results are checked: whether the order is accepted, whether an event is
// published, and whether that event names the carrier. The first two rows differ in the origin
// alone and show that an internal launch is still told, but with no targets.
TEST_F(LegacySquadronLists, ALaunchIsToldWhateverHappensNamingTheCarrierOnlyForAnAcceptedPlayerOrder)
{
    Squadron* carrier = make("carrier", 0, 1);
    Squadron* fighters = make("fighters", 0, 3);
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(fighters, nullptr);
    const EntID carrierID = ship(carrier, 0)->getEntID();
    struct Case {
        const char* what;
        bool docked;
        Command::CommandOrigin origin;
        bool accepted;
        bool named;
        bool told;
    };
    const Case cases[] = {
        {"docked, a player's order", true, Command::CO_Order, true, true, true},
        {"docked, internal", true, Command::CO_Internal, true, false, true},
        {"not docked", false, Command::CO_Order, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.entries.clear();
        // The launch of the case before holds the squadron until its ships are out: each case
        // starts from a squadron without commands.
        fighters->killAllCommands();
        if (c.docked) {
            // Puts the squadron straight into the docked state with no flight to the carrier, so
            // the launch can be tested without running the simulation.
            fighters->instantDockWith(carrierID, true);
            ASSERT_NE(fighters->getActiveCommand(), nullptr);
            ASSERT_EQ(fighters->getActiveCommand()->getCommandType(), LCOMMAND_Dock);
            EXPECT_TRUE(static_cast<DockCommand*>(fighters->getActiveCommand())->isDocked());
        } else {
            fighters->orderIdleCommand(0, Command::CO_Internal);
            // Clears anything the idle order may have published, so that the count below concerns
            // the launch.
            m_log.entries.clear();
        }
        EXPECT_EQ(fighters->orderLaunchCommand(carrierID, 0, c.origin), c.accepted);
        // In the docked cases the log was last cleared before the docking. Exactly one entry
        // therefore also shows that instant docking publishes no command event.
        ASSERT_EQ(m_log.entries.size(), c.told ? 1u : 0u);
        if (!c.told)
            continue;
        EXPECT_EQ(m_log.entries[0].player, fighters->getPlayerOwner());
        EXPECT_EQ(m_log.entries[0].squadron, fighters);
        EXPECT_EQ(m_log.entries[0].type, LCOMMAND_Launch);
        EXPECT_EQ(m_log.entries[0].targets, c.named ? std::vector<Ent*>{ship(carrier, 0)} : std::vector<Ent*>{});
    }
    // Docked with another object: refused before anything is told.
    fighters->instantDockWith(ship(fighters, 0)->getEntID(), true);
    m_log.entries.clear();
    EXPECT_FALSE(fighters->orderLaunchCommand(carrierID, 0, Command::CO_Order));
    EXPECT_TRUE(m_log.entries.empty());
}

TEST_F(LegacySquadronLists, TheMoveTakesItsHeadingAndPointToPassAndTheOrdersTellWhatAPlayerGave)
{
    Squadron* squadron = make("movers", 0, 3);
    Squadron* target = make("target", 2, 1);
    ASSERT_NE(squadron, nullptr);
    ASSERT_NE(target, nullptr);
    // The point to pass comes first, then the destination, then the heading. The checks below read
    // components that differ between the three vectors: had the first two been swapped, the
    // destination's x would be 1 and not 100.
    squadron->orderMoveCommand(vector3(1.0f, 2.0f, 3.0f), vector3(100.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, -1.0f), 0,
                               false, Command::CO_Internal);
    ASSERT_NE(squadron->getActiveCommand(), nullptr);
    ASSERT_EQ(squadron->getActiveCommand()->getCommandType(), LCOMMAND_Move);
    // The cast is unchecked; the assertion on the command type just above is what makes it valid.
    // The same pairing is repeated for the other commands in this test.
    const auto* move = static_cast<const MoveCommand*>(squadron->getActiveCommand());
    EXPECT_EQ(move->m_destination.x, 100.0f);
    EXPECT_TRUE(move->m_useHeading);
    EXPECT_EQ(move->m_heading.z, -1.0f);
    EXPECT_TRUE(move->m_useSubDestination);
    EXPECT_EQ(move->m_subDestination.y, 2.0f);

    Selection targets;
    targets.push_back(ship(target, 0));
    m_log.entries.clear();
    squadron->orderAttackCommand(targets, 0, Command::CO_Internal, false, false, vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(squadron->getActiveCommand()->getCommandType(), LCOMMAND_Attack);
    EXPECT_TRUE(m_log.entries.empty()) << "not a player's order";
    // The same attack as before, now with the origin of a player's order, which makes it publish
    // one event. The true after the origin is what isRetaliating() reports at the end of this
    // group of checks.
    squadron->orderAttackCommand(targets, 0, Command::CO_Order, true, false, vector3(0.0f, 0.0f, 0.0f));
    ASSERT_EQ(m_log.entries.size(), 1u);
    EXPECT_EQ(m_log.entries[0].type, LCOMMAND_Attack);
    EXPECT_EQ(m_log.entries[0].targets, std::vector<Ent*>{ship(target, 0)});
    EXPECT_TRUE(static_cast<const AttackCommand*>(squadron->getActiveCommand())->isRetaliating());

    // An ordinary dock order, unlike instantDockWith: the command is installed and the order
    // accepted, but isDocked() is still false because no simulation step has run.
    EXPECT_TRUE(squadron->orderDockCommand(ship(target, 0)->getEntID(), 0, Command::CO_Order, true));
    EXPECT_EQ(squadron->getActiveCommand()->getCommandType(), LCOMMAND_Dock);
    EXPECT_FALSE(static_cast<const DockCommand*>(squadron->getActiveCommand())->isDocked());

    // The move to an object by way of a point: the point reaches the command the order installed.
    squadron->orderMoveToEntCommand(ship(target, 0)->getEntID(), vector3(0.0f, 50.0f, 0.0f), vector3(7.0f, 8.0f, 9.0f),
                                    0, Command::CO_Internal);
    ASSERT_EQ(squadron->getActiveCommand()->getCommandType(), LCOMMAND_MoveToEnt);
    const auto* toEnt = static_cast<const MoveToEntCommand*>(squadron->getActiveCommand());
    EXPECT_TRUE(toEnt->m_target == ship(target, 0)->getEntID());
    // The offset and the point to pass are both vectors and stand next to each other in the call.
    // Reading 50 here and 7 and 9 below shows that each reached its own field.
    EXPECT_EQ(toEnt->m_offsetInWorldSpace.y, 50.0f);
    EXPECT_TRUE(toEnt->m_useSubDestination);
    EXPECT_EQ(toEnt->m_subDestination.x, 7.0f);
    EXPECT_EQ(toEnt->m_subDestination.z, 9.0f);
    // A squadron that cannot move is given nothing, the point included.
    Squadron* still = make("still", 0, 1, "Inhibitor");
    ASSERT_NE(still, nullptr);
    // Remembered so that the check compares the command object itself. Comparing types would miss
    // a new command of the same type.
    const Command* before = still->getActiveCommand();
    still->orderMoveToEntCommand(ship(target, 0)->getEntID(), vector3(0.0f, 0.0f, 0.0f), vector3(1.0f, 1.0f, 1.0f), 0,
                                 Command::CO_Internal);
    EXPECT_EQ(still->getActiveCommand(), before);
}

// The plain move order: an attack move only for ships that may attack, a plain move otherwise;
// a player's accepted order is told once, with no targets; ships that cannot move get nothing.
TEST_F(LegacySquadronLists, AnAttackMoveNeedsShipsThatMayAttackAndAPlayersMoveIsToldWithoutTargets)
{
    m_definitions.ship("Tug");
    auto* tug = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Tug", false));
    ASSERT_NE(tug, nullptr);
    // The tug can move and has a move record, but AB_Attack is not set. That ability is what
    // separates it from the fighter: neither type is given a record for LCOMMAND_AttackMove here,
    // yet the fighter gets the attack move and the tug does not.
    tug->SquadronSize = 1;
    tug->abilities[AB_Move] = true;
    tug->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
    const struct {
        const char* what;
        const char* type;
        bool attackMove;
        Command::CommandOrigin origin;
        int32_t installed;  // -1: the idle command stays
        size_t told;
    } cases[] = {
        {"a fighter's attack move", "Fighter", true, Command::CO_Order, LCOMMAND_AttackMove, 1},
        {"a fighter's plain move", "Fighter", false, Command::CO_Order, LCOMMAND_Move, 1},
        {"an unarmed tug's attack move", "Tug", true, Command::CO_Order, LCOMMAND_Move, 1},
        {"not a player's order", "Fighter", true, Command::CO_Internal, LCOMMAND_AttackMove, 0},
        {"ships that cannot move", "Inhibitor", false, Command::CO_Order, -1, 0},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter gives each squadron a name of its own, mover0 to mover4. The temporary
        // string lives until the end of the whole expression, so the pointer from c_str() is valid
        // throughout the call.
        Squadron* squadron = make(("mover" + std::to_string(k++)).c_str(), 0, 1, c.type);
        ASSERT_NE(squadron, nullptr);
        const Command* before = squadron->getActiveCommand();
        m_log.entries.clear();
        squadron->orderMoveCommand(vector3(0.0f, 0.0f, 4000.0f), 0, c.attackMove, c.origin);
        if (c.installed < 0) {
            EXPECT_EQ(squadron->getActiveCommand(), before);
        } else {
            ASSERT_NE(squadron->getActiveCommand(), nullptr);
            EXPECT_EQ(squadron->getActiveCommand()->getCommandType(), c.installed);
        }
        ASSERT_EQ(m_log.entries.size(), c.told);
        if (c.told > 0) {
            // The event reports the command that was installed, not the one asked for: the tug's
            // attack move is told as LCOMMAND_Move.
            EXPECT_EQ(m_log.entries[0].type, c.installed);
            EXPECT_TRUE(m_log.entries[0].targets.empty());
            EXPECT_EQ(m_log.entries[0].squadron, squadron);
        }
    }
}

// What the overlay's hook was asked to draw: the relation of each call.
std::vector<int32_t>* gDrawn = nullptr;

TEST_F(LegacySquadronLists, TheOverlayDrawsWithTheTemplateOfItsRelationOnlyOnAScreenRectangle)
{
    Squadron* own = make("own", 0, 1);
    Squadron* ally = make("ally", 1, 1);
    Squadron* enemy = make("enemy", 2, 1);
    std::vector<int32_t> drawn;
    // The hook's lambda captures nothing and reaches the local vector through this global. It must
    // be set before the first drawing call and cleared before the vector goes out of scope.
    gDrawn = &drawn;
    SimHooks::Interface& hooks = SimHooks::interface();
    hooks.displaySquadronTemplate = [](Squadron*, int32_t relation, const OrderFeedbackValue*, uint32_t) {
        gDrawn->push_back(relation);
    };
    // The relation is seen from the current player. With player 0 current, the squadrons of
    // players 0, 1 and 2 give the relations 0, 1 and 2 expected below.
    m_world.u().setCurrentPlayerIndex(0);
    for (Squadron* squadron : {own, ally, enemy}) {
        squadron->clearRectangle();
        // Called first with an empty rectangle, which must draw nothing yet still mark the
        // squadron as displayed. The second call, with corners at 0.1 and 0.2, draws. Each
        // squadron thus adds one relation, and the final list has three entries instead of six.
        squadron->displayATI(nullptr, 0);
        EXPECT_TRUE(squadron->alreadyDisplayedATI()) << "the time is taken whether it is drawn or not";
        squadron->m_rectangle[0] = squadron->m_rectangle[1] = 0.1f;
        squadron->m_rectangle[2] = squadron->m_rectangle[3] = 0.2f;
        squadron->displayATI(nullptr, 0);
    }
    EXPECT_EQ(drawn, (std::vector<int32_t>{0, 1, 2}));
    // The hook goes before the pointer it dereferences, so there is no moment when a call could
    // find gDrawn null.
    hooks.displaySquadronTemplate = nullptr;
    gDrawn = nullptr;
}

TEST_F(LegacySquadronLists, EachShipsScreenRectangleJoinsTheSquadronsUnlessTheShipIsOutOfView)
{
    Squadron* squadron = make("seen", 0, 3);
    ASSERT_NE(squadron, nullptr);
    SimHooks::Interface& hooks = SimHooks::interface();
    // Ship i covers (i, i) to (i + 2, i + 1).
    static std::vector<const Ship*>* order = nullptr;
    std::vector<const Ship*> ships = {ship(squadron, 0), ship(squadron, 1), ship(squadron, 2)};
    // The lambda can use this pointer without a capture because it is a static. It points at a
    // local vector and so is set back to null at the end of the test.
    order = &ships;
    hooks.shipScreenRect = [](const Ship* ship, float rect[4]) {
        // The ship's position in the vector is its i. Ship 1 gives the rectangle 1, 1, 3, 2.
        const auto at = static_cast<float>(std::find(order->begin(), order->end(), ship) - order->begin());
        rect[0] = rect[1] = at;
        rect[2] = at + 2.0f;
        rect[3] = at + 1.0f;
        return true;
    };
    // Empties the rectangle first, so the result is the union of the ships added here and nothing
    // older.
    squadron->clearRectangle();
    ship(squadron, 2)->setLocalFlag(Ent::LF_OutOfView, true);
    for (uint32_t i = 0; i < 3; ++i)
        squadron->addShipToSelection(ship(squadron, i));
    // Ship 0 covers 0, 0, 2, 1 and ship 1 covers 1, 1, 3, 2, so their union is 0, 0, 3, 2. Had
    // ship 2 joined with 2, 2, 4, 3, the last two values would be 4 and 3.
    EXPECT_EQ(squadron->m_rectangle[0], 0.0f);
    EXPECT_EQ(squadron->m_rectangle[1], 0.0f);
    EXPECT_EQ(squadron->m_rectangle[2], 3.0f);
    EXPECT_EQ(squadron->m_rectangle[3], 2.0f) << "the third ship is out of view";
    hooks.shipScreenRect = nullptr;
    order = nullptr;
}

TEST_F(LegacySquadronLists, ASquadronsCommandsAndFormationsLoadWithTheirOwnRecordsAndSaveTheSameBytes)
{
    // The types are read: the save goes to a plain disk path, which no alias may stand before.
    m_definitions.dropAlias();
    // Holds the objects made for the save and gives them up in dropMade(). The ships and the
    // squadron are built directly here instead of through the factory, so each one is handed to
    // keep().
    LegacySaveRoundTrip trip;
    Selection ships;
    for (int i = 0; i < 3; ++i)
        ships.push_back(trip.keep(new Ship("Fighter", m_world.u().getPlayer(0))));
    Ship* carrier = trip.keep(new Ship("Fighter", m_world.u().getPlayer(0)));
    Squadron* squadron = trip.keep(new Squadron(ships, "wing"));
    squadron->setID(21);
    squadron->orderMoveCommand(vector3(1.0f, 2.0f, 3.0f), vector3(4.0f, 5.0f, 6.0f), vector3(0.0f, 1.0f, 0.0f), 0,
                               false, Command::CO_Order);
    ASSERT_EQ(squadron->getActiveCommand()->getCommandType(), LCOMMAND_Move);
    // Moves the move command into the inactive slot before docking installs another. The save then
    // holds two commands of different types in two slots, and a mix-up of the slots on loading
    // would show.
    squadron->makeCurrentCommandInactive();
    squadron->instantDockWith(carrier->getEntID(), true);
    ASSERT_EQ(squadron->getActiveCommand()->getCommandType(), LCOMMAND_Dock);
    // Takes one ship out of the first formation into a new one, so that the save covers an empty
    // slot and more than one formation.
    squadron->PeelOffShips(squadron->getFormations()[0], 1, PeelOff_FromFirst);
    ASSERT_EQ(squadron->getFormations().size(), 2u);
    ASSERT_TRUE(trip.save()) << trip.refusal();
    // The bytes are copied before the objects are dropped, for the comparison with the second save
    // at the end.
    const std::string first = trip.savedBytes();
    // The originals go before the load, so what is found afterwards comes from the saved records
    // and not from objects still in memory.
    trip.dropMade();
    Squadron* back = nullptr;
    for (SaveObject* object : trip.load()) {
        if (auto* found = dynamic_cast<Squadron*>(object))
            back = found;
    }
    ASSERT_FALSE(trip.failed()) << trip.refusal();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getActiveCommand(), nullptr);
    ASSERT_EQ(back->getActiveCommand()->getCommandType(), LCOMMAND_Dock);
    const auto* dock = static_cast<const DockCommand*>(back->getActiveCommand());
    EXPECT_TRUE(dock->isDocked());
    EXPECT_TRUE(dock->staysDocked());
    EXPECT_EQ(dock->getSquadron(), back);
    ASSERT_NE(back->getInactiveCommand(), nullptr);
    ASSERT_EQ(back->getInactiveCommand()->getCommandType(), LCOMMAND_Move);
    const auto* move = static_cast<const MoveCommand*>(back->getInactiveCommand());
    EXPECT_EQ(move->getCommandOrigin(), Command::CO_Order);
    EXPECT_EQ(move->m_destination.z, 6.0f);
    EXPECT_TRUE(move->m_useHeading && move->m_useSubDestination);
    EXPECT_EQ(move->m_subDestination.x, 1.0f);
    // The formations: the first with the peeled ship's slot (slot 0) still empty until it is
    // re-slotted, the peeled ship alone in the second; each ship pointed back at its formation.
    ASSERT_EQ(back->getFormations().size(), 2u);
    const Formation* rest = back->getFormations()[0];
    ASSERT_EQ(rest->getNumberOfShipPositions(), 3u);
    EXPECT_EQ(rest->getShipAtPosition(0), nullptr);
    // No update runs between the peeling and the save, so the whole delay is still to run and must
    // come back as such.
    EXPECT_FLOAT_EQ(rest->m_currentReinitializeTime, Formation::kReslotDelay);
    EXPECT_EQ(rest->getShips().count(), 2u);
    EXPECT_EQ(back->getFormations()[1]->getNumberOfShipPositions(), 1u);
    for (const Formation* formation : back->getFormations()) {
        EXPECT_EQ(formation->getSquadron(), back);
        for (uint32_t k = 0; k < formation->getNumberOfShipPositions(); ++k) {
            // A slot may be empty, as slot 0 of the first formation is, so the ship is tested
            // before it is asked for its formation.
            if (const Ship* slotted = formation->getShipAtPosition(k)) {
                EXPECT_EQ(slotted->getFormation(), formation);
            }
        }
    }
    LegacySaveRoundTrip again;
    ASSERT_TRUE(again.save()) << again.refusal();
    // The comparison is made inside EXPECT_TRUE so that a failure prints the message and not two
    // long strings of raw bytes.
    EXPECT_TRUE(again.savedBytes() == first) << "the second save differs from the first";
}

// Commands saved in the middle of their work come back in the state they were saved in, through
// their own records: a gate that is up, paid for and carrying a traveller, and a parade that holds
// its slot, parked. The squadron watches its ships again (a ship taken out is let go), points them
// back at itself, knows their type, and a second save gives the same bytes.
// Only a type that can parade takes a parade or a rally parade: without the parade record the
// squadron keeps what it does. A player's accepted parade is told, without targets; the parades the
// simulation gives itself are not.
TEST_F(LegacySquadronLists, OnlyATypeThatCanParadeTakesAParadeAndAPlayersParadeIsToldWithoutTargets)
{
    auto* fighter = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Fighter", false));
    ASSERT_NE(fighter, nullptr);
    Squadron* centre = make("centre", 0, 1);
    ASSERT_NE(centre, nullptr);
    struct Case {
        const char* what;
        bool canParade;
        bool rally;
        Command::CommandOrigin origin;
        const char* command;
        size_t told;
    };
    const Case cases[] = {
        {"no parade record", false, false, Command::CO_Order, "COMMAND_Idle", 0},
        {"no parade record, a rally", false, true, Command::CO_Internal, "COMMAND_Idle", 0},
        {"a player's parade", true, false, Command::CO_Order, "COMMAND_Parade", 1},
        {"a carrier's parade", true, false, Command::CO_Internal, "COMMAND_Parade", 0},
        {"a player's rally parade", true, true, Command::CO_Order, "COMMAND_RallyParade", 1},
        {"a script's rally parade", true, true, Command::CO_Script, "COMMAND_RallyParade", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ability and the command record are switched together, and before the wing is made.
        // They belong to the type, so the change lasts from case to case until the next turn sets
        // them again.
        fighter->abilities[AB_Parade] = c.canParade;
        fighter->setCommandData(LCOMMAND_Parade, c.canParade ? new ParadeCommandStaticInfo() : nullptr);
        Squadron* wing = make("wing", 0, 3);
        ASSERT_NE(wing, nullptr);
        // Gives the wing a known command. In the cases without a parade record, COMMAND_Idle is
        // this very order left in place. The log is cleared after it, so it does not count as
        // told.
        wing->orderIdleCommand(0, Command::CO_Internal);
        m_log.entries.clear();
        if (c.rally)
            wing->orderRallyParadeCommand(centre->getFirstShip()->getEntID(), 0, c.origin);
        else
            wing->orderParadeCommand(centre->getFirstShip()->getEntID(), 0, c.origin, 0);
        ASSERT_NE(wing->getActiveCommand(), nullptr);
        // Compared by name because both parades report LCOMMAND_Parade as their type, which could
        // not tell a rally parade from a plain one.
        EXPECT_STREQ(wing->getActiveCommand()->getName(), c.command);
        ASSERT_EQ(m_log.entries.size(), c.told);
        if (c.told > 0) {
            EXPECT_EQ(m_log.entries[0].type, LCOMMAND_Parade) << "both parades are of the parade type";
            EXPECT_EQ(m_log.entries[0].squadron, wing);
            EXPECT_TRUE(m_log.entries[0].targets.empty());
        }
    }
    // Puts the fighter type back to having neither the ability nor the record, the state in which
    // SetUp leaves both.
    fighter->abilities[AB_Parade] = false;
    fighter->setCommandData(LCOMMAND_Parade, nullptr);
}

TEST_F(LegacySquadronLists, ACommandSavedMidWayComesBackInItsStateAndTheSquadronWatchesItsShipsAgain)
{
    m_definitions.dropAlias();
    LegacySaveRoundTrip trip;
    Player* owner = m_world.u().getPlayer(0);
    // Two ships are needed here, since the end of the test takes out the ship at index 1 and the
    // squadron has to survive that.
    Selection gateShips;
    for (int i = 0; i < 2; ++i)
        gateShips.push_back(trip.keep(new Ship("Fighter", owner)));
    Selection partnerShips;
    partnerShips.push_back(trip.keep(new Ship("Fighter", owner)));
    // Belongs to no squadron. That is how it is told apart from the other loaded ships further
    // down.
    Ship* traveller = trip.keep(new Ship("Fighter", owner));
    Squadron* gate = trip.keep(new Squadron(gateShips, "gate"));
    Squadron* partner = trip.keep(new Squadron(partnerShips, "partner"));
    gate->setID(31);
    partner->setID(32);
    auto* parade = new ParadeCommand(gate, partnerShips[0]->getEntID(), ParadeCommand::PM_Normal, Command::CO_Internal);
    // The mode given to the constructor is overwritten, and the other fields are set by hand. A
    // field that was not saved would come back with another value and fail its check.
    parade->m_paradeMode = ParadeCommand::PM_HyperspaceIn;
    parade->m_paradeState = 2;
    parade->m_offset = vector3(40.0f, -10.0f, 25.0f);
    parade->m_heading = vector3(0.0f, 0.0f, 1.0f);
    gate->setActiveCommand(parade);
    // The parade has to leave the active slot before the gate command is installed, so that both
    // are present when the squadron is saved.
    gate->makeCurrentCommandInactive();
    auto* form = new FormHyperspaceGateCommand(partner, gate, Command::CO_Script);
    form->m_State = FormHyperspaceGateCommand::kReady;
    form->m_payedTheSetUpCost = true;
    form->m_shipsInHyperSpace.push_back(traveller);
    gate->setActiveCommand(form);
    ASSERT_TRUE(trip.save()) << trip.refusal();
    const std::string first = trip.savedBytes();
    trip.dropMade();
    Squadron* backGate = nullptr;
    Squadron* backPartner = nullptr;
    Ship* backTraveller = nullptr;
    for (SaveObject* object : trip.load()) {
        // A squadron not called "gate" is taken for the partner, which is enough because two were
        // saved. The three ships inside squadrons are passed over, as they already point back at
        // their squadron by this time; the ship left without one is the traveller.
        if (auto* found = dynamic_cast<Squadron*>(object))
            (found->getName() == "gate" ? backGate : backPartner) = found;
        else if (auto* ship = dynamic_cast<Ship*>(object); ship != nullptr && ship->getSquadron() == nullptr)
            backTraveller = ship;
    }
    ASSERT_FALSE(trip.failed()) << trip.refusal();
    ASSERT_TRUE(backGate != nullptr && backPartner != nullptr);
    auto* backForm = dynamic_cast<FormHyperspaceGateCommand*>(backGate->getActiveCommand());
    ASSERT_NE(backForm, nullptr);
    EXPECT_EQ(backForm->getSquadron(), backGate);
    EXPECT_EQ(backForm->getCommandOrigin(), Command::CO_Script);
    EXPECT_EQ(backForm->m_State, FormHyperspaceGateCommand::kReady);
    // The partner is held by its id, 32, and not by a pointer, so the value can be compared
    // directly after the load.
    EXPECT_EQ(backForm->m_targetSquadID, 32u);
    EXPECT_TRUE(backForm->m_payedTheSetUpCost);
    ASSERT_EQ(backForm->m_shipsInHyperSpace.count(), 1u);
    ASSERT_NE(backTraveller, nullptr);
    // The traveller, by contrast, must be the very ship object that was loaded, so the pointers
    // are compared.
    EXPECT_EQ(backForm->m_shipsInHyperSpace[0], backTraveller);
    auto* backParade = dynamic_cast<ParadeCommand*>(backGate->getInactiveCommand());
    ASSERT_NE(backParade, nullptr);
    EXPECT_EQ(backParade->getSquadron(), backGate);
    EXPECT_EQ(backParade->m_paradeState, 2);
    EXPECT_EQ(backParade->m_paradeMode, ParadeCommand::PM_HyperspaceIn);
    EXPECT_EQ(backParade->m_offset, vector3(40.0f, -10.0f, 25.0f));
    EXPECT_EQ(backParade->m_paradeAround, backPartner->getFirstShip()->getEntID());
    EXPECT_EQ(backGate->getFrustratedCommand(), nullptr);
    EXPECT_EQ(backGate->getShipTypeId(), Qv2Identify::GetEntStaticId("Fighter"));
    // Guards the line above, which would also pass if both sides were 0xFFFFFFFF.
    EXPECT_NE(backGate->getShipTypeId(), 0xFFFFFFFFu);
    for (Ship* member : backGate->getShips())
        EXPECT_EQ(member->getSquadron(), backGate);
    {
        // Saved before the ship is removed below, because the removal changes the squadron and the
        // bytes would no longer match.
        LegacySaveRoundTrip again;
        ASSERT_TRUE(again.save()) << again.refusal();
        EXPECT_TRUE(again.savedBytes() == first) << "the second save differs from the first";
    }
    // Watched again: a ship taken out of the squadron is let go.
    Ship* second = backGate->getShips()[1];
    ASSERT_TRUE(backGate->removeShip(second));
    EXPECT_EQ(second->getSquadron(), nullptr);
}

TEST_F(LegacySquadronLists, AnEnemyInhibitorTakesTheHyperspaceAbilityAwayAtTheNextCheckAndThatIsTold)
{
    struct Case {
        const char* what;
        int32_t inhibitorOwner;  // -1: none
        bool able;
    };
    const Case cases[] = {
        {"no inhibitor", -1, true},
        {"an ally's inhibitor", 1, true},
        {"an enemy's inhibitor", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each turn adds another squadron with the same name and id. The earlier ones stay in the
        // world, but update() is called directly on this one, so they do not take part.
        Squadron* squadron = make("jumpers", 0, 1);
        ASSERT_NE(squadron, nullptr);
        squadron->setID(5);
        HyperspaceManager& manager = m_world.u().getHyperspaceManager();
        // The check of squadron 5 runs on frame 27 ((id + frame) & 31 is 0): able before it.
        m_world.u().m_frameCount = 27;
        // Set to false so that the check has something to change: finding true afterwards proves
        // that it ran on this frame.
        squadron->m_canHyperspace = false;
        squadron->update(0.1f);
        EXPECT_TRUE(squadron->m_canHyperspace);
        // The inhibiting ship registers itself as it is made.
        Squadron* inhibitor = c.inhibitorOwner >= 0 ? make("inhibitor", c.inhibitorOwner, 1, "Inhibitor") : nullptr;
        if (inhibitor != nullptr)
            manager.addInhibitor(ship(inhibitor, 0)->getEntID());
        // Drops whatever the first check may have told when the ability went from false to true.
        // What is counted below comes from the later updates.
        m_log.hyperspace.clear();
        // Between checks nothing changes; at the next (frame 59) the answer is stored.
        m_world.u().m_frameCount = 40;
        // On frame 40 the sum is 5 + 40 = 45, and 45 & 31 is 13, so no check is due and the old
        // answer stands even with an enemy inhibitor present. On frame 59 the sum is 64, and 64 &
        // 31 is 0.
        squadron->update(0.1f);
        EXPECT_TRUE(squadron->m_canHyperspace);
        m_world.u().m_frameCount = 59;
        squadron->update(0.1f);
        EXPECT_EQ(squadron->m_canHyperspace, c.able);
        if (c.able) {
            // The check ran here too, but its answer was the one already stored. An unchanged
            // answer publishes nothing.
            EXPECT_TRUE(m_log.hyperspace.empty());
        } else {
            ASSERT_EQ(m_log.hyperspace.size(), 1u);
            EXPECT_EQ(m_log.hyperspace[0].type, 5) << "kind 5: the ability was lost";
            EXPECT_EQ(m_log.hyperspace[0].squadron, squadron);
            EXPECT_EQ(m_log.hyperspace[0].player, squadron->getPlayerOwner());
        }
        // The inhibitor reaches the whole play area, so it is taken out of the manager before the
        // next case makes its own squadron.
        if (inhibitor != nullptr)
            manager.removeInhibitor(ship(inhibitor, 0)->getEntID());
    }
}

}  // namespace
}  // namespace legacy_squadron_lists
