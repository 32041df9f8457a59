// The order header, the variable-length integer, the shared field encodings and the factory's
// rules: which first bytes start an order, what a damaged or hostile message does.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "Source/Engine/Network/P2PNetStates/NSMsg.h"
#include "Source/Engine/OrderEncoding.h"
#include "Source/Engine/Orders.h"
#include "tests/Source/Engine/OrderTestKit.h"

using namespace OrderTestKit;
using WireKit::concat;
using WireKit::f32;
using WireKit::hex;
using WireKit::toHex;
using WireKit::u32;

namespace {

// Runs the writer on a value and returns the bytes it produced, so the cases can compare the exact
// wire form and not just a round trip.
Bytes rle(uint32_t value)
{
    return WireKit::written([&](std::ostream& out) { OrderEncoding::WriteRLE(out, value); });
}

// Tests that need live ships or squadrons use this fixture. GoogleTest builds a new one for each
// test, so a squadron destroyed or a ship killed in one test is back in the next.
class OrderEncodingTest : public ::testing::Test {
protected:
    World world;
};

}  // namespace

// The top two bits of the first byte tell how many bytes follow (0 to 3). The other 6, 14, 22 or
// 30 bits hold the value, high byte first. 100 is above 63, so it takes two bytes: 40 carries the
// length and 64 is 100 in hex.
TEST(OrderRLE, GoldenValues)
{
    const struct {
        uint32_t value;
        const char* bytes;
        // Differs from value only when value needs more than 30 bits. The length is chosen after
        // the top two bits are dropped, so (1 << 30) + 5 takes one byte and reads back as 5.
        uint32_t readBack;
    } cases[] = {
        {0, "00", 0},
        {63, "3F", 63},
        {64, "40 40", 64},
        {100, "40 64", 100},
        {16383, "7F FF", 16383},
        {16384, "80 40 00", 16384},
        {(1u << 22) - 1, "BF FF FF", (1u << 22) - 1},
        {1u << 22, "C0 40 00 00", 1u << 22},
        {4194304, "C0 40 00 00", 4194304},
        {(1u << 30) - 1, "FF FF FF FF", (1u << 30) - 1},
        // Bits 30 and 31 are never carried.
        {1u << 30, "00", 0},
        {(1u << 30) + 5, "05", 5},
        {0xFFFFFFFFu, "FF FF FF FF", (1u << 30) - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(toHex(rle(c.value)), toHex(hex(c.bytes)));
        // The size function must agree with the writer even for values that lose their top bits: 1
        // << 30 counts as one byte, not four.
        EXPECT_EQ(OrderEncoding::RLESize(c.value), hex(c.bytes).size());
        WireKit::ExactStream in(hex(c.bytes));
        // No case reads back as 12345, so a reader that reports success without storing a value
        // fails the comparison below.
        uint32_t read = 12345;
        ASSERT_TRUE(OrderEncoding::ReadRLE(in, read));
        EXPECT_EQ(read, c.readBack);
    }
}

TEST(OrderRLE, ReaderTakesLongerFormsAndRefusesShortOnes)
{
    uint32_t value = 0;
    // Four bytes holding a 5 that would fit in one: the reader does not insist on the shortest
    // form.
    WireKit::ExactStream longForm(hex("C0 00 00 05"));
    ASSERT_TRUE(OrderEncoding::ReadRLE(longForm, value));
    EXPECT_EQ(value, 5u);
    // Each text ends before the length its first byte announces: 40 promises two bytes and has
    // one, 80 promises three and has two, C0 promises four and has three. The empty text lacks
    // even the first byte.
    for (const char* text : {"", "40", "80 01", "C0 00 00"}) {
        WireKit::ExactStream in(hex(text));
        EXPECT_FALSE(OrderEncoding::ReadRLE(in, value)) << text;
        EXPECT_TRUE(in.fail());
    }
}

// The header is 7 bits of type, 3 of player and 6 of flags, packed across two bytes. Type 1 and
// player 5 (binary 101) give 1 << 1 plus the player's high bit, 0x03. The player's low bits 01
// become 0x40, and flags 0x30 make that 0x70.
TEST(OrderHeader, Player5MoveWithFlags0x30)
{
    MoveOrder order(5, SquadronList(), vector3(0, 0, 0), vector3(0, 0, 0), true, true);
    const Bytes bytes = encode(order);
    EXPECT_EQ(bytes[0], 0x03);
    EXPECT_EQ(bytes[1], 0x70);
}

// A player number above 7 (mission scripts send shader changes for 8-15) would spill into the
// type: 54 would become the undecodable 55 and end the bundle there.
TEST(OrderHeader, FieldsAreMaskedToTheirWidths)
{
    const float value = 1.0f;
    // Unmasked, 13 >> 2 is 3, which would set bit 1 of the first byte and turn 0x6C into 0x6F,
    // type 55. Masked to 5, only bit 0 is set.
    ShaderDataOrder shader(13, SquadronList(), 1, 1, 0, &value);
    const Bytes bytes = encode(shader);
    EXPECT_EQ(bytes[0] >> 1, 54);
    EXPECT_EQ(bytes[0], 0x6D) << "player 13 & 7 = 5";

    FrameOrders bundle(0, 1, 0);
    bundle.AddOrder(std::make_unique<ShaderDataOrder>(13, SquadronList(), 1, 1, 0, &value));
    // A second order of another type shows that reading goes on at the right byte after the shader
    // order.
    bundle.AddOrder(std::make_unique<PauseOrder>(2));
    WireKit::ExactStream in(encode(bundle));
    std::unique_ptr<FrameOrders> read = FrameOrders::Extract(in);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->size(), 2u) << "the order after it is not lost";
    EXPECT_EQ((*read)[0]->player, 5);
    EXPECT_EQ((*read)[1]->getType(), OrderType::Pause);
}

TEST(OrderFactory, FirstBytesThatStartNoOrderAreLeftInTheStream)
{
    // Counts the refused bytes as a cross-check on the id list below. 53 ids are decodable, each
    // with two first bytes, so 256 - 106 = 150 must be refused.
    int refused = 0;
    for (uint32_t first = 0; first < 256; ++first) {
        // The lowest bit belongs to the player number, so each id turns up under two first bytes.
        const uint32_t id = first >> 1;
        const bool decodable = id >= 1 && id <= 58 && id != 6 && id != 42 && id != 46 && id != 47 && id != 55;
        // A header and more than enough zero bytes for any order's fields.
        Bytes bytes(64, 0);
        bytes[0] = static_cast<uint8_t>(first);
        WireKit::ExactStream in(bytes);
        std::unique_ptr<Order> order = ExtractOrder(in);
        // Id 58 counts as decodable but neither branch checks it, so this test makes no claim
        // about what the zero bytes yield for it.
        if (decodable && id != 58) {
            EXPECT_NE(order, nullptr) << "first byte " << first;
        } else if (!decodable) {
            EXPECT_EQ(order, nullptr) << "first byte " << first;
            // An unknown type is not a read failure: the stream stays good and the byte unread, so
            // a caller can tell this null from that of a damaged order, which the other tests here
            // call a failed read.
            EXPECT_TRUE(in.good());
            EXPECT_EQ(in.consumed(), 0u) << "first byte " << first;
            ++refused;
        }
    }
    // 0x00-01, 0x0C-0D, 0x54-55, 0x5C-5F, 0x6E-6F, 0x76-0xFF.
    EXPECT_EQ(refused, 2 + 2 + 2 + 4 + 2 + (256 - 0x76));
}

TEST(OrderFactory, NothingFromAFailedOrEmptyStream)
{
    WireKit::ExactStream empty(Bytes{});
    EXPECT_EQ(ExtractOrder(empty), nullptr);
    // 0x20 is id 16, which is decodable, so the null result must come from the fail bit and not
    // from the byte.
    WireKit::ExactStream failed(hex("20 00"));
    failed.setstate(std::ios::failbit);
    EXPECT_EQ(ExtractOrder(failed), nullptr);
}

// Having a name and being decodable are separate things: 6 and 42 have names but start no order,
// while 49, 50, 54 and 58 can be decoded and have none. An id without a name, even one past the
// table such as 255, gives an empty string and never null, which EXPECT_STREQ would tell apart.
TEST(OrderNames, Table)
{
    const struct {
        uint32_t id;
        const char* name;
    } cases[] = {{0, "NoOrder"}, {1, "Move"}, {6, "Idle"}, {24, "Hyperspace"}, {32, "HyperspaceOffMap"},
                 {42, "AttackMove"}, {43, "TempWaypointMove"}, {44, ""}, {45, "Chat"}, {46, ""}, {47, ""},
                 {48, "Pause"}, {49, ""}, {50, ""}, {51, "SalCap"}, {53, "Custom"}, {54, ""}, {58, ""}, {63, ""},
                 {255, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(orderNameGet(static_cast<OrderType>(c.id)), c.name) << c.id;
}

TEST_F(OrderEncodingTest, SerializeCopiesOptionsIntoFlagsAndClearsOthers)
{
    MoveWaypointOrder order(0, world.list({0}), vector3(0, 0, 0), {}, 0, true, false);
    EXPECT_EQ(order.flags, 0) << "value constructors start with no flags";
    encode(order);
    // Encoding updates the order's own flags as a side effect. Here 0x10 is forward and 0x20 is
    // split; the change below swaps split for looped, 0x08, which gives 0x18.
    EXPECT_EQ(order.flags, 0x30);
    order.looped = true;
    order.split = false;
    encode(order);
    EXPECT_EQ(order.flags, 0x18);

    // Bits no option names are written as 0; reading takes the options from the bits.
    Bytes bytes = encode(order);
    // Sets the three low flag bits. They survive in the flags of the order that is read (0x1F),
    // but encoding rebuilds the flags from the options and drops them again.
    bytes[1] |= 0x07;
    std::unique_ptr<Order> read = decode(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->flags, 0x1F);
    auto* waypoints = dynamic_cast<MoveWaypointOrder*>(read.get());
    EXPECT_TRUE(waypoints->forward);
    EXPECT_TRUE(waypoints->looped);
    EXPECT_FALSE(waypoints->split);
    EXPECT_EQ(encode(*read)[1], 0x18);
}

TEST_F(OrderEncodingTest, AttackByteSevenReadsTrueAndWritesOne)
{
    AttackOrder order(0, world.list({0}), world.selection({world.ships[1]}), false);
    Bytes bytes = encode(order);
    // The special-attack option is the last byte of the message, so it can be overwritten in
    // place.
    bytes.back() = 7;
    std::unique_ptr<Order> read = decode(bytes);
    auto* attack = dynamic_cast<AttackOrder*>(read.get());
    ASSERT_NE(attack, nullptr);
    EXPECT_TRUE(attack->specialAttack);
    EXPECT_EQ(encode(*attack).back(), 1);
}

TEST_F(OrderEncodingTest, ListsKeepStreamOrderAndSkipSquadronsThatAreGone)
{
    HaltOrder order(0, world.list({2, 0, 1}), true);
    // Must be encoded before the squadron is destroyed: the bytes then still name all three
    // squadrons, while the live order's list shrinks by itself.
    const Bytes bytes = encode(order);
    const uint32_t first = world.squadrons[2]->m_id;
    const uint32_t third = world.squadrons[1]->m_id;
    world.destroySquadron(0);
    EXPECT_EQ(order.squadrons.size(), 2u) << "a destroyed squadron leaves every list that holds it";

    std::unique_ptr<Order> read = decode(bytes);
    auto* halt = dynamic_cast<HaltOrder*>(read.get());
    ASSERT_NE(halt, nullptr);
    ASSERT_EQ(halt->squadrons.size(), 2u);
    EXPECT_EQ(halt->squadrons[0]->m_id, first);
    EXPECT_EQ(halt->squadrons[1]->m_id, third);
}

TEST_F(OrderEncodingTest, SelectionsSkipDeadObjectsAndReferencesStayUnresolved)
{
    Ship* victim = world.ships[1];
    const EntID victimId = victim->getEntID();
    // The victim stands between two survivors, so the read selection has to close the gap and keep
    // their order.
    AttackOrder attack(0, world.list({0}), world.selection({world.ships[2], victim, world.asteroid}), false);
    DockOrder dock(0, world.list({0}), victimId);
    const Bytes attackBytes = encode(attack);
    const Bytes dockBytes = encode(dock);
    // The kill comes after both encodings, so both messages carry the id of a ship that is dead by
    // the time they are read.
    ASSERT_TRUE(victim->kill());
    ASSERT_EQ(victimId.getAliveEntPtr(), nullptr);

    std::unique_ptr<Order> read = decode(attackBytes);
    auto* readAttack = dynamic_cast<AttackOrder*>(read.get());
    ASSERT_NE(readAttack, nullptr);
    ASSERT_EQ(readAttack->targets.count(), 2u);
    EXPECT_EQ(readAttack->targets[0], world.ships[2]);
    EXPECT_EQ(readAttack->targets[1], world.asteroid);

    std::unique_ptr<Order> readDock = decode(dockBytes);
    auto* dockOrder = dynamic_cast<DockOrder*>(readDock.get());
    ASSERT_NE(dockOrder, nullptr);
    EXPECT_EQ(dockOrder->target.getID(), victimId.getID()) << "a reference is kept as read";
    EXPECT_EQ(dockOrder->target.getAliveEntPtr(), nullptr);
}

TEST(OrderFields, ChatTextAndItsCodePoints)
{
    ChatOrder order(GameMsg_Chat{1, 0, CMT_Team, L"gg"});
    const Bytes bytes = encode(order);
    // Skips the two header bytes. What follows is the recipient, the kind, the character count as
    // a variable-length integer, and four bytes per character, low byte first.
    EXPECT_EQ(toHex(Bytes(bytes.begin() + 2, bytes.end())), toHex(hex("00 02 02 67 00 00 00 67 00 00 00")));

    // Code points no Unicode text can hold read as U+FFFD; the rest are kept.
    const Bytes hostile = concat({hex("5A 40 00 03 05"), u32(0x41), u32(0x110000), u32(0xD800), u32(0xDFFF), u32(0x10FFFF)});
    std::unique_ptr<Order> read = decode(hostile);
    auto* chat = dynamic_cast<ChatOrder*>(read.get());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->chat.from, 1) << "the sender is the header's player";
    EXPECT_EQ(chat->chat.kind, CMT_All);
    EXPECT_EQ(chat->chat.text, std::wstring(L"A\uFFFD\uFFFD\uFFFD\U0010FFFF"));
}

TEST(OrderFields, PrivateCopiesOfChat)
{
    const struct {
        ChatMsgType kind;
        uint8_t to;
    } cases[] = {{CMT_All, 255}, {CMT_Team, 254}, {CMT_Player, 6}, {CMT_LocalNotice, 6}};
    for (const auto& c : cases) {
        ChatOrder order(GameMsg_Chat{0, 6, c.kind, L"x"});
        // The order is changed in place and returned, not duplicated. All and Team overwrite the
        // recipient with 255 and 254; the other kinds keep the 6 they were given.
        EXPECT_EQ(order.MakePrivateCopy(), &order);
        EXPECT_EQ(order.chat.to, c.to);
        EXPECT_EQ(order.chat.kind, CMT_PrivateCopy);
    }
}

TEST(OrderFields, ShaderValueCountAbove32IsAFailedRead)
{
    Bytes ok = concat({hex("6C 20 00 05 00 20 00 FF FF FF FF"), Bytes(32 * 4, 0)});
    EXPECT_NE(decode(ok), nullptr);
    // All 33 values are present, so the read fails because of the count and not because the bytes
    // run out.
    Bytes tooMany = concat({hex("6C 20 00 05 00 21 00 FF FF FF FF"), Bytes(33 * 4, 0)});
    EXPECT_EQ(decode(tooMany), nullptr);
    const float values[40] = {};
    // The constructor cuts a count of 40 down to 32 where the reader refuses it, so an order built
    // locally stays within what can be read back.
    ShaderDataOrder clamped(0, SquadronList(), 1, 40, 0, values);
    EXPECT_EQ(clamped.count, 32);
}

TEST(OrderFields, NetworkStateOrderNeedsItsMessage)
{
    P2PNetStateMsgOrder empty(nullptr);
    const Bytes header = encode(empty);
    EXPECT_EQ(header.size(), 2u) << "without a message, the header alone";
    EXPECT_EQ(decode(header), nullptr) << "a missing message is a failed read";
    EXPECT_EQ(decode(concat({header, hex("09")})), nullptr) << "an unknown message kind too";
    EXPECT_EQ(decode(concat({header, hex("02 00")})), nullptr) << "and a short message";
    std::unique_ptr<Order> read = decode(concat({header, hex("02"), Bytes(24, 0)}));
    ASSERT_NE(read, nullptr);
    EXPECT_NE(dynamic_cast<P2PNetStateMsgOrder*>(read.get())->getMessage(), nullptr);
}

// Counts that the rest of the stream cannot hold fail at once, before anything is reserved.
TEST(OrderFields, CountsBeyondTheBytesLeftFail)
{
    // A point takes 12 bytes, so the third case needs 24 for its two points and has 23. In the
    // variable-length counts FF FF FF FF is 2^30-1 and BF FF FF is 2^22-1; the fixed four-byte
    // counts have the low byte first, so FF FF FF 0F is 0x0FFFFFFF.
    const Bytes cases[] = {
        hex("0E 20 FF FF FF FF"),                                     // waypoints: list of 2^30-1
        concat({hex("0E 20 00"), Bytes(12, 0), hex("FF FF FF 0F")}),   // 268 million points
        concat({hex("0E 20 00"), Bytes(12, 0), hex("02 00 00 00"), Bytes(23, 0)}),  // one byte short
        hex("32 00 FF FF FF FF 00"),                                  // a selection of 2^30-1
        hex("5A 00 00 03 BF FF FF 41 00 00 00"),                      // 4 million characters
        hex("18 00 00 00 00 00 00 00 00 00 C0 40 00 00 01"),          // alliance transfer of 4 million
        hex("74 00 03 01 00 00 00 00 00 00 00 00 00 00 00 FF FF FF 7F 00"),  // a log of 2^31-1 packets
    };
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(toHex(bytes));
        EXPECT_EQ(decode(bytes), nullptr);
        // A stream that cannot tell its length still fails once the bytes run out.
        WireKit::TrickleBuffer trickle(bytes);
        std::istream in(&trickle);
        EXPECT_EQ(ExtractOrder(in), nullptr);
    }
}

// Checking a count against the bytes left must stay optional: when the stream cannot tell its
// length, a well-formed order still has to be read in full.
TEST(OrderFields, OrdersReadFromAStreamThatCannotSeek)
{
    GameMsg_Chat chat{4, 0, CMT_All, L"hello"};
    const Bytes bytes = encode(ChatOrder(chat));
    WireKit::TrickleBuffer trickle(bytes);
    std::istream in(&trickle);
    std::unique_ptr<Order> read = ExtractOrder(in);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(dynamic_cast<ChatOrder*>(read.get())->chat.text, L"hello");
}
