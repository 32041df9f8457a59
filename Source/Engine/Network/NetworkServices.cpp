/*
 * Passes a named game event and its fields first to a recorder and then to the Pyrel interface,
 * and defines the global match start time, which begins at zero.
 */
#include "Source/Engine/Network/NetworkServices.h"

#include <strings.h>

#include <algorithm>

#include "Source/Engine/Campaign.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Network/PyrelInterface.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Universe.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Util/LogFile.h"
#include "Source/Engine/StandIn.h"

void GorvathRaiseEvent(const char* name, const std::vector<GorvathField>& fields)
{
    // A null name ends the call before both steps, so such an event is neither recorded nor
    // raised.
    if (name == nullptr)
        return;
    // Reported whether or not the client takes it, so that tests can follow what the game raises.
    GorvathRecordEvent(name, fields);
    PyrelInterface().RaiseEvent(name, fields);
}

uint64_t g_MPMatchStartTime = 0;
