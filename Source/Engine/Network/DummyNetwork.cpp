// The frames of the networks without peers: the local one runs its pending bundle every step; the
// playback one first has the recorder replay the current frame's orders into it, and runs nothing
// once the recording has ended or cannot play. Filling and running the bundle is each edition's
// (DummyNetwork_frames.cpp).
#include "Source/Engine/Network/DummyNetwork.h"

#include "Source/Engine/Universe.h"
#include "Source/Engine/recorder.h"

bool DummyNetwork::Execute()
{
    RunPendingFrame();
    return true;
}

bool PlaybackNetwork::Execute()
{
    const int32_t status = Recorder::i()->playRecordedGame(universe->m_frameCount);
    if (status == Recorder::Play_Ended || status == Recorder::Play_Failed)
        return false;
    RunPendingFrame();
    return true;
}
