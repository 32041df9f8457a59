/*
 * Bundles a frame's orders behind a 16-bit check word, owns them, and writes, reads and runs them
 * in the order they were added.
 */
#include "Source/Engine/FrameOrders.h"

#include <istream>
#include <ostream>

#include "Source/Engine/OrderEncoding.h"

// Folds the high half into the low one and sets bit 7, so the word is never 0: 0x12345678 gives
// 0x5678 ^ 0x1234 = 0x444C, then 0x44CC.
uint16_t FrameOrders::CheckWordOf(uint32_t value) { return static_cast<uint16_t>((value ^ value >> 16) | 0x80); }

FrameOrders::FrameOrders(uint32_t value) : checkWord(CheckWordOf(value)) {}

void FrameOrders::AddOrder(std::unique_ptr<Order> order)
{
    // Serialize and Execute dereference each entry unchecked, so null is kept out here.
    if (order != nullptr)
        orders.push_back(std::move(order));
}

void FrameOrders::Serialize(std::ostream& out) const
{
    OrderEncoding::WriteU16(out, checkWord);
    for (const std::unique_ptr<Order>& order : orders)
        order->Serialize(out);
}

std::unique_ptr<FrameOrders> FrameOrders::Extract(std::istream& in)
{
    uint16_t check = 0;
    if (!OrderEncoding::ReadU16(in, check))
        return nullptr;
    auto bundle = std::make_unique<FrameOrders>(0);
    bundle->checkWord = check;
    // No count is stored: the bundle runs to the end of the stream, and peek detects that end
    // before an order is tried.
    while (in.good() && in.peek() != std::istream::traits_type::eof()) {
        std::unique_ptr<Order> order = ExtractOrder(in);
        if (order == nullptr)
            break;
        bundle->orders.push_back(std::move(order));
    }
    return bundle;
}

void FrameOrders::Execute() const
{
    for (const std::unique_ptr<Order>& order : orders)
        order->Execute();
}

void FrameOrders::swap(FrameOrders& other)
{
    std::swap(checkWord, other.checkWord);
    orders.swap(other.orders);
}
