// The legacy squadron's side of the interface's overlay: the ships the picking pass computed join
// its selection data. Its screen rectangle, drawing and order feedback come with the legacy
// interface.
#include "Source/Engine/Ent.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"

// stand-in: qv_simview_prevel
void Squadron::addShipToSelection(Ent* ship) { StandIn::record("Squadron::addShipToSelection", ship->getID()); }
