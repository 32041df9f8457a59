// The networks of games without peers: DummyNetwork for a game without a session, PlaybackNetwork
// for watching a recorded game. Orders sent during one pass gather in one pending bundle and run,
// in sending order, at the next Execute; one frame runs a step.
#pragma once

#include <memory>

#include "Source/Engine/FrameOrders.h"
#include "Source/Engine/Network/INetwork.h"

class Recorder;

class DummyNetwork : public INetwork {
public:
    DummyNetwork();

    // Advances the universe's frame counter and runs the pending bundle. Always true.
    bool Execute() override;
    int32_t GetSimLoopCount() override { return 1; }
    // The bundle being filled: orders sent after the peek still run in the next Execute.
    const FrameOrders* PeekNextFrameOrders() const override { return m_pending.get(); }
    // Recorded first when a recording was being written at construction, then queued.
    void SendOrder(std::unique_ptr<Order> order) override;

protected:
    void RunPendingFrame();

    // The recorder when it was recording at construction, else null.
    Recorder* m_recorder;
    std::unique_ptr<FrameOrders> m_pending;
};

class PlaybackNetwork : public DummyNetwork {
public:
    // The recorder replays the current frame's orders first; false, and nothing runs, once the
    // recording has ended or cannot play.
    bool Execute() override;
};
