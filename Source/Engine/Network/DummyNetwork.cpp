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

bool DummyNetwork::Execute()
{
    RunPendingFrame();
    return true;
}

void DummyNetwork::SendOrder(std::unique_ptr<Order> order, uint64_t)
{
    if (m_recorder != nullptr)
        m_recorder->savePacket(order.get());
    m_pending->AddOrder(std::move(order));
}

bool PlaybackNetwork::Execute()
{
    const int32_t status = Recorder::i()->playRecordedGame(universe->m_frameCount);
    if (status == Recorder::Play_Ended || status == Recorder::Play_Failed)
        return false;
    RunPendingFrame();
    return true;
}
