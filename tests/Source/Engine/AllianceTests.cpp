// Alliances: mutual bits only, the local player's event queue through asking, accepting, declining
// and breaking, ignored players answered by an order, vision shared and cleared both ways, the
// published changes, resource transfers in whole units, squadron transfers stopped by the
// receiver's supply limits (with batches and ownership), and attack targets of a new ally dropped.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// The alliance changes published: player, other player, kind and amount.
class AllianceEars : public SimKit::GameEventListener {
public:
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (const auto* change = dynamic_cast<const GameEvent_PlayerAlliance*>(&event))
            heard.push_back({Index(change->m_player), Index(change->m_other), change->m_change, change->m_amount});
    }
    struct Heard {
        int32_t player;
        int32_t other;
        int32_t kind;
        int32_t amount;
        bool operator==(const Heard& o) const
        {
            return player == o.player && other == o.other && kind == o.kind && amount == o.amount;
        }
    };
    std::vector<Heard> heard;

private:
    static int32_t Index(const Player* p) { return p != nullptr ? p->m_playerIndex : -99; }
};

std::ostream& operator<<(std::ostream& out, const AllianceEars::Heard& h)
{
    return out << "{" << h.player << ", " << h.other << ", " << h.kind << ", " << h.amount << "}";
}

// The orders handed to the session while a test runs.
std::vector<std::unique_ptr<Order>> gSent;
void RecordOrder(std::unique_ptr<Order> order, bool) { gSent.push_back(std::move(order)); }

std::vector<uint32_t> Drain()
{
    std::vector<uint32_t> kinds;
    AllianceEvent event{};
    while (Alliance::instance()->popAllianceEvent(&event))
        kinds.push_back(event.kind * 100 + event.actor * 10 + event.target);
    return kinds;
}

class AllianceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gSent.clear();
        SimHooks::session().sendOrder = &RecordOrder;
    }
    void TearDown() override
    {
        SimHooks::session().sendOrder = nullptr;
        gSent.clear();
    }
    Player* P(int32_t i) { return universe->getPlayer(i); }

    // Players 0 and 1 share a team; 2 and 3 play alone. The local player is 0.
    SimKit::World m_world{4};
    Alliance* m_alliance = Alliance::instance();
};

}  // namespace

TEST_F(AllianceTest, AllianceNeedsBothBits)
{
    m_alliance->setAlliance(2, 3);
    struct Case {
        int32_t a;
        int32_t b;
        bool allied;
    } const cases[] = {
        {0, 0, true}, {3, 3, true},  {0, 1, true},   {1, 0, true},  {0, 2, false}, {2, 3, false},
        {3, 2, false}, {4, 4, false}, {0, 4, false}, {-1, -1, false}, {-1, 0, false}, {0, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Alliance::isAllied(c.a, c.b), c.allied) << c.a << ", " << c.b;
    EXPECT_TRUE(Alliance::isAllied(1)) << "with the local player";
    EXPECT_FALSE(Alliance::isAllied(2));
}

// 2 asks the local player, who accepts: one request event, then formed; vision both ways.
TEST_F(AllianceTest, AskedAndAcceptedByTheLocalPlayer)
{
    AllianceEars ears;
    m_alliance->setAlliance(2, 0);
    EXPECT_EQ(P(2)->m_allies, (1u << 2) | 1u);
    EXPECT_FALSE(Alliance::isAllied(2, 0));
    EXPECT_FALSE(m_alliance->getSharedVision(2, 0));
    EXPECT_EQ(Drain(), (std::vector<uint32_t>{20}));  // kind 0, 2 asks 0
    m_alliance->setAlliance(0, 2);
    EXPECT_TRUE(Alliance::isAllied(2, 0));
    EXPECT_TRUE(m_alliance->getSharedVision(2, 0));
    EXPECT_TRUE(m_alliance->getSharedVision(0, 2));
    EXPECT_TRUE(Drain().empty()) << "the local player acted: nothing to hear of";
    EXPECT_EQ(ears.heard, (std::vector<AllianceEars::Heard>{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 2, 1, 0}, {2, 0, 1, 0}}));
    EXPECT_TRUE(gSent.empty());
}

// The local player asks and 2 accepts: the local player hears of the alliance formed.
TEST_F(AllianceTest, AskedByTheLocalPlayerAndAccepted)
{
    m_alliance->setAlliance(0, 2);
    EXPECT_TRUE(Drain().empty());
    m_alliance->setAlliance(2, 0);
    EXPECT_EQ(Drain(), (std::vector<uint32_t>{220}));  // kind 2, 2 with 0
    // Asked again by an ally: formed again.
    m_alliance->setAlliance(2, 0);
    EXPECT_EQ(Drain(), (std::vector<uint32_t>{220}));
}

TEST_F(AllianceTest, DeclinedWithdrawnAndBroken)
{
    AllianceEars ears;
    // The local player asked 3; 3 declines.
    m_alliance->setAlliance(0, 3);
    m_alliance->breakAlliance(3, 0);
    EXPECT_EQ(Drain(), (std::vector<uint32_t>{330}));
    EXPECT_EQ(P(0)->m_allies & (1u << 3), 0u) << "the request's bit goes too";
    // An ally breaks: kind 4.
    m_alliance->breakAlliance(1, 0);
    EXPECT_EQ(Drain(), (std::vector<uint32_t>{410}));
    EXPECT_FALSE(Alliance::isAllied(0, 1));
    EXPECT_FALSE(m_alliance->getSharedVision(0, 1));
    EXPECT_FALSE(m_alliance->getSharedVision(1, 0));
    // Breaking what was never formed: both bits and vision cleared, the change published.
    m_alliance->setSharedVision(2, 3, true);
    ears.heard.clear();
    m_alliance->breakAlliance(2, 3);
    EXPECT_EQ(P(2)->m_allies, 1u << 2);
    EXPECT_EQ(P(3)->m_allies, 1u << 3);
    EXPECT_FALSE(m_alliance->getSharedVision(2, 3));
    EXPECT_EQ(ears.heard, (std::vector<AllianceEars::Heard>{{2, 3, 2, 0}, {3, 2, 2, 0}}));
    EXPECT_TRUE(Drain().empty()) << "not the local player's business";
    // Out of range or with itself: nothing.
    ears.heard.clear();
    for (uint32_t other : {0u, 4u, 99u})
        m_alliance->breakAlliance(0, other);
    m_alliance->setAlliance(0, 4);
    EXPECT_TRUE(ears.heard.empty());
}

// A request to a local player who ignores the asker is declined at once by an order.
TEST_F(AllianceTest, AnIgnoringLocalPlayerDeclinesByOrder)
{
    m_alliance->ignorePlayer(3, true);
    EXPECT_TRUE(m_alliance->isPlayerIgnored(3));
    m_alliance->setAlliance(3, 0);
    EXPECT_TRUE(Drain().empty());
    ASSERT_EQ(gSent.size(), 1u);
    const auto* order = dynamic_cast<const AllianceOrder*>(gSent[0].get());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->getPlayer(), 0u);
    EXPECT_EQ(order->otherPlayer, 3u);
    EXPECT_EQ(order->action, static_cast<uint32_t>(AOA_Break));
    m_alliance->ignorePlayer(3, false);
    EXPECT_FALSE(m_alliance->isPlayerIgnored(3));
}

TEST_F(AllianceTest, OrdersActAndVisionActionsChangeNothing)
{
    m_alliance->processOrder(AOA_ShareVisionOn, 2, 3, 0, nullptr);
    m_alliance->processOrder(AOA_ShareVisionOff, 0, 1, 0, nullptr);
    m_alliance->processOrder(7, 0, 2, 0, nullptr);
    EXPECT_FALSE(m_alliance->getSharedVision(2, 3));
    EXPECT_TRUE(m_alliance->getSharedVision(0, 1));
    EXPECT_FALSE(Alliance::isAllied(0, 2));
    m_alliance->processOrder(AOA_Form, 2, 3, 0, nullptr);
    m_alliance->processOrder(AOA_Form, 3, 2, 0, nullptr);
    EXPECT_TRUE(Alliance::isAllied(2, 3));
    m_alliance->processOrder(AOA_Break, 3, 2, 0, nullptr);
    EXPECT_FALSE(Alliance::isAllied(2, 3));
    // The local requests send orders and change nothing themselves.
    m_alliance->formAlliance(2);
    m_alliance->formAlliance(0);
    m_alliance->formAlliance(9);
    ASSERT_EQ(gSent.size(), 1u);
    EXPECT_EQ(gSent[0]->getType(), OrderType::Alliance);
    EXPECT_FALSE(Alliance::isAllied(0, 2));
}

// Whole units only; the fraction stays with the giver; gifts are never scaled.
TEST_F(AllianceTest, ResourceTransfersMoveWholeUnits)
{
    AllianceEars ears;
    struct Case {
        const char* name;
        uint32_t to;
        int32_t heldRaw;
        uint32_t asked;
        int32_t moved;
    } const cases[] = {
        {"more than held", 1, 1234 * 1024 + 717, 5000, 1234},  // 1234.7 units
        {"less than held", 1, 1234 * 1024 + 717, 34, 34},
        {"nothing asked", 1, 5000, 0, 0},
        {"not allied", 2, 5000 * 1024, 10, 0},
        {"less than a unit", 1, 1023, 10, 0},
        {"in debt", 1, -5 * 1024, 10, 0},
    };
    GameSettings::Instance()->setPlayerType(1, GameSettings::PST_Computer);
    GameSettings::Instance()->setDifficulty(1, 5);
    P(1)->postRestore(nullptr);
    for (const Case& c : cases) {
        ears.heard.clear();
        P(0)->setNumResourceUnits(QV2_Fixed<10>::FromRaw(c.heldRaw));
        P(c.to)->setNumResourceUnits(QV2_Fixed<10>());
        EXPECT_EQ(m_alliance->transferRUs(0, c.to, c.asked), c.moved) << c.name;
        EXPECT_EQ(P(0)->getNumResourceUnitsFixedPoint().Raw(), c.heldRaw - c.moved * 1024) << c.name;
        EXPECT_EQ(P(c.to)->getNumResourceUnitsFixedPoint().Raw(), c.moved * 1024) << c.name;
        if (c.moved > 0) {
            EXPECT_EQ(ears.heard, (std::vector<AllianceEars::Heard>{{0, 1, 3, c.moved}, {1, 0, 3, 0}})) << c.name;
        }
        else
            EXPECT_TRUE(ears.heard.empty()) << c.name;
    }
    // The local request clamps to whole units held and sends the order.
    P(0)->setNumResourceUnits(QV2_Fixed<10>::FromRaw(1234 * 1024 + 717));
    EXPECT_EQ(m_alliance->transferRUs(1u, 5000), 1234);
    EXPECT_EQ(m_alliance->transferRUs(1u, -5), 0) << "a negative ask sends nothing";
    EXPECT_EQ(m_alliance->transferRUs(0u, 5), 0) << "not to oneself";
    ASSERT_EQ(gSent.size(), 1u);
    const auto* order = dynamic_cast<const AllianceTransferOrder*>(gSent[0].get());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->amount, 1234);
    EXPECT_EQ(order->otherPlayer, 1u);
}

namespace {

// A data folder with two races and a rules folder whose unit caps limit "Frigate" to 6.
class TransferTest : public AllianceTest {
protected:
    void SetUp() override
    {
        AllianceTest::SetUp();
        m_data.Write("Scripts/Races/Alpha.lua", "Prefix = \"ALP_\"\n");
        m_data.Write("Scripts/Races/Beta.lua", "Prefix = \"BET_\"\n");
        m_data.Write("Scripts/Rules/Kit/UnitCaps/Default.lua", "supplyLimit(\"Frigate\", 6)\n");
        Race::Reset();
        Race::ReFilter("Kit", "", nullptr, nullptr);
        GameSettings::Instance()->setRules("Kit", 0, "Kit");
        FamilyList& caps = FamilyListMgr::instance()->getList(FamilyListMgr::UnitCaps);
        if (!caps.DoesExist("Frigate", false))
            caps.AddFamily("Frigate");
        m_frigate = caps.GetFamilyIndex("Frigate", false, true);
        universe->getUnitCaps().LoadUnitCap("Normal.lua");
        struct Kind {
            const char* name;
            float value;
            bool transferable;
        } const kinds[] = {{"Kit_Three", 3.0f, true}, {"Kit_One", 1.0f, true}, {"Kit_Kept", 1.0f, false}};
        for (const auto& [name, value, transferable] : kinds) {
            ShipStatic* type = SquadronKit::AbleType(name);
            type->supplyCount = 1;
            type->supplyFamilies[0] = m_frigate;
            type->supplyValues[0] = value;
            type->isTransferable = transferable;
        }
    }
    void TearDown() override
    {
        AllianceTest::TearDown();
        Race::Reset();
    }
    // `count` squadrons of the type for the player.
    std::vector<Squadron*> Fleet(const char* type, int32_t player, int count)
    {
        std::vector<Squadron*> made;
        for (int i = 0; i < count; ++i)
            made.push_back(SquadronKit::Spawn(type, player));
        return made;
    }
    static SquadronList ListOf(const std::vector<Squadron*>& squadrons)
    {
        SquadronList list(SquadronList::SL_Transient);
        for (Squadron* s : squadrons)
            list.push_back(s);
        return list;
    }

    StaticDataTest::DataFolder m_data;
    int32_t m_frigate = -1;
};

}  // namespace

// The receiver's use is tested before each squadron: below the limit accepts (even past it),
// at the limit refuses.
TEST_F(TransferTest, TheReceiversLimitStopsSquadrons)
{
    ASSERT_EQ(universe->getUnitCaps().GetPlayerSupply(P(1), m_frigate), 6.0f);
    ASSERT_EQ(universe->getUnitCaps().GetPlayerSupply(P(0), m_frigate), 6.0f);
    struct Case {
        const char* name;
        int receiverOnes;  // the receiver's own ships of supply 1
        int offered;       // squadrons of supply 3 offered
        int moved;
    } const cases[] = {
        {"room for two", 0, 3, 2},  // 0 < 6, 3 < 6, 6 = 6
        {"one below", 5, 2, 1},     // 5 < 6 takes 3: 8
        {"at the limit", 6, 1, 0},
        {"above the limit", 7, 1, 0},
    };
    // Each case gives to a receiver of its own: players 1 (team mate), 2 and 3 made allies of 0.
    m_alliance->setAlliance(0, 2);
    m_alliance->setAlliance(2, 0);
    m_alliance->setAlliance(0, 3);
    m_alliance->setAlliance(3, 0);
    const int32_t receivers[] = {1, 2, 3};
    for (size_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        const int32_t receiver = receivers[i];
        Fleet("Kit_One", receiver, c.receiverOnes);
        const std::vector<Squadron*> offered = Fleet("Kit_Three", 0, c.offered);
        const SquadronList list = ListOf(offered);
        EXPECT_TRUE(m_alliance->transferSquadrons(0, static_cast<uint32_t>(receiver), &list)) << c.name;
        // The first ones in list order go.
        for (int k = 0; k < c.offered; ++k)
            EXPECT_EQ(offered[k]->getPlayerOwner()->m_playerIndex, k < c.moved ? receiver : 0) << c.name << " " << k;
    }
    // Player 1 now holds 6: it takes nothing more, however much it is offered.
    const Case& last = cases[3];
    Fleet("Kit_One", 1, 1);
    const std::vector<Squadron*> offered = Fleet("Kit_Three", 0, last.offered);
    const SquadronList list = ListOf(offered);
    EXPECT_TRUE(m_alliance->transferSquadrons(0, 1, &list));
    EXPECT_EQ(offered[0]->getPlayerOwner(), P(0)) << last.name;
}

TEST_F(TransferTest, BatchesOwnershipAndTransferability)
{
    AllianceEars ears;
    // A batch of three of player 0, one of them captured by player 3 meanwhile.
    const std::vector<Squadron*> batch = Fleet("Kit_Three", 0, 3);
    ShipBatch* ships = ShipBatch::createBatch(3, nullptr);
    for (Squadron* s : batch)
        s->assignBatch(ships, true);
    P(0)->transferOneOfOurSquadronsTo(batch[2], P(3));
    const std::vector<Squadron*> kept = Fleet("Kit_Kept", 0, 1);
    const std::vector<Squadron*> theirs = Fleet("Kit_One", 2, 1);
    const SquadronList list = ListOf({batch[0], kept[0], theirs[0]});
    EXPECT_FALSE(Alliance::instance()->transferSquadrons(0, 2, &list)) << "not allied";
    EXPECT_EQ(batch[0]->getPlayerOwner(), P(0));
    ears.heard.clear();
    EXPECT_TRUE(Alliance::instance()->transferSquadrons(0, 1, &list));
    EXPECT_EQ(batch[0]->getPlayerOwner(), P(1));
    EXPECT_EQ(batch[1]->getPlayerOwner(), P(1)) << "the batch comes along, untested";
    EXPECT_EQ(batch[2]->getPlayerOwner(), P(3)) << "a relative another player owns stays";
    EXPECT_TRUE(P(3)->m_ownedSquadrons.has(batch[2]));
    EXPECT_EQ(kept[0]->getPlayerOwner(), P(0)) << "not transferable";
    EXPECT_EQ(theirs[0]->getPlayerOwner(), P(2)) << "not the giver's";
    EXPECT_EQ(ears.heard, (std::vector<AllianceEars::Heard>{{0, 1, 4, 0}, {1, 0, 4, 0}}));
    // Nothing to give: no event.
    ears.heard.clear();
    const SquadronList nothing = ListOf(kept);
    EXPECT_TRUE(Alliance::instance()->transferSquadrons(0, 1, &nothing));
    EXPECT_TRUE(ears.heard.empty());
}

// When two players ally, every target of the other in an attack list goes, two in a row included.
TEST_F(AllianceTest, NewAlliesStopAttackingEachOther)
{
    SquadronKit::AbleType("Kit_Attacker");
    Squadron* attacker = SquadronKit::Spawn("Kit_Attacker", 2);
    Squadron* a = SquadronKit::Spawn("Kit_Attacker", 3);
    Squadron* b = SquadronKit::Spawn("Kit_Attacker", 3);
    Squadron* other = SquadronKit::Spawn("Kit_Attacker", 1);
    Selection targets;
    targets.push_back(other->getLeadShip());
    targets.push_back(a->getLeadShip());
    targets.push_back(b->getLeadShip());
    auto* attack = new AttackCommand(attacker, targets, Command::CO_Order, false, false, vector3::zero, false);
    attacker->setActiveCommand(attack);
    ASSERT_EQ(attack->m_targetList.count(), 3u);
    m_alliance->setAlliance(2, 3);
    EXPECT_EQ(attack->m_targetList.count(), 3u) << "asked, not allied";
    m_alliance->setAlliance(3, 2);
    ASSERT_EQ(attack->m_targetList.count(), 1u);
    EXPECT_EQ(attack->m_targetList[0], other->getLeadShip());
}
