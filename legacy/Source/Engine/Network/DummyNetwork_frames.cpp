// This edition's pending bundle (check word folded from 0): filled in sending order, each order
// recorded first while a recording is written; run after the frame count advances, a fresh bundle
// taking its place first, so that an order sent while it runs goes to the next frame.
#include "Source/Engine/Network/DummyNetwork.h"

#include "Source/Engine/Universe.h"
#include "Source/Engine/recorder.h"

DummyNetwork::DummyNetwork()
    : m_recorder(Recorder::i()->getMode() == Recorder::Mode_Record ? Recorder::i() : nullptr),
      m_pending(std::make_unique<FrameOrders>(0))
{
}

void DummyNetwork::RunPendingFrame()
{
    universe->m_frameCount += 1;
    std::unique_ptr<FrameOrders> running = std::move(m_pending);
    m_pending = std::make_unique<FrameOrders>(0);
    running->Execute();
}

void DummyNetwork::SendOrder(std::unique_ptr<Order> order)
{
    if (order == nullptr)
        return;
    if (m_recorder != nullptr)
        m_recorder->savePacket(order.get());
    m_pending->AddOrder(std::move(order));
}
