// The pending bundle of the networks without peers: filled in sending order (each order recorded
// first while a recording is written), run after the frame count advances.
#include "Source/Engine/Network/DummyNetwork.h"

#include "Source/Engine/Universe.h"
#include "Source/Engine/recorder.h"

DummyNetwork::DummyNetwork()
    : m_recorder(Recorder::i()->getMode() == Recorder::Mode_Record ? Recorder::i() : nullptr),
      m_pending(std::make_unique<FrameOrders>(0, 0, 0))
{
}

void DummyNetwork::RunPendingFrame()
{
    universe->m_frameCount += 1;
    std::unique_ptr<FrameOrders> running = std::move(m_pending);
    m_pending = std::make_unique<FrameOrders>(0, universe->m_frameCount, 0);
    running->Execute(0);
}

void DummyNetwork::SendOrder(std::unique_ptr<Order> order, uint64_t)
{
    if (m_recorder != nullptr)
        m_recorder->savePacket(order.get());
    m_pending->AddOrder(std::move(order));
}
