// The legacy tactical overlay's icons: none are read yet, so the overlay has none to delete.
#include "Source/Engine/TacticalOverlay.h"

// stand-in: qv_commandui_prevel
TacticalOverlay::~TacticalOverlay() {}
