#include "Source/Engine/FrameOrders.h"

#include <istream>
#include <ostream>

#include "Source/Engine/OrderEncoding.h"

using OrderEncoding::ReadU16;
using OrderEncoding::ReadU32;
using OrderEncoding::WriteU16;
using OrderEncoding::WriteU32;

uint16_t FrameOrders::CheckWordOf(uint32_t syncWord)
{
    return static_cast<uint16_t>((syncWord ^ syncWord >> 16) | 0x80);
}

FrameOrders::FrameOrders(uint32_t syncWord, uint32_t sendFrame, int32_t framesAhead)
    : FrameOrders(CheckWordOf(syncWord), static_cast<uint16_t>(framesAhead), syncWord, sendFrame)
{
}

FrameOrders::FrameOrders(uint16_t checkWord, uint16_t framesAhead, uint32_t syncWord, uint32_t sendFrame)
    : checkWord(checkWord), framesAhead(framesAhead), syncWord(syncWord), sendFrame(sendFrame)
{
}

void FrameOrders::AddOrder(std::unique_ptr<Order> order)
{
    if (order != nullptr)
        orders.push_back(std::move(order));
}

void FrameOrders::Serialize(std::ostream& out) const
{
    WriteU16(out, checkWord);
    WriteU16(out, framesAhead);
    WriteU32(out, syncWord);
    WriteU32(out, sendFrame);
    for (const std::unique_ptr<Order>& order : orders)
        order->Serialize(out);
}

std::unique_ptr<FrameOrders> FrameOrders::ExtractHeader(std::istream& in)
{
    uint16_t check = 0;
    uint16_t ahead = 0;
    uint32_t sync = 0;
    uint32_t frame = 0;
    ReadU16(in, check);
    ReadU16(in, ahead);
    ReadU32(in, sync);
    ReadU32(in, frame);
    if (in.fail())
        return nullptr;
    return std::unique_ptr<FrameOrders>(new FrameOrders(check, ahead, sync, frame));
}

std::unique_ptr<FrameOrders> FrameOrders::Extract(std::istream& in)
{
    std::unique_ptr<FrameOrders> bundle = ExtractHeader(in);
    if (bundle == nullptr)
        return nullptr;
    while (in.good()) {
        if (in.peek() == std::istream::traits_type::eof())
            break;
        std::unique_ptr<Order> order = ExtractOrder(in);
        if (order == nullptr)
            break;
        bundle->orders.push_back(std::move(order));
    }
    return bundle;
}

void FrameOrders::Execute(uint64_t) const
{
    for (const std::unique_ptr<Order>& order : orders)
        order->Execute();
}
