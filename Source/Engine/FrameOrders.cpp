#include "Source/Engine/FrameOrders.h"

FrameOrders::FrameOrders(uint32_t syncWord, uint32_t sendFrame, int32_t framesAhead)
    : checkWord(static_cast<uint16_t>(((syncWord ^ (syncWord >> 16)) & 0xFFFFu) | 0x80u)),
      framesAhead(static_cast<uint16_t>(framesAhead)),
      syncWord(syncWord),
      sendFrame(sendFrame)
{
}

void FrameOrders::AddOrder(std::unique_ptr<Order> order)
{
    if (order != nullptr)
        orders.push_back(std::move(order));
}

void FrameOrders::Execute(uint64_t) const
{
    for (const std::unique_ptr<Order>& order : orders)
        order->Execute();
}
