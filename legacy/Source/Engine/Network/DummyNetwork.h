// The networks of games without peers: DummyNetwork for a game without a session, PlaybackNetwork
// for watching a recorded game. Orders sent during one pass are gathered in one pending bundle
// (check word folded from 0) and run, in the order they were sent, by the next Execute; one frame
// runs per step.
#pragma once

#include <memory>

#include "Source/Engine/FrameOrders.h"
#include "Source/Engine/Network/INetwork.h"

class Recorder;

class DummyNetwork : public INetwork {
public:
    DummyNetwork();

    // Advances the universe's frame counter, then runs the pending bundle, which a fresh one
    // replaces first (an order sent while the bundle runs goes to the next frame). Always true.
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
    // The recorder replays the current frame's orders into the pending bundle first; at the end of
    // the recording (or when it cannot be played) nothing runs and the result is false.
    bool Execute() override;
};
