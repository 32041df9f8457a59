// Network-state messages: their layouts and sizes, the variable-length integer's limit, player
// lists and guids, their text forms, damaged messages, and sending them as network-state orders.
#include <gtest/gtest.h>

#include <sstream>

#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Network/P2PNetStates/NSMsg.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Network/INetwork.h"
#include "Source/Engine/Orders.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/WireKit.h"

using WireKit::Bytes;
using WireKit::concat;
using WireKit::hex;
using WireKit::toHex;
using WireKit::u32;
using WireKit::u64;

namespace {

// Sixteen different bytes, so a digest that is shifted, reversed or cut short cannot compare equal
// to the right one.
const unsigned char kDigest[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                   0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

Bytes encode(const NSMsg& message)
{
    return WireKit::written([&](std::ostream& out) { message.Serialize(out); });
}

// Gives null when the message is refused. The damaged-message tests rely on that, and tests of
// good messages assert non-null before using the result.
std::unique_ptr<NSMsg> decode(const Bytes& bytes)
{
    WireKit::ExactStream in(bytes);
    return ExtractNetStateMsg(in);
}

// Builds the list through the vector constructor, which keeps duplicates and order as given.
// PlayersList::add would skip an id already present.
PlayersList ids(std::initializer_list<uint64_t> list) { return PlayersList(std::vector<uint64_t>(list)); }

// The golden messages of these tests, with their hand-written bytes.
struct Golden {
    const char* name;
    std::unique_ptr<NSMsg> message;
    Bytes bytes;
};

// Other tests pick entries by position (1, 3 and 4 in ReadBackFields), so a new message belongs at
// the end. The expected bytes are assembled by hand rather than by Serialize, otherwise a layout
// change would alter both sides and go unnoticed.
std::vector<Golden> goldens()
{
    const NSGuid guid(kDigest);
    const Bytes guidBytes(kDigest, kDigest + 16);
    std::vector<Golden> all;
    all.push_back({"go drop, none", std::make_unique<NSMsg_GoDropState>(guid, 5, PlayersList()),
                   concat({hex("01"), guidBytes, u64(5), u32(0)})});
    all.push_back({"go drop, two", std::make_unique<NSMsg_GoDropState>(guid, 76561197960287930ull, ids({7, 8})),
                   concat({hex("01"), guidBytes, u64(76561197960287930ull), u32(2), u64(7), u64(8)})});
    all.push_back({"frame state", std::make_unique<NSMsg_FrameState>(guid, 100, 104),
                   concat({hex("02"), guidBytes, u32(100), u32(104)})});
    // The packets cover an empty one, the shortest length that needs two bytes, and a short one
    // holding 80 and 00 bytes. Length 64 no longer fits in six bits, so it is written 40 40, while
    // lengths 0 and 3 are the single bytes 00 and 03.
    auto log = std::make_unique<NSMsg_OrdersLog>(9, 33);
    log->Add(Bytes{});
    log->Add(Bytes(64, 0xAB));
    log->Add(hex("80 00 01"));
    all.push_back({"orders log", std::move(log),
                   concat({hex("03"), u64(9), u32(33), u32(3), hex("00"), hex("40 40"), Bytes(64, 0xAB), hex("03 80 00 01")})});
    // Here the id list comes before the guid, the reverse of the go-drop layout. The repeated 3
    // shows that the list is written as given, with a count of 3.
    all.push_back({"drop verdict", std::make_unique<NSMsg_DropVerdict>(guid, ids({3, 1, 3}), 250),
                   concat({hex("04"), u32(3), u64(3), u64(1), u64(3), guidBytes, u32(250)})});
    return all;
}

}  // namespace

TEST(NSMsgLayout, GoldenBytesAndRoundTrips)
{
    for (const Golden& g : goldens()) {
        SCOPED_TRACE(g.name);
        WireKit::saveSeed("netstate", g.name, g.bytes);
        EXPECT_EQ(toHex(encode(*g.message)), toHex(g.bytes));
        WireKit::ExactStream in(g.bytes);
        std::unique_ptr<NSMsg> read = ExtractNetStateMsg(in);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetType(), g.message->GetType());
        // The reader must stop exactly at the message's end, neither leaving bytes behind nor
        // taking any that follow.
        EXPECT_EQ(in.consumed(), g.bytes.size());
        // Encoding what was read compares every field at once, including those without a getter
        // check here.
        EXPECT_EQ(toHex(encode(*read)), toHex(g.bytes));
    }
}

TEST(NSMsgLayout, Sizes)
{
    const NSGuid guid(kDigest);
    for (size_t n = 0; n < 4; ++n) {
        std::vector<uint64_t> list(n, 42);
        // Fixed part: 1 type byte, 16 guid, 8 initiator and 4 count make 29, then 8 for each id.
        // The verdict has a 4-byte frame in place of the initiator, which gives 1 + 4 + 16 + 4 =
        // 25.
        EXPECT_EQ(encode(NSMsg_GoDropState(guid, 1, PlayersList(list))).size(), 29 + 8 * n);
        EXPECT_EQ(encode(NSMsg_DropVerdict(guid, PlayersList(list), 1)).size(), 25 + 8 * n);
    }
    EXPECT_EQ(encode(NSMsg_FrameState(guid, 1, 2)).size(), 25u);
}

TEST(NSMsgLayout, ReadBackFields)
{
    std::vector<Golden> all = goldens();
    std::unique_ptr<NSMsg> drop = decode(all[1].bytes);
    auto* go = dynamic_cast<NSMsg_GoDropState*>(drop.get());
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetGuid(), NSGuid(kDigest));
    EXPECT_EQ(go->GetInitiatorID(), 76561197960287930ull);
    // The message carried 7 then 8. The match with 8, 7 holds because list equality ignores order.
    EXPECT_EQ(go->GetDroppedIDs(), ids({8, 7}));

    std::unique_ptr<NSMsg> verdict = decode(all[4].bytes);
    auto* v = dynamic_cast<NSMsg_DropVerdict*>(verdict.get());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetDropFrameNum(), 250u);
    EXPECT_EQ(v->GetDropList().size(), 3u) << "what was sent is kept, duplicates too";

    std::unique_ptr<NSMsg> log = decode(all[3].bytes);
    auto* l = dynamic_cast<NSMsg_OrdersLog*>(log.get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetPlayerId(), 9u);
    ASSERT_EQ(l->GetPackets().size(), 3u);
    EXPECT_EQ(l->GetPackets()[1].size(), 64u);
}

TEST(NSMsgLayout, VariableLengthIntegersAndTheirLimit)
{
    // The top two bits of the first byte hold the number of extra bytes, and the rest is the
    // value, high byte first. One byte reaches 63, two reach 0x3FFF and four reach 0x3FFFFFFF. For
    // example, 0x4000 needs 15 bits, so it takes three bytes: 80 40 00.
    const struct {
        uint32_t value;
        const char* bytes;
    } cases[] = {{63, "3F"}, {64, "40 40"}, {0x3FFF, "7F FF"}, {0x4000, "80 40 00"}, {0x3FFFFFFF, "FF FF FF FF"}};
    for (const auto& c : cases) {
        std::ostringstream out;
        EXPECT_TRUE(NSMsg::WriteRLE(out, c.value));
        const std::string written = out.str();
        EXPECT_EQ(toHex(Bytes(written.begin(), written.end())), toHex(hex(c.bytes)));
    }
    // These need more than the 30 bits available. The writer must fail before putting out a byte,
    // since a partial length would corrupt whatever follows it.
    for (uint32_t value : {0x40000000u, 0xFFFFFFFFu}) {
        std::ostringstream out;
        EXPECT_FALSE(NSMsg::WriteRLE(out, value)) << value;
        EXPECT_TRUE(out.fail());
        EXPECT_TRUE(out.str().empty());
    }
}

TEST(NSMsgReading, EveryPrefixIsDroppedWithoutReadingPastItsEnd)
{
    size_t prefixes = 0;
    for (const Golden& g : goldens()) {
        SCOPED_TRACE(g.name);
        // Runs from the empty input to one byte short of the whole message, leaving out the
        // complete one, which is valid.
        for (size_t cut = 0; cut < g.bytes.size(); ++cut, ++prefixes)
            EXPECT_EQ(decode(Bytes(g.bytes.begin(), g.bytes.begin() + static_cast<ptrdiff_t>(cut))), nullptr) << cut;
    }
    // The five messages give 29 + 45 + 25 + 88 + 49 = 236 prefixes. The bound catches a golden
    // list that has shrunk and would let the loop pass with little tested.
    EXPECT_GT(prefixes, 200u);
}

TEST(NSMsgReading, UnknownKindsAndLyingCounts)
{
    // 0 and 5 lie just outside the kinds 1 to 4. The 40 bytes that follow ensure that the refusal
    // comes from the type and not from a short input.
    for (uint8_t type : {0, 5, 0x80, 0xFF}) {
        WireKit::ExactStream in(concat({Bytes{type}, Bytes(40, 0)}));
        EXPECT_EQ(ExtractNetStateMsg(in), nullptr);
        EXPECT_EQ(in.consumed(), 0u) << "an unknown kind is left in the stream";
    }
    const Bytes guid(16, 1);
    // Each count or length promises more than the bytes present. For 0x20000000 ids the size in
    // bytes is 0x100000000, which becomes 0 in 32-bit arithmetic, so a size check done that way
    // would let it through.
    const Bytes lies[] = {
        concat({hex("01"), guid, u64(1), u32(0xFFFFFFFF), u64(1)}),   // 4 billion dropped ids
        concat({hex("01"), guid, u64(1), u32(2), u64(1), Bytes(7, 0)}),  // the second id one byte short
        concat({hex("04"), u32(0x20000000), Bytes(20, 0)}),            // a verdict of 512 million ids
        concat({hex("03"), u64(1), u32(0), u32(0x7FFFFFFF), hex("00")}),  // 2 billion packets
        concat({hex("03"), u64(1), u32(0), u32(1), hex("FF FF FF FF"), Bytes(10, 0)}),  // a 1 GiB packet
        concat({hex("03"), u64(1), u32(0), u32(1), hex("05 01 02 03 04")}),  // one byte short
    };
    for (const Bytes& bytes : lies) {
        SCOPED_TRACE(toHex(bytes));
        EXPECT_EQ(decode(bytes), nullptr);
        // The same bytes come through a different stream buffer, so the refusal may not depend on
        // how ExactStream delivers them.
        WireKit::TrickleBuffer trickle(bytes);
        std::istream in(&trickle);
        EXPECT_EQ(ExtractNetStateMsg(in), nullptr);
    }
}

TEST(PlayersListTest, Operations)
{
    PlayersList list;
    list.add(5);
    list.add(1000007);
    list.add(5);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(list.contains(1000007));
    // Ids are compared in full, although 1000007 is printed as 7 below.
    EXPECT_FALSE(list.contains(7));
    EXPECT_EQ(list[1], 1000007u);
    EXPECT_THROW(list[2], std::out_of_range);
    EXPECT_THROW(list[-1], std::out_of_range);
    // The text shows each id modulo 1,000,000, so different ids can print alike.
    EXPECT_EQ(list.ToString(), "PList { 5 7 }");
    EXPECT_EQ(ids({1, 2}), ids({2, 1}));
    EXPECT_NE(ids({1, 2}), ids({1, 3}));
    // Duplicates count in equality, even though order does not.
    EXPECT_NE(ids({1}), ids({1, 1}));
    EXPECT_EQ(PlayersList(9).size(), 1u);
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(NSGuidTest, TextAndEquality)
{
    EXPECT_EQ(NSGuid::Empty.ToString(), "NSGuid{00000000-00000000-00000000-00000000}");
    // The all-zero guid counts as valid, so IsValid does not tell it from a real one; comparing
    // with NSGuid::Empty does.
    EXPECT_TRUE(NSGuid::Empty.IsValid());
    EXPECT_EQ(NSGuid(kDigest).ToString(), "NSGuid{00112233-44556677-8899aabb-ccddeeff}");
    EXPECT_EQ(NSGuid(kDigest), NSGuid(kDigest));
    EXPECT_NE(NSGuid(kDigest), NSGuid::Empty);
    EXPECT_EQ(NSGuid(NSGuid::ZEROES), NSGuid::Empty);
}

TEST(MD5HashTest, DigestOfAbc)
{
    MD5Hash hash;
    // A hash being computed becomes valid only after Finish, whereas one built from a stored
    // digest is valid at once.
    EXPECT_FALSE(hash.IsValid());
    hash.Update("abc", 3);
    hash.Finish();
    ASSERT_TRUE(hash.IsValid());
    unsigned char digest[16];
    hash.GetValue(digest);
    EXPECT_EQ(toHex(Bytes(digest, digest + 16)), toHex(hex("900150983cd24fb0d6963f7d28e17f72")));
    const MD5Hash stored(digest);
    EXPECT_TRUE(stored.IsValid());
    unsigned char copied[16];
    stored.GetValue(copied);
    EXPECT_EQ(toHex(Bytes(copied, copied + 16)), toHex(Bytes(digest, digest + 16)));
}

TEST(NSMsgText, DiagnosticForms)
{
    const NSGuid guid(kDigest);
    EXPECT_EQ(NSMsg_GoDropState(guid, 76561197960287930ull, ids({1000001, 2})).ToString(),
              "NSMsg_GoDropState { initiator=287930, dropIDs={ 1 2 }, guid=NSGuid{00112233-44556677-8899aabb-ccddeeff} }");
    // The frame state's text leaves out the guid, unlike the go-drop text.
    EXPECT_EQ(NSMsg_FrameState(guid, 10, 12).ToString(), "NSMsg_FrameState( now=10, max=12 )");
    EXPECT_EQ(NSMsg_DropVerdict(guid, ids({3, 4000004}), 77).ToString(),
              "NSMsg_DropVerdict : NSMsg_IdList(3 4 ) { frame = 77, dropIds=PList { 3 4 }  }");
}

TEST(NSMsgSending, BroadcastsGoThroughTheGameAsNetworkStateOrders)
{
    SimKit::Diagnostics diagnostics;
    SimKit::GameApp app;
    // The broadcasts take no network argument and their orders end up in the running game's
    // network, so the game has to be started first.
    ASSERT_TRUE(GameObj::StartGame());
    const NSGuid guid(kDigest);
    broadcast_NSMsg_GoDropState(guid, 1, ids({2}));
    broadcast_NSMsg_FrameState(guid, 3, 4);
    broadcast_NSMsg_DropVerdict(guid, ids({2}), 9);
    // The orders wait in the game network's bundle for the next frame.
    const FrameOrders& pending = *GameObj::Instance()->getNetwork()->PeekNextFrameOrders();
    // One order for each broadcast: they are neither merged nor sent on before the next frame.
    ASSERT_EQ(pending.size(), 3u);
    for (uint32_t i = 0; i < pending.size(); ++i)
        EXPECT_EQ(pending[i]->getType(), OrderType::P2PNetStateMsg) << i;
}
