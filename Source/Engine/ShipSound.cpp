// The current edition's side of the ship's sounds: a ship's visual is its own, and it readies
// itself before the type's sound markers are looked up on its model. The slots' rules are both
// editions' (ShipSound_slots.cpp).
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipSoundVisual.h"
#include "Source/Engine/SimVis/EntVis.h"

RenderModelVis* SoundModelVis(const Ent* ent) { return ent->getEntVis() != nullptr ? ent->getEntVis()->asRenderModelVis() : nullptr; }

void Ship::entVisInit()
{
    Ent::entVisInit();
    resolveSoundMarkers();
}
