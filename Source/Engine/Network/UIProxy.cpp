#include "Source/Engine/Network/UIProxy.h"

#include "Source/Engine/Order.h"
#include "Source/Engine/StandIn.h"

void UIProxy::OnOrderSend(const Order* order) { StandIn::record("UIProxy::OnOrderSend", order->type); }

void UIProxy::OnOrderReceived(const Order* order) { StandIn::record("UIProxy::OnOrderReceived", order->type); }
