#include "Source/Engine/Stats/StatLogging.h"

#include "Source/Engine/StandIn.h"

StatLogging* StatLogging::Instance()
{
    static StatLogging logging;
    return &logging;
}

void StatLogging::RecordFrame(Universe*) { StandIn::record("StatLogging::RecordFrame"); }

void StatLogging::RecordStart(Universe*) { StandIn::record("StatLogging::RecordStart"); }

void StatLogging::RecordStop(Universe*) { StandIn::record("StatLogging::RecordStop"); }

void StatLogging::DumpToGorvath() { StandIn::record("StatLogging::DumpToGorvath"); }

bool StatLogging::Save(SaveGameData*, SaveType) { return StandIn::succeeds("StatLogging::Save"); }

bool StatLogging::Restore(SaveGameData*) { return StandIn::succeeds("StatLogging::Restore"); }
