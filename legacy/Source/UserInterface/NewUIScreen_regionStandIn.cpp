// What the screens' regions reach of the screen manager before its routing comes: the parent of
// every screen region and the region process function.
#include "Source/Engine/region.h"
#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

// The screen manager's own region is made by the manager; until then the screens' regions are
// top-level regions of the tree.
region* NewUIScreenRegionParent() { return nullptr; }

// The manager's routing turns the region events into element events; until then a screen region
// takes its events and passes nothing on.
uint32_t NewUIScreenRegionCB(region*, int32_t, uint32_t, int32_t, uint32_t) { return 0; }

}  // namespace UI
