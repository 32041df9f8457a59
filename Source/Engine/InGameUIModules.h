// The in-game interface's per-game modules: the order feedback (OrderFeedbackManager.h) and the
// ship icons (ShipIcons.h). (The taskbar: NewTaskbar.h.)
#pragma once

#include "Source/Engine/OrderFeedbackManager.h"

// The ship icons' start-up entry is UI::ShipIcons::Create and Destroy.
#include "Source/Engine/ShipIcons.h"
