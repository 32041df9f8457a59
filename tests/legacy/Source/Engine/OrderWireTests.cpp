// The legacy orders on the wire: the variable-length integer, the two-byte header, every order
// kind built, written, read back and written again (and every cut of it refused), the first bytes
// that start no order, the bundles with their check word, and refused input that never crashes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FrameOrders.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderEncoding.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/WireKit.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_order_wire {
namespace {

using WireKit::Bytes;
using WireKit::hex;
using WireKit::toHex;

// Serves single orders and whole bundles alike, since both have this Serialize. When T is Order
// itself the call still writes the fields of the concrete order, which the read-back tests depend
// on.
template <class T>
Bytes Encode(const T& thing)
{
    return WireKit::written([&](std::ostream& out) { thing.Serialize(out); });
}

// ---- The variable-length integer and the header ----

TEST(LegacyOrderEncoding, TheVariableLengthIntegerTakesItsShortestFormAndReadsBack)
{
    // The top two bits of the first byte give the number of bytes that follow, and the value comes
    // most significant byte first. 0x1234 needs 14 bits, so it becomes 0x40 | 0x12 = 0x52, then
    // 0x34. The rows stand on both sides of each limit: 0x3F and 0x40, 0x3FFF and 0x4000, 0x3FFFFF
    // and 0x400000.
    const struct {
        uint32_t value;
        const char* bytes;
        uint32_t reads;
    } cases[] = {
        {0x0, "00", 0x0},
        {0x3F, "3F", 0x3F},
        {0x40, "40 40", 0x40},
        {0x1234, "52 34", 0x1234},
        {0x3FFF, "7F FF", 0x3FFF},
        {0x4000, "80 40 00", 0x4000},
        {0x12345, "81 23 45", 0x12345},
        {0x3FFFFF, "BF FF FF", 0x3FFFFF},
        {0x400000, "C0 40 00 00", 0x400000},
        {0x3FFFFFFF, "FF FF FF FF", 0x3FFFFFFF},
        // Bits 30 and 31 never travel.
        {0xC0000001, "01", 0x1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const Bytes bytes = WireKit::written([&](std::ostream& out) { OrderEncoding::WriteRLE(out, c.value); });
        EXPECT_EQ(toHex(bytes), toHex(hex(c.bytes)));
        WireKit::ExactStream in(bytes);
        uint32_t value = 0;
        ASSERT_TRUE(OrderEncoding::ReadRLE(in, value));
        EXPECT_EQ(value, c.reads);
        // Nothing may be left over, or the field after this one in an order would start at the
        // wrong byte.
        EXPECT_EQ(in.peek(), std::istream::traits_type::eof());
    }
}

TEST(LegacyOrderEncoding, TheHeaderPacksTypePlayerAndFlagsAndKeepsFlagsNoBooleanOwns)
{
    // A move from player 5 with the attack-move and split flags.
    const MoveOrder move(5, SquadronList(), vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 0.0f), true, true);
    // The type is 1, so the first byte is 2 x 1 + (5 >> 2) = 3. The second has the low player bits
    // on top, (5 & 3) << 6 = 0x40, and below them attack-move as 0x10 and split as 0x20, together
    // 0x70.
    const Bytes bytes = Encode(move);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(toHex(Bytes(bytes.begin(), bytes.begin() + 2)), "03 70");

    // The first byte is 2 x type (+1 for players 4 and 5): a 0x80 or more never starts an order.
    for (uint32_t player = 0; player < 6; ++player) {
        // Pause is type 49: players 0 to 3 give a first byte of 0x62, players 4 and 5 give 0x63,
        // and the second byte of player 5 is 0x40.
        const PauseOrder pause(player);
        const Bytes header = Encode(pause);
        EXPECT_EQ(header[0], 2 * 49 + (player >> 2)) << player;
        EXPECT_EQ(header[1], (player & 3) << 6) << player;
    }

    // A halt read with every flag bit set writes them back: only the split bit is the order's.
    WireKit::ExactStream in(hex("1C 3F 00"));
    // 0x1C is 2 x 14, a halt from player 0. 0x3F sets the six flag bits below the player's two,
    // and 00 is an empty squadron list.
    std::unique_ptr<Order> halt = ExtractOrder(in);
    ASSERT_NE(halt, nullptr);
    EXPECT_EQ(halt->flags, 0x3F);
    EXPECT_TRUE(static_cast<const HaltOrder&>(*halt).split);
    EXPECT_EQ(toHex(Encode(*halt)), "1C 3F 00");
    // Writing lays the boolean over the flags that were read: clearing split takes out 0x20, so
    // 0x3F becomes 0x1F and the five other bits survive.
    static_cast<HaltOrder&>(*halt).split = false;
    EXPECT_EQ(toHex(Encode(*halt)), "1C 1F 00");
}

TEST(LegacyOrderEncoding, FirstBytesThatStartNoOrderGiveNullAndConsumeNothing)
{
    // The first byte shifted right by one is the type: 0x0C and 0x0D are both 6, 0x54 is 42, 0x5E
    // and 0x5F are 47, and 0x7E is 63.
    const struct {
        uint8_t first;
        const char* what;
    } cases[] = {
        {0x00, "no order"},          {0x0C, "idle"},          {0x0D, "idle, player 4"},
        {0x54, "attack move"},       {0x5E, "staging"},       {0x5F, "staging"},
        {0x60, "content download"},  {0x61, "content"},       {0x68, "52, no class"},
        {0x7E, "63, no class"},      {0x80, "a bundle"},      {0xFF, "a bundle"},
    };
    // Null with the stream still good and unmoved means that no order starts here, and the caller
    // can still look at the byte. An order that starts but cannot be read differs from this by
    // setting the fail bit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WireKit::ExactStream in(Bytes{c.first, 0x00, 0x00, 0x00});
        EXPECT_EQ(ExtractOrder(in), nullptr);
        EXPECT_FALSE(in.fail());
        EXPECT_EQ(in.tellg(), std::streampos(0));
    }
    WireKit::ExactStream empty(Bytes{});
    EXPECT_EQ(ExtractOrder(empty), nullptr);
}

TEST(LegacyOrderEncoding, NamesAndFeedbackKindsFollowThisEditionsNumbering)
{
    EXPECT_STREQ(orderNameGet(OrderType::NoOrder), "NoOrder");
    EXPECT_STREQ(orderNameGet(OrderType::LeaveStrikeGroup), "LeaveStrikeGroup");
    EXPECT_STREQ(orderNameGet(OrderType::AttackMove), "AttackMove");
    EXPECT_STREQ(orderNameGet(OrderType::AddToStrikeGroup), "AddToStrikeGroup");
    EXPECT_STREQ(orderNameGet(OrderType::TempWaypointMove), "TempWaypointMove");
    EXPECT_STREQ(orderNameGet(OrderType::Surrender), "");
    EXPECT_STREQ(orderNameGet(OrderType::Chat), "Chat");
    EXPECT_STREQ(orderNameGet(OrderType::StagingMessage), "");
    EXPECT_STREQ(orderNameGet(OrderType::ContentMessage), "");
    EXPECT_STREQ(orderNameGet(OrderType::Pause), "Pause");
    for (uint32_t id = 50; id < 64; ++id)
        EXPECT_STREQ(orderNameGet(static_cast<OrderType>(id)), "") << id;

    // Order id -> command kind; every other id shows nothing.
    const uint32_t table[][2] = {{1, 1},   {2, 2},   {4, 4},   {5, 5},   {7, 7},   {8, 6},   {10, 8},
                                 {22, 9},  {23, 10}, {24, 11}, {26, 12}, {27, 13}, {28, 14}, {30, 15},
                                 {32, 11}, {33, 16}, {35, 17}, {36, 18}, {40, 19}, {42, 20}, {44, 7}};
    // These are the 64 types that fit under a first byte of 0x80. Orders may share a kind: 24 and
    // 32 both give 11, and 7 and 44 both give 7.
    for (uint32_t id = 0; id < 64; ++id) {
        uint32_t want = 0;
        for (const auto& row : table) {
            if (row[0] == id)
                want = row[1];
        }
        EXPECT_EQ(orderMapToPrimaryCommand(static_cast<OrderType>(id)), want) << "order " << id;
    }
}

// ---- Every order kind over the kit's squadrons ----

// The program's Lancers over its own data, in a universe of two players.
class LegacyOrderWire : public ::testing::Test {
protected:
    // The squadrons are built from the program's data, so the services must be ready before the
    // world and its squadrons are made. Alpha and beta receive the orders; gamma supplies two
    // ships as targets and so must have at least two.
    void SetUp() override
    {
        ASSERT_TRUE(m_services.servicesReady());
        m_world = std::make_unique<SimKit::World>(2);
        for (const char* name : {"alpha", "beta", "gamma"}) {
            Squadron* squadron = EntFactory::instance()->createSquadron(name, "Lancer", 0, 2);
            ASSERT_NE(squadron, nullptr);
            m_squadrons.push_back(squadron);
        }
        m_targets.push_back(m_squadrons[2]->m_Ships[0]);
        m_targets.push_back(m_squadrons[2]->m_Ships[1]);
    }
    // The world is dropped here, while the services and the diagnostics declared before it are
    // still alive.
    void TearDown() override { m_world.reset(); }

    SquadronList Two() const
    {
        SquadronList list;
        list.push_back(m_squadrons[0]);
        list.push_back(m_squadrons[1]);
        return list;
    }
    EntID Target() const { return m_targets[0]->getEntID(); }

    // m_services takes this folder's path in its initialiser, so the folder must stay declared
    // before it.
    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    SimKit::Diagnostics m_quiet;
    // Held by pointer so that it can be built after the readiness check in SetUp instead of with
    // the fixture.
    std::unique_ptr<SimKit::World> m_world;
    std::vector<Squadron*> m_squadrons;
    Selection m_targets;
};

// Fields are not compared one by one. The order that was read is written again and its bytes are
// compared with the first ones, so a field that was lost or changed on the way shows up as a
// difference.
TEST_F(LegacyOrderWire, EveryOrderKindReadsBackToItsBytesAndEveryCutOfItIsRefused)
{
    const SquadronList two = Two();
    const EntID target = Target();
    const std::vector<vector3> path = {vector3(1.0f, 2.0f, 3.0f), vector3(-4.0f, 5.5f, 6.0f)};
    const vector3 a(10.0f, -20.0f, 30.5f);
    const vector3 b(-1.0f, 0.25f, 7.0f);
    // ChatOrder is given no player of its own; the sender in chat.from, here 3, takes that place.
    GameMsg_Chat chat;
    chat.from = 3;
    chat.to = 1;
    chat.kind = CMT_Player;
    chat.text = L"gg";

    // Each row holds a factory, so that its order is built inside the loop under its own trace.
    // The lambdas capture the locals above by reference and must run while those still exist.
    const struct {
        uint32_t id;
        std::function<std::unique_ptr<Order>()> make;
    } cases[] = {
        {1, [&] { return std::make_unique<MoveOrder>(1, two, a, b, true, true); }},
        {2, [&] { return std::make_unique<AttackOrder>(1, two, m_targets, true); }},
        {3, [&] { return std::make_unique<BuildOrder>(1, target, 77, true, m_targets[1]->getEntID()); }},
        {4, [&] { return std::make_unique<DockOrder>(1, two, target); }},
        {5, [&] { return std::make_unique<ResourceOrder>(1, two, m_targets); }},
        {7, [&] { return std::make_unique<MoveWaypointOrder>(1, two, a, path, 1, true, true, false); }},
        {8, [&] { return std::make_unique<LaunchOrder>(1, two, target, true); }},
        {9, [&] { return std::make_unique<ToggleAutoLaunchOrder>(1, target); }},
        {10, [&] { return std::make_unique<ParadeOrder>(1, two, target); }},
        {11, [&] { return std::make_unique<AllianceOrder>(1, 0, 2); }},
        {12, [&] { return std::make_unique<AllianceTransferOrder>(1, 0, -500, two); }},
        {13, [&] { return std::make_unique<ResearchOrder>(1, 0x12345678u); }},
        {14, [&] { return std::make_unique<HaltOrder>(1, two, true); }},
        {15, [&] { return std::make_unique<CancelResearchOrder>(1, 9u); }},
        {16, [&] { return std::make_unique<PauseResearchOrder>(1); }},
        {17, [&] { return std::make_unique<PauseQueueOrder>(1, target, 2); }},
        {18, [&] { return std::make_unique<MoveToTopOfBuildQueue>(1, target, 0x4000); }},
        {19, [&] { return std::make_unique<MoveToTopOfResearchQueue>(1, 4u); }},
        {20, [&] { return std::make_unique<FormStrikeGroupOrder>(1, two, 3); }},
        {21, [&] { return std::make_unique<SetTacticsOrder>(1, two, 2); }},
        {22, [&] { return std::make_unique<GuardOrder>(1, two, m_targets); }},
        {23, [&] { return std::make_unique<CaptureOrder>(1, two, target); }},
        {24, [&] { return std::make_unique<HyperspaceOrder>(1, two, a, b, true, true); }},
        {25, [&] { return std::make_unique<ScuttleOrder>(1, m_targets); }},
        {26, [&] { return std::make_unique<MoveToEntOrder>(1, two, target, a, b); }},
        {27, [&] { return std::make_unique<FormHyperspaceGateOrder>(1, two, target); }},
        {28, [&] { return std::make_unique<HyperspaceViaGateOrder>(1, two, target); }},
        {29, [&] { return std::make_unique<SensorPingOrder>(1, two, true); }},
        {30, [&] { return std::make_unique<RepairOrder>(1, two, m_targets); }},
        {31, [&] { return std::make_unique<CloakOrder>(1, two, true); }},
        {32,
         [&] {
             // Type 32 shares the class of type 24, whose constructor sets 24, so the type is
             // overwritten by hand. Reading has to bring back 32.
             auto order = std::make_unique<HyperspaceOrder>(1, two, a, b, true, false);
             order->type = 32;
             return order;
         }},
        {33, [&] { return std::make_unique<RetireOrder>(1, two, true); }},
        {34, [&] { return std::make_unique<SetRallyPointOrder>(1, two, a); }},
        {35, [&] { return std::make_unique<DeSpawnOrder>(1, two, true); }},
        {36, [&] { return std::make_unique<LayMinesOrder>(1, two, a, b, vector3(3.0f, 3.0f, 3.0f)); }},
        {37, [&] { return std::make_unique<DefenseFieldOrder>(1, two, false); }},
        {38, [&] { return std::make_unique<KamikazeOrder>(1, two, true); }},
        {39, [&] { return std::make_unique<RetireSubSystemsOrder>(1, m_targets); }},
        {40, [&] { return std::make_unique<SalvageOrder>(1, two, target); }},
        {41, [&] { return std::make_unique<LeaveStrikeGroupOrder>(1, two, true); }},
        {43, [&] { return std::make_unique<AddToStrikeGroupOrder>(1, two, 0x80000001u); }},
        {44, [&] { return std::make_unique<MoveTempWaypointOrder>(1, two, path, target); }},
        {45, [&] { return std::make_unique<SurrenderOrder>(4); }},
        {46, [&] { return std::make_unique<ChatOrder>(chat); }},
        {49, [&] { return std::make_unique<PauseOrder>(5); }},
        {50, [&] { return std::make_unique<UnpauseOrder>(1, 1234); }},
        {51, [&] { return std::make_unique<DropPlayerOrder>(1, 0xDEADBEEFu); }},
    };
    std::vector<bool> seen(64, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("order ") + std::to_string(c.id) + " " + orderNameGet(static_cast<OrderType>(c.id)));
        seen[c.id] = true;
        const std::unique_ptr<Order> built = c.make();
        // Fatal, because with a wrong type the checks below would be about some other row's order.
        ASSERT_EQ(built->type, c.id);
        const Bytes bytes = Encode(*built);
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes[0] >> 1, c.id);
        // The id is part of the name, so two rows never share one, whatever orderNameGet returns
        // for them.
        WireKit::saveSeed("legacyorders", orderNameGet(static_cast<OrderType>(c.id)) + std::to_string(c.id), bytes);

        WireKit::ExactStream in(bytes);
        const std::unique_ptr<Order> read = ExtractOrder(in);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->type, c.id);
        EXPECT_EQ(read->player, built->player);
        EXPECT_EQ(in.peek(), std::istream::traits_type::eof()) << "the order reads exactly its bytes";
        EXPECT_EQ(toHex(Encode(*read)), toHex(bytes));

        // Begins at 1, since a stream without a byte holds no order at all and not a cut one. A
        // cut at 1 leaves half a header and must already set the fail bit.
        for (size_t cut = 1; cut < bytes.size(); ++cut) {
            WireKit::ExactStream shorter(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
            EXPECT_EQ(ExtractOrder(shorter), nullptr) << "cut at " << cut;
            EXPECT_TRUE(shorter.fail()) << "cut at " << cut;
        }
    }
    // Every id with an order class has its row.
    for (uint32_t id = 0; id < 64; ++id) {
        // These ids have no class to be read into. When one of them gets a class, it has to leave
        // this list and gain a row above, or the comparison fails.
        const bool classless = id == 0 || id == 6 || id == 42 || id == 47 || id == 48 || id >= 52;
        EXPECT_EQ(seen[id], !classless) << id;
    }
}

TEST_F(LegacyOrderWire, ReadingDropsGoneSquadronsAndDeadTargetsAndWritesTheShortestForms)
{
    // Ids below 0x40 have a one-byte form equal to the id, so they can be placed in the byte
    // strings as they are.
    const uint32_t a = m_squadrons[0]->getID();
    const uint32_t b = m_squadrons[1]->getID();
    ASSERT_LT(a, 0x40u);
    ASSERT_LT(b, 0x40u);
    const uint32_t ship = m_targets[0]->getEntID().getID();
    const Bytes shipId = WireKit::written([&](std::ostream& out) { OrderEncoding::WriteRLE(out, ship); });
    const Bytes noTarget = WireKit::written([&](std::ostream& out) { OrderEncoding::WriteRLE(out, ship + 0x100); });

    // An attack: three squadrons of which one never existed (its id in a long form), two targets
    // of which one is not alive, and a force byte of 5.
    const Bytes sent = WireKit::concat({hex("04 20 03"), Bytes{static_cast<uint8_t>(a)}, hex("80 7F FF"),
                                        hex("40"), Bytes{static_cast<uint8_t>(b)}, hex("02"), noTarget, shipId, hex("05")});
    // The bytes are an attack (2 x 2) from player 0 with flag bit 0x20, then three squadrons: a in
    // one byte, 0x7FFF in three, and b in two (40 and the id) although one would do. After them
    // come the two targets and the force byte.
    WireKit::ExactStream in(sent);
    const std::unique_ptr<Order> read = ExtractOrder(in);
    ASSERT_NE(read, nullptr);
    const auto& attack = static_cast<const AttackOrder&>(*read);
    ASSERT_EQ(attack.squadrons.count(), 2u);
    EXPECT_EQ(attack.squadrons[0], m_squadrons[0]);
    EXPECT_EQ(attack.squadrons[1], m_squadrons[1]);
    ASSERT_EQ(attack.targets.count(), 1u);
    EXPECT_EQ(attack.targets[0], m_targets[0]);
    EXPECT_TRUE(attack.specialAttack);
    // Both counts shrink to what was found, b returns to its one-byte form, and the force byte 5
    // was read as plain true and is written as 1. Flag bit 0x20 in the header comes back
    // unchanged.
    const Bytes again = WireKit::concat({hex("04 20 02"), Bytes{static_cast<uint8_t>(a), static_cast<uint8_t>(b)},
                                         hex("01"), shipId, hex("01")});
    EXPECT_EQ(toHex(Encode(attack)), toHex(again));

    // A single object whose id names nothing still reads: the order keeps a null handle, which its
    // execution checks.
    WireKit::ExactStream dock(WireKit::concat({hex("08 20 00"), noTarget}));
    const std::unique_ptr<Order> docking = ExtractOrder(dock);
    // A list can drop an entry and lower its count, but a lone target has a fixed place in the
    // order, so the order is still returned and must have used up its bytes.
    ASSERT_NE(docking, nullptr);
    EXPECT_EQ(static_cast<const DockOrder&>(*docking).target.getEntPtr(), nullptr);
    EXPECT_EQ(dock.peek(), std::istream::traits_type::eof());
}

TEST_F(LegacyOrderWire, BadInputIsRefusedWithoutACrash)
{
    // Goes in as one raw byte, which reads back as the id only while the id is below 0x40.
    const Bytes a{static_cast<uint8_t>(m_squadrons[0]->getID())};
    const Bytes zero = WireKit::f32(0.0f);
    const Bytes point = WireKit::concat({zero, zero, zero});
    // Player 6 is the low bit of 0x1D, worth 4, plus 0x80 >> 6 = 2. The counts beyond the stream
    // promise far more than follows: 0x3FFFFF squadrons with one byte left, or 0x10000000 points,
    // which at 12 bytes each would take 3 GB.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"player 6", hex("1D 80 00")},
        {"player 7", hex("1D C0 00")},
        {"a list count beyond the stream", hex("1C 20 BF FF FF 01")},
        {"a selection count beyond the stream", hex("32 00 9F FF FF")},
        {"a waypoint count beyond the stream", WireKit::concat({hex("0E 20 01"), a, point, WireKit::u32(0x10000000), point})},
        {"a chat text beyond the stream", WireKit::concat({hex("5C 40 01 03 BF FF FF"), WireKit::u32(65)})},
        {"a chat text over its longest line", WireKit::concat({hex("5C 40 01 03 50 01"), Bytes(4 * 0x1001, 0x41)})},
    };
    // In the last row 50 01 means 0x1001 characters, and their 4 x 0x1001 bytes are present. It is
    // therefore the length limit that refuses it and not the end of the stream.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WireKit::ExactStream in(c.bytes);
        EXPECT_EQ(ExtractOrder(in), nullptr);
        EXPECT_TRUE(in.fail());
    }
    // A start index on the last point reads.
    WireKit::ExactStream last(WireKit::concat({hex("0E 20 01"), a, point, WireKit::u32(2), point, point, WireKit::u32(1)}));
    // With two points, 1 is the highest index that names a point.
    const std::unique_ptr<Order> waypoints = ExtractOrder(last);
    ASSERT_NE(waypoints, nullptr);
    EXPECT_EQ(static_cast<const MoveWaypointOrder&>(*waypoints).startIndex, 1u);
    // Paths without points and a start past the path read whole, so the orders after them in a bundle
    // stay: executing them moves nobody, or starts on the last point.
    const struct {
        const char* what;
        Bytes bytes;
        size_t points;
        uint32_t start;
    } readable[] = {
        {"a waypoint path of no points", WireKit::concat({hex("0E 20 01"), a, point, WireKit::u32(0), WireKit::u32(0)}), 0, 0},
        {"a waypoint start past the path", WireKit::concat({hex("0E 20 01"), a, point, WireKit::u32(1), point, WireKit::u32(1)}), 1, 1},
        {"a temporary path of no points", WireKit::concat({hex("58 20 01"), a, hex("00"), WireKit::u32(0)}), 0, 0},
    };
    for (const auto& c : readable) {
        SCOPED_TRACE(c.what);
        WireKit::ExactStream in(c.bytes);
        const std::unique_ptr<Order> order = ExtractOrder(in);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(in.peek(), std::istream::traits_type::eof());
        // The third row is type 44 (0x58), which has no start index, so the cast decides which
        // class and which fields to compare.
        if (const auto* move = dynamic_cast<const MoveWaypointOrder*>(order.get())) {
            EXPECT_EQ(move->points.size(), c.points);
            // The start is kept as it was sent: one point with start 1 reads back as 1, with no
            // clamping at this stage.
            EXPECT_EQ(move->startIndex, c.start);
        } else {
            EXPECT_EQ(static_cast<const MoveTempWaypointOrder&>(*order).points.size(), c.points);
        }
    }
}

TEST_F(LegacyOrderWire, AChatTakesFourBytesACharacterAndItsPrivateCopyMarksItsAddressee)
{
    GameMsg_Chat chat;
    chat.from = 2;
    chat.to = 4;
    chat.kind = CMT_All;
    chat.text = L"abc";
    const ChatOrder order(chat);
    // 0x5C is 2 x 46 and 0x80 is player 2 << 6. Then come the addressee 4, the kind, the length 3
    // and each character as a 32-bit value, so the bytes do not depend on the width of wchar_t.
    EXPECT_EQ(toHex(Encode(order)), toHex(WireKit::concat({hex("5C 80 04 03 03"), WireKit::u32('a'), WireKit::u32('b'),
                                                           WireKit::u32('c')})));
    const struct {
        ChatMsgType kind;
        uint8_t to;
    } cases[] = {{CMT_All, 0xFF}, {CMT_Team, 0xFE}, {CMT_Player, 4}};
    // Only a message to a single player keeps its addressee. 0xFF and 0xFE cannot be mistaken for
    // one, as players run from 0 to 5.
    for (const auto& c : cases) {
        chat.kind = c.kind;
        // MakePrivateCopy changes the order it is called on and returns that same object, so each
        // case works on a new one.
        ChatOrder copy(chat);
        EXPECT_EQ(copy.MakePrivateCopy(), &copy);
        EXPECT_EQ(copy.chat.to, c.to) << c.kind;
        EXPECT_EQ(copy.chat.kind, CMT_PrivateCopy) << c.kind;
    }
    // The sender is the header's player.
    WireKit::ExactStream in(Encode(order));
    const std::unique_ptr<Order> read = ExtractOrder(in);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<const ChatOrder&>(*read).chat.from, 2);
}

// ---- Bundles ----

TEST(LegacyFrameOrders, TheCheckWordFoldsItsValueAndSetsBit7)
{
    // The two halves are joined by exclusive or and then 0x80 is set: 0x1234 ^ 0x5678 = 0x444C,
    // which becomes 0x44CC, while 0x10001 cancels to 0 and gives 0x0080. The low byte goes out
    // first, so bit 7 makes a bundle begin with 0x80 or more, which no order does.
    const struct {
        uint32_t value;
        uint16_t check;
    } cases[] = {{0, 0x0080}, {1, 0x0081}, {0x10001, 0x0080}, {0x69E9, 0x69E9}, {0xFFFF0000u, 0xFFFF}, {0x12345678u, 0x44CC}};
    for (const auto& c : cases) {
        EXPECT_EQ(FrameOrders::CheckWordOf(c.value), c.check) << c.value;
        EXPECT_EQ(FrameOrders(c.value).checkWord, c.check) << c.value;
    }
    // An empty bundle is its check word, least significant byte first.
    EXPECT_EQ(toHex(Encode(FrameOrders(0x69E9))), "E9 69");
    WireKit::ExactStream in(hex("E9 69"));
    const std::unique_ptr<FrameOrders> read = FrameOrders::Extract(in);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->checkWord, 0x69E9);
    EXPECT_EQ(read->size(), 0u);
}

TEST(LegacyFrameOrders, ABundleKeepsTheOrdersBeforeOneThatCannotBeReadAndACutOneKeepsTheWholeOnes)
{
    // The value 7 becomes the check word 0x0087 expected after each cut. The orders have players
    // 1, 2 and 3, so index plus one tells which of them came back.
    FrameOrders bundle(7);
    bundle.AddOrder(std::make_unique<PauseOrder>(1));
    bundle.AddOrder(std::make_unique<UnpauseOrder>(2, 99));
    bundle.AddOrder(std::make_unique<ResearchOrder>(3, 5u));
    const Bytes bytes = Encode(bundle);
    // Two bytes of check word, a bare header for the pause, and a header plus a four-byte number
    // for each of the other two.
    ASSERT_EQ(bytes.size(), 2u + 2u + 6u + 6u);
    // Where each order ends.
    const size_t ends[] = {4, 10, 16};

    // Runs from no bytes to the full length. A cut bundle is not refused as a lone cut order is:
    // the orders before the cut are kept.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        WireKit::ExactStream in(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        const std::unique_ptr<FrameOrders> read = FrameOrders::Extract(in);
        // Without both bytes of the check word there is no bundle, not even an empty one.
        if (cut < 2) {
            EXPECT_EQ(read, nullptr);
            continue;
        }
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->checkWord, 0x0087);
        // Counts the orders that lie wholly before the cut: at 9 only the first, which ends at 4,
        // and at 10 the second as well.
        uint32_t whole = 0;
        for (size_t end : ends)
            whole += end <= cut ? 1 : 0;
        ASSERT_EQ(read->size(), whole);
        for (uint32_t i = 0; i < whole; ++i)
            EXPECT_EQ((*read)[i]->player, i + 1);
    }

    // A third order of a type with no class: the first two stay, the rest is ignored.
    Bytes unknown(bytes.begin(), bytes.begin() + 10);
    // 0x0C is type 6, for which there is no class, so nothing tells how long that order is or
    // where the next begins. The halt after it, 1C 00 00, would read on its own but must not turn
    // up.
    unknown.insert(unknown.end(), {0x0C, 0x00, 0x1C, 0x00, 0x00});
    WireKit::ExactStream in(unknown);
    const std::unique_ptr<FrameOrders> read = FrameOrders::Extract(in);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0]->getType(), OrderType::Pause);
    EXPECT_EQ((*read)[1]->getType(), OrderType::Unpause);
    EXPECT_EQ(static_cast<const UnpauseOrder*>((*read)[1])->frame, 99u);
}

TEST(LegacyFrameOrders, SwapExchangesCheckWordsAndOrders)
{
    FrameOrders a(1);
    a.AddOrder(std::make_unique<PauseOrder>(0));
    FrameOrders b(0x69E9);
    // One bundle holds an order and the other none, so both directions of the exchange can be
    // seen.
    a.swap(b);
    EXPECT_EQ(a.checkWord, 0x69E9);
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(b.checkWord, 0x0081);
    EXPECT_EQ(b.size(), 1u);
    // A null order is ignored, so adding one does not leave an empty slot in the bundle.
    b.AddOrder(nullptr);
    EXPECT_EQ(b.size(), 1u);
}

}  // namespace
}  // namespace legacy_order_wire
