// The check word ahead of this edition's bundle, and the running of its orders.
#include "Source/Engine/FrameOrders.h"

#include <istream>
#include <ostream>

#include "Source/Engine/OrderEncoding.h"

FrameOrders::FrameOrders(uint32_t value) : checkWord(CheckWordOf(value)) {}

void FrameOrders::Serialize(std::ostream& out) const
{
    OrderEncoding::WriteU16(out, checkWord);
    WriteOrders(out);
}

std::unique_ptr<FrameOrders> FrameOrders::Extract(std::istream& in)
{
    uint16_t check = 0;
    if (!OrderEncoding::ReadU16(in, check))
        return nullptr;
    auto bundle = std::make_unique<FrameOrders>(0);
    bundle->checkWord = check;
    bundle->ReadOrders(in);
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
