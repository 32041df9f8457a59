#include "Source/Engine/Network/UIProxy.h"

#include "Source/Engine/StandIn.h"

UIProxy::UIProxy() { StandIn::record("UIProxy"); }
