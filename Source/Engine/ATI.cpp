#include "Source/Engine/ATI.h"

#include "Source/Engine/StandIn.h"

ATITemplateEnts* ATIFriendly = nullptr;
ATITemplateEnts* ATIAllied = nullptr;
ATITemplateEnts* ATIEnemy = nullptr;

// stand-in: qv_ati
bool ATIStartup() { return StandIn::succeeds("ATIStartup"); }

// stand-in: qv_ati
bool ATIShutdown() { return StandIn::succeeds("ATIShutdown"); }

// stand-in: qv_ati
void ATISkins::gatherSkins() { StandIn::record("ATISkins::gatherSkins"); }
