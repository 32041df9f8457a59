// What both editions' bundles share: the check word's fold, and the orders end to end after the
// header, read until the stream ends or holds an order that cannot be read. The header is each
// edition's (FrameOrders_header.cpp).
#include "Source/Engine/FrameOrders.h"

#include <istream>
#include <ostream>

uint16_t FrameOrders::CheckWordOf(uint32_t syncWord)
{
    return static_cast<uint16_t>((syncWord ^ syncWord >> 16) | 0x80);
}

void FrameOrders::AddOrder(std::unique_ptr<Order> order)
{
    if (order != nullptr)
        orders.push_back(std::move(order));
}

void FrameOrders::WriteOrders(std::ostream& out) const
{
    for (const std::unique_ptr<Order>& order : orders)
        order->Serialize(out);
}

void FrameOrders::ReadOrders(std::istream& in)
{
    while (in.good()) {
        if (in.peek() == std::istream::traits_type::eof())
            break;
        std::unique_ptr<Order> order = ExtractOrder(in);
        if (order == nullptr)
            break;
        orders.push_back(std::move(order));
    }
}
