// Frame bundles: the header and its check word, reading up to the first order that cannot be
// decoded, every prefix, swapping and executing.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Source/Engine/FrameOrders.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/SimHooks/Session.h"
#include "tests/Source/Engine/OrderTestKit.h"

using namespace OrderTestKit;
using WireKit::concat;
using WireKit::hex;
using WireKit::toHex;
using WireKit::u32;

namespace {

// Where recordExecution writes. The session's orderExecuted hook is a plain function pointer that
// can carry no state, so the target has to be static; it is null whenever no ExecutionLog is
// alive.
std::vector<std::string>* s_executed = nullptr;

void recordExecution(const Order& order)
{
    if (s_executed != nullptr)
        s_executed->push_back(std::string(orderNameGet(order.getType())) + "/" + std::to_string(order.player));
}

// Installs recordExecution in the session for one scope and puts the previous hook back at its
// end. Use one at a time: the destructor sets s_executed to null instead of restoring an outer
// log's lines.
class ExecutionLog {
public:
    ExecutionLog() : m_previous(std::exchange(SimHooks::session().orderExecuted, &recordExecution)) { s_executed = &lines; }
    ~ExecutionLog()
    {
        SimHooks::session().orderExecuted = m_previous;
        s_executed = nullptr;
    }
    std::vector<std::string> lines;

private:
    void (*m_previous)(const Order& order);
};

}  // namespace

TEST(FrameOrdersHeader, CheckWordsAndLayout)
{
    // The expected check words equal the sync word's two halves xored, with 0x80 set. For
    // 0x12345678 that is 0x1234 ^ 0x5678 = 0x444C, then 0x44CC, which is written low byte first as
    // CC 44.
    const struct {
        uint32_t sync;
        uint16_t check;
        const char* firstBytes;
    } cases[] = {{0, 0x0080, "80 00"}, {0x10003, 0x0082, "82 00"}, {0x4C00, 0x4C80, "80 4C"}, {0xFFFFFFFF, 0x0080, "80 00"},
                 {0x12345678, 0x444C | 0x80, "CC 44"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sync);
        FrameOrders bundle(c.sync, 0x01020304, 7);
        EXPECT_EQ(bundle.checkWord, c.check);
        const Bytes bytes = encode(bundle);
        // The header is little-endian: check word (2 bytes), frames ahead (2), sync word (4) and
        // send frame (4), twelve bytes in all.
        EXPECT_EQ(toHex(bytes), toHex(concat({hex(c.firstBytes), hex("07 00"), u32(c.sync), hex("04 03 02 01")})));
        EXPECT_NE(bytes[0] & 0x80, 0) << "a bundle's first byte has its top bit set";
    }
}

TEST(FrameOrdersHeader, AnEmptyBundleIsTwelveBytesAndReadsBackEmpty)
{
    FrameOrders bundle(0, 5, 0);
    const Bytes bytes = encode(bundle);
    ASSERT_EQ(bytes.size(), 12u);
    WireKit::ExactStream in(bytes);
    std::unique_ptr<FrameOrders> read = FrameOrders::Extract(in);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->size(), 0u);
    EXPECT_EQ(read->sendFrame, 5u);
    EXPECT_EQ(read->checkWord, 0x80);
}

TEST(FrameOrdersHeader, TheCheckWordIsTakenAsRead)
{
    // A sync word of 0x12345678 would give the check word 0x44CC, and 0x1234 does not even have
    // bit 0x80 set. ExtractHeader still has to return the bundle with the value it read.
    WireKit::ExactStream in(hex("34 12 02 00 78 56 34 12 09 00 00 00"));
    std::unique_ptr<FrameOrders> read = FrameOrders::ExtractHeader(in);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->checkWord, 0x1234);
    EXPECT_EQ(read->framesAhead, 2);
    EXPECT_EQ(read->syncWord, 0x12345678u);
    EXPECT_EQ(read->sendFrame, 9u);
}

TEST(FrameOrdersReading, StopsAtAnUndecodableOrderAndKeepsThoseBefore)
{
    FrameOrders bundle(0, 1, 0);
    bundle.AddOrder(std::make_unique<PauseOrder>(1));
    // The header has no order count, so bytes appended to an encoded bundle read as further
    // orders. The Unpause after the unknown one is well formed, which shows that reading stops
    // there and does not skip ahead to the next good order.
    const Bytes bytes = concat({encode(bundle), hex("0C 00"), encode(UnpauseOrder(1, 5))});
    WireKit::ExactStream in(bytes);
    std::unique_ptr<FrameOrders> read = FrameOrders::Extract(in);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->size(), 1u) << "the second order's id is 6";
    EXPECT_EQ((*read)[0]->getType(), OrderType::Pause);
}

// Every prefix: no bundle before the header is whole, then exactly the orders that end before the
// cut; never a read past the end (the buffers are exactly the prefix's size).
TEST(FrameOrdersReading, EveryPrefixGivesTheWholeOrdersBeforeTheCut)
{
    World world;
    FrameOrders bundle(0x00ABCDEF, 40, 3);
    bundle.AddOrder(std::make_unique<MoveOrder>(0, world.list({0, 3}), vector3(1, 2, 3), vector3(4, 5, 6), false, true));
    bundle.AddOrder(std::make_unique<ChatOrder>(GameMsg_Chat{0, 1, CMT_Player, L"hi"}));
    bundle.AddOrder(std::make_unique<AttackOrder>(0, world.list({1}), world.selection({world.ships[2]}), false));
    bundle.AddOrder(std::make_unique<PauseOrder>(0));
    bundle.AddOrder(std::make_unique<QueuePlayerDropOrder>(0, 99, 1000));

    std::vector<size_t> ends;
    // Offsets start after the twelve header bytes; each entry of ends is the position just past
    // one order.
    size_t at = 12;
    for (const auto& order : bundle.orders) {
        at += encode(*order).size();
        ends.push_back(at);
    }
    const Bytes whole = encode(bundle);
    WireKit::saveSeed("bundles", "five orders", whole);
    WireKit::saveSeed("bundles", "empty", encode(FrameOrders(0x10003, 9, 1)));
    ASSERT_EQ(whole.size(), ends.back());

    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        WireKit::ExactStream in(Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut)));
        std::unique_ptr<FrameOrders> read = FrameOrders::Extract(in);
        if (cut < 12) {
            EXPECT_EQ(read, nullptr);
            continue;
        }
        ASSERT_NE(read, nullptr);
        size_t whole_orders = 0;
        // An order that ends exactly at the cut counts as whole, hence <= and not <.
        while (whole_orders < ends.size() && ends[whole_orders] <= cut)
            ++whole_orders;
        ASSERT_EQ(read->size(), whole_orders);
        // Orders are compared by encoding them again, so a field lost in reading shows up as
        // differing bytes.
        for (size_t i = 0; i < whole_orders; ++i)
            EXPECT_EQ(toHex(encode(*(*read)[static_cast<uint32_t>(i)])), toHex(encode(*bundle.orders[i])));
    }
}

TEST(FrameOrdersUse, SwapMovesTheOrdersAndLeavesTheHeaders)
{
    FrameOrders full(0x10003, 20, 2);
    full.AddOrder(std::make_unique<PauseOrder>(0));
    full.AddOrder(std::make_unique<UnpauseOrder>(0, 4));
    full.AddOrder(std::make_unique<SurrenderOrder>(1));
    FrameOrders empty(0, 21, 0);
    // Only the order lists change places. The check words 0x82 and 0x80 and the send frames 20 and
    // 21 stay with their own bundles.
    full.swap(empty);
    EXPECT_EQ(full.size(), 0u);
    ASSERT_EQ(empty.size(), 3u);
    EXPECT_EQ(empty[2]->getType(), OrderType::Surrender);
    EXPECT_EQ(full.checkWord, 0x82);
    EXPECT_EQ(full.sendFrame, 20u);
    EXPECT_EQ(empty.checkWord, 0x80);
    EXPECT_EQ(empty.sendFrame, 21u);
}

TEST(FrameOrdersUse, ExecuteRunsEveryOrderInSequenceForItsOwnPlayer)
{
    ExecutionLog log;
    FrameOrders bundle(0, 1, 0);
    bundle.AddOrder(std::make_unique<PauseOrder>(2));
    bundle.AddOrder(std::make_unique<ResearchOrder>(1, 5u));
    bundle.AddOrder(std::make_unique<SurrenderOrder>(6));
    // Running the bundle twice shows that Execute keeps its orders, and that the arguments 0xFFFF
    // and 0 lead to the same sequence here.
    bundle.Execute(0xFFFFull);
    bundle.Execute(0);
    // The surrender order is logged as "/6" because orderNameGet gives an empty name for its type.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Pause/2", "Research/1", "/6", "Pause/2", "Research/1", "/6"}));
}
