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

// stand-in: qv_savegame
bool Recorder::startRecorderInGame() { return StandIn::succeeds("Recorder::startRecorderInGame"); }

// stand-in: qv_savegame
bool Recorder::shutdownRecorderInGame() { return StandIn::succeeds("Recorder::shutdownRecorderInGame"); }

// stand-in: qv_savegame
void Recorder::savePacket(const Order* order) { StandIn::record("Recorder::savePacket", order->type); }

// stand-in: qv_savegame
int32_t Recorder::playRecordedGame(uint32_t frame)
{
    StandIn::record("Recorder::playRecordedGame", frame);
    return m_playStatus;
}

// stand-in: qv_savegame
void Recorder::updateSwitchPlayer() { StandIn::record("Recorder::updateSwitchPlayer"); }

// stand-in: qv_savegame
void Recorder::setLocalPlayerID(uint32_t index)
{
    StandIn::record("Recorder::setLocalPlayerID", index);
    m_localPlayerIndex = index;
}

// stand-in: qv_savegame
void Recorder::saveGameSettings() { StandIn::record("Recorder::saveGameSettings"); }

// stand-in: qv_savegame
void Recorder::enableRecorder(bool record) { StandIn::record("Recorder::enableRecorder", record ? 1 : 0); }

// stand-in: qv_savegame
void Recorder::loadRecordedGame(const char* name, bool flag)
{
    (void)name;
    StandIn::record("Recorder::loadRecordedGame", flag ? 1 : 0);
}

// stand-in: qv_savegame
void Recorder::snapshot(uint32_t frame, bool flag)
{
    (void)flag;
    StandIn::record("Recorder::snapshot", frame);
}
