#include "Source/Engine/recorder.h"

#include "Source/Engine/Order.h"
#include "Source/Engine/StandIn.h"

Recorder* Recorder::ms_instance = nullptr;

Recorder* Recorder::i()
{
    if (ms_instance == nullptr)
        ms_instance = new Recorder;
    return ms_instance;
}

void Recorder::release()
{
    delete ms_instance;
    ms_instance = nullptr;
}

bool Recorder::shutdown()
{
    release();
    return true;
}

bool Recorder::startRecorderInGame() { return StandIn::succeeds("Recorder::startRecorderInGame"); }

bool Recorder::shutdownRecorderInGame() { return StandIn::succeeds("Recorder::shutdownRecorderInGame"); }

void Recorder::savePacket(const Order* order) { StandIn::record("Recorder::savePacket", order->type); }

int32_t Recorder::playRecordedGame(uint32_t frame)
{
    StandIn::record("Recorder::playRecordedGame", frame);
    return m_playStatus;
}

void Recorder::updateSwitchPlayer() { StandIn::record("Recorder::updateSwitchPlayer"); }

void Recorder::setLocalPlayerID(uint32_t index) { StandIn::record("Recorder::setLocalPlayerID", index); }

void Recorder::saveGameSettings() { StandIn::record("Recorder::saveGameSettings"); }
