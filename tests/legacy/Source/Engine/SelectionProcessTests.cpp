// The legacy interface engine over the kit's world: what a completed click or band box does in each
// command mode (the selection, the look-only list, the mode after), the selection's ability bits,
// and the orders it issues, decoded from the recording order hook (the session's
// GameObj::SendOrder) with the order feedback's entries beside them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CloakManager.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/Movepad.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderFeedbackManager.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/ShipAbilityStatics.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "tests/legacy/Source/Engine/SelectionWorldKit.h"
#include "tests/legacy/Source/Engine/Subsystems/SubSystemModelKit.h"

namespace legacy_selection_process {
namespace {

using legacy_selection_kit::kAlly;
using legacy_selection_kit::kEnemy;
using legacy_selection_kit::kOwn;

// One order as the hook received it.
struct Sent {
    OrderType type = OrderType::NoOrder;
    uint32_t player = 99;
    // Squadron ids in the order the order listed them. Expectations are compared as whole vectors,
    // so a changed sequence fails as well as a missing squadron.
    std::vector<uint32_t> squadrons;
    bool split = false;
    // Filled for orders aimed at one object; `targets` below is for orders that carry a selection
    // of them. Kinds with neither leave this null and the list empty.
    Ent* target = nullptr;
    std::vector<Ent*> targets;
    bool special = false;
    // Filled for relative moves alone; other kinds keep the zero vectors.
    vector3 origin{0.0f, 0.0f, 0.0f}, offset{0.0f, 0.0f, 0.0f};
};

// The session's hook is a plain function pointer with no room for a fixture, so the recorder finds
// the running test's list through this. SetUp points it at the fixture's `sent` and TearDown sets
// it back to null.
std::vector<Sent>* s_sent = nullptr;

// Stands in for the session's sending. It owns the order, which is destroyed when the function
// returns, so whatever a test may look at is copied into a Sent first. The second argument is
// ignored.
void RecordSend(std::unique_ptr<Order> order, bool)
{
    Sent sent;
    sent.type = order->getType();
    sent.player = order->getPlayer();
    // The casts are separate tests and not a chain of else branches, because one order can match
    // several: an attack gives its squadrons, its target and its special flag.
    if (const auto* list = dynamic_cast<const SquadronListOrderBase*>(order.get())) {
        for (size_t i = 0; i < list->squadrons.size(); ++i)
            sent.squadrons.push_back(list->squadrons[i]->m_id);
        sent.split = list->split;
    }
    // The order holds a reference object here, not a bare pointer; it is resolved at the moment of
    // sending, so the record shows what the target was then.
    if (const auto* one = dynamic_cast<const SquadronList2EntBase*>(order.get()))
        sent.target = one->target.getAliveEntPtr();
    if (const auto* many = dynamic_cast<const SquadronList2SelectionBase*>(order.get()))
        sent.targets.assign(many->targets.begin(), many->targets.end());
    if (const auto* attack = dynamic_cast<const AttackOrder*>(order.get()))
        sent.special = attack->specialAttack;
    if (const auto* move = dynamic_cast<const MoveToEntOrder*>(order.get())) {
        sent.origin = move->origin;
        sent.offset = move->offset;
    }
    // With no test listening the order is simply dropped.
    if (s_sent != nullptr)
        s_sent->push_back(std::move(sent));
}

// What a row expects of one order: its kind, the squadrons ordered and the target(s).
struct Expected {
    OrderType type;
    // Given as pointers for the sake of the rows; ExpectOrders turns them into ids in this same
    // sequence.
    std::vector<Squadron*> squadrons;
    // One entry may stand for a single target or for a target list of one; ExpectOrders decides by
    // looking at what was recorded. Leave it empty for orders without a target.
    std::vector<Ent*> targets;
};

// Adds to the kit's world a set of able ship types, a feedback manager, the recording hook and an
// interface engine over its own selector. Tests put ships into the selector, enter a mode and hand
// in a pick, or call an issuing operation directly, then compare `sent` with what they expect.
class LegacySelectionProcess : public legacy_selection_kit::LegacySelectionWorld {
protected:
    void SetUp() override
    {
        // The base comes first because the ship types looked up below belong to the world it sets
        // up.
        LegacySelectionWorld::SetUp();
        // Every kind of ship may move, attack, guard, jump, capture and form gates; the rows take
        // abilities away ship by ship.
        for (const char* name : legacy_selection_kit::kTypes) {
            ShipStatic* type = ShipType(name);
            // Each flag set here is matched by the command data of its command below. Tests that
            // add harvesting or salvaging follow the same pattern, setting the flag and the data
            // together.
            for (int32_t ability : {AB_Attack, AB_Guard, AB_Hyperspace, AB_Capture, AB_FormHyperspaceGate, AB_Repair})
                type->abilities[ability] = true;
            // Each type gets command data of its own, so a test that replaces it for one type, as
            // the special attack test does, leaves the others as they were.
            type->setCommandData(LCOMMAND_Attack, new AttackCommandStaticInfo(1));
            type->setCommandData(LCOMMAND_Guard, new GuardCommandStaticInfo());
            type->setCommandData(LCOMMAND_Hyperspace, new HyperSpaceCommandStaticInfo());
            type->setCommandData(LCOMMAND_Capture, new CaptureCommandStaticInfo());
            type->setCommandData(LCOMMAND_FormHyperspaceGate, new FormHyperspaceGateCommandStaticInfo());
            type->setCommandData(LCOMMAND_Repair, new RepairByLatchingCommandStaticInfo());
        }
        // Fighters can be captured and repaired by latching.
        ShipType("Fighter")->captureData = std::make_unique<CaptureStatic>(1.0f, 1.0f);
        ShipType("Fighter")->repairData = std::make_unique<RepairManagerStatic>();
        // Finalize before Initialize, so that the manager starts anew and no entries of an earlier
        // test are counted.
        OrderFeedbackManager::Finalize();
        m_previousTuning = OrderFeedbackManager::s_tuningPath;
        // The path must be changed before Initialize for it to matter there. Initialize is
        // expected to succeed without a tuning file of that name, which keeps the feedback
        // independent of tuning data.
        OrderFeedbackManager::s_tuningPath = "data:OrderFeedbackNotThere.lua";
        ASSERT_TRUE(OrderFeedbackManager::Initialize());
        // The list is set before the hook is installed, so an order arriving through the hook has
        // somewhere to go from the start.
        s_sent = &sent;
        m_previousSend = SimHooks::session().sendOrder;
        SimHooks::session().sendOrder = RecordSend;
        // Made last, since it is handed the addresses of the fixture's disc and selector; both
        // must outlive it.
        m_ui = std::make_unique<MainUIImpl>(&m_disc, &m_selector, nullptr);
    }
    void TearDown() override
    {
        // The engine goes first, while the disc and the selector it points to still exist. The
        // three lists are then emptied before the base takes down the world whose objects they
        // name.
        m_ui.reset();
        m_selector.clearSelected();
        m_selector.clearSelectedUncontrollable();
        m_selector.clearMouseOver();
        // The previous hook goes back before the list pointer is cleared, so later orders reach
        // the hook that was there before this test.
        SimHooks::session().sendOrder = m_previousSend;
        s_sent = nullptr;
        OrderFeedbackManager::Finalize();
        // The path is shared by the whole program, so it is put back for whichever test runs next.
        OrderFeedbackManager::s_tuningPath = m_previousTuning;
        LegacySelectionWorld::TearDown();
    }

    // Builds both picks and expected contents. `Set({})` is the way the tables write "nothing".
    // SF_Unwatched is a bit number, hence the shift.
    static Selection Set(std::initializer_list<Ent*> ents)
    {
        Selection set(1u << SF_Unwatched);
        for (Ent* ent : ents)
            set.push_back(ent);
        return set;
    }
    // Takes whole squadrons, ship by ship in the sequence given: `ShipsOf({wing, other})` with two
    // ships in each holds four members.
    static Selection ShipsOf(std::initializer_list<Squadron*> squadrons)
    {
        Selection set(1u << SF_Unwatched);
        for (Squadron* squadron : squadrons)
            for (uint32_t i = 0; i < squadron->m_Ships.count(); ++i)
                set.push_back(squadron->m_Ships[i]);
        return set;
    }
    // The squadron's list holds Ent pointers, and the static cast checks nothing, so use this for
    // squadrons made of ships and with an index below their count.
    static Ship* ShipAt(Squadron* squadron, uint32_t i) { return static_cast<Ship*>(squadron->m_Ships[i]); }
    Ent* MakeWaypoint() { return MakeHull(EntType::Waypoint, "Marker"); }
    // Sets the selection directly, without going through a pick, so a row's start does not depend
    // on the code under test. The look-only list is emptied too, and the engine is told of the
    // change because the selector was altered without it. The command mode is left as it was.
    void Select(const Selection& ships)
    {
        m_selector.clearSelectedUncontrollable();
        m_selector.moveToSelected(ships, nullptr);
        m_ui->selectionChanged();
    }
    // Entries of earlier rows are still in the count, so tests compare the numbers before and
    // after an action.
    size_t FeedbackEntries() const { return OrderFeedbackManager::i()->recent().size(); }
    // Needs at least one entry, because back() of an empty container is undefined; check
    // FeedbackEntries first.
    const std::vector<uint32_t>& LastFeedback() const { return OrderFeedbackManager::i()->recent().back().squadrons; }

    // The orders sent match the expectations, in order, each for the local player.
    void ExpectOrders(const std::vector<Expected>& expected)
    {
        // Stops this helper when the numbers differ, since the loop indexes both lists together. A
        // fatal assertion returns from the helper only, and the calling test goes on to its next
        // statement.
        ASSERT_EQ(sent.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("order " + std::to_string(i));
            EXPECT_EQ(sent[i].type, expected[i].type);
            // Taken from the engine and not written as a constant; the test of the local player's
            // index checks the number itself.
            EXPECT_EQ(sent[i].player, MainUIImpl::localPlayer());
            std::vector<uint32_t> ids;
            for (const Squadron* squadron : expected[i].squadrons)
                ids.push_back(squadron->m_id);
            EXPECT_EQ(sent[i].squadrons, ids);
            // Picks the field to compare by what was recorded. A guard expecting `{ally}` leaves
            // the recorded list empty, so the single target is compared; an attack that sent a
            // list is compared as a list, even when it holds one object.
            if (expected[i].targets.size() == 1 && sent[i].targets.empty())
                EXPECT_EQ(sent[i].target, expected[i].targets[0]);
            else
                EXPECT_EQ(sent[i].targets, expected[i].targets);
        }
    }

    // Declared before `m_ui`, as the selector is, so that both are also destroyed after the engine
    // that points to them.
    Movepad m_disc;
    Selector m_selector;
    std::unique_ptr<MainUIImpl> m_ui;
    // Collects for the whole test. Tables clear it before each action, so that a row sees its own
    // orders and not those of the row before.
    std::vector<Sent> sent;
    // The hook found in SetUp, put back in TearDown.
    void (*m_previousSend)(std::unique_ptr<Order>, bool) = nullptr;
    const char* m_previousTuning = nullptr;
};

// Each command mode's branch over one world: the own squadron `wing` selected, a second own
// squadron, an ally, an enemy fighter (capturable and attackable) and a rock.
TEST_F(LegacySelectionProcess, EachCommandModeIssuesItsOrderAndReturnsToNormal)
{
    Squadron* wing = MakeSquadron("Lancer", kOwn, 2);
    // Never selected at the start of a row: it serves as the friendly squadron a pick can fall on
    // without touching the one under orders.
    Squadron* other = MakeSquadron("Lancer", kOwn, 2);
    Ship* ally = MakeShip("Lancer", kAlly);
    Ship* enemy = MakeShip("Fighter", kEnemy);
    // Of a type that gets no capture record, while the enemy fighter's type has one; the two
    // capture rows differ in that alone.
    Ship* outsider = MakeShip("Lancer", kEnemy);
    ASSERT_NE(wing, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(enemy, nullptr);
    Ent* rock = MakeRock(100);
    struct Case {
        const char* what;
        int32_t mode;
        // A function, so each row builds its pick anew when it runs.
        std::function<Selection()> picked;
        std::vector<Expected> orders;
        int32_t modeAfter;
    };
    // Rows with an empty order list matter as much as the others: a pick the mode cannot use still
    // ends the mode. Force attack over wing's own second ship and the enemy shows the filtering,
    // since the order names the enemy alone. Eye and military are the two rows whose mode stays.
    const Case cases[] = {
        {"attack over an enemy", MUI_CM_Attack, [&] { return Set({enemy}); },
         {{OrderType::Attack, {wing}, {enemy}}}, MUI_CM_Normal},
        {"attack over own ships only", MUI_CM_Attack, [&] { return ShipsOf({other}); }, {}, MUI_CM_Normal},
        {"force attack over an enemy and the selection's own mate", MUI_CM_ForceAttack,
         [&] { return Set({ShipAt(wing, 1), enemy}); }, {{OrderType::Attack, {wing}, {enemy}}}, MUI_CM_Normal},
        {"force attack over the selection's own ships", MUI_CM_ForceAttack, [&] { return ShipsOf({wing}); }, {},
         MUI_CM_Normal},
        {"guard over an own squadron", MUI_CM_Guard, [&] { return Set({ShipAt(other, 0)}); },
         {{OrderType::Guard, {wing}, {ShipAt(other, 0)}}}, MUI_CM_Normal},
        {"guard over an ally", MUI_CM_Guard, [&] { return Set({ally}); }, {{OrderType::Guard, {wing}, {ally}}},
         MUI_CM_Normal},
        {"guard over an enemy", MUI_CM_Guard, [&] { return Set({enemy}); }, {}, MUI_CM_Normal},
        {"capture over an enemy fighter", MUI_CM_Capture, [&] { return Set({enemy}); },
         {{OrderType::Capture, {wing}, {enemy}}}, MUI_CM_Normal},
        {"capture over an enemy without a capture record", MUI_CM_Capture, [&] { return Set({outsider}); }, {},
         MUI_CM_Normal},
        {"relative move beside an own ship", MUI_CM_ShipRelativeMove, [&] { return Set({ShipAt(other, 0)}); },
         {{OrderType::MoveToEnt, {wing}, {ShipAt(other, 0)}}}, MUI_CM_Normal},
        {"repair over an enemy (not repairable by us)", MUI_CM_Repair, [&] { return Set({enemy}); }, {},
         MUI_CM_Normal},
        {"dock over an enemy carrier", MUI_CM_Dock, [&] { return Set({enemy}); }, {}, MUI_CM_Normal},
        {"form a gate over a rock", MUI_CM_FormGate, [&] { return Set({rock}); }, {}, MUI_CM_Normal},
        {"eye over an enemy: no order, the mode stays", MUI_CM_Eye, [&] { return Set({enemy}); }, {}, MUI_CM_Eye},
        {"military mode selects, the mode stays", MUI_CM_Military, [&] { return ShipsOf({other}); }, {},
         MUI_CM_Military},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Repeated for each row because a pick may change the selection, as the military row does.
        Select(ShipsOf({wing}));
        // Fatal, because otherwise the pick would be processed in the mode left by the row before
        // and its result would mean nothing.
        ASSERT_TRUE(m_ui->commandModeTransition(c.mode, false, false));
        // Cleared after the mode change and right before the pick, so the count covers the pick's
        // orders alone.
        sent.clear();
        m_ui->selectionProcess(c.picked(), true);
        ExpectOrders(c.orders);
        EXPECT_EQ(m_ui->getCommandMode(), c.modeAfter);
    }
    // This edition has 24 modes: one beyond them is never entered, and a pick in the mode kept
    // selects.
    m_ui->commandModeTransition(MUI_CM_Normal, false, false);
    // The last row leaves the military mode, so the normal mode is entered first; the refused
    // transition can then be seen to leave it in place.
    EXPECT_FALSE(m_ui->commandModeTransition(MUI_CM_SalCap, false, false));
    EXPECT_EQ(m_ui->getCommandMode(), MUI_CM_Normal);
    sent.clear();
    m_ui->selectionProcess(Set({enemy}), true);
    ExpectOrders({});
    EXPECT_EQ(m_ui->getCommandMode(), MUI_CM_Normal);
}

// The modes whose orders the selected ships give by what they can do: fighters harvest, cloak,
// raise fields and salvage; tenders take rally points; a picked harvester harvests itself; a gate
// forms with an own ship. Each row's selection, its pick and the orders sent; every row ends in
// the normal mode with the selection as it was.
TEST_F(LegacySelectionProcess, TheSelectedShipsModesIssueTheirOrdersAndReturnToNormal)
{
    // The types are completed before the first ship is made, so each ship below starts from its
    // type's final settings.
    ShipStatic* fighter = ShipType("Fighter");
    for (int32_t ability : {AB_Harvest, AB_Cloak, AB_DefenseField, AB_Salvage})
        fighter->abilities[ability] = true;
    fighter->setCommandData(LCOMMAND_Resource, new ResourceCommandStaticInfo());
    fighter->setCommandData(LCOMMAND_Salvage, new SalvageCommandStaticInfo());
    fighter->cloakData = std::make_unique<CloakStatic>();
    fighter->defenseFieldData = std::make_unique<DefenseFieldManagerStatic>();
    ShipType("Tender")->abilities[AB_AcceptDocking] = true;
    // Together with the accept-docking ability this makes tenders the carriers of the rally rows;
    // the lancers selected beside them have neither.
    ShipType("Tender")->setShipHoldStatic(new ShipHoldStatic());
    // Marks lancers as something that can be salvaged, while the fighters do the salvaging; the
    // salvage row therefore picks an enemy Lancer.
    ShipType("Lancer")->salvageData = std::make_unique<SalvageManagerStatic>();
    Squadron* wing = MakeSquadron("Lancer", kOwn, 2);
    Squadron* fighters = MakeSquadron("Fighter", kOwn, 2);
    // The same type as the selected fighters but a different squadron, so the harvest rows can
    // tell whether the picked or the selected ships were ordered.
    Squadron* harvesters = MakeSquadron("Fighter", kOwn, 2);
    Squadron* tenders = MakeSquadron("Tender", kOwn, 2);
    Ship* enemy = MakeShip("Lancer", kEnemy);
    Ship* enemyFighter = MakeShip("Fighter", kEnemy);
    Ship* gate = MakeShip("Lancer", kOwn);
    ASSERT_TRUE(wing != nullptr && fighters != nullptr && harvesters != nullptr && tenders != nullptr);
    ASSERT_TRUE(enemy != nullptr && enemyFighter != nullptr && gate != nullptr);
    Ent* rock = MakeRock(100);
    // Differs from `rock` in value alone, so a refused harvest can be put down to that.
    Ent* spent = MakeRock(0);
    struct Case {
        const char* what;
        int32_t mode;
        // Asked twice per row: once to set the selection and once after the pick to check that it
        // is unchanged.
        std::function<Selection()> selected;
        std::function<Selection()> picked;
        std::vector<Expected> orders;
    };
    // The mixed rows show the sorting. Tenders and lancers selected for a rally point order the
    // tenders alone; a rock and an enemy picked for salvage name the enemy alone. One harvester
    // picked with a rock orders its whole squadron without a target, and the selected fighters get
    // nothing.
    const Case cases[] = {
        {"harvest a rock: the selected harvesters take it", MUI_CM_Harvest, [&] { return ShipsOf({fighters}); },
         [&] { return Set({rock}); }, {{OrderType::Resource, {fighters}, {rock}}}},
        {"a harvester picked: the picked harvest, the selection is not asked", MUI_CM_Harvest,
         [&] { return ShipsOf({fighters}); }, [&] { return Set({ShipAt(harvesters, 0), rock}); },
         {{OrderType::Resource, {harvesters}, {}}}},
        {"a rock without value: nothing", MUI_CM_Harvest, [&] { return ShipsOf({fighters}); },
         [&] { return Set({spent}); }, {}},
        {"cloak: the cloakers' squadrons", MUI_CM_Cloak, [&] { return ShipsOf({fighters}); },
         [&] { return Set({enemy}); }, {{OrderType::Cloak, {fighters}, {}}}},
        {"cloak without a cloaker: nothing", MUI_CM_Cloak, [&] { return ShipsOf({wing}); },
         [&] { return Set({enemy}); }, {}},
        {"defense fields: the fielders' squadrons", MUI_CM_DefenseField, [&] { return ShipsOf({fighters}); },
         [&] { return Set({enemy}); }, {{OrderType::DefenseField, {fighters}, {}}}},
        {"defense fields without a fielder: nothing", MUI_CM_DefenseField, [&] { return ShipsOf({wing}); },
         [&] { return Set({enemy}); }, {}},
        {"a rally point on an object: carriers only", MUI_CM_SetRallyObject,
         [&] { return ShipsOf({tenders, wing}); }, [&] { return Set({gate}); },
         {{OrderType::SetRallyPoint, {tenders}, {gate}}}},
        {"a rally point without a carrier: nothing", MUI_CM_SetRallyObject, [&] { return ShipsOf({wing}); },
         [&] { return Set({gate}); }, {}},
        {"salvage a ship with a salvage record", MUI_CM_Salvage, [&] { return ShipsOf({fighters}); },
         [&] { return Set({rock, enemy}); }, {{OrderType::Salvage, {fighters}, {enemy}}}},
        {"salvage over a rock: nothing", MUI_CM_Salvage, [&] { return ShipsOf({fighters}); },
         [&] { return Set({rock}); }, {}},
        {"a special attack by ships that have none: nothing", MUI_CM_SpecialAttack, [&] { return ShipsOf({wing}); },
         [&] { return Set({enemyFighter}); }, {}},
        {"a gate with an own ship", MUI_CM_FormGate, [&] { return ShipsOf({wing}); }, [&] { return Set({gate}); },
         {{OrderType::FormHyperspaceGate, {wing}, {gate}}}},
        {"a jump through a ship that is no ready gate: nothing", MUI_CM_HyperspaceViaGate,
         [&] { return ShipsOf({wing}); }, [&] { return Set({gate}); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selected());
        ASSERT_TRUE(m_ui->commandModeTransition(c.mode, false, false));
        sent.clear();
        // Read after the mode change, so that what is compared is the effect of the pick.
        const size_t before = FeedbackEntries();
        m_ui->selectionProcess(c.picked(), true);
        ExpectOrders(c.orders);
        EXPECT_EQ(m_ui->getCommandMode(), MUI_CM_Normal);
        EXPECT_TRUE(m_selector.getSelected().equalContents(c.selected())) << "an order leaves the selection";
        // Harvesting is checked for feedback here when an order is expected; the comparison asks
        // for some growth, not for an exact number.
        if (c.mode == MUI_CM_Harvest && !c.orders.empty()) {
            EXPECT_GT(FeedbackEntries(), before);
        }
    }
}

// The modes that give no order from a pick (the disc's moves, mines, jumps, paths) select as the
// normal mode does and stay.
TEST_F(LegacySelectionProcess, ModesWithoutAPickOrderSelectAsTheNormalModeAndStay)
{
    Squadron* wing = MakeSquadron("Lancer", kOwn, 2);
    Squadron* other = MakeSquadron("Lancer", kOwn, 2);
    Ship* enemy = MakeShip("Lancer", kEnemy);
    // One pick is a ship that is not the first of its squadron, the other mixes an enemy with an
    // own ship, so both outcomes of a plain pick, selecting and looking, are compared.
    const std::function<Selection()> picks[] = {[&] { return Set({ShipAt(other, 1)}); },
                                                [&] { return Set({enemy, ShipAt(other, 0)}); }};
    for (const auto& pick : picks) {
        // The normal mode runs first and its result becomes the yardstick. What that result should
        // be is fixed by APlainPickSelectsOrLooks; this test only asks that the other modes agree
        // with it.
        Select(ShipsOf({wing}));
        ASSERT_TRUE(m_ui->commandModeTransition(MUI_CM_Normal, false, false));
        m_ui->selectionProcess(pick(), true);
        // Copies, because the selector's own lists are overwritten by the next Select; references
        // would end up comparing a list with itself.
        const Selection selected(1u << SF_Unwatched, m_selector.getSelected());
        const Selection looked(1u << SF_Unwatched, m_selector.getSelectedUncontrollable());
        for (int32_t mode : {MUI_CM_Mine, MUI_CM_WaypointMove, MUI_CM_Move, MUI_CM_Hyperspace, MUI_CM_MoveAttack}) {
            SCOPED_TRACE(mode);
            // Back to the same starting selection, so that a mode is not credited with what the
            // one before it selected.
            Select(ShipsOf({wing}));
            ASSERT_TRUE(m_ui->commandModeTransition(mode, false, false));
            sent.clear();
            m_ui->selectionProcess(pick(), true);
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(m_ui->getCommandMode(), mode);
            EXPECT_TRUE(m_selector.getSelected().equalContents(selected));
            EXPECT_TRUE(m_selector.getSelectedUncontrollable().equalContents(looked));
        }
    }
}

// An empty pick changes nothing: not the selection, not the mode, and sends nothing.
TEST_F(LegacySelectionProcess, AnEmptyPickChangesNothing)
{
    Squadron* wing = MakeSquadron("Lancer", kOwn, 2);
    const Selection empty(1u << SF_Unwatched);
    // The list mixes modes that select with modes that order. Attack and capture go back to normal
    // even after a pick they cannot use, so staying in them here shows that an empty pick is
    // dropped before the mode's own handling.
    for (int32_t mode : {MUI_CM_Normal, MUI_CM_Attack, MUI_CM_Add, MUI_CM_Capture, MUI_CM_Military}) {
        SCOPED_TRACE(mode);
        Select(ShipsOf({wing}));
        ASSERT_TRUE(m_ui->commandModeTransition(mode, false, false));
        // Passed with selecting allowed, so it is the emptiness of the pick that keeps the
        // selection and not the argument.
        m_ui->selectionProcess(empty, true);
        EXPECT_EQ(m_ui->getCommandMode(), mode);
        EXPECT_TRUE(m_selector.getSelected().equalContents(ShipsOf({wing})));
        EXPECT_TRUE(sent.empty());
    }
}

// The add mode: own ships join, all-selected ones leave, waypoints join or replace but never
// leave, and a ship pick drops the waypoints from the selection. The look-only list is emptied.
TEST_F(LegacySelectionProcess, TheAddModeAddsRemovesAndKeepsWaypoints)
{
    Squadron* wing = MakeSquadron("Lancer", kOwn, 2);
    Squadron* other = MakeSquadron("Lancer", kOwn, 2);
    Ship* enemy = MakeShip("Lancer", kEnemy);
    Ent* first = MakeWaypoint();
    Ent* second = MakeWaypoint();
    struct Case {
        const char* what;
        std::function<Selection()> before;
        std::function<Selection()> picked;
        std::function<Selection()> after;
    };
    // Each row is start, pick, result. With wing and other selected, picking other leaves wing;
    // with wing alone selected, the same pick gives both. Waypoints differ: picking two selected
    // ones again leaves both selected.
    const Case cases[] = {
        {"own ships not selected join", [&] { return ShipsOf({wing}); }, [&] { return ShipsOf({other}); },
         [&] { return ShipsOf({wing, other}); }},
        {"own ships all selected leave", [&] { return ShipsOf({wing, other}); }, [&] { return ShipsOf({other}); },
         [&] { return ShipsOf({wing}); }},
        {"an enemy picked with own ships: only the own join", [&] { return ShipsOf({wing}); },
         [&] { return Set({enemy, ShipAt(other, 0), ShipAt(other, 1)}); }, [&] { return ShipsOf({wing, other}); }},
        {"waypoints replace a ship selection", [&] { return ShipsOf({wing}); }, [&] { return Set({first}); },
         [&] { return Set({first}); }},
        {"waypoints join a waypoint selection", [&] { return Set({first}); }, [&] { return Set({second}); },
         [&] { return Set({first, second}); }},
        {"selected waypoints picked again stay", [&] { return Set({first, second}); },
         [&] { return Set({first, second}); }, [&] { return Set({first, second}); }},
        {"a ship pick drops the selected waypoints", [&] { return Set({first}); }, [&] { return ShipsOf({wing}); },
         [&] { return ShipsOf({wing}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.before());
        // Added after Select, which empties the look-only list; in the other sequence the list
        // would start out empty and the check below would prove nothing.
        m_selector.addToSelectedUncontrollable(enemy);
        ASSERT_TRUE(m_ui->commandModeTransition(MUI_CM_Add, false, false));
        m_ui->selectionProcess(c.picked(), true);
        EXPECT_TRUE(m_selector.getSelected().equalContents(c.after()));
        EXPECT_TRUE(m_selector.getSelectedUncontrollable().empty());
        // Unlike the order modes, adding stays active, so several picks can follow one another.
        EXPECT_EQ(m_ui->getCommandMode(), MUI_CM_Add);
        EXPECT_TRUE(sent.empty());
    }
}

// A plain pick: own ships become the selection; one ship of another player makes the whole pick
// the look-only list (and empties the selection); waypoints only while waypoints are shown;
// nothing at all without `select`.
TEST_F(LegacySelectionProcess, APlainPickSelectsOrLooks)
{
    Squadron* wing = MakeSquadron("Lancer", kOwn, 2);
    Squadron* other = MakeSquadron("Lancer", kOwn, 2);
    Ship* enemy = MakeShip("Lancer", kEnemy);
    Ent* waypoint = MakeWaypoint();
    // The first ship of the squadron. The first row picks the second ship and still expects this
    // one, alone, as the selection.
    Ship* lead = ShipAt(other, 0);
    struct Case {
        const char* what;
        bool waypoints;
        // Handed to selectionProcess as its second argument; when false the selection made before
        // the pick must survive, which is why that row expects wing.
        bool select;
        std::function<Selection()> picked;
        std::function<Selection()> selected;
        std::function<Selection()> looked;
    };
    const Case cases[] = {
        {"an own ship: its lead becomes the selection", false, true, [&] { return Set({ShipAt(other, 1)}); },
         [&] { return Set({lead}); }, [&] { return Set({}); }},
        {"an enemy with an own ship: both are looked at, nothing stays selected", false, true,
         [&] { return Set({enemy, lead}); }, [&] { return Set({}); }, [&] { return Set({enemy, lead}); }},
        {"a waypoint while waypoints are hidden: nothing taken", false, true, [&] { return Set({waypoint}); },
         [&] { return Set({}); }, [&] { return Set({}); }},
        {"a waypoint while waypoints are shown", true, true, [&] { return Set({waypoint}); },
         [&] { return Set({waypoint}); }, [&] { return Set({}); }},
        {"a pick that does not select", false, false, [&] { return Set({lead}); }, [&] { return ShipsOf({wing}); },
         [&] { return Set({}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(ShipsOf({wing}));
        // Written for each row, true or false, so the row that shows waypoints does not affect the
        // next one.
        m_ui->m_waypointMode = c.waypoints;
        ASSERT_TRUE(m_ui->commandModeTransition(MUI_CM_Normal, false, false));
        m_ui->selectionProcess(c.picked(), c.select);
        // Both lists are checked in each row because a pick that fills one is expected to leave
        // the other empty.
        EXPECT_TRUE(m_selector.getSelected().equalContents(c.selected()));
        EXPECT_TRUE(m_selector.getSelectedUncontrollable().equalContents(c.looked()));
        EXPECT_TRUE(sent.empty());
    }
}

// The nine ability bits from the selected ships; the capture bit when no selected ship is unable
// to capture (also for a selection without ships), never for an empty one.
TEST_F(LegacySelectionProcess, TheAbilityBitsFollowTheSelectedShips)
{
    Squadron* wing = MakeSquadron("Lancer", kOwn, 2);
    Squadron* pilots = MakeSquadron("Pilot", kOwn, 1);
    // The abilities are switched off on this ship and not on its type, so wing, of the same type,
    // keeps them.
    Ship* unable = MakeShip("Lancer", kOwn);
    unable->setAbilityActive(AB_Capture, false);
    unable->setAbilityActive(AB_Attack, false);
    Ent* waypoint = MakeWaypoint();
    // The bits that a Lancer with its abilities intact gives in this fixture, apart from capture,
    // which follows a rule of its own, and the gate bit, which the check masks out.
    constexpr uint32_t kFighting = MainUIImpl::AbAttack | MainUIImpl::AbGuard | MainUIImpl::AbRepair;
    struct Case {
        const char* what;
        std::function<Selection()> selected;
        uint32_t bits;
    };
    // The row with one able and one unable ship shows the two rules side by side: the attack bit
    // stays because one ship can attack, and the capture bit goes because one ship cannot capture.
    const Case cases[] = {
        {"nothing selected", [&] { return Set({}); }, 0u},
        {"a waypoint only", [&] { return Set({waypoint}); }, MainUIImpl::AbCapture},
        {"ships that can all capture", [&] { return ShipsOf({wing}); }, kFighting | MainUIImpl::AbCapture},
        {"one ship unable to capture among them", [&] { return Set({ShipAt(wing, 0), unable}); }, kFighting},
        {"the ship unable to attack or capture alone", [&] { return Set({unable}); },
         MainUIImpl::AbGuard | MainUIImpl::AbRepair},
        {"a docker allowed to dock from the interface", [&] { return ShipsOf({pilots}); },
         kFighting | MainUIImpl::AbCapture | MainUIImpl::AbDock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selected());
        // The gate bit is taken out of the answer so the rows need not name it;
        // EachAbilityGivesItsOwnBit checks that bit.
        EXPECT_EQ(m_ui->getAbilityBits() & ~MainUIImpl::AbFormGate, c.bits);
    }
}

// Each ability a selected ship loses takes exactly its own bit away (the others' ships keep theirs).
TEST_F(LegacySelectionProcess, EachAbilityGivesItsOwnBit)
{
    ShipStatic* lancer = ShipType("Lancer");
    // These three are not among the abilities the fixture gives, and the table below has a row for
    // each of them.
    for (int32_t ability : {AB_Harvest, AB_HyperspaceViaGate, AB_Salvage})
        lancer->abilities[ability] = true;
    lancer->setCommandData(LCOMMAND_Resource, new ResourceCommandStaticInfo());
    lancer->setCommandData(LCOMMAND_HyperspaceViaGate, new HyperSpaceViaGateCommandStaticInfo());
    lancer->setCommandData(LCOMMAND_Salvage, new SalvageCommandStaticInfo());
    // One ship alone, because a second able ship would keep a bit set after the first had lost the
    // ability.
    Ship* ship = MakeShip("Lancer", kOwn);
    ASSERT_NE(ship, nullptr);
    struct Case {
        int32_t ability;
        uint32_t bit;
    };
    const Case cases[] = {{AB_Attack, MainUIImpl::AbAttack},
                          {AB_Guard, MainUIImpl::AbGuard},
                          {AB_Repair, MainUIImpl::AbRepair},
                          {AB_Harvest, MainUIImpl::AbHarvest},
                          {AB_HyperspaceViaGate, MainUIImpl::AbHyperspaceViaGate},
                          {AB_FormHyperspaceGate, MainUIImpl::AbFormGate},
                          {AB_Salvage, MainUIImpl::AbSalvage},
                          {AB_Capture, MainUIImpl::AbCapture}};
    Select(Set({ship}));
    // The answer with everything switched on, kept as the base from which each row takes one bit
    // away.
    const uint32_t all = m_ui->getAbilityBits();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ability);
        // Without this a bit missing from the start would pass unnoticed, since `all & ~c.bit`
        // would then equal `all`.
        ASSERT_NE(all & c.bit, 0u);
        ship->setAbilityActive(c.ability, false);
        // The selection holds the same ship as before, so the engine has to be told that something
        // about it changed before the bits are read again.
        m_ui->selectionChanged();
        EXPECT_EQ(m_ui->getAbilityBits(), all & ~c.bit);
        // Switched on again so that the next row differs from `all` by its own bit and not by two.
        ship->setAbilityActive(c.ability, true);
    }
    // The dock bit: a ship that may dock from the interface.
    EXPECT_EQ(all & MainUIImpl::AbDock, 0u) << "a Lancer has no dock record";
}

// The issuing operations' rows: what is sent, and how many feedback entries appear.
TEST_F(LegacySelectionProcess, IssuingSendsOneOrderAndRegistersTheShips)
{
    Squadron* wing = MakeSquadron("Lancer", kOwn, 2);
    // Three squadrons of one ship each, so the gate row can tell by squadron which one was taken
    // to make the gate and which one as its partner.
    Squadron* gates = MakeSquadron("Lancer", kOwn, 1);
    Squadron* partners = MakeSquadron("Lancer", kOwn, 1);
    Squadron* lastPartner = MakeSquadron("Lancer", kOwn, 1);
    Ship* enemy = MakeShip("Fighter", kEnemy);
    // Its type does not accept docking, which is all the dock row needs; the capture row uses it
    // again as a second squadron able to capture.
    Ship* noCarrier = MakeShip("Lancer", kOwn);
    Player* local = universe->getPlayer(kOwn);
    const std::vector<vector3> none;
    const std::vector<vector3> path = {vector3(0.0f, 0.0f, 1000.0f), vector3(500.0f, 0.0f, 1000.0f)};
    struct Case {
        const char* what;
        // Calls the issuing operation directly, without a mode or a pick. A row that changes a
        // ship, the player or the engine for its call puts the change back itself, since the world
        // is shared by the rows.
        std::function<void()> issue;
        std::vector<Expected> orders;
        // New entries in the feedback manager, one for each order expected: capture with an attack
        // before it counts 2, and a row that sends nothing counts 0.
        size_t feedback;
    };
    const Case cases[] = {
        {"a path without points", [&] { m_ui->issueMoveWaypointCommand(ShipsOf({wing}), none, true, false, nullptr); },
         {}, 0},
        {"a path towards an enemy",
         [&] { m_ui->issueMoveWaypointCommand(ShipsOf({wing}), path, true, false, enemy); },
         {{OrderType::TempWaypointMove, {wing}, {enemy}}}, 1},
        {"a jump while the player may not jump",
         [&] {
             // Turning this off is what refuses the jump. It goes back on afterwards because the
             // next row makes the same call and expects an order.
             local->m_hyperspacing = false;
             m_ui->issueHyperspaceCommand(ShipsOf({wing}), path[0], path[1]);
             local->m_hyperspacing = true;
         },
         {}, 0},
        {"a jump", [&] { m_ui->issueHyperspaceCommand(ShipsOf({wing}), path[0], path[1]); },
         {{OrderType::Hyperspace, {wing}, {}}}, 1},
        {"a gate from the first able squadron with the first able partner",
         [&] {
             // Both ships of wing lose the ability, so the whole squadron is passed over and
             // `gates` is the first able one. The partner is likewise the first in its list: the
             // ship of `partners`, not that of `lastPartner`.
             ShipAt(wing, 0)->setAbilityActive(AB_FormHyperspaceGate, false);
             ShipAt(wing, 1)->setAbilityActive(AB_FormHyperspaceGate, false);
             m_ui->issueFormHyperspaceGateCommand(ShipsOf({wing, gates, partners}), ShipsOf({partners, lastPartner}));
             ShipAt(wing, 0)->setAbilityActive(AB_FormHyperspaceGate, true);
             ShipAt(wing, 1)->setAbilityActive(AB_FormHyperspaceGate, true);
         },
         {{OrderType::FormHyperspaceGate, {gates}, {ShipAt(partners, 0)}}}, 1},
        {"carriers none of which accepts docking: nothing at all",
         [&] { m_ui->issueDockCommand(ShipsOf({wing}), Set({noCarrier})); }, {}, 0},
        {"docking without a carrier, none of the ships able to dock",
         [&] { m_ui->issueDockCommand(ShipsOf({wing})); }, {}, 0},
        {"capture by ships of which one cannot: it attacks first",
         [&] {
             // One ship of wing cannot capture, and that is enough to send an attack ahead of the
             // capture. The ships are passed as wing, noCarrier, wing on purpose: the capture
             // order must list wing's squadron once, in first place.
             ShipAt(wing, 1)->setAbilityActive(AB_Capture, false);
             m_ui->issueCaptureCommand(Set({ShipAt(wing, 0), noCarrier, ShipAt(wing, 1)}), Set({enemy}));
             ShipAt(wing, 1)->setAbilityActive(AB_Capture, true);
         },
         {{OrderType::Attack, {wing}, {enemy}}, {OrderType::Capture, {wing, noCarrier->getSquadron()}, {enemy}}}, 2},
        {"a special attack with a number no ship has",
         [&] {
             m_ui->m_specialAttackKey = 3;
             // This operation takes only targets as its argument; the ships come from the
             // selector, so they are put there first.
             m_selector.moveToSelected(ShipsOf({wing}), nullptr);
             m_ui->IssueSpecialAttackCommand(Set({enemy}));
             // Back to 0, which stands for no number chosen.
             m_ui->m_specialAttackKey = 0;
         },
         {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        const size_t before = FeedbackEntries();
        c.issue();
        ExpectOrders(c.orders);
        EXPECT_EQ(FeedbackEntries() - before, c.feedback);
    }
}

// Capturing a subsystem orders the capture of the ship that carries it; a subsystem whose ship
// cannot be captured is no target at all.
TEST_F(LegacySelectionProcess, CapturingASubsystemCapturesItsShip)
{
    // Two ship types are built with the same body and the same hard point carrying this subsystem,
    // so the capture record given below to one of them is the whole difference between them.
    SubSystemModelKit::SubSystemType(m_definitions, "SELPOD", "s.maxhealth = 100 s.type = \"System\" s.visible = 1");
    for (const char* name : {"SELCARRIER", "SELFORT"}) {
        m_definitions.ship(name, std::string(legacy_selection_kit::kBody) +
                                     "LoadModel(s) StartShipHardPointConfig(s, \"Pod\", \"HP\", \"System\", "
                                     "\"Generic\", \"Damageable\", \"SelPod\")\n");
        // Definition and model are both written before ShipType is asked for the type, so neither
        // is missing when it is looked up.
        SubSystemModelKit::WriteModel(m_definitions, std::string("Ship/") + name + "/" + name + ".pmx",
                                      PMXLegacy::MountingModel());
        ShipStatic* type = ShipType(name);
        ASSERT_NE(type, nullptr) << name;
        type->SquadronSize = 1;
        // The fixture gives abilities to the types of the kit's own list, which these two are not
        // in, so what they need is set here.
        type->abilities[AB_Move] = true;
        type->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo());
    }
    // Only the carrier can be captured.
    ShipType("SELCARRIER")->captureData = std::make_unique<CaptureStatic>(1.0f, 1.0f);
    Squadron* wing = MakeSquadron("Lancer", kOwn, 2);
    Ship* carrier = MakeShip("SELCARRIER", kEnemy);
    Ship* fort = MakeShip("SELFORT", kEnemy);
    ASSERT_TRUE(wing != nullptr && carrier != nullptr && fort != nullptr);
    // Looks at the first hard point only, which is enough for types that configure a single one; a
    // ship without hard points gives null, which the assertions below turn into a failure.
    const auto podOf = [](Ship* ship) -> Ent* {
        const std::vector<HardPoint*>& points = ship->getHardPointManager().getHardPoints();
        return points.empty() ? nullptr : points[0]->getSubSystem();
    };
    Ent* pod = podOf(carrier);
    Ent* fortPod = podOf(fort);
    ASSERT_NE(pod, nullptr);
    ASSERT_NE(fortPod, nullptr);
    // The predicate, asked about a subsystem, must answer for the ship that carries it. If these
    // two answers were wrong, the rows below would fail for a reason of their own.
    ASSERT_TRUE(selIsEntCapturable(pod));
    ASSERT_FALSE(selIsEntCapturable(fortPod));
    struct Case {
        const char* what;
        std::function<Selection()> picked;
        std::vector<Expected> orders;
    };
    // In the middle row the uncapturable pod comes first and is passed over, and the order names
    // the carrier itself, not the pod that was picked.
    const Case cases[] = {
        {"the carrier's subsystem", [&] { return Set({pod}); }, {{OrderType::Capture, {wing}, {carrier}}}},
        {"the first capturable of the pick counts", [&] { return Set({fortPod, pod}); },
         {{OrderType::Capture, {wing}, {carrier}}}},
        {"a subsystem of a ship that cannot be captured", [&] { return Set({fortPod}); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(ShipsOf({wing}));
        ASSERT_TRUE(m_ui->commandModeTransition(MUI_CM_Capture, false, false));
        sent.clear();
        m_ui->selectionProcess(c.picked(), true);
        ExpectOrders(c.orders);
        EXPECT_EQ(m_ui->getCommandMode(), MUI_CM_Normal);
    }
}

// Docking with chosen carriers: the ships that cannot dock move with the carriers, the first
// able carrier takes the dockers it can, the others move beside what is under the mouse, and
// every ship given is registered. Tenders carry pilots (a dock path for their family), not
// fighters.
TEST_F(LegacySelectionProcess, DockingWithChosenCarriers)
{
    // Numbers of this test's own. What counts is that the family listed in the dock path equals
    // the DockFamily of the type meant to use it, and that the other two differ.
    constexpr int32_t kPilots = 0, kTenders = 1, kFighters = 2;
    // Called once for each carrier type, so that each has a hold and a path of its own and shares
    // neither.
    const auto pilotsHold = [&] {
        auto* hold = new ShipHoldStatic();
        DockPathStatic* path = DockPathStatic::create(PathType_Dock, false, "", false, nullptr);
        // The path's one family. It is what lets a tender take pilots and turn fighters away.
        path->m_families.push_back(kPilots);
        for (float z : {100.0f, 50.0f})
            path->addPoint(DockPathPointStatic::create(vector3(0.0f, 0.0f, z), matrix3::ident, false, 10.0f, 100.0f,
                                                       false, false));
        hold->addDockPath(path);
        return hold;
    };
    ShipStatic* tender = ShipType("Tender");
    tender->DockFamily = kTenders;
    tender->abilities[AB_AcceptDocking] = true;
    tender->setShipHoldStatic(pilotsHold());
    ShipType("Pilot")->DockFamily = kPilots;
    // Fighters dock from the interface and take pilots in themselves.
    ShipStatic* fighter = ShipType("Fighter");
    fighter->DockFamily = kFighters;
    // Makes fighters able to dock from the interface, so a tender refuses them for their family
    // and not for lack of the ability; lancers are the ships that cannot dock at all.
    fighter->setCommandData(LCOMMAND_Dock, new DockCommandStaticInfo(true));
    fighter->abilities[AB_AcceptDocking] = true;
    fighter->setShipHoldStatic(pilotsHold());
    Ship* carrier = MakeShip("Tender", kOwn);
    // Can dock and can also take others in, which the row about a chosen carrier among the ships
    // depends on.
    Ship* dockingCarrier = MakeShip("Fighter", kOwn);
    Ship* other = MakeShip("Tender", kOwn);
    Squadron* pilots = MakeSquadron("Pilot", kOwn, 2);
    Squadron* fighters = MakeSquadron("Fighter", kOwn, 2);
    Squadron* lancers = MakeSquadron("Lancer", kOwn, 2);
    Ship* hovered = MakeShip("Lancer", kAlly);
    // The rows rest on who can dock and who accepts; checking it here separates a mistake in the
    // setup from a wrong order.
    ASSERT_TRUE(carrier->isCurrentlyAble(AB_AcceptDocking));
    ASSERT_TRUE(selShipCanDock(ShipAt(pilots, 0)));
    ASSERT_TRUE(selShipCanDock(ShipAt(fighters, 0)));
    ASSERT_TRUE(selShipCanDock(dockingCarrier));
    ASSERT_TRUE(dockingCarrier->isCurrentlyAble(AB_AcceptDocking));
    ASSERT_FALSE(selShipCanDock(ShipAt(lancers, 0)));
    // Put under the mouse once for the whole table. Ships left over by the carrier go beside this
    // ship, so it must differ from the carriers for the two kinds of move to be told apart.
    m_selector.moveToMouseOver(Set({hovered}), nullptr);
    struct Case {
        const char* what;
        std::function<Selection()> ships;
        std::function<Selection()> carriers;
        std::vector<Expected> orders;
        size_t feedback;
    };
    // Two kinds of move come before the dock order. Lancers, unable to dock, move to the carrier;
    // fighters, able to dock but of a family it does not take, move to the hovered ship. With a
    // Lancer, `other` and `carrier` offered, the Lancer is passed over, `other` takes the pilots
    // and `carrier` gets nothing.
    const Case cases[] = {
        {"pilots dock with the tender", [&] { return ShipsOf({pilots}); }, [&] { return Set({carrier}); },
         {{OrderType::Dock, {pilots}, {carrier}}}, 1},
        {"lancers cannot dock: they move with the tender", [&] { return ShipsOf({pilots, lancers}); },
         [&] { return Set({carrier}); },
         {{OrderType::MoveToEnt, {lancers}, {carrier}}, {OrderType::Dock, {pilots}, {carrier}}}, 2},
        {"fighters the tender cannot take move beside what is under the mouse",
         [&] { return ShipsOf({fighters, pilots}); }, [&] { return Set({carrier}); },
         {{OrderType::MoveToEnt, {fighters}, {hovered}}, {OrderType::Dock, {pilots}, {carrier}}}, 2},
        {"only the first able carrier takes them", [&] { return ShipsOf({pilots}); },
         [&] { return Set({lancers->m_Ships[0], other, carrier}); }, {{OrderType::Dock, {pilots}, {other}}}, 1},
        {"a chosen carrier among the ships is never ordered to dock", [&] { return Set({dockingCarrier, ShipAt(pilots, 0), ShipAt(pilots, 1)}); },
         [&] { return Set({dockingCarrier}); }, {{OrderType::Dock, {pilots}, {dockingCarrier}}}, 1},
        {"no carrier able: nothing at all", [&] { return ShipsOf({pilots, lancers}); },
         [&] { return Set({ShipAt(lancers, 0)}); }, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        const size_t before = FeedbackEntries();
        m_ui->issueDockCommand(c.ships(), c.carriers());
        ExpectOrders(c.orders);
        EXPECT_EQ(FeedbackEntries() - before, c.feedback);
    }
}

// A special attack with a chosen number takes only the selected ships whose type's special attack
// has that index less one; with none chosen, every selected ship that has a special attack.
TEST_F(LegacySelectionProcess, ASpecialAttackTakesTheShipsOfTheChosenIndex)
{
    // Registered under the name before the types' weapon entries refer to it.
    WeaponStatic::Register("SelectionTorpedo")->activation = 2;
    // Each type its torpedo and the special attack its attack data names.
    const std::pair<const char*, int32_t> specials[] = {{"Lancer", 0}, {"Tender", 1}};
    // The stored index starts at 0 and the chosen number at 1: the "Lancer" index 0 answers to
    // number 1, the "Tender" index 1 to number 2.
    for (const auto& [name, index] : specials) {
        auto torpedo = std::make_unique<WeaponClassSpecificInfo>();
        torpedo->weaponName = "SelectionTorpedo";
        ShipType(name)->weaponInfo.weapons.push_back(std::move(torpedo));
        ShipType(name)->abilities[AB_SpecialAttack] = true;
        auto* attack = new AttackCommandStaticInfo(1);
        attack->m_specialAttack = index;
        // Takes the place of the attack data the fixture gave this type; it must be set before the
        // ships are made and asked for their index.
        ShipType(name)->setCommandData(LCOMMAND_Attack, attack);
    }
    // The flag without a torpedo: the assertion below shows that this alone does not make a ship
    // able, so pilots serve as the selected ships to be left out.
    ShipType("Pilot")->abilities[AB_SpecialAttack] = true;
    Squadron* first = MakeSquadron("Lancer", kOwn, 2);
    Squadron* second = MakeSquadron("Tender", kOwn, 2);
    Squadron* plain = MakeSquadron("Pilot", kOwn, 2);
    Ship* enemy = MakeShip("Fighter", kEnemy);
    // A ship whose type has no attack data answers no special attack.
    EXPECT_EQ(ShipAt(plain, 0)->getSpecialAttackIndex(), -1);
    ASSERT_TRUE(ShipAt(first, 0)->isCurrentlyAble(AB_SpecialAttack));
    ASSERT_FALSE(ShipAt(plain, 0)->isCurrentlyAble(AB_SpecialAttack));
    struct Case {
        int32_t key;
        std::vector<Squadron*> ordered;
    };
    // Number 3 matches no index and orders nobody. Number 0 applies no filter, so both armed
    // squadrons go into one order, in the sequence of the selection.
    const Case cases[] = {{1, {first}}, {2, {second}}, {3, {}}, {0, {first, second}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Select(ShipsOf({first, second, plain}));
        sent.clear();
        m_ui->m_specialAttackKey = c.key;
        // An own ship is in the target list on purpose; the order is expected to name the enemy
        // alone.
        m_ui->IssueSpecialAttackCommand(Set({enemy, ShipAt(plain, 0)}));
        if (c.ordered.empty()) {
            EXPECT_TRUE(sent.empty());
            // Leaves before the first recorded order is read, as there is none in this case.
            continue;
        }
        ExpectOrders({{OrderType::Attack, c.ordered, {enemy}}});
        // The order type is that of an ordinary attack; this flag is what tells a special one
        // apart.
        EXPECT_TRUE(sent[0].special);
    }
    m_ui->m_specialAttackKey = 0;
}

// An order carries the index of the player this machine is local to, whichever that is.
TEST_F(LegacySelectionProcess, OrdersCarryTheLocalPlayersIndex)
{
    Squadron* allied = MakeSquadron("Lancer", kAlly, 2);
    ASSERT_NE(allied, nullptr);
    // The same squadron is ordered both times and only the local player changes, so the number in
    // the order can come from nowhere else. It does not follow the squadron's owner: with kOwn
    // local the allied ships' order carries kOwn.
    for (int32_t local : {kAlly, kOwn}) {
        SCOPED_TRACE(local);
        sent.clear();
        universe->setCurrentPlayerIndex(local);
        m_ui->issueMoveCommand(ShipsOf({allied}), vector3(0.0f, 0.0f, 1000.0f), vector3::zero);
        // Restored right after the call and before the fatal assertion, which could otherwise
        // leave the test with the wrong player current.
        universe->setCurrentPlayerIndex(kOwn);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, OrderType::Move);
        EXPECT_EQ(sent[0].player, static_cast<uint32_t>(local));
    }
}

// A relative move stands the movers beside the target, on its level, clear of both: the origin is
// the movers' centre and the offset runs horizontally from the target towards them.
TEST_F(LegacySelectionProcess, ARelativeMoveCarriesTheMoversCentreAndTheOffset)
{
    Squadron* wing = MakeSquadron("Lancer", kOwn, 2);
    Ship* target = MakeShip("Lancer", kOwn);
    ASSERT_NE(target, nullptr);
    const Selection movers = ShipsOf({wing});
    vector3 centre(0.0f, 0.0f, 0.0f);
    // Only the centre is wanted; null is passed for the two results not needed.
    movers.getInterpolatedExtents(nullptr, nullptr, &centre);
    // The target goes in as an entity id, not as a pointer; the check on the recorded target shows
    // that it was resolved to the same ship.
    m_ui->issueRelativeMoveCommand(movers, target->getEntID());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, OrderType::MoveToEnt);
    EXPECT_EQ(sent[0].target, target);
    EXPECT_FLOAT_EQ(sent[0].origin.x, centre.x);
    EXPECT_FLOAT_EQ(sent[0].origin.z, centre.z);
    // Standing on the target's level means no vertical part in the offset, whatever the heights of
    // the ships.
    EXPECT_FLOAT_EQ(sent[0].offset.y, 0.0f);
    // The movers lie at lower x than the target: the offset points back towards them.
    EXPECT_LT(sent[0].offset.x, 0.0f);
    // The distance that keeps both clear: the two radii plus a gap of 50. With radii of 30 and 20
    // the movers would stand 100 away.
    const float reach = std::fabs(target->GetAOESphere().Radius) + std::fabs(ShipAt(wing, 0)->GetAOESphere().Radius) + 50.0f;
    // Measures the horizontal length, so the check holds for whatever direction the offset takes;
    // the small tolerance allows for float rounding in the root.
    EXPECT_NEAR(std::sqrt(sent[0].offset.x * sent[0].offset.x + sent[0].offset.z * sent[0].offset.z), reach, 1e-3f);
    // LastFeedback reads the last entry, so there has to be one.
    ASSERT_GE(FeedbackEntries(), 1u);
    // The entry names the squadron once, although two of its ships were moved.
    EXPECT_EQ(LastFeedback(), std::vector<uint32_t>{wing->m_id});
}

}  // namespace
}  // namespace legacy_selection_process
