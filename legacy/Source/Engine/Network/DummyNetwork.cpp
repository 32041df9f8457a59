/*
 * Runs the orders of a game without peers one bundle at a time: SendOrder fills the pending
 * bundle, and the next Execute swaps it out and runs it. Playback shares that swap once the
 * recorder has replayed its frame.
 */
#include "Source/Engine/Network/DummyNetwork.h"

#include "Source/Engine/LegacyRecorder.h"
#include "Source/Engine/Universe.h"

DummyNetwork::DummyNetwork()
    : m_recorder(Recorder::i()->getMode() == Recorder::Mode_Record ? Recorder::i() : nullptr),
      m_pending(std::make_unique<FrameOrders>(0))
{
}

void DummyNetwork::RunPendingFrame()
{
    if (universe != nullptr)
        universe->m_frameCount += 1;
    std::unique_ptr<FrameOrders> running = std::move(m_pending);
    // Must precede the run: an order sent by a running order needs a bundle to land in.
    m_pending = std::make_unique<FrameOrders>(0);
    running->Execute();
}

bool DummyNetwork::Execute()
{
    RunPendingFrame();
    return true;
}

void DummyNetwork::SendOrder(std::unique_ptr<Order> order)
{
    if (order == nullptr)
        return;
    if (m_recorder != nullptr)
        m_recorder->savePacket(order.get());
    m_pending->AddOrder(std::move(order));
}

bool PlaybackNetwork::Execute()
{
    const int32_t result = Recorder::i()->playRecordedGame(universe != nullptr ? universe->m_frameCount : 0u);
    if (result == Recorder::Play_Ended || result == Recorder::Play_Failed)
        return false;
    RunPendingFrame();
    return true;
}
