#include "Source/Engine/Network/ContentDownloadFSM.h"

#include "Source/Engine/StandIn.h"

bool ContentDownloadFSM::Run() { return StandIn::succeeds("ContentDownloadFSM::Run"); }
