#include "Source/Engine/Network/UIProxy.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_network_prevel
UIProxy::UIProxy() { StandIn::record("UIProxy"); }
