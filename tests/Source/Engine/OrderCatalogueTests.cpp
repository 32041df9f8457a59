// The 53 order classes: each one written, read back and written again gives the same bytes, on a
// world whose squadrons and objects exist; a few byte strings written out by hand, so that a
// mistake shared by writer and reader shows; and every prefix of every message is refused without
// reading past its end.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <typeindex>
#include <typeinfo>

#include "Source/Engine/Network/P2PNetStates/NSMsg.h"
#include "Source/Engine/Orders.h"
#include "tests/Source/Engine/OrderTestKit.h"

using namespace OrderTestKit;
using WireKit::concat;
using WireKit::f32;
using WireKit::hex;
using WireKit::toHex;
using WireKit::u32;
using WireKit::u64;

namespace {

// Checks the byte form of orders from three sides, with catalogue() supplying one Case per order
// class. An order is built on a World, encoded, read back through ExtractOrder or decode, and
// encoded again; the two byte strings are compared, so orders need no equality operator. Because
// such a round trip cannot see an error that writer and reader share, a second table holds the
// expected bytes themselves. Truncated messages are then fed to the reader, which must answer
// null. The fixture builds a new World for each test, and the orders take their squadron and
// object ids from it.
const vector3 kA(1.0f, 2.0f, 3.0f);
const vector3 kB(-4.5f, 0.25f, 1e6f);
// The -0.0f equals 0.0f in a float comparison but differs in its sign bit, so only a comparison of
// bytes notices if the sign is lost on the way.
const vector3 kC(0.0f, -0.0f, 7.0f);

// One row of the catalogue. The order is made on demand, since the ids it needs come from the
// World of the running test.
struct Case {
    // Labels failures and also names the seed that saveSeed gets for the row.
    const char* name;
    // Builds the order on the world.
    std::function<std::unique_ptr<Order>(World&)> make;
    // The class a peer decodes (the same one but for a rotate).
    std::type_index decoded;
    // The number expected in the upper seven bits of the first byte.
    uint8_t wireType;
};

// Shortens the table. A std::type_info cannot be copied, while the std::type_index around it can
// be stored in a row and put in a set.
template <class T>
std::type_index of()
{
    return std::type_index(typeid(T));
}

// Builds the table anew on each call. The locals below are captured by copy, so the make functions
// stay usable after this function has returned.
std::vector<Case> catalogue()
{
    const float values[3] = {0.5f, -1.0f, 3.25f};
    const std::vector<vector3> path = {kA, kB, kC};
    // The text holds one character above ASCII and one above 0xFFFF, so the higher bytes of a
    // character are not all zero in this message.
    GameMsg_Chat chat;
    chat.from = 3;
    chat.to = 1;
    chat.kind = CMT_Player;
    chat.text = L"gl hf \u00e9\U0001F600";
    // All sixteen bytes differ, so a swapped or repeated byte would show in the encoded message.
    const unsigned char digest[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // The rows vary what changes a message's length. Squadron index 3 has id 70, which takes two
    // bytes where a small id takes one; DeSpawnOrder has an empty squadron list, SalCapOrder an
    // empty selection and CustomOrder an empty object id. Negative numbers appear in the signed
    // fields, as in LeaveStrikeGroupOrder and AllianceTransferOrder. A new order class needs a row
    // here and a higher count in the test that uses the set of classes.
    return {
        {"MoveOrder", [](World& w) { return std::make_unique<MoveOrder>(5, w.list({0, 3}), kA, kB, true, false); }, of<MoveOrder>(), 1},
        {"RotateOrder", [](World& w) { return std::make_unique<RotateOrder>(4, w.list({1}), kA, kB); }, of<MoveOrder>(), 1},
        {"HaltOrder", [](World& w) { return std::make_unique<HaltOrder>(1, w.list({0, 1, 2}), true); }, of<HaltOrder>(), 14},
        {"FormStrikeGroupOrder", [](World& w) { return std::make_unique<FormStrikeGroupOrder>(0, w.list({3, 0}), 7u); }, of<FormStrikeGroupOrder>(), 20},
        {"LeaveStrikeGroupOrder", [](World& w) { return std::make_unique<LeaveStrikeGroupOrder>(2, w.list({1}), -3); }, of<LeaveStrikeGroupOrder>(), 41},
        {"SetTacticsOrder", [](World& w) { return std::make_unique<SetTacticsOrder>(6, w.list({2}), 0x0312u); }, of<SetTacticsOrder>(), 21},
        {"HyperspaceOrder", [](World& w) { return std::make_unique<HyperspaceOrder>(7, w.list({0}), kC, kA, true, true); }, of<HyperspaceOrder>(), 24},
        {"MoveWaypointOrder", [path](World& w) { return std::make_unique<MoveWaypointOrder>(1, w.list({0, 1}), kB, path, 2, true, true); }, of<MoveWaypointOrder>(), 7},
        {"SensorPingOrder", [](World& w) { return std::make_unique<SensorPingOrder>(0, w.list({3}), true); }, of<SensorPingOrder>(), 29},
        {"CloakOrder", [](World& w) { return std::make_unique<CloakOrder>(1, w.list({1}), true); }, of<CloakOrder>(), 31},
        {"DefenseFieldOrder", [](World& w) { return std::make_unique<DefenseFieldOrder>(1, w.list({2}), false); }, of<DefenseFieldOrder>(), 37},
        {"RetireOrder", [](World& w) { return std::make_unique<RetireOrder>(3, w.list({0}), true); }, of<RetireOrder>(), 33},
        {"DeSpawnOrder", [](World& w) { return std::make_unique<DeSpawnOrder>(3, w.list({}), false); }, of<DeSpawnOrder>(), 35},
        {"LayMinesOrder", [](World& w) { return std::make_unique<LayMinesOrder>(0, w.list({1}), kA, kB, kC); }, of<LayMinesOrder>(), 36},
        {"ShaderDataOrder", [values](World& w) { return std::make_unique<ShaderDataOrder>(2, w.list({0, 3}), 40, 3, -1, values); }, of<ShaderDataOrder>(), 54},
        {"MoveToEntOrder", [](World& w) { return std::make_unique<MoveToEntOrder>(0, w.list({0}), w.ships[1]->getEntID(), kA, kB); }, of<MoveToEntOrder>(), 26},
        {"DockOrder", [](World& w) { return std::make_unique<DockOrder>(1, w.list({1, 2}), w.ships[3]->getEntID()); }, of<DockOrder>(), 4},
        {"LaunchOrder", [](World& w) { return std::make_unique<LaunchOrder>(1, w.list({2}), w.ships[3]->getEntID(), true); }, of<LaunchOrder>(), 8},
        {"ParadeOrder", [](World& w) { return std::make_unique<ParadeOrder>(0, w.list({0}), w.ships[2]->getEntID()); }, of<ParadeOrder>(), 10},
        {"SalvageOrder", [](World& w) { return std::make_unique<SalvageOrder>(0, w.list({0}), w.asteroid->getEntID()); }, of<SalvageOrder>(), 40},
        {"FormHyperspaceGateOrder", [](World& w) { return std::make_unique<FormHyperspaceGateOrder>(0, w.list({0}), w.ships[1]->getEntID()); }, of<FormHyperspaceGateOrder>(), 27},
        {"HyperspaceViaGateOrder", [](World& w) { return std::make_unique<HyperspaceViaGateOrder>(0, w.list({3}), w.ships[1]->getEntID()); }, of<HyperspaceViaGateOrder>(), 28},
        {"SetRallyPointOrder", [](World& w) { return std::make_unique<SetRallyPointOrder>(1, w.list({1}), kB); }, of<SetRallyPointOrder>(), 34},
        {"MoveTempWaypointOrder", [path](World& w) { return std::make_unique<MoveTempWaypointOrder>(1, w.list({1}), path, w.ships[0]->getEntID(), true, false); }, of<MoveTempWaypointOrder>(), 43},
        {"CustomOrder", [](World& w) { return std::make_unique<CustomOrder>(0, w.list({0}), EntID()); }, of<CustomOrder>(), 53},
        {"AttackOrder", [](World& w) { return std::make_unique<AttackOrder>(0, w.list({0, 3}), w.selection({w.ships[1], w.asteroid}), true); }, of<AttackOrder>(), 2},
        {"ResourceOrder", [](World& w) { return std::make_unique<ResourceOrder>(0, w.list({0}), w.selection({w.asteroid})); }, of<ResourceOrder>(), 5},
        {"GuardOrder", [](World& w) { return std::make_unique<GuardOrder>(1, w.list({1}), w.selection({w.ships[2], w.ships[1]})); }, of<GuardOrder>(), 22},
        {"RepairOrder", [](World& w) { return std::make_unique<RepairOrder>(1, w.list({1}), w.selection({w.ships[3]})); }, of<RepairOrder>(), 30},
        {"CaptureOrder", [](World& w) { return std::make_unique<CaptureOrder>(0, w.list({0}), w.selection({w.ships[1]})); }, of<CaptureOrder>(), 23},
        {"SalCapOrder", [](World& w) { return std::make_unique<SalCapOrder>(0, w.list({0}), w.selection({})); }, of<SalCapOrder>(), 51},
        {"KamikazeOrder", [](World& w) { return std::make_unique<KamikazeOrder>(0, w.list({3}), w.selection({w.ships[1]})); }, of<KamikazeOrder>(), 38},
        {"BuildOrder", [](World& w) { return std::make_unique<BuildOrder>(0, w.ships[0]->getEntID(), 0xDEADBEEFu, true, w.ships[2]->getEntID(), 4u); }, of<BuildOrder>(), 3},
        {"PauseQueueOrder", [](World& w) { return std::make_unique<PauseQueueOrder>(0, w.ships[0]->getEntID(), 2u); }, of<PauseQueueOrder>(), 17},
        {"PauseBuildJobOrder", [](World& w) { return std::make_unique<PauseBuildJobOrder>(0, w.ships[0]->getEntID(), -7); }, of<PauseBuildJobOrder>(), 52},
        {"MoveToTopOfBuildQueue", [](World& w) { return std::make_unique<MoveToTopOfBuildQueue>(0, w.ships[0]->getEntID(), 300u); }, of<MoveToTopOfBuildQueue>(), 18},
        {"ToggleAutoLaunchOrder", [](World& w) { return std::make_unique<ToggleAutoLaunchOrder>(1, w.ships[3]->getEntID()); }, of<ToggleAutoLaunchOrder>(), 9},
        {"ScuttleOrder", [](World& w) { return std::make_unique<ScuttleOrder>(0, w.selection({w.ships[0], w.ships[3]})); }, of<ScuttleOrder>(), 25},
        {"RetireSubSystemsOrder", [](World& w) { return std::make_unique<RetireSubSystemsOrder>(0, w.selection({w.asteroid})); }, of<RetireSubSystemsOrder>(), 39},
        {"ResearchOrder", [](World&) { return std::make_unique<ResearchOrder>(1, 0x12345678u); }, of<ResearchOrder>(), 13},
        {"CancelResearchOrder", [](World&) { return std::make_unique<CancelResearchOrder>(1, 9u); }, of<CancelResearchOrder>(), 15},
        {"MoveToTopOfResearchQueue", [](World&) { return std::make_unique<MoveToTopOfResearchQueue>(1, 10u); }, of<MoveToTopOfResearchQueue>(), 19},
        {"PauseResearchOrder", [](World&) { return std::make_unique<PauseResearchOrder>(2); }, of<PauseResearchOrder>(), 16},
        {"PauseOrder", [](World&) { return std::make_unique<PauseOrder>(3); }, of<PauseOrder>(), 48},
        {"UnpauseOrder", [](World&) { return std::make_unique<UnpauseOrder>(3, 1200u); }, of<UnpauseOrder>(), 49},
        {"SurrenderOrder", [](World&) { return std::make_unique<SurrenderOrder>(7); }, of<SurrenderOrder>(), 44},
        {"AllianceOrder", [](World&) { return std::make_unique<AllianceOrder>(0, 1u, 2u); }, of<AllianceOrder>(), 11},
        {"AllianceTransferOrder", [](World& w) { return std::make_unique<AllianceTransferOrder>(0, 1u, -250, w.list({3, 2})); }, of<AllianceTransferOrder>(), 12},
        {"ChatOrder", [chat](World&) { return std::make_unique<ChatOrder>(chat); }, of<ChatOrder>(), 45},
        {"DropPlayerOrder", [](World&) { return std::make_unique<DropPlayerOrder>(1, 0x0110000100ABCDEFull, true); }, of<DropPlayerOrder>(), 50},
        {"PlayerKickOrder", [](World&) { return std::make_unique<PlayerKickOrder>(0, 76561197960287930ull); }, of<PlayerKickOrder>(), 56},
        {"QueuePlayerDropOrder", [](World&) { return std::make_unique<QueuePlayerDropOrder>(0, 42ull, 9000u); }, of<QueuePlayerDropOrder>(), 57},
        {"P2PNetStateMsgOrder", [digest](World&) {
             // The order takes ownership of the nested message through the unique_ptr, so this row
             // also covers a message inside a message.
             return std::make_unique<P2PNetStateMsgOrder>(std::make_unique<NSMsg_GoDropState>(NSGuid(digest), 7ull, PlayersList(std::vector<uint64_t>{1, 2})));
         }, of<P2PNetStateMsgOrder>(), 58},
    };
}

class OrderCatalogueTest : public ::testing::Test {
protected:
    World world;
};

}  // namespace

TEST_F(OrderCatalogueTest, EveryClassWritesReadsAndWritesTheSameBytes)
{
    // Gathers the classes really built, so a row entered twice, or one that makes another class
    // than its name says, leaves the set short of 53.
    std::set<std::type_index> classes;
    for (const Case& c : catalogue()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Order> order = c.make(world);
        // typeid on the dereferenced pointer gives the dynamic class. It is taken before encoding,
        // so a RotateOrder counts as itself although it comes back as a MoveOrder.
        classes.insert(std::type_index(typeid(*order)));
        const Bytes first = encode(*order);
        WireKit::saveSeed("orders", c.name, first);
        // The header takes two bytes, and first[0] is read below, so a shorter result has to stop
        // the test here.
        ASSERT_GE(first.size(), 2u);
        // The lowest bit of this byte belongs to the player number, hence the shift: type 58 is
        // written as 0x74, or 0x75 for a player from 4 to 7.
        EXPECT_EQ(first[0] >> 1, c.wireType);
        // With the type shifted up by one, this bit stays clear only for types below 64.
        EXPECT_EQ(first[0] & 0x80, 0) << "an order never starts like a bundle";

        WireKit::ExactStream in(first);
        std::unique_ptr<Order> read = ExtractOrder(in);
        // Must stop the test on null, since the lines below dereference the result.
        ASSERT_NE(read, nullptr) << toHex(first);
        EXPECT_EQ(std::type_index(typeid(*read)), c.decoded);
        // Equal bytes alone would not prove this: a reader that left trailing bytes behind could
        // still rebuild the same order.
        EXPECT_EQ(in.consumed(), first.size()) << "the reader takes exactly the message";
        EXPECT_EQ(read->type, c.wireType);
        // The player travels as three bits, so only the values 0 to 7 survive the trip.
        EXPECT_EQ(read->player, order->player & 7);
        // Compared as hex text, so that a failure prints the bytes in readable form.
        EXPECT_EQ(toHex(encode(*read)), toHex(first));
    }
    EXPECT_EQ(classes.size(), 53u) << "the table covers every order class";
}

TEST_F(OrderCatalogueTest, HyperspaceReadWithId32KeepsItAndIsNotOffMap)
{
    HyperspaceOrder order(0, world.list({0}), kA, kB, false, true);
    Bytes bytes = encode(order);
    // Replaces the whole first byte, which loses nothing because player 0 has no bit in it: 32 <<
    // 1 is 0x40, and the player's low bits stay in the second byte.
    bytes[0] = static_cast<uint8_t>(32 << 1);
    std::unique_ptr<Order> read = decode(bytes);
    ASSERT_NE(read, nullptr);
    // The cast shows that id 32 leads to the same class as id 24, the one this class has in the
    // catalogue.
    auto* hyperspace = dynamic_cast<HyperspaceOrder*>(read.get());
    ASSERT_NE(hyperspace, nullptr);
    EXPECT_EQ(hyperspace->type, 32);
    EXPECT_FALSE(hyperspace->offMap);
    // The type is kept per order, not per class: writing this one again gives 32, not 24.
    EXPECT_EQ(toHex(encode(*read)), toHex(bytes));
}

TEST_F(OrderCatalogueTest, ARotateTravelsAsAMoveWithSplitSetAndNoAttackMove)
{
    // Player 5 is binary 101: the top 1 goes into the lowest bit of the first byte, and the
    // remaining 01 into the two highest bits of the second, which gives 0x40.
    RotateOrder rotate(5, world.list({0}), kA, kB);
    // Cleared on purpose: the split bit must appear in the bytes whatever this field says.
    rotate.split = false;
    const Bytes bytes = encode(rotate);
    EXPECT_EQ(bytes[0], 0x03) << "type 1, player 5's top bit";
    // 0x60 is 0x40 for the player plus 0x20 for split; attack move would add 0x10.
    EXPECT_EQ(bytes[1], 0x60) << "player 5's low bits, split set, attack move clear";
    std::unique_ptr<Order> read = decode(bytes);
    // No separate null check is needed: a dynamic_cast of a null pointer gives null, so the next
    // line catches a failed read as well as a wrong class.
    auto* move = dynamic_cast<MoveOrder*>(read.get());
    ASSERT_NE(move, nullptr);
    EXPECT_FALSE(move->attackMove);
    EXPECT_TRUE(move->split);
    // The first and the last of the six floats: destination is written before origin, so swapped
    // vectors or a shifted read would show in one of these two.
    EXPECT_EQ(move->destination.x, kA.x);
    EXPECT_EQ(move->origin.z, kB.z);
}

// Byte strings written out by hand from the layouts; every shorter prefix of each is refused.
TEST_F(OrderCatalogueTest, HandWrittenEncodings)
{
    const uint32_t ship1 = world.ships[1]->getID();
    const uint32_t asteroid = world.asteroid->getID();
    // The rows below put these ids in as single bytes, which is right only below 64. Larger ids
    // take two bytes, so a world that hands out bigger ids has to stop here instead of failing in
    // a confusing way later.
    ASSERT_LT(ship1, 64u);
    ASSERT_LT(asteroid, 64u);
    const uint32_t squadron4 = world.squadrons[3]->m_id;
    // The rows spell this id out as 40 46, which is 0x4000 + 70 with the high byte first.
    ASSERT_EQ(squadron4, 70u);

    struct Row {
        const char* name;
        std::unique_ptr<Order> order;
        // Written from the layout, not produced by encode, so it can disagree with writer and
        // reader together.
        Bytes expected;
    };
    // Fixed-width numbers are low byte first (0x01020304 is 04 03 02 01), while the short form of
    // ids and indices is high byte first (300 is 41 2C, that is 0x4000 + 0x12C). In the halt row,
    // 1C is type 14 shifted up, 40 is player 1, 02 the number of squadrons, then 40 46 is squadron
    // 70 and 01 squadron 1, in the order in which the list names them.
    Row rows[] = {
        {"move, player 0, split and attack move, squadron 1",
         std::make_unique<MoveOrder>(0, world.list({0}), vector3(1, 2, 3), vector3(0, 0, 0), true, true),
         concat({hex("02 30 01 01"), f32(1), f32(2), f32(3), f32(0), f32(0), f32(0)})},
        {"move of player 5 with flags 0x30",
         std::make_unique<MoveOrder>(5, world.list({}), vector3(0, 0, 0), vector3(0, 0, 0), true, true),
         concat({hex("03 70 00"), Bytes(24, 0)})},
        {"two-byte squadron id 70", std::make_unique<HaltOrder>(1, world.list({3, 0}), false),
         hex("1C 40 02 40 46 01")},
        {"attack: selection of two, special byte",
         std::make_unique<AttackOrder>(2, world.list({1}), world.selection({world.ships[1], world.asteroid}), true),
         concat({hex("04 A0 01 02 02"), Bytes{static_cast<uint8_t>(ship1), static_cast<uint8_t>(asteroid)}, hex("01")})},
        {"build, add", std::make_unique<BuildOrder>(0, world.ships[1]->getEntID(), 0x01020304u, true, EntID(), 2u),
         concat({hex("06 10"), Bytes{static_cast<uint8_t>(ship1)}, hex("04 03 02 01 00 02 00 00 00")})},
        {"build, cancel", std::make_unique<BuildOrder>(0, EntID(), 1u, false, EntID(), 1u),
         hex("06 00 00 01 00 00 00 00 01 00 00 00")},
        {"waypoints: none", std::make_unique<MoveWaypointOrder>(0, world.list({}), vector3(0, 0, 0), std::vector<vector3>{}, -1, false, true),
         concat({hex("0E 28 00"), Bytes(12, 0), hex("00 00 00 00 FF FF FF FF")})},
        {"chat gg", std::make_unique<ChatOrder>(GameMsg_Chat{2, 9, CMT_All, L"gg"}),
         hex("5A 80 09 03 02 67 00 00 00 67 00 00 00")},
        {"drop with kick", std::make_unique<DropPlayerOrder>(0, 0x1122334455667788ull, true),
         concat({hex("64 10"), hex("88 77 66 55 44 33 22 11")})},
        {"queue drop", std::make_unique<QueuePlayerDropOrder>(1, 5ull, 300u), concat({hex("72 40"), u64(5), u32(300)})},
        {"alliance transfer", std::make_unique<AllianceTransferOrder>(3, 2u, -1, world.list({3})),
         concat({hex("18 C0"), u32(2), hex("FF FF FF FF"), hex("01 40 46")})},
        {"job index of 300", std::make_unique<MoveToTopOfBuildQueue>(0, EntID(), 300u), hex("24 00 00 41 2C")},
        {"shader data", std::make_unique<ShaderDataOrder>(0, world.list({}), 33, 1, 0, std::vector<float>{2.0f}.data()),
         concat({hex("6C 20 00 21 00 01 00 00 00 00 00"), f32(2.0f)})},
        {"network state: frame state",
         std::make_unique<P2PNetStateMsgOrder>(std::make_unique<NSMsg_FrameState>(NSGuid::Empty, 10u, 12u)),
         concat({hex("74 00 02"), Bytes(16, 0), u32(10), u32(12)})},
        {"unpause on 1200", std::make_unique<UnpauseOrder>(1, 1200u), concat({hex("62 40"), u32(1200)})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WireKit::saveSeed("orders", row.name, row.expected);
        // The writer is held against the hand-made bytes first; the reader then gets those same
        // bytes rather than the writer's output, so each side is checked on its own.
        EXPECT_EQ(toHex(encode(*row.order)), toHex(row.expected));
        std::unique_ptr<Order> read = decode(row.expected);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(toHex(encode(*read)), toHex(row.expected));
        // Stops one short of the full size, since the whole message is valid. For 24 00 00 41 2C
        // the cuts run from 0 to 4 bytes, and the last one leaves 41 without the second byte it
        // announces.
        for (size_t cut = 0; cut < row.expected.size(); ++cut)
            EXPECT_EQ(decode(Bytes(row.expected.begin(), row.expected.begin() + static_cast<ptrdiff_t>(cut))), nullptr) << cut;
    }
}

// Every shorter prefix of a message is refused, without reading past its end (the buffer is
// exactly the prefix's size, so AddressSanitizer would see an overrun).
TEST_F(OrderCatalogueTest, EveryPrefixOfEveryMessageIsRefused)
{
    // Counts the checks made, because an empty table or empty messages would let the loops pass
    // without testing anything.
    size_t prefixes = 0;
    for (const Case& c : catalogue()) {
        SCOPED_TRACE(c.name);
        // The order is a temporary that lives until the end of this statement, long enough for
        // encode; only the bytes are kept.
        const Bytes whole = encode(*c.make(world));
        // Begins with an empty stream and ends one byte short of the message.
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            WireKit::ExactStream in(Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut)));
            EXPECT_EQ(ExtractOrder(in), nullptr) << "cut at " << cut;
            ++prefixes;
        }
    }
    // A floor rather than an exact count, so a change to one layout does not break it; with 53
    // messages it asks for a little over nine bytes each on average.
    EXPECT_GT(prefixes, 500u);
}
