#include "Source/Engine/Stats/StatLogging.h"

#include "Source/Engine/StandIn.h"

StatLogging* StatLogging::Instance()
{
    static StatLogging logging;
    return &logging;
}

void StatLogging::RecordFrame(Universe*) { StandIn::record("StatLogging::RecordFrame"); }
