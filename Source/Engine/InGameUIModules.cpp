#include "Source/Engine/InGameUIModules.h"

#include "Source/Engine/StandIn.h"

bool OrderFeedbackManager::Initialize() { return StandIn::succeeds("OrderFeedbackManager::Initialize"); }
bool OrderFeedbackManager::Finalize() { return StandIn::succeeds("OrderFeedbackManager::Finalize"); }

namespace UI {

bool ShipIcons::Create() { return StandIn::succeeds("UI::ShipIcons::Create"); }
bool ShipIcons::Destroy() { return StandIn::succeeds("UI::ShipIcons::Destroy"); }

}  // namespace UI
