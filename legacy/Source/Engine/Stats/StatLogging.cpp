#include "Source/Engine/Stats/StatLogging.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_savegame_prevel
StatLogging* StatLogging::s_instance = nullptr;

bool StatLogging::Startup()
{
    if (s_instance == nullptr)
        s_instance = new StatLogging;
    return true;
}

bool StatLogging::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
    return true;
}

// stand-in: qv_savegame_prevel
bool StatLogging::Save(SaveGameData*, SaveType) { return StandIn::succeeds("StatLogging::Save"); }

// stand-in: qv_savegame_prevel
bool StatLogging::Restore(SaveGameData*) { return StandIn::succeeds("StatLogging::Restore"); }

// stand-in: qv_savegame_prevel
void StatLogging::RecordStart(const Universe*) { StandIn::record("StatLogging::RecordStart"); }

// stand-in: qv_savegame_prevel
void StatLogging::ResumeRecording(const Universe*) { StandIn::record("StatLogging::ResumeRecording"); }

// stand-in: qv_savegame_prevel
void StatLogging::RecordStop(const Universe*, bool) { StandIn::record("StatLogging::RecordStop"); }

// stand-in: qv_savegame_prevel
void StatLogging::RecordFrame(const Universe*) { StandIn::record("StatLogging::RecordFrame"); }

// stand-in: qv_savegame_prevel
int32_t StatLogging::GatheredRUs(unsigned int) const
{
    StandIn::record("StatLogging::GatheredRUs");
    return 0;
}
