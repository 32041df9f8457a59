// The legacy object's drawing and picking, the view's (nothing of the simulation calls them). A
// legacy object has no mesh instance nor picking target until the legacy static models and the
// selection targets come: it draws nothing and offers nothing to pick.
#include "Source/Engine/Ent.h"

// stand-in: qv_simview_prevel
void Ent::render(matrix4&) {}

// stand-in: qv_simview_prevel
SelTarg* Ent::getSelTarg() const { return nullptr; }

// stand-in: qv_simview_prevel
void Ent::computeSelTarg(const Camera*) {}

// stand-in: qv_simview_prevel
SelTarg* Ent::getMetaSelTarg() const { return nullptr; }
